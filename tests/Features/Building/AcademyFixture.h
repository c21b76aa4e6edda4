// Academy fixture: seven root research categories with child types, items of each kind, the academy with its keeper, the
// queue prices and the texts of the academy screens, on a running scene at the scale 2, with the fake game server at hand.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/AcadmyPropsUI.h"
#include "Features/Building/ReserarChQueueUi.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Net/IslandRequestsFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/PulldownMenu.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

namespace academy_test {

constexpr float kS = 2.f;  // the screen scale of the fixture
// Scales a layout number to the fixture's screen: 207 becomes 414. Expected sizes and positions go
// through it, so the tests can name the unscaled numbers.
inline float s(float v) { return v * kS; }

// The two sequence names are what the "face" field of a keeper's line refers to. Keeper 7's line
// asks for "smile", so opening the academy must start that sequence and not "frown".
constexpr const char* kFaceScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90], "children": [
    {"class": "Sprite", "frame": {"sheet": "res/people/keeper.plist", "name": "keeper_0.png"}}]},
  "sequences": [{"name": "smile", "duration": 1}, {"name": "frown", "duration": 1}]})";

/**
 * Root categories 8001 to 8007; 8001 has the child types 8011 and 8012, 8002 the child 8021.
 * Researches: 8101, 8106 and 8301 to 8304 (type 8011), 8107 (8012, two levels), 8201 (8021); 8106's only level, rlid
 * 8600, yields the item 3300; 8111, 8112 and 8108 (type 8011) and the gem-tree research 8199 (8021) have one
 * empty level each. Items: 3100 and 3500 materials ("Iron", a long name), 3300 a
 * research item, 3400 an item nothing yields. The academy (bdid 50) is at level 2 with the
 * keeper 7, whose one line greets the player twice; keeper 8's line has no text. Queue prices
 * 10, 50, 100, 200, 400, at most 3 queues; research 8106 is the tutorial's free one. Category
 * 8001 allows several copies at once: 1 at academy level 1, 3 at level 2. The
 * player is "Ann" with 100 gems and 1 queue.
 */
class AcademyTest : public net_test::IslandRequestsTest {
protected:
    // Builds everything in the order in which it is read: config rows and sheets first, then the
    // load of the tables, then the texts and the account. No academy building is placed here; a
    // test that needs the title, the keeper or the bdid 50 calls academyAt itself, and one that
    // leaves it out gets a window without them.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        // Lists are given as strings, as in "[1,3]", and prices as decimal strings. PRICE1 is the
        // price for an account that owns no queue yet, so with one queue the next costs PRICE2,
        // 50.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_MUSIC_IOS_PATH":"res/music/",
            "GLOBAL_QUEUE_RESEARCH_PRICE1":"10","GLOBAL_QUEUE_RESEARCH_PRICE2":"50","GLOBAL_QUEUE_RESEARCH_PRICE3":"100",
            "GLOBAL_QUEUE_RESEARCH_PRICE4":"200","GLOBAL_QUEUE_RESEARCH_PRICE5":"400","GLOBAL_QUEUE_RESEARCH_MAX":"3",
            "GLOBAL_GUIDE_RESEARCH_FREE_ID":"[8106]","GLOBAL_GEMS_TREE_RIID":"8199",
            "GLOBAL_RESEARCH_MANY_RTID":"[8001]","GLOBAL_RESEARCH_MANY_ACADEMY_LEVEL":"[1,3]"}})");
        std::string types;
        // Each row ends with a comma, so the child types can be appended right behind the loop's
        // result. Only 8001 and 8002 get a text for their name further down.
        for (int rtid = 8001; rtid <= 8007; ++rtid) {
            types += R"({"rtid":)" + std::to_string(rtid) + R"(,"prertid":0,"name":"TXT_RT_)" + std::to_string(rtid) + "\"},";
        }
        // A prertid of 0 marks a root; the children name their root there. This link is what leads
        // from a research to its category button: 8201 has the type 8021, whose prertid is 8002.
        rows("researchType.sc", "researchType",
             types + R"({"rtid":8011,"prertid":8001},{"rtid":8012,"prertid":8001},{"rtid":8021,"prertid":8002})");
        rows("researchInfo.sc", "researchInfo",
             R"({"riid":8106,"rtid":8011,"upgrade":1},{"riid":8301,"rtid":8011,"upgrade":1},
                {"riid":8101,"rtid":8011,"upgrade":1},{"riid":8302,"rtid":8011,"upgrade":1},
                {"riid":8303,"rtid":8011,"upgrade":1},{"riid":8304,"rtid":8011,"upgrade":1},
                {"riid":8107,"rtid":8012,"upgrade":1},{"riid":8201,"rtid":8021,"upgrade":1},
                {"riid":8111,"rtid":8011,"upgrade":1},{"riid":8112,"rtid":8011,"upgrade":1},
                {"riid":8108,"rtid":8011,"upgrade":1},{"riid":8199,"rtid":8021,"upgrade":1})");
        // An rlid is a key of its own and need not be built from the riid: 8600 belongs to 8106,
        // while 81072 is the second level of 8107. Rows without get1type and get1id yield no item.
        rows("researchLevel.sc", "researchLevel",
             R"({"rlid":8600,"riid":8106,"level":1,"get1type":3000,"get1id":3300},
                {"rlid":83011,"riid":8301,"level":1},{"rlid":81011,"riid":8101,"level":1},
                {"rlid":83021,"riid":8302,"level":1},{"rlid":83031,"riid":8303,"level":1},
                {"rlid":83041,"riid":8304,"level":1},{"rlid":81071,"riid":8107,"level":1,"researchtime":60},
                {"rlid":81072,"riid":8107,"level":2,"researchtime":60},
                {"rlid":82011,"riid":8201,"level":1,"researchtime":60},
                {"rlid":81111,"riid":8111,"level":1},{"rlid":81121,"riid":8112,"level":1},
                {"rlid":81081,"riid":8108,"level":1},{"rlid":81991,"riid":8199,"level":1})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0},{"itid":3034,"preitid":0})");
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3100,"itid":3006,"name":"TXT_IRON","icon":"item_3100.png"},
                {"iiid":3500,"itid":3006,"name":"TXT_LONG","icon":"item_3100.png"},
                {"iiid":3300,"itid":3034,"name":"TXT_SCROLL","icon":"item_3300.png"},
                {"iiid":3400,"itid":3034,"name":"TXT_STONE","icon":"item_3300.png"})");
        rows("gameFunction.sc", "gameFunction", R"({"gfid":6300,"unkey":"FUNCTION_KINGDOM"})");
        // The buildingid is 20220 plus the level, the sum academyAt works out. The ppid picks the
        // keeper, so changing the level from 2 to 3 also changes keeper 7 to keeper 8.
        rows("building.sc", "building",
             R"({"buildingid":20222,"btid":2022,"level":2,"ppid":7,"width":2,"height":2},
                {"buildingid":20223,"btid":2022,"level":3,"ppid":8,"width":2,"height":2})");
        rows("buildingType.sc", "buildingType", R"({"btid":2022,"name":"TXT_ACADEMY"})");
        // Keeper 7's tip is a text key with a face to play; keeper 8 has a tip entry too, but with
        // an empty "say". That tests a line without text, which is not the same as a keeper
        // without lines.
        rows("peopleInfo.sc", "peopleInfo",
             R"({"ppid":7,"type":1,"name":"P7","rsbase":"keeper","face":[],"nowalk":[],
                 "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"TXT_TIP","face":"smile"}]}]},
                {"ppid":8,"type":1,"name":"P8","rsbase":"keeper","face":[],"nowalk":[],
                 "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"","face":"smile"}]}]})");
        // The sheet path and the frame name in the scene must match the sheet written on the next
        // line, or the face has no picture to show.
        fixtures().scene("keeper_face.ccbi", kFaceScene);
        fixtures().sheet("res/people/keeper.plist", {{"keeper_0.png", 8, 8}}, engine::Size(8, 8));
        const std::string sheet = fixtures().sheet(
            "res/ui/academy.plist",
            {{"itembutton_small.png", 40, 40}, {"item_3100.png", 96, 64}, {"item_3300.png", 32, 48},
             {"icon_gems.png", 24, 24}, {"button_tips.png", 20, 20}, {"icon_back_glow.png", 30, 30},
             {"icon_new_add_item.png", 8, 8}, {"icon_clock.png", 12, 12}, {"separator_background01.png", 4, 8},
             {"button_style_revtrape_small.png", 22, 20}, {"icon_minus.png", 8, 8}, {"icon_add.png", 8, 8},
             {"icon_gcoin.png", 12, 12}},
            engine::Size(512, 128));
        // Puts the frames into the shared cache under their plain names, for the widgets that look
        // up a picture by name rather than by sheet.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // Comes after the last table and the globals, because these two calls read what was
        // written above. A new row belongs before this line.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        // The placeholders in angle brackets are filled in by the code under test: <$username>
        // appears twice in the tip so that a replacement stopping at the first one shows up, and
        // <$1> takes a level.
        texts(R"("TXT_BASE_ITEM_HAVE":"Have ","TXT_BASE_ITEM_MISSING":"Missing ","TXT_BASE_SEARCH":"Search",
            "TXT_BASE_RESEARCH":"Research","TXT_BASE_QUEUE":"Queue","TXT_BASE_LEVEL":"Lv","TXT_ACADEMY":"Academy",
            "TXT_IRON":"Iron","TXT_SCROLL":"Scroll","TXT_STONE":"Stone",
            "TXT_LONG":"a very long name of a material that goes on and on past the edge of the card for sure and then some more words to fill a third line",
            "TXT_RT_8001":"Tools","TXT_RT_8002":"Farming","TXT_TIP":"Hi <$username>, welcome <$username>!",
            "TXT_FUNCTION_KINGDOM_LOCKED":"Kingdom locked","TXT_LOCKED_RESEARCH_ITEM":"Not researchable",
            "TXT_RESEARCH_QUEUE_MAX_TIPS":"Queues full","TXT_BASE_ALL":"All","TXT_ACADEMY_NO_HAVE_PROJECT":"Nothing here","TXT_BASE_RESEARCH_QUEUE":"Queue","TXT_BUY_RESEARCH_QUEUE":"Buy",
            "TXT_HAS_REACHED_MAXIMUM_NUMBER":"Top reached","TXT_BASE_FINISH_NOW":"Finish now","TXT_SHOW_ME":"Show me",
            "TXT_UPGRADE_ACADEMY_TO_RESEARCH_MORE":"Academy level <$1> needed",
            "TXT_UPGRADE_PLAYER_LEVEL_TO_RESEARCH_MORE":"Player level <$1> needed","TXT_BASE_FREE":"Free",
            "TXT_ARE_YOU_SURE_FINISH_NOW":"Sure?","TXT_NO_IDLE_RESEARCH_QUEUE":"No queue",
            "TXT_WHETHER_FINISH_A_RESEARCH_NOW":"Finish one?")");
        // The script managers are set after the new account exists, since they hang on it. They
        // start without scripts, so no guide reacts when a window opens unless a test calls
        // machines.
        freshAccount();
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        myAccount->setUsername("Ann");
        myAccount->setResearchqueue(1);
        // Stage 200 is none of the stages the tests tie to a tutorial step. A test that needs one
        // sets it again after this.
        myAccount->setNewuser(200, false, false);
    }
    void TearDown() override {
        // The windows go first, while the account and the scene they work on are still there. The
        // notices are reset as well, because ClewFont is shared and the toast test expects to find
        // exactly one.
        closeAllWindows();
        ClewFont::getInstance()->reset();
        IslandRequestsTest::TearDown();
    }

    /** Makes the academy at that level (2: keeper 7, bdid 50; 3: keeper 8, bdid 51) the account's academy. */
    static ZQUserBuilding* academyAt(int level) {
        // Level 2 gives place(50, 20222) and level 3 place(51, 20223). The building table has rows
        // for these two ids only, so no other level can be used without adding one.
        ZQUserBuilding* b = place(48 + level, 20220 + level);
        myAccount->setPAcademyBuilding(b);
        return b;
    }
    // Opens the research and marks it as running, with its end 600 past the fixture's fixed kNow.
    // State 1 is what the queue count and the green category colour depend on.
    static ZQResearchInfoLevel* running(int riid) {
        ZQResearchInfoLevel* r = openResearch(riid);
        r->setState(1);
        r->setFinishtime(kNow + 600);
        return r;
    }
    // The key must be the one in gameFunction.sc, since the record found for it is used straight
    // away.
    static void kingdom(int state) {
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_KINGDOM")->setState(state);
    }
    /** The account's three step machines, new, with these scripts (empty: not running). */
    struct Machines {
        ScriptManager* task;
        GuideScriptManager* guide;
        NoviceScriptManager* novice;
    };
    static Machines machines(std::vector<int> task, std::vector<int> guide, std::vector<int> novice) {
        // The scripts are filled in before the account gets the machines, so a window opened
        // afterwards meets them complete. The pointers are also returned, which lets a test ask
        // each machine how far it has moved.
        Machines m{new ScriptManager(), new GuideScriptManager(), new NoviceScriptManager()};
        m.task->setScriptVector(std::move(task));
        m.guide->setScriptVector(std::move(guide));
        m.novice->setScriptVector(std::move(novice));
        myAccount->setPScriptManager(m.task);
        myAccount->setPGuideScriptManager(m.guide);
        myAccount->setPNoviceScriptManager(m.novice);
        return m;
    }
    /** The research list window of that root category on the scene, slid in. */
    AcadmyPropsUI* openList(int rtid, int riid = -1) {
        // The bdid is always 50, the one academyAt(2) places, but this does not place it. A riid
        // of -1 means that no research is singled out.
        AcadmyPropsUI* w = AcadmyPropsUI::create(rtid, 50, riid);
        EXPECT_NE(w, nullptr);
        // A function that returns a value cannot use ASSERT, so a failed create is recorded and
        // the null handed on; the caller has to check it before use. The 0.2 seconds let the
        // window arrive.
        if (w != nullptr) w->addAtSceneCenter(false, false);
        frames().runFor(0.2);
        return w;
    }
    AcadmyMainUI* openAcademy(int riid = 0) {
        AcadmyMainUI* w = AcadmyMainUI::create(riid);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) w->addAtSceneCenter(false, false);
        frames().runFor(0.2);
        return w;
    }
    static BaseWindow* top() { return WindowManager::getInstance()->getTopWindow(); }
    // The touch lands on the screen at the node's centre and is not sent to the node itself, so a
    // node covered by another window does not get it. A null node ends this helper but not the
    // calling test. One frame then runs, so immediate effects can be checked at once.
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }
    static std::string labelText(const engine::Node* parent, const char* name) {
        const auto* l = parent != nullptr ? dynamic_cast<const engine::Label*>(parent->getChildByName(name)) : nullptr;
        return l != nullptr ? l->getString() : "<none>";
    }
    // Looks the menu up by name on each call, because the window replaces it when a research
    // finishes. A pointer kept from before such a change must not be used again.
    static PulldownMenu* pulldownOf(const BaseWindow* w) {
        return w != nullptr ? dynamic_cast<PulldownMenu*>(w->getContent()->getChildByName(ReserarChQueueUi::kPulldownName))
                            : nullptr;
    }
    static std::string pulldownText(const BaseWindow* w) {
        const PulldownMenu* menu = pulldownOf(w);
        return menu != nullptr && menu->getTitleLabel() != nullptr ? menu->getTitleLabel()->getString() : "<none>";
    }

    engine::test::Touches touches;
};

}  // namespace academy_test
