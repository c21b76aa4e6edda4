// Counts the process's open descriptors, for tests that check nothing is left open.
#pragma once

#include <filesystem>

namespace engine::test {

inline int openDescriptors() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

} // namespace engine::test
