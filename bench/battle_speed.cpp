// Benchmark of a five-against-five automatic battle stepped as fast as it goes: simulated battle seconds per real second, at speeds 1 and 1.5 (the argument is the speed in hundredths).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightScene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/battle/BattleLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

/** The battle loop fixture used outside a test run: set up, one battle, torn down. */
class BattleRun : public battle_test::BattleLoopTest {
public:
    void TestBody() override {}
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }

    /** Three on the field and two in reserve a side, auto fight on; returns the frames stepped. */
    FightLayer* start(float speed) {
        team(0, {1, 2, 3, 4, 5});
        pets()->clearEnemyPet();
        int epid = 10;
        for (int form : {1101, 2101, 3101, 1101, 2101}) enemy(epid++, form, 1);
        FightLayer* layer = startBattle();
        if (layer == nullptr) return nullptr;
        FightManager::getInstance()->setAutoFire(true);
        engine::Director::getInstance()->getScheduler()->setTimeScale(speed);
        return layer;
    }
    engine::test::FrameDriver& driver() { return frames(); }
};

void BM_FiveAgainstFive(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0)) / 100.f;
    double simulated = 0.0;
    double real = 0.0;
    int framesTaken = 0;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BattleRun run;
        run.setUp();
        FightLayer* layer = run.start(speed);
        state.ResumeTiming();
        const auto begin = Clock::now();
        int f = 0;
        while (layer != nullptr && !layer->getResultOpened() && f < 200000) {
            run.driver().step();
            ++f;
        }
        const auto end = Clock::now();
        state.PauseTiming();
        real += std::chrono::duration<double>(end - begin).count();
        simulated += static_cast<double>(f) * run.driver().dt() * speed;
        framesTaken = f;
        result = layer != nullptr && !battle_test::recorder(layer).gameOverCalls.empty()
                     ? battle_test::recorder(layer).gameOverCalls.front()
                     : 0;
        run.tearDown();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_real_s"] = real > 0 ? simulated / real : 0.0;
    state.counters["frames"] = framesTaken;
    state.counters["result"] = result;
}

BENCHMARK(BM_FiveAgainstFive)->Arg(100)->Arg(150)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
