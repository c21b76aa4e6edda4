// Benchmark helper: a blank running scene over a player account, and owned pets of two forms made for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "BenchTables.h"

#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/FrameDriver.h"

namespace bench {

/** Logging off, a 1024 x 768 view, `loadTables()`, the account and an empty running scene, shown once. */
template <class LoadTables>
void startPetStage(engine::test::FrameDriver& frames, LoadTables loadTables) {
    engine::setLogToStderr(false);
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
    }
    loadTables();
    AccountManager::getInstance();
    director->runWithScene(engine::Scene::create());
    frames.step();
}

/**
 * `count` pets, upids from 1, alternating forms `even` and `odd`, at mixed experience and with
 * `qualities(i)` qualities 1, 2, ...; each retained here, so either list can be the account's.
 */
template <class Qualities>
std::vector<ZQMyPetBreedInfo*> makePets(int count, int even, int odd, Qualities qualities) {
    std::vector<ZQMyPetBreedInfo*> out;
    for (int i = 0; i < count; ++i) {
        ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->createNewPet(1 + i, i % 2 == 0 ? even : odd);
        pet->setExp((i * 37) % 700);
        std::vector<int> list;
        for (int q = 1; q <= qualities(i); ++q) list.push_back(q);
        pet->setQuality(list);
        pet->retain();
        out.push_back(pet);
    }
    return out;
}

/** Species 1001 (class 1, 2 stars) and 2001 (class 2, 3 stars), loaded under a folder named after `tag`. */
inline void loadTwoSpecies(const std::string& tag) {
    const std::vector<std::pair<const char*, const char*>> tables = {
        {"res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1},{"pcid":2,"sort":2}]}})"},
        {"res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100},
            {"pbid":20,"pcid":2,"pfid":100}]}})"},
        {"res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})"},
        {"res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100,300,600],
            "food":[10,20,30,40],"num":[5,6,7,8]}}]}})"},
        {"res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
            {"piid":1001,"pbid":10,"psid":1,"star":2,"trait":1,"attack":[1000,1200,1400],"maxlevel":3},
            {"piid":2001,"pbid":20,"psid":1,"star":3,"trait":2,"attack":[2000,2200,2400],"maxlevel":3}]}})"},
    };
    loadTables(tables, tag);
}

}  // namespace bench
