// ScrollClip: the scroll views' container, bounds, edge damping, world rectangle and scissor visit.
#include "UI/ScrollClip.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"

namespace {

// Holds the stateless geometry and drawing steps that scroll views share; what they need comes in
// as arguments. Drawing runs from visitView through viewRect, which turns the view into a world
// rectangle, to visitClipped, which narrows the scissor, visits the children and puts the old
// scissor back. Dragging uses the offset helpers: minContainerOffset gives the lower bound that
// clampOffset and dampPastEdges can take as lo.
constexpr float kEdgeDamping = 0.35f;

bool outside(float value, float lo, float hi) { return value < lo || value > hi; }

}  // namespace

namespace ScrollClip {

engine::Rect viewRect(const engine::Node* view, const engine::Size& viewSize) {
    engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2::ZERO);
    float sx = 1.f;
    float sy = 1.f;
    for (const engine::Node* p = view; p != nullptr; p = p->getParent()) {
        sx *= p->getScaleX();
        sy *= p->getScaleY();
    }
    // A mirrored axis runs left from its origin: at x 300 with sx -1 and width 200 the view covers
    // 100 to 300, so the origin moves to 100 and sx becomes 1.
    if (sx < 0) {
        origin.x += sx * viewSize.width;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += sy * viewSize.height;
        sy = -sy;
    }
    return engine::Rect(origin.x, origin.y, sx * viewSize.width, sy * viewSize.height);
}

void visitClipped(engine::Node* view, engine::Renderer& renderer, const engine::Rect& clip) {
    engine::GLView* gl = engine::Director::getInstance()->getOpenGLView();
    if (gl == nullptr) {
        view->visitDefault(renderer);
        return;
    }
    const bool nested = gl->isScissorEnabled();
    const engine::Rect parent = gl->getScissorRect();
    bool changed = false;
    {
        engine::Renderer::VisitScope scope(renderer, view);
        if (!nested) {
            gl->enableScissor(true);
            gl->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
            changed = true;
        } else if (clip.intersectsRect(parent)) {
            // Clip 50 to 250 in parent 0 to 200 gives 50 to 200, width 150; the intersectsRect
            // test above keeps the width from going negative.
            const float x0 = std::max(clip.getMinX(), parent.getMinX());
            const float y0 = std::max(clip.getMinY(), parent.getMinY());
            const float x1 = std::min(clip.getMaxX(), parent.getMaxX());
            const float y1 = std::min(clip.getMaxY(), parent.getMaxY());
            gl->setScissorInPoints(x0, y0, x1 - x0, y1 - y0);
            changed = true;
        }
    }
    // This is visitDefault because a scroll view's own visitNode leads back here and would
    // recurse.
    view->visitDefault(renderer);
    if (!changed) return;
    engine::Renderer::VisitScope scope(renderer, view);
    if (nested) {
        gl->setScissorInPoints(parent.origin.x, parent.origin.y, parent.size.width, parent.size.height);
    } else {
        gl->enableScissor(false);
    }
}

bool isVisibleWithAncestors(const engine::Node* node) {
    for (const engine::Node* p = node; p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

void visitView(engine::Node* view, engine::Renderer& renderer, bool clipToBounds, const engine::Size& viewSize) {
    if (!view->isVisible()) return;
    if (!clipToBounds) {
        view->visitDefault(renderer);
        return;
    }
    visitClipped(view, renderer, viewRect(view, viewSize));
}

engine::Node* makeContainer() {
    engine::Node* container = engine::Layer::create();
    if (container == nullptr) return nullptr;
    // With the anchor at (0, 0) and respected, the container's position is that corner and scaling
    // grows away from it, which minContainerOffset counts on.
    container->setAnchorPoint(engine::Vec2::ZERO);
    container->ignoreAnchorPointForPosition(false);
    return container;
}

engine::Vec2 minContainerOffset(const engine::Node* container, const engine::Size& viewSize) {
    if (container == nullptr) return engine::Vec2::ZERO;
    const engine::Size& c = container->getContentSize();
    // View 200, content 400 at scale 1.5: 200 - 600 = -400, the offset at which the content's far
    // edge meets the view's.
    return engine::Vec2(viewSize.width - c.width * container->getScaleX(),
                        viewSize.height - c.height * container->getScaleY());
}

engine::Vec2 clampOffset(engine::Vec2 offset, const engine::Vec2& lo, const engine::Vec2& hi, bool alongX,
                         bool alongY) {
    // The lower bound is applied last and wins when the content is smaller than the view: view
    // 200, content 100 gives lo 100 and hi 0, so x becomes 100.
    if (alongX) offset.x = std::fmax(lo.x, std::fmin(hi.x, offset.x));
    if (alongY) offset.y = std::fmax(lo.y, std::fmin(hi.y, offset.y));
    return offset;
}

engine::Vec2 dampPastEdges(engine::Vec2 move, const engine::Vec2& position, const engine::Vec2& lo,
                           const engine::Vec2& hi, bool alongX, bool alongY) {
    // The position before the move is tested, so the step that first crosses an edge counts in
    // full; from then on 10 points become 3.5.
    if (alongX && outside(position.x, lo.x, hi.x)) move.x *= kEdgeDamping;
    if (alongY && outside(position.y, lo.y, hi.y)) move.y *= kEdgeDamping;
    return move;
}

engine::Vec2 midpointOfTwo(const engine::Node* space, const engine::Vector<engine::Touch*>& touches) {
    return space->convertToNodeSpace(touches.at(0)->getLocation())
        .getMidpoint(space->convertToNodeSpace(touches.at(1)->getLocation()));
}

float distanceOfTwo(const engine::Node* space, const engine::Vector<engine::Touch*>& touches) {
    return space->convertToNodeSpace(touches.at(0)->getLocation())
        .distance(space->convertToNodeSpace(touches.at(1)->getLocation()));
}

}  // namespace ScrollClip
