// The HP panel: the bar share, element badges and rings, buff icons with their covers, a dead pet, missing members.
#include <gtest/gtest.h>

#include "Scene/FightScene/PetNodeInfo.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/battle/BattleFixture.h"

namespace battle_test {
namespace {

// The five enemies cover the element cases and one pet without hit points; foe(i) follows the
// order in which they are registered here. A panel copies its pet's values when a frame runs, so
// the tests change the pet, step once and then read the bars.
class PetNodeInfoTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ownPet(11, 1101);
        team(0, {11});
        enemy(51, 4101, 1);
        enemy(52, 2101, 1);
        enemy(53, 3101, 1);
        enemy(54, 5101, 1);
        enemy(55, 1101, 5);  // beyond the tables: 0 hit points
        fm()->initPetObj(FightTypeAdventure);
    }
    static FightManager* fm() { return FightManager::getInstance(); }
    FightPetObj* own() { return fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn)[0]; }
    FightPetObj* foe(int i) { return fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)[static_cast<size_t>(i)]; }
    // The panel needs to be in the scene for frames() to update it. A null from create is passed
    // on, so the caller can check for it.
    PetNodeInfo* shown(FightPetObj* pet) {
        PetNodeInfo* info = PetNodeInfo::create(pet);
        if (info != nullptr) scene()->addChild(info);
        return info;
    }
    // The entry must come from addBuff with its cover in place: the child is found by tag and used
    // without a null check. The height of the texture rectangle is the part of the icon that is
    // covered.
    static float coverHeight(const BuffEntry& e) {
        return static_cast<engine::Sprite*>(e.buffIcon->getChildByTag(PetNodeInfo::kCoverTag))
            ->getTextureRect()
            .size.height;
    }
    // Texture rectangles count y from the top, so for a cover 20 high this value and coverHeight
    // add up to 20: covering a quarter gives a height of 5 that starts at 15.
    static float coverTop(const BuffEntry& e) {
        return static_cast<engine::Sprite*>(e.buffIcon->getChildByTag(PetNodeInfo::kCoverTag))
            ->getTextureRect()
            .origin.y;
    }
};

TEST_F(PetNodeInfoTest, TheBarShowsTheShareOfHitPointsAndTheRingTheAttackClock) {
    PetNodeInfo* info = shown(own());
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->getHpBar(), nullptr);
    EXPECT_EQ(info->getHpBar()->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(info->getHpBar()->getLocalZOrder(), -1);
    EXPECT_EQ(info->getHpBar()->getPosition(), engine::Vec2(50, 20));
    EXPECT_FLOAT_EQ(info->getHpBar()->getPercentage(), 100.f);
    // Half the total must give 50 percent, while the attack clock is already a percentage and goes
    // to the ring unchanged, 37 as 37.
    own()->setNowHp(own()->getTotalHp() / 2);
    own()->setNowAttackCDTime(37);
    frames().step();
    EXPECT_FLOAT_EQ(info->getHpBar()->getPercentage(), 50.f);
    EXPECT_FLOAT_EQ(info->getAttackRing()->getPercentage(), 37.f);

    // A dead pet's bars no longer change.
    own()->setRoleState(RoleStateDead);
    own()->setNowHp(0);
    own()->setNowAttackCDTime(90);
    frames().step();
    EXPECT_FLOAT_EQ(info->getHpBar()->getPercentage(), 50.f);
    EXPECT_FLOAT_EQ(info->getAttackRing()->getPercentage(), 37.f);

    // Total hit points of 0: a share of 0, never a division.
    PetNodeInfo* empty = shown(foe(4));
    ASSERT_EQ(foe(4)->getTotalHp(), 0);
    frames().step();
    EXPECT_FLOAT_EQ(empty->getHpBar()->getPercentage(), 0.f);
}

TEST_F(PetNodeInfoTest, BadgesAndRingColoursByElement) {
    // Two rows expect the same grey badge: an element without a picture of its own and an unknown
    // one must end in the same default, not in a missing frame.
    const struct {
        FightPetObj* pet;
        const char* frame;
        engine::Color3B colour;
    } cases[] = {
        {foe(0), "battle_pet_info_element_top_none.png", {160, 160, 160}},
        {own(), "battle_pet_info_element_top_water.png", {57, 180, 184}},
        {foe(1), "battle_pet_info_element_top_fire.png", {220, 121, 14}},
        {foe(2), "battle_pet_info_element_top_soil.png", {69, 169, 74}},
        {foe(3), "battle_pet_info_element_top_none.png", {160, 160, 160}},  // trait 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        PetNodeInfo* info = shown(c.pet);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->getElementTop()->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame)));
        EXPECT_EQ(info->getAttackRing()->getColor(), c.colour);
        EXPECT_EQ(info->getAttackRing()->getType(), engine::ProgressTimer::Type::RADIAL);
        EXPECT_EQ(info->getAttackRing()->getParent(), info->getElementTop()) << "back in its old parent";
        // No frame has run yet, so this is the ring's starting value: it starts empty, while the
        // HP bar starts full.
        EXPECT_FLOAT_EQ(info->getAttackRing()->getPercentage(), 0.f);
    }
}

TEST_F(PetNodeInfoTest, BuffIconsFillTheSlotsAndCloseGaps) {
    PetNodeInfo* info = shown(own());
    EXPECT_FLOAT_EQ(info->getSlotSpacing(), 22.f);
    info->addBuff("PETS_SKILL_TYPE_SHIELD", "buff_shield.png");
    // A type has one icon at most, so a second shield is ignored even with another picture. Five
    // calls leave three entries, at 10, 10 + 22 and 10 + 2 * 22.
    info->addBuff("PETS_SKILL_TYPE_SHIELD", "buff_attack.png");
    info->addBuff("PETS_SKILL_TYPE_ATTACK", "buff_attack.png");
    info->addBuff("PETS_SKILL_TYPE_STUN", "buff_stun.png");
    info->addBuff("PETS_SKILL_TYPE_NONE", "");
    const auto& buffs = info->getBuffEntries();
    ASSERT_EQ(buffs.size(), 3u);
    const float xs[] = {10.f, 32.f, 54.f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buffs[i].buffIcon->getPosition(), engine::Vec2(xs[i], 40.f)) << i;
        EXPECT_FLOAT_EQ(buffs[i].buffIcon->getScaleX(), 0.5f);
        EXPECT_EQ(buffs[i].buffIcon->getParent(), info);
    }
    // The pointers are taken before the removal, because the entries move up: the third icon is
    // buffs[1] afterwards. The second is retained so that its parent can still be read once the
    // panel has let it go.
    engine::Sprite* third = buffs[2].buffIcon;
    engine::Sprite* second = buffs[1].buffIcon;
    second->retain();
    info->removeBuff("PETS_SKILL_TYPE_ATTACK");
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
    ASSERT_EQ(buffs.size(), 2u);
    // The icon slides into the gap over 6 frames, from 54 to 32. Halfway, after 3 frames, it is at
    // 54 - 11 = 43.
    frames().run(3);
    EXPECT_NEAR(third->getPositionX(), 43.f, 0.01f);
    frames().run(3);
    EXPECT_NEAR(third->getPositionX(), 32.f, 0.01f);
    info->removeBuff("PETS_SKILL_TYPE_NONE");
    EXPECT_EQ(buffs.size(), 2u);
}

TEST_F(PetNodeInfoTest, TheCoverDarkensTheLowerShareOfTheIcon) {
    PetNodeInfo* info = shown(own());
    info->addBuff("PETS_SKILL_TYPE_SHIELD", "buff_shield.png");
    // This refers into the panel's own list, so do not add or remove buffs in this test while e is
    // in use.
    const BuffEntry& e = info->getBuffEntries()[0];
    auto* cover = static_cast<engine::Sprite*>(e.buffIcon->getChildByTag(PetNodeInfo::kCoverTag));
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_EQ(cover->getOpacity(), 150);
    EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(e.coverHeight, 20.f);
    const struct {
        float percent, height, top;
    } cases[] = {{0.f, 0.f, 20.f}, {100.f, 20.f, 0.f}, {25.f, 5.f, 15.f}};
    for (const auto& c : cases) {
        info->updateBuffUI("PETS_SKILL_TYPE_SHIELD", c.percent);
        EXPECT_TRUE(cover->isVisible());
        EXPECT_FLOAT_EQ(coverHeight(e), c.height) << c.percent;
        EXPECT_FLOAT_EQ(coverTop(e), c.top) << c.percent;
    }
    info->updateBuffUI("PETS_SKILL_TYPE_OTHER", 50.f);  // no entry: nothing
    EXPECT_FLOAT_EQ(coverHeight(e), 5.f);
}

TEST_F(PetNodeInfoTest, AMissingMemberIsLoggedAndItsPartLeftOut) {
    // The layout is replaced before create reads it. Its root has the right class but no members,
    // so a panel is still built and each absent member leaves one log line.
    fixtures().scene(PetNodeInfo::kLayoutFile, R"({ "sceneFile": 1, "root": { "class": "petInfoLayout" } })");
    PetNodeInfo* info = PetNodeInfo::create(own());
    ASSERT_NE(info, nullptr);
    const auto lines = logs().lines();
    ASSERT_EQ(lines.size(), 10u) << "four parts and six slots";
    for (const std::string& l : lines) EXPECT_NE(l.find("Classes/Scene/FightScene/PetNodeInfo"), std::string::npos);
    EXPECT_NE(lines[0].find("health_back"), std::string::npos);
    scene()->addChild(info);
    // The update has to run without a bar or a ring, and setProgressVisible must accept that too.
    // A buff is still entered in the list although there is no slot to place its icon on.
    frames().step();
    EXPECT_EQ(info->getHpBar(), nullptr);
    EXPECT_EQ(info->getAttackRing(), nullptr);
    info->setProgressVisible(false);
    info->addBuff("PETS_SKILL_TYPE_SHIELD", "buff_shield.png");
    EXPECT_EQ(info->getBuffEntries().size(), 1u);

    fixtures().scene(PetNodeInfo::kLayoutFile, R"({ "sceneFile": 1, "root": { "class": "Node" } })");
    EXPECT_EQ(PetNodeInfo::create(own()), nullptr);
}

} // namespace
} // namespace battle_test
