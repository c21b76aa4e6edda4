// Timed activity tests: the running list at the edges of its windows and in order, charge sums at the window edges, goal states, the server-clock re-filter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/ActivityManager.h"
#include "ShopTestEnv.h"

namespace model_test {
namespace {

// Reduces a list to its ids, so one comparison checks both which activities are listed and in what
// order.
std::vector<int> actids(const std::vector<ZQActivity*>& list) {
    std::vector<int> out;
    for (const ZQActivity* a : list) out.push_back(a->getActid());
    return out;
}

std::vector<int> agids(const std::vector<ZQUserActivityGoals*>& list) {
    std::vector<int> out;
    for (const ZQUserActivityGoals* g : list) out.push_back(g->getAgid());
    return out;
}

/** -1 when the activity has no charge-sum record. */
int sumOf(const ActivityManager& m, int actid) {
    const ZQUserActivityCount* c = m.getUserActivityCountGoalsgetForActid(actid);
    return c ? c->getChargesum() : -1;
}

// The goal is dereferenced unchecked, so the id must be one the manager lists. Goal 13, which is
// left out as unused, cannot be asked for here.
int stateOf(const ActivityManager& m, int agid) { return m.getUserActivityGoalsgetForAgid(agid)->getState(); }

// Builds one table row as JSON. The scene name is made from the id, so activity 4 gets act4.scene,
// which a later test reads back.
std::string activityRow(int actid, int state, int sort, int start, int end, int sumcharge) {
    return "{\"actid\":" + std::to_string(actid) + ",\"state\":" + std::to_string(state) +
           ",\"sort\":" + std::to_string(sort) + ",\"starttime\":" + std::to_string(start) +
           ",\"endtime\":" + std::to_string(end) + ",\"hassumcharge\":" + std::to_string(sumcharge) +
           ",\"ccbires\":\"act" + std::to_string(actid) + ".scene\"}";
}

class ActivityTest : public ShopEnv {
protected:
    // The tables must be in place before a test builds a manager, because the manager reads them
    // in its constructor. The base set-up runs first, and these tables are added to its world.
    void SetUp() override {
        ShopEnv::SetUp();
        // Every window is laid out around this one instant, so a case can hit the first or last
        // second of a window exactly.
        const int t = kNow;
        table("activity.sc", "{\"s_activity\":{\"activity\":[" +
                                 activityRow(1, 0, 5, t - 100, t, 1) + "," +         // ends this second
                                 activityRow(2, 0, 5, t + 1, t + 900, 1) + "," +     // starts a second later
                                 activityRow(3, 1, 5, t - 100, t + 100, 1) + "," +   // switched off
                                 activityRow(4, 0, 5, t, t + 500, 1) + "," +         // starts this second
                                 activityRow(5, 0, 9, t - 10, t + 10, 0) + "," +     // no charge sum
                                 activityRow(6, 0, 9, t + 10, t - 10, 1) + "," +     // ends before it starts
                                 activityRow(8, 0, 1, t - 10, t + 10, 0) + "]}}");   // no goals
        // Goal 13 has state 1, which marks it as unused. Goal 15 is tied to goods 100 and asks for
        // a charge far above what the tests use. Goal 16 needs a charge of 0 but belongs to
        // activity 2, which has not started.
        table("activityGoals.sc", R"({"s_activityGoals":{"activityGoals":[
            {"agid":11,"actid":4,"state":0,"requirecharge":100,"goodsid":0},
            {"agid":12,"actid":4,"state":0,"requirecharge":101,"goodsid":0},
            {"agid":13,"actid":4,"state":1,"requirecharge":0,"goodsid":0},
            {"agid":14,"actid":1,"state":0,"requirecharge":50,"goodsid":0},
            {"agid":15,"actid":5,"state":0,"requirecharge":100000,"goodsid":100},
            {"agid":16,"actid":2,"state":0,"requirecharge":0,"goodsid":0}]}})");
    }
};

TEST_F(ActivityTest, RunningListHoldsBothWindowEndsAndIsOrderedBySortThenEnd) {
    Owned<ActivityManager> m(new ActivityManager());
    // A higher sort value comes first, and on a tie the earlier end. Activity 5 leads with 9, then
    // 1 and 4 share 5 and are split by their ends, t before t + 500, and 8 closes with 1. Activity
    // 6 also has sort 9 but its window is reversed, so no second lies inside it.
    EXPECT_EQ(actids(m->getActivityVector()), (std::vector<int>{5, 1, 4, 8}));
    for (int absent : {2, 3, 6, 77}) EXPECT_EQ(m->getActivityForActid(absent), nullptr) << absent;

    const ZQActivity* four = m->getActivityForActid(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(agids(four->getUserActivityGoalsVector()), (std::vector<int>{11, 12})) << "unused goal 13 left out";
    EXPECT_EQ(four->getSceneFileRes(), "act4.scene");
    EXPECT_EQ(m->getUserActivityGoalsgetForAgid(13), nullptr);
    EXPECT_EQ(m->getUserActivityGoalsgetForAgid(16)->getActivityGoals()->getActid(), 2)
        << "goals of activities not running are still the player's";
    // Sum records are not made in advance. The first purchase that counts for an activity creates
    // its record.
    EXPECT_TRUE(m->getActivityCountVector().empty());
}

TEST_F(ActivityTest, PurchaseCountsForTheActivitiesWhoseWindowHoldsItsSecond) {
    struct Case {
        int at;  // purchase time relative to the building time
        int sum1;
        int sum4;
    };
    const Case cases[] = {
        {0, 100, 100},   // activity 1 on its last second, 4 on its first: both get it
        {1, -1, 100},    // 1 is over, though still listed
        {-100, 100, -1}, // 1's first second, 4 not begun
        {-101, -1, -1},
        {500, -1, 100},  // 4's last second
        {501, -1, -1},
    };
    for (const Case& c : cases) {
        engine::clock::set(kNow);
        Owned<ActivityManager> m(new ActivityManager());
        // The clock moves only after the manager is built, so the list stays as it was at kNow
        // while the purchase is checked against each window at its own second. That is why
        // activity 1 can still be listed and yet get nothing.
        engine::clock::set(kNow + c.at);
        m->setActivityCountChargesum(100);
        EXPECT_EQ(sumOf(*m, 1), c.sum1) << "at " << c.at;
        EXPECT_EQ(sumOf(*m, 4), c.sum4) << "at " << c.at;
        EXPECT_EQ(sumOf(*m, 5), -1) << "activity 5 does not sum charges";
    }
}

TEST_F(ActivityTest, ChargeSumReachesGoalsAtTheirRequiredAmount) {
    Owned<ActivityManager> m(new ActivityManager());
    // A goal is reached when the sum equals or passes its amount. 100 is enough for goals 11 and
    // 14, which ask for 100 and 50, and one more brings the sum to 101 and reaches goal 12.
    m->setActivityCountChargesum(100);
    EXPECT_EQ(stateOf(*m, 11), 1) << "requires 100";
    EXPECT_EQ(stateOf(*m, 12), 0) << "requires 101";
    EXPECT_EQ(stateOf(*m, 14), 1) << "the other running activity";
    m->setActivityCountChargesum(1);
    EXPECT_EQ(sumOf(*m, 4), 101);
    EXPECT_EQ(stateOf(*m, 12), 1);
    // Its required charge is 0, so the amount alone would do. The goal stays open because a
    // purchase touches only activities that are running.
    EXPECT_EQ(stateOf(*m, 16), 0) << "activity 2 is not running";
}

TEST_F(ActivityTest, GoalStatesOnlyMoveForwardOutsideTheLoginList) {
    Owned<ActivityManager> m(new ActivityManager());
    // What the login list does: sums replaced, goal states copied, then every activity updated.
    auto* sum = new ZQUserActivityCount();
    sum->setActid(4);
    sum->setChargesum(200);
    auto* other = new ZQUserActivityCount();
    other->setActid(2);
    other->setChargesum(500);
    // From here on the manager holds these records, so the test does not delete them.
    m->setActivityCountVector({sum, other});
    // State 2 means the reward was collected. The sum of 200 meets this goal too, so an update
    // that just wrote state 1 would offer the reward a second time.
    m->getUserActivityGoalsgetForAgid(11)->setState(2);
    for (const ZQActivity* a : m->getActivityVector()) m->updateActivityGoalsState(a->getActid());
    EXPECT_EQ(stateOf(*m, 11), 2) << "collected stays collected";
    EXPECT_EQ(stateOf(*m, 12), 1);
    // The sum of 500 is far above the required 0, but updating an activity outside the running
    // list changes nothing.
    m->updateActivityGoalsState(2);
    EXPECT_EQ(stateOf(*m, 16), 0) << "not running";
    m->updateActivityGoalsState(1);
    EXPECT_EQ(stateOf(*m, 14), 0) << "no charge-sum record";

    // Replacing by a list that keeps one of the old records must not free it.
    auto* fresh = new ZQUserActivityCount();
    fresh->setActid(1);
    // The first record is passed in again while the one for activity 2 is dropped, so only the
    // records missing from the new list may be freed.
    m->setActivityCountVector({sum, fresh});
    EXPECT_EQ(sumOf(*m, 4), 200);
    EXPECT_EQ(sumOf(*m, 2), -1);
    // 0 here and -1 on the line above are different answers: activity 1 has a record with nothing
    // charged yet, and activity 2 has no record at all.
    EXPECT_EQ(sumOf(*m, 1), 0);
}

TEST_F(ActivityTest, BuyingTheGoalsGoodsReachesItButNeverReopensACollectedReward) {
    Owned<ActivityManager> m(new ActivityManager());
    // No goal is tied to goods 555, so nothing moves. Goods 100 then reach goal 15 although its
    // required charge is far from met, so the purchase alone is enough.
    m->setActivityGoalsComplete(555);
    EXPECT_EQ(stateOf(*m, 15), 0);
    m->setActivityGoalsComplete(100);
    EXPECT_EQ(stateOf(*m, 15), 1);
    m->getUserActivityGoalsgetForAgid(15)->setState(2);
    m->setActivityGoalsComplete(100);
    EXPECT_EQ(stateOf(*m, 15), 2);
}

TEST_F(ActivityTest, BadgeCountsGoalsNotYetCollected) {
    struct Case {
        int actid;
        int state11;
        int state12;
        bool badge;
    };
    // The badge goes out only when every goal of a running activity is at state 2. States 0 and 1
    // both keep it on, so it also shows for goals that are not reached yet.
    const Case cases[] = {
        {4, 2, 2, false},  // all collected
        {4, 2, 0, true},
        {4, 1, 2, true},
        {8, 0, 0, false},  // no goals
        {2, 0, 0, false},  // not running, though its goal is open
    };
    for (const Case& c : cases) {
        // A new manager per case starts the goals from the table again, so states set by one case
        // do not reach the next.
        Owned<ActivityManager> m(new ActivityManager());
        m->getUserActivityGoalsgetForAgid(11)->setState(c.state11);
        m->getUserActivityGoalsgetForAgid(12)->setState(c.state12);
        EXPECT_EQ(m->isActivityGoalsReceive(c.actid), c.badge) << c.actid << " " << c.state11 << c.state12;
    }
}

TEST_F(ActivityTest, ReFilterOnTheServerClockListsWhatTheDeviceClockMissed) {
    // The device is a day behind the server; the account is built before the login sets the offset.
    engine::clock::set(kNow - kDay);
    // The account builds its activity manager here, under the late clock. A day earlier none of
    // the windows has opened, so the list starts empty.
    ActivityManager* m = account()->getPActivityManager();
    EXPECT_TRUE(m->getActivityVector().empty());

    TimeManager* clock = TimeManager::getInstance();
    // The offset is first set to zero so that getCurrentTime gives the bare device time. The
    // difference to kNow is then the whole offset, which comes to one day here.
    clock->setTimeValue(0);
    clock->setTimeValue(kNow - clock->getCurrentTime());
    // The list was filtered when the manager was built, before the offset was known, so it has to
    // be filtered again from the full table. The goals must be linked to the newly listed
    // activities as well.
    m->refilterByServerTime();
    EXPECT_EQ(actids(m->getActivityVector()), (std::vector<int>{5, 1, 4, 8}));
    EXPECT_EQ(agids(m->getActivityForActid(4)->getUserActivityGoalsVector()), (std::vector<int>{11, 12}));

    // The device clock is still a day behind, when activity 4 had not begun. The purchase counts
    // only if its second is taken from the corrected time.
    m->setActivityCountChargesum(100);
    EXPECT_EQ(stateOf(*m, 11), 1) << "charge sums use the server clock too";
}

TEST_F(ActivityTest, EmptyOrMalformedTablesListNothing) {
    // The second text has an object where an array belongs, and the goals table below has a plain
    // number. Both must read as no rows.
    for (const char* text : {R"({"s_activity":{"activity":[]}})", R"({"s_activity":{"activity":{"actid":1}}})"}) {
        table("activity.sc", text);
        table("activityGoals.sc", R"({"s_activityGoals":{"activityGoals":7}})");
        Owned<ActivityManager> m(new ActivityManager());
        EXPECT_TRUE(m->getActivityVector().empty()) << text;
        EXPECT_EQ(m->getUserActivityGoalsgetForAgid(11), nullptr);
        // With nothing listed, a purchase has no activity to add to and no goal to move, so both
        // calls must pass without effect and without creating a sum record.
        m->setActivityCountChargesum(100);
        m->setActivityGoalsComplete(100);
        EXPECT_TRUE(m->getActivityCountVector().empty());
        EXPECT_FALSE(m->isActivityGoalsReceive(1));
    }
}

}  // namespace
}  // namespace model_test
