// The explorer's invariants: what must hold after every step and frame, whatever window is open.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace explorer {

/** Which invariant broke; a shrunk walk must break the same one. */
enum class Broken {
    None,
    NegativeBalance,        // a resource or an item count below 0
    RepeatedAnswerCredits,  // an answer sent twice changed a balance the second time
    CreditWithoutRequest,   // a touch raised a balance with no request sent since the last touch that did
    TouchLockStuck,         // the global touch lock held with no touch down
    WaitTooOld,             // a wait overlay or a spinner older than its time-out and a second
    NoWayOut,               // the top window outlived a few taps of its ways out
    FrameStuck,             // a frame step did not return (the watchdog ends the process)
    Crash,                  // a sanitizer report or a crash ended the process
};

const char* name(Broken b);
/** The kind back from its name; None for any other text. */
Broken brokenFromName(const std::string& text);

struct Failure {
    Broken what = Broken::None;
    std::string detail;
    explicit operator bool() const { return what != Broken::None; }
};

/** What the player holds: the five resources, every item count and the number of pets. */
struct Balances {
    std::map<std::string, int> values;  // "gems", "item 3300", "pets" ...
    static Balances ofPlayer();
    /** "gems +100, item 3300 +5"; empty when equal. */
    std::string changesFrom(const Balances& before) const;
    /** True when some value grew. */
    bool gainedOn(const Balances& before) const;
    std::optional<std::string> negative() const;
};

/**
 * The ages of the waits on screen (the wait overlay and every spinner shown, by node) and of the
 * touch lock held with no touch down, in seconds of the game's clock. A node is held while it is
 * watched, so that a new wait can never take the address of one gone and inherit its age.
 */
class WaitWatch {
public:
    /** `waitLimit`: the longest a wait may stand; `lockLimit`: the longest the lock may be held alone. */
    WaitWatch(double waitLimit, double lockLimit) : _waitLimit(waitLimit), _lockLimit(lockLimit) {}
    ~WaitWatch() { forget(); }
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;
    /** What the player is doing ("step 12, a tap in ShopLayer ..."): a wait first seen is told with it. */
    void setContext(std::string context) { _context = std::move(context); }
    /** Looks at the running scene now (the overlay every time, the spinners only when asked: the
     *  search is dear); the first failure found, if any. */
    Failure check(engine::Scene* scene, double now, bool lookForSpinners);
    /** Lets every watched node go (before the scene does). */
    void forget();

private:
    struct Wait {
        double since = 0;
        std::string owner;
    };
    /** Keeps `found` (all of one kind) and lets the rest of that kind go; a wait found anew starts now. */
    void track(const std::vector<engine::Node*>& found, bool overlays, double now);

    double _waitLimit;
    double _lockLimit;
    std::map<engine::Node*, Wait> _overlays;  // held
    std::map<engine::Node*, Wait> _spinners;  // held
    std::string _context;
    std::optional<double> _lockAlone;  // since
};

/** The class of the window (or else the layer) a node sits in, for the failure's line. */
std::string ownerOf(const engine::Node* node);
/** The first few texts the labels under the node show, quoted, to tell one dialog from another. */
std::string textsOf(const engine::Node* node);
/** The node's class, demangled. */
std::string classOf(const engine::Node& node);

/** A point the scene report names (" at <x> <y>") and its line. */
struct ReportPoint {
    float x = 0;
    float y = 0;
    std::string line;
};
/** Every point of every line of the running scene's report, in its order. */
std::vector<ReportPoint> reportPoints(engine::Scene* scene);

}  // namespace explorer
