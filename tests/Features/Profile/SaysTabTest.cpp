// The says tab: its rows, the VIP gate and the price, the length check, 326937 on the wire and its acknowledgement 392217.
#include "ProfileTabsFixture.h"

#include "Features/Profile/PetsayCell.h"
#include "Features/Profile/PetsayLayer.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/NetGlobals.h"
#include "Model/SayInfoManager.h"
#include "Net/MsgError.h"
#include "UI/ButtonWithRes.h"
#include "UI/InputDialog.h"
#include "UI/LabelEx.h"
#include "engine/render/Sprite.h"

#include "user_guestbook.pb.h"

namespace profile_test {
namespace {

using engine::Color3B;

// The resource id that serves both as the default pay mode of a line and as the balance the tests
// set, so price and wallet always speak of the same resource.
constexpr int kCoins = 1002;

// Drives the says tab against the fake server. A test sets balances and calls line() for each row,
// then row() builds the tab and hands out a cell; say() or sayByTouch() types a text and presses
// OK, and the bytes the server got are compared with sayBody(). Lines must be given before the
// first row() call, because the tab is built once and then reused.
class SaysTabTest : public ProfileTabsTest {
protected:
    void SetUp() override {
        ProfileTabsTest::SetUp();
        // The records are static and outlive a test, so they are cleared on both ends; the
        // silent-server test relies on starting with none.
        MsgError::clearRecords();
    }
    void TearDown() override {
        // Drops the hold that row() took. The pointer is still null in a test that never called
        // row().
        if (_tab != nullptr) _tab->release();
        closeAllWindows();
        frames().runFor(0.5);
        // Each row still has the reference that new gave it, and the fixture is its owner.
        // Releasing waits until the windows are closed and half a second of frames has run.
        for (ZQSayInfo* row : _catalogue) row->release();
        MsgError::clearRecords();
        ProfileTabsTest::TearDown();
    }
    /** A line of the catalogue with the player's state of it; the say manager owns the player's side. */
    void line(int sayid, int vip, int price, const std::string& custom = "", int paymode = kCoins) {
        auto* row = new ZQSayInfo();
        row->setSayid(sayid);
        row->setVip(vip);
        row->setPaymode(paymode);
        row->setPrice(price);
        // The text keys follow from the id: 1 gives SAY_NAME_1, which the fixture's language table
        // shows as "Greeting". The table has texts for ids 1 and 2, so a test that reads labels
        // should keep to those.
        row->setName("SAY_NAME_" + std::to_string(sayid));
        row->setSay("SAY_TEXT_" + std::to_string(sayid));
        _catalogue.push_back(row);
        auto* mine = new ZQUserSayInfo();
        mine->setSayInfo(row);
        mine->setSay(custom);
        // The pool takes over the reference from new, so the manager's own hold has to keep the
        // object alive; _lines stores bare pointers for the tests to look through.
        mine->autorelease();
        _lines.push_back(mine);
        // The whole vector is handed over again at each call, so after three calls the manager has
        // three lines, and row k of the tab is the call number k + 1.
        myAccount->getPSayInfoManager()->setUserSayInfoVector(_lines);
    }
    /** Builds the tab on the scene and returns its row k. */
    PetsayCell* row(std::size_t k) {
        // Built at the first call and kept for later ones. To see changed lines or another VIP
        // level a test must release _tab and set it to null first, as the VIP gate test does.
        if (_tab == nullptr) {
            _tab = PetsayLayer::createSay();
            if (_tab == nullptr) return nullptr;
            // The extra hold keeps _tab usable whatever the scene does with its child; TearDown
            // gives it back.
            _tab->retain();
            scene()->addChild(_tab);
            frames().step();
        }
        // A tab without lines has no list, so this returns null instead of reaching into it; a
        // missing cell gives null below as well.
        if (_tab->getList() == nullptr) return nullptr;
        engine::TableViewCell* cell = _tab->getList()->cellAtIndex(static_cast<ssize_t>(k));
        return cell != nullptr ? cell->getChildByTag<PetsayCell*>(PetsayLayer::kRowTag) : nullptr;
    }
    static ButtonWithResTopright* button(PetsayCell* r) {
        return dynamic_cast<ButtonWithResTopright*>(r->part(PetsayCell::kButtonTag));
    }
    // True when either the number or the icon is visible, so expecting false demands that both are
    // hidden or absent.
    static bool numberShown(ButtonWithResTopright* b) {
        const bool number = b->getNumberLabel() != nullptr && b->getNumberLabel()->isVisible();
        const bool icon = b->getIcon() != nullptr && b->getIcon()->isVisible();
        return number || icon;
    }
    // Looked up anew at each call, so a null result tells that the dialog has closed; the tests
    // wait for that as the sign of an acknowledged change.
    static InputDialog* dialog() {
        return dynamic_cast<InputDialog*>(WindowManager::getInstance()->getWindowByTag(PetsayCell::kDialogTag));
    }
    static BuyResourceLayer* buyDialog() {
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
            if (auto* buy = dynamic_cast<BuyResourceLayer*>(w)) return buy;
        }
        return nullptr;
    }
    /** Opens the say dialog of the row, types `typed` and presses OK. */
    void say(PetsayCell* r, const std::string& typed) {
        // An open dialog is reused. That lets a second say() press OK on a dialog that is already
        // sending.
        if (dialog() == nullptr) {
            r->btnCallBack();
            frames().runFor(0.5);
        }
        // A failed ASSERT leaves just this helper, not the test that called it, so callers that go
        // on to use the dialog check it again.
        ASSERT_NE(dialog(), nullptr);
        dialog()->setEditBoxShowStr(typed);
        // Calls the handler directly, so it arrives even if the button would refuse a touch, and
        // no frame runs afterwards: the caller sees the state right after the press.
        r->dlgBtnCallBack(dialog()->leftButton);
    }
    /** Opens the row's say dialog with its button, types `typed` and presses the dialog's OK, as a player does. */
    void sayByTouch(PetsayCell* r, const std::string& typed) {
        if (dialog() == nullptr) {
            tapNode(button(r));
            frames().runFor(0.5);
        }
        ASSERT_NE(dialog(), nullptr);
        dialog()->setEditBoxShowStr(typed);
        tapNode(dialog()->leftButton);
    }
    void tapNode(const engine::Node* node) {
        frames().clock().advance(1);  // past the buttons' debounce
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }
    // Builds the expected request: the user id, the byte count of the serialized message twice,
    // then the message. The count covers the message, not the typed text, which goes in as base64:
    // "abc" becomes the four characters "YWJj" before it is serialized.
    static std::vector<uint8_t> sayBody(int sayid, const std::string& typed) {
        GUEST::mAddUserSay change;
        change.set_sayid(sayid);
        change.set_saytxt(b64(typed));
        const std::string bytes = change.SerializeAsString();
        const auto n = static_cast<uint32_t>(bytes.size());
        return engine::test::BodyWriter().u32(kUid).u32(n).u32(n).raw(std::vector<uint8_t>(bytes.begin(), bytes.end())).take();
    }
    /** The fake server acknowledges every change unless told to keep quiet. */
    void silence() {
        // An empty handler takes the place of the answering one, so a request is received but the
        // dialog stays in its sending state.
        server.on(PetsayCell::kRequestId, [](const engine::test::Frame&, FakeServer::Conn&) {});
    }
    void acknowledge() {
        server.on(PetsayCell::kRequestId, [this](const engine::test::Frame&, FakeServer::Conn& conn) {
            // The reply's body is a single 32-bit zero.
            server.reply(conn, PetsayCell::kReplyId, engine::test::BodyWriter().i32(0).take());
        });
    }

    PetsayLayer* _tab = nullptr;
    std::vector<ZQSayInfo*> _catalogue;
    // Parallel to the rows of the tab: _lines[0] is the player's side of row(0), which tests read
    // to see what was stored.
    std::vector<ZQUserSayInfo*> _lines;
};

TEST_F(SaysTabTest, RowsShowTheNameAndTheCustomTextOrTheDefault) {
    line(1, 0, 0, b64("My own words"));
    // No custom text is given, so this row has to fall back to the catalogue's SAY_TEXT_2, "Bye".
    line(2, 0, 0);
    PetsayCell* first = row(0);
    PetsayCell* second = row(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(labelText(first->part(PetsayCell::kNameTag)), "Greeting");
    EXPECT_EQ(labelText(first->part(PetsayCell::kTextTag)), "My own words");
    EXPECT_EQ(labelText(second->part(PetsayCell::kNameTag)), "Farewell");
    EXPECT_EQ(labelText(second->part(PetsayCell::kTextTag)), "Bye");
    EXPECT_EQ(button(first)->getName(), PetsayCell::kButtonName);
}

TEST_F(SaysTabTest, NoLinesBuildNoList) {
    // Made directly, since row() returns null for a missing tab, list or cell alike and could not
    // tell them apart.
    PetsayLayer* tab = PetsayLayer::createSay();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getList(), nullptr);
}

TEST_F(SaysTabTest, TheVipGateGreysTheButtonAndToastsTheLevelAnEqualLevelMayChange) {
    const struct {
        int vip;
        bool allowed;
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vip);
        myAccount->setVip(c.vip);
        // Without this the next case would add a second line to the list. The catalogue is left to
        // grow, as TearDown still has to release each row in it.
        _lines.clear();
        line(1, 2, 0);
        if (_tab != nullptr) _tab->release();
        _tab = nullptr;
        // Toasts of an earlier case would otherwise be counted in this one, and the allowed cases
        // expect none.
        ClewFont::getInstance()->reset();
        PetsayCell* r = row(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(button(r)->getColor(), c.allowed ? Color3B(90, 170, 197) : Color3B(143, 143, 143));
        r->btnCallBack();
        frames().runFor(0.5);
        if (c.allowed) {
            EXPECT_TRUE(toastTexts().empty());
            EXPECT_NE(dialog(), nullptr);
        } else {
            EXPECT_EQ(toastTexts(), std::vector<std::string>{"Needs VIP 2"});
            EXPECT_EQ(lastToastColour(), Color3B(242, 146, 40));
            EXPECT_EQ(dialog(), nullptr);
        }
        closeAllWindows();
        frames().runFor(0.5);
    }
}

TEST_F(SaysTabTest, APriceShowsOnTheButtonRedWhenShortAndAFreeLineShowsNone) {
    // With 10 held, the price 50 cannot be paid and shows red, 5 can and shows white, and 0 shows
    // neither number nor icon.
    myAccount->setResourceValue(kCoins, 10);
    line(1, 0, 50);
    line(2, 0, 0);
    line(3, 0, 5);
    ButtonWithResTopright* priced = button(row(0));
    ButtonWithResTopright* free = button(row(1));
    ButtonWithResTopright* cheap = button(row(2));
    ASSERT_TRUE(priced && free && cheap);
    ASSERT_TRUE(numberShown(priced));
    EXPECT_EQ(priced->getNumberLabel()->getString(), "50");
    EXPECT_EQ(priced->getNumberLabel()->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(cheap->getNumberLabel()->getColor(), Color3B::WHITE);
    EXPECT_FALSE(numberShown(free));
}

TEST_F(SaysTabTest, OnlyTextsOfThreeToNinetyFiveBytesAreSent) {
    line(1, 0, 0);
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    const struct {
        std::string typed;
        // Both limits are tested from each side: 3 and 95 bytes pass, 2 and 96 do not. The last
        // case is one character of three bytes, which passes because bytes are counted rather than
        // characters.
        bool sent;
    } cases[] = {{"abc", true}, {std::string(95, 'x'), true}, {"ab", false}, {std::string(96, 'y'), false},
                 {"\xe2\x82\xac", true}};
    std::vector<std::vector<uint8_t>> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        ClewFont::getInstance()->reset();
        say(r, c.typed);
        ASSERT_NE(dialog(), nullptr);
        if (c.sent) {
            // Collected in sending order, so the final comparison expects three bodies, those of
            // "abc", the 95 letters and the three-byte character, and none for a refused text.
            expected.push_back(sayBody(1, c.typed));
            EXPECT_TRUE(toastTexts().empty());
            EXPECT_EQ(dialog()->getName(), PetsayCell::kSendingName);
            EXPECT_EQ(buyDialog(), nullptr) << "a free line never buys";
            EXPECT_TRUE(until([&] { return dialog() == nullptr; })) << "acknowledged";
        } else {
            EXPECT_EQ(toastTexts(), std::vector<std::string>{"3 to 95 bytes"});
            EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));
            // A refused text leaves the dialog open and not sending, so the player can correct it.
            EXPECT_NE(dialog()->getName(), PetsayCell::kSendingName);
        }
        closeAllWindows();
        frames().runFor(0.5);
    }
    EXPECT_EQ(bodiesAt(server, PetsayCell::kRequestId, expected.size()), expected);
}

TEST_F(SaysTabTest, AnAcknowledgedChangeChargesStoresAndShowsTheNewText) {
    myAccount->setResourceValue(kCoins, 80);
    line(1, 0, 50);
    acknowledge();
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    say(r, "Good morning");
    InputDialog* open = dialog();
    ASSERT_NE(open, nullptr);
    // These checks come before any further frame runs, while the request is still out. They show
    // the dialog locked: OK greyed, a spinner in the content, the close button disabled.
    EXPECT_EQ(open->getName(), PetsayCell::kSendingName);
    EXPECT_EQ(open->leftButton->getColor(), Color3B(143, 143, 143));
    EXPECT_NE(open->getContent()->getChildByName(PetsayCell::kSpinnerName), nullptr);
    EXPECT_FALSE(open->getCloseButton()->isEnabled());
    EXPECT_EQ(myAccount->getResourceValue(kCoins), 80) << "charged only when acknowledged";
    ASSERT_TRUE(until([&] { return dialog() == nullptr; }));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Changed"});
    EXPECT_EQ(lastToastColour(), Color3B(170, 249, 255));
    // 80 held less the price of 50.
    EXPECT_EQ(myAccount->getResourceValue(kCoins), 30);
    // The stored text is base64 while the label shows it decoded, hence the two different
    // expectations.
    EXPECT_EQ(_lines[0]->getSay(), b64("Good morning"));
    EXPECT_EQ(labelText(r->part(PetsayCell::kTextTag)), "Good morning");
    EXPECT_FALSE(numberShown(button(r)));
    EXPECT_EQ(bodiesAt(server, PetsayCell::kRequestId, 1), std::vector<std::vector<uint8_t>>{sayBody(1, "Good morning")});
}

TEST_F(SaysTabTest, OkWhileSendingSendsNothingMore) {
    silence();
    line(1, 0, 0);
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    say(r, "first");
    ASSERT_EQ(dialog()->getName(), PetsayCell::kSendingName);
    // The same dialog is still open, so this overwrites its edit box and calls the OK handler
    // again; the pending text must remain the one already sent.
    say(r, "second");
    EXPECT_EQ(r->getPendingText(), "first");
    EXPECT_EQ(bodiesAt(server, PetsayCell::kRequestId, 1), std::vector<std::vector<uint8_t>>{sayBody(1, "first")});
}

TEST_F(SaysTabTest, AShortfallOpensTheBuyDialogWhosePurchaseSendsThePendingText) {
    myAccount->setResourceValue(kCoins, 10);
    line(1, 0, 50);
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    r->btnCallBack();
    frames().runFor(0.5);
    ASSERT_NE(dialog(), nullptr);
    auto* ok = dynamic_cast<ButtonWithResTopright*>(dialog()->leftButton);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->getNumberLabel(), nullptr);
    EXPECT_EQ(ok->getNumberLabel()->getColor(), Color3B(255, 0, 0));
    say(r, "Bought words");
    BuyResourceLayer* buy = buyDialog();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getIds(), std::vector<int>{kCoins});
    // The dialog asks for the shortfall, not the price: 50 less the 10 held is 40.
    EXPECT_EQ(buy->getCounts(), std::vector<int>{40});
    // The cast matters for the comparison, as the base part of an object with several bases may
    // lie at another address than the object itself.
    ASSERT_EQ(buy->delegate, static_cast<DialogDelegate*>(r));
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(PetsayCell::kRequestId).empty()) << "nothing before the purchase";
    // The balance rises to the full price before the delegate hears of the purchase, so the row
    // finds enough to pay when it resumes the pending text.
    myAccount->setResourceValue(kCoins, 50);  // what the purchase gave
    buy->delegate->GemsBuyBtnClick(buy);
    EXPECT_EQ(dialog()->getName(), PetsayCell::kSendingName);
    EXPECT_EQ(bodiesAt(server, PetsayCell::kRequestId, 1), std::vector<std::vector<uint8_t>>{sayBody(1, "Bought words")});
}

TEST_F(SaysTabTest, AnAcknowledgementAfterTheResourceWasSpentStillClosesAndStoresButChargesNoMoreThanIsLeft) {
    myAccount->setResourceValue(kCoins, 50);
    line(1, 0, 50);
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    acknowledge();
    // Set before the press, so that the acknowledgement waits until the balance has been changed.
    server.holdReplies(true);
    sayByTouch(r, "Spent meanwhile");
    // The request must have reached the server first; otherwise the spending below would come
    // before the change instead of during it.
    ASSERT_TRUE(until([&] { return !server.received(PetsayCell::kRequestId).empty(); }));
    myAccount->removeResourceValue(kCoins, 30);  // spent elsewhere while the change was in flight
    server.releaseReplies();
    ASSERT_TRUE(until([&] { return dialog() == nullptr; }));
    EXPECT_EQ(_lines[0]->getSay(), b64("Spent meanwhile"));
    EXPECT_EQ(labelText(r->part(PetsayCell::kTextTag)), "Spent meanwhile");
    // 50 less the 30 spent leaves 20, and the charge of 50 takes that to 0 rather than to minus
    // 30.
    EXPECT_EQ(myAccount->getResourceValue(kCoins), 0) << "the server's balance is the truth at the next login";
    EXPECT_TRUE(logs().contains("account: charge of 50 of 1002 beyond the 20 held taken to 0"));
}

TEST_F(SaysTabTest, ARepeatedAcknowledgementChargesOnce) {
    myAccount->setResourceValue(kCoins, 120);
    line(1, 0, 50);
    server.on(PetsayCell::kRequestId, [this](const engine::test::Frame&, FakeServer::Conn& conn) {
        for (int i = 0; i < 3; ++i) server.reply(conn, PetsayCell::kReplyId, engine::test::BodyWriter().i32(0).take());
    });
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    sayByTouch(r, "Said thrice");
    ASSERT_TRUE(until([&] { return dialog() == nullptr; }));
    frames().runFor(1.0);  // the repeats arrive
    // One charge takes 120 to 70; a second would leave 20.
    EXPECT_EQ(myAccount->getResourceValue(kCoins), 70);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Changed"});
}

TEST_F(SaysTabTest, AGemShortfallOpensTheShopPromptAndNeverBuysGemsWithGems) {
    myAccount->setGems(20);
    // Pay mode 1001 prices the line in gems, and 20 held against 50 is a shortfall.
    line(1, 0, 50, "", 1001);
    // The server is ready to answer, so a request sent by mistake would go through and show up in
    // the checks instead of just hanging.
    acknowledge();
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    sayByTouch(r, "Priced in gems");
    frames().runFor(1.0);
    EXPECT_EQ(buyDialog(), nullptr) << "gems are not sold for gems";
    EXPECT_NE(WindowManager::getInstance()->getWindowByName(GotoShopLayer::kName), nullptr);
    EXPECT_EQ(myAccount->getGems(), 20);
    EXPECT_TRUE(server.received(326667).empty());
    EXPECT_TRUE(server.received(PetsayCell::kRequestId).empty()) << "nothing is said before the gems are there";
}

TEST_F(SaysTabTest, ASilentServerEndsInTheConnectionsLostHandlingAlone) {
    silence();
    line(1, 0, 0);
    PetsayCell* r = row(0);
    ASSERT_NE(r, nullptr);
    say(r, "Nobody hears");
    const double limit = NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT") + 30.0;
    // The wait runs from the press, since say() runs no frames after it. At 0.2 seconds before the
    // limit there must be no record; the next 0.3 seconds go 0.1 past it.
    frames().runFor(limit - 0.2);
    EXPECT_TRUE(MsgError::records().empty());
    frames().runFor(0.3);
    ASSERT_FALSE(MsgError::records().empty());
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getName(), PetsayCell::kSendingName) << "no failure handling of its own";
    EXPECT_TRUE(toastTexts().empty());
}

}  // namespace
}  // namespace profile_test
