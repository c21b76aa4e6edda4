// The explorer's walk: the game in process against the demo server, driven step by step from a seed, with its invariants after every step.
#pragma once

#include "DemoRunFixture.h"

#include "ExplorerChecks.h"
#include "ExplorerNetwork.h"
#include "ExplorerSteps.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace explorer {

/** Where a walk starts: the demo account's town, or a tutorial account's first scene. */
enum class Start { Town, Fresh, Pets, Academy };
const char* name(Start start);
std::optional<Start> startFromName(const std::string& text);

struct WalkResult {
    Failure failure;
    int failedAt = -1;               // the index of the step that broke it
    std::vector<std::string> trail;  // each step taken, with what it picked
    int frames = 0;
    int noted = 0;  // failures walked past (see walk)
    std::set<std::string> seen;  // the windows that were on top and the scenes' layers, by class
    bool started = false;
    std::string why;  // when not started
};

/**
 * Runs walks on the in-process demo run. The data set's answer time-out is short, so held
 * answers end in the game's own time-outs within a walk; the network gate keeps game time and
 * the servers together.
 */
class ExplorerEnv : public demo_test::DemoRunEnv {
public:
    /** The data set's answer time-out, seconds. */
    static constexpr int kTimeout = 10;
    /** The longest a wait may stand: the longest reply watch (the time-out and 30 s) and a second. */
    static constexpr double kWaitLimit = kTimeout + 30 + 1;
    /** The longest the touch lock may be held with no touch down (a window slides in within a second). */
    static constexpr double kLockLimit = 5;

protected:
    int answerTimeout() const override { return kTimeout; }
    void TearDown() override;

    /** Starts the game and walks the steps; stops at the first broken invariant whose line holds
     *  none of `goOn` (those are printed, and the walk goes on: to look past a fault already known). */
    WalkResult walk(Start start, const std::vector<Step>& steps, const std::vector<std::string>& goOn = {});

private:
    bool startAt(Start start, std::string& why);
    Failure frame();
    Failure stepFrames(int count);
    Failure runStep(const Step& step, std::string& said);
    Failure touchAt(const engine::Vec2& at, int holdFrames, std::string& said);
    Failure closeProbe(std::string& said);
    Failure waitWhileOverlay();

    std::unique_ptr<NetworkGate> _gate;
    WaitWatch _waits{kWaitLimit, kLockLimit};
    double _elapsed = 0;  // seconds of frames stepped
    int _frames = 0;
    std::set<std::string> _seen;
    std::size_t _requestsCredited = 0;  // the requests sent when a touch last gave something
};

/** One line per step: its text, then what it picked. */
std::string describe(const std::vector<Step>& steps, const WalkResult& result, int upTo);

/**
 * Replays the walk in fresh processes of this executable (so nothing of one run reaches the
 * next) and keeps removing steps while the same invariant still breaks; at most `budget` replays.
 * A non-empty `tryFirst` (a shorter list) is replayed first and taken when it breaks the same.
 */
std::vector<Step> shrink(Start start, std::vector<Step> steps, Broken kind, int budget,
                         const std::vector<Step>& tryFirst = {});
/** The steps that did nothing in the walk (a probe with no window, a type with no box, ...): the
 *  shrinking tries without them all first. */
std::vector<Step> withoutIdle(const std::vector<Step>& steps, const WalkResult& result);

/** Replays step lists, each in a child process of this executable, at once; for each the
 *  invariant it broke (None when it kept them all) and at which step (-1 when the process ended). */
std::vector<std::pair<Broken, int>> replayApart(Start start, const std::vector<std::vector<Step>>& lists);

/** The walk so far as its replay line, for what the frame watchdog or a sanitizer prints before the process ends. */
void setTrail(Start start, const std::vector<Step>& taken);
std::string trail();

}  // namespace explorer
