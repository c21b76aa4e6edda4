// The adventure's battle settings as the battle reads them: kept for world-map chapters, reset for islands.
#include <gtest/gtest.h>

#include "Features/WorldMap/AdventureData.h"
#include "Features/WorldMap/EventInfo.h"
#include "Model/UserEventManager.h"
#include "support/battle/BattleFixture.h"

namespace battle_test {
namespace {

class AdventureBattleSettingsTest : public BattleTest {};

TEST_F(AdventureBattleSettingsTest, ChapterSettingsAreKeptOnlyWhileTheTypeIsOne) {
    AdventureData* chapter = AdventureData::getInstance();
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
    chapter->setFightSpeed(200);
    chapter->setIsTamePet(true);
    chapter->setAdventrueType(1);
    EXPECT_EQ(chapter->getFightSpeed(), 300) << "ignored while the type was 0";
    EXPECT_FALSE(chapter->getIsTamePet());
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
    island->setAdventrueType(0);
    EXPECT_TRUE(island->getIsTamePet());
    EXPECT_FALSE(island->getIsAutoFire());
    EXPECT_EQ(island->getFightSpeed(), 100);
}

TEST_F(AdventureBattleSettingsTest, EventReadsItsLinkedAccountEvent) {
    EventInfo* event = EventInfo::create();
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
    row->release();
    EXPECT_EQ(event->getUeid(), 41);
    EXPECT_EQ(event->getEiid(), 7);
    EXPECT_EQ(event->get2Type(), 3000);
    EXPECT_EQ(event->get2Id(), 3101);
    EXPECT_EQ(event->get2Value(), 2);
    struct Case { int index, stid; } cases[] = {{0, 5}, {1, 6}, {2, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(event->getStid(c.index), c.stid) << c.index;
    EXPECT_EQ(event->getGfids(), std::vector<int>{9});
}

}  // namespace
}  // namespace battle_test
