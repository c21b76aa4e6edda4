// Benchmark: the encyclopaedia's species grid scrolled from top to bottom over 1,200 species against 120 species.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "BenchTables.h"

#include "Features/Profile/PetTuJian.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

// The number of species generated; the small run uses the first 120 of the same catalogue.
constexpr int kLargeCatalogue = 1200;
constexpr int kSmallCatalogue = 120;
constexpr float kStepPerFrame = 35;  // points scrolled each frame

void writeCatalogue() {
    // The fragment is a run of JSON fields for a species, without braces; maxlevel 1 goes with an
    // attack list of one entry.
    bench::loadSpeciesCatalogue(kLargeCatalogue,
                                R"("rsicon":"pet.png","maxlevel":1,"attack":[1])",
                                "species-grid");
}

class Stage {
public:
    Stage() {
        engine::setLogToStderr(false);
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        // Written before the account is made and asked for species below, so that the lookup finds
        // them.
        writeCatalogue();
        AccountManager::getInstance();
        director->runWithScene(engine::Scene::create());
        _frames.step();
        catalogue = myAccount->getPetsManager()->getZQPetBreedInfoForPcid(1, true);
        // Takes a reference to each species so the pointers stay valid from run to run.
        for (ZQPetBreedInfo* s : catalogue) s->retain();
    }

    /** The mean cost of one frame of a scroll from the top of the grid to its bottom over the first `count` species. */
    Clock::duration scrollThrough(int count) {
        // Copies the first count pointers; count must not exceed the catalogue's size, as nothing
        // here checks it.
        PetTujianObject* grid =
            PetTujianObject::createObject(std::vector<ZQPetBreedInfo*>(catalogue.begin(), catalogue.begin() + count));
        engine::Director::getInstance()->getRunningScene()->addChild(grid);
        _frames.step();
        TableViewPet* table = grid->getTable();
        const float bottom = 0;
        int frames = 0;
        const auto start = Clock::now();
        for (float y = table->getContentOffset().y; y < bottom; ++frames) {
            // The offset climbs from a negative value at the top to 0. From -100 the steps are
            // -65, -30 and 0; the last is cut short.
            y = std::min(y + kStepPerFrame, bottom);
            table->setContentOffset(engine::Vec2(0, y));
            _frames.step();
        }
        const auto took = Clock::now() - start;
        // The exact comparison of floats holds because min returns bottom itself on the last step.
        // The second test asks whether the last row, counted from zero, has a cell.
        reachedBottom = table->getContentOffset().y == bottom && table->getUsedIndices().count(grid->getRowCount() - 1) == 1;
        rows = grid->getRowCount();
        grid->removeFromParent();
        _frames.step();
        return frames > 0 ? took / frames : took;
    }

    std::vector<ZQPetBreedInfo*> catalogue;
    bool reachedBottom = false;
    int rows = 0;

private:
    engine::test::FrameDriver _frames;
};

void BM_SpeciesGridScrollLargeVsSmall(benchmark::State& state) {
    static Stage s;
    int largeRows = 0;
    bench::measureLargeVsSmall(
        state,
        [&](bool large) {
            const auto mean = s.scrollThrough(large ? kLargeCatalogue : kSmallCatalogue);
            // rows is overwritten by each run, so the large run's value is saved at once.
            if (large) largeRows = s.rows;
            return mean;
        },
        "frame_1200_us", "frame_120_us");
    state.counters["target_max"] = 1.3;
    state.counters["rows_1200"] = largeRows;
    state.counters["reached_bottom"] = s.reachedBottom ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_SpeciesGridScrollLargeVsSmall)->Unit(benchmark::kMillisecond);
