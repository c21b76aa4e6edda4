// The chat connection against the fake chat server: logins and their retries, rooms, wall-clock deadlines, failed writes, the endless reconnect, and listener changes during a walk.
#include "Net/ChatServerLogic.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"

#include "Foundation/ScDataManager.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/ConnectionFixture.h"

#include "engine/base/Clock.h"
#include "support/fakes/FakeServer.h"
#include "support/scripts/GameScripts.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::test::BodyReader;
using engine::test::FakeServer;
using engine::test::Kind;
using engine::test::scripts::ChatScripts;
using engine::test::scripts::ChatValues;
using Log = std::vector<std::string>;

// Turns the logic's reports to its delegate into text, so one log shows their order, as in
// login:refused, login:ok, room:12.
class ChatData : public ChatServerLogicDelegate {
public:
    Log log;
    std::vector<bool> pendingAtRoomReply;
    void ContentRmidChatRoom(int room, ChatServerLogic* logic) override {
        // The flag is read inside the callback because its value at that moment is the point: a
        // room change must no longer be pending when the delegate hears of it.
        pendingAtRoomReply.push_back(logic->getIschangeRoomState());
        log.push_back("room:" + std::to_string(room));
    }
    void changeChatRoomFailure(ChatServerLogic*) override { log.push_back("failure"); }
    void ContentChatSever(ChatServerLogic*, bool ok) override { log.push_back(ok ? "login:ok" : "login:refused"); }
};

// Several recorders share one log, which shows the order in which listeners are called. The log is
// held by reference and has to outlive them.
class Recorder : public MsgManagerListener {
public:
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    std::function<void()> onMessage;
    void dispatchMsg(CMessage* m) override {
        log_.push_back(name_ + ":" + std::to_string(m->getMsgId()));
        // The hook runs after the entry is written, so a listener that removes itself in it is
        // still logged.
        if (onMessage) onMessage();
    }
    void sendMessageFailed(long id, SendMessageFailedType why) override {
        // The reason is logged as its enum number: id 783620 with reason 1 gives "a:failed
        // 783620/1".
        log_.push_back(name_ + ":failed " + std::to_string(id) + "/" + std::to_string(static_cast<int>(why)));
    }

private:
    std::string name_;
    Log& log_;
};

class ChatConnectionTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // The fixture's lookup reads this map at each call, so a test can still change a value
        // before start(). The heart period of 100 keeps timed reconnects out of the tests that do
        // not shorten it, and 10 is the reply deadline in seconds.
        globals = {{"GLOBAL_NETWORK_HEART_TIME", "100"}, {"GLOBAL_NETWORK_MESSAGE2_TIMEOUT", "10"}};
        ScDataManager* keeper = ScDataManager::getInstance();
        keeper->setRealmID(7);
        keeper->setSession("chat-session");
        keeper->setChatip("127.0.0.1");
        AccountManager::getInstance();
        myAccount->setUid(321);
    }
    void TearDown() override {
        // The logic goes before the base class destroys the talk manager it works with. It stays
        // null in a test that uses the manager alone.
        if (logic != nullptr) logic->release();
        ConnectionTest::TearDown();
        AccountManager::clearAccountManager();
    }
    // The logic is handed no address, so the port has to be in the keeper before init() sets the
    // connection going.
    void start(uint16_t port) {
        ScDataManager::getInstance()->setChatPort(port);
        logic = new ChatServerLogic();
        logic->setDelegate(&data);
        logic->init();
    }
    // Counts the logins that reached the server, whether or not they were answered.
    static std::size_t logins(const FakeServer& s) { return s.received(ChatScripts::kLogin).size(); }

    ChatData data;
    ChatServerLogic* logic = nullptr;
};

TEST_F(ChatConnectionTest, EachRefusedLoginIsSentAgainThreeSecondsLaterAndARoomReplyNamesTheRoom) {
    FakeServer server(Kind::Chat);
    // The first list holds the status of each login answer in turn: 7 and 7 refuse, 0 accepts,
    // which makes three logins in all.
    ChatScripts chat(server, ChatValues{{7, 7, 0}, {}, {}});
    start(server.port());
    ASSERT_TRUE(until([&] { return data.log.size() == 1; }));
    EXPECT_EQ(data.log, Log{"login:refused"});
    // Nothing before the 3 s are up (the loop lets the socket threads deliver meanwhile).
    ASSERT_FALSE(until([&] { return logins(server) > 1; }, 86));
    ASSERT_TRUE(until([&] { return data.log.size() == 3; }));
    EXPECT_EQ(data.log, (Log{"login:refused", "login:refused", "login:ok"}));

    const auto sent = server.received(ChatScripts::kLogin);
    ASSERT_EQ(sent.size(), 3u);
    // The login body is one length-prefixed block with the protobuf message inside, so the block
    // is cut out before decoding.
    BodyReader body(sent[0].body);
    const auto block = body.block();
    ASSERT_TRUE(block.has_value());
    LOGIN::LoginChatServer login;
    ASSERT_TRUE(MessageCodec::decode(block->data(), block->size(), login));
    EXPECT_EQ(login.rid(), 7);
    EXPECT_EQ(login.uid(), 321);
    EXPECT_EQ(login.session(), "chat-session");

    logic->ConentChatRoom(12);
    EXPECT_TRUE(logic->getIschangeRoomState());
    ASSERT_TRUE(until([&] { return data.log.size() == 4; }));
    EXPECT_EQ(data.log.back(), "room:12");
    // Pending was true right after the request and is already false when the reply is reported.
    EXPECT_EQ(data.pendingAtRoomReply, std::vector<bool>{false});
    const auto rooms = server.received(ChatScripts::kRoom);
    ASSERT_EQ(rooms.size(), 1u);
    BodyReader roomBody(rooms[0].body);
    // The request body is two words, the room and then a 1, read in that order.
    EXPECT_EQ(roomBody.u32(), 12u);
    EXPECT_EQ(roomBody.u32(), 1u);
}

TEST_F(ChatConnectionTest, ARoomAskedBeforeTheLoginIsAcceptedWaitsForItAndOnlyTheLatestIsSent) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, ChatValues{{7, 0}, {}, {}});
    start(server.port());
    // Asked while the connection is still being made: neither a failure nor a reconnect.
    logic->ConentChatRoom(11);
    // The second request replaces the first, so room 11 must not reach the server.
    logic->ConentChatRoom(12);
    EXPECT_TRUE(data.log.empty());
    EXPECT_TRUE(logic->getIschangeRoomState());
    ASSERT_TRUE(until([&] { return data.log.size() == 1; }));
    EXPECT_EQ(data.log, Log{"login:refused"});
    ASSERT_TRUE(until([&] { return data.log.size() == 3; }));
    EXPECT_EQ(data.log, (Log{"login:refused", "login:ok", "room:12"}));
    // Still the first attempt: neither the two early requests nor the refused login opened another
    // connection.
    EXPECT_EQ(DispatchTalkManager::getInstance()->connectAttempts(), 1);
    const auto rooms = server.received(ChatScripts::kRoom);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(BodyReader(rooms[0].body).u32(), 12u);
}

TEST_F(ChatConnectionTest, AnAwaitedLoginPastItsDeadlineFailsAndIsRetriedAndALateReplyStillArrives) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    // Registered after the scripts so that it takes the place of their login answer.
    server.on(ChatScripts::kLogin, [](const engine::test::Frame&, FakeServer::Conn&) {});  // never answered
    start(server.port());
    ASSERT_TRUE(until([&] { return logins(server) == 1; }));
    // Taken once the server has the login, a little after the client sent it. The lower bound
    // below is therefore 9 s and not the full 10.
    const double sentAt = engine::clock::now();
    ASSERT_EQ(DispatchTalkManager::getInstance()->awaitedReplies().size(), 1u);
    // 360 frames are 12 s, enough for the 10 s deadline to pass.
    ASSERT_TRUE(until([&] { return !data.log.empty(); }, 30 * 12));
    EXPECT_EQ(data.log, Log{"failure"});
    EXPECT_GE(engine::clock::now() - sentAt, 9.0);
    // The deadline drops the awaited entry, yet the late reply below is still dispatched: hearing
    // a message does not depend on its being awaited.
    EXPECT_TRUE(DispatchTalkManager::getInstance()->awaitedReplies().empty());
    ASSERT_TRUE(until([&] { return logins(server) == 2; }, 30 * 8));

    // The answer to the first login comes after its deadline: the listeners still hear it.
    server.reply(server.connection(0), 848641, engine::test::BodyWriter().u32(0).take());
    ASSERT_TRUE(until([&] { return data.log.size() == 2; }));
    EXPECT_EQ(data.log.back(), "login:ok");
}

TEST_F(ChatConnectionTest, AFailedWriteTellsEveryListenerOrOnlyTheAskerAndTheLogicReconnects) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    server.refuse(true);
    start(server.port());
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    // With a heart period of 100 the next timed attempt is far off, so the attempt count stays put
    // until a failed write changes it.
    ASSERT_TRUE(until([&] { return talk->isReconnecting(); }));
    const int attempts = talk->connectAttempts();
    EXPECT_EQ(attempts, 1);

    Log log;
    Recorder a("a", log), b("b", log);
    talk->addDispatchTalkListener(&a);
    talk->addDispatchTalkListener(&b);
    // The third argument names the asker. The failure is reported before sendMsg returns, which is
    // why the log is checked without stepping a frame.
    talk->sendMsg(new CMessage(783620), 848900, &a);
    EXPECT_EQ(log, Log{"a:failed 783620/1"});
    EXPECT_EQ(talk->connectAttempts(), attempts);  // a plain listener does not reconnect
    // The logic was not the asker, so it heard nothing and had no cause to reconnect.
    EXPECT_TRUE(data.log.empty());

    log.clear();
    // The server accepts again before the next write, because the logic reconnects inside that
    // call and the attempt has to succeed.
    server.refuse(false);
    // Without an asker the failure goes to a, b and the logic, and it is the logic's share that
    // starts the new attempt.
    talk->sendMsg(new CMessage(783621));
    EXPECT_EQ(log, (Log{"a:failed 783621/1", "b:failed 783621/1"}));
    EXPECT_EQ(data.log, Log{"failure"});
    EXPECT_EQ(talk->connectAttempts(), attempts + 1);  // the logic reconnected at once
    ASSERT_TRUE(until([&] { return logins(server) == 1; }));
    // The manager holds plain pointers to these locals, so they are taken out before they go out
    // of scope.
    talk->removeDispatchTalkListener(&a);
    talk->removeDispatchTalkListener(&b);
}

TEST_F(ChatConnectionTest, ARefusingChatServerIsTriedEveryHeartPeriodForEverWhileTheGameConnectionStays) {
    // Set before anything connects; the loop below measures this period of 2 s.
    globals["GLOBAL_NETWORK_HEART_TIME"] = "2";
    FakeServer game(Kind::Game);
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    connection->startConnect("127.0.0.1", game.port());
    ASSERT_TRUE(until([&] { return connection->isConnect(); }));

    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    server.refuse(true);
    start(server.port());
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    // Twenty periods: each failed attempt is followed by the next one a heart period later.
    double last = engine::clock::now();
    // start() made attempt 1, so k runs from 2 to 21 for the twenty that follow.
    for (int k = 2; k <= 21; ++k) {
        // The refusal comes from the connect thread, which a loaded machine may delay by many frames.
        ASSERT_TRUE(until([&] { return talk->connectAttempts() >= k; }, 60 * 60)) << k;
        // The small tolerance absorbs rounding in the clock's sum of frame times.
        EXPECT_GE(engine::clock::now() - last, 2.0 - 1e-6) << k;
        last = engine::clock::now();
    }
    // The game connection shares the process but not the fate of the chat: it stays open and no
    // error is recorded.
    EXPECT_TRUE(connection->isConnect());
    EXPECT_FALSE(connection->isClosed());
    EXPECT_TRUE(MsgError::records().empty());
    EXPECT_TRUE(data.log.empty());  // the listeners are not told

    server.refuse(false);
    // 150 frames are 5 s, more than the one period left to wait before the next attempt.
    ASSERT_TRUE(until([&] { return logins(server) == 1; }, 30 * 5));
}

TEST_F(ChatConnectionTest, ALoginReplyWithoutItsStatusIsARefusal) {
    logic = new ChatServerLogic();
    logic->setDelegate(&data);
    // init() is left out, so no connection is started. The logic is registered by hand and the
    // frame is fed straight to the manager.
    DispatchTalkManager::getInstance()->addDispatchTalkListener(logic);
    // The body is empty, so there is no status word to read, and that must not pass for the
    // accepting status 0.
    const std::vector<uint8_t> empty = engine::test::Frame{848641, {}}.encode();
    DispatchTalkManager::getInstance()->onRecv(reinterpret_cast<const char*>(empty.data()),
                                               static_cast<int>(empty.size()));
    EXPECT_EQ(data.log, Log{"login:refused"});
}

TEST_F(ChatConnectionTest, AListenerRemovingItselfAndTheNextDuringTheWalkIsSafe) {
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    Log log;
    Recorder a("a", log), b("b", log), c("c", log);
    // a takes out itself and b while the manager is still calling listeners: b loses its turn, c
    // keeps its own, and one listener is left.
    a.onMessage = [&] {
        talk->removeDispatchTalkListener(&a);
        talk->removeDispatchTalkListener(&b);
    };
    for (Recorder* r : {&a, &b, &c}) talk->addDispatchTalkListener(r);
    const std::vector<uint8_t> frame = engine::test::Frame{848899, {1, 0, 0, 0}}.encode();
    talk->onRecv(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
    EXPECT_EQ(log, (Log{"a:848899", "c:848899"}));
    EXPECT_EQ(talk->listenerCount(), 1u);

    // One added during the walk hears the message at once.
    log.clear();
    Recorder d("d", log);
    // c logs first and then adds d, so d joins behind it and is reached in the same walk.
    c.onMessage = [&] { talk->addDispatchTalkListener(&d); };
    talk->onRecv(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
    EXPECT_EQ(log, (Log{"c:848899", "d:848899"}));
    talk->removeDispatchTalkListener(&c);
    talk->removeDispatchTalkListener(&d);
}

}  // namespace
