// Action bases: the shared action state, timed (interval) actions and instant actions.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/**
 * An action changes its target node over time. Actions are run through Node::runAction,
 * which hands them to the ActionManager; they are not stepped by anyone else. Main thread only.
 *
 * Life of an action: startWithTarget (at its first step, so start values are the node's state
 * then), step(dt) once per scheduler pass, stop() when it ends, is stopped, or its node is
 * cleaned up. A stopped action is never stepped again. Running the action again restarts it.
 */
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /** Captures start values from the target's current state and resets progress. */
    virtual void startWithTarget(Node* target);
    /** Ends the action now; restores what the action promises to restore (Blink's visibility).
     *  Calling it again, or on an action that never started, does nothing more. */
    virtual void stop();
    /** Moves the action on by dt seconds (scaled frame time). */
    virtual void step(float dt) = 0;
    /** Applies progress t in [0, 1]; the default does nothing. */
    virtual void update(float t);
    /** True once the action has reached its end. */
    virtual bool isDone() const;
    /** Seconds of the last step beyond the action's end; a Sequence or Repeat hands them on. */
    virtual double getOvershoot() const { return 0.0; }

    /** The node of the current run; null before the first start. Not retained by the action. */
    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    bool isStarted() const { return _started; }
    bool isStopped() const { return _stopped; }

protected:
    Action() = default;

    /** True when a composite must not go on within this step: the action was stopped, or
     *  its node left the running scene or was paused by one of the parts. */
    bool shouldHalt() const;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    bool _started = false;
    bool _stopped = false;

private:
    friend class ActionManager;
    void* _managerEntry = nullptr; // the action manager's entry while it runs
};

/** An action with a duration in seconds (0 for instant ones). */
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    /** Negative durations become 0. */
    void setDuration(float duration) { _duration = duration > 0.f ? duration : 0.f; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0.f;
};

/** Time comparisons of actions use this tolerance, so N steps of d/N end d at step N. */
inline constexpr double kActionTimeEpsilon = 1e-6;

/**
 * A timed action: each step adds dt to the elapsed time and applies progress
 * t = min(1, elapsed / duration); a zero duration ends at its first step, and the last step
 * applies t = 1 exactly.
 */
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getOvershoot() const override;
    double getElapsed() const { return _elapsed; }

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);
    /** Progress for the elapsed time so far. */
    float progress() const;

    double _elapsed = 0.0;
};

/** An action without duration: its first step applies it once and ends it, handing the whole
 *  dt of that step on to what follows. */
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _fired; }
    double getOvershoot() const override { return _fired ? _given : 0.0; }

protected:
    ActionInstant() = default;

    bool _fired = false;
    double _given = 0.0;
};

} // namespace engine
