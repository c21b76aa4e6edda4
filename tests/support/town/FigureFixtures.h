// Town figure fixtures: a pet breed's sheet and scene file, pet records of that breed, and the figure registry cleared per test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Model/ZQPetBreedInfo.h"
#include "Scene/Town/FigureTown.h"
#include "Scene/Town/SoldierFrameManager.h"
#include "support/harness/FixtureTree.h"

namespace town_test {

/** Frames per animation name ("idle_rb" → 4 writes <base>_idle_rb_0.png .. _3.png). */
using FrameCounts = std::map<std::string, int>;

/**
 * A scene file of a pet: the battle pet node with its main sprite at (3, 4), its shadow at
 * (5, 6) scaled 2 × 3, and the reference box (tag 8080 under the untagged root) at (-20, 0)
 * of 40 × 60. A deeper tag-8080 node under a tagged parent must not count as the box.
 */
inline constexpr const char* kPetScene = R"({"sceneFile": 1, "root": {"class": "petNode", "children": [
    {"class": "Sprite", "position": [3, 4], "member": {"name": "sprite", "assign": "root"}},
    {"class": "Sprite", "position": [5, 6], "scale": [2, 3], "member": {"name": "shadow", "assign": "root"}},
    {"class": "Node", "tag": 8080, "position": [-20, 0], "size": [40, 60]},
    {"class": "Node", "tag": 7, "position": [100, 100], "children": [
        {"class": "Node", "tag": 8080, "position": [1, 1], "size": [5, 5]}]}]}})";

/** Writes res/pets/<base>/<base>.plist with the frames and, unless `scene` is empty, <base>.ccbi beside it. */
inline void writePetArt(engine::test::FixtureTree& tree, const std::string& base, const FrameCounts& counts,
                        const std::string& scene = kPetScene) {
    std::vector<engine::test::FixtureTree::SheetFrame> frames{{"character_shadow.png", 8, 4}, {"icon_material_seed.png", 8, 8}};
    for (const auto& [name, n] : counts) {
        for (int i = 0; i < n; ++i) frames.push_back({base + "_" + name + "_" + std::to_string(i) + ".png", 8, 8});
    }
    const std::string folder = "res/pets/" + base + "/";
    tree.sheet(folder + base + ".plist", frames, engine::Size(1024, 16));
    if (!scene.empty()) tree.scene(folder + base + ".ccbi", scene);
}

/** A pet of the breed drawn from `base` (the breed's art base is "<base>.ccbi"); count 1, owned by the caller. */
inline ZQMyPetBreedInfo* newPet(int upid, const std::string& base, int pbid, int work = 0, int speed = 100) {
    auto* form = new ZQPetInfo();
    form->setPbid(pbid);
    form->setWork(work);
    form->setSpeed(speed);
    auto* breed = new ZQPetsBreed();
    breed->setPbid(pbid);
    breed->setRsbase(base + ".ccbi");
    Say say;
    say.homeNoHouse = "SAY_NO_HOUSE";
    say.homeLiveHouse = "SAY_LIVE_HOUSE";
    say.homeFreeing = "SAY_FREEING";
    breed->setSay(say);
    auto* pet = new ZQMyPetBreedInfo();
    pet->setPetInfo(form);
    pet->setPetsBreed(breed);
    form->release();
    breed->release();
    pet->setUpid(upid);
    return pet;
}

/** The process-wide figure registry and the town-layer answers, emptied (call in TearDown). */
inline void resetFigureRegistry() {
    SoldierFrameManager::shareInstance()->clearAllCache();
    town::figureTownAccess() = {};
}

}  // namespace town_test
