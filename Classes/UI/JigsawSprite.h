// JigsawSprite: horizontal bars of any width from a left cap, a stretched centre and a right (or mirrored) cap.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class LayerColor;
class Sprite;
}

/**
 * The caps are scaled to the bar's height and keep their proportions; the centre fills what
 * lies between them. Every creator returns an autoreleased bar, or null when one of its frames
 * is missing from the frame cache (the engine logs the name). A frame of zero width or height
 * counts as a cap of width 0 rather than a division by zero. The bool argument after the
 * colour has no effect (kept for the callers). Main thread only.
 */
class JigsawSprite : public engine::Node {
public:
    static JigsawSprite* createSpriteImageNames(const std::string& left, const std::string& center,
                                                const std::string& right, const engine::Rect& rect,
                                                const engine::Color3B& color, bool flag, bool tint, bool material);
    static JigsawSprite* createSpriteImageNames(const std::string& left, const std::string& center,
                                                const std::string& right, const engine::Size& size,
                                                const engine::Color3B& color, bool flag, bool tint, bool material);
    /** The right cap is the left frame mirrored. */
    static JigsawSprite* createSpriteImageNames(const std::string& left, const std::string& center,
                                                const engine::Rect& rect, const engine::Color3B& color, bool flag,
                                                bool tint, bool material);
    static JigsawSprite* createSpriteImageNames(const std::string& left, const std::string& center,
                                                const engine::Size& size, const engine::Color3B& color, bool flag,
                                                bool tint, bool material);
    /** The "item_background01" bar, tinted, with the material strip. */
    static JigsawSprite* createSpriteImage(const engine::Rect& rect, const engine::Color3B& color, bool flag);
    static JigsawSprite* createSpriteImage(const engine::Size& size, const engine::Color3B& color, bool flag);

    /** The set-up: content size and position from `rect`, then the pieces. False when a frame is missing. */
    bool initWithWidth(const std::string& left, const std::string& center, const std::string& right,
                               const engine::Rect& rect, const engine::Color3B& color, bool flag, bool mirror,
                               bool tint, bool material);
    /** Rebuilds with new frames, size and colour, all three pieces tinted; only when all three
     *  pieces exist. A frame name the cache lacks keeps that piece's frame (logged). */
    void resetSpriteWithNames(const engine::Size& size, const engine::Color3B& color, const std::string& left,
                              const std::string& center, const std::string& right, bool mirror);
    /** Stores the colour and tints the three pieces. */
    void setColor(const engine::Color3B& color) override;

    engine::Sprite* getLeftSprite() const { return _leftSprite; }
    engine::Sprite* getCenterSprite() const { return _centerSprite; }
    engine::Sprite* getRightSprite() const { return _rightSprite; }
    engine::LayerColor* getMaterialLayer() const { return _materialLayer; }
    float getCapWidth() const { return _capWidth; }

protected:
    JigsawSprite() = default;
    bool edgeSpriteWithImageName(const std::string& left, const std::string& center, const std::string& right,
                                 bool flag, bool mirror, bool tint, bool material);

private:
    static JigsawSprite* make(const std::string& left, const std::string& center, const std::string& right,
                              const engine::Rect& rect, const engine::Color3B& color, bool flag, bool mirror,
                              bool tint, bool material);
    /** Measures and places the caps, the centre and the material strip for the content size. */
    void layoutPieces();

    std::string _leftName;
    std::string _centerName;
    std::string _rightName;
    engine::Color3B _color = engine::Color3B::WHITE;
    engine::Sprite* _leftSprite = nullptr;
    engine::Sprite* _centerSprite = nullptr;
    engine::Sprite* _rightSprite = nullptr;
    float _capWidth = 0.f;
    engine::LayerColor* _materialLayer = nullptr;
};
