// Benchmark: building the visited town of an island (60 buildings, 30 pets) against building the own town of the same island.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "TownFrameBench.h"

#include "Features/Social/VisitScene.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/OperationScene.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/harness/FixtureTree.h"
#include "support/harness/FrameDriver.h"
#include "support/tables/TableRows.h"
#include "support/town/TownMaps.h"

#include "user_loading.pb.h"

namespace {

// Builds a visited town and the player's own town from equal content and reports how their build
// times compare. The stage is set up once: it writes the fixture files, loads the tables, then
// gives both accounts the same chapter, buildings and pets. Each benchmark round times one scene
// of either kind, and the summed seconds become milliseconds per build and a ratio. The goal is
// only reported beside them; nothing here fails when it is exceeded.
constexpr int kBuildings = 60;
constexpr int kPets = 30;
constexpr double kGoal = 1.2;

constexpr const char* kBuildingScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}]})";

/** The same island in both accounts: the player's own and the visited one. */
class Stage {
public:
    Stage() {
        engine::clock::useManual();
        _tree.install();
        town_bench::openWindow();
        town_bench::writeIslandFiles(_tree);
        _tree.json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[{"cpid":101}]}})");
        _tree.scene("res/ccbi/b.ccbi", kBuildingScene);
        // The ids tie the fixtures together: 2021 appears in this row and the next, and fill()
        // creates its buildings by 6101, so a change to either must be made in both places.
        engine::test::tables::writeRows(_tree, "building.sc", "building", town_test::buildingRow(6101, 2021, 1, 1));
        engine::test::tables::writeRows(_tree, "buildingType.sc", "buildingType", R"({"btid":2021})");
        registerFightNodeLoaders();
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::getInstance()->resetVisitAccout();
        myAccount->setUid(1);
        myAccount->setNewuser(120, false, false);
        visitAccount->setUid(2);
        for (ZQAccount* account : {myAccount, visitAccount}) fill(account);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        _frames.step();
    }

    /** Seconds to build one scene; the scene is let go outside the measurement. */
    template <class Build>
    double timed(Build build) {
        // The engine clock is in manual mode, so the elapsed time has to come from steady_clock.
        const auto start = std::chrono::steady_clock::now();
        engine::Scene* scene = build();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(scene);
        _frames.step();
        return std::chrono::duration<double>(end - start).count();
    }

private:
    static void fill(ZQAccount* account) {
        account->addChapter(101, 1, 0, 0);
        for (int i = 0; i < kBuildings; ++i) {
            ZQUserBuilding* b = account->getPBuildManager()->createUserBuildById(100 + i, 6101);
            if (b == nullptr) continue;
            // Ten buildings share a row: i = 37 gives x = 3 + 7 * 3 = 24 and y = 4 + 3 * 11 = 37.
            // Over all sixty, x runs from 3 to 30 and y from 4 to 59.
            b->setX(3 + (i % 10) * 3);
            b->setY(4 + (i / 10) * 11);
        }
        for (int upid = 1; upid <= kPets; ++upid) {
            LOADING::mUserPets_userPets row;
            row.set_upid(upid);
            row.set_piid(1001);
            account->getPetsManager()->addMyPetBreedInfoForUserPets(row);
        }
    }

    engine::test::FixtureTree _tree;
    engine::test::FrameDriver _frames;
};

Stage& stage() {
    static Stage s;
    return s;
}

void BM_VisitSceneBuildAgainstTownSceneBuild(benchmark::State& state) {
    // Fetched ahead of the loop, so the one-time setup stays out of the library's own timing.
    Stage& s = stage();
    double visit = 0;
    double town = 0;
    // The time the library prints covers both builds and the frame step after each; only the
    // counters separate the two.
    for (auto _ : state) {
        visit += s.timed([] { return VisitScene::createScene(); });
        town += s.timed([] { return OperationScene::createScene(0); });
    }
    const double n = static_cast<double>(state.iterations());
    // With 0.24 s summed over 20 rounds this gives 0.24 / 20 * 1000 = 12 ms.
    state.counters["visit_ms"] = visit / n * 1000.0;
    state.counters["town_ms"] = town / n * 1000.0;
    state.counters["ratio"] = town > 0 ? visit / town : 0;
    state.counters["goal_max_ratio"] = kGoal;
}

}  // namespace

BENCHMARK(BM_VisitSceneBuildAgainstTownSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(20);
