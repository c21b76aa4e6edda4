// Benchmark: opening the villa's pet chooser, one element filter and one sort on 1,000 owned pets against the same on 10 pets.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "PetStage.h"

#include "Features/Building/ChooseLivePet.h"
#include "UI/ButtonNormal.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeAccount = 1000;
constexpr int kSmallAccount = 10;
constexpr int kFireFilter = 2;  // the third filter button: element 2
constexpr int kStarSort = 1;

class Stage {
public:
    Stage() {
        bench::startPetStage(_frames, [] { bench::loadTwoSpecies("villa-chooser"); });
        large = bench::makePets(kLargeAccount, 1001, 2001, [](int) { return 0; });
        small = bench::makePets(kSmallAccount, 1001, 2001, [](int) { return 0; });
    }

    /** Opens the chooser on `pets`, shows a frame, filters and sorts; closes it untimed. */
    Clock::duration openFilterSort(const std::vector<ZQMyPetBreedInfo*>& pets) {
        myAccount->getPetsManager()->changeMyPetBreedInfoAllVector(pets);
        _frames.step();  // the list given up goes to the autorelease pool: freed here, not in this case's timed frame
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
