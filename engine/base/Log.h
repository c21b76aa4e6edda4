// The engine log: printf-style, one line per call, thread-safe, with listeners for tests.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/**
 * Writes one line (newlines inside become spaces; a trailing one is dropped) to standard
 * error and to every listener. Thread-safe. Listeners run outside the log's lock, on the
 * logging thread, so they may log themselves and lines from several threads may reach a
 * listener at once. The format must be the program's own, never outside text.
 */
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/** printf-style formatting of a va_list into a string of any length ("" when formatting fails). */
std::string vformat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
/** The same for a ready line. */
void logLine(std::string_view line);

using LogListener = std::function<void(const std::string& line)>;
/** Returns a handle for removeLogListener. */
int addLogListener(LogListener listener);
/** After it returns the listener is never called again and no call of it is still running
 *  (except one on the calling thread, when a listener removes itself). */
void removeLogListener(int handle);
/** Standard error output on or off (the host keeps it on; quiet tests may turn it off). */
void setLogToStderr(bool on);

} // namespace engine
