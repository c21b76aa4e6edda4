// ScrollViewMap: the pannable, pinch-zoomable camera of the big maps, on all-at-once touches.
#pragma once

#include <string>

#include "UI/ScrollViewBase.h"

/**
 * A clipped view over a map container whose position is the content offset and whose scale is
 * the zoom. Its listener gets every touch and never claims one, so the map's owner sees the same
 * touches. One finger pans once it is more than 50 points from the press and glides after a
 * release (×0.82 per frame); two fingers zoom about their midpoint within [minScale, maxScale];
 * a pinch released above maxScale − 0.3·s springs back to that ceiling over 0.4 s. Nothing pans
 * or zooms while a window is open or the move-building flag is set, yet touches stay tracked; a
 * third finger abandons the gesture. Main thread only.
 */
class ScrollViewMap : public ScrollViewBase {
public:
    /** An autoreleased view over `container` (null: a new layer); null when set-up fails. */
    static ScrollViewMap* create(const engine::Size& viewSize, engine::Node* container = nullptr);

    bool init() override;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr);

    /** setZoomScale(value); the tween's key is "zoomScale". */
    void updateTweenAction(float value, const std::string& key) override;

    /** Gives the size to the container and recomputes the glide's insets. */
    void setContentSize(const engine::Size& size) override;

    /** Animated: a 0.15 s move-to; otherwise clamped (unless bouncing) and set at once. */
    void setContentOffset(const engine::Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const engine::Vec2& offset, float duration);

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

    void setMoveBuild(bool moveBuild) { _moveBuild = moveBuild; }
    bool getMoveBuild() const { return _moveBuild; }

    /** Replaces the kept listener (never more than one); false also ends the drag. */
    void setTouchEnabled(bool enabled);
    /** Clamps the offset back into its bounds along the view's directions. */
    void relocateContainer(bool animated);

    const engine::Vec2& getScrollDistance() const { return _scrollDistance; }
    bool isGliding() const;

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
    engine::Vec2 _maxInset;
    engine::Vec2 _minInset;
    float _minScale = 1.f;
    float _maxScale = 1.f;
};
