// Message dialog and toast tests: button names to the delegate and callbacks, the slide-in gate, the countdown of priced and plain buttons, warning defaults, modality; toast stacking, styles, wrapping and fading.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/JigsawSprite.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Drives message dialogs and toasts through simulated touches and frame time, then reads the
// result from the window manager, the buttons and the list of shown notices. For dialogs, show()
// connects this delegate and the three callbacks to one list, so a single comparison covers who
// was called, with which button name and in what order. Frame time opens the slide-in gate, runs
// the pay countdown and fades the toasts. Toast tests go through the shared ClewFont instance and
// look at its notices by index, oldest first.
struct ClickLog : DialogDelegate {
    std::vector<std::string> calls;
    void DialogBtnClick(CommonDialog*, BaseButton* button, TouchType type) override {
        calls.push_back("delegate:" + button->getName() + ":" + std::to_string(type));
    }
};

class DialogTest : public WindowKitTest {
protected:
    // Connects the dialog before opening it, so that no click can be missed. The callbacks capture
    // the fixture and write into its log, so the dialog may call them only while the fixture
    // lives. Without the slide the buttons answer at once; pass true to test the gate.
    CommonDialog* show(CommonDialog* d, bool slide = false) {
        d->delegate = &clicks;
        d->leftBtnCallBack = [this](const std::string& n, BaseButton*, TouchType) { clicks.calls.push_back("left:" + n); };
        d->rightBtnCallBack = [this](const std::string& n, BaseButton*, TouchType) { clicks.calls.push_back("right:" + n); };
        d->btnCallBack = [this](const std::string& n, BaseButton*, TouchType) { clicks.calls.push_back("any:" + n); };
        d->addAtSceneCenter(slide, true);
        return d;
    }
    ClickLog clicks;
};

TEST_F(DialogTest, TwoButtonsReportTheirNamesInOrder) {
    ButtonType left;
    ButtonType right;
    left.caption = "No";
    right.caption = "Yes";
    CommonDialog* d = show(CommonDialog::Create(DataDef::DialogTitleAndClose, "T", "Text", 2, &left, &right));
    ASSERT_NE(d->getLeftButton(), nullptr);
    ASSERT_NE(d->getRightButton(), nullptr);
    EXPECT_EQ(d->getLeftButton()->getContentSize(), engine::Size(166, 64));
    EXPECT_LT(d->getLeftButton()->getPositionX(), d->getRightButton()->getPositionX());
    touches.tap(engine::test::Touches::centreOf(d->getLeftButton()));
    frames().runFor(0.3);
    touches.tap(engine::test::Touches::centreOf(d->getRightButton()));
    // Each click reports to the delegate first, then to the callback of its own side, then to the
    // general one. Comparing the full list also shows that a left click does not reach the right
    // callback. The 2 is the numeric value of TouchReleased.
    EXPECT_EQ(clicks.calls, (std::vector<std::string>{"delegate:leftBtn:2", "left:leftBtn", "any:leftBtn",
                                                      "delegate:rightBtn:2", "right:rightBtn", "any:rightBtn"}));
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), d);  // the opener closes it, not a click
    d->removeWindowFromParent();
}

TEST_F(DialogTest, OneButtonIsLeftAndClicksDuringTheSlideDoNothing) {
    ButtonType only;
    CommonDialog* d = show(CommonDialog::Create(DataDef::DialogNoTitleNoClose, "T", "Text", 1, &only, nullptr), true);
    EXPECT_EQ(d->getRightButton(), nullptr);
    // Calling the handler directly bypasses touch dispatch, so the empty log shows that the dialog
    // itself refuses clicks while it slides.
    d->btnCallBackFunction(d->getLeftButton(), TouchReleased);
    EXPECT_TRUE(clicks.calls.empty());
    frames().runFor(0.2);
    // The slide is over by now, so this call is dropped for its touch type: the handler reports a
    // release, not a press. The tap that follows proves that the gate is open.
    d->btnCallBackFunction(d->getLeftButton(), TouchBegan);
    EXPECT_TRUE(clicks.calls.empty());
    touches.tap(engine::test::Touches::centreOf(d->getLeftButton()));
    EXPECT_EQ(clicks.calls, (std::vector<std::string>{"delegate:leftBtn:2", "left:leftBtn", "any:leftBtn"}));
    d->removeWindowFromParent();
}

TEST_F(DialogTest, MissingDescriptionsPlaceNoButtons) {
    ButtonType one;
    const struct {
        int count;
        ButtonType* left;
        ButtonType* right;
    } rows[] = {{1, nullptr, nullptr}, {2, &one, nullptr}, {3, &one, &one}, {0, &one, &one}};
    for (const auto& row : rows) {
        CommonDialog* d = CommonDialog::Create(DataDef::DialogTitleNoClose, "T", "Text", row.count, row.left, row.right);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getLeftButton(), nullptr) << row.count;
        EXPECT_EQ(d->getRightButton(), nullptr) << row.count;
    }
    ButtonType odd;
    // A kind without a button type of its own leaves the button out, while Create() still returns
    // the dialog.
    odd.kind = 7;
    EXPECT_EQ(CommonDialog::Create(DataDef::DialogTitleNoClose, "T", "X", 1, &odd, nullptr)->getLeftButton(), nullptr);
}

TEST_F(DialogTest, CountdownOnAMiddleIconButtonShowsThePriceAndCloses) {
    ButtonType pay;
    pay.kind = 1;
    pay.iconName = "icon_gems.png";
    pay.caption = "x";
    // 246 s cost 2 gems, 245 s and less 1: each second shows the price of the seconds left
    // before it counts down, and the dialog goes with the last second.
    pay.countdown = 246;
    CommonDialog* d = show(CommonDialog::Create(DataDef::DialogTitleAndClose, "T", "Text", 1, &pay, nullptr));
    auto* button = dynamic_cast<ButtonWithResCenter*>(d->getLeftButton());
    ASSERT_NE(button, nullptr);
    // The extra reference keeps the button alive after the dialog has gone; it is given back once
    // the last text has been read.
    button->retain();  // the dialog goes at the last step; the price must still be readable
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        frames().runFor(1.0);
        // Called without an argument, setText() returns the text the button holds. The three
        // readings are the prices for 246, 245 and 244 seconds left, while getPayTime() has
        // already moved on to 243.
        shown.push_back(button->setText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "1"}));
    EXPECT_EQ(d->getPayTime(), 243);
    // 243 less 242 leaves one second, and the dialog must still be on top. The next second shows
    // the price for that last one, again 1, and takes the count to zero.
    frames().runFor(242.0);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), d) << "one second left";
    frames().runFor(1.0);
    EXPECT_EQ(button->setText(), "1");
    button->release();
    frames().step();
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

TEST_F(DialogTest, CountdownOnAPlainButtonKeepsItsCaptionAndStillCloses) {
    ButtonType pay;
    pay.caption = "Free";
    pay.countdown = 2;
    CommonDialog* d = show(CommonDialog::Create(DataDef::DialogTitleAndClose, "T", "Text", 1, &pay, nullptr));
    auto* button = dynamic_cast<ButtonNormal*>(d->getLeftButton());
    ASSERT_NE(button, nullptr);
    // Held for the same reason as the priced button: the caption is read after the countdown has
    // closed the dialog.
    button->retain();
    frames().runFor(1.0);
    EXPECT_EQ(d->getPayTime(), 1);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), d);
    frames().runFor(1.0);
    EXPECT_EQ(button->getTextLabel()->getString(), "Free");
    button->release();
    frames().step();
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0) << "a free dialog goes with its time, too";
}

TEST_F(DialogTest, WarningDialogDefaultsToCancelAndOkAndOneDescriptionGivesNone) {
    // Two null descriptions ask for the default pair: a blue cancel on the left and an orange OK
    // on the right.
    CommonDialog* d = CommonDialog::CreateWaringDlg("T", "Text", "Careful", nullptr, nullptr, false);
    auto* left = dynamic_cast<ButtonNormal*>(d->getLeftButton());
    auto* right = dynamic_cast<ButtonNormal*>(d->getRightButton());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getText(), "TXT_BASE_CANCEL");
    EXPECT_EQ(right->getText(), "TXT_BASE_OK");
    EXPECT_EQ(left->getInitColor(), engine::Color3B(90, 170, 197));
    EXPECT_EQ(right->getInitColor(), engine::Color3B(242, 146, 41));
    ButtonType one;
    // With just one description the defaults do not fill the gap; the dialog is built without
    // buttons.
    CommonDialog* single = CommonDialog::CreateWaringDlg("T", "Text", "Careful", &one, nullptr, true);
    EXPECT_EQ(single->getLeftButton(), nullptr);
    EXPECT_EQ(single->getRightButton(), nullptr);
}

TEST_F(DialogTest, AnEmptyWarningDoesNotGrowTheTextBlock) {
    CommonDialog* plain = CommonDialog::Create(DataDef::DialogTitleNoClose, "T", "Text", 0, nullptr, nullptr);
    CommonDialog* empty = CommonDialog::CreateWaringDlg("T", "Text", "", nullptr, nullptr, false);
    CommonDialog* warned = CommonDialog::CreateWaringDlg("T", "Text", "Careful", nullptr, nullptr, false);
    // The dialog without a warning sets the base height. An empty warning must match it exactly,
    // so neither a label line nor its gap may be added; a real warning has to add more than 12.
    const float base = plain->getTextContainer()->getContentSize().height;
    EXPECT_GT(base, 0.f);
    EXPECT_FLOAT_EQ(empty->getTextContainer()->getContentSize().height, base);
    EXPECT_GT(warned->getTextContainer()->getContentSize().height, base + 12.f);
    EXPECT_EQ(warned->getWarningLabel()->getTag(), CommonDialog::kWarningTag);
    EXPECT_EQ(warned->getTextLabel()->getTag(), CommonDialog::kTextTag);
}

TEST_F(DialogTest, ADialogOverAWindowSwallowsTheWindowsTouches) {
    BaseWindow* window = BaseWindow::create(DataDef::bigNormalWindow, "W", true);
    ButtonNormal* underneath = ButtonNormal::create("body.png", engine::Size(60, 60));
    int hits = 0;
    underneath->addTouchEndedListener([&](engine::Ref*, TouchType) { ++hits; });
    underneath->setPosition(40, 40);  // bottom left of the big content, outside the dialog's panel
    window->addChildFromContent(underneath);
    window->addAtSceneCenter(false, true);
    // The point is worked out after the window has been placed, because centreOf() depends on
    // where the button ends up. It is kept for the second tap, so both taps hit the same spot.
    const Vec2 at = engine::test::Touches::centreOf(underneath);
    touches.tap(at);
    // This first hit proves that the point really reaches the button. Without it, the unchanged
    // count under the dialog would also pass for a spot that no touch could hit.
    ASSERT_EQ(hits, 1);
    frames().runFor(0.3);

    CommonDialog* d = show(CommonDialog::Create(DataDef::DialogTitleNoClose, "T", "Text", 0, nullptr, nullptr));
    touches.tap(at);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), d);  // no close button: a tap outside stays
    EXPECT_EQ(lock(), 0);
    WindowManager::getInstance()->closeAllWindow();
}

// --- toasts -------------------------------------------------------------------------------

class ToastTest : public WindowKitTest {
protected:
    ClewFont& toasts() { return *ClewFont::getInstance(); }
    // Index 0 is the oldest notice still shown; new ones are added at the end, so indexes shift
    // down when an old one is removed.
    engine::Node* notice(ssize_t i) { return toasts().getShownNotices().at(i); }
    /** Which bar style (1 to 3) a notice uses, told by its left cap's frame. */
    int styleOf(engine::Node* n) {
        // Returns 0 when the notice has no bar or the bar has no left cap, and -1 when the cap
        // matches none of the three styles. The frames are told apart by their rectangles, so the
        // three left caps must each have their own, and all three must be in the frame cache.
        auto* bar = dynamic_cast<JigsawSprite*>(n->getChildByName(ClewFont::kBarName));
        if (bar == nullptr || bar->getLeftSprite() == nullptr) return 0;
        const engine::Rect rect = bar->getLeftSprite()->getSpriteFrame()->getRect();
        for (int style = 1; style <= 3; ++style) {
            const std::string name = "toptips" + std::to_string(style) + "_left.png";
            if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)->getRect() == rect) return style;
        }
        return -1;
    }
    const engine::Color3B orange{242, 146, 40};
};

TEST_F(ToastTest, NoticesStackUpwardsNewestAtMidHeight) {
    for (const char* text : {"one", "two", "three"}) toasts().addClewFont(text, orange);
    ASSERT_EQ(toasts().getShownNotices().size(), 3);
    // The height of one notice serves for all, since the three texts take one line each. The
    // newest sits at 384 and each older one moves up by a height plus a gap of 12: a height of 40
    // would give 384, 436 and 488.
    const float h = notice(2)->getContentSize().height;
    EXPECT_FLOAT_EQ(notice(2)->getPositionY(), 384.f);
    EXPECT_FLOAT_EQ(notice(1)->getPositionY(), 384.f + h + 12.f);
    EXPECT_FLOAT_EQ(notice(0)->getPositionY(), 384.f + 2 * (h + 12.f));
    // 512 less half of the bar's width of 700 puts the notice at x = 162.
    EXPECT_FLOAT_EQ(notice(0)->getPositionX(), 512.f - 350.f);
    EXPECT_EQ(notice(0)->getParent(), scene);
    EXPECT_EQ(notice(0)->getLocalZOrder(), 9999999);
}

TEST_F(ToastTest, OneLineStylesAlternateAndMultiLineUsesTheThird) {
    toasts().addClewFont("one", orange);
    toasts().addClewFont("two", orange);
    // The run has no space to break at, yet it must still count as multi-line and take the third
    // style.
    toasts().addClewFont(std::string(200, 'w'), orange);  // far wider than 676
    toasts().addClewFont("four", orange);
    EXPECT_EQ(styleOf(notice(0)), 1);
    EXPECT_EQ(styleOf(notice(1)), 2);
    EXPECT_EQ(styleOf(notice(2)), 3);
    // The multi-line notice takes no turn in the alternation: after styles 1 and 2 the next
    // one-line notice gets 1 again. Had the third notice used up a turn, this would be 2.
    EXPECT_EQ(styleOf(notice(3)), 1);
}

TEST_F(ToastTest, LongTextWrapsInsideThePaddingAndTheBarGrows) {
    toasts().addClewFont("short", orange);
    toasts().addClewFont(std::string(100, 'a') + " " + std::string(10, 'b'), orange);
    auto* label = dynamic_cast<engine::Label*>(notice(1)->getChildByName(ClewFont::kTextName));
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getStringNumLines(), 1);
    // Line widths are in the label's own units, so they are scaled before the comparison. The
    // limit is the bar's 700 less 24 of padding, 676, with a little room for float rounding.
    for (float width : label->getLineWidths()) EXPECT_LE(width * label->getScaleX(), 700.f - 24.f + 0.01f);
    EXPECT_GT(notice(1)->getContentSize().height, notice(0)->getContentSize().height);
}

TEST_F(ToastTest, NoticeStaysThenFadesInOneSecondAndIsRemoved) {
    toasts().addClewFont("gone soon", orange, 2.f);
    engine::Node* n = notice(0);
    // The notice leaves the scene and the list at the end of its fade; the extra reference keeps
    // its opacity and parent readable until then and after.
    n->retain();
    frames().runFor(1.9);
    EXPECT_EQ(n->getOpacity(), 255);
    // This makes 2.5 s in all: 2 s of full display and half of the one-second fade, so about half
    // of 255 is left. The tolerance of 10 allows for the frame steps. The next 0.6 s reaches 3.1
    // s, past the end at 3 s.
    frames().runFor(0.6);
    EXPECT_NEAR(n->getOpacity(), 127, 10);
    frames().runFor(0.6);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_TRUE(toasts().getShownNotices().empty());
    n->release();
}

TEST_F(ToastTest, IconsArePicturesOfThirtyTwoOrBuiltIn) {
    toasts().addClewFontIcon("icon_gems.png", "with icon", orange);
    engine::Node* icon = notice(0)->getChildByName(ClewFont::kIconName);
    ASSERT_NE(icon, nullptr);
    // Width and height are checked with their own scales, so the picture has to fill 32 x 32 on
    // both axes.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), 32.f);
    EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScaleY(), 32.f);
    toasts().addClewFont("house", orange, 3.f, 17, ClewFontHouse);
    engine::Node* house = notice(1)->getChildByName(ClewFont::kIconName);
    ASSERT_NE(house, nullptr);
    // The built-in icon keeps its proportions: the smaller of 32/64 and 32/32 is 0.5, so it shows
    // as 32 x 16.
    EXPECT_FLOAT_EQ(house->getScale(), 0.5f);  // 64 x 32 fitted into 32
    EXPECT_EQ(ClewFont::createSceneFileNode("missing.ccbi"), nullptr);
}

TEST_F(ToastTest, SceneFileIconRunsTheSmallVariantWhenThereIsOne) {
    // The two scenes differ in the shine_small sequence alone, so a different running name can
    // come only from the choice of variant.
    fixtures().scene("res/ccbi/reward.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40]},
        "sequences": [{"name": "shine", "duration": 1}, {"name": "shine_small", "duration": 1}]})");
    fixtures().scene("res/ccbi/plain.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40]},
        "sequences": [{"name": "shine", "duration": 1}]})");
    // The argument holds the file and the sequence name, separated by a comma. The name with
    // _small added wins when the scene has it; otherwise the plain name runs.
    for (const auto& [file, expected] : {std::pair{"res/ccbi/reward.ccbi,shine", "shine_small"},
                                         std::pair{"res/ccbi/plain.ccbi,shine", "shine"}}) {
        engine::Node* node = ClewFont::createSceneFileNode(file);
        ASSERT_NE(node, nullptr) << file;
        // The scale is fixed at 0.4 for both files, which shows the 40 x 40 root at 16 x 16.
        EXPECT_FLOAT_EQ(node->getScale(), 0.4f);
        auto* manager = dynamic_cast<engine::AnimationManager*>(node->getUserObject());
        ASSERT_NE(manager, nullptr);
        // The sequence is read after the node has joined the scene and one frame has passed. It is
        // removed at the end of the pass so that the next file starts without it.
        scene->addChild(node);
        frames().step();
        EXPECT_EQ(manager->getRunningSequenceName(), expected) << file;
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace ui_test
