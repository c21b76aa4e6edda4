// Benchmark: a frame of an island with 100 walking pets (real path searches, figures drawn) against an empty frame.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "TownFrameBench.h"

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/BaseLayer.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/PathInfo.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/FixtureTree.h"
#include "support/harness/FrameDriver.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include "user_loading.pb.h"

namespace {

using namespace town_bench;

// Adds nothing to BaseLayer beyond the create() factory that Stage calls.
class IslandLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(IslandLayer)
};

/** One island on the running scene; the empty frame is the same scene with the island hidden and stopped. */
class Stage {
public:
    // The manual clock and the fixture files are in place before the managers load, and the map,
    // builds and soldiers go on only after the layer has its account and its scene.
    Stage() {
        engine::clock::useManual();
        _tree.install();
        engine::Director* director = engine::Director::getInstance();
        openWindow();
        writeFiles();
        registerFightNodeLoaders();
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::getInstance();
        myAccount->setUid(1);
        addPets(myAccount);
        // Throwing here leaves the static in stage() unbuilt, so the next call to stage() runs
        // this constructor again from the top.
        if (!readTownMap()) throw std::runtime_error("the island map cannot be read");
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        _frames.step();
        layer = IslandLayer::create();
        layer->setCurrentAccount(myAccount);
        scene->addChild(layer);
        layer->addMap();
        PathInfo::getInstance()->setCpidVec({101});
        layer->addBuilds();
        layer->addSoldiers();
        // Let the pets leave their first spots so searches are under way when measuring starts.
        for (int i = 0; i < 120; ++i) frame();
    }

    // Runs the path finding check, then one engine frame. The empty frame takes this same route,
    // so the cost of the check falls on both sides of the comparison.
    void frame() {
        FindPathManager::getInstance()->checkOperationExcute();
        _frames.step();
    }
    // Visibility and the update schedule change together, so the empty frame neither draws the
    // layer nor runs its scheduled update.
    void island(bool on) {
        layer->setVisible(on);
        if (on) {
            layer->scheduleUpdate();
        } else {
            layer->unscheduleUpdate();
        }
    }

    BaseLayer* layer = nullptr;

private:
    void writeFiles() {
        writeIslandFiles(_tree);
        _tree.sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
    }

    engine::test::FixtureTree _tree;
    engine::test::FrameDriver _frames;
};

// Built on the first call and then shared, so the loading and the 120 warm-up frames happen once
// however often the benchmark function is entered.
Stage& stage() {
    static Stage s;
    return s;
}

void BM_IslandFrameAgainstEmptyFrame(benchmark::State& state) {
    Stage& s = stage();
    measureAgainstEmpty(state, "island", s.layer->getSoldiers(), [&s](bool on) { s.island(on); }, [&s] { s.frame(); });
    // Counts the soldiers really on the layer instead of repeating the intended number, so a setup
    // that placed fewer shows in the results.
    state.counters["walking_pets"] = static_cast<double>(s.layer->getSoldiers().size());
}

}  // namespace

BENCHMARK(BM_IslandFrameAgainstEmptyFrame)->Unit(benchmark::kMillisecond);
