// The adventure settings and event model over fixture tables: defaults, the quest's events, tallies, background data and texts.
#include "AdventureFixture.h"

namespace adventure_test {
namespace {

// Runs the adventure settings singletons and the event manager without opening a window. A typical
// test writes account rows with `events()`, builds the manager from them with `adventure()` and
// then reads the lists, tallies or texts it derived. Tests that need other table values rewrite
// the fixture sheet and reload all sheets before building anything. The settings objects and the
// manager are shared instances, so the order of calls matters: a value set earlier stays until a
// type change, `initData` or `destroy()` replaces it.
class AdventureModelTest : public AdventureTest {};

TEST_F(AdventureModelTest, SettingsKeepChapterValuesOnlyAtTypeOneAndReadTheDefaultSpeedAnew) {
    AdventureData* chapter = AdventureData::getInstance();
    chapter->setAdventrueType(0);
    chapter->setIsAutoFire(true);
    EXPECT_FALSE(chapter->getIsAutoFire()) << "ignored while the type is 0";
    chapter->setAdventrueType(1);
    chapter->setIsAutoFire(true);
    EXPECT_TRUE(chapter->getIsAutoFire());
    // Cleared while the type is still 1, because at type 0 the setter is ignored and the flag
    // would stay set in the shared instance.
    chapter->setIsAutoFire(false);
    chapter->setAdventrueType(0);

    AdventureData_IsLand* island = AdventureData_IsLand::getInstance();
    island->setFightSpeed(7);
    island->setIsTamePet(false);
    // Switching to type 1 discards the 7 and the false set just above, so the default speed of 100
    // from the globals sheet shows again.
    island->setAdventrueType(1);
    EXPECT_EQ(island->getFightSpeed(), 100) << "restored to the default";
    EXPECT_TRUE(island->getIsTamePet());
    island->setFightSpeed(3);
    EXPECT_EQ(island->getFightSpeed(), 3) << "still usable after type 1";

    // A number is taken as it is; a quoted word is valid JSON but no number and gives 0.
    struct Case { const char* value; int speed; } cases[] = {{"250", 250}, {"\"fast\"", 0}};
    for (const Case& c : cases) {
        fixtures().json("res/sc/globals.sc",
                        std::string(R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":)") + c.value + "}}");
        ScDataManager::getInstance()->reLoadALLSC();
        EXPECT_EQ(defaultBattleSpeed(), c.speed) << c.value;
        // The type change makes the island settings read the default again, replacing the 3 left
        // from above, or the 250 of the previous case.
        island->setAdventrueType(0);
        EXPECT_EQ(island->getFightSpeed(), c.speed) << c.value;
    }
}

TEST_F(AdventureModelTest, EventsFollowTheAccountAndTheLaterOfOneLocationWinsTheMap) {
    // 540 and 541 share location 40 and 560 lies at 60, so three rows give three list entries but
    // two map keys.
    events(5001, {{1, 540}, {2, 541}, {3, 560}});
    EventInfoManager* a = adventure(5001, 0);
    ASSERT_EQ(a->getEventInfoVec().size(), 3u);
    EXPECT_EQ(a->getEventInfoVec()[0]->getEiid(), 540);
    EXPECT_EQ(a->getEventInfoVec()[1]->getEiid(), 541) << "both events at 40 are listed";
    const auto map = a->getEventInfoMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(40)->getEiid(), 541) << "the later one holds the location";
    EXPECT_EQ(a->getUseTime(), 30);
    // 40 plus the trigger 2 of event type 1 gives 42.
    EXPECT_EQ(a->getEventInfoVec()[0]->getItemLocation(), 42) << "location plus the type's trigger";
    EXPECT_EQ(a->getEventInfoVec()[0]->getSceneFile(), "event_box.ccbi");

    // A row type of -1 takes the account event's own type; an unknown type leaves the kind empty.
    auto* row = new UserEvent();
    // Built by hand because no row of the event sheet has the type -1 that makes the account
    // event's type count.
    GameData::s_event::Event table;
    table.etid = -1;
    table.location = 30;
    row->setLocUserEvent(table);
    row->setEtid(2);
    EventInfo* info = EventInfo::create();
    info->setUserEvent(row);
    EXPECT_EQ(info->getEventUnkey(), "ADVENTURE_BATTLE_PET_MEET");
    row->setEtid(99);
    EventInfo* unknown = EventInfo::create();
    unknown->setUserEvent(row);
    row->release();
    EXPECT_EQ(unknown->getEtid(), -1);
    EXPECT_EQ(unknown->getEventUnkey(), "");
    // With no type found the trigger counts as -1, so 30 - 1 = 29.
    EXPECT_EQ(unknown->getItemLocation(), 29) << "trigger -1 without a type";

    // An unknown quest empties the event list but does not touch the use time, so the 30 read here
    // comes from quest 5001.
    a->initData(9999, 1);
    EXPECT_TRUE(a->getEventInfoVec().empty()) << "no quest row: no events";
    EXPECT_EQ(a->getUseTime(), 30) << "kept";
}

TEST_F(AdventureModelTest, StatisticsCountFinishedRewardsAndRecordResearchesOfStatesTwoToFour) {
    // Three triples of type, id and amount: 5 of 1001, 9 of 1004 and 2 of item 3007. The same list
    // on states 2, 3, 4 and 0 shows which state counts which reward.
    const std::vector<int> rewards = {1000, 1001, 5, 1000, 1004, 9, 3000, 3007, 2};
    events(5001, {{1, 540, 2, rewards}, {2, 541, 3, rewards}, {3, 560, 4, rewards}, {4, 500, 0, rewards},
                  {5, 570, 2, {1000, 1006, 40, 1000, 1002, 8}}});
    EventInfoManager* a = adventure(5001, 0);
    // Put in before the tally to prove that `statistics()` starts from zero instead of adding to
    // what is there.
    a->count(1001, 1000, 1000);  // wiped by the tally
    a->statistics();
    // Events 540 (state 2) and 541 (state 3) give 5 each; 560 in state 4 and 500 in state 0 add
    // nothing.
    EXPECT_EQ(a->getDiamond(), 10) << "states 2 and 3 count reward 1";
    EXPECT_EQ(a->getExp(), 40);
    EXPECT_EQ(a->getGCurrency(), 8);
    EXPECT_EQ(a->getFood(), 0) << "hearts (1004) are no tally";
    // Both 540 and 541 carry item 3007 as reward 3, yet the total is 2 and not 4, since 540 is in
    // state 2.
    EXPECT_EQ(a->getFoundItemMap(), (std::map<int, int>{{3007, 2}})) << "reward 3 only in state 3";
    EXPECT_EQ(a->getUnlockResearchRiid(), (std::vector<int>{8106})) << "only event 540 has researches";

    events(5001, {{1, 540, 4, rewards}, {2, 541, 4, rewards}});
    a = adventure(5001, 0);
    a->statistics();
    EXPECT_EQ(a->getDiamond(), 0) << "a box given up counts nothing";
    EXPECT_EQ(a->getUnlockResearchRiid(), (std::vector<int>{8106})) << "but its researches count";
}

TEST_F(AdventureModelTest, BackgroundTextsSplitAsStated) {
    // The first text is split at its comma into sheet name and hundredths of the length, so 350
    // becomes 3.5. One part, three parts or a negative number give length 0 but keep the name; a
    // missing second text leaves the fight background empty.
    struct Case { const char* list; const char* sheet; float length; const char* fight; } cases[] = {
        {R"(["x,350","arena_bg"])", "x", 3.5f, "arena_bg"},
        {R"(["x"])", "x", 0.f, ""},
        {R"(["a,b,c"])", "a", 0.f, ""},
        {R"(["x,-50"])", "x", 0.f, ""},
        {R"([])", "", 0.f, ""},
    };
    for (const Case& c : cases) {
        rows("quest.sc", "quest", std::string(R"({"qiid":5001,"cpid":102,"rsbackgroud":)") + c.list + "}");
        ScDataManager::getInstance()->reLoadALLSC();
        // The account is renewed after the reload and before `adventure()`, so that each case
        // starts from the quest row just written.
        freshAccount();
        EventInfoManager* a = adventure(5001, 0);
        EXPECT_EQ(a->getRsbg(), c.sheet) << c.list;
        EXPECT_FLOAT_EQ(a->getEventLength(), c.length) << c.list;
        EXPECT_EQ(a->getFightRsbg(), c.fight) << c.list;
    }
    EventInfoManager::destroy();
    // Only the quest id is set, without `initData`, so the getters have to cope with an id that no
    // sheet row has.
    EventInfoManager::getInstance()->setQiid(4242);
    EXPECT_EQ(EventInfoManager::getInstance()->getRsbg(), "") << "no quest record";
    EXPECT_FLOAT_EQ(EventInfoManager::getInstance()->getEventLength(), 0.f);
}

TEST_F(AdventureModelTest, ResearchPlaceholderTakesTheFirstResearchName) {
    events(5001, {{1, 540}, {2, 560}});
    EventInfoManager* a = adventure(5001, 0);
    EXPECT_EQ(a->sayStringCall(0, 0, "Found <$research>!"), "Found <$research>!") << "no current event";
    // 560 has no `riid` list in the event sheet, while 540 lists 8106, whose name key resolves to
    // "Alchemy".
    a->setCurrentEvent(eventAt(560));
    EXPECT_EQ(a->sayStringCall(0, 0, "Found <$research>!"), "Found <$research>!") << "no researches";
    a->setCurrentEvent(eventAt(540));
    EXPECT_EQ(a->sayStringCall(1, 2, "<$research> and <$research>"), "Alchemy and Alchemy");
}

TEST_F(AdventureModelTest, DestroyGivesAFreshManager) {
    // Chapter type, ids, location and flags all leave their initial values first, so the checks
    // below can only pass on a new object.
    EventInfoManager* a = adventure(6001, 1, 30);
    a->setIsPause(true);
    a->setisGoFight(true);
    a->setFightSpeed(3);
    EventInfoManager::destroy();
    a = EventInfoManager::getInstance();
    EXPECT_EQ(a->getChapterType(), 0);
    EXPECT_EQ(a->getCpid(), -1);
    EXPECT_EQ(a->getQiid(), -1);
    EXPECT_EQ(a->getLocation(), 0);
    EXPECT_EQ(a->getProgress(), 0);
    EXPECT_FALSE(a->getIsPause());
    EXPECT_FALSE(a->getisGoFight());
    EXPECT_TRUE(a->getIsTamePet());
    EXPECT_FALSE(a->getIsAutoFire());
    // A new manager starts at 10, which is neither the 3 set above nor the sheet's default battle
    // speed of 100.
    EXPECT_EQ(a->getFightSpeed(), 10);
    EXPECT_EQ(a->getCurrentEvent(), nullptr);
    EXPECT_EQ(a->getExplorewindow(), nullptr);
    EXPECT_TRUE(a->getEventInfoVec().empty());
}

}  // namespace
}  // namespace adventure_test
