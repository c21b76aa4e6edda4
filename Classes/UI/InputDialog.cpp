// InputDialog: the three layouts, the rename item on the confirm button, and the keyboard move with its touch blocker.
#include "UI/InputDialog.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/TouchShield.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers (scaled unless noted).
constexpr float kTitleSize = 24.f;
const engine::Size kNameBox(320.f, 44.f);
const engine::Size kSayBox(464.f, 90.f);
constexpr float kBoxBelowTop = 71.f;
constexpr float kSayTitleBelowTop = 20.f;
constexpr float kSayBoxBelowTitle = 22.f;
constexpr int kBoxFontSize = 22;  // through getSystemSize
const engine::Size kButton(138.f, 47.f);
const engine::Size kSayButton(166.f, 64.f);
constexpr float kButtonGap = 11.5f;
constexpr float kNameButtonGap = 12.f;
constexpr float kButtonBottom = 12.f;
constexpr float kNoteAboveButton = 25.f;
constexpr float kPromptSize = 17.f;
constexpr float kBlockRemoveDelay = 0.1f;  // unscaled, seconds

const engine::Color3B kBoxText(51, 51, 51);
const engine::Color3B kPromptColour(102, 102, 102);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kMissing(255, 0, 0);
constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";
constexpr const char* kBoxFont = "Arial-BoldMT";
constexpr const char* kRenameItemKey = "GLOBAL_CHANGE_USER_NICKNAME_ITEM";

engine::EditBox* makeBox(const engine::Size& size, int maxLength) {
    engine::EditBox* box = engine::EditBox::create(size, UiUtil::getScale9SpriteForFrameName(kBoxFrame));
    box->setFont(kBoxFont, static_cast<float>(UiUtil::getSystemSize(kBoxFontSize)));
    box->setFontColor(kBoxText);
    box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    box->setMaxLength(maxLength);
    box->setTag(InputDialog::kEditBoxTag);
    return box;
}

} // namespace

InputDialog::InputDialog() : leftCaption(text("TXT_BASE_CANCEL")), rightCaption(text("TXT_BASE_OK")) {}

InputDialog::~InputDialog() {
    // A removal still pending dies with the dialog; the blocker must not outlive it.
    if (_blocker != nullptr) {
        if (_blocker->getParent() != nullptr) _blocker->removeFromParent();
        _blocker->release();
        _blocker = nullptr;
    }
}

InputDialog* InputDialog::Create(const std::string& title, const std::string& prompt, int kind) {
    auto* dialog = new (std::nothrow) InputDialog();
    if (dialog == nullptr) return nullptr;
    if (!dialog->init() || !dialog->initInput(title, prompt, kind)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

InputDialog* InputDialog::createSayDlg(int cost, const std::string& icon) {
    auto* dialog = new (std::nothrow) InputDialog();
    if (dialog == nullptr) return nullptr;
    if (!dialog->init() || !dialog->initSay(cost, icon)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool InputDialog::initInput(const std::string& title, const std::string& prompt, int kind) {
    if (!initWindow(DataDef::normalDialog, "", false) || content == nullptr) return false;
    const engine::Size c = content->getContentSize();
    engine::Label* titleLabel = UiUtil::createWithBMFont(title, kTitleSize, engine::Color3B::WHITE,
                                                         engine::TextHAlignment::CENTER);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    const float titleHeight = titleLabel->getContentSize().height * titleLabel->getScaleY();
    titleLabel->setPosition(c.width / 2, c.height - titleHeight / 2);
    content->addChild(titleLabel);

    const engine::Size boxSize(s(kNameBox.width), s(kNameBox.height));
    editBox = makeBox(boxSize, kNameMaxLength);
    editBox->setPosition(c.width / 2, c.height - s(kBoxBelowTop) - boxSize.height / 2);
    editBox->setDelegate(this);
    content->addChild(editBox);

    if (kind == kNickname) {
        InitChangeNameBtn();
    } else {
        InitTwoButton();
    }

    contentLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), prompt, kPromptSize,
                                             kPromptColour);
    contentLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const float boxBottom = editBox->getPositionY() - boxSize.height / 2;
    const float buttonTop = leftButton != nullptr
                                ? leftButton->getPositionY() + leftButton->getContentSize().height / 2
                                : 0.f;
    contentLabel->setPosition(c.width / 2, (boxBottom + buttonTop) / 2);
    content->addChild(contentLabel, 0, kPromptTag);
    return true;
}

void InputDialog::InitTwoButton() {
    const engine::Size size(s(kButton.width), s(kButton.height));
    const float cx = content->getContentSize().width / 2;
    const float y = s(kButtonBottom) + size.height / 2;
    leftButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, leftCaption, -1);
    rightButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kGreen, rightCaption, -1);
    leftButton->setPosition(cx - s(kButtonGap) - size.width / 2, y);
    rightButton->setPosition(cx + s(kButtonGap) + size.width / 2, y);
    content->addChild(leftButton);
    content->addChild(rightButton);
}

int InputDialog::renameItemId() {
    const std::string value = ScDataManager::getInstance()->getGlobalValueByKey(kRenameItemKey);
    // A missing global reads back as its own key.
    if (value.empty() || value == kRenameItemKey) return -1;
    return ScDataManager::getGlobalValueByKeyForInt(kRenameItemKey);
}

void InputDialog::InitChangeNameBtn() {
    const int itemId = renameItemId();
    const engine::Size size(s(kButton.width), s(kButton.height));
    const float cx = content->getContentSize().width / 2;
    const float y = s(kButtonBottom) + size.height / 2;
    leftButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, leftCaption, -1);
    leftButton->setPosition(cx - s(kNameButtonGap) - size.width / 2, y);
    content->addChild(leftButton);

    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    std::string icon;
    if (items != nullptr) {
        if (ZQItemInfo* row = items->getItemInfoForIiid(itemId)) icon = row->getIcon();
    }
    auto* confirm = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, kGreen, rightCaption, 1, icon);
    const ZQUserItem* owned = items != nullptr ? items->getUserItemForItemVector(itemId) : nullptr;
    if (owned == nullptr || owned->getValue() == 0) {
        confirm->setNumberColor(kMissing);
        confirm->setName(kNoItemName);
        confirm->setTag(itemId);
    }
    confirm->setPosition(cx + s(kNameButtonGap) + size.width / 2, y);
    content->addChild(confirm);
    rightButton = confirm;
}

bool InputDialog::initSay(int cost, const std::string& icon) {
    if (!initWindow(DataDef::normalDialog, "", true) || content == nullptr) return false;
    const engine::Size c = content->getContentSize();
    engine::Label* titleLabel = UiUtil::createWithBMFont(text("TXT_SAY_SOMETHING"), kTitleSize,
                                                         engine::Color3B::WHITE, engine::TextHAlignment::CENTER);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    titleLabel->setPosition(c.width / 2, c.height - s(kSayTitleBelowTop));
    content->addChild(titleLabel);
    const float titleHeight = titleLabel->getContentSize().height * titleLabel->getScaleY();

    editBox = makeBox(engine::Size(s(kSayBox.width), s(kSayBox.height)), kSayMaxLength);
    editBox->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    editBox->setPosition(c.width / 2, titleLabel->getPositionY() - titleHeight - s(kSayBoxBelowTitle));
    editBox->setDelegate(this);
    content->addChild(editBox);

    const bool priced = cost != 0 && !icon.empty();
    const engine::Size size(s(kSayButton.width), s(kSayButton.height));
    auto* ok = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_OK"),
                                             priced ? cost : 0, priced ? icon : std::string());
    ok->setPosition(c.width / 2, s(kButtonBottom) + size.height / 2);
    content->addChild(ok);
    leftButton = ok;

    contentLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                             text("TXT_SAY_SOMETHING_LENGTH_NOTE"), kPromptSize, kPromptColour);
    contentLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    contentLabel->setPosition(c.width / 2, ok->getPositionY() + size.height / 2 + s(kNoteAboveButton));
    content->addChild(contentLabel);
    return true;
}

// --- box --------------------------------------------------------------------------------

engine::EditBox* InputDialog::getpEditBox() {
    if (editBox == nullptr && content != nullptr) editBox = content->getChildByTag<engine::EditBox*>(kEditBoxTag);
    return editBox;
}

engine::Label* InputDialog::getContnetLabel() {
    if (contentLabel == nullptr && content != nullptr) contentLabel = content->getChildByTag<engine::Label*>(kPromptTag);
    return contentLabel;
}

void InputDialog::setInputVisible(bool visible) {
    if (engine::EditBox* box = getpEditBox()) box->setVisible(visible);
}

void InputDialog::setInputEdiBoxEnable(bool enable) {
    if (engine::EditBox* box = getpEditBox()) box->setEnabled(enable);
    editRegister();
}

void InputDialog::setMaxLength(int length) {
    if (engine::EditBox* box = getpEditBox()) box->setMaxLength(length);
}

int InputDialog::getInputMaxSize() {
    engine::EditBox* box = getpEditBox();
    return box != nullptr ? box->getMaxLength() : 0;
}

void InputDialog::setEditBoxShowStr(const std::string& value) {
    if (engine::EditBox* box = getpEditBox()) box->setText(value);
    inputText = value;
}

// --- editing ----------------------------------------------------------------------------

void InputDialog::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& value) { inputText = value; }

void InputDialog::editBoxReturn(engine::EditBox* box) {
    inputText = box->getText();
    isReturnPressed = true;
}

void InputDialog::editBoxEditingDidBegin(engine::EditBox* box) {
    const float k = box->getKeyboardHight();
    if (k > 0) {
        const engine::Size screen = engine::Director::getInstance()->getWinSize();
        setPosition(screen.width / 2, k + bgSize.height / 2);
    }
    addBlocker();
}

void InputDialog::addBlocker() {
    engine::Node* blocker = touch_shield::raise(kBlockerTag);
    if (blocker == nullptr) return;
    if (_blocker != nullptr) _blocker->release();
    blocker->retain();
    _blocker = blocker;
}

void InputDialog::editBoxEditingDidEnd(engine::EditBox* box) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    setPosition(screen.width / 2, screen.height / 2);
    box->setKeyboardHight(0);
    scheduleOnce(ENGINE_SEL_SCHEDULE(InputDialog::removeBlocker), kBlockRemoveDelay);
}

void InputDialog::removeBlocker(float /*dt*/) {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->removeChildByTag(kBlockerTag);
}
