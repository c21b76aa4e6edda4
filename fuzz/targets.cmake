# One line per fuzz target: pi_fuzz_target(<name> <source> <libraries...>); seeds in corpus/<name>/.
pi_fuzz_target(message_parse ${CMAKE_CURRENT_SOURCE_DIR}/message_parse.cpp game)
