// A demo server on its own generated data set in a temporary folder, on ports the system picks.
#pragma once

#include "demo/DemoServer.h"

#include "Message/MessageCodec.h"
#include "support/fakes/FrameClient.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace demo_test {

class DemoServerFixture : public ::testing::Test {
protected:
    /** Generates the data set and starts the server with `log` as its log sink. */
    void startServer(const std::string& prefix, demo::DemoServer::Log log) {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
        const std::string command = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir + "/server";
        ASSERT_EQ(std::system(command.c_str()), 0);
        server = std::make_unique<demo::DemoServer>(dir + "/server", demo::DemoPorts{0, 0, 0, 0}, std::move(log));
    }
    /** A game login as `uid` on that connection: the frames up to the end of its lists (391684). */
    static std::vector<engine::test::Frame> logIn(engine::test::FrameClient& client, int uid) {
        LOGIN::LoginGateServer gate;
        gate.set_uid(uid);
        client.send(326401, engine::test::BodyWriter().block(MessageCodec::encode(gate)).take());
        std::vector<engine::test::Frame> frames;
        while (frames.empty() || frames.back().id != 391684u) {
            auto more = client.readFrames(1, std::chrono::milliseconds(60000));
            if (more.empty()) break;
            for (engine::test::Frame& f : more) frames.push_back(std::move(f));
        }
        return frames;
    }
    void TearDown() override {
        server.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    std::string dir;
    std::unique_ptr<demo::DemoServer> server;
};

/** The same, keeping every log line. */
class LoggedDemoServerFixture : public DemoServerFixture {
protected:
    void startLogged(const std::string& prefix) {
        startServer(prefix, [this](const std::string& line) {
            std::lock_guard lock(mutex);
            log.push_back(line);
        });
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex);
        return log;
    }

    std::mutex mutex;
    std::vector<std::string> log;
};

}  // namespace demo_test
