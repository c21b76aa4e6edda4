// Main-thread identity and the check of main-thread-only operations.
#include "engine/base/MainThread.h"

#include "engine/base/Checks.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {

// Lock-free: the check runs in nearly every engine call. The default id means "none yet".
std::atomic<std::thread::id> g_main{std::thread::id()};
// Bumped after every change of g_main: a thread keeps its answer until then, so the check
// costs a thread-local read instead of asking the system for the thread's id each time.
std::atomic<unsigned> g_epoch{1};
thread_local unsigned t_epoch = 0;
thread_local bool t_isMain = false;

} // namespace

void claimMainThread() {
    std::thread::id none;
    if (g_main.compare_exchange_strong(none, std::this_thread::get_id(), std::memory_order_acq_rel))
        g_epoch.fetch_add(1, std::memory_order_acq_rel);
}

bool isMainThread() {
    // The epoch is read before the id: an answer cached under it is at most as old as the id.
    const unsigned epoch = g_epoch.load(std::memory_order_acquire);
    if (t_epoch == epoch) return t_isMain;
    const std::thread::id main = g_main.load(std::memory_order_acquire);
    t_isMain = main == std::thread::id() || main == std::this_thread::get_id();
    t_epoch = epoch;
    return t_isMain;
}

namespace {
// Out of line, so that the check that passes saves no registers and makes no call.
[[gnu::noinline]] void checkMainThreadSlowly(const char* operation) {
    if (isMainThread()) return;
    checks::failure(checks::Kind::MainThread, operation);
}
} // namespace

void assertMainThread(const char* operation) {
    if (t_epoch == g_epoch.load(std::memory_order_acquire) && t_isMain) return;
    checkMainThreadSlowly(operation);
}

void resetMainThread() {
    g_main.store(std::thread::id(), std::memory_order_release);
    g_epoch.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace engine
