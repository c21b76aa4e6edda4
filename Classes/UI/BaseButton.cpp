// BaseButton: bodies, colour, the touch phases with the lock, long press, debounce, sound and tutorial reports.
#include "UI/BaseButton.h"

#include <cmath>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "UI/ArrowsSprite.h"
#include "UI/BaseWindow.h"
#include "UI/GreySprite.h"
#include "UI/ScrollViewPet.h"
#include "UI/TouchListener.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace {

// Layout and timing numbers of the press handling.
constexpr float kPressScale = 0.9f;
constexpr float kPressScaleTime = 0.03f;
constexpr float kReleaseScaleTime = 0.1f;
constexpr float kMoveReportDistance = 20.f;  // scaled
constexpr float kClickTolerance = 40.f;      // unscaled, on purpose
constexpr size_t kMinIconName = 2;

// Rows are indexed by the DataDef::ButtonShape value 0 to 2, columns by left, centre and right
// part. A new shape needs a row here and a wider range check in initButton, which otherwise draws
// it as row 0.
const char* const kShapeFrames[3][3] = {
    {"button_style_revtrape_left.png", "button_style_revtrape_center.png", "button_style_revtrape_right.png"},
    {"button_style_paralle_left.png", "button_style_paralle_center.png", "button_style_paralle_right.png"},
    {"button_style_trape_left.png", "button_style_trape_center.png", "button_style_trape_right.png"},
};

} // namespace

// The new button starts with one reference, which goes to the autorelease pool on success and is
// given up at once on failure. The caller has to add the button to a parent or retain it to keep
// it.
BaseButton* BaseButton::create() {
    auto* button = new BaseButton();
    if (button->init()) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

BaseButtonLoader* BaseButtonLoader::loader() {
    auto* l = new BaseButtonLoader();
    l->autorelease();
    return l;
}

BaseButton::~BaseButton() {
    if (touchLock() == 1) touchLock() = 0;
    unscheduleAllCallbacks();
    dropTouchListener();
}

// --- bodies ---------------------------------------------------------------------------

bool BaseButton::initButton(DataDef::ButtonShape shape, const engine::Size& size) {
    // The body kind tells setColor which sprites to colour: 2 for the three shape parts, 1 for the
    // single sprite, 0 for a bare button. Sprites of an earlier body are not removed, so set up
    // one body per button.
    _bodyKind = 2;
    setContentSize(size);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    const int row = (shape >= 0 && shape <= 2) ? static_cast<int>(shape) : 0;
    _shapeLeft = engine::Sprite::createWithSpriteFrameName(kShapeFrames[row][0]);
    _shapeCenter = engine::Sprite::createWithSpriteFrameName(kShapeFrames[row][1]);
    _shapeRight = engine::Sprite::createWithSpriteFrameName(kShapeFrames[row][2]);
    // All three are scaled by the left frame's factors so that they overlay one another.
    float sx = 1.f;
    float sy = 1.f;
    if (_shapeLeft != nullptr) {
        const engine::Size frame = _shapeLeft->getContentSize();
        // A frame that is missing or has a zero side leaves the factor at 1, which also avoids a
        // division by zero. With a 100 x 40 left frame and a size of 200 x 60, all parts get the
        // factors 2 and 1.5.
        if (frame.width > 0) sx = size.width / frame.width;
        if (frame.height > 0) sy = size.height / frame.height;
    }
    for (engine::Sprite* part : {_shapeLeft, _shapeCenter, _shapeRight}) {
        if (part == nullptr) continue;
        part->setPosition(size.width / 2, size.height / 2);
        part->setScale(sx, sy);
        addChild(part);
    }
    return true;
}

bool BaseButton::initButton(const std::string& frame, const engine::Size& size) {
    _bodyKind = 1;
    setContentSize(size);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    if (!frame.empty()) {
        _mainSprite = GreySprite::createWithSpriteFrameName(frame, false);
        if (_mainSprite != nullptr) {
            ScaleFactor::setScaleNumber(_mainSprite, size.width, size.height);
            _mainSprite->setPosition(size.width / 2, size.height / 2);
            addChild(_mainSprite);
        }
    }
    return true;
}

bool BaseButton::initButton(const std::string& frame, const engine::Size& size, const engine::Color3B& color,
                            const std::string& icon, bool touchAnimation, bool tint) {
    initButton(frame, size);
    _touchAnimation = touchAnimation;
    if (icon.size() > kMinIconName) {
        _iconSprite = GreySprite::createWithSpriteFrameName(icon, false);
        if (_iconSprite != nullptr) {
            _iconSprite->setCascadeOpacityEnabled(true);
            _iconSprite->setPosition(size.width / 2, size.height / 2);
            ScaleFactor::setScaleNumber(_iconSprite, size.width, size.height);
            addChild(_iconSprite);
        }
    }
    _initColor = color;
    _isTintBody = tint;
    // Black stands for "no tint" here: the sprite keeps its own colours although black is still
    // stored as the initial colour. Colour cascading is switched on only together with a real
    // tint.
    if (_mainSprite != nullptr && tint && !(color == engine::Color3B::BLACK)) {
        _mainSprite->setColor(color);
        setCascadeColorEnabled(true);
    }
    return true;
}

// --- look -----------------------------------------------------------------------------

void BaseButton::setColor(const engine::Color3B& color) {
    // Skipping the grey keeps the former colour in _initColor, so a greyed button can be given its
    // own colour back through getInitColor.
    if (!(color == kGreyColor)) _initColor = color;
    Node::setColor(color);
    if (_bodyKind == 2) {
        for (engine::Sprite* part : {_shapeLeft, _shapeCenter, _shapeRight}) {
            if (part != nullptr) part->setColor(color);
        }
    } else if (_mainSprite != nullptr) {
        _mainSprite->setColor(color);
    }
}

void BaseButton::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (_iconSprite != nullptr) _iconSprite->setOpacity(opacity);
}

void BaseButton::setTextColor(const engine::Color3B& /*color*/) {}

void BaseButton::setMainSpChange(bool grey) {
    if (_mainSprite != nullptr) _mainSprite->setGray(grey);
}

void BaseButton::setIconName(const std::string& frame) {
    if (_iconSprite == nullptr) return;
    // An unknown frame name is refused before the sprite is touched, so the icon keeps its present
    // picture.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) return;
    _iconSprite->setSpriteFrame(frame);
}

void BaseButton::setIconSize(const engine::Size& size) {
    if (_iconSprite != nullptr) ScaleFactor::setScaleNumber(_iconSprite, size.width, size.height);
}

void BaseButton::setIconPoint(const engine::Vec2& point) {
    if (_iconSprite != nullptr) _iconSprite->setPosition(point);
}

void BaseButton::setFlippedX(bool flipped) {
    if (_mainSprite != nullptr) _mainSprite->setFlippedX(flipped);
}

// --- scene life -----------------------------------------------------------------------

void BaseButton::onEnter() {
    Node::onEnter();
    // Dropping first keeps a single registration per button, even if a listener is still held from
    // before.
    dropTouchListener();
    _touchListener = TouchListener::listen(this, _swallowTouch, &BaseButton::onTouchBegan, &BaseButton::onTouchMoved,
                                           &BaseButton::onTouchEnded, &BaseButton::onTouchCancelled);
    _touchListener->retain();
    // The scale is sampled on entry and is the base for both press animations. Entering at 1.2
    // gives 1.08 while pressed and 1.2 after release; a scale set to 1.5 later, while on the
    // scene, would go back to 1.2 after the next press.
    _baseScale = getScale();
}

void BaseButton::onExit() {
    dropTouchListener();
    // A pressed button taken off the scene never sees its release; the lock must not stay.
    touchLock() = 0;
    unschedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack));
    Node::onExit();
}

void BaseButton::dropTouchListener() { TouchListener::drop(_touchListener); }

// --- touch tests ----------------------------------------------------------------------

bool BaseButton::isTouchInside(const engine::Touch* touch) const {
    const Node* parent = getParent();
    const engine::Vec2 p = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    engine::Rect box = getBoundingBox();
    // Doubles the box around its centre: an x origin of 100 with width 60 becomes 70 with width
    // 120, so the area grows by 30 on either side.
    if (_isScaleTouchTwo) {
        box.origin.x -= box.size.width / 2;
        box.origin.y -= box.size.height / 2;
        box.size.width *= 2;
        box.size.height *= 2;
    }
    return box.containsPoint(p);
}

bool BaseButton::hasVisibleParents() const {
    // The walk starts at the parent, so the button's own flag is not covered; onTouchBegan tests
    // that separately. It is needed because a node's own flag says nothing about a hidden
    // ancestor.
    for (const Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool BaseButton::isTouchNoMoved(const engine::Vec2& worldPoint) const {
    // Each axis is tested by itself, so the tolerance is a square: a shift of (40, 40) still
    // passes, while (41, 0) does not.
    return std::fabs(worldPoint.x - _touchBeganPoint.x) <= kClickTolerance &&
           std::fabs(worldPoint.y - _touchBeganPoint.y) <= kClickTolerance;
}

bool BaseButton::isInsideScrollParent(const engine::Touch* touch) const {
    const ScrollViewPet* view = nullptr;
    for (const Node* p = getParent(); p != nullptr; p = p->getParent()) {
        view = dynamic_cast<const ScrollViewPet*>(p);
        if (view != nullptr) break;
    }
    // Without a scroll view there is nothing to clip the button, so the touch is accepted.
    if (view == nullptr) return true;
    // A window's position is its centre, not an offset of its children, so it is left out.
    engine::Vec2 origin = view->getPosition();
    // Sums plain positions up to the root: a view at (50, 100) in a layer at (10, 20) gives the
    // origin (60, 120). Scale and rotation of the ancestors do not enter the sum.
    for (const Node* p = view->getParent(); p != nullptr; p = p->getParent()) {
        if (dynamic_cast<const BaseWindow*>(p) == nullptr) origin = origin + p->getPosition();
    }
    const engine::Rect visible(origin.x, origin.y, view->getBoundingBox().size.width,
                               view->getBoundingBox().size.height);
    return visible.containsPoint(touch->getLocation());
}

// --- touch phases ---------------------------------------------------------------------

void BaseButton::callListener(const Listener& fn, TouchType type) {
    if (!fn) return;
    // The closing release may destroy the button, so code that uses members after this call needs
    // a reference of its own, as onTouchEnded holds.
    retain();
    const Listener keep = fn;  // the slot may be replaced inside the call
    keep(this, type);
    release();
}

void BaseButton::releaseTouchLock() {
    if (touchLock() == 1) touchLock() = 0;
}

void BaseButton::stopScaleActions() {
    // Both tags are stopped so that a quick press and release never leave two actions driving the
    // scale. Other actions on the button go on running.
    stopActionByTag(kPressScaleTag);
    stopActionByTag(kReleaseScaleTag);
}

bool BaseButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // This comes before the hit test, so a touch outside the button also dismisses the hand. The
    // flag clears itself and must be set again for another dismissal.
    if (_isTouchBangenDissArrow) {
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        _isTouchBangenDissArrow = false;
    }
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _touchBeganLocalPoint = convertToNodeSpace(touch->getLocation());
    _touchBeganPoint = touch->getLocation();
    // The part of a button that is scrolled out of its view must not react, although its bounding
    // box still contains the touch.
    if (!isInsideScrollParent(touch)) return false;
    if (touchLock() == 1) return false;
    selected();
    touchLock() = 1;
    return true;
}

void BaseButton::selected() {
    stopScaleActions();
    if (_touchAnimation) {
        auto* down = engine::ScaleTo::create(kPressScaleTime, _baseScale * kPressScale);
        down->setTag(kPressScaleTag);
        runAction(down);
    }
    callListener(_beganListener, TouchBegan);
    schedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack), _callBackTime);
}

void BaseButton::addTimeCallBack(float /*dt*/) {
    // The timer repeats until it is unscheduled. Without a long-press listener the ticks go on
    // counting, so 1.6 seconds at the default 0.5 gives 3; with one, the timer stops at the first
    // tick and the listener is called once per press.
    ++_longPressTicks;
    if (_longPressListener) {
        unschedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack));
        callListener(_longPressListener, TouchReleased);
    }
}

void BaseButton::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 d = touch->getLocation() - _touchBeganPoint;
    // A shift of (12, 16) has length 20 and is reported where the scaled distance is 20, as only
    // shorter ones return. Later move events past the distance are reported again.
    if (std::sqrt(d.x * d.x + d.y * d.y) < ScaleFactor::getIphoneIpadValue(kMoveReportDistance)) return;
    if (!_moveListener) return;
    // A drag ends the long press, but only when a move listener is set, because the return above
    // comes first.
    unschedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack));
    callListener(_moveListener, TouchMoved);
}

void BaseButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The listeners below may remove the button, and members are used up to the end, so one
    // reference spans the whole method.
    retain();
    unschedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack));
    releaseTouchLock();
    // Runs ahead of the click checks, so grey, moved and debounced releases are heard here too.
    callListener(_releaseListener, TouchReleased);
    stopScaleActions();
    if (_touchAnimation) {
        auto* up = engine::ScaleTo::create(kReleaseScaleTime, _baseScale);
        up->setTag(kReleaseScaleTag);
        runAction(up);
    }
    const bool inside = isTouchInside(touch);
    const bool click = (isIgnoreMoved || isTouchNoMoved(touch->getLocation())) && !_isGray;
    bool debounced = false;
    if (click) {
        const int64_t now = engine::clock::nowMillis();
        // With 200 ms, clicks at 1000, 1150 and 1210 give accepted, dropped, accepted: a dropped
        // click does not move the stored time, so 1210 is measured from 1000. A stored 0 means no
        // click yet.
        debounced = _lastClickTime != 0 && now - _lastClickTime < _intervalTime;
        if (!debounced) _lastClickTime = now;
    }
    if (click && !debounced) {
        if (inside) playEffect();
        if (inside && myAccount != nullptr && _isDismissArrow) {
            // The old hand goes before the scripts run, so a hand that a script puts up is not
            // taken away again. The click listeners follow after the scripts.
            ArrowsSprite::getInstance()->dismissArrowsSprite();
            if (auto* m = myAccount->getPScriptManager()) m->runScript(_buttonType);
            if (auto* m = myAccount->getPNoviceScriptManager()) m->runScript(_buttonType);
            if (auto* m = myAccount->getPGuideScriptManager()) m->runScript(_buttonType);
        }
        if (inside) callListener(_clickListener, TouchReleased);
        // A click inside calls both slots, this one second; a release outside can reach only this
        // one.
        if (inside || isTouchEndedOutside) callListener(_endedListener, TouchReleased);
    }
    // Reset after the listeners, so that they can still read from getLongPressTicks how long the
    // press was held.
    _longPressTicks = 0;
    release();
}

void BaseButton::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // Cleared before the shared release path, so listeners called on a cancel read 0 ticks, unlike
    // on a normal release.
    _longPressTicks = 0;
    unschedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack));
    onTouchEnded(touch, event);
}

void BaseButton::playEffect() {
    if (_isPlayerSound) PetSoundManager::getInstance()->playEffect("button_click");
}
