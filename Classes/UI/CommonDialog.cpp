// CommonDialog: building the dialog kinds, its labels and buttons, the vertical layout, clicks and the countdown.
#include "UI/CommonDialog.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/ButtonType.h"
#include "UI/UiUtil.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/TitleNode.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"

namespace {

// The dialog's layout numbers, reference-screen units (scaled where used).
constexpr float kTitleFontSize = 24.f;
constexpr float kTitleTop = 20.f;
constexpr float kTextFontSize = 17.f;
constexpr float kLineMargin = 48.f;
const engine::Color3B kTextColor{51, 51, 51};
const engine::Color3B kWarningColor{173, 51, 51};
const engine::Color3B kThirdColor{61, 146, 173};
constexpr float kLineGap = 12.f;
constexpr float kWarningAfterText = 6.f;
constexpr float kTextBlockY = 162.f;
constexpr float kThreeLinesGap = 20.f;  // not scaled
constexpr float kTwoLinesGap = 12.f;    // not scaled
const engine::Size kButtonSize{166, 64};
constexpr float kButtonBottom = 12.f;
constexpr float kButtonHalfGap = 12.5f;
const engine::Color3B kCancelColor{90, 170, 197};
const engine::Color3B kOkColor{242, 146, 41};
// updataPayTime takes one off payTime at each call, so this period is what makes payTime a number
// of seconds.
constexpr float kCountdownPeriod = 1.0f;

/** The on-screen height of a label (LabelEx reports its own scaled size). */
float shownHeight(const engine::Node* label) {
    // A missing label counts as height 0, so the layout code can add up heights without testing
    // each label first.
    return label != nullptr ? label->getContentSize().height * label->getScaleY() : 0.f;
}

/** Wraps a label at an on-screen width, whatever its scale. */
void wrapAt(engine::Label* label, float shownWidth) {
    // The line width is set in the label's own units, before scaling: to wrap at 400 on screen
    // with a scale of 0.5 the label needs 800. The scale is read at this moment, so whatever
    // changes it must come earlier. A scale of 0 skips the division.
    const float scale = label->getScaleX();
    label->setMaxLineWidth(scale > 0 ? shownWidth / scale : shownWidth);
}

} // namespace

struct CommonDialogMaker : CommonDialog {
    // Hands back an object that is not initialised and still carries the reference from new. Each
    // creator must call init and then either release it or autorelease it.
    static CommonDialog* fresh() { return new CommonDialogMaker(); }
};

CommonDialog::~CommonDialog() {
    // The delegate is not owned and the buttons belong to the node tree, so the pointers are only
    // cleared, not released. Unscheduling ends a countdown that is still running.
    delegate = nullptr;
    leftButton = nullptr;
    rightButton = nullptr;
    unscheduleAllCallbacks();
}

// --- creators -------------------------------------------------------------------------

CommonDialog* CommonDialog::Create(DataDef::DialogType type, const std::string& title, const std::string& text,
                                   int buttonCount, ButtonType* left, ButtonType* right) {
    CommonDialog* dialog = CommonDialogMaker::fresh();
    bool ok = dialog->init();
    if (ok) {
        switch (type) {
        case DataDef::DialogTitleAndClose:
            // The order of these three calls matters. makeTextContainer does nothing while content
            // is null, and the text makers do nothing without the container, so moving a step up
            // would give a dialog without its text. The other cases follow the same order.
            dialog->initWindow(DataDef::normalDialog, title.c_str(), true);
            dialog->makeTextContainer();
            dialog->InitHaveTitle(text, buttonCount, left, right);
            break;
        case DataDef::DialogTitleNoClose:
            dialog->initWindow(DataDef::normalDialog, title.c_str(), false);
            dialog->makeTextContainer();
            dialog->InitHaveTitle(text, buttonCount, left, right);
            break;
        case DataDef::DialogNoTitleWithClose:
            // The window gets an empty title because the title is drawn as a label inside the
            // content by InitNoTitleHaveBtn.
            dialog->initWindow(DataDef::normalDialog, "", true);
            dialog->makeTextContainer();
            dialog->InitNoTitleHaveBtn(title, text, buttonCount, left, right);
            break;
        // Takes every type not named above, so an unknown value gives a dialog with no title bar
        // and no close button.
        default:
            dialog->initWindow(DataDef::normalDialog, "", false);
            dialog->makeTextContainer();
            dialog->InitNoTitleNoClsBtn(title, text, buttonCount, left, right);
            break;
        }
        // Runs after all labels exist, since the block's height is worked out from theirs.
        dialog->setPostionNode();
    }
    if (!ok) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

CommonDialog* CommonDialog::CreateWaringDlg(const std::string& title, const std::string& text,
                                            const std::string& warning, ButtonType* left, ButtonType* right,
                                            bool systemFont) {
    CommonDialog* dialog = CommonDialogMaker::fresh();
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->initWindow(DataDef::normalDialog, "", false);
    // The title hangs on content, not on the text container, so it may be made before the
    // container and does not move with the text block.
    dialog->__InitTitleLabel(title);
    dialog->makeTextContainer();
    if (systemFont) {
        dialog->__InitShowTextWithSystemLabel(text);
    } else {
        dialog->__InitShowTextLabel(text);
    }
    // Must follow the text label: the warning is placed below it and uses its height.
    dialog->__InitWarningLabel(warning);
    if (left != nullptr && right != nullptr) {
        dialog->InitButton(2, left, right);
    } else if (left == nullptr && right == nullptr) {
        // These descriptions may be locals because InitButton reads them only while it runs; the
        // click listener captures nothing but the dialog. Cancel is passed as the left one, so it
        // answers to leftBtnCallBack and OK to rightBtnCallBack.
        ButtonType cancel;
        cancel.buttonColor = kCancelColor;
        cancel.caption = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_CANCEL");
        ButtonType confirm;
        confirm.buttonColor = kOkColor;
        confirm.caption = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_OK");
        dialog->InitButton(2, &cancel, &confirm);
    }
    dialog->setPostionNode();
    dialog->autorelease();
    return dialog;
}

CommonDialog* CommonDialog::CreateWaringDlg(const std::string& title, const std::string& text,
                                            const std::string& warning, const std::string& third, ButtonType* left,
                                            ButtonType* right) {
    CommonDialog* dialog = CommonDialogMaker::fresh();
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->initWindow(DataDef::normalDialog, "", false);
    dialog->__InitTitleLabel(title);
    dialog->makeTextContainer();
    dialog->__InitShowTextLabel(text);
    dialog->__InitWarningLabel(warning);
    // Comes after the warning because its place is worked out from the heights of both lines
    // above.
    dialog->__InitLabel03(third);
    // Unlike the other overload, this one has no cancel and OK pair to fall back on, so the opener
    // must bring both descriptions or close the dialog some other way.
    if (left != nullptr && right != nullptr) dialog->InitButton(2, left, right);
    dialog->setPostionNode();
    dialog->autorelease();
    return dialog;
}

void CommonDialog::makeTextContainer() {
    // A second call keeps the container already made, together with the labels in it.
    if (textContainer != nullptr || content == nullptr) return;
    textContainer = engine::Node::create();
    // The container is placed by the middle of its left edge. That edge is put on the content's
    // centre line, so a label at x 0 with a centred anchor is centred in the dialog whatever the
    // container's width, and a taller block grows equally up and down.
    textContainer->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    textContainer->ignoreAnchorPointForPosition(false);
    content->addChild(textContainer);
}

void CommonDialog::InitHaveTitle(const std::string& text, int count, ButtonType* left, ButtonType* right) {
    __InitShowTextLabel(text);
    // Only the left description is asked for a countdown, and 0 or less starts none. The button's
    // caption stays as given until updataPayTime first runs.
    if (left != nullptr && left->countdown > 0) {
        payTime = left->countdown;
        schedule(ENGINE_SEL_SCHEDULE(CommonDialog::updataPayTime), kCountdownPeriod);
    }
    InitButton(count, left, right);
}

void CommonDialog::InitNoTitleHaveBtn(const std::string& title, const std::string& text, int count, ButtonType* left,
                                      ButtonType* right) {
    // The title becomes a label here, as the window's own title is empty. This path starts no
    // countdown; InitHaveTitle does that.
    __InitTitleLabel(title);
    __InitShowTextLabel(text);
    InitButton(count, left, right);
}

void CommonDialog::InitNoTitleNoClsBtn(const std::string& title, const std::string& text, int count,
                                       ButtonType* left, ButtonType* right) {
    // Same content as the kind with a close button; the difference is made by the last argument of
    // initWindow in Create.
    InitNoTitleHaveBtn(title, text, count, left, right);
}

// --- labels ---------------------------------------------------------------------------

void CommonDialog::__InitTitleLabel(const std::string& title) {
    if (content == nullptr) return;
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), title,
                                               engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    if (label == nullptr) return;
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::BOTTOM);
    // Anchored at the top edge, so the title's top stays 20 units below the content's top and a
    // title of several lines grows downwards.
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    label->setFontSize(kTitleFontSize);
    label->setColor(engine::Color3B::WHITE);
    const engine::Size c = content->getContentSize();
    label->setPosition(c.width / 2, c.height - s(kTitleTop));
    content->addChild(label);
    titleLabel = label;
}

void CommonDialog::__InitShowTextLabel(const std::string& text) {
    if (content == nullptr || textContainer == nullptr) return;
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text,
                                               engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    if (label == nullptr) return;
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    label->setFontSize(kTextFontSize);
    // The margin is the total for both sides: a content width of 400 leaves lines of up to 352 at
    // a screen scale of 1, with 24 free on each side. Wrapping follows the font size because
    // wrapAt reads the label's scale.
    wrapAt(label, content->getContentSize().width - s(kLineMargin));
    label->setColor(kTextColor);
    textContainer->addChild(label, 0, kTextTag);
    // The container takes the text's size as its start; the warning and the third line then add to
    // its height. The wrap must be set before this, since it decides how many lines are counted.
    textContainer->setContentSize(label->getContentSize());
    label->setPosition(0, textContainer->getContentSize().height);
    textLabel = label;
}

void CommonDialog::__InitShowTextWithSystemLabel(const std::string& text) {
    if (content == nullptr || textContainer == nullptr) return;
    engine::Label* label = UiUtil::createTTF(text, static_cast<float>(UiUtil::getSystemSize(17)),
                                             engine::Color3B::WHITE, engine::Size::ZERO, engine::TextHAlignment::CENTER,
                                             engine::TextVAlignment::CENTER);
    if (label == nullptr) return;
    label->setColor(kTextColor);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    wrapAt(label, content->getContentSize().width - s(kLineMargin));
    textContainer->addChild(label, 0, kTextTag);
    // The scale is multiplied in for this plain label, so that the container holds the size seen
    // on screen and not the size before scaling.
    textContainer->setContentSize(engine::Size(label->getContentSize().width * label->getScaleX(), shownHeight(label)));
    label->setPosition(0, textContainer->getContentSize().height);
    textLabel = label;
}

void CommonDialog::__InitWarningLabel(const std::string& warning) {
    if (content == nullptr || textContainer == nullptr) return;
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), warning,
                                               engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    if (label == nullptr) return;
    label->setFontSize(kTextFontSize);
    label->setColor(kWarningColor);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    wrapAt(label, content->getContentSize().width - s(kLineMargin));
    textContainer->addChild(label, 0, kWarningTag);
    warningLabel = label;
    const float h = label->getContentSize().height;
    // An empty warning has practically no height and adds neither height nor gap, but the label
    // still exists and warningLabel is set.
    if (h > 1) {
        const engine::Size grown = textContainer->getContentSize() + engine::Size(0, h + s(kLineGap));
        textContainer->setContentSize(grown);
        // With a text of 40, a warning of 20 and a gap of 12, the container grows from 40 to 72
        // and the warning's top lands at 72 - 40 - 12 = 20, so it ends at the bottom edge. The
        // place is provisional: setPostionNode sets it again in every creator.
        label->setPosition(0, grown.height - shownHeight(textLabel) - s(kLineGap));
    }
}

void CommonDialog::__InitLabel03(const std::string& third) {
    if (content == nullptr || textContainer == nullptr) return;
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), third,
                                               engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    if (label == nullptr) return;
    label->setFontSize(kTextFontSize);
    label->setColor(kThirdColor);
    // Anchored at its bottom edge, unlike the text and the warning, because setPostionNode finally
    // stands this line on the container's floor.
    label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    wrapAt(label, content->getContentSize().width - s(kLineMargin));
    textContainer->addChild(label);
    thirdLabel = label;
    const float h = label->getContentSize().height;
    if (h > 1) {
        const engine::Size grown = textContainer->getContentSize() + engine::Size(0, h + s(kLineGap));
        textContainer->setContentSize(grown);
        const float warningH = warningLabel != nullptr ? warningLabel->getContentSize().height : 0.f;
        label->setPosition(0, grown.height - warningH - shownHeight(textLabel) - 2 * s(kLineGap));
    }
}

void CommonDialog::setPostionNode() {
    if (content == nullptr || textContainer == nullptr) return;
    const float text = shownHeight(textLabel);
    float d = text;
    if (textLabel != nullptr && warningLabel != nullptr) {
        const float warning = warningLabel->getContentSize().height;
        if (thirdLabel != nullptr) {
            d = text + warning + thirdLabel->getContentSize().height + kThreeLinesGap;
        } else if (warning > 1) {
            d = text + warning + kTwoLinesGap;
        }
    }
    const engine::Size c = content->getContentSize();
    textContainer->setPosition(c.width / 2, s(kTextBlockY));
    // The height is cut down to a whole number, so 72.6 becomes 72; the width is kept. The top is
    // read only afterwards, because the labels must hang from the new height.
    textContainer->setContentSize(engine::Size(textContainer->getContentSize().width, static_cast<float>(static_cast<int>(d))));
    const float top = textContainer->getContentSize().height;
    if (textLabel != nullptr) textLabel->setPosition(0, top);
    if (warningLabel != nullptr && thirdLabel != nullptr) {
        // In the example of 97, at a screen scale of 1, the warning's top is at 97 - 40 - 6 = 51
        // and its bottom at 31. The third line fills 0 to 17, which leaves 14 between them:
        // together with the 6 above, that is the gap of 20.
        warningLabel->setPosition(0, top - text - s(kWarningAfterText));
        thirdLabel->setPosition(0, 0);
    } else if (warningLabel != nullptr) {
        // The warning was anchored at its top when made. Here it is the last line, so it is turned
        // to stand on the bottom edge, and the gap in the block's height falls between it and the
        // text.
        warningLabel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        warningLabel->setPosition(0, 0);
    }
}

// --- buttons --------------------------------------------------------------------------

BaseButton* CommonDialog::createBtnByType(const ButtonType* type) {
    if (type == nullptr) return nullptr;
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kButtonSize);
    const auto shape = DataDef::ButtonShapeRevTrape;
    BaseButton* button = nullptr;
    switch (type->kind) {
    case 0:
        button = ButtonNormal::create(shape, size, type->buttonColor, type->caption, -1);
        break;
    // This kind makes the button class updataPayTime looks for, so a left button of this kind has
    // its caption replaced by the price during a countdown.
    case 1:
        button = ButtonWithResCenter::create(shape, size, type->buttonColor, type->caption, type->iconName);
        break;
    case 2:
        button = ButtonWithResTopright::create(shape, size, type->buttonColor, type->caption, type->number,
                                               type->iconName);
        break;
    // An unknown kind gives no button, which InitButton passes on as false.
    default:
        return nullptr;
    }
    if (button != nullptr) button->setTextColor(type->captionColor);
    return button;
}

bool CommonDialog::InitButton(int count, ButtonType* left, ButtonType* right) {
    if (content == nullptr) return false;
    const engine::Size c = content->getContentSize();
    // Captures the dialog as a plain pointer without retaining it, so the buttons do not keep
    // their own dialog alive.
    auto listener = [this](engine::Ref* sender, TouchType type) { btnCallBackFunction(sender, type); };
    if (count == 0) return true;
    if (count == 1) {
        if (left == nullptr) return false;
        BaseButton* button = createBtnByType(left);
        if (button == nullptr) return false;
        button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // The middle is half a height above the bottom margin: for a height of 64 that is 12 + 32
        // = 44 at a screen scale of 1.
        button->setPosition(c.width / 2, s(kButtonBottom) + button->getContentSize().height / 2);
        // A single button takes the left name, so its clicks reach leftBtnCallBack even though it
        // stands in the centre.
        button->setName(kLeftName);
        button->addTouchEndedListener(listener);
        content->addChild(button);
        leftButton = button;
        return true;
    }
    if (count != 2 || left == nullptr || right == nullptr) return false;
    BaseButton* l = createBtnByType(left);
    BaseButton* r = createBtnByType(right);
    // Both buttons are built before either is added, so a failure on one side leaves no half pair
    // in the dialog.
    if (l == nullptr || r == nullptr) return false;
    const float w = l->getContentSize().width;
    const float h = l->getContentSize().height;
    l->setName(kLeftName);
    r->setName(kRightName);
    // The left button's size serves both sides, as createBtnByType asks for the same size each
    // time. For a content width of 400 and a button width of 166 the middles are at 104.5 and
    // 295.5, so the inner edges lie 12.5 either side of the centre, 25 apart.
    l->setPosition(c.width / 2 - s(kButtonHalfGap) - w / 2, s(kButtonBottom) + h / 2);
    r->setPosition(c.width / 2 + s(kButtonHalfGap) + w / 2, s(kButtonBottom) + h / 2);
    l->addTouchEndedListener(listener);
    r->addTouchEndedListener(listener);
    content->addChild(l);
    content->addChild(r);
    leftButton = l;
    rightButton = r;
    return true;
}

// --- clicks and countdown -------------------------------------------------------------

void CommonDialog::btnCallBackFunction(engine::Ref* sender, TouchType type) {
    if (type != TouchReleased || !isMoveOver) return;
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (button == nullptr) return;
    // A handler may close the dialog, which could free it and the button while the later handlers
    // still have to run. The extra references keep both alive until the end.
    retain();
    button->retain();
    // Copied once before any handler runs, so the choice of callback does not change if a handler
    // renames the button.
    const std::string name = button->getName();
    if (delegate != nullptr) delegate->DialogBtnClick(this, button, TouchReleased);
    if (name == kLeftName && leftBtnCallBack) leftBtnCallBack(name, button, TouchReleased);
    if (name == kRightName && rightBtnCallBack) rightBtnCallBack(name, button, TouchReleased);
    if (btnCallBack) btnCallBack(name, button, TouchReleased);
    button->release();
    // This may drop the last reference and delete the dialog, so nothing may touch a member after
    // it.
    release();
}

void CommonDialog::updataPayTime(float /*dt*/) {
    // A free button keeps its caption but still goes with the time it would have paid for.
    if (auto* priced = dynamic_cast<ButtonWithResCenter*>(leftButton)) {
        // The price is for the time before this call takes its second off. A payTime of 3 shows
        // the prices for 3, 2 and 1, and the third call then closes the dialog. A null left button
        // simply fails the cast.
        priced->setText(UiUtil::IntToSting(UiUtil::getGemsForTime(payTime)));
    }
    --payTime;
    if (payTime < 1) {
        // The timer is ended before the window goes, and the removal stays last because it may
        // free the dialog. Running out of time calls neither the delegate nor a button callback,
        // so an opener that waits for a click hears nothing from here.
        unschedule(ENGINE_SEL_SCHEDULE(CommonDialog::updataPayTime));
        removeWindowFromParent();
    }
}
