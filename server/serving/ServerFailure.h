// engine::test::serverFailure: where the loopback servers report a fault of their own (a test failure in tests, a log line in the demo server).
#pragma once

#include <functional>
#include <string>

namespace engine::test {

using ServerFailureHook = std::function<void(const std::string&)>;

// Replaces the hook (an empty one restores the default, a line on standard error). Any thread.
void setServerFailureHook(ServerFailureHook hook);
// Reports through the hook; called from the servers' threads.
void serverFailure(const std::string& message);

}  // namespace engine::test
