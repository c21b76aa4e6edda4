// The adventure's battle settings as the battle reads them: kept for world-map chapters, reset for islands.
#include <gtest/gtest.h>

#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Model/AdventureData.h"
#include "Model/EventInfo.h"
#include "Model/UserEventManager.h"
#include "support/battle/BattleFixture.h"
#include "support/ui/WindowFixture.h"

namespace battle_test {
namespace {

// EventInfoManager is a singleton, so it is dropped before and after each test; otherwise tallies,
// the current event or quest ids would carry over from one test to the next.
class AdventureBattleSettingsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        EventInfoManager::destroy();
    }
    void TearDown() override {
        EventInfoManager::destroy();
        BattleTest::TearDown();
    }
};

TEST_F(AdventureBattleSettingsTest, ChapterSettingsAreKeptOnlyWhileTheTypeIsOne) {
    AdventureData* chapter = AdventureData::getInstance();
    // The type comes first, because the three setters after it take effect only while it is 1.
    chapter->setAdventrueType(1);
    chapter->setIsTamePet(false);
    chapter->setIsAutoFire(true);
    chapter->setFightSpeed(300);
    EXPECT_FALSE(chapter->getIsTamePet());
    EXPECT_TRUE(chapter->getIsAutoFire());
    EXPECT_EQ(chapter->getFightSpeed(), 300);

    chapter->setAdventrueType(0);
    EXPECT_TRUE(chapter->getIsTamePet()) << "the defaults while the type is not 1";
    EXPECT_FALSE(chapter->getIsAutoFire());
    EXPECT_EQ(chapter->getFightSpeed(), 100) << "GLOBAL_DEFAULT_BATTLE_SPEED of the fixture";
    // Written while the type is 0, so both values are dropped: back at type 1 the speed is still
    // 300 and taming still off.
    chapter->setFightSpeed(200);
    chapter->setIsTamePet(true);
    chapter->setAdventrueType(1);
    EXPECT_EQ(chapter->getFightSpeed(), 300) << "ignored while the type was 0";
    EXPECT_FALSE(chapter->getIsTamePet());
    // These writes have to come before the type returns to 0, or they would be ignored as well and
    // the shared instance would keep this test's values.
    chapter->setIsTamePet(true);
    chapter->setIsAutoFire(false);
    chapter->setAdventrueType(0);
}

TEST_F(AdventureBattleSettingsTest, IslandSettingsArePlainAndResetByEveryStart) {
    AdventureData_IsLand* island = AdventureData_IsLand::getInstance();
    island->setAdventrueType(0);
    island->setIsTamePet(false);
    island->setIsAutoFire(true);
    island->setFightSpeed(250);
    EXPECT_FALSE(island->getIsTamePet());
    EXPECT_TRUE(island->getIsAutoFire());
    EXPECT_EQ(island->getFightSpeed(), 250);
    // Sets the value it already has. The reset still happens, so it depends on the call and not on
    // a change of type.
    island->setAdventrueType(0);
    EXPECT_TRUE(island->getIsTamePet());
    EXPECT_FALSE(island->getIsAutoFire());
    EXPECT_EQ(island->getFightSpeed(), 100);
}

TEST_F(AdventureBattleSettingsTest, EventReadsItsLinkedAccountEvent) {
    EventInfo* event = EventInfo::create();
    // Without a linked row the getters answer with 0 or an empty list, so callers can ask an event
    // before it is linked.
    EXPECT_EQ(event->getUeid(), 0) << "nothing linked";
    EXPECT_EQ(event->get3Value(), 0);
    EXPECT_EQ(event->getStid(0), 0);
    EXPECT_TRUE(event->getGfids().empty());

    auto* row = new UserEvent();
    row->setUeid(41);
    row->setEiid(7);
    row->setGet2type(3000);
    row->setGet2id(3101);
    row->setGet2value(2);
    GameData::s_event::Event table;
    table.stid = {5, 6};
    table.gfid = {9};
    row->setLocUserEvent(table);
    event->setUserEvent(row);
    // Gives up the test's own reference. The getters below still read the row, so the event has to
    // hold one of its own.
    row->release();
    EXPECT_EQ(event->getUeid(), 41);
    EXPECT_EQ(event->getEiid(), 7);
    EXPECT_EQ(event->get2Type(), 3000);
    EXPECT_EQ(event->get2Id(), 3101);
    EXPECT_EQ(event->get2Value(), 2);
    // The table holds two entries. Index 2, just past the end, and index -1 both give 0 instead of
    // reading outside it.
    struct Case { int index, stid; } cases[] = {{0, 5}, {1, 6}, {2, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(event->getStid(c.index), c.stid) << c.index;
    EXPECT_EQ(event->getGfids(), std::vector<int>{9});
}

TEST_F(AdventureBattleSettingsTest, TalliesCountGemsCoinsFoodExperienceAndItemsOnly) {
    EventInfoManager* adventure = EventInfoManager::getInstance();
    // Type and id decide together. Gems add up to 5 + 2 = 7, and the 9 of type 4000 stays out
    // although its id is 1001 too. Coins hold 70 when the largest int is added, so the sum has to
    // stop at 2147483647 and not wrap. Item 3101 is counted twice, 2 + 1 = 3.
    struct Reward { int id, type, amount; } rewards[] = {
        {1001, 1000, 5}, {1002, 1000, 70}, {1003, 1000, 9}, {1006, 1000, 40}, {1001, 1000, 2},
        {1004, 1000, 30} /* hearts are not tallied */, {1005, 1000, 1}, {3101, 3000, 2}, {3101, 3000, 1},
        {3102, 3000, 4}, {999, 3000, 8} /* no id of 999 or below */, {1001, 4000, 9} /* a pet reward */,
        {1002, 1000, 2147483647} /* kept in range */,
    };
    for (const Reward& r : rewards) adventure->count(r.id, r.type, r.amount);
    EXPECT_EQ(adventure->getDiamond(), 7);
    EXPECT_EQ(adventure->getGCurrency(), 2147483647);
    EXPECT_EQ(adventure->getFood(), 9);
    EXPECT_EQ(adventure->getExp(), 40);
    EXPECT_EQ(adventure->getFoundItemMap(), (std::map<int, int>{{3101, 3}, {3102, 4}}));
}

TEST_F(AdventureBattleSettingsTest, PercentIsTheOpenWindowsAndUnlockedFunctionsTheCurrentEvents) {
    // The window size table is put in place before the window is created.
    fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
    EventInfoManager* adventure = EventInfoManager::getInstance();
    EXPECT_EQ(adventure->getPercent(), 0) << "no window";
    ExploreWindow* window = ExploreWindow::create(0, true);
    ASSERT_NE(window, nullptr);
    window->retain();
    EXPECT_EQ(adventure->getExplorewindow(), window);
    EXPECT_EQ(adventure->getPercent(), window->getPercent());
    // The test's reference is given back before the frame step, after which the manager must no
    // longer return the window.
    window->release();
    frames().step();
    EXPECT_EQ(adventure->getExplorewindow(), nullptr) << "a destroyed window unregisters";
    EXPECT_EQ(adventure->getPercent(), 0);

    EXPECT_FALSE(adventure->isUnlockGfidByUserEvent(9)) << "no current event";
    EventInfo* event = EventInfo::create();
    auto* row = new UserEvent();
    GameData::s_event::Event table;
    // The current event lists 4 and 9, so 9 counts as unlocked and 5 does not.
    table.gfid = {4, 9};
    row->setLocUserEvent(table);
    event->setUserEvent(row);
    row->release();
    adventure->setCurrentEvent(event);
    EXPECT_TRUE(adventure->isUnlockGfidByUserEvent(9));
    EXPECT_FALSE(adventure->isUnlockGfidByUserEvent(5));
}

TEST_F(AdventureBattleSettingsTest, LastQuestReadsTheIslandOrKingdomList) {
    fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"island":[{"cpid":1,"quest":[11,12]}],
        "kingdom":[{"cpid":2,"quest":[21]}]}})");
    fixtures().json("res/sc/quest.sc", R"({"s_quest":{"quest":[{"qiid":11,"cpid":1},{"qiid":12,"cpid":1},
        {"qiid":13,"cpid":1},{"qiid":21,"cpid":2}]}})");
    // Drops the tables already loaded, so that the two files written above are read in their
    // place; the model is then rebuilt on top of them.
    ScDataManager::getInstance()->freeData();
    ScDataManager::getInstance()->loadLoadingSC();
    clearModel();
    account();
    // The list [11, 12] puts 12 at position 1 of 2, the last, and 11 at position 0. A quest
    // missing from the list counts as position 0, so 13 is not last among two but is last in a
    // list of one. A quest without any record counts as last.
    struct Case { int type, cpid, qiid; bool last; const char* why; } cases[] = {
        {0, 1, 12, true, "the island's last quest"},
        {0, 1, 11, false, "its first"},
        {1, 2, 21, true, "a kingdom's only quest"},
        {0, 1, 13, false, "absent from the list: position 0 of 2"},
        {1, 2, 13, true, "absent from a list of one: position 0 is its last"},
        {0, 99, 11, false, "no island row"},
        {1, 1, 11, false, "no kingdom row of that chapter"},
        {2, 1, 12, false, "another chapter type"},
        {0, 1, 99, true, "no record of the quest"},
    };
    for (const Case& c : cases) {
        // A fresh manager for each row, so nothing set for the previous case can decide this one.
        EventInfoManager::destroy();
        EventInfoManager* adventure = EventInfoManager::getInstance();
        adventure->setChapterType(c.type);
        adventure->setCpid(c.cpid);
        adventure->setQiid(c.qiid);
        EXPECT_EQ(adventure->isLastQuest(), c.last) << c.why;
    }
}

}  // namespace
}  // namespace battle_test
