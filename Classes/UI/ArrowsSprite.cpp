// ArrowsSprite: the tutorial hand, its touch shield and its spotlight mask.
#include "UI/ArrowsSprite.h"

#include <climits>
#include <iterator>
#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/TouchListener.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
constexpr const char* kHandFrame = "icon_tutorial_hand.png";
// The largest z order, so that siblings with a lower one cannot cover the hand.
constexpr int kTopZ = INT_MAX;
constexpr int kMaskZ = 2;
// Reference-screen lengths.
constexpr float kHandSide = 120.f;
constexpr float kTapStep = 24.f;
constexpr float kMaskRadiusNoWidth = 300.f;
constexpr float kDragStartOffset = 120.f;
// Durations, in seconds.
constexpr float kMoveTime = 0.3f;
constexpr float kSquashTime = 0.1f;
constexpr float kDragTime = 1.0f;
constexpr float kFadeTime = 0.3f;
constexpr float kSquashY = 0.8f;
// The drag demonstration points down and to the left, as direction 3 does.
constexpr int kDragType = 3;

// Rotations (degrees, clockwise) of directions 0 to 4.
constexpr float kRotations[] = {0.f, 45.f, 225.f, 135.f, 180.f};

// The cast cuts to whole units: at scale 1.3, 24 becomes 31.2 and then 31.
int tapStep() { return static_cast<int>(kTapStep * ScaleFactor::getInstance()->scale); }

template <class T>
void release(T*& node) {
    if (node == nullptr) return;
    node->release();
    node = nullptr;
}
} // namespace

// ---- ArrowShieldNode ---------------------------------------------------------------------

ArrowShieldNode* ArrowShieldNode::createArrowShieldNode(const engine::Size& size) {
    auto* shield = new (std::nothrow) ArrowShieldNode();
    if (shield == nullptr) return nullptr;
    // Alpha 0 makes the shield invisible. Until autorelease the object belongs to this function,
    // hence the plain delete on failure.
    if (!shield->initWithColor(engine::Color4B(0, 0, 0, 0), size.width, size.height)) {
        delete shield;
        return nullptr;
    }
    shield->autorelease();
    return shield;
}

ArrowShieldNode::~ArrowShieldNode() { dropListener(); }

void ArrowShieldNode::dropListener() { TouchListener::drop(_listener); }

void ArrowShieldNode::onEnter() {
    engine::LayerColor::onEnter();
    // Keeps a shield that already has a listener from registering a second one.
    if (_listener != nullptr) return;
    _listener = TouchListener::listen(this, true, &ArrowShieldNode::onTouchBegan, &ArrowShieldNode::onTouchMoved,
                                      &ArrowShieldNode::onTouchEnded, &ArrowShieldNode::onTouchCancelled);
    // The shield holds its own reference for as long as it keeps the pointer; dropListener ends
    // that on exit or destruction.
    _listener->retain();
}

void ArrowShieldNode::onExit() {
    dropListener();
    engine::LayerColor::onExit();
}

bool ArrowShieldNode::isTouchInside(engine::Touch* touch) const {
    if (touch == nullptr) return false;
    engine::Vec2 point = touch->getLocation();
    // getBoundingBox is in the parent's space, so the touch is converted to that space too;
    // without a parent it is compared as it came.
    if (engine::Node* parent = getParent()) point = parent->convertToNodeSpace(point);
    const engine::Rect box = getBoundingBox();
    // A shield without area guards nothing: it is only a handle for the hand's owner.
    if (box.size.width == 0 || box.size.height == 0) return true;
    return box.containsPoint(point);
}

bool ArrowShieldNode::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Returning true claims the touch. With a box from (100, 100) to (180, 140), a touch at (120,
    // 110) is let through to the button below, while one at (300, 110) is claimed if _swallow is
    // set. A shield without area claims no real touch.
    return _swallow && !isTouchInside(touch);
}

void ArrowShieldNode::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
void ArrowShieldNode::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
void ArrowShieldNode::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

// ---- MaskNode ----------------------------------------------------------------------------

MaskNode* MaskNode::create(bool /*flag*/) {
    auto* mask = new (std::nothrow) MaskNode();
    if (mask == nullptr) return nullptr;
    // The layer's own set-up is skipped on purpose: the mask has no size.
    mask->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mask->autorelease();
    return mask;
}

// The mask goes into the running scene, not the hand's parent. Without a scene, or when it already
// has a parent, the call does nothing, which avoids adding it twice.
void MaskNode::addToScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || getParent() != nullptr) return;
    scene->addChild(this, kMaskZ);
}

void MaskNode::remove() { removeFromParentAndCleanup(true); }

// ---- ArrowsSprite ------------------------------------------------------------------------

ArrowsSprite* ArrowsSprite::getInstance() {
    static ArrowsSprite* instance = new ArrowsSprite();
    return instance;
}

// Gives the first stroke of the tap loop; arrowRunAction plays its negative as the way back. An
// unknown type gives a zero offset, so the hand only squashes in place.
engine::Vec2 ArrowsSprite::tapOffset(int type) {
    const float n = static_cast<float>(tapStep());
    switch (type) {
    case 0: return engine::Vec2(0, n);
    case 1: return engine::Vec2(n, n);
    case 2: return engine::Vec2(n, n);
    case 3: return engine::Vec2(-n, n);
    case 4: return engine::Vec2(0, -n);
    default: return engine::Vec2::ZERO;
    }
}

// Overwrites _hand without releasing it, so callers run dismissArrowsSprite first. The picture is
// a child: its size is set on the child, while the actions scale and move the outer node, whose
// normal scale stays 1.
void ArrowsSprite::makeHand(float side) {
    _hand = engine::Node::create();
    _hand->retain();
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (picture == nullptr) return;  // the engine logged the frame; the shield still works
    picture->setTag(kHandTag);
    ScaleFactor::setScaleNumber(picture, side);
    _hand->addChild(picture);
}

void ArrowsSprite::showArrowsSpritePoint(engine::Node* parent, const engine::Vec2& handPos, int type, bool unscaled,
                                         const engine::Size& shieldSize, const engine::Vec2& shieldCentre) {
    // Stored before arrowRunAction, which reads _type to choose the stroke and its order.
    _type = type;
    // Clears the previous hand, shield and mask even when parent turns out to be null, so a failed
    // call leaves nothing on screen.
    dismissArrowsSprite();
    if (parent == nullptr) {
        engine::log("ArrowsSprite: no parent to point in");
        return;
    }
    const float scale = ScaleFactor::getInstance()->scale;
    makeHand(kHandSide * scale);
    arrowRunAction();
    if (unscaled) {
        // Replaces the size set in makeHand with the bare reference length. The lookup may give
        // null, since makeHand goes on without a picture when the frame is missing.
        if (engine::Node* picture = _hand->getChildByTag(kHandTag)) ScaleFactor::setScaleNumber(picture, kHandSide);
    }
    setType(_type);
    _hand->setPosition(handPos);
    parent->addChild(_hand, kTopZ);

    _shield = ArrowShieldNode::createArrowShieldNode(shieldSize);
    if (_shield != nullptr) {
        _shield->retain();
        // The shield is placed by its lower left corner, so half the size is taken off: centre
        // (200, 150) with size 80 by 40 gives (160, 130).
        _shield->setPosition(shieldCentre - engine::Vec2(shieldSize.width / 2, shieldSize.height / 2));
        parent->addChild(_shield, kTopZ);
    }

    _mask = MaskNode::create(false);
    if (_mask != nullptr) {
        _mask->retain();
        _mask->addToScene();
        // shieldCentre is in the parent's space but the mask hangs in the scene, hence the
        // conversion to world space.
        _mask->setPos(parent->convertToWorldSpace(shieldCentre));
        // A shield 80 wide gives a radius of 160. A width of 0 would give no radius at all, so the
        // scaled fixed length is used instead.
        _mask->setRadius(shieldSize.width == 0 ? kMaskRadiusNoWidth * scale : 2 * shieldSize.width);
    }
}

// Shows a hand alone: the dismissal takes away any earlier shield and mask, and no new ones are
// made.
void ArrowsSprite::showArrowsSeed(engine::Node* parent, const engine::Vec2& start, const engine::Vec2& end) {
    dismissArrowsSprite();
    if (parent == nullptr) {
        engine::log("ArrowsSprite: no parent for the drag demonstration");
        return;
    }
    makeHand(kHandSide * ScaleFactor::getInstance()->scale);
    // The fade runs on the outer node, which has no picture of its own; cascading passes the
    // opacity on to the child.
    _hand->setCascadeOpacityEnabled(true);
    setType(kDragType);
    parent->addChild(_hand, kTopZ);

    const float n = static_cast<float>(tapStep());
    _hand->stopAllActions();
    // Each round starts by resetting the hand, since the last one ended faded out and squashed.
    // The two MoveBy steps cancel out, so the drag to end sets off from start.
    _hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { setArrowPoint(); }), engine::MoveTo::create(kMoveTime, start),
        engine::MoveBy::create(kMoveTime, engine::Vec2(-n, n)), engine::ScaleTo::create(kSquashTime, 1.0f, kSquashY),
        engine::MoveBy::create(kMoveTime, engine::Vec2(n, -n)), engine::MoveTo::create(kDragTime, end),
        engine::FadeOut::create(kFadeTime))));
}

void ArrowsSprite::setArrowPoint() {
    if (_hand == nullptr) return;
    const float scale = ScaleFactor::getInstance()->scale;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The resting place is below the parent's origin and right of half the window width: at scale
    // 1 and a window 960 wide, (600, -120).
    _hand->setPosition(engine::Vec2(win.width / 2 + kDragStartOffset * scale, -kDragStartOffset * scale));
    _hand->setOpacity(255);
    _hand->setScale(1.0f);
}

void ArrowsSprite::arrowRunAction() {
    if (_hand == nullptr) return;
    _hand->stopAllActions();
    const engine::Vec2 offset = tapOffset(_type);
    auto* move = engine::MoveBy::create(kMoveTime, offset);
    auto* squash = engine::ScaleTo::create(kSquashTime, 1.0f, kSquashY);
    auto* unsquash = engine::ScaleTo::create(kSquashTime, 1.0f, 1.0f);
    auto* back = engine::MoveBy::create(kMoveTime, engine::Vec2(-offset.x, -offset.y));
    // Types 2 and 3 press at the far end of the stroke, the others after coming back. In both
    // orders the moves add up to zero and the scale returns to 1, so endless repeats do not drift.
    engine::Sequence* loop = (_type == 2 || _type == 3) ? engine::Sequence::create(move, squash, unsquash, back)
                                                        : engine::Sequence::create(move, back, squash, unsquash);
    _hand->runAction(engine::RepeatForever::create(loop));
}

// The type is stored even if there is no hand or the value is out of range; only the rotation is
// then skipped. A running tap loop keeps its old stroke until arrowRunAction is called again.
void ArrowsSprite::setType(int type) {
    _type = type;
    if (_hand == nullptr || type < 0 || type >= static_cast<int>(std::size(kRotations))) return;
    _hand->setRotation(kRotations[type]);
}

// Affects the hand alone; the shield goes on filtering touches and the mask stays.
void ArrowsSprite::setVisible(bool visible) {
    if (_hand != nullptr) _hand->setVisible(visible);
}

void ArrowsSprite::removeArrowShieldNode() {
    if (_shield == nullptr) return;
    _shield->removeFromParent();
    release(_shield);
}

void ArrowsSprite::removeMaskNode() {
    if (_mask == nullptr) return;
    _mask->remove();
    release(_mask);
}

// Can be called at any time, also twice in a row, as each part is checked for null and cleared
// after its release.
void ArrowsSprite::dismissArrowsSprite() {
    if (_hand != nullptr) {
        _hand->removeFromParent();
        release(_hand);
    }
    removeArrowShieldNode();
    removeMaskNode();
}

// Makes a shield without hand or mask, and does not attach it to a parent. An existing shield is
// kept, whatever its size, so call removeArrowShieldNode first to change it.
void ArrowsSprite::createArrowShieldNode(const engine::Size& size, const engine::Vec2& centre) {
    if (_shield != nullptr) return;
    _shield = ArrowShieldNode::createArrowShieldNode(size);
    if (_shield == nullptr) return;
    _shield->retain();
    _shield->setPosition(centre - engine::Vec2(size.width / 2, size.height / 2));
}
