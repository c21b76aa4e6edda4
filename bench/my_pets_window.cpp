// Benchmark: opening the my-pets window and switching class once on 1,000 owned pets against the same on 10 pets.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "PetStage.h"

#include "Features/PetCare/PetMypets.h"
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
#include "platform/TouchEntries.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeAccount = 1000;
constexpr int kSmallAccount = 10;

class Stage {
public:
    Stage() {
        bench::startPetStage(_frames, [] { bench::loadTwoSpecies("my-pets"); });
        // Pets of both classes, without qualities.
        large = bench::makePets(kLargeAccount, 1001, 2001, [](int) { return 0; });
        small = bench::makePets(kSmallAccount, 1001, 2001, [](int) { return 0; });
    }

    /** Opens the window on `pets`, shows a frame, taps the second class and shows a frame; closes it untimed. */
    Clock::duration openAndSwitch(const std::vector<ZQMyPetBreedInfo*>& pets) {
        myAccount->getPetsManager()->changeMyPetBreedInfoAllVector(pets);
        _frames.step();  // the list given up goes to the autorelease pool: freed here, not in this case's timed frame
        const auto start = Clock::now();
        PetMypets* window = PetMypets::createPets(-1);
        window->addAtSceneCenter(false, false);
        _frames.step();
        _frames.clock().advance(1);  // past the buttons' debounce
        tap(window->getClassButtons().at(2));
        _frames.step();
        const auto took = Clock::now() - start;
        benchmark::DoNotOptimize(window->getGrid()->getPets().size());
        switched = window->getSelectedClass() == 2;
        window->removeThisByTimer(0.f);  // the window with its root node, so no round leaves anything on the scene
        _frames.step();
        return took;
    }

    std::vector<ZQMyPetBreedInfo*> large;
    std::vector<ZQMyPetBreedInfo*> small;
    /** The tap reached the class button in the last round. */
    bool switched = false;

private:
    /** A press and release at the node's centre through the platform's touch entries. */
    static void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 view = engine::Director::getInstance()->convertToUI(
            node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        engine::platform::touchesBegin({1}, {view});
        engine::platform::touchesEnd({1}, {view});
    }

    engine::test::FrameDriver _frames;
};

void BM_MyPetsOpenAndSwitchLargeVsSmall(benchmark::State& state) {
    static Stage s;
    bench::measureLargeVsSmall(
        state, [&](bool large) { return s.openAndSwitch(large ? s.large : s.small); }, "pets_1000_us", "pets_10_us");
    state.counters["target_max"] = 1.3;
    state.counters["switched_class"] = s.switched ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_MyPetsOpenAndSwitchLargeVsSmall)->Unit(benchmark::kMillisecond);
