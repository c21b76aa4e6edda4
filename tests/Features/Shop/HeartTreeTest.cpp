// Heart tree window against the fake game server: requests and replies, the harvest, the heart gifts, send to all, the player menu and the tutorial cues.
#include "Net/IslandRequestsFixture.h"

#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQUserBuilding.h"
#include "Net/MsgError.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/LoadingSprite.h"
#include "UI/MenuList.h"
#include "UI/ResAction.h"
#include "engine/base/Boxed.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "support/fakes/FakeServer.h"
#include "support/scripts/GameScripts.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

#include "user_function.pb.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace heart_tree_test {
namespace {

using engine::Color3B;
using engine::test::FakeServer;
using engine::test::Kind;
using ui_test::lastToastColour;
namespace scripts = engine::test::scripts;

constexpr int kTree = 77;
// Level 2 of the heart tree in the building rows that SetUp writes. kYield and kPeriod repeat that
// row's yield and ripening time, so the three must change together.
constexpr int kTreeRow = 3302;
constexpr int kYield = 10;
constexpr int kPeriod = 3600;
// Equal to kPeriod in value but a separate rule: the wait between two heart gifts to the same
// friend, taken from GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN in SetUp.
constexpr int kCooldown = 3600;
constexpr int kHeartsReward = 5;  // GLOBAL_GIFT_HEARTS_REWARDS
constexpr int kChickenReward = 2;  // GLOBAL_GIFT_CHICKEN_REWARDS
// These ids exist only in the records that functions() builds. The new-mark test also expects this
// one inside a request body.
constexpr int kSendAllGfid = 6201;
constexpr int kVisitGfid = 6202;
constexpr int kBookGfid = 6203;

/** Records the boxed values posted under one name. */
struct Catcher : engine::Ref {
    // Observes from construction on, so a Catcher has to be made before the action whose post it
    // should record.
    explicit Catcher(const char* name) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Catcher::on), name, nullptr);
    }
    ~Catcher() override {
        // Removes itself so that no later post reaches a dead object. peekInstance() is checked
        // for null because the centre may already be gone.
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    void on(engine::Ref* object) {
        auto* boxed = dynamic_cast<engine::Integer*>(object);
        // A post without a boxed integer, or with no object at all, is recorded as -1, so it still
        // shows up in the comparison.
        values.push_back(boxed != nullptr ? boxed->getValue() : -1);
    }
    std::vector<int> values;
};

// One function record for functions(). In these tests state 0 is open and -1 locked, show decides
// whether a locked send-to-all button is visible, and isNew 1 puts the new mark on it.
struct Function {
    int gfid;
    const char* key;
    int state;
    int show;
    int isNew;
};

// SetUp leaves a ripe tree, an open send-to-all function and a connected server that reports no
// gifts. A test changes only what it is about, then opens the window and compares its state, the
// account and the requests the server received.
class HeartTreeTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().sheet("res/ui/tree.plist",
                         {{"icon_clock.png", 24, 24},
                          {"icon_heart.png", 24, 24},
                          {"icon_user_info.png", 24, 24},
                          {"icon_info.png", 16, 16},
                          {"icon_new_add_item.png", 16, 16},
                          {"icon_loading_windmill.png", 40, 40},
                          {"button_style_revtrape_small.png", 44, 40}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/tree.plist");
        // The rewards are lists of "id,amount" strings. kHeartsReward and kChickenReward repeat
        // the amounts 5 and 2 and have to follow any change here.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN":3600,
            "GLOBAL_GIFT_HEARTS_REWARDS":"[\"1004,5\"]","GLOBAL_GIFT_CHICKEN_REWARDS":"[\"1005,2\"]"}})");
        rows("building.sc", "building",
             R"({"buildingid":3301,"btid":2033,"level":1,"yield":4,"ripetime":600},
                {"buildingid":3302,"btid":2033,"level":2,"yield":10,"ripetime":3600})");
        rows("buildingType.sc", "buildingType", R"({"btid":2033,"name":"TXT_HEART_TREE"})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{
            "TXT_BASE_HEARTS_TREE":"Heart tree","TXT_BASE_LEVEL":"Level","TXT_NO_FRIENDS_TIPS":"No friends yet",
            "TXT_HEARTS_NOT_YET_RIPE_TIPS":"Not ripe yet","TXT_FRIEND_SEND_HEARTS_COOLDOWN_TIPS":"Sent already",
            "TXT_GIFT_ALL_FAIL_TIPS":"Nobody to send to","TXT_VISIT_ISLAND":"Visit","TXT_BASE_DETAIL":"Details",
            "TXT_BASE_GUESTBOOK":"Guest book","TARGET_SEND_ALL":"Reach level 9","TARGET_BOOK":"Reach level 7",
            "TXT_YOU_CAN_GET":"You can get","TXT_HEARTS_NOT_YET_RIPE":"Ripening"}})");
        // The globals, buildings and texts above must be written before this reload, and the
        // account and the tree are set up after it.
        ScDataManager::getInstance()->reLoadALLSC();
        ui_test::loadWindowConf(fixtures());
        freshAccount();
        myAccount->setNewuser(200, false, false);
        myAccount->setPScriptManager(new ScriptManager());
        tree = place(kTree, kTreeRow);
        ASSERT_NE(tree, nullptr);
        // Ripe since one second ago, so the collect button starts out green unless a test sets
        // another time.
        tree->setRipetime(kNow - 1);
        myAccount->setHeartTreeBuilding(tree);
        // Open and without a new mark by default. Tests of locked, hidden or new functions replace
        // the whole list.
        functions({{kSendAllGfid, "FUNCTION_SEND_HEARTS_ALL", 0, 1, 0}});
        values.bodies[HeartTreeUI::kCountRequest] = count(0);
        // Tests that change values afterwards call set() again before they open the window.
        game.set(values);
        // A fatal failure inside connectGame() would only return from that helper. The wrapper
        // makes it end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, protocol));
    }
    void TearDown() override {
        // Windows and scene go first, while the connection's protocol object they may still use is
        // alive.
        closeAllWindows();
        leaveForEmptyScene();
        // TearDown also runs when SetUp stopped early, and then the protocol may never have been
        // created.
        if (protocol != nullptr) protocol->release();
        // Toasts and the tutorial hand belong to singletons, so they would otherwise carry over
        // into the next test.
        ClewFont::getInstance()->reset();
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        IslandRequestsTest::TearDown();
    }

    /** A count reply's body after the server's leading word. */
    static std::vector<uint8_t> count(int n) { return engine::test::BodyWriter().i32(n).take(); }

    // The game's own clock. Tests that compare times exactly first call linkWallClock(false), so
    // that two readings can't differ by a second.
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }
    /** How far the tutorial hand stands off its button. */
    static float lift() { return ScaleFactor::getIphoneIpadValue(60.f); }

    /** The player's game-function records, exactly these. */
    static void functions(const std::vector<Function>& list) {
        std::vector<ZQGameFunction*> catalogue;
        std::vector<ZQUserGameFunction*> records;
        for (const Function& f : list) {
            auto* row = new ZQGameFunction();
            row->setGfid(f.gfid);
            row->setUnkey(f.key);
            row->setShow(f.show);
            // The guest book and the other functions get different target texts, so a toast shows
            // which function's lock was reported.
            row->setTarget(f.gfid == kBookGfid ? "TARGET_BOOK" : "TARGET_SEND_ALL");
            auto* record = new ZQUserGameFunction();
            record->setGfid(f.gfid);
            record->setState(f.state);
            record->setNew(f.isNew);
            // Each record points at its own catalogue row, through which the key, the show flag
            // and the target text are reached.
            record->setGameFunction(row);
            catalogue.push_back(row);
            records.push_back(record);
        }
        // Both lists are replaced, not added to, so an empty argument leaves the player with no
        // function records at all.
        myAccount->getPGameFunctionManager()->setGameFunctionScVector(catalogue);
        myAccount->getPGameFunctionManager()->setUserGameFunctionVector(records);
    }

    struct Friend {
        int fuid;
        int heartsAgo;  // seconds since hearts were last sent to this friend
    };
    /** The friend manager's list, exactly these, in this order. */
    static void friends(const std::vector<Friend>& list) {
        std::vector<ZQFriend*> records;
        for (const Friend& f : list) {
            auto* record = new ZQFriend();
            record->setFuid(f.fuid);
            record->setUsername("F" + std::to_string(f.fuid));
            record->setUserexp(f.fuid);
            // Times are set relative to now: a heartsAgo equal to kCooldown puts the friend
            // exactly at the end of the wait.
            record->setHeartstime(now() - f.heartsAgo);
            records.push_back(record);
        }
        myAccount->getPFriendManager()->setFriendVector(records);
    }

    // Runs half a second of frames, during which replies can already arrive. A test that needs the
    // state before any reply creates the window itself.
    HeartTreeUI* open() {
        HeartTreeUI* w = HeartTreeUI::createHeartTreeUI(tree);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        frames().runFor(0.5);
        return w;
    }
    /** Opens the window and waits for the count reply. */
    HeartTreeUI* openCounted() {
        HeartTreeUI* w = open();
        if (w == nullptr) return nullptr;
        // The collect button stays hidden until the count reply, so its appearance marks the
        // arrival. EXPECT is used because ASSERT can't return from a function with a result; on a
        // timeout the window is still returned.
        EXPECT_TRUE(until([&] { return w->getCollectButton() != nullptr && w->getCollectButton()->isVisible(); }));
        return w;
    }

    /** The texts of the reward pop-ups on the scene ("+15"). */
    std::vector<std::string> flights() const {
        std::vector<std::string> out;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : running->getChildren()) {
            // Pop-ups are told apart from the scene's other children by their z-order alone. Their
            // text is in a label one level below.
            if (child->getLocalZOrder() != ResAction::kPopupZ) continue;
            for (engine::Node* part : child->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(part)) out.push_back(label->getString());
            }
        }
        return out;
    }
    // Null when the table has not been built, as before the list reply, or when it has no cell at
    // that index.
    static engine::TableViewCell* cellOf(HeartTreeUI* w, int index) {
        return w->getTable() != nullptr ? w->getTable()->cellAtIndex(index) : nullptr;
    }

    // Members are built in this order, and game takes the server in its constructor, so the server
    // has to come first.
    FakeServer server{Kind::Game};
    scripts::GameValues values;
    scripts::GameScripts game{server, {}};
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* protocol = nullptr;
    ZQUserBuilding* tree = nullptr;
    engine::test::Touches touches;
};

// --- opening, requests and the friend list -----------------------------------------------------

TEST_F(HeartTreeTest, TitleNamesTheTreeLevelAndTheHelpButtonOpensItsFaq) {
    HeartTreeUI* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getName(), HeartTreeUI::kName);
    EXPECT_EQ(w->getBuilding(), tree);
    ASSERT_NE(w->getHelpButton(), nullptr);
    auto& java = engine::platform::FakeJavaSide::getInstance();
    // Drops earlier calls, so that the single call expected below can only come from this tap.
    java.clearOutgoing();
    touches.tap(engine::test::Touches::centreOf(w->getHelpButton()));
    const auto sent = java.outgoingNamed("HelpshiftCall");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params, R"({"showSingleFAQ":"29"})");
}

TEST_F(HeartTreeTest, AnEmptyManagerAsksForTheListAndItsReplyFillsTheTableInLevelOrder) {
    // Sent out of order and with experience equal to the uid, so the expected 903, 902, 901 can
    // come only from sorting by falling experience.
    for (int fuid : {901, 903, 902}) {
        FUNCTION::mUserFriends_userFriends* row = values.friends.add_friendslist();
        row->set_fuid(fuid);
        row->set_userexp(fuid);
        row->set_state(0);
    }
    game.set(values);
    // Created by hand because open() runs frames, and the list reply could then remove the spinner
    // before it is checked.
    HeartTreeUI* w = HeartTreeUI::createHeartTreeUI(tree);
    ASSERT_NE(w, nullptr);
    w->addAtSceneCenter(true, true);
    // Before any frame, so before any reply can have come.
    EXPECT_NE(w->getListSpinner(), nullptr);
    // The list request has an empty body, while the count request carries 1004, the same id that
    // the hearts reward uses in the globals.
    EXPECT_EQ(bodiesAt(server, HeartTreeUI::kListRequest, 1), (std::vector<std::vector<uint8_t>>{body({})}));
    EXPECT_EQ(bodiesAt(server, HeartTreeUI::kCountRequest, 1), (std::vector<std::vector<uint8_t>>{body({1004})}));
    ASSERT_TRUE(until([&] { return w->getTable() != nullptr; }));
    EXPECT_EQ(w->getListSpinner(), nullptr);
    EXPECT_EQ(w->getNoFriendsTip(), nullptr);
    EXPECT_EQ(w->getTable()->getName(), HeartTreeUI::kTableName);
    std::vector<int> listed;
    for (const ZQFriend* f : w->getFriends()) listed.push_back(f->getFuid());
    EXPECT_EQ(listed, (std::vector<int>{903, 902, 901}));
    // Filled top down: the first friend on the top row.
    std::vector<float> heights;
    for (int i = 0; i < 3; ++i) {
        HeartTreeCell* row = w->rowAt(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->getFriend()->getFuid(), listed[static_cast<size_t>(i)]);
        heights.push_back(w->getTable()->cellAtIndex(i)->getPositionY());
    }
    // y grows upwards, so the first friend must have the greatest height.
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
    // The reply fills the friend manager as well as the window, so friends are held for the next
    // opening.
    EXPECT_EQ(myAccount->getPFriendManager()->getFriendVector().size(), 3u);
}

TEST_F(HeartTreeTest, FriendsAlreadyHeldAreShownWithoutAskingForTheList) {
    friends({{501, 10}, {502, 10}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getTable(), nullptr);
    EXPECT_EQ(w->getListSpinner(), nullptr);
    // Waits until the count request has reached the server, so that the missing list request below
    // is not just one still on its way.
    EXPECT_EQ(bodiesAt(server, HeartTreeUI::kCountRequest, 1).size(), 1u);
    EXPECT_TRUE(server.received(HeartTreeUI::kListRequest).empty());
}

TEST_F(HeartTreeTest, AnEmptyListReplyShowsTheTipAndAtStage114TheTutorialMovesOn) {
    // The tutorial script as the stage-113 player has it, standing at the heart-tree step; placing
    // the tree moved the stage on to 114.
    myAccount->setNewuser(113, false, false);
    NoviceScriptManager* tutorial = myAccount->getPNoviceScriptManager();
    tutorial->initGuideVector();
    tutorial->setScriptIndex(HeartTreeUI::kTutorialStep);
    // Confirms the starting step, since the last check would prove nothing if the script already
    // stood at its target.
    ASSERT_EQ(tutorial->getScriptValue(), HeartTreeUI::kTutorialStep);
    myAccount->setNewuser(114, false, false);
    HeartTreeUI* w = open();
    ASSERT_NE(w, nullptr);
    // The scripted friend list is empty by default, so this reply brings no friends and the tip
    // appears in place of a table.
    ASSERT_TRUE(until([&] { return w->getNoFriendsTip() != nullptr; }));
    EXPECT_EQ(w->getNoFriendsTip()->getString(), "No friends yet");
    EXPECT_EQ(w->getTable(), nullptr);
    EXPECT_EQ(w->getListSpinner(), nullptr);
    EXPECT_EQ(tutorial->getScriptValue(), 200351);
}

TEST_F(HeartTreeTest, ARunningTaskGuideIsToldTheWindowIsOpen) {
    // A script of two steps. Opening the window completes the first, which leaves 50000 as the
    // current one.
    myAccount->getPScriptManager()->setScriptVector({HeartTreeUI::kTaskStep, 50000});
    HeartTreeUI* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), 50000);
}

TEST_F(HeartTreeTest, WithTheServerSilentTheSpinnersStayUntilTheSessionIsLost) {
    // These handlers take the requests and answer nothing, replacing the scripted replies for
    // both.
    server.on(HeartTreeUI::kListRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    server.on(HeartTreeUI::kCountRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    HeartTreeUI* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(until([&] { return !server.received(HeartTreeUI::kCountRequest).empty(); }));
    const float seconds = 30.f + 30.f + 1.f;  // GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30
    // The limit is 61 * 30 + 60 = 1890 steps, a little more than the 61 seconds after which the
    // loss is expected.
    ASSERT_TRUE(until([&] { return !MsgError::records().empty(); }, static_cast<int>(seconds * 30) + 60));
    // Losing the session does not turn missing replies into empty ones: both spinners stay and the
    // collect button remains hidden.
    EXPECT_NE(w->getListSpinner(), nullptr);
    EXPECT_NE(w->getCollectSpinner(), nullptr);
    EXPECT_FALSE(w->getCollectButton()->isVisible());
    EXPECT_TRUE(w->getPlaceholder()->isVisible());
}

// --- the harvest -------------------------------------------------------------------------------

TEST_F(HeartTreeTest, TheAmountShowsTheYieldPlusTheFriendsGifts) {
    struct Case {
        int count;
        int row;  // the tree's level row; 0: none in the table
        const char* shown;
    };
    // The text is the yield, followed by " + count" only when there are gifts. Without a level row
    // the yield counts as 0, so three gifts read "0 + 3".
    for (const Case& c : {Case{5, kTreeRow, "10 + 5"}, Case{0, kTreeRow, "10"}, Case{0, 0, "0"}, Case{3, 0, "0 + 3"}}) {
        SCOPED_TRACE(c.shown);
        values.bodies[HeartTreeUI::kCountRequest] = count(c.count);
        game.set(values);
        tree->setBuilding(c.row != 0 ? buildings().getBuildingForBuildingid(c.row) : nullptr);
        HeartTreeUI* w = openCounted();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getGiftCount(), c.count);
        EXPECT_EQ(w->getAmountText(), c.shown);
        EXPECT_EQ(w->getCollectSpinner(), nullptr);
        EXPECT_FALSE(w->getPlaceholder()->isVisible());
        EXPECT_NE(w->getCountNode(), nullptr);
        EXPECT_EQ(w->getCollectButton()->getColor(), HeartTreeUI::kGreen);
        // Closed on every pass, so that the next case opens a new window and asks for its own
        // count.
        closeAllWindows();
    }
}

TEST_F(HeartTreeTest, CollectingSendsAddsTheHeartsRestartsTheTreeAndFliesThem) {
    values.bodies[HeartTreeUI::kCountRequest] = count(5);
    game.set(values);
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    const int hearts = myAccount->getHeart();
    // Has to come before t is read, because the new ripening time is compared exactly with t +
    // 3600.
    frames().linkWallClock(false);  // the server time stands still from here
    const int t = now();
    touches.tap(engine::test::Touches::centreOf(w->getCollectButton()));
    // The yield of 10 and the 5 gifts arrive together as 15, and the account is checked before the
    // test waits for the request.
    EXPECT_EQ(myAccount->getHeart(), hearts + kYield + 5);
    EXPECT_EQ(tree->getRipetime(), t + kPeriod);
    EXPECT_EQ(w->getCollectButton()->getColor(), HeartTreeUI::kGrey);
    EXPECT_EQ(w->getAmountText(), "");
    ASSERT_NE(w->getCountdown(), nullptr);
    EXPECT_EQ(w->getRemaining(), kPeriod);
    EXPECT_EQ(flights(), (std::vector<std::string>{"+15"}));
    // The body is empty: the amount collected is not part of the request.
    EXPECT_EQ(bodiesAt(server, 326922, 1), (std::vector<std::vector<uint8_t>>{body({})}));

    // Now grey: a second press only says so.
    w->ReceiveBtnCallBack(w->getCollectButton());
    EXPECT_EQ(ui_test::lastToastText(), "Not ripe yet");
    EXPECT_EQ(lastToastColour(), HeartTreeUI::kOrange);
    EXPECT_EQ(myAccount->getHeart(), hearts + 15);
    EXPECT_EQ(bodiesAt(server, 326922, 1).size(), 1u);
}

TEST_F(HeartTreeTest, AnUnripeTreeCountsDownAndTurnsReadyWithTheWindowOpen) {
    // Three seconds short of ripe, so the window opens grey and has to turn green while it stays
    // open.
    tree->setRipetime(now() + 3);
    values.bodies[HeartTreeUI::kCountRequest] = count(4);
    game.set(values);
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getCollectButton()->getColor(), HeartTreeUI::kGrey);
    ASSERT_NE(w->getCountdown(), nullptr);
    EXPECT_EQ(w->getAmountText(), "");
    touches.tap(engine::test::Touches::centreOf(w->getCollectButton()));
    EXPECT_EQ(ui_test::lastToastText(), "Not ripe yet");
    // The limit of 150 steps leaves room beyond the three seconds that the tree still needs.
    ASSERT_TRUE(until([&] { return w->getCollectButton()->getColor() == HeartTreeUI::kGreen; }, 30 * 5));
    EXPECT_EQ(w->getCountdown(), nullptr);
    EXPECT_EQ(w->getAmountText(), "10 + 4");
    // Read after the grey tap, so the gain of 10 + 4 = 14 belongs to the ready press alone.
    const int hearts = myAccount->getHeart();
    w->ReceiveBtnCallBack(w->getCollectButton());
    EXPECT_EQ(myAccount->getHeart(), hearts + 14);
}

// --- heart gifts -------------------------------------------------------------------------------

TEST_F(HeartTreeTest, AGiftIsReadyFromTheSecondTheCooldownEnds) {
    frames().linkWallClock(false);  // the server time stands still
    struct Case {
        int heartsAgo;
        bool ready;
    };
    // The wait is 3600 seconds and its end is inclusive: 3600 and 3650 are ready, 3599 is not.
    for (const Case& c : {Case{kCooldown, true}, Case{kCooldown - 1, false}, Case{kCooldown + 50, true}}) {
        SCOPED_TRACE(c.heartsAgo);
        friends({{601, c.heartsAgo}});
        HeartTreeUI* w = openCounted();
        ASSERT_NE(w, nullptr);
        HeartTreeCell* row = w->rowAt(0);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->getGiftButton(), nullptr);
        EXPECT_EQ(row->getGiftButton()->getColor(), c.ready ? HeartTreeUI::kBlue : HeartTreeCell::kCooling);
        const engine::Node* left = row->getChildren().at(0)->getChildByName(HeartTreeCell::kTimeName);
        // A row that is ready may lack the time label or hide it; both pass.
        EXPECT_EQ(left != nullptr && left->isVisible(), !c.ready);
        if (!c.ready) {
            // The clock runs out on the row: ready without reopening.
            frames().clock().advance(1.0);
            frames().runFor(1.1);
            EXPECT_EQ(row->getGiftButton()->getColor(), HeartTreeUI::kBlue);
            EXPECT_FALSE(left->isVisible());
        }
        closeAllWindows();
    }
}

TEST_F(HeartTreeTest, AGiftGoesToTheRowsOwnFriendAfterTheManagersListWasReordered) {
    friends({{701, kCooldown + 10}, {702, kCooldown + 10}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    HeartTreeCell* first = w->rowAt(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getFriend()->getFuid(), 701);
    // The manager's order changes under an open window. A row that looked its friend up by index
    // would now send to 702 instead of 701.
    std::vector<ZQFriend*> reordered = myAccount->getPFriendManager()->getFriendVector();
    std::swap(reordered[0], reordered[1]);
    myAccount->getPFriendManager()->setFriendVector(reordered);
    const int hearts = myAccount->getHeart();
    const int otherTime = myAccount->getPFriendManager()->getFriendForFuid(702)->getHeartstime();
    frames().linkWallClock(false);
    const int t = now();
    touches.tap(engine::test::Touches::centreOf(first->getGiftButton()));
    EXPECT_EQ(bodiesAt(server, 326921, 1), (std::vector<std::vector<uint8_t>>{body({701})}));
    EXPECT_EQ(myAccount->getPFriendManager()->getFriendForFuid(701)->getHeartstime(), t);
    // Catches a gift that is requested for the right friend but recorded on the wrong one.
    EXPECT_EQ(myAccount->getPFriendManager()->getFriendForFuid(702)->getHeartstime(), otherTime)
        << "the other friend keeps its time";
    EXPECT_EQ(myAccount->getHeart(), hearts + kHeartsReward);
    // A gift just sent turns kGrey, while a row that opens during the wait has the colour
    // kCooling.
    EXPECT_EQ(first->getGiftButton()->getColor(), HeartTreeUI::kGrey);
    EXPECT_EQ(flights(), (std::vector<std::string>{"+5"}));
    // "UPDATE_ALL_GIFT_BUTTON" reached the window: one friend is still ready.
    EXPECT_EQ(w->getSendAllButton()->getColor(), HeartTreeUI::kGreen);

    // Called directly on the row just used. It must answer with the toast and leave the number of
    // requests at one.
    w->BtnEnableCallBack(first);
    EXPECT_EQ(ui_test::lastToastText(), "Sent already");
    EXPECT_EQ(lastToastColour(), HeartTreeUI::kOrange);
    EXPECT_EQ(bodiesAt(server, 326921, 1).size(), 1u);
}

TEST_F(HeartTreeTest, SendToAllWithNobodyReadyOnlySaysSo) {
    // Neither friend is ready: one was sent hearts 10 seconds ago, the other is a single second
    // short of the wait.
    friends({{801, 10}, {802, kCooldown - 1}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getSendAllButton()->getColor(), HeartTreeUI::kGrey);
    const int hearts = myAccount->getHeart();
    touches.tap(engine::test::Touches::centreOf(w->getSendAllButton()));
    EXPECT_EQ(ui_test::lastToastText(), "Nobody to send to");
    EXPECT_EQ(lastToastColour(), HeartTreeUI::kOrange);
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(myAccount->getHeart(), hearts);
    // Gives a request sent by mistake time to reach the server before its absence is checked.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326924).empty());
}

TEST_F(HeartTreeTest, SendToAllFliesTheWindowsAmountCreditsPerFriendAndKeepsTheBoundaryFriendReady) {
    frames().linkWallClock(false);
    // Three past the cool-down, one exactly at it: that one is ready on its row but not sent to.
    friends({{914, kCooldown}, {911, kCooldown + 1}, {912, kCooldown + 100}, {913, kCooldown + 5}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->getSendAllButton()->getColor(), HeartTreeUI::kGreen);
    const int hearts = myAccount->getHeart();
    touches.tap(engine::test::Touches::centreOf(w->getSendAllButton()));
    // The amount flown and the amount credited come from different globals. Three friends fly 3 *
    // 2 = "+6", but the account gains 3 * 5 = 15 hearts.
    EXPECT_EQ(flights(), (std::vector<std::string>{"+" + std::to_string(3 * kChickenReward)}));
    EXPECT_EQ(myAccount->getHeart(), hearts + 3 * kHeartsReward);
    // A single request with an empty body covers all the friends; none of them is named in it.
    EXPECT_EQ(bodiesAt(server, 326924, 1), (std::vector<std::vector<uint8_t>>{body({})}));
    ASSERT_NE(w->rowAt(0), nullptr);
    ASSERT_NE(w->rowAt(1), nullptr);
    EXPECT_EQ(w->rowAt(0)->getFriend()->getFuid(), 914);
    // Send to all needs more than 3600 seconds, while a row is ready from exactly 3600. Friend 914
    // falls between the two rules and keeps the blue button.
    EXPECT_EQ(w->rowAt(0)->getGiftButton()->getColor(), HeartTreeUI::kBlue) << "not sent to: still ready";
    EXPECT_EQ(w->rowAt(1)->getGiftButton()->getColor(), HeartTreeUI::kGrey);
    EXPECT_TRUE(server.received(326921).empty()) << "no single gifts";
}

TEST_F(HeartTreeTest, HeartTimesAtTheEndsOfTheRangeNeitherOverflowNorBlockTheGift) {
    frames().linkWallClock(false);
    friends({{941, 0}, {942, 0}});
    // The vector is a copy, but its pointers are the manager's own friends, so the times set below
    // are what the window sees.
    std::vector<ZQFriend*> held = myAccount->getPFriendManager()->getFriendVector();
    // Subtracting this from the current time in int would overflow, as would adding the wait to
    // the other friend's time, so both ends of the range are tried.
    held[0]->setHeartstime(std::numeric_limits<int>::min());  // long ago: ready
    held[1]->setHeartstime(std::numeric_limits<int>::max());  // far ahead: cooling
    tree->setRipetime(std::numeric_limits<int>::min());
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getCollectButton()->getColor(), HeartTreeUI::kGreen);
    ASSERT_NE(w->rowAt(0), nullptr);
    ASSERT_NE(w->rowAt(1), nullptr);
    EXPECT_EQ(w->rowAt(0)->getGiftButton()->getColor(), HeartTreeUI::kBlue);
    EXPECT_EQ(w->rowAt(1)->getGiftButton()->getColor(), HeartTreeCell::kCooling);
    const int hearts = myAccount->getHeart();
    w->SendBtnCallBack();
    // Only the first friend is counted, for 5 hearts. The second keeps its far time unchanged, as
    // the last check shows.
    EXPECT_EQ(myAccount->getHeart(), hearts + kHeartsReward);
    EXPECT_EQ(flights(), (std::vector<std::string>{"+" + std::to_string(kChickenReward)}));
    EXPECT_EQ(held[0]->getHeartstime(), now());
    EXPECT_EQ(held[1]->getHeartstime(), std::numeric_limits<int>::max());
}

TEST_F(HeartTreeTest, TheSendToAllFunctionHidesGreysOrEnablesTheButton) {
    struct Case {
        const char* what;
        std::vector<Function> records;
        bool shown;
        Color3B colour;
        const char* toast;  // after a tap; null: none
    };
    // A missing record hides the button, and so does a locked one with show 0. A locked one with
    // show 1 is grey and names its target, and an open one is visible even with show 0. The colour
    // is compared only where the button is shown.
    const std::vector<Case> cases = {
        {"no record", {}, false, HeartTreeUI::kBlue, nullptr},
        {"locked and not shown", {{kSendAllGfid, "FUNCTION_SEND_HEARTS_ALL", -1, 0, 0}}, false, HeartTreeUI::kBlue, nullptr},
        {"locked and shown", {{kSendAllGfid, "FUNCTION_SEND_HEARTS_ALL", -1, 1, 0}}, true, HeartTreeUI::kGrey, "Reach level 9"},
        {"open", {{kSendAllGfid, "FUNCTION_SEND_HEARTS_ALL", 0, 0, 0}}, true, HeartTreeUI::kGreen, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Past the wait by a minute, so an open button is green; with nobody ready it would be
        // grey for another reason. The list is rebuilt for each case.
        friends({{921, kCooldown + 60}});
        functions(c.records);
        // Clears the toast of the case before, which would otherwise be read as this one's.
        ClewFont::getInstance()->reset();
        HeartTreeUI* w = openCounted();
        ASSERT_NE(w, nullptr);
        ButtonNormal* button = w->getSendAllButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(button->getColor(), c.colour);
            EXPECT_EQ(button->getChildByTag(HeartTreeUI::kNewBadgeTag), nullptr);
            touches.tap(engine::test::Touches::centreOf(button));
            EXPECT_EQ(ui_test::lastToastText(), c.toast != nullptr ? c.toast : "");
        }
        closeAllWindows();
    }
}

TEST_F(HeartTreeTest, TheNewMarkOfSendToAllIsAcknowledgedOnItsFirstTouch) {
    functions({{kSendAllGfid, "FUNCTION_SEND_HEARTS_ALL", 0, 1, 1}});
    friends({{931, kCooldown + 60}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getSendAllButton()->getChildByTag(HeartTreeUI::kNewBadgeTag), nullptr);
    touches.tap(engine::test::Touches::centreOf(w->getSendAllButton()));
    // The touch first acknowledges the mark, with a body of 6000 and the function's id, and the
    // same tap still sends the gifts.
    EXPECT_EQ(bodiesAt(server, 326713, 1), (std::vector<std::vector<uint8_t>>{body({6000, kSendAllGfid})}));
    EXPECT_EQ(bodiesAt(server, 326924, 1).size(), 1u);
}

// --- the player menu ---------------------------------------------------------------------------

TEST_F(HeartTreeTest, ARowTouchOpensTheMenuAndRepeatedOrLateTouchesOnlyClearTheSelection) {
    // Visiting is locked but shown, so its entry stays in the menu in the unavailable colour.
    functions({{kSendAllGfid, "FUNCTION_SEND_HEARTS_ALL", 0, 1, 0}, {kVisitGfid, "FUNCTION_VISIT_TOWN", -1, 1, 0}});
    friends({{1001, 10}, {1002, 10}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    TableViewPet* table = w->getTable();
    ASSERT_NE(table, nullptr);

    w->tableCellTouched(table, cellOf(w, 0));
    MenuList* menu = w->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getName(), HeartTreeUI::kMenuName);
    EXPECT_EQ(menu->getParent(), w->getContent());
    EXPECT_EQ(menu->getVisitFuid(), 1001);
    ASSERT_EQ(menu->getLabels().size(), 3u);
    std::vector<std::string> titles;
    for (engine::Label* label : menu->getLabels()) titles.push_back(label->getString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Visit", "Details", "Guest book"}));
    EXPECT_EQ(menu->getLabels()[0]->getColor(), HeartTreeUI::kUnavailable);
    EXPECT_EQ(w->getSelectedRow(), 0);

    // The same row again: the menu goes away as it sees a touch outside itself, and only the
    // selection is cleared.
    menu->removeFromParent();
    frames().step();
    EXPECT_EQ(w->getMenu(), nullptr);
    w->tableCellTouched(table, cellOf(w, 0));
    // -1 stands for no selected row. This touch only resets it, and the touch after that opens a
    // menu again.
    EXPECT_EQ(w->getSelectedRow(), -1);
    EXPECT_EQ(w->getMenu(), nullptr);
    w->tableCellTouched(table, cellOf(w, 1));
    ASSERT_NE(w->getMenu(), nullptr);
    EXPECT_EQ(w->getMenu()->getVisitFuid(), 1002);
    EXPECT_EQ(w->getSelectedRow(), 1);

    // A pick closes it the ordinary way: the next touch opens again.
    MenuList* picked = w->getMenu();
    // Without a delegate the menu can no longer report to the window, so the close is reported by
    // hand, once, before the menu is removed.
    picked->setMenuListDelegate(nullptr);
    w->menuListClose();
    picked->removeFromParent();
    frames().step();
    EXPECT_EQ(w->getSelectedRow(), -1);
    w->tableCellTouched(table, cellOf(w, 0));
    ASSERT_NE(w->getMenu(), nullptr);

    // The menu went away by itself: the next touch only clears, the one after opens again.
    w->getMenu()->removeFromParent();
    frames().step();
    EXPECT_EQ(w->getMenu(), nullptr);
    // Here the touch is on another row than the one still selected, yet it too only clears the
    // selection.
    w->tableCellTouched(table, cellOf(w, 1));
    EXPECT_EQ(w->getMenu(), nullptr);
    EXPECT_EQ(w->getSelectedRow(), -1);
    w->tableCellTouched(table, cellOf(w, 1));
    ASSERT_NE(w->getMenu(), nullptr);
    EXPECT_EQ(w->getSelectedRow(), 1);

    // Scrolling also drops the selection.
    w->scrollViewDidScroll(table);
    EXPECT_EQ(w->getSelectedRow(), -1);
}

TEST_F(HeartTreeTest, MenuChoicesVisitShowDetailsOrOpenTheGuestBook) {
    friends({{1101, 10}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    // Picks an entry as the menu would, opening it first if it is gone. menuListClose() clears any
    // leftover selection, because otherwise the touch would only do that and no menu would open.
    auto choose = [&](int item) {
        if (w->getMenu() == nullptr) {
            w->menuListClose();
            w->tableCellTouched(w->getTable(), cellOf(w, 0));
        }
        MenuList* menu = w->getMenu();
        // Nothing is picked when no menu came up; the checks after the call then fail instead of a
        // null pointer being used.
        if (menu == nullptr) return;
        menu->setMenuCurrIndex(item);
        w->menuListIndex(menu);
    };

    Catcher visits(MenuList::kVisitNotification);
    choose(0);
    EXPECT_EQ(visits.values, (std::vector<int>{1101}));

    choose(1);
    frames().runFor(0.5);
    auto* info = dynamic_cast<PetPartnerManeger*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getUid(), 1101);
    // The details window has to go before the next choice, since the checks below look at the
    // topmost window.
    info->removeWindowFromParent();
    frames().runFor(0.5);

    struct Case {
        const char* what;
        std::vector<Function> records;
        const char* toast;
        bool opens;
    };
    // No record does nothing, not even a toast. A locked guest book names its own target, and an
    // open one brings up the window.
    const std::vector<Case> books = {
        {"no record", {}, "", false},
        {"locked", {{kBookGfid, "FUNCTION_GUESTBOOK", -1, 1, 0}}, "Reach level 7", false},
        {"open", {{kBookGfid, "FUNCTION_GUESTBOOK", 0, 1, 0}}, "", true},
    };
    for (const Case& c : books) {
        SCOPED_TRACE(c.what);
        // The records change while the heart tree window stays open, so the function's state has
        // to be read at the moment of choosing.
        functions(c.records);
        ClewFont::getInstance()->reset();
        choose(2);
        frames().runFor(0.5);
        EXPECT_EQ(ui_test::lastToastText(), c.toast);
        auto* book = dynamic_cast<PlayerGuestbook*>(WindowManager::getInstance()->getTopWindow());
        EXPECT_EQ(book != nullptr, c.opens);
        if (book != nullptr) {
            EXPECT_EQ(book->getUid(), 1101);
            book->removeWindowFromParent();
            frames().runFor(0.5);
        }
    }
}

// --- tutorial cues -----------------------------------------------------------------------------

TEST_F(HeartTreeTest, TheCollectCuePointsAboveTheCollectButton) {
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    post("GUIDE_LOVE_TREE_COLLECT");
    ArrowsSprite* arrows = ArrowsSprite::getInstance();
    ASSERT_NE(arrows->getHand(), nullptr);
    EXPECT_EQ(arrows->getHand()->getParent(), w->getContent());
    const ButtonNormal* button = w->getCollectButton();
    // The hand is a child of the window's content, so its place is given there: above the button's
    // position by half its height plus the lift.
    const engine::Vec2 expected = button->getPosition() + engine::Vec2(0.f, lift() + button->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(arrows->getHand()->getPositionX(), expected.x);
    EXPECT_FLOAT_EQ(arrows->getHand()->getPositionY(), expected.y);
    EXPECT_NE(arrows->getShield(), nullptr);
}

TEST_F(HeartTreeTest, TheDonateCuePointsBesideTheFirstRowsGiftWithoutShieldOrSpotlight) {
    friends({{1201, 10}, {1202, 10}});
    HeartTreeUI* w = openCounted();
    ASSERT_NE(w, nullptr);
    HeartTreeCell* first = w->rowAt(0);
    ASSERT_NE(first, nullptr);
    post("LOVE_TREE_DONATE");
    ArrowsSprite* arrows = ArrowsSprite::getInstance();
    ASSERT_NE(arrows->getHand(), nullptr);
    // The gift button sits inside a table row, so the hand goes on the scene and its place is
    // worked out in world coordinates.
    EXPECT_EQ(arrows->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(arrows->getType(), 2);
    const ButtonWithResCenter* gift = first->getGiftButton();
    const engine::Size size = gift->getContentSize();
    const engine::Vec2 q = gift->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The hand stands off the button's lower left corner: from its centre, half the width and the
    // lift to the left, half the height and the lift down.
    EXPECT_FLOAT_EQ(arrows->getHand()->getPositionX(), q.x - size.width / 2 - lift());
    EXPECT_FLOAT_EQ(arrows->getHand()->getPositionY(), q.y - size.height / 2 - lift());
    EXPECT_EQ(arrows->getShield(), nullptr);
    EXPECT_EQ(arrows->getMask(), nullptr);
}

// --- outside input -----------------------------------------------------------------------------

TEST_F(HeartTreeTest, HostileRepliesLeaveTheWindowWorking) {
    struct Case {
        const char* what;
        std::vector<uint8_t> countBody;
        std::vector<uint8_t> listBody;
        int count;
    };
    // Count bodies too short for the number give 0, while -1 is kept as sent. None of the list
    // bodies yields a friend, so each case must end with the tip.
    const std::vector<Case> cases = {
        {"empty bodies", {}, {}, 0},
        {"energy word only", {1, 0}, {0, 0, 0, 0}, 0},
        {"huge block length", count(2), engine::test::BodyWriter().u32(0).u32(0x7fffffff).u32(0x7fffffff).take(), 2},
        {"lengths that disagree", count(-1), engine::test::BodyWriter().u32(0).u32(4).u32(8).u32(0).take(), -1},
        {"garbage block", count(7), engine::test::BodyWriter().u32(0).u32(4).u32(4).u32(0xffffffff).take(), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server outlives this loop, so the handler keeps its own copy of the body and refers
        // only to the server itself.
        server.on(HeartTreeUI::kListRequest, [&server = server, body = c.listBody](const engine::test::Frame&, FakeServer::Conn& conn) {
            server.reply(conn, HeartTreeUI::kListReply, body);
        });
        values.bodies[HeartTreeUI::kCountRequest] = c.countBody;
        game.set(values);
        HeartTreeUI* w = openCounted();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getGiftCount(), c.count);
        // The list reply can come after the count reply that openCounted() waits for, so the tip
        // is checked only once the spinner is gone.
        ASSERT_TRUE(until([&] { return w->getListSpinner() == nullptr; }));
        EXPECT_NE(w->getNoFriendsTip(), nullptr);
        closeAllWindows();
    }
}

}  // namespace
}  // namespace heart_tree_test
