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

/** A catalogue of `count` species (petno n is piid 1000 + n, stars and elements cycling) in one class and breed,
 *  each row ending with `fields`, loaded with loadTables. */
inline void loadSpeciesCatalogue(int count, const std::string& fields, const std::string& tag) {
    std::string species;
    for (int i = 1; i <= count; ++i) {
        species += std::string(species.empty() ? "" : ",") + R"({"piid":)" + std::to_string(1000 + i) +
                   R"(,"pbid":10,"psid":1,"petno":)" + std::to_string(i) + R"(,"star":)" + std::to_string(1 + i % 6) +
                   R"(,"trait":)" + std::to_string(i % 4) + "," + fields + "}";
    }
    const std::string info = R"({"s_petsInfo":{"petsInfo":[)" + species + "]}}";
    loadTables({{"res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1}]}})"},
                {"res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100}]}})"},
                {"res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})"},
                {"res/sc/petsFeed.sc",
                 R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0],"food":[10],"num":[5]}}]}})"},
                {"res/sc/petsInfo.sc", info.c_str()}},
               tag);
}

}  // namespace bench
