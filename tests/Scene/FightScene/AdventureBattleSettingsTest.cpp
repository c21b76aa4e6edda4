// The adventure's battle settings as the battle reads them: kept for world-map chapters, reset for islands.
#include <gtest/gtest.h>

#include "Features/WorldMap/AdventureData.h"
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

}  // namespace
}  // namespace battle_test
