// test::LogCapture: collects the engine's log lines for as long as it lives.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine::test {

/** Thread-safe; lines logged on any thread are collected in order. */
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    /** True when some line contains `fragment`. */
    bool contains(const std::string& fragment) const;
    /** How many lines contain `fragment`. */
    int count(const std::string& fragment) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    int _handle;
};

} // namespace engine::test
