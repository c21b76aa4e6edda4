// The fake servers' game scripts through the real connections: the requests as the game sends them and every answer decoded with the message classes.
#include "Net/ChatServerLogic.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"

#include "Foundation/SHAUtil.h"
#include "Foundation/ScDataManager.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/ConnectionFixture.h"

#include "support/fakes/FakeServer.h"
#include "support/scripts/GameScripts.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
namespace scripts = engine::test::scripts;

// Keeps a copy of every message, in arrival order.
class Collector : public DispatchMessageListener {
public:
    std::vector<std::unique_ptr<CMessage>> got;
    // The copy lets a test read the message long after the dispatch has ended.
    void dispatchMsg(CMessage* m) override { got.push_back(std::make_unique<CMessage>(*m)); }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& m : got) out.push_back(m->getMsgId());
        return out;
    }
    // Searches from the newest, so a repeated id gives its latest message. If the id is absent the
    // test is marked failed and the first message is returned, because a reference must be
    // returned; at least one message must have been collected. Reads move the stored message on,
    // so a second call for the same id continues where the first stopped.
    CMessage& last(int id) {
        for (auto it = got.rbegin(); it != got.rend(); ++it) {
            if ((*it)->getMsgId() == id) return **it;
        }
        ADD_FAILURE() << "no message " << id;
        return *got.front();
    }
};

// Builds the body as a length word followed by the protobuf bytes, the form that
// BodyReader::block() takes apart on the server side. The new message is handed over to the send
// call.
template <class P>
CMessage* request(int id, const P& proto) {
    const std::string body = MessageCodec::encode(proto);
    auto* m = new CMessage(id);
    m->Add(static_cast<int>(body.size()));
    m->AddEx(body.data(), static_cast<int>(body.size()));
    return m;
}

// Decodes from the current read position, so any words in front of the protobuf block must be read
// first.
template <class P>
P decoded(CMessage& m) {
    P p;
    EXPECT_TRUE(m.GetProto(p));
    return p;
}

class FakeScriptsTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // Long watches keep heartbeat, touch and reply deadlines from cutting into the exchanges.
        globals = steadyNetworkGlobals();
    }
    DispatchMessageManager* connect(uint16_t port) {
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        // The listener is added before connecting so that it misses no message.
        c->addDispatchListener(&collector);
        c->startConnect("127.0.0.1", port);
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(until([&] { return c->isConnect(); }));
        return c;
    }
    Collector collector;
};

TEST_F(FakeScriptsTest, TheLoginHandshakeAnswersWithTheGivenValues) {
    // The script gets the path of this file and not a hash; the hash it answers with is checked
    // against the same file further down.
    const std::string fingerprint = fixtures().json("res/sc/fingerprint.sc", R"({"version":3,"sha":"x","files":[]})");
    FakeServer server(Kind::Login);
    scripts::LoginValues values;
    values.fingerprintPath = fingerprint;
    values.realmId = 4;
    values.languageVersion = 9;
    values.languageHash = "lang-hash";
    values.uid = 555;
    values.session = "s-555";
    values.gamePort = 40001;
    values.newuser = 1;
    values.sceneVersion = 6;
    values.sceneHash = "scene-hash";
    values.chatPort = 40002;
    scripts::LoginScripts login(server, values);
    DispatchMessageManager* c = connect(server.port());

    LOGIN::CheckVersion version;
    version.set_chid(2);
    version.set_mainversion(10);
    // The second argument is the id of the awaited reply, here the request id plus 65280: 65281
    // gives 130561.
    c->sendMessageNowInLoading(request(65281, version), 130561, &collector);
    LOGIN::CheckLanguage language;
    language.set_lgkey("en");
    c->sendMessageNowInLoading(request(65283, language), 130563, &collector);
    LOGIN::UserLogin user;
    user.set_udid("device");
    c->sendMessageNowInLoading(request(65282, user), 130562, &collector);
    LOGIN::CheckPetsVersion pets;
    pets.set_uid(555);
    c->sendMessageNowInLoading(request(65285, pets), 130565, &collector);
    // The pet-resource answer waits for the chat address, asked afterwards through the queue.
    c->sendMessageNowInLoading(request(65284, pets), 130564, &collector);
    LOGIN::LoginChatServer chat;
    chat.set_uid(555);
    c->sendMessageNow(request(65286, chat), true);
    ASSERT_TRUE(until([&] { return collector.got.size() == 6; }));
    // 130564 comes last although it was asked before 130566, which shows that the script held it
    // back.
    EXPECT_EQ(collector.ids(), (std::vector<int>{130561, 130563, 130562, 130565, 130566, 130564}));

    const auto sent = server.received();
    ASSERT_EQ(sent.size(), 6u);
    engine::test::BodyReader first(sent[0].body);
    // The first frame the server saw is the version check, sent as a length-prefixed block.
    const auto block = first.block();
    ASSERT_TRUE(block.has_value());
    LOGIN::CheckVersion got;
    ASSERT_TRUE(MessageCodec::decode(block->data(), block->size(), got));
    EXPECT_EQ(got.mainversion(), 10);

    auto v = decoded<LOGIN::CheckVersionReturn>(collector.last(130561));
    EXPECT_EQ(v.returnstaus(), 3);
    ASSERT_EQ(v.realm_size(), 1);
    EXPECT_EQ(v.realm(0).rid(), 4);
    EXPECT_EQ(v.realm(0).state(), 0);
    EXPECT_EQ(v.realm(0).maintainurl(), "");
    EXPECT_TRUE(SHAUtil::getInstance()->checkFingerFileByServerSha("res/sc/fingerprint.sc", v.fingerhash()));
    auto l = decoded<LOGIN::CheckLanguageReturn>(collector.last(130563));
    EXPECT_EQ(l.returnstaus(), 0);
    EXPECT_EQ(l.version(), 9);
    EXPECT_EQ(l.fingerhash(), "lang-hash");
    auto u = decoded<LOGIN::UserLoginReturn>(collector.last(130562));
    EXPECT_EQ(u.returnstaus(), 0);
    EXPECT_EQ(u.uid(), 555);
    EXPECT_EQ(u.session(), "s-555");
    EXPECT_EQ(u.gateip(), "127.0.0.1");
    EXPECT_EQ(u.gateport(), 40001);
    EXPECT_EQ(u.newuser(), 1);
    // This answer is plain words and a string, not protobuf: the version 6, a second word that is
    // passed over, then the hash.
    CMessage& scene = collector.last(130565);
    EXPECT_EQ(scene.GetLong(), 6);
    std::string hash;
    scene.GetLong();
    EXPECT_TRUE(scene.GetStr(hash));
    EXPECT_EQ(hash, "scene-hash");
    auto info = decoded<LOGIN::ChatServerInfo>(collector.last(130566));
    EXPECT_EQ(info.uid(), 555);
    EXPECT_EQ(info.chatip(), "127.0.0.1");
    EXPECT_EQ(info.chatport(), 40002);

    // A silenced step is never answered; a refused one carries its status.
    values.silent = {65281};
    values.loginStatus = 6;
    // The script works with the values given to it, so a change to the local ones takes effect
    // through set().
    login.set(values);
    collector.got.clear();
    c->sendMessageNowInLoading(request(65281, version), -1, &collector);
    c->sendMessageNowInLoading(request(65282, user), -1, &collector);
    // Waiting for one message is enough: the silenced request went out first, so an answer to it
    // would have come first and shown up in the ids.
    ASSERT_TRUE(until([&] { return !collector.got.empty(); }));
    EXPECT_EQ(collector.ids(), std::vector<int>{130562});
    EXPECT_EQ(decoded<LOGIN::UserLoginReturn>(collector.last(130562)).returnstaus(), 6);
}

TEST_F(FakeScriptsTest, TheGameServerSendsTheAccountsListsAndAnswersEveryRequest) {
    FakeServer server(Kind::Game);
    scripts::GameValues values;
    values.serverTime = 1704070000;
    values.userInfo.set_uid(555);
    values.userInfo.set_gems(42);
    // Each list is an id with its finished body, and the server sends them in this order after the
    // user info.
    values.lists = {{391689, BodyWriter().u32(1).take()}, {391697, BodyWriter().u32(2).take()}};
    values.friendEnergy = 8;
    values.friends.add_friendslist()->set_fuid(777);
    values.visitLists = {{391704, BodyWriter().u32(3).take()}, {391711, BodyWriter().u32(4).take()}};
    values.bodies[326503] = BodyWriter().u32(0).u32(99).take();
    values.refused[326502] = 5;
    scripts::GameScripts game(server, values);
    DispatchMessageManager* c = connect(server.port());

    // The second round logs in again over the same connection and must get the whole set once
    // more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        collector.got.clear();
        LOGIN::LoginGateServer gate;
        gate.set_uid(555);
        c->sendMessageNowInLoading(request(326401, gate), -1, &collector);
        ASSERT_TRUE(until([&] { return collector.got.size() == 4; }));
        // The user info comes first, then the two lists, and 391684 closes the set.
        EXPECT_EQ(collector.ids(), (std::vector<int>{391688, 391689, 391697, 391684}));
        CMessage& user = collector.last(391688);
        // Two words stand before the protobuf block. The first is passed over and the second is
        // the server time.
        user.GetLong();
        EXPECT_EQ(user.GetLong(), 1704070000);
        auto info = decoded<LOADING::mUserInfo>(user);
        EXPECT_EQ(info.uid(), 555);
        EXPECT_EQ(info.gems(), 42);
        CMessage& list = collector.last(391697);
        // The given body follows one leading word, so the list's own 2 is the second word.
        list.GetLong();
        EXPECT_EQ(list.GetLong(), 2);
    }
    EXPECT_EQ(server.received(326401).size(), 2u);

    collector.got.clear();
    // Five requests bring seven messages: one friend list, three for 326697 (its two lists and
    // 391685), and one for each of the last three.
    for (int id : {326915, 326697, 326501, 326502, 326503}) c->sendMessageNow(new CMessage(id), true);
    ASSERT_TRUE(until([&] { return collector.got.size() == 7; }));
    EXPECT_EQ(collector.ids(), (std::vector<int>{392195, 391704, 391711, 391685, 391781, 391782, 391783}));
    CMessage& friends = collector.last(392195);
    friends.GetLong();
    // The friend energy sits between the leading word and the protobuf list.
    EXPECT_EQ(friends.GetLong(), 8);
    auto list = decoded<FUNCTION::mUserFriends>(friends);
    ASSERT_EQ(list.friendslist_size(), 1);
    EXPECT_EQ(list.friendslist(0).fuid(), 777);
    const std::vector<std::pair<int, std::vector<int>>> answers = {
        {391781, {0, 0}}, {391782, {0, 5}}, {391783, {0, 0, 99}}};
    for (const auto& [id, words] : answers) {
        CMessage& m = collector.last(id);
        for (int w : words) EXPECT_EQ(m.GetLong(), w) << id;
    }

    // The pushes of the connection's own.
    game.broadcast(server.connection(0), 1, 1, "Hi");
    // The kick goes last because it ends the connection. Once its error is recorded, the broadcast
    // sent before it has been handled too.
    game.kick(server.connection(0), 13, 0);
    ASSERT_TRUE(until([] { return !MsgError::records().empty(); }));
    EXPECT_EQ(MsgError::records()[0].code, 13);
    EXPECT_EQ(c->getBroadcastText(), "Hi");
}

class Chat : public ChatServerLogicDelegate {
public:
    std::vector<std::string> log;
    void ContentRmidChatRoom(int room, ChatServerLogic*) override { log.push_back("room " + std::to_string(room)); }
    void changeChatRoomFailure(ChatServerLogic*) override { log.push_back("failure"); }
    void ContentChatSever(ChatServerLogic*, bool ok) override { log.push_back(ok ? "in" : "refused"); }
};

class ChatCollector : public MsgManagerListener {
public:
    // Two words are read whatever the body holds. Where the body is shorter the missing words come
    // out as 0, so a message with no body is kept as {0, 0}.
    std::vector<std::pair<int, std::vector<int>>> got;  // id, the first words
    void dispatchMsg(CMessage* m) override {
        std::vector<int> words;
        for (int i = 0; i < 2; ++i) words.push_back(m->GetLong());
        got.emplace_back(m->getMsgId(), words);
    }
};

TEST_F(FakeScriptsTest, TheChatServerLogsInAnswersRoomsFetchesAndLinesPushesAndCloses) {
    ScDataManager* keeper = ScDataManager::getInstance();
    keeper->setRealmID(3);
    keeper->setSession("chat");
    keeper->setChatip("127.0.0.1");
    AccountManager::getInstance();
    myAccount->setUid(99);
    // One second, so that the return after the server closes takes little time.
    globals["GLOBAL_NETWORK_HEART_TIME"] = "1";
    FakeServer server(Kind::Chat);
    // The single status 5 refuses the first login; with the list used up, the next one is
    // accepted. The two bodies are the answers to the fetch and to the line.
    scripts::ChatScripts chat(server, {{5}, BodyWriter().u32(21).take(), BodyWriter().u32(31).take()});
    keeper->setChatPort(server.port());
    Chat data;
    auto* logic = new ChatServerLogic();
    logic->setDelegate(&data);
    logic->init();
    ChatCollector collector;
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    // Added before any frame is stepped, so the reply to the first login is collected as well.
    talk->addDispatchTalkListener(&collector);
    ASSERT_TRUE(until([&] { return data.log.size() == 2; }));
    EXPECT_EQ(data.log, (std::vector<std::string>{"refused", "in"}));

    logic->ConentChatRoom(8);
    talk->sendMsg(new CMessage(783620), 848900, &collector);
    talk->sendMsg(new CMessage(783621), 848901, &collector);
    // Five are the two login replies, the room reply 848897 and the answers 848900 and 848901.
    ASSERT_TRUE(until([&] { return collector.got.size() == 5; }));
    server.push(server.connection(0), 848642);  // a marker, so the pushes below come after
    chat.pushLine(server.connection(0), BodyWriter().u32(41).take());
    chat.pushEcho(server.connection(0), BodyWriter().u32(51).take());
    chat.pushLogin(server.connection(0), BodyWriter().u32(61).take());
    ASSERT_TRUE(until([&] { return collector.got.size() == 9; }));
    using Got = std::vector<std::pair<int, std::vector<int>>>;
    // The bodies show how each answer is built: 848900 puts a 0 before the given 21, 848901 starts
    // with its 31 directly, and the room reply names room 8.
    EXPECT_EQ(collector.got, (Got{{848641, {5, 0}}, {848641, {0, 0}}, {848897, {8, 0}}, {848900, {0, 21}},
                                  {848901, {31, 0}}, {848642, {0, 0}}, {848899, {41, 0}}, {848901, {51, 0}},
                                  {848642, {61, 0}}}));
    EXPECT_EQ(data.log.back(), "room 8");

    // Closed by the server, the client comes back and logs in again.
    chat.closeAll();
    // The third login follows the refused one and the accepted one, and it arrives over a second
    // connection.
    ASSERT_TRUE(until([&] { return server.received(scripts::ChatScripts::kLogin).size() == 3; }));
    EXPECT_EQ(server.connections(), 2u);
    // The collector is a local, so it leaves the manager first. This fixture does not release the
    // logic or clear the account manager, so the test does both.
    talk->removeDispatchTalkListener(&collector);
    logic->release();
    AccountManager::clearAccountManager();
}

}  // namespace
