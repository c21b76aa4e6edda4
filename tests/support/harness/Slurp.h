// Reads a whole file for a test's assertions.
#pragma once

#include <cstdio>
#include <string>

namespace engine::test {

/** The file's bytes; "" when it cannot be opened. */
inline std::string slurp(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

} // namespace engine::test
