// Text-entry dialog and count chooser tests: length caps, the rename item, the keyboard move and its touch blocker, button rows, and the count rules for steps, typing and confirm.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/GreySprite.h"
#include "UI/InputDialog.h"
#include "UI/LabelEx.h"
#include "UI/PetSellWindown.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/EditBox.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Exercises two windows through their edit boxes and buttons: the text dialog and the count
// chooser. The first fixture writes the configuration and item data the dialog reads, shows
// dialogs on the scene, and counts the touch blockers found among the scene's children. The second
// opens a chooser, then logs the reported counts and the closings. Both drive frames by hand,
// because buttons ignore taps that follow too quickly and windows and blockers disappear only as
// frames run.
constexpr int kRenameItem = 3001;

class InputDialogTest : public WidgetTest {
protected:
    // The two files refer to each other by the rename item's id, written as text in the globals
    // and as a number in the item list. Both must exist before loadLoadingSC reads them.
    void SetUp() override {
        WidgetTest::SetUp();
        fixtures().json("res/sc/globals.sc",
                        R"({"s_globals":{"GLOBAL_CHANGE_USER_NICKNAME_ITEM":")" + std::to_string(kRenameItem) + "\"}}");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[{"iiid":)" + std::to_string(kRenameItem) +
                                                  R"(,"itid":3006,"icon":"icon_gems.png"}]}})");
        ScDataManager::getInstance()->loadLoadingSC();
    }
    void TearDown() override {
        // The keyboard height is a static setting of the device and would otherwise carry over
        // into the next test, where one case relies on there being none.
        engine::Device::setKeyboardHeight(0);
        WidgetTest::TearDown();
    }
    // A fatal ASSERT works only in functions that return void, so this helper uses EXPECT, skips a
    // null dialog and leaves it to the caller to check the result.
    InputDialog* show(InputDialog* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) dialog->addAtSceneCenter(false, true);
        return dialog;
    }
    int blockers() const {
        int n = 0;
        // Blockers hang on the scene and not on the dialog, so closing the dialog does not remove
        // them by itself. The comparison adds 1 for each child with the tag.
        for (const engine::Node* child : scene->getChildren()) n += child->getTag() == InputDialog::kBlockerTag;
        return n;
    }
    /** Gives myAccount `pieces` of the rename item; none at all for a negative count. */
    void ownRenameItems(int pieces) {
        // The call is made for its effect: after it myAccount must be set. A negative count
        // returns with an account that has no entry for the item, while 0 creates an entry with
        // nothing in it.
        AccountManager::getInstance();
        ASSERT_NE(myAccount, nullptr);
        if (pieces < 0) return;
        auto* entry = new ZQUserItem();
        entry->setIiid(kRenameItem);
        entry->setValue(pieces);
        myAccount->getItemManager()->setUserItemVector({entry});
    }
    void closeNow(InputDialog* dialog) {
        dialog->removeThisByTimer(0);
        frames().step();
    }
};

// The kept text is compared while editing is still going on, so the cap must act as characters
// arrive and not only at the end.
TEST_F(InputDialogTest, BoxesCapTheirLengthInCharacters) {
    struct Case {
        const char* form;
        InputDialog* (*make)();
        std::string typed;
        std::string kept;
    };
    // A two-byte character tells a cap on characters from one on bytes. Twenty of them take 40
    // bytes and 18 are kept, which is 36 bytes; a cap of 18 bytes would keep only nine.
    const std::string e = "\xC3\xA9";  // é, two bytes
    std::string eighteenE;
    for (int i = 0; i < 18; ++i) eighteenE += e;
    const std::vector<Case> cases = {
        {"two buttons", [] { return InputDialog::Create("Rename", "tip", InputDialog::kTwoButtons); },
         std::string(20, 'a'), std::string(18, 'a')},
        {"nickname", [] { return InputDialog::Create("Rename", "tip", InputDialog::kNickname); },
         eighteenE + e + e, eighteenE},
        {"speech", [] { return InputDialog::createSayDlg(0, ""); }, std::string(130, 'b'), std::string(128, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        InputDialog* dialog = show(c.make());
        ASSERT_NE(dialog, nullptr);
        engine::EditBox* box = dialog->getpEditBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTag(), InputDialog::kEditBoxTag);
        box->beginEditing();
        box->typeText(c.typed);
        EXPECT_EQ(dialog->inputText, c.kept);
        box->endEditing();
        EXPECT_TRUE(dialog->isReturnPressed);
        closeNow(dialog);
    }
}

TEST_F(InputDialogTest, NicknameConfirmShowsWhetherThePlayerHasTheRenameItem) {
    struct Case {
        int pieces;  // -1: no pocket entry at all
        bool missing;
    };
    for (const Case& c : std::vector<Case>{{-1, true}, {0, true}, {2, false}}) {
        SCOPED_TRACE("pieces " + std::to_string(c.pieces));
        // The account is reset before each row, so items given by an earlier one are not counted
        // again.
        AccountManager::clearAccountManager();
        ownRenameItems(c.pieces);
        InputDialog* dialog = show(InputDialog::Create("Rename", "tip", InputDialog::kNickname));
        auto* confirm = dynamic_cast<ButtonWithResTopright*>(dialog->rightButton);
        ASSERT_NE(confirm, nullptr);
        ASSERT_NE(confirm->getNumberLabel(), nullptr);
        EXPECT_EQ(confirm->getNumberLabel()->getString(), "1");
        // Comparing each condition with the expected flag checks both directions: the marker name,
        // the item's id as tag and the red number must be present when the item is missing and
        // absent when it is owned.
        EXPECT_EQ(confirm->getName() == InputDialog::kNoItemName, c.missing);
        EXPECT_EQ(confirm->getTag() == kRenameItem, c.missing);
        EXPECT_EQ(confirm->getNumberLabel()->getColor() == engine::Color3B(255, 0, 0), c.missing);
        closeNow(dialog);
    }
}

TEST_F(InputDialogTest, ButtonRowsSitEitherSideOfTheCentre) {
    struct Case {
        int kind;
        float gap;  // reference units
    };
    for (const Case& c : std::vector<Case>{{InputDialog::kTwoButtons, 11.5f}, {InputDialog::kNickname, 12.f}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        InputDialog* dialog = show(InputDialog::Create("Rename", "tip", c.kind));
        const float cx = dialog->getWindowContentSize().width / 2;
        const float w = s(138);
        // The gap runs from the centre to a button's inner edge, and positions are button centres.
        // For a gap of 11.5 and a width of 138 the offset is 11.5 + 69 = 80.5; for 12 it is 81.
        EXPECT_FLOAT_EQ(dialog->leftButton->getPositionX(), cx - s(c.gap) - w / 2);
        EXPECT_FLOAT_EQ(dialog->rightButton->getPositionX(), cx + s(c.gap) + w / 2);
        EXPECT_FLOAT_EQ(dialog->leftButton->getPositionY(), s(12) + s(47) / 2);
        EXPECT_EQ(dialog->getContnetLabel()->getTag(), InputDialog::kPromptTag);
        closeNow(dialog);
    }
}

// The single OK button is held in leftButton, and rightButton stays null. A cost without an icon,
// or an icon without a cost, shows no price.
TEST_F(InputDialogTest, SpeechOkButtonShowsAPriceOnlyWithCostAndIcon) {
    struct Case {
        int cost;
        const char* icon;
        bool priced;
    };
    for (const Case& c : std::vector<Case>{{0, "icon_gems.png", false}, {5, "", false}, {5, "icon_gems.png", true}}) {
        SCOPED_TRACE("cost " + std::to_string(c.cost) + " icon '" + c.icon + "'");
        InputDialog* dialog = show(InputDialog::createSayDlg(c.cost, c.icon));
        auto* ok = dynamic_cast<ButtonWithResTopright*>(dialog->leftButton);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(dialog->rightButton, nullptr);
        // The icon and label may be absent or merely hidden, and both count as not shown, so each
        // pointer is tested before its visibility.
        const bool shown = ok->getIcon() != nullptr && ok->getIcon()->isVisible() && ok->getNumberLabel() != nullptr &&
                           ok->getNumberLabel()->isVisible();
        EXPECT_EQ(shown, c.priced);
        if (c.priced) {
            EXPECT_EQ(ok->getNumberLabel()->getString(), "5");
        }
        EXPECT_NE(dialog->getCloseButton(), nullptr);
        closeNow(dialog);
    }
}

TEST_F(InputDialogTest, TypingRestsTheDialogOnTheKeyboardBehindOneBlocker) {
    InputDialog* dialog = show(InputDialog::Create("Rename", "tip", InputDialog::kTwoButtons));
    int clicks = 0;
    dialog->leftButton->addTouchEndedListener([&](engine::Ref*, TouchType) { ++clicks; });
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    engine::Device::setKeyboardHeight(200);
    engine::EditBox* box = dialog->getpEditBox();

    box->beginEditing();
    // The dialog's lower edge rests on the keyboard: its centre sits at 200 plus half the
    // background height.
    EXPECT_EQ(dialog->getPosition(), Vec2(screen.width / 2, 200 + dialog->getBgSize().height / 2));
    EXPECT_EQ(blockers(), 1);
    // Ending schedules the blocker's removal for later. Starting again at once must neither add a
    // second blocker nor leave the button exposed.
    box->endEditing();
    box->beginEditing();
    EXPECT_EQ(blockers(), 1);

    // Nothing under the blocker reacts.
    touches.tap(engine::test::Touches::centreOf(dialog->leftButton));
    EXPECT_EQ(clicks, 0);

    box->endEditing();
    // The dialog returns to the centre immediately, but the blocker stays for about a tenth of a
    // second more, so a touch that closes the keyboard does not also press a button.
    EXPECT_EQ(dialog->getPosition(), Vec2(screen.width / 2, screen.height / 2));
    EXPECT_FLOAT_EQ(box->getKeyboardHight(), 0.f);
    EXPECT_EQ(blockers(), 1);
    ASSERT_TRUE(frames().runUntil([&] { return blockers() == 0; }, 30));
    EXPECT_GE(frames().framesStepped() * frames().dt(), 0.1f - 1e-4f);
    frames().runFor(0.3);  // past the button's debounce
    touches.tap(engine::test::Touches::centreOf(dialog->leftButton));
    EXPECT_EQ(clicks, 1);
    closeNow(dialog);
}

TEST_F(InputDialogTest, NoKeyboardHeightKeepsTheDialogWhereItIs) {
    InputDialog* dialog = show(InputDialog::Create("Rename", "tip", InputDialog::kTwoButtons));
    const Vec2 centre = dialog->getPosition();
    dialog->getpEditBox()->beginEditing();
    // With a keyboard height of 0 there is nothing to rest on, so the dialog does not move. The
    // blocker appears all the same.
    EXPECT_EQ(dialog->getPosition(), centre);
    EXPECT_EQ(blockers(), 1);
    dialog->getpEditBox()->endEditing();
    closeNow(dialog);
}

TEST_F(InputDialogTest, ClosingRightAfterEditingLeavesNoBlocker) {
    InputDialog* dialog = show(InputDialog::Create("Rename", "tip", InputDialog::kTwoButtons));
    dialog->getpEditBox()->beginEditing();
    ASSERT_EQ(blockers(), 1);
    dialog->getpEditBox()->endEditing();
    // The dialog goes away while the delayed removal is still waiting, so closing has to take the
    // blocker with it. The half second afterwards runs past that delay, to show that nothing
    // returns.
    closeNow(dialog);
    EXPECT_EQ(blockers(), 0);
    frames().runFor(0.5);
    EXPECT_EQ(blockers(), 0);
}

TEST_F(InputDialogTest, ShownTextAndMaximumCanBeSet) {
    InputDialog* dialog = show(InputDialog::Create("Rename", "tip", InputDialog::kTwoButtons));
    // One call has to update both the box and inputText, since setting text from code is not
    // typing.
    dialog->setEditBoxShowStr("Bob");
    EXPECT_EQ(dialog->getpEditBox()->getText(), "Bob");
    EXPECT_EQ(dialog->inputText, "Bob");
    dialog->setMaxLength(4);
    EXPECT_EQ(dialog->getInputMaxSize(), 4);
    dialog->setInputVisible(false);
    EXPECT_FALSE(dialog->getpEditBox()->isVisible());
    closeNow(dialog);
}

// --- PetSellWindown -------------------------------------------------------------------

struct SellLog : PetSellWindownDelagate {
    // Keeps one element per report, so a missing or repeated report shows up as well as a wrong
    // count.
    std::vector<int> counts;
    void SellWindownColse(PetSellWindown*, int count) override { counts.push_back(count); }
};

class CountChooserTest : public WidgetTest {
protected:
    static constexpr int kUnit = 25;

    PetSellWindown* open(int max) {
        PetSellWindown* w = PetSellWindown::createSell("Sell", "How many?");
        EXPECT_NE(w, nullptr);
        w->delegate = &log;
        w->closeCallBack = [this](BaseWindow*) { ++closed; };
        // The maximum and unit price are set before the window is put on the scene. The count
        // starts at 1.
        w->setMaxNumber(max);
        w->createchange(kUnit, "coins");
        w->addAtSceneCenter(false, true);
        return w;
    }

public:
    // Public because the action lambdas call it through a CountChooserTest reference. The test
    // body belongs to a derived class, which may not reach protected members through a reference
    // to its base.
    void tap(BaseButton* button) {
        frames().runFor(0.25);  // past the button's debounce
        touches.tap(engine::test::Touches::centreOf(button));
    }
protected:
    SellLog log;
    int closed = 0;
};

TEST_F(CountChooserTest, CountTotalAndStepColours) {
    using Action = std::function<void(CountChooserTest&, PetSellWindown*)>;
    const Action none = [](CountChooserTest&, PetSellWindown*) {};
    // The text and flag are captured by value, because the returned action runs long after this
    // factory's parameters are gone.
    const auto type = [](const std::string& text, bool end) {
        return [text, end](CountChooserTest&, PetSellWindown* w) {
            w->getEditBox()->beginEditing();
            w->getEditBox()->typeText(text);
            if (end) w->getEditBox()->endEditing();
        };
    };
    // Each tap goes through the debounce wait, so three taps count as three steps.
    const auto taps = [](bool plus, int n) {
        return [plus, n](CountChooserTest& t, PetSellWindown* w) {
            for (int i = 0; i < n; ++i) t.tap(plus ? w->getPlusButton() : w->getMinusButton());
        };
    };
    const engine::Color3B blue = PetSellWindown::kUsable;
    const engine::Color3B grey = PetSellWindown::kUnusable;
    struct Case {
        const char* name;
        int max;
        Action action;
        int count;
        engine::Color3B minus, plus;
    };
    // Steps stop at the limits: from 1 with a maximum of 3, three plus taps give 2, 3 and 3. Typed
    // text is read from its leading digits and capped at the maximum. Text that gives no positive
    // number counts as 0 while editing and becomes 1 once the box is left.
    const std::vector<Case> cases = {
        {"maximum 1", 1, none, 1, grey, grey},
        {"maximum 1, plus", 1, taps(true, 1), 1, grey, grey},
        {"typed past the maximum", 12, type("999", false), 12, blue, grey},
        {"cleared and left", 12, type("", true), 1, grey, blue},
        {"minus at 1", 12, taps(false, 1), 1, grey, blue},
        {"plus to the maximum and past it", 3, taps(true, 3), 3, blue, grey},
        {"in between", 12, taps(true, 4), 5, blue, blue},
        {"not a number", 12, type("abc", false), 0, grey, blue},
        {"negative", 12, type("-4", false), 0, grey, blue},
        {"not a number, left", 12, type("x7", true), 1, grey, blue},
        {"beyond the int range", 12, type("99999999999999999999", false), 12, blue, grey},
        {"leading digits", 12, type("7 pieces", false), 7, blue, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetSellWindown* w = open(c.max);
        ASSERT_NE(w, nullptr);
        c.action(*this, w);
        EXPECT_EQ(w->getCount(), c.count);
        EXPECT_EQ(w->getMinusButton()->getSprite()->getColor(), c.minus);
        EXPECT_EQ(w->getPlusButton()->getSprite()->getColor(), c.plus);
        // The box shows the corrected count rather than the typed text: "abc" turns into "0" and
        // "7 pieces" into "7". The total follows, so 7 at 25 each reads 175.
        EXPECT_EQ(w->getEditBox()->getText(), std::to_string(c.count));
        EXPECT_EQ(w->getTotalLabel()->getString(), std::to_string(c.count * kUnit));
        w->removeThisByTimer(0);
        frames().step();
    }
    // None of the cases confirms, so typing, stepping and removing the window must not have
    // reported anything.
    EXPECT_TRUE(log.counts.empty());
}

TEST_F(CountChooserTest, ConfirmReportsACountOtherThanZeroAndCloses) {
    PetSellWindown* w = open(12);
    tap(w->getPlusButton());
    // Two steps up from 1 give the 3 that is reported.
    tap(w->getPlusButton());
    tap(w->getConfirmButton());
    EXPECT_EQ(log.counts, (std::vector<int>{3}));
    EXPECT_EQ(closed, 1);
    // A full second lets the confirmed window finish closing before the next one opens.
    frames().runFor(1.0);

    w = open(12);
    w->getEditBox()->beginEditing();
    // Editing is deliberately left open: leaving the box would lift the 0 to 1. The confirm tap
    // then closes the window without a report, so the log still holds only the earlier 3.
    w->getEditBox()->typeText("0");
    tap(w->getConfirmButton());
    EXPECT_EQ(log.counts, (std::vector<int>{3}));
    EXPECT_EQ(closed, 2);
    frames().runFor(1.0);
}

TEST_F(CountChooserTest, CancelClosesWithoutReport) {
    PetSellWindown* w = open(12);
    tap(w->getPlusButton());
    // The count stands at 2 when the window is cancelled, so the empty log comes from the cancel
    // and not from a zero count. The close callback still fires once.
    tap(w->getCancelButton());
    EXPECT_TRUE(log.counts.empty());
    EXPECT_EQ(closed, 1);
    frames().runFor(1.0);
}

}  // namespace
}  // namespace ui_test
