// The explorer's walk: the start, the steps, the frames with their checks, the close probe, the watchdog and the shrinking.
#include "ExplorerWalk.h"

#include "App/GameLoadingScene.h"
#include "App/LogoScene.h"
#include "Guide/NoviceGuideCG.h"
#include "Guide/NoviceGuideOperationScene.h"
#include "Net/DispatchMessageManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ArrowsSprite.h"
#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/LoadTouchDevour.h"
#include "UI/NodeSearch.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/text/EditBox.h"
#include "platform/Entries.h"
#include "platform/FakeJavaSide.h"
#include "platform/TouchEntries.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace explorer {

namespace {

using Clock = std::chrono::steady_clock;

// Runs a list of steps against the game in this process and reports the first broken invariant
// that the caller did not ask to pass over. walk() brings the game to its start, then hands the
// steps to runStep(), whose touches, waits and probes advance the game through frame(), where the
// checks sit. setTrail() stores the steps before they run, so the watchdog thread can print a
// replay line when a frame hangs. replayApart() runs whole lists in child processes and reads
// their result lines, and shrink() uses it to cut a breaking list down. startAt() creates the gate
// that frame() needs, so it comes first.
constexpr std::array<std::pair<Start, const char*>, 4> kStarts = {{
    {Start::Town, "town"},
    {Start::Fresh, "fresh"},
    {Start::Pets, "pets"},
    {Start::Academy, "academy"},
}};

// Frames a start may take; a loaded machine's login takes a few hundred.
constexpr int kStartFrames = 6000;
// Frames after a tap for what it opens to slide in, during the close probe.
constexpr int kSettleFrames = 40;
// Taps the close probe may spend on the top window itself (a confirm dialog and its second
// button take a few more); what the window opens, or what its running flow brings up meanwhile
// (an adventure's battle results), gets as many again twice.
constexpr int kProbeTaps = 16;
// 48 taps: with 16 on the probed window, 32 are left for whatever else comes to the top.
constexpr int kProbeTapsInAll = 3 * kProbeTaps;
// What a player types: short, empty, a text key, format directives and a line far past any box.
const std::array<std::string, 5> kTyped = {"hi", "", "TXT_BASE_OK", "<$>%s%n%d<$>", std::string(300, 'w')};

// Only a guard against an endless loop inside a frame step: far beyond any frame's real length.
constexpr auto kFrameBound = std::chrono::seconds(120);

// Guards g_trail, which the walk writes and the watchdog reads from its own thread.
std::mutex g_trailMutex;
std::string g_trail;
std::atomic<int64_t> g_frameStarted{0};  // steady-clock nanoseconds; 0 outside a frame step

// Looks once a second, so a hang is noticed within about a second of passing the bound. The
// "explorer: result" line has the form replayApart() looks for in a child's output: that way a
// hung replay is told from an ordinary crash, although abort() ends both with a signal.
void watchdog() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int64_t started = g_frameStarted.load();
        if (started == 0) continue;
        const auto since = Clock::now().time_since_epoch() - std::chrono::nanoseconds(started);
        if (since < kFrameBound) continue;
        // Held until the abort, so the trail cannot change while it is printed.
        std::lock_guard<std::mutex> lock(g_trailMutex);
        std::fprintf(stderr, "explorer: result frame-stuck -1\nexplorer: a frame step did not return in %lld s\n%s\n",
                     static_cast<long long>(kFrameBound.count()), g_trail.c_str());
        std::fflush(stderr);
        std::abort();
    }
}

// Called before each frame step: the thread starts once and lives as long as the process, while
// the start time is set anew every call. frame() puts it back to 0 after the step, which tells the
// watchdog that nothing is running.
void armWatchdog() {
    static std::once_flag started;
    std::call_once(started, [] { std::thread(watchdog).detach(); });
    g_frameStarted = Clock::now().time_since_epoch().count();
}

engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

// Visibility is a matter of the whole chain: a visible button under a hidden panel is not shown.
bool shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The panel of a window in world coordinates: where a tap is inside it.
engine::Rect panelOf(const BaseWindow* window) {
    const engine::Node* panel = window->getContentBg();
    // Without a panel the rectangle is empty, so outsidePoints() treats the window as having no
    // inside worth avoiding.
    if (panel == nullptr || panel->getParent() == nullptr) return engine::Rect(0, 0, 0, 0);
    const engine::Rect box = panel->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent converts it, not the panel
    // itself.
    const engine::Vec2 a = panel->getParent()->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY()));
    const engine::Vec2 b = panel->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
    // A mirrored ancestor can swap the two corners; the minimum and the absolute differences keep
    // the rectangle's size positive.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Points of a coarse grid over the window that lie outside the top window's panel.
std::vector<engine::Vec2> outsidePoints(const BaseWindow* window) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect panel = panelOf(window);
    std::vector<engine::Vec2> out;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 6; ++j) {
            // Cell centres of an 8 x 6 grid: on a 1024 x 768 window they lie 128 apart, from (64,
            // 64) to (960, 704). The first point found is the one closeProbe() taps.
            const engine::Vec2 p(win.width * (i + 0.5f) / 8, win.height * (j + 0.5f) / 6);
            // The margin of 8 keeps a point that barely misses the panel from counting as outside.
            const bool inside = p.x >= panel.getMinX() - 8 && p.x <= panel.getMaxX() + 8 && p.y >= panel.getMinY() - 8 &&
                                p.y <= panel.getMaxY() + 8;
            if (!inside) out.push_back(p);
        }
    }
    return out;
}

void collectButtons(engine::Node* node, std::vector<BaseButton*>& out) {
    // A hidden node ends the search for its whole subtree. A disabled button is only left out
    // itself: its children are still visited.
    if (node == nullptr || !node->isVisible()) return;
    if (auto* b = dynamic_cast<BaseButton*>(node); b != nullptr && b->isEnabled()) out.push_back(b);
    for (engine::Node* child : node->getChildren()) collectButtons(child, out);
}

// The running scene's child that holds the node (null when the node is not on the running scene).
const engine::Node* sceneChildOf(const engine::Node* node) {
    // Climbs until the parent is the running scene. A node in a detached tree, or the scene
    // itself, runs out of parents and gives null.
    engine::Scene* scene = running();
    while (node != nullptr && node->getParent() != scene) node = node->getParent();
    return node;
}

// The same order the scene draws its children in: z order first, and among equals the later
// arrival on top.
bool drawnAfter(const engine::Node* a, const engine::Node* b) {
    return a->getLocalZOrder() > b->getLocalZOrder() ||
           (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() > b->getOrderOfArrival());
}

// The open window drawn last on the running scene: the one a player sees on top (a dialog raised
// to a higher z order covers one opened after it).
BaseWindow* topWindow() {
    BaseWindow* best = nullptr;
    const engine::Node* bestRoot = nullptr;
    // Windows that are hidden or not on the running scene do not compete. Two windows under the
    // same scene child cannot be told apart by drawnAfter(), so the later one in the manager's
    // list wins; otherwise the child drawn later does. The result is null when no window
    // qualifies.
    for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
        const engine::Node* root = w != nullptr && shown(w) ? sceneChildOf(w) : nullptr;
        if (root == nullptr) continue;
        if (best == nullptr || root == bestRoot || drawnAfter(root, bestRoot)) {
            best = w;
            bestRoot = root;
        }
    }
    return best;
}

// A screen-wide layer drawn above the window (a battle over the adventure): the window is not
// the top of the screen then, and its ways out are not the player's.
const engine::Node* coverOf(const BaseWindow* window) {
    engine::Scene* scene = running();
    const engine::Node* root = sceneChildOf(window);
    if (root == nullptr) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (const engine::Node* child : scene->getChildren()) {
        // Only what is drawn above the window can cover it, so its own branch and whatever lies
        // below are passed over.
        if (child == root || !child->isVisible() || !drawnAfter(child, root)) continue;
        const engine::Size size = child->getContentSize();
        // A layer that is or holds a window is no cover: finding the uppermost window is
        // topWindow()'s work.
        if (size.width >= win.width && size.height >= win.height && dynamic_cast<const BaseWindow*>(child) == nullptr &&
            NodeSearch::firstBelow<BaseWindow>(const_cast<engine::Node*>(child)) == nullptr)
            return child;
    }
    return nullptr;
}

// Compares the address with the manager's list and never looks into the window, so it may be asked
// after the window has been destroyed. closeProbe() depends on that.
bool isOpen(const BaseWindow* window) {
    const auto& all = WindowManager::getInstance()->getWindows();
    return std::find(all.begin(), all.end(), window) != all.end();
}

std::string at(const engine::Vec2& p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", double(p.x), double(p.y));
    return text;
}

std::string selfPath() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

// The value of Start is the index, so the rows of kStarts have to stay in the enum's order.
const char* name(Start start) { return kStarts[static_cast<std::size_t>(start)].second; }

std::optional<Start> startFromName(const std::string& text) {
    for (const auto& [s, n] : kStarts) {
        if (text == n) return s;
    }
    return std::nullopt;
}

void setTrail(Start start, const std::vector<Step>& taken) {
    // Built before the lock is taken, so the watchdog waits no longer than one assignment. For two
    // steps the text reads: replay: --start town --replay 'button:5 drop'.
    const std::string line = std::string("replay: --start ") + name(start) + " --replay '" + toText(taken) + "'";
    std::lock_guard<std::mutex> lock(g_trailMutex);
    g_trail = line;
}

std::string trail() {
    std::lock_guard<std::mutex> lock(g_trailMutex);
    return g_trail;
}

// --- frames ------------------------------------------------------------------------------------

void ExplorerEnv::TearDown() {
    // The gate was built over the server, so both it and the waits are let go before the base
    // class takes its own parts down.
    _waits.forget();
    _gate.reset();
    DemoRunEnv::TearDown();
}

// One frame with its checks, in a fixed order: let the gate settle, note which answer comes next,
// take the balances, step, let the gate follow up, then compare. The first broken invariant is
// returned and the later checks are skipped; an empty Failure means that none broke.
Failure ExplorerEnv::frame() {
    _gate->settle();
    // Asked before the step, because afterwards the question would be about a later answer.
    const std::optional<NetworkGate::Frame> taken = _gate->nextTaken();
    const Balances before = Balances::ofPlayer();
    armWatchdog();
    engine::Director* director = engine::Director::getInstance();
    // Compared after the step, to see whether the director really ran a frame.
    const auto ran = director->getTotalFrames();
    frames().step();
    g_frameStarted = 0;
    _gate->afterFrame();
    // The game's clock: a frame the director skipped moved none of its timers.
    if (director->getTotalFrames() != ran) _elapsed += director->getDeltaTime();
    // Counts skipped frames too, unlike _elapsed.
    ++_frames;
    // Gathers the class of the top window and, below, that of the scene's first child: the walk's
    // record of where it has been.
    if (const BaseWindow* top = topWindow()) _seen.insert(classOf(*top));
    if (engine::Scene* scene = running(); scene != nullptr && !scene->getChildren().empty()) {
        _seen.insert(classOf(*scene->getChildren().front()));
    }
    const Balances after = Balances::ofPlayer();
    if (const auto negative = after.negative()) return {Broken::NegativeBalance, *negative + " after a frame"};
    // The first copy of an answer may change balances, the second may not. The comparison spans
    // the frame that takes the second copy, so a change made in that frame is put down to it.
    if (taken && taken->repeated) {
        const std::string changes = after.changesFrom(before);
        if (!changes.empty()) {
            return {Broken::RepeatedAnswerCredits,
                    "the second copy of answer " + std::to_string(taken->id) + " changed " + changes};
        }
    }
    // Measured in game time, so skipped frames do not bring a limit closer. The last argument is
    // true on every 15th frame only.
    return _waits.check(running(), _elapsed, _frames % 15 == 0);
}

// Ends at the first failure. A count of 0 runs nothing and reports nothing, which is what
// touchAt() needs for a plain tap.
Failure ExplorerEnv::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (Failure f = frame()) return f;
    }
    return {};
}

// --- the start ---------------------------------------------------------------------------------

bool ExplorerEnv::startAt(Start start, std::string& why) {
    // Indexed by Start, so the order matters. The null for Town leaves the fake device's id as it
    // is.
    static const char* const kDevices[] = {nullptr, demo::TutorialData::kFreshDevice, demo::TutorialData::kPetsDevice,
                                           demo::TutorialData::kAcademyDevice};
    if (const char* device = kDevices[static_cast<int>(start)]) {
        // Works on a copy of the current record, so the id is the only field that changes, and
        // sets it before the application starts.
        engine::platform::DeviceRecord record = engine::platform::FakeJavaSide::getInstance().device();
        record.uniqueId = device;
        engine::platform::FakeJavaSide::getInstance().setDevice(record);
    }
    // Has to exist before the loop below, since frame() uses it from the first login frame on.
    _gate = std::make_unique<NetworkGate>(*server);
    if (!engine::platform::start()) {
        why = "the game created no application";
        return false;
    }
    // The logo and loading scenes must be gone first; after that each start has its own sign of
    // arrival: a log line for the town, the opening guide for a fresh player, the guide's
    // operation scene for pets and academy.
    const auto ready = [&] {
        engine::Scene* scene = running();
        if (scene == nullptr || NodeSearch::firstBelow<LogoScene>(scene) != nullptr ||
            NodeSearch::firstBelow<GameLoadingScene>(scene) != nullptr)
            return false;
        switch (start) {
            case Start::Town: return logs().contains("stage: town shown, ");
            case Start::Fresh: return NodeSearch::firstBelow<NoviceGuideCG>(scene) != nullptr;
            default: return NodeSearch::firstBelow<NoviceGuideOperationScene>(scene) != nullptr;
        }
    };
    // ready() is asked before each frame, so no frame is spent after the arrival. The checks of
    // frame() already hold here, and a break during login fails the start.
    for (int i = 0; i < kStartFrames && !ready(); ++i) {
        if (Failure f = frame()) {
            why = std::string("on the way: ") + name(f.what) + ": " + f.detail;
            return false;
        }
    }
    // Asked once more, as the very last allowed frame may have been the one that arrived.
    if (!ready()) {
        why = "the first scene was not reached in " + std::to_string(kStartFrames) + " frames";
        return false;
    }
    // Gives the scene 30 more checked frames before the first step touches it.
    if (Failure f = stepFrames(30)) {
        why = std::string("settling: ") + name(f.what) + ": " + f.detail;
        return false;
    }
    return true;
}

// --- steps -------------------------------------------------------------------------------------

Failure ExplorerEnv::touchAt(const engine::Vec2& point, int holdFrames, std::string& said) {
    // Presses, holds for holdFrames, lets go, then runs one more frame, comparing the balances
    // around the touch. said only serves the failure's text, so callers fill it in before calling.
    const Balances before = Balances::ofPlayer();
    const int id = touches.down(point);
    Failure broken = stepFrames(holdFrames);
    // The frames in between may already have ended the touch, so the id is checked before it is
    // released.
    if (touches.isDown(id)) touches.up(id);
    const Balances after = Balances::ofPlayer();
    // Only a plain tap can be judged: with no frame between the two balances, a gain comes from
    // the touch handling itself. During a hold, an answer from the server may credit the player
    // rightfully.
    const std::string gained = after.gainedOn(before) && holdFrames == 0 ? after.changesFrom(before) : std::string();
    if (!broken) {
        if (const auto negative = after.negative()) broken = {Broken::NegativeBalance, *negative + " after the touch"};
    }
    // What the touch sends may go out with the next frame's send pump.
    if (!broken) broken = frame();
    // A touch may credit what a request sent before it earned (a battle's reward after its result
    // went out), but each request once.
    if (!broken && !gained.empty()) {
        // Read after the extra frame, so a request caused by this very touch counts. If 12
        // requests had gone out at the last crediting touch and there are still 12, this gain has
        // nothing behind it and breaks the rule; with 13 it passes, and 13 becomes the new mark.
        const std::size_t requests = NetworkGate::requests();
        if (requests <= _requestsCredited) {
            broken = {Broken::CreditWithoutRequest, "the touch at " + at(point) + " (" + said + ") gave " + gained +
                                                        " with no request sent since the last touch that gave something"};
        }
        _requestsCredited = requests;
    }
    return broken;
}

Failure ExplorerEnv::waitWhileOverlay() {
    // A wait overlay swallows every touch; its way out is the answer or the time-out.
    for (int i = 0; i < static_cast<int>(kWaitLimit * 30) + 30; ++i) {
        const engine::Node* overlay = LoadTouchDevour::getInstace()->getOverlay();
        // An overlay without a parent is not on screen, so it no longer blocks touches.
        if (overlay == nullptr || overlay->getParent() == nullptr) return {};
        if (Failure f = frame()) return f;
    }
    // An overlay that is still up is no failure of this method: the waits are judged by frame(),
    // which ran on the way.
    return {};
}

// Tries to leave the top window as a player would, one tap a round, until it is gone or the taps
// run out. Rounds may deal with other windows that came up over it. Each round looks at the screen
// afresh, as the last tap may have closed, opened or covered something. Only a window still open
// at the end is a failure of the probe itself; a probe that cannot be carried out says so and
// passes.
Failure ExplorerEnv::closeProbe(std::string& said) {
    BaseWindow* window = topWindow();
    if (window == nullptr) {
        said = "no window open";
        return {};
    }
    // Kept as text now, because the window may no longer exist when the message is put together.
    const std::string probed = classOf(*window);
    std::string tried;
    // By class: a dialog opened again goes on with its next way out.
    std::map<std::string, int> attempts;
    int own = 0;  // taps on the probed window itself
    int tap = 0;
    // Two limits: own grows only when the probed window is on top, tap grows every round, so
    // dialogs that keep coming back cannot make the probe endless.
    for (; own < kProbeTaps && tap < kProbeTapsInAll; ++tap) {
        // The wait comes first, since a tap under the overlay would be swallowed and wasted.
        if (Failure f = waitWhileOverlay()) return f;
        if (Failure f = stepFrames(kSettleFrames)) return f;
        // Has to follow the frames above and come before other uses of window, which those frames
        // may have destroyed.
        if (!isOpen(window)) {
            said = probed + " closed after " + std::to_string(tap) + " taps: " + tried;
            return {};
        }
        // The keyboard covers the screen while a box edits; its done key is the first way back.
        if (engine::EditBox* box = engine::EditBox::editingBox()) {
            // Costs a round of tap but none of own, as nothing on the window was tapped.
            box->endEditing();
            tried += std::string(tried.empty() ? "" : ", ") + "the keyboard's done key";
            continue;
        }
        BaseWindow* top = topWindow();
        // The probed window is still listed but no window is shown, so there is nothing to tap;
        // the check after the loop decides.
        if (top == nullptr) break;
        if (top == window) ++own;
        // The tutorial's hand masks every other touch on purpose: its way is the one the hand shows.
        if (ArrowsSprite::getInstance()->isShowArrow()) {
            said = probed + " not probed: the tutorial's hand leads" + (tried.empty() ? "" : "; tried " + tried);
            return {};
        }
        if (const engine::Node* cover = coverOf(top)) {
            said = probed + " not probed: " + classOf(*cover) + " covers " + classOf(*top) + (tried.empty() ? "" : "; tried " + tried);
            return {};
        }
        // Its ways out in turn: the close button, a tap outside, then each of its buttons.
        std::vector<std::pair<engine::Vec2, std::string>> ways;
        // A hidden close button is no way out for a player, so it is not offered.
        if (BaseButton* close = top->getCloseButton(); close != nullptr && shown(close)) {
            ways.emplace_back(engine::test::Touches::centreOf(close), "close button");
        }
        if (const std::vector<engine::Vec2> outside = outsidePoints(top); !outside.empty()) {
            ways.emplace_back(outside.front(), "outside");
        }
        // The back path: a panel beside the window it came from (a chapter's find list beside its
        // quest list) closes with that window's close button.
        const engine::Rect panel = panelOf(top);
        // Goes backwards through the list, so the windows listed last offer their close buttons
        // first.
        const auto& open = WindowManager::getInstance()->getWindows();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            BaseButton* close = *it != top && *it != nullptr ? (*it)->getCloseButton() : nullptr;
            if (close == nullptr || !shown(close)) continue;
            const engine::Vec2 centre = engine::test::Touches::centreOf(close);
            // A centre within the top panel's rectangle is left out: a tap there would be aimed at
            // the panel, not at the window behind it.
            if (!panel.containsPoint(centre)) ways.emplace_back(centre, "close button of " + classOf(**it));
        }
        std::vector<BaseButton*> buttons;
        collectButtons(top, buttons);
        for (BaseButton* b : buttons) ways.emplace_back(engine::test::Touches::centreOf(b), "button " + classOf(*b));
        if (ways.empty()) break;
        // Every class has its own counter, so a second dialog of the same class continues where
        // the first left off. The list is rebuilt each round, hence the modulo: with 5 ways, the
        // attempts counted 0 to 4 take them in turn and 5 starts over.
        const auto& [point, what] = ways[static_cast<std::size_t>(attempts[classOf(*top)]++) % ways.size()];
        if (std::getenv("EXPLORER_TRACE") != nullptr) {
            const engine::Node* overlay = LoadTouchDevour::getInstace()->getOverlay();
            std::fprintf(stderr, "explorer: probe tap %d: %s %p %s at %s; lock %d (touches down %zu), overlay %s, windows %zu, scene %s\n", tap,
                         classOf(*top).c_str(), static_cast<const void*>(top), what.c_str(), at(point).c_str(), ScaleFactor::getInstance()->touchLock,
                         engine::platform::getActiveTouchIds().size(),
                         overlay != nullptr && overlay->getParent() != nullptr ? "up" : "none",
                         WindowManager::getInstance()->getWindows().size(),
                         running()->getChildren().empty() ? "empty" : classOf(*running()->getChildren().front()).c_str());
        }
        // Written before the tap, while top is sure to be there to be named.
        tried += (tried.empty() ? "" : ", ") + classOf(*top) + " " + what + " " + at(point);
        // Down and up without a frame between them; the frames that show the effect are those at
        // the start of the next round, or those after the loop.
        const int id = touches.down(point);
        if (touches.isDown(id)) touches.up(id);
    }
    // The last tap has had no frames yet, so the window gets the same time to close as after the
    // earlier ones.
    if (Failure f = stepFrames(kSettleFrames)) return f;
    if (!isOpen(window)) {
        said = probed + " closed: " + tried;
        return {};
    }
    // textsOf() may read the window here, since isOpen() has just found it.
    return {Broken::NoWayOut, probed + " (" + textsOf(window) + ") is still open after " + std::to_string(tap) + " taps (" +
                                  std::to_string(own) + " on it): " + tried};
}

// Carries out one step and puts into said what its raw numbers turned out to mean on the present
// screen. The same step can therefore hit something else when the steps before it change, which
// matters for shrink().
Failure ExplorerEnv::runStep(const Step& step, std::string& said) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // One number makes two choices: its remainder by 5 says which list to pick from, the rest says
    // which entry. With 10 points, 123 leaves 3, so it picks from all of them; 123 / 5 = 24 and 24
    // % 10 = 4, so the fifth is taken and said begins with "5/10 of all".
    const auto reported = [&](uint32_t pick) -> engine::Vec2 {
        std::vector<ReportPoint> points = reportPoints(running());
        if (points.empty()) {
            said = "no point reported; a random one";
            // The same number gives both coordinates, scaled to the window: on 1024 x 768, 5000
            // becomes x = 904 (5000 % 1024) and y = 4 (5000 / 1024).
            return engine::Vec2(float(pick % 1024) * win.width / 1024, float((pick / 1024) % 768) * win.height / 768);
        }
        // While a window is open, most picks go to what its panel shows, as a player's would.
        std::string among = "of all";
        // Remainders 0, 1 and 2 mean the panel, three picks in five. If no point lies in the
        // panel, the full list stays in use.
        if (const BaseWindow* top = topWindow(); top != nullptr && pick % 5 < 3) {
            const engine::Rect panel = panelOf(top);
            std::vector<ReportPoint> inside;
            for (const ReportPoint& p : points) {
                if (panel.containsPoint(engine::Vec2(p.x, p.y))) inside.push_back(p);
            }
            if (!inside.empty()) {
                points.swap(inside);
                among = "in " + classOf(*top);
            }
        }
        // Drops the part that chose the list, so it does not also steer which entry is taken.
        pick /= 5;
        const ReportPoint& p = points[pick % points.size()];
        said = std::to_string(pick % points.size() + 1) + "/" + std::to_string(points.size()) + " " + among + " \"" + p.line + "\"";
        return engine::Vec2(p.x, p.y);
    };
    switch (step.kind) {
        case StepKind::TapButton: {
            const engine::Vec2 p = reported(step.a);
            return touchAt(p, 0, said);
        }
        case StepKind::TapPoint: {
            // "tap:5120:3000" lands on (512, 300).
            const engine::Vec2 p(float(step.a) / 10.f, float(step.b) / 10.f);
            said = at(p);
            return touchAt(p, 0, said);
        }
        case StepKind::TapOutside: {
            BaseWindow* top = topWindow();
            const std::vector<engine::Vec2> outside = top != nullptr ? outsidePoints(top) : std::vector<engine::Vec2>{};
            // Without a window, or with a panel that fills the grid, the point comes from the
            // number itself.
            const engine::Vec2 p = outside.empty() ? engine::Vec2(float(step.a % 1024), float((step.a / 1024) % 768))
                                                   : outside[step.a % outside.size()];
            said = (top != nullptr ? "outside " + classOf(*top) + " " : std::string("no window; ")) + at(p);
            return touchAt(p, 0, said);
        }
        case StepKind::HoldRelease: {
            const engine::Vec2 p = reported(step.a);
            // Put together before the touch, since touchAt() quotes said in its failure.
            said = "held " + std::to_string(step.b) + " frames: " + said;
            return touchAt(p, static_cast<int>(step.b), said);
        }
        case StepKind::HoldPause: {
            const engine::Vec2 p = reported(step.a);
            said = "pressed " + std::to_string(step.b) + " frames, then paused: " + said;
            const int id = touches.down(p);
            // The touch goes on whatever the frames bring: a step never leaves a finger down.
            const Failure broken = stepFrames(static_cast<int>(step.b));
            // Going to the background cancels the touch; the harness forgets it too.
            engine::platform::onPause();
            engine::platform::onResume();
            if (touches.isDown(id)) touches.cancel(id);
            if (broken) return broken;
            return frame();
        }
        case StepKind::Frames: return stepFrames(static_cast<int>(step.a));
        case StepKind::PauseResume:
            engine::platform::onPause();
            // The clock moves between pause and resume, so the game wakes up to find the time gone
            // without having run a frame in it.
            frames().clock().advance(step.a);
            engine::platform::onResume();
            return frame();
        // Only arranges what happens to the next answer. No frame runs here, so the effect shows
        // during a later step.
        case StepKind::HoldAnswer: _gate->holdNextAnswer(); return {};
        case StepKind::ReleaseAnswers:
            // Counted before the release. withoutIdle() looks for exactly "0 held", so the wording
            // is shared between the two.
            said = std::to_string(_gate->held()) + " held";
            _gate->releaseHeld();
            return {};
        case StepKind::RepeatAnswer: _gate->repeatNextAnswer(); return {};
        case StepKind::DropConnection: _gate->dropConnection(); return {};
        case StepKind::CloseProbe: return closeProbe(said);
        case StepKind::Type: {
            engine::EditBox* box = engine::EditBox::editingBox();
            if (box == nullptr) {
                // This text, like "no window open" in closeProbe(), is compared word for word by
                // withoutIdle().
                said = "no box is being edited";
                return {};
            }
            // 7 picks entry 7 % 5 = 2. The note below keeps only the first 20 characters, so the
            // long line does not flood the report.
            const std::string& text = kTyped[step.a % kTyped.size()];
            said = "\"" + text.substr(0, 20) + "\" in a box of " + ownerOf(box);
            box->typeText(text);
            box->endEditing();
            return frame();
        }
    }
    return {};
}

WalkResult ExplorerEnv::walk(Start start, const std::vector<Step>& steps, const std::vector<std::string>& goOn) {
    WalkResult result;
    // Set even before the first step, so a hang during the login still prints which start was
    // used.
    setTrail(start, {});
    // Without a start there is nothing to report but why: started stays as it was, and frames and
    // seen are not filled in.
    if (!startAt(start, result.why)) return result;
    result.started = true;
    const bool tracing = std::getenv("EXPLORER_TRACE") != nullptr;
    std::size_t received = server->game().received().size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string said;
        // Includes the step about to run, so a hang or a crash within it can be replayed.
        setTrail(start, std::vector<Step>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(i + 1)));
        const BaseWindow* top = topWindow();
        const std::string texts = top != nullptr ? textsOf(top) : std::string();
        // Tells the waits which step is under way and what was on top before it, so a wait
        // reported later can name where it began.
        _waits.setContext("step " + std::to_string(i + 1) + " (" + toText(steps[i]) + ", " +
                          (top != nullptr ? classOf(*top) + (texts.empty() ? "" : " " + texts) + " on top" : std::string("no window open")) + ")");
        Failure f = runStep(steps[i], said);
        if (!f) {
            // Steps such as hold-answer run no frame, so the balances are looked at once more
            // here.
            const Balances now = Balances::ofPlayer();
            if (const auto negative = now.negative()) f = {Broken::NegativeBalance, *negative + " after the step"};
        }
        // One entry for every step run, the failing one included: describe() and withoutIdle()
        // match steps and notes by index.
        result.trail.push_back(said);
        if (tracing) {
            // What the game sent the game server during the step (the heartbeats left out).
            const auto all = server->game().received();
            std::string sent;
            for (std::size_t r = received; r < all.size(); ++r) {
                if (all[r].id != engine::test::FakeServer::kHeartbeatRequest) sent += " " + std::to_string(all[r].id);
            }
            received = all.size();
            std::fprintf(stderr, "explorer: step %zu %s %s%s%s\n", i + 1, toText(steps[i]).c_str(), said.c_str(),
                         sent.empty() ? "" : "; sent", sent.c_str());
        }
        const std::string line = std::string(name(f.what)) + ": " + f.detail;
        // goOn holds pieces of text looked for in "name: detail". A match is counted and the walk
        // continues, so a known break does not hide what comes after it.
        if (f && std::any_of(goOn.begin(), goOn.end(), [&](const std::string& g) { return line.find(g) != std::string::npos; })) {
            std::fprintf(stderr, "explorer: walked past at step %zu: %s\n", i + 1, line.c_str());
            ++result.noted;
            continue;
        }
        if (f) {
            result.failure = f;
            // Counted from 0, while the printed step numbers start at 1.
            result.failedAt = static_cast<int>(i);
            break;
        }
    }
    result.frames = _frames;
    result.seen = _seen;
    return result;
}

// Lists at most upTo steps. One that was never run has no note and is printed without the arrow.
std::string describe(const std::vector<Step>& steps, const WalkResult& result, int upTo) {
    std::string out;
    for (int i = 0; i < upTo && i < static_cast<int>(steps.size()); ++i) {
        out += "  " + std::to_string(i + 1) + " " + toText(steps[static_cast<std::size_t>(i)]);
        if (i < static_cast<int>(result.trail.size()) && !result.trail[static_cast<std::size_t>(i)].empty())
            out += "  -> " + result.trail[static_cast<std::size_t>(i)];
        out += "\n";
    }
    return out;
}

// --- shrinking ---------------------------------------------------------------------------------

namespace {

}  // namespace

// Runs every list in a process of its own, so a crash or a hang ends only that replay. They are
// all started before the first is waited for, so the caller decides by the length of lists how
// many run at once. Results come back in the order of lists; {None, -1} stands for a replay that
// reported nothing.
std::vector<std::pair<Broken, int>> replayApart(Start start, const std::vector<std::vector<Step>>& lists) {
    std::vector<std::pair<Broken, int>> found(lists.size(), {Broken::None, -1});
    std::vector<std::string> files;
    std::vector<pid_t> children;
    for (const std::vector<Step>& steps : lists) {
        char pattern[] = "/tmp/explorer-replay-XXXXXX";
        const int fd = mkstemp(pattern);
        // files and children get an entry even when there is no file, because the second loop uses
        // one index for them, lists and found.
        files.emplace_back(fd >= 0 ? pattern : "");
        if (fd < 0) {
            children.push_back(-1);
            continue;
        }
        // Path and text are made ready before the fork: the watchdog thread may be running, and in
        // the child of a process with several threads, allocating memory could block for good.
        const std::string self = selfPath();
        const std::string text = toText(steps);
        const pid_t child = fork();
        if (child == 0) {
            // Both streams go to the one file, as the result line may come on stderr, where the
            // watchdog writes it.
            dup2(fd, 1);
            dup2(fd, 2);
            execl(self.c_str(), self.c_str(), "--start", name(start), "--replay", text.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without flushing output buffers copied
            // from the parent. The parent sees an ordinary exit, so the list counts as not broken.
            _exit(127);
        }
        close(fd);
        children.push_back(child);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        int status = 0;
        // The test for a real child matters: waitpid with -1 would wait for whichever child ends
        // and take the status of another replay.
        if (children[i] > 0 && waitpid(children[i], &status, 0) == children[i] && WIFSIGNALED(status)) {
            found[i] = {Broken::Crash, -1};  // unless it said more before it ended
        }
        if (files[i].empty()) continue;
        std::ifstream in(files[i]);
        for (std::string line; std::getline(in, line);) {
            const std::string tag = "explorer: result ";
            // Other output is passed over. If several result lines appear the last one counts, and
            // it replaces the Crash noted above: "frame-stuck -1" gives that kind and no step.
            if (line.rfind(tag, 0) != 0) continue;
            std::istringstream fields(line.substr(tag.size()));
            std::string kind;
            int at = -1;
            fields >> kind >> at;
            found[i] = {brokenFromName(kind), at};
        }
        std::remove(files[i].c_str());
    }
    return found;
}

namespace {

// Replays at once (each its own process); from EXPLORER_SHRINK_JOBS, 4 by default.
std::size_t shrinkJobs() {
    // Text that is not a number reads as 0 and becomes 1; 100 becomes 32.
    const char* v = std::getenv("EXPLORER_SHRINK_JOBS");
    const int n = v != nullptr ? std::atoi(v) : 4;
    return static_cast<std::size_t>(std::clamp(n, 1, 32));
}

}  // namespace

// Leaves out the steps that found nothing to act on. Steps beyond the trail were not run and are
// kept. Nothing is replayed here, so whether the shorter list still breaks is for a replay to
// show.
std::vector<Step> withoutIdle(const std::vector<Step>& steps, const WalkResult& result) {
    static const char* const kIdle[] = {"no window open", "no box is being edited", "0 held"};
    std::vector<Step> kept;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string& said = i < result.trail.size() ? result.trail[i] : std::string();
        if (std::none_of(std::begin(kIdle), std::end(kIdle), [&](const char* idle) { return said == idle; }))
            kept.push_back(steps[i]);
    }
    return kept;
}

// Shortens a list that breaks with kind, in three stages: the caller's own suggestion, the short
// tails, then dropping chunks. budget counts single replays, not rounds, and spending it ends the
// search with the best list so far. A list is taken over only after a replay broke with the same
// kind, so without any success the original comes back.
std::vector<Step> shrink(Start start, std::vector<Step> steps, Broken kind, int budget,
                         const std::vector<Step>& tryFirst) {
    // A candidate that breaks the same invariant is kept, cut after the step that broke it.
    const auto take = [&](std::vector<Step> candidate, int at) {
        // at counts from 0: a break at 4 in a list of 9 keeps the first five steps. A crash or a
        // hang gives -1, and the list stays whole.
        if (at >= 0 && at + 1 < static_cast<int>(candidate.size())) candidate.resize(static_cast<std::size_t>(at + 1));
        std::fprintf(stderr, "explorer: shrunk to %zu steps\n", candidate.size());
        steps = std::move(candidate);
    };
    // Costs one replay, and only when the suggestion is really shorter than the list.
    if (budget > 0 && !tryFirst.empty() && tryFirst.size() < steps.size()) {
        --budget;
        const auto [broke, at] = replayApart(start, {tryFirst}).front();
        if (broke == kind) take(tryFirst, at);
    }
    // What breaks often needs only the last few steps: the shortest tail that still breaks goes first.
    if (budget > 0 && steps.size() >= 4) {
        std::vector<std::vector<Step>> tails;
        // Lengths double and stay below the full list: 20 steps give tails of 2, 4, 8 and 16.
        // There are never more tails than replays left, so the subtraction further down cannot go
        // below zero.
        for (std::size_t k = 2; k < steps.size() && tails.size() < static_cast<std::size_t>(budget); k *= 2) {
            tails.emplace_back(steps.end() - static_cast<std::ptrdiff_t>(k), steps.end());
        }
        for (std::size_t first = 0; first < tails.size() && budget > 0; first += shrinkJobs()) {
            const std::size_t count = std::min(shrinkJobs(), tails.size() - first);
            const std::vector<std::vector<Step>> batch(tails.begin() + static_cast<std::ptrdiff_t>(first),
                                                       tails.begin() + static_cast<std::ptrdiff_t>(first + count));
            budget -= static_cast<int>(count);
            const auto results = replayApart(start, batch);
            // The tails stand in order of length, so the first hit is the shortest. The rest of
            // its batch has been paid for anyway.
            const auto hit = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.first == kind; });
            if (hit != results.end()) {
                take(batch[static_cast<std::size_t>(hit - results.begin())], hit->second);
                break;
            }
        }
    }
    // Delta debugging: drop ever smaller chunks while the walk still breaks the same invariant;
    // the candidates of a round are replayed a few at a time, and the first that breaks wins.
    std::size_t chunks = 2;
    while (budget > 0 && steps.size() >= 2) {
        // Rounded up, so no steps are left over: 10 steps in 3 chunks give a size of 4, and the
        // candidates lack steps 1-4, 5-8 or 9-10.
        const std::size_t size = (steps.size() + chunks - 1) / chunks;
        std::vector<std::vector<Step>> candidates;
        for (std::size_t from = 0; from < steps.size(); from += size) {
            std::vector<Step> c(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(from));
            // The last chunk may be shorter than size, so its end is held to the end of the list.
            c.insert(c.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(from + size, steps.size())), steps.end());
            if (!c.empty()) candidates.push_back(std::move(c));
        }
        bool smaller = false;
        for (std::size_t first = 0; first < candidates.size() && budget > 0 && !smaller;) {
            // Limited by the budget too, so the last batch shrinks instead of overdrawing it.
            const std::size_t count = std::min({shrinkJobs(), candidates.size() - first, static_cast<std::size_t>(budget)});
            const std::vector<std::vector<Step>> batch(candidates.begin() + static_cast<std::ptrdiff_t>(first),
                                                       candidates.begin() + static_cast<std::ptrdiff_t>(first + count));
            budget -= static_cast<int>(count);
            const auto results = replayApart(start, batch);
            for (std::size_t i = 0; i < results.size() && !smaller; ++i) {
                // A break of another kind is not accepted: the shortened list would then show a
                // different problem from the one being chased.
                if (results[i].first != kind) continue;
                // Changes steps, while the remaining candidates still come from the old list;
                // smaller therefore ends both loops and a new round begins.
                take(batch[i], results[i].second);
                smaller = true;
            }
            first += count;
        }
        if (smaller) {
            // One chunk is gone, so one fewer keeps the size about the same: 8 steps in 4 chunks
            // have size 2, and the 6 that remain in 3 chunks do too.
            chunks = std::max<std::size_t>(chunks - 1, 2);
            continue;
        }
        // With a chunk for every step, single steps have been tried and finer cuts do not exist.
        if (chunks >= steps.size()) break;
        // Without a success the chunks get smaller: for 10 steps their number goes 2, 4, 8, 10.
        chunks = std::min(chunks * 2, steps.size());
    }
    return steps;
}

}  // namespace explorer
