# The network core: frames, the socket client, the message manager and its error hooks.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CMessage.cpp
)
