# Profiles, encyclopaedia and inventory.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Features/Profile/PromptBox.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Features/Profile/PetPageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageUpdataView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetInfoWindowObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetScrollView.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Features/Profile/PropsButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PocketInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetInfoManegers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetPocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuJianWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuJianParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemTuJian.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetTuJian.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetPartnerManeger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MypetInfoCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChangeUserNameDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetInfoLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetInfoChange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetInfoSelect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetsayLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetsayCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetInfoAccount.cpp
)
