// The explorer's steps: what a hurried player and a bad network do, drawn from a seed, written as text and read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace explorer {

/** A small, fixed generator (splitmix64): the same seed gives the same walk on every library. */
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}
    uint64_t next();
    /** 0 .. n-1 (0 when n is 0). */
    uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(next() % n); }

private:
    uint64_t _state;
};

enum class StepKind {
    TapButton,     // a point the scene report lists; `a` picks it
    TapPoint,      // the world point (a / 10, b / 10)
    TapOutside,    // a point outside the top window's panel; `a` picks it
    HoldRelease,   // a reported point (`a` picks it) held for `b` frames
    Frames,        // `a` frames
    PauseResume,   // the app in the background for `a` seconds of the clock
    HoldAnswer,    // the game server's next answer is held back
    ReleaseAnswers,// the held answers go out
    RepeatAnswer,  // the game server's next answer goes out twice
    DropConnection,// the game server closes the connection
    CloseProbe,    // the top window is closed, with a few taps of its own ways out
    Type,          // text (`a` picks it) typed into the box being edited, whose editing then ends
    HoldPause,     // a reported point (`a` picks it) pressed, `b` frames, then the app paused (the touch cancelled) and resumed
};

struct Step {
    StepKind kind = StepKind::Frames;
    uint32_t a = 0;
    uint32_t b = 0;
};

/** `count` steps drawn from the seed. The arguments are raw draws: what they pick is decided when the step runs. */
std::vector<Step> drawSteps(uint64_t seed, int count);

/** "button:123", "tap:5120:3000", "frames:40", "drop" ...; the list space-separated. */
std::string toText(const Step& step);
std::string toText(const std::vector<Step>& steps);
/** The list back from its text; nullopt when a token is not a step. */
std::optional<std::vector<Step>> fromText(const std::string& text);

}  // namespace explorer
