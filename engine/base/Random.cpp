// The two seeded generators: mt19937 for engine::random and the POSIX 48-bit one for rand48.
#include "engine/base/Random.h"

#include <mutex>
#include <random>

namespace engine::random {

namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

// Callers hold mutex() for as long as they use the reference. Until seed() runs, each process
// draws the same sequence.
std::mt19937& engineState() {
    static std::mt19937 gen(5489u);
    return gen;
}

} // namespace

void seed(uint32_t s) {
    std::lock_guard<std::mutex> lock(mutex());
    engineState().seed(s);
}

uint32_t next() {
    std::lock_guard<std::mutex> lock(mutex());
    return static_cast<uint32_t>(engineState()());
}

int randomInt(int min, int max) {
    // An empty range consumes no draw, so the sequence stays where it was.
    if (max < min) return min;
    // Widened to 64 bits because the full int range gives a span of 2^32, which would wrap to 0 in
    // 32 bits and make the modulo divide by zero.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1u;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(next() % span));
}

double random01() { return next() / 4294967296.0; }

} // namespace engine::random

namespace engine::rand48 {

namespace {

constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
std::mutex g_mutex;
uint64_t g_state = 0x1234ABCD330Eull; // POSIX's initial X before any srand48

// Caller holds g_mutex. Overflow past 64 bits is harmless, since the mask keeps only the low 48.
uint64_t step() {
    g_state = (0x5DEECE66Dull * g_state + 0xBull) & kMask;
    return g_state;
}

} // namespace

void srand48(long s) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = ((static_cast<uint64_t>(static_cast<uint32_t>(s)) << 16) | 0x330Eu) & kMask;
}

long lrand48() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<long>(step() >> 17);
}

double drand48() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // 48 bits fit a double exactly, so the quotient never rounds up to 1.
    return static_cast<double>(step()) / 281474976710656.0;
}

} // namespace engine::rand48
