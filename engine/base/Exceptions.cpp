// The exception policy at the frame-step boundary.
#include "engine/base/Exceptions.h"

#include "engine/base/Log.h"

#include <mutex>

namespace engine {

namespace {

// Turns an exception in flight into text and passes it to the installed handler, or to the log
// when none is set. The mutex guards the handler, which may be replaced from another thread.
std::mutex g_mutex;
ExceptionHandler g_handler;

void logException(const std::string& where, const std::string& what) {
    log("uncaught exception in %s: %s", where.c_str(), what.c_str());
}

} // namespace

void setExceptionHandler(ExceptionHandler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

void resetExceptionHandler() { setExceptionHandler(nullptr); }

void reportCurrentException(const char* where) {
    std::string what = "unknown exception";
    try {
        // Rethrows to learn the type; with no exception in flight this would terminate the
        // program.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    ExceptionHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied so that it runs unlocked and may itself replace the handler.
        handler = g_handler;
    }
    if (handler) handler(where, what);
    else logException(where, what);
}

} // namespace engine
