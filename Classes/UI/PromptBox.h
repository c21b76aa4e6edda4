// PromptBox: the tooltip bubble, an optional title over a wrapped body on a light panel, shown at a screen point.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

/**
 * The bubble goes on top of the running scene (kept off any scene without one) as soon as it
 * is made; its content size is its panel's and its anchor the bottom left. It keeps no state
 * beyond its parts. Callers keep the pointer only to move, re-anchor or remove it; two bubbles
 * made one after the other both stay. Main thread only.
 */
class PromptBox : public engine::Node {
public:
    /** Shows the bubble at `point`; an empty title gives the body alone. Null on failure. */
    static PromptBox* create(const engine::Vec2& point, const std::string& body, const std::string& title);
    /** The bubble at the top left of a pressed slot, turned to end there instead when it would run off
     *  the screen's right edge, and kept on the screen; null without a slot or on failure. */
    static PromptBox* createOverSlot(const engine::Node* slot, const std::string& body, const std::string& title);

    virtual bool initWithPrompBox(const engine::Vec2& point, const std::string& body, const std::string& title);

    /** The point it was made at (a caller may move it later). */
    const engine::Vec2& getPoint() const { return _point; }
    const std::string& getFirstText() const { return _body; }
    const std::string& getSecondText() const { return _title; }
    engine::Node* getPanel() const { return _panel; }
    /** Null without a title. */
    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Label* getBodyLabel() const { return _bodyLabel; }

protected:
    PromptBox() = default;

private:
    engine::Vec2 _point;
    std::string _body;
    std::string _title;
    engine::Node* _panel = nullptr;
    engine::Label* _titleLabel = nullptr;
    engine::Label* _bodyLabel = nullptr;
};
