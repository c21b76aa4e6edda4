# The harness itself: fixture tree, frame driver, environment reset, time zones, log capture.
pi_engine_test_executable(engine_harness_tests ${CMAKE_CURRENT_LIST_DIR}/HarnessTest.cpp)
target_link_libraries(engine_harness_tests PRIVATE ZLIB::ZLIB)
