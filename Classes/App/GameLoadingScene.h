// GameLoadingScene: the loading scene that follows the logo scene; so far an empty layer of its own class.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/**
 * The login, its progress bar and the hand-over to the game are not built yet: scene() gives
 * a scene holding one empty layer of this class, so the logo scene can already hand over to
 * it. Main thread only.
 */
class GameLoadingScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(GameLoadingScene)

    /** A new autoreleased scene holding one new layer of this class. */
    static engine::Scene* scene();

protected:
    GameLoadingScene() = default;
};
