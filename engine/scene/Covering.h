// Whether a node lies under a sibling that fills the window, as the draw walk decides it.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/** True when a visible sibling that covers the window (setCoversWindow) is drawn after `node`
 *  (a higher z order, or the same one and added later): the draw walk does not visit `node`. */
inline bool coveredBySibling(const Node* node) {
    const Node* parent = node->getParent();
    if (parent == nullptr) return false;
    for (const Node* other : parent->getChildren()) {
        if (other == node || !other->coversWindow() || !other->isVisible()) continue;
        const bool after = other->getLocalZOrder() != node->getLocalZOrder()
                               ? other->getLocalZOrder() > node->getLocalZOrder()
                               : other->getOrderOfArrival() > node->getOrderOfArrival();
        if (after) return true;
    }
    return false;
}

}  // namespace engine
