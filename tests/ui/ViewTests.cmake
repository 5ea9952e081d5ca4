lom_add_qt_test(view_tests SOURCES ViewTest.cpp LIBRARIES lom_ui lom_test_support)
