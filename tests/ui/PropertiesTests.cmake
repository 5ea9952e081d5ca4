# The properties dialog, with its dictionary file and fonts chosen by
# replaced choosers and the main view writing its defaults to a temporary lom.ini.
lom_add_qt_test(properties_dialog_tests SOURCES PropertiesDialogTest.cpp LIBRARIES lom_ui lom_test_support)
