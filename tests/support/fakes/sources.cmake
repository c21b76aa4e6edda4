# The fake servers (frame level) and the HTTP fakes of the harness.
list(APPEND PI_HARNESS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FakeServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopbackHttpServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpFakes.cpp)
