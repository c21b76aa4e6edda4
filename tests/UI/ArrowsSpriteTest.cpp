// Tests of the tutorial hand: its geometry, its tap loop and drag demonstration, and which touches the shield lets through.
#include <climits>

#include <gtest/gtest.h>

#include "UI/ArrowsSprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "support/harness/Touches.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

// n = (int)(24 x scale 2).
constexpr float kN = 48.f;

// Each test points the shared hand at something under a parent that sits at (10, 20), so parent
// and world coordinates differ: (500, 400) in the parent is (510, 420) in the world. Tests then
// look at the nodes the hand made, step frames to sample its animation, or tap world points. A
// single counting listener stands in for the thing being taught, and a tap that leaves its count
// unchanged was claimed before it.
class ArrowsSpriteTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent = engine::Node::create();
        parent->setPosition(engine::Vec2(10, 20));
        scene()->addChild(parent);
        // The thing the hand points at: it claims every touch that reaches it.
        engine::Node* target = engine::Node::create();
        parent->addChild(target);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The callback doesn't look at the touch's position, so a tap anywhere on screen counts
        // unless the shield takes it first.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++reached;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    }

    ArrowsSprite& hand() { return *ArrowsSprite::getInstance(); }
    /** Points at a 100 x 60 target centred on (500, 400) of the parent, hand at (300, 200). */
    void point(int type, const engine::Size& shield = engine::Size(100, 60), bool unscaled = false) {
        hand().showArrowsSpritePoint(parent, engine::Vec2(300, 200), type, unscaled, shield, engine::Vec2(500, 400));
    }
    /** Whether a tap at a world point reaches the target. */
    bool reaches(const engine::Vec2& world) {
        // Comparing with the count before the tap lets one test call this repeatedly without
        // resetting anything.
        const int before = reached;
        touches.tap(world);
        return reached > before;
    }

    engine::Node* parent = nullptr;
    engine::test::Touches touches;
    int reached = 0;
};

TEST_F(ArrowsSpriteTest, PointingPlacesHandShieldAndMask) {
    point(1);
    engine::Node* holder = hand().getHand();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getParent(), parent);
    EXPECT_EQ(holder->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(holder->getPosition(), engine::Vec2(300, 200));
    EXPECT_FLOAT_EQ(holder->getRotation(), 45.f);
    auto* picture = holder->getChildByTag<engine::Sprite*>(ArrowsSprite::kHandTag);
    ASSERT_NE(picture, nullptr);
    // 120 at scale 2 is 240. The width would allow 240 / 60 = 4 and the height 240 / 80 = 3; the
    // smaller ratio is used so that the whole hand fits.
    EXPECT_FLOAT_EQ(picture->getScale(), 240.f / 80.f) << "the 60 x 80 hand fitted into 120 scaled";

    ArrowShieldNode* shield = hand().getShield();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getParent(), parent);
    EXPECT_EQ(shield->getLocalZOrder(), INT_MAX);
    // Hand and shield share the same z order, so the order of arrival decides between them: the
    // shield has to be added after the hand.
    EXPECT_GT(shield->getOrderOfArrival(), holder->getOrderOfArrival());
    // In the parent's coordinates: 500 - 100 / 2 = 450 and 400 - 60 / 2 = 370.
    EXPECT_EQ(shield->getBoundingBox(), engine::Rect(450, 370, 100, 60));
    EXPECT_EQ(shield->getOpacity(), 0);

    MaskNode* mask = hand().getMask();
    ASSERT_NE(mask, nullptr);
    // The mask hangs on the scene, not on the parent, so its centre is the target's world point:
    // 500 + 10 and 400 + 20.
    EXPECT_EQ(mask->getParent(), scene());
    EXPECT_EQ(mask->getLocalZOrder(), 2);
    EXPECT_EQ(mask->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(mask->getPos(), engine::Vec2(510, 420));
    EXPECT_FLOAT_EQ(mask->getRadius(), 200.f);
    EXPECT_TRUE(hand().isShowArrow());
}

TEST_F(ArrowsSpriteTest, UnscaledFlagAndZeroWidthShield) {
    point(0, engine::Size(0, 60), true);
    auto* picture = hand().getHand()->getChildByTag<engine::Sprite*>(ArrowsSprite::kHandTag);
    ASSERT_NE(picture, nullptr);
    // The flag drops the scale from the fitting size, giving 1.5 where the scaled hand gets 3. The
    // mask's radius keeps the scale, and with a shield of width 0 it takes a fixed 300 instead of
    // following the width.
    EXPECT_FLOAT_EQ(picture->getScale(), 120.f / 80.f);
    EXPECT_FLOAT_EQ(hand().getMask()->getRadius(), 300.f * kScale);
}

TEST_F(ArrowsSpriteTest, DirectionsSetRotationAndTapOffset) {
    struct Case {
        int type;
        float rotation;
        engine::Vec2 offset;
    };
    // Directions 1 and 2 share an offset and differ in rotation. Type 7 stands for a value without
    // a direction: no rotation and no tap movement.
    const Case cases[] = {{0, 0, {0, kN}},     {1, 45, {kN, kN}},   {2, 225, {kN, kN}},
                          {3, 135, {-kN, kN}}, {4, 180, {0, -kN}}, {7, 0, {0, 0}}};
    for (const Case& c : cases) {
        point(c.type);
        EXPECT_FLOAT_EQ(hand().getHand()->getRotation(), c.rotation) << c.type;
        EXPECT_EQ(ArrowsSprite::tapOffset(c.type), c.offset) << c.type;
        EXPECT_EQ(hand().getType(), c.type);
    }
    // setType works on the hand already shown. Its rotation is 0 after the type 7 row, and another
    // value without a direction doesn't change that.
    hand().setType(9);
    EXPECT_FLOAT_EQ(hand().getHand()->getRotation(), 0.f) << "left as it was";
}

TEST_F(ArrowsSpriteTest, TapLoopOrderDiffersBetweenDirectionsOneAndTwo) {
    // Direction 1: move, back, squash; at 0.4 s the hand is a third of the way back, unsquashed.
    point(1);
    // Twelve frames are 0.4 s at 30 a second. The move out takes 0.3 s, and 0.1 s of the 0.3 s way
    // back leaves two thirds of 48, so the hand is at (332, 232).
    frames().run(12);
    EXPECT_NEAR(hand().getHand()->getPositionX(), 300 + kN * 2 / 3, 1e-3);
    EXPECT_NEAR(hand().getHand()->getPositionY(), 200 + kN * 2 / 3, 1e-3);
    EXPECT_NEAR(hand().getHand()->getScaleY(), 1.f, 1e-5);

    // Direction 2: move, squash, back; at 0.4 s it is squashed at the far point.
    point(2);
    // The second show starts again from (300, 200). Here 0.3 s of moving and 0.1 s of squashing
    // end exactly at this frame.
    frames().run(12);
    EXPECT_NEAR(hand().getHand()->getPositionX(), 300 + kN, 1e-3);
    EXPECT_NEAR(hand().getHand()->getPositionY(), 200 + kN, 1e-3);
    EXPECT_NEAR(hand().getHand()->getScaleY(), 0.8f, 1e-5);
}

TEST_F(ArrowsSpriteTest, ShieldLetsThroughOnlyTouchesInsideIt) {
    point(0);
    EXPECT_TRUE(reaches(engine::Vec2(510, 420))) << "the target's centre";
    // World (460, 390) is (450, 370) in the parent, the lower left corner of the box; one unit
    // further left is outside.
    EXPECT_TRUE(reaches(engine::Vec2(460, 390))) << "the box's corner counts as inside";
    EXPECT_FALSE(reaches(engine::Vec2(459, 390)));
    EXPECT_FALSE(reaches(engine::Vec2(100, 100)));

    // The shield is a sibling of the hand, not its child, so hiding the hand leaves the blocking
    // in place.
    hand().setVisible(false);
    EXPECT_FALSE(hand().getHand()->isVisible());
    EXPECT_FALSE(reaches(engine::Vec2(100, 100))) << "a hidden hand still guards";

    hand().removeArrowShieldNode();
    // isShowArrow follows the shield: it turns false here although the hand still exists.
    EXPECT_FALSE(hand().isShowArrow());
    EXPECT_NE(hand().getHand(), nullptr);
    EXPECT_TRUE(reaches(engine::Vec2(100, 100)));
}

TEST_F(ArrowsSpriteTest, ShieldSizesThatBlockNothingOrEverything) {
    point(0, engine::Size(0, 60));
    EXPECT_TRUE(reaches(engine::Vec2(100, 100))) << "width 0 claims nothing";
    point(0, engine::Size(60, 0));
    EXPECT_TRUE(reaches(engine::Vec2(100, 100))) << "height 0 claims nothing";

    // 1 x 1 round (500, 400) of the parent: world (509.5, 419.5) to (510.5, 420.5).
    point(0, engine::Size(1, 1));
    EXPECT_TRUE(reaches(engine::Vec2(510, 420)));
    // 1.5 beyond the right edge at 510.5, so even a tiny shield blocks the rest of the screen,
    // unlike one with a zero side.
    EXPECT_FALSE(reaches(engine::Vec2(512, 420)));
    EXPECT_FALSE(reaches(engine::Vec2(900, 700)));
}

TEST_F(ArrowsSpriteTest, DragDemonstrationHasNoShieldAndLoops) {
    const engine::Vec2 start(200, 300);
    const engine::Vec2 end(600, 100);
    hand().showArrowsSeed(parent, start, end);
    EXPECT_FALSE(hand().isShowArrow());
    EXPECT_EQ(hand().getShield(), nullptr);
    EXPECT_EQ(hand().getMask(), nullptr);
    engine::Node* holder = hand().getHand();
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(holder->getRotation(), 135.f);
    EXPECT_TRUE(holder->isCascadeOpacityEnabled());
    EXPECT_TRUE(reaches(engine::Vec2(100, 100)));

    // 0.3 s to the start, 0.3 s up-left, 0.1 s squash: frame 21.
    frames().run(21);
    EXPECT_NEAR(holder->getPositionX(), start.x - kN, 1e-3);
    EXPECT_NEAR(holder->getPositionY(), start.y + kN, 1e-3);
    EXPECT_NEAR(holder->getScaleY(), 0.8f, 1e-5);
    // 0.3 s back, 1.0 s to the end: frame 60; the fade follows.
    frames().run(39);
    EXPECT_NEAR(holder->getPositionX(), end.x, 1e-3);
    EXPECT_NEAR(holder->getPositionY(), end.y, 1e-3);
    // 0.2 s into the fade. The picture has to fade along with its holder, which is why cascading
    // opacity was checked above.
    frames().run(6);
    EXPECT_LT(holder->getOpacity(), 255);
    EXPECT_EQ(holder->getChildByTag(ArrowsSprite::kHandTag)->getDisplayedOpacity(), holder->getOpacity());
    // The next pass starts from the reset point: window centre + 120 scaled, 120 scaled down.
    frames().run(3);
    EXPECT_EQ(holder->getOpacity(), 255);
    EXPECT_FLOAT_EQ(holder->getScaleY(), 1.f);
    EXPECT_NEAR(holder->getPositionX(), 512 + 240, 1e-3);
    EXPECT_NEAR(holder->getPositionY(), -240, 1e-3);
}

TEST_F(ArrowsSpriteTest, DismissTakesEverythingAwayAndRepeatsHarmlessly) {
    const ssize_t before = parent->getChildrenCount();
    point(0);
    // Two more children: hand and shield. The mask goes to the scene, whose count is checked after
    // the dismissal.
    EXPECT_EQ(parent->getChildrenCount(), before + 2);
    hand().dismissArrowsSprite();
    EXPECT_EQ(parent->getChildrenCount(), before);
    EXPECT_EQ(hand().getHand(), nullptr);
    EXPECT_EQ(hand().getShield(), nullptr);
    EXPECT_EQ(hand().getMask(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 1);
    hand().dismissArrowsSprite();
    EXPECT_TRUE(reaches(engine::Vec2(100, 100)));

    // A second show replaces the first.
    point(0);
    point(3);
    EXPECT_EQ(parent->getChildrenCount(), before + 2);
}

TEST_F(ArrowsSpriteTest, DestroyedParentLeavesNoDanglingHand) {
    point(0);
    parent->removeFromParent();
    // The fixture's pointer is cleared because the scene has let go of the node.
    parent = nullptr;
    frames().step();
    // The singleton still hands out its hand after the parent has gone, so dismissing must work on
    // a hand that has lost its parent.
    EXPECT_NE(hand().getHand(), nullptr);
    hand().dismissArrowsSprite();
    EXPECT_EQ(hand().getHand(), nullptr);
}

TEST_F(ArrowsSpriteTest, NullParentShowsNothing) {
    // A null parent must leave neither hand nor shield behind, and has to be reported in the log.
    hand().showArrowsSpritePoint(nullptr, engine::Vec2(), 0, false, engine::Size(10, 10), engine::Vec2());
    EXPECT_EQ(hand().getHand(), nullptr);
    EXPECT_EQ(hand().getShield(), nullptr);
    EXPECT_TRUE(logs().contains("ArrowsSprite"));
}

} // namespace
} // namespace ui_test
