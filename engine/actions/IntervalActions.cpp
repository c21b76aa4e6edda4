// Timed actions on one node: what each applies at progress t.
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <cmath>
#include <new>

namespace engine {

namespace {

// Applies timed changes to one node: each update(t) turns progress t into a position, scale,
// rotation, opacity, colour or visibility. The factories store only the goal; startWithTarget
// reads the node's current state as the starting value, so it has to run before update and needs a
// non-null node. The updates compute from that stored start instead of adding up small steps, and
// each does nothing without a target. Actions leave the factories autoreleased, so whoever keeps
// one past the current pool must retain it.
template <class T>
T* made(T* action, float duration) {
    action->setDuration(duration);
    action->autorelease();
    return action;
}

// Works in float so that a falling fade does not wrap: 255 to 0 at t = 0.25 gives 191.25, stored
// as 191.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Truncated towards zero, as the intermediate steps of a fade are.
    if (value <= 0.f) return 0;
    // Both clamps come before the cast, because converting a float outside the byte's range is
    // undefined.
    if (value >= 255.f) return 255;
    return static_cast<uint8_t>(value);
}

} // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = made(new MoveTo(), duration);
    action->_end = position;
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    // The end is set directly at t = 1 because start + (end - start) can miss it by a rounding
    // error.
    if (_target) _target->setPosition(t >= 1.f ? _end : _start + (_end - _start) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = made(new MoveBy(), duration);
    action->_delta = delta;
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    // No step has been made yet, so the first update sees a shift of zero unless something moves
    // the node in between.
    _previous = _start;
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever else moved the node since our last step shifts our path by as much.
    const Vec2 current = _target->getPosition();
    // With a delta of 100 from x = 0, t = 0.25 puts the node at 25. If something else then pushes
    // it to 35, _start becomes 10 and t = 0.5 gives 60: half the path plus the push.
    _start += current - _previous;
    const Vec2 next = _start + _delta * t;
    _target->setPosition(next);
    // Must hold exactly what was just set, or the next step would take our own movement for
    // someone else's.
    _previous = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = made(new BezierTo(), duration);
    action->_config = config;
    return action;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierTo::update(float t) {
    if (!_target) return;
    // Lands on the end point itself, free of the rounding in the four weights.
    if (t >= 1.f) {
        _target->setPosition(_config.endPosition);
        return;
    }
    // The weights a to d add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. The
    // control points are therefore positions, not offsets from the start.
    const float u = 1.f - t;
    const float a = u * u * u;
    const float b = 3.f * u * u * t;
    const float c = 3.f * u * t * t;
    const float d = t * t * t;
    _target->setPosition(_start * a + _config.controlPoint1 * b + _config.controlPoint2 * c +
                         _config.endPosition * d);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = made(new ScaleTo(), duration);
    action->_endX = scaleX;
    action->_endY = scaleY;
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Exact end scale, for the same reason as in MoveTo.
    if (t >= 1.f) {
        _target->setScale(_endX, _endY);
        return;
    }
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    auto* action = made(new ScaleBy(), duration);
    action->_factor = factor;
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call has to come first, as it reads the start scales multiplied below. The end is
    // worked out anew at each start: factor 1.5 takes a node from 2 to 3, and a second run takes
    // it from 3 to 4.5.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factor;
    _endY = _startY * _factor;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = made(new RotateBy(), duration);
    action->_delta = degrees;
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped, so 720 degrees makes two full turns.
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = made(new RotateTo(), duration);
    action->_to = degrees;
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // fmod keeps the sign of its first argument, so the result lies between -360 and 360 and one
    // correction is enough. From 350 to 10 gives -340, then +20; from 10 to 350 gives 340, then
    // -20. An exact half turn becomes -180. The node ends at an equivalent angle, in the first
    // case 370 and not 10.
    float delta = std::fmod(_to - _start, 360.f);
    if (delta >= 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
    _delta = delta;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = made(new FadeTo(), duration);
    action->_to = opacity;
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

// Starts from the node's present opacity, not from 0, so a node already at 255 shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* action = made(new FadeIn(), duration);
    action->_to = 255;
    return action;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = made(new FadeOut(), duration);
    action->_to = 0;
    return action;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = made(new TintTo(), duration);
    action->_to = Color3B(red, green, blue);
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // The channels are truncated separately.
    _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

Blink* Blink::create(float duration, int times) {
    auto* action = made(new Blink(), duration);
    action->_times = times;
    return action;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target) return;
    // Each cycle is hidden first and visible second: with 2 times, the node is hidden for t below
    // 0.25 and visible from there to 0.5. At t = 1 the phase is whole, which leaves the node
    // hidden until stop() restores it.
    const double phase = static_cast<double>(t) * _times;
    _target->setVisible(phase - std::floor(phase) >= 0.5);
}

void Blink::stop() {
    // Before the start _originalVisible is only a default, and after a stop the node's visibility
    // may have been changed by others, so both cases are left alone. This comes before the base
    // stop, while the target and flags still describe the running blink.
    if (_started && !_stopped && _target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) { return made(new DelayTime(), duration); }

} // namespace engine
