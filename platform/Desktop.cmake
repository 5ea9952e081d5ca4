# The message boxes, the clipboard, the help window and the conversions
# between the program's Windows-1252 text and Qt's.
target_sources(lom_platform PRIVATE
  HelpWindow.cpp
  HelpWindow.h
  QtClipboard.cpp
  QtClipboard.h
  QtMessageBoxes.cpp
  QtMessageBoxes.h
  QtText.cpp
  QtText.h
)
