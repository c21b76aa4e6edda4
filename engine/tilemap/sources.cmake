# TMX tile maps: the expat reader, the map node, its layers and object groups.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/tilemap/TMXParser.cpp
  ${CMAKE_SOURCE_DIR}/engine/tilemap/TMXLayer.cpp
  ${CMAKE_SOURCE_DIR}/engine/tilemap/TMXObjectGroup.cpp
  ${CMAKE_SOURCE_DIR}/engine/tilemap/TMXTiledMap.cpp)
