// Benchmark: the keeper loading the whole generated data set as the start does, against RapidJSON's DOM parse of the same
// files, on the demo data set and on one of shipping size.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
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

// Rows per large table of a data set of shipping size (about 10 MB of documents in all).
constexpr int kShippingRows = 5500;

// The generated root of the demo data set (rows 0) or of one whose large tables hold `rows`
// rows, written once per process and removed at exit; every document the start loads lies below it.
const std::string& generatedRoot(int rows) {
    static const bench::TemporaryFolder folder("data-set-load");
    static std::map<int, std::string> roots;
    auto found = roots.find(rows);
    if (found != roots.end()) return found->second;
    const std::string dir = folder.path() + "/rows-" + std::to_string(rows);
    const std::string command = std::string(RESOURCE_GENERATOR) + (rows > 0 ? " --rows " + std::to_string(rows) : "") +
                                " " + dir + "/root " + dir + "/server";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the generator failed");
    return roots.emplace(rows, dir + "/root/").first->second;
}

// The documents the logo and loading stages load: the configuration, every data table, the texts.
std::vector<std::string> documents(const std::string& root) {
    std::vector<std::string> out;
    for (const char* folder : {"res/conf", "res/sc", "res/language/en.lproj"}) {
        for (const auto& entry : fs::directory_iterator(root + folder)) {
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
    const std::string& root = generatedRoot(static_cast<int>(state.range(0)));
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    const std::vector<std::string> files = documents(root);
    double bytes = 0;
    for (const std::string& file : files) bytes += static_cast<double>(fs::file_size(root + file));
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
    state.counters["keeper_over_dom"] = static_cast<double>(keeper.count()) / static_cast<double>(dom.count());
    state.counters["target_max"] = 1.25;
    state.counters["documents"] = static_cast<double>(files.size());
    state.counters["document_mb"] = bytes / 1e6;
}
// The demo data set, then one of shipping size.
BENCHMARK(KeeperVsDom)->ArgName("large_table_rows")->Arg(0)->Arg(kShippingRows)->Unit(benchmark::kMillisecond);

}  // namespace
