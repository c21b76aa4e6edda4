// Inventory fixture: a pocket catalogue of building, battle, material and ordinary categories, the frames and texts the
// inventory shows, the player's account, and readers of the queued requests and toasts.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Profile/PetPocket.h"
#include "Features/Profile/PocketInfo.h"
#include "Foundation/ScDataManager.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/PropsButton.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/TableViewCell.h"
#include "support/net/QueuedFrames.h"
#include "support/tables/TableRows.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

namespace pocket_test {

// The player's id, which the tests expect as the first word of each request body.
constexpr int kUid = 4242;

/**
 * Root categories in table order: 3001 buildings (child 3011 houses), 3003 battle items, 3006
 * materials, 3040 others, 3050 empty. Buildings 3101 to 3105 (3001) and 3111 to 3113 (3011),
 * each a scene file; others 3201 to 3209 (icon.png, sell price 7, no effect, listed in that order); 3401 a potion of
 * 50 coins and 2 of item 3201 (the second notice text too short to show), sell price 4; 3301 a
 * material that cannot be sold and 3302 one that research 851 (level 8522) needs; 3114 and 3116 the tutorial's buildings and 3999 the gem tree (3001).
 */
class PocketTest : public ui_test::WindowKitTest {
protected:
    // Writes all frames, scenes and tables first, then reloads the tables, then prepares the
    // account. The research record at the end needs the loaded rows, so this order matters.
    void SetUp() override {
        WindowKitTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixtures().sheet(
            "res/ui/pocket.plist",
            {{"itembutton_small.png", 82, 72}, {"itembutton_big.png", 110, 151}, {"icon_info.png", 11, 11},
             {"icon_back_glow.png", 80, 80}, {"icon_new_add_item.png", 8, 8}, {"separator_background01.png", 4, 40},
             {"button_style_revtrape_small.png", 44, 40}, {"icon_sale2.png", 12, 12}, {"icon_gcoin.png", 16, 16}},
            engine::Size(512, 256)));
        // Building icons name this file together with its sequence, as in "res/house.ccbi,idle",
        // so the two must stay in step.
        fixtures().scene("res/house.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "size": [40, 30] },
            "sequences": [ { "name": "idle", "duration": 1.0 } ] })");
        // A preitid of 0 makes a root category with a tab of its own. 3011 names 3001 as parent
        // and so becomes a sub-category there.
        rows("itemType", R"({"itid":3001,"preitid":0,"name":"TXT_B"},{"itid":3011,"preitid":3001,"name":"TXT_H"},
                            {"itid":3003,"preitid":0,"name":"TXT_F"},{"itid":3006,"preitid":0,"name":"TXT_M"},
                            {"itid":3040,"preitid":0,"name":"TXT_O"},{"itid":3050,"preitid":0,"name":"TXT_E"})");
        // This text must come first in the list: it starts without a comma, while each row
        // appended below brings its own leading comma.
        std::string items = R"({"iiid":3301,"itid":3006,"icon":"icon.png","sellprice":0},
            {"iiid":3302,"itid":3006,"icon":"icon.png","sellprice":3},
            {"iiid":3401,"itid":3040,"icon":"icon.png","sellprice":4,"value1mode":1000,"value1id":1002,"value1":50,
             "value2mode":3000,"value2id":3201,"value2":2})";
        for (int i = 3101; i <= 3105; ++i) items += building(i, 3001);
        for (int i = 3111; i <= 3113; ++i) items += building(i, 3011);
        items += building(3114, 3001) + building(3116, 3001) + building(3999, 3001);
        // The sort value falls as the id rises, from 19 for 3201 to 11 for 3209. Higher values are
        // listed first, so list index 0 is 3201 and index 8 is 3209.
        for (int i = 3201; i <= 3209; ++i) {
            items += R"(,{"iiid":)" + std::to_string(i) + R"(,"itid":3040,"icon":"icon.png","sellprice":7,"sort":)" +
                     std::to_string(20 - (i - 3200)) + R"(,"name":"N)" + std::to_string(i) + "\"}";
        }
        rows("itemInfo", items);
        rows("researchInfo", R"({"riid":851})");
        // The single link between a material and a research: 3302 is needed, 3301 is not.
        rows("researchLevel", R"({"rlid":8522,"riid":851,"level":1,"stuff1id":3302,"stuff1value":1})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_GEMS_TREE_ITEM_ID":3999,
            "GLOBAL_GEMS_TREE_BTID":2034,"GLOBAL_SHOP_FUNCTION_ID":7000}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_POCKET_NO_ITEMS":"Nothing here",
            "TXT_ITEM_CAN_NOT_SELL":"Cannot sell","TXT_ITEM_SELL_TIPS":"Sold for <$1>","TXT_BASE_G_COIN":"Coins",
            "TXT_ITEM_USE_TIPS_RESOURCES":"Got <$1> <$2>","TXT_ITEM_USE_TIPS_ITEM":"<$1>","TXT_LOCKED_RESEARCH_ITEM":"Locked",
            "TXT_BASE_USE":"Use","TXT_BASE_BIG_SALE":"Big sale","TXT_GEMS_TREE_SALE_CONTENT":"Plant one",
            "TXT_SHOW_ME":"Show me"}})");
        // Must follow the last table write, since rows written after the reload would not be in
        // the loaded data.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        // Starts with step 0. A test that needs a guide step records its own before it opens the
        // inventory.
        recordSteps(0);
        myAccount->setUid(kUid);
        myAccount->setGcoin(100);
        ResearchManager* research = myAccount->getPResearchManager();
        research->setBreakUpResearchInfoLevelForRiid(851);
        // The lookup may return null, so the record is set up only if it exists. It gets its level
        // id before the level data is built from it.
        if (ZQResearchInfoLevel* record = research->getResearchInfoLevelForRiid(851)) {
            record->setRlid(8522);
            research->createResearchInfoLevel(record);
        }
    }

    // Closes the windows and runs two frames while the base fixture is still up, so that pending
    // removals finish before it is torn down.
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
        WindowKitTest::TearDown();
    }

    // Returns a table row with a leading comma, ready to append. Buildings share the sort value 1,
    // so sort does not separate them.
    static std::string building(int iiid, int itid) {
        return R"(,{"iiid":)" + std::to_string(iiid) + R"(,"itid":)" + std::to_string(itid) +
               R"(,"icon":"res/house.ccbi,idle","sort":1})";
    }
    void rows(const std::string& name, const std::string& list) {
        engine::test::tables::writeRows(fixtures(), name + ".sc", name, list);
    }
    static ItemManager& items() { return *myAccount->getItemManager(); }
    // Adds n of each item as not new, so held items do not raise the badges.
    static void hold(const std::vector<int>& iiids, int n = 1) {
        for (int iiid : iiids) items().addUserItem(iiid, n, false);
    }
    /** The bodies (as words, the uid first) of the queued requests of one id. */
    static std::vector<std::vector<int32_t>> sent(int id) {
        std::vector<std::vector<int32_t>> out;
        for (const net_test::QueuedFrame& f : net_test::queuedFrames(id)) out.push_back(f.words());
        return out;
    }

    // Shows the inventory and runs half a second so that it is settled before the first touch. A
    // failed creation is recorded and returns null, which callers must check.
    PetPocket* open() {
        PetPocket* pocket = PetPocket::createPocket();
        EXPECT_NE(pocket, nullptr);
        if (pocket == nullptr) return nullptr;
        pocket->addAtSceneCenter(false, true);
        frames().runFor(0.5);
        return pocket;
    }
    // Finds a tab by its category id, kept as the tag. A missing tab records a failure but does
    // not stop the test.
    static ButtonNormal* tab(PetPocket* p, int itid) {
        for (ButtonNormal* b : p->getTabs()) {
            if (b->getTag() == itid) return b;
        }
        ADD_FAILURE() << "no tab " << itid;
        return nullptr;
    }
    static ButtonNormal* sub(PetPocketObject* o, int itid) {
        for (ButtonNormal* b : o->getSubButtons()) {
            if (b->getTag() == itid) return b;
        }
        ADD_FAILURE() << "no sub-category " << itid;
        return nullptr;
    }
    // Touches the centre of the node and runs one frame, which is shorter than the button
    // debounce. Repeated taps on one button need a longer wait between them.
    void tap(engine::Node* n) {
        touches.tap(engine::test::Touches::centreOf(n));
        frames().step();
    }
    /** The button of that list index while its column is in sight. */
    static engine::Node* buttonAt(PetPocketObject* o, int index) {
        // Cards are tagged with their list index, ordinary buttons with their slot in the column.
        // Card 5 is in column 5 / 2 = 2 under tag 5, while ordinary item 8 is in column 8 / 4 = 2
        // under tag 0. Without a cell for that column the result is null.
        const int per = o->isBuildingList() ? 2 : 4;
        engine::TableViewCell* cell = o->getTable()->cellAtIndex(index / per);
        engine::Node* column = cell != nullptr ? cell->getChildByTag(PetPocketObject::kColumnTag) : nullptr;
        if (column == nullptr) return nullptr;
        return column->getChildByTag(o->isBuildingList() ? index : index % per);
    }
};

}  // namespace pocket_test
