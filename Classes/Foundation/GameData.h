// Every typed data-table schema, and the list of the 47 schema names in registration order.
#pragma once

#include "Foundation/GameDataBuildings.h"
#include "Foundation/GameDataItems.h"
#include "Foundation/GameDataPeople.h"
#include "Foundation/GameDataPets.h"
#include "Foundation/GameDataSocial.h"
#include "Foundation/GameDataStartup.h"
#include "Foundation/GameDataWorld.h"

// X(schema) for each schema class, in the order the registry lists them.
#define GAMEDATA_SCHEMAS(X) \
    X(s_windowSizeConf)     \
    X(s_controlConf)        \
    X(s_language)           \
    X(s_fingerprint)        \
    X(s_base)               \
    X(s_petsInfo)           \
    X(s_petsFeed)           \
    X(s_petsFeedcd)         \
    X(s_petsClass)          \
    X(s_petsBreed)          \
    X(s_goodsInfo)          \
    X(s_goodsClass)         \
    X(s_announce)           \
    X(s_achievement)        \
    X(s_building)           \
    X(s_buildingType)       \
    X(s_cloud)              \
    X(s_event)              \
    X(s_chapter)            \
    X(s_eventType)          \
    X(s_userLevel)          \
    X(s_task)               \
    X(s_story)              \
    X(s_researchType)       \
    X(s_researchLevel)      \
    X(s_researchInfo)       \
    X(s_petsSkill)          \
    X(s_itemInfo)           \
    X(s_itemType)           \
    X(s_petsMastery)        \
    X(s_peopleInfo)         \
    X(s_itemsEffect)        \
    X(s_sayInfo)            \
    X(s_quest)              \
    X(s_gameFunction)       \
    X(s_message)            \
    X(s_messageTemplate)    \
    X(s_petsLove)           \
    X(s_giftInvite)         \
    X(s_giftLogin)          \
    X(s_chatroom)           \
    X(s_lotteryType)        \
    X(s_symbol)             \
    X(s_guildLevel)         \
    X(s_petsskillType)      \
    X(s_activity)           \
    X(s_activityGoals)
