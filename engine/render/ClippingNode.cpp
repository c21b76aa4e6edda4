// Clipping nodes: stencil bookkeeping and the scissor push and pop around a rectangle clip's children.
#include "engine/render/ClippingNode.h"

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

template <class T>
T* autoreleased(T* node) {
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The overlap of two rectangles; none gives an empty rectangle at the nearer corner.
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
}

}  // namespace

ClippingNode* ClippingNode::create() { return autoreleased(new (std::nothrow) ClippingNode()); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_stencil->isRunning()) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && _running && !_stencil->isRunning()) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    return autoreleased(new (std::nothrow) ClippingRectangleNode());
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    ClippingRectangleNode* node = create();
    if (node) node->setClippingRegion(region);
    return node;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!_visible || !_enabled || !view) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    const bool wasEnabled = view->isScissorEnabled();
    const Rect previous = view->getScissorRect();
    const Rect world = toWorld.apply(_region);
    const Rect clip = wasEnabled ? intersection(world, previous) : world;
    {
        Renderer::VisitScope scope(renderer, this);
        if (!wasEnabled) view->enableScissor(true);
        view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    }
    Node::visit(renderer, parentToWorld);
    Renderer::VisitScope scope(renderer, this);
    if (wasEnabled) {
        view->setScissorInPoints(previous.origin.x, previous.origin.y, previous.size.width, previous.size.height);
    } else {
        view->enableScissor(false);
    }
}

}  // namespace engine
