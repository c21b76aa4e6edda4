# One line per benchmark program: pi_benchmark(<name> <sources...>).
pi_benchmark(net_frames ${CMAKE_CURRENT_SOURCE_DIR}/net_frames.cpp)
pi_benchmark(table_decode ${CMAKE_CURRENT_SOURCE_DIR}/table_decode.cpp)
pi_benchmark(fingerprint_sha1 ${CMAKE_CURRENT_SOURCE_DIR}/fingerprint_sha1.cpp)
pi_benchmark(town_path_search ${CMAKE_CURRENT_SOURCE_DIR}/town_path_search.cpp)
