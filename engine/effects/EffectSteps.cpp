// The effect nodes' system steps: ordered lists walked once per scheduler pass.
#include "engine/effects/EffectSteps.h"

#include "engine/base/Exceptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <map>

namespace engine {

// Keeps one list of effect nodes per step order and advances each list from a scheduler system
// step. The first request for an order creates its list, which registers itself with the
// Director's scheduler. Removal during a pass only blanks entries, and the outermost pass erases
// them at its end, so indexes stay valid while nodes come and go.
EffectSteps& EffectSteps::forOrder(int order) {
    // Never destroyed: nodes may outlive static destruction order at exit.
    static auto* lists = new std::map<int, EffectSteps*>();
    auto it = lists->find(order);
    if (it == lists->end()) it = lists->emplace(order, new EffectSteps(order)).first;
    return *it->second;
}

// Capturing `this` relies on the list never being destroyed.
EffectSteps::EffectSteps(int order) {
    Director::getInstance()->getScheduler()->addSystemStep(order, [this](float dt) { step(dt); });
}

void EffectSteps::add(Node* node, EffectStepped* stepped) { _entries.push_back({node, stepped}); }

void EffectSteps::remove(const EffectStepped* stepped) {
    for (Entry& entry : _entries) {
        if (entry.stepped == stepped) entry = {nullptr, nullptr};
    }
    if (_busy == 0) std::erase_if(_entries, [](const Entry& e) { return e.stepped == nullptr; });
}

void EffectSteps::step(float dt) {
    ++_busy;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied because stepEffect may add nodes and reallocate the vector. `count` was fixed
        // earlier, so those additions wait for the next pass.
        const Entry entry = _entries[i];
        if (!entry.stepped || !entry.node->isRunning() || entry.node->isPaused()) continue;
        entry.node->retain();
        runGuarded("effect step", [&] { entry.stepped->stepEffect(dt); });
        entry.node->release();
    }
    --_busy;
    if (_busy == 0) std::erase_if(_entries, [](const Entry& e) { return e.stepped == nullptr; });
}

} // namespace engine
