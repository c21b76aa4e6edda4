# Arena and rankings.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TableWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankTabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArenaLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChoosePlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArenaLogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArenaWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArenaRewardLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardData.cpp
)
