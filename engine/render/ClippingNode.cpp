// Clipping nodes: stencil bookkeeping and the scissor push and pop around a rectangle clip's children.
#include "engine/render/ClippingNode.h"

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

// Builds clipping nodes and keeps a retained stencil in step with its owner's time on stage. Both
// node types are created through the helper here, which returns an autoreleased node or, when
// init() fails, deletes it and returns null. The lifecycle overrides forward to the stencil, and
// setStencil makes the same calls itself when the stencil is swapped on a running node. The
// rectangle variant uses no stencil: its visit passes its region to visitClippedTo, or takes the
// default visit when clipping is off.
template <class T>
T* autoreleased(T* node) {
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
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
    // Retained before the old stencil is released, in case the old one holds the last reference to
    // the new.
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_stencil->isRunning()) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    // On a running node the stencil has missed the enter calls, so both are made here; otherwise
    // the node's own onEnter passes them on later.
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

void ClippingRectangleNode::visitNode(Renderer& renderer) {
    if (!_enabled) {
        visitDefault(renderer);
        return;
    }
    visitClippedTo(renderer, _region);
}

}  // namespace engine
