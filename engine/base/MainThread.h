// Main-thread identity: the first thread that uses the director runs the frames.
#pragma once

namespace engine {

/** Makes the calling thread the main thread when none is set yet. */
void claimMainThread();
/** True on the main thread, and on any thread while none is set. */
bool isMainThread();
/**
 * Checks a main-thread-only operation, without taking a lock. A call from another thread
 * goes to checks::failure: test executables abort with a message naming `operation`, the
 * shipped engine logs once per operation and goes on.
 */
void assertMainThread(const char* operation);
/** Forgets the main thread (tests that start over on another thread). */
void resetMainThread();

} // namespace engine
