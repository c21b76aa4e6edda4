// The demo server under load on loopback: many idle and slow clients, a frame flood and large posts, with a good client served throughout.
#include "demo/DemoServer.h"
#include "server/DemoServerFixture.h"

#include "support/fakes/FakeServer.h"
#include "support/fakes/FrameClient.h"
#include "support/fakes/LoopbackHttpServer.h"
#include "support/harness/Slurp.h"

#include "login_server.pb.h"
#include "user_loading.pb.h"
#include "Message/MessageCodec.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::test::BodyReader;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Frame;
using engine::test::FrameClient;
using std::chrono::milliseconds;

constexpr milliseconds kWait{30000};  // a guard against a hung server only
constexpr size_t kConnections = 2000;
#ifdef PI_SANITIZER_BUILD
constexpr int kSlowBuild = 4;  // the time-outs are settings: a sanitizer build gets longer ones, not a flaky test
#else
constexpr int kSlowBuild = 1;
#endif

// The process's peak resident size in KiB, from /proc.
long peakResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Each connection costs this process two descriptors (both ends): the count is what the limit allows.
size_t connectionBudget() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 0;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    const auto spare = files.rlim_cur > 512 ? (files.rlim_cur - 512) / 2 : 0;
    return std::min<size_t>(kConnections, static_cast<size_t>(spare));
}

std::vector<uint8_t> checkVersion() {
    LOGIN::CheckVersion r;
    r.set_chid(1);
    r.set_mainversion(1);
    r.set_scversion(2);
    r.set_rsastring("");
    return BodyWriter().block(MessageCodec::encode(r)).take();
}

// Paced writes of the slow clients; ends at once on stop().
class Pacer {
public:
    bool wait(milliseconds pace) {
        std::unique_lock lock(_mutex);
        return !_changed.wait_for(lock, pace, [this] { return _stopped; });
    }
    void stop() {
        std::lock_guard lock(_mutex);
        _stopped = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopped = false;
};

class DemoLoadTest : public demo_test::DemoServerFixture {
protected:
    void SetUp() override {
        startServer("demo-load-test", [this](const std::string&) { ++logLines; });
    }

    // A login answer, a heartbeat answer and a whole pack: what a good client needs.
    void serveGoodClient(const std::string& pack, int round) {
        FrameClient login;
        ASSERT_TRUE(login.connect(server->ports().login)) << round;
        login.send(65281, checkVersion());
        const auto answer = login.readFrames(1, kWait);
        ASSERT_EQ(answer.size(), 1u) << "login, round " << round;
        EXPECT_EQ(answer[0].id, 130561u);

        game->send(FakeServer::kHeartbeatRequest);
        const auto beat = game->readFrames(1, kWait);
        ASSERT_EQ(beat.size(), 1u) << "heartbeat, round " << round;
        EXPECT_EQ(beat[0].id, FakeServer::kHeartbeatReply);

        FrameClient http;
        ASSERT_TRUE(http.connect(server->ports().http)) << round;
        const std::string get = "GET /packs/tables.7z HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        http.write({get.begin(), get.end()});
        const auto bytes = http.readRaw(kWait);
        const std::string got(bytes.begin(), bytes.end());
        ASSERT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << "download, round " << round << ": " << got.substr(0, 60);
        EXPECT_EQ(got.substr(got.find("\r\n\r\n") + 4), pack) << "download, round " << round;
    }

    std::atomic<size_t> logLines{0};
    std::unique_ptr<FrameClient> game = std::make_unique<FrameClient>();
};

TEST_F(DemoLoadTest, AGoodClientIsServedThroughoutIdleSlowFloodingAndPostingClientsWithTheServerBounded) {
    const size_t budget = connectionBudget();
    ASSERT_GE(budget, 200u) << "too few descriptors for a load test";
    const std::string pack = engine::test::slurp(dir + "/server/packs/tables.7z");
    ASSERT_FALSE(pack.empty());
    // Long enough for the good client's rounds, short enough that every idle client is dropped in the test.
    demo::DemoLimits limits;
    limits.idle = milliseconds(2500 * kSlowBuild);
    limits.stalled = milliseconds(1500 * kSlowBuild);
    limits.httpRequest = milliseconds(2500 * kSlowBuild);
    server->limit(limits);
    const long peakBefore = peakResidentKiB();

    // The clients, in parts of the budget: idle on every port, slow drippers, one flood, a few posts.
    const demo::DemoPorts ports = server->ports();
    const size_t slowCount = budget / 10;
    const size_t slowHttp = std::min<size_t>(budget / 40, 50);
    const size_t idleHttp = std::min<size_t>(budget / 20, 100);
    const size_t posts = 6;
    const size_t idleCount = budget - slowCount - slowHttp - idleHttp - posts - 1;
    std::vector<std::unique_ptr<FrameClient>> idle, slow;
    const uint16_t framePorts[3] = {ports.login, ports.game, ports.chat};
    for (size_t i = 0; i < idleCount; ++i) {
        idle.push_back(std::make_unique<FrameClient>());
        ASSERT_TRUE(idle.back()->connect(framePorts[i % 3])) << i;
    }
    for (size_t i = 0; i < idleHttp; ++i) {
        idle.push_back(std::make_unique<FrameClient>());
        ASSERT_TRUE(idle.back()->connect(ports.http)) << i;
    }
    for (size_t i = 0; i < slowCount + slowHttp; ++i) {
        slow.push_back(std::make_unique<FrameClient>());
        const bool http = i >= slowCount;
        ASSERT_TRUE(slow.back()->connect(http ? ports.http : framePorts[i % 2])) << i;
        if (http) {
            const std::string start = "POST /packs/tables.7z HTTP/1.1\r\n";
            slow.back()->write({start.begin(), start.end()});
        } else {
            slow.back()->write({0x00, 0x00, 0x10, 0x00});  // a frame of 1 MiB, begun
        }
    }
    Pacer pacer;
    std::thread dripping([&] {
        while (pacer.wait(milliseconds(100))) {
            for (auto& c : slow) c->write({'x'});
        }
    });
    std::thread flooding([&] {
        FrameClient flood;
        if (!flood.connect(ports.game)) return;
        std::vector<uint8_t> frames;
        const auto one = Frame{1, {}}.encode();
        for (int i = 0; i < 100000; ++i) frames.insert(frames.end(), one.begin(), one.end());
        flood.write(frames);  // never reads its answers
        flood.waitClosed(kWait);
    });
    std::vector<std::thread> posting;
    const std::string body(16u * 1024u * 1024u, 'b');
    for (size_t i = 0; i < posts; ++i) {
        posting.emplace_back([&] {
            FrameClient post;
            if (!post.connect(ports.http)) return;
            const std::string head = "POST /upload HTTP/1.1\r\nConnection: close\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\n\r\n";
            post.write({head.begin(), head.end()});
            post.write({body.begin(), body.end()});
            post.readRaw(kWait);
        });
    }

    // Connected once the load stands: on a slow build, setting up the load alone can take longer
    // than the idle limit, which would drop a connection made before it.
    ASSERT_TRUE(game->connect(ports.game));
    for (int round = 0; round < 4; ++round) {
        serveGoodClient(pack, round);
        if (HasFatalFailure()) break;
    }
    for (auto& t : posting) t.join();
    flooding.join();

    // Every idle client is dropped in the end, and what the server held for them goes with them.
    for (auto& c : idle) EXPECT_TRUE(c->waitClosed(kWait));
    pacer.stop();
    dripping.join();
    for (auto& c : slow) EXPECT_TRUE(c->waitClosed(kWait));
    // A new client after the load, as the good one idled out meanwhile.
    game = std::make_unique<FrameClient>();
    ASSERT_TRUE(game->connect(ports.game));
    serveGoodClient(pack, 4);
    for (FakeServer* s : {&server->login(), &server->game(), &server->chat()}) {
        EXPECT_LE(s->heldBytes(), 1024u * 1024u) << "held after the load";
        EXPECT_LE(s->received().size(), FakeServer::kMaxRecords);
    }
    size_t recorded = 0;
    for (const auto& r : server->http().requests()) {
        recorded += r.method.size() + r.target.size() + r.body.size();
        for (const auto& [name, value] : r.headers) recorded += name.size() + value.size();
    }
    EXPECT_LE(recorded, engine::test::LoopbackHttpServer::kMaxRecordedBytes);
    EXPECT_LT(logLines.load(), 20000u) << "the flood was logged frame by frame";
    const long grown = peakResidentKiB() - peakBefore;
    std::printf("load: %zu connections, peak resident size grew %ld KiB, %zu log lines\n", budget, grown,
                logLines.load());
    EXPECT_LT(grown, 1024L * 1024L) << "KiB";
}

// One GET of the tables' pack: its status line and body, or "" when the connection ended first.
std::string download(uint16_t port) {
    FrameClient http;
    if (!http.connect(port)) return "";
    const std::string get = "GET /packs/tables.7z HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    http.write({get.begin(), get.end()});
    const auto bytes = http.readRaw(kWait);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(DemoLoadTest, ThreeHundredClientsDrippingTheirHeadsLeaveThePacksServedAndAreCutAtTheHeadDeadline) {
    constexpr size_t kDrippers = 300;
    ASSERT_GE(connectionBudget(), kDrippers + 20) << "too few descriptors for a load test";
    const std::string pack = engine::test::slurp(dir + "/server/packs/tables.7z");
    ASSERT_FALSE(pack.empty());
    // An hour for a whole request: only the head deadline can end a client that drips its head.
    demo::DemoLimits limits;
    limits.httpRequest = milliseconds(3600 * 1000);
    limits.httpHead = milliseconds(3000 * kSlowBuild);
    server->limit(limits);
    const uint16_t port = server->ports().http;
    std::vector<std::unique_ptr<FrameClient>> drippers;
    for (size_t i = 0; i < kDrippers; ++i) {
        drippers.push_back(std::make_unique<FrameClient>());
        ASSERT_TRUE(drippers.back()->connect(port)) << i;
        const std::string start = "GET /packs/tables.7z HTTP/1.1\r\n";
        drippers.back()->write({start.begin(), start.end()});
    }
    Pacer pacer;
    std::thread dripping([&] {
        while (pacer.wait(milliseconds(500))) {
            for (auto& c : drippers) c->write({'X'});
        }
    });
    // Accepted after every dripper: a fresh download is served beside them all.
    const std::string got = download(port);
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got.substr(0, 60);
    EXPECT_EQ(got.substr(std::min(got.size(), got.find("\r\n\r\n") + 4)), pack);
    // One guard for them all: each waits only for what is left of it.
    const auto guard = std::chrono::steady_clock::now() + kWait;
    size_t cut = 0;
    for (auto& c : drippers) {
        const auto left = std::chrono::duration_cast<milliseconds>(guard - std::chrono::steady_clock::now());
        cut += c->waitClosed(std::max(left, milliseconds(1))) ? 1 : 0;
    }
    pacer.stop();
    dripping.join();
    EXPECT_EQ(cut, kDrippers) << "drippers outlived the head deadline";
    EXPECT_EQ(download(port).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(DemoLoadTest, APlacementAndVisitFloodKeepsTheAccountsLoginSmallAndActsOnlyForTheAccountLoggedIn) {
    const uint32_t uid = demo::TutorialData::kAcademyUid;
    constexpr size_t kPlacements = 3000;
    constexpr size_t kVisits = 100;
    // The same flood from a connection logged in to the academy account and from one never logged in.
    std::vector<uint8_t> flood;
    for (size_t i = 0; i < kPlacements; ++i) {
        const auto one = Frame{326673, BodyWriter()
                                           .u32(uid)
                                           .u32(demo::TutorialData::kThirdBuildingItem)
                                           .u32(static_cast<uint32_t>(1700000000 + i))
                                           .u32(40)
                                           .u32(96)
                                           .take()}
                             .encode();
        flood.insert(flood.end(), one.begin(), one.end());
    }
    for (size_t i = 0; i < kVisits; ++i) {
        const auto one = Frame{326697, BodyWriter().u32(uid).u32(demo::TutorialData::kVisitUid).u32(0).take()}.encode();
        flood.insert(flood.end(), one.begin(), one.end());
    }
    FrameClient academy;
    ASSERT_TRUE(academy.connect(server->ports().game));
    ASSERT_FALSE(logIn(academy, demo::TutorialData::kAcademyUid).empty());
    FrameClient stranger;
    ASSERT_TRUE(stranger.connect(server->ports().game));
    const size_t visitFrames = demo::friendIsland().size() + 1;
    size_t given[2] = {0, 0};  // placements answered with a server id: logged in, stranger
    FrameClient* clients[2] = {&academy, &stranger};
    for (int c = 0; c < 2; ++c) {
        clients[c]->write(flood);
        const auto answers = clients[c]->readFrames(kPlacements + kVisits * visitFrames, kWait);
        ASSERT_EQ(answers.size(), kPlacements + kVisits * visitFrames) << c;
        for (const Frame& f : answers) given[c] += f.id == 391952u && f.body.size() > 4 ? 1 : 0;
    }
    EXPECT_EQ(given[0], static_cast<size_t>(demo::KeptAccount::kMaxPlacements));
    EXPECT_EQ(given[1], 0u);

    // The account's next login: past the tutorial (the visits counted once), its buildings within the bound.
    FrameClient next;
    ASSERT_TRUE(next.connect(server->ports().game));
    const std::vector<Frame> login = logIn(next, demo::TutorialData::kAcademyUid);
    ASSERT_FALSE(login.empty());
    ASSERT_EQ(login.back().id, 391684u);
    size_t bytes = 0;
    size_t placed = 0;
    for (const Frame& f : login) {
        bytes += f.body.size();
        if (f.id != 391690u) continue;
        BodyReader in(f.body);
        in.u32();
        in.block();
        const auto list = in.block();
        LOADING::mUserBuilding buildings;
        ASSERT_TRUE(list && MessageCodec::decode(list->data(), list->size(), buildings));
        for (const auto& b : buildings.buildlist()) placed += b.buildingid() == demo::TutorialData::kThirdItemsBuilding ? 1 : 0;
    }
    EXPECT_EQ(placed, static_cast<size_t>(demo::KeptAccount::kMaxPlacements));
    EXPECT_LT(bytes, 64u * 1024u) << "the login answer grew with the flood";
    BodyReader info(login.front().body);
    info.u32();
    info.u32();
    const auto user = info.block();
    LOADING::mUserInfo account;
    ASSERT_TRUE(user && MessageCodec::decode(user->data(), user->size(), account));
    EXPECT_EQ(account.newuser(), 101) << "past the tutorial";
}

}  // namespace
