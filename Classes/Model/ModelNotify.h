// How the player model announces changes: notification posts now, or queued to a later frame.
#pragma once

#include <initializer_list>
#include <string>

namespace ModelNotify {

/**
 * Hands one task to the engine's run-on-main-thread queue; when it runs it posts each name,
 * in order, without an argument. Observers therefore never run inside the caller.
 */
void postQueued(std::initializer_list<const char*> names);

/** Queues the post of `name` with a boxed integer argument. */
void postQueuedInt(const std::string& name, int value);

/** Posts `name` with a boxed integer argument at once. */
void postNowInt(const std::string& name, int value);

/** Posts `name` without an argument at once. */
void postNow(const std::string& name);

}  // namespace ModelNotify
