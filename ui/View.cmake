target_sources(lom_ui PRIVATE
  LengthProgressBar.cpp
  SearchView.cpp
  StatusLine.cpp
)
