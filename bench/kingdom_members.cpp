// Benchmark: filling the kingdom member store from a 10,000-member list (parse included) and sorting it by each kind, against parsing the same bytes alone.
#include "Foundation/ZBase64.h"
#include "Model/GuildMembersData.h"
#include "Net/CMessage.h"

#include "engine/base/Log.h"

#include "user_guild.pb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The store must report exactly this many members after each fill.
constexpr int kMembers = 10000;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A received 392723: [length][id][leading word][the member block].
std::vector<char> membersFrame() {
    GUILD::mGuildMemberList list;
    ZBase64 codec;
    for (int i = 0; i < kMembers; ++i) {
        auto* m = list.add_memberlist();
        const std::string name = "member " + std::to_string(i);
        m->set_uid(100000 + i);
        m->set_username(codec.Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size())));
        m->set_gender(1 + i % 2);
        // Spread values without signed overflow.
        const long long n = i;
        m->set_userexp(static_cast<int>((n * 7919) % 100000));
        m->set_viplevel(i % 10);
        // Member 0 gets type 1, members 1 to 3 get type 2 and the rest 0.
        m->set_usertype(i == 0 ? 1 : (i < 4 ? 2 : 0));
        m->set_donated(static_cast<int>((n * 104729) % 5000));
        m->set_powers(static_cast<int>((n * 1299709) % 1000000));
        // Here the wide n matters: member 9999 gives 154,843,144,137, far past a 32-bit int, and
        // the remainder stored is 437. With 700 possible values many members tie, while the
        // experience values above are all distinct.
        m->set_helppoint(static_cast<int>((n * 15485863) % 700));
        m->set_positions(i);
        m->set_usersay("say");
    }
    const std::string bytes = list.SerializeAsString();
    CMessage frame(392723);
    frame.Add(0);
    frame.Add(static_cast<int>(bytes.size()));
    frame.AddEx(bytes.data(), static_cast<int>(bytes.size()));
    frame.FormatMsg();
    return std::vector<char>(frame.getData(), frame.getData() + frame.getCursor());
}

// GetLong takes the leading word first, so that GetProto starts at the block; without it the block
// would be read from the wrong place.
GUILD::mGuildMemberList parse(const std::vector<char>& bytes) {
    CMessage m;
    m.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    m.GetLong();
    GUILD::mGuildMemberList list;
    m.GetProto(list);
    return list;
}

void BM_FillAndSortMembers(benchmark::State& state) {
    engine::setLogToStderr(false);
    const std::vector<char> bytes = membersFrame();
    // The store is a shared instance that outlives the loop, so each fill clears it first and the
    // function empties it at the end.
    GuildMembersData* store = GuildMembersData::getInstce();
    double parseSeconds = 0, fillSeconds = 0, sortSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const GUILD::mGuildMemberList reference = parse(bytes);
        benchmark::DoNotOptimize(reference.memberlist_size());
        parseSeconds += since(t0);

        t0 = Clock::now();
        // The bytes are parsed again inside the fill's clock, so fillSeconds holds a full parse
        // plus the clearing and filling of the store.
        const GUILD::mGuildMemberList list = parse(bytes);
        store->clearData();
        store->addGuildMenber(&list);
        fillSeconds += since(t0);
        if (store->getMemberNum() != kMembers) state.SkipWithError("the store lost members");

        t0 = Clock::now();
        // Stepping from the first kind to the last relies on the sort constants being consecutive.
        // Passing each size on keeps the sorts from being optimised away.
        for (int kind = kSortByExp; kind <= kSortByHelp; ++kind) benchmark::DoNotOptimize(store->DataSotr(kind).size());
        sortSeconds += since(t0);
    }
    store->clearData();
    // How many times the parse alone filling the store (parse included) and the four sorts cost (target: at most 3).
    state.counters["ratio_vs_parse"] = parseSeconds > 0 ? (fillSeconds + sortSeconds) / parseSeconds : 0;
    // The two parts add up to the ratio above: with 2 ms of parsing, 3 ms of filling and 2 ms of
    // sorting they are 1.5 and 1.0, together 2.5.
    state.counters["fill_vs_parse"] = parseSeconds > 0 ? fillSeconds / parseSeconds : 0;
    state.counters["sorts_vs_parse"] = parseSeconds > 0 ? sortSeconds / parseSeconds : 0;
    state.counters["target_max"] = 3;
}
BENCHMARK(BM_FillAndSortMembers)->Unit(benchmark::kMillisecond);

}  // namespace
