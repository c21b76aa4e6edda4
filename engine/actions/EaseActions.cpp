// Easing wrappers that reshape an inner action's progress.
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

// Forwards start, stop and progress to a retained inner action, bending the progress on the way.
// The inner action is driven through update alone, never step, so its own clock plays no part.
EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) {
    if (!inner) return nullptr;
    auto* ease = new EaseExponentialIn();
    inner->retain();
    ease->_inner = inner;
    ease->setDuration(inner->getDuration());
    ease->autorelease();
    return ease;
}

EaseExponentialIn::~EaseExponentialIn() {
    if (_inner) _inner->release();
}

float EaseExponentialIn::ease(float t) {
    // The formula would give 2^-10, about 0.001, at t = 0; halfway it gives 2^-5 = 0.03125.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return std::exp2(10.f * (t - 1.f));
}

void EaseExponentialIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void EaseExponentialIn::stop() {
    if (_started && !_stopped) _inner->stop();
    ActionInterval::stop();
}

void EaseExponentialIn::update(float t) { _inner->update(ease(t)); }

} // namespace engine
