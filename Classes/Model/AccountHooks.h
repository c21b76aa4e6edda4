// AccountHooks: where the account hands the tutorial stage to the protocol logic and events to analytics.
#pragma once

#include <functional>
#include <string>

// The account sits below the protocol logic and the analytics bridge, so those install their
// entries here when they start. Until then both are no-ops. Main thread only.
namespace AccountHooks {

/** Reports a tutorial stage to the game server (the protocol logic's request). */
using NewuserReporter = std::function<void(int stage)>;
/** Sends a named analytics event. */
using EventLogger = std::function<void(const std::string& name)>;

/** An empty function restores the no-op. */
void setNewuserReporter(NewuserReporter reporter);
void setEventLogger(EventLogger logger);

void reportNewuser(int stage);
void logEvent(const std::string& name);

}  // namespace AccountHooks
