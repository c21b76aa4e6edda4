// ScrollView: a clipped view through which a larger container is dragged, with its delegate.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

/** Told of scrolling; both operations do nothing by default. Not owned by the view. */
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /** After every change of the content offset, and every frame of an animated one. */
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    /** Never called: this engine has no zoom. */
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

/**
 * Anchor (0, 0). The view's own node size is its view size (so its bounding box is the visible
 * rectangle); ScrollView::setContentSize / getContentSize act on the container instead. A call
 * through a plain Node pointer reads the view size.
 *
 * The container is a child of the view whose position is the content offset. Children added
 * to the view (other than the container) go into the container.
 *
 * Touches (while enabled): a non-swallowing one-by-one listener on the view claims a touch when
 * no other touch is being tracked, the view and its ancestors are visible and the touch lies
 * inside the view. Movement below 7 points from where the touch began scrolls nothing; once
 * past it the touch counts as moved, and each later movement shifts the offset by its delta
 * along the allowed axes. On release (or cancel) a bouncing view animates back into range in
 * 0.15 s; there is no fling. Main thread only.
 */
class ScrollView : public Node {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    /** The distance a touch must move before it scrolls, in points. */
    static constexpr float kMoveThreshold = 7.f;
    /** The length of an animated offset change, in seconds. */
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create();
    /** A null container makes an empty node; the container is placed at (0, 0). */
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    /** Replaces the container (the old one is removed with clean-up); null is ignored. */
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }

    void setViewSize(const Size& size);
    Size getViewSize() const { return _viewSize; }
    /** The container's size. */
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    /**
     * Moves the container to `offset`, clamped to [minContainerOffset, maxContainerOffset] when
     * bouncing is off. Animated, a 0.15 s MoveTo runs on the container and the delegate hears
     * scrollViewDidScroll every frame (not while dragging) and once at the end; otherwise it
     * hears it once, at once.
     */
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    /** The container's position. */
    Vec2 getContentOffset() const;
    /** (view w − container w × sx, view h − container h × sy). */
    Vec2 minContainerOffset() const;
    /** (0, 0). */
    Vec2 maxContainerOffset() const { return Vec2::ZERO; }

    /** Default true. */
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    /** Default true. Turning it off during a drag ends the drag where it is. */
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    /** Default true: visit sets the scissor to the view's world rectangle (within the current one). */
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }

    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void visitNode(Renderer& renderer) override;

    // Touch handlers, public for subclasses and tests that drive them directly.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    ScrollView() = default;

private:
    Vec2 clamped(const Vec2& offset) const;
    /** Brings the offset back into range along the allowed axes, animated. */
    void relocateContainer();
    void endTouch();
    void stopAnimatedScroll();
    void finishAnimatedScroll();
    void reportScroll();
    bool hasVisibleAncestry() const;

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _animating = false;
    Touch* _trackedTouch = nullptr;
    Vec2 _touchPoint;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
};

} // namespace engine
