// The text of the newest toast on screen, for tests that check what a refused action says.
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

}  // namespace ui_test
