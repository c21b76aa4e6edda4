// Cache prefetch hints for walks over many objects scattered on the heap.
#pragma once

namespace engine {

/** Asks the cache for the line holding `address`; a prefetch never faults, so a stale or
 *  null pointer is harmless. On x86 it is an asm statement: GCC 12 drops a __builtin_prefetch
 *  whose address comes from some loads of its own accord (seen in the record pools). */
inline void prefetchAddress(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

/** Asks for the first `lines` cache lines of an object (none for null). */
inline void prefetchLines(const void* object, int lines = 3) {
    if (!object) return;
    for (int line = 0; line < lines; ++line) prefetchAddress(static_cast<const char*>(object) + line * 64);
}

} // namespace engine
