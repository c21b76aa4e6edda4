# Pet fusion and experience transfer.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FousionSelect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageAndNumNode.cpp
)
