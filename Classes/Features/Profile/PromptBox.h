// PromptBox: the reward tip bubble with a first and a second text, shown at a screen point.
#pragma once

#include <string>

#include "engine/scene/Node.h"

/**
 * A tip over the running scene: its texts stacked, the node as large as they are, placed at
 * the point with its bottom left anchor. The caller may move or re-anchor it and removes it
 * with the engine's remove calls. Only what the invitation window needs of it is built.
 */
class PromptBox : public engine::Node {
public:
    /** Shows the tip on the running scene (kept off any scene without one); null on failure. */
    static PromptBox* create(const engine::Vec2& point, const std::string& first, const std::string& second);
    /** The tip at the top left of a pressed slot, turned to end there instead when it would run off
     *  the screen's right edge; null on failure. */
    static PromptBox* createOverSlot(const engine::Node* slot, const std::string& first, const std::string& second);

    const engine::Vec2& getPoint() const { return _point; }
    const std::string& getFirstText() const { return _first; }
    const std::string& getSecondText() const { return _second; }

protected:
    PromptBox() = default;
    bool initBox(const engine::Vec2& point, const std::string& first, const std::string& second);

private:
    engine::Vec2 _point;
    std::string _first;
    std::string _second;
};
