// Scale9Sprite creation from frames and its recorded insets.
#include "engine/render/Scale9Sprite.h"

#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <new>

namespace engine {

// Builds an autoreleased node that holds one retained frame and its cap rectangle. The static
// creators funnel into createWithSpriteFrame with insets, which turns away a null frame before
// initWithSpriteFrame reads its size. Setting a frame resets the insets, so custom insets have to
// be set after the frame.
Scale9Sprite::Scale9Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    useBuiltInProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) _frame->release();
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && sprite->initWithSpriteFrame(frame, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init()) return false;
    setSpriteFrame(frame);
    setContentSize(frame->getOriginalSize());
    // Must follow setSpriteFrame, which has just overwritten _capInsets with the centre pixel.
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the release below, so setting the current frame again cannot destroy it.
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    _capInsets = centrePixel();
}

Size Scale9Sprite::getOriginalSize() const { return _frame ? _frame->getOriginalSize() : Size::ZERO; }

Rect Scale9Sprite::centrePixel() const {
    const Size size = getOriginalSize();
    // A 5 by 4 frame gives Rect(2, 2, 1, 1).
    return Rect(std::floor(size.width / 2.f), std::floor(size.height / 2.f), 1.f, 1.f);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    // Only the size decides: a rectangle of zero size is replaced whatever its origin.
    _capInsets = insets.size == Size::ZERO ? centrePixel() : insets;
}

}  // namespace engine
