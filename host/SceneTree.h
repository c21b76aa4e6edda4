// The host's "tree" command: the running scene's nodes with their actions and timers, as text.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::host {

/**
 * One line per node, children indented two blanks under their parent in drawing order:
 * the name in quotes (when set) and the class, then tag, position, visible or hidden, and
 * the running actions (by class) and timers (by key, "update" for a per-frame update) when
 * there are any. A null root gives "(no running scene)\n".
 */
std::string describeSceneTree(const Node* root);

} // namespace engine::host
