// The scheduler pass (system steps, updates, timers) and the main-thread queue.
#include "engine/scheduler/Scheduler.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Prefetch.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr uint32_t kNoRecord = 0; // a slot naming no record and no pause
}

// Laid out by cache lines (a timer starts on one): a pass reads the first line alone of a
// timer that is held or not due, and a firing the other two too; removing and destroying a
// timer reads the first and the third. A big scene's teardown fetches every timer from memory,
// and every pass each live one, so each line they need not read spares a fetch.
struct alignas(64) Scheduler::Timer {
    ENGINE_POOLED_ALLOCATION
    static void* operator new(std::size_t size, std::align_val_t align) {
        return pool::allocateAligned(size, static_cast<std::size_t>(align));
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        pool::deallocateAligned(block, size, static_cast<std::size_t>(align));
    }
    // First line: the flags, the links and what decides whether the timer fires.
    bool dead = false;
    bool bySelector = false;
    bool useDelay = false;
    uint32_t state = 0; // the target's record
    uint32_t index = 0; // its place in the scheduler's list
    float wait = 0; // the delay while useDelay, else the interval: what elapsed must reach
    Timer* prev = nullptr; // the target's other live timers
    Timer* next = nullptr;
    Ref* ref = nullptr;
    unsigned long long joinPass = 0;
    double elapsed = 0;  // toward the next firing; keeps what the last one left over
    double sinceFired = 0;  // what the next callback receives
    // Second line: the rest of what a firing reads. Interval and delay are given as floats.
    float interval = 0;
    float delay = 0;
    unsigned repeat = REPEAT_FOREVER;
    unsigned executed = 0;
    SEL_SCHEDULE selector = nullptr;
    const void* target = nullptr;
    // Third line: what destruction (and a lookup by key) reads, and a firing of the callback form.
    alignas(64) Callback callback;
    std::string key;
};

struct Scheduler::UpdateEntry {
    ENGINE_POOLED_ALLOCATION
    bool dead = false;
    uint32_t state = 0;
    const void* target = nullptr;
    Ref* ref = nullptr;
    int priority = 0;
    unsigned long long seq = 0;
    unsigned long long joinPass = 0;
    Callback callback;
};

Scheduler::Scheduler() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Timer, sinceFired) + sizeof(double) <= 64 && offsetof(Timer, interval) >= 64 &&
                  offsetof(Timer, target) + sizeof(void*) <= 128 && offsetof(Timer, callback) >= 128 &&
                  offsetof(Timer, key) + sizeof(std::string) <= 192 && sizeof(Timer) == 192);
#pragma GCC diagnostic pop
    _forgetHandle = RefRegistry::addForgetter("scheduler", [this](Ref* r) { return forgetTarget(r); });
}

Scheduler::~Scheduler() { RefRegistry::removeForgetter(_forgetHandle); }

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!selector || !target) return;
    scheduleImpl(nullptr, selector, true, target, target, interval, repeat, delay, paused, std::string());
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.f, paused);
}

void Scheduler::schedule(Callback callback, TargetKey target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target.key) return;
    scheduleImpl(std::move(callback), nullptr, false, target.key, target.ref, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(Callback callback, TargetKey target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::scheduleImpl(Callback callback, SEL_SCHEDULE selector, bool bySelector, const void* target, Ref* ref,
                             float interval, unsigned repeat, float delay, bool paused, const std::string& key) {
    assertMainThread("Scheduler::schedule");
    if (ref) ref->markRegistered();
    const float safeInterval = interval > 0.f ? interval : 0.f;
    if (Timer* existing = findTimer(target, ref, bySelector, selector, key)) {
        existing->interval = safeInterval;
        if (!existing->useDelay) existing->wait = safeInterval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->ref = ref;
    timer->bySelector = bySelector;
    timer->selector = selector;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = safeInterval;
    timer->repeat = repeat;
    timer->delay = delay > 0.f ? delay : 0.f;
    timer->useDelay = delay > 0.f;
    timer->wait = timer->useDelay ? timer->delay : timer->interval;
    timer->joinPass = _passSeq + 1;
    timer->state = stateFor(target, ref, paused);
    TargetState& state = _targets[timer->state];
    timer->prev = state.last;
    if (state.last) state.last->next = timer.get();
    else state.first = timer.get();
    state.last = timer.get();
    timer->index = static_cast<uint32_t>(_timers.size());
    _timers.push_back(std::move(timer));
}

uint32_t Scheduler::findState(const void* target, const Ref* ref) const { return _targets.find(target, ref); }

uint32_t Scheduler::stateFor(const void* target, Ref* ref, bool paused) {
    if (const uint32_t found = _targets.find(target, ref)) return found;
    // The record takes over a pause the slot held (acquiring overwrites the mark).
    const bool marked = markedPaused(ref);
    const uint32_t made = _targets.acquire(target, ref);
    _targets[made].paused = paused || marked;
    return made;
}

uint32_t Scheduler::freshPauseMark() {
    static uint32_t next = 0;
    next = (next + 1) & 0x7fffffffu;
    return 0x80000000u | next;
}

bool Scheduler::markedPaused(const Ref* ref) const {
    return ref && _targets.usesSlots() && ref->systemSlot(Ref::kSlotScheduler) == _pauseMark;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const Ref* ref, bool bySelector, SEL_SCHEDULE selector,
                                       const std::string& key) const {
    const uint32_t state = findState(target, ref);
    if (!state) return nullptr;
    for (Timer* t = _targets[state].first; t; t = t->next) {
        if (t->bySelector != bySelector) continue;
        if (bySelector ? t->selector == selector : t->key == key) return t;
    }
    return nullptr;
}

void Scheduler::removeTimer(Timer* timer) {
    if (!timer || timer->dead) return;
    timer->dead = true;
    ++_deadTimers;
    TargetState& state = _targets[timer->state];
    (timer->prev ? timer->prev->next : state.first) = timer->next;
    (timer->next ? timer->next->prev : state.last) = timer->prev;
    timer->prev = timer->next = nullptr;
    dropStateIfUnused(timer->state);
    // A running callback must outlive its own call: during a pass the timer waits in the
    // list, marked, for the sweep. Outside one nothing runs, and the timer goes now, while it
    // is at hand (a sweep over a big teardown's timers would fetch each from memory again),
    // leaving a hole; the callback's captures are released now, as the caller expects. Their
    // destructors may unschedule more: the books are already straight.
    if (!_inPass) std::unique_ptr<Timer> doomed = std::move(_timers[timer->index]);
}

void Scheduler::removeUpdate(UpdateEntry* entry) {
    if (!entry || entry->dead) return;
    entry->dead = true;
    ++_deadUpdates;
    if (_targets[entry->state].update == entry) _targets[entry->state].update = nullptr;
    dropStateIfUnused(entry->state);
    if (!_inPass) Callback doomed = std::move(entry->callback);
}

void Scheduler::dropStateIfUnused(uint32_t state) {
    const TargetState& s = _targets[state];
    if (s.key && !s.first && !s.update && !s.paused) _targets.release(state);
}

void Scheduler::compact(bool force) {
    if (_inPass || _compacting) return;
    // Amortised: a teardown of n targets costs O(n), not n sweeps of every list. Timers only
    // when nearly all the list is holes, unless forced: the sweep writes the place of every
    // timer it keeps, which in a big teardown are those about to go, fetched for nothing.
    const bool timers = _deadTimers > 0 && (force || _deadTimers * 8 > _timers.size() * 7);
    const bool updates = _deadUpdates > 0 && (force || _deadUpdates * 2 > _updates.size());
    if (!timers && !updates) return;
    // Destroying callbacks may release objects whose destructors unschedule: collect first,
    // and let such a nested call leave its dead entries for the next sweep. The lists for the
    // dead keep their room: a fresh big block in the middle of a teardown makes the heap sort
    // out every small block freed so far.
    _compacting = true;
    if (timers) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _timers.size(); ++i) {
            prefetchEntryAhead(_timers, i);
            auto& t = _timers[i];
            if (!t) continue;
            if (t->dead) {
                _deadTimerScratch.push_back(std::move(t));
            } else {
                if (kept != i) {
                    t->index = static_cast<uint32_t>(kept);
                    _timers[kept] = std::move(t);
                }
                ++kept;
            }
        }
        _timers.resize(kept);
        _deadTimers = 0;
    }
    if (updates) {
        for (std::size_t i = 0; i < _updates.size(); ++i) {
            prefetchEntryAhead(_updates, i);
            if (auto& u = _updates[i]; u->dead) _deadUpdateScratch.push_back(std::move(u));
        }
        std::erase_if(_updates, [](const auto& u) { return !u; });
        _deadUpdates = 0;
    }
    for (std::size_t i = 0; i < _deadTimerScratch.size(); ++i) {
        prefetchEntryAhead(_deadTimerScratch, i, sizeof(Timer));
        _deadTimerScratch[i].reset();
    }
    _deadTimerScratch.clear();
    _deadUpdateScratch.clear();
    _compacting = false;
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    assertMainThread("Scheduler::unschedule");
    removeTimer(findTimer(target, target, true, selector, std::string()));
    compact(false);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, target, true, selector, std::string()) != nullptr;
}

void Scheduler::unschedule(const std::string& key, TargetKey target) {
    assertMainThread("Scheduler::unschedule");
    removeTimer(findTimer(target.key, target.ref, false, nullptr, key));
    compact(false);
}

bool Scheduler::isScheduled(const std::string& key, TargetKey target) const {
    return findTimer(target.key, target.ref, false, nullptr, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(TargetKey target) {
    assertMainThread("Scheduler::unscheduleAllForTarget");
    // One at a time from the record: a callback's destructor may change the target's list,
    // or release the target itself, so the target is not read again.
    const uint32_t state = findState(target.key, target.ref);
    while (_targets.holds(state, target.key) && _targets[state].first) removeTimer(_targets[state].first);
    if (_targets.holds(state, target.key)) removeUpdate(_targets[state].update);
    compact(false);
}

void Scheduler::unscheduleAll() {
    assertMainThread("Scheduler::unscheduleAll");
    // By index, until a sweep finds nothing live: a released callback's destructor may
    // schedule, unschedule or compact, moving the lists under the loop.
    for (bool any = true; any;) {
        any = false;
        for (std::size_t i = 0; i < _timers.size(); ++i)
            if (_timers[i] && !_timers[i]->dead) {
                removeTimer(_timers[i].get());
                any = true;
            }
        for (std::size_t i = 0; i < _updates.size(); ++i)
            if (!_updates[i]->dead) {
                removeUpdate(_updates[i].get());
                any = true;
            }
    }
    compact(true);
}

void Scheduler::scheduleUpdate(TargetKey target, int priority, bool paused, Callback callback) {
    assertMainThread("Scheduler::scheduleUpdate");
    if (!target.key || !callback) return;
    if (target.ref) target.ref->markRegistered();
    const uint32_t state = stateFor(target.key, target.ref, paused);
    if (UpdateEntry* existing = _targets[state].update) {
        if (existing->priority != priority) {
            existing->priority = priority;
            std::stable_sort(_updates.begin(), _updates.end(), [](const auto& a, const auto& b) {
                return a->priority != b->priority ? a->priority < b->priority : a->seq < b->seq;
            });
        }
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target.key;
    entry->ref = target.ref;
    entry->priority = priority;
    entry->seq = ++_updateSeq;
    entry->joinPass = _passSeq + 1;
    entry->callback = std::move(callback);
    entry->state = state;
    _targets[state].update = entry.get();
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const auto& e) { return p < e->priority; });
    _updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(TargetKey target) {
    assertMainThread("Scheduler::unscheduleUpdate");
    if (const uint32_t state = findState(target.key, target.ref)) removeUpdate(_targets[state].update);
    compact(false);
}

bool Scheduler::isUpdateScheduled(TargetKey target) const {
    const uint32_t state = findState(target.key, target.ref);
    return state && _targets[state].update != nullptr;
}

void Scheduler::pauseTarget(TargetKey target) {
    assertMainThread("Scheduler::pauseTarget");
    if (!target.key) return;
    if (const uint32_t state = findState(target.key, target.ref)) {
        _targets[state].paused = true;
        return;
    }
    // The mark lives and dies with the object, so it needs no record and no forgetting.
    if (target.ref && _targets.usesSlots()) {
        target.ref->setSystemSlot(Ref::kSlotScheduler, _pauseMark);
        target.ref->setRefFlag(Ref::kFlagFollowed, true);
        return;
    }
    // Marked, so that a paused target's record goes with it when it is destroyed.
    if (target.ref) target.ref->markRegistered();
    _targets[stateFor(target.key, target.ref, true)].paused = true;
}

void Scheduler::resumeTarget(TargetKey target) {
    assertMainThread("Scheduler::resumeTarget");
    const uint32_t state = findState(target.key, target.ref);
    if (!state) {
        if (markedPaused(target.ref)) target.ref->setSystemSlot(Ref::kSlotScheduler, kNoRecord);
        return;
    }
    _targets[state].paused = false;
    dropStateIfUnused(state);
}

bool Scheduler::isTargetPaused(TargetKey target) const {
    const uint32_t state = findState(target.key, target.ref);
    return state ? _targets[state].paused : markedPaused(target.ref);
}

bool Scheduler::isTargetHeld(TargetKey target) const { return heldNow(target.key, target.ref); }

bool Scheduler::heldNow(const void* target, const Ref* ref) const {
    if (ref && ref->hasRefFlag(Ref::kFlagInactive)) return true;
    const uint32_t state = findState(target, ref);
    return state ? _targets[state].paused : markedPaused(ref);
}

bool Scheduler::heldByRecord(const Ref* ref, uint32_t state) const {
    // A live entry's record stays its target's until the entry dies, so the pass reads it
    // by index instead of looking the target up again.
    return (ref && ref->hasRefFlag(Ref::kFlagInactive)) || _targets[state].paused;
}

int Scheduler::addSystemStep(int order, std::function<void(float)> step) {
    const int handle = _nextStepHandle++;
    auto pos = std::upper_bound(_systemSteps.begin(), _systemSteps.end(), order,
                                [](int o, const SystemStep& s) { return o < s.order; });
    _systemSteps.insert(pos, SystemStep{handle, order, std::move(step)});
    return handle;
}

void Scheduler::removeSystemStep(int handle) {
    std::erase_if(_systemSteps, [handle](const SystemStep& s) { return s.handle == handle; });
}

void Scheduler::fireTimer(Timer& t, double dt) {
    t.elapsed += dt;
    t.sinceFired += dt;
    const double wait = t.wait;
    if (t.elapsed + kEpsilon < wait) return;
    // The time since the previous firing: the part of it that firing already reported is not given twice.
    const float passed = static_cast<float>(t.sinceFired);
    t.sinceFired = 0;
    t.elapsed -= wait;
    t.useDelay = false;
    t.wait = t.interval;
    if (t.elapsed + kEpsilon >= t.interval) t.elapsed = 0; // missed firings are dropped
    ++t.executed;
    // A finished timer is gone before its last call, so the callback may schedule the key afresh.
    if (t.repeat != REPEAT_FOREVER && t.executed > t.repeat) removeTimer(&t);
    if (t.bySelector) {
        Ref* target = t.ref;
        const SEL_SCHEDULE selector = t.selector;
        runGuarded("timer", [&] { (target->*selector)(passed); });
    } else {
        runGuarded("timer", [&] { t.callback(passed); });
    }
}

void Scheduler::update(float dt) {
    assertMainThread("Scheduler::update");
    if (_inPass) {
        logLine("Scheduler::update called inside a pass; ignored");
        return;
    }
    _inPass = true;
    ++_passSeq;
    const float scaled = dt * _timeScale;

    // Copy the handles: a step may remove steps (its own system shutting down). The list is
    // kept between passes so that a pass allocates nothing; passes never nest.
    _stepPass.clear();
    for (const SystemStep& s : _systemSteps) _stepPass.push_back(s.handle);
    for (int handle : _stepPass) {
        auto it = std::find_if(_systemSteps.begin(), _systemSteps.end(),
                               [handle](const SystemStep& s) { return s.handle == handle; });
        if (it == _systemSteps.end()) continue;
        auto fn = it->fn; // kept alive even if the step removes itself
        runGuarded("system step", [&] { fn(scaled); });
    }

    _updatePass.clear();
    for (auto& u : _updates) _updatePass.push_back(u.get());
    for (UpdateEntry* u : _updatePass) {
        if (u->dead || u->joinPass > _passSeq || heldByRecord(u->ref, u->state)) continue;
        runGuarded("update", [&] { u->callback(scaled); });
    }
    _updatePass.clear();

    // By index up to the count at the start, without a copy: during a pass timers are only
    // appended (and those join at the next pass), and none leaves its place before the sweep.
    for (std::size_t i = 0, n = _timers.size(); i < n; ++i) {
        Timer* t = _timers[i].get();
        if (!t || t->dead || t->joinPass > _passSeq || heldByRecord(t->ref, t->state)) continue;
        fireTimer(*t, scaled);
    }

    _inPass = false;
    compact(true);
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

int Scheduler::runMainThreadQueue() {
    {
        // Most frames find nothing queued; an empty batch would still allocate its map.
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_queue.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        batch.swap(_queue);
    }
    int ran = 0;
    for (auto& fn : batch) {
        runGuarded("main-thread function", fn);
        ++ran;
    }
    return ran;
}

std::size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queue.size();
}

void Scheduler::clear() {
    unscheduleAll();
    _targets.clear();
    _pauseMark = freshPauseMark();
    _timeScale = 1.f;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_queue);
    }
}

bool Scheduler::forgetTarget(TargetKey target) {
    const uint32_t state = findState(target.key, target.ref);
    if (!state) {
        if (markedPaused(target.ref)) target.ref->setSystemSlot(Ref::kSlotScheduler, kNoRecord);
        return false;
    }
    const bool dropped = _targets[state].first || _targets[state].update;
    unscheduleAllForTarget(target);
    // What a released callback scheduled meanwhile stays; only the pause state goes.
    if (_targets.holds(state, target.key)) {
        _targets[state].paused = false;
        dropStateIfUnused(state);
    }
    return dropped;
}

std::vector<std::string> Scheduler::timerNames(TargetKey target) const {
    std::vector<std::string> out;
    if (const uint32_t state = findState(target.key, target.ref))
        for (const Timer* t = _targets[state].first; t; t = t->next) out.push_back(t->bySelector ? "(selector)" : t->key);
    return out;
}

void Scheduler::prefetchTarget(const Ref* target, int stage) const {
    if (stage == 0) {
        _targets.prefetch(target);
    } else if (const uint32_t state = stage == 1 ? findState(target, target) : 0) {
        // Dropping a timer reads its first line and its key's: the pass's line would be
        // fetched for nothing.
        if (const Timer* first = _targets[state].first) {
            prefetchAddress(first);
            prefetchAddress(&first->key);
        }
        prefetchObject(_targets[state].update);
    }
}

std::size_t Scheduler::timerCount() const { return _timers.size() - _deadTimers; }

} // namespace engine
