// TaskManager: the task catalogue and the account's daily and challenge tasks. Only the account's entries exist yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds no tasks yet: marking the daily tasks
 * unfinished has nothing to mark and no task is claimable. Its feature work fills it in.
 */
class TaskManager : public engine::Ref {
public:
    TaskManager() = default;
    ~TaskManager() override = default;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    /** Sets every daily task open again (the account's daily reset). */
    void setEVeryDayTaskIsAllUnfinished() {}
    /** Recounts the claimable tasks (the task badge); announces those that became claimable. */
    int getAllReceiveNum() { return 0; }
};
