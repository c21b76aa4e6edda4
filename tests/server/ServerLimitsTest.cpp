// The loopback servers against clients that leave, idle, drip, never read or flood: what each keeps and who is still served.
#include "demo/DemoServer.h"
#include "server/DemoServerFixture.h"

#include "support/fakes/FakeServer.h"
#include "support/fakes/FrameClient.h"
#include "support/fakes/LoopbackHttpServer.h"

#include "serving/LogText.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Frame;
using engine::test::FrameClient;
using engine::test::Kind;
using engine::test::LoopbackHttpServer;
using std::chrono::milliseconds;

// A guard against a hung server only; every wait ends on its condition.
// Long, as a loaded machine running a sanitizer build can be slow to get there.
constexpr milliseconds kWait{120000};
#ifdef PI_SANITIZER_BUILD
constexpr int kSlowBuild = 4;  // the limits are settings: a sanitizer build gets longer ones, not a flaky test
#else
constexpr int kSlowBuild = 1;
#endif
constexpr int kGuardDrips = 250 * kSlowBuild;  // a dripping client's bytes, 40 ms apart, before it counts as never dropped

bool waitUntil(const std::function<bool()>& condition, milliseconds guard = kWait) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ::poll(nullptr, 0, 2);
    }
    return true;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The head of a frame promising `length` bytes in all, then `body` bytes of it.
std::vector<uint8_t> partialFrame(uint32_t length, size_t body) {
    std::vector<uint8_t> out = BodyWriter().u32(length).u32(1).take();
    out.resize(out.size() + body, 0x5A);
    return out;
}

TEST(ServerLimitsTest, ALeftConnectionTakesItsPartialFrameAndInTheEndItsRecordWithIt) {
    FakeServer server(Kind::Login);
    {
        FrameClient clients[4];
        for (auto& c : clients) {
            ASSERT_TRUE(c.connect(server.port()));
            c.write(partialFrame(Frame::kMaxLength, 3u * 1024u * 1024u));
        }
        ASSERT_TRUE(waitUntil([&] { return server.heldBytes() >= 12u * 1024u * 1024u; })) << server.heldBytes();
    }  // the clients leave mid-frame
    ASSERT_TRUE(waitUntil([&] { return !server.connection(3).isOpen(); }));
    EXPECT_TRUE(waitUntil([&] { return server.heldBytes() == 0; })) << server.heldBytes();

    // Records of closed connections stay only while few later ones closed.
    for (size_t i = 0; i < FakeServer::kKeptClosed + 1; ++i) {
        FrameClient c;
        ASSERT_TRUE(c.connect(server.port()));
        ASSERT_TRUE(server.waitForConnections(5 + i, kWait));
        c.disconnect();
        ASSERT_TRUE(waitUntil([&] { return !server.connection(4 + i).isOpen(); })) << i;
    }
    EXPECT_TRUE(waitUntil([&] {
        try {
            server.connection(0);
            return false;
        } catch (const std::out_of_range&) {
            return true;
        }
    }));
    EXPECT_EQ(server.connections(), 5 + FakeServer::kKeptClosed);
}

TEST(ServerLimitsTest, IdleAndDrippingClientsAreDroppedWhileOneSendingWholeFramesStays) {
    FakeServer server(Kind::Game);
    server.dropIdleAfter(milliseconds(300 * kSlowBuild));
    FrameClient idle, dripper, beating;
    ASSERT_TRUE(idle.connect(server.port()));
    ASSERT_TRUE(dripper.connect(server.port()));
    ASSERT_TRUE(beating.connect(server.port()));
    // The dripper's bytes arrive, one every 40 ms, but never make a whole frame; the beating client
    // sends a whole heartbeat as often, so it is never idle.
    dripper.write({0xFF, 0xFF});
    int drips = 0;
    for (; drips < kGuardDrips && !dripper.waitClosed(milliseconds(40)); ++drips) {
        dripper.write({0});
        beating.send(FakeServer::kHeartbeatRequest);
        ASSERT_EQ(beating.readFrames(1, kWait).size(), 1u);
    }
    ASSERT_LT(drips, kGuardDrips) << "the dripper was never dropped";
    EXPECT_TRUE(idle.waitClosed(kWait));
    beating.send(FakeServer::kHeartbeatRequest);
    EXPECT_EQ(beating.readFrames(1, kWait).size(), 1u);
}

TEST(ServerLimitsTest, ClientsThatNeverReadAreDroppedAndDelayNoOther) {
    // Before the server, so that it outlives the server's thread, which reads it to the end.
    const std::vector<uint8_t> big(1024 * 1024, 0x42);
    FakeServer server(Kind::Game);
    server.on(7, [&server, &big](const Frame&, FakeServer::Conn& conn) { server.reply(conn, 8, big); });
    // Each asks for 32 MiB of answers and reads none: a blocking send would hold the thread for each.
    constexpr size_t kSilent = 16;
    std::vector<std::unique_ptr<FrameClient>> silent;
    for (size_t i = 0; i < kSilent; ++i) {
        silent.push_back(std::make_unique<FrameClient>());
        ASSERT_TRUE(silent.back()->connect(server.port()));
        for (int r = 0; r < 32; ++r) silent.back()->send(7);
    }
    FrameClient good;
    ASSERT_TRUE(good.connect(server.port()));
    for (int i = 0; i < 3; ++i) {
        good.send(FakeServer::kHeartbeatRequest);
        const auto frames = good.readFrames(1, kWait);
        ASSERT_EQ(frames.size(), 1u) << "heartbeat " << i;
        EXPECT_EQ(frames[0].id, FakeServer::kHeartbeatReply);
    }
    for (size_t i = 0; i < kSilent; ++i) {
        EXPECT_TRUE(waitUntil([&] { return !server.connection(i).isOpen(); })) << "client " << i << " overflowed its queue";
    }
    EXPECT_TRUE(waitUntil([&] { return server.heldBytes() == 0; })) << server.heldBytes();
}

TEST(ServerLimitsTest, AFloodOfEmptyFramesIsRecordedOnlyUpToTheBound) {
    FakeServer server(Kind::Login);
    server.on(2, [&server](const Frame&, FakeServer::Conn& conn) { server.reply(conn, 3); });
    FrameClient flood;
    ASSERT_TRUE(flood.connect(server.port()));
    std::vector<uint8_t> frames;
    for (size_t i = 0; i < FakeServer::kMaxRecords + 1000; ++i) {
        const auto one = Frame{1, {}}.encode();
        frames.insert(frames.end(), one.begin(), one.end());
    }
    flood.write(frames);
    flood.send(2);
    ASSERT_EQ(flood.readFrames(1, kWait).size(), 1u);  // frames are handled in order: the flood is in
    EXPECT_EQ(server.received().size(), FakeServer::kMaxRecords);
}

// One exchange with the HTTP server: everything it sends until it closes.
std::string exchange(uint16_t port, const std::string& request) {
    // The bytes are ready before the connect: copying a large body can take longer than the
    // server's wait for a first byte in a slow build, which would cut the request unread.
    const auto sent = bytesOf(request);
    FrameClient client;
    if (!client.connect(port)) return "";
    client.write(sent);
    const auto bytes = client.readRaw(kWait);
    return std::string(bytes.begin(), bytes.end());
}

TEST(ServerLimitsTest, HttpServesAGoodClientBesideIdleAndSlowOnesAndCutsAConnectionPastItsDeadline) {
    LoopbackHttpServer http;
    http.serve("/pack", 200, std::string(200000, 'p'));
    http.setRequestDeadline(milliseconds(1500 * kSlowBuild));
    std::vector<std::unique_ptr<FrameClient>> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<FrameClient>());
        ASSERT_TRUE(idle.back()->connect(http.port()));
    }
    FrameClient slow;
    ASSERT_TRUE(slow.connect(http.port()));
    slow.write(bytesOf("GET /pack HTTP/1.1\r\n"));
    for (int i = 0; i < 3; ++i) {
        const std::string got = exchange(http.port(), "GET /pack HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << i;
        EXPECT_EQ(got.size() - got.find("\r\n\r\n") - 4, 200000u) << i;
    }
    // The slow client drips a header byte every 40 ms, each read well within its limit: the deadline
    // for the whole request still ends it.
    int drips = 0;
    for (; drips < kGuardDrips && !slow.waitClosed(milliseconds(40)); ++drips) slow.write(bytesOf("X"));
    EXPECT_LT(drips, kGuardDrips) << "the slow client was never cut";
    for (auto& c : idle) EXPECT_TRUE(c->waitClosed(kWait));
}

TEST(ServerLimitsTest, HttpCutsAHeadDrippedPastItsHeadDeadlineButNotABodyThatFollowsAWholeHead) {
    LoopbackHttpServer http;
    http.serve("/upload", 200, "stored");
    const milliseconds head(300 * kSlowBuild);
    http.setHeadDeadline(head);
    http.setRequestDeadline(milliseconds(3600 * 1000));  // an hour: only the head deadline can end the dripper
    // Each byte comes well within the read limit, so only the head's own deadline ends it.
    FrameClient dripper;
    ASSERT_TRUE(dripper.connect(http.port()));
    dripper.write(bytesOf("GET /upload HTTP/1.1\r\n"));
    int drips = 0;
    for (; drips < kGuardDrips && !dripper.waitClosed(milliseconds(40)); ++drips) dripper.write(bytesOf("X"));
    EXPECT_LT(drips, kGuardDrips) << "the dripping head was never cut";
    // A whole head, then a body dripped for longer than the head deadline: answered.
    FrameClient poster;
    ASSERT_TRUE(poster.connect(http.port()));
    const std::size_t bodyBytes = static_cast<std::size_t>(2 * head.count() / 40);
    poster.write(bytesOf("POST /upload HTTP/1.1\r\nContent-Length: " + std::to_string(bodyBytes) + "\r\n\r\n"));
    for (std::size_t i = 0; i < bodyBytes; ++i) {
        ASSERT_FALSE(poster.waitClosed(milliseconds(40))) << "cut after " << i << " body bytes";
        poster.write(bytesOf("b"));
    }
    const auto answer = poster.readRaw(kWait);
    EXPECT_EQ(std::string(answer.begin(), answer.end()).rfind("HTTP/1.1 200", 0), 0u);
}

TEST(ServerLimitsTest, HttpRecordsCountTheirHeadsIntoTheBoundAndABodyNoRouteTakesIsDropped) {
    LoopbackHttpServer http;
    http.serve("/receipt", 200, "ok");
    // A body posted to a path no route takes is read and answered 404, and its record keeps none of it.
    const std::string big(16u * 1024u * 1024u, 'u');
    const std::string lost = exchange(http.port(), "POST /nowhere HTTP/1.1\r\nContent-Length: " + std::to_string(big.size()) +
                                                       "\r\n\r\n" + big);
    EXPECT_EQ(lost.rfind("HTTP/1.1 404", 0), 0u) << lost.substr(0, 60);
    EXPECT_EQ(exchange(http.port(), "POST /receipt HTTP/1.1\r\nContent-Length: 4\r\n\r\nkept").rfind("HTTP/1.1 200", 0), 0u);
    std::vector<LoopbackHttpServer::Request> seen = http.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/nowhere");
    EXPECT_TRUE(seen[0].body.empty()) << seen[0].body.size() << " bytes kept";
    EXPECT_EQ(seen[1].body, "kept");

    // Requests whose headers alone pass the records' bound: what the records hold stays within it.
    const std::string header = "X-Big: " + std::string(60 * 1024, 'h') + "\r\n";
    const std::size_t count = LoopbackHttpServer::kMaxRecordedBytes / header.size() + 16;
    std::vector<std::thread> senders;
    constexpr std::size_t kSenders = 4;
    for (std::size_t t = 0; t < kSenders; ++t) {
        senders.emplace_back([&, t] {
            for (std::size_t i = t; i < count; i += kSenders) exchange(http.port(), "GET /receipt HTTP/1.1\r\n" + header + "\r\n");
        });
    }
    for (auto& sender : senders) sender.join();
    ASSERT_TRUE(http.waitForRequests(count + 2, kWait));
    seen = http.requests();
    EXPECT_EQ(seen.size(), count + 2);
    std::size_t held = 0;
    for (const auto& r : seen) {
        held += r.method.size() + r.target.size() + r.body.size();
        for (const auto& [name, value] : r.headers) held += name.size() + value.size();
    }
    EXPECT_LE(held, LoopbackHttpServer::kMaxRecordedBytes);
    EXPECT_EQ(seen.back().method, "GET");
    EXPECT_EQ(seen.back().target, "/receipt");
}

TEST(ServerLimitsTest, HttpHeadGetsNoBodyAndAnOversizedHeaderGets431) {
    LoopbackHttpServer http;
    http.serve("/pack", 200, "0123456789");
    const struct {
        std::string request;
        const char* status;
        const char* lengthLine;
        size_t bodyBytes;
    } cases[] = {
        {"GET /pack HTTP/1.1\r\n\r\n", "HTTP/1.1 200", "Content-Length: 10\r\n", 10},
        {"HEAD /pack HTTP/1.1\r\n\r\n", "HTTP/1.1 200", "Content-Length: 10\r\n", 0},
        {"GET /pack HTTP/1.1\r\nX-Big: " + std::string(70 * 1024, 'h') + "\r\n\r\n", "HTTP/1.1 431", "Content-Length: 0\r\n",
         0},
    };
    for (const auto& c : cases) {
        const std::string got = exchange(http.port(), c.request);
        const std::string method = c.request.substr(0, c.request.find(' '));
        EXPECT_EQ(got.rfind(c.status, 0), 0u) << method << ": " << got.substr(0, 80);
        EXPECT_NE(got.find(c.lengthLine), std::string::npos) << method;
        ASSERT_NE(got.find("\r\n\r\n"), std::string::npos) << method;
        EXPECT_EQ(got.size() - got.find("\r\n\r\n") - 4, c.bodyBytes) << method;
    }
}

TEST(ServerLimitsTest, HttpKeepsAConnectionOnlyWhenOnForWholeHttp11RequestsNotAskingToClose) {
    // Answers in the order asked, each "Connection: close" one last on its connection.
    const auto statusLines = [](const std::string& got) {
        std::vector<std::string> heads;
        for (std::size_t at = got.find("HTTP/1.1 "); at != std::string::npos; at = got.find("HTTP/1.1 ", at + 1)) {
            heads.push_back(got.substr(at, got.find("\r\n\r\n", at) - at));
        }
        return heads;
    };
    const std::string get = "GET /pack HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string getClosing = "GET /pack HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const std::string post = "POST /nowhere HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
    const struct {
        bool keep;
        std::string requests;  // sent at once
        std::vector<bool> closing;  // per answer: whether it says "Connection: close"
    } cases[] = {
        // A dropped body and the bytes past it: the next request starts right after the body.
        {true, get + post + get + getClosing, {false, false, false, true}},
        {true, "GET /pack HTTP/1.0\r\n\r\n" + get, {true}},
        {true, "HEAD /pack HTTP/1.1\r\n\r\n" + get, {true}},
        {false, get + get, {true}},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer http;
        http.keepConnections(c.keep);
        http.serve("/pack", 200, "0123456789");
        const std::vector<std::string> heads = statusLines(exchange(http.port(), c.requests));
        ASSERT_EQ(heads.size(), c.closing.size()) << c.requests;
        for (std::size_t i = 0; i < heads.size(); ++i) {
            EXPECT_EQ(heads[i].find("Connection: close") != std::string::npos, c.closing[i]) << c.requests << " #" << i;
        }
        EXPECT_EQ(http.requests().size(), c.closing.size()) << c.requests;
    }

    // Each request on a kept connection has its deadlines anew: six requests a quarter of the
    // request deadline apart span more than one deadline and are all served, and the connection
    // idle after them is cut. Each request has three quarters of the deadline to spare on a
    // loaded machine.
    LoopbackHttpServer http;
    http.keepConnections(true);
    http.serve("/pack", 200, "0123456789");
    const milliseconds deadline(800 * kSlowBuild);
    http.setRequestDeadline(deadline);
    http.setHeadDeadline(deadline);
    FrameClient client;
    ASSERT_TRUE(client.connect(http.port()));
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789";
    for (int served = 0; served < 6; ++served) {
        ::poll(nullptr, 0, static_cast<int>(deadline.count() / 4));  // the pace of the requests, not a wait for anything
        client.write(bytesOf(get));
        const auto bytes = client.readRaw(kWait, answer.size());
        ASSERT_EQ(std::string(bytes.begin(), bytes.end()), answer) << "request " << served;
    }
    EXPECT_TRUE(client.waitClosed(kWait)) << "an idle kept connection was never cut";
}

TEST(ServerLimitsTest, PrintableEscapesControlBytesAndCutsLongText) {
    const struct {
        std::string in;
        size_t max;
        std::string out;
    } cases[] = {
        {"/packs/tables.7z", 120, "/packs/tables.7z"},
        {"/a\r\nfake: line", 120, "/a\\x0D\\x0Afake: line"},
        {std::string("\x1b[31m\\\x7f\xff", 8), 120, "\\x1B[31m\\x5C\\x7F\\xFF"},
        {std::string(300, 'a'), 10, "aaaaaaaaaa..."},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::test::printable(c.in, c.max), c.out) << c.in;
}

class DemoLogTest : public demo_test::LoggedDemoServerFixture {
protected:
    void SetUp() override { startLogged("demo-log-test"); }
};

TEST_F(DemoLogTest, AFloodOnOneConnectionIsLoggedAtARateAndRawTargetsNeverReachALine) {
    FrameClient flood;
    ASSERT_TRUE(flood.connect(server->ports().game));
    constexpr int kFrames = 2000;
    std::vector<uint8_t> frames;
    for (int i = 0; i < kFrames; ++i) {
        const auto one = Frame{326674, {}}.encode();  // a building upgrade, each answered
        frames.insert(frames.end(), one.begin(), one.end());
    }
    flood.write(frames);
    ASSERT_EQ(flood.readFrames(kFrames, kWait).size(), static_cast<size_t>(kFrames));
    const auto logged = lines();
    const auto requests = std::count_if(logged.begin(), logged.end(), [](const std::string& l) {
        return l.rfind("game connection 0 request", 0) == 0;
    });
    EXPECT_GT(requests, 0);
    EXPECT_LT(requests, kFrames / 2) << "every frame of the flood was logged";

    // A lone line feed fits in a request line: the log must not break there.
    const std::string target = "/packs/\x1b[2J\ndemo-server: fault: forged\b" + std::string(500, 'z');
    exchange(server->ports().http, "GET " + target + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] {
        const auto now = lines();
        return std::any_of(now.begin(), now.end(), [](const std::string& l) { return l.rfind("http GET", 0) == 0; });
    }));
    for (const std::string& line : lines()) {
        EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
        EXPECT_LT(line.size(), 200u) << line;
    }
}

}  // namespace

namespace {

TEST_F(DemoLogTest, EachRequestLineNamesTheRequestAndTheAnswerSentAndThePollsFoldIntoOneLineWithTheirCount) {
    demo::DemoLimits limits;
    limits.repeatLines = milliseconds(3600 * 1000);
    server->limit(limits);
    const auto ask = [](FrameClient& client, uint32_t id, const std::vector<uint8_t>& body, std::size_t answers = 1) {
        client.send(id, body);
        return client.readFrames(answers, kWait).size() == answers;
    };
    FrameClient game;
    ASSERT_TRUE(game.connect(server->ports().game));
    FrameClient chat;
    ASSERT_TRUE(chat.connect(server->ports().chat));
    constexpr int kPolls = 5;
    for (int i = 0; i < kPolls; ++i) {
        ASSERT_TRUE(ask(game, FakeServer::kHeartbeatRequest, {}));
        ASSERT_TRUE(ask(chat, 783621, BodyWriter().u32(1).take()));
    }
    game.send(326685, BodyWriter().u32(1001).u32(12).take());  // a collect: no answer
    ASSERT_TRUE(ask(game, 326674, BodyWriter().u32(1001).u32(11).u32(1002).take()));
    ASSERT_TRUE(ask(game, 1, {}));  // a request no table names
    // The period is down to nothing: the next heartbeat's line carries the count since the first one's.
    limits.repeatLines = milliseconds(0);
    server->limit(limits);
    ASSERT_TRUE(ask(game, FakeServer::kHeartbeatRequest, {}));
    exchange(server->ports().http, "GET /packs/tables.7z HTTP/1.1\r\n\r\n");
    exchange(server->ports().http, "GET /packs/none.7z HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] {
        const auto now = lines();
        return std::any_of(now.begin(), now.end(), [](const std::string& l) { return l.rfind("http GET /packs/none.7z", 0) == 0; });
    }));

    const auto logged = lines();
    const auto count = [&](const std::string& part) {
        return std::count_if(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    for (const char* line : {"game connection 0 request 326402 body 0: heartbeat, answer 391682 (its repeats: one line a minute)",
                             "chat connection 0 request 783621 body 4: chat poll, answer 848901 (its repeats: one line a minute)",
                             "game connection 0 request 326685 body 8 words 1001 12: collect, no answer",
                             "game connection 0 request 326674 body 12 words 1001 11 1002: building upgrade, answer 391953",
                             "game connection 0 request 1 body 0: unnamed request, answer 65281",
                             "http GET /packs/tables.7z body 0, answer 200", "http GET /packs/none.7z body 0, answer 404"}) {
        EXPECT_EQ(count(line), 1) << line << "\n" << ::testing::PrintToString(logged);
    }
    EXPECT_EQ(count("request 783621"), 1) << "the polls after the first are counted, not written";
    EXPECT_EQ(count("request 326402"), 2);
    EXPECT_EQ(count("game connection 0 request 326402: heartbeat " + std::to_string(kPolls) + " times in "), 1)
        << ::testing::PrintToString(logged);
}

}  // namespace
