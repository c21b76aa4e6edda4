// ScrollViewPet tests: the drag thresholds at two screen scales, settling, stopScroll, declined presses, cancel, the view rectangle, nested clipping and the shared bounds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "UI/ScrollClip.h"
#include "UI/ScrollViewPet.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "support/harness/Touches.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

class ScrollViewPetTest : public UiTest {
protected:
    void TearDown() override {
        ScaleFactor::getInstance()->scale = 1.f;
        UiTest::TearDown();
    }

    /** A view of 400 × 300 at (100, 100) on the scene over a container of `content`. */
    ScrollViewPet* addView(int direction, const Size& content) {
        ScrollViewPet* view = ScrollViewPet::create(Size(400, 300), nullptr);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setPosition(100, 100);
        scene()->addChild(view);
        return view;
    }
    float offsetY(const ScrollViewPet* v) const { return v->getContentOffset().y; }

    engine::test::Touches touches;
};

// Press at (300, 250), then each move a finger y relative to the press, no frame in between.
TEST_F(ScrollViewPetTest, DragThresholdsAtScreenScaleOneAndTwo) {
    struct Case {
        const char* name;
        std::vector<float> moves;  // in units of the drag threshold's 20·s, plus points
        std::vector<float> extra;  // points added to each move
        float expectedShift;       // in points, for the whole sequence
        bool movedBeyond;
        bool touchMoved;
    };
    for (const float scale : {1.f, 2.f}) {
        ScaleFactor::getInstance()->scale = scale;
        const float threshold = 20.f * scale;
        const std::vector<Case> cases = {
            // 6 points is below the first-move test (7 points at 160 DPI and a GL scale of 1).
            {"below the first-move test", {0}, {-6}, 0, false, false},
            // Armed at 8 points, then a drift that stays 1 point inside the threshold.
            {"drift after arming", {0, 1}, {-8, 1}, 0, false, true},
            // Beyond the threshold at once: the first accepted move only arms the drag.
            {"first accepted move", {1}, {-10}, 0, true, true},
            // Armed at 8, then 5 past the threshold: the content follows the second move only.
            {"drag past the threshold", {0, 1}, {-8, -5}, -(threshold + 5 - 8), true, true},
            // Armed, past the threshold and back inside the circle: the content stays where it was left.
            {"back inside the circle", {0, 1, 0}, {-8, -5, -10}, -(threshold + 5 - 8), true, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
            const int id = touches.down(Vec2(300, 250));
            for (size_t i = 0; i < c.moves.size(); ++i) {
                touches.move(id, Vec2(300, 250 - c.moves[i] * threshold + c.extra[i]));
            }
            EXPECT_FLOAT_EQ(offsetY(view), c.expectedShift);
            EXPECT_EQ(view->getMovedBeyond(), c.movedBeyond);
            EXPECT_EQ(view->isTouchMoved(), c.touchMoved);
            touches.up(id);
            EXPECT_FALSE(view->isDragging());
            EXPECT_EQ(view->getMovedBeyond(), c.movedBeyond);  // kept until the next press
            view->removeFromParent();
        }
    }
}

// 7/160 inch: points × the view's scale / the density.
TEST_F(ScrollViewPetTest, TheFirstMoveTestIsAFixedDistanceOnTheGlass) {
    struct Case {
        int dpi;
        float frameScale;  // frame size over the 1024 × 768 design size
        float stays, arms;  // finger travel in points
    };
    const std::vector<Case> cases = {{160, 1, 6, 7}, {320, 1, 13, 14}, {160, 2, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, view scale " + std::to_string(c.frameScale));
        engine::Device::setDPI(c.dpi);
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(1024 * c.frameScale, 768 * c.frameScale);
        ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
        const int id = touches.down(Vec2(300, 250));
        touches.move(id, Vec2(300, 250 - c.stays));
        EXPECT_FALSE(view->isTouchMoved());
        touches.move(id, Vec2(300, 250 - c.arms));
        EXPECT_TRUE(view->isTouchMoved());
        touches.up(id);
        view->removeFromParent();
    }
    engine::Device::reset();
}

TEST_F(ScrollViewPetTest, AnAnimatedOffsetIsReportedEveryFrameUntilADragStarts) {
    struct Counter : ScrollViewPetDelegate {
        int heard = 0;
        void scrollViewDidScroll(ScrollViewPet*) override { ++heard; }
    } counter;
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionBoth, Size(800, 1200));
    view->setDelegate(&counter);
    view->setContentOffset(Vec2(-30, -60), true);
    frames().runFor(0.15);
    frames().run(3);
    EXPECT_EQ(view->getContentOffset(), Vec2(-30, -60));
    EXPECT_GE(counter.heard, 5);  // each frame of the move, then once at its end
    const int whole = counter.heard;
    frames().run(3);
    EXPECT_EQ(counter.heard, whole);

    counter.heard = 0;
    view->setContentOffset(Vec2(0, 0), true);
    frames().step();
    const int id = touches.down(Vec2(300, 250));
    frames().run(3);
    const int duringDrag = counter.heard;
    frames().runFor(0.15);
    EXPECT_EQ(counter.heard, duringDrag + 1);  // only the report at the end of the move
    touches.up(id);
}

TEST_F(ScrollViewPetTest, AListPulledPastItsTopSpringsBackByATwelfthPerFrame) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    frames().step();
    view->setContentOffset(Vec2(0, -960), false);  // its top 60 below the view's top
    const float rest = 300 - 1200;
    std::vector<float> positions{offsetY(view)};
    for (int i = 0; i < 200 && (positions.size() < 2 || positions.back() != positions[positions.size() - 2]); ++i) {
        frames().step();
        positions.push_back(offsetY(view));
    }
    ASSERT_GT(positions.size(), 20u);
    for (size_t i = 1; i + 1 < positions.size(); ++i) {
        const float remaining = rest - positions[i - 1];
        EXPECT_NEAR(positions[i] - positions[i - 1], remaining / 12, 1e-3) << "frame " << i;
    }
    // It stops once a step would be under 0.025 points, and then stays.
    const float left = rest - positions.back();
    EXPECT_LT(left / 12, 0.025f);
    EXPECT_GE((rest - positions[positions.size() - 3]) / 12, 0.025f);
    frames().run(10);
    EXPECT_FLOAT_EQ(offsetY(view), positions.back());
}

TEST_F(ScrollViewPetTest, AFlingDecaysByThreePercentPerFrameAndStopsUnderPointEight) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 6000));
    view->setContentOffset(Vec2(0, -3000), false);
    const int id = touches.down(Vec2(300, 250));
    frames().step();
    touches.move(id, Vec2(300, 242));  // arms
    frames().step();
    touches.move(id, Vec2(300, 150));  // 100 from the press: the content follows by 92
    frames().step();
    touches.up(id);
    const float v0 = view->getVelocity();
    EXPECT_FLOAT_EQ(v0, -92 * 0.5f);
    std::vector<float> steps;
    float last = offsetY(view);
    for (int i = 0; i < 500; ++i) {
        frames().step();
        const float now = offsetY(view);
        if (now == last) break;
        steps.push_back(now - last);
        last = now;
    }
    ASSERT_GT(steps.size(), 10u);
    EXPECT_NEAR(steps[0], v0 * 0.97f, 1e-3);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i], steps[i - 1] * 0.97f, 1e-3) << "frame " << i;
    EXPECT_GE(-steps.back(), 0.8f);
    EXPECT_LT(-steps.back() * 0.97f, 0.8f);
    EXPECT_FLOAT_EQ(view->getVelocity(), 0.f);
}

TEST_F(ScrollViewPetTest, StopScrollRestsAtTheStartUntilTheNextRelease) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 6000));
    view->setContentOffset(Vec2(0, -3000), false);
    const int id = touches.down(Vec2(300, 250));
    frames().step();
    touches.move(id, Vec2(300, 242));
    frames().step();
    touches.move(id, Vec2(300, 150));
    frames().step();
    touches.up(id);
    frames().run(3);  // gliding
    view->stopScroll();
    EXPECT_FLOAT_EQ(offsetY(view), 300 - 6000);
    frames().run(30);
    EXPECT_FLOAT_EQ(offsetY(view), 300 - 6000);
    EXPECT_TRUE(view->isDragging());
    touches.tap(Vec2(300, 250));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewPetTest, ABothWaysViewNeverSettles) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionBoth, Size(800, 1200));
    view->setContentOffset(Vec2(50, 60), false);
    frames().run(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(50, 60));
}

TEST_F(ScrollViewPetTest, DeclinedPresses) {
    struct Case {
        const char* name;
        int fingersBefore;   // pressed inside, one frame apart, before the probe
        bool armFirst;       // the first finger passes the first-move test before the probe
        Vec2 probe;
        int trackedAfter;
    };
    const std::vector<Case> cases = {
        {"outside the view rectangle", 0, false, Vec2(90, 250), 0},
        {"just inside its corner", 0, false, Vec2(100, 100), 1},
        {"a fourth finger while three are tracked", 3, false, Vec2(300, 250), 3},
        {"a second finger after the first-move test", 1, true, Vec2(320, 250), 1},
        {"a second finger before it", 1, false, Vec2(320, 250), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::Touches fingers;
        ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
        std::vector<int> ids;
        for (int i = 0; i < c.fingersBefore; ++i) ids.push_back(fingers.down(Vec2(200 + 20.f * i, 200)));
        if (c.armFirst) fingers.move(ids[0], Vec2(200, 190));
        ids.push_back(fingers.down(c.probe));
        EXPECT_EQ(view->getTrackedTouchCount(), c.trackedAfter);
        for (const int id : ids) fingers.up(id);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewPetTest, ASecondFingerStopsTheDragWithoutZooming) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    const int a = touches.down(Vec2(200, 250));
    const int b = touches.down(Vec2(300, 250));
    EXPECT_FALSE(view->isDragging());
    touches.move(a, Vec2(150, 100));
    touches.move(b, Vec2(350, 120));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 1.f);
    touches.up(a);
    touches.up(b);
}

TEST_F(ScrollViewPetTest, TheEnabledFlagDeclinesEveryPressButKeepsTheListener) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    view->setMEnabled(false);
    EXPECT_TRUE(view->isTouchEnabled());
    touches.tap(Vec2(300, 250));
    EXPECT_EQ(view->getTrackedTouchCount(), 0);
    const int id = touches.down(Vec2(300, 250));
    EXPECT_EQ(view->getTrackedTouchCount(), 0);
    EXPECT_FALSE(view->isDragging());
    touches.up(id);
    view->setMEnabled(true);
    const int again = touches.down(Vec2(300, 250));
    EXPECT_EQ(view->getTrackedTouchCount(), 1);
    touches.up(again);

    view->setTouchEnabled(false, false);
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_FALSE(view->getMEnabled());
}

TEST_F(ScrollViewPetTest, ASwallowingViewKeepsItsTouchesFromTheNodesBelow) {
    auto* below = engine::Layer::create();
    scene()->addChild(below, -1);
    int heard = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++heard > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    touches.tap(Vec2(300, 250));
    EXPECT_EQ(heard, 1);
    view->setTouchEnabled(true, true);
    touches.tap(Vec2(300, 250));
    EXPECT_EQ(heard, 1);
    touches.tap(Vec2(50, 50));  // outside the view: not claimed, so not swallowed
    EXPECT_EQ(heard, 2);
}

// A cancel after the drag was armed must not leave the view declining every press.
TEST_F(ScrollViewPetTest, ACancelledDragLeavesDraggingSetButTheNextPressIsClaimed) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    view->setContentOffset(Vec2(0, -960), false);  // pulled 60 past its top
    const int id = touches.down(Vec2(300, 250));
    touches.move(id, Vec2(300, 240));
    ASSERT_TRUE(view->isTouchMoved());
    touches.cancel(id);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getTrackedTouchCount(), 0);
    frames().run(10);
    EXPECT_FLOAT_EQ(offsetY(view), -960);  // no spring-back while dragging is still set

    const int next = touches.down(Vec2(300, 250));
    EXPECT_EQ(view->getTrackedTouchCount(), 1);
    touches.move(next, Vec2(300, 240));
    touches.move(next, Vec2(300, 200));
    EXPECT_FLOAT_EQ(offsetY(view), -960 - 40 * 0.35f);  // damped beyond the edge
    touches.up(next);
    EXPECT_FALSE(view->isDragging());
    frames().run(120);
    EXPECT_NEAR(offsetY(view), -900, 0.3);
}

TEST_F(ScrollViewPetTest, OutOfOrderTouchesLeaveTheViewUsable) {
    ScrollViewPet* view = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    view->onTouchCancelled(nullptr, nullptr);
    view->onTouchMoved(nullptr, nullptr);
    view->onTouchEnded(nullptr, nullptr);
    const int id = touches.down(Vec2(300, 250));
    EXPECT_EQ(view->getTrackedTouchCount(), 1);
    touches.up(id);
}

TEST_F(ScrollViewPetTest, ViewRectUnderAMirroredParentHasAPositiveWidth) {
    auto* parent = engine::Node::create();
    parent->setPosition(500, 100);
    parent->setScaleX(-1);
    scene()->addChild(parent);
    ScrollViewPet* view = ScrollViewPet::create(Size(200, 100), nullptr);
    view->setPosition(50, 20);
    parent->addChild(view);
    // The view's (0, 0) lands at x = 450 and its width runs to the left.
    EXPECT_EQ(view->getViewRect(), Rect(250, 120, 200, 100));
    parent->setScale(-2, 0.5f);
    EXPECT_EQ(view->getViewRect(), Rect(500 - 100 - 400, 110, 400, 50));
}

TEST_F(ScrollViewPetTest, NestedViewsClipToTheIntersectionAndRestoreTheOuterRectangle) {
    ScrollViewPet* outer = addView(ScrollViewPet::kDirectionVertical, Size(400, 1200));
    ScrollViewPet* overlapping = ScrollViewPet::create(Size(200, 100), nullptr);
    overlapping->setPosition(300, 250);  // world (400, 350) to (600, 450)
    outer->addChild(overlapping);
    ScrollViewPet* apart = ScrollViewPet::create(Size(50, 50), nullptr);
    apart->setPosition(450, 0);  // world (550, 100): right of the outer view
    outer->addChild(apart);
    frames().step();
    using Entry = engine::Renderer::ScissorEntry;
    std::vector<std::string> log;
    for (const Entry& e : engine::Director::getInstance()->getRenderer().scissorLog()) {
        const char* who = e.node == outer ? "outer" : e.node == overlapping ? "inner" : e.node == apart ? "apart" : "?";
        std::string line = std::string(who) + " " + std::string(e.op);
        if (e.op == "set") {
            line += " " + std::to_string(int(e.rect.origin.x)) + "," + std::to_string(int(e.rect.origin.y)) + "," +
                    std::to_string(int(e.rect.size.width)) + "," + std::to_string(int(e.rect.size.height));
        }
        log.push_back(line);
    }
    const std::vector<std::string> expected = {
        "outer enable", "outer set 100,100,400,300", "inner set 400,350,100,50", "inner set 100,100,400,300",
        "outer disable",
    };
    EXPECT_EQ(log, expected);
}

// Both scroll views rely on these for which axis is held or damped; a bound itself is inside.
TEST(ScrollClipBounds, EachAxisIsClampedAndDampedOnlyWhenChosen) {
    const Vec2 lo(-100, -50);
    const Vec2 hi(0, 0);
    struct Row {
        Vec2 position;
        bool alongX;
        bool alongY;
        Vec2 clamped;
        Vec2 damped;  // of a move of (10, 10)
    } rows[] = {
        {Vec2(20, -60), true, true, Vec2(0, -50), Vec2(3.5f, 3.5f)},
        {Vec2(20, -60), true, false, Vec2(0, -60), Vec2(3.5f, 10)},
        {Vec2(20, -60), false, true, Vec2(20, -50), Vec2(10, 3.5f)},
        {Vec2(20, -60), false, false, Vec2(20, -60), Vec2(10, 10)},
        {Vec2(-100, 0), true, true, Vec2(-100, 0), Vec2(10, 10)},
        {Vec2(-50, -25), true, true, Vec2(-50, -25), Vec2(10, 10)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ScrollClip::clampOffset(r.position, lo, hi, r.alongX, r.alongY), r.clamped) << r.alongX << r.alongY;
        const Vec2 damped = ScrollClip::dampPastEdges(Vec2(10, 10), r.position, lo, hi, r.alongX, r.alongY);
        EXPECT_FLOAT_EQ(damped.x, r.damped.x) << r.position.x << "," << r.position.y;
        EXPECT_FLOAT_EQ(damped.y, r.damped.y) << r.position.x << "," << r.position.y;
    }
}

}  // namespace
}  // namespace ui_test
