# One line per fuzz target: pi_fuzz_target(<name> <source> <libraries...>); seeds in corpus/<name>/.
pi_fuzz_target(message_parse ${CMAKE_CURRENT_SOURCE_DIR}/message_parse.cpp game)
pi_fuzz_target(net_frames ${CMAKE_CURRENT_SOURCE_DIR}/net_frames.cpp game)
pi_fuzz_target(image_probe ${CMAKE_CURRENT_SOURCE_DIR}/image_probe.cpp engine)
pi_fuzz_target(fnt_parser ${CMAKE_CURRENT_SOURCE_DIR}/fnt_parser.cpp engine)
pi_fuzz_target(label_text ${CMAKE_CURRENT_SOURCE_DIR}/label_text.cpp engine)
pi_fuzz_target(bridge_envelope ${CMAKE_CURRENT_SOURCE_DIR}/bridge_envelope.cpp engine)
pi_fuzz_target(plist_reader ${CMAKE_CURRENT_SOURCE_DIR}/plist_reader.cpp engine)
pi_fuzz_target(archive_extract ${CMAKE_CURRENT_SOURCE_DIR}/archive_extract.cpp engine)
