// Fuzz target: reads arbitrary bytes as a JSON scene file; bad input must give a null root, never a crash.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    auto* reader = new engine::SceneReader(engine::NodeLoaderLibrary::getInstance());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Node* root = reader->readNodeGraphFromData(bytes, "fuzz.ccbi");
    if (!root && reader->getAnimationManager()) std::abort();
    if (root && reader->getAnimationManager() && reader->getAnimationManager()->getRootNode() != root) std::abort();
    reader->release();
    engine::AutoreleasePool::bottom().clear();
    return 0;
}
