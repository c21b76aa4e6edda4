# Battle: the pets' fighting values, the battle manager, the drawn battle pet, its panel and the skill button.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BattleEndAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleEndDefeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleResultPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatttleEndWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightBottomLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightNodeLoaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightPetObj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightTopInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FightTopInfoLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NormalAttack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetAvater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetBbattleResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetControlSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetNodeBattle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetNodeDamage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetNodeInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetPropsButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetSkillButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetSkillTypes.cpp
)
