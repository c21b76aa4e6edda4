# engine_network_tests: the HTTP client and the fake servers. They run real socket and HTTP
# threads, so they carry the label "threads" for the thread-sanitizer run.
add_executable(engine_network_tests
  ${CMAKE_CURRENT_LIST_DIR}/FakeServerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClientTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlTransportTests.cpp)
target_link_libraries(engine_network_tests PRIVATE engine_test engine GTest::gtest GTest::gmock GTest::gtest_main)
target_include_directories(engine_network_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(engine_network_tests PRIVATE PI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
pi_warnings(engine_network_tests)
gtest_discover_tests(engine_network_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS threads)
