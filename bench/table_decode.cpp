// Benchmark: decoding one generated table per schema against RapidJSON's plain DOM parse of the same bytes, and beside it
// against RapidJSON's bare reader.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "ThreadCpu.h"
#include "Foundation/GameData.h"
#include "Foundation/ScDataManager.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

/** Writes rows the way an exporter would: every key set, keys sorted by name, realistic sizes. */
class TableMaker {
public:
    /** A table of schema S: every field set, each row list holding `rows` rows. */
    template <GameData::RowType S>
    std::string table(int rows) {
        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        w.StartObject();
        w.Key(S::kStream);
        w.StartObject();
        S::forEachField([&](const char* key, auto member) {
            using M = std::remove_reference_t<decltype(std::declval<S&>().*member)>;
            if constexpr (GameData::detail::FieldKindOf<M>::value == GameData::detail::FieldKind::RowArray) {
                w.Key(key);
                w.StartArray();
                for (int i = 0; i < rows; ++i) row<typename M::value_type>(w);
                w.EndArray();
            } else {
                field<S>(w, key, member);
            }
        });
        w.EndObject();
        w.EndObject();
        return buffer.GetString();
    }

private:
    std::mt19937 random_{20240101};

    int32_t number() { return static_cast<int32_t>(random_() % 100000); }

    std::string text(const char* key) {
        return std::string(key[0] == 'r' && key[1] == 's' ? "res/pets/art_" : "TXT_") + key + "_" +
               std::to_string(number());
    }

    static std::size_t lengthOf(std::string_view key) {
        // Per-level battle curves are long; the other lists hold a few ids.
        return key == "attack" || key == "health" || key == "attackwait" ? 100 : 3;
    }

    template <class R>
    void row(Writer& w) {
        std::vector<std::size_t> order(R::kFieldCount);
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return R::kKeys[a] < R::kKeys[b]; });
        w.StartObject();
        for (const std::size_t wanted : order) {
            std::size_t i = 0;
            R::forEachField([&](const char* key, auto member) {
                if (i++ == wanted) field<R>(w, key, member);
            });
        }
        w.EndObject();
    }

    template <class R, class Member>
    void field(Writer& w, const char* key, Member) {
        using M = std::remove_reference_t<decltype(std::declval<R&>().*std::declval<Member>())>;
        w.Key(key);
        if constexpr (std::is_same_v<M, int32_t>) {
            w.Int(number());
        } else if constexpr (std::is_same_v<M, std::string>) {
            const std::string t = text(key);
            w.String(t.c_str(), static_cast<rapidjson::SizeType>(t.size()));
        } else if constexpr (std::is_same_v<M, GameData::kind::IntArray>) {
            w.StartArray();
            for (std::size_t i = 0; i < lengthOf(key); ++i) w.Int(number());
            w.EndArray();
        } else if constexpr (std::is_same_v<M, GameData::kind::TextArray>) {
            w.StartArray();
            for (int i = 0; i < 2; ++i) {
                const std::string t = text(key);
                w.String(t.c_str(), static_cast<rapidjson::SizeType>(t.size()));
            }
            w.EndArray();
        } else if constexpr (GameData::RowType<M>) {
            row<M>(w);
        } else {
            w.StartArray();
            row<typename M::value_type>(w);
            w.EndArray();
        }
    }
};

// Rows per list as the shipped catalogues have them in size: the pet, item, research and quest
// lists are long, the start-up and configuration tables short.
int rowsOf(std::string_view schema) {
    static const std::pair<std::string_view, int> kCounts[] = {
        {"s_petsInfo", 2000},     {"s_itemInfo", 1000},    {"s_researchLevel", 1500}, {"s_building", 500},
        {"s_task", 800},          {"s_event", 800},        {"s_quest", 600},          {"s_achievement", 400},
        {"s_goodsInfo", 400},     {"s_researchInfo", 300}, {"s_petsMastery", 300},    {"s_petsSkill", 200},
        {"s_message", 200},       {"s_messageTemplate", 200}, {"s_itemsEffect", 300}, {"s_peopleInfo", 100},
        {"s_fingerprint", 60},    {"s_language", 12},      {"s_windowSizeConf", 1},   {"s_controlConf", 1},
        {"s_base", 1},            {"s_userLevel", 1},
    };
    for (const auto& [name, rows] : kCounts) {
        if (name == schema) return rows;
    }
    return 100;
}

struct Table {
    std::string schema;
    std::string text;
};

// One generated table per schema of the registry.
const std::vector<Table>& tableSet() {
    static const std::vector<Table> set = [] {
        TableMaker maker;
        std::vector<Table> tables;
#define PI_BENCH_TABLE(S) tables.push_back({#S, maker.table<GameData::S>(rowsOf(#S))});
        GAMEDATA_SCHEMAS(PI_BENCH_TABLE)
#undef PI_BENCH_TABLE
        return tables;
    }();
    return set;
}

void domParse(const Table& table) {
    rapidjson::Document document;
    document.Parse(table.text.data(), table.text.size());
    if (!document.IsObject()) throw std::runtime_error("generated table does not parse: " + table.schema);
    benchmark::DoNotOptimize(document.MemberCount());
}

// RapidJSON's SAX reader over the same bytes with a handler that keeps nothing: the cost of
// reading the text alone.
void bareRead(const Table& table) {
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(table.text.data(), table.text.size());
    rapidjson::BaseReaderHandler<> nothing;
    if (!reader.Parse(stream, nothing)) throw std::runtime_error("generated table does not read: " + table.schema);
}

void decode(const Table& table) {
    auto holder = ScDataManager::getMsgDispatcher().dispatch(table.text);
    if (!holder.get()) throw std::runtime_error("generated table does not decode: " + table.schema);
    benchmark::DoNotOptimize(holder.get());
}

template <class Fn>
void eachTable(const std::vector<const Table*>& tables, Fn fn, int repeats = 1) {
    for (const Table* t : tables) {
        for (int r = 0; r < repeats; ++r) fn(*t);
    }
}

// A one-row table reads in a microsecond or two, so a single pass is a few clock ticks and one
// interruption decides the ratio: the paired run of one schema repeats it until each timed
// stretch holds about this many bytes, the same count on every side.
constexpr std::size_t kPairedStretchBytes = 256 * 1024;

int repeatsFor(const std::vector<const Table*>& tables) {
    std::size_t bytes = 0;
    for (const Table* t : tables) bytes += t->text.size();
    return bytes == 0 ? 1 : static_cast<int>(std::max<std::size_t>(1, kPairedStretchBytes / bytes));
}

void runAlone(benchmark::State& state, std::vector<const Table*> tables, bool decoding) {
    std::size_t bytes = 0;
    for (const Table* t : tables) bytes += t->text.size();
    for (auto _ : state) eachTable(tables, decoding ? decode : domParse);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The three in the same iterations, the one going first turning round, so the ratios share one machine state. Each
// side is timed on the wall clock and on the thread's processor time: on a loaded machine a pass of a millisecond
// is often put off its processor for a few, which lands on one side only; the processor time leaves that wait out.
void runPaired(benchmark::State& state, std::vector<const Table*> tables, int repeats) {
    using Clock = std::chrono::steady_clock;
    Clock::duration parse{}, decoding{}, bare{};
    double parseCpu = 0, decodingCpu = 0, bareCpu = 0;
    int first = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 3; ++pass) {
            const int which = (first + pass) % 3;
            const double cpuStart = bench::threadCpuSeconds();
            const auto start = Clock::now();
            if (which == 0) {
                eachTable(tables, domParse, repeats);
                parse += Clock::now() - start;
                parseCpu += bench::threadCpuSeconds() - cpuStart;
            } else if (which == 1) {
                eachTable(tables, decode, repeats);
                decoding += Clock::now() - start;
                decodingCpu += bench::threadCpuSeconds() - cpuStart;
            } else {
                eachTable(tables, bareRead, repeats);
                bare += Clock::now() - start;
                bareCpu += bench::threadCpuSeconds() - cpuStart;
            }
        }
        first = (first + 1) % 3;
    }
    std::size_t bytes = 0;
    for (const Table* t : tables) bytes += t->text.size();
    state.counters["repeats_per_pass"] = repeats;
    // Decoding into typed rows against building the DOM, and against reading the bytes and keeping nothing.
    state.counters["decode_over_parse"] = decodingCpu / parseCpu;
    state.counters["decode_over_bare_reader"] = decodingCpu / bareCpu;
    state.counters["decode_over_parse_wall"] = static_cast<double>(decoding.count()) / static_cast<double>(parse.count());
    state.counters["decode_over_bare_reader_wall"] =
        static_cast<double>(decoding.count()) / static_cast<double>(bare.count());
    state.counters["target_max_over_parse"] = 1.0;
    state.counters["target_max_over_bare_reader"] = 1.25;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 3 * static_cast<std::size_t>(repeats)));
}

// Per schema: the DOM parse alone, the decode alone, and the two paired; then the whole set paired.
const bool registered = [] {
    std::vector<const Table*> all;
    for (const Table& t : tableSet()) {
        all.push_back(&t);
        const std::vector<const Table*> one{&t};
        benchmark::RegisterBenchmark(("DomParse/" + t.schema).c_str(), runAlone, one, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Decode/" + t.schema).c_str(), runAlone, one, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DecodeVsDomParse/" + t.schema).c_str(), runPaired, one, repeatsFor(one))
            ->Unit(benchmark::kMillisecond);
    }
    // The whole set once per pass, as a load reads it.
    benchmark::RegisterBenchmark("DecodeVsDomParse/all", runPaired, all, 1)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
