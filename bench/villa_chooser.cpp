// Benchmark: opening the villa's pet chooser, one element filter and one sort on 1,000 owned pets against the same on 10 pets.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "BenchTables.h"

#include "Features/Building/ChooseLivePet.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/ButtonNormal.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeAccount = 1000;
constexpr int kSmallAccount = 10;
constexpr int kFireFilter = 2;  // the third filter button: element 2
constexpr int kStarSort = 1;

void writeCatalogue() {
    const std::vector<std::pair<const char*, const char*>> tables = {
        {"res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1}]}})"},
        {"res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100},
            {"pbid":20,"pcid":1,"pfid":100}]}})"},
        {"res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})"},
        {"res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100,300,600],
            "food":[10,20,30,40],"num":[5,6,7,8]}}]}})"},
        {"res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
            {"piid":1001,"pbid":10,"psid":1,"star":2,"trait":1,"attack":[1000,1200,1400],"maxlevel":3},
            {"piid":2001,"pbid":20,"psid":1,"star":3,"trait":2,"attack":[2000,2200,2400],"maxlevel":3}]}})"},
    };
    bench::loadTables(tables, "villa-chooser");
}

/** Pets of both elements at mixed levels, held here so either list can be the account's. */
std::vector<ZQMyPetBreedInfo*> makePets(int count) {
    std::vector<ZQMyPetBreedInfo*> out;
    for (int i = 0; i < count; ++i) {
        ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->createNewPet(1 + i, i % 2 == 0 ? 1001 : 2001);
        pet->setExp((i * 37) % 700);
        pet->retain();
        out.push_back(pet);
    }
    return out;
}

class Stage {
public:
    Stage() {
        engine::setLogToStderr(false);
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        writeCatalogue();
        AccountManager::getInstance();
        director->runWithScene(engine::Scene::create());
        _frames.step();
        large = makePets(kLargeAccount);
        small = makePets(kSmallAccount);
    }

    /** Opens the chooser on `pets`, shows a frame, filters and sorts; closes it untimed. */
    Clock::duration openFilterSort(const std::vector<ZQMyPetBreedInfo*>& pets) {
        myAccount->getPetsManager()->changeMyPetBreedInfoAllVector(pets);
        const auto start = Clock::now();
        ChooseLivePet* window = ChooseLivePet::createLivePet(0);
        window->addAtSceneCenter(false, false);
        _frames.step();
        window->buttoninfoback(window->getFilterButtons().at(kFireFilter));
        window->sortBy(kStarSort);
        _frames.step();
        const auto took = Clock::now() - start;
        benchmark::DoNotOptimize(window->getShownPets().size());
        cellsBuilt = static_cast<int>(window->getTable()->getCellsUsed().size());
        window->removeThisByTimer(0.f);  // the window with its root node, so no round leaves anything on the scene
        _frames.step();
        return took;
    }

    std::vector<ZQMyPetBreedInfo*> large;
    std::vector<ZQMyPetBreedInfo*> small;
    /** The table's cells in the last round. */
    int cellsBuilt = 0;

private:
    engine::test::FrameDriver _frames;
};

void BM_VillaChooserLargeVsSmall(benchmark::State& state) {
    static Stage s;
    bench::measureLargeVsSmall(
        state, [&](bool large) { return s.openFilterSort(large ? s.large : s.small); }, "pets_1000_us", "pets_10_us");
    state.counters["target_max"] = 1.5;
    state.counters["cells_built"] = s.cellsBuilt;
}

}  // namespace

BENCHMARK(BM_VillaChooserLargeVsSmall)->Unit(benchmark::kMillisecond);
