// Scheduler: timers, per-frame updates, system steps, time scale, pausing and the main-thread queue.
#pragma once

#include "engine/base/RecordPool.h"
#include "engine/base/Ref.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/**
 * One scheduler pass per frame (update): first the system steps in ascending order, then
 * per-frame updates by ascending priority (ties in registration order), then timers in
 * creation order. Timer rules:
 *  - interval i >= 0 (0 = every pass), repeat r, delay d >= 0; with r != REPEAT_FOREVER the
 *    timer fires r + 1 times and removes itself;
 *  - the first firing comes when the accumulated time reaches d (d > 0) or i (d = 0), later
 *    ones every i; at most one firing per pass; missed firings are dropped;
 *  - the callback receives the time accumulated since its previous firing (or scheduling);
 *  - a timer counts the scaled dt of passes that start after it was scheduled, so one made
 *    during a pass (by a system step, an update or a timer) joins at the next; the same holds
 *    for updates; a paused target accumulates nothing;
 *  - scheduling a key again on the same target keeps the timer and updates its interval;
 *  - unscheduling works anywhere, also inside the running callback; the timer never fires
 *    again and scheduling the key afterwards makes a fresh one.
 * Targets are not retained. A Ref target with the kFlagInactive flag (a node off the running
 * scene) counts as paused. All operations are main-thread only except
 * performFunctionInMainThread. Comparisons of time use a 1 µs tolerance.
 */
class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    static constexpr int PRIORITY_SYSTEM = -2147483647 - 1;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler() override;

    // Selector form, keyed by (target, selector).
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    /**
     * A scheduling target. A Ref-derived pointer is keyed by its Ref base (so any pointer
     * to the same object finds the same timers) and gets the inactive check and the safety
     * net; any other pointer is keyed as it is.
     */
    struct TargetKey {
        const void* key = nullptr;
        Ref* ref = nullptr;
        TargetKey(const void* p) : key(p) {} // NOLINT: implicit by design
        template <class T, std::enable_if_t<std::is_base_of_v<Ref, T>, int> = 0>
        TargetKey(const T* p) // NOLINT: implicit by design
            : key(static_cast<const Ref*>(p)), ref(const_cast<Ref*>(static_cast<const Ref*>(p))) {}
    };

    // Callback form, keyed by (target, key).
    void schedule(Callback callback, TargetKey target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, TargetKey target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, TargetKey target);
    bool isScheduled(const std::string& key, TargetKey target) const;

    /** Removes the target's timers and its update. */
    void unscheduleAllForTarget(TargetKey target);
    /** Removes every timer and update (system steps stay). */
    void unscheduleAll();

    /** One update per target: scheduling again only changes the priority. */
    void scheduleUpdate(TargetKey target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(TargetKey target);
    bool isUpdateScheduled(TargetKey target) const;

    void pauseTarget(TargetKey target);
    void resumeTarget(TargetKey target);
    /** True after pauseTarget or a paused schedule; a Ref's inactive flag is not counted. */
    bool isTargetPaused(TargetKey target) const;
    /** isTargetPaused, or a Ref target flagged inactive: whether its timers would wait now. */
    bool isTargetHeld(TargetKey target) const;

    /** Global; survives scene changes; 0 freezes everything scheduled (never the queue). */
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    /**
     * Adds a step run at the start of every pass with the scaled dt, in ascending `order`
     * (0 actions, 1 timelines, 2 armatures, 3 particles), ties in registration order.
     * Returns a handle for removeSystemStep. System steps survive unscheduleAll and clear().
     */
    int addSystemStep(int order, std::function<void(float)> step);
    void removeSystemStep(int handle);

    /** Runs one pass; `dt` is unscaled (the pass applies the time scale). */
    void update(float dt);
    bool isInPass() const { return _inPass; }

    /**
     * Queues `fn` for the main thread; callable from any thread, FIFO, never run inline.
     * The frame step runs the queue as taken at its start.
     */
    void performFunctionInMainThread(std::function<void()> fn);
    /** Runs the functions queued so far (not those they queue). Returns how many ran. */
    int runMainThreadQueue();
    std::size_t pendingMainThreadFunctions() const;

    /** Drops timers, updates, pause states and the queue, and sets the time scale to 1. */
    void clear();
    /** Drops everything held for the target, its pause state included (its address may be
     *  reused). Returns true when timers or an update were dropped. */
    bool forgetTarget(TargetKey target);

    /** A walk over many targets will soon reach this one: asks the cache for its record
     *  (stage 0), then its first timer and update (stage 1). */
    void prefetchTarget(const Ref* target, int stage) const;

    std::size_t timerCount() const;
    /** The target's live timers in creation order: each callback timer's key, "(selector)"
     *  for a selector timer (for inspection). */
    std::vector<std::string> timerNames(TargetKey target) const;

private:
    struct Timer;
    struct UpdateEntry;
    // Everything held for one target, so that a target's operations never scan all timers.
    struct TargetState {
        const void* key = nullptr;
        bool paused = false;
        Timer* first = nullptr; // live timers in creation order, linked through the timers
        Timer* last = nullptr;
        UpdateEntry* update = nullptr;
    };
    struct SystemStep {
        int handle;
        int order;
        std::function<void(float)> fn;
    };

    void scheduleImpl(Callback callback, SEL_SCHEDULE selector, bool bySelector, const void* target, Ref* ref,
                      float interval, unsigned repeat, float delay, bool paused, const std::string& key);
    uint32_t findState(const void* target, const Ref* ref) const;
    uint32_t stateFor(const void* target, Ref* ref, bool paused);
    Timer* findTimer(const void* target, const Ref* ref, bool bySelector, SEL_SCHEDULE selector,
                     const std::string& key) const;
    void removeTimer(Timer* timer);
    void removeUpdate(UpdateEntry* entry);
    bool heldNow(const void* target, const Ref* ref) const;
    /** heldNow for a live entry, whose record is `state`. */
    bool heldByRecord(const Ref* ref, uint32_t state) const;
    void fireTimer(Timer& timer, double dt);
    void compact(bool force);
    void dropStateIfUnused(uint32_t state);
    /** Whether a Ref target without a record carries this scheduler's pause mark. */
    bool markedPaused(const Ref* ref) const;
    static uint32_t freshPauseMark();

    // A Ref target paused with nothing scheduled (every node leaving the scene) keeps its pause
    // in its scheduler slot instead of a record: no slot index reaches the mark's high bit, and
    // a new mark (clear()) drops every old one at once.
    uint32_t _pauseMark = freshPauseMark();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<SystemStep> _systemSteps;
    RecordPool<TargetState, Ref::kSlotScheduler> _targets;
    std::vector<std::unique_ptr<Timer>> _deadTimerScratch;
    std::vector<std::unique_ptr<UpdateEntry>> _deadUpdateScratch;
    bool _compacting = false;
    std::vector<UpdateEntry*> _updatePass;
    std::vector<int> _stepPass;
    float _timeScale = 1.f;
    bool _inPass = false;
    // Dead entries, and the holes of timers freed at once, wait in the lists until there are
    // as many as live ones, or the pass ends.
    std::size_t _deadTimers = 0;
    std::size_t _deadUpdates = 0;
    // Counts passes; an entry takes part from the pass after the one current when it was made.
    unsigned long long _passSeq = 0;
    unsigned long long _updateSeq = 0;
    int _nextStepHandle = 1;
    int _forgetHandle = 0;

    mutable std::mutex _queueMutex;
    std::deque<std::function<void()>> _queue;
};

} // namespace engine
