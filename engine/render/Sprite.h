// Sprite: a node showing a rectangle of a texture, usually a named frame of a sheet.
#pragma once

#include "engine/render/GLConstants.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/**
 * Anchor (0.5, 0.5). The content size is the frame's original size, or the texture
 * rectangle's size. The sprite retains its texture and its frame, so texture counts show
 * which sprites use them. A new sprite carries the built-in textured program. Main thread only.
 */
class Sprite : public Node, public GLProgramHolder {
public:
    /** No texture, size 0. */
    static Sprite* create();
    /** Null when the file cannot be loaded (missing, or not an image). */
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    /** Null for a null texture. The rectangle defaults to the whole texture. */
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /** Null for a null frame. */
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /** Null, with a log line, when the frame cache has no frame of that name. */
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /** Texture, rectangle, rotation and content size from the frame; null is ignored. */
    virtual void setSpriteFrame(SpriteFrame* frame);
    /** An unknown name keeps the current frame and logs. */
    virtual void setSpriteFrame(const std::string& name);
    /** The frame last set; otherwise a new (autoreleased) frame of the current texture and
     *  rectangle, or null without a texture. */
    SpriteFrame* getSpriteFrame() const;
    /** True when `frame` shows the same texture and rectangle as this sprite. */
    bool isFrameDisplayed(SpriteFrame* frame) const;

    /** Retains the new texture; a sprite without a rectangle then shows the whole texture. */
    virtual void setTexture(Texture2D* texture);
    /** Loads through the texture cache; a file that cannot be loaded leaves the sprite as it is. */
    virtual void setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture; }
    /** The content size becomes the rectangle's size; larger than the texture is allowed. */
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    /** The trim offset of the frame shown (0 for a plain texture). */
    const Vec2& getOffsetPosition() const { return _offset; }

    virtual void setFlippedX(bool flipped) { _flippedX = flipped; }
    virtual void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    ~Sprite() override;

protected:
    Sprite();

private:
    void setFrameReference(SpriteFrame* frame);

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
