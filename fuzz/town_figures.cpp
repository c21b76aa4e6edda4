// Fuzz target: arbitrary bytes as a downloaded pet figure's sheet or scene file, read by the town's figure
// registry, its frames and boxes looked up, and the registry emptied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "FuzzFiles.h"
#include "Scene/Town/SoldierFrameManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// As the town names a breed's art: the sheet under its own folder, the scene file by its base.
constexpr const char* kBase = "petbreed_11";
constexpr const char* kSheet = "res/pets/petbreed_11/petbreed_11";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    fuzz_files::root();
    // The first byte's low bit picks the file the rest becomes; the other one is missing.
    const bool sheet = data[0] % 2 == 0;
    std::error_code ec;
    std::filesystem::remove(fuzz_files::root() + "packaged/" + kSheet + ".plist", ec);
    std::filesystem::remove(fuzz_files::root() + "packaged/" + kBase + ".ccbi", ec);
    fuzz_files::write(sheet ? std::string(kSheet) + ".plist" : std::string(kBase) + ".ccbi", data + 1, size - 1);

    SoldierFrameManager* figures = SoldierFrameManager::shareInstance();
    if (!figures->addPlistForCache(kSheet, kBase)) std::abort();
    for (const char* animation : {"idle_rb", "walk_rt", "walk_t", "work"}) {
        for (engine::SpriteFrame* frame : figures->getSoldierAnimationFrames(kBase, animation)) {
            if (frame == nullptr) std::abort();
        }
        (void)figures->getSoldierFaceFrame(kBase, animation, 0);
    }
    if (SoldierFrameObj* boxes = figures->getSoldierFrameObj(kBase)) {
        (void)boxes->getPositionForTag(SoldierFrameObj::kReferenceBoxTag, 0);
        (void)boxes->getContentSizeForTag(SoldierFrameObj::kReferenceBoxTag, 0);
        for (int type = 0; type < 4; ++type) (void)boxes->getCountFrame(type, 1);
    } else {
        std::abort();  // a registered base always has its record
    }
    figures->clearAllCache();
    engine::SpriteFrameCache::destroyInstance();
    engine::AutoreleasePool::current().clear();
    return 0;
}
