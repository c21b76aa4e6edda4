// Benchmark helper: a large and a small case measured in the same iterations, alternating which goes first, so their
// ratio shares one machine state.
#pragma once

#include <chrono>

#include <benchmark/benchmark.h>

namespace bench {

/**
 * Each iteration times measure(true) (the large case) and measure(false) (the small one), each returning the
 * duration it measured; sets the counters largeName and smallName (microseconds per iteration) and
 * "large_over_small".
 */
template <class Measure>
void measureLargeVsSmall(benchmark::State& state, Measure&& measure, const char* largeName, const char* smallName) {
    std::chrono::steady_clock::duration big{}, little{};
    bool bigFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool doBig = bigFirst == (pass == 0);
            (doBig ? big : little) += measure(doBig);
        }
        bigFirst = !bigFirst;
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters[largeName] = std::chrono::duration<double, std::micro>(big).count() / rounds;
    state.counters[smallName] = std::chrono::duration<double, std::micro>(little).count() / rounds;
    state.counters["large_over_small"] = static_cast<double>(big.count()) / static_cast<double>(little.count());
}

}  // namespace bench
