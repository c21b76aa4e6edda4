// Benchmark: a frame of an island with 100 walking pets (real path searches, figures drawn) against an empty frame.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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

constexpr int kPets = 100;
constexpr int kW = 40;
constexpr int kH = 80;
constexpr int kFramesPerRound = 30;
constexpr float kFrameMs = 16.7f;

class IslandLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(IslandLayer)
};

/** One island on the running scene; the empty frame is the same scene with the island hidden and stopped. */
class Stage {
public:
    Stage() {
        engine::clock::useManual();
        _tree.install();
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        writeFiles();
        registerFightNodeLoaders();
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::getInstance();
        myAccount->setUid(1);
        for (int upid = 1; upid <= kPets; ++upid) {
            LOADING::mUserPets_userPets row;
            row.set_upid(upid);
            row.set_piid(1001);
            myAccount->getPetsManager()->addMyPetBreedInfoForUserPets(row);
        }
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

    void frame() {
        FindPathManager::getInstance()->checkOperationExcute();
        _frames.step();
    }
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
        auto rows = [this](const std::string& file, const std::string& name, const std::string& list) {
            _tree.json("res/sc/" + file, R"({"s_)" + name + R"(":{")" + name + R"(":[)" + list + "]}}");
        };
        rows("petsClass.sc", "petsClass", R"({"pcid":1,"sort":1,"name":"C1","intro":"I1"})");
        rows("petsBreed.sc", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"rsbase":"petbreed_10.ccbi"})");
        rows("petsSkill.sc", "petsSkill", R"({"psid":1,"cooldown":5000,"icon":"s1","effect":[]})");
        rows("petsInfo.sc", "petsInfo",
             R"({"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,"speed":100,
                 "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2})");
        _tree.json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        town_test::writePetArt(_tree, "petbreed_10",
                               {{"idle_rb", 4}, {"idle_rt", 4}, {"walk_rb", 4}, {"walk_rt", 4}, {"walk_b", 4}, {"walk_t", 4}});
        _tree.sheet("user_map_left.plist", {{"user_map_left.png", 1400, 1300}}, engine::Size(1400, 1300));
        _tree.sheet("user_map_right.plist", {{"user_map_right.png", 1200, 1300}}, engine::Size(1200, 1300));
        _tree.sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        std::vector<town_test::GidMark> walls;
        for (int y = 5; y < kH - 5; y += 7) {
            for (int x = 3; x < kW - 3; ++x) {
                if (x % 9 != 0) walls.push_back({x, y, 0});
            }
        }
        _tree.tmx("user_map.tmx", town_test::staggeredMap(kW, kH, town_test::gidRows(kW, kH, 101, walls)));
    }

    engine::test::FixtureTree _tree;
    engine::test::FrameDriver _frames;
};

Stage& stage() {
    static Stage s;
    return s;
}

// Both kinds of frame in the same iterations, alternating which goes first.
void BM_IslandFrameAgainstEmptyFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stage& s = stage();
    Clock::duration island{}, empty{};
    bool islandFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool doIsland = islandFirst == (pass == 0);
            s.island(doIsland);
            const auto start = Clock::now();
            for (int i = 0; i < kFramesPerRound; ++i) s.frame();
            (doIsland ? island : empty) += Clock::now() - start;
        }
        islandFirst = !islandFirst;
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    const double islandMs = std::chrono::duration<double, std::milli>(island).count() / frames;
    const double emptyMs = std::chrono::duration<double, std::milli>(empty).count() / frames;
    state.counters["island_frame_ms"] = islandMs;
    state.counters["empty_frame_ms"] = emptyMs;
    state.counters["difference_ms"] = islandMs - emptyMs;
    state.counters["walking_pets"] = static_cast<double>(s.layer->getSoldiers().size());
    state.counters["goal_max_ms"] = 0.05 * kFrameMs;
}

}  // namespace

BENCHMARK(BM_IslandFrameAgainstEmptyFrame)->Unit(benchmark::kMillisecond);
