# Scene files: node loaders, the JSON scene reader and the timeline manager.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/scenefile/AnimationManager.cpp
  ${CMAKE_SOURCE_DIR}/engine/scenefile/NodeLoader.cpp
  ${CMAKE_SOURCE_DIR}/engine/scenefile/SceneReader.cpp)
