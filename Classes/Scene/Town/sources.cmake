# Home island (town): so far the placement grid's footprints and the walking pet's model-facing state.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PathInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoldierDisplayObject.cpp
)
