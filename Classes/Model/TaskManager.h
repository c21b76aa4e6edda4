// TaskManager with ZQTaskInfo and ZQUserTask: the task catalogue, daily and challenge tasks, their states and announcements.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_TASK_INFO_FIELDS(X)                   \
    X(int, Tkid, tkid, 0)                        \
    X(int, Ttid, ttid, 0)                        \
    X(std::string, Target, target, {})           \
    X(std::string, Unkey, unkey, {})             \
    X(int, State, state, 0)                      \
    X(int, Sort, sort, 0)                        \
    X(std::string, Name, name, {})               \
    X(int, Everday, everday, 0)                  \
    X(int, Guide, guide, 0)                      \
    X(int, Targettype, targettype, 0)            \
    X(int, Targetid, targetid, 0)                \
    X(int, Targetvalue, targetvalue, 0)          \
    X(std::string, Countfield, countfield, {})   \
    X(int, Get1type, get1type, 0)                \
    X(int, Get1id, get1id, 0)                    \
    X(int, Get1value, get1value, 0)              \
    X(int, Get2type, get2type, 0)                \
    X(int, Get2id, get2id, 0)                    \
    X(int, Get2value, get2value, 0)              \
    X(int, Get3type, get3type, 0)                \
    X(int, Get3id, get3id, 0)                    \
    X(int, Get3value, get3value, 0)              \
    X(int, Premise, premise, 0)                  \
    X(int, Pvalue, pvalue, 0)

/** One row of the task table: a daily task (`everday` 1) or a challenge, with its target, premise and rewards. */
class ZQTaskInfo : public engine::Ref {
public:
    /** Kinds of premise of a challenge (`premise`); any other value has none. */
    static constexpr int kPremiseTask = 9051;
    static constexpr int kPremiseAcademyLevel = 9052;
    static constexpr int kPremisePlayerLevel = 9053;
    static constexpr int kPremiseNever = 9054;
    static constexpr int kPremiseResearch = 9055;

    ZQTaskInfo() = default;
    ~ZQTaskInfo() override = default;

    ZQ_TASK_INFO_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_TASK_INFO_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_USER_TASK_FIELDS(X)                 \
    X(int, State, state, 0)                    \
    X(int, New, new, 0)                        \
    X(int, Finishtime, finishtime, 0)          \
    X(ZQTaskInfo*, TaskInfo, taskInfo, nullptr) \
    X(bool, IsFinish, isFinish, false)

/** The account's state of one task; `taskInfo` points at a row its manager owns. */
class ZQUserTask : public engine::Ref {
public:
    /** Values of `state`. */
    static constexpr int kOpen = 0;
    static constexpr int kCollectable = 1;
    static constexpr int kCollected = 2;

    ZQUserTask() = default;
    ~ZQUserTask() override = default;

    ZQ_USER_TASK_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_USER_TASK_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * The task rows and one user task per row, both in table order and owned; built from the data
 * keeper when made. Counters, level, buildings and research are read from the player's own
 * account (myAccount): without it no counter is reached, no premise needing the account is met
 * and no target is complete. The queries move states from 0 to 1 as they find targets reached.
 * Collectable tasks are announced with a toast only while the town or a visited island is on
 * screen, each once; those found collectable elsewhere count as announced. A tkid without a
 * task gives null or false. Main thread only.
 */
class TaskManager : public engine::Ref {
public:
    TaskManager();
    ~TaskManager() override;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    /** A copy of the rows; they stay owned by the manager. */
    virtual std::vector<ZQTaskInfo*> getTaskInfoScVector() const { return _infos; }
    /**
     * Takes ownership of the given rows; held rows not among them are released, and each user
     * task is linked again to the new row of its tkid, or to none, so none points at a freed row.
     */
    virtual void setTaskInfoScVector(std::vector<ZQTaskInfo*> rows);
    /** A copy of the user tasks; they stay owned by the manager. */
    virtual std::vector<ZQUserTask*> getUserTaskVector() const { return _tasks; }
    /** Takes ownership of the given user tasks; held ones not among them are released. */
    virtual void setUserTaskVector(std::vector<ZQUserTask*> tasks);

    /** Every user task open again: state, new mark and finish time 0, finished flag cleared. */
    void initTask();
    ZQUserTask* getUserTaskForTkid(int tkid) const;

    // --- daily tasks ---------------------------------------------------------------------
    /** The offered daily tasks in list order; an open one whose counter reached its target becomes collectable. */
    std::vector<ZQUserTask*> getEVeryDayTask();
    /** Every daily task open again (the daily reset). */
    void setEVeryDayTaskIsAllUnfinished();
    /** The energy gift can be claimed now: claims below the target and the waiting time over. */
    bool isChickenReceive();
    /** How many daily tasks are done. */
    int getEveryDayTaskCompletedCount();
    /** Marks reached open daily tasks collectable; false when one stays open. */
    bool getEVeryDayTaskIsAllReceive();
    /** The number of collectable daily tasks; announces those newly collectable. */
    int getEveryDayTaskReceiveCount();

    // --- challenge tasks -----------------------------------------------------------------
    /** The visible challenge tasks in list order, their states refreshed first. */
    std::vector<ZQUserTask*> getOtherTask();
    /** The visible challenge task of that tkid; null when none. */
    ZQUserTask* getOtherTaskForTkid(int tkid);
    /** The number of collectable challenge tasks; announces those newly collectable. */
    int getOtherTaskReceiveCount();

    // --- both ----------------------------------------------------------------------------
    /** Open visible challenge tasks plus open daily tasks. */
    int getAllNot();
    /** The task badge: collectable daily plus collectable challenge tasks. */
    int getAllReceiveNum();
    /** In place: `sort` highest first, then `tkid` lowest first. */
    static void eVeryDayTaskSort(std::vector<ZQUserTask*>& list);
    /** In place: collectable (state 1) first, then as eVeryDayTaskSort. */
    static void otherTaskSort(std::vector<ZQUserTask*>& list);
    /** Whether the game function a daily task needs is open; false for an unknown tkid or key. */
    bool isUnlockTaskGameFunction(int tkid) const;

    /** The tkids already announced (or seen collectable off the town), daily and challenge. */
    const std::vector<int>& getAnnouncedDaily() const { return _announcedDaily; }
    const std::vector<int>& getAnnouncedOther() const { return _announcedOther; }

private:
    void init();
    bool isPremiseMet(const ZQTaskInfo& info) const;
    bool isDailyReached(const ZQTaskInfo& info) const;
    void announce(const std::vector<int>& collectable, std::vector<int>& announced, const char* textKey);

    std::vector<ZQTaskInfo*> _infos;
    std::vector<ZQUserTask*> _tasks;
    std::vector<int> _announcedDaily;
    std::vector<int> _announcedOther;
};
