// The shipped policy for broken engine rules: one log line per operation, then go on.
// Keep this file to failure() alone: test executables replace it by linking their own.
#include "engine/base/Checks.h"

#include "engine/base/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace engine::checks {

void failure(Kind kind, const char* what) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    const std::string key = std::to_string(static_cast<int>(kind)) + what;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!seen.insert(key).second) return;
    }
    switch (kind) {
    case Kind::MainThread: log("main-thread-only operation called from another thread: %s", what); break;
    case Kind::RefUnderflow: log("%s below 0 ignored", what); break;
    }
}

} // namespace engine::checks
