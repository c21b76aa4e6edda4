// The fixture of the connection tests: a UI scene for the dialogs and toasts, settable GLOBAL_* values and language texts, and a clean end of the socket threads.
#pragma once

#include "App/Bridges/HttpRequestManager.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ScDataManager.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "Net/MsgError.h"
#include "Net/SocketClient.h"
#include "UI/AirBubblesManager.h"

#include "platform/FakeJavaSide.h"
#include "support/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

class ConnectionTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        NetGlobals::setLookup([this](const std::string& key) {
            const auto it = globals.find(key);
            return it != globals.end() ? it->second : key;
        });
        MsgError::clearRecords();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    }
    void TearDown() override {
        DispatchMessageManager::destroy_dmm();
        DispatchTalkManager::destroy();
        frames().step();
        for (int i = 0; i < 5000 && SocketClient::liveThreads() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SocketClient::liveThreads(), 0);
        AirBubblesManager::removeIntance();
        NetGlobals::setLookup(nullptr);
        MsgError::clearRecords();
        UiTest::TearDown();
    }

    /** One quick connect try, and heartbeat, touch and reply watches that do not run out within a test. */
    static std::map<std::string, std::string> steadyNetworkGlobals() {
        return {{"GLOBAL_SOCKET_CONNECT_TRYNUMBER", "1"}, {"GLOBAL_SOCKET_CONNECT_TIMEOUT", "10"},
                {"GLOBAL_NETWORK_HEART_TIME", "100"},     {"GLOBAL_NETWORK_HEART_SIM_MAXTIME", "100"},
                {"GLOBAL_CLIENT_NO_TOUCH_TIMEOUT", "1000"}, {"GLOBAL_NETWORK_MESSAGE1_TIMEOUT", "30"},
                {"GLOBAL_NETWORK_MESSAGE2_TIMEOUT", "30"}};
    }
    /** The language table's texts (the members of "s_text"), loaded into the keeper. */
    void texts(const std::string& members) {
        fixtures().json("res/language/en.lproj/text.sc", "{\"s_text\":{" + members + "}}");
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
    }
    /** Steps frames, letting the socket threads work between them, until pred holds. */
    template <class P>
    bool until(P pred, int maxFrames = 3000) {
        return frames().runUntil(pred, maxFrames, std::chrono::milliseconds(1));
    }
    static std::vector<std::string> flurryParams() {
        std::vector<std::string> out;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) {
            out.push_back(m.params);
        }
        return out;
    }

    std::map<std::string, std::string> globals;
};

}  // namespace net_test
