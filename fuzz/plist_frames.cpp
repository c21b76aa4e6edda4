// Fuzz target: arbitrary bytes as a sprite-sheet or particle property list, read by the frame and emitter readers; the first byte picks which.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte to read, and size - 1 below would wrap round to a huge
    // length.
    if (size == 0) return 0;
    fuzz_files::root();
    // An even first byte, such as 4, goes to the frame cache; an odd one, such as 7, goes to the
    // emitter.
    if (data[0] % 2 == 0) {
        fuzz_files::write("fuzz/sheet.plist", data + 1, size - 1);
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile("fuzz/sheet.plist");
        cache->removeSpriteFramesFromFile("fuzz/sheet.plist");
        // Dropping the singleton lets the next input start with a new cache.
        engine::SpriteFrameCache::destroyInstance();
    } else {
        fuzz_files::write("fuzz/effect.plist", data + 1, size - 1);
        if (engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create("fuzz/effect.plist")) {
            // Neither NaN nor an infinity from the file may reach these timing values.
            if (!std::isfinite(system->getDuration()) || !std::isfinite(system->getLife()) ||
                !std::isfinite(system->getLifeVar())) {
                std::abort();
            }
            system->stepEffect(0.5f);
        }
    }
    // The pool is emptied before the texture cache, so objects it held are released first.
    engine::AutoreleasePool::bottom().clear();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    return 0;
}
