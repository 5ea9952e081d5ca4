target_sources(lom_ui PRIVATE
  LOMProgressBar.cpp
  LOMViewWindows.cpp
  StatusLine.cpp
)
