// StepScript: the list of step ids and the current position shared by the three guide machines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/**
 * A guide script: step ids and the index of the current step. A step is current while the
 * index is inside the list; past the end no step is current. Main thread only.
 */
struct StepScript {
    std::uint32_t index = 0;
    std::vector<int> steps;

    bool hasCurrent() const { return index < steps.size(); }
    /** The current step id, 0 when none is current. */
    int current() const { return hasCurrent() ? steps[index] : 0; }
    /** Moves past the current step when it is `id`; true when it moved. */
    bool advanceIf(int id) {
        if (!hasCurrent() || steps[index] != id) return false;
        ++index;
        return true;
    }
    /** The report of a tutorial or feature-guide step: past the current one, the hand goes
     *  and `execute` runs the next. True when it moved. */
    template <class Execute>
    bool reportAndRun(int id, Execute&& execute);
    /** Makes every position holding `id` current in turn and runs `execute` there. */
    template <class Execute>
    void jumpTo(int id, Execute&& execute) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] != id) continue;
            index = static_cast<std::uint32_t>(i);
            execute();
        }
    }
};

/** One step's cue: its notification name, whether it carries a boxed int, and that int. */
struct StepCue {
    const char* name = nullptr;
    bool hasArg = false;
    int arg = 0;
    /** The hand keeps pointing but leaves the rest of the screen usable. */
    bool free = false;
};

/** Steps and their cues; a step listed twice posts both cues, in order. */
using StepTable = std::vector<std::pair<int, StepCue>>;

namespace step_cues {
void dismissHand();
}  // namespace step_cues

template <class Execute>
bool StepScript::reportAndRun(int id, Execute&& execute) {
    if (!advanceIf(id)) return false;
    step_cues::dismissHand();
    execute();
    return true;
}

namespace step_cues {
/** Posts `name` on the notification centre, boxed `arg` when `hasArg`. */
void post(const std::string& name, bool hasArg = false, int arg = 0);
inline void post(const std::string& name, int arg) { post(name, true, arg); }
/** Posts the cue; a free one then takes the hand's shield and mask away. */
void post(const StepCue& cue);
/** Posts every cue `table` lists for `id`; nothing for an id it does not list. */
void postFor(const StepTable& table, int id);
void dismissHand();
/** Takes the hand's touch shield and spotlight mask away; the hand keeps pointing. */
void removeShieldAndMask();
}  // namespace step_cues
