# The properties dialog behind File/Setup.
target_sources(lom_ui PRIVATE PropertiesDialog.cpp)
