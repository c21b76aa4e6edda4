# Tests of textures, sheets, sprites, shaders and clipping.
pi_engine_test_executable(engine_render_tests
  ${CMAKE_CURRENT_LIST_DIR}/ClippingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageProbeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SheetReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrameCacheTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureCacheTest.cpp)
