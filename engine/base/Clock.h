// engine::clock: the one wall-clock seam (system time for the host, manual time for tests).
#pragma once

#include <cstdint>
#include <ctime>

struct timeval;

namespace engine::clock {

/** 2024-01-01 00:00:00 UTC: where manual clocks start. */
inline constexpr double kManualStart = 1704067200.0;

/** Wall time in seconds since the epoch. Thread-safe. */
double now();
/** now() truncated to whole seconds. */
std::time_t time();
/** Fills `tv` from now(); returns 0. A null pointer returns -1. */
int gettimeofday(struct timeval* tv);
/** now() in whole milliseconds. */
int64_t nowMillis();

/** Reads the system clock (the default). */
void useSystem();
/** Freezes time at `start` until set() or advance() moves it. */
void useManual(double start = kManualStart);
bool isManual();
/** Manual mode only; ignored (with a log line) in system mode. */
void set(double t);
void advance(double dt);

} // namespace engine::clock
