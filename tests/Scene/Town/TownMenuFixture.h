// Fixture of the town's action menus, information bubble and confirmations: a small building catalogue, the player's account, a recording island layer on the running scene.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ResourceType.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BaseLayer.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "support/tables/TableRows.h"
#include "support/ui/WidgetFixture.h"

namespace town_test {

/** An island layer that notes the tags of the buttons that reported to it. */
class RecordingLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(RecordingLayer)
    void clickOperationButton(engine::Ref* sender) override { clicks.push_back(tagOf(sender)); }
    void longClickOperationButton(engine::Ref* sender) override { drags.push_back(tagOf(sender)); }

    std::vector<int> clicks;
    std::vector<int> drags;

private:
    static int tagOf(engine::Ref* sender) {
        auto* node = dynamic_cast<engine::Node*>(sender);
        return node != nullptr ? node->getTag() : -1;
    }
};

/**
 * Scale 1.5 (so B = 165 and the gap 18); the screen is 1024 wide. Catalogue rows (buildingid:
 * btid, level): 2101 and 2102 academy 1 and 2 (level 2 costs 1000 coins); 2201 love house;
 * 2301 fusion house; 2401 sell-only (sells for 250); 2501 obstacle (removal costs 300 coins);
 * 2601 arena; 2701 coin factory; 2801 food factory; 2901 farm plot; 3301 heart tree; 3401 gem
 * tree; 3501 people house; 3601 pet house; 3701 villa; all one level except the academy. The
 * processing multiple is 1 %, so a production value of 360000 makes 1 a second. The player
 * holds 1000 coins and 100 gems.
 */
class TownMenuTest : public ui_test::WidgetTest {
protected:
    static constexpr float kB = 165.f;
    static constexpr float kGap = 18.f;
    static constexpr float kScreenWidth = 1024.f;

    void SetUp() override {
        WidgetTest::SetUp();
        fixtures().sheet("res/ui/town-menu.plist",
                         {{"itembutton_small.png", 40, 40},
                          {"button_circle_for_farmland.png", 38, 38},
                          {"icon_building_info.png", 30, 30},
                          {"icon_gcoin.png", 31, 31},
                          {"icon_foods.png", 32, 32},
                          {"icon_info.png", 20, 18},
                          {"icon_mainscene_ripe.png", 33, 33}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/town-menu.plist");
        auto rows = [this](const std::string& file, const std::string& name, const std::string& list) {
            engine::test::tables::writeRows(fixtures(), file, name, list);
        };
        rows("building.sc", "building",
             R"({"buildingid":2101,"btid":2021,"level":1},{"buildingid":2102,"btid":2021,"level":2,"paymode":1002,"price":1000},
                {"buildingid":2201,"btid":2022,"level":1},{"buildingid":2301,"btid":2023,"level":1},
                {"buildingid":2401,"btid":2004,"level":1,"sell":250},
                {"buildingid":2501,"btid":2005,"level":1,"paymode":1002,"price":300},
                {"buildingid":2601,"btid":2026,"level":1},{"buildingid":2701,"btid":2027,"level":1},
                {"buildingid":2801,"btid":2028,"level":1},{"buildingid":2901,"btid":2029,"level":1,"ripetime":3600},
                {"buildingid":3301,"btid":2033,"level":1},{"buildingid":3401,"btid":2034,"level":1},
                {"buildingid":3501,"btid":2035,"level":1},{"buildingid":3601,"btid":2036,"level":1},
                {"buildingid":3701,"btid":2037,"level":1})");
        rows("buildingType.sc", "buildingType",
             R"({"btid":2021,"name":"TXT_ACADEMY"},{"btid":2022},{"btid":2023},{"btid":2004,"name":"TXT_STATUE"},
                {"btid":2005,"name":"TXT_ROCK"},{"btid":2026},{"btid":2027,"name":"TXT_MINT"},{"btid":2028},
                {"btid":2029},{"btid":2033},{"btid":2034},{"btid":2035},{"btid":2036},{"btid":2037})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_PROCESSING_MULTIPLE":1}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_ACADEMY":"Academy","TXT_MINT":"Mint",
            "TXT_STATUE":"Statue","TXT_ROCK":"Rock","BASE_WORDS_BUILDING_LEVEL":"Lv.<$1>","TXT_BASE_FEED":"Feed",
            "TXT_PET_DRIP":"Drip","TXT_BASE_FOOD":"Food","TXT_BASE_GCOIN":"Coins","TXT_BASE_HEARTS":"Hearts",
            "TXT_WORK_PETS":"Working","TXT_PETS_WORK_VALUE":"Pets","TXT_PROCESSING_SPEED":"Speed",
            "TXT_HEARTS_INTRO":"Hearts come from friends","TXT_REMOVEAL_CONTENT":"Remove <$1>?",
            "TXT_SELL_ITEMS_TIPS":"Sell it?","TXT_STOP_UPGRADE_CONTENT":"Stop upgrading <$1>?",
            "TXT_BASE_YES":"Yes","TXT_BASE_NO":"No"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::clearAccountManager();
        AccountManager::getInstance();
        ASSERT_NE(myAccount, nullptr);
        myAccount->setGcoin(1000);
        myAccount->setGems(100);
        layer = RecordingLayer::create();
        scene->addChild(layer);
        logs().clear();
    }
    void TearDown() override {
        for (BuildDisplayObject* o : objects) o->release();
        objects.clear();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        WidgetTest::TearDown();
    }

    static BuildingManager* manager() { return myAccount->getPBuildManager(); }
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }

    /** A placed building of that row in that state, with its logic object (no drawn building). */
    BuildDisplayObject* building(int bdid, int buildingid, int state = 0) {
        ZQUserBuilding* record = manager()->createUserBuildById(bdid, buildingid);
        EXPECT_NE(record, nullptr) << buildingid;
        if (record != nullptr) record->setState(state);
        BuildDisplayObject* object = BuildDisplayObject::create(nullptr, nullptr, record);
        object->retain();
        objects.push_back(object);
        return object;
    }

    /** The first label among the node's children that shows that text, or null. */
    static engine::Label* labelShowing(const engine::Node* node, const std::string& text) {
        for (engine::Node* child : node->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && label->getString() == text) return label;
        }
        return nullptr;
    }
    /** Moves the server clock on, without frames. */
    static void advanceServerClock(int seconds) {
        TimeManager* clock = TimeManager::getInstance();
        clock->setTimeValue(clock->getTimeValue() + seconds);
    }

    RecordingLayer* layer = nullptr;
    std::vector<BuildDisplayObject*> objects;
};

}  // namespace town_test
