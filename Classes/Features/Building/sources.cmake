# Buildings, academy and breeding.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BuildInfoFactor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcadmyMainUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssignWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GetPetUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoveMainUi.cpp
)
