// ScrollClip: the visible world rectangle of a clipped view and the scissor visit both kit views share.
#include "UI/ScrollClip.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace ScrollClip {

engine::Rect viewRect(const engine::Node* view, const engine::Size& viewSize) {
    engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2::ZERO);
    float sx = 1.f;
    float sy = 1.f;
    for (const engine::Node* p = view; p != nullptr; p = p->getParent()) {
        sx *= p->getScaleX();
        sy *= p->getScaleY();
    }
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

void visitClipped(engine::Node* view, engine::Renderer& renderer, const engine::AffineTransform& parentToWorld,
                  const engine::Rect& clip) {
    engine::GLView* gl = engine::Director::getInstance()->getOpenGLView();
    if (gl == nullptr) {
        view->engine::Node::visit(renderer, parentToWorld);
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
            const float x0 = std::max(clip.getMinX(), parent.getMinX());
            const float y0 = std::max(clip.getMinY(), parent.getMinY());
            const float x1 = std::min(clip.getMaxX(), parent.getMaxX());
            const float y1 = std::min(clip.getMaxY(), parent.getMaxY());
            gl->setScissorInPoints(x0, y0, x1 - x0, y1 - y0);
            changed = true;
        }
    }
    view->engine::Node::visit(renderer, parentToWorld);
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

}  // namespace ScrollClip
