# The platform stand-in's sources; each part appends its own files.
# Java side registry, message bridge, fake Java side and the application base.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/JavaSide.cpp
  ${CMAKE_SOURCE_DIR}/platform/MessageBridge.cpp
  ${CMAKE_SOURCE_DIR}/platform/FakeJavaSide.cpp
  ${CMAKE_SOURCE_DIR}/platform/Application.cpp
  ${CMAKE_SOURCE_DIR}/platform/Entries.cpp)
# Touch entries: active touches and the touch events made from them.
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/platform/TouchEntries.cpp)
# The store stand-in: product details, purchases and consumptions.
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/platform/FakeStore.cpp)
