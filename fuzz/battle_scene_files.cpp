// Fuzz target: arbitrary bytes as a downloaded battle scene file, read by the game's pet and effect node
// readers with every loader of the game registered, played, and torn down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "App/GameApplication.h"
#include "FuzzFiles.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/PetNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

void setUp() {
    static const bool ready = [] {
        fuzz_files::root();
        GameApplication::registerNodeLoaders();
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    setUp();
    fuzz_files::write(std::string(EffectNode::kFolder) + "fuzz.ccbi", data, size);
    if (PetNode* pet = PetNode::create(std::string(EffectNode::kFolder) + "fuzz.ccbi", nullptr)) {
        for (const char* name : {"idle_rb", "attack", "skill", "hit", "die"}) pet->playByName(name);
    }
    (void)EffectNode::create("fuzz.ccbi", true);
    engine::AutoreleasePool::current().clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    return 0;
}
