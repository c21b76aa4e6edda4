// ProgressTimer: a sprite shown as a bar or radial gauge, kept as its type, geometry and percentage.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

/**
 * Anchor (0.5, 0.5); the content size is the sprite's. Retains the sprite and its texture.
 * Colour and opacity set on the timer also go to the sprite. Defaults: RADIAL, midpoint
 * (0.5, 0.5), bar change rate (1, 1), not reversed, 0 %. Main thread only.
 */
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL = 0, BAR = 1 };

    /** Null for a null sprite. */
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint) { _midpoint = midpoint; }
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    /** Clamped to 0–100; NaN counts as 0. */
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    /** Retains the new sprite (null is ignored) and takes its size. */
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

protected:
    ProgressTimer();

private:
    Sprite* _sprite = nullptr;
    Texture2D* _texture = nullptr;
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    bool _reverse = false;
    float _percentage = 0.f;
};

} // namespace engine
