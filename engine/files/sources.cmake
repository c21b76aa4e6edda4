# Files, property lists and stored settings.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/files/FileUtils.cpp
  ${CMAKE_SOURCE_DIR}/engine/files/LateClose.cpp
  ${CMAKE_SOURCE_DIR}/engine/files/PropertyList.cpp
  ${CMAKE_SOURCE_DIR}/engine/files/RunOwner.cpp
  ${CMAKE_SOURCE_DIR}/engine/files/UserDefault.cpp
)
