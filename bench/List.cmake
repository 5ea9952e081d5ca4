# The `*` search into the window's match list: total time and responsiveness.
if(TARGET lom_ui)
  add_executable(list_benchmark ListBenchmark.cpp)
  target_link_libraries(list_benchmark PRIVATE lom_ui Qt6::Widgets)
  target_compile_definitions(list_benchmark PRIVATE LOM_DEFAULT_DICTIONARY="${LOM_DEFAULT_DICTIONARY}")
  add_dependencies(list_benchmark default_dictionary)
endif()

# The same search in the real main window, from the Start button.
if(TARGET lom_ui)
  add_executable(window_search_benchmark WindowSearchBenchmark.cpp)
  target_link_libraries(window_search_benchmark PRIVATE lom_ui)
  target_compile_definitions(window_search_benchmark PRIVATE LOM_DEFAULT_DICTIONARY="${LOM_DEFAULT_DICTIONARY}")
  add_dependencies(window_search_benchmark default_dictionary)
endif()
