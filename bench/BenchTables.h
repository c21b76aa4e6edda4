// Benchmark helper: data tables written to a private temporary folder, loaded into the keeper, and the folder removed.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Foundation/ScDataManager.h"
#include "engine/files/FileUtils.h"

namespace bench {

/** Writes each (relative path, JSON text) under a folder named after `tag` and the process,
 *  puts it first on the search path, reloads every table and removes the folder again. */
inline void loadTables(const std::vector<std::pair<const char*, const char*>>& tables, const std::string& tag) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pi-bench-" + tag + "-" + std::to_string(getpid()));
    for (const auto& [relative, json] : tables) {
        const std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << json;
    }
    engine::FileUtils::getInstance()->addSearchPath(root.string() + "/", true);
    ScDataManager::getInstance()->reLoadALLSC();
    // Everything is read now; leave nothing behind.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace bench
