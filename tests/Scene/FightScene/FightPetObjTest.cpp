// Battle pet values filled from owned and enemy records: levels, stats with qualities and masteries, art, skill effects.
#include <functional>

#include <gtest/gtest.h>

#include "Scene/FightScene/FightPetObj.h"
#include "support/battle/BattleFixture.h"

namespace battle_test {
namespace {

class FightPetObjTest : public BattleTest {};

// Each row makes a record, hands it to a pet of the given side and compares level and stats. Own
// pets take their level from experience, enemies from the level stored with them.
TEST_F(FightPetObjTest, StatsFromTheRecordAtTheLevelOfItsSide) {
    struct Case {
        const char* what;
        // The record is made by a function so that it comes into being only when its row runs,
        // under that row's trace text.
        std::function<ZQMyPetBreedInfo*()> record;
        PetNodeType side;
        int level, attack, totalHp, attackWait;
        AttackType attackType;
    };
    const Case cases[] = {
        {"20 % quality and m = 0.1: trunc((x + x q) (1 + m)), wait x - trunc(x w / 10000)",
         [] {
             // With a base attack of 1000, the quality adds 200 and the mastery a tenth: (1000 +
             // 200) * 1.1 = 1320. The hit points go the same way: (5000 + 1000) * 1.1 = 6600.
             ZQMyPetBreedInfo* p = ownPet(11, 1101);
             p->setQuality({1, 2, 3, 4});
             p->setMasteryslots({-1, 7});
             return p;
         },
         PetNodeTypeOwn, 1, 1320, 6600, 1900, AttackTypeNear},
        {"plain own pet at level 3 from its experience",
         [] {
             ZQMyPetBreedInfo* p = ownPet(12, 2101);
             // An experience of 300 makes this own pet level 3 with attack 1700. The last row
             // gives an enemy of the same form the same experience, but it stays at level 1 with
             // 1500.
             p->setExp(300);
             return p;
         },
         PetNodeTypeOwn, 3, 1700, 4000, 1000, AttackTypeFar},
        {"enemy beyond the species' tables", [] { return static_cast<ZQMyPetBreedInfo*>(enemy(1, 1101, 5)); },
         PetNodeTypeEnemy, 5, 0, 0, 0, AttackTypeNear},
        {"enemy stored at 7 whatever its experience",
         [] {
             ZQEnemyPetBreedInfo* e = enemy(2, 2101, 7);
             e->setExp(300);
             return static_cast<ZQMyPetBreedInfo*>(e);
         },
         PetNodeTypeEnemy, 7, 0, 0, 0, AttackTypeFar},
        {"enemy stored at 1 with the experience of level 3",
         [] {
             ZQEnemyPetBreedInfo* e = enemy(3, 2101, 1);
             e->setExp(300);
             return static_cast<ZQMyPetBreedInfo*>(e);
         },
         PetNodeTypeEnemy, 1, 1500, 4000, 1000, AttackTypeFar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQMyPetBreedInfo* record = c.record();
        ASSERT_NE(record, nullptr);
        FightPetObj pet;
        // The side must be set before the record: filling the pet reads the level, and where the
        // level comes from depends on the side.
        pet.setPetNodeType(c.side);
        pet.setMyPetBreedInfo(record);
        EXPECT_EQ(pet.getLevel(), c.level);
        EXPECT_EQ(pet.getAttack(), c.attack);
        EXPECT_EQ(pet.getTotalHp(), c.totalHp);
        // A battle starts with full hit points, and the running attack clock starts at 0 against
        // the full wait.
        EXPECT_EQ(pet.getNowHp(), c.totalHp);
        EXPECT_EQ(pet.getAttackCDTime(), c.attackWait);
        EXPECT_EQ(pet.getNowAttackCDTime(), 0);
        EXPECT_EQ(pet.getAttackType(), c.attackType);
        EXPECT_EQ(pet.getMyPetBreedInfo(), record);
    }
}

// Checks the defaults of an empty pet first, then that one call fills the values from the record,
// the species and the skill.
TEST_F(FightPetObjTest, ArtSkillAndSpeciesValuesAreCopied) {
    FightPetObj pet;
    EXPECT_EQ(pet.getRoleState(), RoleStateWaiting);
    EXPECT_EQ(pet.getAttackType(), AttackTypeUnknown);
    EXPECT_EQ(pet.getId(), -1);
    pet.setMyPetBreedInfo(ownPet(11, 1101));

    EXPECT_EQ(pet.getPbid(), 11);
    EXPECT_EQ(pet.getPiid(), 1101);
    EXPECT_EQ(pet.getName(), "PET_NAME_1101");
    EXPECT_EQ(pet.getTrait(), 1);
    EXPECT_EQ(pet.getEffectLocation(), 2);
    EXPECT_EQ(pet.getSkillpoint(), 4);
    EXPECT_EQ(pet.getRsicon(), "pet_icon_11.png");
    EXPECT_EQ(pet.getRshit(), "[\"hit_water.ccbi\"]");
    EXPECT_EQ(pet.getRsskillbulleteffect(), "skill_bullet_water.ccbi");
    EXPECT_EQ(pet.getChangeColor(), (std::vector<std::string>{"0,60,10,20,30"}));
    EXPECT_EQ(pet.getSkilllocation(), (std::vector<std::string>{"top"}));
    EXPECT_EQ(pet.getRsskilltargeteffect(), (std::vector<std::string>{"skill_water.ccbi"}));
    EXPECT_EQ(pet.getSkillIcon(), "res/all/ccbi/skill_icon_1.ccbi");
    EXPECT_EQ(pet.getSkillCDTime(), 3000);
    EXPECT_EQ(pet.getPsidLevel(), 0) << "a stored skill level of 1 is index 0";

    const SkillType* first = pet.getSkillTypeByIndex(0);
    const SkillType* second = pet.getSkillTypeByIndex(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->unkey, "PETS_SKILL_TYPE_ONE_TIME_DAMAGE");
    EXPECT_EQ(first->value1, (std::vector<int>{120, 140}));
    EXPECT_EQ(first->target, 2);
    EXPECT_EQ(second->unkey, "PETS_SKILL_TYPE_SHIELD");
    EXPECT_EQ(second->type, 3);
    EXPECT_EQ(second->value2, (std::vector<int>{2, 3}));
    EXPECT_EQ(second->casterAttack, 0);
    // There are two effect slots, 0 and 1; any other index gives null.
    EXPECT_EQ(pet.getSkillTypeByIndex(2), nullptr);
    EXPECT_EQ(pet.getSkillTypeByIndex(-1), nullptr);
}

// The second slot exists even if the skill has one effect: the pointer is not null, and the absent
// effect shows by its empty key and zero type.
TEST_F(FightPetObjTest, AOneEffectSkillLeavesTheSecondEffectAllZero) {
    FightPetObj pet;
    pet.setMyPetBreedInfo(ownPet(12, 2101));
    EXPECT_EQ(pet.getPsidLevel(), 2);
    EXPECT_EQ(pet.getSkillTypeByIndex(0)->unkey, "PETS_SKILL_TYPE_HEAL");
    const SkillType* second = pet.getSkillTypeByIndex(1);
    EXPECT_TRUE(second->unkey.empty());
    EXPECT_EQ(second->type, 0);
    EXPECT_EQ(second->target, 0);
    EXPECT_EQ(second->mode1, 0);
    EXPECT_TRUE(second->value1.empty());
    EXPECT_EQ(second->mode2, 0);
    EXPECT_TRUE(second->value2.empty());
}

// An index below 0 reads the first element, one past the end of a one-element list reads that
// element, and an empty list gives 0. So a skill level never reads outside its list.
TEST_F(FightPetObjTest, ValueListsAreReadInsideTheirBounds) {
    const struct {
        std::vector<int> list;
        int index, value;
    } cases[] = {
        {{10, 20, 30}, 1, 20}, {{10, 20, 30}, 2, 30},
        {{10, 20, 30}, -1, 10},  // a stored skill level of 0
        {{7}, 4, 7},             // level 5 of a one-element list
        {{}, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SkillType::valueAt(c.list, c.index), c.value) << c.index;
    SkillType skill;
    skill.value1 = {5, 6};
    skill.value2 = {9};
    // One level index serves both lists: index 1 reads 6 from {5, 6}, and from the shorter {9} it
    // reads the 9.
    skill.levelIndex = 1;
    EXPECT_EQ(skill.getValue1(), 6);
    EXPECT_EQ(skill.getValue2(), 9);
}

TEST_F(FightPetObjTest, ANullRecordFillsNothing) {
    FightPetObj pet;
    pet.setMyPetBreedInfo(nullptr);
    // Level and attack keep their default of -1, which tells an unfilled pet from one whose stats
    // came out as 0.
    EXPECT_EQ(pet.getLevel(), -1);
    EXPECT_EQ(pet.getAttack(), -1);
    EXPECT_EQ(pet.getAttackType(), AttackTypeUnknown);
}

} // namespace
} // namespace battle_test
