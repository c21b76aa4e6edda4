// Own profile: the select button, the achievement row and its claim, the rename dialog against the fake game server, the VIP window and the profile window with its information tab.
#include "OwnProfileFixture.h"

#include "Features/Profile/ChangeUserNameDialog.h"
#include "Features/Profile/MypetInfoCell.h"
#include "Features/Profile/PetInfoAccount.h"
#include "Features/Profile/PetInfoChange.h"
#include "Features/Profile/PetInfoLayer.h"
#include "Features/Profile/PetInfoManegers.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQGuildInfo.h"
#include "engine/scene/Layer.h"
#include "Features/Profile/SelectButton.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Shop/VipUi.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/GreySprite.h"
#include "UI/InputDialog.h"
#include "UI/LabelEx.h"
#include "UI/ProgressSprite.h"
#include "UI/ResAction.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace profile_test {
namespace {

using engine::Color3B;
using model_test::Note;

// --- select button -----------------------------------------------------------------------

TEST_F(OwnProfileTest, SelectButtonMarksOnlyWhileLockedAndColoursItsPanel) {
    SelectButton* button = SelectButton::createButton("b");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getPanel(), nullptr);
    ASSERT_NE(button->getTick(), nullptr);
    EXPECT_FALSE(button->getTick()->isVisible());

    // A colour given to the button is passed on to its panel and must not bring up the tick.
    button->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(button->getPanel()->getColor(), Color3B(1, 2, 3));
    EXPECT_FALSE(button->getTick()->isVisible());

    button->setlock();
    EXPECT_TRUE(button->getTick()->isVisible());
    EXPECT_TRUE(button->isSelected());
    // Locking replaces the colour set above with the marked one.
    EXPECT_EQ(button->getPanel()->getColor(), Color3B(242, 146, 41));
    button->setUnlock();
    EXPECT_FALSE(button->getTick()->isVisible());
    EXPECT_FALSE(button->isSelected());
    // Unlocking does not restore the earlier (1, 2, 3): the child with tag 321 gets the fixed
    // unmarked colour.
    EXPECT_EQ(button->getChildByName("bgNode")->getChildByTag(321)->getColor(), Color3B(90, 170, 197));
}

TEST_F(OwnProfileTest, SelectButtonLetsTheTouchGoOnToWhatLiesUnderIt) {
    // Under the button, as a list would be: it must still see the press to scroll.
    engine::Node* under = engine::Node::create();
    scene()->addChild(under);
    int underPresses = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch for this listener. The count goes up only if the press gets
    // this far.
    listener->onTouchBegan = [&underPresses](engine::Touch*, engine::Event*) {
        ++underPresses;
        return true;
    };
    // Scene-graph priority follows the drawing order, so the button, added to the scene later, is
    // asked first. The lower node hears the press only if the button does not swallow it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    SelectButton* button = SelectButton::createButton("b");
    ASSERT_NE(button, nullptr);
    int buttonPresses = 0;
    button->addTouchBeganListener([&buttonPresses](engine::Ref*, TouchType) { ++buttonPresses; });
    button->setPosition(300, 300);
    scene()->addChild(button);
    frames().step();
    touches.tap(engine::test::Touches::centreOf(button));
    EXPECT_EQ(buttonPresses, 1);
    EXPECT_EQ(underPresses, 1);
}

// --- achievement row -----------------------------------------------------------------------

/** Achievement 9: progress is the "paydollar" statistic; targets 10, 20, 30 worth 1, 2, 3 gems. */
class AchievementRowTest : public OwnProfileTest {
protected:
    // The base SetUp must run first, because the manager filled here belongs to the account it
    // creates. The same catalogue row goes into the manager's list and into the record, so both
    // sides see the same targets and rewards.
    void SetUp() override {
        OwnProfileTest::SetUp();
        auto* row = new ZQAchievement();
        row->setAcid(9);
        row->setName("ACH_NAME");
        row->setIntro("ACH_INTRO");
        row->setCounttype(ZQAchievement::kCountCounter);
        row->setCountvalue("paydollar");
        row->setTarget1(10);
        row->setTarget2(20);
        row->setTarget3(30);
        row->setReward1(1);
        row->setReward2(2);
        row->setReward3(3);
        record = new ZQUserAchievement();
        record->setAchievement(row);
        manager()->setAchievementScVector({row});
        manager()->setAchievementVector({record});
    }
    static AchievementManager* manager() { return myAccount->getPAchievementManager(); }
    // The claimed argument counts stages from the first: 2 marks stages one and two as received
    // and the third as not. All three flags are written each time, so a test can also step
    // backwards, as the rebinding loop does.
    static void progress(int value, int claimed) {
        myAccount->getUserCount()->setPaydollar(value);
        ZQUserAchievement* r = manager()->getUserAchievementForAcid(9);
        r->setReceive1(claimed > 0);
        r->setReceive2(claimed > 1);
        r->setReceive3(claimed > 2);
    }
    // Looks only among the direct children of m_bgNode, which must exist. The part itself may be
    // missing and then comes back as null.
    static engine::Node* part(MypetInfoCell* cell, int tag) {
        return cell->getChildByName("m_bgNode")->getChildByTag(tag);
    }
    static engine::Node* part(MypetInfoCell* cell, const char* name) {
        return cell->getChildByName("m_bgNode")->getChildByName(name);
    }
    // A missing node counts as hidden. Only the node's own flag is read, so a visible part under a
    // hidden parent still counts as shown.
    static bool shown(engine::Node* n) { return n != nullptr && n->isVisible(); }
    // Reads the stars at tags 200 to 202, first stage first, where true means not reached yet. The
    // cast is unchecked, so all three stars must be present.
    static std::vector<bool> greyStars(MypetInfoCell* cell) {
        std::vector<bool> out;
        for (int k = 0; k < 3; ++k) out.push_back(static_cast<GreySprite*>(part(cell, 200 + k))->isGray());
        return out;
    }

    ZQUserAchievement* record = nullptr;
};

// The stage in view is the first unclaimed one, and it stays at the last index, 2, once all are
// claimed. Its bar and its button exclude each other: the bar shows while the target is not
// reached, the button when the reward can be taken, and neither after the last claim.
TEST_F(AchievementRowTest, TheRowShowsTheStageInViewWithItsBarButtonOrCompletion) {
    struct Case {
        const char* what;
        int progress, claimed;
        int stage;
        std::vector<bool> grey;
        const char* bar;  // null: hidden
        bool button;
        const char* gems;  // null: count and icon hidden, completion shown
        const char* intro;
    };
    // With progress 12 and one claim, stage index 1 is in view: target 20 gives the bar "12 /20",
    // its reward gives "2", and only the first star is coloured since 12 lies between 10 and 20.
    // Both places of <$1> in the intro take the target.
    const std::vector<Case> cases = {
        {"below the first target", 5, 0, 0, {true, true, true}, "5 /10", false, "1", "Pay 10 times (10)"},
        {"first reached, unclaimed", 10, 0, 0, {false, true, true}, nullptr, true, "1", "Pay 10 times (10)"},
        {"first claimed", 12, 1, 1, {false, true, true}, "12 /20", false, "2", "Pay 20 times (20)"},
        {"all reached, two claimed", 30, 2, 2, {false, false, false}, nullptr, true, "3", "Pay 30 times (30)"},
        {"all claimed", 30, 3, 2, {false, false, false}, nullptr, false, nullptr, "Pay 30 times (30)"},
    };
    // One row rebound through the cases in reverse, as the list recycles it, must match a fresh one.
    progress(cases.back().progress, cases.back().claimed);
    // Built from the last case, so it starts with the completion text shown and the gem parts
    // hidden. The first rebinding that needs the gems has to undo this.
    MypetInfoCell* recycled = MypetInfoCell::createCell(record);
    ASSERT_NE(recycled, nullptr);
    scene()->addChild(recycled);
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        const Case& c = *it;
        SCOPED_TRACE(c.what);
        progress(c.progress, c.claimed);
        // Checked on the record before the cells, which separates a wrong stage from a wrong
        // display of it.
        EXPECT_EQ(record->getShowIndex(), c.stage);
        MypetInfoCell* fresh = MypetInfoCell::createCell(record);
        ASSERT_NE(fresh, nullptr);
        scene()->addChild(fresh);
        recycled->updateCellByData(record, false);
        for (MypetInfoCell* cell : {fresh, recycled}) {
            SCOPED_TRACE(cell == fresh ? "fresh" : "recycled");
            EXPECT_EQ(labelText(part(cell, 112)), "Builder");
            EXPECT_EQ(labelText(part(cell, 123)), c.intro);
            EXPECT_EQ(greyStars(cell), c.grey);
            EXPECT_EQ(shown(part(cell, 301)), c.bar != nullptr);
            if (c.bar != nullptr) {
                EXPECT_EQ(labelText(part(cell, 301)->getChildByName("showLB")), c.bar);
            }
            EXPECT_EQ(shown(part(cell, 300)), c.button);
            EXPECT_EQ(shown(part(cell, "gemCount")), c.gems != nullptr);
            EXPECT_EQ(shown(part(cell, "gemsSp")), c.gems != nullptr);
            EXPECT_EQ(shown(part(cell, "endLb")), c.gems == nullptr);
            if (c.gems != nullptr) {
                EXPECT_EQ(labelText(part(cell, 124)), c.gems);
            } else {
                EXPECT_EQ(labelText(part(cell, "endLb")), "Completed");
            }
        }
        // Takes the fresh row away so that only the recycled one lives on into the next case.
        fresh->removeFromParent();
    }
}

// createCell answers null in this case, so whoever builds the list must leave such records out or
// check the result.
TEST_F(AchievementRowTest, ARecordWithoutItsCatalogueRowGivesNoRow) {
    record->setAchievement(nullptr);
    EXPECT_EQ(MypetInfoCell::createCell(record), nullptr);
}

// Plays the part of the list that owns the row: it sends the claim and then rebinds the same cell,
// which is how the next stage comes into view without a new row.
struct Claimer : PetInfoCellBtnDelegate {
    void btnReceiveClickCallBack(MypetInfoCell* cell) override {
        ++calls;
        ZQUserAchievement* r = cell->getRecord();
        // The show index counts from 0 and the message from 1, so the first stage, index 0, is
        // sent as 1. The index is read before the call, while it still names the stage being
        // claimed.
        OperationSceneServerLogic::requestAchievementReceiveMessage(r->getAchievement()->getAcid(), r->getShowIndex() + 1);
        cell->updateCellByData(r, true);
    }
    int calls = 0;
};

TEST_F(AchievementRowTest, AClaimByTouchFliesTheGemsSendsTheStageAndShowsTheNextOne) {
    progress(10, 0);
    MypetInfoCell* cell = MypetInfoCell::createCell(record);
    ASSERT_NE(cell, nullptr);
    Claimer claimer;
    cell->setDelegate(&claimer);
    cell->setPosition(400, 300);
    scene()->addChild(cell);
    frames().step();
    // Empties the recorded notifications, so that the later take returns just what the claim
    // itself posted.
    notes->take();
    const int gems = myAccount->getGems();
    engine::Node* button = part(cell, 300);
    ASSERT_TRUE(shown(button));

    touches.tap(engine::test::Touches::centreOf(button));
    EXPECT_EQ(claimer.calls, 1);
    EXPECT_EQ(myAccount->getGems(), gems + 1) << "at once, before any answer";
    EXPECT_EQ(notes->take(), (std::vector<Note>{{"airchangenum", 5}}));
    bool flight = false;
    // The flying gems are recognised by their layer: some direct child of the scene must now sit
    // at the popup height.
    for (engine::Node* child : scene()->getChildren()) flight = flight || child->getLocalZOrder() == ResAction::kPopupZ;
    EXPECT_TRUE(flight);
    EXPECT_EQ(record->getShowIndex(), 1);
    EXPECT_FALSE(shown(button));
    // The progress is still 10, but the row now measures it against the second target, 20.
    EXPECT_EQ(labelText(part(cell, 301)->getChildByName("showLB")), "10 /20");

    // The button is gone with the claim: a second press claims nothing more.
    frames().runFor(0.3);
    // The hidden button still has its position, so this press lands exactly where the first one
    // did.
    touches.tap(engine::test::Touches::centreOf(button));
    EXPECT_EQ(claimer.calls, 1);
    // The body holds achievement 9 and stage 1, and it appears once despite two presses.
    EXPECT_EQ(bodiesAt(server, 326691, 1), (std::vector<std::vector<uint8_t>>{body({9, 1})}));
}

// --- rename dialog -----------------------------------------------------------------------

struct Renamed : ChangeUserNameDelegate {
    void changeNameOkDelagate() override { ++calls; }
    int calls = 0;
};

// The dialog is reached through its global controller and mostly driven by calling its callbacks
// directly. Answers come in two ways: from the fake server through replyToRenames, or at once
// through answer, which skips the network.
class RenameDialogTest : public OwnProfileTest {
protected:
    // The delegate is a member of this fixture, while the controller may outlive a failed test. It
    // is withdrawn before the base class closes the dialog, so that nothing calls into a destroyed
    // object.
    void TearDown() override {
        ChangeUserNameDialog::forgetDelegate(&renamed);
        OwnProfileTest::TearDown();
    }
    /** Opens the dialog and lets it slide in. */
    ChangeUserNameDialog* open() {
        // A function that returns a value cannot use ASSERT, so a failure is recorded here and
        // callers must still check the result for null.
        ChangeUserNameDialog* c = ChangeUserNameDialog::create(&renamed);
        EXPECT_NE(c, nullptr);
        if (c != nullptr) frames().runFor(0.5);
        return c;
    }
    // Returns null when the top window is of another kind or is a resource window under another
    // name, so a non-null result proves that the purchase is in front.
    static BuyResourceLayer* topBuyDialog() {
        auto* buy = dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getTopWindow());
        return buy != nullptr && buy->getName() == "buyThing" ? buy : nullptr;
    }
    // Needs an open dialog: the controller is used without a null check. After an accepted name or
    // a cancel this must not be called.
    static InputDialog* input() { return ChangeUserNameDialog::getInstance()->getInputDialog(); }
    // Calls the button's callback directly instead of touching it. It therefore works whether or
    // not the button is enabled, and tests of the waiting state must check the enabled flag
    // themselves.
    static void pressOk(const std::string& name) {
        input()->setEditBoxShowStr(name);
        ChangeUserNameDialog::getInstance()->inputDlgRightBtnCallBack(input()->rightButton);
    }
    // The request carries the player's id and then the name in Base64, so "abc" travels as "YWJj".
    static std::vector<uint8_t> nameBody(const std::string& name) {
        return engine::test::BodyWriter().u32(kUid).text(b64(name)).take();
    }
    // Posts the result that the open dialog listens for, without any server message. Here 0 means
    // accepted and 2 means the name is taken.
    static void answer(int result) {
        engine::NotificationCenter::getInstance()->postNotification("changeUserName", engine::Integer::create(result));
    }
    // The handler captures the result by value, since it runs after this method has returned. An
    // acceptance echoes the request's body from byte 4 on, past the four bytes of the player id,
    // so the client gets its own encoded name back. A refusal carries the code alone.
    void replyToRenames(int result) {
        server.on(326684, [this, result](const engine::test::Frame& f, FakeServer::Conn& conn) {
            engine::test::BodyWriter w;
            w.i32(result);
            if (result == 0) w.i32(0).raw(std::vector<uint8_t>(f.body.begin() + 4, f.body.end()));  // the name as sent
            server.reply(conn, 391963, w.take());
        });
    }

    Renamed renamed;
};

// The limit counts bytes of the name before Base64, not characters. The euro sign takes three
// bytes in UTF-8, so six of them make 18 and pass, while seven make 21 and are refused although
// they are only seven characters.
TEST_F(RenameDialogTest, OnlyNamesOfThreeToEighteenBytesAreSent) {
    // With a card in hand OK sends the name; without one it would open the buy dialog instead.
    items().addUserItem(kCard, 1);
    const std::string euro = "\xe2\x82\xac";
    struct Case {
        std::string name;
        bool sent;
    };
    const std::vector<Case> cases = {{"abc", true},
                                     {std::string(18, 'x'), true},
                                     {"ab", false},
                                     {std::string(19, 'y'), false},
                                     {euro + euro + euro + euro + euro + euro, true},
                                     {euro + euro + euro + euro + euro + euro + euro, false}};
    // Collects the bodies in the order of sending. The comparison after the loop covers all
    // rounds, so a wrongly sent name would show up among them.
    std::vector<std::vector<uint8_t>> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the toasts of the previous round, or its length note would be counted in this
        // one.
        ClewFont::getInstance()->reset();
        ASSERT_NE(open(), nullptr);
        pressOk(c.name);
        if (c.sent) {
            expected.push_back(nameBody(c.name));
            EXPECT_TRUE(toastTexts().empty());
            // While the answer is awaited both buttons are off and the wait picture is up, which
            // keeps the player from sending twice or cancelling midway.
            EXPECT_FALSE(input()->rightButton->isEnabled());
            EXPECT_FALSE(input()->leftButton->isEnabled());
            EXPECT_NE(ChangeUserNameDialog::getInstance()->getWaitSprite(), nullptr);
        } else {
            EXPECT_EQ(toastTexts(), std::vector<std::string>{"3 to 18 letters"});
            EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));
            // A refused name never starts the wait, so the player can correct it and press again.
            EXPECT_TRUE(input()->rightButton->isEnabled());
        }
        // Called directly because the left button is disabled in the rounds that sent a name. The
        // controller goes at once, while the window gets the following half second to leave.
        ChangeUserNameDialog::getInstance()->inputDlgLeftBtnCallBack(nullptr);
        EXPECT_EQ(ChangeUserNameDialog::getInstance(), nullptr);
        frames().runFor(0.5);
    }
    EXPECT_EQ(bodiesAt(server, 326684, expected.size()), expected);
}

TEST_F(RenameDialogTest, WithoutACardTheCardIsBoughtAndTheRenameSentWithoutASecondPress) {
    // The server will refuse with code 2, so the dialog stays open after the purchase and its
    // button can be examined.
    replyToRenames(2);
    ASSERT_NE(open(), nullptr);
    BaseButton* ok = input()->rightButton;
    // Without a card the OK button is marked by this name, and its tag carries the id of the item
    // that has to be bought.
    ASSERT_EQ(ok->getName(), InputDialog::kNoItemName);
    EXPECT_EQ(ok->getTag(), kCard);

    pressOk("Bert");
    auto* buy = topBuyDialog();
    ASSERT_NE(buy, nullptr) << "the buy dialog on the scene";
    // The edit box is hidden while the buy dialog is in front, and must come back however that
    // dialog ends.
    EXPECT_FALSE(input()->getpEditBox()->isVisible());
    frames().runFor(0.5);
    buy->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_TRUE(input()->getpEditBox()->isVisible()) << "closed unbought";
    // Closing the buy dialog without buying must not send the name that was typed.
    EXPECT_TRUE(server.received(326684).empty());

    pressOk("Bert");
    buy = topBuyDialog();
    ASSERT_NE(buy, nullptr);
    // The cast is needed for comparing like with like: the controller's address as a
    // DialogDelegate may differ from its address as its own class.
    ASSERT_EQ(buy->delegate, static_cast<DialogDelegate*>(ChangeUserNameDialog::getInstance()));
    items().addUserItem(kCard, 1);  // what the purchase gave
    // Reports the purchase to the controller directly. The card has to be in the inventory by now,
    // and the name typed before is sent from here with no further press on OK.
    buy->delegate->GemsBuyBtnClick(buy);
    EXPECT_TRUE(input()->getpEditBox()->isVisible());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->getName(), InputDialog::kNoItemName) << "until the answer";
    EXPECT_EQ(bodiesAt(server, 326684, 1), std::vector<std::vector<uint8_t>>{nameBody("Bert")});

    // Once the refusal is in, the button is refreshed for the card now held: the no-item mark is
    // gone and the number is white.
    ASSERT_TRUE(until([&] { return ok->isEnabled(); }));
    EXPECT_EQ(ok->getName(), "");
    EXPECT_EQ(static_cast<ButtonWithResTopright*>(ok)->getNumberLabel()->getColor(), Color3B::WHITE);
    EXPECT_EQ(labelText(input()->getContnetLabel()), "Name taken");
    EXPECT_EQ(renamed.calls, 0);
}

TEST_F(RenameDialogTest, TheNamingStepOfTheTutorialIsFreeAndCannotBeCancelled) {
    // These two values together put the account at the naming step. No card is added in this test,
    // so a request that goes out shows that the rename costs nothing.
    myAccount->setState(9);
    myAccount->setNewuser(11, false, false);
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(input()->leftButton->isVisible());
    // With the cancel button hidden, OK moves to the middle of the dialog.
    EXPECT_FLOAT_EQ(input()->rightButton->getPositionX(), input()->getContent()->getContentSize().width / 2);
    auto* ok = static_cast<ButtonWithResTopright*>(input()->rightButton);
    // The price label and icon may be absent or merely hidden; either way no price is seen.
    EXPECT_FALSE(ok->getNumberLabel() != nullptr && ok->getNumberLabel()->isVisible());
    EXPECT_FALSE(ok->getIcon() != nullptr && ok->getIcon()->isVisible());
    // The box is already filled with a suggestion that contains the player's id, 555, so pressing
    // OK at once sends a usable name.
    EXPECT_EQ(input()->getpEditBox()->getText(), "vorn555_0");

    ChangeUserNameDialog::getInstance()->inputDlgRightBtnCallBack(ok);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(bodiesAt(server, 326684, 1), std::vector<std::vector<uint8_t>>{nameBody("vorn555_0")});
}

// The dialogs are not closed between rounds: each open replaces the controller of the round
// before, so every code meets a new dialog.
TEST_F(RenameDialogTest, ARefusalOrAnUnknownCodeMakesTheDialogUsableAgain) {
    items().addUserItem(kCard, 1);
    const struct {
        int result;
        // Code 7 stands for a result the dialog does not know. It falls back to the length note
        // instead of leaving the dialog waiting.
        const char* reason;
    } cases[] = {{1, "3 to 18 letters"}, {2, "Name taken"}, {7, "3 to 18 letters"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ASSERT_NE(open(), nullptr);
        pressOk("Carla");
        // The reason must still be hidden after the press, otherwise the check after the answer
        // could pass on an old text.
        ASSERT_FALSE(input()->getContnetLabel()->isVisible());
        answer(c.result);
        EXPECT_TRUE(input()->getContnetLabel()->isVisible());
        EXPECT_EQ(labelText(input()->getContnetLabel()), c.reason);
        EXPECT_EQ(input()->getContnetLabel()->getColor(), Color3B(173, 51, 51));
        EXPECT_TRUE(input()->leftButton->isEnabled());
        EXPECT_TRUE(input()->rightButton->isEnabled());
        EXPECT_EQ(ChangeUserNameDialog::getInstance()->getWaitSprite(), nullptr);
        EXPECT_EQ(renamed.calls, 0);
    }
}

TEST_F(RenameDialogTest, AnUnansweredRenameIsUsableAgainAfterTheTimeOutAndALateAcceptanceStillCounts) {
    // Shortens the wait to five seconds before the dialog is used, so that the frames run below
    // fall on either side of it.
    net_test::ConnectionTest::globals["GLOBAL_NETWORK_MESSAGE2_TIMEOUT"] = "5";
    items().addUserItem(kCard, 1);
    // Takes the request and answers nothing, which leaves the time-out as the only way out of the
    // wait.
    server.on(326684, [](const engine::test::Frame&, FakeServer::Conn&) {});
    ASSERT_NE(open(), nullptr);
    ClewFont::getInstance()->reset();
    pressOk("Erin");
    ASSERT_FALSE(input()->rightButton->isEnabled());
    // After 4.5 of the 5 seconds the buttons must still be off; one more second makes 5.5 and the
    // wait is over.
    frames().runFor(4.5);
    EXPECT_FALSE(input()->rightButton->isEnabled()) << "the wait lasts the network time-out";
    frames().runFor(1.0);
    EXPECT_TRUE(input()->rightButton->isEnabled());
    EXPECT_TRUE(input()->leftButton->isEnabled());
    EXPECT_EQ(ChangeUserNameDialog::getInstance()->getWaitSprite(), nullptr);
    EXPECT_TRUE(input()->getContnetLabel()->isVisible());
    // The fixture's text table has no entry for this text, so the toast shows the key itself.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"TXT_GET_DATA_FAILED"});
    EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));

    answer(0);  // late, but the name was taken: the dialog closes as it would have
    EXPECT_EQ(renamed.calls, 1);
    EXPECT_EQ(ChangeUserNameDialog::getInstance(), nullptr);
}

TEST_F(RenameDialogTest, AnAcceptedNameTellsTheDelegateAndClosesTheDialog) {
    items().addUserItem(kCard, 1);
    replyToRenames(0);
    ASSERT_NE(open(), nullptr);
    // Kept because input() goes through the controller, which is gone after the acceptance. The
    // pointer is only compared below and must not be dereferenced, as the window may be destroyed
    // by then.
    InputDialog* dialog = input();
    pressOk("Dora");
    // The answer comes over the connection, so the test runs on until the controller has removed
    // itself.
    ASSERT_TRUE(until([&] { return ChangeUserNameDialog::getInstance() == nullptr; }));
    EXPECT_EQ(renamed.calls, 1);
    EXPECT_EQ(myAccount->getUsername(), "Dora");
    // The acceptance uses up the one card.
    EXPECT_EQ(held(kCard), 0);
    frames().runFor(0.5);
    EXPECT_NE(WindowManager::getInstance()->getTopWindow(), dialog);
}

TEST_F(RenameDialogTest, ASecondOpeningReplacesTheFirstController) {
    items().addUserItem(kCard, 1);
    // Lives only in this test and is not withdrawn by TearDown, which knows just the fixture's own
    // delegate. The second opening has to cut the tie to it.
    Renamed first;
    ASSERT_NE(ChangeUserNameDialog::create(&first), nullptr);
    frames().runFor(0.5);
    ChangeUserNameDialog* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ChangeUserNameDialog::getInstance(), second);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), second->getInputDialog());
    pressOk("Emil");
    // The result is broadcast to whoever listens, so a first controller that still listened would
    // count a call here.
    answer(0);  // the first one, gone, must hear nothing
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(renamed.calls, 1);
    EXPECT_EQ(ChangeUserNameDialog::getInstance(), nullptr);
}

}  // namespace
}  // namespace profile_test

// --- VIP window ----------------------------------------------------------------------------

namespace profile_test {
namespace {

/**
 * Two VIP levels (gem tree 2034 at levels 1 and 2). Level 1: gfid 1 twice (sort 1 "TIP_A",
 * sort 3 "TIP_C"), gfid 2 (sort 5 "TIP_B") and gfid 3 without any tip; level 2: one tip.
 */
class VipWindowTest : public OwnProfileTest {
protected:
    void SetUp() override {
        OwnProfileTest::SetUp();
        fixtures().json("res/sc/vipSetting.sc", R"({"s_vipSetting":{
            "1":[{"gfid":1,"value":1,"sort":1,"viptips":"TIP_A"},{"gfid":2,"value":1,"sort":5,"viptips":"TIP_B"},
                 {"gfid":1,"value":1,"sort":3,"viptips":"TIP_C"},{"gfid":3,"value":1,"sort":0}],
            "2":[{"gfid":2,"value":2,"sort":1,"viptips":"TIP_B"}]}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TIP_A":"Cheaper","TIP_B":"Faster",
            "TIP_C":"More","TXT_BASE_VIP":"VIP","TXT_REQUIRE_GEM_TREE_LEVEL":"tree <$1>","TXT_VIP_INTRO":"Intro","TXT_SHOW_ME":"Show me",
            "TXT_BASE_UPGRADE":"Upgrade","TXT_MAXIUM_VIP_LEVEL":"Top level","TXT_TO_GET_MORE_VIP_PRIVILEGE":"More later"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
    }
    // A level of -1 asks for the account's own VIP level. The flag asks for the action button,
    // which the window may still hide. A null result is reported here and has to be checked by the
    // caller.
    VipUi* show(int level, bool button) {
        VipUi* window = VipUi::createVipUi(level, button, false);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(true, true);
        frames().runFor(0.5);
        return window;
    }
    /** The texts of the labels under `node`, top first. */
    static std::vector<std::string> texts(engine::Node* node) {
        std::vector<std::pair<float, std::string>> found;
        collect(node, found);
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }
    // Walks the whole subtree and leaves out labels that sit directly in a button, so a button's
    // caption does not appear among the page's texts. The height is taken at each label's own
    // origin.
    static void collect(engine::Node* node, std::vector<std::pair<float, std::string>>& out) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(child)) {
                if (child->getParent() == nullptr || dynamic_cast<BaseButton*>(child->getParent()) == nullptr) {
                    out.emplace_back(l->convertToWorldSpace(engine::Vec2::ZERO).y, l->getString());
                }
            }
            collect(child, out);
        }
    }
};

TEST_F(VipWindowTest, EachLevelListsTheFirstTipOfEachSettingsFunctionInSortOrder) {
    myAccount->setVip(1);
    VipUi* window = show(-1, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getLevelCount(), 2);
    // Settings are taken with the highest sort first: 5, 3, 1, 0. Each then shows the first tip
    // found for its gfid in that order. Function 1 meets "TIP_C" at sort 3 before "TIP_A" at 1, so
    // both of its entries read "More" and "Cheaper" never appears. Function 3 has no tip and gives
    // an empty string.
    EXPECT_EQ(window->getPrivileges().at(1), (std::vector<std::string>{"Faster", "More", "More", ""}));
    EXPECT_EQ(window->getPrivileges().at(2), (std::vector<std::string>{"Faster"}));
    // The empty privilege takes no line on the page: four entries give three labels below the two
    // headings.
    EXPECT_EQ(texts(window->getShownPage()), (std::vector<std::string>{"VIP 1", "(tree 1)", "Faster", "More", "More"}));
    EXPECT_FALSE(window->getLeftArrow()->isVisible());
    EXPECT_TRUE(window->getRightArrow()->isVisible());
    EXPECT_TRUE(window->getActionButton()->isVisible());
    EXPECT_EQ(window->getActionButton()->getText(), "Upgrade");
    // The texts run from top to bottom, so the last one is the lowest line of the panel.
    EXPECT_EQ(texts(window->getBottomPanel()).back(), "More later");
}

// The button depends on the player's own level and the bottom text on the level in view. With own
// level 1 and level 2 in view, the button is still shown because the player can rise, while the
// text already says "Top level". At own level 2 it stays hidden although it was asked for.
TEST_F(VipWindowTest, TheActionButtonShowsOnlyWhenAskedAndBelowTheTop) {
    const struct {
        int own, level;
        bool asked, shown;
        const char* second;  // the bottom panel's last text
    } cases[] = {{0, -1, true, true, "Intro"}, {2, -1, true, false, "Top level"},  {1, 2, true, true, "Top level"},
                 {0, 0, false, false, "Intro"}, {1, 1, false, false, "More later"}, {0, 2, false, false, "Top level"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + "/" + std::to_string(c.level) + "/" + std::to_string(c.asked));
        myAccount->setVip(c.own);
        VipUi* window = show(c.level, c.asked);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getActionButton()->isVisible(), c.shown);
        EXPECT_EQ(texts(window->getBottomPanel()).back(), c.second);
        // Closes the window before the next case, which changes the account's level and needs a
        // window built from it.
        window->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(VipWindowTest, ShowMeAtLevelZeroOpensTheShop) {
    myAccount->setVip(0);
    VipUi* window = show(-1, true);
    ASSERT_NE(window, nullptr);
    // Level 0 has no page of its own, so the window opens on the first level.
    EXPECT_EQ(texts(window->getShownPage()).front(), "VIP 1");
    EXPECT_EQ(window->getActionButton()->getText(), "Show me");
    touches.tap(engine::test::Touches::centreOf(window->getActionButton()));
    frames().runFor(0.5);
    auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1) << "the VIP window closed";
}

TEST_F(VipWindowTest, UpgradeOpensTheHighestGemTreesUpgradeOrNothing) {
    // The case without a tree has to come first, because the building placed for the second one
    // stays on the island.
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree);
        if (tree) place(77, 1401);
        myAccount->setVip(1);
        VipUi* window = show(-1, true);
        ASSERT_NE(window, nullptr);
        // Calls the handler directly; the touch path of this button is covered by the shop test
        // above.
        window->touchButton(window->getActionButton());
        frames().runFor(0.5);
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        if (tree) {
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->getTag(), VipUi::kGemTreeType);
        } else {
            // No window at all may be left: the VIP window closes even when there is no tree to
            // upgrade.
            EXPECT_EQ(top, nullptr);
        }
    }
}

TEST_F(VipWindowTest, AnArrowTurnsThePageOnceTheSlideIsOver) {
    myAccount->setVip(1);
    VipUi* window = show(-1, true);
    ASSERT_NE(window, nullptr);
    // The page number changes as soon as the arrow is pressed, while the pages are still moving.
    // That is why the number is checked at once and the texts only after the slide.
    window->btnCallBack(window->getRightArrow());
    EXPECT_EQ(window->getPage(), 2);
    EXPECT_TRUE(window->isSliding());
    window->btnCallBack(window->getLeftArrow());  // ignored: the slide runs
    EXPECT_EQ(window->getPage(), 2);
    // Long enough for the slide to end, after which the arrows work again and are shown to suit
    // the new page.
    frames().runFor(0.6);
    EXPECT_FALSE(window->isSliding());
    EXPECT_EQ(texts(window->getShownPage()), (std::vector<std::string>{"VIP 2", "(tree 2)", "Faster"}));
    EXPECT_TRUE(window->getLeftArrow()->isVisible());
    EXPECT_FALSE(window->getRightArrow()->isVisible());
    window->btnCallBack(window->getLeftArrow());
    frames().runFor(0.6);
    EXPECT_EQ(window->getPage(), 1);
    EXPECT_EQ(texts(window->getShownPage()).front(), "VIP 1");
}

TEST_F(VipWindowTest, ASingleLevelHidesBothArrows) {
    // Leaves the gem tree with one level. The VIP settings still describe two, so the count of 1
    // shows that the window takes its levels from the building table.
    rows("building.sc", "building", R"({"buildingid":1401,"btid":2034,"level":1,"exp":3})");
    ScDataManager::getInstance()->reLoadALLSC();
    VipUi* window = show(1, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getLevelCount(), 1);
    EXPECT_FALSE(window->getLeftArrow()->isVisible());
    EXPECT_FALSE(window->getRightArrow()->isVisible());
}

}  // namespace
}  // namespace profile_test

// --- own-profile window --------------------------------------------------------------------

namespace profile_test {
namespace {

/** Levels at 0, 100 and 300 experience; the avatar function 6200 ("FUNCTION_CHANGE_PHOTO"). */
class ProfileWindowTest : public OwnProfileTest {
protected:
    // The account is created anew after the reload, because the one from the base SetUp was made
    // before the table held the avatar function. The values the base had set on it are lost with
    // it and are set again here.
    void SetUp() override {
        OwnProfileTest::SetUp();
        fixtures().sheet("res/ui/profile2.plist",
                         {{"icon_new_add_item.png", 8, 8}, {"icon_female.png", 10, 10}, {"icon_male.png", 12, 12},
                          {"icon_change_avatar.png", 14, 14}},
                         engine::Size(128, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/profile2.plist");
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":6200,"unkey":"FUNCTION_CHANGE_PHOTO","show":1,"target":"TXT_PHOTO_LATER"})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_PHOTO_LATER":"Photos later",
            "TXT_BASE_KING":"King","TXT_BASE_INFO":"Info","TXT_BASE_ACCOUNT":"Account","TXT_BASE_SAY":"Says"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        freshAccount();
        myAccount->setNewuser(200, false, false);
        myAccount->setUsername("Ann");
        photo(ZQUserGameFunction::kOpen, 1, 0);
    }
    // Changes two objects: state and new mark belong to the player's record, while the show flag
    // is written to the function's catalogue row, so it stays changed for whatever reads that row
    // later. A failed assertion leaves only this helper.
    static void photo(int state, int show, int isNew) {
        ZQUserGameFunction* f = myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_CHANGE_PHOTO");
        ASSERT_NE(f, nullptr);
        f->setState(state);
        f->setNew(isNew);
        f->getGameFunction()->setShow(show);
    }
    PetInfoManegers* open() {
        PetInfoManegers* window = PetInfoManegers::createInfo();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(true, true);
        frames().runFor(0.5);
        return window;
    }
    // The name must be given in Base64, as it is stored. Role 1 makes the player king and 0 a
    // plain member.
    static void join(const std::string& name, int role) {
        auto* guild = new ZQGuildInfo();
        guild->setGuid(40);
        guild->setName(name);
        guild->setUserType(role);
        guild->setSymbol(1);
        myAccount->getPGuildInfoManager()->setGuildInfo(guild);
    }
};

TEST_F(ProfileWindowTest, TheWindowHasThreeTabsAndTheInformationTabReturnsToTheTop) {
    auto* achievements = myAccount->getPAchievementManager();
    std::vector<ZQAchievement*> rowsMade;
    std::vector<ZQUserAchievement*> records;
    for (int acid = 1; acid <= 8; ++acid) {
        auto* row = new ZQAchievement();
        row->setAcid(acid);
        row->setTarget1(10);
        row->setTarget2(20);
        row->setTarget3(30);
        auto* record = new ZQUserAchievement();
        record->setAchievement(row);
        rowsMade.push_back(row);
        records.push_back(record);
    }
    records.push_back(new ZQUserAchievement());  // no catalogue row: left out
    achievements->setAchievementScVector(rowsMade);
    achievements->setAchievementVector(records);

    PetInfoManegers* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTabs()->getEnabledLayerIndex(), PetInfoManegers::kInfoTab);
    // Nine records were given and eight rows remain, the one without a catalogue row being
    // skipped.
    EXPECT_EQ(window->getInfoTab()->numberOfCellsInTableView(window->getInfoTab()->getList()), 8);
    window->switchTo(PetInfoManegers::kAccountTab);
    EXPECT_TRUE(dynamic_cast<PetInfoAccount*>(window->getTabs()->getEnabledLayer()) != nullptr);
    // switchTo must move the tab bar along with the page, or the bar would mark a tab that is not
    // shown.
    EXPECT_EQ(window->getTabBar()->getTouchIndex(), PetInfoManegers::kAccountTab);

    TableViewPet* list = window->getInfoTab()->getList();
    const engine::Vec2 top = list->getContentOffset();
    list->setContentOffset(engine::Vec2(0, 0));
    // Makes sure the list really moved. If it had not, the last check would pass without any
    // return to the top.
    ASSERT_NE(list->getContentOffset(), top);
    // Sets the index and then calls the window's handler, the same two steps a touch on the bar
    // leads to.
    window->getTabBar()->setTouchIndex(PetInfoManegers::kInfoTab);
    window->tableIndex(window->getTabBar());
    EXPECT_EQ(window->getTabs()->getEnabledLayerIndex(), PetInfoManegers::kInfoTab);
    EXPECT_EQ(list->getContentOffset(), top);
}

// Both numbers count from the start of the current level. Experience 150 lies between 100 and 300,
// so 50 of 200 are gained and the bar stands at 0.25. At 400 there is no next level: 100 are
// gained past 300, the span is 0, and the fill has to stay 0.
TEST_F(ProfileWindowTest, TheExperienceBarShowsWhatTheCurrentLevelGained) {
    const struct {
        int exp;
        const char* text;
        float fill;
    } cases[] = {{0, "0 /100(0.0%)", 0.f}, {50, "50 /100(50.0%)", 0.5f}, {150, "50 /200(25.0%)", 0.25f},
                 {400, "100 /0(0.0%)", 0.f}};  // past the table: no span, no division
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        myAccount->setExp(c.exp);
        // The tab is built anew for each case, after the experience was set, and needs no window
        // around it.
        PetInfoLayer* tab = PetInfoLayer::createInfolayer();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getExpText(), c.text);
        EXPECT_FLOAT_EQ(tab->getExpBar()->getProgress(), c.fill);
    }
}

TEST_F(ProfileWindowTest, TheKingdomLineShowsTheRoleTheNameAndTheBadge) {
    const struct {
        const char* what;
        bool member;
        std::string name;  // as stored (Base64)
        int role;
        const char* title;
        const char* shownName;
        bool badge;
    } cases[] = {{"no kingdom", false, "", 0, nullptr, nullptr, false},
                 {"king", true, b64("Oak"), 1, "(King)", "Oak", true},
                 {"member", true, b64("Oak"), 0, "", "Oak", true},
                 {"broken name", true, "%%%", 1, "(King)", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.member) {
            join(c.name, c.role);
        } else {
            // Takes the guild away explicitly, so the case does not depend on what the account
            // held before.
            myAccount->getPGuildInfoManager()->setGuildInfo(nullptr);
        }
        PetInfoLayer* tab = PetInfoLayer::createInfolayer();
        ASSERT_NE(tab, nullptr);
        // A null title marks the case without a kingdom, where none of the three nodes may exist.
        // The pointers are tested themselves, since labelText would give the same empty string for
        // a missing label.
        if (c.title == nullptr) {
            EXPECT_EQ(tab->getTitleLabel(), nullptr);
            EXPECT_EQ(tab->getGuildNameLabel(), nullptr);
            EXPECT_EQ(tab->getGuildBadge(), nullptr);
            continue;
        }
        EXPECT_EQ(labelText(tab->getTitleLabel()), c.title);
        EXPECT_EQ(labelText(tab->getGuildNameLabel()), c.shownName);
        // Where no badge is expected, a missing one and a hidden one are both accepted. Where one
        // is expected, a missing badge fails at the assertion.
        if (tab->getGuildBadge() != nullptr || c.badge) {
            ASSERT_NE(tab->getGuildBadge(), nullptr);
            EXPECT_EQ(tab->getGuildBadge()->isVisible(), c.badge);
        }
    }
}

TEST_F(ProfileWindowTest, TheVipButtonOpensTheOwnVipWindow) {
    PetInfoManegers* window = open();
    ASSERT_NE(window, nullptr);
    touches.tap(engine::test::Touches::centreOf(window->getInfoTab()->getVipButton()));
    frames().runFor(0.5);
    auto* vip = dynamic_cast<VipUi*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->getLevel(), myAccount->getVip());
}

// The show flag decides whether the avatar button is visible, and the state decides what a touch
// does. Locked, it only shows the function's target text as a toast; open, it leads to the avatar
// window.
TEST_F(ProfileWindowTest, TheAvatarButtonFollowsThePhotoFunction) {
    photo(ZQUserGameFunction::kLocked, 0, 0);
    PetInfoLayer* hidden = PetInfoLayer::createInfolayer();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->getAvatar()->isVisible());

    photo(ZQUserGameFunction::kLocked, 1, 0);
    PetInfoManegers* window = open();
    ASSERT_NE(window, nullptr);
    SelectButton* avatar = window->getInfoTab()->getAvatar();
    ASSERT_TRUE(avatar->isVisible());
    touches.tap(engine::test::Touches::centreOf(avatar));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Photos later"});
    EXPECT_EQ(lastToastColour(), Color3B(242, 146, 40));
    // The avatar button belongs to this window, so it has to be fetched again from the one opened
    // below.
    window->removeWindowFromParent();
    frames().runFor(0.5);

    photo(ZQUserGameFunction::kOpen, 1, 1);
    window = open();
    ASSERT_NE(window, nullptr);
    avatar = window->getInfoTab()->getAvatar();
    ASSERT_NE(avatar->getChildByTag(PetInfoLayer::kNewBadgeTag), nullptr);
    touches.tap(engine::test::Touches::centreOf(avatar));
    frames().runFor(0.5);
    EXPECT_NE(dynamic_cast<PetInfoChange*>(WindowManager::getInstance()->getTopWindow()), nullptr);
    // Opening a function marked as new also reports it to the server, here with the function's id
    // 6200 as the second value, and takes the badge off the button at once.
    EXPECT_EQ(bodiesAt(server, 326713, 1), (std::vector<std::vector<uint8_t>>{body({6000, 6200})}));
    EXPECT_EQ(avatar->getChildByTag(PetInfoLayer::kNewBadgeTag), nullptr);
}

TEST_F(ProfileWindowTest, TheGenderIconFollowsTheAvatarChange) {
    myAccount->setGender(1);
    PetInfoManegers* window = open();
    ASSERT_NE(window, nullptr);
    PetInfoLayer* tab = window->getInfoTab();
    tab->leftIconClick();
    frames().runFor(0.5);
    auto* change = dynamic_cast<PetInfoChange*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(change, nullptr);
    // Kept through all the cases to show that the icon is updated in place and not added again
    // with every change.
    engine::Node* sex = tab->getAvatar()->getChildByName(PetInfoLayer::kGenderName);
    ASSERT_NE(sex, nullptr);
    // A change of gender counts only if the avatar window says so: in the first case the flag is
    // false and the icon stays as it was. Gender 0 hides the icon, and the last case brings the
    // same node back.
    const struct {
        int gender;
        bool changed, shown;
    } cases[] = {{2, false, true}, {0, true, false}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender);
        myAccount->setGender(c.gender);
        change->setGenderChanged(c.changed);
        // The notification carries the avatar window itself, so its flag has to be set before
        // posting.
        engine::NotificationCenter::getInstance()->postNotification("info_change_photo", change);
        EXPECT_EQ(tab->getAvatar()->getChildByName(PetInfoLayer::kGenderName), sex) << "the same icon";
        EXPECT_EQ(sex->isVisible(), c.shown);
    }
}

TEST_F(ProfileWindowTest, ARenameShowsTheNewNameWithItsButtonBesideIt) {
    PetInfoLayer* tab = PetInfoLayer::createInfolayer();
    ASSERT_NE(tab, nullptr);
    // The new name has to be in the account before the call, as the delegate method takes no name.
    myAccount->setUsername("Bartholomew");
    tab->changeNameOkDelagate();
    engine::Node* name = tab->getChildByName(PetInfoLayer::kNameName);
    engine::Node* button = tab->getChildByName(PetInfoLayer::kRenameName);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(labelText(name), "Bartholomew");
    // The longer name is wider, so the button has to move with it: it stands at the name's
    // position plus its new width plus a scaled gap of 28. An offset kept from "Ann" would put it
    // inside the text.
    EXPECT_FLOAT_EQ(button->getPositionX(), name->getPositionX() + name->getContentSize().width + 28 * ui_test::kScale);
    EXPECT_FLOAT_EQ(button->getPositionY(), name->getPositionY());
}

}  // namespace
}  // namespace profile_test
