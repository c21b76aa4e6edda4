// ActivityManager: building the goal and running lists, charge sums and goal states.
#include "Model/ActivityManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Foundation/ScDataManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQOwnedList.h"

namespace {

// A goal moves from open to reached to collected. The methods below make only the first of these
// moves and test for the open state first, so a later state is never set back.
constexpr int kGoalOpen = 0;
constexpr int kGoalReached = 1;
constexpr int kGoalCollected = 2;

// Both ends belong to the window: with start 100 and end 200, the times 100 and 200 are inside and
// 201 is outside.
bool windowHolds(const ZQActivity* activity, int now) {
    return activity->getStarttime() <= now && now <= activity->getEndtime();
}

}  // namespace

// Goals have to exist before buildRunningList runs, because it attaches them to the activities.
// Each goal made here gets its table row at once, which is why later code reads getActivityGoals()
// without a check. Rows with a non-zero state get no goal at all.
ActivityManager::ActivityManager() {
    for (const auto& row : ScDataManager::getInstance()->getActivityGoals().activityGoals) {
        if (row.state != 0) continue;
        auto* goalRow = new ZQActivityGoals(row);
        auto* goal = new ZQUserActivityGoals();
        goal->setAgid(goalRow->getAgid());
        goal->setActivityGoals(goalRow);
        _goalRows.push_back(goalRow);
        _userGoals.push_back(goal);
    }
    buildRunningList();
}

// Holders go before what they point at: activities carry goal pointers, and goals carry row
// pointers.
ActivityManager::~ActivityManager() {
    owned_list::releaseAll(_counts);
    owned_list::releaseAll(_activities);
    owned_list::releaseAll(_userGoals);
    owned_list::releaseAll(_goalRows);
}

void ActivityManager::buildRunningList() {
    // The time is read once, so all rows are judged against the same moment.
    const int now = TimeManager::getInstance()->getCurrentTime();
    std::vector<ZQActivity*> running;
    for (const auto& row : ScDataManager::getInstance()->getActivity().activity) {
        auto* activity = new ZQActivity(row);
        activity->setUserActivityGoalsVector(getUserActivityGoalsForActid(activity->getActid()));
        if (activity->getState() == 0 && windowHolds(activity, now)) {
            running.push_back(activity);
        } else {
            // A row that is switched off or outside its window is dropped again, giving back the
            // reference that came with new.
            activity->release();
        }
    }
    sortAnnounce(running);
    owned_list::replace(_activities, std::move(running));
}

// Goals and charge sums are left alone, so their progress carries over to the rebuilt activities.
// The activity objects are new, so pointers obtained earlier from getActivityForActid must not be
// used after this call.
void ActivityManager::refilterByServerTime() {
    owned_list::releaseAll(_activities);
    buildRunningList();
}

// The list is taken as given: no window check, sorting or attaching of goals happens here.
void ActivityManager::setActivityVector(std::vector<ZQActivity*> activities) {
    owned_list::replace(_activities, std::move(activities));
}

void ActivityManager::setActivityCountVector(std::vector<ZQUserActivityCount*> counts) {
    owned_list::replace(_counts, std::move(counts));
}

// Searches only the held list, so null can also mean that the activity exists in the table but is
// not running.
ZQActivity* ActivityManager::getActivityForActid(int actid) const {
    auto it = std::find_if(_activities.begin(), _activities.end(),
                           [actid](const ZQActivity* a) { return a && a->getActid() == actid; });
    return it == _activities.end() ? nullptr : *it;
}

ZQUserActivityGoals* ActivityManager::getUserActivityGoalsgetForAgid(int agid) const {
    auto it = std::find_if(_userGoals.begin(), _userGoals.end(),
                           [agid](const ZQUserActivityGoals* g) { return g->getAgid() == agid; });
    return it == _userGoals.end() ? nullptr : *it;
}

ZQUserActivityCount* ActivityManager::getUserActivityCountGoalsgetForActid(int actid) const {
    auto it = std::find_if(_counts.begin(), _counts.end(),
                           [actid](const ZQUserActivityCount* c) { return c && c->getActid() == actid; });
    return it == _counts.end() ? nullptr : *it;
}

// The vector is a fresh copy, but the goals in it stay owned by the manager. They come in table
// order.
std::vector<ZQUserActivityGoals*> ActivityManager::getUserActivityGoalsForActid(int actid) const {
    std::vector<ZQUserActivityGoals*> out;
    for (ZQUserActivityGoals* goal : _userGoals) {
        if (goal->getActivityGoals() && goal->getActivityGoals()->getActid() == actid) out.push_back(goal);
    }
    return out;
}

// Does nothing unless the activity is in the list and has a charge record. The threshold is
// inclusive: a sum of 100 turns open goals requiring 50 and 100 to reached and leaves one
// requiring 200 open.
void ActivityManager::updateActivityGoalsState(int actid) {
    if (!getActivityForActid(actid)) return;
    const ZQUserActivityCount* count = getUserActivityCountGoalsgetForActid(actid);
    if (!count) return;
    for (ZQUserActivityGoals* goal : getUserActivityGoalsForActid(actid)) {
        if (goal->getState() == kGoalOpen && goal->getActivityGoals()->getRequirecharge() <= count->getChargesum()) {
            goal->setState(kGoalReached);
        }
    }
}

void ActivityManager::setActivityCountChargesum(int amount) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    // Goal updates below must not see a list that changes under them; the ids are enough.
    std::vector<int> summed;
    for (const ZQActivity* activity : _activities) {
        // The window is tested again because the list was filtered earlier and an activity may
        // have ended since.
        if (!activity || activity->getHassumcharge() != 1 || !windowHolds(activity, now)) continue;
        const int actid = activity->getActid();
        if (ZQUserActivityCount* count = getUserActivityCountGoalsgetForActid(actid)) {
            // Sums grow for the whole session; keep them inside the int range.
            const int64_t sum = static_cast<int64_t>(count->getChargesum()) + amount;
            // The addition is done in 64 bits, so 2147483600 plus 100 is clamped to 2147483647
            // instead of overflowing.
            count->setChargesum(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
        } else {
            // The first charge for an activity creates its record, starting at the amount itself;
            // the manager owns it from then on.
            auto* fresh = new ZQUserActivityCount();
            fresh->setActid(actid);
            fresh->setChargesum(amount);
            _counts.push_back(fresh);
        }
        summed.push_back(actid);
    }
    for (int actid : summed) updateActivityGoalsState(actid);
}

// Looks at the goals of all activities, running or not, so one goodsid can complete several goals
// at once.
void ActivityManager::setActivityGoalsComplete(int goodsid) {
    for (ZQUserActivityGoals* goal : _userGoals) {
        // Only forward: a collected reward must not become collectable again.
        if (goal->getActivityGoals()->getGoodsid() == goodsid && goal->getState() == kGoalOpen) {
            goal->setState(kGoalReached);
        }
    }
}

// True while at least one goal is not collected, open ones included: states 2, 2, 0 give true and
// 2, 2, 2 give false. An activity without goals gives false.
bool ActivityManager::isActivityGoalsReceive(int actid) const {
    if (!getActivityForActid(actid)) return false;
    const auto goals = getUserActivityGoalsForActid(actid);
    return std::any_of(goals.begin(), goals.end(),
                       [](const ZQUserActivityGoals* g) { return g->getState() != kGoalCollected; });
}

// Higher sort comes first, and among equals the one ending sooner: (5, end 300), (9, end 400), (5,
// end 200) become 9, then 5 ending at 200, then 5 ending at 300. Entries must not be null.
void ActivityManager::sortAnnounce(std::vector<ZQActivity*>& activities) {
    std::sort(activities.begin(), activities.end(), [](const ZQActivity* a, const ZQActivity* b) {
        if (a->getSort() != b->getSort()) return a->getSort() > b->getSort();
        return a->getEndtime() < b->getEndtime();
    });
}
