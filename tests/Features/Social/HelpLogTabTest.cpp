// The help-log tab against the fake game server: one request per social window, the helpers' ranks, medals and counts, the friend mark, the player menu, the empty log and the retry after a failure.
#include "FriendsFixture.h"

#include "Features/Social/NewHelpCell.h"
#include "Features/Social/SnsHelpUi.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/Social/VisitPullMenu.h"
#include "Message/MessageCodec.h"
#include "Model/ZQHelpLog.h"
#include "UI/TableViewPet.h"
#include "engine/render/Sprite.h"

#include "user_function.pb.h"

#include <set>

namespace friends_test {
namespace {

using engine::test::BodyWriter;

// One line of the log the fake server sends. The rank depends on the sum of `feed` and `water`.
struct Helper {
    int uid;
    int feed;
    int water;
};

// Builds the reply body: the encoded log message wrapped in one block. Rows keep the order given
// here, so a test can send them unsorted, and an empty list gives a valid log without rows.
std::vector<uint8_t> helpLog(const std::vector<Helper>& helpers) {
    FUNCTION::mHelpLogsData message;
    for (const Helper& h : helpers) {
        auto* row = message.add_loglist();
        row->set_ruid(h.uid);
        row->set_feedvalue(h.feed);
        row->set_watervalue(h.water);
        row->set_username("Qm8=");
    }
    return BodyWriter().block(MessageCodec::encode(message)).take();
}

class HelpLogTabTest : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        std::vector<engine::test::FixtureTree::SheetFrame> art = {
            {"icon_rank_gold.png", 48, 48}, {"icon_rank_silver.png", 48, 48}, {"icon_rank_copper.png", 48, 48},
            {"icon_rank_other.png", 48, 48}, {"icon_my_friend.png", 24, 24}};
        // The frames must be in the cache before a window is built, because shows() compares a
        // medal with the cached frame of the same name.
        fixtures().sheet("res/ui/helplog.plist", art, engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/helplog.plist");
    }
    // Sets the server's answer for later requests, so it has to be called before the window opens
    // or asks again.
    void answerLog(const std::vector<Helper>& helpers) { answer(SnsHelpUi::kRequestId, SnsHelpUi::kReplyId, helpLog(helpers)); }

    /** A social window on the help-log tab, once its list or empty text is up. */
    SnsHelpUi* openLog() {
        SnsMainUI* window = SnsMainUI::createWindow(SnsMainUI::kHelpLogs);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(false, false);
        return waitForTab(window);
    }
    // Fetches the tab from the window each time, since showView() may have put another one in
    // place. A failed request shows neither a list nor the empty text, so this wait does not suit
    // the failure test.
    SnsHelpUi* waitForTab(SnsMainUI* window) {
        auto* tab = dynamic_cast<SnsHelpUi*>(window->getTabNode());
        EXPECT_NE(tab, nullptr);
        if (tab == nullptr) return nullptr;
        EXPECT_TRUE(until([&] { return tab->getListNode() != nullptr || tab->getChildByTag(SnsHelpUi::kEmptyTag) != nullptr; }));
        return tab;
    }
    // The list is the first child of the tab's holder. Null means that it is not built yet or that
    // the log is empty.
    static NewHelpCellObject* list(SnsHelpUi* tab) {
        engine::Node* holder = tab->getListNode();
        if (holder == nullptr || holder->getChildren().empty()) return nullptr;
        return dynamic_cast<NewHelpCellObject*>(holder->getChildren().front());
    }
    // The table has cells just for rows in view, so null is the normal answer for a row that is
    // scrolled out.
    static NewHelpCell* row(NewHelpCellObject* helpers, ssize_t i) {
        engine::TableViewCell* cell = helpers->getTable()->cellAtIndex(i);
        return cell != nullptr ? dynamic_cast<NewHelpCell*>(cell->getChildByName(NewHelpCellObject::kRowName)) : nullptr;
    }
    static std::string labelOf(NewHelpCell* r, const char* name) { return labelText(r->getPanel()->getChildByName(name)); }
    static bool shows(NewHelpCell* r, const char* frame) {
        auto* medal = dynamic_cast<engine::Sprite*>(r->getPanel()->getChildByName("rankSp"));
        // Compares the frame object itself, so each medal needs its own frame in the sheet.
        return medal != nullptr && medal->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
};

TEST_F(HelpLogTabTest, TheLogIsAskedOncePerWindow) {
    answerLog({{901, 1, 1}});
    SnsHelpUi* tab = openLog();
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(list(tab), nullptr);
    // Comparing the whole list checks two things at once: the three numbers of the body and that a
    // single request was sent.
    EXPECT_EQ(sent(SnsHelpUi::kRequestId), (std::vector<std::vector<uint8_t>>{BodyWriter().u32(555).u32(0).u32(20).take()}));
    SnsMainUI* window = SnsMainUI::instance;
    // Leaves the tab and comes back within the same window, which must not ask the server again.
    window->showView(SnsMainUI::kMailbox);
    window->showView(SnsMainUI::kHelpLogs);
    tab = waitForTab(window);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(list(tab), nullptr) << "the held log is shown at once";
    // Lets a late request reach the server before counting; without it an unwanted second one
    // could be missed.
    flush();
    EXPECT_EQ(sent(SnsHelpUi::kRequestId).size(), 1u);
    // The held log belongs to the window: once it is closed and a new one opened, the total rises
    // to 2.
    closeAllWindows();
    frames().step();
    ASSERT_NE(openLog(), nullptr);
    flush();
    EXPECT_EQ(sent(SnsHelpUi::kRequestId).size(), 2u) << "a new window asks again";
}

TEST_F(HelpLogTabTest, HelpersAreRankedByFeedsPlusWateringsWithTheirMedalsAndCounts) {
    // Sent out of order, with the totals 2, 7, 4 and 6. Ranked by feeds alone, 904 with 2 would
    // stand before 903 with 0; the 4 waterings put 903 third.
    answerLog({{904, 2, 0}, {902, 5, 2}, {903, 0, 4}, {905, 3, 3}});
    SnsHelpUi* tab = openLog();
    ASSERT_NE(tab, nullptr);
    NewHelpCellObject* helpers = list(tab);
    ASSERT_NE(helpers, nullptr);
    const struct {
        int uid;
        const char* medal;
        const char* feeds;
        const char* waterings;
    } expected[] = {
        {902, "icon_rank_gold.png", "5 TXT_BASE_TIMES", "2 TXT_BASE_TIMES"},
        {905, "icon_rank_silver.png", "3 TXT_BASE_TIMES", "3 TXT_BASE_TIMES"},
        {903, "icon_rank_copper.png", "0 TXT_BASE_TIMES", "4 TXT_BASE_TIMES"},
        {904, "icon_rank_other.png", "2 TXT_BASE_TIMES", "0 TXT_BASE_TIMES"},
    };
    ASSERT_EQ(helpers->numberOfCellsInTableView(helpers->getTable()), 4);
    // The first row has a height of its own, 12 less than the second, so the table must ask for
    // the size per index.
    EXPECT_EQ(helpers->tableCellSizeForIndex(helpers->getTable(), 0).height, 128.f);
    EXPECT_EQ(helpers->tableCellSizeForIndex(helpers->getTable(), 1).height, 140.f);
    for (ssize_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        NewHelpCell* r = row(helpers, i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getHelpLog()->getRuid(), e.uid);
        EXPECT_TRUE(shows(r, e.medal));
        EXPECT_EQ(labelOf(r, "rankLB"), std::to_string(i + 1));
        EXPECT_EQ(labelOf(r, "helpPetnum"), e.feeds);
        EXPECT_EQ(labelOf(r, "helppet"), "TXT_FEEDING_MY_PETS");
        EXPECT_EQ(labelOf(r, "waterCount"), e.waterings);
        EXPECT_EQ(labelOf(r, "waterShowLB"), "TXT_WATERED_FIELD");
    }
}

TEST_F(HelpLogTabTest, ARecycledRowShowsItsNewHelper) {
    std::vector<Helper> many;
    // The totals fall from 40 to 30 over the first eleven helpers. The twelfth is replaced by one
    // with 5 + 2 = 7, which keeps it last and gives it a watering count unlike the others.
    for (int i = 0; i < 12; ++i) many.push_back({900 + i, 40 - i, 0});
    many.back() = {950, 5, 2};  // the lowest total: the last row
    answerLog(many);
    SnsHelpUi* tab = openLog();
    ASSERT_NE(tab, nullptr);
    NewHelpCellObject* helpers = list(tab);
    ASSERT_NE(helpers, nullptr);
    // Remembers the row objects built for the first view, so that the last row can be recognised
    // as one of them.
    std::set<NewHelpCell*> built;
    for (ssize_t i = 0; i < 12; ++i) {
        if (NewHelpCell* r = row(helpers, i)) built.insert(r);
    }
    ASSERT_FALSE(built.empty());
    ASSERT_EQ(row(helpers, 11), nullptr) << "the last row starts out of view";
    helpers->getTable()->setContentOffset(engine::Vec2(0, 0));  // to the end of the list
    frames().step();
    NewHelpCell* last = row(helpers, 11);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(built.count(last) == 1) << "a row built for another helper was reused";
    // A reused row still carries its former helper's values, so the helper, both counts, the rank
    // and the medal must each be set again.
    EXPECT_EQ(last->getHelpLog()->getRuid(), 950);
    EXPECT_EQ(labelOf(last, "helpPetnum"), "5 TXT_BASE_TIMES");
    EXPECT_EQ(labelOf(last, "waterCount"), "2 TXT_BASE_TIMES");
    EXPECT_EQ(labelOf(last, "rankLB"), "12");
    EXPECT_TRUE(shows(last, "icon_rank_other.png"));
}

TEST_F(HelpLogTabTest, TheFriendMarkFollowsTheCurrentFriendList) {
    answerLog({{901, 2, 0}, {902, 1, 0}});
    SnsHelpUi* tab = openLog();
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(list(tab), nullptr);
    // The mark is built for each of these rows and then shown or hidden, so a non-friend has an
    // invisible mark rather than none.
    ASSERT_NE(row(list(tab), 0)->getFriendMark(), nullptr);
    EXPECT_FALSE(row(list(tab), 0)->getFriendMark()->isVisible());
    befriend({{901}});
    // The friend was added after the log arrived. Showing the tab again rebuilds its rows from the
    // held log and checks the current friend list, so the mark appears for 901 alone.
    SnsMainUI::instance->showView(SnsMainUI::kHelpLogs);
    tab = waitForTab(SnsMainUI::instance);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(list(tab), nullptr);
    EXPECT_TRUE(row(list(tab), 0)->getFriendMark()->isVisible());
    EXPECT_FALSE(row(list(tab), 1)->getFriendMark()->isVisible());
}

TEST_F(HelpLogTabTest, WithAMenuOpenTheNextRowTapOpensNoneAndTheTapAfterANewOne) {
    answerLog({{901, 2, 0}, {902, 1, 0}});
    SnsHelpUi* tab = openLog();
    ASSERT_NE(tab, nullptr);
    NewHelpCellObject* helpers = list(tab);
    ASSERT_NE(helpers, nullptr);
    TableViewPet* table = helpers->getTable();
    // The table's callback is called directly, so the test does not depend on where the rows lie
    // or on the menu covering them.
    helpers->tableCellTouched(table, table->cellAtIndex(0));
    VisitPullMenu* menu = helpers->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getKind(), 2);
    EXPECT_EQ(menu->getUid(), 901);
    EXPECT_EQ(helpers->getChildByName(NewHelpCellObject::kMenuName), menu);
    // This tap clears the open state but leaves the menu node in place, so getMenu() being
    // non-null does not mean that a menu is open; isMenuOpen() tells that.
    helpers->tableCellTouched(table, table->cellAtIndex(1));
    EXPECT_EQ(helpers->getMenu(), menu) << "the tap only closed the open state";
    EXPECT_FALSE(helpers->isMenuOpen());
    helpers->tableCellTouched(table, table->cellAtIndex(1));
    ASSERT_NE(helpers->getMenu(), nullptr);
    EXPECT_EQ(helpers->getMenu()->getUid(), 902);
    // Counts the menus by type, as a leftover one would not show through getMenu().
    int menus = 0;
    for (engine::Node* child : helpers->getChildren()) menus += dynamic_cast<VisitPullMenu*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(menus, 1) << "the previous menu was removed";
}

TEST_F(HelpLogTabTest, AnEmptyLogSaysSo) {
    answerLog({});
    SnsHelpUi* tab = openLog();
    ASSERT_NE(tab, nullptr);
    // An empty log is a successful answer: the spinner goes and a text takes the place of the
    // list, which is not built at all.
    EXPECT_EQ(tab->getListNode(), nullptr);
    EXPECT_EQ(labelText(tab->getChildByTag(SnsHelpUi::kEmptyTag)), "TXT_SNS_HELP_LOGS_NONE_TIPS");
    EXPECT_EQ(tab->getSpinner(), nullptr);
}

TEST_F(HelpLogTabTest, AFailureShowsATextThatAsksAgainOnATouch) {
    // The server stays silent, so the tab remains in its waiting state, with spinner and text, for
    // as long as the test needs.
    silence(SnsHelpUi::kRequestId);
    SnsMainUI* window = SnsMainUI::createWindow(SnsMainUI::kHelpLogs);
    ASSERT_NE(window, nullptr);
    window->addAtSceneCenter(false, false);
    auto* tab = dynamic_cast<SnsHelpUi*>(window->getTabNode());
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->getSpinner(), nullptr);
    EXPECT_EQ(labelText(tab->getWaitLabel()), "TXT_GET_DATA_WAIT_TIPS");
    // Makes sure the first request has arrived before the failure is reported, so that the final
    // count of 2 is the failed request plus the retry.
    ASSERT_TRUE(until([&] { return server.received(SnsHelpUi::kRequestId).size() == 1; }));
    // Reports the failure directly with the tab's own request, so the test need not wait for a
    // real timeout.
    tab->failMessage(tab->getRequest());
    EXPECT_EQ(tab->getSpinner(), nullptr);
    ASSERT_NE(tab->getFailLabel(), nullptr);
    EXPECT_EQ(labelText(tab->getFailLabel()), "TXT_GET_DATA_FAILED");
    // The answer is set before the touch, because touching the text sends the new request.
    answerLog({{901, 1, 0}});
    touches.tap(engine::test::Touches::centreOf(tab->getFailLabel()));
    frames().step();
    EXPECT_EQ(tab->getFailLabel(), nullptr);
    ASSERT_TRUE(until([&] { return list(tab) != nullptr; }));
    EXPECT_EQ(sent(SnsHelpUi::kRequestId).size(), 2u);
}

}  // namespace
}  // namespace friends_test
