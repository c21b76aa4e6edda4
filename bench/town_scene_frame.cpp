// Benchmark: a frame of the whole town scene (the island with 100 walking pets and the heads-up display) against an empty frame.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/AirBubblesManager.h"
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

/**
 * The town scene as the loading scene enters it, on the same island and pets as the island
 * frame's benchmark. The empty frame is the same running scene with the island and the display
 * hidden and the island's step stopped.
 */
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
        myAccount->setNewuser(120, false, false);
        myAccount->addChapter(101, 1, 0, 0);
        for (int upid = 1; upid <= kPets; ++upid) {
            LOADING::mUserPets_userPets row;
            row.set_upid(upid);
            row.set_piid(1001);
            myAccount->getPetsManager()->addMyPetBreedInfoForUserPets(row);
        }
        director->runWithScene(engine::Scene::create());
        _frames.step();
        scene = OperationScene::createScene(0);
        director->replaceScene(scene);
        _frames.step();
        town = scene->getOperationLayer();
        hud = scene->getUILayer();
        // Let the pets leave their first spots so searches are under way when measuring starts.
        for (int i = 0; i < 120; ++i) frame();
    }

    void frame() {
        FindPathManager::getInstance()->checkOperationExcute();
        _frames.step();
    }
    void shown(bool on) {
        town->setVisible(on);
        hud->setVisible(on);
        if (on) {
            town->scheduleUpdate();
        } else {
            town->unscheduleUpdate();
        }
    }

    OperationScene* scene = nullptr;
    OperationLayer* town = nullptr;
    OperationUILayer* hud = nullptr;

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
        _tree.json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[{"cpid":101}]}})");
        town_test::writePetArt(_tree, "petbreed_10",
                               {{"idle_rb", 4}, {"idle_rt", 4}, {"walk_rb", 4}, {"walk_rt", 4}, {"walk_b", 4}, {"walk_t", 4}});
        _tree.sheet("user_map_left.plist", {{"user_map_left.png", 1400, 1300}}, engine::Size(1400, 1300));
        _tree.sheet("user_map_right.plist", {{"user_map_right.png", 1200, 1300}}, engine::Size(1200, 1300));
        // The display's pictures, so that it draws its buttons, bars and badges as in the game.
        std::vector<engine::test::FixtureTree::SheetFrame> frames{{"common_x.png", 4, 4}};
        for (const char* name :
             {"item_background01_left.png", "item_background01_center.png", "item_background01_right.png",
              "button_style_revtrape_small.png", "button_style_revtrape_left.png", "button_style_revtrape_center.png",
              "button_style_revtrape_right.png", "itembutton_small.png", "icon_vip_0.png", "icon_new_add_item.png",
              "icon_my_pets.png", "icon_exp.png", "icon_arena.png", "icon_world.png", "icon_sns.png", "icon_setting.png",
              "icon_rank.png", "icon_quest.png", "icon_my_pocket.png", "icon_chat_room.png", "icon_bulletin.png",
              "icon_all_pets.png", "icon_academy.png", "icon_foods.png", "icon_gcoin.png", "icon_heart.png",
              "icon_energy.png", "icon_gems.png", "icon_add.png", "icon_work_queue.png", "energy_timer_back.png"}) {
            frames.push_back({name, 32, 32});
        }
        _tree.sheet("common.plist", frames, engine::Size(32 * static_cast<float>(frames.size()), 32));
        _tree.png("res/all/meterial_button_backgroud_01.png", 64, 64);
        _tree.fnt("res/language/en.lproj/normalFonts.fnt", 34, 20);
        _tree.fnt("res/language/en.lproj/shadowFonts.fnt", 34, 20);
        constexpr const char* kTip = R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40], "children": [
            {"class": "Sprite", "size": [40, 40]}]}, "sequences": [{"name": "idle", "duration": 1}]})";
        _tree.scene("icon_quest_tips.ccbi", kTip);
        _tree.scene("icon_free_gems.ccbi", kTip);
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
void BM_TownSceneFrameAgainstEmptyFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stage& s = stage();
    Clock::duration town{}, empty{};
    bool townFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool doTown = townFirst == (pass == 0);
            s.shown(doTown);
            const auto start = Clock::now();
            for (int i = 0; i < kFramesPerRound; ++i) s.frame();
            (doTown ? town : empty) += Clock::now() - start;
        }
        townFirst = !townFirst;
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    const double townMs = std::chrono::duration<double, std::milli>(town).count() / frames;
    const double emptyMs = std::chrono::duration<double, std::milli>(empty).count() / frames;
    state.counters["town_frame_ms"] = townMs;
    state.counters["empty_frame_ms"] = emptyMs;
    state.counters["difference_ms"] = townMs - emptyMs;
    state.counters["walking_pets"] = static_cast<double>(s.town->getSoldiers().size());
    state.counters["hud_children"] = static_cast<double>(s.hud->getChildrenCount());
    state.counters["goal_max_ms"] = 0.05 * kFrameMs;
}

}  // namespace

BENCHMARK(BM_TownSceneFrameAgainstEmptyFrame)->Unit(benchmark::kMillisecond);
