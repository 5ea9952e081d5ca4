target_sources(lom_platform PRIVATE QtPrinter.cpp)
