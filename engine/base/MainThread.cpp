// Main-thread identity and the check of main-thread-only operations.
#include "engine/base/MainThread.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace engine {

namespace {

std::mutex g_mutex;
std::thread::id g_main;
std::atomic<bool> g_set{false};

} // namespace

void claimMainThread() {
    if (g_set.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_set.load(std::memory_order_relaxed)) {
        g_main = std::this_thread::get_id();
        g_set.store(true, std::memory_order_release);
    }
}

bool isMainThread() {
    if (!g_set.load(std::memory_order_acquire)) return true;
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_main == std::this_thread::get_id();
}

void assertMainThread(const char* operation) {
    if (isMainThread()) return;
#if ENGINE_TEST_BUILD
    std::fprintf(stderr, "main-thread-only operation called from another thread: %s\n", operation);
    std::abort();
#else
    static std::mutex reported;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> lock(reported);
    if (seen.insert(operation).second) log("main-thread-only operation called from another thread: %s", operation);
#endif
}

void resetMainThread() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_set.store(false, std::memory_order_release);
    g_main = std::thread::id();
}

} // namespace engine
