// Wait overlay, spinner and resource bar tests: box sizes and wrapping, one overlay that swallows every touch, the windmill's turn, counting, the fill, the icon's pulse and the bar's button-like touches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/ButtonNormal.h"
#include "UI/LabelProgressLayer.h"
#include "UI/LoadTouchDevour.h"
#include "UI/LoadingSprite.h"
#include "UI/ProgressSprite.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::Vec2;

// The tests share one LoadTouchDevour instance through getInstace, so this fixture carries the
// clean-up and the helpers that measure what the overlay put into the scene.
class WaitOverlayTest : public WidgetTest {
protected:
    // The instance outlives a single test body and may still hold an overlay. It is destroyed
    // before the base fixture takes down its part, so the next test starts with a fresh one.
    void TearDown() override {
        LoadTouchDevour::destroyInstance();
        WidgetTest::TearDown();
    }
    // Counts direct children of the scene by tag, each comparison adding 0 or 1. It looks at the
    // scene and not at getOverlay(), so an overlay that the instance has forgotten still counts.
    int overlays() const {
        int n = 0;
        for (const engine::Node* child : scene->getChildren()) n += child->getTag() == LoadTouchDevour::kOverlayTag;
        return n;
    }
    // Multiplies the content size by the scale of each axis, so the result holds whether the box
    // was resized or stretched. A missing box reads as zero, which makes the size comparison fail
    // and spares a null access.
    static Size boxSize(const engine::Node* overlay) {
        const engine::Node* box = overlay->getChildByTag(LoadTouchDevour::kBoxTag);
        if (box == nullptr) return Size::ZERO;
        return Size(box->getContentSize().width * box->getScaleX(), box->getContentSize().height * box->getScaleY());
    }
    // The expected positions are worked out from the centre of this size, (512, 384).
    const Size kWin{1024, 768};
};

// No overlay is deleted between the cases, so every showLoad after the first has to replace what
// is there; the count after the loop checks that. With s() multiplying by 1.5, 30 characters take
// 450, which is more than s(200) = 300 and less than s(560) = 840, so the box is 450 + 90 = 540
// wide. 60 characters take 900, more than 840, so the text wraps and the box is 900 by 270.
TEST_F(WaitOverlayTest, BoxFitsTheTextAndLongTextsWrap) {
    // 15 points per character on screen (20 at size 34, shown at 17 and scale 1.5).
    struct Case {
        size_t chars;
        Size box;
        bool wraps;
    };
    const std::vector<Case> cases = {
        {10, {s(200), s(130)}, false},      // 150 wide
        {20, {s(200), s(130)}, false},      // exactly the small width: still small
        {30, {450 + s(60), s(130)}, false}, // 450 wide
        {56, {s(200), s(130)}, false},      // exactly the wrap width: neither wider nor wrapped
        {60, {s(600), s(180)}, true},       // 900 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chars) + " characters");
        LoadTouchDevour* wait = LoadTouchDevour::getInstace();
        wait->showLoad(std::string(c.chars, 'w'));
        engine::Node* overlay = wait->getOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), scene);
        EXPECT_EQ(overlay->getLocalZOrder(), LoadTouchDevour::kOverlayZ);
        const Size box = boxSize(overlay);
        EXPECT_NEAR(box.width, c.box.width, 1e-3);
        EXPECT_NEAR(box.height, c.box.height, 1e-3);
        engine::Label* label = wait->getLabel();
        // The windmill hangs inside the spinner, so its own position is relative to that.
        // Converting its anchor point gives world coordinates that can be compared with the
        // window's centre.
        const Vec2 windmill = wait->getSpinner()->getWindmill()->convertToWorldSpaceAR(Vec2::ZERO);
        // An unwrapped label sits at 384 - 45 = 339 and the windmill at 384 + 15 = 399. Wrapping
        // moves the label down by 6 to 333 and the windmill up by 21 to 420.
        EXPECT_FLOAT_EQ(label->getPositionY(), kWin.height / 2 - s(30) - (c.wraps ? s(4) : 0));
        EXPECT_FLOAT_EQ(windmill.y, kWin.height / 2 + s(10) + (c.wraps ? s(14) : 0));
        EXPECT_FLOAT_EQ(windmill.x, kWin.width / 2);
        if (c.wraps) {
            EXPECT_FLOAT_EQ(label->getDimensions().width, s(560));
        }
    }
    EXPECT_EQ(overlays(), 1);
}

TEST_F(WaitOverlayTest, OneOverlaySwallowsEveryTouchUntilDeleted) {
    int clicks = 0;
    // The button sits at the tapped point and works as a probe: it must stay silent while the
    // overlay is up and react again once the overlay is gone.
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, Size(200, 64),
                                                engine::Color3B(90, 170, 197), "OK", -1);
    button->setPosition(300, 300);
    button->addTouchEndedListener([&](engine::Ref*, TouchType) { ++clicks; });
    scene->addChild(button);

    LoadTouchDevour* wait = LoadTouchDevour::getInstace();
    wait->showLoad("TXT_SENDING_DATA_WAIT_TIPS");
    wait->showLoad("TXT_SENDING_DATA_WAIT_TIPS");
    EXPECT_EQ(overlays(), 1);
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(clicks, 0);
    // A free lock shows that the button did not keep a press either, which the click count alone
    // would not tell.
    EXPECT_EQ(lock(), 0);

    wait->deleteLoad();
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(wait->getOverlay(), nullptr);
    // Comparing the child count catches a second deleteLoad that takes some other node out of the
    // scene.
    const size_t children = scene->getChildrenCount();
    wait->deleteLoad();  // nothing to take away
    EXPECT_EQ(scene->getChildrenCount(), children);
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(clicks, 1);
}

// deleteloadTouch drops the instance's pointer while the node stays a child of the scene.
// deleteLoad, in contrast, removes the node as well.
TEST_F(WaitOverlayTest, ForgettingTheOverlayLeavesTheSceneAlone) {
    LoadTouchDevour* wait = LoadTouchDevour::getInstace();
    wait->showLoad("wait");
    wait->deleteloadTouch();
    EXPECT_EQ(wait->getOverlay(), nullptr);
    EXPECT_EQ(overlays(), 1);
}

TEST_F(WaitOverlayTest, WindmillTurnsOnceEveryOnePointSevenSeconds) {
    LoadingSprite* spinner = LoadingSprite::createLoading(60, Vec2(200, 100));
    ASSERT_NE(spinner, nullptr);
    scene->addChild(spinner);
    engine::Sprite* windmill = spinner->getWindmill();
    ASSERT_NE(windmill, nullptr);
    EXPECT_EQ(windmill->getTag(), LoadingSprite::kWindmillTag);
    EXPECT_EQ(windmill->getLocalZOrder(), LoadingSprite::kWindmillZ);
    // The scale is the requested size over 50, so 60 gives 1.2.
    EXPECT_FLOAT_EQ(windmill->getScale(), 60.f / 50.f);
    EXPECT_EQ(spinner->getLoadingPoint(), Vec2(200, 100));

    // 17 frames of 0.1 s make 1.7 s, so each frame should add 360 / 17, about 21.18 degrees.
    frames().setDt(0.1f);
    std::vector<float> angles;
    for (int i = 0; i < 17; ++i) {
        frames().run(1);
        angles.push_back(std::fmod(windmill->getRotation(), 360.f));
    }
    // The last angle is left out here: after a whole turn it may read just under 360 or just above
    // 0, which a plain comparison would take as far apart.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        EXPECT_NEAR(angles[i], 360.f * 0.1f * static_cast<float>(i + 1) / 1.7f, 0.1f) << i;
    }
    // Adding 1 before folding brings both readings together: 359.99 becomes 0.99 and 0.01 becomes
    // 1.01.
    EXPECT_NEAR(std::fmod(angles.back() + 1.f, 360.f), 1.f, 0.1f);  // a whole turn after 1.7 s
}

// --- LabelProgressLayer ---------------------------------------------------------------

class ResourceBarTest : public WidgetTest {
protected:
    const Vec2 kAt{500, 400};
    const Size kSize{300, 40};

    // The listener appends to taps, which belongs to the fixture, so several bars made in one test
    // write to the same list.
    LabelProgressLayer* addBar() {
        LabelProgressLayer* bar =
            LabelProgressLayer::createLabelWithTitle("0", "icon_gems.png", engine::Color3B(90, 170, 197), kSize);
        EXPECT_NE(bar, nullptr);
        bar->setPosition(kAt);
        bar->addTouchListener([this](engine::Ref*, TouchType t) { taps.push_back(t); });
        scene->addChild(bar);
        return bar;
    }
    std::vector<int> taps;
};

// The expected values fit a constant step of the whole difference divided by 31, cut to an integer
// and at least 1. From 0 to 100 that is 3: 33 steps reach 99 and the 34th is shortened to land on
// 100. For 1234567 it is 39824: 31 steps reach 1234544 and the 32nd adds the last 23. Differences
// of 10 and 20 fall back to 1, so they take 10 and 20 frames.
TEST_F(ResourceBarTest, CountsTowardsAValueAndLandsOnIt) {
    struct Case {
        int from, to;
        std::vector<int> firstValues;
        int frames;  // until it rests on the target
    };
    const std::vector<Case> cases = {
        {0, 100, {3, 6, 9}, 34},
        {100, 90, {99, 98, 97}, 10},
        {0, 20, {1, 2, 3}, 20},
        {0, 1234567, {39824, 79648, 119472}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        LabelProgressLayer* bar = addBar();
        bar->setCurrentCount(c.from);
        bar->resetCurrentCount(c.to);
        std::vector<int> seen;
        int stepped = 0;
        // The limit of 100 frames ends the loop if the count passes the target or stops short of
        // it.
        while (bar->getCurrentCount() != c.to && stepped < 100) {
            frames().step();
            ++stepped;
            seen.push_back(bar->getCurrentCount());
        }
        // The comparison below copies three elements, so a shorter list has to stop the test
        // first.
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), c.firstValues);
        EXPECT_EQ(stepped, c.frames);
        EXPECT_EQ(bar->getNumberLabel()->getString(), UiUtil::getNumberSpace(c.to));
        // Further frames must not move the count once it rests on the target.
        frames().run(3);
        EXPECT_EQ(bar->getCurrentCount(), c.to);
        bar->removeFromParent();
    }
}

// Covers both ends of the ratio. A maximum of 0 gives an empty bar instead of a division by zero,
// 50 of 200 gives 0.25, and 300 of 200 is held at 1.
TEST_F(ResourceBarTest, FillIsTheCountAgainstTheMaximum) {
    LabelProgressLayer* bar = addBar();
    bar->setCurrentCount(50);
    EXPECT_FLOAT_EQ(bar->getBar()->getProgress(), 0.f);  // maximum 0
    bar->setMaxCount(200);
    bar->resetProgress();
    EXPECT_FLOAT_EQ(bar->getBar()->getProgress(), 0.25f);
    bar->setCurrentCount(300);
    EXPECT_FLOAT_EQ(bar->getBar()->getProgress(), 1.f);
    bar->setMaxCount(0);
    bar->setCurrentCount(40);
    EXPECT_FLOAT_EQ(bar->getBar()->getProgress(), 0.f);
}

TEST_F(ResourceBarTest, IconPulsesInTenStepsAndIsRefittedAfterwards) {
    LabelProgressLayer* bar = addBar();
    engine::Sprite* icon = bar->getIcon();
    ASSERT_NE(icon, nullptr);
    // The fitted icon is s(48) = 72 points, so the base scale is 72 / 64 = 1.125.
    const float base = s(48) / 64.f;
    EXPECT_FLOAT_EQ(icon->getScale(), base);
    EXPECT_FLOAT_EQ(icon->getPositionX(), kSize.width / 2 - 15 - s(24));  // 10 scaled is 15 whole points

    bar->resetCurrentCount(10);
    frames().setDt(0.06f);
    // One step per frame; the tenth ends in the refit.
    const float factors[] = {1.1f, 1.09f, 0.92f, 0.9f, 1.1f, 0.9f, 1.1f, 0.9f, 1.1f};
    // Each factor multiplies the scale left by the one before. The nine together come to about
    // 1.07, so without the final refit the icon would grow a little with every pulse.
    float expected = base;
    for (const float f : factors) {
        expected *= f;
        frames().run(1);
        EXPECT_NEAR(icon->getScale(), expected, 1e-3) << f;
    }
    frames().run(1);
    EXPECT_FLOAT_EQ(icon->getScale(), base);
}

// The bar's top edge is at 400 + 20 = 420. Enlarged, a press at 441 still counts and one at 444
// does not, so the two cases enclose the edge of the extra margin. Without enlarging, 427.5 is
// already outside. A press released elsewhere plays the click but reports no tap, so the sound
// belongs to the press and the report to the release.
TEST_F(ResourceBarTest, TouchesLikeAButton) {
    LabelProgressLayer* bar = addBar();
    const float top = kAt.y + kSize.height / 2;
    struct Case {
        const char* name;
        Vec2 press;
        Vec2 release;
        bool enlarged;
        std::vector<int> taps;
        size_t clicks;
    };
    const std::vector<Case> cases = {
        {"tap", kAt, kAt, true, {TouchReleased}, 1},
        {"released outside", kAt, Vec2(100, 100), true, {}, 1},
        {"14 scaled above", Vec2(kAt.x, top + s(14)), Vec2(kAt.x, top + s(14)), true, {TouchReleased}, 1},
        {"16 scaled above", Vec2(kAt.x, top + s(16)), Vec2(kAt.x, top + s(16)), true, {}, 0},
        {"above, not enlarged", Vec2(kAt.x, top + s(5)), Vec2(kAt.x, top + s(5)), false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bar serves all cases, so its recorded taps are emptied, and the click total is
        // compared with its value before the press.
        taps.clear();
        bar->setIsEnlargeTouch(c.enlarged);
        const size_t before = clicksPlayed();
        const int id = touches.down(c.press);
        touches.up(id, c.release);
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(clicksPlayed() - before, c.clicks);
        EXPECT_EQ(lock(), 0);
        frames().runFor(0.2);
    }
}

TEST_F(ResourceBarTest, ABarInsideAHiddenParentTakesNoTouch) {
    LabelProgressLayer* bar = addBar();
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    // Leaving the scene may drop the last reference to the bar, so the test holds its own until
    // the new parent has taken it.
    bar->retain();
    bar->removeFromParent();
    holder->addChild(bar);
    bar->release();
    // The bar itself stays visible, so the touch is refused only if the bar also looks at its
    // ancestors. Showing the holder again proves that the tapped point was right.
    holder->setVisible(false);
    touches.tap(kAt);
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(lock(), 0);
    holder->setVisible(true);
    touches.tap(kAt);
    EXPECT_EQ(taps, std::vector<int>{TouchReleased});
}

TEST_F(ResourceBarTest, PressWhileAnotherHoldsTheLockIsDeclined) {
    LabelProgressLayer* bar = addBar();
    ButtonNormal* other = ButtonNormal::create(DataDef::ButtonShapeRevTrape, Size(200, 64),
                                               engine::Color3B(90, 170, 197), "OK", -1);
    other->setPosition(200, 150);
    scene->addChild(other);
    const int held = touches.down(Vec2(200, 150));
    ASSERT_EQ(lock(), 1);
    touches.tap(kAt);
    EXPECT_TRUE(taps.empty());
    // An unchanged scale shows that the declined press did not start the pressed look either.
    EXPECT_FLOAT_EQ(bar->getScale(), 1.f);
    touches.up(held);
}

// The lock has to be given back on removal, because no release will reach a bar that has left the
// scene; a lock left at 1 would block the other widgets. The bar may be gone after
// removeFromParent, so only the fixture's own data is read from there on.
TEST_F(ResourceBarTest, RemovingAPressedBarReleasesTheLock) {
    LabelProgressLayer* bar = addBar();
    const int id = touches.down(kAt);
    ASSERT_EQ(lock(), 1);
    bar->removeFromParent();
    EXPECT_EQ(lock(), 0);
    touches.up(id);
    EXPECT_TRUE(taps.empty());
}

TEST_F(ResourceBarTest, EqualTextChangesNothingAndEmptyTextKeepsTheLabel) {
    LabelProgressLayer* bar = addBar();
    engine::Label* label = bar->getNumberLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getColor(), engine::Color3B(51, 51, 51));
    EXPECT_FLOAT_EQ(label->getPositionX(), s(15) - kSize.width / 2);
    bar->setBodyText("10");
    // Writes a marker behind the bar's back. It survives the next call only if setBodyText
    // compares with the text it was last given and returns early; comparing with the label would
    // overwrite it. The marker also shows that an empty text leaves the label's string as it is.
    label->setString("x");
    bar->setBodyText("10");
    EXPECT_EQ(label->getString(), "x");
    bar->setBodyText("");
    EXPECT_EQ(bar->getNumberLabel(), label);
    EXPECT_EQ(label->getString(), "x");
    bar->setBodyText("12");
    EXPECT_EQ(label->getString(), "12");
}

}  // namespace
}  // namespace ui_test
