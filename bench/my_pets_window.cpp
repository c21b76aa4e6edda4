// Benchmark: opening the my-pets window and switching class once on 1,000 owned pets against the same on 10 pets.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "BenchTables.h"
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

void writeCatalogue() {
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
    bench::loadTables(tables, "my-pets");
}

class Stage {
public:
    Stage() {
        bench::startPetStage(_frames, writeCatalogue);
        // Pets of both classes, without qualities.
        large = bench::makePets(kLargeAccount, 1001, 2001, [](int) { return 0; });
        small = bench::makePets(kSmallAccount, 1001, 2001, [](int) { return 0; });
    }

    /** Opens the window on `pets`, shows a frame, taps the second class and shows a frame; closes it untimed. */
    Clock::duration openAndSwitch(const std::vector<ZQMyPetBreedInfo*>& pets) {
        myAccount->getPetsManager()->changeMyPetBreedInfoAllVector(pets);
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
        window->removeFromParent();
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
    state.counters["target_max"] = 2.0;
    state.counters["switched_class"] = s.switched ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_MyPetsOpenAndSwitchLargeVsSmall)->Unit(benchmark::kMillisecond);
