# platform_tests: the Java side registry, the message bridge, the fake Java side and the entries.
pi_engine_test_executable(platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/JavaSideTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBridgeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntriesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FakeStoreTests.cpp)
