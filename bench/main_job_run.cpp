// Benchmark: the whole start to the town entry against the demo server, frames back to back on the manual clock, against the time of
// its table decoding and of the servers' own answers and downloads.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "TemporaryFolder.h"
#include "App/GameApplication.h"
#include "Foundation/ScDataManager.h"
#include "Scene/Town/OperationScene.h"
#include "demo/DemoServer.h"
#include "serving/AnswerTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "platform/Entries.h"
#include "platform/JavaSide.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

bool inTown() { return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr; }

void MainJobRun(benchmark::State& state) {
    const bench::TemporaryFolder folder("main-job-run");
    const std::string& dir = folder.path();
    // Long answer time-outs: the manual clock runs far ahead of real time here.
    demo::DemoServer server(dir + "/server", demo::DemoPorts{0, 0, 0, 0}, [](const std::string&) {},
                            [&](const demo::DemoPorts& p) {
                                const std::string command = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir +
                                                            "/server " + std::to_string(p.http) + " " +
                                                            std::to_string(p.login) + " 86400";
                                if (std::system(command.c_str()) != 0) throw std::runtime_error("the generator failed");
                            });
    engine::setLogToStderr(false);

    engine::clock::useManual(engine::clock::kManualStart);
    engine::Director::getInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir + "/root/");
    std::filesystem::create_directories(dir + "/sandbox/files");
    engine::FileUtils::getInstance()->setSandboxRoot(dir + "/sandbox/");
    using engine::platform::JArg;
    using engine::platform::JResult;
    const std::string xapk = dir + "/server/expansion.zip";
    auto& java = engine::platform::JavaSide::getInstance();
    java.registerStatic("com/tarnwick/pets/ggplay/MarketDownload", "isHaveXAPKZip", "()Z",
                        [](const std::vector<JArg>&) { return JResult(false); });
    java.registerStatic("com/tarnwick/pets/ggplay/MarketDownload", "getXAPKPath", "()Ljava/lang/String;",
                        [xapk](const std::vector<JArg>&) { return JResult(xapk); });

    for (auto _ : state) {
        const double loadsBefore = ScDataManager::loadSeconds();
        const auto answersBefore = engine::test::serversAnswerTime();
        const auto start = Clock::now();
        app_native_init();
        if (!engine::platform::start()) throw std::runtime_error("no application");
        engine::test::FrameDriver frames;
        int stepped = 0;
        // Only a bound on a start that never ends: cheap frames reach a small one while the network is still busy.
        while (!inTown() && stepped < 2000000) {
            frames.step();
            ++stepped;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!inTown()) throw std::runtime_error("the start did not reach the town");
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
