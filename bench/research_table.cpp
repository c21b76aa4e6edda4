// Benchmark: building the research card table, one one-second tick with five running researches and one reload, on 2,000 records against the same on 20.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "Features/Building/AcadmyViewObject.h"
#include "Model/TimeManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLarge = 2000;
constexpr int kSmall = 20;
// The same in both sizes, so the tick has equally many running researches to update and only the
// record count differs.
constexpr int kRunning = 5;

/** Records of single-level researches, the first five running; held here with their rows. */
class Records {
public:
    explicit Records(int count) {
        const int now = TimeManager::getInstance()->getCurrentTime();
        for (int i = 0; i < count; ++i) {
            auto* info = new ZQResearchInfo();
            info->setRiid(10000 + i);
            info->setIcon("research.png");
            auto* level = new ZQResearchLevel();
            level->setRiid(10000 + i);
            level->setResearchtime(600);
            auto* record = new ZQResearchInfoLevel();
            record->setRiid(10000 + i);
            record->setResearchInfo(info);
            record->setResearchLevel(level);
            record->setNew(0);
            if (i < kRunning) {
                record->setState(1);
                // Gives now + 300 for the first to now + 304 for the fifth, so each running
                // research has its own finish time.
                record->setFinishtime(now + 300 + i);
            }
            list.push_back(record);
            // Each new leaves a reference with this class; the three are noted here for the
            // destructor to give up.
            _held.insert(_held.end(), {info, level, record});
        }
    }
    ~Records() {
        for (engine::Ref* r : _held) r->release();
    }
    std::vector<ZQResearchInfoLevel*> list;

private:
    std::vector<engine::Ref*> _held;
};

class Stage {
public:
    // Both record sets are built here, before the body runs, so no timed stretch pays for making
    // them.
    Stage() : large(kLarge), small(kSmall) {
        engine::setLogToStderr(false);
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        director->runWithScene(engine::Scene::create());
        _frames.step();
        // One parent serves all runs; each table is added to it and taken off again.
        _parent = engine::Node::create();
        _parent->setContentSize(engine::Size(1000, 700));
        director->getRunningScene()->addChild(_parent);
        _frames.step();
    }

    /** Builds the table on the scene, ticks once and reloads; removes it untimed. */
    Clock::duration buildTickReload(const Records& records) {
        // No frame is stepped between here and the stop, so the figure covers building, tick and
        // reload but no scheduled frame.
        const auto start = Clock::now();
        AcadmyViewObject* table = AcadmyViewObject::createObject(records.list, _parent, nullptr, -1);
        _parent->addChild(table);
        // Called by hand, so exactly one tick falls in the timed stretch whatever the scheduler
        // does.
        table->timeUpdate(1.f);
        table->reloadData();
        const auto took = Clock::now() - start;
        benchmark::DoNotOptimize(table->getTable()->getCellsUsed().size());
        table->removeFromParent();
        // Gives the removal a frame to finish before the next run builds on the same parent.
        _frames.step();
        return took;
    }

    Records large;
    Records small;

private:
    engine::Node* _parent = nullptr;
    engine::test::FrameDriver _frames;
};

void BM_ResearchTableLargeVsSmall(benchmark::State& state) {
    // Built on the first call and kept, since the library may call this function several times
    // while it settles the iteration count.
    static Stage s;
    bench::measureLargeVsSmall(
        state, [&](bool large) { return s.buildTickReload(large ? s.large : s.small); }, "records_2000_us", "records_20_us");
    state.counters["target_max"] = 1.3;
}

}  // namespace

BENCHMARK(BM_ResearchTableLargeVsSmall)->Unit(benchmark::kMillisecond);
