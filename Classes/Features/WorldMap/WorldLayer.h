// WorldLayer: the world map inside the town scene; so far a layer that only flips with the town.
#pragma once

#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

/**
 * The kingdoms, the camera and the adventures belong to the world map's own work; this body
 * answers "switch_layer" by flipping its visibility, as the town layer does the other way round.
 * Main thread only.
 */
class WorldLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(WorldLayer)

    bool init() override {
        if (!engine::Layer::init()) return false;
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldLayer::switchLayer),
                                                               "switch_layer", nullptr);
        return true;
    }
    void switchLayer(engine::Ref* /*sender*/) { setVisible(!isVisible()); }

protected:
    WorldLayer() = default;
    ~WorldLayer() override {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
};
