// Benchmark helper: the calling thread's own processor time, which leaves out the time it waited for a processor.
#pragma once

#include <ctime>

namespace bench {

/** Seconds the calling thread has spent on a processor. */
inline double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
