// The protocol logic's request pattern as the fake game server receives it, queued through the 0.1 s pump or written at once, and the instance listening on the connection.
#include "Net/OperationSceneServerLogic.h"

#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/ConnectionFixture.h"

#include "support/fakes/FakeServer.h"
#include "support/scripts/GameScripts.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
namespace scripts = engine::test::scripts;

// Checks how a request is built and sent, with a fake server on the other end of a real
// connection. A request collects its fields behind the player's uid and then leaves in one of two
// ways: through a queue emptied by the frames, or straight away. The last test follows a listening
// instance from registration to release. Each test starts connected, with uid 555.
class ProtocolRequestTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // The settings are in place before the connection manager is created, and the account
        // exists before its uid is set.
        globals = steadyNetworkGlobals();
        AccountManager::getInstance();
        myAccount->setUid(555);
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    void TearDown() override {
        AccountManager::clearAccountManager();
        ConnectionTest::TearDown();
    }
    // Waits up to 10 seconds for count frames of this id and runs no game frame meanwhile, so it
    // can show that a request left without one.
    bool arrived(uint32_t id, std::size_t count) const { return server.waitFor(id, std::chrono::seconds(10), count); }

    // Declared before the scripts, which are built on it; members are created in this order and
    // destroyed in reverse.
    FakeServer server{Kind::Game};
    scripts::GameScripts game{server, {}};
    DispatchMessageManager* connection = nullptr;
};

// Compares the whole body byte for byte, so a wrong length, order or number width shows up. The
// uid is never added by the caller.
TEST_F(ProtocolRequestTest, ABodyIsTheUidThenTheFieldsInOrder) {
    LOGIN::LoginChatServer message;
    message.set_uid(7);
    const std::string bytes = MessageCodec::encode(message);
    OperationSceneServerLogic::Request(326500).add(-2).text("ab").message(message).sendAtOnce();
    ASSERT_TRUE(arrived(326500, 1));
    const std::vector<uint8_t> expected = BodyWriter()
                                              .u32(555)         // the player's uid
                                              .i32(-2)          // an int
                                              .u32(2)           // a text: [n]
                                              .raw({'a', 'b'})  //         [bytes]
                                              .block(bytes)     // a message: [n][n][bytes]
                                              .take();
    EXPECT_EQ(server.received(326500)[0].body, expected);
}

// Three requests are queued first and one is sent at once last, yet the server must see 326504
// before the others.
TEST_F(ProtocolRequestTest, QueuedRequestsGoOnePerTickAndAtOnceRequestsAtOnce) {
    for (int id : {326501, 326502, 326503}) OperationSceneServerLogic::Request(id).add(id).queue();
    EXPECT_EQ(connection->queuedFrames(), 3u);
    OperationSceneServerLogic::Request(326504).sendAtOnce();
    EXPECT_EQ(connection->queuedFrames(), 3u);
    ASSERT_TRUE(arrived(326504, 1));  // without a frame
    // Frames of one pump period: at most one request leaves per frame, whatever the pump's phase.
    frames().setDt(0.1f);
    std::size_t before = connection->queuedFrames();
    // Five frames for three queued requests leave room for the pump's phase, since a frame may
    // pass without sending.
    for (int i = 0; i < 5 && before > 0; ++i) {
        frames().step();
        const std::size_t now = connection->queuedFrames();
        // Both counts are unsigned: if the queue grew, the difference would wrap to a huge number
        // and fail the check too.
        EXPECT_LE(before - now, 1u) << "frame " << i;
        before = now;
    }
    EXPECT_EQ(connection->queuedFrames(), 0u);
    ASSERT_TRUE(arrived(326503, 1));
    std::vector<uint32_t> order;
    // Other ids the server received are left out, so just the order of these four counts.
    for (const auto& r : server.received()) {
        if (r.id >= 326501 && r.id <= 326504) order.push_back(r.id);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{326504, 326501, 326502, 326503}));
}

// The instance is created with new and ended by release(), after which its pointer serves only as
// an address to look for.
TEST_F(ProtocolRequestTest, TheListeningInstanceHearsTheEndOfTheListsUntilItIsGone) {
    auto* logic = new OperationSceneServerLogic();
    std::vector<std::string> lines;
    logic->init([&](const std::string& line) { lines.push_back(line); });
    logic->startReceiveData();
    EXPECT_TRUE(connection->hasMsgListener(logic));
    OperationSceneServerLogic::Request(326401).sendAtOnce();
    // The answer waits as a pending line after it has arrived; the callback gets it in update(),
    // which the test calls by hand.
    ASSERT_TRUE(until([&] { return logic->pendingLines() == 1; }));
    logic->update(0.f);
    EXPECT_EQ(lines, std::vector<std::string>{"SUC,USER LOGIN REC..., 100"});
    logic->release();
    EXPECT_FALSE(connection->hasMsgListener(logic));
}

}  // namespace
