// Director frame step, scene switching, end(), autorelease at frame end, view and scissor log.
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Counts destroyed Mortal nodes. It is global because a destructor cannot reach the test fixture,
// and SetUp sets it back to 0 so that tests do not see each other's deaths.
int g_deaths = 0;

struct Mortal : Node {
    ~Mortal() override { ++g_deaths; }
    // The returned node has one reference, which belongs to the pool. A caller that wants it past
    // the frame end must retain it or add it to a parent.
    static Mortal* make() {
        auto* m = new Mortal();
        m->autorelease();
        return m;
    }
};

class DirectorTest : public test::EngineEnv {
protected:
    Director* director() { return Director::getInstance(); }
    void SetUp() override {
        test::EngineEnv::SetUp();
        g_deaths = 0;
    }
};

TEST_F(DirectorTest, ObjectsMadeInAFrameLiveIfAddedAndDieAtTheFrameEndOtherwise) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    frames().step();
    Mortal* kept = nullptr;
    // Starts at -1 so that a callback that did not run cannot pass for one that saw 0 deaths.
    int deathsInsideFrame = -1;
    scene->scheduleOnce([&](float) {
        kept = Mortal::make();
        scene->addChild(kept);
        Mortal::make(); // nobody retains this one
        deathsInsideFrame = g_deaths;
    }, 0.f, "make");
    frames().step();
    EXPECT_EQ(deathsInsideFrame, 0); // both alive until the drain
    EXPECT_EQ(g_deaths, 1);
    ASSERT_NE(kept, nullptr);
    // The pool has let go, so the one reference left is the parent's.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // Made between frames (by a test): freed at the end of the next frame.
    Mortal::make();
    EXPECT_EQ(g_deaths, 1);
    frames().step();
    EXPECT_EQ(g_deaths, 2);
}

TEST_F(DirectorTest, SceneReplacementWaitsForTheFrameEndAndTheOldSceneStops) {
    auto* first = Scene::create();
    director()->runWithScene(first);
    // Running a scene is only a request until the next frame step, just like replacing one.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames().step();
    ASSERT_EQ(director()->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    int oldTicks = 0;
    Scene* seenDuringSwitchFrame = nullptr;
    first->schedule([&](float) { ++oldTicks; }, "tick");
    auto* second = Scene::create();
    auto* third = Scene::create();
    first->scheduleOnce([&](float) {
        director()->replaceScene(second);
        // Inside the callback the first scene is still the running one. The second scene is given
        // up before it has run at all.
        director()->replaceScene(third); // the last request in a frame wins
        seenDuringSwitchFrame = director()->getRunningScene();
    }, 0.f, "switch");
    first->retain(); // to look at it after the director lets go
    frames().step();
    EXPECT_EQ(seenDuringSwitchFrame, first);
    EXPECT_EQ(director()->getRunningScene(), third);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(third->isRunning());
    // The count is taken after the switch because the old scene may still have ticked in that
    // frame. What matters is that three more frames add nothing.
    const int ticksAtSwitch = oldTicks;
    frames().run(3);
    EXPECT_EQ(oldTicks, ticksAtSwitch);
    // The timer is gone and not merely paused, so the replaced scene was cleaned up as well as
    // stopped.
    EXPECT_FALSE(first->isScheduled("tick"));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
}

TEST_F(DirectorTest, EndStopsAtTheEndOfTheFrameAndLaterStepsDoNothing) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    frames().step();
    // The director drops its scene when it ends, and the checks below still read it.
    scene->retain();
    director()->end();
    EXPECT_FALSE(director()->hasEnded());
    const auto framesBefore = director()->getTotalFrames();
    frames().step();
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames().run(3);
    // Four steps were made after end() was asked for, but only the first of them, which carried
    // out the ending, counts as a frame.
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 1);
    scene->release();
}

TEST_F(DirectorTest, StoppedAnimationSkipsFramesButTheClockMoves) {
    int ran = 0;
    // The function waits in the queue while the animation is stopped. Five steps do not run it,
    // and the first step after the restart runs it once.
    director()->getScheduler()->performFunctionInMainThread([&] { ++ran; });
    director()->stopAnimation();
    const double t0 = frames().clock().now();
    frames().run(5);
    EXPECT_EQ(ran, 0);
    EXPECT_GT(frames().clock().now(), t0);
    director()->startAnimation();
    frames().step();
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, ShowAllViewportAndPointConversions) {
    GLView* view = GLView::createWithRect("wide", Rect(0, 0, 2048, 768));
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::SHOW_ALL);
    director()->setOpenGLView(view);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.f);
    // The scale is the smaller of 2048 / 1024 = 2 and 768 / 768 = 1. The picture is then 1024
    // wide, which leaves (2048 - 1024) / 2 = 512 at each side.
    EXPECT_EQ(view->getViewPortRect(), Rect(512, 0, 1024, 768));
    EXPECT_EQ(director()->getWinSize(), Size(1024, 768));
    EXPECT_EQ(director()->getVisibleSize(), Size(1024, 768));
    // The top left corner of the viewport: x loses the bar of 512, and y is flipped from 0 at the
    // top to 768.
    EXPECT_EQ(director()->convertToGL(Vec2(512, 0)), Vec2(0, 768));
    EXPECT_EQ(director()->convertToGL(Vec2(1536, 768)), Vec2(1024, 0));

    view->setFrameSize(512, 600); // width-bound: scale 0.5, letterboxed vertically
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.5f);
    // The height is 768 * 0.5 = 384, leaving (600 - 384) / 2 = 108 above and below.
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 108, 512, 384));
    const Vec2 gl = view->convertToGL(Vec2(256, 300));
    // x is 256 / 0.5 = 512. y is (300 - 108) / 0.5 = 384 from the top, which is 384 from the
    // bottom too.
    EXPECT_EQ(gl, Vec2(512, 384));
    EXPECT_EQ(view->convertToUI(gl), Vec2(256, 300));
    // A width of 0 would leave no scale to compute, so the call is refused and the earlier design
    // size stays.
    view->setDesignResolutionSize(0, 10, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1024, 768));
}

TEST_F(DirectorTest, ScissorChangesAreLoggedPerFrameWithTheVisitedNode) {
    struct Clipper : Node {
        void visitNode(Renderer& r) override {
            if (!isVisible()) return;
            Renderer::VisitScope scope(r, this);
            GLView* view = Director::getInstance()->getOpenGLView();
            view->enableScissor(true);
            view->setScissorInPoints(1, 2, 3, 4);
            visitDefault(r);
            view->enableScissor(false);
        }
    };
    auto* scene = Scene::create();
    auto* clip = new Clipper();
    scene->addChild(clip);
    // The scene's reference is now the only one, so the node goes with the scene.
    clip->release();
    director()->runWithScene(scene);
    frames().step();
    const auto& log = director()->getRenderer().scissorLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].op, "enable");
    EXPECT_EQ(log[1].op, "set");
    EXPECT_EQ(log[1].rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(log[1].node, clip);
    EXPECT_EQ(log[2].op, "disable");
    EXPECT_EQ(log[2].node, clip) << "the inner visit's scope gives the mark back when it closes";
    EXPECT_EQ(director()->getRenderer().visiting(), nullptr) << "no mark outside the pass";
    clip->setVisible(false);
    frames().step();
    EXPECT_TRUE(director()->getRenderer().scissorLog().empty());
    EXPECT_FALSE(director()->getOpenGLView()->isScissorEnabled());
}

} // namespace
} // namespace engine
