# Files, property lists and stored settings.
pi_engine_test_executable(engine_files_tests
  ${CMAKE_CURRENT_LIST_DIR}/FileUtilsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDefaultTest.cpp)
