// engine-host: runs the game's frame loop in real time on the desktop, headless.
#include "HostOptions.h"
#include "SceneTree.h"

#include "engine/base/Clock.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/EditBox.h"
#include "platform/Entries.h"
#include "platform/FakeJavaSide.h"
#include "platform/FakeStore.h"
#include "platform/JavaSide.h"
#include "platform/TouchEntries.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <unistd.h>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

// The game's start entry; absent (null) when no game application is linked.
extern "C" void app_native_init() __attribute__((weak));

namespace {

using engine::host::CommandLine;

// Runs the host process: main checks the options, prepares the sandbox, starts the linked game or
// an empty scene, and steps the director in a paced loop. A detached thread only queues
// standard-input lines; the main thread takes them out and runs them through commandTable, which
// keeps engine calls on one thread. A signal, "quit", the frame limit or the director's own end
// stops the loop, after which one last step closes the scene and a temporary sandbox is removed
// unless it is to be kept. The exit code is 2 for bad options or a bad resource folder and 1 for
// sandbox trouble.
volatile std::sig_atomic_t g_signalled = 0;
// Set by "quit"; the loop tests it again right after the commands, so no further regular frame is
// stepped.
std::atomic<bool> g_quit{false};

// Does nothing but set a volatile sig_atomic_t, a write the language allows in a signal handler;
// the main loop notices it on its next test.
void onSignal(int) { g_signalled = 1; }

void installSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// One row of the command table. The name is matched exactly, case included, and run receives the
// whole split line and checks its own arguments.
struct HostCommand {
    const char* name;
    const char* help;
    std::function<void(const CommandLine&)> run;
};

bool parseNumber(const std::string& text, float& out) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The whole text must be one finite number: "12abc" stops at "a" and fails, and "inf" parses
    // but is refused. Empty text needs its own test, because end would then point at the
    // terminator just as it does after a complete number. On failure out keeps its value.
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Reads "id x y" (withId) or "x y" as a touch at a world point, converted to view coordinates.
bool touchArgs(const CommandLine& c, bool withId, int& id, engine::Vec2& view) {
    const size_t need = withId ? 3 : 2;
    float nums[3] = {0, 0, 0};
    if (c.args.size() != need) return false;
    for (size_t i = 0; i < need; ++i) {
        if (!parseNumber(c.args[i], nums[i])) return false;
    }
    // A float beyond the int range has no int value: converting it would be undefined.
    if (withId && !(nums[0] >= -2147483648.0f && nums[0] < 2147483648.0f)) return false;
    // The id is cut towards zero, so "2.7" means touch 2.
    id = withId ? static_cast<int>(nums[0]) : 0;
    // The point is the last two numbers: indexes 1 and 2 with an id, 0 and 1 without.
    const engine::Vec2 world(nums[need - 2], nums[need - 1]);
    view = engine::Director::getInstance()->convertToUI(world);
    return true;
}

using TouchEntry = void (*)(const std::vector<int>&, const std::vector<engine::Vec2>&);

// Builds the handler that "down", "move" and "up" share; they differ only in the captured entry.
// The usage line takes its name from the typed command, so it fits whichever row was run.
std::function<void(const CommandLine&)> touchCommand(TouchEntry entry) {
    return [entry](const CommandLine& c) {
        int id = 0;
        engine::Vec2 view;
        if (!touchArgs(c, true, id, view)) {
            engine::log("engine-host: usage: %s ID X Y", c.name.c_str());
            return;
        }
        entry({id}, {view});
    };
}

// Declared ahead because the table's "help" row calls it, while its body reads the table.
void printHelp();

// Every standard-input command, one row each; they run on the main thread between frames.
const std::vector<HostCommand>& commandTable() {
    // Built on the first call and kept for the process, so references to its rows stay valid.
    static const std::vector<HostCommand> table = {
        {"tap", "tap X Y: a touch down and up at a world point",
         [](const CommandLine& c) {
             int id = 0;
             engine::Vec2 view;
             if (!touchArgs(c, false, id, view)) {
                 engine::log("engine-host: usage: tap X Y");
                 return;
             }
             // Both halves use touch 0 at the same point and run within one command, so no frame
             // is stepped between them. "down 0 X Y" uses the same id.
             engine::platform::touchesBegin({0}, {view});
             engine::platform::touchesEnd({0}, {view});
         }},
        {"down", "down ID X Y: touch ID goes down at a world point", touchCommand(&engine::platform::touchesBegin)},
        {"move", "move ID X Y: touch ID moves", touchCommand(&engine::platform::touchesMove)},
        {"up", "up ID X Y: touch ID is lifted", touchCommand(&engine::platform::touchesEnd)},
        {"keyboard", "keyboard H: the platform keyboard's height",
         [](const CommandLine& c) {
             float h = 0;
             if (c.args.size() != 1 || !parseNumber(c.args[0], h)) {
                 engine::log("engine-host: usage: keyboard H");
                 return;
             }
             engine::Device::setKeyboardHeight(h);
         }},
        {"type", "type TEXT: TEXT typed into the edit box being edited, whose editing then ends",
         [](const CommandLine& c) {
             engine::EditBox* box = engine::EditBox::editingBox();
             if (box == nullptr) {
                 engine::log("engine-host: no edit box is being edited");
                 return;
             }
             // Uses rest rather than args, so that blanks inside the typed text survive.
             box->typeText(c.rest);
             box->endEditing();
         }},
        {"pause", "send the app to the background",
         [](const CommandLine&) {
             engine::platform::onPause();
             std::fprintf(stderr, "engine-host: paused at frame %llu\n", engine::Director::getInstance()->getTotalFrames());
         }},
        {"resume", "bring the app to the foreground",
         [](const CommandLine&) {
             // Printed before onResume, so this line precedes whatever the application writes
             // while coming back.
             std::fprintf(stderr, "engine-host: resumed at frame %llu\n", engine::Director::getInstance()->getTotalFrames());
             engine::platform::onResume();
         }},
        {"bridge", "bridge NAME JSON: the Java side sends a message",
         [](const CommandLine& c) {
             if (c.args.empty()) {
                 engine::log("engine-host: usage: bridge NAME [JSON]");
                 return;
             }
             const std::string& name = c.args[0];
             // rest still begins with NAME. For "bridge login {"a":1}" it is "login {"a":1}", and
             // dropping 5 characters leaves the JSON with one leading blank. With NAME alone the
             // JSON stays empty.
             std::string json = c.rest.size() > name.size() ? c.rest.substr(name.size()) : std::string();
             // If only blanks remain, the search gives npos and the erase empties the string.
             json.erase(0, json.find_first_not_of(" \t"));
             engine::platform::FakeJavaSide::getInstance().sendToNative(name, json);
         }},
        {"tree", "the running scene's nodes: their world points, texts, actions and timers",
         [](const CommandLine&) {
             const std::string text = engine::host::describeSceneTree(engine::Director::getInstance()->getRunningScene());
             std::fputs(text.c_str(), stderr);
         }},
        {"scene", "the running scene's layers, then what the game shows of it, with the points a tap reaches",
         [](const CommandLine&) {
             const std::string text = engine::host::describeSceneReport(engine::Director::getInstance()->getRunningScene());
             std::fputs(text.c_str(), stderr);
         }},
        {"help", "this list", [](const CommandLine&) { printHelp(); }},
        {"quit", "end the run", [](const CommandLine&) { g_quit = true; }},
    };
    return table;
}

void printHelp() {
    std::string text = "engine-host commands, one per line on standard input:\n";
    // The list is made from the table itself, so a new row shows up here without further work.
    for (const HostCommand& cmd : commandTable()) text += std::string("  ") + cmd.name + "  " + cmd.help + "\n";
    std::fputs(text.c_str(), stderr);
}

// The Java-side answers the host gives by default; everything else stays unregistered.
// The expansion-file warning concerns the game's loading only, so it needs a game.
void registerJavaDefaults(const engine::host::HostOptions& options, bool gameLinked) {
    using engine::platform::JResult;
    using engine::platform::JArg;
    auto& java = engine::platform::JavaSide::getInstance();
    auto& fake = engine::platform::FakeJavaSide::getInstance();
    // Starts from the current record, so keys that are not given keep their values. Pairs are
    // applied in order, so the last of a repeated key wins.
    engine::platform::DeviceRecord device = fake.device();
    for (const auto& [key, value] : options.device) {
        if (key == "DeviceType") device.deviceType = value;
        else if (key == "SysVersion") device.sysVersion = value;
        else if (key == "UniqueID") device.uniqueId = value;
        else if (key == "H1") device.h1 = value;
        else if (key == "language") device.language = value;
        else if (key == "channel") device.channel = value;
        else engine::log("engine-host: unknown device key \"%s\" ignored", key.c_str());
    }
    fake.setDevice(device);
    const std::string xapk = options.xapk;
    // This answer is false even when --xapk is given; the option changes only the path returned by
    // the next entry.
    java.registerStatic("com/tarnwick/pets/ggplay/MarketDownload", "isHaveXAPKZip", "()Z",
                        [](const std::vector<JArg>&) { return JResult(false); });
    // The path is captured by value, so the registered answer does not depend on the lifetime of
    // options.
    java.registerStatic("com/tarnwick/pets/ggplay/MarketDownload", "getXAPKPath", "()Ljava/lang/String;",
                        [xapk](const std::vector<JArg>&) { return JResult(xapk); });
    java.registerStatic("com/fennmoor/ads/AdsNdk", "adsBannerHeight", "()Ljava/lang/String;",
                        [](const std::vector<JArg>&) { return JResult(std::string("0")); });
    // The store answers products, purchases and consumptions; each call is one line, never its receipt.
    engine::platform::FakeStore::install(
        [](const std::string& line) { std::fprintf(stderr, "engine-host: store %s\n", line.c_str()); });
    if (xapk.empty() && gameLinked) {
        engine::logLine("engine-host: no --xapk given; loading stops at the expansion-file step unless it was unpacked before");
    }
}

// Unanswered Java calls and every outgoing bridge message are shown on standard error.
class JavaTrafficLog {
public:
    // Prints what was added since the last flush. The two counters are positions in lists owned
    // elsewhere, so those lists must only grow during a run: if FakeJavaSide::reset emptied the
    // outgoing list, new messages would go unprinted until their number passed the old count.
    void flush() {
        const auto& calls = engine::platform::JavaSide::getInstance().calls();
        for (; _calls < calls.size(); ++_calls) {
            // Answered calls are stepped over silently but still counted.
            if (!calls[_calls].found) {
                std::fprintf(stderr, "engine-host: unanswered Java call %s.%s%s\n", calls[_calls].classPath.c_str(),
                             calls[_calls].method.c_str(), calls[_calls].signature.c_str());
            }
        }
        const auto& out = engine::platform::FakeJavaSide::getInstance().outgoing();
        for (; _out < out.size(); ++_out) {
            // Only the name is printed; the parameters are left out.
            std::fprintf(stderr, "engine-host: bridge message \"%s\"\n", out[_out].name.c_str());
        }
    }

private:
    size_t _calls = 0;
    size_t _out = 0;
};

// Runs the first row whose name matches. A blank line is ignored, and an unknown name is only
// logged, so neither ends the run.
void handleCommand(const std::string& line) {
    const CommandLine c = engine::host::splitCommandLine(line);
    if (c.name.empty()) return;
    for (const HostCommand& cmd : commandTable()) {
        if (c.name == cmd.name) {
            cmd.run(c);
            return;
        }
    }
    engine::log("engine-host: unknown command \"%s\"; \"help\" lists the commands", c.name.c_str());
}

// Standard-input lines wait here for the main loop, which takes them on every turn, paused or not:
// the director's own queue runs only inside a frame step, and a paused app steps no frames but must
// still hear its "resume".
std::mutex g_commandsMutex;
// Touched only with g_commandsMutex held: the reader thread appends, and runQueuedCommands takes
// everything at once.
std::deque<std::string> g_commands;

void runQueuedCommands() {
    std::deque<std::string> batch;
    {
        std::lock_guard<std::mutex> lock(g_commandsMutex);
        // The swap keeps the lock short. Commands then run without it, so the reader can go on
        // queuing; lines arriving meanwhile wait for the next turn.
        batch.swap(g_commands);
    }
    // Each line gets its own guarded call. A "quit" does not cut the batch short: lines taken
    // along with it still run.
    for (const std::string& line : batch) engine::runGuarded("host command", [&] { handleCommand(line); });
}

// End of input is not a quit.
void startStdinReader() {
    // Detached because getline may block for as long as standard input stays open, and a join
    // would hold up the exit. The lambda captures nothing and uses only globals, so it does not
    // depend on any local of main.
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard<std::mutex> lock(g_commandsMutex);
            g_commands.push_back(line);
        }
    }).detach();
}

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset, so an empty TMPDIR gives "/tmp".
    return v && *v ? v : fallback;
}

// $HOME, or the account's home folder when it is unset: the sandbox may never hold it.
std::string homeFolder() {
    // getpwuid returns null when the user has no account entry; without HOME the result is then an
    // empty string.
    const passwd* account = getpwuid(getuid());
    return envOr("HOME", account && account->pw_dir ? account->pw_dir : "");
}

} // namespace

int main(int argc, char** argv) {
    const engine::host::ParseResult parsed = engine::host::parseHostOptions(argc, argv);
    // Tested before ok, because a help request also has ok false and would otherwise end as an
    // error with no message.
    if (parsed.help) {
        std::fputs(engine::host::usageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "engine-host: %s\n%s", parsed.error.c_str(), engine::host::usageText().c_str());
        return 2;
    }
    const engine::host::HostOptions& options = parsed.options;
    // Checked before the sandbox is prepared, so a bad --res leaves no temporary folder behind.
    if (const std::string err = engine::host::checkResDir(options.resDir); !err.empty()) {
        std::fprintf(stderr, "engine-host: %s\n", err.c_str());
        return 2;
    }
    const engine::host::Sandbox sandbox =
        engine::host::prepareSandbox(options.sandboxDir, envOr("TMPDIR", "/tmp"), homeFolder());
    if (!sandbox.ok) {
        std::fprintf(stderr, "engine-host: %s\n", sandbox.error.c_str());
        return 1;
    }
    if (sandbox.created) std::fprintf(stderr, "engine-host: sandbox %s\n", sandbox.root.c_str());

    // From here on SIGINT and SIGTERM end the loop instead of killing the process, so the cleanup
    // below still runs. One that arrives during start-up is noticed at the loop's first test.
    installSignals();
    engine::clock::useSystem();
    engine::Device::setDPI(options.dpi);
    engine::GLView::setDefaultFrameSize(engine::Size(float(options.frameWidth), float(options.frameHeight)));
    engine::Director* director = engine::Director::getInstance(); // this thread becomes the main thread
    // Made absolute, so a later change of the working folder cannot redirect it.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::filesystem::absolute(options.resDir).string());
    engine::FileUtils::getInstance()->setSandboxRoot(sandbox.root);
    // The entry is a weak symbol, so its address is null when no game is linked. The options,
    // paths and Java answers are set before the game starts, since it may use them while
    // launching.
    registerJavaDefaults(options, app_native_init != nullptr);
    JavaTrafficLog javaTraffic;

    if (app_native_init) {
        // Must run before start(), which looks for the application object that an Application
        // constructor registers.
        app_native_init();
        if (!engine::platform::start()) engine::logLine("engine-host: the game created no application object");
    } else {
        engine::logLine("no game application linked; running an empty scene");
    }
    // A view the game has set during its launch is kept; otherwise one of the requested size is
    // made before any frame is stepped.
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::GLView::createWithRect(
            "engine-host", engine::Rect(0, 0, float(options.frameWidth), float(options.frameHeight))));
    }
    if (!app_native_init) director->runWithScene(engine::Scene::create());

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Counts stepped frames, not loop turns, so time spent paused does not use up --frames.
    long frames = 0;
    while (!g_quit && !g_signalled && !director->hasEnded()) {
        // With --frames 0 the loop ends before its first step and standard input is never read;
        // the default -1 never matches.
        if (options.frames >= 0 && frames >= options.frames) break;
        const auto frameStart = Clock::now();
        // Measured from one turn's start to the next, so it includes the sleep. last moves on in
        // paused turns too, so a pause does not pile up into one large step.
        const double measured = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // Runs before the pause test, so a "resume" can let a frame be stepped in this same turn.
        runQueuedCommands();
        if (g_quit) break;
        // While the app is in the background no frame is stepped or drawn; commands still run.
        if (!director->isAnimationStopped()) {
            // A stall is passed on as at most a tenth of a second: after 3 s the director is told
            // 0.1.
            director->mainLoop(static_cast<float>(std::clamp(measured, 0.0, 0.1)));
            ++frames;
            if (frames == 1) {
                // Commands are read once the first frame has put the first scene on, so that they
                // never run before it. Tests and scripts wait for this line.
                startStdinReader();
                engine::logLine("engine-host: running; \"help\" on standard input lists the commands");
            }
        }
        // Flushed on paused turns too, so messages caused by commands show up without a frame.
        javaTraffic.flush();
        const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
        // The deadline counts from the turn's start, so the work is taken off the wait: with a 20
        // ms interval and 5 ms of work it sleeps 15 ms. If the work took longer, it returns at
        // once.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(interval));
    }

    // A last frame lets the running scene exit and clean up.
    director->end();
    // The loop may have ended while the app was paused, so animation is started again before the
    // last step, which passes zero time.
    director->startAnimation();
    director->mainLoop(0.f);
    std::fprintf(stderr, "engine-host: stopped after %ld frames\n", frames);
    // Only a folder made by this run is considered for removal; one given with --sandbox stays as
    // it is.
    if (sandbox.created) {
        if (options.keepSandbox) {
            std::fprintf(stderr, "engine-host: sandbox %s kept\n", sandbox.root.c_str());
        } else if (const std::string err = engine::host::removeSandbox(sandbox); !err.empty()) {
            std::fprintf(stderr, "engine-host: %s\n", err.c_str());
            // A failed removal makes an otherwise normal run exit with 1.
            return 1;
        }
    }
    return 0;
}
