// AnimationManager: sequence playback, event firing and the timeline system step.
#include "engine/scenefile/AnimationManager.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
constexpr int kTimelineStepOrder = 1;
const std::string& noName() {
    static const std::string none;
    return none;
}
} // namespace

/** Every live manager, stepped once per scheduler pass; follows roots' clean-up and destruction. */
class TimelineSystem {
public:
    static TimelineSystem& instance() {
        // Never destroyed: it is hooked into engine statics that outlive any order of exit.
        static TimelineSystem* system = new TimelineSystem();
        return *system;
    }

    void add(AnimationManager* manager) { _managers.push_back(manager); }

    void remove(AnimationManager* manager) {
        std::replace(_managers.begin(), _managers.end(), manager, static_cast<AnimationManager*>(nullptr));
        setRoot(manager, manager->_root, nullptr);
        compact();
    }

    void setRoot(AnimationManager* manager, Node* oldRoot, Node* newRoot) {
        if (oldRoot) {
            auto it = _byRoot.find(oldRoot);
            if (it != _byRoot.end()) {
                std::erase(it->second, manager);
                if (it->second.empty()) _byRoot.erase(it);
            }
        }
        if (newRoot) {
            NodeSystems::follow(newRoot);
            _byRoot[newRoot].push_back(manager);
        }
    }

    unsigned long long currentPass() const { return _pass; }

private:
    TimelineSystem() {
        Director::getInstance()->getScheduler()->addSystemStep(kTimelineStepOrder, [this](float dt) { step(dt); });
        NodeSystems::addHook(NodeSystems::Event::Cleanup, [this](Node* node) { forRoot(node, false); });
        NodeSystems::addHook(NodeSystems::Event::Destroy, [this](Node* node) { forRoot(node, true); });
    }

    void forRoot(Node* node, bool destroyed) {
        auto it = _byRoot.find(node);
        if (it == _byRoot.end()) return;
        const std::vector<AnimationManager*> managers = it->second;
        for (AnimationManager* manager : managers) {
            manager->stop();
            if (destroyed) manager->setRootNode(nullptr);
        }
    }

    void step(float dt) {
        ++_pass;
        ++_busy;
        // Only the managers that existed when the pass began.
        const size_t count = _managers.size();
        for (size_t i = 0; i < count; ++i) {
            AnimationManager* manager = _managers[i];
            if (manager) manager->step(dt);
        }
        --_busy;
        compact();
    }

    void compact() {
        if (_busy == 0) std::erase(_managers, nullptr);
    }

    std::vector<AnimationManager*> _managers;
    std::unordered_map<const Node*, std::vector<AnimationManager*>> _byRoot;
    unsigned long long _pass = 0;
    int _busy = 0;
};

AnimationManager::AnimationManager(std::vector<Sequence> sequences, Node* root) : _sequences(std::move(sequences)) {
    assertMainThread("AnimationManager");
    const auto earlier = [](const Event& a, const Event& b) { return a.time < b.time; };
    for (Sequence& sequence : _sequences) {
        // Files mostly list events in time order; the stable sort would allocate for nothing.
        if (!std::is_sorted(sequence.events.begin(), sequence.events.end(), earlier))
            std::stable_sort(sequence.events.begin(), sequence.events.end(), earlier);
    }
    _nextIndex.reserve(_sequences.size());
    for (const Sequence& sequence : _sequences) _nextIndex.push_back(sequence.next.empty() ? -1 : getSequenceId(sequence.next));
    TimelineSystem::instance().add(this);
    _registered = true;
    setRootNode(root);
}

AnimationManager::~AnimationManager() {
    if (_registered) TimelineSystem::instance().remove(this);
}

void AnimationManager::setRootNode(Node* root) {
    if (root == _root) return;
    TimelineSystem::instance().setRoot(this, _root, root);
    _root = root;
}

int AnimationManager::getSequenceId(const std::string& name) const {
    for (size_t i = 0; i < _sequences.size(); ++i) {
        if (_sequences[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    const int id = getSequenceId(name);
    return id < 0 ? 0.f : _sequences[static_cast<size_t>(id)].duration;
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    names.reserve(_sequences.size());
    for (const Sequence& sequence : _sequences) names.push_back(sequence.name);
    return names;
}

const std::string& AnimationManager::getRunningSequenceName() const {
    return _running >= 0 ? _sequences[static_cast<size_t>(_running)].name : noName();
}

const std::string& AnimationManager::getLastCompletedSequenceName() const {
    return _lastCompleted >= 0 ? _sequences[static_cast<size_t>(_lastCompleted)].name : noName();
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    const int id = getSequenceId(name);
    if (id < 0) {
        log("AnimationManager: no sequence named \"%s\"", name.c_str());
        return;
    }
    start(id);
}

void AnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name, float /*tween*/) {
    runAnimationsForSequenceNamed(name);
}

void AnimationManager::runAnimationsForSequenceIdTweenDuration(int id, float /*tween*/) {
    if (id < 0 || static_cast<size_t>(id) >= _sequences.size()) {
        log("AnimationManager: no sequence with id %d", id);
        return;
    }
    start(id);
}

void AnimationManager::start(int index) {
    assertMainThread("AnimationManager::runAnimations");
    _running = index;
    _elapsed = 0.0;
    _nextEvent = 0;
    noteDue();
    ++_runSerial;
    _startPass = TimelineSystem::instance().currentPass();
}

void AnimationManager::noteDue() {
    if (_running < 0) return;
    const Sequence& sequence = _sequences[static_cast<size_t>(_running)];
    const double end = sequence.duration;
    _due = _nextEvent < sequence.events.size() ? std::min(end, static_cast<double>(sequence.events[_nextEvent].time))
                                               : end;
}

void AnimationManager::stop() {
    _running = -1;
    _elapsed = 0.0;
    _nextEvent = 0;
    ++_runSerial;
}

bool AnimationManager::fireEvents(double until, unsigned long long run) {
    while (_running >= 0 && _runSerial == run) {
        const Sequence& sequence = _sequences[static_cast<size_t>(_running)];
        if (_nextEvent >= sequence.events.size()) break;
        const Event& event = sequence.events[_nextEvent];
        if (event.time > until + kTimeTolerance) break;
        ++_nextEvent;
        noteDue();
        // Copies: a callback may start another sequence or drop the callbacks.
        const std::string name = event.name;
        const auto ownerCallback = event.callback;
        if (_frameEvent) {
            const FrameEventCallback callback = _frameEvent;
            runGuarded("timeline frame event", [&] { callback(_root, name); });
        }
        if (ownerCallback && _runSerial == run) runGuarded("timeline callback", [&] { ownerCallback(_root); });
    }
    return _running >= 0 && _runSerial == run;
}

void AnimationManager::step(float dt) {
    if (_running < 0 || _paused || !_root || !_root->isRunning() || _root->isPaused()) return;
    if (_startPass >= TimelineSystem::instance().currentPass()) return;
    _elapsed += dt > 0.f ? dt : 0.f;
    // The test below against the sooner of the next event and the end, kept in the manager:
    // most passes end here without fetching the sequence and its events.
    if (_elapsed + kTimeTolerance < _due) return;
    const Sequence& sequence = _sequences[static_cast<size_t>(_running)];
    const double duration = sequence.duration;
    // Most passes only move the clock: no event is due and the sequence goes on, so no
    // callback can run and nothing needs holding.
    // Written as fireEvents tests it, so that both agree on every value.
    const bool eventDue =
        _nextEvent < sequence.events.size() && !(sequence.events[_nextEvent].time > _elapsed + kTimeTolerance);
    if (!eventDue && _elapsed + kTimeTolerance < duration) return;
    const size_t index = static_cast<size_t>(_running);
    if (_nextEvent >= sequence.events.size() && !_completed) {
        // A sequence at its end with no event left and no one told of the end (a looping idle
        // timeline): no callback can run, so nothing needs holding.
        _running = -1;
        _elapsed = 0.0;
        _lastCompleted = static_cast<int>(index);
        ++_runSerial;
        startNext(sequence, index);
        return;
    }
    Node* root = _root;
    retain();
    root->retain();
    const unsigned long long run = _runSerial;
    if (fireEvents(_elapsed, run) && _elapsed + kTimeTolerance >= duration) {
        if (fireEvents(std::numeric_limits<double>::max(), run)) {
            // The sequences never change and the manager is held: the names stay put.
            const std::string& name = sequence.name;
            _running = -1;
            _elapsed = 0.0;
            _lastCompleted = static_cast<int>(index);
            ++_runSerial;
            const unsigned long long completedRun = _runSerial;
            if (_completed) {
                const CompletedCallback callback = _completed;
                runGuarded("timeline completion", [&] { callback(_root, name); });
            }
            if (_runSerial == completedRun && _root) startNext(sequence, index);
        }
    }
    root->release();
    release();
}

void AnimationManager::startNext(const Sequence& completed, size_t index) {
    if (const int next = _nextIndex[index]; next >= 0) {
        start(next);
    } else if (!completed.next.empty()) {
        runAnimationsForSequenceNamed(completed.next);  // an unknown name: logged there
    }
}

} // namespace engine
