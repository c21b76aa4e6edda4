// ScrollViewMap tests: the 50-point pan circle, the glide and its bounds, zoom range and pinch anchor, the spring-back, the freezes, a third finger and the single listener.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "UI/BaseWindow.h"
#include "UI/ScrollViewMap.h"
#include "UI/WindowManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/ui/WindowFixture.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::Vec2;

/** Counts the press events that reach the view's own handler. */
class CountingMap : public ScrollViewMap {
public:
    // Ownership passes to the autorelease pool, so a test must add the returned map to the scene
    // before the pool drains or the pointer dangles. The null container means the view has no map
    // node handed in, unlike the fixture's view.
    static CountingMap* create(const Size& size) {
        auto* map = new CountingMap();
        map->initWithViewSize(size, nullptr);
        map->autorelease();
        return map;
    }
    // Counts first and then forwards, so the real press handling still runs and a subclassed map
    // behaves like a plain one.
    void onTouchesBegan(const std::vector<engine::Touch*>& t, engine::Event* e) override {
        ++began;
        ScrollViewMap::onTouchesBegan(t, e);
    }
    // Forwarding matters here: without the base call the tween would be recorded but the zoom
    // would not change, and the spring-back test checks both.
    void updateTweenAction(float value, const std::string& key) override {
        keys.push_back(key);
        ScrollViewMap::updateTweenAction(value, key);
    }
    int began = 0;
    // One entry per tween update, in the order they arrive, repeats included.
    std::vector<std::string> keys;
};

// A 2048 × 1536 map behind a 1024 × 768 screen: fit 0.5, zoom range [0.75, 2.5], no bounce.
class ScrollViewMapTest : public WindowKitTest {
protected:
    // The zoom limits are set before the zoom itself, because the request for 0.6 has to meet the
    // 0.75 minimum. At 0.75 the map measures 1536 × 1152, so offsets run from (-512, -384) to (0,
    // 0), and the starting offset (-256, -192) is the exact middle, with room to pan either way on
    // both axes.
    void SetUp() override {
        WindowKitTest::SetUp();
        map = engine::Node::create();
        map->setContentSize(Size(2048, 1536));
        view = ScrollViewMap::create(Size(1024, 768), map);
        const float fit = std::max(1024.f / 2048, 768.f / 1536);
        view->setMinZoomScale(1.5f * fit);
        view->setMaxZoomScale(5.f * fit);
        view->setBounce(false);
        view->setZoomScale(1.2f * fit);  // raised to the minimum
        view->setContentOffset(Vec2(-256, -192), false);
        view->setTouchEnabled(true);
        scene->addChild(view);
    }
    // The scale factor is a shared singleton, and the spring-back cases set it to 2. Restoring 1
    // here keeps that value out of later tests, even when an assertion ends a test early.
    void TearDown() override {
        ScaleFactor::getInstance()->scale = 1.f;
        WindowKitTest::TearDown();
    }

    /** Two fingers pressed about (500, 400), 200 apart, then spread to `apart`. */
    void pinch(float apart) {
        touches.downMany({{0, Vec2(400, 400)}, {1, Vec2(600, 400)}});
        // The zoom changes by apart / 200, so pinch(400) doubles it. Both fingers are still down
        // on return; the caller lifts ids 0 and 1.
        touches.moveMany({{0, Vec2(500 - apart / 2, 400)}, {1, Vec2(500 + apart / 2, 400)}});
    }

    engine::Node* map = nullptr;
    ScrollViewMap* view = nullptr;
};

TEST_F(ScrollViewMapTest, TheRangeIsFitTimesOneAndAHalfToFive) {
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.75f);
    for (const auto& [asked, got] : std::vector<std::pair<float, float>>{{0.1f, 0.75f}, {1.f, 1.f}, {10.f, 2.5f}}) {
        view->setZoomScale(asked);
        EXPECT_FLOAT_EQ(view->getZoomScale(), got) << asked;
    }
    view->setZoomScale(0.75f);
    // Asks for 0.75 × 10 = 7.5, so the upper limit has to hold during the gesture and not just in
    // the setter.
    pinch(2000);  // ten times apart
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.5f);
    // Now the fingers are 2 points apart, which asks for far less than the minimum. The same
    // gesture must run into the lower limit without being restarted.
    touches.moveMany({{0, Vec2(499, 400)}, {1, Vec2(501, 400)}});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.75f);
    touches.upMany({{0, Vec2(499, 400)}, {1, Vec2(501, 400)}});
}

TEST_F(ScrollViewMapTest, AWobbleOfFiftyPointsDoesNotPanButFiftyOneDoes) {
    // The map's owner listens too, and the camera never takes a touch from it.
    auto* owner = engine::Layer::create();
    // Order -1 places the owner behind the view, so the view is offered the touches first. If the
    // view swallowed them, the owner would hear nothing.
    scene->addChild(owner, -1);
    std::vector<std::string> heard;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<engine::Touch*>&, engine::Event*) { heard.push_back("began"); };
    listener->onTouchesEnded = [&](const std::vector<engine::Touch*>&, engine::Event*) { heard.push_back("ended"); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);

    const int id = touches.down(Vec2(500, 400));
    touches.move(id, Vec2(530, 440));  // exactly 50 away
    EXPECT_EQ(view->getContentOffset(), Vec2(-256, -192));
    touches.move(id, Vec2(500, 451));  // 51 away: the map follows this step only
    // The pan is the step from (530, 440) to (500, 451), that is (-30, +11). The earlier (30, 40)
    // inside the circle is dropped rather than caught up, which would have given (0, +51).
    EXPECT_EQ(view->getContentOffset(), Vec2(-256 - 30, -192 + 11));
    touches.up(id);
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollViewMapTest, AFingerThatMovedGlidesEvenInsideTheCircleAndAStillOneDoesNot) {
    touches.tap(Vec2(500, 400), 3, frames());
    frames().run(5);
    EXPECT_FALSE(view->isGliding());
    EXPECT_EQ(view->getContentOffset(), Vec2(-256, -192));

    const int id = touches.down(Vec2(500, 400));
    touches.move(id, Vec2(530, 400));  // inside the circle: no pan, but the step is kept
    touches.up(id);
    ASSERT_EQ(view->getContentOffset(), Vec2(-256, -192));
    std::vector<float> steps;
    float last = view->getContentOffset().x;
    // The first frame runs whatever isGliding() says, and the cap of 100 ends the loop if the
    // glide never stops. At a ratio of 0.82 the steps add up to less than 30 / 0.18, about 167
    // points, so the glide cannot reach the bound 256 points away and be cut short.
    for (int i = 0; i < 100 && (i == 0 || view->isGliding()); ++i) {
        frames().step();
        steps.push_back(view->getContentOffset().x - last);
        last = view->getContentOffset().x;
    }
    ASSERT_GT(steps.size(), 5u);
    // The first frame repeats the finger's last step undamped; damping starts with the second, so
    // the steps run 30, 24.6, 20.2 and so on.
    EXPECT_FLOAT_EQ(steps[0], 30);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i], steps[i - 1] * 0.82f, 1e-3) << "frame " << i;
    EXPECT_FALSE(view->isGliding());
    // The glide ends once the next step would be 0.95 points or less. From 30 the 18th step is
    // about 1.03, and the one after it would be 0.84, so it is never taken.
    EXPECT_LE(steps.back() * 0.82f, 0.95f);
    EXPECT_GT(steps[steps.size() - 2] * 0.82f, 0.95f);
}

TEST_F(ScrollViewMapTest, AFlingAlongAnyOfTheFourBoundsStopsInItsFirstFrame) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 fling;  // finger travel, inside the pan circle
    };
    // Lowest offsets at zoom 0.75: 1024 - 1536 = -512 and 768 - 1152 = -384. The highest are 0 on
    // both axes.
    const Vec2 lo(1024 - 2048 * 0.75f, 768 - 1536 * 0.75f);
    const std::vector<Case> cases = {
        {"left edge, upwards", Vec2(0, -192), Vec2(0, 30)},
        {"right edge, downwards", Vec2(lo.x, -192), Vec2(0, -30)},
        {"bottom edge, sideways", Vec2(-256, 0), Vec2(30, 0)},
        {"top edge, sideways", Vec2(-256, lo.y), Vec2(-30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentOffset(c.start, false);
        const int id = touches.down(Vec2(500, 400));
        touches.move(id, Vec2(500, 400) + c.fling);
        touches.up(id);
        ASSERT_TRUE(view->isGliding());
        // The whole fling step is applied and then the glide ends, although the axis it moves
        // along still has room. From the left edge the offset goes from (0, -192) to (0, -162);
        // resting on a bound of the other axis is enough to stop it.
        frames().step();
        EXPECT_FALSE(view->isGliding());
        EXPECT_EQ(view->getContentOffset(), c.start + c.fling);
        frames().run(10);
        EXPECT_EQ(view->getContentOffset(), c.start + c.fling);
    }
}

TEST_F(ScrollViewMapTest, ThePointBetweenTheFingersStaysUnderThem) {
    const Vec2 mid(500, 400);
    // Must be taken before the pinch, since the conversion depends on the current zoom and offset.
    const Vec2 mapPoint = map->convertToNodeSpace(mid);
    pinch(400);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    // Keeping the point in place needs an offset of about (-1012, -784), well inside the bounds at
    // zoom 1.5, so clamping cannot disturb the result.
    const Vec2 now = map->convertToWorldSpace(mapPoint);
    EXPECT_NEAR(now.x, mid.x, 1e-3);
    EXPECT_NEAR(now.y, mid.y, 1e-3);
    touches.upMany({{0, Vec2(300, 400)}, {1, Vec2(700, 400)}});
}

TEST_F(ScrollViewMapTest, APinchReleasedAboveTheCeilingTweensBackAboutTheCentre) {
    struct Case {
        float scale;  // the screen scale
        float zoom;   // at the release
        float after;
    };
    const std::vector<Case> cases = {
        {1, 2.5f, 2.2f},   // ceiling 2.5 − 0.3
        {1, 2.2f, 2.2f},   // at the ceiling: stays
        {1, 2.0f, 2.0f},
        {2, 2.0f, 1.9f},   // ceiling 2.5 − 0.6
    };
    const Vec2 centre(512, 384);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " / " + std::to_string(c.zoom));
        ScaleFactor::getInstance()->scale = c.scale;
        view->setZoomScale(c.zoom);
        touches.downMany({{0, Vec2(300, 300)}, {1, Vec2(700, 500)}});
        // The fingers lift without having moved, so the zoom at the release is exactly the one set
        // above, and only the release can start the tween.
        touches.upMany({{0, Vec2(300, 300)}, {1, Vec2(700, 500)}});
        // The anchor is the screen centre, not the fingers' midpoint (500, 400). It is read before
        // the first tween frame.
        const Vec2 mapPoint = map->convertToNodeSpace(centre);
        frames().runFor(0.2);
        // From 2.5 to 2.2 the halfway value is 2.35. In the cases that stay put, both ends are
        // equal and the average is the zoom itself.
        EXPECT_NEAR(view->getZoomScale(), (c.zoom + c.after) / 2, 1e-4);  // linear, halfway
        frames().runFor(0.2);
        EXPECT_FLOAT_EQ(view->getZoomScale(), c.after);
        const Vec2 now = map->convertToWorldSpace(mapPoint);
        EXPECT_NEAR(now.x, centre.x, 1e-2);
        EXPECT_NEAR(now.y, centre.y, 1e-2);
        frames().run(5);
        EXPECT_FLOAT_EQ(view->getZoomScale(), c.after);
    }
}

TEST_F(ScrollViewMapTest, AnOpenWindowOrTheMoveBuildFlagFreezesTheCameraButKeepsTracking) {
    for (const bool byWindow : {true, false}) {
        SCOPED_TRACE(byWindow ? "window" : "move build");
        engine::Node* root = nullptr;
        if (byWindow) {
            BaseWindow* w = BaseWindow::create(DataDef::normalDialog);
            w->addAtSceneCenter(false, false);
            root = w->getParent();
            root->setVisible(false);  // so its blank menu leaves the touches to the map
            ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1);
        } else {
            view->setMoveBuild(true);
        }
        const int a = touches.down(Vec2(500, 400));
        EXPECT_EQ(view->getTrackedTouchCount(), 1);
        touches.move(a, Vec2(620, 400));
        EXPECT_EQ(view->getContentOffset(), Vec2(-256, -192));
        const int b = touches.down(Vec2(700, 400));
        EXPECT_EQ(view->getTrackedTouchCount(), 2);
        // The fingers go from 80 to 600 points apart, which would change the zoom plainly if the
        // freeze let it through.
        touches.moveMany({{a, Vec2(300, 400)}, {b, Vec2(900, 400)}});
        EXPECT_FLOAT_EQ(view->getZoomScale(), 0.75f);
        touches.up(a);
        EXPECT_EQ(view->getTrackedTouchCount(), 1);
        touches.up(b);
        EXPECT_EQ(view->getTrackedTouchCount(), 0);
        frames().run(3);
        EXPECT_FALSE(view->isGliding());
        if (root != nullptr) {
            // The window has to be gone and its count back at 0 before the next round, or the
            // move-build case would be frozen by the window instead of its own flag.
            root->removeFromParent();
            frames().step();
        }
        view->setMoveBuild(false);
        ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    }
    // With both freezes lifted, a 60-point move pans by its full length, so no state from the
    // frozen gestures lingers.
    const int id = touches.down(Vec2(500, 400));
    touches.move(id, Vec2(500, 460));
    EXPECT_EQ(view->getContentOffset(), Vec2(-256, -192 + 60));
    touches.up(id);
}

TEST_F(ScrollViewMapTest, AThirdFingerAbandonsTheGesture) {
    pinch(300);
    const float zoom = view->getZoomScale();
    // Tracking drops to 0 rather than 3, so the two pinching fingers are ignored from here on
    // although they are still down.
    touches.down(Vec2(100, 100), 2);
    EXPECT_EQ(view->getTrackedTouchCount(), 0);
    touches.moveMany({{0, Vec2(100, 400)}, {1, Vec2(900, 400)}});
    EXPECT_FLOAT_EQ(view->getZoomScale(), zoom);
    const Vec2 offset = view->getContentOffset();
    // A new press starts an ordinary one-finger drag without waiting for the three abandoned
    // fingers to lift.
    const int fresh = touches.down(Vec2(500, 300));
    EXPECT_EQ(view->getTrackedTouchCount(), 1);
    EXPECT_TRUE(view->isDragging());
    touches.move(fresh, Vec2(500, 360));
    EXPECT_EQ(view->getContentOffset(), offset + Vec2(0, 60));
    touches.upMany({{0, Vec2(100, 400)}, {1, Vec2(900, 400)}, {2, Vec2(100, 100)}, {fresh, Vec2(500, 360)}});
}

TEST_F(ScrollViewMapTest, EnablingTouchesTwiceLeavesOneListener) {
    CountingMap* counting = CountingMap::create(Size(1024, 768));
    scene->addChild(counting);
    // Counted before the two calls and expected unchanged after them, so the view's listener is
    // already registered at this point.
    const std::size_t listeners = engine::Director::getInstance()->getEventDispatcher()->getListenerCount();
    counting->setTouchEnabled(true);
    counting->setTouchEnabled(true);
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->getListenerCount(), listeners);
    touches.tap(Vec2(500, 400));
    // A second listener would deliver the same tap twice and make this 2.
    EXPECT_EQ(counting->began, 1);
    counting->setTouchEnabled(false);
    touches.tap(Vec2(500, 400));
    EXPECT_EQ(counting->began, 1);
}

TEST_F(ScrollViewMapTest, TheSpringBackIsAZoomScaleTween) {
    CountingMap* counting = CountingMap::create(Size(1024, 768));
    counting->setContentSize(Size(2048, 1536));
    counting->setMaxZoomScale(2.5f);
    counting->setZoomScale(2.5f);
    scene->addChild(counting);
    touches.downMany({{0, Vec2(300, 300)}, {1, Vec2(700, 500)}});
    touches.upMany({{0, Vec2(300, 300)}, {1, Vec2(700, 500)}});
    frames().runFor(0.4);
    EXPECT_FLOAT_EQ(counting->getZoomScale(), 2.2f);
    // Without this check the comparison below would also pass with no tween at all, as 0 equals 0.
    ASSERT_FALSE(counting->keys.empty());
    EXPECT_EQ(std::count(counting->keys.begin(), counting->keys.end(), "zoomScale"),
              static_cast<std::ptrdiff_t>(counting->keys.size()));
}

TEST_F(ScrollViewMapTest, StrayMovesAndCancelsLeaveTheCameraUsable) {
    // This touch never went through a press, so the handlers meet an id they do not track, along
    // with a null event.
    engine::Touch stray;
    stray.setTouchInfo(9, Vec2(500, 400), Vec2(500, 400));
    view->onTouchesMoved({&stray}, nullptr);
    view->onTouchesCancelled({&stray}, nullptr);
    view->onTouchesEnded({&stray}, nullptr);
    EXPECT_EQ(view->getTrackedTouchCount(), 0);
    EXPECT_EQ(view->getContentOffset(), Vec2(-256, -192));
    // Two fingers pressed on one point give no ratio: the zoom stays finite.
    touches.downMany({{0, Vec2(500, 400)}, {1, Vec2(500, 400)}});
    // The starting distance is 0, so a ratio would divide by zero; the zoom has to keep its old
    // value instead.
    touches.moveMany({{0, Vec2(400, 400)}, {1, Vec2(600, 400)}});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.75f);
    touches.upMany({{0, Vec2(400, 400)}, {1, Vec2(600, 400)}});
    const int id = touches.down(Vec2(500, 400));
    touches.move(id, Vec2(560, 400));
    EXPECT_EQ(view->getContentOffset(), Vec2(-256 + 60, -192));
    touches.up(id);
}

}  // namespace
}  // namespace ui_test
