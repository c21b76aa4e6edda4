# Buildings, academy and breeding.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BuildInfoFactor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildInfoFatherUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FactoryBuildUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetHouseUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcademyBuildInfoUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcadmyMainUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcadmyPropsUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcadmyPropsUIActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcadmyPropsUIPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcadmyViewObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemShowView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReserarChQueueUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FinishNowDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssignWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GetPetUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoveMainUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoveHouseLoveUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LovePieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetButtonScUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetLoveCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DoPetLoveUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoveHatchUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChooseLivePet.cpp
)
