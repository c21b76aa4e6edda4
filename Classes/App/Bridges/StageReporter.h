// StageReporter: one readable line on the game's log for each step of the start and each result of the flows after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/**
 * The lines read "stage: <event>", so a headless run can be followed on standard error. Callers
 * pass only what may be shown: never a session, device id, hash or token. Any thread. Beyond
 * the start, a store purchase reports its steps: "store products received <n>", "store result
 * purchased|failed", "store verification state <s> goods <g>" (or "store verification
 * unreadable") and "store order credited goods <g>", "store order of unknown goods <g>" or
 * "store order refused result <r> goods <g>" ("store order <o> unanswered", "store order <o>
 * claimed before, not again", "store order <o> credited before, not again" and "store answer with
 * no claim outstanding ignored" for orders that end otherwise); never the receipt, the order text or the session.
 * The results of the town's flows report one line each where they happen: a collect, a research
 * started and finished, a breeding started, hatched and claimed, a fusion, a visit loaded and
 * left, a kingdom joined, a battle won or lost, a tame, a gem harvest, and each toast as it shows.
 */
namespace StageReporter {

/** Remembers the start (for the town entry's seconds) and reports it. */
void applicationStarted();
void report(const std::string& event);
/** Seconds since applicationStarted (0 before it). */
double secondsSinceStart();
/** "<bytes> bytes, <files> files" of the regular files below the folder. */
std::string folderSummary(const std::string& folder);
/** The same line for totals already known. */
std::string summary(std::uintmax_t bytes, std::size_t files);

}  // namespace StageReporter
