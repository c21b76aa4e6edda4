// PercentAction: a self-scheduling timer that reports each frame how far a run has got, pause-aware.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {
class Scheduler;
}

/**
 * Once started, reports every frame the fraction of its duration that has run (0 to 1), or
 * its complement with `decline`, to `callback`; after the end it keeps reporting 1 (0 with
 * decline) until stopped. The first report of a run is exactly 0 (1), whatever the frame
 * time. While paused the run time does not grow. Not an engine action: it schedules itself
 * on the director's scheduler, which it retains. Main thread only.
 */
class PercentAction : public engine::Ref {
public:
    /** A new timer, not started. The caller owns one reference and releases it when done. */
    static PercentAction* create(float duration, bool decline);

    ~PercentAction() override;

    /** Sets the run up (a duration of 0 becomes the float epsilon); true. Does not schedule. */
    bool initWithDuration(float duration, float toValue, bool decline);
    /** Stops, sets up a new run of the same duration and schedules the per-frame step. */
    void start();
    /** The same with a new duration. */
    void start(float duration);
    /** Removes the per-frame step. */
    void stop();
    void pause() { _running = false; }
    void resume() { _running = true; }
    bool isRunning() const { return _running; }
    /** Reports from + (to - from) x fraction (its complement with decline) to the callback. */
    void update(float fraction);

    /** Told the reported value every step; may be empty. */
    std::function<void(float)> callback;

private:
    PercentAction() = default;
    void stepMask(float dt);

    engine::Scheduler* _scheduler = nullptr;
    float _duration = 0.f;
    float _elapsed = 0.f;
    bool _firstTick = true;
    float _toValue = 1.f;
    float _fromValue = 0.f;
    bool _running = true;
    bool _decline = false;
};
