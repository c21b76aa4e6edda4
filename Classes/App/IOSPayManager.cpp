// IOSPayManager: the process-wide instance, made on first use.
#include "App/IOSPayManager.h"

#include <atomic>

namespace {
std::atomic<IOSPayManager*> g_instance{nullptr};
}  // namespace

IOSPayManager* IOSPayManager::getInstace() {
    // Never freed: the service lives as long as the process.
    static IOSPayManager* const instance = [] {
        auto* made = new IOSPayManager();
        g_instance.store(made);
        return made;
    }();
    return instance;
}

IOSPayManager* IOSPayManager::peekInstance() { return g_instance.load(); }
