// A demo server on its own generated data set in a temporary folder, on ports the system picks.
#pragma once

#include "demo/DemoServer.h"

#include <gtest/gtest.h>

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
