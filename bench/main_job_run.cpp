// Benchmark: the whole start to the town entry against the demo server, frames back to back on the manual clock, against the time of
// its table decoding and of the servers' own answers and downloads.
#include <chrono>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "DemoStart.h"
#include "App/GameApplication.h"
#include "Foundation/ScDataManager.h"
#include "serving/AnswerTime.h"
#include "platform/Entries.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

void MainJobRun(benchmark::State& state) {
    const bench::DemoStart demo("main-job-run");
    for (auto _ : state) {
        const double loadsBefore = ScDataManager::loadSeconds();
        const auto answersBefore = engine::test::serversAnswerTime();
        const auto start = Clock::now();
        app_native_init();
        if (!engine::platform::start()) throw std::runtime_error("no application");
        engine::test::FrameDriver frames;
        const int stepped = bench::DemoStart::stepToTown(frames);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!bench::DemoStart::inTown()) throw std::runtime_error("the start did not reach the town");
        const double loads = ScDataManager::loadSeconds() - loadsBefore;
        const double waits = std::chrono::duration<double>(engine::test::serversAnswerTime() - answersBefore).count();
        // Goal: at most 2. The essential work: decoding the tables, and the servers answering
        // (from each request's arrival to its reply or download written); all the client does
        // besides (applying the lists, unpacking, checking) counts against it.
        state.counters["wall_over_loads_and_answers"] = wall / (loads + waits);
        state.counters["wall_s"] = wall;
        state.counters["loads_s"] = loads;
        state.counters["server_answers_s"] = waits;
        state.counters["frames"] = stepped;
    }
}
BENCHMARK(MainJobRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
