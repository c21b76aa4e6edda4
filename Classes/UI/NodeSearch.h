// NodeSearch: the first node of a class in a subtree, for reports and checks that look for a window or layer wherever it sits.
#pragma once

#include "engine/scene/Node.h"

namespace NodeSearch {

/** The first node of type T at or under `node`, depth first in child order; null when there is none. */
template <class T>
T* firstBelow(engine::Node* node) {
    if (node == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren()) {
        if (T* found = firstBelow<T>(child)) return found;
    }
    return nullptr;
}

}  // namespace NodeSearch
