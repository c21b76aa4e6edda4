# Home island (town): the walk map, the path search and its routes, and the walking pet's model-facing state.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PathInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoldierDisplayObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NPCAndHeroObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoldierFrameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoldierLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoldierSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoldierSpriteTips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/AStarPathFinder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/ExitPointPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/FindPathManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildDisplayObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CollectAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationBuildMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationPetMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationInfoLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildSellDelete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseLayerClouds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationLayerClouds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationLayerActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationLayerTouch.cpp

  ${CMAKE_CURRENT_LIST_DIR}/OperationLayerGuide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hud/PetTipsWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hud/OperationUILayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hud/OperationUILayerObservers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hud/OperationUILayerButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hud/OperationUILayerBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseLayer.cpp
)
