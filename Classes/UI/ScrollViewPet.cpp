// ScrollViewPet: offsets, the one-finger drag with its two thresholds, the per-frame settling and the clip.
#include "UI/ScrollViewPet.h"

#include <cmath>
#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/ScrollClip.h"
#include "UI/TouchListener.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace {

// The side of the square view made by create() and init() without arguments.
constexpr float kDefaultSide = 200.f;
constexpr int kTouchCapacity = 15;
constexpr float kAnimatedDuration = 0.15f;
// The drag threshold, in reference-screen points (times the screen scale).
constexpr float kDragThreshold = 20.f;
// The first-move test: a finger must travel 7/160 inch before the drag is armed.
constexpr float kFirstMoveInches = 0.04375f;
// Settling: a spring covers the remaining distance in twelfths; a glide decays per frame.
constexpr float kSpringFrames = 12.f;
// As spring speed is a twelfth of the remaining distance, 0.025 is reached when 0.3 points are
// left, since 0.3 / 12 = 0.025.
constexpr float kSpringStop = 0.025f;
constexpr float kGlideDecay = 0.97f;
constexpr float kGlideStop = 0.8f;
constexpr float kDragVelocityShare = 0.5f;
constexpr int kDefaultDpi = 160;

// The states are named after the way the content travels: down and left lower the offset, up and
// right raise it. Free means gliding or at rest.
constexpr int kSettleFree = 0;
constexpr int kSettleDown = 1;
constexpr int kSettleUp = -1;
constexpr int kSettleLeft = 2;
constexpr int kSettleRight = 3;

// The tag lets stopAnimatedScroll stop this move alone and leave other actions on the container
// running.
constexpr int kScrollActionTag = 0x5C2012;
const char* const kAnimatedReportKey = "ScrollViewPet.animatedReport";

// Averages the two view scales and divides by the screen density, taking 160 dpi when the device
// reports none. At scale 1 and 160 dpi, 7 points give 7 / 160 = 0.04375 inch, just enough to arm a
// drag.
float pointsToInches(float points) {
    const engine::GLView* gl = engine::Director::getInstance()->getOpenGLView();
    const float glScale = gl != nullptr ? (gl->getScaleX() + gl->getScaleY()) / 2.f : 1.f;
    const int dpi = engine::Device::getDPI() > 0 ? engine::Device::getDPI() : kDefaultDpi;
    return points * glScale / static_cast<float>(dpi);
}

}  // namespace

ScrollViewPet* ScrollViewPet::create(const engine::Size& viewSize, engine::Node* container) {
    // A failed allocation gives null here, and the test in the next line keeps initialisation from
    // running on it.
    auto* view = new (std::nothrow) ScrollViewPet();
    return made(view, view != nullptr && view->initWithViewSize(viewSize, container));
}

ScrollViewPet* ScrollViewPet::create() {
    auto* view = new (std::nothrow) ScrollViewPet();
    return made(view, view != nullptr && view->init());
}

bool ScrollViewPet::init() { return initWithViewSize(engine::Size(kDefaultSide, kDefaultSide), nullptr); }

bool ScrollViewPet::initWithViewSize(const engine::Size& viewSize, engine::Node* container) {
    if (!takeContainer(container)) return false;
    _container->setCascadeColorEnabled(true);
    setViewSize(viewSize);
    _isMove = true;
    setTouchEnabled(true, false);
    _touches.reserve(kTouchCapacity);
    _delegate = nullptr;
    _velocity = 0.f;
    _settleState = kSettleFree;
    _lastAxisPosition = 0.f;
    attachContainer();
    return true;
}

void ScrollViewPet::updateTweenAction(float, const std::string&) {}

void ScrollViewPet::setContentSize(const engine::Size& size) {
    if (_container != nullptr) _container->setContentSize(size);
}

void ScrollViewPet::setContentOffset(const engine::Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedDuration);
        return;
    }
    // Listeners hear of the change only when placeContainer returns true.
    if (placeContainer(offset)) reportScroll();
}

void ScrollViewPet::setContentOffsetInDuration(const engine::Vec2& offset, float duration) {
    if (_container == nullptr) return;
    // Stopping the earlier move first leaves one tagged action at a time. Otherwise the earlier
    // move's end callback would clear _animating and the report schedule while the new move still
    // runs.
    stopAnimatedScroll();
    // The callback holds the view, so a view closed mid-move stays valid until the move ends.
    engine::Action* move = engine::Sequence::create(
        engine::MoveTo::create(duration, offset),
        engine::CallFunc::create(this, static_cast<engine::SEL_CallFunc>(&ScrollViewPet::finishAnimatedScroll)));
    move->setTag(kScrollActionTag);
    _container->runAction(move);
    _animating = true;
    schedule(
        [this](float) {
            // Only the per-frame reports end here. This branch leaves the move and _animating
            // alone, so finishAnimatedScroll can still send its closing report.
            if (_dragging) {
                unschedule(kAnimatedReportKey);
                return;
            }
            reportScroll();
        },
        kAnimatedReportKey);
}

void ScrollViewPet::finishAnimatedScroll() {
    _animating = false;
    unschedule(kAnimatedReportKey);
    reportScroll();
}

// Stopping the action also prevents its end callback, so the flag and the schedule are cleared
// here by hand. No closing report is sent.
void ScrollViewPet::stopAnimatedScroll() {
    if (!_animating) return;
    _animating = false;
    unschedule(kAnimatedReportKey);
    if (_container != nullptr) _container->stopActionByTag(kScrollActionTag);
}

void ScrollViewPet::reportScroll() {
    if (_delegate != nullptr) _delegate->scrollViewDidScroll(this);
}

void ScrollViewPet::setTouchEnabled(bool enabled, bool swallow) {
    // The old listener goes first, and the drag state with it: a finger still down would send its
    // release to a listener that is gone, and a _touchMoved left true would make onTouchBegan
    // decline every press.
    TouchListener::drop(_touchListener);
    _dragging = false;
    _touchMoved = false;
    _touches.clear();
    _enabled = enabled;
    if (!enabled) return;
    _touchListener = TouchListener::listen(this, swallow, &ScrollViewPet::onTouchBegan, &ScrollViewPet::onTouchMoved,
                                           &ScrollViewPet::onTouchEnded, &ScrollViewPet::onTouchCancelled);
    _touchListener->retain();
}

void ScrollViewPet::stopScroll() {
    if (_container == nullptr) return;
    engine::Vec2 start = engine::Vec2::ZERO;
    // The content's top edge meets the view's top: a view 400 high over content 1000 high gives y
    // = 400 - 1000 = -600. Other directions start at zero.
    if (isVertical()) start = engine::Vec2(0.f, _viewSize.height - _container->getContentSize().height);
    setContentOffset(start, false);
    // Holds the settling step in its drag branch until the next release.
    _dragging = true;
}

void ScrollViewPet::scrollToTop() {
    // Called first for its hold on settling; the offset it sets is then replaced by the top
    // position.
    stopScroll();
    const float container = _container != nullptr ? _container->getContentSize().height : 0.f;
    setContentOffset(engine::Vec2(0, _viewSize.height - container), false);
}

void ScrollViewPet::onEnter() {
    engine::Layer::onEnter();
    // Settling runs only on stage: this starts update(), and onExit cancels it together with the
    // view's other schedules.
    scheduleUpdate();
}

void ScrollViewPet::onExit() {
    unscheduleAllCallbacks();
    _touches.clear();
    engine::Layer::onExit();
}

// ---- touches ----------------------------------------------------------------------------

bool ScrollViewPet::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr || !ScrollClip::isVisibleWithAncestors(this) || !_enabled) return false;
    _movedBeyond = false;
    // Up to three touches are tracked, and none is added once a drag is armed. A press declined
    // here has already reset _movedBeyond.
    if (_touches.size() > 2 || _touchMoved) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    if (!_touches.contains(touch)) _touches.pushBack(touch);
    // Two fingers never zoom this view; they only stop the drag.
    notePress();
    return true;
}

void ScrollViewPet::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!ScrollClip::isVisibleWithAncestors(this) || !_enabled || !_dragging || !_isMove) return;
    // With two or more fingers tracked, nothing moves until a release or cancel empties the list.
    if (_touches.size() != 1 || !_touches.contains(touch)) return;
    const engine::Vec2 newPoint = convertToNodeSpace(touch->getLocation());
    const engine::Vec2 pos = _container->getPosition();
    const engine::Vec2 raw = newPoint - _touchPoint;
    const float dis = isVertical() ? raw.y : isHorizontal() ? raw.x : raw.length();
    // A vertical view damps only y and a horizontal one only x; any other damps both.
    engine::Vec2 move =
        ScrollClip::dampPastEdges(raw, pos, minContainerOffset(), maxContainerOffset(), !isVertical(), !isHorizontal());
    // Returning before _touchPoint is updated lets a slow finger add up its travel over several
    // events, instead of having each tiny step measured alone.
    if (!_touchMoved && pointsToInches(std::fabs(dis)) < kFirstMoveInches) return;
    // The first accepted move only arms the drag.
    if (!_touchMoved) move = engine::Vec2::ZERO;
    // The reference point follows the finger even below the drag threshold, so the content does
    // not jump when the threshold is crossed. With a threshold of 20 and no damping, a vertical
    // press at 0 with moves to 10, 18 and 26 arms at 10, skips the step to 18 and moves the
    // content by 8 at 26, not by 26.
    _touchPoint = newPoint;
    _touchMoved = true;
    if (isVertical()) move.x = 0.f;
    if (isHorizontal()) move.y = 0.f;
    _scrollDistance = move;
    // This is the straight-line distance from the press, so sideways travel counts too, though the
    // move itself keeps only the view's axis.
    if (_pressPoint.distance(newPoint) > ScaleFactor::getIphoneIpadValue(kDragThreshold)) {
        _movedBeyond = true;
        setContentOffset(pos + move, false);
    }
}

void ScrollViewPet::onTouchEnded(engine::Touch*, engine::Event*) {
    // Clearing the flag hands the content to settle(), which starts from the velocity of the last
    // dragged frame. One finger's release forgets all the others as well.
    _dragging = false;
    _touches.clear();
    _touchMoved = false;
}

void ScrollViewPet::onTouchCancelled(engine::Touch*, engine::Event*) {
    // Keeping touchMoved would decline every later press, so no release could ever come.
    _touches.clear();
    _touchMoved = false;
}

// ---- settling ---------------------------------------------------------------------------

void ScrollViewPet::update(float) { settle(); }

void ScrollViewPet::settle() {
    if (!_isMove || _container == nullptr || (!isHorizontal() && !isVertical())) return;
    const engine::Vec2 p = _container->getPosition();
    const engine::Size& c = _container->getContentSize();
    const engine::Size& v = _viewSize;

    // Offset zero is a resting place: the left edge of a horizontal view, or the bottom edge of
    // content at least as tall as the view. Any leftover speed is dropped there.
    if ((isHorizontal() && p.x == 0.f) || (isVertical() && c.height >= v.height && p.y == 0.f)) {
        _velocity = 0.f;
        _settleState = kSettleFree;
        return;
    }
    const float axis = isHorizontal() ? p.x : p.y;
    if (_dragging) {
        _settleState = kSettleFree;
        // Half of the last frame's travel becomes the release speed: 8 points in a frame leave 4.
        // A finger that rests before lifting leaves 0, so no glide follows.
        _velocity = (axis - _lastAxisPosition) * kDragVelocityShare;
        _lastAxisPosition = axis;
        return;
    }

    const float left = p.x;
    const float right = p.x + c.width;
    // Content narrower than the view needs to reach only its own width, so it rests at x = 0
    // rather than being pulled to the right edge.
    const float reach = std::fmin(v.width, c.width);
    const float bottom = p.y;
    const float top = p.y + c.height;
    // Short content rests against the view's top: a view of 400 over content of 300 gives a
    // resting y of 100. Taller content has no gap.
    const float gap = v.height > c.height ? v.height - c.height : 0.f;
    if (isHorizontal()) {
        // Speed is zeroed only on entering a state. Doing it each frame would be pointless for the
        // spring, but entering with the glide's outward speed would keep the sign tests below from
        // starting the pull back.
        if (left > 0.f && _settleState != kSettleLeft) {
            _settleState = kSettleLeft;
            _velocity = 0.f;
        } else if (left <= 0.f && right < reach && _settleState != kSettleRight) {
            _settleState = kSettleRight;
            _velocity = 0.f;
        }
    } else {
        const bool tall = c.height >= v.height;
        // Tall content is compared by its top edge with the view's height, short content by its
        // offset with the gap.
        const float t = tall ? top : p.y;
        const float h = tall ? v.height : gap;
        if (bottom > gap && _settleState != kSettleDown) {
            _settleState = kSettleDown;
            _velocity = 0.f;
        } else if (bottom <= gap && std::trunc(t) < h && _settleState != kSettleUp) {
            _settleState = kSettleUp;
            _velocity = 0.f;
        }
    }

    switch (_settleState) {
    case kSettleRight:
        if (_velocity >= 0.f) _velocity = (reach - right) / kSpringFrames;
        break;
    case kSettleLeft:
        if (_velocity <= 0.f) _velocity = (0.f - left) / kSpringFrames;
        break;
    case kSettleUp:
        // For short content this equals (gap - y) / 12: with view 400, content 300 and y = 52, the
        // top is 352 and the speed 48 / 12 = 4.
        _velocity = _velocity >= 0.f ? (v.height - top) / kSpringFrames : 0.f;
        break;
    case kSettleDown:
        if (_velocity <= 0.f) _velocity = (gap - bottom) / kSpringFrames;
        break;
    default:
        // A release speed of 4 falls below 0.8 after 53 frames, and the glide ends.
        _velocity *= kGlideDecay;
        if (std::fabs(_velocity) < kGlideStop) {
            _velocity = 0.f;
            _settleState = kSettleFree;
        }
        break;
    }
    if (_settleState != kSettleFree && std::fabs(_velocity) < kSpringStop) {
        _velocity = 0.f;
        _settleState = kSettleFree;
        return;
    }
    const float next = axis + _velocity;
    // Going through setContentOffset gives each settling step the same clamping and report as a
    // drag. An unchanged offset is skipped, so a resting view reports nothing.
    if (next != axis) setContentOffset(isHorizontal() ? engine::Vec2(next, p.y) : engine::Vec2(p.x, next), false);
}
