// A node tree's look as text, for tests that check a reused or updated node against one made afresh.
#pragma once

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "UI/GreySprite.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace ui_test {

/** What the node and its shown parts look like, the parts in drawing order; hidden parts show
 *  nothing. A clipping node shows its stencil, a draw node the corners of what it draws. */
inline std::string look(const engine::Node* node, int depth = 0) {
    std::ostringstream out;
    const engine::Color3B colour = node->getColor();
    out << std::string(static_cast<size_t>(depth), ' ') << typeid(*node).name() << " '" << node->getName() << "' tag "
        << node->getTag() << " z " << node->getLocalZOrder() << " at " << node->getPositionX() << ","
        << node->getPositionY() << " anchor " << node->getAnchorPoint().x << "," << node->getAnchorPoint().y << " scale "
        << node->getScaleX() << "," << node->getScaleY() << " turned " << node->getRotation() << " colour "
        << int{colour.r} << "," << int{colour.g} << "," << int{colour.b} << " opacity " << int{node->getOpacity()}
        << " size " << node->getContentSize().width << "," << node->getContentSize().height << " actions "
        << node->getNumberOfRunningActions();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        const engine::Rect r = sprite->getTextureRect();
        out << " texture " << sprite->getTexture() << " rect " << r.origin.x << "," << r.origin.y << "," << r.size.width
            << "," << r.size.height << " program " << sprite->getGLProgram();
    }
    if (const auto* grey = dynamic_cast<const GreySprite*>(node)) out << " grey " << grey->isGray();
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) out << " text '" << label->getString() << "'";
    if (const auto* draw = dynamic_cast<const engine::DrawNode*>(node)) {
        for (const auto& primitive : draw->getPrimitives()) {
            out << " [";
            for (const engine::Vec2& p : primitive.points) out << " " << p.x << "," << p.y;
            out << " ]";
        }
    }
    out << "\n";
    if (const auto* clip = dynamic_cast<const engine::ClippingNode*>(node); clip != nullptr && clip->getStencil()) {
        out << std::string(static_cast<size_t>(depth + 1), ' ') << "stencil:\n" << look(clip->getStencil(), depth + 2);
    }
    std::vector<const engine::Node*> shownParts;
    for (const engine::Node* child : node->getChildren()) {
        if (child->isVisible()) shownParts.push_back(child);
    }
    std::stable_sort(shownParts.begin(), shownParts.end(),
                     [](const engine::Node* a, const engine::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (const engine::Node* child : shownParts) out << look(child, depth + 1);
    return out.str();
}

}  // namespace ui_test
