// The loopback servers' failure hook: by default one line on standard error.
#include "serving/ServerFailure.h"

#include <cstdio>
#include <mutex>

namespace engine::test {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

ServerFailureHook& hook() {
    static ServerFailureHook h;
    return h;
}

}  // namespace

void setServerFailureHook(ServerFailureHook h) {
    std::lock_guard lock(hookMutex());
    hook() = std::move(h);
}

void serverFailure(const std::string& message) {
    ServerFailureHook h;
    {
        std::lock_guard lock(hookMutex());
        h = hook();
    }
    if (h) h(message);
    else std::fprintf(stderr, "server: %s\n", message.c_str());
}

}  // namespace engine::test
