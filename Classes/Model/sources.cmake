# Player model: the accounts, the server clock, usage counters, game functions and the feature managers.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AccountHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Seams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FriendManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserEventManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AchievementManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildingManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFunctionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GiftInviteManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GiftLoginManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelNotify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeopleInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StepScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceScriptManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideScriptManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SayInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelShorthands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VipSettingManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQAccount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQAccountChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPetBreedInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPetCatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQUserBuilding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQUserCount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuestManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResearchManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQResearchInfoLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQAccountChapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoviceResearchQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActivityManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnnounceManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoodsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuildMembersData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpLogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQUserGoods.cpp
)

# The adventure's data: the events of a quest and its background and route data, which the battle reads too.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AdventureData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventInfo.cpp)
