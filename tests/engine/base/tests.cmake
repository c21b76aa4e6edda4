# Core: types, Ref and pools, containers, Value, log, clocks, random, main-thread check.
pi_engine_test_executable(engine_base_tests
  ${CMAKE_CURRENT_LIST_DIR}/TypesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RefTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPoolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesTest.cpp)
