// The explorer's steps: their weights, their text form and its reader.
#include "ExplorerSteps.h"

#include <array>
#include <cstdlib>
#include <sstream>

namespace explorer {

namespace {

// Turns a seed into a list of steps, and a list into text and back, so that a walk can be repeated
// from its seed or its text. One table drives the three directions: drawSteps picks a row by
// weight, toText writes the row's name and as many numbers as it takes, and fromText accepts just
// that shape. Changing a weight changes what an old seed draws, while old texts stay readable as
// long as names and argument counts stay.
struct KindRow {
    StepKind kind;
    const char* name;
    int args;    // how many numbers follow the name
    int weight;  // out of the sum of all weights
};

// Taps on what the screen offers come first; the network faults are rarer, as on a real phone.
constexpr std::array<KindRow, 13> kKinds = {{
    {StepKind::TapButton, "button", 1, 40},
    {StepKind::TapPoint, "tap", 2, 8},
    {StepKind::TapOutside, "outside", 1, 7},
    {StepKind::HoldRelease, "hold", 2, 5},
    {StepKind::Frames, "frames", 1, 18},
    {StepKind::PauseResume, "pause", 1, 3},
    {StepKind::HoldAnswer, "hold-answer", 0, 5},
    {StepKind::ReleaseAnswers, "release-answers", 0, 5},
    {StepKind::RepeatAnswer, "repeat-answer", 0, 5},
    {StepKind::DropConnection, "drop", 0, 1},
    {StepKind::CloseProbe, "probe", 0, 3},
    {StepKind::Type, "type", 1, 3},
    {StepKind::HoldPause, "hold-pause", 2, 2},
}};
// Checks the number of rows only: their order has to follow StepKind too, since row() uses the
// kind as an index.
static_assert(kKinds.size() == static_cast<size_t>(StepKind::HoldPause) + 1, "one row per step kind");

// Seconds in the background: mostly short, now and then past the restart after a long absence.
constexpr std::array<uint32_t, 8> kAbsences = {0, 0, 1, 3, 10, 30, 60, 200};

const KindRow& row(StepKind kind) { return kKinds[static_cast<size_t>(kind)]; }

}  // namespace

uint64_t Rng::next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The weights add up to 105, so pick runs from 0 to 104. A pick of 50 passes button (50 - 40 = 10)
// and tap (10 - 8 = 2) and lands on outside, as 2 < 7. The number and order of draws are part of
// what a seed means: one more draw for a kind shifts the steps after it.
std::vector<Step> drawSteps(uint64_t seed, int count) {
    Rng rng(seed);
    int total = 0;
    for (const KindRow& k : kKinds) total += k.weight;
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        int pick = static_cast<int>(rng.below(static_cast<uint32_t>(total)));
        StepKind kind = StepKind::Frames;
        for (const KindRow& k : kKinds) {
            if (pick < k.weight) {
                kind = k.kind;
                break;
            }
            pick -= k.weight;
        }
        Step s{kind, 0, 0};
        switch (kind) {
            case StepKind::TapButton:
            case StepKind::TapOutside:
            case StepKind::Type: s.a = static_cast<uint32_t>(rng.next()); break;
            case StepKind::TapPoint:
                s.a = rng.below(10240);  // tenths of a point over the 1024 x 768 window
                s.b = rng.below(7680);
                break;
            case StepKind::HoldRelease:
                s.a = static_cast<uint32_t>(rng.next());
                // Between 5 and 60 frames, never 0, which touchAt would treat as a plain tap.
                s.b = 5 + rng.below(56);
                break;
            case StepKind::HoldPause:
                s.a = static_cast<uint32_t>(rng.next());
                s.b = rng.below(20);
                break;
            case StepKind::Frames: s.a = rng.below(121); break;
            // 0 stands twice among the eight, so about a quarter of the pauses take no time.
            case StepKind::PauseResume: s.a = kAbsences[rng.below(kAbsences.size())]; break;
            default: break;
        }
        steps.push_back(s);
    }
    return steps;
}

std::string toText(const Step& step) {
    const KindRow& k = row(step.kind);
    std::string out = k.name;
    if (k.args >= 1) out += ":" + std::to_string(step.a);
    if (k.args >= 2) out += ":" + std::to_string(step.b);
    return out;
}

std::string toText(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& s : steps) out += (out.empty() ? "" : " ") + toText(s);
    return out;
}

std::optional<std::vector<Step>> fromText(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        std::vector<std::string> parts;
        std::istringstream fields(token);
        for (std::string f; std::getline(fields, f, ':');) parts.push_back(f);
        const KindRow* found = nullptr;
        for (const KindRow& k : kKinds) {
            if (!parts.empty() && parts[0] == k.name) found = &k;
        }
        // "tap:5" fails here with two parts where three are needed. One bad token rejects the
        // whole list, while an empty text is a valid empty list.
        if (found == nullptr || static_cast<int>(parts.size()) != found->args + 1) return std::nullopt;
        Step s{found->kind, 0, 0};
        uint32_t* args[2] = {&s.a, &s.b};
        for (int i = 0; i < found->args; ++i) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(parts[i + 1].c_str(), &end, 10);
            // strtoul reads an empty field as 0 and stops quietly at a letter, hence the checks of
            // the field and of where reading ended. The range is checked before the cast below
            // could cut the value to 32 bits.
            if (parts[i + 1].empty() || end == nullptr || *end != '\0' || v > 0xFFFFFFFFul) return std::nullopt;
            *args[i] = static_cast<uint32_t>(v);
        }
        steps.push_back(s);
    }
    return steps;
}

}  // namespace explorer
