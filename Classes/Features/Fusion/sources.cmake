# Pet fusion and experience transfer.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExpInherit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FousionAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FousionSelect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FousionSelectFusion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FusionKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageAndNumNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectPet.cpp
)
