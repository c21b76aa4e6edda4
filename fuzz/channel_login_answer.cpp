// Fuzz target: arbitrary channel-login answers (Base64, then JSON) read by the loading scene.
#include "FuzzFiles.h"
#include "App/GameLoadingScene.h"
#include "UI/WindowManager.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool gReady = false;

void setUp() {
    if (gReady) return;
    gReady = true;
    fuzz_files::sandbox("channel-fuzz");
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    setUp();
    GameLoadingScene* scene = GameLoadingScene::create();
    if (!scene) return 0;
    scene->retain();
    scene->httpLogin(std::string(reinterpret_cast<const char*>(data), size), 1);
    scene->unscheduleAllCallbacks();
    WindowManager::getInstance()->closeAllWindow();
    scene->release();
    // The scene is still in the pool; emptying it here runs the scene's teardown on every input.
    engine::AutoreleasePool::current().clear();
    return 0;
}
