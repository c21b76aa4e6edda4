// AnimationManager: the named timeline sequences of a scene file's root, stepped as scheduler system step 1.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

/**
 * Plays one sequence at a time on behalf of a root node, which holds the manager as its user
 * object (the manager does not retain the root). Main thread only.
 *
 * Time: every scheduler pass (system step 1, after actions) adds the scaled dt to the running
 * sequence while the root is running, not paused and the manager is not paused. A sequence
 * started now takes its first step in the next pass, so an event at time 0 never fires inside
 * a run call. Each step fires, in time order, the events whose time has come; at the duration
 * the rest fire, the running name is cleared, the last completed name set and the completion
 * callback told; then, unless that callback started another sequence, `next` starts (no time
 * carried over). The root's clean-up, or its destruction, cancels the running sequence
 * without telling completion. The manager and its root are retained while callbacks run.
 */
class AnimationManager : public Ref {
public:
    struct Event {
        float time = 0.f;
        std::string name;
        /** Also called with the root when set (events aimed at the owner). */
        std::function<void(Node*)> callback;
    };
    struct Sequence {
        std::string name;
        float duration = 0.f;
        /** Started after this one completes; "" for none. */
        std::string next;
        /** Any order; the manager sorts them by time (stable). */
        std::vector<Event> events;
    };
    using CompletedCallback = std::function<void(Node* root, const std::string& name)>;
    using FrameEventCallback = std::function<void(Node* root, const std::string& event)>;

    /** Count 1, not autoreleased; `root` may be null (set it later). */
    explicit AnimationManager(std::vector<Sequence> sequences, Node* root = nullptr);
    ~AnimationManager() override;

    void setRootNode(Node* root);
    Node* getRootNode() const { return _root; }

    /** An unknown name or id logs and changes nothing. A new run replaces the running
     *  sequence, whose completion is not told. The tween is ignored. */
    void runAnimationsForSequenceNamed(const std::string& name);
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween);
    /** `id` is the index in the file's `sequences`. */
    void runAnimationsForSequenceIdTweenDuration(int id, float tween);

    /** −1 when absent. */
    int getSequenceId(const std::string& name) const;
    /** 0 when absent. */
    float getSequenceDuration(const std::string& name) const;
    std::vector<std::string> getSequenceNames() const;
    /** "" when none runs. */
    const std::string& getRunningSequenceName() const;
    const std::string& getLastCompletedSequenceName() const;
    /** Seconds into the running sequence (0 when none). */
    float getElapsedTime() const { return _running >= 0 ? static_cast<float>(_elapsed) : 0.f; }

    void setAnimationCompletedCallback(CompletedCallback callback) { _completed = std::move(callback); }
    void setFrameEventCallback(FrameEventCallback callback) { _frameEvent = std::move(callback); }

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    /** Stops the running sequence without telling completion. */
    void stop();

    /** One timeline step (the system step calls it). */
    void step(float dt);

private:
    void start(int index);
    /** Starts the completed sequence's `next`, as runAnimationsForSequenceNamed would. */
    void startNext(const Sequence& completed, size_t index);
    /** Fires due events; returns false when a callback replaced or stopped the run. */
    bool fireEvents(double until, unsigned long long run);
    /** Sets _due from the running sequence and its next event. */
    void noteDue();

    std::vector<Sequence> _sequences;
    Node* _root = nullptr;
    int _running = -1;
    double _elapsed = 0.0;
    // The running sequence's next event time or its end, whichever is sooner: a pass that finds
    // its clock short of it reads nothing of the sequence.
    double _due = 0.0;
    size_t _nextEvent = 0;
    unsigned long long _runSerial = 0;
    unsigned long long _startPass = 0;
    bool _paused = false;
    bool _registered = false;
    /** The index of each sequence's `next` (-1 for none or an unknown name): a looping
     *  sequence restarts without a search by name. The sequences never change. */
    std::vector<int> _nextIndex;
    /** An index into the sequences, -1 for none. */
    int _lastCompleted = -1;
    CompletedCallback _completed;
    FrameEventCallback _frameEvent;

    friend class TimelineSystem;
};

} // namespace engine
