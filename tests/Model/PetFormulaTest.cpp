// Pet record formula tests: level from experience, stats, feeding counts and cool-downs, quality, masteries, fighting.
#include <gtest/gtest.h>

#include "PetsTestEnv.h"

namespace model_test {
namespace {

class PetFormulaTest : public PetsEnv {
protected:
    /** A new record of the form, kept alive by the test's pool. */
    ZQMyPetBreedInfo* pet(int piid, int exp = 0) {
        ZQMyPetBreedInfo* p = pets()->createNewPet(1, piid);
        EXPECT_NE(p, nullptr) << piid;
        if (p) p->setExp(exp);
        return p;
    }
    engine::AutoreleasePool _pool;
};

TEST_F(PetFormulaTest, LevelFromExperience) {
    const struct { int piid, exp, level; } cases[] = {
        {5001, 50, 1},   {5001, 100, 2}, {5001, 299, 2},
        {5001, 300, 3},  {5001, 5000, 3},   // past the last threshold: the top level, not 1
        {1001, 999, 4},  {1001, 1000, 5}, {1001, 90000, 5},
        {9001, 1000, 5},                    // no maxlevel in the row: the number of thresholds
        {6001, 5000, 1},                    // no feed table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pet(c.piid, c.exp)->getLevel(), c.level) << c.piid << " exp " << c.exp;
    }
    // The cap of the form's maxlevel when it is below the number of thresholds.
    ZQMyPetBreedInfo* capped = pet(1001, 5000);
    capped->getPetInfo()->setMaxlevel(3);
    EXPECT_EQ(capped->getLevel(), 3);
    EXPECT_EQ(capped->getLevel(150), 2);  // the given experience, not the pet's
    // A stored level above 1 wins.
    ZQMyPetBreedInfo* fixed = pet(1002, 0);
    fixed->setLevel(5);
    EXPECT_EQ(fixed->getLevel(), 5);
}

TEST_F(PetFormulaTest, LevelReadOnceFollowsEveryLaterChange) {
    // Each step reads the level first, so a level kept from the read before would show.
    ZQMyPetBreedInfo* p = pet(1001, 15);
    ZQPetsFeed* feed = p->getPetsFeed();
    ASSERT_NE(feed, nullptr);
    feed->setExp({0, 10, 20, 30});
    EXPECT_EQ(p->getLevel(), 2);
    feed->setExp({0, 100, 200});  // the curve's thresholds
    EXPECT_EQ(p->getLevel(), 1);
    p->setExp(150);  // the pet's experience
    EXPECT_EQ(p->getLevel(), 2);
    feed->setExp({10, 20, 30, 40});
    p->setExp(500);
    EXPECT_EQ(p->getLevel(), 4);
    p->getPetInfo()->setMaxlevel(2);  // the form's top level
    EXPECT_EQ(p->getLevel(), 2);
    // Another curve or form, each made before the read, so only the link itself can tell.
    auto* steep = new ZQPetsFeed();
    steep->autorelease();
    steep->setExp({0, 1000});
    auto* capped = new ZQPetInfo();
    capped->autorelease();
    capped->setMaxlevel(3);
    p->getPetInfo()->setMaxlevel(0);
    EXPECT_EQ(p->getLevel(), 4);
    p->setPetInfo(capped);
    EXPECT_EQ(p->getLevel(), 3);
    p->setPetsFeed(steep);
    EXPECT_EQ(p->getLevel(), 1);
    p->setPetsFeed(nullptr);
    p->setExp(5000);
    EXPECT_EQ(p->getLevel(), 1);
    p->setPetsFeed(feed);
    EXPECT_EQ(p->getLevel(), 3);
    p->setLevel(6);  // a stored level still wins over the walk
    EXPECT_EQ(p->getLevel(), 6);
}

TEST_F(PetFormulaTest, FormStatsAtTheStoredLevel) {
    ZQPetBreedInfo* form = pets()->getPetBreedInfoForPiid(1001);
    EXPECT_EQ(form->getRealAttack(), 1000);
    EXPECT_FLOAT_EQ(form->getAttack(), 10.0f);
    EXPECT_FLOAT_EQ(form->getAttackwait(), 1.0f);
    EXPECT_FLOAT_EQ(form->getNextAttack(), 2.0f);
    EXPECT_EQ(form->getNextHealth(), 10);
    form->setLevel(5);
    EXPECT_EQ(form->getNextHealth(), 0);  // no level 6
    form->setLevel(0);
    EXPECT_EQ(form->getRealAttack(), 0);
    form->setLevel(1);

    // Health 12.5 goes up for a form record; an owned pet truncates 12.99.
    ZQPetInfo* info = form->getPetInfo();
    info->setHealth({1250});
    EXPECT_EQ(form->getHealth(), 13);
    ZQMyPetBreedInfo* owned = pet(1001);
    info->setHealth({1299});
    EXPECT_EQ(owned->getHealth(), 12);
    EXPECT_EQ(owned->getMyHealth(), 12);
}

TEST_F(PetFormulaTest, FeedingCountsAndCooldowns) {
    ZQMyPetBreedInfo* p = pet(1001, 340);  // level 3: thresholds 300 / 600
    EXPECT_EQ(p->getFoodCount(), 40);       // food[3]
    EXPECT_EQ(p->getPetsFeedFoodNumber(), 40);
    EXPECT_EQ(p->getFoodNum(), 8);
    EXPECT_EQ(p->getPetsFeedCount(), 1);    // (340 - 300) / 30
    EXPECT_EQ(pet(1001, 50)->getPetsFeedCount(), 0);    // level 1
    EXPECT_EQ(pet(1001, 5000)->getPetsFeedCount(), 0);  // level 5 is past the exp list
    EXPECT_EQ(pet(1001, 5000)->getFoodCount(), 0);

    // rules [60, 120, 5] from cdlevel 1: index level - 1, applied while it is below the value.
    EXPECT_EQ(p->getFeedCooldownForLevel(1), 60);
    EXPECT_EQ(p->getFeedCooldownForLevel(3), 5);
    EXPECT_EQ(p->getFeedCooldownForLevel(0), 0);
    EXPECT_EQ(p->getFeedCooldownForLevel(4), 0);
    // rules [60, 120, 1]: at index 2 the value 1 is not above the index.
    EXPECT_EQ(pet(2001)->getFeedCooldownForLevel(3), 0);
}

TEST_F(PetFormulaTest, MissingFeedRowsAndZeroDivisorsGiveZero) {
    ZQMyPetBreedInfo* bare = pet(6001, 500);
    EXPECT_EQ(bare->getFoodCount(), 0);
    EXPECT_EQ(bare->getFoodNum(), 0);
    EXPECT_EQ(bare->getPetsFeedCount(), 0);
    EXPECT_EQ(bare->getFeedCooldownForLevel(1), 0);
    bare->setEvolveExp(2);
    EXPECT_EQ(bare->getExp(), 500);

    ZQMyPetBreedInfo* noFood = pet(5001, 150);  // level 2, food per feed 0
    EXPECT_EQ(noFood->getPetsFeedCount(), 0);
    // Attack wait 0: no attacks per second and no fighting, never a division.
    EXPECT_EQ(noFood->getMyAttackwait(), 0.0f);
    EXPECT_EQ(noFood->getAttackwait(), 0.0f);
    EXPECT_EQ(noFood->getRealFighting(), 0);
    EXPECT_EQ(noFood->getFighting(), 0);
    EXPECT_EQ(pets()->getPetBreedInfoForPiid(5001)->getAttackwait(), 0.0f);
}

TEST_F(PetFormulaTest, EvolveExperienceIsBounded) {
    ZQMyPetBreedInfo* p = pet(1001, 7);
    p->setEvolveExp(3);
    EXPECT_EQ(p->getExp(), 300);
    for (int n : {0, 6, -4}) {
        p->setEvolveExp(n);
        EXPECT_EQ(p->getExp(), 300) << n;
    }
}

TEST_F(PetFormulaTest, QualityPercent) {
    ZQMyPetBreedInfo* p = pet(1001);
    for (int q = 1; q <= 11; ++q) p->addQuality(q);
    p->addQuality(3);  // never twice
    EXPECT_EQ(p->getQuality().size(), 11u);
    EXPECT_EQ(p->getQualityPercent(), 55);
    EXPECT_EQ(p->getAllQuality(), 66);
    p->addQuality(12);
    EXPECT_EQ(p->getQualityPercent(), 80);
    // 1000 x 80 / 100
    EXPECT_EQ(p->getQualityRealAttack(), 800);
    EXPECT_EQ(p->getQualityRealHealth(), 4000);
    EXPECT_FLOAT_EQ(p->getQualityRealAttackwait(), 800.0f);
    EXPECT_FLOAT_EQ(p->getAttackAddQualityAttack(), 18.0f);
    EXPECT_EQ(p->getQualityHealth(), 40);
}

TEST_F(PetFormulaTest, SlotsMasteriesAndTheSecondSlot) {
    ZQMyPetBreedInfo* p = pet(1001);
    EXPECT_EQ(p->getMasteryslotsForSort(0), -1);  // empty slot list
    p->setMasteryslots({-1, 0, 1, 7});
    ASSERT_EQ(p->getMasteryslotsVector().size(), 1u);  // entry 1 is not above 1
    EXPECT_EQ(p->getMasteryslotsVector()[0]->getPmid(), 7);
    EXPECT_FLOAT_EQ(p->getEquipMasteryHealthPercent(), 0.1f);
    EXPECT_FLOAT_EQ(p->getEquipMasterySkillcdPercent(), 0.3f);
    p->setMasteryslotsForSort(9, 7);  // outside: nothing
    EXPECT_EQ(p->getMasteryslots().size(), 4u);

    ZQMyPetBreedInfo* young = pet(1001, 100);  // level 2, slot1value 3
    young->setMasteryslots({0, -1});
    young->setunLockMasterysGroove();
    EXPECT_EQ(young->getMasteryslots(), (std::vector<int>{0, -1}));
    young->setExp(300);
    young->setunLockMasterysGroove();
    EXPECT_EQ(young->getMasteryslots(), (std::vector<int>{0, 0}));

    young->setLearnmastery({7, 404, 1});
    EXPECT_EQ(young->getLearnmasteryIds(), (std::vector<int>{7, 404, 1}));
    EXPECT_EQ(young->getLearnmasteryVector().size(), 2u);  // 404 is not in the catalogue
    young->addLearnmastery(404);
    young->addLearnmastery(2001);
    EXPECT_EQ(young->getLearnmasteryIds(), (std::vector<int>{7, 404, 1, 2001}));
    EXPECT_TRUE(pets()->isHavePetsMastery(young, pets()->getPetsMasteryForPmid(2001)));
}

TEST_F(PetFormulaTest, TotalsAndFightingByHand) {
    // Level 2: attack 1200, health 6000, wait 900; qualities 10 %; mastery 7 in a slot.
    ZQMyPetBreedInfo* p = pet(1001, 100);
    p->setQuality({1, 2});
    p->setMasteryslots({-1, 7});
    EXPECT_EQ(p->getEquipMasteryRealHealth(), 660);  // (6000 + 600) x 0.1
    EXPECT_EQ(p->getRealHealth(), 7260);
    EXPECT_EQ(p->getHealth(), 72);
    EXPECT_EQ(p->getEquipMasteryHealth(), 6);
    EXPECT_NEAR(p->getEquipMasteryRealAttack(), 264.0f, 0.01f);  // (1200 + 120) x 0.2
    EXPECT_EQ(p->getRealAttack(), 1584);
    EXPECT_EQ(p->getAttack(), 15);
    EXPECT_EQ(p->getEquipMasteryRealAttackwait(), 45);  // 900 x 500 / 10000
    EXPECT_EQ(p->getRealAttackwait(), 855);
    EXPECT_EQ(p->getEquipMasteryAttackwait(), 0);
    // 15.84 x 7260 / 100 x 1000 / 855 = 1345.01
    EXPECT_EQ(p->getRealFighting(), 1345);
    EXPECT_EQ(p->getFighting(), 134);
    EXPECT_EQ(p->getSkillCooldown(), 4700);
    // At level 3: attack 1400 -> (1400 + 140) x 1.2; health 7000 -> 7700 x 1.1; wait 800 - 40.
    EXPECT_EQ(p->getRealAttackByLevel(3), 1848);
    EXPECT_EQ(p->getRealHealthByLevel(3), 8470);
    EXPECT_EQ(p->getRealAttackWaitByLevel(3), 760);
    EXPECT_EQ(p->getMyRealAttack(9), 0);
    EXPECT_FLOAT_EQ(p->getMyNextAttack(), 2.0f);
    EXPECT_EQ(p->getMyNextHealth(), 10);
}

TEST_F(PetFormulaTest, SmallOperations) {
    ZQMyPetBreedInfo* p = pet(1001);
    EXPECT_EQ(p->getBelove(), 1);
    EXPECT_FALSE(p->isInVilla());
    p->setBdid(4);
    EXPECT_TRUE(p->isInVilla());
    EXPECT_EQ(p->getHelpForValue(PET_HELP_UNSEEN), 0);
    p->setHelps({5, 6, 1});
    EXPECT_EQ(p->getHelpForValue(PET_HELP_UNSEEN), 1);
    p->setHelpForValue(PET_HELP_UNSEEN, 0);
    p->setHelpForValue(3, 9);
    EXPECT_EQ(p->getHelps(), (std::vector<int>{5, 6, 0}));
    EXPECT_EQ(p->getHelpForValue(-1), 0);
}

}  // namespace
}  // namespace model_test
