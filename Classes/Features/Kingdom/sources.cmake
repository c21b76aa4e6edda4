# Guilds and kingdoms.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChooseBadgeUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DonateGemUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditAnnounUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditKingDomNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildCreateUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildJoinInfoUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildJoinUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildMainUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KingDomUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KingdomForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardShield.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KingdomNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KingdomPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildLogManagerNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildLogsNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildMembersNode.cpp
)
