// The friends tab against the fake game server: its two lists and badges, the rows and their gift cool-down, answering applications with the row-removal motion, and the gift column.
#include "FriendsFixture.h"

#include "Features/Social/SnsMainUI.h"
#include "Model/ScriptManager.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Director.h"

namespace friends_test {
namespace {

using engine::Color3B;
using engine::test::BodyWriter;

// Blue is expected on a button that can act, green on the chosen list and on a collect button with
// gifts waiting, grey on one that is cooling down or has nothing left to do. Orange and red are
// colours of notices.
const Color3B kBlue(90, 170, 197);
const Color3B kGreen(126, 210, 34);
const Color3B kGrey(143, 143, 143);
const Color3B kOrange(242, 146, 40);
const Color3B kRed(255, 0, 0);
// Tells the server that the new flags of one list were seen. The body is the player's id and a
// kind, 0 for friends and 1 for applications.
constexpr int kNewMarkRequest = 326918;

/** The reward pop-ups flying over the running scene. */
int popups() {
    // Pop-ups are recognised by their z-order alone. Some from an earlier case may still be
    // flying, so callers compare with a count taken beforehand instead of with zero.
    int n = 0;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        n += child->getLocalZOrder() == ResAction::kPopupZ ? 1 : 0;
    }
    return n;
}

TEST_F(FriendsTest, TheListsShowTheirRowsTheMeetRowAndTheirEmptyMarks) {
    // The friends list has one row more than it has friends, so one friend gives 2 rows, but with
    // no friends there is no table and the empty panel stands in. The applications list has no
    // such extra row: two applications give 2 rows, none gives 0 and a text.
    const struct {
        const char* what;
        std::vector<Who> friends;
        std::vector<Who> applications;
        bool requests;
        ssize_t rows;
        bool emptyPanel;
        bool noRequestsText;
    } cases[] = {
        {"no friends", {}, {}, false, 0, true, false},
        {"one friend and the meet row", {{901}}, {}, false, 2, false, false},
        {"two applications", {}, {{911}, {912}}, true, 2, false, false},
        {"no application", {{901}}, {}, true, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings a fresh account as well as the tables, so the friends and applications of the
        // previous case are gone. It has to come before the lists are filled.
        writeTables(kCooldown);
        befriend(c.friends);
        applications(c.applications);
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        if (c.requests) tab->upTwoBtnCallBack(tab->getRequestsButton());
        // An empty list may have no table at all, which counts as 0 rows here.
        const ssize_t rows = tab->getTable() != nullptr ? tab->numberOfCellsInTableView(tab->getTable()) : 0;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(tab->getEmptyPanel() != nullptr, c.emptyPanel);
        // labelText gives an empty string for a missing child, so "no such text" and the expected
        // "" compare equal.
        EXPECT_EQ(labelText(tab->getChildByName(SnsFriendUI::kNoRequestsName)),
                  c.noRequestsText ? "TXT_NO_FRIENDS_REQUEST_TIPS" : "");
        if (!c.requests && rows == 2) {
            ASSERT_NE(friendRow(tab, 0), nullptr);
            EXPECT_EQ(friendRow(tab, 0)->getFriend()->getFuid(), 901);
            ASSERT_NE(friendRow(tab, 1), nullptr);
            EXPECT_EQ(friendRow(tab, 1)->getFriend(), nullptr) << "the meet-new-friends row ends the list";
            EXPECT_TRUE(friendRow(tab, 1)->getMeetPanel()->isVisible());
        }
        if (c.requests && rows == 2) {
            ASSERT_NE(applicationRow(tab, 1), nullptr);
            EXPECT_EQ(applicationRow(tab, 1)->getApplication()->getFuid(), 912);
        }
        closeTab(tab);
    }
}

TEST_F(FriendsTest, ADeleteConfirmedAfterTheListChangedDeletesTheFriendItAskedAbout) {
    // Three friends, with the question asked about the middle one. Once friend 10 has gone, row 1
    // is Cy and no longer Bo, so a menu that remembered the row and not the friend would delete 12
    // instead of 11.
    befriend({{10, 0, 0, 0, "Al"}, {11, 0, 0, 0, "Bo"}, {12, 0, 0, 0, "Cy"}});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(friendRow(tab, 1)->getFriend()->getFuid(), 11);
    tab->tableCellTouched(tab->getTable(), tab->getTable()->cellAtIndex(1));
    auto* menu = dynamic_cast<VisitPullMenu*>(tab->getChildByName(SnsFriendUI::kMenuName));
    ASSERT_NE(menu, nullptr);
    // Entry 3 of the pull menu asks for the deletion.
    engine::test::Touches().tap(engine::test::Touches::centreOf(menu->getList()->getMenuListFotIndex(3)));
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);

    // Friend 10 goes while the question is open: the rows are rebuilt, Bo first.
    server.push(server.connection(server.connections() - 1), 391719, BodyWriter().u32(10).take());
    // The push travels over the connection, so the frames have to run until the tab has taken it
    // in. Pressing yes earlier would test the unchanged list.
    ASSERT_TRUE(until([&] { return tab->getRows().size() == 2; }));
    frames().runFor(1.0);  // slid in
    dialog->btnCallBackFunction(dialog->getRightButton(), TouchReleased);
    // The deletion is queued, not yet read by the server. The marker sent by flush arrives after
    // it, so the request is sure to be recorded when it is looked up.
    flush();
    EXPECT_EQ(sent(326917), std::vector<std::vector<uint8_t>>{BodyWriter().u32(555).u32(11).take()});
    EXPECT_TRUE(manager().isFriend(12));
    EXPECT_FALSE(manager().isFriend(11));
}

TEST_F(FriendsTest, SwitchingAndClosingClearTheNewFlagsOfTheListSeen) {
    // Flags are cleared for the list being left, whether by switching or by closing. With both
    // lists flagged, a switch sends kind 0 and closing then sends kind 1. A list that was never
    // shown keeps its flags, so new applications alone send nothing as long as their list stays
    // unopened.
    const struct {
        const char* what;
        int friendFlag;
        int applicationFlag;
        bool openRequests;
        std::vector<std::vector<int32_t>> cleared;  // the kinds of the 326918 bodies, in order
    } cases[] = {
        {"never opened: the friends' flags on closing", 1, 1, false, {{0}}},
        {"opened: the friends' flags at once, the applications' on closing", 1, 1, true, {{0}, {1}}},
        {"nothing new: nothing sent", 0, 0, true, {}},
        {"only applications new, never opened", 0, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        befriend({{901, 0, c.friendFlag}});
        applications({{911, 0, c.applicationFlag}});
        // The server keeps its records across the cases, so the bodies of this case are those from
        // this index on.
        const std::size_t before = server.received(kNewMarkRequest).size();
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        // A badge with nothing to count reads -1, not 0.
        EXPECT_EQ(tab->getFriendsButton()->getNumber(), c.friendFlag > 0 ? 1 : -1);
        EXPECT_EQ(tab->getRequestsButton()->getNumber(), c.applicationFlag > 0 ? 1 : -1);
        if (c.openRequests) {
            tab->upTwoBtnCallBack(tab->getRequestsButton());
            EXPECT_EQ(tab->getShownList(), SnsFriendUI::kRequestsList);
            EXPECT_EQ(tab->getRequestsButton()->getColor(), kGreen);
            EXPECT_EQ(tab->getFriendsButton()->getColor(), kBlue);
            EXPECT_EQ(tab->getFriendsButton()->getNumber(), -1);
            // The model is cleared along with the badge at the switch, without waiting for the
            // server.
            EXPECT_EQ(manager().getFriendVector()[0]->getNewflag(), 0);
        }
        // The flush must follow the closing, because closing the tab is what sends the last of the
        // clear requests.
        closeTab(tab);
        flush();
        std::vector<std::vector<int32_t>> kinds;
        const auto bodies = sent(kNewMarkRequest);
        for (std::size_t i = before; i < bodies.size(); ++i) {
            const auto& b = bodies[i];
            // An ASSERT, because the bytes are indexed right below.
            ASSERT_EQ(b.size(), 8u);
            // The id is little-endian: 555 arrives as the bytes 43 and 2, and 43 + 2 * 256 = 555.
            // The kind starts at byte 4 and fits in its low byte.
            EXPECT_EQ(b[0] | b[1] << 8, kUid);
            kinds.push_back({b[4]});
        }
        EXPECT_EQ(kinds, c.cleared);
    }
}

TEST_F(FriendsTest, ANewApplicationRebuildsTheShownListAndItsBadge) {
    applications({{911}});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    tab->upTwoBtnCallBack(tab->getRequestsButton());
    ASSERT_EQ(tab->numberOfCellsInTableView(tab->getTable()), 1);
    // This changes the model alone. The tab learns of it through the notification posted next,
    // which makes it build its list again.
    applications({{912, 0, 1}});
    post("POST_ADD_FRIENDS");
    // The table is fetched anew after the notification, since a rebuild may have replaced the one
    // read before.
    ASSERT_NE(tab->getTable(), nullptr);
    EXPECT_EQ(tab->numberOfCellsInTableView(tab->getTable()), 2);
    // The badge counts flagged applications, not rows: 911 has no flag and 912 has one, so 2 rows
    // go with a badge of 1.
    EXPECT_EQ(tab->getRequestsButton()->getNumber(), 1);
    closeTab(tab);
}

TEST_F(FriendsTest, ARecycledRowSwapsItsFriendAndMeetPanels) {
    befriend({{901}});
    ZQFriend* ann = manager().getFriendForFuid(901);
    // A row made without a friend starts as the meet row and has no friend panel until Update
    // hands it one. From then on it holds both panels and shows one, so each Update must hide the
    // other, or a recycled row would show both at once.
    FriendCell* meet = FriendCell::createFDCell(nullptr);
    ASSERT_NE(meet, nullptr);
    EXPECT_EQ(meet->getFriendPanel(), nullptr);
    meet->Update(ann, false);
    ASSERT_NE(meet->getFriendPanel(), nullptr) << "built on the first friend";
    EXPECT_TRUE(meet->getFriendPanel()->isVisible());
    EXPECT_FALSE(meet->getMeetPanel()->isVisible());
    EXPECT_NE(meet->getGiftButton(), nullptr);

    // The same in the other direction: a friend's row builds its meet panel when it is first given
    // no friend.
    FriendCell* row = FriendCell::createFDCell(ann);
    ASSERT_NE(row, nullptr);
    row->Update(nullptr, false);
    EXPECT_FALSE(row->getFriendPanel()->isVisible());
    ASSERT_NE(row->getMeetPanel(), nullptr);
    EXPECT_TRUE(row->getMeetPanel()->isVisible());
}

TEST_F(FriendsTest, TheMeetButtonsCloseTheSocialWindowAndStartTheirGuides) {
    // State 0 means that visiting is open. The chat case runs with visiting locked to show that
    // its button does not depend on it. A locked travel button answers with the notice from the
    // function table, and neither closes the window nor starts a guide.
    const struct {
        const char* what;
        const char* button;
        int visitState;
        bool closes;
        int step;  // the task guide's current step afterwards
        const char* toast;
    } cases[] = {
        {"chat room", "chatBtn", 1, true, 93001, ""},
        {"travel, visiting open", "travelBtn", 0, true, 98000, ""},
        {"travel, visiting locked", "travelBtn", 1, false, 0, "TXT_VISIT_LOCKED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        setFunction("FUNCTION_VISIT_TOWN", c.visitState, 1, 0);
        ClewFont::getInstance()->reset();
        SnsMainUI* social = SnsMainUI::createWindow(0);
        ASSERT_NE(social, nullptr);
        // The window is looked up by this tag after the tap, because the pointer must not be used
        // once the window may have closed.
        social->setTag(8002);
        social->addAtSceneCenter(false, false);
        frames().step();
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        // No friends are added in this test, so the tab shows its empty panel, which carries the
        // same two buttons as the meet row.
        ASSERT_NE(tab->getEmptyPanel(), nullptr);
        auto* button = dynamic_cast<BaseButton*>(tab->getEmptyPanel()->getChildByName(c.button));
        ASSERT_NE(button, nullptr);
        // The conditional binds last, so blue is expected when visiting is open or the button is
        // the chat one. A locked travel button has a grey of its own, not kGrey.
        EXPECT_EQ(button->getColor(), c.visitState == 0 || std::string(c.button) == "chatBtn" ? kBlue : Color3B(183, 184, 174));
        touches.tap(engine::test::Touches::centreOf(button));
        frames().runFor(0.5);
        EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(8002) == nullptr, c.closes);
        EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), c.step);
        EXPECT_EQ(toast(), c.toast);
        closeTab(tab);
        closeAllWindows();
    }
}

TEST_F(FriendsTest, TheGiftButtonFollowsTheCooldownOnTheClock) {
    befriend({{901, 0, 0, 10}});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    // From here on running frames no longer moves the wall clock. The test moves it by hand, so it
    // can stand exactly one second before the end of the cool-down.
    frames().linkWallClock(false);
    FriendCell* row = friendRow(tab, 0);
    ASSERT_NE(row, nullptr);
    ButtonWithResCenter* gift = row->getGiftButton();
    ASSERT_NE(gift, nullptr);
    engine::Node* panel = row->getFriendPanel();
    // The gift went 10 seconds ago, so 86400 - 10 = 86390 seconds are left. Moving on by 86400 -
    // 11 = 86389 leaves 1, and one second more leaves 0, where the button must already be open:
    // the end of the cool-down belongs to the ready side.
    const struct {
        const char* when;
        double advance;  // seconds moved on the clock before the check
        Color3B colour;
        bool clock;
        int left;
    } steps[] = {
        {"sent 10 s ago", 0.0, kGrey, true, kCooldown - 10},
        {"a second before the end", kCooldown - 11.0, kGrey, true, 1},
        {"at the exact second", 1.0, kBlue, false, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.when);
        frames().clock().advance(s.advance);
        frames().runFor(1.0);  // the tab's second, on a clock that stands still
        EXPECT_EQ(gift->getColor(), s.colour);
        engine::Node* clock = panel->getChildByName(FriendCell::kClockName);
        // The clock may be missing or just hidden; both count as not shown.
        EXPECT_EQ(clock != nullptr && clock->isVisible(), s.clock);
        if (s.clock) {
            EXPECT_EQ(labelText(panel->getChildByName(FriendCell::kTimeName)), UiUtil::timeStringFromSecond(s.left, 1));
        }
        // A tap in the last second is refused with a notice. The check of the sent requests at the
        // end shows that it sent nothing.
        if (s.left == 1) {
            touches.tap(engine::test::Touches::centreOf(gift));
            EXPECT_EQ(toast(), "TXT_FRIEND_SEND_CHICKEN_COOLDOWN_TIPS");
            EXPECT_EQ(toastColour(), kOrange);
        }
    }
    const int hearts = myAccount->getHeart();
    // The row changes at once, before any answer from the server: 5 hearts come in as the reward,
    // the button greys and the countdown starts again from the full 86400 seconds.
    touches.tap(engine::test::Touches::centreOf(gift));
    EXPECT_EQ(gift->getColor(), kGrey);
    EXPECT_EQ(myAccount->getHeart(), hearts + 5);
    engine::Node* clock = panel->getChildByName(FriendCell::kClockName);
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isVisible());
    EXPECT_EQ(labelText(panel->getChildByName(FriendCell::kTimeName)), UiUtil::timeStringFromSecond(kCooldown, 1));
    flush();
    // Two taps were made in this test and one gift is sent, the one after the cool-down ended.
    EXPECT_EQ(sent(326919), std::vector<std::vector<uint8_t>>{body({901})});
    frames().linkWallClock(true);
    closeTab(tab);
}

TEST_F(FriendsTest, WithoutACooldownNoFriendRowIsMadeButTheMeetRowIs) {
    // A cool-down of 0 makes the row of a friend come back as null, while the table still counts 2
    // rows. The meet row needs no cool-down and is made as usual. The account is replaced here
    // too, so the friend is added afterwards.
    writeTables(0);
    befriend({{901}});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->numberOfCellsInTableView(tab->getTable()), 2);
    EXPECT_EQ(tab->rowAt(0), nullptr);
    ASSERT_NE(friendRow(tab, 1), nullptr);
    EXPECT_EQ(friendRow(tab, 1)->getFriend(), nullptr);
    closeTab(tab);
}

// --- answering applications ----------------------------------------------------------------

class AnswerTest : public FriendsTest {
protected:
    /** The server answers an application's answer with this result. */
    void answerWith(int result) {
        // The handler runs long after this method has returned, so it holds a copy of the result.
        server.on(326914, [this, result](const engine::test::Frame& f, FakeServer::Conn& conn) {
            const auto& b = f.body;
            // The player's id fills bytes 0 to 3, the applicant follows in little-endian order and
            // the answer is at byte 8. For 911 the bytes 143 and 3 give 143 + 3 * 256 = 911.
            // Applicant and answer are sent back as they came, so the tab can find the row they
            // belong to.
            const int32_t applicant = static_cast<int32_t>(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
            server.reply(conn, 392194, BodyWriter().i32(applicant).i32(b[8]).i32(result).take());
        });
    }
    SnsFriendUI* requestsOf(std::vector<Who> list) {
        // The applications go into the model before the tab is built, so that switching to the
        // requests list finds them. A null tab is passed on for the caller to assert.
        applications(list);
        SnsFriendUI* tab = openTab();
        if (tab != nullptr) tab->upTwoBtnCallBack(tab->getRequestsButton());
        return tab;
    }
    static void press(AddFriendCell* row, const char* name) {
        // A failed ASSERT leaves this helper but not the test that called it; the checks after the
        // press then report what is missing.
        ASSERT_NE(row, nullptr);
        engine::Node* button = row->getPanel()->getChildByName(name);
        ASSERT_NE(button, nullptr);
        engine::test::Touches t;
        t.tap(engine::test::Touches::centreOf(button));
    }
};

TEST_F(AnswerTest, AFullListRefusesAnAcceptLocally) {
    // Three friends reach the limit of 3 in the globals, so accepting a fourth is turned down
    // before any wait begins.
    befriend({{901}, {902}, {903}});
    SnsFriendUI* tab = requestsOf({{911}});
    ASSERT_NE(tab, nullptr);
    press(applicationRow(tab, 0), AddFriendCell::kYesName);
    EXPECT_EQ(toast(), "TXT_ADD_FRIEND_MY_MAX");
    EXPECT_EQ(toastColour(), kRed);
    EXPECT_FALSE(overlayShown());
    // Without the flush, an empty record could just mean that a request is still on its way.
    flush();
    EXPECT_TRUE(sent(326914).empty());
    closeTab(tab);
}

TEST_F(AnswerTest, AnAnswerIsSentUnderTheWaitAndItsResultActsOnTheRow) {
    // On the wire 0 accepts and 1 refuses. Result 0 means success, for a refusal too, so both
    // slide the row out, but only accepting adds a friend. With result 49 the row stays, a notice
    // explains why and the friends list is unchanged.
    const struct {
        const char* what;
        const char* button;
        int result;
        int32_t sentAnswer;
        bool slides;
        const char* toast;
        int friendsAfter;
    } cases[] = {
        {"accepted", AddFriendCell::kYesName, 0, 0, true, "", 1},
        {"refused", AddFriendCell::kNoName, 0, 1, true, "", 0},
        {"the other side is full", AddFriendCell::kYesName, 49, 0, false, "TXT_ADD_FRIEND_OTHER_SIDE_MAX", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        ClewFont::getInstance()->reset();
        answerWith(c.result);
        const std::size_t before = sent(326914).size();
        SnsFriendUI* tab = requestsOf({{911, 0, 1}, {912}});
        ASSERT_NE(tab, nullptr);
        AddFriendCell* row = applicationRow(tab, 0);
        press(row, c.button);
        EXPECT_TRUE(overlayShown());
        // The overlay goes when the reply has been handled, so everything below looks at the state
        // after the answer. The motion has just begun at this point.
        ASSERT_TRUE(until([&] { return !overlayShown(); }));
        const auto bodies = sent(326914);
        ASSERT_EQ(bodies.size(), before + 1);
        EXPECT_EQ(bodies.back(), body({911, c.sentAnswer}));
        EXPECT_EQ(static_cast<int>(manager().getFriendVector().size()), c.friendsAfter);
        EXPECT_EQ(tab->isMovingRows(), c.slides);
        EXPECT_EQ(toast(), c.toast);
        if (c.slides) {
            // Of the two applications 911 was the flagged one. With it answered nothing new is
            // left, so the badge drops to -1 although 912 remains.
            EXPECT_EQ(tab->getRequestsButton()->getNumber(), -1);
            // Long enough for the whole removal motion. The rows are rebuilt at its end, so
            // checking them earlier would still see the old list.
            frames().runFor(0.8);
            EXPECT_FALSE(tab->isMovingRows());
            ASSERT_EQ(tab->getRows().size(), 1);
            EXPECT_EQ(tab->getRows().at(0)->getFuid(), 912) << "rebuilt from the model";
            auto* count = dynamic_cast<engine::Label*>(tab->getChildByName("bgShow")->getChildByName(SnsFriendUI::kCountName));
            // The friend count over the limit, "1 / 3" after accepting and "0 / 3" after refusing.
            EXPECT_EQ(count->getString(), std::to_string(c.friendsAfter) + " / 3");
        } else {
            EXPECT_EQ(tab->getRows().size(), 2);
        }
        closeTab(tab);
    }
}

TEST_F(AnswerTest, AnUnansweredAnswerDropsTheWaitAfterFifteenSeconds) {
    // The server reads the answer and says nothing, so the time-out alone can lift the overlay.
    // The checks stand on both sides of the 15 seconds, at 14.5 and at 15.1.
    silence(326914);
    SnsFriendUI* tab = requestsOf({{911}});
    ASSERT_NE(tab, nullptr);
    press(applicationRow(tab, 0), AddFriendCell::kNoName);
    ASSERT_TRUE(overlayShown());
    frames().runFor(14.5);
    EXPECT_TRUE(overlayShown());
    frames().runFor(0.6);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(tab->getRows().size(), 1) << "the row stays";
    closeTab(tab);
}

TEST_F(AnswerTest, TheRemovalMotionMovesTheRowsAboveOrBelowAndEndsAtTheTargetOffset) {
    // Which rows close the gap depends on the place in the list. Taking row 0 of 3 draws the rows
    // below upwards. Taking row 5 of 6 at the end of the list has nothing below it, so the rows
    // above come down.
    const struct {
        const char* what;
        int applications;
        ssize_t removed;
        bool scrollToEnd;
        bool above;
    } cases[] = {
        {"a short list: the rows below move up", 3, 0, false, false},
        {"a long list seen at its end: the rows above move down", 6, 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        answerWith(0);
        std::vector<Who> list;
        for (int i = 0; i < c.applications; ++i) list.push_back({911 + i});
        SnsFriendUI* tab = requestsOf(list);
        ASSERT_NE(tab, nullptr);
        TableViewPet* table = tab->getTable();
        // Offset zero shows the end of the content, which puts the last row in view so that it can
        // be tapped.
        if (c.scrollToEnd) table->setContentOffset(engine::Vec2::ZERO);
        const float offset = table->getContentOffset().y;
        AddFriendCell* row = applicationRow(tab, c.removed);
        ASSERT_NE(row, nullptr);
        // Noted before the press, because the rows are rebuilt when the motion ends and the cell
        // may then show another application or none.
        const int gone = row->getApplication()->getFuid();
        engine::TableViewCell* neighbour = table->cellAtIndex(c.above ? c.removed - 1 : c.removed + 1);
        ASSERT_NE(neighbour, nullptr);
        const float neighbourY = neighbour->getPositionY();
        const float rowX = row->getPositionX();
        press(row, AddFriendCell::kNoName);
        // The motion starts when the reply comes in, so the times below are counted from here and
        // not from the press.
        ASSERT_TRUE(until([&] { return tab->isMovingRows(); }));
        frames().runFor(0.2);
        // After 0.2 seconds the answered row has slid fully aside, by 643 + 18 = 661 to the right.
        EXPECT_FLOAT_EQ(row->getPositionX(), rowX + 643 + 18);
        frames().runFor(0.25);
        // The neighbour moves in the second phase, once the row is out. The y axis points up, so a
        // growing y means moving up.
        EXPECT_TRUE(c.above ? neighbour->getPositionY() < neighbourY : neighbour->getPositionY() > neighbourY);
        frames().runFor(0.3);
        EXPECT_FALSE(tab->isMovingRows());
        ASSERT_EQ(tab->getRows().size(), c.applications - 1);
        for (const ZQFriend* f : tab->getRows()) EXPECT_NE(f->getFuid(), gone);
        // One row takes 124 plus a gap of 6, which makes 130. The short list must end at its old
        // offset + 130 + 9 = 139 higher, while the long list must keep the offset it had. A wrong
        // target would show as a jump when the table is rebuilt.
        const float step = 124 + 6;
        const float target = c.above ? offset : offset + step + 9;
        EXPECT_FLOAT_EQ(table->getContentOffset().y, target);
        closeTab(tab);
    }
}

// --- the gift column -----------------------------------------------------------------------

TEST_F(FriendsTest, TheWaitingGiftsAreCountedAndCollectedOnce) {
    // The numbers are energy gained since the start, after each press. With four waiting the first
    // press brings 4 and the second nothing more, hence 4 and 4. With none waiting the one press
    // brings 0.
    const struct {
        const char* what;
        int waiting;
        std::vector<int> collected;  // energy after each press
    } cases[] = {
        {"four waiting", 4, {4, 4}},
        {"none waiting", 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        ClewFont::getInstance()->reset();
        giftCount(c.waiting);
        const std::size_t before = sent(SnsFriendUI::kGiftCountRequest).size();
        // Requests and energy are compared with their values before the tab opened, so the
        // expected numbers hold whatever was there earlier.
        const std::size_t taken = sent(326920).size();
        const int energy = myAccount->getResourceValue(1005);
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_NE(tab->getCountSpinner(), nullptr);
        // The spinner stands in for the count until the reply arrives, so its going is the sign
        // that the row and the button below exist.
        ASSERT_TRUE(until([&] { return tab->getCountSpinner() == nullptr; }));
        EXPECT_EQ(sent(SnsFriendUI::kGiftCountRequest).back(), body({1005}));
        EXPECT_EQ(sent(SnsFriendUI::kGiftCountRequest).size(), before + 1);
        EXPECT_EQ(tab->getWaitingGifts(), c.waiting);
        engine::Node* row = tab->getChildByName("foodNode");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getTag(), c.waiting);
        // The button's tag tells whether there is something to collect, and the button is found by
        // it. Looking for the wrong one of the two would give null.
        auto* receive = dynamic_cast<ButtonNormal*>(tab->getChildByTag(c.waiting > 0 ? SnsFriendUI::kReceiveTag : SnsFriendUI::kSpentTag));
        ASSERT_NE(receive, nullptr);
        EXPECT_EQ(receive->getColor(), c.waiting > 0 ? kGreen : kGrey);
        for (int after : c.collected) {
            // Read before the press, since collecting turns the tag into the spent one. A press
            // that starts on the spent tag must show the notice and leave the energy alone.
            const bool takes = receive->getTag() == SnsFriendUI::kReceiveTag;
            tab->receiveBtnCallBack(receive);
            EXPECT_EQ(myAccount->getResourceValue(1005), energy + after);
            if (!takes) {
                EXPECT_EQ(toast(), "TXT_SNS_RECEIVE_CHICKEN_NO_TIPS");
            }
        }
        EXPECT_EQ(labelText(row->getChildByName("foodLabel")), "0");
        EXPECT_EQ(receive->getTag(), SnsFriendUI::kSpentTag);
        EXPECT_EQ(receive->getColor(), kGrey);
        flush();
        // Two presses on four gifts still send a single request, and with nothing waiting none is
        // sent.
        EXPECT_EQ(sent(326920).size() - taken, c.waiting > 0 ? 1u : 0u);
        if (c.waiting > 0) {
            EXPECT_EQ(sent(326920).back(), body({1005}));
        }
        // Takes the handler away again before the tab closes; the next case sets one with its own
        // count.
        server.on(SnsFriendUI::kGiftCountRequest, nullptr);
        closeTab(tab);
    }
}

TEST_F(FriendsTest, AFailedCountIsAskedAgainHalfASecondLaterAndALostOneEndsTheConnection) {
    silence(SnsFriendUI::kGiftCountRequest);
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(until([&] { return sent(SnsFriendUI::kGiftCountRequest).size() == 1; }));
    // The failure is reported by hand for the request in flight. At 0.4 seconds nothing new may
    // have gone out, and soon after the next request must arrive. Two rounds bring the total from
    // 1 to 3, which shows that the retry is not limited to one.
    for (std::size_t asked = 2; asked <= 3; ++asked) {
        tab->failMessage(tab->getCountRequest());
        frames().runFor(0.4);
        EXPECT_EQ(sent(SnsFriendUI::kGiftCountRequest).size(), asked - 1);
        ASSERT_TRUE(until([&] { return sent(SnsFriendUI::kGiftCountRequest).size() == asked; }));
    }
    EXPECT_NE(tab->getCountSpinner(), nullptr) << "the spinner stays until a count comes";
    EXPECT_TRUE(MsgError::records().empty());
    // The third request is neither failed nor answered. 61 seconds are enough for its wait to run
    // out, which is treated as a lost connection and recorded once, unlike the reported failures
    // above, which left no record.
    frames().runFor(61.0);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    closeTab(tab);
}

TEST_F(FriendsTest, SendingToAllGreysTheShownRowsAndSendsOnce) {
    // A gift sent exactly one cool-down ago counts as ready, one sent 10 seconds ago does not. One
    // ready friend is enough for the button to be blue and for one request to go out for
    // everybody. With the requests list in front the request is the same, but there are no friend
    // rows to grey or to send hearts from.
    const struct {
        const char* what;
        std::vector<Who> friends;
        bool requestsShown;
        Color3B colour;
        const char* toast;
        std::size_t requests;
        bool greysRow;
    } cases[] = {
        {"everyone cools down", {{901, 0, 0, 10}}, false, kGrey, "TXT_GIFT_ALL_FAIL_TIPS", 0, false},
        {"one ready, friends shown", {{901, 0, 0, kCooldown}, {902, 0, 0, 10}}, false, kBlue, "", 1, true},
        {"one ready, requests shown", {{901, 0, 0, kCooldown}}, true, kBlue, "", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        ClewFont::getInstance()->reset();
        befriend(c.friends);
        const std::size_t before = sent(326923).size();
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        if (c.requestsShown) tab->upTwoBtnCallBack(tab->getRequestsButton());
        auto* all = dynamic_cast<ButtonNormal*>(tab->getChildByName("sendAllBtn"));
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->getColor(), c.colour);
        const int flying = popups();
        // With the requests shown there is no friend row to look at, so the check of its button is
        // skipped.
        FriendCell* ready = c.requestsShown ? nullptr : friendRow(tab, 0);
        tab->sendAllBtnCallBack(all);
        EXPECT_EQ(toast(), c.toast);
        // Row 0 must be grey afterwards in both cases that show friends: in the first it was
        // cooling down already, in the second the press has just used it up.
        if (ready != nullptr) {
            EXPECT_EQ(ready->getGiftButton()->getColor(), kGrey);
        }
        frames().step();
        EXPECT_EQ(popups() > flying, c.greysRow) << "hearts fly only over the friends list";
        EXPECT_EQ(all->getColor(), kGrey) << "nobody is left to send to";
        flush();
        EXPECT_EQ(sent(326923).size(), before + c.requests);
        closeTab(tab);
    }
}

TEST_F(FriendsTest, TheSendAllRecordDecidesItsLabelAndButton) {
    // Without a record of the function neither the label nor the button is made. State 2 keeps the
    // label but leaves out the button, and state 0 has both.
    const struct {
        const char* what;
        bool record;
        int state;
        bool label;
        bool button;
    } cases[] = {
        {"open", true, 0, true, true},
        {"state 2", true, 2, true, false},
        {"no record", false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        if (c.record) {
            setFunction("FUNCTION_SEND_CHICKEN_ALL", c.state, 1, 0);
        } else {
            dropFunction(7005);
        }
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getChildByName("psendLabel") != nullptr, c.label);
        EXPECT_EQ(tab->getChildByName("sendAllBtn") != nullptr, c.button);
        closeTab(tab);
    }
}

TEST(FriendRepliesTest, HostileCountsAndTeamsReadAsNothing) {
    // Builds a raw message with two little-endian header words, the total length including the 8
    // header bytes and then the id. A body of 8 bytes gives a length of 16, written as 16, 0, 0,
    // 0. The header is honest in every case; it is the body that lies.
    const auto frame = [](int id, const std::vector<uint8_t>& body) {
        std::vector<char> bytes;
        for (uint32_t v : {static_cast<uint32_t>(8 + body.size()), static_cast<uint32_t>(id)}) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
        bytes.insert(bytes.end(), body.begin(), body.end());
        CMessage m;
        m.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
        return m;
    };
    // The count follows a leading word. A negative or missing count must read as 0, so that no
    // later step works with a number of gifts that cannot exist.
    const struct {
        const char* what;
        std::vector<uint8_t> body;
        int count;
    } counts[] = {
        {"four waiting", BodyWriter().i32(0).i32(4).take(), 4},
        {"negative", BodyWriter().i32(0).i32(-3).take(), 0},
        {"the count missing", BodyWriter().i32(0).take(), 0},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.what);
        CMessage m = frame(SnsFriendUI::kGiftCountReply, c.body);
        EXPECT_EQ(SnsFriendUI::readGiftCount(m), c.count);
    }
    // After the leading word the block states its length twice, and the bytes follow. The first
    // case promises 40 bytes and brings 2, the second gives 2 and 3 for the same block, the third
    // a length of -1, and the last ends before any block. Each must give an empty team instead of
    // reading past the frame or decoding a piece of it.
    const struct {
        const char* what;
        std::vector<uint8_t> body;
    } teams[] = {
        {"a block longer than the frame", BodyWriter().i32(0).u32(40).u32(40).raw({8, 1}).take()},
        {"counts that disagree", BodyWriter().i32(0).u32(2).u32(3).raw({8, 1, 0}).take()},
        {"a negative count", BodyWriter().i32(0).i32(-1).i32(-1).take()},
        {"no block", BodyWriter().i32(0).take()},
    };
    for (const auto& c : teams) {
        SCOPED_TRACE(c.what);
        CMessage m = frame(VisitPullMenu::kChallengeReply, c.body);
        EXPECT_TRUE(VisitPullMenu::readChallengeTeam(m).empty());
    }
}

}  // namespace
}  // namespace friends_test
