// Fuzz target: arbitrary channel-login answers (Base64, then JSON) read by the loading scene.
#include "App/GameLoadingScene.h"
#include "UI/WindowManager.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string gSandbox;

void removeSandbox() {
    std::error_code ec;
    if (!gSandbox.empty()) fs::remove_all(gSandbox, ec);
}

void setUp() {
    if (!gSandbox.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "channel-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    gSandbox = pattern + "/";
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setSandboxRoot(gSandbox);
    std::atexit(removeSandbox);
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
    return 0;
}
