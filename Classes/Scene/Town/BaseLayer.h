// BaseLayer: the engine layer that shows one island; so far only the two hooks the building action menu calls.
#pragma once

#include "engine/scene/Layer.h"

/**
 * The island layer. The map, its camera, the buildings, pets and figures and the per-frame step
 * belong to the town map layer's own work; this body holds the two hooks the building action
 * menu reports its buttons to. Both do nothing here: the town layer overrides them. The sender
 * is the pressed button (its tag is the operation). Main thread only.
 */
class BaseLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BaseLayer)

    /** A button of the action menu was clicked. */
    virtual void clickOperationButton(engine::Ref* /*sender*/) {}
    /** A seed or harvest button of the action menu is being dragged. */
    virtual void longClickOperationButton(engine::Ref* /*sender*/) {}

protected:
    BaseLayer() = default;
};
