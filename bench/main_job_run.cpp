// Benchmark: the whole start to the town entry against the demo server, frames back to back on the manual clock, against the time of its table loads and server answers.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "TemporaryFolder.h"
#include "App/GameApplication.h"
#include "Foundation/ScDataManager.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/SocketClient.h"
#include "Scene/Town/OperationScene.h"
#include "demo/DemoServer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "platform/Entries.h"
#include "platform/JavaSide.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

// The answer that ends each awaited request of the start: the login handshake and the game login's list end.
const std::map<int, uint32_t> kRequestOfAnswer = {{130561, 65281}, {130563, 65283}, {130562, 65282}, {130565, 65285},
                                                  {130566, 65286}, {130564, 65284}, {391684, 326401}};

/**
 * Times every answer from the client's write of its request to its delivery in the game, and
 * every download from its HTTP request's arrival at the server to the game's "download finished" line.
 */
class AnswerClock : public DispatchMessageListener {
public:
    void requested(uint32_t id) {
        std::lock_guard lock(_mutex);
        _pending[id].push_back(Clock::now());
    }
    void downloadAsked() {
        std::lock_guard lock(_mutex);
        _downloads.push_back(Clock::now());
    }
    void downloadDone() {
        std::lock_guard lock(_mutex);
        if (_downloads.empty()) return;
        _total += Clock::now() - _downloads.front();
        _downloads.pop_front();
    }
    void dispatchMsg(CMessage* message) override {
        const auto it = kRequestOfAnswer.find(message->getMsgId());
        if (it == kRequestOfAnswer.end()) return;
        std::lock_guard lock(_mutex);
        auto& times = _pending[it->second];
        if (times.empty()) return;
        _total += Clock::now() - times.front();
        times.pop_front();
        ++_answers;
    }
    /** Keeps itself among the listeners of the connection the start uses now. */
    void follow() {
        DispatchMessageManager* now = DispatchMessageManager::peekInstance();
        if (now == nullptr || now == _followed) return;
        now->addDispatchListener(this);
        _followed = now;
    }
    void leave() {
        if (DispatchMessageManager* now = DispatchMessageManager::peekInstance(); now == _followed && now) {
            now->removeDispatchListener(this);
        }
        _followed = nullptr;
    }
    double seconds() const {
        std::lock_guard lock(_mutex);
        return std::chrono::duration<double>(_total).count();
    }
    int answers() const {
        std::lock_guard lock(_mutex);
        return _answers;
    }

private:
    mutable std::mutex _mutex;
    std::map<uint32_t, std::deque<Clock::time_point>> _pending;
    std::deque<Clock::time_point> _downloads;
    Clock::duration _total{};
    int _answers = 0;
    DispatchMessageManager* _followed = nullptr;
};

bool inTown() { return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr; }

void MainJobRun(benchmark::State& state) {
    const bench::TemporaryFolder folder("main-job-run");
    const std::string& dir = folder.path();
    AnswerClock answers;
    // Long answer time-outs: the manual clock runs far ahead of real time here.
    demo::DemoServer server(dir + "/server", demo::DemoPorts{0, 0, 0, 0}, [](const std::string&) {},
                            [&](const demo::DemoPorts& p) {
                                const std::string command = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir +
                                                            "/server " + std::to_string(p.http) + " " +
                                                            std::to_string(p.login) + " 86400";
                                if (std::system(command.c_str()) != 0) throw std::runtime_error("the generator failed");
                            });
    // Each write is one whole frame: [u32 LE length][u32 LE id][body].
    SocketClient::setWriteObserver([&answers](const char* data, int length) {
        if (length < 8) return;
        const auto* b = reinterpret_cast<const unsigned char*>(data) + 4;
        answers.requested(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    });
    server.http().onRequest([&answers](const engine::test::LoopbackHttpServer::Request&) { answers.downloadAsked(); });
    const int logListener = engine::addLogListener([&answers](const std::string& line) {
        if (line.rfind("stage: download finished", 0) == 0) answers.downloadDone();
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
        const auto start = Clock::now();
        app_native_init();
        if (!engine::platform::start()) throw std::runtime_error("no application");
        engine::test::FrameDriver frames;
        int stepped = 0;
        // Only a bound on a start that never ends: cheap frames reach a small one while the network is still busy.
        while (!inTown() && stepped < 2000000) {
            answers.follow();
            frames.step();
            ++stepped;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        answers.leave();
        if (!inTown()) throw std::runtime_error("the start did not reach the town");
        const double loads = ScDataManager::loadSeconds() - loadsBefore;
        const double waits = answers.seconds();
        // Goal: at most 2.
        state.counters["wall_over_loads_and_answers"] = wall / (loads + waits);
        state.counters["wall_s"] = wall;
        state.counters["loads_s"] = loads;
        state.counters["answers_s"] = waits;
        state.counters["answers"] = answers.answers();
        state.counters["frames"] = stepped;
    }
    engine::removeLogListener(logListener);
    SocketClient::setWriteObserver({});
}
BENCHMARK(MainJobRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
