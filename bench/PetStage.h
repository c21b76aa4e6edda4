// Benchmark helper: a blank running scene over a player account, and owned pets of two forms made for it.
#pragma once

#include <vector>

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

}  // namespace bench
