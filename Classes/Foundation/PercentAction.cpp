// PercentAction: the scheduled step, the clamped fraction and the restart.
#include "Foundation/PercentAction.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

// Drives a callback from the scheduler: start resets the run and schedules stepMask, which turns
// elapsed time into a fraction for update. The retain after autorelease leaves the caller a
// reference once the pool drains.
PercentAction* PercentAction::create(float duration, bool decline) {
    auto* action = new PercentAction();
    action->initWithDuration(duration, 1.f, decline);
    action->autorelease();
    action->retain();
    return action;
}

PercentAction::~PercentAction() {
    stop();
    if (_scheduler) _scheduler->release();
}

bool PercentAction::initWithDuration(float duration, float toValue, bool decline) {
    _decline = decline;
    _duration = duration == 0.f ? std::numeric_limits<float>::epsilon() : duration;
    _toValue = toValue;
    _fromValue = 0.f;
    _elapsed = 0.f;
    _firstTick = true;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Each restart takes the scheduler again; the one held before is let go, not leaked.
    scheduler->retain();
    // Released only after the new retain, since both are usually the same scheduler.
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
    return true;
}

void PercentAction::start() { start(_duration); }

void PercentAction::start(float duration) {
    stop();
    // The target goes back to 1 here, whatever an earlier initWithDuration set; the direction is
    // kept.
    initWithDuration(duration, 1.f, _decline);
    _scheduler->schedule(ENGINE_SEL_SCHEDULE(PercentAction::stepMask), this, 0.f,
                         engine::Scheduler::REPEAT_FOREVER, 0.f, false);
}

void PercentAction::stop() {
    if (_scheduler) _scheduler->unschedule(ENGINE_SEL_SCHEDULE(PercentAction::stepMask), this);
}

void PercentAction::stepMask(float dt) {
    // Starting does not touch this flag, so a run started while paused reports nothing until
    // resume.
    if (!_running) return;
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.f;
    } else {
        _elapsed += dt;
    }
    const float divisor = std::max(_duration, std::numeric_limits<float>::epsilon());
    const float fraction = _elapsed / divisor;
    // With a duration of 2, 0.5 elapsed gives 0.25 and 3 elapsed gives 1. A NaN fraction fails the
    // comparison and becomes 0.
    update(fraction > 0.f ? std::min(fraction, 1.f) : 0.f);
}

void PercentAction::update(float fraction) {
    const float value = _fromValue + (_toValue - _fromValue) * fraction;
    if (callback) callback(_decline ? 1.f - value : value);
}
