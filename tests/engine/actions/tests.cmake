# Actions: the manager's timing, order, retention and removal rules, and each action's effect.
pi_engine_test_executable(engine_actions_tests
  ${CMAKE_CURRENT_LIST_DIR}/ActionsFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/ActionManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionEffectsTest.cpp)
