// StageReporter: the start's progress lines on the game's log.
#include "App/Bridges/StageReporter.h"

#include "engine/base/Log.h"

#include <atomic>
#include <chrono>
#include <filesystem>

namespace StageReporter {
namespace {

// Negative means not started, which secondsSinceStart turns into 0. Atomic, since other threads
// may read it while the start is being stored.
std::atomic<long long> g_startNs{-1};

// The steady clock never goes back, so a changed wall clock cannot distort the elapsed time.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void applicationStarted() {
    g_startNs = nowNs();
    report("application start");
}

void report(const std::string& event) { engine::logLine("stage: " + event); }

double secondsSinceStart() {
    const long long start = g_startNs.load();
    // A start 2,500,000,000 ns ago gives 2.5.
    return start < 0 ? 0.0 : static_cast<double>(nowNs() - start) / 1e9;
}

std::string folderSummary(const std::string& folder) {
    namespace fs = std::filesystem;
    std::uintmax_t bytes = 0;
    std::size_t files = 0;
    std::error_code ec;
    // The error_code forms keep the walk from throwing: a missing folder ends it at once and reads
    // "0 bytes, 0 files", and a failed step ends it with the totals so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        ++files;
        bytes += it->file_size(ec);
    }
    return summary(bytes, files);
}

std::string summary(std::uintmax_t bytes, std::size_t files) {
    return std::to_string(bytes) + " bytes, " + std::to_string(files) + " files";
}

}  // namespace StageReporter
