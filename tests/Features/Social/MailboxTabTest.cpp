// The mailbox tab against the fake game server: the first page, the held mails after a tab switch, pulls for newer and older mails, the failure texts and deleting a mail.
#include "FriendsFixture.h"

#include "Features/Social/MessageCell.h"
#include "Features/Social/SnsMessageOutUi.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/Social/SnsMessageUI.h"
#include "Message/MessageCodec.h"
#include "Model/MessageManager.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/WindowManager.h"
#include "engine/events/Touch.h"
#include "engine/ui/ScrollView.h"

#include "user_function.pb.h"

namespace friends_test {
namespace {

using engine::test::BodyWriter;
using Bodies = std::vector<std::vector<uint8_t>>;

// The test tables fill this struct by position, so the order of the fields matters: {31, 0, 5} is
// mail 31, unread, with 5 gems, and {31, 1, 5, 0, 0, 1} is the same mail read and already claimed.
// A field added in the middle would shift the values behind it without a compile error.
struct Mail {
    int umid;
    // Read by default, so a plain {31} causes no read request when it is opened; tests that need
    // an unread mail give 0.
    int read = 1;
    int rewardValue = 0;  // gems (1001, with an icon) when not 0
    int secondId = 0;     // a second reward, when its value is not 0
    int secondValue = 0;
    int receive = 0;
    std::string content = "short";
};

// Builds the body of a page reply: the keep flag, the direction, then the encoded mail list as one
// block. With keep 0 the tab replaces its list, with keep 1 it adds to it. The mails stay in the
// order given, which the tests of the shown order rely on.
std::vector<uint8_t> page(int keep, int direction, const std::vector<Mail>& mails) {
    FUNCTION::mUserMessage message;
    for (const Mail& m : mails) {
        auto* row = message.add_messagelist();
        row->set_umid(m.umid);
        row->set_uid(555);
        row->set_read(m.read);
        row->set_title("mail " + std::to_string(m.umid));
        // Type and id follow from the amount: rewardValue 5 gives type 1, id 1001, amount 5, and
        // rewardValue 0 clears all three. The second reward is written as the test gives it, so a
        // test can use an id that has no icon or repeat 1001.
        row->set_get1type(m.rewardValue != 0 ? 1 : 0);
        row->set_get1id(m.rewardValue != 0 ? 1001 : 0);
        row->set_get1value(m.rewardValue);
        row->set_get2id(m.secondId);
        row->set_get2value(m.secondValue);
        row->set_receive(m.receive);
        row->set_content(m.content);
    }
    return BodyWriter().u32(static_cast<uint32_t>(keep)).u32(static_cast<uint32_t>(direction)).block(MessageCodec::encode(message)).take();
}

// The request bodies expected for a row of page requests. A pair holds the umid to ask from and
// the direction, so {31, 1} becomes 555, 31, 1, 20, and the first page is {0, 0}.
Bodies asked(std::initializer_list<std::array<int, 2>> pages) {
    Bodies out;
    for (const auto& p : pages) out.push_back(BodyWriter().u32(555).u32(static_cast<uint32_t>(p[0])).u32(static_cast<uint32_t>(p[1])).u32(20).take());
    return out;
}

class MailboxTabTest : public FriendsTest {
protected:
    // Sets what the server answers to a page request. It has to be called before the action that
    // sends the request, that is before the window opens, the pull ends or the retry is tapped.
    void answerPage(int keep, int direction, const std::vector<Mail>& mails) {
        answer(SnsMessageUI::kRequestId, SnsMessageUI::kReplyId, page(keep, direction, mails));
    }
    /** A social window on the mailbox, once its first page is in. */
    SnsMessageUI* openMailbox() {
        // A function that returns a value cannot use ASSERT, so failures are recorded with EXPECT
        // and handed on as nullptr. The caller has to assert on the result before using it.
        SnsMainUI* window = SnsMainUI::createWindow(SnsMainUI::kMailbox);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(false, false);
        auto* tab = dynamic_cast<SnsMessageUI*>(window->getTabNode());
        EXPECT_NE(tab, nullptr);
        if (tab == nullptr) return nullptr;
        // Waits for the first reply, so a caller can look at the table or the no-mail text
        // straight away. It would run out if the server was told to hold or drop the page.
        EXPECT_TRUE(until([&] { return window->isMailLoaded; }));
        return tab;
    }
    // Reads the tab's own list in its order and not the cells on screen, so rows scrolled out of
    // view count as well.
    static std::vector<int> shownUmids(SnsMessageUI* tab) {
        std::vector<int> out;
        for (ZQUserMessage* m : tab->getMails()) out.push_back(m->getUmid());
        return out;
    }
    // Also used where the text must be missing, so it counts on labelText giving something else
    // when the tab has no such label.
    static bool noMailShown(SnsMessageUI* tab) {
        return labelText(tab->getChildByName(SnsMessageUI::kNoMailName)) == "TXT_NO_MESSAGE";
    }
    /** Presses inside the tab, moves the list to `offset` and lets go: the way a pull reaches the tab. */
    static void pull(SnsMessageUI* tab, float offset) {
        engine::Touch touch;
        // The press goes to the middle of the tab in world coordinates, where onTouchBegan is
        // expected to take it.
        const engine::Vec2 at = tab->convertToWorldSpace(engine::Vec2(tab->getContentSize().width / 2, tab->getContentSize().height / 2));
        touch.setTouchInfo(0, at, at);
        // ASSERT leaves this helper and not the test that called it; the caller's check of the
        // pull state then shows that no pull took place.
        ASSERT_TRUE(tab->onTouchBegan(&touch));
        // The offset is set between press and release and no move event is sent, so the release
        // finds the list exactly where the test put it.
        tab->getTable()->setContentOffset(engine::Vec2(0.f, offset));
        tab->onTouchEnded(&touch);
    }
};

TEST_F(MailboxTabTest, TheFirstPageComesOnOpeningAndASwitchBackShowsTheHeldMails) {
    answerPage(0, 0, {{31}, {30}, {29}});
    SnsMessageUI* tab = openMailbox();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(sent(SnsMessageUI::kRequestId), asked({{0, 0}}));
    ASSERT_NE(tab->getTable(), nullptr);
    EXPECT_EQ(shownUmids(tab), (std::vector<int>{31, 30, 29}));
    EXPECT_EQ(tab->getSpinner(), nullptr);
    // Going to the friends and back changes the tab node, so the tab is fetched again below
    // instead of using the old pointer.
    SnsMainUI::instance->showView(SnsMainUI::kFriends);
    SnsMainUI::instance->showView(SnsMainUI::kMailbox);
    tab = dynamic_cast<SnsMessageUI*>(SnsMainUI::instance->getTabNode());
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->getTable(), nullptr) << "the held mails are shown at once";
    EXPECT_EQ(shownUmids(tab), (std::vector<int>{31, 30, 29}));
    // Still one request in all: the switch back was served from the mails held. The flush comes
    // first so that a request still waiting to go out would be counted.
    flush();
    EXPECT_EQ(sent(SnsMessageUI::kRequestId).size(), 1u);
}

TEST_F(MailboxTabTest, NoMailSaysSo) {
    answerPage(0, 0, {});
    SnsMessageUI* tab = openMailbox();
    ASSERT_NE(tab, nullptr);
    // With an empty page no table is made at all, so code that uses getTable() has to expect
    // nullptr here.
    EXPECT_EQ(tab->getTable(), nullptr);
    EXPECT_TRUE(noMailShown(tab));
}

// Each case opens a fresh mailbox with mails 31 and 30, pulls by one row and compares four things:
// the pull state while waiting, the request sent, the resulting order and the final offset.
TEST_F(MailboxTabTest, PullsAskFromTheEndMailsAndTheListKeepsItsPlace) {
    const struct {
        const char* what;
        bool down;
        int keep;
        std::vector<Mail> reply;
        std::vector<int> shown;
        // The mail at the end that was pulled and the direction: newer mails are asked for from 31
        // with 1, older ones from 30 with 0.
        std::array<int, 2> asks;
        float moved;  // new mails less old ones: the rows the offset moves by, against the direction for older mails
    } cases[] = {
        {"down: newer mails go first", true, 1, {{33}, {32}}, {32, 33, 31, 30}, {31, 1}, 2},
        {"up: older mails go last", false, 1, {{29}}, {31, 30, 29}, {30, 0}, 1},
        {"up with nothing older", false, 1, {}, {31, 30}, {30, 0}, 0},
        {"keep flag 0 replaces the list", true, 0, {{40}}, {40}, {31, 1}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        // The list of sent requests grows over the whole loop, so each case remembers where its
        // own part begins and compares from there.
        const std::size_t base = sent(SnsMessageUI::kRequestId).size();
        answerPage(0, 0, {{31}, {30}});
        SnsMessageUI* tab = openMailbox();
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(tab->getTable(), nullptr);
        const int direction = c.down ? 1 : 0;
        // Set only now, after the first page has come in; set earlier, it would take the place of
        // the first page.
        answerPage(c.keep, direction, c.reply);
        const float start = tab->getTable()->getContentOffset().y;
        const float by = SnsMessageUI::kRowHeight;
        // Holding the reply keeps the pull waiting, so its state can be read before the reply puts
        // it back to 0.
        server.holdReplies(true);
        // A pull for newer mails lowers the offset by a row, one for older mails raises it by a
        // row.
        pull(tab, c.down ? start - by : start + by);
        // State 3 is a waiting pull for newer mails, 4 one for older mails, and 0 means that no
        // pull is waiting.
        EXPECT_EQ(tab->getPullState(), c.down ? 3 : 4);
        // Held still, so the offset the reply starts from does not depend on when it comes.
        tab->getTable()->unscheduleUpdate();
        const float beforeReply = tab->getTable()->getContentOffset().y;
        server.releaseReplies();
        ASSERT_TRUE(until([&] { return tab->getPullState() == 0; }));
        const Bodies all = sent(SnsMessageUI::kRequestId);
        // Exactly two requests per case: the first page and the one the pull asked for. A pull
        // that asked twice would make the list longer and fail here.
        EXPECT_EQ(Bodies(all.begin() + static_cast<std::ptrdiff_t>(base), all.end()), asked({{0, 0}, c.asks}));
        EXPECT_EQ(shownUmids(tab), c.shown);
        if (tab->getTable() != nullptr) {
            // In rows: two newer mails move the offset up by 2, one older mail moves it down by 1,
            // an empty reply leaves it alone, and replacing two mails by one counts as 1 - 2 = -1,
            // so it moves down by 1. This keeps the rows the player was looking at in place.
            const float expected = direction == 0 ? beforeReply - by * c.moved : beforeReply + by * c.moved;
            EXPECT_FLOAT_EQ(tab->getTable()->getContentOffset().y, expected);
        }
        closeAllWindows();
        frames().step();
    }
}

TEST_F(MailboxTabTest, FailuresShowTheirTextsAndRetryOrRebuild) {
    answerPage(0, 0, {{31}, {30}});
    SnsMessageUI* tab = openMailbox();
    ASSERT_NE(tab, nullptr);
    // A failed pull: the red toast and the list from the mails held.
    silence(SnsMessageUI::kRequestId);
    const float start = tab->getTable()->getContentOffset().y;
    pull(tab, start + SnsMessageUI::kRowHeight);
    ASSERT_EQ(tab->getPullState(), 4);
    // The server stays silent, so the failure is handed to the tab directly, with the tab's own
    // request, instead of waiting for one to arise.
    tab->failMessage(tab->getRequest());
    EXPECT_EQ(tab->getPullState(), 0);
    EXPECT_EQ(toast(), "TXT_GET_DATA_FAILED_TIPS");
    EXPECT_EQ(toastColour(), engine::Color3B(255, 0, 0));
    // A failed pull must not cost the player the mails already loaded.
    EXPECT_EQ(shownUmids(tab), (std::vector<int>{31, 30}));
    EXPECT_EQ(tab->getSpinner(), nullptr);
    closeAllWindows();
    frames().step();

    // A failed first page: the text, whose touch asks again.
    SnsMainUI* window = SnsMainUI::createWindow(SnsMainUI::kMailbox);
    ASSERT_NE(window, nullptr);
    // openMailbox() cannot be used here: it waits for a loaded page, and the page request is still
    // silenced.
    window->addAtSceneCenter(false, false);
    tab = dynamic_cast<SnsMessageUI*>(window->getTabNode());
    ASSERT_NE(tab, nullptr);
    tab->failMessage(tab->getRequest());
    ASSERT_NE(tab->getFailLabel(), nullptr);
    EXPECT_EQ(labelText(tab->getFailLabel()), "TXT_GET_DATA_FAILED");
    flush();
    // Taken after a flush, so the unanswered first request is already in the count and the
    // difference below is the retry alone.
    const std::size_t before = server.received(SnsMessageUI::kRequestId).size();
    // Makes the server answer page requests again; it has to come before the tap that sends the
    // retry.
    answerPage(0, 0, {{50}});
    // A real tap at the label's centre, so the test also covers that the label can be reached by
    // touch.
    touches.tap(engine::test::Touches::centreOf(tab->getFailLabel()));
    ASSERT_TRUE(until([&] { return window->isMailLoaded; }));
    EXPECT_EQ(tab->getFailLabel(), nullptr);
    flush();
    EXPECT_EQ(server.received(SnsMessageUI::kRequestId).size(), before + 1);
    EXPECT_EQ(shownUmids(tab), std::vector<int>{50});
}

TEST_F(MailboxTabTest, AReplyAfterTheWindowHasGoneIsIgnored) {
    server.holdReplies(true);
    answerPage(0, 0, {{31}});
    SnsMainUI* window = SnsMainUI::createWindow(SnsMainUI::kMailbox);
    ASSERT_NE(window, nullptr);
    window->addAtSceneCenter(false, false);
    // The request must have reached the server before the window closes, otherwise there would be
    // no late reply to test.
    ASSERT_TRUE(until([&] { return server.received(SnsMessageUI::kRequestId).size() == 1; }));
    closeAllWindows();
    frames().step();
    // A watcher of its own tells when the reply has reached every listener.
    struct Watcher : MessageRequestDelegate {
        bool seen = false;
        void finishMessage(MessageRequest*) override { seen = true; }
        void failMessage(MessageRequest*) override {}
    } watcher;
    // A second request that listens for the same reply type as the closed window. Without it the
    // last check could pass simply because the reply had not arrived yet.
    auto* watch = new MessageRequest();
    watch->setDelegate(&watcher);
    watch->setReceiveMesType(SnsMessageUI::kReplyId);
    watch->sendMessage(new CMessage(327999), true);
    server.releaseReplies();
    EXPECT_TRUE(until([&] { return watcher.seen; }));
    // The watcher lives on the stack, so it is taken off the request before the test gives up its
    // reference; a later reply then has no dead object to call.
    watch->setDelegate(nullptr);
    watch->release();
    // The late page must not be stored either: mail 31 would otherwise be in the manager here.
    EXPECT_TRUE(myAccount->getPMessageManager()->getUserMessageVector().empty());
}

// The steps are the same in each case: ask, confirm, slide the row out, then send. What differs is
// the caution text, expected for {31, 0, 5} with its 5 unclaimed gems and empty for a mail without
// rewards, and what is left in the list.
TEST_F(MailboxTabTest, DeletingAMailAsksWithTheCautionOnlyForUnclaimedRewardsThenSlidesTheRowOut) {
    const struct {
        const char* what;
        std::vector<Mail> mails;
        std::string caution;
        std::vector<int> left;
    } cases[] = {
        {"unclaimed reward", {{31, 0, 5}, {30}}, "TXT_DELETE_MESSAGE_CAUTION", {30}},
        {"nothing to claim", {{31}, {30}}, "", {30}},
        {"the last mail", {{31}}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        const std::size_t base = sent(326928).size();
        answerPage(0, 0, c.mails);
        SnsMessageUI* tab = openMailbox();
        ASSERT_NE(tab, nullptr);
        MessageCell* row = tab->rowAt(0);
        ASSERT_NE(row, nullptr);
        row->DeleteCallBack();
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(labelText(dialog->getWarningLabel()), c.caution);
        // Confirms the dialog by calling its right button's callback with a release, as a finished
        // tap would.
        dialog->rightBtnCallBack("rightBtn", nullptr, TouchReleased);
        EXPECT_FALSE(tab->isSettled());
        // A second press during the motion must do nothing. Had it counted, the comparison of the
        // delete requests below would find more than the one for mail 31.
        row->DeleteCallBack();  // while the row moves
        flush();
        EXPECT_EQ(sent(326928).size(), base) << "nothing goes before the motion has ended";
        // One second of frames is enough for the row to leave; the request goes out only after
        // that.
        frames().runFor(1.0);
        EXPECT_TRUE(tab->isSettled());
        flush();
        const Bodies deletes = sent(326928);
        EXPECT_EQ(Bodies(deletes.begin() + static_cast<std::ptrdiff_t>(base), deletes.end()), Bodies{BodyWriter().u32(555).u32(31).take()});
        EXPECT_EQ(shownUmids(tab), c.left);
        // The no-mail text has to appear exactly when the list has run empty, which is the case
        // with the single mail 31.
        EXPECT_EQ(noMailShown(tab), c.left.empty());
        closeAllWindows();
        frames().step();
    }
}

TEST_F(MailboxTabTest, APullWhileADeletedRowMovesAsksNothingAndTheDeleteEnds) {
    answerPage(0, 0, {{31}, {30}});
    SnsMessageUI* tab = openMailbox();
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->getTable(), nullptr);
    const std::size_t pages = sent(SnsMessageUI::kRequestId).size();
    const std::size_t deletes = sent(326928).size();
    // Read before the deletion starts, so the pull below is measured from the resting place of the
    // list and not from one changed by the motion.
    const float start = tab->getTable()->getContentOffset().y;
    tab->rowAt(0)->DeleteCallBack();
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    dialog->rightBtnCallBack("rightBtn", nullptr, TouchReleased);
    ASSERT_FALSE(tab->isSettled());
    // An answer is ready although no request is expected: if the pull did ask, mail 29 would turn
    // up in the final list as well as in the request count.
    answerPage(1, 0, {{29}});
    pull(tab, start + SnsMessageUI::kRowHeight);
    EXPECT_EQ(tab->getPullState(), 0) << "no page while the row moves";
    frames().runFor(1.0);
    EXPECT_TRUE(tab->isSettled());
    flush();
    EXPECT_EQ(sent(SnsMessageUI::kRequestId).size(), pages);
    const Bodies sentDeletes = sent(326928);
    EXPECT_EQ(Bodies(sentDeletes.begin() + static_cast<std::ptrdiff_t>(deletes), sentDeletes.end()),
              Bodies{BodyWriter().u32(555).u32(31).take()});
    // Mail 31 is gone and 29 was not fetched, so the deletion ran to its end undisturbed by the
    // pull.
    EXPECT_EQ(shownUmids(tab), std::vector<int>{30});
}

// Adds to the mailbox tests what the window of a single mail needs: the gem icon, a window size
// and helpers to open, close and reopen the first mail. The tests reach the row behind the window
// through _tab.
class OpenedMailTest : public MailboxTabTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the steps below replace parts of what it prepares.
        MailboxTabTest::SetUp();
        fixtures().sheet("res/ui/mail.plist", {{"icon_gems.png", 24, 24}}, engine::Size(32, 32));
        // The mail window needs a small window of a real size.
        std::string sizes = ui_test::kWindowSizes;
        // Cuts out everything from the one key up to the other, so the small window's entry has to
        // stand directly before "normalDialog" in the shared text.
        const std::size_t from = sizes.find("\"smallNormalWindow\"");
        const std::size_t to = sizes.find("\"normalDialog\"");
        // A fatal failure in SetUp keeps the test body from running, so a renamed key shows up
        // here and not as an odd window later.
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
        // The new entry ends with its own comma, because the cut also took the one in front of
        // "normalDialog".
        sizes.replace(from, to - from, R"("smallNormalWindow":{"spriteBGSize":"600,450","contentBGSize":"560,420","color":"1,2,3,4",
    "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"title_bg.png",
    "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
    "closeButtonPosition":"0,0","spriteBGFrameName":"panel.png"},
  )");
        // The file has to be in place before the configuration is loaded in the next step, just as
        // the sheet above has to exist before its frames are added.
        fixtures().json("res/conf/windowSizeConf.sc", sizes);
        ScDataManager::getInstance()->loadLogoSC();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/mail.plist");
    }
    /** The mailbox with these mails and the first one opened. */
    SnsMessageOutUi* openFirst(const std::vector<Mail>& mails) {
        answerPage(0, 0, mails);
        _tab = openMailbox();
        // Without a table there is no row to touch; nullptr lets the calling test stop at its
        // ASSERT.
        if (_tab == nullptr || _tab->getTable() == nullptr) return nullptr;
        return reopen();
    }
    SnsMessageOutUi* reopen() {
        // Opens the mail the way a touch on the first row does. The window is then found through
        // its static instance, which is nullptr when no mail is open.
        _tab->tableCellTouched(_tab->getTable(), _tab->getTable()->cellAtIndex(0));
        return SnsMessageOutUi::m_myInstance;
    }
    static std::vector<std::string> rewardTexts(SnsMessageOutUi* window) {
        std::vector<std::string> out;
        engine::Node* row = window->getPanel()->getChildByName("rewards");
        // No reward row means that no reward is shown, which the tests compare with an empty list.
        if (row == nullptr) return out;
        for (engine::Node* child : row->getChildren()) {
            // The row holds icons as well as amounts; the cast keeps the labels and passes over
            // the rest.
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
        }
        return out;
    }
    SnsMessageOutUi* closeMail(SnsMessageOutUi* window) {
        // Frames have to run for the window to go away. A result of nullptr therefore tells the
        // caller that it really closed.
        window->removeWindowFromParent();
        frames().runFor(0.5);
        return SnsMessageOutUi::m_myInstance;
    }
    SnsMessageUI* _tab = nullptr;
};

TEST_F(OpenedMailTest, AnUnreadMailIsMarkedReadOnceAndShowsNewInItsWindow) {
    SnsMessageOutUi* window = openFirst({{31, 0}});
    ASSERT_NE(window, nullptr);
    // The window still says new although the next check finds the mail marked as read: it shows
    // the state from before it was opened, while the row behind it is renewed at once.
    EXPECT_EQ(labelText(window->getContent()->getChildByName("showNode")->getChildByName("showLabel")), "TXT_BASE_NEW");
    EXPECT_EQ(myAccount->getPMessageManager()->getUserMessageForUmid(31)->getRead(), 1);
    EXPECT_EQ(labelText(_tab->rowAt(0)->getChildByName("showNode")->getChildByName("showLabel")), "TXT_BASE_READ");
    EXPECT_EQ(closeMail(window), nullptr);
    window = reopen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window->getContent()->getChildByName("showNode")->getChildByName("showLabel")), "TXT_BASE_READ");
    flush();
    // Two openings, one request: the second one finds the mail already read and sends nothing.
    EXPECT_EQ(sent(326927), Bodies{BodyWriter().u32(555).u32(31).take()});
}

// The button depends on whether something can be claimed, the list on whether it can be drawn. The
// reward 5555 has no icon, so with amounts 5 and 7 only "5" is listed, and on its own it leaves
// the list empty, yet the button is there both times.
TEST_F(OpenedMailTest, TheRewardsShowWithTheReceiveButtonOnlyWhileUnclaimed) {
    const struct {
        const char* what;
        Mail mail;
        bool button;
        bool receivedText;
        std::vector<std::string> listed;
    } cases[] = {
        {"unclaimed", {31, 1, 5}, true, false, {"5"}},
        {"claimed", {31, 1, 5, 0, 0, 1}, false, true, {"5"}},
        {"a reward without an icon", {31, 1, 5, 5555, 7}, true, false, {"5"}},
        {"only a reward without an icon", {31, 1, 0, 5555, 7}, true, false, {}},
        {"no reward", {31}, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeTables(kCooldown);
        SnsMessageOutUi* window = openFirst({c.mail});
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getReceiveButton() != nullptr, c.button);
        EXPECT_EQ(labelText(window->getPanel()->getChildByName("receivedLB")), c.receivedText ? "TXT_YOU_HAVE_RECEIVED_REWARDS" : "");
        EXPECT_EQ(rewardTexts(window), c.listed);
        closeAllWindows();
        frames().runFor(0.5);
    }
}

TEST_F(OpenedMailTest, ReceivingClaimsOnceFliesTheFirstAmountOfAnIdAndRenewsTheRow) {
    // Both rewards have the id 1001, with amounts 5 and 9, so this mail covers two rewards of the
    // same kind.
    SnsMessageOutUi* window = openFirst({{31, 1, 5, 1001, 9}});
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getReceiveButton(), nullptr);
    // Makes sure the row does list rewards beforehand; without this the check for their absence
    // further down would prove nothing.
    ASSERT_NE(_tab->rowAt(0)->getChildByName(MessageCell::kRewardsName), nullptr);
    const int gems = myAccount->getGems();
    window->RightBtnCallBack(window->getReceiveButton());
    EXPECT_FALSE(window->getReceiveButton()->isVisible());
    EXPECT_EQ(labelText(window->getPanel()->getChildByName("receivedLB")), "TXT_YOU_HAVE_RECEIVED_REWARDS");
    EXPECT_EQ(myAccount->getPMessageManager()->getUserMessageForUmid(31)->getReceive(), 1);
    // The gems rise within the callback itself: no frame has run and no reply has been awaited
    // since the press.
    EXPECT_GT(myAccount->getGems(), gems);
    EXPECT_EQ(_tab->rowAt(0)->getChildByName(MessageCell::kRewardsName), nullptr) << "the row no longer lists claimed rewards";
    // The button is hidden but still exists, so its callback can be called again. The mail is
    // claimed by now, and the single request below shows that the second press sent nothing.
    window->RightBtnCallBack(window->getReceiveButton());
    flush();
    EXPECT_EQ(sent(326929), Bodies{BodyWriter().u32(555).u32(31).take()});
}

TEST_F(OpenedMailTest, TheSendTimeShowsALanguageTextLiterallyAndStaysShort) {
    // The text holds format signs on purpose. It has to come out unchanged; used as a format, %s
    // and %n would read and write through arguments that do not exist.
    texts(R"("TXT_SEND_TIME":"%s%n%s","TXT_BASE_AGO":"ago")");
    ZQUserMessage mail;
    const std::string line = SnsMessageOutUi::sendTimeLine(&mail);
    // rfind with position 0 looks at the start alone, so this tests that the line begins with the
    // text.
    EXPECT_EQ(line.rfind("%s%n%s ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 4), " ago");
    std::string pack(70, 'x');
    // 70 single bytes and 40 characters of two bytes each make 150 bytes, more than fits. After 28
    // of the pairs the line is 70 + 56 = 126 bytes long, and one more would make 128.
    for (int i = 0; i < 40; ++i) pack += "\xC3\xA9";
    texts("\"TXT_SEND_TIME\":\"" + pack + "\"");
    const std::string cut = SnsMessageOutUi::sendTimeLine(&mail);
    EXPECT_EQ(cut.size(), 126u) << "cut before the character that would pass 127 bytes";
    // The last byte is the second half of a pair, so no character was cut in two.
    EXPECT_EQ(cut.back(), '\xA9');
}

TEST_F(OpenedMailTest, ALongTextScrollsAndAShortOneDoesNot) {
    for (const bool longText : {false, true}) {
        SCOPED_TRACE(longText);
        writeTables(kCooldown);
        Mail mail{31};
        if (longText) {
            mail.content.clear();
            // Sixty lines are taller than the text view, the default "short" is not; touch is
            // switched on only when there is something to scroll.
            for (int i = 0; i < 60; ++i) mail.content += "line " + std::to_string(i) + "\n";
        }
        SnsMessageOutUi* window = openFirst({mail});
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->getTextView(), nullptr);
        EXPECT_EQ(window->getTextView()->isTouchEnabled(), longText);
        closeAllWindows();
        frames().runFor(0.5);
    }
}

TEST_F(OpenedMailTest, DeletingFromTheOpenMailClosesIt) {
    SnsMessageOutUi* window = openFirst({{31}, {30}});
    ASSERT_NE(window, nullptr);
    // Deleting from inside the mail goes through the same question as deleting from the row, and
    // confirming it has to do two things: close this window and take mail 31 out of the list
    // behind it.
    window->LeftBtnCallBack();
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    dialog->rightBtnCallBack("rightBtn", nullptr, TouchReleased);
    frames().runFor(1.0);
    EXPECT_EQ(SnsMessageOutUi::m_myInstance, nullptr);
    EXPECT_EQ(shownUmids(_tab), std::vector<int>{30});
}

}  // namespace
}  // namespace friends_test
