// Cache prefetch hints for walks over many objects scattered on the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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

/** Asks for every cache line of the `bytes` bytes at `object` (none for null), counted from
 *  the line it starts on: an object rarely starts on a line. */
inline void prefetchBytes(const void* object, std::size_t bytes) {
    if (!object) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(object);
    for (std::uintptr_t line = begin & ~std::uintptr_t(63); line < begin + bytes; line += 64)
        prefetchAddress(reinterpret_cast<const void*>(line));
}

template <class T>
inline void prefetchObject(const T* object) {
    prefetchBytes(object, sizeof(T));
}

/** For a loop over a list of pointers whose objects lie all over the heap: asks for the
 *  object `kAhead` entries on, so the loop's loads overlap instead of waiting one by one.
 *  Null entries are skipped. */
template <class List>
inline void prefetchEntryAhead(const List& list, std::size_t i, std::size_t bytes = 64) {
    constexpr std::size_t kAhead = 16;
    if (i + kAhead < list.size()) prefetchBytes(std::to_address(list[i + kAhead]), bytes);
}

} // namespace engine
