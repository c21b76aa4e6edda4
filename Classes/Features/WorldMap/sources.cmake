# World map, adventures and tasks.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EventInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExploreWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreasureEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetTaskWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldMapCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldUiCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChapterInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldQuestUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KingdomGoHomeTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldLayerClouds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldLayerKingdom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldLayerSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoundsCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChangeCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Challenge.cpp
)
