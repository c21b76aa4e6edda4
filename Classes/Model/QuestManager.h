// QuestManager with its records: the quest catalogue (ZQQuestInfo), the player's quests (ZQUserQuest), the next quest of an island.
#pragma once

#include <string>
#include <vector>

#include "Foundation/GameDataWorld.h"
#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

namespace FUNCTION {
class mUserQuest;
}

#define ZQ_QUEST_INFO_FIELDS(F)                                  \
    F(int, Qiid, qiid, 0)                                        \
    F(int, Cpid, cpid, 0)                                        \
    F(std::string, Name, name, {})                               \
    F(int, Level, level, 0)                                      \
    F(int, Paymode, paymode, 0)                                  \
    F(int, Price, price, 0)                                      \
    F(int, Usetime, usetime, 0)                                  \
    F(int, Sort, sort, 0)                                        \
    F(int, Bulb, bulb, 0)                                        \
    F(int, Kidnap, kidnap, 0)                                    \
    F(int, Boss, boss, 0)                                        \
    F(int, Treasure, treasure, 0)                                \
    F(std::vector<std::string>, Rsbackgroud, rsbackgroud, {})    \
    F(std::vector<int>, Foundpets, foundpets, {})                \
    F(std::vector<int>, Founditems, founditems, {})

/** One row of "res/sc/quest.sc", copied key by key ("eventmode" is not kept). */
class ZQQuestInfo : public engine::Ref {
public:
    ZQQuestInfo() = default;
    explicit ZQQuestInfo(const GameData::s_quest::MQuest& row);
    ~ZQQuestInfo() override = default;

    ZQ_QUEST_INFO_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_QUEST_INFO_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_USER_QUEST_FIELDS(F)          \
    F(int, Qiid, qiid, 0)                \
    F(int, Cpid, cpid, -1)               \
    F(int, State, state, 0)              \
    F(int, Progress, progress, 0)        \
    F(int, Endtime, endtime, 0)          \
    F(int, Finishtime, finishtime, 0)

/** The player's state of one quest. It owns its catalogue record and releases it with itself. */
class ZQUserQuest : public engine::Ref {
public:
    ZQUserQuest() = default;
    ~ZQUserQuest() override;
    ZQUserQuest(const ZQUserQuest&) = delete;
    ZQUserQuest& operator=(const ZQUserQuest&) = delete;

    ZQ_USER_QUEST_FIELDS(ZQ_RECORD_ACCESSORS)
    /** Not owned by the caller. */
    virtual ZQQuestInfo* getQuestInfo() const { return _questInfo; }
    /** Takes ownership of `info`; the record held before is released. */
    virtual void setQuestInfo(ZQQuestInfo* info);

private:
    ZQ_USER_QUEST_FIELDS(ZQ_RECORD_MEMBER)
    ZQQuestInfo* _questInfo = nullptr;
};

/**
 * One per account, made and owned by it: one user quest per quest-table row, in table order,
 * built when made. Lookups return the first match or null / an empty list; the records stay
 * owned by the manager. Main thread only; nothing throws.
 */
class QuestManager : public engine::Ref {
public:
    QuestManager();
    ~QuestManager() override;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    /** A copy of the list; the records stay owned by the manager. */
    virtual std::vector<ZQUserQuest*> getUserQuestVector() const { return _userQuests; }
    /** Takes ownership of the given records; those held before and not passed again are released. */
    virtual void setUserQuestVector(std::vector<ZQUserQuest*> quests);

    /** Sets state, progress, end and finish times of every user quest to 0. */
    void initUserQuest();
    /**
     * The login list: initUserQuest, then each row's chapter, state, progress and times on the
     * user quest of its qiid; rows of quests the table lacks are skipped.
     */
    void applyUserQuestList(const FUNCTION::mUserQuest& list);

    ZQUserQuest* getUserQuestForQiid(int qiid) const;
    /** The user quests of that chapter, in list order. */
    std::vector<ZQUserQuest*> getUserQuestingByCpid(int cpid) const;
    /**
     * The quest of an island chapter to play next: null without an island row; the island's
     * first listed quest when no user quest has that chapter; else the first of them still at
     * state 0; else the quest listed after the furthest one played (null past the list's end).
     */
    ZQUserQuest* getUserQuestingForCpid(int cpid) const;

private:
    void init();

    std::vector<ZQUserQuest*> _userQuests;
};
