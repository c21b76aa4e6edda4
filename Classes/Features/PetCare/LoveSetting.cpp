// LoveSetting: laying the window out, choosing yes or no and sending the choice.
#include "Features/PetCare/LoveSetting.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "engine/scene/Layer.h"

namespace {

// Layout of the window, in reference units.
constexpr float kTipsInset = 12;
constexpr float kTipsDrop = 82;
constexpr float kTipsFontSize = 17;
constexpr float kChoiceGap = 12;   // between the centre and each choice button
constexpr float kChoiceDrop = 20;  // below the tips
constexpr float kOkRise = 10;
constexpr float kInfoInset = 12;
const engine::Size kInfoSize(44, 40);
const engine::Size kInfoIconSize(28, 28);
const engine::Color3B kChosenColor(126, 210, 34);
const engine::Color3B kNormalColor(90, 170, 197);

}  // namespace

// Releasing on failure runs the destructor, which copes with a window that never took a pet.
LoveSetting* LoveSetting::createSetting(ZQMyPetBreedInfo* pet) {
    auto* window = new LoveSetting();
    if (!window->init() || !window->initWithsetting(pet)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Gives back the reference taken in initWithsetting(); the pet is still null if set-up failed
// before that point.
LoveSetting::~LoveSetting() {
    if (_pet != nullptr) _pet->release();
}

// A button that is returned is already in the window's content but not yet placed; the caller sets
// its position and listener, and must allow for null.
ButtonNormal* LoveSetting::makeButton(const std::string& key, const engine::Size& size, const engine::Color3B& colour) {
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, colour, text(key), -1);
    if (button != nullptr) getContent()->addChild(button);
    return button;
}

bool LoveSetting::initWithsetting(ZQMyPetBreedInfo* pet) {
    // The pet is tested first, so a null pet fails before any window is set up.
    if (pet == nullptr || !initWindow(DataDef::normalDialog, text("TXT_LOVE_SETTING").c_str())) return false;
    if (getContent() == nullptr) return false;
    setName(kName);
    _pet = pet;
    // Keeps the pet alive while the window is open, since touchOK() still reads and changes it.
    _pet->retain();
    // Any value other than 0 counts as yes.
    _choice = pet->getBelove() != 0;
    const engine::Size area = getContent()->getContentSize();

    LabelEx* tips = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                              text("TXT_LOVE_SETTING_TIPS"), s(kTipsFontSize), engine::Color3B::WHITE);
    // First the centre line of the tips, then, once the label exists, its lower edge. Without the
    // label the choice buttons are measured from the centre line instead.
    float below = area.height - s(kTipsDrop);
    if (tips != nullptr) {
        tips->setAlignment(engine::TextHAlignment::CENTER);
        tips->setMaxLineWidth(area.width - s(kTipsInset));
        tips->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tips->setPosition(area.width / 2, below);
        getContent()->addChild(tips);
        // Half the displayed height, because the label is anchored at its middle. A label 40 high
        // has its centre 82 below the top and its lower edge at 102.
        below -= tips->getContentSize().height * tips->getScaleY() / 2;
    }

    const engine::Size choiceSize = ScDataManager::getInstance()->getButtonSize_138X47();
    // Continuing that example, the buttons' top edge is at 122, so a button 48 high has its centre
    // 146 below the top.
    const float choiceY = below - s(kChoiceDrop) - choiceSize.height / 2;
    _yes = makeButton("TXT_BASE_YES", choiceSize, _choice ? kChosenColor : kNormalColor);
    _no = makeButton("TXT_BASE_NO", choiceSize, _choice ? kNormalColor : kChosenColor);
    for (ButtonNormal* button : {_yes, _no}) {
        if (button == nullptr) continue;
        const float side = button == _yes ? -1.f : 1.f;
        // Yes goes left and no goes right. Each inner edge is 12 units from the centre, leaving 24
        // between the two.
        button->setPosition(area.width / 2 + side * (s(kChoiceGap) + choiceSize.width / 2), choiceY);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { exchangeColor(sender); });
    }

    const engine::Size okSize = ScDataManager::getInstance()->getButtonSize_166X64();
    _ok = makeButton("TXT_BASE_OK", okSize, kNormalColor);
    if (_ok != nullptr) {
        _ok->setPosition(area.width / 2, s(kOkRise) + okSize.height / 2);
        _ok->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchOK(sender); });
    }

    ButtonNormal* info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", ScaleFactor::getIphoneIpadSize(kInfoSize),
                                                           kNormalColor, "icon_info.png", true);
    if (info != nullptr) {
        info->setIconSize(ScaleFactor::getIphoneIpadSize(kInfoIconSize));
        info->setSwallowTouchbutton(true);
        info->setPosition(area.width - s(kInfoInset) - info->getContentSize().width / 2,
                          area.height - s(kInfoInset) - info->getContentSize().height / 2);
        getContent()->addChild(info);
    }
    return true;
}

// Recolours both buttons so that just the pressed one looks chosen. The choice stays in the window
// until OK is pressed; the pet itself is not touched here.
void LoveSetting::exchangeColor(engine::Ref* sender) {
    for (ButtonNormal* button : {_yes, _no}) {
        if (button != nullptr) button->setColor(button == sender ? kChosenColor : kNormalColor);
    }
    // Anything but the no button counts as yes.
    _choice = sender != _no;
}

// Sends the choice and updates the local pet at once, without waiting for an answer. The request
// goes out even when the choice is the same as before.
void LoveSetting::touchOK(engine::Ref* /*sender*/) {
    OperationSceneServerLogic::requestUserPetLoveState(_pet->getUpid(), _choice ? 1 : 0);
    _pet->setBelove(_choice ? 1 : 0);
    // Must stay last: removal can drop the window's last reference, and with it the window and its
    // hold on the pet, so no member may be used afterwards.
    removeWindowFromParent();
}
