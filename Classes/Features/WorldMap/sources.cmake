# World map, adventures and tasks.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AdventureData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExploreWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreasureEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetTaskWindow.cpp
)
