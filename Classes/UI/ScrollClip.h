// ScrollClip: what the kit's scroll views share: the container and its bounds, the view rectangle, the clipped visit.
#pragma once

#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Renderer;
class Touch;
}

namespace ScrollClip {

/**
 * The view's (0, 0, viewSize) in world space: the origin is the view's (0, 0) in world space
 * and the size viewSize times the product of the scales of the view and its ancestors. A
 * mirrored chain (a negative product) moves the origin by the scaled size, so the size is
 * never negative.
 */
engine::Rect viewRect(const engine::Node* view, const engine::Size& viewSize);

/**
 * Visits `view` (its z < 0 children, itself, the rest) through the scissor `clip`. Inside a
 * scissor already set, the intersection is used and the outer rectangle put back afterwards;
 * when the two do not meet, no scissor is touched at all. Otherwise scissoring is switched on
 * and off again around the children. Each change is logged under `view`.
 */
void visitClipped(engine::Node* view, engine::Renderer& renderer, const engine::Rect& clip);

/**
 * Hidden: nothing. Not clipping: a plain visit. Otherwise visitClipped through
 * viewRect(view, viewSize).
 */
void visitView(engine::Node* view, engine::Renderer& renderer, bool clipToBounds, const engine::Size& viewSize);

/** True when the node and every node up its parent chain are visible. */
bool isVisibleWithAncestors(const engine::Node* node);

/** The container of a view given none: a new layer anchored at its origin; null when it cannot be made. */
engine::Node* makeContainer();

/** viewSize − the container's scaled content size; (0, 0) without a container. */
engine::Vec2 minContainerOffset(const engine::Node* container, const engine::Size& viewSize);

/** `offset` with x held in [lo.x, hi.x] when `alongX` and y in [lo.y, hi.y] when `alongY`. */
engine::Vec2 clampOffset(engine::Vec2 offset, const engine::Vec2& lo, const engine::Vec2& hi, bool alongX = true,
                         bool alongY = true);

/**
 * `move` with x damped (×0.35) when `alongX` and the container's `position` lies outside
 * [lo.x, hi.x], and y likewise: a drag past an edge follows the finger only in part.
 */
engine::Vec2 dampPastEdges(engine::Vec2 move, const engine::Vec2& position, const engine::Vec2& lo,
                           const engine::Vec2& hi, bool alongX, bool alongY);

/** The midpoint of the first two touches, in `space`'s coordinates. At least two touches. */
engine::Vec2 midpointOfTwo(const engine::Node* space, const engine::Vector<engine::Touch*>& touches);
/** The distance between the first two touches, in `space`'s coordinates. At least two touches. */
float distanceOfTwo(const engine::Node* space, const engine::Vector<engine::Touch*>& touches);

/** A scroll view's addChild: into the container, except the container itself (or with none). */
template <typename Key>
void addChild(engine::Node* view, engine::Node* container, engine::Node* child, int localZOrder, const Key& key) {
    if (container != nullptr && child != container) {
        container->addChild(child, localZOrder, key);
        return;
    }
    view->engine::Node::addChild(child, localZOrder, key);
}

}  // namespace ScrollClip
