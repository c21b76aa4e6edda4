// Benchmark: the keeper loading the whole generated data set as the start does, against RapidJSON's DOM parse of the same files.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "Foundation/ScDataManager.h"
#include "TemporaryFolder.h"
#include "engine/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// The generated root, written once per process; every document the start loads lies below it.
const std::string& generatedRoot() {
    static const std::string root = [] {
        // Removed at exit with the static.
        static const bench::TemporaryFolder folder("data-set-load");
        const std::string& dir = folder.path();
        const std::string command = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir + "/server";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("the generator failed");
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir + "/root/");
        return dir + "/root/";
    }();
    return root;
}

// The documents the logo and loading stages load: the configuration, every data table, the texts.
std::vector<std::string> documents() {
    std::vector<std::string> out;
    for (const char* folder : {"res/conf", "res/sc", "res/language/en.lproj"}) {
        for (const auto& entry : fs::directory_iterator(generatedRoot() + folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".sc" && name != "fingerprint.sc") out.push_back(std::string(folder) + "/" + name);
        }
    }
    return out;
}

void keeperLoad() {
    ScDataManager* keeper = ScDataManager::getInstance();
    keeper->reLoadALLSC();
    benchmark::DoNotOptimize(keeper);
}

void domLoad(const std::vector<std::string>& files) {
    engine::FileUtils* io = engine::FileUtils::getInstance();
    for (const std::string& file : files) {
        const std::string text = io->getStringFromFile(file);
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (!document.IsObject()) throw std::runtime_error("does not parse: " + file);
        benchmark::DoNotOptimize(document.MemberCount());
    }
}

// Both in the same iterations, alternating which goes first, so the ratio shares one machine state.
void KeeperVsDom(benchmark::State& state) {
    generatedRoot();
    const std::vector<std::string> files = documents();
    using Clock = std::chrono::steady_clock;
    Clock::duration dom{}, keeper{};
    bool domFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            if (domFirst == (pass == 0)) {
                domLoad(files);
                dom += Clock::now() - start;
            } else {
                keeperLoad();
                keeper += Clock::now() - start;
            }
        }
        domFirst = !domFirst;
    }
    // Goal: at most 1.25.
    state.counters["keeper_over_dom"] = static_cast<double>(keeper.count()) / static_cast<double>(dom.count());
    state.counters["documents"] = static_cast<double>(files.size());
}
BENCHMARK(KeeperVsDom)->Unit(benchmark::kMillisecond);

}  // namespace
