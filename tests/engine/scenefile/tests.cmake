# Scene files: the reader over fixture files, the loader library and the timeline manager.
pi_engine_test_executable(engine_scenefile_tests
  ${CMAKE_CURRENT_LIST_DIR}/SceneFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationManagerTest.cpp)
