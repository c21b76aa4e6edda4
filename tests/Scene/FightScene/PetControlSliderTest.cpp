// The control slider: its drag limits, the lower limit, the plain bar and setting it by program.
#include <gtest/gtest.h>

#include "Scene/FightScene/PetControlSlider.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "support/battle/BattleFixture.h"
#include "support/harness/Touches.h"

namespace battle_test {
namespace {

// Counts the calls and keeps the slider passed last, so a test can tell a reported move from a
// silent one.
struct CountingDelegate : PetControlSliderDelege {
    void sliderUpuata(PetControlSlider* slider) override {
        ++moves;
        last = slider;
    }
    int moves = 0;
    PetControlSlider* last = nullptr;
};

class PetControlSliderTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The thumb's frame has to be in the sprite frame cache before create() runs, so the sheet
        // is registered and loaded first.
        fixtures().sheet("res/ui/slider.plist", {{PetControlSlider::kThumbFrame, 15, 24}}, engine::Size(32, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/slider.plist");
        slider = PetControlSlider::create(engine::Size(300, 40), ProgressOriginLeft, engine::Color3B(1, 2, 3), false);
        ASSERT_NE(slider, nullptr);
        // Touches are given in scene coordinates: x 350 in a test is 250 along the bar.
        slider->setPosition(100, 200);
        slider->delegate = &delegate;
        scene()->addChild(slider);
        frames().step();
    }
    // Read afresh for each use, because a drag has to begin on the thumb wherever the last one
    // left it.
    engine::Vec2 thumbCentre() const { return engine::test::Touches::centreOf(slider->getThumb()); }
    void drag(float dx) {
        const engine::Vec2 from = thumbCentre();
        touches.drag(from, from + engine::Vec2(dx, 0), 4, frames());
    }

    PetControlSlider* slider = nullptr;
    CountingDelegate delegate;
    engine::test::Touches touches;
};

TEST_F(PetControlSliderTest, DraggingRightStopsAtTheEndWithAFullBar) {
    ASSERT_NE(slider->getThumb(), nullptr);
    EXPECT_FLOAT_EQ(slider->getLowestX(), 60.f - 12.f) << "30 wide less 6, at scale 2";
    // 2000 is far more than the 300 of the bar, so the limit decides the result and not the
    // distance: the thumb rests at 302, 2 past the bar's length, and the fill is 1.
    drag(2000);
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 302.f);
    EXPECT_FLOAT_EQ(slider->getProgress(), 1.f);
    EXPECT_EQ(delegate.moves, 4) << "every move is told";
    EXPECT_EQ(delegate.last, slider);
    EXPECT_EQ(slider->getThumb()->getColor(), engine::Color3B(90, 170, 197)) << "back to normal after the drag";
}

TEST_F(PetControlSliderTest, LowerLimitHoldsThumbAndFill) {
    // The limit is 0.23 * 302 = 69.46, which lies above the thumb's own lowest place of 48, so it
    // is the limit that stops the drag.
    slider->minPercentage = 0.23f;
    slider->setSilder(0.8f);
    EXPECT_EQ(delegate.moves, 0) << "setting by program is not told";
    drag(-2000);
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 0.23f * 302.f);
    EXPECT_FLOAT_EQ(slider->getProgress(), 0.23f);

    // Without a limit the thumb stops at 48 and the fill still reaches 0, so the fill at the low
    // end is not simply the thumb's x divided by 302.
    slider->minPercentage = 0;
    drag(-2000);
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), slider->getLowestX()) << "the thumb's own lowest place";
    EXPECT_FLOAT_EQ(slider->getProgress(), 0.f);
}

TEST_F(PetControlSliderTest, TouchOutsideTheThumbIsNotClaimed) {
    int below = 0;
    auto* probe = engine::EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    // A positive fixed priority comes after the listeners bound to scene nodes, so the probe only
    // sees touches the slider has let through.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(probe, 10);
    // Puts the thumb at 150 along the bar. The touch at 250 is on the bar but well to the right of
    // the thumb.
    slider->setSilder(0.5f);
    const float x = slider->getThumb()->getPositionX();
    touches.drag(engine::Vec2(100 + 250, 220), engine::Vec2(100 + 290, 220), 2, frames());
    EXPECT_EQ(below, 1) << "the touch went on to the listener below";
    EXPECT_EQ(delegate.moves, 0);
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), x);

    const int id = touches.down(thumbCentre());
    EXPECT_EQ(slider->getThumb()->getColor(), engine::Color3B(64, 123, 144));
    touches.up(id);
    EXPECT_EQ(below, 1) << "a touch on the thumb is swallowed";
    // The probe's callback holds a reference to the local counter, so it has to leave the shared
    // dispatcher before the test returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(probe);
}

TEST_F(PetControlSliderTest, SettingByProgram) {
    // Three points worth knowing: 0 places the thumb at 0, below the lowest place a drag can
    // reach; 0.5 gives 150, half of 300 and not of 302; and 1.5 is cut to a full bar.
    struct Case { float share, fill, thumbX; } cases[] = {{0.f, 0.f, 0.f}, {0.5f, 0.5f, 150.f}, {1.f, 1.f, 302.f},
                                                         {1.5f, 1.f, 302.f}};
    for (const Case& c : cases) {
        slider->setSilder(c.share);
        EXPECT_FLOAT_EQ(slider->getProgress(), c.fill) << c.share;
        EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), c.thumbX) << c.share;
    }
    // In this overload the flag decides on the thumb: false gives none, and one child fewer than
    // true. setSilder() must still set the fill when there is no thumb to move.
    PetControlSlider* plain = PetControlSlider::create(engine::Size(200, 20), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getThumb(), nullptr);
    EXPECT_EQ(plain->getChildrenCount(), PetControlSlider::create(engine::Size(200, 20), true)->getChildrenCount() - 1);
    plain->setSilder(0.4f);
    EXPECT_FLOAT_EQ(plain->getProgress(), 0.4f);
}

}  // namespace
}  // namespace battle_test
