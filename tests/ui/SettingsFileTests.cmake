# The desktop program and its settings file: letter sets in UTF-8, a
# read-only lom.ini, a pipe or a runaway file in its place, a system-wide
# install.
lom_add_qt_test(settings_file_tests SOURCES SettingsFileTest.cpp LIBRARIES lom_ui lom_test_support)
