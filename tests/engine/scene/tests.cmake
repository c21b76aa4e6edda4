# Scene graph, director, view and the frame step.
pi_engine_test_executable(engine_scene_tests
  ${CMAKE_CURRENT_LIST_DIR}/NodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectorTest.cpp)
