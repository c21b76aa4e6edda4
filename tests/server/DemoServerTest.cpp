// The demo server through plain frame and HTTP clients: the handshake, the demo account's lists and answers, its HTTP folder and its faults.
#include "demo/DemoServer.h"
#include "server/DemoServerFixture.h"

#include "Message/MessageCodec.h"
#include "Foundation/ZBase64.h"

#include "support/fakes/FrameClient.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/Slurp.h"

#include <rapidjson/document.h>

#include "login_server.pb.h"
#include "user_guestbook.pb.h"
#include "user_function.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <rapidjson/document.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::test::BodyReader;
using engine::test::BodyWriter;
using engine::test::Frame;
using engine::test::FrameClient;
using std::chrono::milliseconds;

constexpr milliseconds kWait{60000};  // a guard against a hung server only; every wait ends on its condition

// Encodes the message and wraps it in one block with no leading word, the layout that
// `decodeBlock` reads back with `leadingWords` 0. The same message gives a body of the same length
// again, which the handshake test uses to work out the length it expects in the log.
std::vector<uint8_t> requestBlock(const google::protobuf::MessageLite& m) {
    return BodyWriter().block(MessageCodec::encode(m)).take();
}

// The message of a body [lead?][n][n][bytes]; nullopt when it does not decode.
template <class P>
std::optional<P> decodeBlock(const Frame& frame, int leadingWords) {
    // The leading words are read and dropped without a check, so a caller who needs the lead, a
    // rank or a kind reads the body a second time with its own `BodyReader`. The count has to
    // match the answer's layout exactly: one word too few or too many and the block's length is
    // read from the wrong place.
    BodyReader in(frame.body);
    for (int i = 0; i < leadingWords; ++i) in.u32();
    const auto bytes = in.block();
    P p;
    // A missing block and a block that does not parse give the same `nullopt`. A message with an
    // empty list is still a value, and the tests for unknown quests and quiet chat rooms depend on
    // that difference: they first require a message and then count its rows.
    if (!bytes || !MessageCodec::decode(bytes->data(), bytes->size(), p)) return std::nullopt;
    return p;
}

// GoogleTest builds a new fixture object for each test, so each one has its own generated folder,
// server, ports and log. That is why connection numbers in the expected log lines start at 0 and
// why the server's ids start from their first value in each test.
class DemoServerTest : public demo_test::LoggedDemoServerFixture {
protected:
    // A fatal failure in here keeps the test body from running, so the bodies use `server` without
    // checking it. The log callback writes to members of this object from the server's side; the
    // base's `TearDown` destroys the server first, while `mutex` and `log` still exist.
    void SetUp() override { startLogged("demo-server-test"); }
    /** One request and its one answer. */
    static Frame ask(FrameClient& client, uint32_t id, const std::vector<uint8_t>& body) {
        // Meant for requests with exactly one answer. A read can bring several frames and those
        // after the first are dropped here, and a wait that ends without a frame gives a default
        // `Frame`, so callers check the id before they trust the body.
        client.send(id, body);
        // The first frame back is returned whatever its id is. The tests of unanswered requests
        // build on this: had an earlier request on the connection been answered, that answer would
        // be returned here in place of the expected one, and the id check would fail.
        auto frames = client.readFrames(1, kWait);
        return frames.empty() ? Frame{} : frames[0];
    }
    // The tables version is the one value that varies between callers; the other fields are held
    // constant so that a difference in the answer's status can come from nothing else.
    static std::vector<uint8_t> checkVersion(int tablesVersion) {
        LOGIN::CheckVersion r;
        r.set_chid(1);
        r.set_mainversion(1);
        r.set_scversion(tablesVersion);
        r.set_rsastring("");
        return requestBlock(r);
    }
    /** The status line and body of one GET. */
    std::string get(const std::string& target) {
        FrameClient client;
        // An empty string fails both kinds of check made on the result, since it starts with
        // neither "HTTP/1.1 200" nor "HTTP/1.1 404". A refused connection therefore cannot pass
        // for a 404.
        if (!client.connect(server->ports().http)) return "";
        // The target goes into the request line exactly as given. An ordinary HTTP client may tidy
        // up "..", doubled slashes or a missing leading slash before sending, and the folder test
        // needs the server to see those forms unchanged. "Connection: close" asks for the
        // connection to end with the response, which is read as raw bytes.
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        client.write(std::vector<uint8_t>(request.begin(), request.end()));
        const auto bytes = client.readRaw(kWait);
        return std::string(bytes.begin(), bytes.end());
    }

};

// All six steps run over one connection in the order of a real login, because later requests carry
// the session that the account login returned. Keeping to one connection is also what lets the log
// checks at the end name "login connection 0".
TEST_F(DemoServerTest, TheLoginHandshakeAnswersEachStepWithTheGeneratedPacks) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().login));

    // The packaged tables (version 1) download; the served ones (version 2) compare their hash.
    struct VersionCase {
        int installed;
        int status;
    };
    // Installed versions 0 and 1 both expect status 2, and installed version 2 expects status 3.
    // The address, hash and realm are checked in each round, so the answer has to carry them even
    // when the status says that no download is needed.
    for (const VersionCase c : {VersionCase{0, 2}, VersionCase{1, 2}, VersionCase{2, 3}}) {
        const Frame answer = ask(client, 65281, checkVersion(c.installed));
        ASSERT_EQ(answer.id, 130561u) << c.installed;
        const auto r = decodeBlock<LOGIN::CheckVersionReturn>(answer, 0);
        ASSERT_TRUE(r) << c.installed;
        EXPECT_EQ(r->returnstaus(), c.status) << c.installed;
        // The fixture asks for port 0 and the system picks one, so the expected address is put
        // together from the port the server reports. A fixed port number here would not match.
        EXPECT_EQ(r->downurl(), "http://127.0.0.1:" + std::to_string(server->ports().http) + "/packs/tables.7z");
        // The expected hash is computed from the fingerprint file that was generated for this run,
        // so the check follows the data set when its tables change instead of holding a constant.
        EXPECT_EQ(r->fingerhash(), engine::test::scripts::LoginScripts::fingerprintHash(
                                       engine::test::slurp(dir + "/server/packs/tables.fingerprint.sc")));
        ASSERT_EQ(r->realm_size(), 1);
    }

    LOGIN::CheckLanguage language;
    language.set_chid(1);
    language.set_langversion(1);
    language.set_lgkey("en");
    const Frame lang = ask(client, 65283, requestBlock(language));
    ASSERT_EQ(lang.id, 130563u);
    const auto l = decodeBlock<LOGIN::CheckLanguageReturn>(lang, 0);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->returnstaus(), 0);
    EXPECT_EQ(l->version(), 2);
    EXPECT_NE(l->downurl().find("/packs/en.7z"), std::string::npos);

    LOGIN::UserLogin login;
    login.set_chid(1);
    login.set_rid(1);
    login.set_udid("device-id");
    const Frame user = ask(client, 65282, requestBlock(login));
    ASSERT_EQ(user.id, 130562u);
    const auto u = decodeBlock<LOGIN::UserLoginReturn>(user, 0);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->returnstaus(), 0);
    EXPECT_EQ(u->uid(), demo::DemoServer::kUid);
    // This is the port the client is sent to for the game login, so it must be the port that was
    // really bound, not the 0 that was requested.
    EXPECT_EQ(u->gateport(), server->ports().game);

    LOGIN::CheckPetsVersion scene;
    scene.set_uid(demo::DemoServer::kUid);
    // The session comes from the account login's answer and is handed on to the next two requests,
    // so that step has to have succeeded first. The `ASSERT_TRUE(u)` above ends the test before an
    // empty optional could be dereferenced.
    scene.set_session(u->session());
    const Frame sceneAnswer = ask(client, 65285, requestBlock(scene));
    ASSERT_EQ(sceneAnswer.id, 130565u);
    // This answer has a word in front of its block, unlike the other login answers decoded in this
    // test. The word has to be 1 and the block present; what the block holds is not looked at.
    BodyReader in(sceneAnswer.body);
    EXPECT_EQ(in.u32(), 1u);
    EXPECT_TRUE(in.block().has_value());

    LOGIN::LoginChatServer chat;
    chat.set_rid(1);
    chat.set_uid(demo::DemoServer::kUid);
    chat.set_session(u->session());
    // Two requests go out before anything is read, so the server may find both in its buffer at
    // once. It must split them and answer in the order sent: 130566 for the first, 130564 for the
    // second.
    client.send(65286, requestBlock(chat));
    client.send(65284, requestBlock(scene));
    const auto last = client.readFrames(2, kWait);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].id, 130566u);
    const auto c = decodeBlock<LOGIN::ChatServerInfo>(last[0], 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->chatport(), server->ports().chat);
    EXPECT_EQ(last[1].id, 130564u);

    // One line per connection and request, never the session or the device id.
    const auto seen = lines();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "login connection 0"), seen.end());
    // `std::find` compares the whole line, so this also shows that nothing of the body follows its
    // length. The length is taken from encoding the same request once more, since the encoded size
    // is not a number worth fixing here.
    EXPECT_NE(std::find(seen.begin(), seen.end(),
                        "login connection 0 request 65282 body " + std::to_string(requestBlock(login).size()) +
                            ": account login, answer 130562"),
              seen.end());
    // The session and the device id are searched for in every line, not just in those of the
    // requests that carried them, so a description or a connection line that let one slip would
    // fail too.
    for (const std::string& line : seen) {
        EXPECT_EQ(line.find(u->session()), std::string::npos) << line;
        EXPECT_EQ(line.find("device-id"), std::string::npos) << line;
    }
}

// The login body is a single zero word with no user id in it, and the demo account is what has to
// come back. The frames are collected first and then picked by id, so apart from the first and the
// last their order is left open here.
TEST_F(DemoServerTest, TheGameLoginSendsTheDemoAccountWithItsFactoryTeamAndFight) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    client.send(326401, BodyWriter().u32(0).take());
    std::vector<Frame> frames;
    // `frames.empty()` has to be tested first, since `back()` on an empty vector is undefined. The
    // loop ends on the list-end frame 391684, and the assertion inside ends the test if the server
    // goes quiet before that.
    while (frames.empty() || frames.back().id != 391684u) {
        auto more = client.readFrames(1, kWait);  // a read may bring several
        ASSERT_FALSE(more.empty()) << "no list end after " << frames.size() << " frames";
        for (Frame& f : more) frames.push_back(std::move(f));
    }
    ASSERT_EQ(frames.front().id, 391688u);
    // Gives the first frame with the id, or null. The pointer leads into `frames`, so that vector
    // must not grow or be changed while a result is in use.
    auto find = [&](uint32_t id) -> const Frame* {
        for (const Frame& f : frames) {
            if (f.id == id) return &f;
        }
        return nullptr;
    };
    BodyReader info(frames.front().body);
    info.u32();  // the leading word
    info.u32();  // the server time
    const auto userBlock = info.block();
    LOADING::mUserInfo user;
    ASSERT_TRUE(userBlock && MessageCodec::decode(userBlock->data(), userBlock->size(), user));
    // Names travel as Base64 text inside the message, so they are decoded before they are
    // compared.
    EXPECT_EQ(ZBase64::DecodeText(user.username()), demo::DemoServer::kName);

    const Frame* islands = find(391690);
    ASSERT_NE(islands, nullptr);
    // The body is a leading word, then two blocks, and the buildings are in the second. The first
    // block has to be read even though its content is not used, because the reader only moves
    // forward.
    BodyReader in(islands->body);
    in.u32();
    ASSERT_TRUE(in.block().has_value());
    const auto buildingBytes = in.block();
    LOADING::mUserBuilding buildings;
    ASSERT_TRUE(buildingBytes && MessageCodec::decode(buildingBytes->data(), buildingBytes->size(), buildings));
    bool factory = false;
    for (const auto& b : buildings.buildlist()) {
        // The flag stays false both when the factory is missing and when it holds less than 50, so
        // the one check after the loop covers both.
        if (b.bdid() == demo::DemoData::kFactoryBdid) factory = b.resources() >= 50;  // its row's cancollect
    }
    EXPECT_TRUE(factory);

    const Frame* teamFrame = find(391694);
    ASSERT_NE(teamFrame, nullptr);
    // One leading word stands in front of the team list, against two in the user info frame; the
    // count differs from frame to frame and has to be given for each.
    const auto team = decodeBlock<LOADING::mUserPartner>(*teamFrame, 1);
    ASSERT_TRUE(team);
    // The adventure team and the arena team, of the same pets.
    ASSERT_EQ(team->partnerlist_size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(team->partnerlist(i).type(), i);
        EXPECT_EQ(team->partnerlist(i).pets(), "[21,22,23]");
    }
    // The frame is asserted before the next line dereferences the result of the same search, so a
    // missing frame ends the test with a message instead of a crash.
    ASSERT_NE(find(391699), nullptr);
    const auto events = decodeBlock<FUNCTION::mUserEvent>(*find(391699), 1);
    ASSERT_TRUE(events);
    ASSERT_EQ(events->eventlist_size(), 1);
    EXPECT_EQ(events->eventlist(0).eiid(), demo::DemoData::kFightEvent);
}

// None of these requests follows a game login on this connection, so their answers must not depend
// on one. The first loop covers the requests with an answer, the second those without, and the
// rest checks what the server logged and kept of them.
TEST_F(DemoServerTest, TheTownAndBattleRequestsGetTheirAnswersOrNone) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    struct Answered {
        uint32_t request;
        uint32_t answer;
        int leadingWords;  // before the message block; -1: no block, one word
    };
    const std::vector<Answered> answered = {{326674, 391953, -1}, {327176, 392456, 3}, {327180, 392460, -1},
                                            {327169, 392449, 1},  {327174, 392454, -1}, {326714, 391994, -1}};
    for (const Answered& c : answered) {
        // Only 327169 needs a quest in its second word: for a quest the account does not hold the
        // event list comes back empty, and the check for one event below would fail. The other
        // requests get 0, which is why their logged words read "1001 0".
        const uint32_t second = c.request == 327169 ? static_cast<uint32_t>(demo::DemoData::kQuest) : 0u;
        const Frame f = ask(client, c.request, BodyWriter().u32(demo::DemoServer::kUid).u32(second).take());
        ASSERT_EQ(f.id, c.answer) << c.request;
        // A `leadingWords` of -1 marks an answer without a block. Its body is compared by size
        // alone: two words of four bytes make 8.
        if (c.leadingWords < 0) {
            EXPECT_EQ(f.body.size(), 8u) << c.request;  // the lead and one word
        } else if (c.answer == 392456) {
            const auto pets = decodeBlock<LOADING::mUserPets>(f, c.leadingWords);
            ASSERT_TRUE(pets);
            ASSERT_EQ(pets->petlist_size(), 1);
            EXPECT_EQ(pets->petlist(0).piid(), demo::DemoData::kEnemyPet);
        } else {
            // Of the rows with a block, only 327169 with answer 392449 gets here, so the message
            // type can be fixed to the event list. A new row with another type needs a branch of
            // its own.
            const auto events = decodeBlock<FUNCTION::mUserEvent>(f, c.leadingWords);
            ASSERT_TRUE(events) << c.request;
            EXPECT_EQ(events->eventlist_size(), 1);
        }
    }
    // Taken without an answer: the heartbeat sent after each is the next thing that comes back.
    for (uint32_t silent : {326685u, 326677u, 327173u, 327175u, 327177u}) {
        // Waiting for nothing to arrive would cost a full timeout for each id. A heartbeat sent
        // behind the request settles it at once: the frames of a connection are answered in order,
        // so an unexpected answer would come back ahead of the heartbeat's.
        client.send(silent, BodyWriter().u32(demo::DemoServer::kUid).u32(12).u32(0).u32(0).take());
        const Frame beat = ask(client, engine::test::FakeServer::kHeartbeatRequest, {});
        EXPECT_EQ(beat.id, engine::test::FakeServer::kHeartbeatReply) << silent;
    }
    // The log shows the numbers of the building requests, and no other body.
    const std::vector<std::string> logged = lines();
    // Looks for a part of a line, because each line begins with the kind and number of the
    // connection and ends with a description of the request. The part must include the request id,
    // or it could match the line of another request.
    auto has = [&logged](const std::string& part) {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("request 326685 body 16 words 1001 12 0 0"));
    EXPECT_TRUE(has("request 326677 body 16 words 1001 12 0 0"));
    EXPECT_TRUE(has("request 326674 body 8 words 1001 0"));
    EXPECT_TRUE(has("request 327173 body 16 words 1001 12 0 0"));
    EXPECT_TRUE(has("request 327177 body 16 words 1001 12 0 0"));
    EXPECT_TRUE(has("request 327169 body 8 words 1001 1001"));
    EXPECT_TRUE(has("request 327174 body 8 words 1001 0"));
    EXPECT_TRUE(has("request 326714 body 8 words 1001 0"));
    // The battle request 327176 is the exception: its length is logged, as the loop below checks,
    // but its words are not. The other requests listed above have their words in the log.
    EXPECT_FALSE(has("request 327176 body 8 words"));
    // The battle's requests are kept with their bodies, and logged with their lengths.
    for (uint32_t id : {327176u, 327180u, 327169u, 327173u, 327175u}) {
        // The server keeps received frames by request id. Each of these ids was sent exactly once,
        // three by the first loop and two by the second, so exactly one body has to be there.
        const auto kept = server->game().received(id);
        ASSERT_EQ(kept.size(), 1u) << id;
        // 327173 and 327175 were sent by the second loop with four words, 16 bytes. The other
        // three came from the first loop with two words, 8 bytes.
        const std::size_t length = id == 327173 || id == 327175 ? 16u : 8u;
        EXPECT_EQ(kept[0].body.size(), length) << id;
        // Words are written with the low byte first, so the body starts with the low byte of the
        // user id: 1001 is 0x3E9, which gives 0xE9.
        EXPECT_EQ(kept[0].body[0], static_cast<uint8_t>(demo::DemoServer::kUid & 0xFF)) << id;
        EXPECT_TRUE(has("request " + std::to_string(id) + " body " + std::to_string(length))) << id;
    }
}

TEST_F(DemoServerTest, APlacedBuildingGetsItsOwnIdBackWithTheNextServerIdAndAShortBodyOrAnotherAccountsIsRefused) {
    const uint32_t uid = demo::TutorialData::kFreshUid;
    const uint32_t first = demo::TutorialData::kFirstPlacedBdid;
    // A connection that never logged in, and one logged in to the account, which acts for it alone.
    FrameClient stranger;
    // The stranger connects first and becomes game connection 0, which makes the logged-in client
    // connection 1. The log line expected at the end names connection 1, so the two connects must
    // keep this order.
    ASSERT_TRUE(stranger.connect(server->ports().game));
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    ASSERT_FALSE(logIn(client, demo::TutorialData::kFreshUid).empty());
    // The rows share the server's id counter and must run in this order. The first two get `first`
    // and `first + 1`, the next four are refused, and the last still gets `first + 2`, which shows
    // that a refusal uses up no id. A request's words are the user id, the item, the client's own
    // id for the building, x and y.
    const struct {
        FrameClient* from;
        std::vector<uint32_t> body;
        std::vector<uint32_t> answer;  // after the lead
    } cases[] = {
        {&client, {uid, 3116, 1704067227, 40, 96}, {1704067227, first}},
        {&client, {uid, 3101, 1704067300, 44, 90}, {1704067300, first + 1}},
        {&client, {uid, 3101, 1704067301, 44}, {}},  // no row: refused, and no id is used up
        {&client, {uid}, {}},
        {&stranger, {uid, 3109, 1704067303, 48, 92}, {}},  // not logged in
        {&client, {static_cast<uint32_t>(demo::TutorialData::kAcademyUid), 3109, 1704067304, 48, 92}, {}},  // another account
        {&client, {uid, 3109, 1704067302, 48, 92}, {1704067302, first + 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.body));
        BodyWriter request;
        for (uint32_t v : c.body) request.u32(v);
        const Frame f = ask(*c.from, 326673, request.take());
        // A refusal has the same answer id as a success and the same zero lead; it differs only in
        // having nothing after the lead. The id check therefore holds for all rows and the words
        // tell them apart.
        ASSERT_EQ(f.id, 391952u);
        BodyReader in(f.body);
        EXPECT_EQ(in.u32(), std::optional<uint32_t>(0u)) << "the lead";
        // Words are collected until the reader runs out and then compared as a whole, so an answer
        // with a word too many fails just like one with a word missing.
        std::vector<uint32_t> rest;
        while (const auto v = in.u32()) rest.push_back(*v);
        EXPECT_EQ(rest, c.answer);
    }
    const std::vector<std::string> logged = lines();
    // The whole line is compared. Five words make the 20 bytes named in it, and the description
    // and answer id have to follow them directly.
    const std::string line = "game connection 1 request 326673 body 20 words " + std::to_string(uid) +
                             " 3116 1704067227 40 96: building put down, answer 391952";
    EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << "the body's numbers are logged";
}

TEST_F(DemoServerTest, AQuestStartGetsTheEventsOfTheQuestItNamesAndAnEmptyListForAnyOther) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    struct Case {
        std::vector<uint8_t> body;
        int events;      // in the answer's list
        int fightEvent;  // the first one's event id
    };
    // The bodies get shorter from row to row: a full request, an unknown quest, no quest, two
    // bytes that do not even make a word, and nothing. All of them go over one connection, so a
    // short body must bring an empty list and must not cost the client its connection.
    const std::vector<Case> cases = {
        {BodyWriter().u32(uid).u32(demo::DemoData::kQuest).u32(1).take(), 1, demo::DemoData::kFightEvent},
        {BodyWriter().u32(uid).u32(demo::DemoData::kKingdomQuest).u32(1).take(), 1, demo::DemoData::kKingdomFightEvent},
        {BodyWriter().u32(uid).u32(9999).u32(1).take(), 0, 0},  // a quest the account does not hold
        {BodyWriter().u32(uid).take(), 0, 0},                     // no quest
        {{1, 2}, 0, 0},                                           // not even the user id
        {{}, 0, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Frame f = ask(client, 327169, cases[i].body);
        ASSERT_EQ(f.id, 392449u) << i;
        const auto events = decodeBlock<FUNCTION::mUserEvent>(f, 1);
        // The message has to decode in the empty cases too. Without this check an answer with no
        // block at all could not be told from one with an empty list.
        ASSERT_TRUE(events) << i;
        ASSERT_EQ(events->eventlist_size(), cases[i].events) << i;
        // Reading the first event of an empty list is out of range, so rows that expect no event
        // stop here.
        if (cases[i].events == 0) continue;
        EXPECT_EQ(events->eventlist(0).eiid(), cases[i].fightEvent) << i;
        EXPECT_EQ(events->eventlist(0).state(), 0) << i;
        // The enemy field is text, so the pet's id is looked for inside it rather than compared as
        // a number.
        EXPECT_NE(events->eventlist(0).enemy().find(std::to_string(demo::DemoData::kEnemyPet)), std::string::npos) << i;
    }
    // The kingdom fight pays gold coins; the other answers stay as they were.
    const auto kingdom = demo::kingdomEvents();
    // These values come from calling the demo data directly in the test, not from an answer of the
    // server. The loop above has already checked that the server sends the event with the kingdom
    // fight's id.
    EXPECT_EQ(kingdom.eventlist(0).get1type(), 1002);
    EXPECT_EQ(kingdom.eventlist(0).get1value(), demo::DemoData::kKingdomRewardCoins);
    EXPECT_EQ(ask(client, 327180, BodyWriter().u32(uid).take()).id, 392460u);
    EXPECT_EQ(ask(client, engine::test::FakeServer::kHeartbeatRequest, {}).id, engine::test::FakeServer::kHeartbeatReply);
}

TEST_F(DemoServerTest, TheBreedingAnswersNameTheFriendsOfferAndAClaimBringsTheHatchedPetOncePerBreeding) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    // A breeding belongs to the account that the connection is logged in to, and the later steps
    // start and claim one, so the login has to come first.
    ASSERT_FALSE(logIn(client, demo::DemoServer::kUid).empty());
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    const auto pet = static_cast<uint32_t>(demo::DemoData::kLovePet);

    const Frame offers = ask(client, 326692, BodyWriter().u32(uid).u32(pet).take());
    ASSERT_EQ(offers.id, 391971u);
    const auto list = decodeBlock<FUNCTION::mUserPetLoveList>(offers, 1);
    ASSERT_TRUE(list);
    // The offers are nested: one entry per form, and in it the users who offer that form. Both
    // levels are asserted to have an entry before index 0 is read.
    ASSERT_EQ(list->lovelist_size(), 1);
    EXPECT_EQ(list->lovelist(0).piid(), demo::DemoData::kPartnerForm);
    ASSERT_EQ(list->lovelist(0).userlist_size(), 1);
    EXPECT_EQ(ZBase64::DecodeText(list->lovelist(0).userlist(0).username()), demo::DemoData::kLoveFriendName);

    // The claim's answer names the parent the claim named; it brings the hatched pet only for the breeding
    // under way, once.
    const auto claim = [&](const std::vector<uint8_t>& body) {
        // Returns the parent named in the answer together with the pets it brings, so that each
        // claim can be compared in one expression. The checks inside are `EXPECT_`, since
        // GoogleTest's `ASSERT_` macros can only be used in functions that return void.
        const Frame hatched = ask(client, 326696, body);
        EXPECT_EQ(hatched.id, 391975u);
        BodyReader in(hatched.body);
        in.i32();
        // A missing word becomes -1, which keeps it apart from the 0 that the server sends when a
        // claim names no parent.
        const int parent = in.i32().value_or(-1);
        // The body is decoded a second time from its start, here skipping the lead and the parent
        // that the reader above has already taken.
        const auto pets = decodeBlock<LOADING::mUserPets>(hatched, 2);
        EXPECT_TRUE(pets);
        std::vector<std::pair<int, int>> born;  // upid, form
        if (pets) {
            for (const auto& p : pets->petlist()) born.emplace_back(p.upid(), p.piid());
        }
        return std::make_pair(parent, born);
    };
    using Claimed = std::pair<int, std::vector<std::pair<int, int>>>;
    // The claims form a sequence on one account. Before a breeding, pet 21 brings nothing. After
    // 21 and 22 are paired, a claim without a pet brings nothing and must leave the breeding in
    // place, because the next claim, for 21, has to bring the hatched pet. The same claim once
    // more brings nothing.
    EXPECT_EQ(claim(BodyWriter().u32(uid).u32(pet).take()), (Claimed{demo::DemoData::kLovePet, {}})) << "no breeding yet";
    client.send(326702, BodyWriter().u32(uid).u32(pet).u32(demo::DemoData::kLovePartner).take());
    EXPECT_EQ(claim(BodyWriter().u32(uid).take()), (Claimed{0, {}}));
    EXPECT_EQ(claim(BodyWriter().u32(uid).u32(pet).take()),
              (Claimed{demo::DemoData::kLovePet, {{demo::DemoData::kHatchedUpid, demo::DemoData::kHatchedForm}}}));
    EXPECT_EQ(claim(BodyWriter().u32(uid).u32(pet).take()), (Claimed{demo::DemoData::kLovePet, {}})) << "claimed once";

    // A research's start and finish, a breeding's start and a fusion: the heartbeat is the next thing back.
    for (uint32_t silent : {326657u, 326658u, 326702u, 326689u}) {
        // All four ids get the same made-up words 8106 and 1. The log line expected below for
        // 326702 is from the earlier breeding of 21 with 22, not from this loop.
        client.send(silent, BodyWriter().u32(uid).u32(8106).u32(1).take());
        const Frame beat = ask(client, engine::test::FakeServer::kHeartbeatRequest, {});
        EXPECT_EQ(beat.id, engine::test::FakeServer::kHeartbeatReply) << silent;
    }
    const std::vector<std::string> logged = lines();
    // Each text runs from the request id to the end of the description, so it checks the words,
    // the description and the announced answer together. Just the connection's part at the front
    // of the line is left open.
    for (const char* line : {"request 326692 body 8 words 1001 21: breeding offers, answer 391971",
                             "request 326696 body 8 words 1001 21: hatch claim, answer 391975",
                             "request 326702 body 12 words 1001 21 22: breeding with own pet, no answer",
                             "request 326657 body 12 words 1001 8106 1: research start, no answer",
                             "request 326689 body 12 words 1001 8106 1: fusion, no answer"}) {
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
}

// Membership is state the server keeps, so the order of the steps matters: lists and members are
// read first, then the two refused joins are shown to change no count, and only then does the
// player join the open kingdom.
TEST_F(DemoServerTest, TheKingdomsAnswerWhatWasAskedAndOnlyTheOpenOneTakesThePlayerWhoIsThenCounted) {
    FrameClient stranger;  // never logged in: the open kingdom does not take it
    ASSERT_TRUE(stranger.connect(server->ports().game));
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    ASSERT_FALSE(logIn(client, demo::DemoServer::kUid).empty());
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    const auto open = static_cast<uint32_t>(demo::DemoData::kOpenKingdom);
    const auto closed = static_cast<uint32_t>(demo::DemoData::kClosedKingdom);

    // Either kind of list holds both kingdoms and names the kind asked.
    for (uint32_t kind : {0u, 1u}) {
        const Frame f = ask(client, 327432, BodyWriter().u32(uid).u32(kind).take());
        ASSERT_EQ(f.id, 392712u);
        BodyReader in(f.body);
        in.i32();
        // The answer repeats the kind that was asked in the word after the lead. The two rows are
        // the same for either kind, the open kingdom first with join type 0 and the closed one
        // second with join type 2.
        EXPECT_EQ(in.i32(), static_cast<int32_t>(kind));
        const auto list = decodeBlock<GUILD::mGuildInfoList>(f, 2);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->guildlist_size(), 2);
        EXPECT_EQ(ZBase64::DecodeText(list->guildlist(0).name()), demo::DemoData::kOpenKingdomName);
        EXPECT_EQ(list->guildlist(0).jointype(), 0);
        EXPECT_EQ(list->guildlist(1).jointype(), 2);
    }
    // Members and details of a kingdom asked (the world map's three-word form too); nothing of an unknown one.
    auto members = [&](const std::vector<uint8_t>& body) {
        // An answer that does not decode is turned into an empty list, so callers can count rows
        // without a check of their own. Unknown and missing kingdom ids are expected to give a
        // count of 0 as well.
        const Frame f = ask(client, 327443, body);
        EXPECT_EQ(f.id, 392723u);
        return decodeBlock<GUILD::mGuildMemberList>(f, 1).value_or(GUILD::mGuildMemberList{});
    };
    auto details = [&](uint32_t guid) {
        const Frame f = ask(client, 327435, BodyWriter().u32(uid).u32(guid).take());
        EXPECT_EQ(f.id, 392715u);
        return decodeBlock<GUILD::mViewGuildInfo>(f, 1).value_or(GUILD::mViewGuildInfo{});
    };
    // Returns the word after the lead: 0 means the kingdom took the player and 1 is a refusal. A
    // missing word becomes -1, so a cut-off answer cannot be read as a successful join.
    auto join = [&](uint32_t guid) {
        const Frame f = ask(client, 327429, BodyWriter().u32(uid).u32(guid).take());
        EXPECT_EQ(f.id, 392709u);
        BodyReader in(f.body);
        in.i32();
        return in.i32().value_or(-1);
    };
    // The member list starts with one of user type 1 and one of type 2. These two keep their
    // places when the player joins, which is why the player is looked for at index 2 afterwards.
    const auto king = members(BodyWriter().u32(uid).u32(open).take());
    ASSERT_EQ(king.memberlist_size(), demo::DemoData::kKingdomMembers);
    EXPECT_EQ(king.memberlist(0).usertype(), 1);
    EXPECT_EQ(king.memberlist(1).usertype(), 2);
    EXPECT_EQ(members(BodyWriter().u32(uid).u32(closed).u32(0).take()).memberlist_size(), demo::DemoData::kKingdomMembers);
    EXPECT_EQ(members(BodyWriter().u32(uid).u32(9999).take()).memberlist_size(), 0);
    EXPECT_EQ(members(BodyWriter().u32(uid).take()).memberlist_size(), 0);
    EXPECT_EQ(details(9999).guid(), 0);

    // The closed kingdom refuses and counts nobody more; the open one takes the player, as a civilian.
    EXPECT_NE(join(closed), 0);
    // This is the open kingdom, so the refusal is due to the connection and not to the kingdom's
    // join type: the body names the right user, but this connection never logged in as that user.
    const Frame refused = ask(stranger, 327429, BodyWriter().u32(uid).u32(open).take());
    BodyReader refusal(refused.body);
    refusal.u32();
    EXPECT_EQ(refusal.i32(), 1);
    // The counts are read before and after the one join that succeeds. The open kingdom is asked
    // twice around the closed one, so that reading one kingdom's details cannot have changed the
    // other's.
    EXPECT_EQ(details(open).membernum(), demo::DemoData::kKingdomMembers);
    EXPECT_EQ(details(closed).membernum(), demo::DemoData::kKingdomMembers);
    EXPECT_EQ(details(open).membernum(), demo::DemoData::kKingdomMembers);
    EXPECT_EQ(join(open), 0);
    EXPECT_EQ(details(open).membernum(), demo::DemoData::kKingdomMembers + 1);
    EXPECT_EQ(details(closed).membernum(), demo::DemoData::kKingdomMembers);
    // The member list has to agree with the raised count in the details: one row more, with the
    // player third and of user type 0, while the closed kingdom's list keeps its length.
    const auto after = members(BodyWriter().u32(uid).u32(open).take());
    ASSERT_EQ(after.memberlist_size(), demo::DemoData::kKingdomMembers + 1);
    EXPECT_EQ(after.memberlist(2).uid(), demo::DemoServer::kUid);
    EXPECT_EQ(after.memberlist(2).usertype(), 0);
    EXPECT_EQ(members(BodyWriter().u32(uid).u32(closed).take()).memberlist_size(), demo::DemoData::kKingdomMembers);

    const std::vector<std::string> logged = lines();
    for (const char* line : {"request 327432 body 8 words 1001 0", "request 327435 body 8 words 1001 501",
                             "request 327443 body 12 words 1001 502 0", "request 327429 body 8 words 1001 501"}) {
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
}

TEST_F(DemoServerTest, TheArenaListsThreeOpponentsAboveThePlayerAndAResultGivesTheRankItWins) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    const int rank = demo::DemoData::kArenaRank;

    const Frame opponents = ask(client, 327681, BodyWriter().u32(uid).take());
    ASSERT_EQ(opponents.id, 392961u);
    BodyReader head(opponents.body);
    head.i32();
    // The player's own rank stands between the lead and the list, so the list is decoded with two
    // words skipped.
    EXPECT_EQ(head.i32(), rank);
    const auto list = decodeBlock<GUILD::mArenaRankList>(opponents, 2);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->userlist_size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->userlist(i).auid(), demo::DemoData::kOpponents[i]);
        // A smaller number is a better rank, so each opponent standing above the player must have
        // a rank below the player's number.
        EXPECT_LT(list->userlist(i).userrank(), rank) << i;
    }

    // The attack answers with the team of the opponent asked.
    const Frame team = ask(client, 327686, BodyWriter().u32(uid).u32(demo::DemoData::kOpponents[1]).u32(0).take());
    // The second opponent is asked, not the first, so a server that answered with the first team
    // whatever the request named would fail.
    ASSERT_EQ(team.id, 392966u);
    const auto info = decodeBlock<GUILD::mArenaUserInfo>(team, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->uid(), demo::DemoData::kOpponents[1]);
    EXPECT_GT(info->petslist_size(), 0);

    // A win takes the opponent's rank; a loss, or a win over a player not on the list, keeps the player's.
    struct Case {
        int auid;
        uint32_t result;
        int rank;
    };
    // The expected ranks for a win are taken from the list received above. The loss comes after
    // two wins and still expects the starting rank, and the second win expects its own opponent's
    // rank, so a result is worked out from the list and not from the results before it.
    for (const Case c : {Case{demo::DemoData::kOpponents[0], 1, list->userlist(0).userrank()},
                         Case{demo::DemoData::kOpponents[2], 1, list->userlist(2).userrank()},
                         Case{demo::DemoData::kOpponents[0], 0, rank}, Case{999, 1, rank}}) {
        const Frame f = ask(client, 327682, BodyWriter().u32(uid).u32(static_cast<uint32_t>(c.auid)).u32(c.result).take());
        ASSERT_EQ(f.id, 392962u);
        BodyReader in(f.body);
        in.i32();
        EXPECT_EQ(in.i32(), 0);
        EXPECT_EQ(in.i32(), c.rank) << c.auid << " " << c.result;
    }

    const std::vector<std::string> logged = lines();
    for (const char* line : {"request 327681 body 4 words 1001", "request 327686 body 12 words 1001 802 0",
                             "request 327682 body 12 words 1001 999 1"}) {
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
}

TEST_F(DemoServerTest, HttpServesOnlyThePacksOfItsFolder) {
    // The expected bytes are read from the generated folder, and an empty file is ruled out first;
    // otherwise an empty response body would match it.
    const std::string pack = engine::test::slurp(dir + "/server/packs/tables.7z");
    ASSERT_FALSE(pack.empty());
    const std::string ok = get("/packs/tables.7z");
    EXPECT_EQ(ok.rfind("HTTP/1.1 200", 0), 0u);
    // The headers end at the first blank line, and the 4 skips its two line ends. What follows is
    // compared with the whole file, byte for byte.
    EXPECT_EQ(ok.substr(ok.find("\r\n\r\n") + 4), pack);
    // Several of these name files that do exist. The first would lead back to the pack served just
    // above, and the fingerprint file lies next to it in the same folder. Both still have to be
    // 404, so the form of the path and the kind of file count, not just whether a file can be
    // opened.
    for (const char* target : {"/packs/../packs/tables.7z", "/../server/packs/tables.7z", "/packs/tables.fingerprint.sc",
                               "/etc/passwd", "//etc/passwd", "/packs/%2e%2e/expansion.zip", "../expansion.zip",
                               "/expansion.zip"}) {
        EXPECT_EQ(get(target).rfind("HTTP/1.1 404", 0), 0u) << target;
    }
}

TEST_F(DemoServerTest, ABadClientIsDroppedWhileTheOthersAreServedAndABusyPortIsRefused) {
    FrameClient garbage;
    ASSERT_TRUE(garbage.connect(server->ports().login));
    // The first four bytes are the frame's length with the low byte first, here 3. No whole frame
    // can be that short, so the server has nothing sensible to wait for and has to close the
    // connection.
    garbage.write({3, 0, 0, 0, 1, 2, 3, 4});  // a length below the header
    EXPECT_TRUE(garbage.waitClosed(kWait));

    FrameClient staller;
    ASSERT_TRUE(staller.connect(server->ports().login));
    // This client announces 40 bytes and stays connected without sending them. It is still open
    // when the next client asks, so the server must not be held up by waiting for one connection
    // to complete its frame.
    staller.write({40, 0, 0, 0});  // half a header, then nothing

    FrameClient good;
    ASSERT_TRUE(good.connect(server->ports().login));
    EXPECT_EQ(ask(good, 65281, checkVersion(2)).id, 130561u);

    // Written with try and catch instead of `EXPECT_THROW`, since the message is checked as well:
    // it has to name the address and port that were taken. The other three ports are left to the
    // system, so only the login port can collide.
    try {
        demo::DemoServer second(dir + "/server", demo::DemoPorts{server->ports().login, 0, 0, 0},
                                [](const std::string&) {});
        ADD_FAILURE() << "a second server bound a port in use";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("cannot listen on 127.0.0.1:" + std::to_string(server->ports().login)),
                  std::string::npos)
            << e.what();
    }
    // A folder that does not exist makes the constructor throw, so a caller never holds a server
    // object without a data set behind it.
    EXPECT_THROW(demo::DemoServer(dir + "/nowhere", demo::DemoPorts{0, 0, 0, 0}, [](const std::string&) {}),
                 std::runtime_error);
}

TEST(LoopbackServerStallTest, AClientStalledMidFrameIsDroppedAndAnIdleOneIsNot) {
    engine::test::FakeServer server(engine::test::Kind::Login);
    server.on(1, [&server](const Frame&, engine::test::FakeServer::Conn& conn) { server.reply(conn, 2); });
    // The limit is short to keep the test quick. The idle client is silent for longer than this as
    // well, because the test waits for the stalled one to be closed, so the limit has to apply to
    // unfinished frames and not to silence.
    server.dropStalledAfter(milliseconds(50));
    FrameClient idle;
    ASSERT_TRUE(idle.connect(server.port()));
    // One whole frame is sent and answered before the other client connects. This leaves the idle
    // connection between two frames, the state in which it must be kept.
    idle.send(1);
    ASSERT_EQ(idle.readFrames(1, kWait).size(), 1u);
    FrameClient staller;
    ASSERT_TRUE(staller.connect(server.port()));
    staller.write({40, 0, 0, 0, 1});  // a part of a header, then nothing
    EXPECT_TRUE(staller.waitClosed(kWait));
    // The idle client, whose frames were whole, is still served.
    idle.send(1);
    EXPECT_EQ(idle.readFrames(1, kWait).size(), 1u);
}

TEST(LoopbackServerStallTest, TheConnectionCapCountsOnlyOpenConnectionsSoALongRunIsStillServed) {
    engine::test::FakeServer server(engine::test::Kind::Login);
    server.on(1, [&server](const Frame&, engine::test::FakeServer::Conn& conn) { server.reply(conn, 2); });
    // The loop makes six connections more than the cap allows at one time. Each client goes out of
    // scope at the end of its round, so few are open together. If closed connections still
    // counted, the round with `i` equal to `kMaxConnections` would be the first to go unserved.
    for (size_t i = 0; i < engine::test::FakeServer::kMaxConnections + 6; ++i) {
        FrameClient client;
        ASSERT_TRUE(client.connect(server.port())) << i;
        client.send(1);
        ASSERT_EQ(client.readFrames(1, kWait).size(), 1u) << "connection " << i << " was not served";
    }
}

// A script that throws is the server's own fault: through the tests' hook it fails the test.
void runThrowingScript() {
    engine::test::FakeServer server(engine::test::Kind::Login);
    // The exception leaves the script on the server's side, where no test code could catch it. The
    // server has to turn it into a test failure and go on serving, or the second script's reply
    // would never come.
    server.on(1, [](const Frame&, engine::test::FakeServer::Conn&) -> void { throw std::runtime_error("boom"); });
    server.on(2, [&server](const Frame&, engine::test::FakeServer::Conn& conn) { server.reply(conn, 3); });
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send(1);
    // Both requests are sent before anything is read, since the first one gets no reply to wait
    // for.
    client.send(2);
    // The frames are handled in order: once 3 is here, the first script has run.
    ASSERT_EQ(client.readFrames(1, kWait).size(), 1u);
}

TEST(LoopbackServerStallTest, AThrowingScriptFailsTheTestThroughTheFailureHook) {
    // The macro wants exactly one non-fatal failure that contains this text, so a second failure
    // in the function would fail the test too. The variant for all threads is used so that a
    // failure reported from a thread other than the test's own is counted.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runThrowingScript(), "fake server script for 1 threw: boom");
}

TEST_F(DemoServerTest, TheLoginsDeviceIdChoosesTheAccountThatTheGameLoginThenSends) {
    // The two known devices lead to the tutorial accounts, which are in state 9 at stages 0 and
    // 13. An unknown or empty device id leads to the demo account, which is in state 1 with stage
    // 116.
    const struct {
        const char* device;
        int uid;
        int newuser;
        int state;
    } cases[] = {
        {demo::TutorialData::kFreshDevice, demo::TutorialData::kFreshUid, 0, 9},
        {demo::TutorialData::kAcademyDevice, demo::TutorialData::kAcademyUid, 13, 9},
        {"an-unknown-device", demo::DemoServer::kUid, 116, 1},
        {"", demo::DemoServer::kUid, 116, 1},
    };
    // Each case opens its own login and game connections, so no account chosen in an earlier round
    // can carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        FrameClient login;
        ASSERT_TRUE(login.connect(server->ports().login));
        LOGIN::UserLogin request;
        request.set_chid(1);
        request.set_rid(1);
        request.set_udid(c.device);
        const auto answer = decodeBlock<LOGIN::UserLoginReturn>(ask(login, 65282, requestBlock(request)), 0);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->uid(), c.uid);
        EXPECT_EQ(answer->newuser(), c.newuser);

        FrameClient game;
        ASSERT_TRUE(game.connect(server->ports().game));
        LOGIN::LoginGateServer gate;
        // The game login is given what the login server answered, not the value from the table, so
        // the test follows the way the choice of account really reaches the game server.
        gate.set_uid(answer->uid());
        gate.set_session(answer->session());
        // A game login brings many frames, and only the first, the user info, is used here. The
        // rest is left behind, which is harmless because the connection ends with this round. The
        // two words skipped are the lead and the server time.
        const auto user = decodeBlock<LOADING::mUserInfo>(ask(game, 326401, requestBlock(gate)), 2);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->uid(), c.uid);
        EXPECT_EQ(user->state(), c.state);
        EXPECT_EQ(user->newuser(), c.newuser);
    }
    for (const std::string& line : lines()) EXPECT_EQ(line.find(demo::TutorialData::kFreshDevice), std::string::npos) << line;
}

TEST_F(DemoServerTest, TheFirstPetChoiceBringsAPetOfTheChosenSpeciesAndTheStagesAreTakenSilently) {
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    const uint32_t uid = demo::TutorialData::kFreshUid;
    // Neither this request nor the next is read for. The answer to the pet choice has to be the
    // first frame that comes back, which shows that both were taken silently.
    client.send(326700, BodyWriter().u32(uid).u32(5001).take());
    client.send(326699, BodyWriter().u32(uid).u32(1).take());
    const Frame chosen = ask(client, 326701, BodyWriter().u32(uid).u32(1002).take());
    ASSERT_EQ(chosen.id, 391979u) << "the role and the stage get no answer";
    const auto pets = decodeBlock<LOADING::mUserPets>(chosen, 1);
    ASSERT_TRUE(pets);
    ASSERT_EQ(pets->petlist_size(), 1);
    EXPECT_EQ(pets->petlist(0).upid(), demo::TutorialData::kStarterUpid);
    // The species comes from the request's second word: 1002 is sent and 1002 has to be the new
    // pet's form, while the pet's own id is the fixed starter id.
    EXPECT_EQ(pets->petlist(0).piid(), 1002);
    // A body without the species brings no pet.
    const auto none = decodeBlock<LOADING::mUserPets>(ask(client, 326701, BodyWriter().u32(uid).take()), 1);
    ASSERT_TRUE(none);
    // Without a species the answer is still sent and still decodes, with an empty list, so a
    // client waiting for it is not left hanging.
    EXPECT_EQ(none->petlist_size(), 0);
    // The choices' numbers are logged as words.
    const auto seen = lines();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "game connection 0 request 326701 body 8 words " + std::to_string(uid) +
                                                      " 1002: first pet choice, answer 391979"),
              seen.end());
}

}  // namespace

namespace {

/** Frames read until one of that id came (it included); what came before it when the stream ends first. */
std::vector<Frame> readThrough(FrameClient& client, uint32_t last) {
    // Only the last frame read is compared with `last`, so that id must be the final frame of what
    // was asked for. Nothing that gets an answer may be sent behind it before this returns, or
    // frames read together could hide it. The function does not fail by itself: callers check the
    // result.
    std::vector<Frame> frames;
    while (frames.empty() || frames.back().id != last) {
        auto more = client.readFrames(1, kWait);
        if (more.empty()) break;
        for (Frame& f : more) frames.push_back(std::move(f));
    }
    return frames;
}

// Gives the first match, or null. The result points into the vector passed in, so that vector has
// to be a named one that outlives the pointer, not a temporary.
const Frame* findFrame(const std::vector<Frame>& frames, uint32_t id) {
    for (const Frame& f : frames) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

// Reduces the frames to their ids so that a whole sequence, with its order and length, can be
// compared at once.
std::vector<uint32_t> ids(const std::vector<Frame>& frames) {
    std::vector<uint32_t> out;
    for (const Frame& f : frames) out.push_back(f.id);
    return out;
}

/** The chat rows of a block after `leadingWords` words: (msgid, uid, name, text). */
std::vector<std::tuple<int, int, std::string, std::string>> chatRows(const Frame& frame, int leadingWords) {
    // A block that does not decode gives the same empty result as a chat with no rows. Where an
    // empty chat is expected, the caller therefore also checks that the block itself decodes.
    std::vector<std::tuple<int, int, std::string, std::string>> out;
    const auto chat = decodeBlock<GUEST::mUserChat>(frame, leadingWords);
    if (!chat) return out;
    for (const auto& row : chat->chatslist()) {
        out.emplace_back(row.msgid(), row.uid(), ZBase64::DecodeText(row.username()), ZBase64::DecodeText(row.chattext()));
    }
    return out;
}

}  // namespace

// The test follows one account through three logins on one connection: in the tutorial, after
// cards were put down, and after a visit. The visit is the turning point: before it the login must
// still show stage 13, after it the account is past the tutorial.
TEST_F(DemoServerTest, TheAcademyAccountsPutDownCardGetsAServerIdThatItsNextLoginKeepsPastTheTutorial) {
    using demo::TutorialData;
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    const auto uid = static_cast<uint32_t>(TutorialData::kAcademyUid);
    LOGIN::LoginGateServer gate;
    gate.set_uid(TutorialData::kAcademyUid);
    // Sends the same login again on the open connection and reads up to the end of its lists.
    // Nothing of one login is left unread, so the next call starts with its own first frame.
    auto loginLists = [&] {
        client.send(326401, requestBlock(gate));
        return readThrough(client, 391684);
    };
    auto buildingsOf = [](const std::vector<Frame>& login) {
        LOADING::mUserBuilding buildings;
        if (const Frame* f = findFrame(login, 391690)) {
            // The layout is a leading word, a block that is passed over, and the block of
            // buildings. If the frame or the block is missing, the map stays empty, and the counts
            // checked by the callers fail.
            BodyReader in(f->body);
            in.u32();
            in.block();
            const auto bytes = in.block();
            if (bytes) MessageCodec::decode(bytes->data(), bytes->size(), buildings);
        }
        std::map<int, std::tuple<int, int, int>> out;  // bdid: building, x, y
        // Keyed by the building's server id so that single buildings can be looked up. Callers
        // check `count` before `at`, since `at` throws for an id that is not there.
        for (const auto& b : buildings.buildlist()) out[b.bdid()] = {b.buildingid(), b.x(), b.y()};
        return out;
    };
    auto freeResearchLevel = [](const std::vector<Frame>& login) {
        const Frame* f = findFrame(login, 391692);
        // A missing frame is turned into `nullopt` instead of being dereferenced. Together with a
        // list that lacks the row this gives -1, which stays distinct from level 0, the state
        // expected before the research has started.
        const auto research = f != nullptr ? decodeBlock<LOADING::mUserResearch>(*f, 1) : std::nullopt;
        if (research) {
            for (const auto& r : research->researchlist()) {
                if (r.riid() == TutorialData::kFreeResearch) return static_cast<int>(r.rlid());
            }
        }
        return -1;
    };

    // At stage 13 in the tutorial: the free research not started, the card in the pocket, the field on the island,
    // the guide's task.
    const std::vector<Frame> first = loginLists();
    ASSERT_FALSE(first.empty());
    const auto info = decodeBlock<LOADING::mUserInfo>(first.front(), 2);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->state(), 9);
    EXPECT_EQ(info->newuser(), 13);
    EXPECT_EQ(freeResearchLevel(first), 0);
    const Frame* itemsFrame = findFrame(first, 391693);
    ASSERT_NE(itemsFrame, nullptr);
    const auto items = decodeBlock<LOADING::mUserItem>(*itemsFrame, 1);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->itemlist_size(), 1);
    EXPECT_EQ(items->itemlist(0).iiid(), TutorialData::kThirdBuildingItem);
    const auto before = buildingsOf(first);
    ASSERT_EQ(before.count(TutorialData::kFieldBdid), 1u);
    EXPECT_EQ(std::get<0>(before.at(TutorialData::kFieldBdid)), TutorialData::kFieldBuilding);
    // The shop is shown to be absent now so that its presence after the visit means something.
    EXPECT_EQ(before.count(TutorialData::kShopBdid), 0u);
    const Frame* tasksFrame = findFrame(first, 391696);
    ASSERT_NE(tasksFrame, nullptr);
    const auto tasks = decodeBlock<LOADING::mUserTask>(*tasksFrame, 1);
    ASSERT_TRUE(tasks);
    ASSERT_EQ(tasks->tasklist_size(), 1);
    EXPECT_EQ(tasks->tasklist(0).tkid(), TutorialData::kGuideTask);

    // Put down [uid, item, bdid, x, y]: [bdid, a new server id], one more each time; a short body is refused.
    const struct {
        std::vector<uint32_t> body;
        std::vector<uint32_t> answer;  // after the lead
    } placements[] = {
        {{uid, static_cast<uint32_t>(TutorialData::kThirdBuildingItem), 1700000000, 44, 96}, {1700000000, static_cast<uint32_t>(TutorialData::kFirstPlacedBdid)}},
        {{uid, 3116, 1700000001, 30, 90}, {1700000001, static_cast<uint32_t>(TutorialData::kFirstPlacedBdid + 1)}},
        {{uid, static_cast<uint32_t>(TutorialData::kThirdBuildingItem), 1700000002}, {}},
    };
    for (const auto& p : placements) {
        BodyWriter body;
        for (uint32_t v : p.body) body.u32(v);
        const Frame answer = ask(client, 326673, body.take());
        ASSERT_EQ(answer.id, 391952u);
        BodyReader in(answer.body);
        in.u32();
        std::vector<uint32_t> got;
        while (const auto v = in.u32()) got.push_back(*v);
        EXPECT_EQ(got, p.answer);
    }
    // A goods bought [uid, goods] gets the default answer: 0.
    const Frame bought = ask(client, 326683, BodyWriter().u32(uid).u32(TutorialData::kFreeGoods).take());
    EXPECT_EQ(bought.id, 391962u);
    // The whole body is compared: the lead and one word, both zero, and nothing more.
    EXPECT_EQ(bought.body, BodyWriter().u32(0).u32(0).take());

    // A login before any visit still finds the tutorial's stage; the visit ends the tutorial.
    const auto again = decodeBlock<LOADING::mUserInfo>(loginLists().front(), 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->newuser(), 13);
    client.send(326697, BodyWriter().u32(uid).u32(TutorialData::kVisitUid).u32(0).take());
    // Reading through to the visit's last frame leaves the connection empty. Otherwise the next
    // login would be found behind the remains of the visit and its first frame would not be the
    // user info.
    ASSERT_EQ(readThrough(client, 391685).back().id, 391685u);

    // The login after the visit: past the tutorial, the free research at its first level, the card spent, the card's building kept where it was put down (the
    // unknown card's is not), the shop standing, the shop and its guide open, every chapter seen.
    const std::vector<Frame> next = loginLists();
    ASSERT_FALSE(next.empty());
    const auto after = decodeBlock<LOADING::mUserInfo>(next.front(), 2);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->state(), 1);
    EXPECT_EQ(after->newuser(), 101);
    EXPECT_EQ(freeResearchLevel(next), TutorialData::kFreeResearchFirstLevel);
    const auto pocket = decodeBlock<LOADING::mUserItem>(*findFrame(next, 391693), 1);
    ASSERT_TRUE(pocket);
    EXPECT_EQ(pocket->itemlist_size(), 0);
    const auto standing = buildingsOf(next);
    ASSERT_EQ(standing.count(TutorialData::kFirstPlacedBdid), 1u);
    // Ties the login to the first placement: the same server id, at 44 and 96 as sent. The item id
    // in the request has become the building it stands for.
    EXPECT_EQ(standing.at(TutorialData::kFirstPlacedBdid), std::make_tuple(TutorialData::kThirdItemsBuilding, 44, 96));
    // The second placement was answered with an id, yet it must not come back at the login.
    // Getting an id is not enough for a building to be kept.
    EXPECT_EQ(standing.count(TutorialData::kFirstPlacedBdid + 1), 0u);
    ASSERT_EQ(standing.count(TutorialData::kShopBdid), 1u);
    EXPECT_EQ(std::get<0>(standing.at(TutorialData::kShopBdid)), TutorialData::kShopBuilding);
    EXPECT_EQ(standing.count(TutorialData::kFieldBdid), 1u);
    const auto functions = decodeBlock<FUNCTION::mUserFunction>(*findFrame(next, 391700), 1);
    ASSERT_TRUE(functions);
    // Each function has to be in the list and have both its state and its new flag at 0. The
    // iterator is asserted against the end before it is used.
    for (int gfid : {TutorialData::kShopFunction, TutorialData::kShopGuideFunction}) {
        const auto& list = functions->funclist();
        const auto at = std::find_if(list.begin(), list.end(), [gfid](const auto& f) { return f.gfid() == gfid; });
        ASSERT_NE(at, list.end()) << gfid;
        EXPECT_EQ(at->state(), 0) << gfid;
        EXPECT_EQ(at->newflag(), 0) << gfid;
    }
    const auto chapters = decodeBlock<FUNCTION::mUserChapter>(*findFrame(next, 391697), 1);
    ASSERT_TRUE(chapters);
    const auto& opened = chapters->chapterlist();
    const auto third = std::find_if(opened.begin(), opened.end(), [](const auto& c) { return c.cpid() == TutorialData::kSecondIsland; });
    ASSERT_NE(third, opened.end());
    EXPECT_EQ(third->state(), 1);
    EXPECT_EQ(third->newflag(), 0);

    const std::vector<std::string> logged = lines();
    for (const std::string& line : {"request 326673 body 20 words " + std::to_string(uid) + " 3109 1700000000 44 96",
                                   "request 326683 body 8 words " + std::to_string(uid) + " " + std::to_string(TutorialData::kFreeGoods)}) {
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
}

TEST_F(DemoServerTest, TheLoginCarriesTheFriendAndTheSocialFunctionsAndAVisitSendsTheFriendsIslandWithNothingKept) {
    using demo::DemoData;
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    client.send(326401, BodyWriter().u32(0).take());
    const std::vector<Frame> login = readThrough(client, 391684);
    ASSERT_FALSE(login.empty());
    ASSERT_EQ(login.back().id, 391684u);

    const Frame* friendsFrame = findFrame(login, 392195);
    ASSERT_NE(friendsFrame, nullptr);
    // Two words stand in front of this list, where most lists of the login have one.
    const auto friends = decodeBlock<FUNCTION::mUserFriends>(*friendsFrame, 2);  // the lead, the add-friend energy
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->friendslist_size(), 1);
    EXPECT_EQ(friends->friendslist(0).fuid(), DemoData::kFriendUid);
    EXPECT_EQ(friends->friendslist(0).state(), 0);
    EXPECT_EQ(friends->friendslist(0).newflag(), 0);
    EXPECT_EQ(ZBase64::DecodeText(friends->friendslist(0).username()), DemoData::kFriendName);

    const Frame* functionsFrame = findFrame(login, 391700);
    ASSERT_NE(functionsFrame, nullptr);
    const auto functions = decodeBlock<FUNCTION::mUserFunction>(*functionsFrame, 1);
    ASSERT_TRUE(functions);
    for (int gfid : {DemoData::kSnsFunction, DemoData::kVisitFunction, DemoData::kHelpFeedFunction, DemoData::kChatFunction}) {
        const auto& list = functions->funclist();
        const auto at = std::find_if(list.begin(), list.end(), [gfid](const auto& f) { return f.gfid() == gfid; });
        ASSERT_NE(at, list.end()) << gfid;
        EXPECT_EQ(at->state(), 0) << gfid;
        EXPECT_EQ(at->newflag(), 0) << gfid;
    }

    const auto friendUid = static_cast<uint32_t>(DemoData::kFriendUid);
    client.send(326697, BodyWriter().u32(uid).u32(friendUid).u32(0).take());
    const std::vector<Frame> visit = readThrough(client, 391685);
    // The order is checked, not only the set, because the code below reads the frames by position:
    // 0 for the user, 2 for the island, 3 for the pets, 4 for the team and 7 for the sayings. The
    // size is asserted next so that those positions exist.
    EXPECT_EQ(ids(visit), (std::vector<uint32_t>{391704, 391705, 391706, 391707, 391708, 391709, 391710, 391711, 391685}));
    ASSERT_EQ(visit.size(), 9u);
    BodyReader infoIn(visit[0].body);
    infoIn.u32();
    infoIn.u32();  // the server time
    const auto infoBytes = infoIn.block();
    LOADING::mUserInfo info;
    ASSERT_TRUE(infoBytes && MessageCodec::decode(infoBytes->data(), infoBytes->size(), info));
    EXPECT_EQ(info.uid(), DemoData::kFriendUid);
    EXPECT_EQ(ZBase64::DecodeText(info.username()), DemoData::kFriendName);
    // The friend's info ends with a second block after the user message. It must be present; its
    // content is not checked.
    EXPECT_TRUE(infoIn.block().has_value()) << "the guild block";

    BodyReader islandIn(visit[2].body);
    // The same layout as the login's own island frame: a word, a block that must be there, and
    // then the buildings.
    islandIn.u32();
    ASSERT_TRUE(islandIn.block().has_value());
    const auto buildingBytes = islandIn.block();
    LOADING::mUserBuilding buildings;
    ASSERT_TRUE(buildingBytes && MessageCodec::decode(buildingBytes->data(), buildingBytes->size(), buildings));
    const auto& built = buildings.buildlist();
    const auto field = std::find_if(built.begin(), built.end(), [](const auto& b) { return b.bdid() == DemoData::kFriendFieldBdid; });
    ASSERT_NE(field, built.end());
    EXPECT_EQ(field->buildingid(), DemoData::kFriendField);
    EXPECT_EQ(field->help(), "[0,0,0]") << "no helper yet";

    const auto pets = decodeBlock<LOADING::mUserPets>(visit[3], 1);
    ASSERT_TRUE(pets);
    ASSERT_EQ(pets->petlist_size(), 2);
    EXPECT_EQ(pets->petlist(0).upid(), DemoData::kFriendYoungPet);
    EXPECT_EQ(pets->petlist(0).exp(), 0) << "below its top level";
    const auto teams = decodeBlock<LOADING::mUserPartner>(visit[4], 1);
    ASSERT_TRUE(teams);
    ASSERT_EQ(teams->partnerlist_size(), 1);
    // A team has three places, and the friend's two pets leave the last one at 0 instead of
    // shortening the list.
    EXPECT_EQ(teams->partnerlist(0).pets(), "[63,64,0]");
    const auto says = decodeBlock<FUNCTION::mUserSay>(visit[7], 1);
    ASSERT_TRUE(says);
    ASSERT_EQ(says->saylist_size(), 2);
    EXPECT_EQ(says->saylist(0).sayid(), DemoData::kSignatureSay);
    EXPECT_EQ(ZBase64::DecodeText(says->saylist(0).say()), DemoData::kFriendSignature);
    EXPECT_EQ(says->saylist(1).sayid(), DemoData::kFeedingSay);

    // The feed is answered; the watering is not: the heartbeat is the next frame back.
    const Frame fed = ask(client, 327439, BodyWriter().u32(uid).u32(0).u32(friendUid).u32(DemoData::kFriendYoungPet).take());
    EXPECT_EQ(fed.id, 392719u);
    // The watering is sent without reading, and the heartbeat behind it has to be the first frame
    // back, so an answer to the watering would be noticed.
    client.send(327444, BodyWriter().u32(uid).u32(0).u32(friendUid).u32(DemoData::kFriendFieldBdid).take());
    EXPECT_EQ(ask(client, engine::test::FakeServer::kHeartbeatRequest, {}).id, engine::test::FakeServer::kHeartbeatReply);

    // The next login sends the account exactly as the first.
    client.send(326401, BodyWriter().u32(0).take());
    const std::vector<Frame> again = readThrough(client, 391684);
    // Comparing the ids first also makes sure that both logins have the same number of frames,
    // which the loop below needs to index `again` by the positions of `login`.
    ASSERT_EQ(ids(again), ids(login));
    // Whole bodies are compared, including the server time in the first frame, so both logins have
    // to carry the same time. Any trace of the visit, the feeding or the watering in the account
    // would show up as a difference here.
    for (std::size_t i = 0; i < login.size(); ++i) EXPECT_EQ(again[i].body, login[i].body) << login[i].id;

    const std::vector<std::string> logged = lines();
    for (const char* line : {"request 326697 body 12 words 1001 1002 0", "request 327439 body 16 words 1001 0 1002 63",
                             "request 327444 body 16 words 1001 0 1002 61"}) {
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
}

// The message numbers tie the steps together: the room's lines are 1 to 3, the answer to a line
// said is 4 and the next poll brings 5. The numbers go on from step to step, so the requests have
// to stay in this order.
TEST_F(DemoServerTest, TheChatServerEntersTheRoomSendsItsLinesAndAnswersALineSaidAndAPoll) {
    using demo::DemoData;
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().chat));
    const auto room = static_cast<uint32_t>(DemoData::kChatRoom);
    const Frame login = ask(client, 783361, BodyWriter().u32(demo::DemoServer::kUid).take());
    ASSERT_EQ(login.id, 848641u);
    EXPECT_EQ(BodyReader(login.body).u32(), 0u);
    const Frame entered = ask(client, 783617, BodyWriter().u32(room).u32(1).take());
    ASSERT_EQ(entered.id, 848897u);
    // Entering is answered with the room's number in the first word, where the chat login has a
    // plain 0.
    EXPECT_EQ(BodyReader(entered.body).u32(), room);

    using Row = std::tuple<int, int, std::string, std::string>;
    const Frame fetched = ask(client, 783620, BodyWriter().u32(room).u32(0).u32(20).take());
    ASSERT_EQ(fetched.id, 848900u);
    // The fetched rows follow one leading word, while the rows of a poll or of a line said begin
    // at once. Hence the 1 here and the 0 in the calls further down.
    EXPECT_EQ(chatRows(fetched, 1), (std::vector<Row>{{1, DemoData::kFriendUid, DemoData::kFriendName, DemoData::kChatLines[0]},
                                                     {2, DemoData::kFriendUid, DemoData::kFriendName, DemoData::kChatLines[1]},
                                                     {3, DemoData::kFriendUid, DemoData::kFriendName, DemoData::kChatLines[2]}}));
    const Frame quiet = ask(client, 783621, BodyWriter().u32(room).take());
    ASSERT_EQ(quiet.id, 848901u);
    EXPECT_TRUE(chatRows(quiet, 0).empty()) << "nothing new before a line is said";
    // `chatRows` is empty for a broken block as well, so this makes sure that the quiet poll
    // really carried a chat message without rows.
    EXPECT_TRUE(decodeBlock<GUEST::mUserChat>(quiet, 0).has_value());
    const std::string hello = "hello";
    // The line said goes out as plain bytes in a block, not as Base64, while the rows that come
    // back have their text in Base64.
    const Frame pushed = ask(client, 783619, BodyWriter().u32(room).u32(0).block(std::vector<uint8_t>(hello.begin(), hello.end())).take());
    ASSERT_EQ(pushed.id, 848899u);
    // The answer is not the player's "hello" sent back: it is a line of the friend with the number
    // 4.
    EXPECT_EQ(chatRows(pushed, 0), (std::vector<Row>{{4, DemoData::kFriendUid, DemoData::kFriendName, DemoData::kPushedLine}}));
    const Frame polled = ask(client, 783621, BodyWriter().u32(room).take());
    ASSERT_EQ(polled.id, 848901u);
    EXPECT_EQ(chatRows(polled, 0), (std::vector<Row>{{5, DemoData::kFriendUid, DemoData::kFriendName, DemoData::kTickerLine}}));
}

TEST_F(DemoServerTest, TheGemTreeIsRipeAtLoginWithItsRowsAndWordsItsCountIsAnsweredAndItsCollectionTakenSilently) {
    // The data set: the level row, the type row, its scene file and the words of its window.
    rapidjson::Document table;
    // The generated files are read from disk, not through the server, since this half of the test
    // is about the data set that the game itself would load.
    table.Parse(engine::test::slurp(dir + "/root/res/sc/building.sc").c_str());
    ASSERT_FALSE(table.HasParseError());
    const rapidjson::Value* row = nullptr;
    for (const auto& r : table["s_building"]["building"].GetArray()) {
        // `row` points into `table`, so the document has to stay alive and unchanged while the row
        // is in use. It stays null if no level row has the tree's id.
        if (r["buildingid"].GetInt() == demo::DemoData::kGemTree) row = &r;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)["btid"].GetInt(), 2034);
    EXPECT_EQ((*row)["yield"].GetInt(), 25);
    EXPECT_EQ((*row)["ripetime"].GetInt(), 3600);
    EXPECT_TRUE(fs::exists(dir + "/root/res/all/scene/" + std::string((*row)["rsbase"].GetString())));
    // This is a search in the raw text, so it also fixes the order of the members and the absence
    // of spaces in the generated row.
    EXPECT_NE(engine::test::slurp(dir + "/root/res/sc/buildingType.sc").find(R"({"btid":2034,"prebtid":0,"name":"BUILDING_GEM_TREE"})"),
              std::string::npos);
    rapidjson::Document words;
    words.Parse(engine::test::slurp(dir + "/root/res/language/en.lproj/text.sc").c_str());
    ASSERT_FALSE(words.HasParseError());
    for (const char* key : {"BUILDING_GEM_TREE", "TXT_FRIENDS_GIFT", "TXT_YOU_CAN_GET", "TXT_GEMS_NOT_YET_RIPE", "TXT_BASE_COLLECT",
                            "TXT_TREE_GEMS_FACEBOOK_TIPS", "TXT_BASE_CONNECTION"}) {
        EXPECT_TRUE(words["s_text"].HasMember(key)) << key;
    }

    // The login: the tree on the demo island, ripe before the server's time.
    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    client.send(326401, BodyWriter().u32(0).take());
    std::vector<Frame> frames;
    while (frames.empty() || frames.back().id != 391684u) {
        auto more = client.readFrames(1, kWait);
        ASSERT_FALSE(more.empty());
        for (Frame& f : more) frames.push_back(std::move(f));
    }
    BodyReader info(frames.front().body);
    info.u32();
    // The time is read from the login itself and compared with the tree's ripe time further down.
    // Both are then on the server's clock and the machine's own does not matter.
    const auto now = info.i32();
    ASSERT_TRUE(now);
    const auto islands = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.id == 391690u; });
    ASSERT_NE(islands, frames.end());
    BodyReader in(islands->body);
    in.u32();
    ASSERT_TRUE(in.block().has_value());
    const auto bytes = in.block();
    LOADING::mUserBuilding buildings;
    ASSERT_TRUE(bytes && MessageCodec::decode(bytes->data(), bytes->size(), buildings));
    const auto tree = std::find_if(buildings.buildlist().begin(), buildings.buildlist().end(),
                                   [](const auto& b) { return b.bdid() == demo::DemoData::kGemTreeBdid; });
    ASSERT_NE(tree, buildings.buildlist().end());
    EXPECT_EQ(tree->buildingid(), demo::DemoData::kGemTree);
    EXPECT_EQ(tree->iid(), demo::DemoData::kIsland);
    EXPECT_GT(tree->ripetime(), 0) << "a tree with no ripe time is one to plant";
    EXPECT_LT(tree->ripetime(), *now);

    // The count is the friends' gifts after the leading word; the collection has no answer.
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    const Frame count = ask(client, 326925, BodyWriter().u32(uid).u32(1001).take());
    ASSERT_EQ(count.id, 392205u);
    BodyReader answer(count.body);
    answer.i32();
    EXPECT_EQ(answer.i32(), demo::DemoData::kGemTreeGifts);
    // A further read has to come back empty, which shows that the answer ends after the lead and
    // the count.
    EXPECT_FALSE(answer.i32().has_value());
    client.send(326930, BodyWriter().u32(uid).take());
    const Frame beat = ask(client, engine::test::FakeServer::kHeartbeatRequest, {});
    EXPECT_EQ(beat.id, engine::test::FakeServer::kHeartbeatReply);

    const std::vector<std::string> logged = lines();
    for (const char* line : {"request 326925 body 8 words 1001 1001", "request 326930 body 4 words 1001"}) {
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
}

// --- the shop and the store ----------------------------------------------------------------------

namespace {

/** The row of a generated table's first list whose first member is `id`; null when there is none. */
const rapidjson::Value* tableRow(const rapidjson::Document& table, int id) {
    // Expects the shape that the generator gives a table: one outer member that holds an object
    // whose members are lists, such as {"s_building":{"building":[...]}}. Any other shape,
    // including a document that failed to parse, gives null instead of running into a RapidJSON
    // assertion.
    if (!table.IsObject() || table.MemberCount() != 1 || !table.MemberBegin()->value.IsObject()) return nullptr;
    for (const auto& list : table.MemberBegin()->value.GetObject()) {
        if (!list.value.IsArray()) continue;
        for (const rapidjson::Value& row : list.value.GetArray()) {
            // The id is known by its position as the row's first member, not by its name, so one
            // function serves tables whose id members have different names. RapidJSON keeps
            // members in the order of the text, which makes the position dependable. A row that
            // starts with something other than an integer is passed over.
            const bool first = row.IsObject() && row.MemberCount() > 0 && row.MemberBegin()->value.IsInt();
            // The row belongs to the table, so the pointer is valid only as long as the document
            // is. That is why the callers keep each document in a named variable.
            if (first && row.MemberBegin()->value.GetInt() == id) return &row;
        }
    }
    return nullptr;
}

rapidjson::Document parsed(const std::string& text) {
    // A text that does not parse, or a file that was empty, leaves the document null, and
    // `tableRow` then finds nothing in it. The callers' checks on the row thus cover a broken file
    // too.
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    return doc;
}

int intOf(const rapidjson::Value& row, const char* key) {
    // `HasMember` has to come first, since RapidJSON's `[]` asserts on a member that is not there.
    // The -1 for a missing or non-integer member matches none of the values the test expects, so
    // it shows up as a plain mismatch.
    return row.HasMember(key) && row[key].IsInt() ? row[key].GetInt() : -1;
}

}  // namespace

TEST_F(DemoServerTest, TheDataSetHoldsTheStoreGoodsTheEnergyGoodsAndTheVerificationAddress) {
    using demo::DemoData;
    // Everything here is read from the generated folder; no client connects to the server. The
    // checks cover what has to agree between tables: the goods with their classes, the price with
    // the gems at hand, and the verification address with the demo's own path and port.
    const std::string sc = dir + "/root/res/sc/";
    const rapidjson::Document classes = parsed(engine::test::slurp(sc + "goodsClass.sc"));
    EXPECT_TRUE(tableRow(classes, 1501) && tableRow(classes, 1502));

    const rapidjson::Document goods = parsed(engine::test::slurp(sc + "goodsInfo.sc"));
    const rapidjson::Value* store = tableRow(goods, DemoData::kStoreGoods);
    const rapidjson::Value* energy = tableRow(goods, DemoData::kEnergyGoods);
    // Both rows are asserted before the table below stores their pointers, because `intOf` takes a
    // reference and each pointer is dereferenced for it.
    ASSERT_TRUE(store && energy);
    const struct {
        const rapidjson::Value* row;
        const char* key;
        int value;
    } members[] = {
        {store, "gcid", 1501},   {store, "paymode", 1008}, {store, "get1type", 1000},
        {store, "get1id", 1001}, {store, "get1value", DemoData::kStoreGems},
        {energy, "gcid", 1502},  {energy, "paymode", 1001}, {energy, "price", DemoData::kEnergyPrice},
        {energy, "get1type", 1000}, {energy, "get1id", 1005}, {energy, "get1value", DemoData::kEnergyAmount},
    };
    for (const auto& m : members) EXPECT_EQ(intOf(*m.row, m.key), m.value) << m.key;
    ASSERT_TRUE((*store)["productid"].IsString());
    EXPECT_STREQ((*store)["productid"].GetString(), DemoData::kStoreProduct);
    // The demo account's 50 gems and the purchase's 100 pay for the energy.
    EXPECT_LE(DemoData::kEnergyPrice, demo::demoAccount().userInfo.gems() + DemoData::kStoreGems);
    // No VIP limit on buying energy applies.
    EXPECT_EQ(engine::test::slurp(sc + "gameFunction.sc").find("FUNCTION_SHOP_BUY_CHICKEN"), std::string::npos);

    const rapidjson::Document globals = parsed(engine::test::slurp(sc + "globals.sc"));
    ASSERT_TRUE(globals.IsObject() && globals["s_globals"].HasMember("GLOBAL_GOOGLE_IAP_VERIFY_RECEIPT_URL"));
    const std::string url = globals["s_globals"]["GLOBAL_GOOGLE_IAP_VERIFY_RECEIPT_URL"].GetString();
    // The address holds the demo's fixed HTTP port, not the one this test's server was given,
    // because it is written when the data set is generated, before any server has a port.
    EXPECT_EQ(url.rfind("http://127.0.0.1:" + std::to_string(demo::kHttpPort) + DemoData::kVerifyPath + "?", 0), 0u) << url;
    for (const char* field : {"<$1>", "<$2>", "<$3>", "<$4>", "<$5>"}) EXPECT_NE(url.find(field), std::string::npos) << field;

    const std::string text = engine::test::slurp(dir + "/root/res/language/en.lproj/text.sc");
    // The quotes are part of the search, so a longer key that merely contains one of these names
    // does not count.
    for (const char* key : {"\"GOODS_GEMS_100\"", "\"GOODS_ENERGY_10\"", "\"GOODS_CLASS_2\"", "\"TXT_BUY_SUCCESS\""}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
}

TEST_F(DemoServerTest, TheVerificationPostNamesTheDemoOrderWhoseClaimCreditsTheStoreGoods) {
    using demo::DemoData;
    // POST by method, path and body length only: the query's session and the receipt never show.
    const auto post = [this](const std::string& target, const std::string& body) {
        FrameClient client;
        // As with `get`, an empty string stands for a failed connection and matches neither of the
        // two status lines checked.
        if (!client.connect(server->ports().http)) return std::string();
        // The body's length has to be right, because the server learns from it where the body
        // ends. For the first post it is 25 bytes, the number expected again in the log.
        const std::string request = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        client.write(std::vector<uint8_t>(request.begin(), request.end()));
        const auto bytes = client.readRaw(kWait);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string answer =
        post(std::string(DemoData::kVerifyPath) + "?chid=1&rid=1&uid=1001&goodsid=1511&session=secret-session",
             "data=c2VjcmV0LXJlY2VpcHQ=");
    ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    const std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
    EXPECT_EQ(body, demo::storeVerification());
    int length = 0;
    // The body is Base64 text around a small JSON object. The order number in it, 7001, is the one
    // the game then claims on its own connection, so the two halves of the test meet here.
    const std::string decoded = ZBase64().Decode(body.data(), static_cast<int>(body.size()), length);
    EXPECT_EQ(decoded, R"({"state":1,"goodsid":1511,"poid":7001})");
    EXPECT_EQ(post("/store/other", "data=x").rfind("HTTP/1.1 404", 0), 0u);

    FrameClient client;
    ASSERT_TRUE(client.connect(server->ports().game));
    FrameClient stranger;  // never logged in
    ASSERT_TRUE(stranger.connect(server->ports().game));
    ASSERT_FALSE(logIn(client, demo::DemoServer::kUid).empty());
    // Only `client` has logged in at this point. The stranger sends the same user id in its claim,
    // so the refusal must come from the connection's missing login and not from the words of the
    // request.
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    // The demo order credits the store goods once; a repeated claim, an order the verification never named
    // and a claim from a connection not logged in to the account are refused.
    const struct {
        FrameClient* from;
        uint32_t order;
        int result;
        int goods;
    } claims[] = {{&stranger, DemoData::kStoreOrder, 1, 0},
                  {&client, DemoData::kStoreOrder, 0, DemoData::kStoreGoods},
                  {&client, DemoData::kStoreOrder, 1, 0},
                  {&client, 5, 1, 0}};
    // The stranger's claim comes first and names the real order. Its refusal must not use the
    // order up, since the next row still has to be credited with it. After that the same order is
    // refused as a repeat, and order 5 as unknown.
    for (const auto& c : claims) {
        const Frame f = ask(*c.from, 326711, BodyWriter().u32(uid).u32(c.order).take());
        ASSERT_EQ(f.id, 391989u) << c.order;
        BodyReader in(f.body);
        in.u32();
        // After the lead come the result and the goods: 0 with the goods' id when the order is
        // credited, 1 with 0 when it is refused.
        EXPECT_EQ(in.i32(), c.result) << c.order;
        EXPECT_EQ(in.i32(), c.goods) << c.order;
    }
    // The credit is the account's: its next login holds the gems, and claiming the order there credits nothing again.
    FrameClient again;
    ASSERT_TRUE(again.connect(server->ports().game));
    // A new connection logs in, so the gems it sees must come from what the server holds for the
    // account and not from the first connection. The frame belongs to a temporary that lasts until
    // the statement ends, and the decoded message is a copy.
    const auto relogged = decodeBlock<LOADING::mUserInfo>(logIn(again, demo::DemoServer::kUid).front(), 2);
    ASSERT_TRUE(relogged);
    EXPECT_EQ(relogged->gems(), demo::demoAccount().userInfo.gems() + DemoData::kStoreGems);
    const Frame repeated = ask(again, 326711, BodyWriter().u32(uid).u32(DemoData::kStoreOrder).take());
    BodyReader refused(repeated.body);
    refused.u32();
    EXPECT_EQ(refused.i32(), 1);
    // A purchase with gems gets the default answer, which the game does not wait for.
    EXPECT_EQ(ask(client, 326683, BodyWriter().u32(uid).u32(DemoData::kEnergyGoods).take()).id, 391962u);

    const std::vector<std::string> logged = lines();
    auto has = [&logged](const std::string& part) {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // The path is logged without its query, and the body by its length alone.
    EXPECT_TRUE(has("http POST /store/verify body 25"));
    EXPECT_TRUE(has("request 326711 body 8 words 1001 7001"));
    EXPECT_TRUE(has("request 326683 body 8 words 1001 1521"));
    EXPECT_FALSE(has("secret")) << "neither the session nor the receipt is logged";
}

TEST_F(DemoServerTest, AResearchAndABreedingStartedRunOnIntoTheNextLoginWithTheirSecondsLeftAndEachEndsOnce) {
    using demo::DemoData;
    using Clock = std::chrono::steady_clock;
    const auto uid = static_cast<uint32_t>(demo::DemoServer::kUid);
    // Rounds up to whole seconds: after 0.3 seconds it gives 1. The lower bounds below subtract
    // this value, so a part of a second can never make them too strict. The steady clock is not
    // moved by changes to the system's time.
    const auto elapsedSeconds = [](Clock::time_point since) {
        return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(Clock::now() - since).count());
    };
    // What a login says of them: the research row, the two pets, the love queue and the balances.
    struct Seen {
        int serverTime = 0;
        int coins = 0;
        int gems = 0;
        LOADING::mUserResearch::userResearch research;
        std::map<int, LOADING::mUserPets::userPets> pets;
        std::string loveQueue;
    };
    // Gathers one login into a value that can be compared with another. The login must not be
    // empty, because its first frame is read without a check. A frame that is missing leaves its
    // part at the default.
    const auto seen = [](const std::vector<Frame>& login) {
        Seen out;
        BodyReader info(login.front().body);
        info.u32();
        out.serverTime = info.i32().value_or(0);
        const auto user = decodeBlock<LOADING::mUserInfo>(login.front(), 2);
        if (user) {
            out.coins = user->gcoin();
            out.gems = user->gems();
        }
        if (const Frame* f = findFrame(login, 391692)) {
            const auto list = decodeBlock<LOADING::mUserResearch>(*f, 1).value_or(LOADING::mUserResearch{});
            for (const auto& r : list.researchlist()) {
                if (r.riid() == DemoData::kResearch) out.research = r;
            }
        }
        if (const Frame* f = findFrame(login, 391691)) {
            const auto list = decodeBlock<LOADING::mUserPets>(*f, 1).value_or(LOADING::mUserPets{});
            for (const auto& p : list.petlist()) out.pets[p.upid()] = p;
        }
        if (const Frame* f = findFrame(login, 391703)) {
            // The breeding queue comes as text behind two words. A missing text and an empty one
            // both mean that no breeding is under way.
            BodyReader in(f->body);
            in.u32();
            in.u32();
            out.loveQueue = in.text().value_or("");
        }
        return out;
    };
    // The number after `"key":` in a JSON text; -1 without one.
    const auto member = [](const std::string& json, const std::string& key) {
        const std::size_t at = json.find("\"" + key + "\":");
        // The 3 added to the key's length covers its two quotes and the colon, so the number is
        // read right behind them: for "upid" that is 7 characters on. With the quotes in the
        // search, "upid" cannot match the end of a longer key. `atoi` stops at the first character
        // that is not a digit.
        return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + key.size() + 3);
    };

    FrameClient first;
    ASSERT_TRUE(first.connect(server->ports().game));
    const Seen before = seen(logIn(first, demo::DemoServer::kUid));
    // The starting state is asserted, since the differences measured later mean something only if
    // neither a research nor a breeding is under way yet.
    ASSERT_EQ(before.research.state(), 0);
    ASSERT_EQ(before.research.rlid(), 0);
    ASSERT_EQ(before.pets.at(DemoData::kLovePet).state(), 0);
    EXPECT_TRUE(before.loveQueue.empty());
    // A connection that never logged in starts nothing for the account.
    FrameClient stranger;
    ASSERT_TRUE(stranger.connect(server->ports().game));
    stranger.send(326657, BodyWriter().u32(uid).u32(DemoData::kResearch).u32(1).take());
    // The heartbeat's answer shows that the stranger's request has been dealt with before the test
    // goes on. Its lack of effect then shows in the price: the next login must have paid for one
    // research, not two.
    ASSERT_EQ(ask(stranger, engine::test::FakeServer::kHeartbeatRequest, {}).id, engine::test::FakeServer::kHeartbeatReply);

    // Taken before the requests go out, so the time measured from here is never shorter than the
    // time the server has counted.
    const Clock::time_point started = Clock::now();
    first.send(326657, BodyWriter().u32(uid).u32(DemoData::kResearch).u32(1).take());
    first.send(326702, BodyWriter().u32(uid).u32(DemoData::kLovePet).u32(DemoData::kLovePartner).take());
    // The order of frames holds only within a connection. Waiting for this answer makes sure that
    // both starts were handled before another connection logs in and looks at them.
    ASSERT_EQ(ask(first, engine::test::FakeServer::kHeartbeatRequest, {}).id, engine::test::FakeServer::kHeartbeatReply);

    // A restarted host logs in anew: both run on, with the seconds left since they started, and their prices paid.
    FrameClient restarted;
    ASSERT_TRUE(restarted.connect(server->ports().game));
    const Seen running = seen(logIn(restarted, demo::DemoServer::kUid));
    // Taken after the login has been read, so it covers all the time the server can have counted.
    // The seconds left must then lie between the full duration less `waited` and the full
    // duration: with `waited` at 1, the last second is the whole leeway.
    const int waited = elapsedSeconds(started);
    // Both prices are paid in coins at the start, while the gems stay untouched until the research
    // is finished early.
    EXPECT_EQ(running.coins, before.coins - DemoData::kResearchPrice - DemoData::kLovePrice);
    EXPECT_EQ(running.gems, before.gems);
    EXPECT_EQ(running.research.state(), 1);
    EXPECT_EQ(running.research.rlid(), 0);
    EXPECT_EQ(running.research.number(), 1);
    // The finish time is set against the server time of the same login, which turns two points in
    // time into the seconds left without using the test machine's clock.
    const int researchLeft = running.research.finishtime() - running.serverTime;
    EXPECT_LE(researchLeft, DemoData::kResearchSeconds);
    EXPECT_GE(researchLeft, DemoData::kResearchSeconds - waited);
    EXPECT_EQ(running.pets.at(DemoData::kLovePet).state(), 1);
    EXPECT_EQ(running.pets.at(DemoData::kLovePartner).state(), 1);
    // The partner's cooldown runs on its own duration, separate from that of the breeding, so it
    // is measured on its own.
    const int cooldownLeft = running.pets.at(DemoData::kLovePartner).lovetime() - running.serverTime;
    EXPECT_LE(cooldownLeft, DemoData::kLoveCooldown);
    EXPECT_GE(cooldownLeft, DemoData::kLoveCooldown - waited);
    EXPECT_EQ(member(running.loveQueue, "upid"), DemoData::kLovePet) << running.loveQueue;
    EXPECT_EQ(member(running.loveQueue, "targetpiid"), DemoData::kPartnerForm) << running.loveQueue;
    EXPECT_EQ(member(running.loveQueue, "hatchpiid"), DemoData::kHatchedForm) << running.loveQueue;
    const int loveLeft = member(running.loveQueue, "finishtime") - running.serverTime;
    EXPECT_LE(loveLeft, DemoData::kLoveSeconds);
    EXPECT_GE(loveLeft, DemoData::kLoveSeconds - waited);

    // Finished for 7 gems and claimed there; the same again from the first connection changes nothing more.
    constexpr int kFinishGems = 7;
    // Both connections are logged in to the account and send the same two requests, the restarted
    // one first. The finish has no answer, so `ask` gets the claim's answer straight away. The
    // first connection comes too late for either: it gets an empty list of pets.
    for (FrameClient* client : {&restarted, &first}) {
        client->send(326658, BodyWriter().u32(uid).u32(DemoData::kResearch).u32(1).u32(kFinishGems).take());
        const Frame hatched = ask(*client, 326696, BodyWriter().u32(uid).u32(DemoData::kLovePet).take());
        const auto pets = decodeBlock<LOADING::mUserPets>(hatched, 2);
        ASSERT_TRUE(pets);
        EXPECT_EQ(pets->petlist_size(), client == &restarted ? 1 : 0);
    }
    FrameClient third;
    ASSERT_TRUE(third.connect(server->ports().game));
    // A third login reads the outcome, so it is the account's state that is checked and not what
    // one of the two connections may remember.
    const Seen after = seen(logIn(third, demo::DemoServer::kUid));
    EXPECT_EQ(after.research.state(), 0);
    EXPECT_EQ(after.research.rlid(), DemoData::kResearchFirstLevel);
    EXPECT_EQ(after.research.finishtime(), 0);
    // The finish was sent twice with 7 gems each time, but the account may have lost 7 and not 14:
    // the second one found no research under way.
    EXPECT_EQ(after.gems, before.gems - kFinishGems);
    EXPECT_EQ(after.coins, running.coins);
    EXPECT_EQ(after.pets.at(DemoData::kLovePet).state(), 0);
    ASSERT_EQ(after.pets.count(DemoData::kHatchedUpid), 1u);
    EXPECT_EQ(after.pets.at(DemoData::kHatchedUpid).piid(), DemoData::kHatchedForm);
    // The pet's id being present would not rule out a second one under another id, so the number
    // of pets is checked as well: exactly one more than before.
    EXPECT_EQ(after.pets.size(), before.pets.size() + 1);
    EXPECT_TRUE(after.loveQueue.empty());
}
