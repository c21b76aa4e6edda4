// Tests of the town's heads-up display on a running scene: its layout, observers, gated buttons, purchases, activities and chat lines, with requests at the fake game server.
#include "Net/IslandRequestsFixture.h"
#include "support/guide/GuideSteps.h"

#include "Features/Arena/ArenaLayer.h"
#include "Features/Building/AcadmyMainUI.h"
#include "Features/PetCare/SceneFileButton.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Shop/PetActivityInfo.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/ChatLineKeeper.h"
#include "Features/Social/SnsMainUI.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ActivityManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationInfoLayer.h"
#include "UI/AirBubblesManager.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LabelProgressLayer.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/text/Label.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
using engine::test::Touches;

// The same id appears as GLOBAL_GOODS_WORK_QUEUE_ID and as the goodsInfo row in SetUp. The
// purchase test compares the request body with it, so the three must change together.
constexpr int kWorkGoods = 700;

// The level-up effect: the level label is the tag-8888 child of the tag-8888 node.
constexpr const char* kLevelUp = R"({"sceneFile": 1, "root": {"class": "Node", "size": [200, 100], "children": [
    {"class": "Node", "tag": 8888, "children": [
      {"class": "LabelBMFont", "tag": 8888, "font": "res/language/en.lproj/normalFonts.fnt", "text": "0"}]}]},
  "sequences": [{"name": "play", "duration": 1, "events": [{"time": 0.5, "name": "changeNumber"}]}],
  "autoPlay": "play"})";
constexpr const char* kFreeGems = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 60]},
  "sequences": [{"name": "idle", "duration": 1}]})";
// The child with tag 5656 marks the spot for the remaining-time label. A button built from this
// file gets a child named "time".
constexpr const char* kActivityButton = R"({"sceneFile": 1, "root": {"class": "baseButton", "size": [64, 64],
  "children": [{"class": "Node", "tag": 5656, "position": [32, 4]}]}})";
// Still a valid button, but without the 5656 child: the activity keeps its button and goes without
// a time label.
constexpr const char* kActivityWithoutSpot = R"({"sceneFile": 1, "root": {"class": "baseButton", "size": [64, 64]}})";
// This file loads, yet its root is a plain Node and no baseButton, so an activity that names it
// must be left out of the row of buttons.
constexpr const char* kNotAButton = R"({"sceneFile": 1, "root": {"class": "Node", "size": [64, 64]}})";
constexpr const char* kNewMessage = R"({"sceneFile": 1, "root": {"class": "baseButton", "size": [40, 40]}})";

// Searches depth first and returns the first text that is not empty. A label answers for itself,
// even with an empty string, and its own children are not looked at. For the level-up file the
// walk goes root, node 8888, label 8888. A tree without text gives an empty string.
std::string labelText(const engine::Node* node) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    for (const engine::Node* child : node->getChildren()) {
        std::string text = labelText(child);
        if (!text.empty()) return text;
    }
    return {};
}

/** Counts how many lines were freed, so a test sees both leaks and double frees of a posted line. */
class CountedLine : public ChatData {
public:
    // The new line carries one reference, which the test hands over with the line to announceLine
    // or addPushedLine. The counter behind freed is written when the line dies, so it must outlive
    // the line.
    static CountedLine* make(const std::string& name, const std::string& text, int* freed) {
        auto* line = new CountedLine(freed);
        line->setUsername(name);
        line->setChattext(text);
        return line;
    }

private:
    explicit CountedLine(int* freed) : _freed(freed) {}
    // Private, so a test cannot put a CountedLine on the stack or delete it by this type; the
    // count goes up when the last reference is released.
    ~CountedLine() override { ++*_freed; }
    int* _freed;
};

using chat_test::LineKeeper;

/** Hears what the display tells its window delegate. */
class Opener : public WinddowDelegate {
public:
    void windowOpen() override { ++opened; }
    // Tests that loop over cases set this back to 0 themselves, since one Opener serves the whole
    // test.
    int opened = 0;
};

// Each test gets a new fixture with its own server, a freshly loaded catalogue and a fresh
// account, but no display. A test first arranges the account and the functions and then calls
// show(), because the display reads them while it is built.
class TownHudTest : public net_test::IslandRequestsTest {
protected:
    // The order matters: scene files, sprite frames and table files are written first, then the
    // tables are reloaded, then the account is made from them, and the connection comes last.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        // At the kit's usual scale of 2 the reference layout overlaps itself on a 1024 x 768 window.
        ScaleFactor::getInstance()->scale = 1.f;
        // The scene files below use the class name baseButton, so its loader has to be known
        // before the first of them is read.
        engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("baseButton", BaseButtonLoader::loader());
        const std::string sheet = fixtures().sheet(
            "res/ui/hud.plist",
            {{"icon_new_add_item.png", 20, 20}, {"energy_timer_back.png", 40, 12}, {"element_up.png", 12, 14},
             {"button_style_revtrape_small.png", 44, 40}, {"itembutton_small.png", 50, 50}, {"icon_add.png", 10, 10}},
            Size(256, 64));
        // Once in the cache, the frames are found by their bare names; the badge test compares its
        // sprite with "element_up.png" that way.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().scene("user_level_up_effect.ccbi", kLevelUp);
        fixtures().scene("icon_free_gems.ccbi", kFreeGems);
        // No act_missing.ccbi is written here. Activity 3 names it on purpose, to stand for a
        // scene file that cannot be found.
        fixtures().scene("act_a.ccbi", kActivityButton);
        fixtures().scene("act_b.ccbi", kActivityButton);
        fixtures().scene("act_plain.ccbi", kActivityWithoutSpot);
        fixtures().scene("act_node.ccbi", kNotAButton);
        fixtures().scene("res/all/ccbi/icon_new_message.ccbi", kNewMessage);
        // Each target is the text key toasted when a locked but shown function is tapped. Just the
        // ranking and arena keys have a text in text.sc below, as those are the two toasts the
        // tests read.
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":6001,"unkey":"FUNCTION_KINGDOM","target":"TXT_KINGDOM_LOCKED"},
                {"gfid":6002,"unkey":"FUNCTION_ARENA","target":"TXT_ARENA_LOCKED"},
                {"gfid":6004,"unkey":"FUNCTION_RANKING","target":"TXT_RANK_LOCKED"},
                {"gfid":6005,"unkey":"FUNCTION_SNS","target":"TXT_SNS_LOCKED"},
                {"gfid":6013,"unkey":"FUNCTION_PETS_DETAILS","target":"TXT_PETS_LOCKED"},
                {"gfid":6020,"unkey":"FUNCTION_ACADEMY","target":"TXT_ACADEMY_LOCKED"})");
        // The price row follows the queue being bought: an account with 2 queues buys its third
        // and pays PRICE3, which is 30. At 4 owned queues the purchase is refused. The last value
        // keeps a chat ticker up for 5 seconds.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_QUEUE_WORK_MAX":4,
            "GLOBAL_GOODS_WORK_QUEUE_ID":700,"GLOBAL_QUEUE_WORK_PRICE1":10,"GLOBAL_QUEUE_WORK_PRICE2":20,
            "GLOBAL_QUEUE_WORK_PRICE3":30,"GLOBAL_QUEUE_WORK_PRICE4":40,"GLOBAL_QUEUE_WORK_PRICE5":50,
            "GLOBAL_CHATROOM_GET_NEW_SHOW_TIME":5}})");
        // Building 2601 is the one the arena test places to have an arena, and 3301 the one that
        // lets the heart tree window open.
        rows("building.sc", "building",
             R"({"buildingid":2601,"btid":2026,"level":1},{"buildingid":3301,"btid":2033,"level":1})");
        rows("buildingType.sc", "buildingType", R"({"btid":2026},{"btid":2033})");
        rows("goodsClass.sc", "goodsClass", R"({"gcid":1501,"sort":1})");
        // The class 1501 must match the goodsClass row above; the purchase test also looks for it,
        // next to the goods id, in the logged event.
        rows("goodsInfo.sc", "goodsInfo",
             R"({"goodsid":700,"gcid":1501,"state":0,"sort":1,"paymode":1001,"get1type":3000,"get1id":3005,"get1value":1})");
        const int t = kNow;
        // Builds one activity row as JSON. The sort value falls as the id rises, 99 for activity 1
        // and 95 for activity 5, and start and end are absolute times derived from kNow.
        auto activity = [](int actid, int start, int end, int firstbuy, const char* file) {
            return "{\"actid\":" + std::to_string(actid) + ",\"state\":0,\"sort\":" + std::to_string(100 - actid) +
                   ",\"starttime\":" + std::to_string(start) + ",\"endtime\":" + std::to_string(end) +
                   ",\"isfirstbuy\":" + std::to_string(firstbuy) + ",\"showinoperation\":1,\"ccbires\":\"" + file +
                   "\"}";
        };
        // Activity 1 alone is a first-buy one, and it ends 100 seconds after kNow, which the
        // countdown test relies on. Activities 3, 4 and 5 differ from 2 in their scene files:
        // missing, not a button, and without a time spot.
        rows("activity.sc", "activity",
             activity(1, t - 10, t + 100, 1, "act_a.ccbi") + "," + activity(2, t - 10, t + 7200, 0, "act_b.ccbi") +
                 "," + activity(3, t - 10, t + 7200, 0, "act_missing.ccbi") + "," +
                 activity(4, t - 10, t + 7200, 0, "act_node.ccbi") + "," +
                 activity(5, t - 10, t + 7200, 0, "act_plain.ccbi"));
        // One goal per activity, numbered actid * 10 + 1, so goal 21 belongs to activity 2.
        // Setting a goal's state to 2 marks it collected and takes its activity out of the
        // selection.
        rows("activityGoals.sc", "activityGoals",
             R"({"agid":11,"actid":1,"state":0},{"agid":21,"actid":2,"state":0},{"agid":31,"actid":3,"state":0},
                {"agid":41,"actid":4,"state":0},{"agid":51,"actid":5,"state":0})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_RANK_LOCKED":"Rankings at level 5",
            "TXT_ARENA_LOCKED":"Arena later","TXT_WORK_QUEUE_MAX_TIPS":"All queues owned","TXT_BUY_SUCCESS":"Bought",
            "TXT_BASE_HOME":"Home","TXT_BASE_SAILING":"Sail","TXT_INVITATION_CODE_ERROR_TIPS":"Bad code",
            "TXT_YOU_HAVE_RECEIVED_REWARDS":"Rewarded","TXT_RESEARCH_FINISHED_TIPS":"<$1> is done",
            "TXT_SPEED":"Speed"}})");
        // The files written above take effect with this reload. The account comes after it,
        // because its function records are made from the catalogue: a function without a row gets
        // no record.
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->getPActivityManager()->refilterByServerTime();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // Connecting takes some time, so the test waits for it; the tests that count requests at
        // the server depend on an open connection. The assertion ends the test here if none comes
        // about.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    // The display goes first, so that it hears nothing of the toasts and windows being cleared
    // after it. The window size is put back because the layout test changes it on the shared
    // Director.
    void TearDown() override {
        // Tests that take the display off the scene themselves set hud to null, which keeps this
        // from touching a display that is gone.
        if (hud != nullptr) hud->removeFromParent();
        hud = nullptr;
        ClewFont::getInstance()->reset();
        closeWindows();
        frames().step();
        useWindow(Size(1024, 768));
        IslandRequestsTest::TearDown();
    }

    // Changes the design resolution, which is the size the Director reports as its window size. A
    // display must be built after this call to be laid out for the new size.
    static void useWindow(const Size& size) {
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(size.width, size.height,
                                                                                 engine::ResolutionPolicy::SHOW_ALL);
    }
    // Gives null when the catalogue has no row for the key, so setFunction may only be used with
    // keys listed in gameFunction.sc.
    static ZQUserGameFunction* function(const char* key) {
        return myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key);
    }
    // State 0 is open and -1 locked. With show 1 a locked button stays visible and answers with a
    // toast; with show 0 it is hidden. isNew 1 puts the new mark on the button. Changing a record
    // does not redraw a display that is already up; that takes the "account_game_function" notice.
    static void setFunction(const char* key, int state, int show, int isNew = 0) {
        ZQUserGameFunction* f = function(key);
        f->setState(state);
        f->setNew(isNew);
        f->getGameFunction()->setShow(show);
    }
    // The scene owns the display, and hud is a plain pointer that is good while the display is on
    // the scene. The delegate is set before the display is added, and one frame runs so that the
    // layout and the first values are in place when a test looks.
    OperationUILayer* show() {
        hud = OperationUILayer::createOperationUILayer();
        EXPECT_NE(hud, nullptr);
        hud->setWDelegate(&opener);
        scene()->addChild(hud);
        frames().step();
        return hud;
    }
    // Sends a touch to the node's centre on the screen, so the node must be visible and not
    // covered there. Tests that only care about the handler call the touch... method instead.
    void tap(engine::Node* node) {
        touches.tap(Touches::centreOf(node));
        frames().step();
    }
    // The newest toast is the last in the list. An empty string means that none is up.
    static std::string lastToast() {
        const auto& shown = ClewFont::getInstance()->getShownNotices();
        return shown.empty() ? std::string() : labelText(shown.back());
    }
    // Toasts of earlier steps may still be in this count, so tests compare it with a count taken
    // just before the action.
    static std::size_t toasts() { return ClewFont::getInstance()->getShownNotices().size(); }
    // Null while no window is open; a dynamic_cast of the result then also gives null, which lets
    // the tests check the kind of window in one step.
    static BaseWindow* topWindow() { return WindowManager::getInstance()->getTopWindow(); }
    /** Closes every open window and lets the closings finish. */
    void closeWindows() {
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(1.0);
    }
    // Turns a length of the reference design into one at the current scale, so the expected
    // positions use the same conversion as the kit.
    static float s(float n) { return ScaleFactor::getIphoneIpadValue(n); }

    FakeServer server{Kind::Game};
    DispatchMessageManager* connection = nullptr;
    OperationUILayer* hud = nullptr;
    // The display keeps a pointer to this delegate. TearDown removes the display before the
    // members are destroyed, so the pointer stays good for the display's whole life.
    Opener opener;
    Touches touches;
};

// --- layout ------------------------------------------------------------------------------------

TEST_F(TownHudTest, EveryRectangleFollowsFromTheWindowSizeAndTheScaleAlone) {
    struct Case {
        Size window;
        float scale;
    };
    // The two cases differ in both shape and scale, so a position that ignored either would fail
    // in at least one of them.
    for (const Case& c : {Case{Size(1024, 768), 2.f}, Case{Size(1136, 640), 1.f}}) {
        SCOPED_TRACE(c.window.width);
        useWindow(c.window);
        ScaleFactor::getInstance()->scale = c.scale;
        // All lengths are multiples of k, and m is the gap used to the edges and between most
        // neighbours. The letters A to G are just the sizes shared by several boxes.
        const float W = c.window.width, H = c.window.height, k = c.scale, m = 8 * k;
        const Size A(68 * k, 64 * k), B(110 * k, 110 * k), C(110 * k, 64 * k), D(150 * k, 34 * k),
            E(174 * k, 34 * k), F(106 * k, 34 * k), G(64 * k, 64 * k);
        const HudLayout l = HudLayout::compute(c.window);
        // Centres are compared with a tolerance for float rounding, sizes exactly.
        auto expectBox = [](const HudLayout::Box& box, float x, float y, const Size& size, const char* what) {
            EXPECT_FLOAT_EQ(box.centre.x, x) << what;
            EXPECT_FLOAT_EQ(box.centre.y, y) << what;
            EXPECT_EQ(box.size, size) << what;
        };
        const float slot1y = H - 164 * k + A.height / 2;
        // The column runs downwards from a fixed distance below the top edge. For 1136 x 640 at
        // scale 1 the centres are at x 42 and y 508, 436, 364 and 292: steps of 64 plus the gap of
        // 8.
        for (int i = 0; i < 4; ++i) expectBox(l.leftSlot[i], m + A.width / 2, slot1y - i * (A.height + m), A, "slot");
        // The lower left corner: at scale 1 the pocket is centred at (63, 63), my pets above it at
        // (63, 158) and the academy to its right at (160, 40).
        expectBox(l.pocket, m + B.width / 2, m + B.height / 2, B, "pocket");
        expectBox(l.myPets, m + B.width / 2, m + B.height + m + C.height / 2, C, "my pets");
        expectBox(l.academy, m + B.width + m + A.width / 2, m + A.height / 2, A, "academy");
        // The lower right corner mirrors the left one. In a window 1136 wide the map is centred at
        // x 1073 and the setting at 976, the same 63 and 160 from the edge as the pocket and the
        // academy.
        expectBox(l.map, W - m - B.width / 2, m + B.height / 2, B, "map");
        expectBox(l.setting, W - m - B.width - m - A.width / 2, m + A.height / 2, A, "setting");
        expectBox(l.arena, W - m - C.width / 2, m + B.height + m + C.height / 2, C, "arena");
        // The top row is built from right to left, each box starting where the last one ended. For
        // 1136 x 640 at scale 1 the row lies at y 615, with hearts at x 1053, coins at 883 and
        // food at 701.
        const float top = H - m - D.height / 2;
        const float heartsX = W - m - D.width / 2;
        const float coinsX = heartsX - D.width / 2 - m - E.width / 2;
        const float foodX = coinsX - E.width - m;
        expectBox(l.hearts, heartsX, top, D, "hearts");
        expectBox(l.coins, coinsX, top, E, "coins");
        expectBox(l.food, foodX, top, E, "food");
        // The chat button is 56 wide but its centre is just 24 beyond the gap, so it stands 4 from
        // the food bar and not the usual 8: at scale 1 its centre is x 582.
        expectBox(l.chat, foodX - E.width / 2 - m - 24 * k, top, Size(56 * k, 56 * k), "chat");
        // The right column hangs from the top row. At 1136 x 640 and scale 1 the centres go down
        // from 615 to energy 566, gems 509, work queues 460, shield 403 and bulletin 331. The step
        // from energy to gems is 57, wider than the 49 around it, as the energy timer needs its
        // place there.
        expectBox(l.energy, heartsX, top - D.height - 15 * k, D, "energy");
        const float gemsY = top - 2 * D.height - 38 * k;
        expectBox(l.gems, heartsX, gemsY, D, "gems");
        const float workY = gemsY - D.height - 15 * k;
        expectBox(l.workQueue, W - m - F.width / 2, workY, F, "work queues");
        const float shieldY = workY - F.height / 2 - m - G.height / 2;
        expectBox(l.shield, W - m - G.width / 2, shieldY, G, "shield");
        expectBox(l.bulletin, W - m - G.width / 2, shieldY - G.height - m, G, "bulletin");

        // The built display stands on those rectangles; the bulletin has moved onto the shield's.
        setFunction("FUNCTION_KINGDOM", 0, 0);
        setFunction("FUNCTION_ARENA", 0, 0);
        setFunction("FUNCTION_ACADEMY", 0, 0);
        // The kingdom, arena and academy were opened first: with the kingdom locked, for one, the
        // map is hidden and the setting button moves, and the boxes above would not apply.
        show();
        EXPECT_EQ(hud->getLayout().food.centre, l.food.centre);
        // box refers into l, so the entries must not outlive this pass of the loop.
        struct Placed {
            const engine::Node* node;
            const HudLayout::Box& box;
            const char* what;
        };
        for (const Placed& p : {Placed{hud->getPocketButton(), l.pocket, "pocket"},
                                Placed{hud->getMyPetsButton(), l.myPets, "my pets"},
                                Placed{hud->getAcadmyButton(), l.academy, "academy"},
                                Placed{hud->getMapButton(), l.map, "map"},
                                Placed{hud->getSettingButton(), l.setting, "setting"},
                                Placed{hud->getArenaButton(), l.arena, "arena"},
                                Placed{hud->getChatButton(), l.chat, "chat"},
                                Placed{hud->getBulletinButton(), l.shield, "bulletin"},
                                Placed{hud->getBar(0), l.food, "food bar"}, Placed{hud->getBar(1), l.coins, "coins bar"},
                                Placed{hud->getBar(2), l.hearts, "hearts bar"},
                                Placed{hud->getBar(3), l.energy, "energy bar"}, Placed{hud->getBar(4), l.gems, "gems bar"},
                                Placed{hud->getBar(5), l.workQueue, "work bar"}}) {
            ASSERT_NE(p.node, nullptr) << p.what;
            EXPECT_EQ(p.node->getPosition(), p.box.centre) << p.what;
            EXPECT_EQ(p.node->getContentSize(), p.box.size) << p.what;
        }
        // The player block: avatar button, level badge, name and VIP badge along one line.
        const Size head(76 * k, 76 * k);
        EXPECT_EQ(hud->getHeadButton()->getPosition(), Vec2(12 * k + head.width / 2, H - 12 * k - head.height / 2));
        // Avatar inset 12, avatar 76, gap 6 and half a badge 24 make 118 at scale 1. The name then
        // starts at 148, and the VIP badge is centred at x 192.5, 30 below that line.
        const float badgeX = 12 * k + head.width + 6 * k + 24 * k;
        EXPECT_EQ(hud->getLevelLabel()->getPosition(), Vec2(badgeX, H - 35 * k));
        EXPECT_EQ(hud->getNameLabel()->getPosition(), Vec2(badgeX + 24 * k + 6 * k, H - 35 * k));
        EXPECT_EQ(hud->getVipButton()->getPosition(),
                  Vec2(badgeX + 30 * k + 89 * k / 2, H - 35 * k - 30 * k));
        // The layout belongs to the window the display was built for, so every case builds a new
        // one.
        hud->removeFromParent();
        hud = nullptr;
    }
}

// A hidden button gives up its place and the ones below move up. The setting button likewise
// slides into the corner when the map is not there.
TEST_F(TownHudTest, TheLeftColumnSkipsHiddenButtonsAndTheMapLeavesRoomForTheSetting) {
    struct Case {
        const char* why;
        int rankState, rankShow;
        bool rankShown;
        int kingdomState;
        bool mapShown;
    };
    const Case cases[] = {
        {"everything open", 0, 0, true, 0, true},
        {"rank locked but shown", -1, 1, true, 0, true},
        {"rank locked and hidden, kingdom locked", -1, 0, false, -1, false},
    };
    // A new account per case, so that no function state carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        setFunction("FUNCTION_RANKING", c.rankState, c.rankShow);
        setFunction("FUNCTION_SNS", 0, 0);
        setFunction("FUNCTION_PETS_DETAILS", 0, 0);
        setFunction("FUNCTION_KINGDOM", c.kingdomState, 0);
        show();
        const HudLayout& l = hud->getLayout();
        EXPECT_EQ(hud->getRankButton()->isVisible(), c.rankShown);
        // The slot of the friends button: 1 below a visible ranking, otherwise 0. All pets and the
        // task follow in the next two slots, the task s(10) lower than its slot's centre.
        const int first = c.rankShown ? 1 : 0;
        if (c.rankShown) {
            EXPECT_EQ(hud->getRankButton()->getPosition(), l.leftSlot[0].centre);
        }
        EXPECT_EQ(hud->getFriendButton()->getPosition(), l.leftSlot[first].centre);
        EXPECT_EQ(hud->getAllPetsButton()->getPosition(), l.leftSlot[first + 1].centre);
        EXPECT_EQ(hud->getTaskButton()->getPosition(), l.leftSlot[first + 2].centre - Vec2(0, s(10)));
        EXPECT_EQ(hud->getMapButton()->isVisible(), c.mapShown);
        const float w = l.setting.size.width;
        // Without the map the setting moves right by one and a half of its own widths plus s(8).
        // At scale 1 its width is 68, so the first part is 102.
        EXPECT_EQ(hud->getSettingButton()->getPosition(),
                  c.mapShown ? l.setting.centre : l.setting.centre + Vec2(w + w / 2 + s(8), 0));
        hud->removeFromParent();
        hud = nullptr;
    }

    // Unlocking the ranking rebuilds its button in place and the column makes room for it.
    freshAccount();
    // On a fresh account the ranking is locked and hidden and the pets function is locked as well,
    // so friends are the first button in the column.
    setFunction("FUNCTION_SNS", 0, 0);
    show();
    EXPECT_FALSE(hud->getRankButton()->isVisible());
    EXPECT_FALSE(hud->getAllPetsButton()->isVisible()) << "no open record";
    EXPECT_EQ(hud->getFriendButton()->getPosition(), hud->getLayout().leftSlot[0].centre);
    setFunction("FUNCTION_RANKING", 0, 0, 1);
    // The notice carries the function's id, 6004 for the ranking, and so tells the display which
    // button to rebuild. The button is fetched again afterwards, since the one from before may
    // have been replaced.
    post("account_game_function", engine::Integer::create(6004));
    EXPECT_TRUE(hud->getRankButton()->isVisible());
    EXPECT_NE(hud->getRankButton()->getChildByTag(OperationUILayer::kNewMarkTag), nullptr);
    EXPECT_EQ(hud->getFriendButton()->getPosition(), hud->getLayout().leftSlot[1].centre);
    hud->removeFromParent();
    hud = nullptr;

    // A catalogue without the ranking row leaves no record: the button stays hidden.
    fixtures().json("res/sc/gameFunction.sc",
                    R"({"s_gameFunction":{"gameFunction":[{"gfid":6005,"unkey":"FUNCTION_SNS"}]}})");
    // Reload first, then the new account: the records come from the catalogue as it is when the
    // account is made.
    ScDataManager::getInstance()->reLoadALLSC();
    freshAccount();
    setFunction("FUNCTION_SNS", 0, 0);
    show();
    // Makes sure that the checks below meet a missing record and not a locked one. The kingdom row
    // is missing too, which is why the map is hidden.
    ASSERT_EQ(function("FUNCTION_RANKING"), nullptr);
    EXPECT_FALSE(hud->getRankButton()->isVisible());
    EXPECT_FALSE(hud->getMapButton()->isVisible());
    EXPECT_EQ(hud->getFriendButton()->getPosition(), hud->getLayout().leftSlot[0].centre);
    const std::size_t shown = toasts();
    // Called directly, because a hidden button cannot be tapped. With a null record the handler
    // has to return without a toast and without changing to the world map.
    hud->touchMapButton();
    EXPECT_EQ(toasts(), shown) << "no record, no answer";
    EXPECT_FALSE(hud->isInWorldMap());
}

// --- observers ----------------------------------------------------------------------------------

TEST_F(TownHudTest, ItObservesItsNotificationsWhileOnTheSceneOnly) {
    // Other objects may listen to the same names, so the test compares with the counts from before
    // the display was shown and expects exactly one more for each.
    std::vector<int> before;
    for (const char* name : OperationUILayer::observedNotifications()) {
        before.push_back(engine::NotificationCenter::getInstance()->observerCount(name));
    }
    // Pins the length of the list. Whoever adds or drops a notification has to change this number
    // as well.
    ASSERT_EQ(OperationUILayer::observedNotifications().size(), 27u);
    setFunction("FUNCTION_SNS", 0, 0);
    setFunction("FUNCTION_ACADEMY", 0, 0);
    show();
    EXPECT_EQ(AirBubblesManager::getInstance()->getButton(AirShowAcademy), hud->getAcadmyButton());
    EXPECT_EQ(AirBubblesManager::getInstance()->getButton(AirShowFriends), hud->getFriendButton());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(OperationUILayer::observedNotifications()[i]),
                  before[i] + 1)
            << OperationUILayer::observedNotifications()[i];
    }
    // Without this reference the display would be destroyed when it leaves the scene, and the
    // checks after the removal would read freed memory.
    hud->retain();
    hud->removeFromParent();
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(OperationUILayer::observedNotifications()[i]),
                  before[i]);
    }
    // The manager is a singleton that outlives the display, so every category has to be cleared or
    // it would keep pointers to buttons that no longer exist.
    for (int category : {AirShowFriends, AirShowPets, AirShowBag, AirShowAcademy, AirShowTask, AirShowHead}) {
        EXPECT_EQ(AirBubblesManager::getInstance()->getButton(category), nullptr) << "category " << category;
    }
    const int gems = hud->getBarValues().gems;
    // 40 frames are enough for a bar on the scene to finish counting, so an unchanged value shows
    // that the notice was not heard and not merely that the count is slow.
    myAccount->setGems(gems + 50);
    frames().run(40);
    EXPECT_EQ(hud->getBarValues().gems, gems) << "a display off the scene hears nothing";
    hud->release();
    hud = nullptr;
}

TEST_F(TownHudTest, TwoExperienceNoticesForOneLevelGainPlayTheLevelUpOnce) {
    show();
    // The effect is a child of the scene and not of the display, and it is recognised here by its
    // local z-order of 13.
    auto effects = [this] {
        int n = 0;
        for (const engine::Node* child : scene()->getChildren()) n += child->getLocalZOrder() == 13 ? 1 : 0;
        return n;
    };
    ASSERT_EQ(hud->getPlayerLevel(), 1);
    myAccount->setExp(150);  // level 2; the notice goes out at once
    // The same experience again sends a second notice. The display already holds level 2 by then,
    // so there is no rise left to celebrate.
    myAccount->setExp(150);
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(hud->getPlayerLevel(), 2);
    engine::Node* effect = hud->getLevelUpEffect();
    ASSERT_NE(effect, nullptr);
    // The label in the scene file starts as "0" and no frame has run since the notice, so the new
    // level was written when the effect was made.
    EXPECT_EQ(labelText(effect), "2");
    frames().runFor(1.5);  // past the one-second animation
    EXPECT_EQ(hud->getLevelUpEffect(), nullptr);
    // When the animation ends just the content goes. The emptied node stays on the scene, which is
    // why the pointer may still be read here and why effects() still gives 1 below.
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    myAccount->setExp(150);
    EXPECT_EQ(effects(), 1) << "no new effect without a new level";
}

TEST_F(TownHudTest, TheEnergyTimerShowsOnlyWhileEnergyIsBelowItsMaximum) {
    myAccount->setMaxChicken(20);
    myAccount->setChicken(20);
    // Lets everything the two setters queued for the main thread run now, so that the display
    // starts from full energy and gets no late notices.
    engine::test::drainMainThreadQueue();
    show();
    ASSERT_NE(hud->getEnergyTimerLabel(), nullptr);
    ASSERT_NE(hud->getEnergyTimerBack(), nullptr);
    EXPECT_FALSE(hud->getEnergyTimerLabel()->isVisible());
    EXPECT_FALSE(hud->getEnergyTimerBack()->isVisible());
    EXPECT_EQ(hud->getBar(3)->getBodyText(), "20/20");

    myAccount->setChicken(12);
    myAccount->setFoodTime(125);
    // Two frames bring the energy from 20 to 12, whereas a change of gems from 100 to 410 is still
    // being counted after two.
    frames().run(2);
    EXPECT_TRUE(hud->getEnergyTimerLabel()->isVisible());
    EXPECT_TRUE(hud->getEnergyTimerBack()->isVisible());
    EXPECT_EQ(hud->getEnergyTimerLabel()->getString(), UiUtil::timeStringFromSecond(125, 2));
    EXPECT_EQ(hud->getBar(3)->getBodyText(), "12/20");
    EXPECT_EQ(hud->getBarValues().energy, 12);

    myAccount->setChicken(20);
    // The timer reacts to this notice at once: energy is back at its maximum of 20, and both the
    // label and its background hide without a frame in between.
    post("account_food_time");
    EXPECT_FALSE(hud->getEnergyTimerLabel()->isVisible());
    EXPECT_FALSE(hud->getEnergyTimerBack()->isVisible());
}

TEST_F(TownHudTest, BarsCountToTheAccountsValuesAndNeverOverflow) {
    show();
    // The first values are the account's own; the bars do not count up from zero when the display
    // appears.
    const HudBarValues start = hud->getBarValues();
    EXPECT_EQ(start.food, 0);
    EXPECT_EQ(start.gcoin, 1000);
    EXPECT_EQ(start.heart, 50);
    EXPECT_EQ(start.gems, 100);
    EXPECT_EQ(start.workQueue, 2);

    myAccount->setGems(410);
    frames().run(2);
    const int partWay = hud->getBarValues().gems;
    EXPECT_GT(partWay, 100);
    EXPECT_LT(partWay, 410) << "counted, not jumped";
    frames().run(40);
    EXPECT_EQ(hud->getBarValues().gems, 410);
    EXPECT_EQ(hud->getBar(4)->getBodyText(), UiUtil::getNumberSpace(410));

    struct Extreme {
        int from, to;
    };
    // The second pair is the hard one: the distance from INT_MAX to INT_MIN is 4294967295, which
    // does not fit an int, so the steps of the count must not be worked out in int.
    for (const Extreme& e : {Extreme{0, INT_MAX}, Extreme{INT_MAX, INT_MIN}}) {
        myAccount->setHeart(e.from);
        // Lets the bar reach the starting value first; otherwise the next change would be counted
        // from some value on the way.
        frames().run(40);
        myAccount->setHeart(e.to);
        frames().run(40);
        EXPECT_EQ(hud->getBarValues().heart, e.to);
    }
    // Two builds take two queues, so the number of free ones would be INT_MIN - 2. That is below
    // the int range, and the display has to stop at INT_MIN.
    myAccount->startUpgradeBuild();
    myAccount->startUpgradeBuild();
    myAccount->setWorkqueue(INT_MIN);
    myAccount->changeCurrentWork();
    frames().run(2);
    EXPECT_EQ(hud->getBarValues().workQueue, INT_MIN) << "free queues held at the int range";
}

TEST_F(TownHudTest, SwitchingToTheWorldMapAndBackShowsOnlyWhatTheRulesAllow) {
    setFunction("FUNCTION_SNS", 0, 0);
    setFunction("FUNCTION_RANKING", -1, 0);
    setFunction("FUNCTION_ACADEMY", 0, 0);
    setFunction("FUNCTION_KINGDOM", 0, 0);
    show();
    // Includes buttons that are hidden from the start, such as the ranking and the arena: the
    // world map must leave those hidden as well.
    std::vector<engine::Node*> town = {hud->getTaskButton(),   hud->getFriendButton(),  hud->getPocketButton(),
                                       hud->getMyPetsButton(), hud->getAcadmyButton(),  hud->getSettingButton(),
                                       hud->getAllPetsButton(), hud->getArenaButton(), hud->getRankButton()};
    tap(hud->getMapButton());  // posts "switch_layer"
    EXPECT_TRUE(hud->isInWorldMap());
    EXPECT_TRUE(myAccount->getIsInBigMap());
    for (engine::Node* n : town) EXPECT_FALSE(n->isVisible());
    // The caption names where the button leads and not where the player is: "Home" on the world
    // map, "Sail" in the town.
    EXPECT_EQ(hud->getMapCaption()->getString(), "Home");
    EXPECT_TRUE(hud->getChatButton()->isVisible());
    EXPECT_TRUE(hud->getBar(0)->isVisible());

    // The same notice switches both ways; the display goes by the side it is on.
    post("switch_layer");
    EXPECT_FALSE(hud->isInWorldMap());
    EXPECT_FALSE(myAccount->getIsInBigMap());
    EXPECT_EQ(hud->getMapCaption()->getString(), "Sail");
    for (engine::Node* n : {hud->getTaskButton(), hud->getFriendButton(), hud->getPocketButton(),
                            hud->getMyPetsButton(), hud->getAcadmyButton(), hud->getSettingButton(),
                            hud->getBulletinButton()}) {
        EXPECT_TRUE(n->isVisible());
    }
    // Coming back applies the lock rules again and does not simply show every town button. These
    // three were hidden before the trip and have to stay so.
    EXPECT_FALSE(hud->getRankButton()->isVisible()) << "locked and not shown";
    EXPECT_FALSE(hud->getAllPetsButton()->isVisible()) << "its record is locked";
    EXPECT_FALSE(hud->getArenaButton()->isVisible());
}

TEST_F(TownHudTest, AnInvitationResultGoesToTheOpenInvitationWindowElseToAToast) {
    show();
    std::vector<int> forwarded;
    model_test::NoteLog forwards({"Queat_Invite"});
    // A plain window with the right tag is enough, because the display finds the invitation window
    // by its tag.
    BaseWindow* invitation = BaseWindow::create(DataDef::smallNormalWindow);
    invitation->setTag(OperationUILayer::kInviteWindowTag);
    invitation->addAtSceneCenter(false, false);
    frames().step();
    const std::size_t before = toasts();
    post("UI_Quest_invite", engine::Integer::create(3));
    // The value goes on unchanged under the second name, and the player sees no toast, as the open
    // window gives the answer itself.
    EXPECT_EQ(forwards.take(), (std::vector<model_test::Note>{{"Queat_Invite", 3}}));
    EXPECT_EQ(toasts(), before);
    invitation->removeFromParent();
    frames().step();

    struct Case {
        int value;
        const char* text;
        engine::Color3B colour;
    };
    // With the window gone, 0 means success and another value, here 7, an error. Either gives one
    // toast and nothing is forwarded.
    for (const Case& c : {Case{7, "Bad code", {255, 0, 0}}, Case{0, "Rewarded", {170, 249, 255}}}) {
        post("UI_Quest_invite", engine::Integer::create(c.value));
        EXPECT_EQ(lastToast(), c.text);
        EXPECT_TRUE(forwards.take().empty());
    }
    post("UI_Quest_invite", nullptr);
    // The two toasts are those of the loop above; a notice without a value adds none.
    EXPECT_EQ(toasts(), before + 2) << "no value, no notice";
}

TEST_F(TownHudTest, AFinishedResearchIsToastedByNameAndABareRecordShowsNothing) {
    show();
    ZQResearchInfoLevel* record = openResearch(8106);
    ASSERT_NE(record, nullptr);
    // The name is a text key. It is looked up first, giving "Speed", and then put in place of
    // <$1>, so the toast reads "Speed is done".
    record->getResearchInfo()->setName("TXT_SPEED");
    post("RESEARCH_ITEM_OK", record);
    EXPECT_EQ(lastToast(), "Speed is done");
    const std::size_t shown = toasts();
    // This record has no research behind it, and the Integer posted next is no record at all. The
    // observer must check both the type and the research before it asks for a name.
    auto* bare = new ZQResearchInfoLevel();
    post("RESEARCH_ITEM_OK", bare);
    post("RESEARCH_ITEM_OK", engine::Integer::create(8106));
    EXPECT_EQ(toasts(), shown);
    // Gives back the reference that new created; the post does not take it over.
    bare->release();
}

// --- chat lines ---------------------------------------------------------------------------------

TEST_F(TownHudTest, APostedChatLineIsFreedOnceWhateverListensToIt) {
    // One counter serves the whole test and goes from 0 to 4, one step for each of Ann, Bob, Cy
    // and Di. A leak would leave it behind, and a second free would push it ahead.
    int freed = 0;
    ChatDataInfo::announceLine(CountedLine::make("Ann", "hi", &freed));
    EXPECT_EQ(freed, 1) << "no observer: the poster's reference was the last";

    show();
    // Keeps a reference to each line it hears, which shows that an observer may hold a line longer
    // than the post lasts.
    auto* keeper = new LineKeeper();
    ChatDataInfo::announceLine(CountedLine::make("Bob", "hello there", &freed));
    EXPECT_EQ(freed, 1) << "the keeper still holds it";
    ASSERT_EQ(keeper->lines.size(), 1u);
    EXPECT_EQ(keeper->lines[0]->getChattext(), "hello there");
    engine::Node* ticker = hud->getChildByName(ChatClewFont::kTickerName);
    ASSERT_NE(ticker, nullptr);
    engine::Node* content = ticker->getChildByName(ChatClewFont::kContentName);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(content->getChildByName("name"))->getString(), "Bob:");
    EXPECT_EQ(dynamic_cast<engine::Label*>(content->getChildByName("text"))->getString(), "hello there");
    keeper->release();
    // The ticker is still up at this point, so it must have copied the name and text and not held
    // on to the line.
    EXPECT_EQ(freed, 2);

    // A line without its text shows nothing; a line the window takes lives with the window.
    ticker->removeFromParent();
    // The old ticker was removed first, so finding none now shows that this line made no new one.
    // The line is freed although nobody displayed it.
    ChatDataInfo::announceLine(CountedLine::make("Cy", "", &freed));
    EXPECT_EQ(hud->getChildByName(ChatClewFont::kTickerName), nullptr);
    EXPECT_EQ(freed, 3);
    ChatLayer* window = ChatLayer::createChat();
    ASSERT_NE(window, nullptr);
    // Keeps the window alive after it leaves the scene, so that its end comes with the release
    // below.
    window->retain();
    window->addAtSceneCenter(false, false);
    ChatDataInfo* model = ChatDataInfo::getInstance();
    window->message(model);  // the room's first (here: no) lines build the list
    model->addPushedLine(CountedLine::make("Di", "room line", &freed));
    // Moves the pushed line from the model to the window: the model's list is empty afterwards,
    // while the count stays at 3 because the window now holds the line.
    window->addMeassageChat(model);
    EXPECT_TRUE(model->getAddMeassage().empty());
    EXPECT_EQ(freed, 3);
    ASSERT_EQ(window->getRows().size(), 1u);
    window->removeFromParent();
    window->release();
    frames().step();
    // The line was freed with the window, one frame after the window's last reference was given
    // up.
    EXPECT_EQ(freed, 4);
}

TEST_F(TownHudTest, TheTickerLeavesAfterTheConfiguredSeconds) {
    show();
    int freed = 0;
    ChatDataInfo::announceLine(CountedLine::make("Ann", "hi", &freed));
    ASSERT_NE(hud->getChildByName(ChatClewFont::kTickerName), nullptr);
    // The configured time is 5 seconds: the ticker must still be there at 4.5 and gone at 5.5.
    frames().runFor(4.5);
    EXPECT_NE(hud->getChildByName(ChatClewFont::kTickerName), nullptr);
    frames().runFor(1.0);
    EXPECT_EQ(hud->getChildByName(ChatClewFont::kTickerName), nullptr);
}

// --- gated buttons ----------------------------------------------------------------------------

TEST_F(TownHudTest, ALockedShownFunctionToastsItsTargetAndANewOneSendsItsMarkOnce) {
    setFunction("FUNCTION_RANKING", -1, 1);
    setFunction("FUNCTION_SNS", 0, 0, 1);
    show();
    const std::size_t windows = WindowManager::getInstance()->getOpenWindowCount();
    // The function is locked, but show is 1, so the button is on the screen and can be tapped.
    tap(hud->getRankButton());
    EXPECT_EQ(lastToast(), "Rankings at level 5");
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), windows) << "nothing opens while locked";

    ButtonNormal* friends = hud->getFriendButton();
    ASSERT_NE(friends->getChildByTag(OperationUILayer::kNewMarkTag), nullptr);
    tap(friends);
    // The request reaches the server some frames later, hence the wait. Its body ends with 6005,
    // the id of the FUNCTION_SNS row.
    ASSERT_TRUE(until([&] { return !server.received(326713).empty(); }));
    EXPECT_EQ(server.received(326713).back().body, body({6000, 6005}));
    EXPECT_EQ(friends->getChildByTag(OperationUILayer::kNewMarkTag), nullptr);
    auto* social = dynamic_cast<SnsMainUI*>(topWindow());
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->getTab(), 0);
    EXPECT_EQ(social->delegate, &opener);
    EXPECT_EQ(opener.opened, 1);
    // Clears the way to the button for the second tap, which the window would otherwise take.
    social->removeFromParent();
    frames().step();
    tap(friends);
    // Gives a second request time to arrive. The count can stay at 1 only if the first tap also
    // cleared the new state in the record.
    frames().run(5);
    EXPECT_EQ(server.received(326713).size(), 1u) << "acknowledged once";
}

TEST_F(TownHudTest, TheLockedToastUsesTheTownsOrange) {
    setFunction("FUNCTION_RANKING", -1, 1);
    show();
    tap(hud->getRankButton());
    const engine::Node* toast = ClewFont::getInstance()->getShownNotices().back();
    const engine::Label* text = nullptr;
    // Walks the toast's tree with a list of nodes still to visit and stops at the first label,
    // wherever it sits.
    std::vector<const engine::Node*> open = {toast};
    while (!open.empty() && text == nullptr) {
        const engine::Node* n = open.back();
        open.pop_back();
        text = dynamic_cast<const engine::Label*>(n);
        for (const engine::Node* c : n->getChildren()) open.push_back(c);
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getColor(), engine::Color3B(242, 146, 40));
}

// --- the work-queue purchase -------------------------------------------------------------------

TEST_F(TownHudTest, TheWorkQueuePurchaseRefusesAtTheMaximumSendsToTheShopOrBuys) {
    struct Case {
        const char* why;
        int queues, gems;
        bool dialog, shop, bought;
    };
    // The next queue costs 30 for an account with two: 29 gems lead to the shop and exactly 30 buy
    // it, so the limit itself counts as enough. Four queues are the maximum, and then no dialog
    // appears at all.
    const Case cases[] = {
        {"every queue owned", 4, 100, false, false, false},
        {"too few gems (30 needed)", 2, 29, true, true, false},
        {"exactly enough gems", 2, 30, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        myAccount->setWorkqueue(c.queues);
        myAccount->setGems(c.gems);
        engine::test::drainMainThreadQueue();
        show();
        // The server keeps its requests over all cases, so each one compares with the count at its
        // start.
        const std::size_t sent = server.received(326683).size();
        hud->touchWorkerBar();
        frames().step();
        auto* dialog = dynamic_cast<CommonDialog*>(topWindow());
        if (!c.dialog) {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_EQ(lastToast(), "All queues owned");
        } else {
            ASSERT_NE(dialog, nullptr);
            // The dialog is asked after the tap whether it is closing, and by then the window
            // manager may have let go of it.
            dialog->retain();
            EXPECT_EQ(opener.opened, 1);
            // A tap is aimed at the button's centre at that moment, so the dialog has to stand
            // still first.
            frames().run(40);  // the slide-in
            tap(dialog->getLeftButton());
            frames().run(40);
            EXPECT_EQ(dynamic_cast<GotoShopLayer*>(topWindow()) != nullptr, c.shop);
            EXPECT_TRUE(dialog->getIsClosing()) << "the dialog closes in both cases";
            dialog->release();
        }
        if (c.bought) {
            ASSERT_TRUE(until([&] { return server.received(326683).size() > sent; }));
            EXPECT_EQ(server.received(326683).back().body, body({kWorkGoods}));
            EXPECT_EQ(lastToast(), "Bought");
            bool logged = false;
            // The event's parameters are JSON text inside another JSON string, so their quotes
            // arrive with a backslash, and the search strings contain it too. One single message
            // has to hold the event name, the goods id and the class.
            for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoing()) {
                logged |= m.params.find("BuyItemInShop") != std::string::npos &&
                          m.params.find("goodsid\\\":\\\"700") != std::string::npos &&
                          m.params.find("gcid\\\":\\\"1501") != std::string::npos;
            }
            EXPECT_TRUE(logged);
        } else {
            frames().run(5);
            EXPECT_EQ(server.received(326683).size(), sent);
        }
        closeWindows();
        frames().step();
        hud->removeFromParent();
        hud = nullptr;
        // The next case expects exactly one call to the delegate.
        opener.opened = 0;
    }
}

// --- activities ---------------------------------------------------------------------------------

TEST_F(TownHudTest, ActivityButtonsTakeTheFirstRuleElseTheSecondAndSkipBadSceneFiles) {
    // Not paid: activity 1 (first-buy) passes the first rule and is the only button.
    show();
    std::vector<int> tags;
    for (const BaseButton* b : hud->getActivityButtons()) tags.push_back(b->getTag());
    EXPECT_EQ(tags, std::vector<int>{1});
    // The refresh timer runs while there are buttons with something to update; the end of this
    // test checks that it stops with the last one.
    EXPECT_TRUE(hud->isScheduled(OperationUILayer::kActivityRefreshKey));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(hud->getActivityButtons()[0]->getPosition(),
              Vec2(win.width - hud->getLayout().energy.size.width - s(100),
                   win.height - hud->getLayout().food.size.height - s(60)));

    // Paid with activity 1's goal collected: the second rule, whose bad scene files are skipped.
    myAccount->setHaspaid(1);
    // Goal 11 belongs to activity 1. With it collected and the account marked as paid, no activity
    // passes the first rule any more.
    myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(11)->setState(2);
    post("UPDATE_ACTIVITY_BUTTON");
    tags.clear();
    for (const BaseButton* b : hud->getActivityButtons()) tags.push_back(b->getTag());
    EXPECT_EQ(tags, (std::vector<int>{2, 5})) << "3 has no file, 4 is not a button";
    // The row grows to the left: each further button stands one button width of s(64) and a gap of
    // s(8) before the one on its right.
    EXPECT_EQ(hud->getActivityButtons()[1]->getPositionX(),
              hud->getActivityButtons()[0]->getPositionX() - s(8) - s(64));
    EXPECT_EQ(hud->getActivityButtons()[1]->getChildByName("time"), nullptr) << "no time spot";

    tap(hud->getActivityButtons()[0]);
    auto* detail = dynamic_cast<PetActivityInfo*>(topWindow());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getActivity()->getActid(), 2);
    detail->removeFromParent();
    frames().step();

    // Nothing left: no buttons and no refresh.
    for (int agid : {21, 51}) myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(agid)->setState(2);
    // Goals 31 and 41 are still open, but their activities have no usable scene file, so the list
    // is empty all the same.
    post("UPDATE_ACTIVITY_BUTTON");
    EXPECT_TRUE(hud->getActivityButtons().empty());
    EXPECT_FALSE(hud->isScheduled(OperationUILayer::kActivityRefreshKey));
}

TEST_F(TownHudTest, AnActivitysTimeLabelCountsDownOnceASecond) {
    show();
    ASSERT_EQ(hud->getActivityButtons().size(), 1u);
    auto* time = dynamic_cast<engine::Label*>(hud->getActivityButtons()[0]->getChildByName("time"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getTag(), 1);
    // Must agree with the end time SetUp gives activity 1, kNow + 100.
    constexpr int end = kNow + 100;
    // Works out the text from the clock at the moment of the call, so it follows the time that
    // passes while frames run.
    auto expected = [] { return UiUtil::timeStringFromSecond(end - TimeManager::getInstance()->getCurrentTime(), 1); };
    EXPECT_EQ(time->getString(), expected());
    const std::string first = time->getString();
    // The label is refreshed once a second. At 0.5 seconds it still has its first text, at 1.1 it
    // has been refreshed once, and at 2.1 a second time.
    frames().runFor(0.5);
    EXPECT_EQ(time->getString(), first) << "not refreshed before its second";
    frames().runFor(0.6);
    EXPECT_EQ(time->getString(), expected());
    EXPECT_NE(time->getString(), first);
    const std::string second = time->getString();
    frames().runFor(1.0);
    EXPECT_EQ(time->getString(), expected());
    EXPECT_NE(time->getString(), second);
}

TEST_F(TownHudTest, TheArenaOpensWhenBuiltElseGuidesTowardsItElseToasts) {
    struct Case {
        const char* why;
        int state, show;
        bool built, researching, item;
        const char* outcome;  // "window", "research", "attack", "map attack", "toast" or "nothing"
    };
    // The rows fix which outcome wins. With the building, a running research and the item
    // together, the research guide starts; without the research the building decides; the item
    // counts when neither is there. An open function without its building gets the same toast as a
    // locked one, and a hidden one stays silent.
    const Case cases[] = {
        {"open and built", 0, 0, true, false, false, "window"},
        {"locked, shown, its research running", -1, 1, true, true, true, "research"},
        {"locked, shown, built", -1, 1, true, false, true, "attack"},
        {"locked, shown, the arena item held", -1, 1, false, false, true, "map attack"},
        {"locked, shown, nothing", -1, 1, false, false, false, "toast"},
        {"open but not built", 0, 0, false, false, false, "toast"},
        {"locked and hidden", -1, 0, true, false, true, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        setFunction("FUNCTION_ARENA", c.state, c.show);
        if (c.built) place(9001, 2601);
        if (c.researching) {
            ZQResearchInfoLevel* record = openResearch(8108);
            // State 1 with a finish time still 60 seconds ahead makes the research count as
            // running.
            record->setState(1);
            record->setFinishtime(kNow + 60);
        }
        if (c.item) items().addUserItem(3106, 1);
        show();
        opener.opened = 0;
        // Toasts of earlier cases may still be up, so only a rise in the count is taken as a toast
        // of this case.
        const std::size_t shown = toasts();
        post("OPEN_ARENA_POPUP");
        frames().step();
        const ScriptManager* guide = myAccount->getPScriptManager();
        const std::vector<int> script = guide->getScriptVector();
        // The first match decides. A window comes before the scripts, and the scripts before a
        // toast, so "toast" means that no guide was started.
        const std::string outcome = dynamic_cast<ArenaLayer*>(topWindow()) != nullptr       ? "window"
                                    : script == std::vector<int>{10004, 10003}              ? "research"
                                    : script == std::vector<int>{91001, 91002}              ? "attack"
                                    : script == std::vector<int>{91011, 91022, 91023}       ? "map attack"
                                    : toasts() > shown                                       ? "toast"
                                                                                             : "nothing";
        EXPECT_EQ(outcome, c.outcome);
        if (outcome == "window") {
            EXPECT_EQ(opener.opened, 1);
            EXPECT_EQ(topWindow()->delegate, &opener);
        }
        if (outcome == "research") {
            EXPECT_EQ(guide->getResearchId(), 8108);
        }
        if (outcome == "toast") {
            EXPECT_EQ(lastToast(), "Arena later");
        }
        closeWindows();
        hud->removeFromParent();
        hud = nullptr;
        frames().step();
    }
}

TEST_F(TownHudTest, BarTapsOpenTheirPopupOrShopAndTheHeartTreeNeedsItsBuilding) {
    show();
    const HudLayout& l = hud->getLayout();
    // The popup hangs to the lower left of its bar: s(50) beyond the bar's left edge and s(152)
    // below its lower edge.
    const Vec2 food(l.food.centre.x - s(50) - l.food.size.width / 2, l.food.centre.y - s(152) - l.food.size.height / 2);
    // Both bars have the same size and stand on the same line, so the width and the y of the food
    // bar serve for the coins as well.
    const Vec2 coins(l.coins.centre.x - s(50) - l.food.size.width / 2, food.y);
    for (int bar = 0; bar < 2; ++bar) {
        SCOPED_TRACE(bar);
        if (bar == 0) {
            hud->touchFoodBar();
        } else {
            hud->touchCoinsBar();
        }
        OperationInfoLayer* popup = nullptr;
        for (engine::Node* child : hud->getChildren()) {
            if (auto* info = dynamic_cast<OperationInfoLayer*>(child)) popup = info;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPosition(), bar == 0 ? food : coins);
        EXPECT_EQ(popup->getLocalZOrder(), 2);
        // Taken away before the next bar, because the search above keeps the last popup it finds
        // and could not tell an old one from a new one.
        popup->removeFromParent();
    }
    struct Shop {
        int mode, source;
    };
    // Energy and gems open the same shop with a different mode, and the source records which bar
    // was touched.
    for (const Shop& c : {Shop{1005, 1}, Shop{1008, 2}}) {
        if (c.mode == 1005) {
            hud->touchEnergyBar();
        } else {
            hud->touchGemsBar();
        }
        auto* shop = dynamic_cast<ShopLayer*>(topWindow());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getMode(), c.mode);
        EXPECT_EQ(shop->getSource(), c.source);
        EXPECT_EQ(shop->delegate, &opener);
        closeWindows();
    }
    post("OPEN_LOVE_TREE_POPUP");
    // Without the building the notice is ignored; no toast or window explains it.
    EXPECT_EQ(topWindow(), nullptr) << "no heart tree, no window";
    ZQUserBuilding* tree = place(9002, 3301);
    post("OPEN_LOVE_TREE_POPUP");
    auto* window = dynamic_cast<HeartTreeUI*>(topWindow());
    ASSERT_NE(window, nullptr);
    // The window has to get the very building that was placed, not merely one of the same type.
    EXPECT_EQ(window->getBuilding(), tree);
}

TEST_F(TownHudTest, ClosingTheAcademyMyPetsOrTaskWindowRunsTheTutorialStepOfTheMoment) {
    enum Opened { kAcademy, kMyPets, kTask };
    struct Case {
        const char* why;
        Opened open;
        int state, step;
        bool guideRunning;
        std::vector<int> novice;  // steps the tutorial is told after the window closed
        std::vector<int> guide;
    };
    // In the first row the tutorial state wins over the step: at step 107 the tutorial is told
    // 101350 there and 101660 outside that state. Step 104 moves both the tutorial and the guide.
    // Rows with empty lists make sure that closing a window later on reports nothing.
    const Case cases[] = {
        {"academy in the tutorial state", kAcademy, 9, 107, true, {101350}, {}},
        {"academy at step 107", kAcademy, 0, 107, false, {101660}, {}},
        {"academy at step 104 with a guide", kAcademy, 0, 104, true, {102070}, {1020060}},
        {"academy later", kAcademy, 0, 200, false, {}, {}},
        {"my pets at step 5", kMyPets, 0, 5, false, {100360}, {}},
        {"my pets at step 10", kMyPets, 0, 10, false, {100950}, {}},
        {"task in the tutorial state at step 15", kTask, 9, 15, false, {101580}, {}},
        {"task outside the tutorial state", kTask, 0, 15, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        myAccount->setState(c.state);
        myAccount->setNewuser(c.step, false, false);
        // Each machine waits at the steps the close is to report; a running guide without one is parked.
        if (!c.novice.empty()) engine::test::guide::awaitSteps(*myAccount->getPNoviceScriptManager(), c.novice);
        if (!c.guide.empty()) {
            engine::test::guide::awaitSteps(*myAccount->getPGuideScriptManager(), c.guide);
        } else if (c.guideRunning) {
            // Makes the guide count as running while it waits at a step that the close does not
            // report, so its list of passed steps must stay empty.
            myAccount->getPGuideScriptManager()->setScriptVector({engine::test::guide::kParkedStep});
        }
        show();
        // Drops the messages of earlier cases and of building the display, so the search for the
        // logged event sees this case alone.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        if (c.open == kAcademy) {
            hud->touchAcadmyButton();
        } else if (c.open == kMyPets) {
            hud->touchMyPetsButton();
        } else {
            hud->touchTaskButton();
        }
        BaseWindow* window = topWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->delegate, &opener);
        if (c.open == kAcademy) {
            EXPECT_EQ(window->getCloseButton()->getButtonType(), 1);
        }
        // Opening the window must not move the tutorial; the step belongs to the close.
        EXPECT_TRUE(engine::test::guide::passedSteps(*myAccount->getPNoviceScriptManager()).empty());
        // Closes through the window's own path, and the second after it lets the closing finish,
        // since the steps are reported by the closing.
        window->removeWindowFromParent();
        frames().runFor(1.0);
        EXPECT_EQ(engine::test::guide::passedSteps(*myAccount->getPNoviceScriptManager()), c.novice);
        EXPECT_EQ(engine::test::guide::passedSteps(*myAccount->getPGuideScriptManager()), c.guide);
        bool logged = false;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoing()) {
            logged |= m.params.find("Newuser_5_CloseWindow") != std::string::npos;
        }
        // The event is logged at step 5 only, which is the first of the two my pets rows.
        EXPECT_EQ(logged, c.step == 5);
        closeWindows();
        hud->removeFromParent();
        hud = nullptr;
    }
}

TEST_F(TownHudTest, TheNewMailAutoFarmAndFreeGemsButtonsAndTheTutorialState) {
    // Both flags are set before show(), because the mail and auto-farm buttons are made while the
    // display is built.
    myAccount->setIsShowNewEmail(true);
    myAccount->setIsauto(true);
    show();
    const HudLayout& l = hud->getLayout();
    BaseButton* mail = hud->getNewEmail();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->getPosition(), Vec2(l.chat.centre.x - l.chat.size.width - s(20), l.chat.centre.y));
    EXPECT_FLOAT_EQ(mail->getScale(), ScaleFactor::getInstance()->scale * 0.75f);
    tap(mail);
    EXPECT_FALSE(mail->isVisible());
    auto* social = dynamic_cast<SnsMainUI*>(topWindow());
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->getTab(), 2) << "the mailbox";
    closeWindows();
    hud->createNewEmailButton();
    EXPECT_EQ(hud->getNewEmail(), mail) << "made once, shown again";
    EXPECT_TRUE(mail->isVisible());

    ButtonNormal* autoFarm = hud->getAutoFarmButton();
    ASSERT_NE(autoFarm, nullptr);
    // This offset of 200 is a plain number and does not pass through s(), unlike the ones around
    // it.
    EXPECT_EQ(autoFarm->getPosition(), l.shield.centre - Vec2(0, 200));
    model_test::NoteLog farm({"AUTO_FARM"});
    tap(autoFarm);
    EXPECT_EQ(farm.take().size(), 1u);

    SceneFileButton* gems = hud->getFreeGemsButton();
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(gems->isVisible());
    // The free gems take the bulletin's box, which is empty because the bulletin button stands on
    // the shield's.
    EXPECT_EQ(gems->getPosition(), l.bulletin.centre + Vec2(s(4), -s(8)));
    tap(gems);
    BaseWindow* window = topWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "FreeGems");
    EXPECT_EQ(window->delegate, nullptr);
    EXPECT_EQ(opener.opened, 0) << "neither the mailbox nor the free gems tell the delegate";
    closeWindows();
    hud->removeFromParent();
    hud = nullptr;

    // In the tutorial state the free gems hide and no activity button is made.
    freshAccount();
    myAccount->setState(OperationUILayer::kTutorialState);
    show();
    EXPECT_FALSE(hud->getFreeGemsButton()->isVisible());
    EXPECT_TRUE(hud->getActivityButtons().empty());
    // Neither flag is set on the new account, so these two buttons are not made at all, while the
    // free gems button exists and is hidden.
    EXPECT_EQ(hud->getNewEmail(), nullptr);
    EXPECT_EQ(hud->getAutoFarmButton(), nullptr);
}

TEST_F(TownHudTest, TheMyPetsBadgeShowsExactlyWhileIdlePetsWouldStrengthenTheAdventureTeam) {
    ownPet(1, 1001);
    ownPet(2, 1002);
    show();
    // The mark may not exist yet, so a missing one and a hidden one both count as not shown.
    auto shown = [this] { return hud->getAttackUpMark() != nullptr && hud->getAttackUpMark()->isVisible(); };
    EXPECT_FALSE(shown()) << "no adventure team";
    struct Case {
        std::vector<int> entries;
        bool badge;
    } cases[] = {{{1, 0, -1, -1, -1}, true}, {{1, 2, -1, -1, -1}, false}, {{0, 0, 0, 0, 0}, true}};
    // The player owns pets 1 and 2. A 0 is a place that can still be filled and -1 one that
    // cannot. In {1, 0, -1, -1, -1} pet 2 is idle and has room, so the badge shows; in {1, 2, -1,
    // -1, -1} nobody is idle; in {0, 0, 0, 0, 0} both pets could join.
    for (const Case& c : cases) {
        ZQPetPartner* team = ZQPetPartner::create();
        // Type 0 is the adventure team, the one the badge looks at.
        team->setType(0);
        team->setPets(c.entries);
        pets().setMyPetPartnerList({team});
        // Changing the list does not update the badge; this notice makes the display compare the
        // team with the idle pets again.
        post("ALL_PET_ATTACK_UP");
        EXPECT_EQ(shown(), c.badge) << c.entries[1];
        if (hud->getAttackUpMark() != nullptr) {
            EXPECT_EQ(hud->getAttackUpMark()->getParent(), hud->getMyPetsButton());
            EXPECT_EQ(hud->getAttackUpMark()->getSpriteFrame(),
                      engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("element_up.png"));
        }
    }
}

TEST_F(TownHudTest, OpenNoticesActAsTheirButtonsAndTheGuideOpensTheAcademyOnAResearch) {
    // The friends notice passes through the same lock check as the button, so the function has to
    // be open for its window to appear.
    setFunction("FUNCTION_SNS", 0, 0);
    show();
    struct Case {
        const char* notice;
        const char* window;
    };
    for (const Case& c : {Case{"OPEN_TASK_POPUP", "PetTaskWindow"}, Case{"OPEN_MYPET_POPUP", "PetMypets"},
                          Case{"OPEN_FRIEND_POPUP", "SnsMainUI"}, Case{"OPEN_POCKET_POPUP", "PetPocket"}}) {
        SCOPED_TRACE(c.notice);
        // Each notice must tell the delegate exactly once, just as a tap on the button does.
        opener.opened = 0;
        post(c.notice);
        BaseWindow* window = topWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), c.window);
        EXPECT_EQ(window->delegate, &opener);
        EXPECT_EQ(opener.opened, 1);
        closeWindows();
    }
    // The notice carries the id of a research, and the academy opens with it already chosen.
    post("GUIDE_OPER_ACADEME_WINDOWS", engine::Integer::create(8106));
    auto* academy = dynamic_cast<AcadmyMainUI*>(topWindow());
    ASSERT_NE(academy, nullptr);
    EXPECT_EQ(academy->getRiid(), 8106);
    EXPECT_EQ(academy->getAutoRiid(), 8106) << "its category list asked for";
    EXPECT_EQ(academy->delegate, &opener);
}

}  // namespace
