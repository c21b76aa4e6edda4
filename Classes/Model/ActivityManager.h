// ActivityManager: the timed activities running for the player, their goals, the player's progress and the charge sums.
#pragma once

#include <vector>

#include "Model/ZQActivity.h"
#include "Model/ZQActivityGoals.h"
#include "Model/ZQUserActivityCount.h"
#include "Model/ZQUserActivityGoals.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. Built from the activity and goal tables when it is
 * made: the goals in use (state 0) with one player goal each, and the activities that are
 * switched on and whose window [starttime, endtime] (both ends included) holds the server's
 * now. A row whose window ends before it starts never holds now, so it is never listed.
 *
 * It owns every record it holds: goal rows, player goals, running activities and charge sums.
 * Returned vectors are copies; their pointers stay valid until the record leaves the manager.
 * Lookups scan from the front and give null or false for unknown ids. Main thread only.
 */
class ActivityManager : public engine::Ref {
public:
    ActivityManager();
    ~ActivityManager() override;
    ActivityManager(const ActivityManager&) = delete;
    ActivityManager& operator=(const ActivityManager&) = delete;

    /** The running activities, highest sort first, equal sorts ending first in front. */
    virtual std::vector<ZQActivity*> getActivityVector() const { return _activities; }
    /** Takes ownership of the list (null entries dropped); records of the old one that it does not hold are released. */
    virtual void setActivityVector(std::vector<ZQActivity*> activities);
    virtual std::vector<ZQUserActivityCount*> getActivityCountVector() const { return _counts; }
    /** Takes ownership of the list (null entries dropped); records of the old one that it does not hold are released. */
    virtual void setActivityCountVector(std::vector<ZQUserActivityCount*> counts);

    /**
     * Rebuilds the running list from the table with the server's now. For the login stream to
     * call once the server clock is set, before it applies the activity lists: the list made
     * with the account used the device clock. The goals and charge sums are kept.
     */
    void refilterByServerTime();

    /** The running activity with that id, or null. */
    ZQActivity* getActivityForActid(int actid) const;
    /** The player's goal with that id, or null. */
    ZQUserActivityGoals* getUserActivityGoalsgetForAgid(int agid) const;
    /** The charge-sum record of an activity, or null. */
    ZQUserActivityCount* getUserActivityCountGoalsgetForActid(int actid) const;
    /** The player's goals of that activity, in goal-table order. */
    std::vector<ZQUserActivityGoals*> getUserActivityGoalsForActid(int actid) const;

    /** Marks reached (1) the open goals of a running activity whose required charge its sum has met; nothing without a sum. */
    void updateActivityGoalsState(int actid);
    /** Adds a store purchase to every running charge-summing activity whose window holds now, then updates its goals. */
    void setActivityCountChargesum(int amount);
    /** Marks reached the open goals that name that goods; a goal already reached or collected keeps its state. */
    void setActivityGoalsComplete(int goodsid);
    /** Whether a running activity has a goal whose reward is not yet collected; false for one that is not running. */
    bool isActivityGoalsReceive(int actid) const;
    /** Highest sort first; equal sorts by endtime, earliest first. */
    static void sortAnnounce(std::vector<ZQActivity*>& activities);

private:
    void buildRunningList();

    std::vector<ZQActivityGoals*> _goalRows;
    std::vector<ZQUserActivityGoals*> _userGoals;
    std::vector<ZQActivity*> _activities;
    std::vector<ZQUserActivityCount*> _counts;
};
