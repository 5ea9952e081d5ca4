# Long searches in the whole program in-process while seeded random user
# actions arrive among the search's rounds of events, checked against
# uninterrupted searches after every action.
lom_add_qt_test(stress_tests SOURCES StressTest.cpp LIBRARIES lom_ui lom_test_support)
