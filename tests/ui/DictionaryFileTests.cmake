# The desktop program and its dictionary file: damage told in the status
# line, a rebuilt file read afresh.
lom_add_qt_test(dictionary_file_tests SOURCES DictionaryFileTest.cpp LIBRARIES lom_ui lom_test_support)
target_compile_definitions(dictionary_file_tests PRIVATE LOM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
