// ProgressTimer: the sprite it shows and its recorded gauge state.
#include "engine/effects/ProgressTimer.h"

#include "engine/base/MainThread.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Wraps a sprite as a gauge with a clamped percentage. Setting the sprite retains it and its
// texture and takes over its content size; colour and opacity set on the timer are passed on to
// the sprite.
ProgressTimer::ProgressTimer() { _anchorPoint = Vec2(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    assertMainThread("ProgressTimer::create");
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimer();
    timer->init();
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    // Retained before the old one is released, so setting the same sprite again is harmless.
    sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    Texture2D* texture = sprite->getTexture();
    // Held separately from the sprite, so the texture taken here stays alive even if the sprite
    // later switches to another.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN becomes 0 before clamping, since std::clamp would return it unchanged.
    _percentage = std::isnan(percentage) ? 0.f : std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (_sprite) _sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (_sprite) _sprite->setOpacity(opacity);
}

} // namespace engine
