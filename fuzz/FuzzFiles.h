// Fuzz helper: a private resource folder, installed as the engine's packaged root and sandbox, where inputs become files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace fuzz_files {

// A fresh temporary folder named after `prefix`, removed at exit; ends in "/". `inMemory` prefers
// a memory-backed base for targets that write and remove files for every input.
inline std::string makeTemporaryFolder(const char* prefix, bool inMemory = false) {
    std::vector<std::filesystem::path> bases;
    if (inMemory) bases.emplace_back("/dev/shm");
    bases.push_back(std::filesystem::temp_directory_path());
    std::string folder;
    for (const std::filesystem::path& base : bases) {
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern + "/";
            break;
        }
    }
    if (folder.empty()) std::abort();
    static std::vector<std::string> made;
    if (made.empty()) {
        std::atexit([] {
            std::error_code ec;
            for (const std::string& each : made) std::filesystem::remove_all(each, ec);
        });
    }
    made.push_back(folder);
    return made.back();
}

// Installs a throw-away sandbox only, leaving the packaged root as it is; the first call makes it.
inline const std::string& sandbox(const char* prefix, bool inMemory = false) {
    static const std::string path = [prefix, inMemory] {
        std::string folder = makeTemporaryFolder(prefix, inMemory);
        engine::setLogToStderr(false);
        engine::FileUtils::getInstance()->setSandboxRoot(folder);
        return folder;
    }();
    return path;
}

// The folder's root, ending in "/": made and installed on first use, removed at exit.
inline const std::string& root() {
    static const std::string path = [] {
        std::string made = makeTemporaryFolder("fuzz-files");
        std::filesystem::create_directories(made + "packaged");
        engine::setLogToStderr(false);
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(made + "packaged/");
        engine::FileUtils::getInstance()->setSandboxRoot(made + "sandbox/");
        return made;
    }();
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
