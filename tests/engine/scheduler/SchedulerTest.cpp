// Scheduler timer rules, ordering, pausing, time scale and the main-thread queue.
#include "engine/actions/InstantActions.h"
#include "engine/base/Exceptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A target that records when (in frames) each callback ran and with which dt.
struct Probe : Ref {
    std::vector<std::pair<int, float>> firings;
    int frame = 0;
    void tick(float dt) { firings.emplace_back(frame, dt); }
};

class SchedulerTest : public test::EngineEnv {
protected:
    Scheduler* sched() { return Director::getInstance()->getScheduler(); }

    // Steps `n` frames of `dt`, keeping the probe's frame number current (1-based).
    void stepFrames(Probe& p, int n, float dt) {
        for (int i = 0; i < n; ++i) {
            ++p.frame;
            frames().step(dt);
        }
    }

    std::vector<int> framesOf(const Probe& p) {
        std::vector<int> out;
        for (auto& f : p.firings) out.push_back(f.first);
        return out;
    }

    void SetUp() override {
        test::EngineEnv::SetUp();
        probe = new Probe();
    }
    void TearDown() override {
        sched()->unscheduleAllForTarget(probe);
        probe->release();
        test::EngineEnv::TearDown();
    }

    Probe* probe = nullptr;
};

TEST_F(SchedulerTest, FiringRulesForDelayIntervalAndRepeat) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> expected; // frames of 0.5 s
    } cases[] = {
        {"every 1 s, 3 times, no delay", 1.f, 2, 0.f, {2, 4, 6}},
        {"every 1 s starting after 1 s", 1.f, Scheduler::REPEAT_FOREVER, 1.f, {2, 4, 6, 8}},
        {"delay 1.5 s then every 1 s", 1.f, 1, 1.5f, {3, 5}},
        {"once after 0 s", 0.f, 0, 0.f, {1}},
        {"every frame twice", 0.f, 1, 0.f, {1, 2}},
        {"once after 2 s", 0.f, 0, 2.f, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), &p, c.interval, c.repeat, c.delay, false);
        stepFrames(p, 8, 0.5f);
        EXPECT_EQ(framesOf(p), c.expected);
        sched()->unscheduleAllForTarget(&p);
    }
}

TEST_F(SchedulerTest, ExactDurationsCompleteOnTheLastFrameDespiteFloatSteps) {
    // 30 frames of 1/30 s reach 1 s exactly at frame 30 (the 1 µs tolerance).
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 1.f, 0, 0.f, false);
    stepFrames(*probe, 29, 1.f / 30);
    EXPECT_TRUE(probe->firings.empty());
    stepFrames(*probe, 1, 1.f / 30);
    EXPECT_EQ(probe->firings.size(), 1u);
}

TEST_F(SchedulerTest, MissedFiringsAreDroppedAndTheCallbackGetsTheAccumulatedTime) {
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 0.1f, Scheduler::REPEAT_FOREVER, 0.f, false);
    stepFrames(*probe, 1, 0.35f); // one firing, not three
    stepFrames(*probe, 1, 0.05f); // remainder was reset, so 0.05 < 0.1
    stepFrames(*probe, 1, 0.06f);
    ASSERT_EQ(probe->firings.size(), 2u);
    EXPECT_FLOAT_EQ(probe->firings[0].second, 0.35f);
    EXPECT_EQ(probe->firings[1].first, 3);
    EXPECT_NEAR(probe->firings[1].second, 0.11f, 1e-5);
}

TEST_F(SchedulerTest, AnIntervalThatFramesDoNotDivideReportsEachStretchOfTimeOnce) {
    // 0.1 s in frames of 0.04 s: firings at 0.12, 0.20, 0.32, 0.40 s, each given the time since the last.
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 0.1f, Scheduler::REPEAT_FOREVER, 0.f, false);
    stepFrames(*probe, 10, 0.04f);
    ASSERT_EQ(probe->firings.size(), 4u);
    const float expected[] = {0.12f, 0.08f, 0.12f, 0.08f};
    float reported = 0.f;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(probe->firings[i].second, expected[i], 1e-5) << i;
        reported += probe->firings[i].second;
    }
    EXPECT_NEAR(reported, 0.40f, 1e-5) << "no time is given twice";
}

TEST_F(SchedulerTest, SchedulingAKeyTwiceKeepsOneTimerAndItsElapsedTime) {
    int calls = 0;
    auto fn = [&](float) { ++calls; };
    sched()->schedule(fn, probe, 1.f, false, "k");
    stepFrames(*probe, 1, 0.6f);
    sched()->schedule(fn, probe, 0.5f, false, "k"); // interval only; 0.6 s already counted
    EXPECT_EQ(sched()->timerCount(), 1u);
    stepFrames(*probe, 1, 0.f);
    EXPECT_EQ(calls, 1);
    // The selector form behaves the same.
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 1.f, false);
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 1.f, false);
    EXPECT_EQ(sched()->timerCount(), 2u);
}

TEST_F(SchedulerTest, UnscheduleInsideTheCallbackStopsItAndALaterScheduleIsFresh) {
    int calls = 0;
    std::function<void(float)> fn = [&](float) {
        ++calls;
        sched()->unschedule("k", probe);
        EXPECT_FALSE(sched()->isScheduled("k", probe));
    };
    sched()->schedule(fn, probe, 0.f, false, "k");
    stepFrames(*probe, 3, 0.1f);
    EXPECT_EQ(calls, 1);
    sched()->schedule(fn, probe, 1.f, false, "k");
    stepFrames(*probe, 1, 0.5f); // fresh timer: nothing carried over
    EXPECT_EQ(calls, 1);
    stepFrames(*probe, 1, 0.5f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, TimersMadeDuringAPassJoinTheNextPass) {
    std::vector<std::string> order;
    sched()->schedule([&](float) {
        order.push_back("outer");
        sched()->schedule([&](float) { order.push_back("inner"); }, probe, 0.f, 0, 0.f, false, "inner");
    }, probe, 0.f, 0, 0.f, false, "outer");
    stepFrames(*probe, 1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
    stepFrames(*probe, 1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

// Whatever makes them, timers and updates made in frame 1 first take part in frame 2 and
// never count frame 1's dt: a one-shot runs in frame 2 with one dt, a delay of two frames
// fires in frame 3 with two, an update's first call is in frame 2.
TEST_F(SchedulerTest, EntriesMadeDuringAPassStartInALaterPassWithoutItsDt) {
    enum class Maker { SystemStep, Update, CallFuncAction, Timer };
    enum class Made { OneShot, TwoFrameDelay, Update };
    const struct {
        const char* what;
        Maker maker;
        Made made;
        int frame;    // first frame it runs in
        float dt;     // what that first call receives
    } cases[] = {
        {"one-shot from a system step", Maker::SystemStep, Made::OneShot, 2, 0.1f},
        {"one-shot from an update", Maker::Update, Made::OneShot, 2, 0.1f},
        {"one-shot from a CallFunc", Maker::CallFuncAction, Made::OneShot, 2, 0.1f},
        {"one-shot from a timer", Maker::Timer, Made::OneShot, 2, 0.1f},
        {"two-frame delay from a system step", Maker::SystemStep, Made::TwoFrameDelay, 3, 0.2f},
        {"two-frame delay from an update", Maker::Update, Made::TwoFrameDelay, 3, 0.2f},
        {"two-frame delay from a CallFunc", Maker::CallFuncAction, Made::TwoFrameDelay, 3, 0.2f},
        {"two-frame delay from a timer", Maker::Timer, Made::TwoFrameDelay, 3, 0.2f},
        {"update from a system step", Maker::SystemStep, Made::Update, 2, 0.1f},
        {"update from a CallFunc", Maker::CallFuncAction, Made::Update, 2, 0.1f},
        {"update from a timer", Maker::Timer, Made::Update, 2, 0.1f},
    };
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames().step(0.1f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe made;  // the target of what is made
        auto* maker = Node::create();
        scene->addChild(maker);
        int frame = 1;
        bool done = false;
        std::vector<std::pair<int, float>> calls;
        auto make = [&] {
            if (done) return;
            done = true;
            auto record = [&](float dt) { calls.emplace_back(frame, dt); };
            switch (c.made) {
            case Made::OneShot: sched()->schedule(record, &made, 0.f, 0, 0.f, false, "made"); break;
            case Made::TwoFrameDelay: sched()->schedule(record, &made, 0.f, 0, 0.2f, false, "made"); break;
            case Made::Update: sched()->scheduleUpdate(&made, 0, false, record); break;
            }
        };
        int step = 0;
        switch (c.maker) {
        case Maker::SystemStep: step = sched()->addSystemStep(1, [&](float) { make(); }); break;
        case Maker::Update: sched()->scheduleUpdate(maker, 0, false, [&](float) { make(); }); break;
        case Maker::CallFuncAction: maker->runAction(CallFunc::create(make)); break;
        case Maker::Timer: sched()->schedule([&](float) { make(); }, maker, 0.f, 0, 0.f, false, "maker"); break;
        }
        for (; frame <= 4; ++frame) frames().step(0.1f);
        ASSERT_TRUE(done);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().first, c.frame);
        EXPECT_NEAR(calls.front().second, c.dt, 1e-5);
        if (step) sched()->removeSystemStep(step);
        sched()->unscheduleAllForTarget(&made);
        maker->removeFromParent();
    }
}

TEST_F(SchedulerTest, PassOrderIsSystemStepsThenUpdatesByPriorityThenTimersByCreation) {
    std::vector<std::string> order;
    Probe a, b, c;
    sched()->schedule([&](float) { order.push_back("timer-old"); }, &a, 0.f, false, "t");
    sched()->schedule([&](float) { order.push_back("timer-new"); }, &b, 0.f, false, "t");
    sched()->scheduleUpdate(&a, 5, false, [&](float) { order.push_back("update5"); });
    sched()->scheduleUpdate(&b, -1, false, [&](float) { order.push_back("update-1a"); });
    sched()->scheduleUpdate(&c, -1, false, [&](float) { order.push_back("update-1b"); });
    const int h1 = sched()->addSystemStep(1, [&](float) { order.push_back("step1"); });
    const int h0 = sched()->addSystemStep(0, [&](float) { order.push_back("step0"); });
    // Rescheduling the old timer keeps its place.
    sched()->schedule([&](float) { order.push_back("ignored"); }, &a, 0.f, false, "t");
    stepFrames(*probe, 1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "step1", "update-1a", "update-1b", "update5", "timer-old",
                                               "timer-new"}));
    sched()->removeSystemStep(h0);
    sched()->removeSystemStep(h1);
    for (Probe* p : {&a, &b, &c}) sched()->unscheduleAllForTarget(p);
}

TEST_F(SchedulerTest, TimeScaleAppliesToEverythingScheduledButNotTheQueue) {
    float stepDt = -1, updateDt = -1;
    const int h = sched()->addSystemStep(0, [&](float dt) { stepDt = dt; });
    sched()->scheduleUpdate(probe, 0, false, [&](float dt) { updateDt = dt; });
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 1.f, Scheduler::REPEAT_FOREVER, 0.f, false);
    sched()->setTimeScale(0.5f);
    stepFrames(*probe, 3, 0.5f);
    EXPECT_FLOAT_EQ(stepDt, 0.25f);
    EXPECT_FLOAT_EQ(updateDt, 0.25f);
    EXPECT_TRUE(probe->firings.empty());
    stepFrames(*probe, 1, 0.5f);
    EXPECT_EQ(framesOf(*probe), (std::vector<int>{4}));

    sched()->setTimeScale(0.f);
    bool queued = false;
    sched()->performFunctionInMainThread([&] { queued = true; });
    stepFrames(*probe, 20, 0.5f);
    EXPECT_EQ(probe->firings.size(), 1u);
    EXPECT_TRUE(queued);
    sched()->removeSystemStep(h);
}

TEST_F(SchedulerTest, PausedTargetsAccumulateNothing) {
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 1.f, Scheduler::REPEAT_FOREVER, 0.f, true);
    stepFrames(*probe, 4, 0.5f);
    EXPECT_TRUE(probe->firings.empty());
    EXPECT_TRUE(sched()->isTargetPaused(probe));
    sched()->resumeTarget(probe);
    stepFrames(*probe, 1, 0.5f);
    EXPECT_TRUE(probe->firings.empty()); // nothing was counted while paused
    stepFrames(*probe, 1, 0.5f);
    EXPECT_EQ(probe->firings.size(), 1u);
    sched()->pauseTarget(probe);
    stepFrames(*probe, 4, 0.5f);
    EXPECT_EQ(probe->firings.size(), 1u);
}

// Entries scheduled unpaused onto a target that is already paused (a Ref and a plain key) wait
// with it, start on its resume, and stop again on the next pause; forgetting a paused target
// drops its pause for what is scheduled on it afterwards.
TEST_F(SchedulerTest, EntriesMadeForAPausedTargetFollowItsPause) {
    int plainKey = 0;
    std::vector<std::string> ran;
    sched()->pauseTarget(probe);
    sched()->pauseTarget(&plainKey);
    sched()->scheduleUpdate(probe, 0, false, [&](float) { ran.push_back("update" + std::to_string(probe->frame)); });
    sched()->schedule([&](float) { ran.push_back("timer" + std::to_string(probe->frame)); }, probe, 0.f, false,
                      "t");
    sched()->schedule([&](float) { ran.push_back("plain" + std::to_string(probe->frame)); }, &plainKey, 0.f, false,
                      "p");
    stepFrames(*probe, 2, 0.5f);
    EXPECT_TRUE(ran.empty());
    sched()->resumeTarget(probe);
    sched()->resumeTarget(&plainKey);
    stepFrames(*probe, 1, 0.5f);
    sched()->pauseTarget(probe);
    stepFrames(*probe, 1, 0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"update3", "timer3", "plain3", "plain4"}));

    ran.clear();
    sched()->pauseTarget(&plainKey);
    sched()->forgetTarget(&plainKey);
    sched()->schedule([&](float) { ran.push_back("plain" + std::to_string(probe->frame)); }, &plainKey, 0.f, false,
                      "p");
    stepFrames(*probe, 1, 0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"plain5"}));
    sched()->unscheduleAllForTarget(&plainKey);
}

// A Ref paused with nothing scheduled (every node leaving the scene) stays paused, and holds
// what is scheduled on it, until it is resumed or forgotten or the scheduler is cleared.
TEST_F(SchedulerTest, APauseWithNothingScheduledLastsUntilResumeForgetOrClear) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {{"resume", [&] { sched()->resumeTarget(probe); }},
                          {"forget", [&] { sched()->forgetTarget(probe); }},
                          {"clear", [&] { sched()->clear(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sched()->pauseTarget(probe);
        EXPECT_TRUE(sched()->isTargetPaused(probe));
        EXPECT_TRUE(sched()->isTargetHeld(probe));
        c.end();
        EXPECT_FALSE(sched()->isTargetPaused(probe));
        EXPECT_FALSE(sched()->isTargetHeld(probe));
        probe->firings.clear();
        sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), probe, 0.f, false);
        stepFrames(*probe, 1, 0.5f);
        EXPECT_EQ(probe->firings.size(), 1u);
        sched()->unscheduleAllForTarget(probe);
    }
}

// A pause or resume made by an earlier callback holds for the later entries of the same pass,
// for a Ref target (its update and its timer) and for a plain pointer key alike.
TEST_F(SchedulerTest, PausingInsideAPassHoldsForTheRestOfThatPass) {
    int plainKey = 0;
    std::vector<std::string> ran;
    Probe* driver = new Probe();
    sched()->scheduleUpdate(driver, -10, false, [&](float) {
        if (probe->frame == 2) {
            sched()->pauseTarget(probe);
            sched()->pauseTarget(&plainKey);
        } else if (probe->frame == 4) {
            sched()->resumeTarget(probe);
            sched()->resumeTarget(&plainKey);
        }
    });
    sched()->scheduleUpdate(probe, 0, false, [&](float) { ran.push_back("update" + std::to_string(probe->frame)); });
    sched()->schedule([&](float) { ran.push_back("timer" + std::to_string(probe->frame)); }, probe, 0.f, false,
                      "t");
    sched()->schedule([&](float) { ran.push_back("plain" + std::to_string(probe->frame)); }, &plainKey, 0.f, false,
                      "p");
    stepFrames(*probe, 5, 0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"update1", "timer1", "plain1", "update4", "timer4", "plain4", "update5",
                                              "timer5", "plain5"}));
    sched()->unscheduleAllForTarget(&plainKey);
    sched()->unscheduleAllForTarget(driver);
    driver->release();
}

TEST_F(SchedulerTest, NodeTimersWaitOffStageAndStartOnEntering) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames().step();
    auto* node = Node::create();
    node->retain();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.f, "tick");
    frames().run(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    frames().step();
    EXPECT_EQ(calls, 1);
    node->removeFromParentAndCleanup(false);
    frames().run(3);
    EXPECT_EQ(calls, 1);
    scene->addChild(node); // not cleaned up: the timer comes back
    frames().step();
    EXPECT_EQ(calls, 2);
    node->release();
}

TEST_F(SchedulerTest, ANodeRemovedAndFreedInsideItsOwnCallbackIsSafe) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames().step();
    auto* node = Node::create();
    scene->addChild(node);
    frames().step(); // the pool lets go: the scene's reference is the last one
    ASSERT_EQ(node->getReferenceCount(), 1u);
    int calls = 0, other = 0;
    node->schedule([&, node](float) {
        ++calls;
        node->removeFromParent(); // last reference: the node dies inside its own timer
    }, 0.f, "die");
    node->schedule([&](float) { ++other; }, 0.f, "later");
    frames().run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 0); // cleaned up in the same pass, before its turn
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(SchedulerTest, MainThreadQueueIsFifoNeverInlineAndLateItemsWait) {
    std::vector<int> ran;
    sched()->performFunctionInMainThread([&] {
        ran.push_back(1);
        sched()->performFunctionInMainThread([&] { ran.push_back(3); });
    });
    sched()->performFunctionInMainThread([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    frames().step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(test::drainMainThreadQueue(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, MainThreadQueueAcceptsWorkerThreads) {
    std::atomic<int> sum{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) sched()->performFunctionInMainThread([&, t] { sum += t + 1; });
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(sum.load(), 0);
    frames().step();
    EXPECT_EQ(sum.load(), 1000);
}

TEST_F(SchedulerTest, ExceptionsAreCaughtPerCallbackAndReported) {
    std::vector<std::string> reports;
    setExceptionHandler([&](const std::string& where, const std::string& what) { reports.push_back(where + ":" + what); });
    int after = 0;
    sched()->schedule([](float) { throw std::runtime_error("boom"); }, probe, 0.f, false, "bad");
    sched()->schedule([&](float) { ++after; }, probe, 0.f, false, "good");
    sched()->performFunctionInMainThread([] { throw 7; });
    frames().step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"main-thread function:unknown exception", "timer:boom"}));
    test::installTestExceptionPolicy();
    sched()->unschedule("bad", probe);
}

// Timers removed outside a pass go at once, leaving holes in the scheduler's list: the rest
// keep firing in creation order through later removals, sweeps and re-entrant destructors.
TEST_F(SchedulerTest, TimersRemovedOutsideAPassGoAtOnceAndTheRestKeepTheirOrder) {
    std::vector<int> fired;
    int liveCaptures = 0;
    // A capture whose destruction may run code of its own (unschedule, schedule).
    struct Capture {
        int* live;
        std::function<void()> onDestroy;
        Capture(int* l, std::function<void()> f) : live(l), onDestroy(std::move(f)) { ++*live; }
        Capture(const Capture& o) : live(o.live), onDestroy(o.onDestroy) { ++*live; }
        ~Capture() {
            --*live;
            if (onDestroy) std::exchange(onDestroy, nullptr)();
        }
    };
    std::vector<Probe*> targets;
    for (int i = 0; i < 12; ++i) targets.push_back(new Probe());
    auto scheduleOn = [&](int i, std::function<void()> onDestroy = nullptr) {
        auto capture = std::make_shared<Capture>(&liveCaptures, std::move(onDestroy));
        sched()->schedule([&fired, i, capture](float) { fired.push_back(i); }, targets[i], 0.f, false,
                          "t" + std::to_string(i));
    };
    for (int i = 0; i < 10; ++i) {
        // Target 3's capture, when destroyed, takes target 4's timer with it and starts 10's.
        if (i == 3) scheduleOn(3, [&] {
            sched()->unscheduleAllForTarget(targets[4]);
            scheduleOn(10);
        });
        else scheduleOn(i);
    }
    ASSERT_EQ(liveCaptures, 10);

    sched()->unscheduleAllForTarget(targets[1]);
    sched()->unscheduleAllForTarget(targets[3]);
    sched()->unschedule("t7", targets[7]);
    EXPECT_EQ(liveCaptures, 7); // 1, 3 and 4 and 7 gone, 10 made
    EXPECT_EQ(sched()->timerCount(), 7u);
    frames().step();
    EXPECT_EQ(fired, (std::vector<int>{0, 2, 5, 6, 8, 9, 10}));

    // Enough removals for a sweep, then a timer made after it.
    fired.clear();
    for (int i : {0, 2, 5, 6}) sched()->unscheduleAllForTarget(targets[i]);
    scheduleOn(11);
    EXPECT_EQ(sched()->timerCount(), 4u);
    frames().step();
    EXPECT_EQ(fired, (std::vector<int>{8, 9, 10, 11}));

    sched()->unscheduleAll();
    EXPECT_EQ(liveCaptures, 0);
    EXPECT_EQ(sched()->timerCount(), 0u);
    fired.clear();
    frames().step();
    EXPECT_TRUE(fired.empty());
    for (Probe* t : targets) t->release();
}

TEST_F(SchedulerTest, ADestroyedTargetIsUnhookedWithOneLogLine) {
    auto* doomed = new Probe();
    sched()->schedule(ENGINE_SEL_SCHEDULE(Probe::tick), doomed, 0.f, false);
    doomed->release();
    EXPECT_EQ(logs().count("still registered with: scheduler"), 1);
    EXPECT_EQ(sched()->timerCount(), 0u);
    frames().step(); // would call into freed memory without the safety net
}

} // namespace
} // namespace engine
