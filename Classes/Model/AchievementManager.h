// AchievementManager with ZQAchievement and ZQUserAchievement: the achievement catalogue, progress, stars and claims; one per account.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_ACHIEVEMENT_FIELDS(X)                 \
    X(int, Acid, acid, 0)                        \
    X(int, Sort, sort, 0)                        \
    X(std::string, Name, name, {})               \
    X(std::string, Intro, intro, {})             \
    X(int, Counttype, counttype, 0)              \
    X(std::string, Countvalue, countvalue, {})   \
    X(int, Target1, target1, 0)                  \
    X(int, Target2, target2, 0)                  \
    X(int, Target3, target3, 0)                  \
    X(int, Reward1, reward1, 0)                  \
    X(int, Reward2, reward2, 0)                  \
    X(int, Reward3, reward3, 0)

/** One row of the achievement table: how progress is measured, the three star targets and their gems. */
class ZQAchievement : public engine::Ref {
public:
    /** How progress is measured (`counttype`). */
    static constexpr int kCountCounter = 9501;        // a named statistic of the account
    static constexpr int kCountBuildingLevel = 9502;  // the highest placed building of a type
    static constexpr int kCountIslands = 9503;        // open island chapters
    static constexpr int kCountKingdoms = 9504;       // open kingdom chapters of type 1
    static constexpr int kCountResearchLevel = 9505;  // the level reached in a research

    ZQAchievement() = default;
    ~ZQAchievement() override = default;

    ZQ_ACHIEVEMENT_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_ACHIEVEMENT_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_USER_ACHIEVEMENT_FIELDS(X)              \
    X(int, Receive1, receive1, 0)                  \
    X(int, Receive2, receive2, 0)                  \
    X(int, Receive3, receive3, 0)                  \
    X(bool, IsShowOther, isShowOther, false)       \
    X(ZQAchievement*, Achievement, achievement, nullptr)

/**
 * The account's state of one achievement. `achievement` points at a row its manager owns.
 * Progress is measured on the player's own account (myAccount), unless `isShowOther` makes
 * the record stand for stars claimed elsewhere; without a row, or without the account where
 * one is needed, progress is 0 and nothing can be claimed. Main thread only.
 */
class ZQUserAchievement : public engine::Ref {
public:
    ZQUserAchievement() = default;
    ~ZQUserAchievement() override = default;

    ZQ_USER_ACHIEVEMENT_FIELDS(ZQ_RECORD_ACCESSORS)

    /** The current progress (with isShowOther: the number of stars claimed). */
    int getTarget() const;
    /** How many of the three targets the progress has reached (0 to 3). */
    int getStarCount() const;
    /** A reached star is not claimed yet. */
    bool isReceive() const;
    /** Claims the next unclaimed star when its target is reached, adding its gems to myAccount; at most one per call. */
    void setReceive();
    /** The star stage to show (0 to 2). */
    int getShowIndex() const;

private:
    ZQ_USER_ACHIEVEMENT_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * The catalogue rows in table order and one user record per row, sorted by the row's `sort`,
 * highest first; all owned. Built from the data keeper when made. Main thread only; an acid
 * without a record gives null.
 */
class AchievementManager : public engine::Ref {
public:
    AchievementManager();
    ~AchievementManager() override;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    /** A copy of the user records; they stay owned by the manager. */
    virtual std::vector<ZQUserAchievement*> getAchievementVector() const { return _user; }
    /** Takes ownership of the given records; held records not among them are released. */
    virtual void setAchievementVector(std::vector<ZQUserAchievement*> records);
    /** A copy of the catalogue rows; they stay owned by the manager. */
    virtual std::vector<ZQAchievement*> getAchievementScVector() const { return _catalogue; }
    /**
     * Takes ownership of the given rows; held rows not among them are released, and each user
     * record is linked again to the new row of its acid, or to none, so none points at a freed row.
     */
    virtual void setAchievementScVector(std::vector<ZQAchievement*> rows);

    /** Clears the three receive flags of every record (the login list then applies its rows). */
    void initAchievement();
    /** The record of that achievement; null when none. */
    ZQUserAchievement* getUserAchievementForAcid(int acid) const;
    /** Any record has a reached, unclaimed star. */
    bool isReceive() const;

private:
    void initData();

    std::vector<ZQAchievement*> _catalogue;
    std::vector<ZQUserAchievement*> _user;
};
