# The message boxes, the clipboard, the text conversions and the help window,
# the last with the help file from the source tree, so the test always checks
# the file as it is now rather than the copy made at configure time.
lom_add_qt_test(desktop_tests SOURCES DesktopTest.cpp)
target_compile_definitions(desktop_tests PRIVATE LOM_HELP_FILE="${CMAKE_SOURCE_DIR}/resources/help/lom.hlp")
