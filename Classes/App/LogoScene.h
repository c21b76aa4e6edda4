// LogoScene: the first scene of every start and restart; for now an empty scene of its own class.
#pragma once

#include "engine/scene/Scene.h"

/**
 * The scene every start and every restart passes through. Until its own work (dropping the
 * connections, reloading the data, asking for the device report, going on to the loading
 * scene) is built it is an empty scene of this class, so that callers can already replace
 * the running scene by it.
 */
class LogoScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(LogoScene)

    /** A new autoreleased logo scene. */
    static engine::Scene* scene();

protected:
    LogoScene() = default;
};
