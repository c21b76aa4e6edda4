// VisitScene: the layer of a visited player's island. Only the layer and its tag exist yet, without the island.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/**
 * The visited island. The town layer it builds on, the island, the heads-up display and the
 * notification handlers belong to the visit's own work; until then it is an empty layer that
 * carries its tag, which is enough for code that asks whether a visit is on screen. Main
 * thread only.
 */
class VisitScene : public engine::Layer {
public:
    /** The tag of the layer inside its scene. */
    static constexpr int kTag = 213545;

    ENGINE_CREATE_FUNC(VisitScene)

    /** A new autoreleased scene holding a new layer tagged kTag; null when the scene cannot be made. */
    static engine::Scene* createScene() {
        engine::Scene* scene = engine::Scene::create();
        if (!scene) return nullptr;
        if (VisitScene* layer = create()) {
            layer->setTag(kTag);
            scene->addChild(layer);
        }
        return scene;
    }

protected:
    VisitScene() = default;
};
