# Tests of TMX tile maps.
pi_engine_test_executable(engine_tilemap_tests ${CMAKE_CURRENT_LIST_DIR}/TMXTiledMapTest.cpp)
