// Fuzz target: arbitrary bodies of the six login-server answers fed as frames to the login logic.
#include "QuietProtobuf.h"
#include "FuzzFiles.h"
#include "FuzzFrames.h"
#include "App/GameLoadingLogic.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MsgError.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Answers may name any download address: every download goes to a proxy that refuses at once,
// into a throw-away sandbox.
void setUp() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
        ::setenv(name, "http://127.0.0.1:1", 1);
    }
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    fuzz_files::sandbox("login-fuzz");
}

using fuzz::frame;

// A started pack download leaves its staging folder until its final callback has run.
bool downloadRunning() {
    std::error_code ec;
    const fs::path res = fs::path(engine::FileUtils::getInstance()->getWritablePath()) / "res";
    for (auto it = fs::recursive_directory_iterator(res, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".staging") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    if (size == 0) return 0;
    setUp();
    const int id = 130561 + data[0] % 6;
    const std::vector<char> bytes = frame(id, data + 1, size - 1);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));

    auto* logic = new GameLoadingLogic();
    logic->dispatchMsg(&message);
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 20000 && downloadRunning(); ++i) {
        director->mainLoop(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DispatchMessageManager::destroy_dmm();
    logic->release();
    MsgError::clearRecords();
    director->mainLoop(0.1f);
    std::error_code ec;
    fs::remove_all(engine::FileUtils::getInstance()->getWritablePath(), ec);
    return 0;
}
