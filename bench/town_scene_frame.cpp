// Benchmark: a frame of the whole town scene (the island with 100 walking pets and the heads-up display) against an empty frame.
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "TownFrameBench.h"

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

using namespace town_bench;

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
        openWindow();
        writeFiles();
        registerFightNodeLoaders();
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::getInstance();
        myAccount->setUid(1);
        myAccount->setNewuser(120, false, false);
        myAccount->addChapter(101, 1, 0, 0);
        addPets(myAccount);
        if (!readTownMap()) throw std::runtime_error("the island map cannot be read");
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
        writeIslandFiles(_tree);
        _tree.json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[{"cpid":101}]}})");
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
    }

    engine::test::FixtureTree _tree;
    engine::test::FrameDriver _frames;
};

Stage& stage() {
    static Stage s;
    return s;
}

void BM_TownSceneFrameAgainstEmptyFrame(benchmark::State& state) {
    Stage& s = stage();
    measureAgainstEmpty(state, "town", s.town->getSoldiers(), [&s](bool on) { s.shown(on); }, [&s] { s.frame(); });
    state.counters["walking_pets"] = static_cast<double>(s.town->getSoldiers().size());
    state.counters["hud_children"] = static_cast<double>(s.hud->getChildrenCount());
}

}  // namespace

BENCHMARK(BM_TownSceneFrameAgainstEmptyFrame)->Unit(benchmark::kMillisecond);
