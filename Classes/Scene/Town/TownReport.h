// TownReport: the running scene described in the game's terms for the host's "scene" command.
#pragma once

#include <vector>

namespace TownReport {

/**
 * Installs the engine's scene reporter, and an observer of the toasts that logs
 * "stage: toast "<text>"" as each is shown. The reporter writes one line per thing on screen,
 * each starting "scene: " and of one of the kinds `lineKinds` lists; engine/README.md says what
 * each kind means. Every line of something that takes touches carries " at <x> <y>", the screen
 * point where a tap reaches it. Main thread.
 */
void install();

/**
 * The forms of every line the reporter writes, without the "scene: " prefix: words as written,
 * "<...>" one word, ""<...>"" a text in double quotes (which may hold blanks), "a|b" one of
 * the words, "[...]" a part that may be left out.
 */
const std::vector<const char*>& lineKinds();

}  // namespace TownReport
