// UiUtilPanels: UiUtil's panels, shapes and shader effects: shadow panels, dialogue boxes, lines, the activity gauge, greying and pet recolouring.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class LayerColor;
class Node;
class Scale9Sprite;
class Sprite;
}

/** The frame of a shadow panel. */
enum ShadowType {
    ShadowAllCorner = 0,       // "9sprites_allcorner_background.png"
    ShadowTopCorner = 1,       // "9sprites_topcorner_background.png"
    ShadowBottomCorner = 2,    // "9sprites_bottocorner_background.png"
    ShadowAllCornerSmall = 3,  // "9sprites_allcorner_background_small.png"
    ShadowWindow = 4,          // "9sprites_window01_backgroud_01.png"
};

/**
 * Static helpers only (UiUtil exposes them as its own). Builders return new autoreleased nodes
 * for the caller to add; a sprite frame missing from the loaded sheets leaves that part out.
 * Shader helpers take a sprite and do nothing for null. Lengths marked scaled in the comments
 * are reference-screen units times the screen scale. Main thread only.
 */
class UiUtilPanels {
public:
    /** Tags and names callers find the parts by. */
    static constexpr int kPanelBodyTag = 321;
    static constexpr int kPanelShadowTag = 1122;
    static constexpr int kPanelInnerTag = 322;
    static constexpr int kDialogueFrameTag = 321;
    static constexpr const char* kActivityNumberName = "showNum";

    /** A solid colour layer of alpha 255 and that size. */
    static engine::LayerColor* createLine(const engine::Color3B& color, const engine::Size& size);
    /** Dashes of 11 x 2 scaled side by side, as many whole ones as fit in `length` (none for a
     *  length that is not a positive finite number). */
    static engine::Node* createDottedLine(float length);
    /** The frame's nine-slice sprite with a 1 x 1 centre cap, unscaled; null for an unknown frame. */
    static engine::Scale9Sprite* getScale9SpriteForFrameName(const std::string& frameName);
    /**
     * A panel of content size `size`: a shadow offset down and left by `offset` (tag 1122,
     * shortened by one offset when `bottom` is 0) under a body coloured `color` (tag 321), and
     * with `inner` an inner area of (255, 251, 239) inset by the margins (tag 322) with the
     * button material. An unknown type uses type 0.
     */
    static engine::Node* createShadowBg(const engine::Color3B& color, const engine::Size& size, int type, float top,
                                        float right, float bottom, float left, float offset, bool inner);
    /** The dialogue box of `size` (frame tag 321) with the button material over S - (20, 20)
     *  scaled; the colour is not applied. */
    static engine::Node* sayDialogNode(const engine::Size& size, const engine::Color3B& color);
    /** The ten-dot gauge (220 x 25 scaled; dots tagged 1 to 10) and, with `showNumber`, the
     *  activity / 10 in a label named "showNum". */
    static engine::Node* createActivityNode(float activity, bool showNumber);
    /** Recolours the dots of a gauge and its number; a null gauge is ignored. */
    static void UpdateActivityNode(engine::Node* gauge, float activity);
    /** The count of lit dots: activity / 10 + 0.5, cut (0 for a value that is not finite). */
    static int activityCount(float activity);
    /** The colour of lit dots for a count. */
    static engine::Color3B activityColor(int count);

    /** A new grey program (NTSC weights) on the sprite. */
    static void addGray(engine::Sprite* sprite);
    /** The standard textured program back on the sprite. */
    static void removeGray(engine::Sprite* sprite);
    /**
     * Recolours by hue ranges: each text "a,b,c,d,e" gives the range (a, b) and the colour
     * (c, d x 255 / 100, e); texts of another number of parts are skipped. With 1 to 3 entries
     * "range0..2" and "hsl0..2" take them in order (zero for the rest); any other number sets
     * all six to zero; "ualpha" is 1. An empty list, or a hue shader "res/shader/hsv.glsl"
     * that cannot be read (one log line), leaves the sprite as it is.
     */
    static void changeColor(engine::Sprite* sprite, const std::vector<std::string>& specs);
    /** The standard program on the sprites among the node's children and grandchildren (one
     *  level through non-sprite children), or on the node itself when there are none. */
    static void restoreNodeTransparency(engine::Node* node);
    /** False at the first hidden ancestor (and for null); the node's own visibility does not count. */
    static bool hasVisibleParents(const engine::Node* node);

protected:
    UiUtilPanels() = default;
};
