# One line per benchmark program: pi_benchmark(<name> <sources...>).
pi_benchmark(net_frames ${CMAKE_CURRENT_SOURCE_DIR}/net_frames.cpp)
pi_benchmark(table_decode ${CMAKE_CURRENT_SOURCE_DIR}/table_decode.cpp)
pi_benchmark(fingerprint_sha1 ${CMAKE_CURRENT_SOURCE_DIR}/fingerprint_sha1.cpp)
pi_benchmark(table_view_fling ${CMAKE_CURRENT_SOURCE_DIR}/table_view_fling.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/harness/FrameDriver.cpp)
pi_benchmark(message_decode ${CMAKE_CURRENT_SOURCE_DIR}/message_decode.cpp)
