// Tests of the pet's figure on the detail page, stepped by the frame driver: its scene file, colour shifts and
// sheets, the tap cycle, the level-up effect, the floating food and the guide hand over the masteries button.
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/ClickStraight.h"
#include "PetCareFixture.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/town/PetFigureChecks.h"

namespace {

using engine::test::Touches;
using pet_care_test::PetCareTest;

// Writes a scene file for breed 10 before any page is built, which gives pet 1001 a figure whose
// sequences can be followed. The tests read the running sequence from the figure's timeline, step
// frames until a named one completes, and tap the body to ask for the next.
class PetFigureTest : public PetCareTest {
protected:
    void SetUp() override {
        PetCareTest::SetUp();
        writeFigure(10);
    }
    static std::string running(const PetMypetInfo* p) {
        return town_test::timelineOf(p->getPetAnimation())->getRunningSequenceName();
    }
    /** Steps until `name` has completed and the next sequence runs. */
    void completes(const PetMypetInfo* p, const std::string& name) {
        // A fatal assertion leaves just this helper and not the test that called it, so after a
        // failure here the test goes on and may report further mismatches.
        ASSERT_TRUE(town_test::runUntilCompleted(frames(), p->getPetAnimation(), name)) << name;
    }
    // The tap lands on the centre of the body, and one frame is stepped so that the running
    // sequence can be read right afterwards.
    void tapPet(const PetMypetInfo* p) {
        touches.tap(town_test::bodyCentre(p->getPetAnimation()));
        frames().step();
    }
};

TEST_F(PetFigureTest, FigureIsReadFromItsSceneFileTintedAndItsSheetsReleasedWithThePage) {
    ZQMyPetBreedInfo* pet = own(7, 1001);
    const std::vector<std::string> shifts{"0.2,1,1"};
    pet->getPetInfo()->setChangecolor(shifts);
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getPetAnimation(), nullptr);
    EXPECT_EQ(p->getPetAnimation()->getHSV(), shifts);
    EXPECT_EQ(p->getPetAnimation()->getLocalZOrder(), PetMypetInfo::kPetZ);
    EXPECT_EQ(running(p), "idle_rb");
    EXPECT_EQ(p->getLoadedSheets(), std::set<std::string>{"res/pets/petbreed_10/petbreed_10.plist"});
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The frame is proved present here, so that finding it missing at the end shows a release and
    // not a sheet that was never loaded.
    ASSERT_NE(cache->getSpriteFrameByName("pet10_body.png"), nullptr);

    // A species without a scene file has no figure; the page stands all the same.
    p->updadePetInfo(own(8, 1009));
    EXPECT_EQ(p->getPetAnimation(), nullptr);

    p->removeFromParent();
    frames().step();
    EXPECT_EQ(cache->getSpriteFrameByName("pet10_body.png"), nullptr) << "the figure's sheet is released";
    EXPECT_NE(cache->getSpriteFrameByName("icon_star.png"), nullptr) << "and no other";
}

TEST_F(PetFigureTest, TapsCycleWalkTwiceAttackAndCheer) {
    PetMypetInfo* p = page(own(7, 1001));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getPetAnimation(), nullptr);
    tapPet(p);
    EXPECT_EQ(running(p), "idle_rb") << "a tap before any sequence completed does nothing";

    // The second round shows that the cycle returns to the walk after the cheer.
    for (int round = 0; round < 2; ++round) {
        completes(p, "idle_rb");
        tapPet(p);
        EXPECT_EQ(running(p), "walk_rb") << round;
        // This tap has to be ignored and must not be stored either: the next accepted tap still
        // gives the attack, not the cheer.
        tapPet(p);  // not ready while it walks
        completes(p, "walk_rb");
        EXPECT_EQ(running(p), "walk_rb") << "the walk plays twice";
        // The wait above ended with the first pass of the walk. These 0.35 seconds cover the
        // second pass, after which the figure is idle again.
        frames().runFor(0.35);
        EXPECT_EQ(running(p), "idle_rb");
        completes(p, "idle_rb");
        tapPet(p);
        EXPECT_EQ(running(p), "attack_rb") << round;
        completes(p, "attack_rb");
        EXPECT_EQ(running(p), "idle_rb");
        completes(p, "idle_rb");
        tapPet(p);
        EXPECT_EQ(running(p), "cheer_rb") << round;
        completes(p, "cheer_rb");
        EXPECT_EQ(running(p), "idle_rb");
    }
}

TEST_F(PetFigureTest, LevelUpEffectPlaysOverTheFigureUntilItsTimelineCompletes) {
    PetMypetInfo* p = page(own(7, 1001));
    ASSERT_NE(p, nullptr);
    p->upLevelAnimation();
    engine::Node* first = p->getLevelUpEffect();
    ASSERT_NE(first, nullptr);
    // The extra reference keeps the first effect alive after the page drops it, so its parent can
    // still be read. The release below balances it.
    first->retain();
    p->upLevelAnimation();
    EXPECT_EQ(first->getParent(), nullptr) << "a running effect is replaced";
    first->release();
    engine::Node* effect = p->getLevelUpEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), p->getPanel());
    EXPECT_EQ(effect->getLocalZOrder(), PetMypetInfo::kLevelUpZ);
    EXPECT_EQ(effect->getPosition(), p->getPetAnimation()->getPosition());
    frames().runFor(0.6);
    EXPECT_EQ(p->getLevelUpEffect(), nullptr);
    // The page's pointer could be cleared while the node stayed in the panel, so the children are
    // searched for the effect's z order as well.
    for (const engine::Node* child : p->getPanel()->getChildren()) EXPECT_NE(child->getLocalZOrder(), PetMypetInfo::kLevelUpZ);
}

TEST_F(PetFigureTest, GuideHandGoesOverTheMasteriesButton) {
    PetMypetInfo* p = page(own(7, 1001));
    ASSERT_NE(p, nullptr);
    ButtonNormal* button = p->getSkillButton();
    ASSERT_NE(button, nullptr);
    post("GUIDE_ARROW_PET_SKILL_BUTTON");
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    EXPECT_TRUE(hand->isShowArrow());
    ASSERT_NE(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getShield()->getContentSize(), button->getContentSize());
    EXPECT_EQ(hand->getShield()->getParent(), p->getPanel());
    const engine::Size size = button->getContentSize();
    // The hand stands 60 above the button's position plus its height, so it moves along when the
    // button is resized.
    EXPECT_FLOAT_EQ(hand->getHand()->getPositionY(), button->getPositionY() + size.height + 60);
    // The hand is a singleton, so it is dismissed here and does not remain over the pages of later
    // tests.
    hand->dismissArrowsSprite();
}

}  // namespace
