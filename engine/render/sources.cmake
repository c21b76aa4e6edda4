# Textures, sprite frames, sprites, shaders, drawing and clipping nodes.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/render/ClippingNode.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/DrawNode.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/GLProgram.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/GLProgramCache.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/GLProgramState.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/ImageProbe.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/Scale9Sprite.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/SheetReader.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/Sprite.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/SpriteFrame.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/SpriteFrameCache.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/Texture2D.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/TextureCache.cpp)
