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

// The reference is the same benchmark's cost per node at the smallest size, measured first in
// the same run (its last, reported round): vs_smallest is how far the cost per node grew.
void setPerNode(benchmark::State& state, double seconds, long nodes, double& smallest) {
    const double perNode = seconds * 1e9 / double(nodes);
    if (state.range(0) == kSmallest) smallest = perNode;
    state.counters["ns_per_node"] = perNode;
    state.counters["vs_smallest"] = perNode / smallest;
}

double g_teardownSmallest = 0;
double g_touchSmallest = 0;

// Removing every node of the layer, with clean-up: timers, actions and listeners go with them.
void BM_TeardownPerNode(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    long nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Layer* layer = buildScene(n);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        layer->removeAllChildrenWithCleanup(true);
        engine::AutoreleasePool::current().clear();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        nodes += n;
    }
    setPerNode(state, seconds, nodes, g_teardownSmallest);
}

// One tap (down and up) over a scene whose every node has a listener that is asked.
void BM_TouchPerNode(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    buildScene(n);
    const engine::Vec2 point = engine::Director::getInstance()->convertToUI(engine::Vec2(5, 5));
    double seconds = 0;
    long nodes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::platform::touchesBegin({1}, {point});
        engine::platform::touchesEnd({1}, {point});
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        nodes += n;
    }
    setPerNode(state, seconds, nodes, g_touchSmallest);
}

BENCHMARK(BM_TeardownPerNode)->Arg(kSmallest)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchPerNode)->Arg(kSmallest)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

} // namespace
