// ScrollViewMap: the pan with its 50-point circle, the glide, the pinch about the fingers and the spring-back.
#include "UI/ScrollViewMap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/ScrollClip.h"
#include "UI/TouchListener.h"
#include "UI/WindowManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace {

// Turns touches into panning, gliding and zooming of the container. One finger drags it through
// onTouchesMoved, and the last step, kept in _scrollDistance, feeds glide after the finger lifts;
// two fingers change the scale through setZoomScale. Immediate changes of offset end in
// placeContainer, while animated ones run as actions on the container. _touchLength decides what a
// zoom is centred on: when it is zero setZoomScale uses the middle of the view, otherwise the
// point between the fingers.
constexpr float kDefaultSide = 200.f;
constexpr float kAnimatedDuration = 0.15f;
// Unscaled: the owner's tap logic uses the same wobble allowance.
constexpr float kPanThreshold = 50.f;
constexpr float kGlideDecay = 0.82f;
constexpr float kGlideStop = 0.95f;
constexpr float kInsetShare = 0.2f;
constexpr float kCeilingMargin = 0.3f;
constexpr float kSpringBackDuration = 0.4f;
const char* const kZoomKey = "zoomScale";
const char* const kGlideKey = "ScrollViewMap.glide";

}  // namespace

ScrollViewMap* ScrollViewMap::create(const engine::Size& viewSize, engine::Node* container) {
    auto* view = new (std::nothrow) ScrollViewMap();
    return made(view, view != nullptr && view->initWithViewSize(viewSize, container));
}

bool ScrollViewMap::init() { return initWithViewSize(engine::Size(kDefaultSide, kDefaultSide), nullptr); }

bool ScrollViewMap::initWithViewSize(const engine::Size& viewSize, engine::Node* container) {
    // The container comes first, because attachContainer and updateInsets work on it; the insets
    // come last, as they need the view size too.
    if (!takeContainer(container)) return false;
    setViewSize(viewSize);
    setTouchEnabled(true);
    attachContainer();
    // While both limits are 1 the zoom is held there: a request for 2 is clamped back to 1.
    _minScale = 1.f;
    _maxScale = 1.f;
    updateInsets();
    return true;
}

// Receives each step of the tween started in setZoomScaleInDuration; the key goes unread, as that
// is the one tween run here.
void ScrollViewMap::updateTweenAction(float value, const std::string&) { setZoomScale(value); }

void ScrollViewMap::setContentSize(const engine::Size& size) {
    if (_container == nullptr) return;
    _container->setContentSize(size);
    updateInsets();
}

void ScrollViewMap::updateInsets() {
    // View width 200 and content width 400 at scale 1: the share is 40, so a bouncing glide has x
    // limits of -240 and 40 instead of -200 and 0.
    const engine::Vec2 share(_viewSize.width * kInsetShare, _viewSize.height * kInsetShare);
    _maxInset = maxContainerOffset() + share;
    _minInset = minContainerOffset() - share;
}

void ScrollViewMap::setContentOffset(const engine::Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedDuration);
        return;
    }
    placeContainer(offset);
}

void ScrollViewMap::setContentOffsetInDuration(const engine::Vec2& offset, float duration) {
    // The action moves the container itself, past placeContainer's clamp, so the offset must
    // already be within bounds if the container is to end there.
    if (_container != nullptr) _container->runAction(engine::MoveTo::create(duration, offset));
}

float ScrollViewMap::getZoomScale() const { return _container != nullptr ? _container->getScale() : 1.f; }

void ScrollViewMap::setZoomScale(float scale) {
    if (_container == nullptr || _container->getScale() == scale) return;
    // touchPoint is in the view's space; the maps sit at the screen origin, where both agree.
    const engine::Vec2 centre = _touchLength == 0.f
                                    ? convertToWorldSpace(engine::Vec2(_viewSize.width * 0.5f, _viewSize.height * 0.5f))
                                    : convertToWorldSpace(_touchPoint);
    // The content point under centre is remembered, and after scaling the container shifts until
    // that point lies there again. View 200 wide at the origin, container at 0, scale 1 to 2:
    // point 100 lands at 200, so the container moves by -100.
    const engine::Vec2 old = _container->convertToNodeSpace(centre);
    _container->setScale(std::fmax(_minScale, std::fmin(_maxScale, scale)));
    const engine::Vec2 now = _container->convertToWorldSpace(old);
    setContentOffset(_container->getPosition() + (centre - now), false);
}

void ScrollViewMap::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kAnimatedDuration);
    } else {
        setZoomScale(scale);
    }
}

void ScrollViewMap::setZoomScaleInDuration(float scale, float duration) {
    if (duration <= 0.f) {
        setZoomScale(scale);
        return;
    }
    if (_container == nullptr || _container->getScale() == scale) return;
    runAction(engine::ActionTween::create(duration, kZoomKey, _container->getScale(), scale));
}

void ScrollViewMap::setTouchEnabled(bool enabled) {
    // Dropped on enabling too, so a repeated call replaces the listener instead of adding a
    // second.
    TouchListener::drop(_touchListener);
    if (!enabled) {
        _dragging = false;
        _touchMoved = false;
        return;
    }
    _touchListener = TouchListener::listenAll(this, &ScrollViewMap::onTouchesBegan, &ScrollViewMap::onTouchesMoved,
                                              &ScrollViewMap::onTouchesEnded, &ScrollViewMap::onTouchesCancelled);
    _touchListener->retain();
}

void ScrollViewMap::relocateContainer(bool animated) {
    if (_container == nullptr) return;
    const engine::Vec2 p = _container->getPosition();
    const engine::Vec2 q = ScrollClip::clampOffset(p, minContainerOffset(), maxContainerOffset(), alongX(), alongY());
    if (q != p) setContentOffset(q, animated);
}

// ---- touches ----------------------------------------------------------------------------

bool ScrollViewMap::frozen() const { return _moveBuild || WindowManager::getInstance()->getOpenWindowCount() > 0; }

bool ScrollViewMap::alongX() const { return _direction == kDirectionHorizontal || _direction == kDirectionBoth; }

bool ScrollViewMap::alongY() const { return _direction == kDirectionVertical || _direction == kDirectionBoth; }

void ScrollViewMap::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!ScrollClip::isVisibleWithAncestors(this)) return;
    for (engine::Touch* t : touches) {
        if (t != nullptr && !_touches.contains(t)) _touches.pushBack(t);
    }
    notePress();
    // A third finger abandons the gesture; the next finger pressed starts a new one.
    if (_touches.size() > 2) _touches.clear();
}

void ScrollViewMap::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {
    if (!ScrollClip::isVisibleWithAncestors(this) || frozen()) return;
    if (_touches.size() == 1) {
        const engine::Vec2 newPoint = convertToNodeSpace(_touches.at(0)->getLocation());
        engine::Vec2 move = newPoint - _touchPoint;
        // Updated even for steps that do not pan, so leaving the circle causes no jump: pressed at
        // 100, then 140 and 155, the map moves by 15, not 55.
        _touchPoint = newPoint;
        _touchMoved = true;
        if (!_dragging) return;
        const engine::Vec2 pos = _container->getPosition();
        move = ScrollClip::dampPastEdges(move, pos, minContainerOffset(), maxContainerOffset(), alongX(), alongY());
        if (_direction == kDirectionVertical) move.x = 0.f;
        if (_direction == kDirectionHorizontal) move.y = 0.f;
        // A zero step is not kept, so the glide starts from the last real movement.
        if (move != engine::Vec2::ZERO) _scrollDistance = move;
        if (_pressPoint.distance(newPoint) > kPanThreshold) setContentOffset(pos + move, false);
    } else if (_touches.size() == 2 && !_dragging) {
        _touchPoint = ScrollClip::midpointOfTwo(this, _touches);
        const float len = ScrollClip::distanceOfTwo(_container, _touches);
        // Two fingers pressed on one point give no ratio to zoom by.
        if (_touchLength > 0.f && std::isfinite(len)) setZoomScale(getZoomScale() * len / _touchLength);
    }
}

void ScrollViewMap::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!ScrollClip::isVisibleWithAncestors(this)) return;
    const float ceiling = _maxScale - ScaleFactor::getIphoneIpadValue(kCeilingMargin);
    // Tested before the lifted touches are erased, because the midpoint needs both fingers.
    if (_touches.size() > 1 && getZoomScale() > ceiling) {
        _touchPoint = ScrollClip::midpointOfTwo(this, _touches);
        setZoomScaleInDuration(ceiling, kSpringBackDuration);
        _scrollDistance = engine::Vec2::ZERO;
        _touchMoved = false;
        _dragging = false;
        stopGlide();
    }
    for (engine::Touch* t : touches) _touches.eraseObject(t);
    if (_touches.size() <= 1) {
        if (_touchMoved) schedule([this](float dt) { glide(dt); }, kGlideKey);
        // The spring-back's steps run later and must zoom about the view's centre.
        _touchLength = 0.f;
    }
    _touchMoved = false;
    // Cleared even if one finger stays down: its moves then update _touchPoint without panning.
    _dragging = false;
}

void ScrollViewMap::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    onTouchesEnded(touches, event);
}

// ---- glide ------------------------------------------------------------------------------

bool ScrollViewMap::isGliding() const { return isScheduled(kGlideKey); }

void ScrollViewMap::stopGlide() { unschedule(kGlideKey); }

void ScrollViewMap::glide(float) {
    if (_dragging) {
        stopGlide();
        return;
    }
    // Each call moves by the full step and then shrinks it, whatever the frame time: with no edge
    // in the way, a step of 10 falls to about 0.92 after 12 calls, which ends the glide after some
    // 50 points.
    _container->setPosition(_container->getPosition() + _scrollDistance);
    const engine::Vec2 upper = _bounce ? _maxInset : maxContainerOffset();
    const engine::Vec2 lower = _bounce ? _minInset : minContainerOffset();
    const engine::Vec2 p = _container->getPosition();
    _scrollDistance *= kGlideDecay;
    // Puts the container back inside its bounds when not bouncing; p keeps the unclamped value, so
    // the edge test below still sees the overrun.
    setContentOffset(p, false);
    const bool slow = std::fabs(_scrollDistance.x) <= kGlideStop && std::fabs(_scrollDistance.y) <= kGlideStop;
    if (slow || p.y >= upper.y || p.y <= lower.y || p.x >= upper.x || p.x <= lower.x) {
        stopGlide();
        // A bouncing glide may have stopped beyond the bounds, so the container is drawn back to
        // the nearest edge.
        relocateContainer(true);
    }
}
