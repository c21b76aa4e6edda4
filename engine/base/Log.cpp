// The thread-safe line log with listeners.
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Listener {
    int handle;
    LogListener fn;
    int running = 0; // calls in progress, under the state's mutex
};

struct LogState {
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::shared_ptr<Listener>> listeners;
    int nextHandle = 1;
    bool toStderr = true;
    // Whether a line goes anywhere: lets a line nobody takes skip its formatting. Written under
    // the mutex, read without it.
    std::atomic<bool> heard{true};

    void updateHeard() { heard.store(toStderr || !listeners.empty()); }
};

LogState& state() {
    static LogState* s = new LogState(); // outlives static destructors that still log
    return *s;
}

// The listeners this thread is inside of: removing one of them must not wait for itself.
thread_local std::vector<const Listener*> t_inside;

std::string oneLine(std::string_view text) {
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return line;
}

} // namespace

void logLine(std::string_view text) {
    LogState& s = state();
    if (!s.heard.load()) return;
    const std::string line = oneLine(text);
    std::vector<std::shared_ptr<Listener>> listeners;
    bool toStderr = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        toStderr = s.toStderr;
        listeners = s.listeners;
        for (auto& l : listeners) ++l->running;
    }
    if (toStderr) {
        const std::string out = line + '\n'; // one write keeps lines of several threads whole
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
    for (auto& l : listeners) {
        // Done even when the listener throws, so that its removal never waits for ever.
        struct Done {
            LogState& s;
            Listener& l;
            ~Done() {
                t_inside.pop_back();
                std::lock_guard<std::mutex> lock(s.mutex);
                if (--l.running == 0) s.idle.notify_all();
            }
        };
        t_inside.push_back(l.get());
        const Done done{s, *l};
        l->fn(line);
    }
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
    if (!state().heard.load()) return;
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
    s.listeners.push_back(std::make_shared<Listener>(Listener{handle, std::move(listener)}));
    s.updateHeard();
    return handle;
}

void removeLogListener(int handle) {
    LogState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto it = std::find_if(s.listeners.begin(), s.listeners.end(),
                           [handle](const auto& l) { return l->handle == handle; });
    if (it == s.listeners.end()) return;
    const std::shared_ptr<Listener> gone = *it;
    s.listeners.erase(it);
    s.updateHeard();
    // Callers free what the listener writes into once this returns: wait for other threads'
    // calls, but not for one this thread is making.
    const int own = static_cast<int>(std::count(t_inside.begin(), t_inside.end(), gone.get()));
    s.idle.wait(lock, [&] { return gone->running <= own; });
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = on;
    s.updateHeard();
}

} // namespace engine
