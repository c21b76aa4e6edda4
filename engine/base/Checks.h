// What happens when a caller breaks one of the engine's rules (a worker thread, a release too many).
#pragma once

namespace engine::checks {

enum class Kind {
    MainThread,   // a main-thread-only operation called from another thread
    RefUnderflow, // Ref::release on an object whose count is already 0
};

/**
 * Reports a broken rule; `what` names the operation. The engine's own policy, which the host
 * ships with, logs the first report of each operation and returns, and the caller goes on as
 * safely as it can. Test executables link a strict policy in its place (StrictChecks.cpp,
 * built for them only) that prints the message and aborts.
 */
void failure(Kind kind, const char* what);

} // namespace engine::checks
