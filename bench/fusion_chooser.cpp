// Benchmark: the fusion pet chooser opened for a vice pet and for the transfer, filtered and sorted once, on 1,000
// owned pets against the same on 10 pets.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "BenchTables.h"
#include "PetStage.h"

#include "Features/Fusion/SelectPet.h"
#include "Model/PetsManager.h"
#include "UI/ButtonNormal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeAccount = 1000;
constexpr int kSmallAccount = 10;

void writeCatalogue() {
    const std::vector<std::pair<const char*, const char*>> tables = {
        {"res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1}]}})"},
        {"res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100},{"pbid":11,"pcid":1,"pfid":100}]}})"},
        {"res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})"},
        {"res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100,300,600],
            "food":[10,20,30,40],"num":[5,6,7,8]}}]}})"},
        {"res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
            {"piid":1001,"pbid":10,"psid":1,"star":1,"trait":1,"nextpiid":1002,"attack":[1000,1200,1400],"maxlevel":3},
            {"piid":1002,"pbid":11,"psid":1,"star":2,"trait":2,"prepiid":1001,"attack":[2000,2200,2400],"maxlevel":3}]}})"},
    };
    bench::loadTables(tables, "fusion-chooser");
}

class Stage {
public:
    Stage() {
        bench::startPetStage(_frames, writeCatalogue);
        // Both forms of one line; 0 to 4 qualities.
        large = bench::makePets(kLargeAccount, 1001, 1002, [](int i) { return i % 5; });
        // All of the element filtered on: half of ten pets left four cards where the list shows
        // six, so the large case drew two cards more at each list refill, a cost of the view and
        // not of the owned pets. Eight or nine left fill the view as the thousand's 499 do.
        small = bench::makePets(kSmallAccount, 1001, 1001, [](int i) { return i % 5; });
    }

    /** Opens the chooser for a vice pet and for the transfer, each shown, filtered and sorted once; closing untimed. */
    Clock::duration openFilterSort(const std::vector<ZQMyPetBreedInfo*>& pets) {
        myAccount->getPetsManager()->changeMyPetBreedInfoAllVector(pets);
        _frames.step();  // the list given up goes to the autorelease pool: freed here, not in this case's timed frame
        Clock::duration took{};
        const std::vector<int> mainOnly = {pets.front()->getUpid()};
        const std::vector<int> transferPair = {pets[0]->getUpid(), pets[1]->getUpid()};
        for (const auto& [upids, limit] : {std::pair{mainOnly, 3}, std::pair{transferPair, 0}}) {
            const auto start = Clock::now();
            SelectPet* chooser = SelectPet::createSelect(upids, limit);
            chooser->addAtSceneCenter(false, false);
            _frames.step();
            for (ButtonNormal* button : chooser->getFilterButtons()) {
                if (button->getTag() == 1) chooser->touchTraitButton(button);
            }
            chooser->sortBy(PET_SORT_STAR);
            _frames.step();
            took += Clock::now() - start;
            candidates += chooser->getCandidates().size();
            chooser->removeThisByTimer(0.f);  // the window with its root node, so no round leaves anything on the scene
            _frames.step();
        }
        return took;
    }

    std::vector<ZQMyPetBreedInfo*> large;
    std::vector<ZQMyPetBreedInfo*> small;
    /** The candidates left after the filters, summed over all rounds. */
    size_t candidates = 0;

private:
    engine::test::FrameDriver _frames;
};

void BM_FusionChooserLargeVsSmall(benchmark::State& state) {
    static Stage s;
    bench::measureLargeVsSmall(
        state, [&](bool large) { return s.openFilterSort(large ? s.large : s.small); }, "pets_1000_us", "pets_10_us");
    state.counters["target_max"] = 1.3;
    state.counters["candidates"] = static_cast<double>(s.candidates);
}

}  // namespace

BENCHMARK(BM_FusionChooserLargeVsSmall)->Unit(benchmark::kMillisecond);
