// Popup bubble and progress bar tests: pointer sides, sizes and styles, panel placing, both fills from either end, and the countdown bar's share and text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/GreySprite.h"
#include "UI/MenuBg.h"
#include "UI/ProgressSprite.h"
#include "UI/TimeProgress.h"
#include "UI/UiUtil.h"
#include "engine/effects/LoadingBar.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::Vec2;

const engine::Color3B kPanel(255, 251, 239);

// Bubbles are made through MenuBg::createMenuBg and read back through getArrow and getBody. The
// pointer is a child of the body, so the positions expected here are in the panel's own space,
// with the origin at its lower left corner.
class BubbleTest : public WidgetTest {};

TEST_F(BubbleTest, PointerSitsOnItsSideWithItsSizeAndTurn) {
    const float k = kWidgetScale;
    // Pointer sizes follow the widget scale. With k = 1.5, for example, the small pointer is 48 x
    // 27 and the big one 81 x 48.
    const Size small(32 * k, 18 * k);
    const Size big(54 * k, 32 * k);
    struct Case {
        ArrowDirection side;
        ArrowsType kind;
        Size p;
        float rotation;
        Vec2 anchor;
        Vec2 at;
    };
    // The 6 * k is how far the pointer reaches into the panel. On top its anchor is the middle of
    // its base, so it stands at 140 - 6 * k. The turned pointers are anchored at their centre, and
    // a quarter turn lays the height along x, which is why the right side adds big.height / 2 to
    // 140. With k = 1.5 the bottom case gives 9 - 13.5 = -4.5. Kind 5 falls back to the small
    // pointer, and side 7 keeps a pointer that is neither turned nor moved from the origin.
    const std::vector<Case> cases = {
        {ArrowTop, ArrowsSmall, small, 0, Vec2(0.5f, 0.f), Vec2(70, 140 - 6 * k)},
        {ArrowRight, ArrowsBig, big, 90, Vec2(0.5f, 0.5f), Vec2(140 + big.height / 2 - 6 * k, 70)},
        {ArrowBottom, ArrowsSmall, small, 180, Vec2(0.5f, 0.5f), Vec2(70, 6 * k - small.height / 2)},
        {ArrowBottom, 5, small, 180, Vec2(0.5f, 0.5f), Vec2(70, 6 * k - small.height / 2)},
        {ArrowLeft, ArrowsBig, big, 270, Vec2(0.5f, 0.5f), Vec2(6 * k - big.height / 2, 70)},
        {7, ArrowsBig, big, 0, Vec2(0.5f, 0.5f), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side) + " kind " + std::to_string(c.kind));
        // The 70 is the pointer's place along its side, half of 140. It turns up as x for the top
        // and bottom cases and as y for the left and right ones.
        MenuBg* bubble = MenuBg::createMenuBg(Size(140, 140), c.kind, c.side, 70, kPanel, false);
        ASSERT_NE(bubble, nullptr);
        scene->addChild(bubble);
        GreySprite* arrow = bubble->getArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getParent(), bubble->getBody());
        // The frame's size times the node's scale is compared, so the expectation holds whatever
        // size the source picture has.
        EXPECT_FLOAT_EQ(arrow->getContentSize().width * arrow->getScaleX(), c.p.width);
        EXPECT_FLOAT_EQ(arrow->getContentSize().height * arrow->getScaleY(), c.p.height);
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation);
        EXPECT_EQ(arrow->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(arrow->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(arrow->getPositionY(), c.at.y);
        EXPECT_FALSE(arrow->isGray());
        // The pointer sticks out of the panel but does not enlarge the bubble, so callers can lay
        // it out by the size they asked for.
        EXPECT_EQ(bubble->getContentSize(), Size(140, 140));
    }
}

// The last argument of createMenuBg picks the blue style. Its pointer stays 64 x 36 and upright,
// although the big kind would otherwise be 54 x 32 times the scale and the left side would turn it
// by 270 degrees.
TEST_F(BubbleTest, BlueStyleIgnoresSideAndKindAndLiftsOnlyAtScaleOne) {
    for (const float scale : {1.f, kWidgetScale}) {
        // The scale has to be set before the bubble is made, because the pointer is read straight
        // after creation.
        useScale(scale);
        for (const ArrowDirection side : {ArrowTop, ArrowLeft}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " side " + std::to_string(side));
            MenuBg* bubble = MenuBg::createMenuBg(Size(140, 100), ArrowsBig, side, 50, kPanel, true);
            ASSERT_NE(bubble, nullptr);
            GreySprite* arrow = bubble->getArrow();
            ASSERT_NE(arrow, nullptr);
            // The blue frame is 32 x 20: stretched to exactly 64 x 36, unscaled.
            EXPECT_FLOAT_EQ(arrow->getScaleX(), 2.f);
            EXPECT_FLOAT_EQ(arrow->getScaleY(), 1.8f);
            EXPECT_FLOAT_EQ(arrow->getRotation(), 0.f);
            EXPECT_FLOAT_EQ(arrow->getPositionX(), 50);
            // The pointer hangs 10 below the panel's lower edge. At a scale of exactly 1 it is
            // raised by 2, to -8, and at the widget scale it is not.
            EXPECT_FLOAT_EQ(arrow->getPositionY(), scale == 1.f ? -10 + 2 : -10);
        }
    }
}

// Before addTouch the bubble's position is the panel's lower left corner; afterwards it is the
// panel's centre. A 140 x 100 panel therefore shifts by (-70, -50) while the position given stays
// (400, 300), so code that places a bubble has to know whether addTouch has run.
TEST_F(BubbleTest, AddTouchMovesThePanelFromLowerLeftCornerToCentre) {
    MenuBg* bubble = MenuBg::createMenuBg(Size(140, 100), ArrowsSmall, ArrowBottom, 70, kPanel, false);
    bubble->setPosition(400, 300);
    scene->addChild(bubble);
    EXPECT_EQ(world(bubble->getBody(), Vec2(0, 0)), Vec2(400, 300));
    bubble->addTouch();
    EXPECT_EQ(world(bubble->getBody(), Vec2(70, 50)), Vec2(400, 300));
}

TEST_F(BubbleTest, MissingPointerFrameLeavesABubbleWithoutPointer) {
    // The frame is taken away before the creation, which looks it up. A missing pointer picture
    // costs just the pointer, and getArrow then returns null, so users of it must check.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("background_triangle_icon_small.png");
    MenuBg* bubble = MenuBg::createMenuBg(Size(140, 100), ArrowsSmall, ArrowTop, 70, kPanel, false);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getArrow(), nullptr);
    EXPECT_NE(bubble->getBody(), nullptr);
}

// --- ProgressSprite -------------------------------------------------------------------

class ProgressBarTest : public WidgetTest {
protected:
    ProgressSprite* makeBar(ProgressOriginType origin) {
        // The rectangle's origin becomes the bar's position and its size the bar's content size.
        ProgressSprite* bar = ProgressSprite::createProgressSprite(engine::Rect(10, 20, 300, 40), origin,
                                                                   engine::Color3B(90, 170, 197), false);
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // pointer. The failure is recorded here and null is handed on, which is why callers assert
        // the result again.
        EXPECT_NE(bar, nullptr);
        if (bar != nullptr) scene->addChild(bar);
        return bar;
    }
    /** The fill's span along the track, in the track's space. */
    static std::pair<float, float> span(engine::LayerColor* fill) {
        // The bounding box is in the parent's space and includes position, anchor and scale, so
        // the tests do not depend on whether a fill is moved, resized or scaled.
        const engine::Rect box = fill->getBoundingBox();
        return {box.getMinX(), box.getMaxX()};
    }
};

TEST_F(ProgressBarTest, FillsFromEitherEnd) {
    struct Step {
        float progress;
        float add;
        float storedProgress, storedAdd;
        // Spans as shares of the track: (from, to) of the fill, then of the add fill.
        float fillFrom, fillTo, addFrom, addTo;
    };
    struct Case {
        ProgressOriginType origin;
        Step step;
    };
    const std::vector<Case> cases = {
        {ProgressOriginLeft, {1.5f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f}},
        {ProgressOriginLeft, {0.8f, 0.3f, 0.8f, 0.3f, 0.f, 0.8f, 0.8f, 1.1f}},  // past the track's end
        {ProgressOriginLeft, {0.4f, 1.7f, 0.4f, 1.f, 0.f, 0.4f, 0.4f, 1.4f}},
        {ProgressOriginLeft, {0.4f, -0.2f, 0.4f, 0.f, 0.f, 0.4f, 0.4f, 0.4f}},
        {ProgressOriginRight, {0.8f, 0.3f, 0.8f, 0.3f, 0.2f, 1.f, -0.1f, 0.2f}},
        {ProgressOriginRight, {1.5f, 0.5f, 1.f, 0.5f, 0.f, 1.f, -0.5f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + " progress " + std::to_string(c.step.progress) +
                     " add " + std::to_string(c.step.add));
        // A new bar for each case keeps the values stored by the case before out of the result.
        ProgressSprite* bar = makeBar(c.origin);
        ASSERT_NE(bar, nullptr);
        const float w = bar->getTrackWidth();
        // With a track of no width the span checks would compare zeros and could pass without
        // proving anything.
        ASSERT_GT(w, 0.f);
        EXPECT_EQ(bar->getMaterialLayer()->getContentSize().width, w);
        // Progress goes first, because setAddProgress places the add fill at the progress stored
        // at that moment.
        bar->setProgress(c.step.progress);
        bar->setAddProgress(c.step.add);
        EXPECT_FLOAT_EQ(bar->getProgress(), c.step.storedProgress);
        EXPECT_FLOAT_EQ(bar->getAddProgress(), c.step.storedAdd);
        const auto fill = span(bar->getProgressLayer());
        const auto add = span(bar->getAddProgressLayer());
        EXPECT_NEAR(fill.first, c.step.fillFrom * w, 1e-3);
        EXPECT_NEAR(fill.second, c.step.fillTo * w, 1e-3);
        EXPECT_NEAR(add.first, c.step.addFrom * w, 1e-3);
        EXPECT_NEAR(add.second, c.step.addTo * w, 1e-3);
        EXPECT_EQ(bar->getOriginType(), static_cast<float>(c.origin));
    }
}

// Progress has no lower bound: -0.25 is kept as it is, while a negative added share becomes 0.
// Moving the main fill does not carry the add fill along.
TEST_F(ProgressBarTest, NegativeProgressIsStoredAndTheAddFillKeepsItsPlaceUntilSetAgain) {
    ProgressSprite* bar = makeBar(ProgressOriginLeft);
    ASSERT_NE(bar, nullptr);
    const float w = bar->getTrackWidth();
    bar->setProgress(-0.25f);
    EXPECT_FLOAT_EQ(bar->getProgress(), -0.25f);

    bar->setProgress(0.5f);
    bar->setAddProgress(0.25f);
    bar->setProgress(0.75f);
    // The main fill now ends at 0.75, but the add fill still starts at 0.5, where it was put.
    // Giving the same 0.25 again moves it to 0.75, so setAddProgress must not return early for an
    // unchanged value.
    EXPECT_NEAR(span(bar->getAddProgressLayer()).first, 0.5f * w, 1e-3);
    bar->setAddProgress(0.25f);
    EXPECT_NEAR(span(bar->getAddProgressLayer()).first, 0.75f * w, 1e-3);
}

TEST_F(ProgressBarTest, BarSitsAtItsRectangleWithBothFillsInsideTheTrackAndTheirColours) {
    ProgressSprite* bar = makeBar(ProgressOriginLeft);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Vec2(10, 20));
    EXPECT_EQ(bar->getContentSize(), Size(300, 40));
    engine::LayerColor* track = bar->getMaterialLayer();
    EXPECT_EQ(bar->getProgressLayer()->getParent(), track);
    EXPECT_EQ(bar->getAddProgressLayer()->getParent(), track);
    EXPECT_EQ(bar->getProgressLayer()->getColor(), engine::Color3B(195, 230, 226));
    EXPECT_EQ(bar->getAddProgressLayer()->getColor(), engine::Color3B(126, 210, 34));
    // The add fill lies above the main fill.
    const auto& children = track->getChildren();
    // Gives the index in the child list, or the list's size for a node that is not in it. The
    // parent checks above rule out the second case for both fills.
    const auto at = [&](const engine::Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
    EXPECT_LT(at(bar->getProgressLayer()), at(bar->getAddProgressLayer()));
    bar->setPrgressColor(engine::Color3B(1, 2, 3));
    bar->setAddPrgressColor(engine::Color3B(4, 5, 6));
    // Both setters run before either colour is read, so a setter that also painted the other fill
    // would show up.
    EXPECT_EQ(bar->getProgressLayer()->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(bar->getAddProgressLayer()->getColor(), engine::Color3B(4, 5, 6));
}

TEST_F(ProgressBarTest, MissingFrameGivesNoBar) {
    // One missing end piece is enough for the factory to return null. This is stricter than the
    // bubble, which is still made without its pointer.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("item_background01_right.png");
    EXPECT_EQ(ProgressSprite::createProgressSprite(Size(300, 40), ProgressOriginLeft, engine::Color3B::WHITE, false),
              nullptr);
}

// --- TimeProgress ---------------------------------------------------------------------

TEST_F(ProgressBarTest, CountdownBarShowsItsShareInWholePercents) {
    // The share is cut to whole percents. Counting down takes the remaining time first and then
    // cuts: 2 of 3 leaves 1 of 3, which is 33, whereas 100 minus the cut 66 would give 34. A
    // current time beyond the maximum ends at 100 or, counting down, at 0, and a maximum of zero
    // or less gives 0 in both directions.
    struct Case {
        int current, maximum;
        bool countDown;
        float percent;
    };
    const std::vector<Case> cases = {
        {30, 120, true, 75},  {30, 120, false, 25}, {1, 3, false, 33},     {2, 3, true, 33},
        {200, 100, false, 100}, {200, 100, true, 0}, {30, 0, false, 0},    {30, -5, true, 0},
        {2000000000, 2100000000, false, 95},  // the times 100 would overflow an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.maximum) + (c.countDown ? " down" : " up"));
        TimeProgress* bar = TimeProgress::createTimeProgress(Size(200, 30), c.current, c.maximum, c.countDown);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->getBar(), nullptr);
        EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), c.percent);
        // The times are kept as given, not clamped: 200 of 100 still reads back as 200, and a
        // maximum of -5 stays -5.
        EXPECT_EQ(bar->getCurrrTime(), c.current);
        EXPECT_EQ(bar->getMaxTime(), c.maximum);
    }
}

TEST_F(ProgressBarTest, CountdownBarLayersAndTextAndAnUpdateWithoutText) {
    TimeProgress* bar = TimeProgress::createTimeProgress(Size(200, 30), 90, 120, true);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    engine::LoadingBar* fill = bar->getBar();
    EXPECT_TRUE(fill->isScale9Enabled());
    EXPECT_EQ(fill->getCapInsets(), engine::Rect(10, 0, 1, 17));  // the 21 x 17 frame's middle column
    EXPECT_EQ(fill->getContentSize(), Size(200, 30));
    // Half of 200 x 30, the middle of the bar.
    EXPECT_EQ(fill->getPosition(), Vec2(100, 15));
    EXPECT_EQ(fill->getColor(), engine::Color3B(126, 210, 34));
    engine::Label* text = bar->getTimeLabel();
    ASSERT_NE(text, nullptr);
    // A copy is taken because the label's text is compared with it after the updates.
    const std::string first = text->getString();
    EXPECT_EQ(first, UiUtil::timeStringFromSecond(90, 1));
    // The text is checked against the same formatter the bar is expected to follow, so this line
    // rules out both being empty.
    EXPECT_FALSE(first.empty());

    // With false as the third argument the fill moves to 60 of 120, but the text keeps the
    // creation's value. Without that argument, as in the next call, the text follows too.
    bar->updateProgress(60, 120, false);
    EXPECT_FLOAT_EQ(fill->getPercent(), 50);
    EXPECT_EQ(text->getString(), first);
    bar->updateProgress(3600, 7200);
    EXPECT_FLOAT_EQ(fill->getPercent(), 50);
    EXPECT_EQ(text->getString(), UiUtil::timeStringFromSecond(3600, 1));
    EXPECT_NE(text->getString(), first);
    EXPECT_EQ(bar->getCurrrTime(), 90);  // the times of the creation stay
    EXPECT_EQ(bar->getMaxTime(), 120);
}

}  // namespace
}  // namespace ui_test
