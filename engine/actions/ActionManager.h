// ActionManager: runs every node's actions as the scheduler's first system step.
#pragma once

#include "engine/base/RecordPool.h"
#include "engine/base/Ref.h"

#include <memory>
#include <sys/types.h>
#include <vector>

namespace engine {

class Action;
class Node;

/**
 * Director::getActionManager() gives the one instance, which steps in every scheduler pass
 * before the timers (system step 0), with the scaled dt. Main thread only.
 *
 *  - A running action retains itself and its target until it ends or is removed.
 *  - An action counts the dt of every pass that starts after addAction: one added during a
 *    pass (by a callback, say) takes its first step in the next pass, and an instant action
 *    never runs inside addAction.
 *  - Actions step in the order they were added, across all nodes.
 *  - An action whose node is not running (off the running scene) or is paused waits.
 *  - Removal, stopping, clean-up or release of the target inside a step is safe: a removed
 *    action is stopped and never stepped again.
 *  - An exception escaping an action is reported (engine::reportCurrentException) and the
 *    action removed; the pass goes on.
 */
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    /** Null action or target, or an action already running, is ignored (logged). */
    void addAction(Action* action, Node* target);
    /** Stops and drops the action wherever it runs; unknown actions are ignored. */
    void removeAction(Action* action);
    /** The same, only when the action runs on `target`. */
    void removeActionFromTarget(Action* action, const Node* target);
    /** Stops the first action with the tag on the target, in start order. */
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    /** Stops every action (the test harness between tests). */
    void removeAllActions();

    /** The first action with the tag on the target, in start order, or null. */
    Action* getActionByTag(int tag, const Node* target) const;
    /** Actions added to the target and not yet ended or removed (started or waiting). */
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /** The target's running actions, in the order they were added (for inspection). */
    std::vector<Action*> getActionsOfTarget(const Node* target) const;
    ssize_t getNumberOfRunningActions() const;
    bool isRunning(const Action* action) const;

    /** One pass; the scheduler calls it. */
    void update(float dt);

    /** True when the node's actions advance: it is running and not paused. */
    static bool isTargetActive(const Node* target);

private:
    struct Entry {
        ENGINE_POOLED_ALLOCATION
        Action* action = nullptr;  // null once removed
        Node* target = nullptr;
        const ActionManager* owner = nullptr;
        unsigned long long seq = 0; // start order
        Entry* prev = nullptr;      // the target's other attached entries, in start order
        Entry* next = nullptr;
        uint32_t record = 0;        // the target's record while attached
        uint32_t index = 0;         // its place in _entries
        bool started = false;
    };
    // A node's attached entries, linked through the entries.
    struct TargetActions {
        const void* key = nullptr;
        Entry* first = nullptr;
        Entry* last = nullptr;
        std::size_t count = 0;
    };

    Entry* entryOf(const Action* action) const;
    uint32_t recordOf(const Node* target) const;
    /** Detaches the target's entries that were attached when it began, first to last. */
    void detachAllOf(const Node* target, bool stopAction, bool releaseTarget);
    void detach(Entry* entry, bool stopAction, bool releaseTarget);
    /** Drops the node's entries without touching it (it is being destroyed). */
    void forgetTarget(const Node* target);
    void compact(bool force);

    // The entry whose action is stepping. Its own references keep the action and the target
    // alive across the step; when it is detached meanwhile, the pass drops them after the step.
    // A pass run from inside a step links to the one around it.
    struct Stepping {
        const Entry* entry = nullptr;
        Stepping* outer = nullptr;
        bool detached = false;
        bool releaseTarget = false;
    };

    // In start order. An entry detached outside a pass is freed at once and leaves a hole
    // (null); one detached during a pass stays, without its action, until the sweep.
    std::vector<std::unique_ptr<Entry>> _entries;
    Stepping* _stepping = nullptr;
    RecordPool<TargetActions, Ref::kSlotActions> _byTarget;
    std::size_t _running = 0;
    unsigned long long _seq = 0;
    /** The list is swept only when no walk over it is in progress. */
    int _busy = 0;
    /** Passes in progress: entries are not freed while one may still read them. */
    int _passes = 0;
    std::size_t _deadEntries = 0; // holes and detached entries still in _entries
    int _hookCleanup = 0;
    int _hookDestroy = 0;
    int _hookPrefetch = 0;
};

} // namespace engine
