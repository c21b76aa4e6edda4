// A rectangle of a texture with its trim offset and untrimmed size, as sheets describe frames.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {

class SpriteFrame : public Ref {
public:
    /** Loads `texturePath` through the texture cache; null when it cannot be loaded.
     *  The original size is the rectangle's size. Autoreleased. */
    static SpriteFrame* create(const std::string& texturePath, const Rect& rect);
    /** Null for a null texture. Autoreleased. */
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    ~SpriteFrame() override;

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    /** The untrimmed size (a sheet's `sourceSize`). */
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    /** Retained by the frame. */
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
