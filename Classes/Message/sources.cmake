# Wire messages: the six message files and the codec that serializes and parses them.
list(APPEND PI_GAME_PROTOS ${CMAKE_SOURCE_DIR}/Classes/Message/login_server.proto)
list(APPEND PI_GAME_PROTOS ${CMAKE_SOURCE_DIR}/Classes/Message/user_function.proto)
list(APPEND PI_GAME_PROTOS ${CMAKE_SOURCE_DIR}/Classes/Message/user_guestbook.proto)
list(APPEND PI_GAME_PROTOS ${CMAKE_SOURCE_DIR}/Classes/Message/user_guild.proto)
list(APPEND PI_GAME_PROTOS ${CMAKE_SOURCE_DIR}/Classes/Message/user_loading.proto)
list(APPEND PI_GAME_PROTOS ${CMAKE_SOURCE_DIR}/Classes/Message/user_wardata.proto)
list(APPEND PI_GAME_SOURCES ${CMAKE_SOURCE_DIR}/Classes/Message/MessageCodec.cpp)
