// test::ScopedTimeZone.
#include "support/harness/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace engine::test {

// Swaps the process-wide TZ for the object's lifetime, with tzset() after each change so
// local-time conversions follow it.
ScopedTimeZone::ScopedTimeZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ")) _previous = old;
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    // An unset TZ is removed again, not left empty.
    if (_previous) setenv("TZ", _previous->c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

} // namespace engine::test
