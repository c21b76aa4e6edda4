// ScrollClip: the visible world rectangle of a clipped view and the scissor visit both kit views share.
#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
class Renderer;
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
void visitClipped(engine::Node* view, engine::Renderer& renderer, const engine::AffineTransform& parentToWorld,
                  const engine::Rect& clip);

/** True when the node and every node up its parent chain are visible. */
bool isVisibleWithAncestors(const engine::Node* node);

}  // namespace ScrollClip
