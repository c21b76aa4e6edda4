// Sprite frames; each retains its texture so that texture counts reflect the frames in use.
#include "engine/render/SpriteFrame.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

// Describes a rectangle of a texture and holds one reference to that texture, taken in the
// constructor, moved by setTexture and given back in the destructor. The creators end in the
// five-argument createWithTexture, which autoreleases the frame, so a caller that keeps it must
// retain it.
SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : _texture(texture), _rect(rect), _rotated(rotated), _offset(offset), _originalSize(originalSize) {
    if (_texture) _texture->retain();
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

SpriteFrame* SpriteFrame::create(const std::string& texturePath, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    // A failed load passes its null on, and createWithTexture answers null.
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // A 20 by 10 rectangle counts as untrimmed: original size 20 by 10, offset zero.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    // Null is accepted here, unlike at creation, and leaves the frame without a texture.
    _texture = texture;
}

}  // namespace engine
