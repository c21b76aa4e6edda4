// ActionManager: the ordered list of running actions, stepped once per scheduler pass.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Prefetch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() {
    static_assert(sizeof(Entry) <= 64, "an entry is one line");
    _hookCleanup = NodeSystems::addHook(NodeSystems::Event::Cleanup,
                                        [this](Node* node) { removeAllActionsFromTarget(node); });
    _hookDestroy = NodeSystems::addHook(NodeSystems::Event::Destroy, [this](Node* node) { forgetTarget(node); });
    _hookPrefetch = NodeSystems::addPrefetchHook(this, [](const void* self, const Node* node, int stage,
                                                          NodeSystems::Walk) {
        const auto& manager = *static_cast<const ActionManager*>(self);
        if (stage == 0) {
            manager._byTarget.prefetch(node);
        } else if (const uint32_t record = manager.recordOf(node)) {
            const Entry* first = manager._byTarget[record].first;
            if (stage == 1) prefetchObject(first);
            else prefetchBytes(first->action, sizeof(Action)); // what stopping and dropping it read
        }
    });
}

ActionManager::~ActionManager() {
    NodeSystems::removeHook(_hookCleanup);
    NodeSystems::removeHook(_hookDestroy);
    NodeSystems::removeHook(_hookPrefetch);
    removeAllActions();
}

bool ActionManager::isTargetActive(const Node* target) {
    return target && target->isRunning() && !target->isPaused();
}

ActionManager::Entry* ActionManager::entryOf(const Action* action) const {
    auto* entry = action ? static_cast<Entry*>(action->_managerEntry) : nullptr;
    return entry && entry->owner == this ? entry : nullptr;
}

uint32_t ActionManager::recordOf(const Node* target) const {
    const Ref* key = target;
    return key ? _byTarget.find(key, key) : 0;
}

void ActionManager::addAction(Action* action, Node* target) {
    assertMainThread("ActionManager::addAction");
    if (!action || !target) {
        log("ActionManager: addAction without %s ignored", action ? "target" : "action");
        return;
    }
    if (entryOf(action)) {
        log("ActionManager: action %p is already running; ignored", static_cast<void*>(action));
        return;
    }
    action->retain();
    target->retain();
    auto entry = std::make_unique<Entry>();
    entry->action = action;
    entry->target = target;
    entry->owner = this;
    entry->seq = ++_seq;
    uint32_t record = recordOf(target);
    if (!record) record = _byTarget.acquire(static_cast<const Ref*>(target), target);
    TargetActions& list = _byTarget[record];
    entry->record = record;
    entry->prev = list.last;
    (list.last ? list.last->next : list.first) = entry.get();
    list.last = entry.get();
    ++list.count;
    // An entry of another manager keeps its own link: one action runs in one manager.
    if (!action->_managerEntry) action->_managerEntry = entry.get();
    ++_running;
    entry->index = static_cast<uint32_t>(_entries.size());
    _entries.push_back(std::move(entry));
}

void ActionManager::detach(Entry* entry, bool stopAction, bool releaseTarget) {
    Action* action = entry->action;
    Node* target = entry->target;
    if (!action) return;
    entry->action = nullptr;
    entry->target = nullptr;
    entry->started = false;
    ++_deadEntries;
    --_running;
    if (action->_managerEntry == entry) action->_managerEntry = nullptr;
    TargetActions& list = _byTarget[entry->record];
    (entry->prev ? entry->prev->next : list.first) = entry->next;
    (entry->next ? entry->next->prev : list.last) = entry->prev;
    entry->prev = entry->next = nullptr;
    if (--list.count == 0) _byTarget.release(entry->record);
    entry->record = 0;
    // Both releases may run destructors that come back here; the entry is already detached.
    if (stopAction && action->isStarted() && !action->isStopped()) {
        runGuarded("action", [action] { action->stop(); });
    }
    for (Stepping* s = _stepping; s; s = s->outer) {
        if (s->entry != entry) continue;
        // Still inside its step: both stay alive until the step has returned.
        s->detached = true;
        s->releaseTarget = releaseTarget;
        return;
    }
    action->release();
    if (releaseTarget) target->release();
    // Outside a pass the entry goes now, while it is at hand: a sweep would fetch a big
    // teardown's entries from memory once more. Every caller holds _busy, so no sweep has
    // moved it meanwhile.
    if (_passes == 0) _entries[entry->index].reset();
}

void ActionManager::removeAction(Action* action) {
    assertMainThread("ActionManager::removeAction");
    Entry* entry = entryOf(action);
    if (!entry) return;
    ++_busy;
    detach(entry, true, true);
    --_busy;
    compact(false);
}

void ActionManager::removeActionFromTarget(Action* action, const Node* target) {
    Entry* entry = entryOf(action);
    if (entry && entry->target == target) removeAction(action);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    assertMainThread("ActionManager::removeActionByTag");
    const uint32_t record = recordOf(target);
    if (!record) return;
    for (Entry* entry = _byTarget[record].first; entry; entry = entry->next) {
        if (entry->action->getTag() == tag) {
            ++_busy;
            detach(entry, true, true);
            --_busy;
            compact(false);
            return;
        }
    }
}

void ActionManager::detachAllOf(const Node* target, bool stopAction, bool releaseTarget) {
    const uint32_t record = recordOf(target);
    if (!record) return;
    // The list is in start order, so those attached now are a prefix of it, up to the last
    // one's number; those a stopping action starts come after and stay.
    // The last release may free the node: from here on only its record is read.
    const void* key = static_cast<const Ref*>(target);
    const unsigned long long lastSeq = _byTarget[record].last->seq;
    ++_busy;
    while (_byTarget.holds(record, key) && _byTarget[record].first->seq <= lastSeq)
        detach(_byTarget[record].first, stopAction, releaseTarget);
    --_busy;
    compact(false);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    assertMainThread("ActionManager::removeAllActionsFromTarget");
    detachAllOf(target, true, true);
}

void ActionManager::forgetTarget(const Node* target) {
    const uint32_t record = recordOf(target);
    if (!record) return;
    log("ActionManager: node %p destroyed with %zu running actions; dropped", static_cast<const void*>(target),
        _byTarget[record].count);
    detachAllOf(target, false, false);
}

void ActionManager::removeAllActions() {
    assertMainThread("ActionManager::removeAllActions");
    ++_busy;
    for (size_t i = 0; i < _entries.size(); ++i)
        if (Entry* entry = _entries[i].get()) detach(entry, true, true);
    --_busy;
    compact(true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const uint32_t record = recordOf(target);
    if (!record) return nullptr;
    for (const Entry* entry = _byTarget[record].first; entry; entry = entry->next) {
        if (entry->action->getTag() == tag) return entry->action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const uint32_t record = recordOf(target);
    return record ? static_cast<ssize_t>(_byTarget[record].count) : 0;
}

std::vector<Action*> ActionManager::getActionsOfTarget(const Node* target) const {
    std::vector<Action*> out;
    if (const uint32_t record = recordOf(target))
        for (const Entry* entry = _byTarget[record].first; entry; entry = entry->next) out.push_back(entry->action);
    return out;
}

ssize_t ActionManager::getNumberOfRunningActions() const { return static_cast<ssize_t>(_running); }

bool ActionManager::isRunning(const Action* action) const { return entryOf(action) != nullptr; }

void ActionManager::update(float dt) {
    if (!(dt > 0.f)) dt = 0.f;
    ++_busy;
    ++_passes;
    // Only the entries that existed when the pass began: later ones start next pass.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = _entries[i].get();
        if (!entry) continue;
        Action* action = entry->action;
        Node* target = entry->target;
        if (!action || !isTargetActive(target)) continue;
        // The entry's references hold both across the step (a part that releases its own node
        // stays safe); a detach meanwhile leaves them to us, released once the step is over.
        Stepping stepping{entry, _stepping};
        _stepping = &stepping;
        const bool ok = runGuarded("action", [&] {
            if (!entry->started) {
                entry->started = true;
                action->startWithTarget(target);
            }
            if (entry->action == action) action->step(dt);
        });
        _stepping = stepping.outer;
        if (stepping.detached) {
            action->release();
            if (stepping.releaseTarget) target->release();
        } else if (!ok || action->isDone()) {
            detach(entry, true, true);
        }
    }
    --_passes;
    --_busy;
    compact(true);
}

void ActionManager::compact(bool force) {
    // Amortised: tearing down n nodes sweeps the list O(1) times per node, not once each.
    // Outside a pass only when nearly all of it is holes: the sweep writes the place of every
    // entry it keeps, which in a big teardown are those about to go, fetched for nothing.
    if (_busy > 0 || _deadEntries == 0 || (!force && _deadEntries * 8 <= _entries.size() * 7)) return;
    _deadEntries = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        prefetchEntryAhead(_entries, i);
        auto& entry = _entries[i];
        if (!entry) continue;
        if (!entry->action) {
            entry.reset();
            continue;
        }
        entry->index = static_cast<uint32_t>(kept);
        _entries[kept++] = std::move(entry);
    }
    _entries.resize(kept);
}

ActionManager* Director::getActionManager() {
    if (!_actionManager) {
        _actionManager = new ActionManager();
        ActionManager* manager = _actionManager;
        _scheduler->addSystemStep(0, [manager](float dt) { manager->update(dt); });
    }
    return _actionManager;
}

} // namespace engine
