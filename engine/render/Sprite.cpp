// Sprite construction from files, textures and frames, and frame switching.
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <new>

namespace engine {
namespace {

// Creates sprites and switches what they show, with the sprite holding one reference to its
// texture and one to its frame. The creators end in make, which autoreleases a sprite whose init
// succeeded and deletes one whose init failed. Changing the texture or the rectangle drops the
// remembered frame, so setSpriteFrame applies those first and records the frame last.
template <class Init>
Sprite* make(Sprite* sprite, Init&& init) {
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    // Also reached when the allocation failed; deleting null does nothing.
    delete sprite;
    return nullptr;
}

Rect wholeTexture(const Texture2D* texture) { return Rect(Vec2::ZERO, texture->getContentSize()); }

}  // namespace

Sprite::Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    useBuiltInProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

Sprite::~Sprite() {
    setFrameReference(nullptr);
    if (_texture) _texture->release();
}

Sprite* Sprite::create() {
    return make(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    // The lambda may capture by reference because make runs it before this call returns.
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: unknown sprite frame %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    // With no rectangle yet, this first selects the whole texture; the next call replaces that
    // with the requested rectangle.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setFrameReference(SpriteFrame* frame) {
    if (frame == _spriteFrame) return;
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();  // the sprite may hold the only other reference through its old frame
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Has to come after setTextureRect, which resets the offset to zero.
    _offset = frame->getOffset();
    // Both setters above clear the frame reference, so recording the frame any earlier would lose
    // it.
    setFrameReference(frame);
    frame->release();
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: unknown sprite frame %s, frame kept", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (_spriteFrame) return _spriteFrame;
    if (!_texture) return nullptr;
    // Nothing is stored, so two calls give two objects. The current content size serves as the
    // frame's original size.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _offset, _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Rotation, offset and original size are not compared, so two frames that differ only in those
    // both count as displayed.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
        // The remembered frame describes the old texture. Setting the same texture again skips
        // this and keeps the frame, unless the empty rectangle case below applies.
        setFrameReference(nullptr);
    }
    // A sprite that already has a 32 by 32 rectangle keeps it when the texture changes; it is not
    // fitted to the new texture.
    if (_texture && _rect.size == Size::ZERO) setTextureRect(wholeTexture(_texture));
}

void Sprite::setTexture(const std::string& file) {
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _offset = Vec2::ZERO;
    // A hand-set rectangle no longer matches the frame, so getSpriteFrame builds a fresh one from
    // the current fields.
    setFrameReference(nullptr);
    setContentSize(untrimmedSize);
}

}  // namespace engine
