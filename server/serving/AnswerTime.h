// The time the loopback servers of this process spent answering, for measurements.
#pragma once

#include <chrono>

namespace engine::test {

/**
 * Summed over every server of the process and every request: from the request's arrival
 * (a frame split off, an HTTP request read whole) to the end of its answer (the frame's
 * script run with its replies written, the HTTP response written to the last byte). Any thread.
 */
std::chrono::nanoseconds serversAnswerTime();

/** Adds one answer's time (the servers call this). */
void addServersAnswerTime(std::chrono::steady_clock::duration spent);

/** Adds the time from its making to its end to the servers' answer time. */
class AnswerTimer {
public:
    AnswerTimer() : _start(std::chrono::steady_clock::now()) {}
    ~AnswerTimer() { addServersAnswerTime(std::chrono::steady_clock::now() - _start); }
    AnswerTimer(const AnswerTimer&) = delete;
    AnswerTimer& operator=(const AnswerTimer&) = delete;

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace engine::test
