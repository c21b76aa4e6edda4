// Benchmark: decoding a large catalogue table set against RapidJSON's plain DOM parse of the same bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Foundation/ScDataManager.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

/** Writes rows the way an exporter would: every key set, keys sorted by name, realistic sizes. */
class TableMaker {
public:
    /** A table of schema S whose list keys each hold `rows` rows. */
    template <GameData::RowType S>
    std::string table(int rows) {
        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        w.StartObject();
        w.Key(S::kStream);
        w.StartObject();
        S::forEachField([&](const char* key, auto member) {
            using M = std::remove_reference_t<decltype(std::declval<S&>().*member)>;
            if constexpr (GameData::RowType<typename M::value_type>) {
                w.Key(key);
                w.StartArray();
                for (int i = 0; i < rows; ++i) row<typename M::value_type>(w);
                w.EndArray();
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
        } else if constexpr (std::is_same_v<M, std::vector<int32_t>>) {
            w.StartArray();
            for (std::size_t i = 0; i < lengthOf(key); ++i) w.Int(number());
            w.EndArray();
        } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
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

const std::vector<std::string>& tableSet() {
    static const std::vector<std::string> set = [] {
        TableMaker maker;
        return std::vector<std::string>{
            maker.table<GameData::s_petsInfo>(2000),
            maker.table<GameData::s_building>(500),
            maker.table<GameData::s_itemInfo>(1000),
        };
    }();
    return set;
}

void domParse() {
    for (const auto& text : tableSet()) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
}

void decode() {
    for (const auto& text : tableSet()) {
        auto holder = ScDataManager::getMsgDispatcher().dispatch(text);
        benchmark::DoNotOptimize(holder.get());
    }
}

void BM_RapidJsonDomParse(benchmark::State& state) {
    for (auto _ : state) domParse();
}

void BM_TableDecode(benchmark::State& state) {
    for (auto _ : state) decode();
}

// Both in the same iterations, alternating which goes first, so the ratio shares one machine state.
void BM_TableDecodeVsDomParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration parse{}, decoding{};
    bool parseFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            if (parseFirst == (pass == 0)) {
                domParse();
                parse += Clock::now() - start;
            } else {
                decode();
                decoding += Clock::now() - start;
            }
        }
        parseFirst = !parseFirst;
    }
    std::size_t bytes = 0;
    for (const auto& text : tableSet()) bytes += text.size();
    state.counters["decode_over_parse"] = static_cast<double>(decoding.count()) / static_cast<double>(parse.count());
    state.counters["target_max"] = 1.25;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}

}  // namespace

BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableDecodeVsDomParse)->Unit(benchmark::kMillisecond);
