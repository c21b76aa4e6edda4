// The chat model against the fake chat server: line relations, the room choice, room changes and fetches byte for byte, pushes and the ticker post, the poll on the stepped clock, failures and the end at a restart.
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/Social/ChatLineKeeper.h"
#include "Features/Social/ChatTestFrames.h"

#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/ConnectionFixture.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "Net/SocketClient.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/fakes/FakeServer.h"
#include "support/scripts/GameScripts.h"
#include "support/tables/TableRows.h"

#include "user_guestbook.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

using chat_test::b64;
using chat_test::Seen;

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Frame;
using engine::test::Kind;
using engine::test::scripts::ChatScripts;
using engine::test::scripts::ChatValues;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// These mirror tables written elsewhere: 3 and 6 are the default room and the poll interval in the
// globals of SetUp, so a change there has to be made here as well. kMe is the uid that SetUp gives
// the player.
constexpr int kMe = 321;
constexpr int kDefaultRoom = 3;
constexpr double kPollSeconds = 6;

// One chat line of a scripted answer or push. A sendto of 0 addresses the room. With raw set, name
// and text go out exactly as written, which is how a test sends something that is not Base64.
struct Row {
    int msgid;
    int uid;
    std::string name;  // sent as Base64 unless `raw`
    std::string text;
    int sendto = 0;
    bool raw = false;
};

/** A GUEST::mUserChat block as the chat server sends it. */
Bytes chatBlock(const std::vector<Row>& rows) {
    GUEST::mUserChat chat;
    for (const Row& r : rows) {
        auto* row = chat.add_chatslist();
        row->set_msgid(r.msgid);
        row->set_uid(r.uid);
        row->set_username(r.raw ? r.name : b64(r.name));
        // An empty text leaves the field unset, so the model meets a line without a text and not
        // one with an empty string.
        if (!r.text.empty()) row->set_chattext(r.raw ? r.text : b64(r.text));
        row->set_sendto(r.sendto);
        // Experience and time are derived from the msgid, so a test can tell which row a line came
        // from: msgid 1 gives 10 and 1001.
        row->set_userexp(10 * r.msgid);
        row->set_sendtime(1000 + r.msgid);
    }
    return BodyWriter().block(chat.SerializeAsString()).take();
}

// Keeps the order of the lines, so comparing the result checks their order as well as their
// presence.
std::vector<int> msgids(const std::vector<ChatData*>& lines) {
    std::vector<int> out;
    for (const ChatData* line : lines) out.push_back(line->getMsgid());
    return out;
}

/** The window's side: what it is told, in order. */
class Window : public ChatDataInfoDelegate {
public:
    // One entry per callback. Tests compare the whole log or wait for it to grow, so a call too
    // many shows up just as a missing one does. The two failure callbacks get different texts to
    // keep them apart.
    Log log;
    void message(ChatDataInfo*) override { log.push_back("message"); }
    void updataMeassage(ChatDataInfo*) override { log.push_back("older"); }
    void addMeassageChat(ChatDataInfo* model) override {
        // Notes how many pushed lines are pending at the moment of the call, which shows whether
        // duplicates were dropped before the window was told.
        log.push_back("pushed:" + std::to_string(model->getAddMeassage().size()));
    }
    void contentChatServerFailure(ChatDataInfo*) override { log.push_back("login failure"); }
    void changeChatRoomFailure(ChatDataInfo*) override { log.push_back("failure"); }
};

using chat_test::LineKeeper;

// Runs the real model and its connection classes against fake servers on this machine. SetUp
// prepares the tables and the player; a test then makes its server, scripts it and calls
// loggedIn() or startPolling(), which creates the model. Frames are stepped by hand, so times are
// read from the stepped clock.
class ChatModelTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        globals = steadyNetworkGlobals();
        // The unanswered fetch test relies on this value: it expects the failure about 10 s after
        // sending.
        globals["GLOBAL_NETWORK_MESSAGE2_TIMEOUT"] = "10";
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHAT_ROOM_DEFAULT_RMID":3,
            "GLOBAL_CHATROOM_GET_NEW_TIME":6,"GLOBAL_CHATROOM_GET_NEW_SHOW_TIME":5}})");
        // Rooms 11 and 12 are left out on purpose. The room choice is tested with a stored room 11
        // and with a language that points to room 12, and both must be refused for want of a row
        // here.
        engine::test::tables::writeRows(fixtures(), "chatroom.sc", "chatroom",
                                        R"({"rmid":3},{"rmid":5},{"rmid":7},{"rmid":8},{"rmid":9})");
        // Three kinds of language: "en" leads to a room that exists, "de" to 0, which counts as
        // none, and "fr" to a room without a row.
        fixtures().json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"en","rmid":9},
            {"lgkey":"de","rmid":0},{"lgkey":"fr","rmid":12}]}})");
        language("en");
        // Called for its effect alone: the account must exist before the next line gives it a uid.
        AccountManager::getInstance();
        myAccount->setUid(kMe);
        ScDataManager::getInstance()->setChatip("127.0.0.1");
    }
    // The model goes first, while the connection and the tables it uses still exist. The write
    // observer captures this fixture and has to be unhooked before the fixture dies. The keepers
    // go last, so the next test builds its own from its own tables.
    void TearDown() override {
        ChatDataInfo::destroy();
        SocketClient::setWriteObserver(nullptr);
        ConnectionTest::TearDown();
        AccountManager::clearAccountManager();
        ScDataManager::destroy();
    }
    /** The settings table with that language key ("" for none), reloaded. */
    void language(const std::string& key) {
        // The language part is spliced in behind the sound part with its own comma. For "" it is
        // left out altogether, so the file has no language entry rather than an empty one.
        const std::string group = key.empty() ? "" : R"(,"language":{"lgkey":")" + key + R"("})";
        fixtures().json("res/conf/setting.sc", R"({"s_setting":{"sound":{"music":"false"})" + group + "}}");
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
    }
    /** The model, logged in to `server`, with `seen` listening after it. */
    ChatDataInfo* loggedIn(FakeServer& server) {
        // The port must be set before the model is created, because creating it is what starts the
        // connection.
        ScDataManager::getInstance()->setChatPort(server.port());
        ChatDataInfo* model = ChatDataInfo::getInstance();
        // Listening after the model is what the waits in this file rest on: once `seen` has
        // counted a frame, the model has already dealt with it, and its state can be checked at
        // once.
        DispatchTalkManager::getInstance()->addDispatchTalkListener(&seen);
        EXPECT_TRUE(until([&] { return seen.count(848641) == 1; }));
        return model;
    }
    // Pushes a frame over the newest connection, which after a reconnect is the live one, and
    // steps until it has been heard. The count is taken before the push, so the same id can be
    // pushed repeatedly in one test.
    void pushAndWait(FakeServer& server, uint32_t id, const Bytes& body) {
        const int before = seen.count(static_cast<int>(id));
        server.push(server.connection(server.connections() - 1), id, body);
        ASSERT_TRUE(until([&] { return seen.count(static_cast<int>(id)) == before + 1; })) << id;
    }
    /** Waits for the n-th fetch to reach the server and returns its whole frame. */
    Bytes fetchFrame(FakeServer& server, std::size_t n) {
        // Counts from 1. The frame is put together again from the id and the recorded body. If the
        // fetch never comes, the result is empty, so the caller's comparison fails without reading
        // past the list.
        EXPECT_TRUE(until([&] { return server.received(ChatScripts::kFetch).size() >= n; }));
        const auto fetches = server.received(ChatScripts::kFetch);
        if (fetches.size() < n) return {};
        return Frame{ChatScripts::kFetch, fetches[n - 1].body}.encode();
    }
    void fetch(ChatDataInfo* model, ChatScripts& chat, const std::vector<Row>& rows, bool older) {
        // The answer is scripted before asking, since the server replies with what is set when the
        // request arrives. The window must already be the model's delegate: its log growing by one
        // is the sign that the answer was handled.
        chat.set(ChatValues{{}, chatBlock(rows), {}});
        const std::size_t told = window.log.size();
        model->obtainNewMessage(0, 20, older);
        ASSERT_TRUE(until([&] { return window.log.size() == told + 1; }));
    }

    /** Both connections up and the model logged in, on frames that move no time, so its poll
     *  timer starts at the returned time; then frames of 0.1 s. */
    double startPolling(FakeServer& game, FakeServer& server) {
        // The observer is in place before anything connects, so the first poll cannot be missed.
        // With a frame time of 0 the waits below step frames and let the connections come up while
        // the clock stands still, and the returned time is exactly that of the model's creation.
        watchPolls();
        frames().setDt(0.f);
        DispatchMessageManager::getInstance()->startConnect("127.0.0.1", game.port());
        EXPECT_TRUE(until([] { return DispatchMessageManager::getInstance()->isConnect(); }));
        const double created = frames().clock().now();
        loggedIn(server);
        frames().setDt(0.1f);
        return created;
    }
    /** Records the stepped time of every poll the client writes. */
    void watchPolls() {
        SocketClient::setWriteObserver([this](const char* data, int length) {
            const auto* b = reinterpret_cast<const uint8_t*>(data);
            // A poll is 12 bytes: 4 of length, 4 of id and 4 for the room. The id is
            // little-endian, so 783621 = 0x0BF505 arrives as 05 F5 0B. The length is tested first,
            // which keeps the byte reads inside the data.
            if (length != 12 || b[4] != 0x05 || b[5] != 0xF5 || b[6] != 0x0B) return;  // 783621
            // The list is filled here and counted in pollCount() under the same lock.
            std::lock_guard lock(pollMutex);
            polls.push_back(frames().clock().now());
        });
    }
    std::size_t pollCount() {
        std::lock_guard lock(pollMutex);
        return polls.size();
    }

    Window window;
    Seen seen;
    std::mutex pollMutex;
    std::vector<double> polls;
};

// The mixed cases pin the order of the rules. A sender of 0 or below is the system even when the
// line is addressed to the player, so that test comes first. A line from the player to himself is
// PrivateToMe, so the recipient is looked at before the player's own authorship. What is left,
// such as 5 writing to 8, falls to System.
TEST(ChatLineTest, TheRelationToThePlayerFollowsTheRulesInOrder) {
    const struct {
        int uid, sendto;
        ChatLineState state;
    } cases[] = {
        {5, kMe, ChatLineState::PrivateToMe},  {5, 0, ChatLineState::OtherPublic},
        {kMe, 0, ChatLineState::OwnPublic},    {kMe, 8, ChatLineState::OwnPrivate},
        {0, kMe, ChatLineState::System},       {-3, kMe, ChatLineState::System},
        {5, 8, ChatLineState::System},         {kMe, kMe, ChatLineState::PrivateToMe},
        {kMe, -2, ChatLineState::System},
    };
    for (const auto& c : cases) {
        // The line is owned by this loop and is released at the end of each pass.
        ChatData* line = ChatData::createOwned();
        line->setUid(c.uid);
        line->setSendto(c.sendto);
        EXPECT_EQ(line->changeChatState(kMe), c.state) << c.uid << " to " << c.sendto;
        // The call returns the state and also stores it in the line; both must agree.
        EXPECT_EQ(line->getState(), static_cast<int>(c.state));
        line->release();
    }
}

TEST_F(ChatModelTest, AFreshModelStartsInTheStoredRoomElseTheLanguagesElseTheDefault) {
    const struct {
        int stored;
        const char* language;
        int room;
    } cases[] = {
        {5, "en", 5},
        {0, "en", 9},
        {0, "de", kDefaultRoom},  // the language's room is 0
        {0, "xx", kDefaultRoom},  // no language row: -1
        {0, "", kDefaultRoom},    // a first start without a chosen language
        {-4, "en", 9},
        {11, "en", kDefaultRoom},  // a stored room without its chat-room row
        {0, "fr", kDefaultRoom},   // a language room without its chat-room row
    };
    for (const auto& c : cases) {
        language(c.language);
        ScDataManager::getInstance()->setChatLastrmid(c.stored);
        EXPECT_EQ(ChatDataInfo::initialRoom(), c.room) << c.stored << " " << c.language;
    }
}

TEST_F(ChatModelTest, ARoomChangeIsStoredAndSentAndItsAnswerFetchesTheNewestOnlyForAWindowInThatRoom) {
    language("");
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, ChatValues{{}, chatBlock({}), {}});
    ChatDataInfo* model = loggedIn(server);
    EXPECT_EQ(model->getRmid(), kDefaultRoom) << "first start: the default room";

    model->changeChatRoom(7);
    // Checked right after the call, with no frame stepped: the room is stored when it is asked
    // for, not when the server answers.
    EXPECT_EQ(ScDataManager::getInstance()->getChatlastrmid(), 7);
    ASSERT_TRUE(until([&] { return seen.count(848897) == 1; }));
    const auto rooms = server.received(ChatScripts::kRoom);
    ASSERT_EQ(rooms.size(), 1u);
    const Bytes roomFrame = Frame{ChatScripts::kRoom, rooms[0].body}.encode();
    // The length counts the whole frame: 4 bytes for itself, 4 for the id and two words of 4 make
    // 16 = 0x10. Numbers are little-endian.
    EXPECT_EQ(roomFrame, (Bytes{0x10, 0, 0, 0,     // length
                                0x01, 0xF5, 0x0B, 0,  // 783617
                                7, 0, 0, 0,           // room
                                1, 0, 0, 0}));
    EXPECT_EQ(model->getRmid(), 7);

    // Without a window the answer fetches nothing; with one it asks for the newest 20.
    model->setMessageDelegate(&window);
    // Asks for the room the model is already in. The change is sent and answered all the same, so
    // the presence of the window is what makes the difference.
    model->changeChatRoom(7);
    // Here 0x14 appears twice with different meanings: first as the frame's length, 4 + 4 + 3 * 4
    // = 20, and at the end as the upper bound 20.
    EXPECT_EQ(fetchFrame(server, 1), (Bytes{0x14, 0, 0, 0,     // length
                                            0x04, 0xF5, 0x0B, 0,  // 783620
                                            7, 0, 0, 0,           // room
                                            0, 0, 0, 0,           // first bound
                                            0x14, 0, 0, 0}));     // second bound
    ASSERT_TRUE(until([&] { return window.log == Log{"message"}; }));

    // An answer naming a room other than the one asked for last is ignored: the model stays and
    // fetches nothing; the next fetch the server sees is the one asked for afterwards, for room 7.
    pushAndWait(server, 848897, BodyWriter().u32(8).take());
    EXPECT_EQ(model->getRmid(), 7);
    model->obtainNewMessage(0, 20, false);
    const Bytes next = fetchFrame(server, 2);
    ASSERT_EQ(next.size(), 20u);
    // Byte 8 is the first after the length and the id, the low byte of the room.
    EXPECT_EQ(next[8], 7);
    EXPECT_EQ(server.received(ChatScripts::kFetch).size(), 2u);
}

TEST_F(ChatModelTest, FetchAnswersAppendNewLinesInOrderAndOlderBatchesAreCheckedAgainstTheDataListAlone) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    ChatDataInfo* model = loggedIn(server);
    model->setMessageDelegate(&window);

    // The msgids leave out 3, so that the next fetch can show where a lower number lands. The
    // third row is sent raw, with a name that does not decode and no text.
    fetch(model, chat, {{1, 5, "Ann", "hi"}, {2, kMe, "Me", "yo"}, {4, 6, "not base64!", "", 0, true}}, false);
    ASSERT_EQ(msgids(model->getData()), (std::vector<int>{1, 2, 4}));
    const ChatData* ann = model->getData()[0];
    EXPECT_EQ(ann->getUsername(), "Ann");
    EXPECT_EQ(ann->getChattext(), "hi");
    EXPECT_EQ(ann->getUserexp(), 10);
    EXPECT_EQ(ann->getSendtime(), 1001);
    EXPECT_EQ(ann->getState(), static_cast<int>(ChatLineState::OtherPublic));
    EXPECT_EQ(model->getData()[1]->getState(), static_cast<int>(ChatLineState::OwnPublic));
    EXPECT_EQ(model->getData()[2]->getUsername(), "") << "a name that is not Base64 shows empty";
    EXPECT_EQ(model->getData()[2]->getChattext(), "") << "a missing text";

    fetch(model, chat, {{2, kMe, "Me", "yo"}, {3, 5, "Ann", "again"}}, false);
    EXPECT_EQ(msgids(model->getData()), (std::vector<int>{1, 2, 4, 3}));
    // An answer without lines changes nothing in the list, but the window is told, so that it can
    // stop waiting.
    fetch(model, chat, {}, false);
    EXPECT_EQ(window.log, (Log{"message", "message", "message"}));

    fetch(model, chat, {{3, 5, "Ann", "again"}, {-7, 5, "Ann", "old"}, {-6, 5, "Ann", "older"}}, true);
    EXPECT_EQ(msgids(model->getUpuaData()), (std::vector<int>{-7, -6}));
    EXPECT_EQ(msgids(model->getData()), (std::vector<int>{1, 2, 4, 3})) << "older lines stay out of the data list";
    // The same batch again gives the same two lines, not four and not none: each older answer
    // replaces the list, and its lines are compared with the data list but not with the batch
    // before.
    fetch(model, chat, {{-7, 5, "Ann", "old"}, {-6, 5, "Ann", "older"}}, true);
    EXPECT_EQ(msgids(model->getUpuaData()), (std::vector<int>{-7, -6})) << "a repeated older batch is kept again";
    // The one line sent is already in the data list, so nothing is left and the earlier batch is
    // gone as well.
    fetch(model, chat, {{1, 5, "Ann", "hi"}}, true);
    EXPECT_TRUE(model->getUpuaData().empty());
    fetch(model, chat, {}, true);
    EXPECT_EQ(window.log, (Log{"message", "message", "message", "older", "older", "older", "older"}));

    // A body whose block does not read is an empty answer.
    chat.set(ChatValues{{}, BodyWriter().u32(50).u32(50).take(), {}});
    model->obtainNewMessage(0, 20, false);
    ASSERT_TRUE(until([&] { return window.log.size() == 8; }));
    EXPECT_EQ(window.log.back(), "message");
    EXPECT_EQ(model->getData().size(), 4u);
}

TEST_F(ChatModelTest, RoomPushesWaitForTheWindowUntilARoomChangeOrCloseAndTickerPushesAreAnnouncedOnce) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    ChatDataInfo* model = loggedIn(server);

    // Nobody is listening yet, so the pushed lines are held by the model until a window can take
    // them.
    pushAndWait(server, 848899, chatBlock({{5, 6, "Cy", "a"}, {6, 6, "Cy", "b"}}));
    EXPECT_EQ(msgids(model->getAddMeassage()), (std::vector<int>{5, 6}));
    model->changeChatRoom(7);
    // Emptied at the change itself, before the server has answered, so lines of the old room
    // cannot turn up in the new one.
    EXPECT_TRUE(model->getAddMeassage().empty());
    ASSERT_TRUE(until([&] { return seen.count(848897) == 1; }));  // no window: no fetch either
    pushAndWait(server, 848899, chatBlock({{7, 6, "Cy", "c"}}));
    EXPECT_EQ(model->getAddMeassage().size(), 1u);
    // This is the close: it discards the waiting lines just as a room change does.
    model->dissData();
    EXPECT_TRUE(model->getAddMeassage().empty());

    // With a window: told, and a line already in the data list is dropped.
    model->setMessageDelegate(&window);
    fetch(model, chat, {{1, 5, "Ann", "hi"}}, false);
    pushAndWait(server, 848899, chatBlock({{1, 5, "Ann", "hi"}, {8, 5, "Ann", "new"}}));
    EXPECT_EQ(window.log, (Log{"message", "pushed:1"}));
    EXPECT_EQ(msgids(model->getAddMeassage()), (std::vector<int>{8}));

    // Ticker pushes: one post per new msgid of another player, never to the window.
    auto* one = new LineKeeper();
    auto* two = new LineKeeper();
    const struct {
        std::vector<Row> rows;
        std::vector<int> posted;  // all posts so far
    } pushes[] = {
        {{{20, 5, "Ann", "t1"}}, {20}},
        {{{20, 5, "Ann", "t1"}}, {20}},                          // the last announced msgid
        {{{21, kMe, "Me", "mine"}}, {20}},                       // the player's own line
        {{{1, 5, "Ann", "hi"}}, {20}},                           // already in the data list
        {{{22, 6, "Cy", "t2"}, {23, 5, "Ann", "t3"}}, {20, 22, 23}},
        {{{20, 5, "Ann", "t1"}}, {20, 22, 23, 20}},             // no longer the last one
    };
    for (const auto& p : pushes) {
        pushAndWait(server, 848901, chatBlock(p.rows));
        EXPECT_EQ(msgids(one->lines), p.posted);
        EXPECT_EQ(msgids(two->lines), p.posted);
    }
    EXPECT_EQ(model->getHomeSceneMessageID(), 20);
    // The log and the pending list are as they were before the ticker pushes, so these went
    // neither to the window nor into the room's lines.
    EXPECT_EQ(window.log.size(), 2u);
    EXPECT_EQ(model->getAddMeassage().size(), 1u);
    // The model kept no share: each line lives on in the two keepers alone.
    for (const ChatData* line : one->lines) EXPECT_EQ(line->getReferenceCount(), 2u);
    EXPECT_EQ(one->lines[1]->getChattext(), "t2");
    one->release();
    for (const ChatData* line : two->lines) EXPECT_EQ(line->getReferenceCount(), 1u);
    two->release();
    pushAndWait(server, 848901, chatBlock({{30, 5, "Ann", "unseen"}}));  // no observer: freed at once
}

TEST_F(ChatModelTest, TheReconnectPushReadsItsWordsAndConnectsAgain) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    loggedIn(server);
    const int attempts = DispatchTalkManager::getInstance()->connectAttempts();
    // The push is tried with three words and with an empty body; both must lead to a new
    // connection. The second goes out over the connection that the first one brought about.
    for (const Bytes& body : {BodyWriter().u32(1).u32(2).u32(3).take(), Bytes{}}) {
        pushAndWait(server, 848642, body);
        // The first login was answered before any push, so the answers run one ahead: after one
        // reconnect push there must be two, after the second three.
        ASSERT_TRUE(until([&] { return seen.count(848641) == seen.count(848642) + 1; }));
    }
    EXPECT_EQ(DispatchTalkManager::getInstance()->connectAttempts(), attempts + 2);
    EXPECT_EQ(server.received(ChatScripts::kLogin).size(), 3u);
}

TEST_F(ChatModelTest, ThePollRunsEveryIntervalFromCreationOnlyWhileBothConnectionsAreUp) {
    FakeServer game(Kind::Game);
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    const double created = startPolling(game, server);
    ChatDataInfo* model = ChatDataInfo::peekInstance();
    ASSERT_TRUE(until([&] { return pollCount() == 2; }));
    // The first poll comes one full interval after creation, not at once. The tolerance is just
    // over one frame of 0.1 s, as a timer can fire no finer than the frames.
    EXPECT_NEAR(polls[0] - created, kPollSeconds, 0.11);
    EXPECT_NEAR(polls[1] - polls[0], kPollSeconds, 0.11);
    // The client's write is noted before the server has read it, so the server's side needs a wait
    // of its own.
    ASSERT_TRUE(until([&] { return server.received(ChatScripts::kSend).size() == 2; }));
    const Bytes poll = server.received(ChatScripts::kSend)[0].body;
    engine::test::BodyReader body(poll);
    EXPECT_EQ(body.u32(), static_cast<uint32_t>(model->getRmid()));

    // The chat connection down: nothing; back up: the same timer goes on.
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    // New connections are refused before the old one is closed, so the client cannot slip back in
    // while the pause is being measured.
    server.refuse(true);
    chat.closeAll();
    ASSERT_TRUE(until([&] { return !talk->isConnect(); }));
    // Counted once the loss has been noticed, so a poll written just before does not disturb the
    // comparison. Three intervals, 18 s, must then pass without one.
    const std::size_t beforeDown = pollCount();
    frames().runFor(3 * kPollSeconds);
    EXPECT_EQ(pollCount(), beforeDown);
    server.refuse(false);
    talk->reConnect();
    ASSERT_TRUE(until([&] { return pollCount() == beforeDown + 1; }));

    // The game connection gone: nothing either.
    DispatchMessageManager::destroy_dmm();
    const std::size_t gameGone = pollCount();
    frames().runFor(3 * kPollSeconds);
    EXPECT_EQ(pollCount(), gameGone);
}

TEST_F(ChatModelTest, ADataSetWithoutThePollIntervalPollsEveryTenSecondsRatherThanEveryFrame) {
    fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHAT_ROOM_DEFAULT_RMID":3}})");
    // The new globals lack the interval, and they take effect only in a new keeper. What SetUp and
    // language() had put into the old one is lost with it, so the language and the chat address
    // are set again before the model is created.
    ScDataManager::destroy();  // the globals are read once per keeper
    language("en");
    ScDataManager::getInstance()->setChatip("127.0.0.1");
    FakeServer game(Kind::Game);
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    const double created = startPolling(game, server);
    ASSERT_TRUE(until([&] { return pollCount() == 1; }));
    // The first poll is due at 10 s here, where the other tests see it at 6 s.
    EXPECT_NEAR(polls[0] - created, 10, 0.11);
}

TEST_F(ChatModelTest, AFetchThatCannotBeSentOrGetsNoAnswerInTimeReachesTheWindow) {
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    // Set after the scripts, so it takes the place of their answer to fetches.
    server.on(ChatScripts::kFetch, [](const Frame&, FakeServer::Conn&) {});  // never answered
    ChatDataInfo* model = loggedIn(server);
    model->setMessageDelegate(&window);

    const double sent = frames().clock().now();
    model->obtainNewMessage(0, 20, false);
    ASSERT_TRUE(until([&] { return !window.log.empty(); }, 30 * 20));
    EXPECT_EQ(window.log, Log{"failure"});
    // With a timeout of 10 s and a start rounded down to the whole second, the wait can be up to
    // one second shorter: sent at 3.9, it counts from 3 and ends at 13, which is 9.1 s later.
    EXPECT_GE(frames().clock().now() - sent, 9.0);  // the deadline counts from the whole second it was sent in

    server.refuse(true);
    chat.closeAll();
    ASSERT_TRUE(until([] { return !DispatchTalkManager::getInstance()->isConnect(); }));
    window.log.clear();
    model->obtainNewMessage(0, 20, true);
    // No frame is stepped between the request and this check, so the failure must be reported from
    // within the call.
    EXPECT_EQ(window.log, Log{"failure"}) << "at once";
    // Without a connection a frame without reply is dropped, unheard.
    window.log.clear();
    // These two expect no answer, so there is no one waiting to be told; the log has to stay empty
    // where the fetch above reported a failure.
    model->sendMeassage(new CMessage(783619));
    model->removeChatRoom();
    EXPECT_TRUE(window.log.empty());
}

TEST_F(ChatModelTest, TheRestartReleasesTheLinesStopsThePollAndHearsNoMoreFrames) {
    FakeServer game(Kind::Game);
    FakeServer server(Kind::Chat);
    ChatScripts chat(server, {});
    server.on(ChatScripts::kSend, [](const Frame&, FakeServer::Conn&) {});  // polls unanswered: pushes stay countable
    startPolling(game, server);
    ChatDataInfo* model = ChatDataInfo::peekInstance();
    model->setMessageDelegate(&window);
    fetch(model, chat, {{1, 5, "Ann", "hi"}}, false);
    fetch(model, chat, {{-1, 5, "Ann", "old"}}, true);
    pushAndWait(server, 848899, chatBlock({{2, 5, "Ann", "pushed"}}));
    // Collects one line from each of the model's three lists: 1 from the data, -1 from the older
    // batch and 2 from the pushes. The extra share keeps them readable after the model is gone.
    std::vector<ChatData*> kept = model->getData();
    for (ChatData* line : model->getUpuaData()) kept.push_back(line);
    for (ChatData* line : model->getAddMeassage()) kept.push_back(line);
    for (ChatData* line : kept) line->retain();
    const std::size_t listeners = DispatchTalkManager::getInstance()->listenerCount();
    // At least one poll must have been seen, or a count that stands still at the end would prove
    // nothing about the timer being stopped.
    ASSERT_TRUE(until([&] { return pollCount() > 0; }));

    ChatDataInfo::destroy();
    const std::size_t polled = pollCount();
    EXPECT_EQ(ChatDataInfo::peekInstance(), nullptr);
    for (ChatData* line : kept) {
        // The test's own share is the last one, so the model gave back its share in all three
        // lists. The release then frees the line.
        EXPECT_EQ(line->getReferenceCount(), 1u) << line->getMsgid();
        line->release();
    }
    EXPECT_EQ(DispatchTalkManager::getInstance()->listenerCount(), listeners - 2) << "the model and its logic";

    auto* keeper = new LineKeeper();
    const std::size_t told = window.log.size();
    // The connection outlives the model and `seen` still listens on it, so the frames do arrive.
    // The ticker push would have reached the keeper and the room push the window; neither may hear
    // a thing.
    pushAndWait(server, 848901, chatBlock({{9, 5, "Ann", "late"}}));
    pushAndWait(server, 848899, chatBlock({{10, 5, "Ann", "late"}}));
    EXPECT_TRUE(keeper->lines.empty());
    EXPECT_EQ(window.log.size(), told);
    keeper->release();
    frames().runFor(3 * kPollSeconds);
    EXPECT_EQ(pollCount(), polled);
}

}  // namespace
