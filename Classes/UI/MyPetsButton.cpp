// MyPetsButton: making the card, its new mark, and its press and release.
#include "UI/MyPetsButton.h"

#include "Foundation/ScaleFactor.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "UI/GreySprite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Touch.h"

namespace {
constexpr float kPressTime = 0.03f;
constexpr float kReleaseTime = 0.1f;
constexpr float kNewInset = 2.f;
constexpr float kNewSide = 16.f;
constexpr int kNewZ = 5;
}  // namespace

// init() runs first, and a false from it skips initWithTamebutton; either way finishButton gets
// the result together with the raw card.
MyPetsButton* MyPetsButton::creareButton(const std::string& picture, int element, TamePet variant) {
    auto* card = new MyPetsButton();
    return finishButton(card, card->init() && card->initWithTamebutton(picture, element, variant));
}

// The mark is owned by the card through addChild. When the frame cannot be made _newAir stays
// null, so a later call tries again.
void MyPetsButton::createNewAir() {
    if (_newAir != nullptr) return;
    _newAir = GreySprite::createWithSpriteFrameName(kNewFrame, false);
    if (_newAir == nullptr) return;
    ScaleFactor::setScaleNumber(_newAir, ScaleFactor::getIphoneIpadValue(kNewSide));
    const float inset = ScaleFactor::getIphoneIpadValue(kNewInset);
    _newAir->setPosition(getContentSize().width - inset, getContentSize().height - inset);
    addChild(_newAir, kNewZ);
}

void MyPetsButton::setAirState(bool shown) {
    if (_newAir != nullptr) _newAir->setVisible(shown);
}

bool MyPetsButton::airNodeVisble() const { return _newAir != nullptr && _newAir->isVisible(); }

bool MyPetsButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isTouchInside(touch) || !hasVisibleParents() || !isInsideScrollParent(touch)) return false;
    // A reference into the shared ScaleFactor instance, so lock = 1 below is seen by the other
    // users of touchLock. Refused presses return before that write and leave the lock as it was.
    int& lock = ScaleFactor::getInstance()->touchLock;
    if (lock == 1) return false;
    stopScaleActions();
    // ScaleTo takes an absolute scale, hence the factor _baseScale: a card at 0.5 shrinks to 0.475
    // and returns to 0.5.
    auto* down = engine::ScaleTo::create(kPressTime, _baseScale * pressScale);
    down->setTag(kPressScaleTag);
    runAction(down);
    lock = 1;
    return true;
}

void MyPetsButton::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void MyPetsButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    retain();  // the delegate may remove the card
    stopScaleActions();
    auto* up = engine::ScaleTo::create(kReleaseTime, _baseScale * releaseScale);
    up->setTag(kReleaseScaleTag);
    runAction(up);
    // A release outside still scales the card back and frees the lock, but reports nothing.
    if (isTouchInside(touch)) {
        if (delegate != nullptr) delegate->SavetagCallback(this);
        if (myAccount != nullptr) {
            playEffect();
            if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(getButtonType());
        }
    }
    // Freed before release(), which may destroy the card if the delegate removed it.
    releaseTouchLock();
    release();
}
