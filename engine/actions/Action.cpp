// Action bases: start, stop, and the elapsed-time bookkeeping of timed and instant actions.
#include "engine/actions/Action.h"

#include "engine/actions/ActionManager.h"

#include <algorithm>

namespace engine {

// Keeps the state that the action manager's update loop relies on: startWithTarget begins a run
// and clears what the last one left, step moves it on, and isDone tells the manager when to detach
// it. Timed actions turn summed dt into progress for update, while instant ones fire once.
void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    _started = true;
    _stopped = false;
}

void Action::stop() { _stopped = true; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

bool Action::shouldHalt() const {
    return _stopped || !_target || !ActionManager::isTargetActive(_target);
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    update(progress());
}

bool ActionInterval::isDone() const { return _started && _elapsed >= _duration - kActionTimeEpsilon; }

double ActionInterval::getOvershoot() const {
    return isDone() ? std::max(0.0, _elapsed - static_cast<double>(_duration)) : 0.0;
}

float ActionInterval::progress() const {
    // The first test also keeps a zero duration out of the division below.
    if (_duration <= kActionTimeEpsilon || _elapsed >= _duration - kActionTimeEpsilon) return 1.f;
    return static_cast<float>(std::max(0.0, _elapsed / _duration));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _fired = false;
    _given = 0.0;
}

void ActionInstant::step(float dt) {
    if (_fired) return;
    // Marked first: the effect may stop or re-run this very action.
    _fired = true;
    _given = dt;
    update(1.f);
}

} // namespace engine
