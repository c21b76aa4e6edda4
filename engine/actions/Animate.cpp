// Frame animation: Animation (a list of sprite frames with a delay) and the Animate action.
#include "engine/actions/Animate.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns elapsed time into a choice of sprite frame. Animate retains an Animation, fixes its own
// duration from it at creation, looks up the Sprite at start, picks frames in update and may put
// the earlier frame back in stop. Changing the Animation's delay, loops or frames afterwards does
// not change that duration.
Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    auto* animation = new Animation();
    animation->_frames = frames;
    animation->setDelayPerUnit(delayPerUnit);
    animation->_loops = loops;
    animation->autorelease();
    return animation;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* animate = new Animate();
    animation->retain();
    animate->_animation = animation;
    animate->setDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    animate->autorelease();
    return animate;
}

Animate::~Animate() {
    if (_originalFrame) _originalFrame->release();
    if (_animation) _animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _shown = -1;
    // The same action can be started again, for instance by Repeat, so a frame kept from the
    // previous run is released first.
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    if (_sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = _sprite->getSpriteFrame();
        if (_originalFrame) _originalFrame->retain();
    }
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    const long long count = frames.size();
    if (!_sprite || count == 0) return;
    const long long total = count * std::max(1u, _animation->getLoops());
    const double delay = _animation->getDelayPerUnit();
    // Stays the choice at t >= 1 and for a zero delay, which must not reach the division below.
    long long index = total - 1;
    if (delay > 0.0 && t < 1.f) {
        // The tolerance keeps an exact frame boundary from landing one frame early.
        const double time = static_cast<double>(t) * _duration;
        // With 4 frames, delay 0.25 and 2 loops, t = 0.625 gives time 1.25 and index 5, which
        // wraps to frame 1.
        index = std::min(total - 1, static_cast<long long>(std::floor((time + kActionTimeEpsilon) / delay)));
    }
    index %= count;
    if (index == _shown) return;
    _shown = index;
    _sprite->setSpriteFrame(frames.at(static_cast<ssize_t>(index)));
}

void Animate::stop() {
    if (_started && !_stopped && _sprite && _originalFrame) _sprite->setSpriteFrame(_originalFrame);
    ActionInterval::stop();
}

} // namespace engine
