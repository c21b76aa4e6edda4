// FightScene: the battle scene node, whose one child is the battle layer.
#pragma once

#include "engine/scene/Scene.h"

class FightLayer;

/** While one exists the player counts as fighting. */
class FightScene : public engine::Scene {
public:
    /** The tag of the battle layer inside the scene. */
    static constexpr int kLayerTag = 2569;

    /** A scene holding a new battle layer tagged kLayerTag; autoreleased. */
    static FightScene* createScene();
    FightLayer* getFightLayer() const;

    ~FightScene() override;

protected:
    FightScene();
};
