// The texts and colour of the toasts on screen, for tests that check what a refused action says.
#pragma once

#include <string>
#include <vector>

#include "UI/ClewFont.h"
#include "engine/text/Label.h"

namespace ui_test {

/** The first non-empty label of the newest shown toast, depth first; empty without a toast. */
inline std::string lastToastText() {
    const auto& shown = ClewFont::getInstance()->getShownNotices();
    if (shown.empty()) return {};
    std::vector<engine::Node*> stack{shown.back()};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && !label->getString().empty()) {
            return label->getString();
        }
        for (engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return {};
}

/** The text label's string of each shown toast, oldest first; empty for a toast without one. */
inline std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
        auto* label = dynamic_cast<const engine::Label*>(notice->getChildByName(ClewFont::kTextName));
        out.push_back(label != nullptr ? label->getString() : std::string());
    }
    return out;
}

/** The colour of the newest toast's text; black without a toast or a text. */
inline engine::Color3B lastToastColour() {
    const auto& shown = ClewFont::getInstance()->getShownNotices();
    if (shown.empty()) return engine::Color3B::BLACK;
    const engine::Node* text = shown.back()->getChildByName(ClewFont::kTextName);
    return text != nullptr ? text->getColor() : engine::Color3B::BLACK;
}

}  // namespace ui_test
