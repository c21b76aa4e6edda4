// LabelProgressLayer: the bar's parts, the counting and the icon's pulse, and its button-like touches.
#include "UI/LabelProgressLayer.h"

#include <algorithm>
#include <new>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/ProgressSprite.h"
#include "UI/TouchListener.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Layout and timing numbers (scaled unless noted).
constexpr float kIconSide = 48.f;
constexpr float kIconRight = 10.f;  // truncated to whole points
constexpr float kLabelLeft = 15.f;
constexpr float kEnlarge = 15.f;
constexpr float kFontSize = 17.f;
// From back to front: fill, icon, number. The number stays readable where the parts overlap.
constexpr int kBarZ = 1;
constexpr int kIconZ = 2;
constexpr int kLabelZ = 3;
constexpr float kPressScale = 0.95f;
constexpr float kPressTime = 0.03f;
constexpr float kReleaseTime = 0.1f;
constexpr float kPulseStep = 0.06f;
constexpr float kPulse[] = {1.1f, 1.09f, 0.92f, 0.9f, 1.1f, 0.9f, 1.1f, 0.9f, 1.1f, 0.9f};
const engine::Color3B kTextColour(51, 51, 51);
constexpr const char* kClick = "button_click";

} // namespace

LabelProgressLayer* LabelProgressLayer::createLabelWithTitle(const std::string& text, const std::string& iconFrame,
                                                             const engine::Color3B& color, const engine::Size& size) {
    auto* bar = new (std::nothrow) LabelProgressLayer();
    if (bar == nullptr) return nullptr;
    if (!bar->init() || !bar->initWithTitle(text, iconFrame, color, size)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool LabelProgressLayer::initWithTitle(const std::string& text, const std::string& iconFrame,
                                       const engine::Color3B& color, const engine::Size& size) {
    // Set first because setBodyText, called at the end, places the number from getContentSize.
    setContentSize(size);
    _bar = ProgressSprite::createProgressSprite(size, ProgressOriginLeft, color, false);
    if (_bar == nullptr) return false;
    // Moves the fill by half its size so that it is centred on this node's origin. isTouchInside
    // shifts its box by the same half size, and the two must stay in step.
    _bar->setPosition(-size.width / 2, -size.height / 2);
    addChild(_bar, kBarZ);
    _icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
    // A missing icon frame is not a failure: the bar works without it, and later uses of _icon
    // test for null.
    if (_icon != nullptr) {
        fitIcon();
        // Places the icon by its centre, hence the half side. With a width of 200 and unscaled
        // numbers, x is 100 - 10 - 24 = 66.
        _icon->setPosition(size.width / 2 - static_cast<float>(static_cast<int>(s(kIconRight))) - s(kIconSide) / 2, 0);
        addChild(_icon, kIconZ);
    }
    setBodyText(text);
    return true;
}

void LabelProgressLayer::fitIcon() {
    if (_icon != nullptr) ScaleFactor::setScaleNumber(_icon, s(kIconSide));
}

// --- number and fill --------------------------------------------------------------------

void LabelProgressLayer::setBodyText(const std::string& text) {
    if (text == _bodyText) return;
    _bodyText = text;
    // The empty text is already stored, so setting the previous text again afterwards is not taken
    // for an equal one.
    if (text.empty()) return;
    if (_numberLabel != nullptr) {
        _numberLabel->setString(text);
        return;
    }
    // The label is made at the first text that is not empty; later texts reuse it.
    _numberLabel = UiUtil::createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileName(), kFontSize,
                                            engine::Color3B::WHITE);
    _numberLabel->setColor(kTextColour);
    _numberLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _numberLabel->setPosition(s(kLabelLeft) - getContentSize().width / 2, 0);
    addChild(_numberLabel, kLabelZ);
}

// An equal count returns before the fill is touched, so after setMaxCount alone the caller has to
// call resetProgress to see the new proportion.
void LabelProgressLayer::setCurrentCount(int count) {
    if (count == _currentCount) return;
    _currentCount = count;
    resetProgress();
    setBodyText(UiUtil::IntToSting(count));
}

void LabelProgressLayer::resetProgress() {
    if (_bar == nullptr) return;
    if (_maxCount == 0) {
        _bar->setProgress(0);
        return;
    }
    // Divides as floats, since integer division would give 0 for every count below the maximum.
    // 150 of 100 gives 1.5 and is capped at 1.
    _bar->setProgress(std::min(static_cast<float>(_currentCount) / static_cast<float>(_maxCount), 1.f));
}

void LabelProgressLayer::setPrgressColor(const engine::Color3B& color) {
    if (_bar != nullptr) _bar->setPrgressColor(color);
}

// Sets the target and step, and update does the counting. From 0 to 100 the step is 100 / 31 = 3:
// 33 frames reach 99, and the next would give 102, so it lands on 100. From 0 to 20 the division
// gives 0, so the step becomes 1 and 20 frames are needed.
void LabelProgressLayer::resetCurrentCount(int target) {
    _targetCount = target;
    // In 64 bits: the difference of two ints can overflow an int.
    const long long diff = static_cast<long long>(target) - _currentCount;
    _step = static_cast<int>(diff / kCountFrames);
    if (_step == 0) _step = diff > 0 ? 1 : -1;
    if (_icon != nullptr) {
        _icon->stopAllActions();
        if (target != _currentCount) {
            engine::Vector<engine::FiniteTimeAction*> steps;
            // A pulse cut short by stopAllActions leaves the icon at some size in between; fitting
            // it first keeps the relative factors from building on that.
            steps.pushBack(engine::CallFunc::create([this] { fitIcon(); }));
            for (const float factor : kPulse) steps.pushBack(engine::ScaleBy::create(kPulseStep, factor));
            steps.pushBack(engine::CallFunc::create([this] { fitIcon(); }));
            _icon->runAction(engine::Sequence::create(steps));
        }
    }
    // A call during a running count carries on from the count shown, with the new step and a
    // single update registration.
    unscheduleUpdate();
    scheduleUpdate();
}

void LabelProgressLayer::update(float /*dt*/) {
    if (_currentCount == _targetCount) {
        unscheduleUpdate();
        return;
    }
    const long long next = static_cast<long long>(_currentCount) + _step;
    // The direction of the step decides which side of the target counts as too far, so counting
    // down also ends on the target.
    const bool passed = _step > 0 ? next > _targetCount : next < _targetCount;
    setCurrentCount(passed ? _targetCount : static_cast<int>(next));
    // setCurrentCount has just written the plain number; this replaces it in the same frame with
    // the getNumberSpace form.
    setBodyText(UiUtil::getNumberSpace(_currentCount));
}

// --- touches ----------------------------------------------------------------------------

void LabelProgressLayer::addTouchListener(const BaseButton::Listener& listener) {
    _tapListener = listener;
    _swallow = true;
}

// Compares in the parent's space, where the bounding box lies. A 200 x 60 bar at (300, 100) covers
// x 200 to 400 and y 70 to 130. The enlargement raises only the upper edge, as the origin is
// already fixed.
bool LabelProgressLayer::isTouchInside(const engine::Touch* touch) const {
    const engine::Node* parent = getParent();
    const engine::Vec2 p = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    engine::Rect r = getBoundingBox();
    r.origin.x -= r.size.width / 2;
    r.origin.y -= r.size.height / 2;
    if (_isEnlargeTouch) r.size.height += s(kEnlarge);
    return r.containsPoint(p);
}

void LabelProgressLayer::onEnter() {
    engine::Node::onEnter();
    // Any listener from an earlier entering goes first, so that one touch is not handled twice.
    dropTouchListener();
    _touchListener = engine::EventListenerTouchOneByOne::create();
    // The bar keeps its own reference, because _touchListener is used again in dropTouchListener.
    _touchListener->retain();
    _touchListener->setSwallowTouches(_swallow);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onBarTouchBegan(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onBarTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onBarTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                                  this);
}

void LabelProgressLayer::onExit() {
    dropTouchListener();
    touchLock() = 0;
    _holdsLock = false;
    engine::Node::onExit();
}

void LabelProgressLayer::dropTouchListener() { TouchListener::drop(_touchListener); }

bool LabelProgressLayer::onBarTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A bar inside a hidden display must not take the touch from what lies beneath it.
    if (!_touchEnabled || !isTouchInside(touch) || !isVisible() || !UiUtil::hasVisibleParents(this) || touchLock() == 1)
        return false;
    // Ends a release animation still running, which would otherwise work against the press. Both
    // animations scale to absolute values based on _normalScale, so quick taps do not shrink the
    // bar bit by bit.
    stopAllActions();
    if (_isanimation) runAction(engine::ScaleTo::create(kPressTime, _normalScale * kPressScale));
    touchLock() = 1;
    _holdsLock = true;
    return true;
}

void LabelProgressLayer::onBarTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (_isanimation) {
        runAction(engine::ScaleTo::create(kReleaseTime, _normalScale));
        PetSoundManager::getInstance()->playEffect(kClick);
    }
    // The lock is given back before the listener runs, so whatever the listener opens can take
    // touches at once.
    if (touchLock() == 1) touchLock() = 0;
    _holdsLock = false;
    if (_tapListener && isTouchInside(touch)) {
        retain();  // the listener may remove the bar
        // Called through a copy, so the function stays alive even if the listener sets another one
        // with addTouchListener.
        const BaseButton::Listener keep = _tapListener;
        keep(this, TouchReleased);
        release();
    }
}

void LabelProgressLayer::onBarTouchCancelled(engine::Touch* touch, engine::Event* event) { onBarTouchEnded(touch, event); }

LabelProgressLayer::~LabelProgressLayer() {
    // Only a bar that took the lock itself may free it here; otherwise destroying one bar would
    // end the press of another control.
    if (_holdsLock && touchLock() == 1) touchLock() = 0;
    dropTouchListener();
}
