// test::LogCapture.
#include "support/harness/LogCapture.h"

#include "engine/base/Log.h"

namespace engine::test {

// Registers a listener that appends each log line under a mutex; the readers and clear() take the
// same one, so lines may arrive from another thread while a test reads them.
LogCapture::LogCapture() {
    _handle = addLogListener([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture() { removeLogListener(_handle); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

// Takes no lock itself: count() locks the mutex, which is not recursive.
bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

int LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    // A line that holds the fragment twice still counts once.
    for (const std::string& line : _lines)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

} // namespace engine::test
