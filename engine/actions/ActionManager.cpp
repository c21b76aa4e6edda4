// ActionManager: the ordered list of running actions, stepped once per scheduler pass.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() {
    _hookCleanup = NodeSystems::addHook(NodeSystems::Event::Cleanup,
                                        [this](Node* node) { removeAllActionsFromTarget(node); });
    _hookDestroy = NodeSystems::addHook(NodeSystems::Event::Destroy, [this](Node* node) { forgetTarget(node); });
}

ActionManager::~ActionManager() {
    NodeSystems::removeHook(_hookCleanup);
    NodeSystems::removeHook(_hookDestroy);
    removeAllActions();
}

bool ActionManager::isTargetActive(const Node* target) {
    return target && target->isRunning() && !target->isPaused();
}

void ActionManager::addAction(Action* action, Node* target) {
    assertMainThread("ActionManager::addAction");
    if (!action || !target) {
        log("ActionManager: addAction without %s ignored", action ? "target" : "action");
        return;
    }
    if (_byAction.count(action)) {
        log("ActionManager: action %p is already running; ignored", static_cast<void*>(action));
        return;
    }
    action->retain();
    target->retain();
    auto entry = std::make_unique<Entry>();
    entry->action = action;
    entry->target = target;
    _byTarget[target].push_back(entry.get());
    _byAction.emplace(action, entry.get());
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
    _byAction.erase(action);
    auto it = _byTarget.find(target);
    if (it != _byTarget.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
        if (list.empty()) _byTarget.erase(it);
    }
    // Both releases may run destructors that come back here; the entry is already detached.
    if (stopAction && action->isStarted() && !action->isStopped()) {
        runGuarded("action", [action] { action->stop(); });
    }
    action->release();
    if (releaseTarget) target->release();
}

void ActionManager::removeAction(Action* action) {
    assertMainThread("ActionManager::removeAction");
    auto it = _byAction.find(action);
    if (it == _byAction.end()) return;
    ++_busy;
    detach(it->second, true, true);
    --_busy;
    compact(false);
}

void ActionManager::removeActionFromTarget(Action* action, const Node* target) {
    auto it = _byAction.find(action);
    if (it != _byAction.end() && it->second->target == target) removeAction(action);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    assertMainThread("ActionManager::removeActionByTag");
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    for (Entry* entry : it->second) {
        if (entry->action->getTag() == tag) {
            ++_busy;
            detach(entry, true, true);
            --_busy;
            compact(false);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    assertMainThread("ActionManager::removeAllActionsFromTarget");
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    const std::vector<Entry*> entries = it->second;
    ++_busy;
    for (Entry* entry : entries) detach(entry, true, true);
    --_busy;
    compact(false);
}

void ActionManager::forgetTarget(const Node* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    log("ActionManager: node %p destroyed with %zu running actions; dropped", static_cast<const void*>(target),
        it->second.size());
    const std::vector<Entry*> entries = it->second;
    ++_busy;
    for (Entry* entry : entries) detach(entry, false, false);
    --_busy;
    compact(false);
}

void ActionManager::removeAllActions() {
    assertMainThread("ActionManager::removeAllActions");
    ++_busy;
    for (size_t i = 0; i < _entries.size(); ++i) detach(_entries[i].get(), true, true);
    --_busy;
    compact(true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return nullptr;
    for (const Entry* entry : it->second) {
        if (entry->action->getTag() == tag) return entry->action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? 0 : static_cast<ssize_t>(it->second.size());
}

std::vector<Action*> ActionManager::getActionsOfTarget(const Node* target) const {
    std::vector<Action*> out;
    auto it = _byTarget.find(target);
    if (it != _byTarget.end())
        for (const Entry* entry : it->second) out.push_back(entry->action);
    return out;
}

ssize_t ActionManager::getNumberOfRunningActions() const { return static_cast<ssize_t>(_byAction.size()); }

bool ActionManager::isRunning(const Action* action) const { return _byAction.count(action) != 0; }

void ActionManager::update(float dt) {
    if (!(dt > 0.f)) dt = 0.f;
    ++_busy;
    // Only the entries that existed when the pass began: later ones start next pass.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = _entries[i].get();
        Action* action = entry->action;
        Node* target = entry->target;
        if (!action || !isTargetActive(target)) continue;
        // Held across the step, so that a part that releases its own node stays safe.
        action->retain();
        target->retain();
        const bool ok = runGuarded("action", [&] {
            if (!entry->started) {
                entry->started = true;
                action->startWithTarget(target);
            }
            if (entry->action == action) action->step(dt);
        });
        if (entry->action == action && (!ok || action->isDone())) detach(entry, true, true);
        action->release();
        target->release();
    }
    --_busy;
    compact(true);
}

void ActionManager::compact(bool force) {
    // Amortised: tearing down n nodes sweeps the list O(1) times per node, not once each.
    if (_busy > 0 || _deadEntries == 0 || (!force && _deadEntries * 2 <= _entries.size())) return;
    _deadEntries = 0;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->action == nullptr; }),
                   _entries.end());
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
