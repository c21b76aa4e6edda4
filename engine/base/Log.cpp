// The thread-safe line log with listeners.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogListener>> listeners;
    int nextHandle = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState* s = new LogState(); // outlives static destructors that still log
    return *s;
}

std::string oneLine(std::string_view text) {
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return line;
}

} // namespace

void logLine(std::string_view text) {
    const std::string line = oneLine(text);
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto& entry : s.listeners) entry.second(line);
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    logLine(text);
}

int addLogListener(LogListener listener) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int handle = s.nextHandle++;
    s.listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void removeLogListener(int handle) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it) {
        if (it->first == handle) {
            s.listeners.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = on;
}

} // namespace engine
