// MsgManagerBase over a real socket client and the fake game server: pump, heartbeat and dispatch end to end.
#include "Foundation/NetGlobals.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "Net/MsgManagerBase.h"
#include "Net/SocketClient.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::test::FakeServer;
using engine::test::Kind;
using namespace std::chrono_literals;

// The smallest connection on the base: frames to the listeners, heartbeat replies to the watch.
class LoopbackManager : public MsgManagerBase {
public:
    LoopbackManager() {
        m_client = SocketClient::construct();
        // Heartbeat replies stop here and do not reach the listeners, so the test can expect
        // exactly three ids in seen. The reset restarts the silence count; without it the 5 s
        // limit would run out even against a server that answers.
        m_client->setRecvCallback([this](const char* bytes, int length) {
            CMessage m;
            m.SetMsg(bytes, length);
            if (m.getMsgId() == FakeServer::kHeartbeatReply) {
                resetcurrentHeartTimeOut();
                ++heartbeatReplies;
                return;
            }
            dispatchMessage(&m);
        });
        m_client->setConnectSuccessCallback([this] { connectOK(); });
    }
    ~LoopbackManager() override { m_client->destroy(); }
    int heartbeatReplies = 0;
};

class Listener : public DispatchMessageListener {
public:
    std::vector<int> seen;
    std::vector<int> firstField;
    void dispatchMsg(CMessage* m) override {
        seen.push_back(m->getMsgId());
        // Reads move forward through the message, so this one has to be made and dropped before
        // the next can yield the first body word.
        m->GetLong();  // the game server's leading word
        firstField.push_back(m->GetLong());
    }
};

class MsgManagerSocketTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        NetGlobals::setLookup([](const std::string& key) {
            static const std::map<std::string, std::string> values = {
                {"GLOBAL_NETWORK_HEART_TIME", "2"}, {"GLOBAL_NETWORK_HEART_SIM_MAXTIME", "5"},
                {"GLOBAL_CLIENT_NO_TOUCH_TIMEOUT", "600"}, {"GLOBAL_NETWORK_MESSAGE1_TIMEOUT", "20"}};
            const auto it = values.find(key);
            return it != values.end() ? it->second : key;
        });
        MsgError::clearRecords();
    }
    void TearDown() override {
        frames().step();
        // The socket threads end on their own time, so this polls for up to about two seconds
        // before the check below. A thread still alive then fails the test instead of running on
        // into the next one.
        for (int i = 0; i < 2000 && SocketClient::liveThreads() > 0; ++i) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(SocketClient::liveThreads(), 0);
        NetGlobals::setLookup(nullptr);
        MsgError::clearRecords();
        EngineEnv::TearDown();
    }
};

TEST_F(MsgManagerSocketTest, QueuedRequestsHeartbeatsAndRepliesOverTheWire) {
    FakeServer server(Kind::Game);
    for (uint32_t id : {326501u, 326502u, 326503u}) {
        server.on(id, [&server, id](const engine::test::Frame&, FakeServer::Conn& conn) {
            // The body is one little-endian word holding the low byte of the request id: 326501 is
            // 0x4FB65, so its reply carries 0x65. That ties each reply to its own request.
            server.reply(conn, FakeServer::replyIdFor(id), {static_cast<uint8_t>(id & 0xFF), 0, 0, 0});
        });
    }
    // Made with new because the test gives it up through release() at the end. The listener lives
    // on the stack, so it must be taken off the manager before it goes out of scope.
    auto* manager = new LoopbackManager();
    Listener listener;
    manager->addMsgListener(&listener);
    manager->startConnect("127.0.0.1", server.port());
    ASSERT_TRUE(frames().runUntil([&] { return manager->isConnect(); }, 3000, 1ms));

    for (int id : {326501, 326502, 326503}) manager->sendMsg(new CMessage(id), true);
    ASSERT_TRUE(frames().runUntil([&] { return listener.seen.size() == 3; }, 3000, 1ms));
    EXPECT_EQ(listener.seen, (std::vector<int>{391781, 391782, 391783}));
    EXPECT_EQ(listener.firstField, (std::vector<int>{0x65, 0x66, 0x67}));
    const auto got = server.received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].id, 326503u);

    // Heartbeats every 2 s of game time, each answered, so the 5 s silence never runs out.
    manager->setIsOpenHeart(true);
    // Three replies at a 2 s period take about 6 s, longer than the 5 s limit, so the empty error
    // list proves that replies restart the count.
    ASSERT_TRUE(frames().runUntil([&] { return manager->heartbeatReplies >= 3; }, 3000, 1ms));
    EXPECT_TRUE(MsgError::records().empty());
    // At least three, as a further request may already be on its way when the third reply is
    // counted.
    EXPECT_GE(server.received(FakeServer::kHeartbeatRequest).size(), 3u);

    // A server that stops answering is noticed by the heartbeat watch.
    server.autoHeartbeat(false);
    ASSERT_TRUE(frames().runUntil([] { return !MsgError::records().empty(); }, 3000, 1ms));
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectHeartbeat);

    manager->removeMsgListener(&listener);
    manager->closeSocket();
    manager->release();
}

}  // namespace
