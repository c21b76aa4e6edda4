# The HTTP fakes of the harness; the fake servers themselves are the loopback_servers library.
list(APPEND PI_HARNESS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HttpFakes.cpp)
list(APPEND PI_HARNESS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RawHttpServer.cpp)
