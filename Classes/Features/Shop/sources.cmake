# Shop, trees, lottery and activities.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShopLayer.cpp
)
