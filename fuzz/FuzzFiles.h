// Fuzz helper: a private resource folder, installed as the engine's packaged root and sandbox, where inputs become files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace fuzz_files {

// The folder's root, ending in "/": made and installed on first use, removed at exit.
inline const std::string& root() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-files-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::string made = pattern + "/";
        std::filesystem::create_directories(made + "packaged");
        engine::setLogToStderr(false);
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(made + "packaged/");
        engine::FileUtils::getInstance()->setSandboxRoot(made + "sandbox/");
        return made;
    }();
    static const bool cleanup = (std::atexit([] {
                                     std::error_code ec;
                                     std::filesystem::remove_all(root(), ec);
                                 }),
                                 true);
    (void)cleanup;
    return path;
}

// Writes the bytes to `relative` under the packaged root (or the writable folder) and
// returns the full path.
inline std::string write(const std::string& relative, const uint8_t* data, size_t size, bool writable = false) {
    const std::string full = root() + (writable ? "sandbox/files/" : "packaged/") + relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return full;
}

// Writes a fixed text the same way.
inline std::string write(const std::string& relative, const std::string& text, bool writable = false) {
    return write(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size(), writable);
}

}  // namespace fuzz_files
