// Benchmark: a 50-row arena ranking scrolled from top to bottom in stepped frames, against idle frames of the same tab.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Features/Arena/RankTabs.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "support/harness/FixtureTree.h"
#include "support/harness/FrameDriver.h"

#include "user_function.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 50;
constexpr float kStepPerFrame = 35;  // points scrolled each frame
constexpr int kIdleFrames = 60;

// A received 392459 of today's arena list: [length][id][leading word][item, sub, own place][block].
std::vector<char> arenaFrame() {
    FUNCTION::mUserRankData list;
    ZBase64 codec;
    for (int i = 1; i <= kRows; ++i) {
        auto* r = list.add_ranklist();
        const std::string name = "player " + std::to_string(i);
        r->set_ruid(1000 + i);
        r->set_rsort(i);
        r->set_username(codec.Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size())));
        // Even places belong to a guild; odd ones get an empty guild name and, below, no symbol,
        // so rows of both kinds are laid out.
        r->set_guidname(i % 2 == 0 ? codec.Encode(reinterpret_cast<const unsigned char*>("realm"), 5) : "");
        // Runs from 37 to 1850, inside the level table of writeRowFiles (0 to 2100), so the rows
        // spread over several levels.
        r->set_userexp(i * 37);
        r->set_viplevel(i % 5);
        r->set_gender(1 + i % 2);
        // Works out as (i % 4) / 2: place 2 gives symbol 2, place 4 gives symbol 1, so both rows
        // of guildSymbol.sc are used.
        if (i % 2 == 0) r->set_gsymbol(1 + i % 4 / 2);
    }
    const std::string bytes = list.SerializeAsString();
    CMessage frame(392459);
    // The leading word is 0, then come item 5, sub 0 and own place 3. The block follows, with its
    // byte count in front.
    for (int word : {0, 5, 0, 3}) frame.Add(word);
    frame.Add(static_cast<int>(bytes.size()));
    frame.AddEx(bytes.data(), static_cast<int>(bytes.size()));
    frame.FormatMsg();
    // Copied out because frame is a local and its buffer goes with it.
    return std::vector<char>(frame.getData(), frame.getData() + frame.getCursor());
}

/** What a row shows, as the game ships it: the fonts, the level and emblem tables and the pictures' frames. */
void writeRowFiles(engine::test::FixtureTree& tree) {
    // Installed before the files are written; loading the sheet and the tables comes last, when
    // what they read is in place.
    tree.install();
    tree.json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300,600,1000,1500,2100],"maxLevel":7}})");
    tree.json("res/sc/guildSymbol.sc", R"({"s_symbol":{"symbol":[
        {"symbol":1,"required":1,"icon":"[\"kingdom_badge_back_1.png\",\"kingdom_badge_front_1.png\"]"},
        {"symbol":2,"required":1,"icon":"[\"kingdom_badge_back_2.png\",\"kingdom_badge_front_2.png\"]"}]}})");
    tree.fnt("res/language/en.lproj/normalFonts.fnt", 34, 20);
    tree.fnt("res/language/en.lproj/shadowFonts.fnt", 34, 20);
    tree.png("res/all/meterial_button_backgroud_01.png", 64, 64);
    std::vector<engine::test::FixtureTree::SheetFrame> frames;
    for (const char* name : {"icon_exp.png", "icon_rank_gold.png", "icon_rank_silver.png", "icon_rank_copper.png",
                             "icon_rank_other.png", "icon_user_info.png", "icon_my_friend.png", "icon_male.png",
                             "icon_female.png", "icon_loading_windmill.png", "icon_info.png",
                             "button_style_revtrape_small.png", "button_style_paralle_left.png",
                             "button_style_paralle_center.png", "button_style_paralle_right.png",
                             "kingdom_badge_back_1.png", "kingdom_badge_front_1.png", "kingdom_badge_back_2.png",
                             "kingdom_badge_front_2.png"}) {
        frames.push_back({name, 32, 32});
    }
    for (int vip = 0; vip < 5; ++vip) frames.push_back({"icon_vip_" + std::to_string(vip) + ".png", 40, 24});
    // The 40 is the extra width of the five vip frames, 8 each over 32. With 19 named frames and 5
    // vip ones, 32 * 24 + 40 = 808, the exact sum of the widths; a frame of another width must be
    // counted in here too.
    tree.sheet("rows.plist", frames, engine::Size(32 * static_cast<float>(frames.size()) + 40, 32), true);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("rows.plist");
    ScDataManager::getInstance()->reLoadALLSC();
}

class Stage {
public:
    Stage() {
        engine::setLogToStderr(false);
        writeRowFiles(_tree);
        engine::Director* director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
        }
        AccountManager::getInstance();
        director->runWithScene(engine::Scene::create());
        _frames.step();
        _reply = arenaFrame();
    }

    // The defaults stand for a run that found no table: zero times and bottom false, which the
    // benchmark turns into an error if it was the last run.
    struct Run {
        Clock::duration idle{};
        Clock::duration scroll{};
        int made = 0;
        int visible = 0;
        bool bottom = false;
    };

    /** Mean frame times idle and while scrolling, with the rows the list made. */
    Run run() {
        QualifyLayer* tab = QualifyLayer::createQualify();
        // The tab is on the scene before the reply is dispatched, so it is there when the list
        // arrives.
        engine::Director::getInstance()->getRunningScene()->addChild(tab);
        _frames.step();
        CMessage reply;
        reply.SetMsg(_reply.data(), static_cast<int>(_reply.size()));
        DispatchMessageManager::getInstance()->dispatchMessage(&reply);
        _frames.step();
        Run r;
        TableViewPet* table = tab->getTable();
        if (table == nullptr) return r;
        r.visible = static_cast<int>(table->getCellsUsed().size());
        auto start = Clock::now();
        for (int i = 0; i < kIdleFrames; ++i) _frames.step();
        r.idle = (Clock::now() - start) / kIdleFrames;
        int frames = 0;
        start = Clock::now();
        // The offset is negative at the top and 0 at the bottom. From -80 it goes to -45, -10 and
        // then 0, where min stops it from overshooting: three frames.
        for (float y = table->getContentOffset().y; y < 0; ++frames) {
            y = std::min(y + kStepPerFrame, 0.f);
            table->setContentOffset(engine::Vec2(0, y));
            _frames.step();
        }
        r.scroll = frames > 0 ? (Clock::now() - start) / frames : Clock::duration{};
        // Cells on show plus cells set aside for reuse; with reuse working the sum stays near the
        // visible count, not at 50.
        r.made = static_cast<int>(table->getCellsUsed().size() + table->getCellsFreed().size());
        r.bottom = table->getUsedIndices().count(kRows - 1) == 1;
        tab->removeFromParent();
        _frames.step();
        // Comes after the tab has gone and a frame has passed; the next run asks getInstance() for
        // the dispatcher again.
        DispatchMessageManager::destroy_dmm();
        return r;
    }

private:
    engine::test::FixtureTree _tree;
    engine::test::FrameDriver _frames;
    std::vector<char> _reply;
};

void BM_ArenaRankingScrollVsIdle(benchmark::State& state) {
    static Stage s;
    double idle = 0, scroll = 0;
    Stage::Run last;
    // An iteration also covers making the tab, dispatching the reply and clearing up, so the times
    // to read are the counters, not the benchmark's own.
    for (auto _ : state) {
        last = s.run();
        // Sums of per-run means. Both grow once per iteration, so their quotient needs no division
        // by the count, while the frame times do.
        idle += std::chrono::duration<double, std::micro>(last.idle).count();
        scroll += std::chrono::duration<double, std::micro>(last.scroll).count();
    }
    if (!last.bottom) state.SkipWithError("the scroll did not reach the last row");
    // How many idle frames one scrolling frame costs (target: at most 3).
    state.counters["ratio_vs_idle"] = idle > 0 ? scroll / idle : 0;
    state.counters["target_max"] = 3;
    state.counters["idle_frame_us"] = idle / static_cast<double>(state.iterations());
    state.counters["scroll_frame_us"] = scroll / static_cast<double>(state.iterations());
    state.counters["rows_made"] = last.made;
    // Stands beside rows_made for comparison: ten rows visible give 12 here.
    state.counters["rows_visible_plus_two"] = last.visible + 2;
}
BENCHMARK(BM_ArenaRankingScrollVsIdle)->Unit(benchmark::kMillisecond);

}  // namespace
