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
 * Hooks of one kind run in registration order, and only for followed nodes (see follow).
 *
 * Prefetch hooks serve walks over many nodes (a big teardown), whose objects lie all over the
 * heap: a few nodes before the walk reaches a node it calls prefetch(node, 0), then 1, then 2,
 * and a system asks the cache for what it will read of the node, one link further each time
 * (stage 0: its record of the node; 1: the objects that record names; 2: what those name).
 * The walk tells what it will do to the node: an exit and clean-up reads little of what a
 * system keeps for it (flags, the records to drop), a destruction reads all of it. Lines asked
 * for and not read cost a big walk memory traffic of their own.
 * A prefetch hook only reads, changes nothing and adds or removes no hooks.
 */
class NodeSystems {
public:
    enum class Event { Pause, Resume, Cleanup, Destroy };
    using Hook = std::function<void(Node*)>;

    /** Returns a handle for removeHook. */
    static int addHook(Event event, Hook hook);
    static void removeHook(int handle);
    static void run(Event event, Node* node);
    /** Marks the node as one a system keeps state for (Ref::kFlagFollowed), before it keeps
     *  any. The node's own pause, resume, clean-up and destruction run the hooks only for such
     *  nodes: one nothing follows has nothing to pause, stop or forget. Records taken from a
     *  RecordPool mark their object already. */
    static void follow(Node* node);

    enum class Walk { Exit, Destroy };
    using PrefetchHook = void (*)(const void* system, const Node* node, int stage, Walk walk);
    /** Returns a handle for removeHook. */
    static int addPrefetchHook(const void* system, PrefetchHook hook);
    static void prefetch(const Node* node, int stage, Walk walk);
};

} // namespace engine
