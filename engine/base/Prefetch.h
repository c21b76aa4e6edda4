// A hint to fetch the first cache lines of an object ahead of a pass that will touch it.
#pragma once

namespace engine {

/** Asks for the first `lines` cache lines of `object`; a prefetch never faults, and a null
 *  or stale pointer costs nothing but the hint. */
inline void prefetchLines(const void* object, int lines) {
    if (!object) return;
    for (int line = 0; line < lines; ++line) __builtin_prefetch(static_cast<const char*>(object) + line * 64);
}

} // namespace engine
