// The game's account of the running scene: one installed reporter.
#include "engine/scene/SceneReport.h"

#include "engine/base/MainThread.h"

#include <utility>

namespace engine {
namespace {

SceneReporter& installed() {
    static SceneReporter reporter;
    return reporter;
}

}  // namespace

void setSceneReporter(SceneReporter reporter) {
    assertMainThread("setSceneReporter");
    installed() = std::move(reporter);
}

bool reportScene(Scene* scene, std::string& out) {
    if (scene == nullptr || !installed()) return false;
    installed()(scene, out);
    return true;
}

}  // namespace engine
