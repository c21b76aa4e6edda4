// Account tests: resources by type id, the setters' notices (on change or always, at once or queued), level, queues, tutorial stage.
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "Model/ItemManager.h"
#include "Model/ZQIslandInfo.h"
#include "ModelTestEnv.h"

namespace model_test {
namespace {

using AccountTest = ModelEnv;

// One setter call and the notices it must leave in the queue. An empty list means the call stays
// silent.
struct SetterCase {
    const char* what;
    std::function<void(ZQAccount&)> prepare;  // before the log starts
    std::function<void(ZQAccount&)> act;
    std::vector<Note> queued;                 // posted once the queue runs, in order
};

TEST_F(AccountTest, SettersQueueTheirNoticesOnChangeOrAlways) {
    const auto none = [](ZQAccount&) {};
    // Two kinds of setter are told apart. Gems, gold, food, hearts, energy and the energy maximum
    // post only when the value differs; food time, shield, name and vip post even when the same
    // value is set again. Gold is the one change here that queues three notices, and their order
    // is part of the expectation.
    const std::vector<SetterCase> cases = {
        {"gems unchanged", [](ZQAccount& a) { a.setGems(7); }, [](ZQAccount& a) { a.setGems(7); }, {}},
        {"gems changed", none, [](ZQAccount& a) { a.setGems(7); }, {n("account_gems")}},
        {"gold changed", none, [](ZQAccount& a) { a.setGcoin(5); },
         {n("account_gcoin"), n("NPC_RESEARCH_TIPS"), n("NPC_UPGRADE_BUILD_TIPS")}},
        {"gold unchanged", [](ZQAccount& a) { a.setGcoin(5); }, [](ZQAccount& a) { a.setGcoin(5); }, {}},
        {"food changed", none, [](ZQAccount& a) { a.setFood(2); }, {n("account_food")}},
        {"food unchanged", [](ZQAccount& a) { a.setFood(2); }, [](ZQAccount& a) { a.setFood(2); }, {}},
        {"hearts changed", none, [](ZQAccount& a) { a.setHeart(9); }, {n("account_heart")}},
        {"hearts unchanged", [](ZQAccount& a) { a.setHeart(9); }, [](ZQAccount& a) { a.setHeart(9); }, {}},
        {"energy unchanged", [](ZQAccount& a) { a.setChicken(3); }, [](ZQAccount& a) { a.setChicken(3); }, {}},
        {"energy maximum changed", none, [](ZQAccount& a) { a.setMaxChicken(5); }, {n("account_energy")}},
        {"energy maximum unchanged", [](ZQAccount& a) { a.setMaxChicken(5); },
         [](ZQAccount& a) { a.setMaxChicken(5); }, {}},
        {"energy above the maximum",
         [](ZQAccount& a) {
             // Energy of 6 over a maximum of 5 also resets the running food time, so that notice
             // comes before the energy one. The next case stops at exactly 5 and gets the energy
             // notice alone, which puts the limit strictly above the maximum.
             a.setMaxChicken(5);
             a.setChicken(3);
             a.setFoodTime(120);
         },
         [](ZQAccount& a) { a.setChicken(6); }, {n("account_food_time"), n("account_energy")}},
        {"energy up to the maximum", [](ZQAccount& a) { a.setMaxChicken(5); },
         [](ZQAccount& a) { a.setChicken(5); }, {n("account_energy")}},
        {"food time unchanged", [](ZQAccount& a) { a.setFoodTime(4); }, [](ZQAccount& a) { a.setFoodTime(4); },
         {n("account_food_time")}},
        {"shield unchanged", [](ZQAccount& a) { a.setShield(4); }, [](ZQAccount& a) { a.setShield(4); },
         {n("account_shield")}},
        {"name unchanged", [](ZQAccount& a) { a.setUsername("kim"); }, [](ZQAccount& a) { a.setUsername("kim"); },
         {n("account_userName")}},
        {"vip unchanged", [](ZQAccount& a) { a.setVip(2); }, [](ZQAccount& a) { a.setVip(2); }, {n("update_vip")}},
        {"work queue with every queue busy",
         [](ZQAccount& a) {
             // The only queue owned is already busy, so the second start cannot raise the count,
             // yet the notice is still queued. Stopping at 0 behaves the same way in the next
             // case.
             a.setWorkqueue(1);
             a.startUpgradeBuild();
         },
         [](ZQAccount& a) { a.startUpgradeBuild(); }, {n("account_currentWorkqueue")}},
        {"work queue stopped at 0", none, [](ZQAccount& a) { a.sttopUpgradeBuild(); },
         {n("account_currentWorkqueue")}},
        {"gems by resource id", [](ZQAccount& a) { a.setGems(3); },
         [](ZQAccount& a) { a.setChangeResourceValue(1001, -5); }, {n("account_gems")}},
        {"silent setters", none,
         [](ZQAccount& a) {
             // The log listens only to the names from accountNoteNames, so silent means that none
             // of those is posted by these five setters.
             a.setIncode("X1");
             a.setUserImagePhoto("p");
             a.setUid(5);
             a.setState(9);
             a.setMapPoint({1.f, 2.f});
         },
         {}},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearModel();
        ZQAccount& a = *account();
        c.prepare(a);
        // The notices queued by prepare must be gone before the log starts, or they would be
        // counted as the result of act.
        drain();
        NoteLog log(accountNoteNames());
        c.act(a);
        // Nothing may reach a listener while the setter is still running. The notices appear only
        // with the drain that follows.
        EXPECT_TRUE(log.notes().empty()) << "posted inside the caller";
        drain();
        EXPECT_EQ(log.notes(), c.queued);
    }
}

TEST_F(AccountTest, EnergyAboveTheMaximumClearsTheFoodTime) {
    ZQAccount& a = *account();
    a.setMaxChicken(5);
    a.setChicken(3);
    a.setFoodTime(120);
    // The maximum limits the refill, not the value: 6 is stored although the maximum is 5. With
    // nothing left to refill, the food time of 120 drops to 0.
    a.setChicken(6);
    EXPECT_EQ(a.getChicken(), 6);
    EXPECT_EQ(a.getFoodTime(), 0);
}

TEST_F(AccountTest, ExperiencePostsAtOnceAndQueuesTheBadgeOnALevelRise) {
    struct Case {
        int from, to;
        bool badge;
    };
    // Level 2 begins above 100 experience. Going from 90 to 150 crosses that line and 100 to 101
    // crosses it by a single point, so both queue the badge. An unchanged value, or a fall from
    // 150 to 90, queues none.
    for (const Case& c : {Case{90, 150, true}, Case{150, 150, false}, Case{150, 90, false}, Case{100, 101, true}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        clearModel();
        ZQAccount& a = *account();
        a.setExp(c.from);
        drain();
        NoteLog log(accountNoteNames());
        a.setResourceValue(1006, c.to);
        // The experience notice is read before any drain, so it was posted inside the call. It
        // comes even when the value did not change, unlike the badge, which needs a level rise.
        // Taking the notes also empties the log for the next check.
        EXPECT_EQ(log.take(), std::vector<Note>{n("update_exp")});
        drain();
        EXPECT_EQ(log.take(), c.badge ? std::vector<Note>{n("airchangenum", 4)} : std::vector<Note>{});
        EXPECT_EQ(a.getExp(), c.to);
    }
}

TEST_F(AccountTest, ResourceIdsReadAndWriteTheirFields) {
    ZQAccount& a = *account();
    a.setGems(1);
    a.setGcoin(2);
    a.setFood(3);
    a.setHeart(4);
    a.setMaxChicken(10);
    a.setChicken(5);
    a.setExp(6);
    // An item is really held here, so the 0 read for 3005 further down shows that getResourceValue
    // does not answer for items, not that the pocket is empty.
    a.setChangeResourceValue(3005, 9);
    // Each field was given its own number, so two ids swapped in the mapping would show up: 1001
    // reads 1, 1002 reads 2, and so on up to 1006.
    for (int id = 1001; id <= 1006; ++id) EXPECT_EQ(a.getResourceValue(id), id - 1000) << id;
    for (int id : {0, 1000, 1007, 2500, 3000, 3005}) EXPECT_EQ(a.getResourceValue(id), 0) << id;

    for (int id = 1001; id <= 1006; ++id) a.setResourceValue(id, 40 + id - 1000);
    EXPECT_EQ(a.getGems(), 41);
    EXPECT_EQ(a.getGcoin(), 42);
    EXPECT_EQ(a.getFood(), 43);
    EXPECT_EQ(a.getHeart(), 44);
    // 45 is kept although the maximum is 10, so writing energy by id does not clamp it either.
    EXPECT_EQ(a.getChicken(), 45);
    EXPECT_EQ(a.getExp(), 46);
}

// Adding and removing use the size of the amount and ignore its sign. Removing -30 or 30 from 100
// leaves 70 both times, and adding -8 to 10 gives 18. setChangeResourceValue does follow the sign,
// so 3 gems changed by -5 become -2.
TEST_F(AccountTest, ChangesByIdAreUnclampedAndSignless) {
    struct Case {
        const char* what;
        std::function<void(ZQAccount&)> act;
        int type;
        int expected;
    };
    // The last two rows cover the int limits. 50 + INT_MAX is held at INT_MAX. The size of INT_MIN
    // is 2^31, which no int can hold, so removing it from 100 gives 100 + INT_MIN only if the size
    // is taken in a wider type.
    const std::vector<Case> cases = {
        {"gems below zero", [](ZQAccount& a) { a.setChangeResourceValue(1001, -5); }, 1001, -2},
        {"remove a negative amount", [](ZQAccount& a) { a.removeResourceValue(1002, -30); }, 1002, 70},
        {"remove a positive amount", [](ZQAccount& a) { a.removeResourceValue(1002, 30); }, 1002, 70},
        {"add a negative amount", [](ZQAccount& a) { a.addResourceValue(1004, -8); }, 1004, 18},
        {"id between resources and items", [](ZQAccount& a) { a.setChangeResourceValue(2500, 7); }, 1001, 3},
        {"sum past the int range stays at the top", [](ZQAccount& a) { a.addResourceValue(1003, INT_MAX); }, 1003,
         INT_MAX},
        {"removing INT_MIN", [](ZQAccount& a) { a.removeResourceValue(1002, INT_MIN); }, 1002, 100 + INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearModel();
        ZQAccount& a = *account();
        // Each case starts from the same balances, which the expected numbers above build on. The
        // row with id 2500 reads gems back as 3 to show that an id belonging to neither group
        // changes nothing there.
        a.setGems(3);
        a.setGcoin(100);
        a.setFood(50);
        a.setHeart(10);
        c.act(a);
        EXPECT_EQ(a.getResourceValue(c.type), c.expected);
    }
}

TEST_F(AccountTest, ItemIdsGoToThePocket) {
    ZQAccount& a = *account();
    ItemManager& items = *a.getItemManager();
    // The first gain creates the pocket entry and marks it as new. From then on, changes for this
    // id alter the value of the entry.
    a.setChangeResourceValue(3005, 5);
    ASSERT_NE(items.getUserItemForItemVector(3005), nullptr);
    EXPECT_EQ(items.getUserItemForItemVector(3005)->getValue(), 5);
    EXPECT_EQ(items.getUserItemForItemVector(3005)->getNew(), 1);

    NoteLog log({"NPC_RESEARCH_TIPS"});
    a.setChangeResourceValue(3005, -2);
    EXPECT_EQ(items.getUserItemForItemVector(3005)->getValue(), 3);
    EXPECT_EQ(log.take(), std::vector<Note>{n("NPC_RESEARCH_TIPS")}) << "posted at once";
    // A change of 0 leaves 3, and removing 7 then gives -4. Code that must not go below zero has
    // to limit the amount itself, as chargeAccepted does.
    a.setChangeResourceValue(3005, 0);
    a.removeResourceValue(3005, 7);
    EXPECT_EQ(items.getUserItemForItemVector(3005)->getValue(), -4) << "not clamped at 0";
    // The notes from the last two changes are thrown away, so the final check sees only what the
    // refused ids and the removal of an absent item post.
    log.take();

    // An id the item table lacks, and one whose type the type table lacks, never enter.
    a.addResourceValue(3100, 4);
    a.addResourceValue(3007, 4);
    EXPECT_EQ(items.getUserItemForItemVector(3100), nullptr);
    EXPECT_EQ(items.getUserItemForItemVector(3007), nullptr);
    // Removing an item not held does nothing and posts nothing.
    a.removeResourceValue(3100, 1);
    EXPECT_TRUE(log.notes().empty());
}

TEST_F(AccountTest, AChargeTheServerAcceptedTakesNoMoreThanIsHeld) {
    struct Case {
        const char* what;
        int type;
        int held;
        int charge;
        int left;
        int taken;
        bool logged;
    };
    // The charge takes the smaller of the amount and what is held, and returns what it took. A
    // charge of 50 against 20 takes 20, leaves 0 and writes a log line. A balance of -1 has
    // nothing to take, so it stays at -1 and is not lifted to 0. Ids from 3000 up follow the same
    // rule through the pocket.
    const Case cases[] = {
        {"coins within the balance", 1002, 80, 50, 30, 50, false},
        {"coins to exactly nothing", 1002, 50, 50, 0, 50, false},
        {"coins beyond the balance", 1002, 20, 50, 0, 20, true},
        {"a negative amount charges its size", 1001, 20, -5, 15, 5, false},
        {"a balance already below zero", 1001, -1, 50, -1, 0, true},
        {"an item beyond what is held", 3005, 2, 3, 0, 2, true},
        {"an item not held", 3100, 0, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearModel();
        // A line logged by an earlier case would otherwise satisfy the search at the end of this
        // one.
        logs().clear();
        ZQAccount& a = *account();
        if (c.type >= 3000) {
            // With nothing held, no pocket entry is made, so the charge meets a missing item and
            // not an entry worth 0.
            if (c.held > 0) a.setChangeResourceValue(c.type, c.held);
        } else {
            a.setResourceValue(c.type, c.held);
        }
        EXPECT_EQ(a.chargeAccepted(c.type, c.charge), c.taken);
        // The entry may be absent after the charge, so a null result is read as 0 held in the
        // comparison below.
        const ZQUserItem* item = a.getItemManager()->getUserItemForItemVector(c.type);
        EXPECT_EQ(c.type >= 3000 ? (item ? item->getValue() : 0) : a.getResourceValue(c.type), c.left);
        EXPECT_EQ(logs().contains("account: charge of "), c.logged);
    }
}

TEST_F(AccountTest, ConstructionReadsTheTablesAndLevelsFollowThem) {
    ZQAccount& a = *account();
    EXPECT_EQ(a.getNextAddChicken(), 300);
    EXPECT_EQ(a.getDailyReceiveChicken(), 3600);
    EXPECT_EQ(a.getMaxLevel(), 3);
    // These are the experience bounds at which levels 1, 2 and 3 begin. A level is reached only by
    // going above its bound: 100 is still level 1 and 101 is level 2. 0 counts as level 1, and any
    // amount past the last bound stays at the maximum of 3.
    EXPECT_EQ(a.getUserLevel(), (std::vector<int>{0, 100, 300}));
    for (auto [exp, level] : {std::pair{0, 1}, {50, 1}, {100, 1}, {101, 2}, {300, 2}, {301, 3}, {5000, 3}}) {
        EXPECT_EQ(a.getLevel(exp), level) << exp;
    }
    // This look-up goes the other way, from a level to the experience at which it ends: level 1
    // ends at 100. The top level has no next bound and -1 is no level, so both give 0.
    EXPECT_EQ(a.getLevelForExp(1), 100);
    EXPECT_EQ(a.getLevelForExp(3), 0);
    EXPECT_EQ(a.getLevelForExp(-1), 0);
    EXPECT_NE(a.getPGameFunctionManager(), nullptr);
    EXPECT_NE(a.getUserCount(), nullptr);
    EXPECT_EQ(a.getPAcademyBuilding(), nullptr);
}

TEST_F(AccountTest, WorkQueuesStayWithinTheOwnedCount) {
    ZQAccount& a = *account();
    a.setWorkqueue(2);
    EXPECT_TRUE(a.canUpgradeBuild());
    a.startUpgradeBuild();
    a.startUpgradeBuild();
    // The third start finds both queues busy and is ignored, so the count stays at 2.
    a.startUpgradeBuild();
    EXPECT_EQ(a.getCurrentWork(), 2);
    EXPECT_FALSE(a.canUpgradeBuild());
    // One stop more than there are busy queues: the count ends at 0 and not at -1, which would let
    // an extra upgrade start later.
    for (int i = 0; i < 3; ++i) a.sttopUpgradeBuild();
    EXPECT_EQ(a.getCurrentWork(), 0);
}

TEST_F(AccountTest, EnergyTimeToFull) {
    ZQAccount& a = *account();
    a.setMaxChicken(5);
    a.setChicken(3);
    // Two energy points are missing at 300 each, the interval read from the tables, which makes
    // 600. Above the maximum the time is 0 and never negative.
    EXPECT_EQ(a.getAddChickenTime(), 600);
    a.setChicken(7);
    EXPECT_EQ(a.getAddChickenTime(), 0);
    a.setNextAddChicken(INT_MAX);
    // 5 - INT_MIN is already more than int can hold before it is multiplied by the interval, so
    // both steps need a wider type before the result is cut to INT_MAX.
    a.setChicken(INT_MIN);
    EXPECT_EQ(a.getAddChickenTime(), INT_MAX) << "kept within the int range";
}

TEST_F(AccountTest, TutorialStageIsReportedAndLoggedAsAsked) {
    struct Case {
        int stage;
        bool send, log;
        std::vector<int> reported;
        std::vector<std::string> events;
    };
    // The stage is stored in every case, while reporting and logging are asked for separately.
    // Stage 2 is the exception: it is not reported even when send is set. The event name is the
    // stage number after "Newuser_", so stage 3 logs "Newuser_3".
    const std::vector<Case> cases = {
        {2, true, false, {}, {}},
        {3, true, true, {3}, {"Newuser_3"}},
        {1, true, false, {1}, {}},
        {1, false, true, {}, {"Newuser_1"}},
        {9, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        clearModel();
        std::vector<int> reported;
        std::vector<std::string> events;
        // The hooks are installed again on each pass so that they write into this pass's own
        // vectors, and they must be in place before setNewuser calls them.
        AccountHooks::setNewuserReporter([&](int s) { reported.push_back(s); });
        AccountHooks::setEventLogger([&](const std::string& e) { events.push_back(e); });
        ZQAccount& a = *account();
        a.setNewuser(c.stage, c.send, c.log);
        EXPECT_EQ(a.getNewuser(), c.stage);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(AccountTest, IslandsAreKeptOncePerId) {
    ZQAccount& a = *account();
    a.addIslandInfo(7, 2);
    // The second call for island 7 replaces the type, so the look-up finds 3 and not 2. An id that
    // was never added gives null.
    a.addIslandInfo(7, 3);
    a.addIslandInfo(8, 1);
    ASSERT_NE(a.getIslandInfo(7), nullptr);
    EXPECT_EQ(a.getIslandInfo(7)->getType(), 3);
    EXPECT_EQ(a.getIslandInfo(9), nullptr);
}

}  // namespace
}  // namespace model_test
