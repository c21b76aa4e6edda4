// test::ScopedTimeZone: pins TZ (a POSIX rule string) for a test and restores it afterwards.
#pragma once

#include <optional>
#include <string>

namespace engine::test {

class ScopedTimeZone {
public:
    /** For example "CET-1CEST,M3.5.0,M10.5.0/3" or "UTC0". */
    explicit ScopedTimeZone(const std::string& tz);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};

} // namespace engine::test
