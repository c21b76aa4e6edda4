// Benchmark of one frame of the adventure's walk over a route of 100 event nodes running their idle timelines, against the same 100 nodes on a plain layer without the window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Features/WorldMap/AdventureFixture.h"
#include "UI/SceneFileFactory.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNodes = 100;
constexpr int kFrames = 300;

/** The adventure fixture used outside a test run, with a quest of 100 box events at 1 % to 100 %. */
class WalkRun : public adventure_test::AdventureTest {
public:
    void TestBody() override {}
    void setUp() {
        SetUp();
        std::string rows;
        for (int i = 1; i <= kNodes; ++i) {
            rows += (i > 1 ? "," : "") + std::string(R"({"eiid":)") + std::to_string(10000 + i) +
                    R"(,"qiid":5001,"etid":1,"location":)" + std::to_string(i) + "}";
        }
        this->rows("event.sc", "event", rows);
        // A slow walk, so that the measured frames stay on the route.
        this->rows("quest.sc", "quest", R"({"qiid":5001,"cpid":102,"usetime":100000,"rsbackgroud":["grove.plist,250","fight_bg"]})");
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->setPpid(5001);
        std::vector<adventure_test::Row> list;
        for (int i = 1; i <= kNodes; ++i) list.push_back({i, 10000 + i});
        events(5001, list);
    }
    void tearDown() { TearDown(); }

    /** Frames stepped with the window walking its route. */
    Clock::duration window() {
        adventure(5001, 0);
        ExploreWindow* w = open();
        if (w == nullptr || w->getEventNodes().size() != kNodes) std::abort();
        frames().step();
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frames().step();
        const Clock::duration took = Clock::now() - t0;
        w->removeWindowFromParent();
        frames().runFor(0.5);
        return took;
    }
    /** Frames stepped with the same nodes and timelines on a plain layer. */
    Clock::duration plain() {
        engine::Layer* layer = engine::Layer::create();
        for (int i = 0; i < kNodes; ++i) {
            engine::Node* node = SceneFileFactory::createNode("res/all/ccbi/event_box.ccbi");
            if (node == nullptr) std::abort();
            node->setPosition(static_cast<float>(i * 10), 116.f);
            layer->addChild(node);
            if (auto* t = dynamic_cast<engine::AnimationManager*>(node->getUserObject())) t->runAnimationsForSequenceNamed("idle");
        }
        engine::Director::getInstance()->getRunningScene()->addChild(layer);
        frames().step();
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frames().step();
        const Clock::duration took = Clock::now() - t0;
        layer->removeFromParent();
        frames().step();
        return took;
    }
};

void BM_AdventureWalkFrame(benchmark::State& state) {
    WalkRun run;
    run.setUp();
    Clock::duration walk{};
    Clock::duration reference{};
    bool plainFirst = false;
    for (auto _ : state) {
        // Alternating which goes first, so that both see the same machine state.
        if (plainFirst) reference += run.plain();
        walk += run.window();
        if (!plainFirst) reference += run.plain();
        plainFirst = !plainFirst;
    }
    run.tearDown();
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    const double walkUs = std::chrono::duration<double, std::micro>(walk).count() / frames;
    const double plainUs = std::chrono::duration<double, std::micro>(reference).count() / frames;
    state.counters["window_us_per_frame"] = walkUs;
    state.counters["plain_us_per_frame"] = plainUs;
    state.counters["ratio"] = plainUs > 0 ? walkUs / plainUs : 0.0;
    state.counters["goal_ratio"] = 1.25;
}

BENCHMARK(BM_AdventureWalkFrame)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
