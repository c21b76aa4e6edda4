// PromptBox: the tooltip bubble of a point, with its title and body.
#pragma once

#include <string>

#include "engine/scene/Node.h"

/**
 * So far the bubble only keeps its texts and is added to the running scene above everything at
 * the point; its drawn frame comes with the profile windows. Main thread only.
 */
class PromptBox : public engine::Node {
public:
    /** The bubble in the running scene at `point` (not added without one); autoreleased. */
    static PromptBox* create(const engine::Vec2& point, const std::string& body, const std::string& title);
    const std::string& getBody() const { return _body; }
    const std::string& getTitle() const { return _title; }

private:
    PromptBox() = default;
    std::string _body;
    std::string _title;
};
