// The policy for exceptions escaping callbacks: caught at the frame-step boundary and reported.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace engine {

/** Receives where the exception escaped (e.g. "timer", "observer") and its text. */
using ExceptionHandler = std::function<void(const std::string& where, const std::string& what)>;

/** The default handler logs one line; the test harness installs one that fails the test. */
void setExceptionHandler(ExceptionHandler handler);
/** Restores the logging handler. */
void resetExceptionHandler();
/** Reports the exception in flight (call inside a catch block). */
void reportCurrentException(const char* where);

/** Runs `fn`, reporting (not propagating) any exception. Returns false when one escaped. */
template <class Fn>
bool runGuarded(const char* where, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportCurrentException(where);
        return false;
    }
}

} // namespace engine
