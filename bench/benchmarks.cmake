# One line per benchmark program: pi_benchmark(<name> <sources...>).
pi_benchmark(net_frames ${CMAKE_CURRENT_SOURCE_DIR}/net_frames.cpp)
pi_benchmark(table_decode ${CMAKE_CURRENT_SOURCE_DIR}/table_decode.cpp)
pi_benchmark(fingerprint_sha1 ${CMAKE_CURRENT_SOURCE_DIR}/fingerprint_sha1.cpp)
pi_benchmark(table_view_fling ${CMAKE_CURRENT_SOURCE_DIR}/table_view_fling.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/harness/FrameDriver.cpp)
pi_benchmark(scene_scale ${CMAKE_CURRENT_SOURCE_DIR}/scene_scale.cpp)
pi_benchmark(town_path_search ${CMAKE_CURRENT_SOURCE_DIR}/town_path_search.cpp)
pi_benchmark(account_lists ${CMAKE_CURRENT_SOURCE_DIR}/account_lists.cpp)
pi_benchmark(message_decode ${CMAKE_CURRENT_SOURCE_DIR}/message_decode.cpp)
pi_benchmark(battle_speed ${CMAKE_CURRENT_SOURCE_DIR}/battle_speed.cpp)
target_link_libraries(battle_speed PRIVATE engine_test)
