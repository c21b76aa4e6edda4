# Shop, trees, lottery and activities.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MysteriousTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LotteryDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreasureUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreasureUIResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuyResourceLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopLayerTouch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopViewCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeartTreeUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeartTreeCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeartTreeUIMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GemTreeUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GemTreeCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GotoShopLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VipUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetAnnounce.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GiftLoginUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeGems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetActivityInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActivityRewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GetActivityReward.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActivityLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnnounceLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetAnnounceInfo.cpp
)
