// The player menu of the friends tab: its items by kind, what each item does and tells its opener, the friend deletion, and the guide hooks of the tab.
#include "FriendsFixture.h"

#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Features/Social/VisitPullMenu.h"
#include "Model/GuideScriptManager.h"
#include "Model/ScriptManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/MenuList.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "support/ui/AccountRows.h"

namespace friends_test {
namespace {

using engine::Color3B;
using engine::test::Touches;

/** The opener's side of a menu, counting what it is told. */
struct Opener final : VisitPullMenuDlegate {
    Opener() = default;
    virtual ~Opener() = default;
    int clicks = 0;
    int deletes = 0;
    void clickMenuDelegate() override { ++clicks; }
    void visitMenuDeleteOkDelegate() override { ++deletes; }
};

class PlayerMenuTest : public FriendsTest {
protected:
    // The hand belongs to a singleton and would outlive the test, so it is taken away before the
    // base class clears up.
    void TearDown() override {
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        FriendsTest::TearDown();
    }
    /** A menu in the running scene, told to `opener`. */
    VisitPullMenu* menuFor(int kind, int uid, Opener& opener) {
        VisitPullMenu* menu = VisitPullMenu::createMenu(kind, uid, "Ann");
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr) return nullptr;
        // The opener is a local of the test, so a test has to take the menu out of the scene
        // before the opener goes out of scope.
        menu->setDelegate(&opener);
        menu->setPosition(200, 200);
        engine::Director::getInstance()->getRunningScene()->addChild(menu, 6000);
        return menu;
    }
    // The texts from top to bottom; their positions are the indices that pick() takes.
    static std::vector<std::string> items(const VisitPullMenu* menu) {
        std::vector<std::string> out;
        for (const engine::Label* l : menu->getList()->getLabels()) out.push_back(l->getString());
        return out;
    }
    // Taps an item by its index from 0: visit is 0, detail 1, the guest book or befriending 2,
    // delete 3. The extra frame lets the effects of the tap happen before the test looks.
    void pick(VisitPullMenu* menu, int index) {
        engine::Node* item = menu->getList()->getMenuListFotIndex(index);
        ASSERT_NE(item, nullptr);
        touches.tap(Touches::centreOf(item));
        frames().step();
    }
    /** The top window once it has slid in. */
    BaseWindow* topWindow() {
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        // A window still sliding in is waited for, so that the caller can use it; with no window
        // open the result is nullptr at once.
        if (top != nullptr) until([&] { return top->getIsMoveOver(); });
        return top;
    }
};

// Kind 0 is a friend, 1 an application and 2 anyone. For kind 2 the third item depends on the
// friend list: 901 is a friend and gets the guest book, 950 is not and gets the offer to befriend.
// An unknown kind still gives a menu, but one without items.
TEST_F(PlayerMenuTest, TheItemsFollowTheKindOfRow) {
    befriend({{901}});
    const struct {
        const char* what;
        int kind;
        int uid;
        std::vector<std::string> items;
    } cases[] = {
        {"a friend", 0, 901,
         {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL", "TXT_BASE_GUESTBOOK", "TXT_BASE_DELETE", "TXT_BASE_CHALLENGE"}},
        {"an application", 1, 911, {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL"}},
        {"anyone who is a friend", 2, 901, {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL", "TXT_BASE_GUESTBOOK"}},
        {"anyone else", 2, 950, {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL", "TXT_ADD_TO_FRIEND"}},
        {"an unknown kind", 7, 901, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Opener opener;
        VisitPullMenu* menu = menuFor(c.kind, c.uid, opener);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(items(menu), c.items);
        EXPECT_EQ(menu->getItemCount(), static_cast<int>(c.items.size()));
        EXPECT_EQ(menu->getList()->getVisitFuid(), c.uid);
        menu->removeFromParent();
    }
}

TEST_F(PlayerMenuTest, VisitingPostsThePlayerWithoutTellingTheOpenerEvenWhenGreyed) {
    // Collects the ids posted under this name. It serves both cases, so it is emptied at the start
    // of each.
    ui_test::Posted visits("Visit_Parnert_Home");
    const struct {
        const char* what;
        int kind;
        int visitState;
        Color3B label;
    } cases[] = {
        {"a friend", 0, 0, MenuList::kNormalColor},
        {"an application, visiting locked but shown", 1, 1, Color3B(183, 184, 174)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        visits.ids.clear();
        // State 1 turns the visit label grey, yet the item stays in the menu and a tap on it still
        // posts the visit.
        setFunction("FUNCTION_VISIT_TOWN", c.visitState, 1, 0);
        Opener opener;
        VisitPullMenu* menu = menuFor(c.kind, 901, opener);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getList()->getLabels()[0]->getColor(), c.label);
        pick(menu, 0);
        EXPECT_EQ(visits.ids, std::vector<int>{901});
        // Visiting is the one item tested here that works without a call to the opener.
        EXPECT_EQ(opener.clicks, 0);
        menu->removeFromParent();
    }
}

TEST_F(PlayerMenuTest, DetailAndGuestBookOpenTheirWindowsByTheUnlockRecord) {
    const struct {
        const char* what;
        int item;
        int bookState;  // -1: no guest-book record
        const char* window;
        const char* toast;
    } cases[] = {
        {"detail", 1, 0, PetPartnerManeger::kName, ""},
        {"guest book open", 2, 0, "PlayerGuestbook", ""},
        {"guest book locked", 2, 1, nullptr, "TXT_BOOK_LOCKED"},
        {"no guest-book record", 2, -1, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        befriend({{901}});
        // Clears the toast of the case before; the cases that expect none would otherwise read the
        // old text.
        ClewFont::getInstance()->reset();
        // A missing record and a locked one differ: locked (state 1) shows a toast, a missing
        // record shows nothing at all, and neither opens a window.
        if (c.bookState < 0) {
            dropFunction(7006);
        } else {
            setFunction("FUNCTION_GUESTBOOK", c.bookState, 1, 0);
        }
        Opener opener;
        VisitPullMenu* menu = menuFor(0, 901, opener);
        ASSERT_NE(menu, nullptr);
        pick(menu, c.item);
        EXPECT_EQ(opener.clicks, 1) << "every item but visit tells the opener";
        BaseWindow* top = topWindow();
        if (c.window == nullptr) {
            EXPECT_EQ(top, nullptr);
        } else {
            ASSERT_NE(top, nullptr);
            // The class of the top window decides which check applies: the detail window must also
            // match the name the case expects, and any other window has to be the guest book. Both
            // must have been opened for player 901.
            if (auto* info = dynamic_cast<PetPartnerManeger*>(top)) {
                EXPECT_EQ(std::string(c.window), PetPartnerManeger::kName);
                EXPECT_EQ(info->getUid(), 901);
            } else {
                auto* book = dynamic_cast<PlayerGuestbook*>(top);
                ASSERT_NE(book, nullptr);
                EXPECT_EQ(book->getUid(), 901);
            }
        }
        EXPECT_EQ(toast(), c.toast);
        closeAllWindows();
        if (menu->getParent() != nullptr) menu->removeFromParent();
    }
}

// The limit lies at three friends: with two the request goes out and the opener is told, with
// three there is a red toast, no request and no call to the opener.
TEST_F(PlayerMenuTest, BefriendingSendsTheRequestUnlessTheListIsFull) {
    const struct {
        const char* what;
        int friends;
        std::size_t requests;
        const char* toast;
        Color3B colour;
        int clicks;
    } cases[] = {
        {"room left", 2, 1, "TXT_ADD_FRIEND_TIPS", Color3B(170, 249, 255), 1},
        {"the list is full", 3, 0, "TXT_ADD_FRIEND_MY_MAX", Color3B(255, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        ClewFont::getInstance()->reset();
        // Adds 901 and 902, and in the second case 903 too. The player asked for is 950, so he is
        // not a friend yet.
        for (int i = 0; i < c.friends; ++i) befriend({{901 + i}});
        const std::size_t before = sent(326913).size();
        Opener opener;
        VisitPullMenu* menu = menuFor(2, 950, opener);
        ASSERT_NE(menu, nullptr);
        pick(menu, 2);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(toastColour(), c.colour);
        EXPECT_EQ(opener.clicks, c.clicks);
        flush();
        const auto bodies = sent(326913);
        ASSERT_EQ(bodies.size(), before + c.requests);
        // When the list is full, the last body would be the one from the case before, so the
        // content is compared only when a request was expected.
        if (c.requests > 0) {
            EXPECT_EQ(bodies.back(), body({950}));
        }
        if (menu->getParent() != nullptr) menu->removeFromParent();
    }
}

// Follows a deletion through all its parts: row touch, menu, warning, the manager, the request and
// finally the table.
TEST_F(PlayerMenuTest, ADeletionConfirmedInTheWarningRemovesTheFriendFromTheTab) {
    befriend({{901, 20, 0, 0, "Ann"}, {902, 10}});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    engine::TableViewCell* cell = tab->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    tab->tableCellTouched(tab->getTable(), cell);
    VisitPullMenu* menu = tab->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getKind(), 0);
    EXPECT_EQ(menu->getUid(), 901);
    // Opened by a touch, the menu is a child of the tab under a fixed name, whereas menuFor() puts
    // its menu into the scene.
    EXPECT_EQ(tab->getChildByName(SnsFriendUI::kMenuName), menu);
    pick(menu, 3);
    auto* dialog = dynamic_cast<CommonDialog*>(topWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "TXT_DELETE_FRIEND_TIPS");
    auto* right = dynamic_cast<ButtonNormal*>(dialog->getRightButton());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getText(), "TXT_BASE_DELETE");
    dialog->btnCallBackFunction(right, TouchReleased);  // the tab lies above the dialog here
    frames().step();
    // The friend is gone and the toast is up one frame after the confirmation, without waiting for
    // an answer from the server.
    EXPECT_FALSE(manager().isFriend(901));
    EXPECT_EQ(toast(), "TXT_DELETE_FRIEND_SUCCESS_TIPS");
    flush();
    EXPECT_EQ(sent(326917), std::vector<std::vector<uint8_t>>{body({901})});
    // The row leaves the table later than the friend leaves the manager, so frames have to run
    // before the rows are counted.
    frames().runFor(1.0);
    ASSERT_EQ(tab->getRows().size(), 1);
    EXPECT_EQ(tab->getRows().at(0)->getFuid(), 902);
    closeTab(tab);
}

// --- guide hooks ---------------------------------------------------------------------------

TEST_F(PlayerMenuTest, EnteringReportsToTheTaskGuideOrStartsTheWateringGuide) {
    // The task guide goes first: in the first case the public friend is new as well (flag 2), yet
    // the feature guide stays at 0. The watering guide starts only with no task guide running, no
    // visit going on and a public friend that is new.
    const struct {
        const char* what;
        bool taskGuide;
        bool visiting;
        int publicFlag;
        int taskStep;      // the task guide's step afterwards
        int featureStep;   // the feature guide's step afterwards
    } cases[] = {
        {"a task guide runs", true, false, 2, 80002, 0},
        {"the public friend is new", false, false, 2, 0, 1070010},
        {"while visiting", false, true, 2, 0, 0},
        {"the public friend is not new", false, false, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        befriend({{kPublicFriend, 0, c.publicFlag}});
        // Two steps are given so that the report can be seen: entering the tab moves the guide
        // from 80001 to 80002.
        if (c.taskGuide) myAccount->getPScriptManager()->setScriptVector({80001, 80002});
        if (c.visiting) AccountManager::getInstance()->resetVisitAccout();
        // The tab reports while it is being opened, so friends, guide and visit have to be set up
        // before this.
        SnsFriendUI* tab = openTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), c.taskStep);
        EXPECT_EQ(myAccount->getPGuideScriptManager()->getScriptCount(), c.featureStep);
        closeTab(tab);
        // Guides and the visit live in managers outside the tab; they are ended here so that the
        // next case starts without them.
        myAccount->getPScriptManager()->stopScript();
        myAccount->getPGuideScriptManager()->stopScript();
        AccountManager::clearAccountManager();
    }
}

TEST_F(PlayerMenuTest, TheGuideCuesPutTheHandOnTheirTargets) {
    befriend({{901, 20}, {902, 10}});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // Gives (-1, -1) when there is no hand, so a missing hand fails the comparison instead of
    // crashing the test.
    auto handAt = [&] { return hand->getHand() != nullptr ? hand->getHand()->getPosition() : engine::Vec2(-1, -1); };
    // The middle of a node in the tab's coordinates. The hand is a child of the tab, so its
    // position can be compared with this directly.
    auto inTab = [&](const engine::Node* n) {
        const engine::Size size = n->getContentSize();
        return tab->convertToNodeSpace(n->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    };

    post("HELP_FRIEND_FEED");
    ButtonWithResCenter* firstGift = friendRow(tab, 0)->getGiftButton();
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getParent(), tab);
    EXPECT_EQ(handAt(), inTab(firstGift));
    // This cue only points: neither a shield nor a mask is laid over the tab.
    EXPECT_EQ(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getMask(), nullptr);
    // The hand is taken away between cues, so the next check cannot pass with the position of the
    // last one.
    hand->dismissArrowsSprite();

    // The number is a player's id, not a row: 902 is found in row 1. The hand sits 60 left of and
    // 60 below the middle of that row, that row's gift button is switched off, and the table can
    // no longer be moved.
    post("GUIDE_HELP_BUTTON", engine::Integer::create(902));
    FriendCell* second = friendRow(tab, 1);
    EXPECT_EQ(handAt(), inTab(second) - engine::Vec2(60, 60));
    EXPECT_FALSE(second->getGiftButton()->isEnabled());
    EXPECT_TRUE(firstGift->isEnabled());
    EXPECT_FALSE(tab->getTable()->getIsMove());
    hand->dismissArrowsSprite();

    tab->tableCellTouched(tab->getTable(), tab->getTable()->cellAtIndex(0));
    ASSERT_NE(tab->getMenu(), nullptr);
    // Here the number is the index of a menu item, so the menu has to be open first. The hand goes
    // 60 below the middle of item 1.
    post("GUIDE_VISIT_BUTTON", engine::Integer::create(1));
    engine::Node* item = tab->getMenu()->getList()->getMenuListFotIndex(1);
    EXPECT_EQ(handAt(), inTab(item) - engine::Vec2(0, 60));
    closeTab(tab);
}

TEST_F(PlayerMenuTest, ARowTouchOpensTheMenuAndReportsToARunningFeatureGuide) {
    befriend({{901}});
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    guide->setScriptVector({1070020, 1070030});
    SnsFriendUI* tab = openTab();
    ASSERT_NE(tab, nullptr);
    TableViewPet* table = tab->getTable();
    // With one friend in the list, row 0 is that friend and row 1 the entry for meeting new
    // friends.
    tab->tableCellTouched(table, table->cellAtIndex(1));
    EXPECT_EQ(tab->getMenu(), nullptr) << "the meet-new-friends row opens nothing";
    EXPECT_EQ(guide->getScriptCount(), 1070020);
    tab->tableCellTouched(table, table->cellAtIndex(0));
    ASSERT_NE(tab->getMenu(), nullptr);
    // Opening the menu reports to the guide, which moves on from 1070020 to 1070030; the touch on
    // the other row left it where it was.
    EXPECT_EQ(guide->getScriptCount(), 1070030);
    tab->tableCellTouched(table, table->cellAtIndex(0));
    EXPECT_NE(tab->getMenu(), nullptr) << "the touch after opening only clears the flag";
    guide->stopScript();
    closeTab(tab);
}

}  // namespace
}  // namespace friends_test
