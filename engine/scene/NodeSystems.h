// Hooks through which other engine systems follow a node's pause, resume, clean-up and destruction.
#pragma once

#include <functional>

namespace engine {

class Node;

/**
 * Systems that keep per-node state (actions, listeners, timelines) register here instead of
 * being called by Node directly, so the scene graph links without them. Main thread only.
 *  - pause: Node::pause() (also on exit from the running scene), after the node's timers paused;
 *  - resume: Node::resume() (also on entering), after the node's timers resumed;
 *  - cleanup: Node::cleanup() of this node, before its timers are removed and before its
 *    children are cleaned up; it must stop the node's actions and timelines for good;
 *  - destroy: ~Node, first thing, while the node and its children are still intact.
 * Hooks of one kind run in registration order.
 */
class NodeSystems {
public:
    enum class Event { Pause, Resume, Cleanup, Destroy };
    using Hook = std::function<void(Node*)>;

    /** Returns a handle for removeHook. */
    static int addHook(Event event, Hook hook);
    static void removeHook(int handle);
    static void run(Event event, Node* node);
};

} // namespace engine
