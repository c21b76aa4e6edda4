// Benchmark of the demo data set's battle, with its art, stepped as fast as it goes on the manual clock with auto fight on: simulated battle seconds per real second, at speeds 1 and 1.5 (the argument is the speed in hundredths).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "DemoStart.h"
#include "App/GameApplication.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/Entries.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

/** The game started against the demo server and standing in its town; made once per run. */
struct Town {
    bench::DemoStart demo{"battle-speed"};
    engine::test::FrameDriver frames;
    Town() {
        app_native_init();
        if (!engine::platform::start()) throw std::runtime_error("no application");
        bench::DemoStart::stepToTown(frames);
        if (!bench::DemoStart::inTown()) throw std::runtime_error("the start did not reach the town");
        frames.run(60);
    }
};

Town& town() {
    static Town t;
    return t;
}

/** The demo's fight over the running town, as the game opens a test battle: three enemies of
 *  the demo's enemy form against the team's three forms. Null when it cannot be built. */
FightScene* openBattle() {
    using demo::DemoData;
    myAccount->getPetsManager()->createDeBugFightData(
        {DemoData::kEnemyPet, DemoData::kEnemyPet, DemoData::kEnemyPet, 1001, 1002, 1003});
    FightScene* scene = FightScene::createScene(DemoData::kFightEvent, "");
    if (scene == nullptr || scene->getFightLayer() == nullptr) return nullptr;
    engine::Director::getInstance()->getRunningScene()->addChild(scene);
    scene->getFightLayer()->startGame();
    return scene;
}

/** Steps the town's frames until the battle's result window opens; a function of its own so a
 *  profiler can take the timed frames alone. Returns the frames taken. */
[[gnu::noinline]] int runToResult(engine::test::FrameDriver& frames, FightLayer* layer) {
    int f = 0;
    while (!layer->getResultOpened() && f < 200000) {
        frames.step();
        ++f;
    }
    return f;
}

void BM_DemoBattle(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0)) / 100.f;
    Town& t = town();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    double simulated = 0.0;
    double real = 0.0;
    double cpu = 0.0;
    int framesTaken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene* townScene = engine::Director::getInstance()->getRunningScene();
        const std::vector<engine::Node*> before = townScene->getChildren().data();
        FightScene* scene = openBattle();
        if (scene == nullptr) {
            state.SkipWithError("the demo battle could not be built");
            break;
        }
        FightLayer* layer = scene->getFightLayer();
        FightManager::getInstance()->setAutoFire(true);
        scheduler->setTimeScale(speed);
        state.ResumeTiming();
        const auto begin = Clock::now();
        const double cpuBegin = bench::threadCpuSeconds();
        const int f = runToResult(t.frames, layer);
        const auto end = Clock::now();
        const double cpuEnd = bench::threadCpuSeconds();
        state.PauseTiming();
        const bool ended = layer->getResultOpened();
        real += std::chrono::duration<double>(end - begin).count();
        cpu += cpuEnd - cpuBegin;
        simulated += static_cast<double>(f) * t.frames.dt() * speed;
        framesTaken = f;
        // Back to the town for the next battle, as leaving it does: the battle and the result
        // window it opened over the town go (left standing, every later battle would run
        // under all the earlier ones' windows).
        scene->removeFromParent();
        const std::vector<engine::Node*> after = townScene->getChildren().data();
        for (engine::Node* child : after)
            if (std::find(before.begin(), before.end(), child) == before.end()) child->removeFromParent();
        scheduler->setTimeScale(1.f);
        t.frames.run(2);
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the battle did not end");
            break;
        }
    }
    state.counters["sim_s_per_real_s"] = real > 0 ? simulated / real : 0.0;
    state.counters["target_min"] = 5000;
    // The same against the game thread's processor time alone: on a loaded machine the thread
    // waits for a processor, and real time counts the wait.
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0.0;
    state.counters["frames"] = framesTaken;
}

BENCHMARK(BM_DemoBattle)->Arg(100)->Arg(150)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
