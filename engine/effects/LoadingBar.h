// LoadingBar: a texture filled from one side to a percentage, kept as its texture, size and percent.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

enum class TextureResType { LOCAL = 0, PLIST = 1 };

/**
 * Anchor (0.5, 0.5). The texture is an image file (LOCAL, through the texture cache) or a
 * frame name (PLIST, through the frame cache) and is retained. Unless nine-slicing is on, a
 * loaded texture sets the content size to its own; with nine-slicing the size set stays. A
 * texture that cannot be found logs and leaves the bar without one (size unchanged).
 * Main thread only.
 */
class LoadingBar : public Node {
public:
    enum class Direction { LEFT = 0, RIGHT = 1 };

    /** An empty bar at 0 %. */
    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, TextureResType type = TextureResType::LOCAL,
                              float percent = 0.f);
    ~LoadingBar() override;

    /** False when the texture cannot be found. */
    bool loadTexture(const std::string& textureName, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return _textureName; }
    TextureResType getTextureResType() const { return _type; }
    /** The texture shown (the frame's texture for PLIST), or null. */
    Texture2D* getTexture() const { return _texture; }
    /** The texture's own size ((0, 0) without one). */
    const Size& getTextureSize() const { return _textureSize; }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    /** Clamped to 0–100; NaN counts as 0. */
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

protected:
    LoadingBar();

private:
    void hold(Texture2D* texture, SpriteFrame* frame);

    std::string _textureName;
    TextureResType _type = TextureResType::LOCAL;
    Texture2D* _texture = nullptr;
    SpriteFrame* _frame = nullptr;
    Size _textureSize;
    bool _scale9 = false;
    Rect _capInsets;
    float _percent = 0.f;
    Direction _direction = Direction::LEFT;
};

} // namespace engine
