// ProgressLines: the pending progress lines of a loading or protocol logic, guarded by a mutex of the owning class.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

/**
 * Oldest first. Lines may be pushed from any thread; the mutex is the owning class's own
 * (one per class, shared by its instances), passed in by reference and outliving the queue.
 */
class ProgressLines {
public:
    explicit ProgressLines(std::mutex& guard) : _guard(guard) {}

    void push(const std::string& line) {
        std::lock_guard lock(_guard);
        _lines.push_back(line);
    }
    /** Takes the oldest line into `out`; false (out untouched) when none is pending. */
    bool pop(std::string& out) {
        std::lock_guard lock(_guard);
        if (_lines.empty()) return false;
        out = std::move(_lines.front());
        _lines.pop_front();
        return true;
    }
    std::size_t size() const {
        std::lock_guard lock(_guard);
        return _lines.size();
    }
    void clear() {
        std::lock_guard lock(_guard);
        _lines.clear();
    }

private:
    std::mutex& _guard;
    std::deque<std::string> _lines;
};
