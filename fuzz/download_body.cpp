// Fuzz target: arbitrary bytes as a downloaded body, served over loopback HTTP, received by the downloader and
// unpacked as a pack (or copied) into the sandbox.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "App/Bridges/DownloadManager.h"
#include "FuzzFiles.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "serving/LoopbackHttpServer.h"

namespace fs = std::filesystem;

namespace {

engine::test::LoopbackHttpServer& server() {
    static engine::test::LoopbackHttpServer* const instance = [] {
        fuzz_files::sandbox("download-fuzz", true);
        return new engine::test::LoopbackHttpServer();
    }();
    return *instance;
}

// True when every entry below `dir` is a plain file or folder inside it (no link, nothing else).
bool onlyPlainEntries(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !(fs::is_regular_file(status) || fs::is_directory(status))) return false;
    }
    return !ec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const bool copyOnly = data[0] % 2 == 1;
    server().serve("/pack.7z", 200, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    const std::string destination = writable + "res/fuzz/";
    std::atomic<int> outcome{-1};  // -1: running; 0: failed; 1: complete
    DownloadManager* download = DownloadManager::create(
        server().url("/pack.7z"), destination, [&outcome](int) { outcome = 0; }, [](int) {},
        [&outcome](DownloadManager*) { outcome = 1; }, copyOnly);
    download->update();
    // The final callback runs from the main-thread queue once the worker is done.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    while (outcome.load() < 0) {
        scheduler->runMainThreadQueue();
        std::this_thread::yield();
    }
    download->release();
    // What arrived stays inside the destination, and the temporary file is gone.
    std::error_code ec;
    const bool tempLeft = fs::exists(writable + "tmp", ec) && !fs::is_empty(writable + "tmp", ec);
    if (!onlyPlainEntries(destination) || tempLeft) std::abort();
    fs::remove_all(destination, ec);
    return 0;
}
