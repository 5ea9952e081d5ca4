# The match list model, in a list view on the offscreen platform.
lom_add_qt_test(match_list_model_tests SOURCES MatchListModelTest.cpp LIBRARIES lom_ui)
