# Guilds and kingdoms.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GuildMembersData.cpp
)
