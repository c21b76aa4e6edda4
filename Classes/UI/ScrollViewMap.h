// ScrollViewMap: the pannable, pinch-zoomable camera of the big maps, on all-at-once touches.
#pragma once

#include <string>

#include "engine/actions/ActionTween.h"
#include "engine/base/Vector.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchAllAtOnce;
}

/**
 * A clipped view over a map container whose position is the content offset and whose scale is
 * the zoom. Its listener gets every touch and never claims one, so the map's owner sees the same
 * touches. One finger pans once it is more than 50 points from the press and glides after a
 * release (×0.82 per frame); two fingers zoom about their midpoint within [minScale, maxScale];
 * a pinch released above maxScale − 0.3·s springs back to that ceiling over 0.4 s. Nothing pans
 * or zooms while a window is open or the move-building flag is set, yet touches stay tracked; a
 * third finger abandons the gesture. Main thread only.
 */
class ScrollViewMap : public engine::Layer, public engine::ActionTweenDelegate {
public:
    static constexpr int kDirectionNone = -1;
    static constexpr int kDirectionHorizontal = 0;
    static constexpr int kDirectionVertical = 1;
    static constexpr int kDirectionBoth = 2;

    /** An autoreleased view over `container` (null: a new layer); null when set-up fails. */
    static ScrollViewMap* create(const engine::Size& viewSize, engine::Node* container = nullptr);
    ~ScrollViewMap() override;

    bool init() override;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr);

    virtual void setDirection(int direction) { _direction = direction; }
    int getDirection() const { return _direction; }
    /** setZoomScale(value); the tween's key is "zoomScale". */
    void updateTweenAction(float value, const std::string& key) override;

    void setViewSize(const engine::Size& size);
    const engine::Size& getViewSize() const { return _viewSize; }
    /** Gives the size to the container and recomputes the glide's insets. */
    void setContentSize(const engine::Size& size) override;
    /** The container's size. */
    const engine::Size& getContentSize() const;
    engine::Node* getContainer() const { return _container; }

    engine::Vec2 getContentOffset() const;
    /** Animated: a 0.15 s move-to; otherwise clamped (unless bouncing) and set at once. */
    void setContentOffset(const engine::Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const engine::Vec2& offset, float duration);
    engine::Vec2 maxContainerOffset() const { return engine::Vec2::ZERO; }
    engine::Vec2 minContainerOffset() const;

    float getZoomScale() const;
    /** Clamped into [minScale, maxScale], about the fingers' midpoint during a pinch, else the view's centre. */
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    /** A "zoomScale" tween over `duration` (at once for a duration of 0 or less). */
    void setZoomScaleInDuration(float scale, float duration);
    void setMinZoomScale(float scale) { _minScale = scale; }
    void setMaxZoomScale(float scale) { _maxScale = scale; }
    float getMinZoomScale() const { return _minScale; }
    float getMaxZoomScale() const { return _maxScale; }

    void setBounce(bool bounce) { _bounce = bounce; }
    bool isBounce() const { return _bounce; }
    void setMoveBuild(bool moveBuild) { _moveBuild = moveBuild; }
    bool getMoveBuild() const { return _moveBuild; }
    void setClippingToBounds(bool clip) { _clipToBounds = clip; }

    /** Replaces the kept listener (never more than one); false also ends the drag. */
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    /** Clamps the offset back into its bounds along the view's directions. */
    void relocateContainer(bool animated);

    engine::Rect getViewRect() const;
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    int getTrackedTouchCount() const { return static_cast<int>(_touches.size()); }
    const engine::Vec2& getScrollDistance() const { return _scrollDistance; }
    bool isGliding() const;

    using engine::Node::addChild;
    /** Into the container, except the container itself. */
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

protected:
    ScrollViewMap() = default;

private:
    bool frozen() const;
    void glide(float dt);
    void stopGlide();
    // The axes the view pans along.
    bool alongX() const;
    bool alongY() const;
    void updateInsets();

    bool _moveBuild = false;
    engine::Vector<engine::Touch*> _touches;
    int _direction = kDirectionBoth;
    bool _dragging = false;
    engine::Node* _container = nullptr;
    bool _touchMoved = false;
    engine::Vec2 _maxInset;
    engine::Vec2 _minInset;
    bool _bounce = true;
    bool _clipToBounds = true;
    engine::Vec2 _scrollDistance;
    engine::Vec2 _touchPoint;
    float _touchLength = 0.f;
    engine::Size _viewSize;
    float _minScale = 1.f;
    float _maxScale = 1.f;
    engine::EventListenerTouchAllAtOnce* _touchListener = nullptr;
    engine::Vec2 _pressPoint;
};
