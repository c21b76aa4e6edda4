// The wall-clock seam: system or manual time.
#include "engine/base/Clock.h"

#include "engine/base/Log.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <sys/time.h>

namespace engine::clock {

namespace {

// Writers take the lock; readers (every frame asks for the time many times) read the atomics.
struct ClockState {
    // Makes the mode check and the write that follows it one step in set() and advance().
    std::mutex mutex;
    std::atomic<bool> manual{false};
    std::atomic<double> manualNow{kManualStart};
};

ClockState& state() {
    static ClockState s;
    return s;
}

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

double now() {
    ClockState& s = state();
    // The acquire pairs with the release in useManual(): a reader that sees the flag on also sees
    // the start time stored before it.
    if (s.manual.load(std::memory_order_acquire)) return s.manualNow.load(std::memory_order_acquire);
    return systemNow();
}

// Floor rounds towards the earlier second even before the epoch: -0.5 gives -1, where a plain cast
// would give 0.
std::time_t time() { return static_cast<std::time_t>(std::floor(now())); }

int gettimeofday(struct timeval* tv) {
    if (!tv) return -1;
    const double t = now();
    double whole = std::floor(t);
    long micros = static_cast<long>(std::llround((t - whole) * 1e6));
    // Rounding can reach a full second: a fraction of 0.9999997 becomes 1000000 microseconds,
    // which is carried so that tv_usec stays below 1000000.
    if (micros >= 1000000) {
        whole += 1.0;
        micros -= 1000000;
    }
    tv->tv_sec = static_cast<time_t>(whole);
    tv->tv_usec = static_cast<suseconds_t>(micros);
    return 0;
}

int64_t nowMillis() { return static_cast<int64_t>(std::floor(now() * 1000.0 + 1e-6)); }

void useSystem() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.manual.store(false, std::memory_order_release);
}

void useManual(double start) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The time goes in before the flag, or a reader could see manual mode with an old time.
    s.manualNow.store(start, std::memory_order_release);
    s.manual.store(true, std::memory_order_release);
}

bool isManual() {
    return state().manual.load(std::memory_order_acquire);
}

void set(double t) {
    ClockState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.manual.load(std::memory_order_relaxed)) {
        // Unlocked before logging, because log listeners run on this thread and one that sets the
        // clock would block on the mutex.
        lock.unlock();
        logLine("clock: set() ignored, the clock is the system clock");
        return;
    }
    s.manualNow.store(t, std::memory_order_release);
}

void advance(double dt) {
    ClockState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.manual.load(std::memory_order_relaxed)) {
        lock.unlock();
        logLine("clock: advance() ignored, the clock is the system clock");
        return;
    }
    // The lock covers the read and the write, so two threads advancing at once both count.
    s.manualNow.store(s.manualNow.load(std::memory_order_relaxed) + dt, std::memory_order_release);
}

} // namespace engine::clock
