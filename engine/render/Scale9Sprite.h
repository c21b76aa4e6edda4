// Scale9Sprite: a frame stretched to any size around its cap insets.
#pragma once

#include "engine/render/GLProgramState.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/**
 * Anchor (0.5, 0.5); the content size starts as the frame's original size. Retains its frame
 * (and so its texture). Nothing is sliced: insets and sizes are recorded. Main thread only.
 */
class Scale9Sprite : public Node, public GLProgramHolder {
public:
    /** Null when the frame cache has no frame of that name. */
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    /** An empty `capInsets` means the frame's centre pixel. */
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    /** Null for a null frame. */
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    ~Scale9Sprite() override;

    /** Keeps the content size; the insets go back to the centre pixel of the new frame. */
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame; }

    /** An empty rectangle means the frame's centre pixel. */
    virtual void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    /** The same as setContentSize. */
    virtual void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    /** The frame's original size. */
    Size getOriginalSize() const;

protected:
    Scale9Sprite();
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

private:
    Rect centrePixel() const;

    SpriteFrame* _frame = nullptr;
    Rect _capInsets;
};

}  // namespace engine
