// Benchmark: one arrow slide of the species pager over 12,000 species against 12, and a jump against a slide.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "BenchTables.h"
#include "PetStage.h"

#include "Features/Profile/PageUpdataView.h"
#include "Features/Profile/PetPageView.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "engine/scene/Director.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeList = 12000;
constexpr int kSmallList = 12;

void writeCatalogue() {
    // Two levels, so the per-level lists hold two entries each.
    bench::loadSpeciesCatalogue(
        kLargeList, R"("name":"N","rsicon":"pet.png","maxlevel":2,"attack":[100,200],"health":[100,200],)"
                    R"("attackwait":[1000,900])",
        "species-pager");
}

class Stage {
public:
    Stage() {
        // _frames is ready here although it is declared last: members are initialised before the
        // body runs.
        bench::startPetStage(_frames, writeCatalogue);
        const std::vector<ZQPetBreedInfo*> all = myAccount->getPetsManager()->getZQPetBreedInfoForPcid(1, true);
        // Both pagers stay on the running scene, so each frame stepped in a slide covers the idle
        // one too, on both sides of the comparison.
        large = open(all);
        small = open(std::vector<ZQPetBreedInfo*>(all.begin(), all.begin() + kSmallList));
    }

    /** One arrow slide, stepped until it ends. */
    Clock::duration slide(PetPageView* w) {
        const auto start = Clock::now();
        w->getPager()->addLvel();
        settle(w);
        return Clock::now() - start;
    }
    /** A jump five species on, stepped until it ends. */
    Clock::duration jump(PetPageView* w) {
        const int n = static_cast<int>(w->getForms().size());
        // Looked up before the clock starts. The remainder wraps past the end: with 12 species and
        // index 9, (9 + 5) % 12 gives 2. The list must not be empty.
        const int target = w->getForms()[static_cast<size_t>((w->getCurrentIndex() + 5) % n)]->getPetInfo()->getPetno();
        const auto start = Clock::now();
        w->jumpToPetno(target, true);
        settle(w);
        return Clock::now() - start;
    }

    PetPageView* large = nullptr;
    PetPageView* small = nullptr;

private:
    PetPageView* open(const std::vector<ZQPetBreedInfo*>& list) {
        PetPageView* w = PetPageView::createPage(list, 1);
        // Holds a reference for the stage's lifetime, as large and small are used in run after
        // run.
        w->retain();
        engine::Director::getInstance()->getRunningScene()->addChild(w);
        _frames.step();
        return w;
    }
    void settle(PetPageView* w) {
        // Steps before it asks, so a slide or jump takes at least one frame even if the pager is
        // not yet busy after the call.
        do {
            _frames.step();
        } while (w->getPager()->isBusy());
    }

    engine::test::FrameDriver _frames;
};

void BM_PagerSlideLargeVsSmall(benchmark::State& state) {
    static Stage s;
    bench::measureLargeVsSmall(
        state, [&](bool large) { return s.slide(large ? s.large : s.small); }, "slide_12000_us", "slide_12_us");
    state.counters["target_max"] = 1.3;
}

void BM_PagerJumpVsSlide(benchmark::State& state) {
    // A second Stage, separate from the slide benchmark's static, so the constructor runs again
    // and opens its own two pagers.
    static Stage s;
    // The "large" case is the jump, the "small" one the slide, over the same short list.
    bench::measureLargeVsSmall(
        state, [&](bool jump) { return jump ? s.jump(s.small) : s.slide(s.small); }, "jump_us", "slide_us");
}

}  // namespace

BENCHMARK(BM_PagerSlideLargeVsSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagerJumpVsSlide)->Unit(benchmark::kMillisecond);
