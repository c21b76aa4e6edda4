// The loopback servers' summed answer time.
#include "serving/AnswerTime.h"

#include <atomic>
#include <cstdint>

namespace engine::test {
namespace {

// Keeps one process-wide nanosecond total that AnswerTimer's destructor adds to atomically, so
// timers on several threads need no lock and lose no update.
std::atomic<int64_t> g_answerNanoseconds{0};

}  // namespace

std::chrono::nanoseconds serversAnswerTime() { return std::chrono::nanoseconds(g_answerNanoseconds.load()); }

void addServersAnswerTime(std::chrono::steady_clock::duration spent) {
    g_answerNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
}

}  // namespace engine::test
