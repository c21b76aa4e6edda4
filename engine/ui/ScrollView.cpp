// ScrollView: offsets and their clamping, animated scrolling, one-finger dragging and the clip.
#include "engine/ui/ScrollView.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace {

// Tags the container's scroll animation so that a new offset can stop it.
constexpr int kScrollActionTag = 0x5C2011;
// Names the per-frame report callback; scheduling and each unscheduling must use this same key.
const char* const kAnimatedScrollKey = "ScrollView.animatedScroll";

// NONE matches neither axis test, so a drag in that direction has both parts of its delta zeroed
// and moves nothing.
bool scrollsX(ScrollView::Direction d) {
    return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
bool scrollsY(ScrollView::Direction d) {
    return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}

}  // namespace

ScrollView* ScrollView::create() { return create(Size(200.f, 200.f)); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    return static_cast<ScrollView*>(detail::discardFailedObject(view));
}

bool ScrollView::init() { return initWithViewSize(Size(200.f, 200.f)); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) return false;
    _container = container ? container : Node::create();
    if (!_container) return false;
    _container->setPosition(Vec2::ZERO);
    // Calls the base version directly, since the container belongs to the view itself while the
    // override sends other children into the container.
    Node::addChild(_container, _container->getLocalZOrder(), _container->getName());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    // Must come before the pointer changes: the scroll action runs on the old container and is
    // stopped through _container. The new container keeps its own position, which becomes the
    // content offset without a report to the delegate.
    stopAnimatedScroll();
    if (_container) Node::removeChild(_container, true);
    _container = container;
    Node::addChild(_container, _container->getLocalZOrder(), _container->getName());
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The qualified call sets the view's own size; the override would resize the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Size::ZERO;
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2::ZERO; }

// A view 200 wide over content 500 wide gives x = -300, or -800 with the container scaled by 2.
// Content 120 wide gives +80, which lies above the max offset of 0.
Vec2 ScrollView::minContainerOffset() const {
    if (!_container) return Vec2::ZERO;
    const Size& content = _container->getContentSize();
    return Vec2(_viewSize.width - content.width * _container->getScaleX(),
                _viewSize.height - content.height * _container->getScaleY());
}

// Content smaller than the view sits at the min offset (its top edge at the view's top).
Vec2 ScrollView::clamped(const Vec2& offset) const {
    // The lower bound is applied last, so it wins when it exceeds the upper one. With a view of
    // 200 and content of 120, lo is 80 and hi is 0, and any input comes out as 80 on that axis.
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    if (!_container) return;
    // A direct offset wins over an animation still on its way somewhere else.
    stopAnimatedScroll();
    // A bouncing view takes the offset as given, even out of range; relocateContainer brings it
    // back when the touch ends.
    _container->setPosition(_bounceable ? offset : clamped(offset));
    reportScroll();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!_container) return;
    stopAnimatedScroll();
    const Vec2 target = _bounceable ? offset : clamped(offset);
    // The callback holds the view, so a view closed mid-animation stays valid until it ends.
    Action* scroll = Sequence::create(MoveTo::create(duration, target),
                                      CallFunc::create(this, static_cast<SEL_CallFunc>(&ScrollView::finishAnimatedScroll)));
    // stopAnimatedScroll finds the action by this tag, leaving other actions on the container
    // running.
    scroll->setTag(kScrollActionTag);
    _container->runAction(scroll);
    _animating = true;
    schedule(
        [this](float) {
            // An animation started while a finger is down loses its per-frame reports, though the
            // move itself goes on and finishAnimatedScroll still reports at its end unless
            // something stops it first.
            if (_dragging) {
                unschedule(kAnimatedScrollKey);
                return;
            }
            reportScroll();
        },
        kAnimatedScrollKey);
}

// Runs as the last step of the sequence. The flag and the callback are cleared before the report,
// so a delegate may start a new animated scroll from inside it without having that one's state
// wiped afterwards.
void ScrollView::finishAnimatedScroll() {
    _animating = false;
    unschedule(kAnimatedScrollKey);
    reportScroll();
}

// Leaves the container wherever the animation had brought it and sends no report; callers that
// move it further report for themselves.
void ScrollView::stopAnimatedScroll() {
    if (!_animating) return;
    _animating = false;
    unschedule(kAnimatedScrollKey);
    if (_container) _container->stopActionByTag(kScrollActionTag);
}

void ScrollView::reportScroll() {
    // The delegate is a plain pointer, so its owner must unset it before destroying it.
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// With a range of -300 to 0, an offset of 40 animates to 0 and -350 to -300. An axis the direction
// excludes keeps its value, and an offset already in range starts no animation.
void ScrollView::relocateContainer() {
    const Vec2 current = getContentOffset();
    const Vec2 inRange = clamped(current);
    Vec2 target = current;
    if (scrollsX(_direction)) target.x = inRange.x;
    if (scrollsY(_direction)) target.y = inRange.y;
    if (target != current) setContentOffset(target, true);
}

void ScrollView::setTouchEnabled(bool enabled) {
    // The listener pointer doubles as the enabled flag, so enabling twice does not register a
    // second listener.
    if (enabled == (_touchListener != nullptr)) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(_touchListener);
        _touchListener = nullptr;
        // Forgets the tracked touch, since its end will no longer arrive and a leftover pointer
        // would make onTouchBegan refuse later touches.
        endTouch();
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    // Not swallowing: nested views (a strip inside a page) both see a drag.
    _touchListener->setSwallowTouches(false);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

bool ScrollView::hasVisibleAncestry() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is tracked. The listener test also covers handlers
    // called directly while touch is disabled.
    if (!touch || !_touchListener || _trackedTouch || !hasVisibleAncestry()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.f, 0.f, _viewSize.width, _viewSize.height).containsPoint(local)) return false;
    // Touching a moving view catches it at its present offset.
    stopAnimatedScroll();
    _trackedTouch = touch;
    // Kept in the view's space, not the container's, because the container moves under the finger
    // during the drag.
    _touchPoint = local;
    _dragging = true;
    _touchMoved = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != _trackedTouch || !_dragging) return;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!_touchMoved) {
        // The threshold is in screen points, measured from where the touch went down.
        const Vec2 moved = touch->getLocation() - touch->getStartLocation();
        // BOTH and NONE measure the straight distance, the single directions just their own axis:
        // a move of (5, 20) passes for BOTH at about 20.6 but not for HORIZONTAL at 5.
        float distance = moved.length();
        if (_direction == Direction::HORIZONTAL) distance = std::fabs(moved.x);
        if (_direction == Direction::VERTICAL) distance = std::fabs(moved.y);
        if (!(distance >= kMoveThreshold)) return;
        _touchMoved = true;
        // Restarts the measuring here so that the threshold distance is not applied as a jump:
        // down at 100, moved to 110, then to 113 scrolls by 3 in an unscaled view.
        _touchPoint = local;
        return;
    }
    Vec2 delta = local - _touchPoint;
    _touchPoint = local;
    if (!scrollsX(_direction)) delta.x = 0.f;
    if (!scrollsY(_direction)) delta.y = 0.f;
    if (delta == Vec2::ZERO) return;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != _trackedTouch) return;
    // Runs even when the touch did not move, because onTouchBegan may have stopped a return
    // animation halfway; this starts it again.
    relocateContainer();
    endTouch();
}

// A cancelled drag must not leave a bouncing view out of range either.
void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void ScrollView::endTouch() {
    _trackedTouch = nullptr;
    _dragging = false;
    _touchMoved = false;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Until a container exists, children go to the view itself. The container is excluded so that
    // it cannot be added to itself.
    if (_container && child != _container) {
        _container->addChild(child, localZOrder, tag);
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (_container && child != _container) {
        _container->addChild(child, localZOrder, name);
        return;
    }
    Node::addChild(child, localZOrder, name);
}

void ScrollView::visitNode(Renderer& renderer) {
    if (!_clippingToBounds) {
        visitDefault(renderer);
        return;
    }
    // The rectangle is in the view's local space and matches the area onTouchBegan accepts, so
    // touches and drawing share the same bounds.
    visitClippedTo(renderer, Rect(0.f, 0.f, _viewSize.width, _viewSize.height));
}

} // namespace engine
