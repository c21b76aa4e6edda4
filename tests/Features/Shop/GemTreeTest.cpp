// The gem tree window against the fake game server and the scripted HTTP transport: the gift count, collecting, the connect tip, and the friend gifts.
#include "Net/ProtocolFixture.h"

#include "App/Bridges/HttpRequestManager.h"
#include "Features/Profile/PetInfoManegers.h"
#include "Features/Shop/GemTreeCell.h"
#include "Features/Shop/GemTreeUI.h"
#include "Foundation/ZBase64.h"
#include "Model/GameFunctionManager.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/ResAction.h"
#include "UI/TableUi.h"
#include "UI/TimerLabel.h"
#include "UI/WindowManager.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "support/fakes/HttpFakes.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Color3B;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::platform::JArg;
using engine::platform::JResult;
using engine::platform::JavaSide;
using protocol_test::kUid;

constexpr const char* kActivity = "com/tarnwick/pets/ggplay/AppActivity";
// What the account address template in setGlobals becomes with realm 7, player 555, the session
// SESSIONKEY and the type friends. pendingTo compares whole addresses, so a change to any of those
// values must be made here too.
constexpr const char* kFetchUrl = "https://acct.example/7/555/SESSIONKEY/friends";
constexpr const char* kGiftUrl = "https://acct.example/gift?rid=7&uid=555&key=SESSIONKEY";
constexpr int kTreeRow = 1401;     // yield 25, period 3600
constexpr int kBarrenRow = 1402;   // yield 0, period 600
// Must equal GLOBAL_FRIEND_SEND_GEMS_COOLDOWN in setGlobals: the expected cooldown ends are
// computed from this constant, the window's from the sheet.
constexpr int kCooldown = 3600;
const Color3B kOrange(242, 146, 40);
const Color3B kGreen(126, 210, 34);
const Color3B kGrey(143, 143, 143);

std::string b64(const std::string& s) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

std::string labelText(const engine::Node* parent, const char* name) {
    auto* label = parent != nullptr ? dynamic_cast<const engine::Label*>(parent->getChildByName(name)) : nullptr;
    return label != nullptr ? label->getString() : "<none>";
}

// One friend as the account service sends it. The gemstime is the moment of the last gift, which
// the reader turns into the cooldown's end: 0 becomes 3599. The username travels Base64-encoded,
// the name as plain text.
std::string friendJson(int uid, int gemstime, const std::string& id = "fb") {
    return "{\"uid\":" + std::to_string(uid) + ",\"username\":\"" + b64("user" + std::to_string(uid)) + "\",\"gemstime\":" +
           std::to_string(gemstime) + ",\"exp\":3,\"vip\":1,\"name\":\"Friend " + std::to_string(uid) + "\",\"id\":\"" + id + "\"}";
}

/**
 * The player 555 with a gem tree (row 1401) on the fake game server; the social network answers
 * through the Java side as set by signedIn; the account service's requests stay pending on the
 * scripted HTTP transport until a test answers them.
 */
class GemTreeTest : public protocol_test::ProtocolTest {
protected:
    // The order matters: the sheets are written before setGlobals loads data, the account exists
    // before functionState touches it, and the Java answers are registered before a test can open
    // a window.
    void SetUp() override {
        ProtocolTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[
            {"buildingid":1401,"btid":2034,"level":1,"yield":25,"ripetime":3600},
            {"buildingid":1402,"btid":2034,"level":2,"yield":0,"ripetime":600}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2034,"name":"TXT_GEM_TREE"}]}})");
        fixtures().json("res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[
            {"gfid":6020,"state":0,"unkey":"FUNCTION_SEND_GEMS_ALL","target":"TXT_SEND_ALL_LOCKED","show":1,"viptips":""}]}})");
        fixtures().sheet("res/ui/gemtree.plist",
                         {{"button_style_revtrape_left.png", 20, 47}, {"button_style_revtrape_center.png", 20, 47},
                          {"button_style_revtrape_right.png", 20, 47}, {"icon_gems.png", 20, 20}, {"icon_clock.png", 20, 20}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/gemtree.plist");
        // The argument is a JSON string whose text is itself a JSON array, hence the doubled
        // quoting. It grants 5 gems for a gift to a friend.
        setGlobals(R"("[\"1001,5\"]")");
        // Writes into myAccount, so it has to follow setGlobals, which ends with newAccount. A
        // test that calls setGlobals again must set the state again too.
        functionState(0);
        signedIn(false);
        JavaSide::getInstance().registerStatic(kActivity, "facebookUserId", "()Ljava/lang/String;",
                                               [](const std::vector<JArg>&) { return JResult(std::string("fb-me")); });
        JavaSide::getInstance().registerStatic(kActivity, "facebookToken", "()Ljava/lang/String;",
                                               [](const std::vector<JArg>&) { return JResult(std::string("TOKEN-SECRET")); });
        ClewFont::getInstance()->reset();
        startServer();
    }
    // Windows and scene children are removed, with a frame for them to go, before the base fixture
    // takes down what they work with.
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        frames().step();
        ClewFont::getInstance()->reset();
        ProtocolTest::TearDown();
    }

    /** The tree's globals with this reward text (a JSON value). */
    void setGlobals(const std::string& reward) {
        // Just one text is defined. Other keys come back as themselves, which is why the tests
        // compare labels and toasts with names such as TXT_YOU_CAN_GET.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_GEM_TREE":"Gem tree"}})");
        // The reward is pasted in as it stands, so the caller brings the JSON quotes. The address
        // templates keep their placeholders here; realm, uid and session are set further down.
        loadGlobals(baseGlobals() + R"(,"GLOBAL_FRIEND_SEND_GEMS_COOLDOWN":"3600","GLOBAL_GIFT_GEMS_REWARDS":)" + reward +
                    R"(,"GLOBAL_USER_ACCOUNT_URL":"https://acct.example/<$rid>/<$uid>/<$key>/<$type>")"
                    R"(,"GLOBAL_GMES_TREE_GIFT_API":"https://acct.example/gift?rid=<$rid>&uid=<$uid>&key=<$key>")"
                    R"(,"GLOBAL_CHANNEL_FACEBOOK_PHOTO_URL":"https://photo.example/<$1>/picture")");
        ScDataManager* data = ScDataManager::getInstance();
        data->loadLogoSC();
        data->setRealmID(7);
        data->setUid(kUid);
        data->setSession("SESSIONKEY");
        newAccount();
    }
    // Registering again replaces the earlier answer, so a test can override the false from SetUp.
    // It has to do so before opening the window, because the window chooses between the connect
    // tip and the friend list as it is built.
    static void signedIn(bool yes) {
        JavaSide::getInstance().registerStatic(kActivity, "facebookIsLogin", "()Z", [yes](const std::vector<JArg>&) { return JResult(yes); });
    }
    // State 0 opens sending to all and 1 locks it. If the account has no such function the call
    // does nothing.
    static void functionState(int state) {
        if (ZQUserGameFunction* f = myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_SEND_GEMS_ALL")) {
            f->setState(state);
        }
    }

    /** The server answers every count request with this count. */
    void serveCount(int count) {
        FakeServer& s = server();
        // The count is captured by value because the handler outlives this call. Calling
        // serveCount again puts a new handler in place, as the table-driven tests do for their
        // rounds.
        s.on(GemTreeUI::kCountRequest, [&s, count](const engine::test::Frame&, FakeServer::Conn& c) {
            s.reply(c, GemTreeUI::kCountReply, BodyWriter().i32(count).take());
        });
    }
    // The empty handler still lets the server record the request, so a test can wait for its
    // arrival and then watch the window go without an answer.
    void silence() { server().on(GemTreeUI::kCountRequest, [](const engine::test::Frame&, FakeServer::Conn&) {}); }

    // The ripe time is given in seconds from now; 0 makes a tree that is ripe already. Each call
    // takes the next building id, so several trees in one test stay apart.
    ZQUserBuilding* tree(int row, int ripeIn) {
        ZQUserBuilding* b = myAccount->getPBuildManager()->createUserBuildById(_nextBdid++, row);
        b->setRipetime(serverNow() + ripeIn);
        return b;
    }
    GemTreeUI* open(ZQUserBuilding* building) {
        GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
        EXPECT_NE(window, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // above and null is handed back for the caller to assert on.
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(true, true);
        // Waits for the opening move to end. Taps are aimed at a node's centre on the screen, and
        // a window still moving would slip from under them.
        EXPECT_TRUE(until([&] { return window->getIsMoveOver(); }));
        return window;
    }
    /** Takes the window off the list and out of the scene; it goes with its last reference. */
    void close(GemTreeUI* window) {
        WindowManager::getInstance()->removeWindow(window);
        window->removeFromParent();
        frames().step();
    }
    // The collect button does not exist until the count reply has been read, so its presence
    // serves as the sign that the reply arrived. Once it is there this returns at once, so it
    // cannot be used to wait for a second reply.
    bool counted(GemTreeUI* window) {
        return until([&] { return window->getCollectButton() != nullptr; });
    }
    // Decodes the bodies of the received requests into 32-bit words, one inner list for each
    // request in order of arrival, so a whole conversation can be compared in one expectation.
    std::vector<std::vector<int32_t>> sent(uint32_t id) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& r : server().received(id)) {
            engine::test::BodyReader reader(r.body);
            std::vector<int32_t> words;
            while (auto w = reader.i32()) words.push_back(*w);
            out.push_back(words);
        }
        return out;
    }
    /** Lets the client's send queue write what is queued, and the server read it. */
    void settle(uint32_t id, std::size_t count) {
        // The result of until is dropped on purpose: if the request never comes, the caller's
        // comparison of the sent words fails and shows what was there.
        until([&] { return server().received(id).size() >= count; });
    }
    /** A real tap on the node, past the buttons' debounce. */
    void tap(const engine::Node* node) {
        // Every tap thus moves the clock by 0.3 s and a frame, which can carry it into the next
        // second. That is why times taken around a tap are compared with a tolerance of 1.
        frames().runFor(0.3);
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }
    // Reading empties the list. A bare toasts() call in a test is there to throw away earlier
    // notices, so the next reading holds just what the following tap produced.
    static std::vector<std::pair<std::string, Color3B>> toasts() {
        std::vector<std::pair<std::string, Color3B>> out;
        for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
            auto* label = dynamic_cast<engine::Label*>(notice->getChildByName(ClewFont::kTextName));
            out.emplace_back(label ? label->getString() : "", label ? label->getColor() : Color3B());
        }
        ClewFont::getInstance()->reset();
        return out;
    }
    /** The reward pop-ups in the scene now, as their texts. */
    static std::vector<std::string> flights() {
        std::vector<std::string> out;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            // Pop-ups are told from the scene's other children by their z-order alone. The texts
            // of a pop-up's labels are joined in child order, giving for instance "+32".
            if (child->getLocalZOrder() != ResAction::kPopupZ) continue;
            std::string shown;
            for (engine::Node* part : child->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(part)) shown += label->getString();
            }
            out.push_back(shown);
        }
        return out;
    }
    static void clearFlights() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        // The pop-ups are collected first and removed afterwards, since removing a child while
        // walking the scene's child list would change the list under the loop.
        std::vector<engine::Node*> popups;
        for (engine::Node* child : s->getChildren()) {
            if (child->getLocalZOrder() == ResAction::kPopupZ) popups.push_back(child);
        }
        for (engine::Node* p : popups) p->removeFromParent();
    }

    // ---- the account service ----
    static engine::FakeHttpTransport& http() { return engine::test::fakeHttp(); }
    // Returns positions in http().requests(), oldest first as pending() gives them, and not the
    // requests themselves. The same numbers go to complete, failPending and bodyOf.
    static std::vector<std::size_t> pendingTo(const std::string& url) {
        std::vector<std::size_t> out;
        for (std::size_t i : http().pending()) {
            if (http().requests()[i].url == url) out.push_back(i);
        }
        return out;
    }
    static std::string bodyOf(std::size_t i) {
        const auto& b = http().requests()[i].body;
        return std::string(b.begin(), b.end());
    }
    /** Answers the one pending fetch with `json` Base64-encoded (or a raw text) and lets it arrive. */
    void answerFetch(const std::string& json, bool encode = true) {
        const std::vector<std::size_t> fetches = pendingTo(kFetchUrl);
        // More than one pending fetch would make it unclear which is being answered. A failure
        // here ends this helper only; the calling test runs on.
        ASSERT_EQ(fetches.size(), 1u);
        http().complete(fetches[0], 200, encode ? b64(json) : json);
        frames().run(3);
    }
    /** A signed-in window with its friends from a fetch answer of state 1. */
    GemTreeUI* withFriends(const std::vector<std::string>& friends) {
        // The sign-in has to come before open, because opening is what sends the friends fetch
        // that answerFetch then expects to find pending. The tree is 100 s from ripe and the count
        // is 0, so the friend list is the part under test.
        signedIn(true);
        serveCount(0);
        GemTreeUI* window = open(tree(kTreeRow, 100));
        if (window == nullptr) return nullptr;
        std::string list;
        for (const std::string& f : friends) list += (list.empty() ? "" : ",") + f;
        answerFetch("{\"state\":1,\"friends\":[" + list + "]}");
        return window;
    }
    static GemTreeCell* row(GemTreeUI* window, int index) {
        TableViewPet* table = window->getTable();
        // The table hands out no cell for a row scrolled out of sight, so null is a normal answer
        // here and RecycledRowsShowTheirNewFriendAndItsCooldown counts on it.
        engine::TableViewCell* cell = table != nullptr ? table->cellAtIndex(index) : nullptr;
        return cell != nullptr ? dynamic_cast<GemTreeCell*>(cell->getChildByName("Innode")) : nullptr;
    }
    static ButtonNormal* sendAll(GemTreeUI* window) {
        return dynamic_cast<ButtonNormal*>(window->getContent()->getChildByName("sendBtn"));
    }

    engine::test::Touches touches;
    int _nextBdid = 77;
};

// ---- the gift count and the result area ----------------------------------------------------------

TEST_F(GemTreeTest, TheCountReplyGivesTheAmountAndTheRipeTreeIsCollectable) {
    // The amount joins the gift count and the tree's yield and leaves out a part that is zero: 7
    // with yield 25 reads "7+25", 7 with yield 0 reads "7". If both are zero a single "0" remains.
    const struct {
        int count;
        int row;
        const char* amount;
    } cases[] = {
        {0, kBarrenRow, "0"}, {0, kTreeRow, "25"}, {7, kBarrenRow, "7"}, {7, kTreeRow, "7+25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        serveCount(c.count);
        const std::size_t before = server().received(GemTreeUI::kCountRequest).size();
        // A ripe time equal to now counts as ripe.
        GemTreeUI* window = GemTreeUI::createGemTreeUI(tree(c.row, 0));
        ASSERT_NE(window, nullptr);
        // The window is added by hand instead of through open, which runs frames until the move is
        // over. The reply could arrive in that time, and the state before it could no longer be
        // seen.
        window->addAtSceneCenter(true, true);
        engine::Node* content = window->getContent();
        engine::Node* figures = content->getChildByName("bgNode")->getChildByName("numberImageNode");
        // Until the reply is read the window must not claim a number: a dash instead of the count,
        // no gem picture, and the spinner in the content.
        EXPECT_EQ(labelText(figures, "numText"), "-");
        EXPECT_EQ(figures->getChildByName("gemSp"), nullptr);
        EXPECT_NE(content->getChildByName("useLoading"), nullptr);
        ASSERT_TRUE(counted(window));
        EXPECT_EQ(sent(GemTreeUI::kCountRequest).size(), before + 1);
        // The request names the player and 1001, the same id that the gift reward text puts before
        // its amount.
        EXPECT_EQ(sent(GemTreeUI::kCountRequest).back(), (std::vector<int32_t>{kUid, 1001}));
        EXPECT_EQ(content->getChildByName("useLoading"), nullptr);
        EXPECT_EQ(labelText(figures, "numText"), std::to_string(c.count));
        EXPECT_NE(figures->getChildByName("gemSp"), nullptr);
        EXPECT_EQ(labelText(content, "youCanGet"), "TXT_YOU_CAN_GET:");
        EXPECT_EQ(labelText(content->getChildByName("myShowGemNode"), "countLabel"), c.amount);
        EXPECT_EQ(window->getCollectButton()->getTag(), GemTreeUI::kRipeTag);
        EXPECT_EQ(window->getCollectButton()->getColor(), kGreen);
        close(window);
    }
}

// The count of 7 and the yield of 25 are credited together as one pop-up of 32.
TEST_F(GemTreeTest, CollectingAddsTheGemsSendsTheHarvestAndStartsTheNextRipening) {
    serveCount(7);
    ZQUserBuilding* building = tree(kTreeRow, 0);
    GemTreeUI* window = open(building);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(counted(window));
    const int gems = myAccount->getGems();
    clearFlights();
    tap(window->getCollectButton());
    const int collectedAt = serverNow();
    EXPECT_EQ(flights(), (std::vector<std::string>{"+32"}));
    // Checked right after the tap, before settle waits for the request to reach the server: the
    // credit does not depend on an answer.
    EXPECT_EQ(myAccount->getGems(), gems + 32);
    EXPECT_NEAR(building->getRipetime(), collectedAt + 3600, 1);
    settle(GemTreeUI::kCollectRequest, 1);
    // The harvest request carries the player's id and no amount.
    EXPECT_EQ(sent(GemTreeUI::kCollectRequest), (std::vector<std::vector<int32_t>>{{kUid}}));

    engine::Node* content = window->getContent();
    EXPECT_EQ(labelText(content, "youCanGet"), "TXT_GEMS_NOT_YET_RIPE");
    engine::Node* area = content->getChildByTag(GemTreeUI::kResultTag);
    ASSERT_NE(area, nullptr);
    auto* countdown = dynamic_cast<TimerLabel*>(area->getChildByName("timeLB"));
    ASSERT_NE(countdown, nullptr);
    // The new countdown runs the whole period from the building row, 3600 s, less at most the
    // second that may have turned since the tap.
    EXPECT_NEAR(countdown->getTimes(), 3600, 1);
    engine::Node* figures = content->getChildByName("bgNode")->getChildByName("numberImageNode");
    // The gifts were collected with the yield, so the count falls back to 0 without a new request
    // for it, and the gem picture stays.
    EXPECT_EQ(labelText(figures, "numText"), "0");
    EXPECT_NE(figures->getChildByName("gemSp"), nullptr);
    ASSERT_NE(window->getCollectButton(), nullptr);
    EXPECT_EQ(window->getCollectButton()->getTag(), GemTreeUI::kGreyTag);
    EXPECT_EQ(window->getCollectButton()->getColor(), kGrey);

    // The grey button only tells the player to wait.
    toasts();
    clearFlights();
    tap(window->getCollectButton());
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, Color3B>>{{"TXT_GEMS_NOT_YET_RIPE_TIPS", kOrange}}));
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(myAccount->getGems(), gems + 32);
    // Ten more frames give a wrongly sent second harvest time to arrive; checking at once could
    // pass merely because it was still on its way.
    frames().run(10);
    EXPECT_EQ(server().received(GemTreeUI::kCollectRequest).size(), 1u);
}

TEST_F(GemTreeTest, AnUnripeTreeCountsDownAndItsEndAsksForTheCountAgain) {
    serveCount(4);
    // Three seconds are long enough to see the unripe state and short enough to let the countdown
    // run out within the test.
    GemTreeUI* window = open(tree(kTreeRow, 3));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(counted(window));
    engine::Node* content = window->getContent();
    EXPECT_EQ(labelText(content, "youCanGet"), "TXT_GEMS_NOT_YET_RIPE");
    EXPECT_NE(content->getChildByTag(GemTreeUI::kResultTag)->getChildByName("timeLB"), nullptr);
    EXPECT_EQ(window->getCollectButton()->getTag(), GemTreeUI::kGreyTag);
    EXPECT_EQ(server().received(GemTreeUI::kCountRequest).size(), 1u);
    // Ripe now: the countdown's end brings the count again and with it the ripe state.
    ASSERT_TRUE(until([&] { return server().received(GemTreeUI::kCountRequest).size() == 2; }, 30 * 10));
    // The arrival of the second request is not yet the new state. Its reply has to be read and the
    // button rebuilt, and the old grey button may still be there meanwhile, so the wait is for the
    // ripe tag.
    ASSERT_TRUE(until([&] { return window->getCollectButton() != nullptr && window->getCollectButton()->getTag() == GemTreeUI::kRipeTag; }));
    // The second reply replaces the first count instead of adding to it: 4 again, not 8, and now
    // with the yield of 25 beside it.
    EXPECT_EQ(labelText(content->getChildByName("myShowGemNode"), "countLabel"), "4+25");
}

TEST_F(GemTreeTest, ATreeWithoutItsLevelRowShowsNoYieldAndNoCountdown) {
    serveCount(3);
    // One tree is ripe at once and one has 500 s to go. Neither may show a countdown, since
    // without the level row there is no ripening period.
    for (const int ripeIn : {0, 500}) {
        SCOPED_TRACE(ripeIn);
        ZQUserBuilding* building = tree(kTreeRow, ripeIn);
        // Takes the level row away after the building was made. Yield and period come from that
        // row, while the ripe time is the building's own and stays.
        building->setBuilding(nullptr);
        GemTreeUI* window = open(building);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(counted(window));
        EXPECT_EQ(window->getYield(), 0);
        engine::Node* area = window->getContent()->getChildByTag(GemTreeUI::kResultTag);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getChildByName("timeLB"), nullptr);
        if (ripeIn == 0) {
            EXPECT_EQ(labelText(area, "countLabel"), "3");
            // No period: the tree stays ripe, but what was collected is not collected twice.
            const int gems = myAccount->getGems();
            tap(window->getCollectButton());
            // With the yield at 0 the tap credits the 3 gifts alone. The second tap adds nothing
            // although the tree still counts as ripe, because the count was used up by the first.
            EXPECT_EQ(myAccount->getGems(), gems + 3);
            ASSERT_NE(window->getCollectButton(), nullptr);
            tap(window->getCollectButton());
            EXPECT_EQ(myAccount->getGems(), gems + 3);
        }
        close(window);
    }
}

TEST_F(GemTreeTest, WithTheServerSilentTheSpinnerStaysUntilTheConnectionCountsAsLost) {
    silence();
    GemTreeUI* window = open(tree(kTreeRow, 0));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(until([&] { return server().received(GemTreeUI::kCountRequest).size() == 1; }));
    // The message time-out is 30 here; the request waits 30 s more.
    frames().runFor(59);
    EXPECT_TRUE(MsgError::records().empty());
    EXPECT_NE(window->getContent()->getChildByName("useLoading"), nullptr);
    EXPECT_EQ(window->getCollectButton(), nullptr);
    // That makes 61 s in all, just past the 60 s made of the 30 s time-out and the 30 s on top.
    // The two checks hold the limit between 59 and 61.
    frames().runFor(2);
    ASSERT_FALSE(MsgError::records().empty());
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
}

// The bodies are wrapped in a frame and read through CMessage as a reply from the network would
// be. The first word precedes the count, so "half a count" breaks off two bytes into the second
// word. A short body or a negative count must read as 0.
TEST(GemTreeCountTest, HostileCountRepliesReadAsNothing) {
    const struct {
        const char* what;
        std::vector<uint8_t> body;
        int count;
    } cases[] = {
        {"a count", BodyWriter().i32(0).i32(12).take(), 12},
        {"negative", BodyWriter().i32(0).i32(-3).take(), 0},
        {"the count missing", BodyWriter().i32(0).take(), 0},
        {"half a count", {0, 0, 0, 0, 9, 0}, 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = engine::test::Frame{GemTreeUI::kCountReply, c.body}.encode();
        CMessage m(0);
        m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        EXPECT_EQ(GemTreeUI::readGiftCount(m), c.count);
    }
}

// ---- signed out and signed in --------------------------------------------------------------------

TEST_F(GemTreeTest, SignedOutTheConnectButtonOpensTheAccountTabAndNothingIsFetched) {
    serveCount(0);
    GemTreeUI* window = open(tree(kTreeRow, 0));
    ASSERT_NE(window, nullptr);
    engine::Node* content = window->getContent();
    EXPECT_EQ(labelText(content, "connectTip"), "TXT_TREE_GEMS_FACEBOOK_TIPS");
    auto* connect = dynamic_cast<ButtonNormal*>(content->getChildByName("connectBtn"));
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->getText(), "TXT_BASE_CONNECTION");
    EXPECT_EQ(content->getChildByName("upCellNode"), nullptr);
    EXPECT_EQ(content->getChildByName("sendBtn"), nullptr);
    // A signed-out player has no social account to ask about, so opening the window must send no
    // HTTP request at all.
    EXPECT_TRUE(http().requests().empty());

    tap(connect);
    // The profile window comes up over some frames, so the test waits until it is the top window
    // before it asks for the tab.
    ASSERT_TRUE(until([&] { return dynamic_cast<PetInfoManegers*>(WindowManager::getInstance()->getTopWindow()) != nullptr; }, 60));
    auto* profile = dynamic_cast<PetInfoManegers*>(WindowManager::getInstance()->getTopWindow());
    EXPECT_EQ(profile->getTabBar()->getTouchIndex(), PetInfoManegers::kAccountTab);
    frames().runFor(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildByName(GemTreeUI::kName), nullptr);
    // The profile window may send requests of its own, so the check rules out the friends address
    // and not requests in general.
    for (const auto& r : http().requests()) EXPECT_NE(r.url, kFetchUrl);
}

TEST_F(GemTreeTest, SignedInTheInviteRowInvitesAndTheFetchCarriesTheSocialAccount) {
    signedIn(true);
    serveCount(0);
    GemTreeUI* window = open(tree(kTreeRow, 0));
    ASSERT_NE(window, nullptr);
    engine::Node* content = window->getContent();
    EXPECT_EQ(content->getChildByName("connectBtn"), nullptr);
    EXPECT_NE(content->getChildByName("listLoading"), nullptr);
    ASSERT_EQ(http().requests().size(), 1u);
    const auto& fetch = http().requests()[0];
    EXPECT_EQ(fetch.method, "POST");
    EXPECT_EQ(fetch.url, kFetchUrl);
    // The whole body is compared, so the order of the JSON keys counts as well: changing it
    // changes the Base64 text.
    EXPECT_EQ(bodyOf(0), "text=" + b64(R"({"type":1,"chuid":"fb-me","token":"TOKEN-SECRET"})"));

    engine::Node* invite = content->getChildByName("upCellNode")->getChildByName("inviteBtn");
    ASSERT_NE(invite, nullptr);
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    tap(invite);
    const auto out = engine::platform::FakeJavaSide::getInstance().outgoingNamed("inviteFriend");
    EXPECT_EQ(out.size(), 1u);
    // Both secrets do travel, the token in the body and the session key in the address, and
    // neither may show up in the log.
    for (const char* secret : {"TOKEN-SECRET", "SESSIONKEY"}) EXPECT_FALSE(logs().contains(secret)) << secret;
}

// ---- the friend list -----------------------------------------------------------------------------

TEST_F(GemTreeTest, FetchAnswersDecideTheListItsNotesAndTheSendToAllBlock) {
    // One window goes through a chain of answers, and each step starts from what the one before
    // left behind. Moving or removing a step changes what the later ones prove.
    signedIn(true);
    serveCount(0);
    GemTreeUI* window = open(tree(kTreeRow, 100));
    ASSERT_NE(window, nullptr);
    engine::Node* content = window->getContent();

    // A failed request shows nothing and keeps the (empty) list, with the table rebuilt.
    http().failPending(pendingTo(kFetchUrl).at(0));
    frames().run(3);
    EXPECT_EQ(content->getChildByName("listLoading"), nullptr);
    ASSERT_NE(window->getTable(), nullptr);
    // A failed request is not the same as a refusing answer: the failure note must not appear.
    EXPECT_EQ(content->getChildByName("mylabel"), nullptr);

    // Another state: the failure note, which fetches again when touched.
    window->reqFacebookFriends();
    answerFetch(R"({"state":7})");
    EXPECT_FALSE(window->isListValid());
    EXPECT_EQ(labelText(content, "mylabel"), "TXT_GET_DATA_FAILED");
    EXPECT_TRUE(content->getChildByName("sendBtn")->isVisible());
    const std::size_t asked = http().requests().size();
    tap(content->getChildByName("mylabel"));
    EXPECT_EQ(content->getChildByName("mylabel"), nullptr);
    // This new fetch stays pending, and it is the one that the answer with three friends below
    // completes. Requesting again in between would leave two and fail answerFetch.
    EXPECT_EQ(http().requests().size(), asked + 1);

    // Three friends fill the table bottom up.
    const int now = serverNow();
    answerFetch("{\"state\":1,\"friends\":[" + friendJson(11, 0) + "," + friendJson(12, 0) + "," + friendJson(13, now) + "]}");
    EXPECT_TRUE(window->isListValid());
    ASSERT_EQ(window->getFriends().size(), 3u);
    TableViewPet* table = window->getTable();
    ASSERT_NE(table, nullptr);
    GemTreeCell* first = row(window, 0);
    GemTreeCell* second = row(window, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->convertToWorldSpace(engine::Vec2::ZERO).y, second->convertToWorldSpace(engine::Vec2::ZERO).y);
    EXPECT_EQ(labelText(first, "facebookName"), "Friend 11");
    // The Base64 username arrives decoded in the second line of the row.
    EXPECT_EQ(labelText(first, "secondName"), "user11");
    EXPECT_TRUE(content->getChildByName("sendBtn")->isVisible());
    // Friend 13 got a gift just now and cools, but 11 and 12 are ready. One ready friend is enough
    // to keep sending to all open.
    EXPECT_EQ(sendAll(window)->getTag(), GemTreeUI::kRipeTag);

    // An empty answer keeps the list and builds the table anew.
    window->reqFacebookFriends();
    http().complete(pendingTo(kFetchUrl).at(0), 200, "");
    frames().run(3);
    EXPECT_EQ(window->getFriends().size(), 3u);
    EXPECT_NE(window->getTable(), nullptr);
    EXPECT_NE(row(window, 2), nullptr);

    // State 1 with no friends hides the send-to-all block.
    window->reqFacebookFriends();
    answerFetch(R"({"state":1,"friends":[]})");
    EXPECT_TRUE(window->getFriends().empty());
    EXPECT_FALSE(content->getChildByName("showTip")->isVisible());
    // A valid but empty list hides the block. After state 0 below the list is not valid, and the
    // block stays visible with a grey button instead.
    EXPECT_FALSE(content->getChildByName("sendBtn")->isVisible());

    // State 0: the no-friends tip.
    window->reqFacebookFriends();
    answerFetch(R"({"state":0})");
    EXPECT_FALSE(window->isListValid());
    EXPECT_EQ(labelText(content, "noFriends"), "TXT_GEMS_TREE_NO_FACEBOOK_FRIENDS_TIPS");
    EXPECT_TRUE(content->getChildByName("sendBtn")->isVisible());
    EXPECT_EQ(sendAll(window)->getTag(), GemTreeUI::kGreyTag);
}

TEST_F(GemTreeTest, AFriendsCooldownRunsToItsEndAndATapBeforeThatOnlyToasts) {
    // The gift was made at T = now - 3590 and the cooldown ends at T + 3599, which is now + 9.
    const int t = serverNow() - 3590;  // last gift 3590 s ago: the end T + 3599 is 9 s away
    GemTreeUI* window = withFriends({friendJson(21, t)});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getFriends()[0]->gemstime, t + kCooldown - 1);
    GemTreeCell* cell = row(window, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getGemButton()->getTag(), GemTreeCell::kCoolingTag);
    ASSERT_NE(cell->getCountdown(), nullptr);
    EXPECT_EQ(cell->getCountdown()->getTimes(), t + kCooldown - 1 - serverNow());
    // The only friend is cooling, so there is nobody to send to and the button for all is grey as
    // well.
    EXPECT_EQ(sendAll(window)->getTag(), GemTreeUI::kGreyTag);

    const int gems = myAccount->getGems();
    toasts();
    tap(cell->getGemButton());
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, Color3B>>{{"TXT_FRIEND_SEND_GEMS_COOLDOWN_TIPS", kOrange}}));
    EXPECT_TRUE(pendingTo(kGiftUrl).empty());
    EXPECT_EQ(myAccount->getGems(), gems);

    // At T + 3599 the friend still cools; from T + 3600 on it is ready. The clock goes to the start
    // of that second: the countdown ticks a second after it was made, so from late in the second its
    // tick would land a whole second past the end, by how many frames the answers above took.
    frames().clock().set(std::floor(frames().clock().now()) + (t + kCooldown - 1 - serverNow()));
    // Rebuilds the right side of the row by hand for the clock just set, without waiting for the
    // countdown's tick.
    cell->UpdateRight();
    // A row is ready only when the end lies before the current second. With both equal it still
    // cools, unlike sending to all, which takes such a friend along.
    EXPECT_EQ(cell->getGemButton()->getTag(), GemTreeCell::kCoolingTag);
    ASSERT_TRUE(until([&] { return cell->getGemButton()->getTag() == GemTreeCell::kReadyTag; }, 60));
    EXPECT_EQ(serverNow(), t + kCooldown);
    EXPECT_EQ(cell->getCountdown(), nullptr);
}

TEST_F(GemTreeTest, AGiftRewardsTheSenderAtOnceAndPostsTheFriendsUid) {
    // Only a JSON array of "id,amount" texts pays out. A missing amount, bare numbers, plain text
    // and an object give no gems and no pop-up, but the gift itself is still posted and the
    // cooldown still starts.
    const struct {
        const char* reward;
        int gems;
        std::vector<std::string> flights;
    } cases[] = {
        {R"("[\"1001,5\"]")", 5, {"+5"}},
        {R"("[\"1001\"]")", 0, {}},
        {R"("[1001,5]")", 0, {}},
        {R"("1001,5")", 0, {}},
        {R"("{\"a\":1}")", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        setGlobals(c.reward);
        functionState(0);
        GemTreeUI* window = withFriends({friendJson(31, 0), friendJson(32, 0)});
        ASSERT_NE(window, nullptr);
        GemTreeCell* cell = row(window, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getGemButton()->getTag(), GemTreeCell::kReadyTag);
        const int gems = myAccount->getGems();
        clearFlights();
        tap(cell->getGemButton());
        EXPECT_EQ(myAccount->getGems(), gems + c.gems);
        EXPECT_EQ(flights(), c.flights);
        // The end is set by the tap itself, while the gift request is still pending: the moment of
        // the gift plus 3599.
        EXPECT_NEAR(window->getFriends()[0]->gemstime, serverNow() + kCooldown - 1, 1);  // the tap took a frame
        EXPECT_EQ(cell->getGemButton()->getTag(), GemTreeCell::kCoolingTag);
        ASSERT_NE(cell->getCountdown(), nullptr);
        const std::vector<std::size_t> gifts = pendingTo(kGiftUrl);
        ASSERT_EQ(gifts.size(), 1u);
        // The friend's uid goes out as text, "31" and not 31. Sending to all uses the same body
        // with the user "0".
        EXPECT_EQ(bodyOf(gifts[0]), "text=" + b64(R"({"type":1,"chuid":"fb-me","token":"TOKEN-SECRET","user":"31"})"));
        // The other friend is still ready, so sending to all stays open.
        EXPECT_EQ(sendAll(window)->getTag(), GemTreeUI::kRipeTag);
        // The gift is answered before the next round, which again expects exactly one pending gift
        // at this address.
        http().complete(gifts[0], 200, b64(R"({"state":1})"));
        frames().run(3);
        close(window);
    }
}

TEST_F(GemTreeTest, ARefusedOrUnreadableGiftMakesTheFriendReadyAgainAndTheRewardStays) {
    // Just a number 1 under state counts as taken. The text "1", broken JSON, broken Base64 and a
    // failed request all count as refused.
    const struct {
        const char* what;
        std::string answer;
        bool fail;
        bool ready;
    } cases[] = {
        {"taken", b64(R"({"state":1})"), false, false},
        {"refused", b64(R"({"state":0})"), false, true},
        {"state as text", b64(R"({"state":"1"})"), false, true},
        {"not JSON", b64("state=1"), false, true},
        {"not Base64", "%%%", false, true},
        {"request failed", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GemTreeUI* window = withFriends({friendJson(41, 0)});
        ASSERT_NE(window, nullptr);
        GemTreeCell* cell = row(window, 0);
        ASSERT_NE(cell, nullptr);
        const int gems = myAccount->getGems();
        tap(cell->getGemButton());
        ASSERT_EQ(myAccount->getGems(), gems + 5);
        const std::vector<std::size_t> gifts = pendingTo(kGiftUrl);
        ASSERT_EQ(gifts.size(), 1u);
        if (c.fail) {
            http().failPending(gifts[0]);
        } else {
            http().complete(gifts[0], 200, c.answer);
        }
        frames().run(3);
        // The friend starts with an end of 3599, since the service sent 0. A refused gift sets the
        // end to 0 itself, so the comparison with 0 tells the two outcomes apart.
        EXPECT_EQ(window->getFriends()[0]->gemstime == 0, c.ready);
        EXPECT_EQ(cell->getGemButton()->getTag(), c.ready ? GemTreeCell::kReadyTag : GemTreeCell::kCoolingTag);
        // The sender keeps the 5 gems even when the gift was refused. Only the friend's cooldown
        // is undone.
        EXPECT_EQ(myAccount->getGems(), gems + 5);
        close(window);
    }
}

TEST_F(GemTreeTest, SendingToAllIncludesAFriendWhoseCooldownEndsNowAndPostsOnce) {
    // The server clock stands still for this test.
    frames().linkWallClock(false);
    const int now = serverNow();
    // Cooldown ends: now (its own button still grey this second), long past, and an hour away.
    GemTreeUI* window = withFriends({friendJson(51, now - kCooldown + 1), friendJson(52, 0), friendJson(53, now)});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(serverNow(), now);
    GemTreeCell* edge = row(window, 0);
    ASSERT_NE(edge, nullptr);
    // Friend 51's end is now - 3600 + 1 + 3599, which is exactly now. The row's own button still
    // cools at that second, while sending to all already counts the friend as ready.
    EXPECT_EQ(edge->getGemButton()->getTag(), GemTreeCell::kCoolingTag);
    ButtonNormal* all = sendAll(window);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getTag(), GemTreeUI::kRipeTag);
    const int gems = myAccount->getGems();
    clearFlights();
    window->sendAllBtnCallBack(all);
    // Friends 51 and 52 are gifted at 5 gems each, so 10 in all with two pop-ups. Friend 53 still
    // cools and brings nothing.
    EXPECT_EQ(myAccount->getGems(), gems + 10);
    EXPECT_EQ(window->getFriends()[0]->gemstime, now + kCooldown - 1);
    EXPECT_EQ(window->getFriends()[1]->gemstime, now + kCooldown - 1);
    EXPECT_EQ(window->getFriends()[2]->gemstime, now + kCooldown - 1);  // its own, untouched
    EXPECT_EQ(flights().size(), 2u);
    ASSERT_EQ(pendingTo(kGiftUrl).size(), 1u);
    // One request covers the whole list: the user "0" stands where a single gift has the friend's
    // uid.
    EXPECT_EQ(bodyOf(pendingTo(kGiftUrl)[0]), "text=" + b64(R"({"type":1,"chuid":"fb-me","token":"TOKEN-SECRET","user":"0"})"));
    EXPECT_EQ(all->getTag(), GemTreeUI::kGreyTag);
    EXPECT_EQ(all->getColor(), kGrey);
    // Grey now: a second tap sends nothing more.
    window->sendAllBtnCallBack(all);
    EXPECT_EQ(pendingTo(kGiftUrl).size(), 1u);
    EXPECT_EQ(myAccount->getGems(), gems + 10);
    frames().linkWallClock(true);
}

TEST_F(GemTreeTest, ALockedSendToAllShowsTheFunctionsTarget) {
    // State 1 locks the function. Friend 61 is ready, so the grey button can come from the lock
    // alone, and the toast shows the target text of the function's sheet row.
    functionState(1);
    GemTreeUI* window = withFriends({friendJson(61, 0)});
    ASSERT_NE(window, nullptr);
    ButtonNormal* all = sendAll(window);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getTag(), GemTreeUI::kGreyTag);
    toasts();
    window->sendAllBtnCallBack(all);
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, Color3B>>{{"TXT_SEND_ALL_LOCKED", kOrange}}));
    EXPECT_TRUE(pendingTo(kGiftUrl).empty());
}

TEST_F(GemTreeTest, RecycledRowsShowTheirNewFriendAndItsCooldown) {
    // Every third friend cools; ten rows do not fit, so scrolling hands rows to other friends.
    std::vector<std::string> friends;
    // Friends 0, 3, 6 and 9 got their gift now and cool, the others have 0 and are ready.
    // Neighbouring rows differ, so a reused row that kept its old button or countdown is caught.
    for (int i = 0; i < 10; ++i) friends.push_back(friendJson(100 + i, i % 3 == 0 ? serverNow() : 0, "id" + std::to_string(i)));
    GemTreeUI* window = withFriends(friends);
    ASSERT_NE(window, nullptr);
    TableViewPet* table = window->getTable();
    ASSERT_NE(table, nullptr);
    std::set<int> seen;
    // Goes to one end, to the other and back, so rows are reused in both directions.
    for (const engine::Vec2& offset : {table->minContainerOffset(), table->maxContainerOffset(), table->minContainerOffset()}) {
        table->setContentOffset(offset);
        frames().step();
        int shown = 0;
        for (int i = 0; i < 10; ++i) {
            GemTreeCell* cell = row(window, i);
            if (cell == nullptr) continue;
            ++shown;
            seen.insert(i);
            SCOPED_TRACE(i);
            // The row must refer to the very entry in the window's list, not to the friend it
            // showed before it was reused.
            EXPECT_EQ(cell->getRecord(), window->getFriends()[static_cast<std::size_t>(i)]);
            EXPECT_EQ(labelText(cell, "facebookName"), "Friend " + std::to_string(100 + i));
            EXPECT_EQ(labelText(cell, "secondName"), "user" + std::to_string(100 + i));
            EXPECT_EQ(cell->getGemButton()->getTag(), i % 3 == 0 ? GemTreeCell::kCoolingTag : GemTreeCell::kReadyTag);
            EXPECT_EQ(cell->getCountdown() != nullptr, i % 3 == 0);
        }
        EXPECT_GT(shown, 0);
        // Fewer than ten rows at a time means that rows really were handed on; if all ten fitted,
        // the test would prove nothing about reuse.
        EXPECT_LT(shown, 10);
    }
    // The first and the last friend were both seen, so the offsets did reach the two ends of the
    // list.
    EXPECT_EQ(seen.count(0), 1u);
    EXPECT_EQ(seen.count(9), 1u);
}

TEST_F(GemTreeTest, RowsAndTheWindowDropTheirPendingRequests) {
    GemTreeUI* window = withFriends({friendJson(71, 0)});
    ASSERT_NE(window, nullptr);
    tap(row(window, 0)->getGemButton());
    ASSERT_EQ(pendingTo(kGiftUrl).size(), 1u);
    const std::size_t gift = pendingTo(kGiftUrl)[0];
    // A new list rebuilds the table: the row that made the gift is gone and its answer reaches nobody.
    window->reqFacebookFriends();
    answerFetch("{\"state\":1,\"friends\":[" + friendJson(71, 0) + "]}");
    http().complete(gift, 200, b64(R"({"state":0})"));
    frames().run(3);
    // The new list gives friend 71 an end of 0 + 3599. Had the refusal of the old gift reached the
    // row or the list, the end would be 0.
    EXPECT_EQ(window->getFriends()[0]->gemstime, kCooldown - 1);

    // Closing the window drops its fetch: no callback comes.
    window->reqFacebookFriends();
    const std::size_t fetch = pendingTo(kFetchUrl).at(0);
    const std::size_t recorded = HttpRequestManager::getInstance()->getRequestCount();
    close(window);
    // Exactly one recorded request goes with the window, its own fetch.
    EXPECT_EQ(HttpRequestManager::getInstance()->getRequestCount(), recorded - 1);
    // Its answer now reaches nothing (the address sanitizer run would see a freed window).
    http().complete(fetch, 200, b64(R"({"state":1,"friends":[]})"));
    frames().run(3);
}

// ---- the readers of the account service -----------------------------------------------------------

TEST(GemTreeAnswersTest, FetchAnswersOfWrongKindsReadAsAbsent) {
    // An unreadable answer, or a state that is not a number, gives state -1. Friends are read with
    // state 1 alone: the answer with state 0 carries one and still yields an empty list.
    const struct {
        const char* what;
        std::string text;
        int state;
        std::vector<int> uids;
    } cases[] = {
        {"not Base64 JSON", "@@@@", -1, {}},
        {"not an object", b64("[1,2]"), -1, {}},
        {"state as text", b64(R"({"state":"1","friends":[{"uid":1}]})"), -1, {}},
        {"friends not an array", b64(R"({"state":1,"friends":{"uid":1}})"), 1, {}},
        {"friends missing", b64(R"({"state":1})"), 1, {}},
        {"elements of wrong kinds", b64(R"({"state":1,"friends":[7,"x",null,{"uid":"9","name":3},{"uid":4}]})"), 1, {0, 0, 0, 0, 4}},
        {"friends on another state", b64(R"({"state":0,"friends":[{"uid":1}]})"), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const gem_tree::FriendsAnswer a = gem_tree::readFriends(c.text, kCooldown);
        EXPECT_EQ(a.state, c.state);
        std::vector<int> uids;
        for (const GemTreeCellSt& f : a.friends) {
            uids.push_back(f.uid);
            // Elements of the wrong kind are not dropped but keep their place with default values,
            // so five elements give five entries. Their gift time reads as 0, which puts the end
            // at 3599.
            if (f.uid == 0) {
                EXPECT_TRUE(f.name.empty());
                EXPECT_TRUE(f.id.empty());
                EXPECT_EQ(f.gemstime, kCooldown - 1);
            }
        }
        EXPECT_EQ(uids, c.uids);
    }
    // A cooldown end past the int range stays at its top instead of wrapping round.
    const gem_tree::FriendsAnswer far = gem_tree::readFriends(b64("{\"state\":1,\"friends\":[{\"gemstime\":" + std::to_string(INT_MAX) + "}]}"), kCooldown);
    ASSERT_EQ(far.friends.size(), 1u);
    // INT_MAX + 3599 does not fit an int; wrapped round it would be negative and the friend would
    // look ready.
    EXPECT_EQ(far.friends[0].gemstime, INT_MAX);
}

TEST_F(GemTreeTest, TheSocialIdGoesPercentEncodedIntoTheAvatarAddress) {
    EXPECT_EQ(gem_tree::photoAddress("12345"), "https://photo.example/12345/picture");
    // The reserved characters are encoded one by one, & as %26, = as %3D and / as %2F, so an id
    // cannot add a path step or a parameter to the address.
    EXPECT_EQ(gem_tree::photoAddress("a&x=/"), "https://photo.example/a%26x%3D%2F/picture");
}

}  // namespace
