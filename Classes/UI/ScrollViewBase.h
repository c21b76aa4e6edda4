// ScrollViewBase: what the kit's panel and the maps' camera share: the clipped view over a container, its offsets and the touches it tracks.
#pragma once

#include <string>

#include "engine/actions/ActionTween.h"
#include "engine/base/Vector.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListener;
}

/**
 * A clipped view of `viewSize` over a container, a child of the view whose position is the
 * content offset. The view's own node size is the view size, so its bounding box is the visible
 * rectangle; getContentSize speaks of the container. Main thread only.
 */
class ScrollViewBase : public engine::Layer, public engine::ActionTweenDelegate {
public:
    static constexpr int kDirectionNone = -1;
    static constexpr int kDirectionHorizontal = 0;
    static constexpr int kDirectionVertical = 1;
    static constexpr int kDirectionBoth = 2;

    // The listener is held, so it is still there to remove even after the dispatcher let go of it.
    ~ScrollViewBase() override;

    virtual void setDirection(int direction) { _direction = direction; }
    int getDirection() const { return _direction; }

    void setViewSize(const engine::Size& size);
    const engine::Size& getViewSize() const { return _viewSize; }
    /** The container's size ((0, 0) without one). */
    const engine::Size& getContentSize() const;
    engine::Node* getContainer() const { return _container; }

    engine::Vec2 getContentOffset() const;
    /** (0, 0). */
    engine::Vec2 maxContainerOffset() const { return engine::Vec2::ZERO; }
    /** viewSize − the container's scaled content size. */
    engine::Vec2 minContainerOffset() const;

    void setBounce(bool bounce) { _bounce = bounce; }
    bool isBounce() const { return _bounce; }
    void setClippingToBounds(bool clip) { _clipToBounds = clip; }
    bool isClippingToBounds() const { return _clipToBounds; }
    /** A touch listener exists. */
    bool isTouchEnabled() const { return _touchListener != nullptr; }

    /** The visible rectangle in world space (see ScrollClip::viewRect). */
    engine::Rect getViewRect() const;
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    int getTrackedTouchCount() const { return static_cast<int>(_touches.size()); }

    using engine::Node::addChild;
    /** Into the container, except the container itself. */
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

    void visitNode(engine::Renderer& renderer) override;

protected:
    ScrollViewBase() = default;

    /** A view from `new`: autoreleased when `ok`, else discarded (null). */
    template <class View>
    static View* made(View* view, bool ok) {
        if (view != nullptr && ok) {
            view->autorelease();
            return view;
        }
        return static_cast<View*>(engine::detail::discardFailedObject(view));
    }
    /** The layer's init and the container (a new layer for null); false when either fails. */
    bool takeContainer(engine::Node* container);
    /** Bouncing, clipped, both ways, the container at the origin and added under the view. */
    void attachContainer();
    /** The container put at `offset`, clamped into its bounds unless bouncing; false without a container. */
    bool placeContainer(const engine::Vec2& offset);
    /** A press's bookkeeping: one finger starts a drag from its point, two stop it and note their midpoint and span. */
    void notePress();

    int _direction = kDirectionBoth;
    bool _dragging = false;
    engine::Node* _container = nullptr;
    bool _touchMoved = false;
    bool _bounce = true;
    bool _clipToBounds = true;
    engine::Vec2 _scrollDistance;
    engine::Vec2 _touchPoint;
    float _touchLength = 0.f;
    engine::Vector<engine::Touch*> _touches;
    engine::Size _viewSize;
    engine::EventListener* _touchListener = nullptr;
    engine::Vec2 _pressPoint;
};
