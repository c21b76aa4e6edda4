// engine::random (mt19937) and engine::rand48 (POSIX 48-bit generator): the game's only sources of chance.
#pragma once

#include <cstdint>

namespace engine::random {

/** Reseeds the mt19937. Thread-safe, as are the draws. */
void seed(uint32_t s);
/** The next raw 32-bit value. */
uint32_t next();
/** min + next() % (max - min + 1), inclusive; max < min gives min. */
int randomInt(int min, int max);
/** next() / 2^32, in [0, 1). */
double random01();

} // namespace engine::random

namespace engine::rand48 {

/** X = (s << 16) | 0x330E, on the low 32 bits of s as POSIX does. */
void srand48(long s);
/** X >> 17 after one step: [0, 2^31). */
long lrand48();
/** X / 2^48 after one step: [0, 1). */
double drand48();

} // namespace engine::rand48
