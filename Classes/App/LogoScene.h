// LogoScene: the scene every start and restart passes through; so far only its making.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/**
 * An opaque black colour layer. Its logo animation, the device report and the clearing of the
 * session state are not built yet: the scene only stands where a restart leads. Main thread only.
 */
class LogoScene : public engine::LayerColor {
public:
    /** A new scene holding one LogoScene. */
    static engine::Scene* scene();
    bool initCreate();

protected:
    LogoScene() = default;
};
