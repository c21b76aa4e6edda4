// The host's "tree" command: the running scene's nodes with their actions and timers, as text.
#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
}

namespace engine::host {

/**
 * One line per node, children indented two blanks under their parent in drawing order:
 * the name in quotes (when set) and the class, then tag, position, the world point of that
 * position, visible or hidden, the text a label or an edit box shows, and the running actions
 * (by class) and timers (by key, "update" for a per-frame update) when there are any. A null
 * root gives "(no running scene)\n".
 */
std::string describeSceneTree(const Node* root);

/**
 * The "scene" command's text, one line each, all starting "scene: ": "running <class>", then
 * "layer <class> tag <t> z <z> visible|hidden" for each child of the scene in drawing order,
 * then the lines of the game's reporter (`engine::reportScene`) as it wrote them, then "end".
 * A null scene gives "scene: none" and "scene: end".
 */
std::string describeSceneReport(Scene* scene);

} // namespace engine::host
