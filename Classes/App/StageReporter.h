// StageReporter: one readable line on the game's log for each step of the start, from application start to the town entry.
#pragma once

#include <string>

/**
 * The lines read "stage: <event>", so a headless run can be followed on standard error. Callers
 * pass only what may be shown: never a session, device id, hash or token. Any thread.
 */
namespace StageReporter {

/** Remembers the start (for the town entry's seconds) and reports it. */
void applicationStarted();
void report(const std::string& event);
/** Seconds since applicationStarted (0 before it). */
double secondsSinceStart();
/** "<bytes> bytes, <files> files" of the regular files below the folder. */
std::string folderSummary(const std::string& folder);

}  // namespace StageReporter
