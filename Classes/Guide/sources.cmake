# Tutorials and guides: the tutorial's own scenes and windows.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTalkSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceChoicePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceGuideChosseRoleScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceGuideChossePetScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceGuideCG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DownLoadUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FarmlandWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceGuideOperationScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceGuideOperationSceneHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceFightScene.cpp
)
