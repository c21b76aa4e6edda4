// The test executables' policy for broken engine rules: print the message and abort.
// Linked as an object file, it takes the place of the engine's Checks.cpp.
#include "engine/base/Checks.h"

#include <cstdio>
#include <cstdlib>

namespace engine::checks {

void failure(Kind kind, const char* what) {
    switch (kind) {
    case Kind::MainThread:
        std::fprintf(stderr, "main-thread-only operation called from another thread: %s\n", what);
        break;
    case Kind::RefUnderflow:
        std::fprintf(stderr, "%s on an object whose reference count is already 0\n", what);
        break;
    }
    std::abort();
}

} // namespace engine::checks
