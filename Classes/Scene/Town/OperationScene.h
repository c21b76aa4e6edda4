// OperationScene: the town scene of the player's own island. Only the scene itself exists yet, without its layers.
#pragma once

#include "engine/scene/Scene.h"

/**
 * The town. Its three layers (world map, heads-up display, own-island layer) belong to the
 * town's own work; until then the scene is empty, which is enough for code that only asks
 * whether the running scene is the town. Main thread only.
 */
class OperationScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(OperationScene)

    /** A new autoreleased town scene; the kind argument (0, the normal town) is not read yet. */
    static OperationScene* createScene(int /*kind*/ = 0) { return create(); }

protected:
    OperationScene() = default;
};
