target_sources(lom_ui PRIVATE MatchListModel.cpp)
