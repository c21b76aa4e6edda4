// The skill button: pictures and the fill shader, the ready flash, sinking and returning, and the click rule.
#include <gtest/gtest.h>

#include "UI/BaseButton.h"
#include "UI/GreySprite.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "support/battle/BattleFixture.h"
#include "support/harness/Touches.h"

namespace battle_test {
namespace {

// Each test gets a button that is already in the scene at (300, 200) but has no pet yet;
// setFightPetObj gives it its pictures. The failing ASSERT in SetUp keeps the test body from
// running with a null button.
class PetSkillButtonTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ownPet(11, 1101);
        ownPet(12, 2101);
        ownPet(13, 3101);
        team(0, {11, 12, 13});
        fm()->initPetObj(FightTypeAdventure);
        button = PetSkillButton::createButton();
        ASSERT_NE(button, nullptr);
        button->setPosition(300, 200);
        scene()->addChild(button);
    }
    static FightManager* fm() { return FightManager::getInstance(); }
    FightPetObj* own(int i) { return fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn)[static_cast<size_t>(i)]; }
    // Call this after setFightPetObj, because the mask it reads is used without a check. A uniform
    // that was never set gives -1, which lies outside the range 0 to 1 and so cannot pass for a
    // real fill.
    float percenty() const {
        const engine::UniformValue* v = button->getSkillMask()->getGLProgramState()->getUniformValue("percenty");
        return v != nullptr ? v->v[0] : -1.f;
    }
    PetSkillButton* button = nullptr;
};

TEST_F(PetSkillButtonTest, PicturesAndTheFillShader) {
    EXPECT_EQ(button->getPetId(), -1);
    button->setFightPetObj(nullptr);
    EXPECT_EQ(button->getPetIcon(), nullptr);
    button->setFightPetObj(own(0));
    EXPECT_EQ(button->getPetId(), 100);
    GreySprite* icon = button->getPetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isGray());
    EXPECT_EQ(icon->getParent(), button->getSkillBack()->getChildByTag(PetSkillButton::kIconHolderTag));
    // The longer side decides the scale, so the picture keeps its proportions: 72 / 90 = 0.8 here,
    // and 72 / 144 = 0.5 for the wider picture further down.
    EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);  // 90 x 90 into 72
    EXPECT_EQ(icon->getPosition(), engine::Vec2(50, 50));
    ASSERT_NE(button->getSkillMask(), nullptr);
    EXPECT_EQ(button->getSkillMask()->getGLProgram()->getFragmentSource(), "// draws the picture above percenty\n");
    EXPECT_FLOAT_EQ(percenty(), 1.f);
    EXPECT_FALSE(button->getReadyFlash()->isVisible());

    // A reserve's pictures replace the dead pet's.
    engine::Node* holder = button->getSkillBack()->getChildByTag(PetSkillButton::kSkillIconHolderTag);
    button->setFightPetObj(own(1));
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(button->getSkillBack()->getChildByTag(PetSkillButton::kIconHolderTag)->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(button->getPetIcon()->getScale(), 0.5f);  // 144 x 72 into 72
}

TEST_F(PetSkillButtonTest, TheFillMovesFromThePicturesBottomToItsTop) {
    button->setFightPetObj(own(0));
    engine::Sprite* mask = button->getSkillMask();
    mask->setTextureRect(engine::Rect(0, 10, 40, 80));  // inside a texture 100 pixels high
    // percenty is a height in the whole texture, counted from its top, not a share of the picture.
    // The picture covers 10 to 90 of 100, so an empty fill is 90 / 100, half is (10 + 40) / 100
    // and a full one is 10 / 100.
    const struct {
        float fraction, percenty;
    } cases[] = {{0.f, 0.9f}, {0.5f, 0.5f}, {1.f, 0.1f}};
    for (const auto& c : cases) {
        button->updatePercentage(c.fraction);
        EXPECT_NEAR(percenty(), c.percenty, 1e-6f) << c.fraction;
    }
    button->resetTime();
    // A reset goes to the bottom of the texture, 1, and not to the picture's own bottom at 0.9.
    EXPECT_FLOAT_EQ(percenty(), 1.f);
}

TEST_F(PetSkillButtonTest, AFullSkillFlashesTheReadySprite) {
    button->setFightPetObj(own(0));
    engine::Sprite* flash = button->getReadyFlash();
    button->updatePercentage(0.99f);
    EXPECT_FALSE(flash->isVisible());
    button->updatePercentage(1.f);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->getOpacity(), 0);
    // Opacities are truncated steps of summed float time: one unit either side.
    frames().runFor(0.5);
    EXPECT_GE(flash->getOpacity(), 254);
    frames().runFor(0.5);
    EXPECT_LE(flash->getOpacity(), 1);
    frames().runFor(0.5);
    EXPECT_GE(flash->getOpacity(), 254) << "forever";
    button->updatePercentage(1.f);  // again: one flash, not two
    EXPECT_EQ(flash->getNumberOfRunningActions(), 1u);
    button->resetTime();
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(flash->getNumberOfRunningActions(), 0u);
}

TEST_F(PetSkillButtonTest, DeathSinksOnceAndTheNewcomerBringsItBack) {
    button->setFightPetObj(own(0));
    button->setScale(0.5f);
    button->onDead();
    // The second call comes while the first sink is still running and must not add to it. One sink
    // is half the scaled height of 120, so 120 * 0.5 * 0.5 = 30 and y = 170; two would end at 140.
    button->onDead();
    frames().runFor(0.4);
    EXPECT_NEAR(button->getPositionY(), 200.f - 120.f * 0.5f * 0.5f, 0.01f);
    EXPECT_EQ(button->getState(), RoleStateDead);
    EXPECT_TRUE(button->getPetIcon()->isGray());
    button->onBatte();
    frames().runFor(0.4);
    // The return goes to the stored home position, so exact equality holds here. Sinking must not
    // overwrite that position, or the button would come back too low.
    EXPECT_EQ(button->getPosition(), engine::Vec2(300, 200));
    EXPECT_EQ(button->getState(), RoleStateOnMap);
    EXPECT_EQ(button->getHomePosition(), engine::Vec2(300, 200));
}

TEST_F(PetSkillButtonTest, ClicksReachTheListenerOnlyWhileTheBattleRuns) {
    button->setFightPetObj(own(0));
    int clicks = 0;
    engine::Ref* sender = nullptr;
    button->setClickListener([&](engine::Ref* s) {
        ++clicks;
        sender = s;
    });
    engine::test::Touches touches;
    const engine::Vec2 centre = engine::test::Touches::centreOf(button->getSkillBack());
    // clicks is a running total. The taps during the pause and after the end add nothing, so it
    // stays at 1, and the last row shows that the same button answers again once both flags are
    // down.
    const struct {
        bool paused, over;
        int clicks;
    } cases[] = {{false, false, 1}, {true, false, 1}, {false, true, 1}, {false, false, 2}};
    for (const auto& c : cases) {
        fm()->setPauseGame(c.paused);
        fm()->setGameOver(c.over);
        touches.tap(centre);
        frames().runFor(0.3);  // past the button's click interval
        EXPECT_EQ(clicks, c.clicks) << c.paused << c.over;
    }
    // The tap lands on the skill back, yet the listener must be given the button itself.
    EXPECT_EQ(sender, button);
}

TEST_F(PetSkillButtonTest, AFileWithoutItsBodyIsLoggedAndHarmless) {
    fixtures().scene(PetSkillButton::kButtonFile, R"({ "sceneFile": 1, "root": { "class": "petSkillButton" } })");
    // SetUp has already created a button, so the log is emptied to count the lines of this one
    // alone.
    logs().clear();
    PetSkillButton* bare = PetSkillButton::createButton();
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(logs().lines().size(), 1u);
    EXPECT_NE(logs().lines()[0].find("Classes/Scene/FightScene/PetSkillButton"), std::string::npos);
    // Without a body there are no pictures, no mask and nothing to sink, so these calls must skip
    // those parts. The pet is still taken over, as its id shows.
    bare->setFightPetObj(own(0));
    bare->updatePercentage(1.f);
    bare->onDead();
    EXPECT_EQ(bare->getPetId(), 100);

    fixtures().scene(PetSkillButton::kButtonFile, R"({ "sceneFile": 1, "root": { "class": "Node" } })");
    EXPECT_EQ(PetSkillButton::createButton(), nullptr);
}

} // namespace
} // namespace battle_test
