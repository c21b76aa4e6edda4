// Battle screen fixture: the map, background, bar art and scene files, the unlock records, and a battle started through the scene's entry.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "App/Bridges/PetSoundManager.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Model/GameFunctionManager.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightScene.h"
#include "Scene/FightScene/FightTopInfo.h"
#include "Scene/FightScene/PetAvater.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "support/battle/BattleFixture.h"
#include "support/battle/BattleRecorder.h"
#include "support/harness/FixtureTree.h"

namespace battle_test {

/**
 * The battle fixture set plus the battle screen: a 10 x 20 map of 32-point tiles with the layer
 * "battle_layer"; the default background sheet (frame 400 x 320) and "forest.plist" (200 x 640);
 * the header, reserve card and item button files; battle times 90 s (adventure) and 60 s
 * (player battles); sounds "battle_background", "home_music" and "battle_defeat"; item 3101 cools down for 2500 ms; pets 1 to 6 of forms 1101 and 2101 are owned,
 * the adventure team is set by each test.
 */
class BattleScreenTest : public BattleTest {
protected:
    static constexpr int kAutoFunctionId = 77;

    void SetUp() override {
        BattleTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80,"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_BATTLE_ENDS_TIME":90,
            "GLOBAL_ARENA_BATTLE_ENDS_TIME":60,"GLOBAL_BATTLE_AUTO_FUNCTION_ID":77}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3101,"itid":3001,"battle":1,"battletarget":4,"cooldown":2500,"icon":"item_icon_3101.png",
             "value1mode":7401,"value1type":1,"value1":30,"value2mode":7402,"value2type":0,"value2":500,
             "value3mode":7403,"value3type":0,"value3":2},
            {"iiid":3102,"itid":3001,"battle":1,"battletarget":2,"value1mode":7401,"value1":5}]}})");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["battle_background,battle.mp3",
            "home_music,home.mp3","adventure_background,adventure.mp3","battle_defeat,defeat.mp3"],"guide":[]}})");
        fixtures().json("res/conf/setting.sc",
                        R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        PetSoundManager::destroyInstance();
        clearModel();
        using engine::test::TmxFixture;
        using engine::test::TmxLayerFixture;
        fixtures().tmx(FightLayer::kMapFile,
                       TmxFixture{"orthogonal", "odd", 10, 20, 32, 32,
                                  {TmxLayerFixture{"battle_layer", std::vector<uint32_t>(200, 0), {}, {}}}, {}, {}, ""});
        fixtures().sheet("res/all/battle_backgroud1.plist", {{"battle_backgroud1_back.png", 400, 320}},
                         engine::Size(512, 512));
        fixtures().sheet("res/all/forest.plist", {{"forest_back.png", 200, 640}}, engine::Size(256, 1024));
        fixtures().sheet("res/ui/battle-screen.plist",
                         {{"battle_item_back2.png", 54, 54},
                          {"battle_timer_back.png", 90, 30},
                          {"battle_pet_avater_black_back.png", 20, 20},
                          {"battle_auto_on.png", 40, 40},
                          {"battle_auto_off.png", 40, 40},
                          {"battle_ui_runaway.png", 30, 30},
                          {"battle_ui_lock_icon.png", 16, 16},
                          {"icon_element_water.png", 12, 12},
                          {"icon_element_none.png", 12, 12},
                          {"item_icon_3101.png", 32, 32}},
                         engine::Size(512, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/battle-screen.plist");
        fixtures().scene(FightTopInfo::kInfoFile, R"({ "sceneFile": 1,
          "root": { "class": "peopleAvater", "size": [120, 60], "children": [
            { "class": "Node", "member": { "name": "headNode", "assign": "root" }, "children": [
              { "class": "Sprite", "position": [30, 30], "member": { "name": "avater", "assign": "root" },
                "frame": { "sheet": "res/ui/battle-screen.plist", "name": "battle_auto_on.png" } } ] },
            { "class": "Sprite", "position": [70, 40], "member": { "name": "vip_level", "assign": "root" },
              "frame": { "sheet": "res/ui/battle-screen.plist", "name": "battle_ui_lock_icon.png" } },
            { "class": "Node", "position": [70, 20], "member": { "name": "level_position", "assign": "root" } },
            { "class": "Node", "member": { "name": "nameNode", "assign": "root" }, "children": [
              { "class": "Node", "position": [90, 20], "member": { "name": "name_position", "assign": "root" } } ] }
          ] } })");
        fixtures().scene(PetAvater::kCardFile, R"({ "sceneFile": 1,
          "root": { "class": "petAvater", "size": [80, 40], "children": [
            { "class": "Sprite", "position": [20, 20], "member": { "name": "avater", "assign": "root" },
              "frame": { "sheet": "res/ui/battle-screen.plist", "name": "battle_auto_off.png" } },
            { "class": "Node", "position": [70, 10], "member": { "name": "level_position", "assign": "root" } },
            { "class": "Node", "position": [70, 30], "member": { "name": "element_position", "assign": "root" } } ] } })");
        fixtures().scene(PetPropsButton::kButtonFile, R"({ "sceneFile": 1,
          "root": { "class": "petPropsButton", "size": [60, 60], "children": [
            { "class": "LayerColor", "size": [60, 60], "member": { "name": "layerColorBG", "assign": "root" } },
            { "class": "Sprite", "position": [30, 30], "member": { "name": "iconBG", "assign": "root" },
              "frame": { "sheet": "res/ui/battle-screen.plist", "name": "battle_auto_on.png" } } ] } })");
        auto* library = engine::NodeLoaderLibrary::getInstance();
        library->registerNodeLoader("peopleAvater", engine::SimpleNodeLoader<FightTopInfo>::loader());
        library->registerNodeLoader("petAvater", engine::SimpleNodeLoader<PetAvater>::loader());
        library->registerNodeLoader("petPropsButton", engine::SimpleNodeLoader<PetPropsButton>::loader());
        for (int upid = 1; upid <= 6; ++upid) ownPet(upid, upid % 2 == 1 ? 1101 : 2101);
        account()->setNewuser(200, false, false);
        logs().clear();
    }

    void TearDown() override {
        if (_battle != nullptr) {
            _battle->removeFromParent();
            _battle->release();
            _battle = nullptr;
        }
        EventInfoManager::destroy();
        DispatchMessageManager::destroy_dmm();
        PetSoundManager::destroyInstance();
        BattleTest::TearDown();
    }

    /** The unlock records: each (key, show, state) with gfids from 1. */
    static void functions(std::initializer_list<std::tuple<const char*, int, int>> rows) {
        gameFunctions(rows, "TXT_AUTO_LOCKED");
    }

    /** Enemies of the test battle's forms (the first three of `piids`), at level 1. */
    static void debugEnemies(const std::vector<int>& piids) { pets()->createDeBugFightData(piids); }

    /** The battle as every caller opens it: created, added over the running scene, started. */
    FightLayer* startBattle(const std::string& background = "", FightType type = FightTypeAdventure,
                            bool start = true) {
        _battle = FightScene::createScene(0, background, type);
        if (_battle == nullptr) return nullptr;
        _battle->retain();
        scene()->addChild(_battle);
        FightLayer* layer = _battle->getFightLayer();
        if (layer != nullptr) recorder(layer);  // before the start, to see every call
        if (start && layer != nullptr) layer->startGame();
        return layer;
    }

    /** Two battle backgrounds: "wide.plist" just fills the window at the battle's scale (the
     *  window height), "narrow.plist" falls two points short of it. */
    void windowBackgrounds() {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const int filling = static_cast<int>(std::ceil(win.width * 320.f / win.height));
        fixtures().sheet("res/all/wide.plist", {{"wide_back.png", filling, 320}}, engine::Size(2048, 512));
        fixtures().sheet("res/all/narrow.plist", {{"narrow_back.png", filling - 2, 320}}, engine::Size(2048, 512));
    }

    /** A node on the running scene, standing for the town under a battle, that counts its ticks. */
    struct SceneBelow {
        engine::Node* node = nullptr;
        int ticks = 0;
        bool drawn() const {
            const auto& nodes = engine::Director::getInstance()->getRenderer().drawnNodes();
            return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
        }
    };
    /** Adds one to the running scene; the caller keeps it where its ticks can be counted. */
    void addSceneBelow(SceneBelow& below) {
        below.node = engine::Node::create();
        scene()->addChild(below.node);
        below.node->schedule([&below](float) { ++below.ticks; }, "tick");
    }

    FightScene* battle() const { return _battle; }
    /** The file of the last call of `op` to the audio engine ("" when none). */
    static std::string lastSound(const std::string& op) {
        const auto calls = engine::AudioEngine::getInstance()->callsOf(op);
        return calls.empty() ? std::string() : calls.back().file;
    }
    /** Removes the battle scene; its destruction runs by the end of the next frame. */
    void endBattle() {
        if (_battle == nullptr) return;
        _battle->removeFromParent();
        _battle->release();
        _battle = nullptr;
        frames().step();
    }

private:
    FightScene* _battle = nullptr;
};

} // namespace battle_test
