// The travel list against the fake game server: its request per entry, the rows and their recycling, the visit it starts, the failure text and a lost answer.
#include "VisitFixture.h"

#include "Features/Social/ActiveUserCell.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Message/MessageCodec.h"
#include "Model/ZQUserCount.h"
#include "Net/MsgError.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadSprite.h"
#include "UI/TableViewPet.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"

#include "user_function.pb.h"

#include <set>

namespace visit_test {
namespace {

using engine::Color3B;
using engine::test::BodyWriter;
using engine::test::Touches;

// The tint follows the row index, counted from 0: row 0 is kEven, row 1 is kOdd, and row 11 is
// kOdd again however its cell was used before.
const Color3B kEven(255, 251, 239);
const Color3B kOdd(218, 233, 219);

// One player of a scripted answer. The tests fill it by position, so the order of the fields
// matters; what is left out keeps the defaults below, and a row of three values is a player with
// no experience, VIP 0 and gender 1.
struct Row {
    int fuid;
    std::string name;  // Base64 as it travels
    std::string sign;
    int exp = 0;
    int vip = 0;
    int gender = 1;
};

// Builds the body of an answer: the rows go into one protobuf message, which is encoded and
// wrapped as a single block. Names and signatures are copied as given, so a test can send text
// that is not Base64. With no rows the block is still there and holds an empty list.
std::vector<uint8_t> reply(const std::vector<Row>& rows) {
    FUNCTION::mActivityUser message;
    for (const Row& r : rows) {
        auto* row = message.add_activitylist();
        row->set_fuid(r.fuid);
        row->set_gender(r.gender);
        row->set_imageid(3);
        row->set_userexp(r.exp);
        row->set_viplevel(r.vip);
        row->set_username(r.name);
        row->set_signstr(r.sign);
    }
    return BodyWriter().block(MessageCodec::encode(message)).take();
}

/**
 * The player 555 in a plain scene at screen scale 1, so the list lies on the screen; the gem
 * tree's rows make VIP 0 to 3 known, the VIP badges have pictures.
 */
class ActiveUserTest : public VisitTest {
protected:
    // The order matters. The base fixture comes first, the table rows are written before
    // reLoadALLSC reads the tables, and the player is made once the tables are in. The error
    // records are emptied last, so that a test counting them starts from none.
    void SetUp() override {
        VisitTest::SetUp();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {{"button_style_revtrape_left.png", 20, 47},
                                                       {"button_style_revtrape_center.png", 20, 47},
                                                       {"button_style_revtrape_right.png", 20, 47}};
        // These four badge pictures cover the levels the recycling test hands out with i % 4. A
        // level without a frame here would leave that test no picture to compare.
        for (int vip = 0; vip <= 3; ++vip) frames.push_back({"icon_vip_" + std::to_string(vip) + ".png", 40, 20});
        fixtures().sheet("res/ui/travel.plist", frames, engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/travel.plist");
        // Building 6101 is the one that the visit test places on the visited island.
        rows("building.sc", "building",
             R"({"buildingid":6101,"btid":2021,"level":1},{"buildingid":1401,"btid":2034,"level":1},
                {"buildingid":1402,"btid":2034,"level":2},{"buildingid":1403,"btid":2034,"level":3})");
        windowTables();
        ScDataManager::getInstance()->reLoadALLSC();
        freshPlayer();
        MsgError::clearRecords();
    }
    // Windows go before the base fixture takes its world down. The records are shared by the whole
    // program, so they are cleared here too and do not reach the next test.
    void TearDown() override {
        closeAllWindows();
        MsgError::clearRecords();
        VisitTest::TearDown();
    }

    // Scripts the server before a window is opened. The body is built once and captured by value,
    // because the handler runs long after this call has returned; a second window in the same test
    // therefore receives the same bytes.
    void answer(const std::vector<Row>& rows) {
        const std::vector<uint8_t> body = reply(rows);
        server.on(ActiveUserLayer::kRequestId, [this, body](const engine::test::Frame&, FakeServer::Conn& conn) {
            server.reply(conn, ActiveUserLayer::kReplyId, body);
        });
    }
    // Opens the list as a player would and steps frames until its opening move is over, so that
    // taps land where the nodes finally lie. The answer may still be on its way at that point, so
    // a test that needs rows waits with listed() next. A null result has already been reported as
    // a failure, and the callers stop on it.
    ActiveUserLayer* open() {
        ActiveUserLayer* window = ActiveUserLayer::createActiveUserLayer();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(false, true);
        EXPECT_TRUE(until([&] { return window->getIsMoveOver(); }));
        return window;
    }
    // The table is the sign that the answer was handled: it is missing while the window waits, and
    // it is made for an empty list as well.
    bool listed(ActiveUserLayer* window) {
        return until([&] { return window->getTable() != nullptr; });
    }
    static std::vector<int> fuids(const ActiveUserLayer* window) {
        std::vector<int> out;
        for (const ZQActiveUser* u : window->getRows()) out.push_back(u->getFuid());
        return out;
    }
    /** Requests of the list are read and never answered. */
    void silence() {
        server.on(ActiveUserLayer::kRequestId, [](const engine::test::Frame&, FakeServer::Conn&) {});
    }
    // Puts the program in the state of a visit without travelling. The reset has to come first,
    // since there is no visit account to give a uid to while the player is at home.
    static void visiting(int uid) {
        AccountManager::getInstance()->resetVisitAccout();
        visitAccount->setUid(uid);
    }
};

// The server sends the same three players in both cases, and the request is the same too, so it is
// the window that leaves the visited one out. The town case has to run first, because nothing in
// the loop ends the visit once it is set up.
TEST_F(ActiveUserTest, EachEntryAsksOnceAndTheVisitedPlayerIsLeftOutOnlyWhileVisiting) {
    answer({{kVisited, "QW5u", "SGkgdGhlcmU="}, {902, "Qm8=", ""}, {903, "not base64!", "also not!"}});
    const struct {
        const char* where;
        bool visit;
        std::vector<int> listed;
    } cases[] = {
        {"in the town", false, {kVisited, 902, 903}},
        {"while visiting", true, {902, 903}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        closeAllWindows();
        if (c.visit) visiting(kVisited);
        ASSERT_EQ(visitAccount != nullptr, c.visit);
        // The server's record of requests runs on through both cases: it holds 0 before the first
        // window and 1 before the second, so each window is expected to add exactly one.
        const std::size_t before = server.received(ActiveUserLayer::kRequestId).size();
        ActiveUserLayer* window = open();
        ASSERT_NE(window, nullptr);
        // Spinner and waiting text stand in for the table until the answer is handled, and both
        // must be gone once the table is there.
        EXPECT_NE(window->getSpinner(), nullptr);
        EXPECT_EQ(labelText(window->getWaitLabel()), "TXT_GET_DATA_WAIT_TIPS");
        ASSERT_TRUE(listed(window));
        EXPECT_EQ(window->getSpinner(), nullptr);
        EXPECT_EQ(window->getWaitLabel(), nullptr);
        EXPECT_EQ(fuids(window), c.listed);
        const auto sent = bodiesAt(server, ActiveUserLayer::kRequestId, before + 1);
        ASSERT_EQ(sent.size(), before + 1) << "once per entry";
        EXPECT_EQ(sent.back(), body({10}));
        for (const ZQActiveUser* u : window->getRows()) {
            SCOPED_TRACE(u->getFuid());
            // What the player should see after decoding. A name that does not decode becomes
            // empty, while a signature that is empty or does not decode is replaced by the default
            // text. Looking up a player who is not in this map throws, so a stray row cannot pass
            // unnoticed.
            const std::map<int, std::pair<std::string, std::string>> shown = {
                {kVisited, {"Ann", "Hi there"}},
                {902, {"Bo", "TXT_USER_SAY_SIGNATURE_DEFAULT"}},
                {903, {"", "TXT_USER_SAY_SIGNATURE_DEFAULT"}},
            };
            EXPECT_EQ(u->getUsername(), shown.at(u->getFuid()).first);
            EXPECT_EQ(u->getSignstr(), shown.at(u->getFuid()).second);
        }
    }
}

TEST_F(ActiveUserTest, RowsAlternateFromTheFirstAndARecycledRowShowsItsNewPlayer) {
    std::vector<Row> many;
    // Values differ from row to row so that leftovers of a recycled cell show up. Row 11 is player
    // 1011 with 150 * 11 = 1650 experience, VIP 11 % 4 = 3 and gender 1 + 11 % 2 = 2.
    for (int i = 0; i < 12; ++i) many.push_back({1000 + i, "Qm8=", "", 150 * i, i % 4, 1 + i % 2});
    answer(many);
    ActiveUserLayer* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(listed(window));
    TableViewPet* table = window->getTable();
    ASSERT_EQ(window->numberOfCellsInTableView(table), 12);
    // Remembers the cells that exist before scrolling. An index out of sight has no cell and gives
    // null. Twelve rows must be more than fit in the window, or there would be nothing to recycle.
    std::set<engine::TableViewCell*> made;
    for (ssize_t i = 0; i < 12; ++i) {
        if (engine::TableViewCell* cell = table->cellAtIndex(i)) made.insert(cell);
    }
    ASSERT_FALSE(made.empty());
    ASSERT_LT(made.size(), 12u) << "only the rows in sight exist";
    auto colourOf = [](engine::TableViewCell* cell) { return cell->getChildByName(ActiveUserCell::kBackgroundName)->getColor(); };
    EXPECT_EQ(colourOf(table->cellAtIndex(0)), kEven);
    EXPECT_EQ(colourOf(table->cellAtIndex(1)), kOdd);

    // Index 0 starts at the top; the end of the list is at offset 0.
    table->setContentOffset(engine::Vec2::ZERO);
    frames().step();
    engine::TableViewCell* last = table->cellAtIndex(11);
    ASSERT_NE(last, nullptr);
    // The same pointer as before the scroll proves that this cell showed an earlier player. The
    // checks that follow then go through its parts one by one, since a part that is not refilled
    // would still show that player.
    EXPECT_TRUE(made.count(last) == 1) << "a recycled row";
    EXPECT_EQ(colourOf(last), kOdd);
    auto* head = last->getChildByName(ActiveUserCell::kHeadName);
    ASSERT_NE(head, nullptr);
    auto* avatar = dynamic_cast<HeadSprite*>(head->getChildByName("iconImage"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->getUid(), "1011");
    engine::Node* level = last->getChildByName(ActiveUserCell::kLevelName);
    // The expected level text comes from the same helper, fed with row 11's 1650 experience, so
    // the test does not depend on where the level steps lie.
    auto* fresh = UiUtil::createLevelNode(150 * 11, true, Color3B(0, 168, 230), Color3B(24, 227, 255));
    EXPECT_EQ(labelText(level->getChildByName("LevelLB")), labelText(fresh->getChildByName("LevelLB")));
    EXPECT_EQ(labelText(last->getChildByName(ActiveUserCell::kNameName)), "Bo");
    EXPECT_EQ(labelText(last->getChildByName(ActiveUserCell::kSignatureName)), "TXT_USER_SAY_SIGNATURE_DEFAULT");
    engine::Node* vip = last->getChildByName(ActiveUserCell::kVipName);
    ASSERT_NE(vip, nullptr);
    auto* badge = dynamic_cast<engine::Sprite*>(vip->getChildByTag(145)->getChildByName("vipNode"));
    ASSERT_NE(badge, nullptr);
    // Compares the frame itself with the cached one, which tells the VIP 3 badge from the other
    // three although they have the same size.
    EXPECT_EQ(badge->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_vip_3.png"));
    // The button carries its player's fuid as its tag. The touch handler is handed nothing but the
    // button, so a tag left from the earlier row would point at the wrong player.
    EXPECT_EQ(last->getChildByName(ActiveUserCell::kVisitName)->getTag(), 1011);
}

// An empty answer is still an answer: the window must leave its waiting state and show a table of
// 0 cells instead of spinning on.
TEST_F(ActiveUserTest, AReplyWithoutRowsShowsAnEmptyList) {
    answer({});
    ActiveUserLayer* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(listed(window));
    EXPECT_EQ(window->numberOfCellsInTableView(window->getTable()), 0);
    EXPECT_EQ(window->getSpinner(), nullptr);
}

// Two halves: first a real tap, watched by an observer of the test's own, then the same button
// from the town, where the visit really takes place.
TEST_F(ActiveUserTest, AVisitButtonPostsItsPlayerAndTheVisitCountsATravelOnArrival) {
    struct Recorder : engine::Ref {
        std::vector<int> uids;
        void note(engine::Ref* boxed) {
            // The uid travels boxed as an engine Integer. Anything else is noted as -1, so a wrong
            // payload fails the comparison below.
            auto* uid = dynamic_cast<engine::Integer*>(boxed);
            uids.push_back(uid != nullptr ? uid->getValue() : -1);
        }
    } recorder;
    engine::NotificationCenter::getInstance()->addObserver(&recorder, ENGINE_SEL_CALLFUNC_O(Recorder::note),
                                                           "VISITPARTNER_ACTIVITY", nullptr);
    answer({{902, "Qm8=", ""}, {kVisited, "QW5u", ""}});
    ActiveUserLayer* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(listed(window));
    // Index 1 is kVisited, the second row of the answer; taking the second row shows that the
    // button goes by its own player and not by the first.
    engine::TableViewCell* cell = window->getTable()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    engine::Node* button = cell->getChildByName(ActiveUserCell::kVisitName);
    ASSERT_NE(button, nullptr);
    touches.tap(Touches::centreOf(button));
    frames().step();
    // Comparing the whole list also checks that one tap posts once.
    EXPECT_EQ(recorder.uids, std::vector<int>{kVisited});
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), window) << "the list stays open";
    // The recorder lives on this test's stack, so it must be unregistered before it goes. Doing it
    // here also keeps it out of the second half.
    engine::NotificationCenter::getInstance()->removeAllObservers(&recorder);

    // From the town, the visit it starts is a travel.
    closeAllWindows();
    // The island's answer has to be scripted before the visit starts. The travel counter is set to
    // 2 so that the arrival can be seen to add one and make it 3.
    visitIsland(kVisited, {{11, 6101, 4, 4}}, {});
    myAccount->getUserCount()->setLDailytraveltime(2);
    enterTown();
    window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(listed(window));
    cell = window->getTable()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    ActiveUserLayer::visitButtonTouch(cell->getChildByName(ActiveUserCell::kVisitName));
    ASSERT_NE(awaitVisitedTown(), nullptr);
    EXPECT_EQ(visitAccount->getUid(), kVisited);
    EXPECT_EQ(myAccount->getUserCount()->getLDailytraveltime(), 3);
}

TEST_F(ActiveUserTest, TheFailureTextsRetryButtonAsksAgain) {
    silence();
    ActiveUserLayer* window = open();
    ASSERT_NE(window, nullptr);
    // Waiting for the first request to arrive makes the retry's request the second one, which the
    // end of the test relies on.
    ASSERT_TRUE(until([&] { return server.received(ActiveUserLayer::kRequestId).size() == 1; }));
    // Calls the failure handler directly with the window's own request, which spares the test the
    // wait for a real timeout.
    window->failMessage(window->getRequest());
    EXPECT_EQ(window->getSpinner(), nullptr);
    engine::Label* fail = window->getFailLabel();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getString(), "TXT_GET_DATA_FAILED");
    EXPECT_EQ(fail->getColor(), Color3B(173, 51, 51));
    EXPECT_EQ(fail->getLocalZOrder(), 100);
    ButtonNormal* retry = window->getRetryButton();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(labelText(retry), "TXT_BASE_TRY_AGAIN");
    // The y axis points up, so the smaller value means that the button lies below the text.
    EXPECT_LT(retry->getPositionY(), fail->getPositionY());

    fail->retain();  // kept to see it taken off
    retry->retain();
    touches.tap(Touches::centreOf(retry));
    frames().step();
    EXPECT_EQ(window->getFailLabel(), nullptr);
    EXPECT_EQ(window->getRetryButton(), nullptr);
    // A null parent shows that the nodes really left the window's tree, not merely that the window
    // forgot its pointers to them.
    EXPECT_EQ(fail->getParent(), nullptr);
    EXPECT_EQ(retry->getParent(), nullptr);
    fail->release();
    retry->release();
    EXPECT_NE(window->getSpinner(), nullptr);
    const auto sent = bodiesAt(server, ActiveUserLayer::kRequestId, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], body({10}));
}

TEST_F(ActiveUserTest, AnUnansweredListEndsInTheLostConnection) {
    silence();
    ActiveUserLayer* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(until([&] { return server.received(ActiveUserLayer::kRequestId).size() == 1; }));
    // Together the two runs make 60.5 s of stepped time: nothing may be recorded after 59 s, and
    // exactly one lost connection by the end. The deadline thus lies in the last 1.5 s.
    frames().runFor(59.0);
    EXPECT_TRUE(MsgError::records().empty());
    frames().runFor(1.5);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
}

TEST_F(ActiveUserTest, AnAnswerAfterTheWindowClosedReachesNothing) {
    // Must come before the window opens, so that the answer is held back until the window has been
    // closed.
    server.holdReplies(true);
    answer({{902, "Qm8=", ""}});
    ActiveUserLayer* window = open();
    ASSERT_NE(window, nullptr);
    // Keeps the window object alive after it is taken off the scene; the checks below read it, and
    // the release at the end gives this share back.
    window->retain();
    ASSERT_TRUE(until([&] { return server.received(ActiveUserLayer::kRequestId).size() == 1; }));
    window->removeWindowFromParent();
    frames().step();
    server.releaseReplies();
    ASSERT_NE(window->getRequest(), nullptr);
    // Waits until the late answer has reached the request. Without this, the missing table below
    // could simply mean that the answer had not come yet.
    EXPECT_TRUE(until([&] { return window->getRequest()->getReceiveMes() != nullptr; })) << "the answer came";
    EXPECT_EQ(window->getTable(), nullptr);
    EXPECT_TRUE(window->getRows().empty());
    window->release();
}

}  // namespace
}  // namespace visit_test
