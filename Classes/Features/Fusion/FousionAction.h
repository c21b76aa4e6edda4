// FousionAction: the twelve quality lights around the fusion circle, steady or blinking.
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/**
 * Four groups of three lights, rotated 90, 180, 270 and 0 degrees, so the light of quality q
 * (1 to 12) is entry q - 1. All start hidden. Ids outside 1 to 12 are ignored. A missing light
 * frame leaves that light out. Main thread only.
 */
class FousionAction : public engine::Node {
public:
    static constexpr float kBlinkSeconds = 0.5f;
    static constexpr int kLights = 12;

    /** A new autoreleased node, or null. */
    static FousionAction* created(const engine::Color3B& color);

    /** Every light hidden, then those of `qualities` fade out and in, forever. */
    void flashingByVector(const std::vector<int>& qualities);
    /** The lights of `qualities` shown steadily in the node's colour. */
    void waitByVector(const std::vector<int>& qualities);
    /** Every light stopped and hidden. */
    void stopAllAction();

    /** The light of quality q, or null. */
    engine::Sprite* getLight(int quality) const;
    const engine::Color3B& getLightColor() const { return _color; }

    ~FousionAction() override = default;

protected:
    FousionAction() = default;
    bool initWithAction(const engine::Color3B& color);

private:
    void createNode(float rotation);

    engine::Color3B _color;
    std::vector<engine::Sprite*> _lights;  // creation order; null where a frame is missing
};
