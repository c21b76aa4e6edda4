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
    /** A new autoreleased tutorial town; until the town is built it differs from createScene only by this mark. */
    static OperationScene* createScene_NoviceGuide() {
        OperationScene* scene = create();
        if (scene) scene->_noviceGuide = true;
        return scene;
    }
    bool isNoviceGuide() const { return _noviceGuide; }

protected:
    OperationScene() = default;

private:
    bool _noviceGuide = false;
};
