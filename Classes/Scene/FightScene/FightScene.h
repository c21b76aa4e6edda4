// FightScene: the battle scene node, laid over the running scene, whose one child is the battle layer.
#pragma once

#include <string>

#include "Scene/FightScene/FightManager.h"
#include "engine/scene/Scene.h"

namespace engine {
class EventListenerTouchOneByOne;
}
class FightLayer;

/** Fills the window and swallows every touch; while one exists the player counts as fighting. */
class FightScene : public engine::Scene {
public:
    /** The tag of the battle layer inside the scene. */
    static constexpr int kLayerTag = 2569;

    /** An adventure battle. */
    static FightScene* createScene(int eventId, const std::string& background);
    /** The scene with a battle layer of that event, background sheet (empty: the default) and type;
     *  autoreleased, or null when the battle cannot be built. */
    static FightScene* createScene(int eventId, const std::string& background, FightType type);
    FightLayer* getFightLayer() const;

    ~FightScene() override;

protected:
    FightScene();
    bool initScene(int eventId, const std::string& background, FightType type);

private:
    engine::EventListenerTouchOneByOne* _swallow = nullptr;
};
