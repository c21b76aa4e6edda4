// Invitation window tests: the code checks before a request, the wait, answer, time-out and single retry, the count line, the reward cells, exchange, tips and the keyboard shield.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/InviteWindow.h"
#include "AppStartFixture.h"
#include "Model/GiftInviteManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/DispatchMessageManager.h"
#include "SettingsFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/PromptBox.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Device.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "platform/FakeJavaSide.h"

namespace app_test {
namespace {

using engine::Color3B;

// The button's colour tells its state: kBlue when it can be used, kWaiting while a request is open
// or when an exchange costs more invitations than are available.
const Color3B kBlue(90, 170, 197);
const Color3B kWaiting(183, 184, 174);

// Drives real windows against faked surroundings. Requests are counted at the dispatcher, server
// answers are posted as notifications, and time passes by running frames. A test opens its own
// window and removes it again, giving the removal half a second to finish.
class InviteWindowTest : public SettingsEnv {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        // A small window with a real content area (the kit fixture's row is deliberately broken).
        std::string sizes = ui_test::kWindowSizes;
        // This text must match the row in kWindowSizes exactly. If it isn't found, replace() gets
        // a position past the end and throws std::out_of_range, which shows at once that the two
        // have drifted apart.
        const std::string broken = R"("smallNormalWindow":{"spriteBGSize":"","contentBGSize":"5","color":"7")";
        sizes.replace(sizes.find(broken), broken.size(),
                      R"("smallNormalWindow":{"spriteBGSize":"700,500","contentBGSize":"660,460","color":"1,2,3,4")");
        fixtures().json("res/conf/windowSizeConf.sc", sizes);
        // The reward for entering a code. Its last number, 50, is the amount by which the gcoin
        // balance rises at the first send.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_INPUT_INVITE_CODE_REWARD":"[\"1000,1002,50\"]"}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3005,"name":"Golden bell","intro":"Golden bell intro"},
            {"iiid":3006,"name":"Red hat","intro":"Red hat intro"}]}})");
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
        AccountManager::clearAccountManager();  // the item rows are read when the account is made
        AccountManager::getInstance();
        // The player's own code. It has a valid form, so entering it reaches the check for one's
        // own code and not the one for the form.
        myAccount->setIncode("Mine01");
        // Gives 3 - 1 = 2 invitations to spend and 5 - 3 = 2 still waiting.
        setCounts(5, 3, 1);
        // The costs are 1, 3 and 2 invitations. With 2 available the middle reward is too dear and
        // the outer two can be had.
        rewards({{61, 1, 1000, 3005, 4}, {62, 3, 3000, 3006, 1}, {63, 2, 1000, 3005, 9}});
    }
    void TearDown() override {
        // The keyboard height belongs to the device and not to the window, so it would still hold
        // when the next test opens its keyboard.
        engine::Device::setKeyboardHeight(0);
        DispatchMessageManager::destroy_dmm();
        SettingsEnv::TearDown();
    }

    struct RewardRow {
        int giid, invite, type, id, value;
    };
    // Builds the reward table from plain rows. Their order is the order of the cells, so cellAt(w,
    // 1) is the second row.
    static void rewards(const std::vector<RewardRow>& rows) {
        std::vector<ZQGiftInvite*> out;
        for (const RewardRow& r : rows) {
            auto* g = new ZQGiftInvite();
            g->setGiid(r.giid);
            g->setInvite(r.invite);
            g->setGet1type(r.type);
            g->setGet1id(r.id);
            g->setGet1value(r.value);
            out.push_back(g);
        }
        myAccount->getPGiftInviteManager()->setGiftInviteScVector(out);
    }
    // Sets the three counters the window calculates with: ok minus used can be spent, inuser minus
    // ok is still waiting.
    static void setCounts(int inuser, int ok, int used) {
        myAccount->getUserCount()->setInuser(inuser);
        myAccount->getUserCount()->setInuserok(ok);
        myAccount->getUserCount()->setInuseruse(used);
    }
    InviteWindow* open() {
        InviteWindow* w = InviteWindow::createIntite();
        if (w != nullptr) w->addAtSceneCenter(false, true);
        return w;
    }
    // Null once the input row has given way to the received line, so callers that need the box
    // check it first.
    static engine::EditBox* box(InviteWindow* w) {
        return w->getInputRow() ? dynamic_cast<engine::EditBox*>(w->getInputRow()->getChildByTag(InviteWindow::kEditBoxTag))
                                : nullptr;
    }
    // Enters the code as a player would, through the keyboard. Ending the edit leaves the touch
    // shield up for a moment; the 0.2 seconds let it go, or a tap right afterwards would be
    // swallowed.
    void type(InviteWindow* w, const std::string& code) {
        engine::EditBox* b = box(w);
        ASSERT_NE(b, nullptr);
        b->beginEditing();
        b->typeText(code);
        b->endEditing();
        frames().runFor(0.2);
    }
    // A frame held back by the dispatcher isn't in its queue and is added separately. Tests
    // compare with a value taken earlier, since opening a window may leave requests of its own.
    static size_t requests() {
        DispatchMessageManager* m = DispatchMessageManager::getInstance();
        return m->queuedFrames() + (m->hasParkedFrame() ? 1 : 0);
    }
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            // A std::function and not plain auto, because the lambda has to call itself to go down
            // through the children of each notice.
            std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
                if (auto* l = dynamic_cast<engine::Label*>(node)) out.push_back(l->getString());
                for (engine::Node* c : node->getChildren()) walk(c);
            };
            walk(n);
        }
        return out;
    }
    // Colour of the first label found, depth first, in the newest notice. With no notice or no
    // label it is a default colour, so a missing toast fails the comparison instead of crashing.
    static Color3B toastColour() {
        const auto& shown = ClewFont::getInstance()->getShownNotices();
        if (shown.empty()) return Color3B();
        std::function<engine::Label*(engine::Node*)> find = [&](engine::Node* node) -> engine::Label* {
            if (auto* l = dynamic_cast<engine::Label*>(node)) return l;
            for (engine::Node* c : node->getChildren()) {
                if (engine::Label* l = find(c)) return l;
            }
            return nullptr;
        };
        engine::Label* l = find(shown.back());
        return l != nullptr ? l->getColor() : Color3B();
    }
    // Stands in for the server's answer by posting it directly to the window: 0 accepts the code,
    // another value refuses it.
    static void answer(int result) {
        engine::NotificationCenter::getInstance()->postNotification(InviteWindow::kAnswerNotification,
                                                                    engine::Integer::create(result));
    }
    // Adds a bar after each part that exists. A line without the waiting part therefore ends after
    // one bar, as in "0 TXT_BASE_PLAYER|".
    static std::string countText(InviteWindow* w) {
        std::string out;
        for (const char* part : {"first", "second"}) {
            if (auto* l = dynamic_cast<engine::Label*>(w->getCountLine()->getChildByName(part))) out += l->getString() + "|";
        }
        return out;
    }
    // Null if the table has no cell at that index or the cell has no InviteCell under its tag.
    static InviteCell* cellAt(InviteWindow* w, ssize_t i) {
        engine::TableViewCell* c = w->getTable()->cellAtIndex(i);
        return c != nullptr ? dynamic_cast<InviteCell*>(c->getChildByTag(InviteWindow::kCellTag)) : nullptr;
    }
};

TEST_F(InviteWindowTest, CodesAreCheckedBeforeAnyRequest) {
    struct Row {
        std::string code;
        bool sent;
        const char* tip;
    };
    // A code needs exactly six ASCII letters or digits. The zero byte row passes its length, since
    // the constructor would otherwise stop after "ab". The row with the umlaut is six bytes long
    // but two of them are no ASCII letters, so counting bytes alone would let it through.
    const Row rows[] = {
        {"aB3dE9", true, nullptr},
        {"aB3dE", false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {"aB3dE9x", false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {"aB-dE9", false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {"%s%n%x", false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {std::string("ab\0cd1", 6), false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {"\xc3\xa4" "bcde", false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {"", false, "TXT_INVITATION_CODE_ERROR_TIPS"},
        {"Mine01", false, "TXT_INVITATION_CODE_MYSELF_TIPS"},
    };
    for (const Row& row : rows) {
        ClewFont::getInstance()->reset();
        InviteWindow* w = open();
        ASSERT_NE(w, nullptr);
        const size_t before = requests();
        // Hands the text to the window directly and so skips the keyboard and its shield;
        // touchReceive can follow at once.
        w->editBoxTextChanged(box(w), row.code);
        w->touchReceive(w->getReceiveButton());
        EXPECT_EQ(requests() - before, row.sent ? 1u : 0u) << row.code;
        // A refused code must leave the button usable, so that the player can correct the entry in
        // the same window.
        EXPECT_EQ(w->getReceiveButton()->getColor(), row.sent ? kWaiting : kBlue) << row.code;
        if (row.tip != nullptr) {
            EXPECT_EQ(toasts(), std::vector<std::string>{row.tip}) << row.code;
            EXPECT_EQ(toastColour(), Color3B(255, 0, 0)) << row.code;
        } else {
            EXPECT_NE(w->getSpinner(), nullptr);
        }
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(InviteWindowTest, TheTypedCodeIsSentOnceWhileWaiting) {
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    type(w, "Abc123");
    const size_t before = requests();
    const int gcoin = myAccount->getGcoin();
    // A real tap at the button's place, which also proves that nothing lies over it after typing.
    touches.tap(engine::test::Touches::centreOf(w->getReceiveButton()));
    frames().runFor(0.5);
    EXPECT_EQ(requests() - before, 1u);
    EXPECT_EQ(myAccount->getGcoin(), gcoin + 50);  // the optimistic credit of the first send
    // Calls the handler directly, so it is the waiting state that must stop the second request and
    // not a blocked touch.
    w->touchReceive(w->getReceiveButton());  // a second press while waiting
    EXPECT_EQ(requests() - before, 1u);
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, AnAnswerReplacesTheRowOrRestoresTheButton) {
    // One accepted and one refused answer, each in a new window.
    for (const int result : {0, 3}) {
        ClewFont::getInstance()->reset();
        InviteWindow* w = open();
        ASSERT_NE(w, nullptr);
        w->editBoxTextChanged(box(w), "Abc123");
        w->touchReceive(w->getReceiveButton());
        answer(result);
        EXPECT_EQ(w->getSpinner(), nullptr) << result;
        if (result == 0) {
            EXPECT_EQ(toasts(), std::vector<std::string>{"TXT_YOU_HAVE_RECEIVED_REWARDS"});
            EXPECT_EQ(toastColour(), Color3B(170, 249, 255));
            // Success removes the input row and puts the received line in its place. Code that
            // runs after an answer can't count on the row being there.
            EXPECT_EQ(w->getInputRow(), nullptr);
            EXPECT_NE(w->getContent()->getChildByName(InviteWindow::kReceivedName), nullptr);
            answer(0);  // a second answer only shows the toast
            EXPECT_EQ(toasts().size(), 2u);
        } else {
            EXPECT_EQ(toasts(), std::vector<std::string>{"TXT_INVITATION_CODE_ERROR_TIPS"});
            // After a refusal the row stays and the button is blue again, ready for another code.
            ASSERT_NE(w->getInputRow(), nullptr);
            EXPECT_EQ(w->getReceiveButton()->getColor(), kBlue);
        }
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(InviteWindowTest, AnInviterAlreadyKnownShowsTheReceivedLine) {
    // An inviter id other than 0 means a code was accepted earlier, so the window opens without an
    // input row.
    myAccount->setInuid(4242);
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getInputRow(), nullptr);
    EXPECT_NE(w->getContent()->getChildByName(InviteWindow::kReceivedName), nullptr);
    EXPECT_EQ(w->getTag(), InviteWindow::kWindowTag);
    auto& java = engine::platform::FakeJavaSide::getInstance();
    // Earlier messages are dropped, so that exactly one call can be expected from the tap.
    java.clearOutgoing();
    engine::Node* info = w->getContent()->getChildByName(InviteWindow::kInfoName);
    ASSERT_NE(info, nullptr);
    touches.tap(engine::test::Touches::centreOf(info));
    const auto sent = java.outgoingNamed("HelpshiftCall");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params, R"({"showSingleFAQ":"41"})");
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, WithoutAnAnswerTheRetryLabelResendsOnceWithoutASecondCredit) {
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->editBoxTextChanged(box(w), "Abc123");
    const int gcoin = myAccount->getGcoin();
    const size_t before = requests();
    w->touchReceive(w->getReceiveButton());
    // The two runs enclose the time limit: nothing may show after 19.5 seconds, and the label must
    // be there after 20.5.
    frames().runFor(19.5);
    EXPECT_EQ(w->getContent()->getChildByName(InviteWindow::kRetryName), nullptr);
    frames().runFor(1.0);
    engine::Node* retry = w->getContent()->getChildByName(InviteWindow::kRetryName);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(retry)->getString(), "TXT_GET_DATA_FAILED");
    // The spinner is hidden, not removed, because the retry shows it again.
    EXPECT_FALSE(w->getSpinner()->isVisible());

    const engine::Vec2 at = engine::test::Touches::centreOf(retry);
    touches.tap(at);
    touches.tap(at);  // the label is used up by the first touch
    frames().runFor(0.2);
    EXPECT_EQ(w->getContent()->getChildByName(InviteWindow::kRetryName), nullptr);
    // The first send and one retry. The second tap at the same place must add nothing.
    EXPECT_EQ(requests() - before, 2u);
    EXPECT_EQ(myAccount->getGcoin(), gcoin + 50);  // credited once
    EXPECT_TRUE(w->getSpinner()->isVisible());
    EXPECT_EQ(w->getReceiveButton()->getColor(), kWaiting);
    // Longer than the first wait, to show that the retry isn't timed: a second label would have
    // appeared by now.
    frames().runFor(25);
    EXPECT_EQ(w->getContent()->getChildByName(InviteWindow::kRetryName), nullptr);  // no second watch
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, ASecondCodeAfterAnErrorAnswerIsWatchedAgain) {
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->editBoxTextChanged(box(w), "Abc123");
    w->touchReceive(w->getReceiveButton());
    // A refusal has to end the watch too. Left running, it would offer a retry for a code that was
    // already answered.
    answer(3);
    frames().runFor(InviteWindow::kAnswerSeconds + 1);
    EXPECT_EQ(w->getContent()->getChildByName(InviteWindow::kRetryName), nullptr);  // answered in time
    w->editBoxTextChanged(box(w), "Xyz789");
    w->touchReceive(w->getReceiveButton());
    // The new send starts a full wait of its own. The watch must not count as used up because an
    // earlier code had one.
    frames().runFor(InviteWindow::kAnswerSeconds + 1);
    EXPECT_NE(w->getContent()->getChildByName(InviteWindow::kRetryName), nullptr);
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, TheCountLineReadsAvailableAndWaitingInvitations) {
    struct Row {
        int inuser, ok, used;
        std::string text;
        Color3B colour;
    };
    // Row one has 3 - 1 = 2 to spend and 5 - 3 = 2 waiting, which adds the second part. In row two
    // nobody was invited, so the 0 is red. In row three the 4 invitations are spent: also 0, but
    // blue, and nobody is waiting.
    const Row rows[] = {
        {5, 3, 1, "2 TXT_BASE_PLAYER| (TXT_INVITE_REWARDS_LEVEL_REQUIRED)|", kBlue},
        {0, 0, 0, "0 TXT_BASE_PLAYER|", Color3B(173, 51, 51)},
        {4, 4, 4, "0 TXT_BASE_PLAYER|", kBlue},
    };
    for (const Row& row : rows) {
        setCounts(row.inuser, row.ok, row.used);
        InviteWindow* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(countText(w), row.text) << row.inuser;
        auto* first = dynamic_cast<engine::Label*>(w->getCountLine()->getChildByName("first"));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getColor(), row.colour) << row.inuser;
        // Half of the 660 wide content area, and 107 below its top edge at 460.
        EXPECT_EQ(w->getCountLine()->getPosition(), engine::Vec2(330, 460 - 107));
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
    // Until now the keys showed in place of texts. With real texts loaded, <$1> must become the
    // number still waiting, 5 - 3 = 2.
    fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_INVITE_REWARDS_LEVEL_REQUIRED":"<$1> waiting","TXT_BASE_PLAYER":"players"}})");
    ScDataManager::getInstance()->loadLoadingSC();
    setCounts(5, 3, 1);
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(countText(w), "2 players| (2 waiting)|");
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, TooFewInvitationsGreyTheButtonAndAnExchangeLowersEveryCell) {
    setCounts(5, 3, 1);  // 2 available
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tableCellSizeForIndex(w->getTable(), 0), engine::Size(164, 132));
    ASSERT_NE(cellAt(w, 1), nullptr);
    ButtonNormal* dear = cellAt(w, 1)->getButton();
    EXPECT_EQ(dear->getColor(), kWaiting);  // costs 3
    EXPECT_EQ(cellAt(w, 0)->getButton()->getColor(), kBlue);
    EXPECT_EQ(cellAt(w, 2)->getButton()->getColor(), kBlue);

    const int windows = WindowManager::getInstance()->getOpenWindowCount();
    // The greyed button still reacts: it explains the shortage in a toast. The window count proves
    // that no confirmation dialog opened.
    cellAt(w, 1)->touchChange(dear);
    EXPECT_EQ(toasts(), std::vector<std::string>{"TXT_INVITE_REWARDS_EXCHANGE_USER_NO"});
    EXPECT_EQ(toastColour(), Color3B(242, 146, 40));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), windows);

    const size_t before = requests();
    cellAt(w, 2)->touchChange(cellAt(w, 2)->getButton());  // costs 2
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    frames().runFor(0.5);
    // Confirms the exchange. The request goes out here and not when the cell's button is pressed.
    dialog->btnCallBack(CommonDialog::kRightName, dialog->getRightButton(), TouchReleased);
    EXPECT_EQ(requests() - before, 1u);
    // The cost is booked before the server answers: 1 used plus 2 makes 3, which leaves 3 - 3 = 0
    // to spend.
    EXPECT_EQ(myAccount->getUserCount()->getInuseruse(), 3);
    EXPECT_EQ(countText(w), "0 TXT_BASE_PLAYER| (TXT_INVITE_REWARDS_LEVEL_REQUIRED)|");  // at once
    // With 0 left even the reward costing 1 is out of reach, so the cells that were not pressed
    // must turn grey as well.
    for (ssize_t i = 0; i < 3; ++i) {
        ASSERT_NE(cellAt(w, i), nullptr);
        EXPECT_EQ(cellAt(w, i)->getButton()->getColor(), kWaiting) << i;
    }
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w);
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, ATipNearTheRightEdgeOpensToTheLeftOfTheIcon) {
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    const float screen = engine::Director::getInstance()->getWinSize().width;
    InviteCell* first = cellAt(w, 0);
    ASSERT_NE(first, nullptr);
    w->toucheCellShowProbox(first);
    PromptBox* tip = w->getPromptBox();
    ASSERT_NE(tip, nullptr);
    // Rewards of type 1000 show just the name. The type 3000 reward further down shows the intro
    // first and the name second.
    EXPECT_EQ(tip->getFirstText(), "Golden bell");
    EXPECT_EQ(tip->getSecondText(), "");
    // Anchor 0 puts the tip's left edge at the icon, so it opens to the right. Near the screen
    // edge the anchor becomes 1 and it opens to the left.
    EXPECT_EQ(tip->getAnchorPoint().x, 0.f);
    w->toucheCellDissProbox(first);
    EXPECT_EQ(w->getPromptBox(), nullptr);
    EXPECT_EQ(tip->getParent(), nullptr);

    // Scroll the list so the third cell's tip point lies near the right edge.
    InviteCell* third = cellAt(w, 2);
    ASSERT_NE(third, nullptr);
    // The tip point is 24 left of the screen edge: (screen - content) / 2 + cell x + 52.
    const float contentWidth = w->getContent()->getContentSize().width;
    // The tip's x formula solved for the cell's position, so that the point lands exactly 24
    // before the right edge.
    third->getParent()->setPositionX(screen - 24 - 52 - (screen - contentWidth) / 2);
    w->toucheCellShowProbox(third);
    tip = w->getPromptBox();
    ASSERT_NE(tip, nullptr);
    // Makes sure the case is a real one: a tip of 24 or less would fit on the right and there
    // would be no reason to turn it.
    ASSERT_GT(tip->getContentSize().width, 24.f);
    EXPECT_EQ(tip->getAnchorPoint().x, 1.f);
    EXPECT_EQ(tip->getPositionX(), screen - 24);
    // Turned to the left, the tip must not run off the other side of the screen.
    EXPECT_GE(tip->getPositionX() - tip->getContentSize().width, 0.f);
    w->toucheCellDissProbox(third);

    InviteCell* hat = cellAt(w, 1);  // type 3000: the intro and the name
    w->toucheCellShowProbox(hat);
    ASSERT_NE(w->getPromptBox(), nullptr);
    EXPECT_EQ(w->getPromptBox()->getFirstText(), "Red hat intro");
    EXPECT_EQ(w->getPromptBox()->getSecondText(), "Red hat");
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(InviteWindowTest, TheKeyboardLiftsTheWindowAndAShieldSwallowsTouchesUntilShortlyAfter) {
    InviteWindow* w = open();
    ASSERT_NE(w, nullptr);
    engine::Device::setKeyboardHeight(300);
    engine::EditBox* b = box(w);
    ASSERT_NE(b, nullptr);
    b->beginEditing();
    // The window's middle lies half its height above the keyboard, so its lower edge rests on the
    // keyboard's top at 300.
    EXPECT_EQ(w->getPositionY(), 300 + w->getBgSize().height / 2);
    engine::Node* shield = scene->getChildByTag(InviteWindow::kShieldTag);
    ASSERT_NE(shield, nullptr);
    // The highest possible order keeps the shield above everything else in the scene, the lifted
    // window included.
    EXPECT_EQ(shield->getLocalZOrder(), INT_MAX);
    // A second start without an end between must reuse the shield. A second one could be left
    // behind and block touches for good.
    b->beginEditing();
    int shields = 0;
    for (engine::Node* c : scene->getChildren()) shields += c->getTag() == InviteWindow::kShieldTag;
    EXPECT_EQ(shields, 1);

    const size_t before = requests();
    // A valid code is set first, so the shield is the one thing left that can keep the tap from
    // sending a request.
    w->editBoxTextChanged(b, "Abc123");
    touches.tap(engine::test::Touches::centreOf(w->getReceiveButton()));
    EXPECT_EQ(requests(), before);  // swallowed

    b->endEditing();
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(w->getPosition(), engine::Vec2(screen.width / 2, screen.height / 2));
    EXPECT_EQ(b->getKeyboardHight(), 0.f);
    // The shield outlasts the keyboard by a moment, so the touch that closes the keyboard can't
    // also press something in the window. It is gone within 0.2 seconds.
    EXPECT_NE(scene->getChildByTag(InviteWindow::kShieldTag), nullptr);
    frames().runFor(0.2);
    EXPECT_EQ(scene->getChildByTag(InviteWindow::kShieldTag), nullptr);
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

}  // namespace
}  // namespace app_test
