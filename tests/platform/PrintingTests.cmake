lom_add_qt_test(printing_tests SOURCES PrintingTest.cpp)
