// Reading and preparing the guide machines in tests: the steps they were moved past.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine::test::guide {

/** Back to index 0: a stop where the machine has one, else a rebuild (which executes nothing). */
template <class Machine>
void rewind(Machine& machine) {
    if constexpr (requires { machine.stopScript(); }) {
        machine.stopScript();
    } else {
        machine.initNoveiceVector();
    }
}

/** A step id no window reports and no table lists: a script parked on it waits for good. */
inline constexpr int kParkedStep = 999999;

/** The steps of `script` before `index`. */
inline std::vector<int> passedSteps(const std::vector<int>& script, std::size_t index) {
    return {script.begin(), script.begin() + static_cast<std::ptrdiff_t>(std::min(index, script.size()))};
}
/** The steps a machine has moved past so far: its script up to its index. */
template <class Machine>
std::vector<int> passedSteps(const Machine& machine) {
    return passedSteps(machine.getScriptVector(), machine.getScriptIndex());
}

/** Puts `steps` in place, then the parked step, so every report of them stays readable with
 *  passedSteps. The machine is rewound to index 0 first. */
template <class Machine>
void awaitSteps(Machine& machine, std::vector<int> steps) {
    steps.push_back(kParkedStep);
    rewind(machine);
    machine.setScriptVector(std::move(steps));
}

/** Puts `steps` between two parked steps: no report moves the machine, so whether a jump
 *  (setScriptIndex) made one of them current shows in getScriptValue. Rewound as above. */
template <class Machine>
void holdSteps(Machine& machine, const std::vector<int>& steps) {
    std::vector<int> script{kParkedStep};
    script.reserve(steps.size() + 2);
    for (int step : steps) script.push_back(step);
    script.push_back(kParkedStep);
    rewind(machine);
    machine.setScriptVector(std::move(script));
}

}  // namespace engine::test::guide
