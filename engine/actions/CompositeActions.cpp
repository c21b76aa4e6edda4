// Actions made of actions: feeding time through parts and rounds with carry-over.
#include "engine/actions/CompositeActions.h"

#include <algorithm>

namespace engine {

// Spreads the time of one step over child actions. Time enters through step, or through update
// when a wrapper drives the composite, and both end in the subclass's feed. Sequence, Repeat and
// RepeatForever pass it to one child at a time through runPart, while Spawn gives the same time to
// each unfinished child. They share _fed, the time received since the start, and _overshoot, the
// time left after the end, so startWithTarget must reset both before any feeding.
void ActionComposite::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fed = 0.0;
    _overshoot = 0.0;
}

void ActionComposite::step(float dt) {
    _elapsed += dt;
    feed(dt);
}

void ActionComposite::update(float t) {
    const double goal = t >= 1.f ? static_cast<double>(_duration) : static_cast<double>(t) * _duration;
    // Progress becomes a time difference: with duration 2 and 0.3 already fed, t = 0.25 means goal
    // 0.5 and feeds 0.2. A t that falls back feeds 0, since children cannot run backwards.
    feed(std::max(0.0, goal - _fed));
}

bool ActionComposite::runPart(FiniteTimeAction* part, bool& started, double& remaining) {
    if (!started) {
        started = true;
        part->startWithTarget(_target);
    }
    part->step(static_cast<float>(remaining));
    // The step may have run a callback that stopped this composite. Its stop() has then already
    // stopped the part, so the part must not be touched again here.
    if (_stopped || !part->isDone()) return false;
    remaining = part->getOvershoot();
    // Cleared before part->stop(), so that a stop() of the composite made from inside that call
    // does not stop the part a second time.
    started = false;
    part->stop();
    return true;
}

// ---- Sequence ----

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& parts) {
    auto* sequence = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* part : parts) {
        sequence->_parts.pushBack(part);
        total += part->getDuration();
    }
    sequence->setDuration(static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(first, second);
}

void Sequence::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    _current = 0;
    _partStarted = false;
}

void Sequence::stop() {
    if (_started && !_stopped && _partStarted && _current < _parts.size()) {
        FiniteTimeAction* part = _parts.at(_current);
        _partStarted = false;
        part->stop();
    }
    ActionComposite::stop();
}

// With no parts, 0 >= 0 holds as soon as the sequence has started.
bool Sequence::isDone() const { return _started && _current >= _parts.size(); }

void Sequence::feed(double dt) {
    _fed += dt;
    double remaining = dt;
    while (_current < _parts.size()) {
        // With parts of 0.3 and 0.5 seconds, a step of 0.4 ends the first part with 0.1 left, and
        // the loop gives that 0.1 to the second.
        if (!runPart(_parts.at(_current), _partStarted, remaining)) return;
        ++_current;
        // Stored before the halt check, because this may have been the last part and an enclosing
        // composite then reads the overshoot.
        _overshoot = remaining;
        if (shouldHalt()) return;
    }
    _overshoot = remaining;
}

// ---- Spawn ----

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& parts) {
    auto* spawn = new Spawn();
    float longest = 0.f;
    for (FiniteTimeAction* part : parts) {
        spawn->_parts.pushBack(part);
        longest = std::max(longest, part->getDuration());
    }
    spawn->setDuration(longest);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(first, second);
}

void Spawn::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    _partDone.assign(static_cast<size_t>(_parts.size()), false);
    for (FiniteTimeAction* part : _parts) part->startWithTarget(target);
}

void Spawn::stop() {
    if (_started && !_stopped) {
        // Set before the parts are stopped, so a nested stop() skips this block and a feed() in
        // progress returns after its current part.
        _stopped = true;
        for (ssize_t i = 0; i < _parts.size(); ++i) {
            if (!_partDone[static_cast<size_t>(i)]) {
                _partDone[static_cast<size_t>(i)] = true;
                _parts.at(i)->stop();
            }
        }
    }
    ActionComposite::stop();
}

bool Spawn::isDone() const {
    return _started && std::all_of(_partDone.begin(), _partDone.end(), [](bool done) { return done; });
}

void Spawn::feed(double dt) {
    _fed += dt;
    for (ssize_t i = 0; i < _parts.size(); ++i) {
        const auto index = static_cast<size_t>(i);
        if (_partDone[index]) continue;
        FiniteTimeAction* part = _parts.at(i);
        part->step(static_cast<float>(dt));
        if (_stopped) return;
        if (part->isDone()) {
            // Marked first so that a stop() triggered by part->stop() passes over this part.
            _partDone[index] = true;
            part->stop();
        }
    }
    // Measured against the longest part: with parts of 0.3 and 0.5 seconds and 0.6 fed in all, 0.1
    // is left over.
    _overshoot = std::max(0.0, _fed - static_cast<double>(_duration));
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!inner) return nullptr;
    auto* repeat = new Repeat();
    inner->retain();
    repeat->_inner = inner;
    repeat->_times = times;
    repeat->setDuration(static_cast<float>(static_cast<double>(inner->getDuration()) * times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    _round = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_started && !_stopped && _innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    ActionComposite::stop();
}

// With _times 0 the action is done once started, and feed leaves the whole step as overshoot.
bool Repeat::isDone() const { return _started && _round >= _times; }

void Repeat::feed(double dt) {
    _fed += dt;
    double remaining = dt;
    while (_round < _times) {
        // With an inner action of 0.5 seconds and 3 rounds, a step of 1.2 ends two rounds and puts
        // the remaining 0.2 into the third.
        if (!runPart(_inner, _innerStarted, remaining)) return;
        ++_round;
        _overshoot = remaining;
        if (shouldHalt()) return;
    }
    _overshoot = remaining;
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) {
    if (!inner) return nullptr;
    auto* repeat = new RepeatForever();
    inner->retain();
    repeat->_inner = inner;
    // The length of a single round. An enclosing Sequence adds it to its own duration, yet never
    // moves past this action because isDone() stays false.
    repeat->setDuration(inner->getDuration());
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    _innerStarted = false;
}

void RepeatForever::stop() {
    if (_started && !_stopped && _innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    ActionComposite::stop();
}

// Endless rounds have no fraction of completion to map t onto, so a wrapper that drives this
// action through update advances nothing. Only step feeds it.
void RepeatForever::update(float) {}

void RepeatForever::feed(double dt) {
    _fed += dt;
    double remaining = dt;
    for (;;) {
        if (!runPart(_inner, _innerStarted, remaining)) return;
        // A round without duration would spin forever within one step.
        if (_inner->getDuration() <= kActionTimeEpsilon || shouldHalt()) return;
    }
}

} // namespace engine
