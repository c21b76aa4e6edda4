// Benchmark: the inventory's item list scrolled from start to end over 400 items of one category against 40 items.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include "Features/Profile/PetPocket.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargePocket = 400;
constexpr int kSmallPocket = 40;
constexpr float kStepPerFrame = 35;  // points scrolled each frame
constexpr int kCategory = 3040;

// Builds the scene and the items once and keeps them between runs, so a run adds and removes only
// its panel. scrollThrough leaves its findings in reachedEnd and columns, which the next run
// overwrites.
class Stage {
public:
    Stage() {
        engine::setLogToStderr(false);
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        AccountManager::getInstance();
        director->runWithScene(engine::Scene::create());
        // Steps one frame so that the scene is entered before scrollThrough asks the director for
        // the running scene.
        _frames.step();
        _type = new ZQItemType();
        _type->setItid(kCategory);
        for (int i = 0; i < kLargePocket; ++i) {
            auto* info = new ZQItemInfo();
            info->setIiid(5000 + i);
            info->setIcon("item.png");
            auto* item = new ZQUserItem();
            item->setIiid(5000 + i);
            item->setValue(1 + i % 5);
            item->setItemInfo(info);
            item->setItemType(_type);
            _infos.push_back(info);
            _items.push_back(item);
        }
    }

    /** The mean cost of one frame of a scroll from the list's start to its end over the first `count` items. */
    Clock::duration scrollThrough(int count) {
        PetPocketObject* panel =
            PetPocketObject::createObject(std::vector<ZQUserItem*>(_items.begin(), _items.begin() + count), kCategory);
        engine::Director::getInstance()->getRunningScene()->addChild(panel);
        // The panel's first frame is stepped before the clock starts, so it does not count as
        // scrolling.
        _frames.step();
        TableViewPet* table = panel->getTable();
        const float end = table->minContainerOffset().x;
        int frames = 0;
        const auto start = Clock::now();
        for (float x = table->getContentOffset().x; x > end; ++frames) {
            // The list runs sideways, so x falls towards end. The clamp makes the last step land
            // exactly on end: with x at 0 and end at -80 the offsets are -35, -70 and -80, three
            // frames.
            x = std::max(x - kStepPerFrame, end);
            table->setContentOffset(engine::Vec2(x, 0));
            _frames.step();
        }
        const auto took = Clock::now() - start;
        // Read while the panel is still on the scene; indices count from zero, so the last column
        // is the count less one.
        reachedEnd = table->getUsedIndices().count(panel->getColumnCount() - 1) == 1;
        columns = panel->getColumnCount();
        panel->removeFromParent();
        _frames.step();
        // A list that fits without scrolling steps no frame, and the guard then avoids a division
        // by zero.
        return frames > 0 ? took / frames : took;
    }

    bool reachedEnd = false;
    int columns = 0;

private:
    engine::test::FrameDriver _frames;
    ZQItemType* _type = nullptr;
    std::vector<ZQItemInfo*> _infos;
    std::vector<ZQUserItem*> _items;
};

void BM_PocketListScrollLargeVsSmall(benchmark::State& state) {
    static Stage s;
    int largeColumns = 0;
    bench::measureLargeVsSmall(
        state,
        [&](bool large) {
            const auto mean = s.scrollThrough(large ? kLargePocket : kSmallPocket);
            // The two sizes take turns on one stage, so the large run's column count is copied
            // before a small run replaces it.
            if (large) largeColumns = s.columns;
            return mean;
        },
        "frame_400_us", "frame_40_us");
    state.counters["target_max"] = 1.3;
    state.counters["columns_400"] = largeColumns;
    // Tells of the last run alone, whichever size that was.
    state.counters["reached_end"] = s.reachedEnd ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_PocketListScrollLargeVsSmall)->Unit(benchmark::kMillisecond);
