// ParticleButton: the door's frame loop and its taps.
#include "Features/Shop/ParticleButton.h"

#include <new>

#include "UI/TouchListener.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

// Builds a looping sprite button and turns a press and release inside its box into one call of its
// listener. The picture is optional: create fails only when the node cannot be made. Touches are
// heard only between onEnter and onExit, and takes judges both the press and the release, so
// sliding off before lifting cancels the tap.
ParticleButton* ParticleButton::create(const std::string& prefix, const engine::Size& size) {
    auto* button = new (std::nothrow) ParticleButton();
    if (button == nullptr) return nullptr;
    if (!button->initWithPrefix(prefix, size)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

ParticleButton::~ParticleButton() { dropListener(); }

bool ParticleButton::initWithPrefix(const std::string& prefix, const engine::Size& size) {
    if (!init()) return false;
    setContentSize(size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Missing art returns true, since false would make create discard the button; the size set
    // above is all that takes needs.
    if (cache->getSpriteFrameByName(prefix + "0.png") == nullptr) return true;
    _sprite = engine::Sprite::createWithSpriteFrameName(prefix + "0.png");
    if (_sprite == nullptr) return true;
    _sprite->setPosition(size.width / 2, size.height / 2);
    addChild(_sprite);
    engine::Vector<engine::SpriteFrame*> frames;
    for (int i = 0; i < kFrameCount; ++i) {
        // Missing frames close up rather than leave a pause: all 20 run 2.6 s a loop, 15 found run
        // 1.95 s.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(prefix + std::to_string(i) + ".png")) frames.pushBack(frame);
    }
    if (engine::Animate* loop = engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kFrameDelay))) {
        _sprite->runAction(engine::RepeatForever::create(loop));
    }
    return true;
}

void ParticleButton::onEnter() {
    engine::Node::onEnter();
    if (_listener != nullptr) return;
    _listener = TouchListener::listen(this, true, &ParticleButton::onTouchBegan, &ParticleButton::onTouchMoved,
                                      &ParticleButton::onTouchEnded, &ParticleButton::onTouchCancelled);
    // The button's own reference keeps the pointer valid until dropListener, whatever the
    // dispatcher does with the listener.
    _listener->retain();
}

void ParticleButton::onExit() {
    dropListener();
    engine::Node::onExit();
}

void ParticleButton::dropListener() { TouchListener::drop(_listener); }

bool ParticleButton::takes(const engine::Touch* touch) const {
    if (touch == nullptr) return false;
    for (const engine::Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // The bounding box is in the parent's space, so the touch must be converted there before the
    // two are compared.
    engine::Vec2 point = touch->getLocation();
    if (const engine::Node* parent = getParent()) point = parent->convertToNodeSpace(point);
    return getBoundingBox().containsPoint(point);
}

bool ParticleButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) { return takes(touch); }

void ParticleButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!takes(touch) || !_touchEnded) return;
    // The listener may close the window holding this door.
    retain();
    // Calling a copy lets the handler set another listener without destroying the function that is
    // still running.
    const Listener listener = _touchEnded;
    listener(this);
    // This may drop the last reference, so nothing may touch the button after it.
    release();
}
