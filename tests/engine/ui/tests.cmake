# Tests of the engine's scroll view and table cell.
pi_engine_test_executable(engine_ui_tests ${CMAKE_CURRENT_LIST_DIR}/ScrollViewTest.cpp)
