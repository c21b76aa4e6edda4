// The social window: its tab bar and the node of each tab, the badges and what clears them, and what it leaves behind when it goes.
#include "FriendsFixture.h"

#include "Features/Social/SnsHelpUi.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/Social/SnsMessageUI.h"
#include "Model/MessageManager.h"
#include "UI/TableUi.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

namespace friends_test {
namespace {

/** The number on a tab's badge, 0 while it is hidden or was never made. */
int badge(SnsMainUI* window, int tab) {
    // A missing tab bar or tab gives -1, kept apart from the 0 of a hidden badge, so a test that
    // expects 0 still fails when the tab itself is not there.
    if (window->getTabBar() == nullptr) return -1;
    for (engine::Node* node : window->getTabBar()->getTabs()) {
        if (node->getTag() != tab) continue;
        engine::Node* bg = node->getChildByName(TableButton::kBadgeName);
        auto* number = dynamic_cast<engine::Label*>(node->getChildByName(TableButton::kBadgeNumberName));
        // Visibility is read from the background node alone. The text is parsed only past this
        // line, as std::stoi throws on text that holds no number.
        if (bg == nullptr || number == nullptr || !bg->isVisible()) return 0;
        return std::stoi(number->getString());
    }
    return -1;
}

/** Which kind of node the shown tab is: 0 friends, 1 help logs, 2 mailbox, -1 none or another. */
int shownTab(SnsMainUI* window) {
    // A null node needs no check of its own: dynamic_cast of null yields null, so a window without
    // a tab node falls through to -1.
    engine::Node* node = window->getTabNode();
    if (dynamic_cast<SnsFriendUI*>(node) != nullptr) return 0;
    if (dynamic_cast<SnsHelpUi*>(node) != nullptr) return 1;
    if (dynamic_cast<SnsMessageUI*>(node) != nullptr) return 2;
    return -1;
}

class SocialWindowTest : public FriendsTest {
protected:
    // Opens the window on a tab and steps one frame. A null window is recorded with EXPECT, since
    // the fatal ASSERT macros cannot be used in a function that returns a value; callers therefore
    // assert on the result before they use it.
    SnsMainUI* open(int tab) {
        SnsMainUI* window = SnsMainUI::createWindow(tab);
        EXPECT_NE(window, nullptr);
        if (window != nullptr) window->addAtSceneCenter(false, false);
        frames().step();
        return window;
    }
    // Looked up through myAccount on each call, so it follows the current account rather than
    // keeping a reference to an earlier one.
    static MessageManager& mails() { return *myAccount->getPMessageManager(); }
};

// The friends badge counts entries rather than adding up their values: in the second row friends
// 901 and 903 and application 911 make 3, whereas the third values 1, 0, 2 and 1 would sum to 4.
TEST_F(SocialWindowTest, EachTabShowsItsBadgeFromTheAccountWhenOpened) {
    const struct {
        const char* what;
        int tab;
        std::vector<Who> friends;
        std::vector<Who> applications;
        int unread;
        // Indexed by tab number: friends, help logs, mailbox. The middle value is 0 in each row,
        // even where the help-log tab is the one opened.
        int badges[3];
    } cases[] = {
        {"nothing new", 0, {{901}}, {}, 0, {0, 0, 0}},
        {"new friends and applications add up", 2, {{901, 0, 1}, {902, 0, 0}, {903, 0, 2}}, {{911, 0, 1}}, 4, {3, 0, 4}},
        {"unread mail on the help-log tab", 1, {}, {}, 7, {0, 0, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        befriend(c.friends);
        applications(c.applications);
        // Set again for each case before opening, because closing the previous window resets this
        // count to 0.
        mails().setMessageNotReadCount(c.unread);
        SnsMainUI* window = open(c.tab);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getTag(), 8002);
        EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(8002), window);
        EXPECT_EQ(SnsMainUI::instance, window);
        EXPECT_EQ(shownTab(window), c.tab);
        // The touched index of the bar and the node on show are separate pieces of state, so both
        // are compared with the requested tab.
        EXPECT_EQ(window->getTabBar()->getTouchIndex(), c.tab);
        // The opened tab keeps its own badge: the second row opens the mailbox and still expects 4
        // there. It takes leaving a tab to clear it.
        for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(badge(window, tab), c.badges[tab]) << "tab " << tab;
        // The window must be gone before the next case, since SnsMainUI::instance and the lookup
        // by tag 8002 each give a single window.
        closeAllWindows();
        frames().step();
    }
}

// Each case starts from badges 2, 0, 5: one new friend plus one application, and five unread
// mails. The expected row is that start with the entry of the tab being left set to 0, and
// unchanged when no tab with a badge is left.
TEST_F(SocialWindowTest, LeavingATabClearsItsBadgeAndLeavingTheMailboxForgetsTheUnreadCount) {
    const struct {
        const char* what;
        int from;
        int to;
        int badges[3];
        int unreadAfter;
    } cases[] = {
        {"friends to mailbox", 0, 2, {0, 0, 5}, 5},
        {"mailbox to help logs", 2, 1, {2, 0, 0}, 0},
        {"mailbox chosen again keeps its badge", 2, 2, {2, 0, 5}, 5},
        {"help logs to friends", 1, 0, {2, 0, 5}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        befriend({{901, 0, 1}});
        applications({{911, 0, 1}});
        mails().setMessageNotReadCount(5);
        SnsMainUI* window = open(c.from);
        ASSERT_NE(window, nullptr);
        // Calls the window directly instead of tapping, which also lets a case ask for the tab
        // already shown. That must not count as leaving it, or the third case would lose its 5.
        window->showView(c.to);
        frames().step();
        EXPECT_EQ(shownTab(window), c.to);
        // Counts by name among the children, because getTabNode gives one node and would not
        // reveal an old one still attached beside it.
        int tabNodes = 0;
        for (engine::Node* child : window->getContent()->getChildren()) {
            tabNodes += child->getName() == SnsMainUI::kTabNodeName ? 1 : 0;
        }
        EXPECT_EQ(tabNodes, 1) << "the old tab's node is gone";
        for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(badge(window, tab), c.badges[tab]) << "tab " << tab;
        // Entering the mailbox leaves the count at 5; moving from it to another tab brings it to
        // 0. The account and the badge have to agree on this.
        EXPECT_EQ(mails().getMessageNotReadCount(), c.unreadAfter);
        closeAllWindows();
        frames().step();
    }
}

TEST_F(SocialWindowTest, ATapOnATabBuildsThatTab) {
    SnsMainUI* window = open(0);
    ASSERT_NE(window, nullptr);
    // The window opens on tab 0, so the order 2, 1, 0 makes every tap a real change of tab.
    for (int tab : {2, 1, 0}) {
        SCOPED_TRACE(tab);
        // Relies on the buttons being stored in tab order, unlike badge(), which finds them by
        // tag.
        engine::Node* button = window->getTabBar()->getTabs()[static_cast<std::size_t>(tab)];
        touches.tap(engine::test::Touches::centreOf(button));
        frames().step();
        EXPECT_EQ(shownTab(window), tab);
    }
}

// The boxed integer names the tab, not the number of mails: posting 2 makes the mailbox badge show
// 3, the count read from the account.
TEST_F(SocialWindowTest, ANewMailNoticeSetsTheMailboxBadgeEvenWhileTheMailboxIsShown) {
    for (int tab : {0, 2}) {
        SCOPED_TRACE(tab);
        // Opening with a count of 0 makes sure that the 3 seen later comes from the notice and not
        // from the opening.
        mails().setMessageNotReadCount(0);
        SnsMainUI* window = open(tab);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(badge(window, 2), 0);
        mails().setMessageNotReadCount(3);
        engine::NotificationCenter::getInstance()->postNotification("POST_ADD_Maill", engine::Integer::create(2));
        // Checked without stepping a frame, so the window has to update the badge while the notice
        // is being posted.
        EXPECT_EQ(badge(window, 2), 3);
        // The help-log badge never shows, whatever the account holds.
        engine::NotificationCenter::getInstance()->postNotification("POST_ADD_Maill", engine::Integer::create(1));
        EXPECT_EQ(badge(window, 1), 0);
        closeAllWindows();
        frames().step();
    }
}

// The window is closed while it shows the friends tab, so the reset of the unread count comes from
// closing and not from leaving the mailbox.
TEST_F(SocialWindowTest, ClosingForgetsTheUnreadCountAndTellsTheCountersToRecount) {
    struct Recorder : engine::Ref {
        std::vector<int> values;
        // The recorder lives on the stack. Unregistering in the destructor keeps the centre from
        // holding a pointer to it, also when a failed ASSERT ends the test early.
        ~Recorder() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
        void note(engine::Ref* boxed) {
            auto* n = dynamic_cast<engine::Integer*>(boxed);
            // A notice without a boxed integer is stored as -1, so it cannot pass for the expected
            // 0.
            values.push_back(n != nullptr ? n->getValue() : -1);
        }
    } recorder;
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(&recorder, ENGINE_SEL_CALLFUNC_O(Recorder::note), "airchangenum", nullptr);
    mails().setMessageNotReadCount(4);
    SnsMainUI* window = open(0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(badge(window, 2), 4);
    closeAllWindows();
    frames().step();
    EXPECT_EQ(SnsMainUI::instance, nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(8002), nullptr);
    // The recorder was registered before the window opened, so a single 0 also shows that opening
    // posted nothing and closing posted once.
    EXPECT_EQ(recorder.values, std::vector<int>{0});
    EXPECT_EQ(mails().getMessageNotReadCount(), 0);

    SnsMainUI* again = open(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(badge(again, 2), 0) << "a reopened window shows no mailbox badge before any request";
    // A notice after the window has gone reaches nothing.
    closeAllWindows();
    frames().step();
    // No expectation follows; the point is that the post returns although the window that listened
    // is gone.
    centre->postNotification("POST_ADD_Maill", engine::Integer::create(2));
}

}  // namespace
}  // namespace friends_test
