# Bitmap fonts, text layout, labels and the edit box.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/text/BMFontParser.cpp
  ${CMAKE_SOURCE_DIR}/engine/text/EditBox.cpp
  ${CMAKE_SOURCE_DIR}/engine/text/FontCache.cpp
  ${CMAKE_SOURCE_DIR}/engine/text/Label.cpp
  ${CMAKE_SOURCE_DIR}/engine/text/TextLayout.cpp)
