// engine-host: runs the game's frame loop in real time on the desktop, headless.
#include "HostOptions.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/Entries.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

// The game's start entry; absent (null) when no game application is linked.
extern "C" void app_native_init() __attribute__((weak));

namespace {

using engine::host::CommandLine;

volatile std::sig_atomic_t g_signalled = 0;
std::atomic<bool> g_quit{false};

void onSignal(int) { g_signalled = 1; }

void installSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

struct HostCommand {
    const char* name;
    const char* help;
    std::function<void(const CommandLine&)> run;
};

// Every standard-input command, one row each; they run on the main thread between frames.
const std::vector<HostCommand>& commandTable() {
    static const std::vector<HostCommand> table = {
        {"quit", "end the run", [](const CommandLine&) { g_quit = true; }},
    };
    return table;
}

void handleCommand(const std::string& line) {
    const CommandLine c = engine::host::splitCommandLine(line);
    if (c.name.empty()) return;
    for (const HostCommand& cmd : commandTable()) {
        if (c.name == cmd.name) {
            cmd.run(c);
            return;
        }
    }
    engine::log("engine-host: unknown command \"%s\"", c.name.c_str());
}

// Lines go to the main thread through its queue; end of input is not a quit.
void startStdinReader() {
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [line] { handleCommand(line); });
        }
    }).detach();
}

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

} // namespace

int main(int argc, char** argv) {
    const engine::host::ParseResult parsed = engine::host::parseHostOptions(argc, argv);
    if (parsed.help) {
        std::fputs(engine::host::usageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "engine-host: %s\n%s", parsed.error.c_str(), engine::host::usageText().c_str());
        return 2;
    }
    const engine::host::HostOptions& options = parsed.options;
    if (const std::string err = engine::host::checkResDir(options.resDir); !err.empty()) {
        std::fprintf(stderr, "engine-host: %s\n", err.c_str());
        return 2;
    }
    const engine::host::Sandbox sandbox =
        engine::host::prepareSandbox(options.sandboxDir, envOr("TMPDIR", "/tmp"), envOr("HOME", ""));
    if (!sandbox.ok) {
        std::fprintf(stderr, "engine-host: %s\n", sandbox.error.c_str());
        return 1;
    }
    if (sandbox.created) std::fprintf(stderr, "engine-host: sandbox %s\n", sandbox.root.c_str());

    installSignals();
    engine::clock::useSystem();
    engine::Device::setDPI(options.dpi);
    engine::GLView::setDefaultFrameSize(engine::Size(float(options.frameWidth), float(options.frameHeight)));
    engine::Director* director = engine::Director::getInstance(); // this thread becomes the main thread
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::filesystem::absolute(options.resDir).string());
    engine::FileUtils::getInstance()->setSandboxRoot(sandbox.root);
    // The platform's JavaSide defaults (device record from --device, expansion-file answers
    // from --xapk, banner height) are registered here.

    if (app_native_init) {
        app_native_init();
        if (!engine::platform::start()) engine::logLine("engine-host: the game created no application object");
    } else {
        engine::logLine("no game application linked; running an empty scene");
    }
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::GLView::createWithRect(
            "engine-host", engine::Rect(0, 0, float(options.frameWidth), float(options.frameHeight))));
    }
    if (!app_native_init) director->runWithScene(engine::Scene::create());

    startStdinReader();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frames = 0;
    while (!g_quit && !g_signalled && !director->hasEnded()) {
        if (options.frames >= 0 && frames >= options.frames) break;
        const auto frameStart = Clock::now();
        const double measured = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        director->mainLoop(static_cast<float>(std::clamp(measured, 0.0, 0.1)));
        ++frames;
        const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(interval));
    }

    // A last frame lets the running scene exit and clean up.
    director->end();
    director->startAnimation();
    director->mainLoop(0.f);
    std::fprintf(stderr, "engine-host: stopped after %ld frames\n", frames);
    return 0;
}
