// Shared fixture of the effect-holder tests: a running scene to put effects on.
#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

namespace engine::test {

class EffectsTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
    }

    Scene* scene = nullptr;
};

} // namespace engine::test
