// Clipping nodes: a stencil-shaped clip (recorded) and a rectangular clip (in the scissor log).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/** Anchor (0, 0). The stencil is retained and follows the node on and off stage, like a child
 *  would, but is not one. Clipping itself is recorded only. */
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    /** Retains the new stencil (null allowed) and releases the old one. */
    virtual void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    virtual void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    /** Default 1. */
    virtual void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

protected:
    ClippingNode() = default;

private:
    Node* _stencil = nullptr;
    bool _inverted = false;
    float _alphaThreshold = 1.f;
};

/**
 * Anchor (0, 0). While enabled, its visit sets the scissor to its region in world space,
 * intersected with the scissor already in force, and restores the previous state after its
 * children; both changes go to the renderer's scissor log under this node.
 */
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    /** `region` is in this node's space. */
    static ClippingRectangleNode* create(const Rect& region);

    void setClippingRegion(const Rect& region) { _region = region; }
    const Rect& getClippingRegion() const { return _region; }
    /** Default true. */
    void setClippingEnabled(bool enabled) { _enabled = enabled; }
    bool isClippingEnabled() const { return _enabled; }

    void visitNode(Renderer& renderer) override;

protected:
    ClippingRectangleNode() = default;

private:
    Rect _region;
    bool _enabled = true;
};

}  // namespace engine
