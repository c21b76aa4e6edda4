# E15 HTTP client: requests, the client, the libcurl transport and the scripted test transport.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/network/HttpRequest.cpp
  ${CMAKE_SOURCE_DIR}/engine/network/HttpClient.cpp
  ${CMAKE_SOURCE_DIR}/engine/network/CurlTransport.cpp
  ${CMAKE_SOURCE_DIR}/engine/network/FakeHttpTransport.cpp)
