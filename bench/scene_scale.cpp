// Benchmarks of scene teardown and touch dispatch at 1000, 4000 and 16000 nodes, reported per node.
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/TouchEntries.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A running scene whose layer holds `n` nodes, each with a timer, an action and a touch listener
// that looks at the touch and lets it pass, as a screen full of buttons does.
engine::Layer* buildScene(int n) {
    using namespace engine;
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::createWithRect("bench", Rect(0, 0, 1024, 768)));
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(10, 10));
        node->setPosition(Vec2(float(i % 100) * 10, float(i / 100 % 70) * 10));
        node->setLocalZOrder(i % 7);
        layer->addChild(node);
        node->schedule([](float) {}, 1.f, "tick");
        node->runAction(DelayTime::create(100.f));
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [node](Touch* touch, Event*) {
            benchmark::DoNotOptimize(node->getBoundingBox().containsPoint(touch->getLocation()));
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    director->mainLoop(0.f); // enters the scene
    return layer;
}

constexpr int kSmallest = 1000;

// The machine's speed drifts (the same teardown of 1000 nodes took 240 and 470 ns per node a
// minute apart), so each size is measured alongside the smallest one, alternating which goes
// first, and vs_smallest compares costs measured under one machine state: how far the cost
// per node grew with the size.
struct Paired {
    Clock::duration sized{};
    Clock::duration smallest{};
    long sizedNodes = 0;
    long smallestNodes = 0;

    void report(benchmark::State& state) const {
        const double perNode = std::chrono::duration<double, std::nano>(sized).count() / double(sizedNodes);
        const double smallestPerNode =
            std::chrono::duration<double, std::nano>(smallest).count() / double(smallestNodes);
        state.counters["ns_per_node"] = perNode;
        state.counters["smallest_ns_per_node"] = smallestPerNode;
        state.counters["vs_smallest"] = perNode / smallestPerNode;
        state.counters["target_max"] = 1.2;
    }
};

// Removing every node of a fresh scene's layer, with clean-up: timers, actions and listeners go with them.
Clock::duration teardown(int n) {
    engine::Layer* layer = buildScene(n);
    const auto t0 = Clock::now();
    layer->removeAllChildrenWithCleanup(true);
    engine::AutoreleasePool::current().clear();
    return Clock::now() - t0;
}

constexpr long kTapsPerScene = 64;

// Taps (down and up) over a fresh scene whose every node has a listener that is asked. The
// first tap after a build, which finds the touch order anew, is not counted: taps on a
// standing scene are what is measured.
Clock::duration taps(int n) {
    buildScene(n);
    const engine::Vec2 point = engine::Director::getInstance()->convertToUI(engine::Vec2(5, 5));
    engine::platform::touchesBegin({1}, {point});
    engine::platform::touchesEnd({1}, {point});
    const auto t0 = Clock::now();
    for (int i = 0; i < kTapsPerScene; ++i) {
        engine::platform::touchesBegin({1}, {point});
        engine::platform::touchesEnd({1}, {point});
    }
    return Clock::now() - t0;
}

// One scene of the size and one of the smallest per iteration; `perScene` is how many times
// `measure` handles each node of its scene.
void runPaired(benchmark::State& state, Clock::duration (*measure)(int), long perScene) {
    const int n = static_cast<int>(state.range(0));
    Paired paired;
    bool smallestFirst = false;
    for (auto _ : state) {
        if (smallestFirst) paired.smallest += measure(kSmallest);
        const Clock::duration sized = measure(n);
        if (!smallestFirst) paired.smallest += measure(kSmallest);
        paired.sized += sized;
        paired.sizedNodes += n * perScene;
        paired.smallestNodes += kSmallest * perScene;
        smallestFirst = !smallestFirst;
        state.SetIterationTime(std::chrono::duration<double>(sized).count());
    }
    paired.report(state);
}

void BM_TeardownPerNode(benchmark::State& state) { runPaired(state, teardown, 1); }
void BM_TouchPerNode(benchmark::State& state) { runPaired(state, taps, kTapsPerScene); }

// Manual time: an iteration's time is the sized scene's teardown, or its kTapsPerScene taps.
BENCHMARK(BM_TeardownPerNode)->Arg(kSmallest)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchPerNode)->Arg(kSmallest)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
