// Benchmark: the logs tab appending 50 pages of 20 entries with the pull for more, the 50th page's append and reload against the first page's.
#include "Features/Kingdom/GuildLogsNode.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"

#include "user_guild.pb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// With 20 entries a page, a complete round ends at 50 * 20 = 1,000 entries, the count checked
// after the last page.
constexpr int kPages = 50;

// A received 392714 for filter 0: [length][id][leading word][filter echo][the page block].
std::vector<char> pageFrame(int page) {
    GUILD::mGuildLogsList list;
    for (int i = 0; i < guild_logs::kPageSize; ++i) {
        auto* e = list.add_logslist();
        // Ids run on from page to page, so no two entries share one: page 0 holds 1 to 20, page 1
        // holds 21 to 40.
        e->set_id(page * guild_logs::kPageSize + i + 1);
        e->set_type(17005);
        e->set_value1(i);
        e->set_value2(page);
        e->set_uid2(1000 + i);
        e->set_username2("Qm9i");
        e->set_username1("QW5u");
    }
    const std::string bytes = list.SerializeAsString();
    CMessage frame(guild_logs::kReply);
    frame.Add(0);
    frame.Add(0);
    frame.Add(static_cast<int>(bytes.size()));  // AddEx writes the second count
    frame.AddEx(bytes.data(), static_cast<int>(bytes.size()));
    // Formatting follows the last field and precedes reading the bytes; the vector takes a copy
    // because frame ends with this function.
    frame.FormatMsg();
    return std::vector<char>(frame.getData(), frame.getData() + frame.getCursor());
}

/** The page handed to the tab as its request's reply; the time it took. */
Clock::duration deliver(GuildLogsNode* tab, const std::vector<char>& bytes) {
    // The request is created here and released below, after the tab has handled it; the reply is
    // handed to the request and gets no release of its own here.
    auto* request = new MessageRequest();
    auto* reply = new CMessage();
    reply->SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    request->setReceiveMes(reply);
    // The clock covers finishMessage alone, not the building or the release of the request.
    const auto t0 = Clock::now();
    tab->finishMessage(request);
    const auto took = Clock::now() - t0;
    request->release();
    return took;
}

void BM_AppendFiftyPages(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Director* director = engine::Director::getInstance();
    // The library may call this function several times while it settles the iteration count, so a
    // view already set is kept.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    std::vector<std::vector<char>> frames;
    for (int p = 0; p < kPages; ++p) frames.push_back(pageFrame(p));
    // Same layout as pageFrame with a block of size 0; both counts are added by hand because AddEx
    // is not called.
    CMessage none(guild_logs::kReply);
    none.Add(0);
    none.Add(0);
    none.Add(0);
    none.Add(0);
    none.FormatMsg();
    const std::vector<char> emptyFrame(none.getData(), none.getData() + none.getCursor());

    Clock::duration first{}, last{};
    for (auto _ : state) {
        state.PauseTiming();
        GuildLogsNode* tab = GuildLogsNode::createLogs(engine::Size(900, 560), false, false);
        if (!tab) {
            state.SkipWithError("no tab");
            return;
        }
        tab->retain();
        scene->addChild(tab);
        // An empty reply goes in untimed, so page 0 is measured on a tab that has already handled
        // one.
        deliver(tab, emptyFrame);
        state.ResumeTiming();
        for (int p = 0; p < kPages; ++p) {
            tab->requestBefore();
            tab->getPull().setLoadingMore(true);
            const Clock::duration took = deliver(tab, frames[static_cast<std::size_t>(p)]);
            if (p == 0) first += took;
            if (p == kPages - 1) last += took;
        }
        state.PauseTiming();
        // Read before the tab is released. A lost page leaves fewer than 1,000 entries and fails
        // the run, so it cannot pass for a fast append.
        const bool whole = tab->getEntries().size() == static_cast<std::size_t>(kPages * guild_logs::kPageSize);
        tab->removeFromParent();
        tab->release();
        if (!whole) {
            state.SkipWithError("pages lost");
            return;
        }
        state.ResumeTiming();
    }
    // first and last are sums over the iterations, so dividing by their number gives the mean time
    // of one page.
    const double rounds = static_cast<double>(state.iterations());
    state.counters["first_page_us"] = std::chrono::duration<double, std::micro>(first).count() / rounds;
    state.counters["last_page_us"] = std::chrono::duration<double, std::micro>(last).count() / rounds;
    // The 50th page against the first (target: at most 2).
    state.counters["last_over_first"] = first.count() > 0 ? static_cast<double>(last.count()) / static_cast<double>(first.count()) : 0;
    state.counters["target_max"] = 2;
}
BENCHMARK(BM_AppendFiftyPages)->Unit(benchmark::kMillisecond);

}  // namespace
