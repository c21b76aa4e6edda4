# Profiles, encyclopaedia and inventory.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PromptBox.cpp
)
