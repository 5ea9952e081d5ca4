# The whole desktop program in-process: placement, menu, closing, the help
# key and the About box, on fake desktop services and a temporary program
# directory. The offscreen platform gives windows frame margins and
# maximises them as a window manager would, so most tests need no X server.
lom_add_qt_test(frame_tests SOURCES FrameTest.cpp LIBRARIES lom_ui lom_test_support)

# The placement tests once more on an X server (without a window manager),
# where a window may lie partly off the screen, as the offscreen platform
# does not allow once a framed window has been resized; and help opened from
# a dialog, as the X server delivers a click to it.
add_test(NAME frame_x11_tests
         COMMAND xvfb-run -a -s "-screen 0 1024x768x24" $<TARGET_FILE:frame_tests>
                 unusablePlacementOpensInTheMiddle usablePlacementIsKeptOnTheScreen
                 anOversizedPlacementIsNotWrittenBack theFrameKeepsEveryControlUsable
                 helpOpenedFromADialogIsUsable)
set_tests_properties(frame_x11_tests PROPERTIES
                     ENVIRONMENT "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime;QT_QPA_PLATFORM=xcb" TIMEOUT 120)

# File > Dictionary, clicked and painted.
lom_add_qt_test(dictionary_menu_tests SOURCES DictionaryMenuTest.cpp LIBRARIES lom_ui lom_test_support)
