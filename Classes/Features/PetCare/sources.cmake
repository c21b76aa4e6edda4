# Pet care and battle teams.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PetMypets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetMypetTableView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetMypetInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetMypetSkill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetMyPetLearn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClickStraight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DaelPetAttack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AttackUpMark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoveSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetMypetPartner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetMypetPartnerPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartnerTeamTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementFilterRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArenaListUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartnerItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneFileButton.cpp
)
