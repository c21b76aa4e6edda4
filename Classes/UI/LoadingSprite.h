// LoadingSprite: the turning windmill a window shows where its page will appear while it waits for an answer.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

/**
 * A layer whose one child is the windmill (tag 10001, z 1000), fitted to a square of the
 * given side and turning 360 degrees every 1.7 s for ever. A windmill frame missing from the
 * cache leaves the layer empty. Main thread only.
 */
class LoadingSprite : public engine::Layer {
public:
    static constexpr int kWindmillTag = 10001;
    static constexpr int kWindmillZ = 1000;
    static constexpr float kTurnSeconds = 1.7f;

    /** A new autoreleased spinner with its windmill at `point`. */
    static LoadingSprite* createLoading(int size, const engine::Vec2& point);
    bool initLoading(int size, const engine::Vec2& point);

    /** Starts the turning again (after a window's transition stopped it). */
    void playerAction();
    /** The windmill's position (the one given, without a windmill). */
    engine::Vec2 getLoadingPoint() const;
    engine::Sprite* getWindmill() const { return _windmill; }

protected:
    LoadingSprite() = default;

private:
    engine::Sprite* _windmill = nullptr;
    engine::Vec2 _point;
};
