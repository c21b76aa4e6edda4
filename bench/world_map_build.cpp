// Benchmark: building the world map on a sea of 60 cloud outlines, 60 islands and 60 clouds against reading the same tile map, sheets and scene files through the engine's readers alone.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "TownFrameBench.h"

#include "Features/WorldMap/WorldLayer.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "UI/SceneFileFactory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/harness/FixtureTree.h"
#include "support/harness/FrameDriver.h"

namespace {

// Compares the cost of building the world map layer with that of merely loading the files it is
// made from. The stage generates those files once: two sheets, a tile map with an outline per
// place, and two scenes with a node per place. Each round then times the layer and a plain tree
// put together by the engine's readers, both through timed(), which also discards the result and
// empties the sheet cache. The summed durations end up as averages and a ratio.
constexpr int kPlaces = 60;
constexpr double kGoal = 1.5;
constexpr const char* kLeftSheet = "res/all/world_map_ocean_left.plist";
constexpr const char* kRightSheet = "res/all/world_map_ocean_right.plist";

// Lays the places out ten to a row, 180 apart in x and 160 in y, starting from (-900, -500). For i
// = 37 the position is (-900 + 7 * 180, -500 + 3 * 160) = (360, -20).
std::string place(int tag, int i) {
    return R"({"class":"Node","tag":)" + std::to_string(tag) + R"(,"position":[)" + std::to_string(-900 + (i % 10) * 180) +
           "," + std::to_string(-500 + (i / 10) * 160) +
           R"(],"size":[80,60],"anchor":[0.5,0.5],"children":[{"class":"Node","tag":9999,"position":[40,30]}]})";
}

class Stage {
public:
    Stage() {
        engine::clock::useManual();
        _tree.install();
        town_bench::openWindow();
        _tree.json("res/sc/chapter.sc", R"({"s_chapter":{"island":[],"kingdom":[]}})");
        _tree.sheet(kLeftSheet, {{"world_map_ocean_left.png", 1000, 1200}}, engine::Size(1000, 1200));
        _tree.sheet(kRightSheet, {{"world_map_ocean_right.png", 1000, 1200}}, engine::Size(1000, 1200));
        engine::test::TmxFixture map;
        map.width = 63;
        map.height = 38;
        map.tileW = 32;
        map.tileH = 32;
        engine::test::TmxObjectGroupFixture group;
        group.name = "polygon";
        std::string islands, clouds;
        for (int i = 0; i < kPlaces; ++i) {
            engine::test::TmxObjectFixture o;
            // The outline's name is the number that place() writes as the node's tag in both
            // scenes, so outline, island and cloud of one place share it: i = 37 gives 30038 in
            // all three.
            o.name = std::to_string(30001 + i);
            // Same grid steps as place() but from (100, 100), so i = 37 sits at (1360, 580). The
            // outlines' x stays within 80 and 1800, inside the map's 63 * 32 = 2016 width.
            o.x = static_cast<float>(100 + (i % 10) * 180);
            o.y = static_cast<float>(100 + (i / 10) * 160);
            o.points = {{0, 0}, {60, 0}, {80, -30}, {60, -60}, {0, -60}, {-20, -30}};
            group.objects.push_back(o);
            // The comma goes before every entry but the first, which keeps the joined text a valid
            // JSON array.
            islands += (i ? "," : "") + place(30001 + i, i);
            clouds += (i ? "," : "") + place(30001 + i, i);
        }
        map.objectGroups.push_back(group);
        _tree.tmx(WorldLayer::kMapFile, map);
        _tree.scene(WorldLayer::kIslandScene, R"({"sceneFile":1,"root":{"class":"Node","children":[)" + islands + "]}}");
        _tree.scene(WorldLayer::kCloudScene, R"({"sceneFile":1,"root":{"class":"Node","children":[)" + clouds + "]}}");
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::getInstance();
        myAccount->setUid(1);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        _frames.step();
    }

    template <class Build>
    std::chrono::steady_clock::duration timed(Build build) {
        const auto start = std::chrono::steady_clock::now();
        engine::Node* node = build();
        const auto end = std::chrono::steady_clock::now();
        // The last use of the node: clearing the pool below may free it, so only the duration
        // leaves this method.
        benchmark::DoNotOptimize(node);
        // Both start from a cold sheet cache: the map drops its sheets when it goes, the readers' are dropped here.
        engine::AutoreleasePool::current().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kLeftSheet);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kRightSheet);
        return end - start;
    }

private:
    engine::test::FixtureTree _tree;
    engine::test::FrameDriver _frames;
};

Stage& stage() {
    static Stage s;
    return s;
}

/** What the map reads, through the engine alone: the sheets and their pictures, the tile map, both scenes. */
engine::Node* readersAlone() {
    // The sheets have to be registered before the sprites are created, since those are looked up
    // by frame name in this cache.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kLeftSheet);
    frames->addSpriteFramesWithFile(kRightSheet);
    engine::Node* root = engine::Node::create();
    root->addChild(engine::Sprite::createWithSpriteFrameName("world_map_ocean_left.png"));
    root->addChild(engine::Sprite::createWithSpriteFrameName("world_map_ocean_right.png"));
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(WorldLayer::kMapFile);
    root->addChild(map);
    map->addChild(SceneFileFactory::createNode(WorldLayer::kIslandScene));
    map->addChild(SceneFileFactory::createNode(WorldLayer::kCloudScene));
    return root;
}

void BM_WorldMapBuildAgainstItsReaders(benchmark::State& state) {
    Stage& s = stage();
    // One round of each untimed: the first build of either reads and checks the scene files,
    // which the scene reader keeps, and that cost would fall on whichever went first.
    s.timed([] { return WorldLayer::create(); });
    s.timed(readersAlone);
    std::chrono::steady_clock::duration world{}, readers{};
    bool worldFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // True for exactly one of the two passes, so each round builds both once. With
            // worldFirst true, pass 0 builds the world map and pass 1 runs the readers; with it
            // false, the order is swapped.
            if (worldFirst == (pass == 0)) {
                world += s.timed([] { return WorldLayer::create(); });
            } else {
                readers += s.timed(readersAlone);
            }
        }
        // Alternating spreads any advantage of going first or second: over 40 rounds each side
        // leads 20 times.
        worldFirst = !worldFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["world_map_ms"] = std::chrono::duration<double, std::milli>(world).count() / n;
    state.counters["readers_ms"] = std::chrono::duration<double, std::milli>(readers).count() / n;
    // The counts are cast before dividing because clock ticks are usually integers, and 3 / 2
    // would come out as 1.
    state.counters["ratio"] = readers.count() > 0 ? static_cast<double>(world.count()) / static_cast<double>(readers.count()) : 0;
    state.counters["goal_max_ratio"] = kGoal;
}

}  // namespace

BENCHMARK(BM_WorldMapBuildAgainstItsReaders)->Unit(benchmark::kMillisecond)->Iterations(40);
