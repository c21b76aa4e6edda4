// The per-frame stepping of effect nodes (armatures, particles) as ordered scheduler system steps.
#pragma once

#include <vector>

namespace engine {

class Node;

/** An effect node advanced by its system step. */
class EffectStepped {
public:
    virtual ~EffectStepped() = default;
    /** Called once per pass with the scaled dt while the node runs and is not paused. */
    virtual void stepEffect(float dt) = 0;
};

/**
 * One list per system step order (2 armatures, 3 particles), made on first use. Entries added
 * during a pass take their first step in the next one; removal during a pass is safe. The node
 * is retained across its step, so a step may remove and release it. Main thread only.
 */
class EffectSteps {
public:
    static constexpr int kArmatureOrder = 2;
    static constexpr int kParticleOrder = 3;

    static EffectSteps& forOrder(int order);

    void add(Node* node, EffectStepped* stepped);
    void remove(const EffectStepped* stepped);

private:
    explicit EffectSteps(int order);
    void step(float dt);

    struct Entry {
        Node* node;
        EffectStepped* stepped;
    };
    std::vector<Entry> _entries;
    int _busy = 0;
};

} // namespace engine
