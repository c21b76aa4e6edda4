// ScaleFactor: the one screen scale of the layout numbers, its half, and the global touch lock.
#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
}

/**
 * A plain singleton, made on first use and kept for the whole run. The application shell sets
 * `scale` (see scaleForFrame) and `halfScale` at start; `touchLock` is 0 while no button or
 * sliding window owns a touch and 1 while one does. Main thread only.
 */
class ScaleFactor {
public:
    float scale = 1.0f;
    float halfScale = 0.5f;
    int touchLock = 0;

    static ScaleFactor* getInstance();

    /**
     * The screen scale of a frame: height / 768 when width / height is below 1.5, else
     * height / 640 (an exact 3:2 frame uses 640). A height of 0 or less gives 1.
     */
    static float scaleForFrame(float width, float height);
    /** Sets `scale` and `halfScale` for that frame. */
    static void applyFrame(float width, float height);

    static float getIphoneIpadValue(float value);
    static engine::Size getIphoneIpadSize(float width, float height);
    static engine::Size getIphoneIpadSize(const engine::Size& size);
    static engine::Vec2 getIphoneIpadPoint(const engine::Vec2& point);
    static engine::Vec2 getIphoneIpadVec2(float x, float y);
    static engine::Rect getIphoneIpadRect(const engine::Rect& rect);

    /** Uniform scale fontSize / 34 x scale (34 is the bitmap fonts' own size); a null node is ignored. */
    static void setBMFontScaleNumber(engine::Node* node, float fontSize);
    /**
     * Fits the node into a side x side square (the smaller of the two ratios), without the
     * screen scale. A null node, or one without content in either dimension, is left alone.
     */
    static void setScaleNumber(engine::Node* node, float side);
    /** Scales the node to cover exactly width x height; same guards as above. */
    static void setScaleNumber(engine::Node* node, float width, float height);
    /**
     * Scales each side of the node that has content to its length, width and height apart: a
     * side of 0 keeps its scale while the other is still fitted. Not for a null node.
     */
    static void stretchTo(engine::Node* node, float width, float height);

private:
    ScaleFactor() = default;
};
