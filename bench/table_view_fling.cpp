// Benchmark: a fling over the whole of a 10,000-cell table against the same frames over a 100-cell table, each cell
// a picture and a label filled in for its row.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "UI/TableViewPet.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/harness/FixtureTree.h"
#include "support/harness/FrameDriver.h"

namespace {

constexpr float kCellHeight = 50.f;
constexpr float kViewHeight = 600.f;
// Points per frame: not a divisor of the cell height, so cells enter and leave at varying offsets.
constexpr float kFlingStep = 37.f;
constexpr int kBigCells = 10000;
constexpr int kSmallCells = 100;
// One round crosses the whole large table once at the fling's pace; the small one wraps round.
constexpr int kFramesPerRound = static_cast<int>((kBigCells * kCellHeight - kViewHeight) / kFlingStep) + 1;
constexpr int kPicture = 1;
constexpr int kLabel = 2;
constexpr const char* kPictureFile = "res/ui/cell_icon.png";

class Cells : public TableViewPetDataSource {
public:
    explicit Cells(ssize_t count) : _count(count) {}
    engine::Size cellSizeForTable(TableViewPet*) override { return engine::Size(400.f, kCellHeight); }
    ssize_t numberOfCellsInTableView(TableViewPet*) override { return _count; }
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override {
        engine::TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = engine::TableViewCell::create();
            cell->setContentSize(engine::Size(400.f, kCellHeight));
            engine::Sprite* picture = engine::Sprite::create(kPictureFile);
            picture->setPosition(engine::Vec2(25.f, kCellHeight / 2));
            cell->addChild(picture, 0, kPicture);
            engine::Label* label = engine::Label::createWithSystemFont("", "sans", 20.f);
            label->setPosition(engine::Vec2(60.f, kCellHeight / 2));
            cell->addChild(label, 0, kLabel);
        }
        // Filled in for its row, as a list of pets fills in each one's name and icon.
        if (auto* label = cell->getChildByTag<engine::Label*>(kLabel)) label->setString("Pet " + std::to_string(index));
        if (auto* picture = cell->getChildByTag<engine::Sprite*>(kPicture)) picture->setVisible(index % 7 != 0);
        return cell;
    }

private:
    ssize_t _count;
};

/** Both tables on one running scene; only the one being measured is shown. */
class Stage {
public:
    Stage() : _big(kBigCells), _small(kSmallCells) {
        _files.png(kPictureFile, 40, 40);
        _files.install();
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        _frames.step();
        for (auto [table, source] : {std::pair{&bigTable, &_big}, std::pair{&smallTable, &_small}}) {
            *table = TableViewPet::create(source, engine::Size(400.f, kViewHeight));
            (*table)->setVerticalFillOrder(TableViewPet::kFillTopDown);
            (*table)->setBounce(false);
            (*table)->setVisible(false);
            scene->addChild(*table);
        }
        _frames.step();
    }

    /** kFramesPerRound frames of the fling down `table`, from where its last round stopped, round to its top at its end. */
    void fling(TableViewPet* table) {
        table->setVisible(true);
        const float top = kViewHeight - table->getContentSize().height;
        const float reach = table->getContentSize().height - kViewHeight;
        float& travel = table == bigTable ? _bigTravel : _smallTravel;
        for (int i = 0; i < kFramesPerRound; ++i) {
            travel = travel + kFlingStep > reach ? 0.f : travel + kFlingStep;
            table->setContentOffset(engine::Vec2(0.f, top + travel), false);
            _frames.step();
        }
        table->setVisible(false);
    }

    TableViewPet* bigTable = nullptr;
    TableViewPet* smallTable = nullptr;

private:
    engine::test::FixtureTree _files;
    Cells _big;
    Cells _small;
    engine::test::FrameDriver _frames;
    float _bigTravel = 0.f;
    float _smallTravel = 0.f;
};

Stage& stage() {
    static Stage s;
    return s;
}

// Both in the same iterations, alternating which goes first, so the ratio shares one machine state.
void BM_TableFlingLargeVsSmall(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stage& s = stage();
    Clock::duration big{}, small{};
    bool bigFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool doBig = bigFirst == (pass == 0);
            const auto start = Clock::now();
            s.fling(doBig ? s.bigTable : s.smallTable);
            (doBig ? big : small) += Clock::now() - start;
        }
        bigFirst = !bigFirst;
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    state.counters["large_frame_us"] = std::chrono::duration<double, std::micro>(big).count() / frames;
    state.counters["small_frame_us"] = std::chrono::duration<double, std::micro>(small).count() / frames;
    state.counters["large_over_small"] = static_cast<double>(big.count()) / static_cast<double>(small.count());
    state.counters["target_max"] = 1.5;
}

}  // namespace

BENCHMARK(BM_TableFlingLargeVsSmall)->Unit(benchmark::kMillisecond);
