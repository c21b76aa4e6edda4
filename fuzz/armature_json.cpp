// Fuzz target: arbitrary bytes as an armature JSON file, loaded, played and unloaded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/effects/Armature.h"

// Writes each input to one fixed path, so a run replaces the last run's file. The manager is
// shared between runs, which is why removal happens even when no "hero" was found. A broken rule
// ends in abort, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::root();
    fuzz_files::write("fuzz/hero.json", data, size);
    engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
    manager->addArmatureFileInfo("fuzz/hero.json");
    if (const engine::ArmatureData* hero = manager->getArmatureData("hero")) {
        for (const engine::MovementData& movement : hero->movements) {
            // NaN compares false with < 0, so the finite test has to catch it; a duration of 0
            // passes.
            if (!std::isfinite(movement.duration) || movement.duration < 0) std::abort();
        }
        if (engine::Armature* armature = engine::Armature::create("hero")) {
            for (const engine::MovementData& movement : hero->movements) {
                armature->getAnimation()->play(movement.name);
                armature->stepEffect(0.25f);
            }
        }
    }
    manager->removeArmatureFileInfo("fuzz/hero.json");
    // What the file added leaves with it.
    if (manager->getArmatureData("hero") != nullptr) std::abort();
    // The armature is not released by hand here, so the pool is emptied before the next input.
    engine::AutoreleasePool::bottom().clear();
    return 0;
}
