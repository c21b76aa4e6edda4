// Shared by the benchmarks that run the whole game against the demo server: a data set generated for the server's ports, the market stubs and the step to the town.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TemporaryFolder.h"
#include "ThreadCpu.h"
#include "Scene/Town/OperationScene.h"
#include "demo/DemoServer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "platform/JavaSide.h"
#include "support/harness/FrameDriver.h"

namespace bench {

/** The demo server on ephemeral ports with its data set in a temporary folder, and the game's
 *  files, clock and market stubs set for a start against it (nothing started yet). */
class DemoStart {
public:
    explicit DemoStart(const std::string& prefix)
        : _folder(prefix),
          // Long answer time-outs: the manual clock runs far ahead of real time here.
          _server(_folder.path() + "/server", demo::DemoPorts{0, 0, 0, 0}, [](const std::string&) {},
                  [this](const demo::DemoPorts& p) {
                      const std::string& dir = _folder.path();
                      const std::string command = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir +
                                                  "/server " + std::to_string(p.http) + " " + std::to_string(p.login) +
                                                  " 86400";
                      if (std::system(command.c_str()) != 0) throw std::runtime_error("the generator failed");
                  }) {
        const std::string& dir = _folder.path();
        engine::setLogToStderr(false);
        engine::clock::useManual(engine::clock::kManualStart);
        engine::Director::getInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir + "/root/");
        std::filesystem::create_directories(dir + "/sandbox/files");
        engine::FileUtils::getInstance()->setSandboxRoot(dir + "/sandbox/");
        using engine::platform::JArg;
        using engine::platform::JResult;
        const std::string xapk = dir + "/server/expansion.zip";
        auto& java = engine::platform::JavaSide::getInstance();
        java.registerStatic("com/tarnwick/pets/ggplay/MarketDownload", "isHaveXAPKZip", "()Z",
                            [](const std::vector<JArg>&) { return JResult(false); });
        java.registerStatic("com/tarnwick/pets/ggplay/MarketDownload", "getXAPKPath", "()Ljava/lang/String;",
                            [xapk](const std::vector<JArg>&) { return JResult(xapk); });
        // The generator and the set-up above leave their files and folders unwritten in the page
        // cache; the game's first fsync would then wait for the file system's commit of them, a
        // cost of making the data set, not of the start. One flush of them is not enough: the
        // next one still pays for it (seen: a first save after one flush 3.5-9 ms, after two
        // 0.6-2 ms like every later save; a wait of 6 s between does not help).
        const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::syncfs(folder) != 0 || ::syncfs(folder) != 0) {
            throw std::runtime_error("the data set cannot be flushed");
        }
        ::close(folder);
    }
    DemoStart(const DemoStart&) = delete;
    DemoStart& operator=(const DemoStart&) = delete;

    /** The archives a first start unpacks: every pack the server offers, and the expansion file. */
    std::vector<std::string> packsUnpacked() const {
        std::vector<std::string> packs;
        for (const auto& entry : std::filesystem::directory_iterator(_folder.path() + "/server/packs")) {
            if (entry.path().extension() == ".7z") packs.push_back(entry.path().string());
        }
        std::sort(packs.begin(), packs.end());
        packs.push_back(_folder.path() + "/server/expansion.zip");
        return packs;
    }
    /** A new empty folder of this name beside the data set, on the file system the game writes to. */
    std::string freshFolder(const std::string& name) const {
        const std::string path = _folder.path() + "/" + name;
        if (!std::filesystem::create_directory(path)) throw std::runtime_error("the folder " + path + " exists");
        return path;
    }

    static bool inTown() {
        return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    }
    /** Steps frames back to back until the town runs; the frames stepped. Only a bound on a
     *  start that never ends: cheap frames reach a small one while the network is still busy.
     *  The processor is offered to other threads after each frame, as the host's paced frames
     *  leave it free: a worker thread started or woken on the main thread's processor would
     *  otherwise wait for the scheduler's next tick (4 ms) behind a frame loop that never blocks. */
    static int stepToTown(engine::test::FrameDriver& frames) {
        int stepped = 0;
        while (!inTown() && stepped < 2000000) {
            frames.step();
            ++stepped;
            std::this_thread::yield();
        }
        return stepped;
    }

private:
    TemporaryFolder _folder;
    demo::DemoServer _server;
};

}  // namespace bench
