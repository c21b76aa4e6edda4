// The percentage timer: first report, zero duration, the held end, pause-aware progress, restart and stop.
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/PercentAction.h"
#include "support/harness/EngineEnv.h"

namespace {

// Steps percentage timers frame by frame and records the fractions they hand to their callback,
// rising from 0 to 1 or falling from 1 to 0 when declining. make() routes its timers into one
// shared report list, and run() advances the engine so that started timers move. The first step
// after a start reports the start value and counts no time, so the expected values leave that
// step's length out.
class Percent : public engine::test::EngineEnv {
protected:
    void TearDown() override {
        // make() keeps one reference per timer, given back here while the engine is still up.
        for (PercentAction* timer : _timers) timer->release();
        EngineEnv::TearDown();
    }
    PercentAction* make(float duration, bool decline) {
        PercentAction* timer = PercentAction::create(duration, decline);
        timer->callback = [this](float v) { reports.push_back(v); };
        _timers.push_back(timer);
        return timer;
    }
    /** Steps `n` frames of `dt` seconds. */
    void run(int n, float dt) {
        for (int i = 0; i < n; ++i) frames().step(dt);
    }
    std::vector<float> reports;

private:
    std::vector<PercentAction*> _timers;
};

TEST_F(Percent, FirstReportIsTheStartWhateverTheFrameTime) {
    for (bool decline : {false, true}) {
        reports.clear();
        PercentAction* timer = make(2.f, decline);
        timer->start();
        frames().step(0.7f);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FLOAT_EQ(reports[0], decline ? 1.f : 0.f);
        frames().step(0.5f);
        // Only the second step counts: 0.5 s of 2 s is 0.25. Had the first step counted too, this
        // would be 0.6.
        EXPECT_FLOAT_EQ(reports.back(), decline ? 0.75f : 0.25f);
        timer->stop();
    }
}

TEST_F(Percent, NothingIsReportedBeforeStartOrAfterStop) {
    PercentAction* timer = make(1.f, false);
    run(3, 0.1f);
    EXPECT_TRUE(reports.empty());
    timer->start();
    run(2, 0.1f);
    timer->stop();
    run(5, 0.1f);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Percent, ZeroDurationReportsTheEndFromTheSecondStep) {
    for (bool decline : {false, true}) {
        reports.clear();
        PercentAction* timer = make(0.f, decline);
        timer->start();
        run(3, 1.f / 30.f);
        ASSERT_EQ(reports.size(), 3u);
        EXPECT_FLOAT_EQ(reports[0], decline ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(reports[1], decline ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(reports[2], decline ? 0.f : 1.f);
        timer->stop();
    }
}

TEST_F(Percent, TheEndIsReportedEveryFrameUntilStopped) {
    PercentAction* timer = make(1.f, false);
    timer->start();
    run(1 + 20, 0.25f);  // the first step counts nothing, then 5 s of steps
    ASSERT_EQ(reports.size(), 21u);
    // Report 0 is the start; four steps of 0.25 s then reach 1 s at index 4.
    EXPECT_FLOAT_EQ(reports[4], 1.f);
    for (std::size_t i = 4; i < reports.size(); ++i) EXPECT_FLOAT_EQ(reports[i], 1.f) << i;
}

TEST_F(Percent, PausedTimeDoesNotCount) {
    // Steps of 1/8 s add up exactly in float.
    PercentAction* timer = make(5.f, false);
    timer->start();
    frames().step(0.5f);  // the run's start
    run(16, 0.125f);      // 2 s running
    timer->pause();
    const std::size_t before = reports.size();
    run(24, 0.125f);  // 3 s paused: no reports, no progress
    EXPECT_EQ(reports.size(), before);
    timer->resume();
    run(23, 0.125f);
    // 2 s before the pause plus 23 x 0.125 = 2.875 s after it give 4.875 s.
    EXPECT_FLOAT_EQ(reports.back(), 4.875f / 5.f);
    frames().step(0.125f);
    EXPECT_FLOAT_EQ(reports.back(), 1.f);  // five seconds of running time after the start
}

TEST_F(Percent, StartWithANewDurationRestartsFromZero) {
    PercentAction* timer = make(5.f, false);
    timer->start();
    run(11, 0.2f);
    // Ten of the eleven steps count: 2 s of 5 s.
    EXPECT_NEAR(reports.back(), 0.4f, 1e-5f);
    timer->start(2.f);
    frames().step(0.2f);
    EXPECT_FLOAT_EQ(reports.back(), 0.f);
    run(5, 0.2f);
    // Five counted steps give 1 s of the new 2 s; the earlier 2 s are forgotten.
    EXPECT_NEAR(reports.back(), 0.5f, 1e-5f);
}

TEST_F(Percent, ReleasingTheLastReferenceStopsTheStep) {
    std::vector<float> seen;
    // Created without make(), so that TearDown does not release it a second time.
    PercentAction* timer = PercentAction::create(1.f, false);
    timer->callback = [&seen](float v) { seen.push_back(v); };
    timer->start();
    frames().step(0.1f);
    timer->release();
    run(3, 0.1f);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
