# One line per benchmark program: pi_benchmark(<name> <sources...>).
pi_benchmark(net_frames ${CMAKE_CURRENT_SOURCE_DIR}/net_frames.cpp)
