// Main-thread identity and the check of main-thread-only operations.
#include "engine/base/MainThread.h"

#include "engine/base/Checks.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {

// Lock-free: the check runs in nearly every engine call. The default id means "none yet".
std::atomic<std::thread::id> g_main{std::thread::id()};

} // namespace

void claimMainThread() {
    std::thread::id none;
    g_main.compare_exchange_strong(none, std::this_thread::get_id(), std::memory_order_acq_rel);
}

bool isMainThread() {
    const std::thread::id main = g_main.load(std::memory_order_acquire);
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void assertMainThread(const char* operation) {
    if (isMainThread()) return;
    checks::failure(checks::Kind::MainThread, operation);
}

void resetMainThread() { g_main.store(std::thread::id(), std::memory_order_release); }

} // namespace engine
