// SocketClient against the loopback fake server: connecting, framing, per-frame delivery, ends and failures.
#include "Net/CMessage.h"
#include "Net/SocketClient.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::test::FakeServer;
using engine::test::Kind;
using namespace std::chrono_literals;

// What the client reported, with the game frame it came on.
struct Event {
    std::string what;  // "ok", "fail", "down" or "frame"
    int frame = 0;
    // Stays 0, and bytes stays empty, for anything but a "frame" event.
    int id = 0;
    std::vector<uint8_t> bytes;
};

// Encodes one whole frame, length prefix and id included, so the result can be compared byte for
// byte with what the receive callback hands over.
std::vector<uint8_t> frameBytes(uint32_t id, const std::vector<uint8_t>& body = {}) {
    return engine::test::Frame{id, body}.encode();
}

// Joins frames into one buffer so that a single sendRaw sends them back to back and the client can
// find several in one read.
std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A listening socket whose accept queue is full, so a further connect gets no answer.
class SilentListener {
public:
    // Binds to a free port, then starts two connects of its own that are never accepted. With a
    // backlog of 0 these take up the queue, so the client's later attempt stays unanswered instead
    // of being refused.
    SilentListener() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the kernel picks a free one. getsockname writes the chosen
        // port back into addr, which the filling connects below then use as their target.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(listenFd_, 0);
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& fd : fill_) {
            // Non-blocking, because a blocking connect could hang here on the very queue it is
            // meant to fill.
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
        // Gives the loopback handshakes time to occupy the queue before a test uses the port.
        std::this_thread::sleep_for(20ms);
    }
    ~SilentListener() {
        for (int fd : fill_) ::close(fd);
        ::close(listenFd_);
    }
    // A copy would close the same descriptors a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    uint16_t port() const { return port_; }

private:
    int listenFd_ = -1;
    int fill_[2] = {-1, -1};
    uint16_t port_ = 0;
};

// Runs one client against real sockets while the test steps the game frames by hand. The callbacks
// append to events_, so a test can check what was reported, in which order and on which frame.
class SocketClientTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        client_ = SocketClient::construct();
        bind(client_);
    }

    void TearDown() override {
        // Null when a test has already destroyed the client itself.
        if (client_ != nullptr) client_->destroy();
        frames().step();
        // Workers end within milliseconds once told to stop; wait for them before the next test.
        for (int i = 0; i < 2000 && SocketClient::liveThreads() > 0; ++i) std::this_thread::sleep_for(1ms);
        // A worker still running after about two seconds of waiting fails the test that left it
        // behind, not a later one.
        EXPECT_EQ(SocketClient::liveThreads(), 0);
        EngineEnv::TearDown();
    }

    // Routes the four callbacks of a client into events_. A test that makes a second client binds
    // it too, and both then write into the same list.
    void bind(SocketClient* c) {
        c->setRecvCallback([this](const char* bytes, int length) {
            // The id is read back by parsing the whole frame with CMessage, and the bytes are
            // copied into the event so that later checks don't depend on the client's buffer.
            CMessage m;
            m.SetMsg(bytes, length);
            events_.push_back({"frame", frames().framesStepped(), m.getMsgId(),
                               std::vector<uint8_t>(bytes, bytes + length)});
        });
        c->setDisconnectCallback([this] { events_.push_back({"down", frames().framesStepped(), 0, {}}); });
        c->setConnectSuccessCallback([this] { events_.push_back({"ok", frames().framesStepped(), 0, {}}); });
        c->setConnectFailureCallback([this] { events_.push_back({"fail", frames().framesStepped(), 0, {}}); });
    }

    int count(const std::string& what) const {
        int n = 0;
        for (const Event& e : events_) n += e.what == what ? 1 : 0;
        return n;
    }

    // Steps frames with a short real sleep until pred holds (bounded).
    bool until(const std::function<bool()>& pred, int maxFrames = 3000) {
        // The real sleep matters because the socket work happens on other threads, which need
        // wall-clock time and not just stepped frames. 3000 frames of 1ms give up after roughly
        // three seconds.
        return frames().runUntil(pred, maxFrames, 1ms);
    }

    // Waits for either outcome, so a failed connect returns false at once instead of using up the
    // whole bound. It demands exactly one "ok" in events_, so a test that connects again has to
    // clear the list first.
    bool connectTo(uint16_t port) {
        client_->connectServer("127.0.0.1", port);
        return until([&] { return count("ok") + count("fail") > 0; }) && count("ok") == 1;
    }

    // The events after the connect, as "what:id" texts.
    std::vector<std::string> sequence() const {
        // Events "ok", frame 21 and "down" give {"frame:21", "down"}; leaving "ok" out lets tests
        // compare just what followed the connect.
        std::vector<std::string> out;
        for (const Event& e : events_) {
            if (e.what == "ok") continue;
            out.push_back(e.what == "frame" ? "frame:" + std::to_string(e.id) : e.what);
        }
        return out;
    }

    // A test that destroys the client sets this to null, or TearDown would destroy it a second
    // time.
    SocketClient* client_ = nullptr;
    // After connectTo the "ok" sits at index 0, so the first frame or disconnect is at index 1.
    std::vector<Event> events_;
};

TEST_F(SocketClientTest, ConnectsSendsAndReceives) {
    FakeServer server(Kind::Login);
    server.on(65281, [&server](const engine::test::Frame& f, FakeServer::Conn& conn) {
        server.reply(conn, 130561, f.body);  // echo the body
    });
    ASSERT_TRUE(connectTo(server.port()));
    EXPECT_TRUE(client_->getSocketState());
    EXPECT_EQ(client_->getIPv4Address(), "127.0.0.1");

    CMessage m(65281);
    m.Add(7);
    // FormatMsg comes before getData and getCursor are read, since those two give the bytes and
    // the length that are sent.
    m.FormatMsg();
    EXPECT_EQ(client_->sendMessage(m.getData(), m.getCursor()), 1);
    ASSERT_TRUE(until([&] { return count("frame") == 1; }));
    EXPECT_EQ(events_.back().id, 130561);
    // The integer 7 travels as four bytes, lowest first, and returns unchanged inside a frame that
    // carries the reply's id.
    EXPECT_EQ(events_.back().bytes, frameBytes(130561, {7, 0, 0, 0}));
    ASSERT_EQ(server.received(65281).size(), 1u);
}

// A connect made but not yet reported when the next connect starts is never reported: the
// next attempt's listener would take the old server for the new one and talk to it.
TEST_F(SocketClientTest, AConnectNotYetReportedWhenTheNextStartsIsNeverReported) {
    FakeServer first(Kind::Login);
    FakeServer second(Kind::Game);
    // Replaces the fixture's callback with one that also sends a message. A report that wrongly
    // survived from the first attempt would then show up as a second "ok" or as an extra message.
    client_->setConnectSuccessCallback([this] {
        events_.push_back({"ok", frames().framesStepped(), 0, {}});
        CMessage m(65281);
        m.FormatMsg();
        client_->sendMessage(m.getData(), m.getCursor());
    });
    client_->connectServer("127.0.0.1", first.port());
    frames().step(); // the attempt starts; its report can come in the next frame at the earliest
    // No frames are stepped in this wait. The connection is made on another thread, while its
    // report needs a frame, which produces exactly the state under test: connected but not yet
    // reported.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!client_->getSocketState() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(client_->getSocketState()) << "connected to the first server";
    ASSERT_EQ(count("ok"), 0);

    client_->connectServer("127.0.0.1", second.port());
    ASSERT_TRUE(until([&] { return !second.received(65281).empty(); }));
    // One more frame gives a late second report the chance to appear before the counts are
    // checked.
    frames().step();
    EXPECT_EQ(count("ok"), 1);
    EXPECT_TRUE(first.received().empty());
    EXPECT_EQ(second.received(65281).size(), 1u);
}

TEST_F(SocketClientTest, WriteObserverSeesEveryWholeWriteAndNothingElse) {
    std::vector<std::vector<char>> seen;
    SocketClient::setWriteObserver([&seen](const char* data, int length) { seen.emplace_back(data, data + length); });
    // Locals are destroyed in reverse order, so this guard, declared after seen, removes the
    // observer while the vector still exists.
    struct Cleared {
        ~Cleared() { SocketClient::setWriteObserver({}); }  // a failed assertion must not leave `seen` observed
    } cleared;
    CMessage m(65281);
    m.Add(7);
    m.FormatMsg();
    const std::vector<char> written(m.getData(), m.getData() + m.getCursor());

    // Without a connection the send returns 0 and the observer isn't called; once connected, the
    // same bytes return 1 and are observed.
    EXPECT_EQ(client_->sendMessage(written.data(), static_cast<int>(written.size())), 0);  // not connected
    EXPECT_TRUE(seen.empty());
    FakeServer server(Kind::Login);
    ASSERT_TRUE(connectTo(server.port()));
    EXPECT_EQ(client_->sendMessage(written.data(), static_cast<int>(written.size())), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], written);

    // An empty function switches the observer off. The next send still reaches the server, which
    // waits for two messages below, but seen keeps its single entry.
    SocketClient::setWriteObserver({});
    EXPECT_EQ(client_->sendMessage(written.data(), static_cast<int>(written.size())), 1);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(server.waitFor(65281, 2s, 2));
}

TEST_F(SocketClientTest, FramesInOneReadComeOnSuccessiveFramesAndSplitFramesWhole) {
    FakeServer server(Kind::Login);
    ASSERT_TRUE(connectTo(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, 2s));
    FakeServer::Conn& conn = server.connection(0);

    // Both frames leave in one send, yet the client hands out one per game frame: if id 11 comes
    // on frame n, id 12 must come on n + 1. Index 0 holds the "ok".
    server.sendRaw(conn, concat({frameBytes(11, {1}), frameBytes(12, {2, 2})}));
    ASSERT_TRUE(until([&] { return count("frame") == 2; }));
    EXPECT_EQ(events_[2].frame, events_[1].frame + 1);
    EXPECT_EQ(events_[1].id, 11);
    EXPECT_EQ(events_[2].id, 12);

    // Three pieces: the prefix itself is cut after two bytes.
    const std::vector<uint8_t> big = frameBytes(13, std::vector<uint8_t>(50000, 0x5A));
    server.sendRaw(conn, {big.begin(), big.begin() + 2});
    server.sendRaw(conn, {big.begin() + 2, big.begin() + 30000});
    server.sendRaw(conn, {big.begin() + 30000, big.end()});
    ASSERT_TRUE(until([&] { return count("frame") == 3; }));
    EXPECT_EQ(events_.back().bytes, big);
    // Extra frames show that no piece of the split message turns up later as a frame of its own.
    frames().run(5);
    EXPECT_EQ(count("frame"), 3);
}

TEST_F(SocketClientTest, DisconnectComesAfterTheFramesBeforeIt) {
    FakeServer server(Kind::Login);
    ASSERT_TRUE(connectTo(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, 2s));
    FakeServer::Conn& conn = server.connection(0);
    // The server closes right behind the third frame, so the client may learn of the end while
    // frames still wait for delivery. The disconnect has to queue behind them.
    server.sendRaw(conn, concat({frameBytes(21), frameBytes(22), frameBytes(23)}));
    server.close(conn);

    ASSERT_TRUE(until([&] { return count("down") == 1; }));
    EXPECT_EQ(sequence(), (std::vector<std::string>{"frame:21", "frame:22", "frame:23", "down"}));
    // Starts at 2 because the gap between "ok" and the first frame is open. From there 21, 22, 23
    // and "down" must fall on four consecutive game frames.
    for (size_t i = 2; i < events_.size(); ++i) EXPECT_EQ(events_[i].frame, events_[i - 1].frame + 1);
    EXPECT_FALSE(client_->getSocketState());
    frames().run(5);
    // Five is "ok", three frames and one "down"; a repeated disconnect report would make it six.
    EXPECT_EQ(events_.size(), 5u);

    // The same client connects again.
    events_.clear();
    ASSERT_TRUE(connectTo(server.port()));
    EXPECT_TRUE(server.waitForConnections(2, 2s));
}

TEST_F(SocketClientTest, RefusedPortAndSilentPeerReportConnectFailure) {
    uint16_t port;
    {
        // The server lives just long enough to be given a port. After the scope ends nothing
        // listens there, so the connect is refused.
        FakeServer gone(Kind::Login);
        port = gone.port();
    }
    client_->connectServer("127.0.0.1", port);
    ASSERT_TRUE(until([&] { return !events_.empty(); }));
    EXPECT_EQ(sequence(), std::vector<std::string>{"fail"});

    events_.clear();
    SilentListener silent;
    // The silent listener neither accepts nor refuses, so this timeout is what ends the attempt.
    client_->setConnectTimeout(150);
    client_->connectServer("127.0.0.1", silent.port());
    ASSERT_TRUE(until([&] { return !events_.empty(); }));
    EXPECT_EQ(sequence(), std::vector<std::string>{"fail"});
    EXPECT_EQ(client_->getState(), SocketClient::kNotConnected);
}

TEST_F(SocketClientTest, UnresolvableHostReportsConnectFailure) {
    // The .invalid top-level domain is reserved and never resolves, so the attempt fails at the
    // name lookup and the port plays no part.
    client_->connectServer("no-such-host.invalid", 1);
    ASSERT_TRUE(until([&] { return !events_.empty(); }));
    EXPECT_EQ(sequence(), std::vector<std::string>{"fail"});
}

// Prefixes that can never be cut end the connection; the frame before still arrives.
class SocketClientHostileTest : public SocketClientTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SocketClientHostileTest, BadPrefixEndsTheConnection) {
    FakeServer server(Kind::Login);
    ASSERT_TRUE(connectTo(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, 2s));
    std::vector<uint8_t> bad = frameBytes(31);
    // Appends the prefix lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F. It follows a good
    // frame in the same send, so that frame must still be cut and delivered before the connection
    // ends.
    for (int i = 0; i < 4; ++i) bad.push_back(static_cast<uint8_t>(GetParam() >> (8 * i)));
    // Bytes behind the bad prefix, none of which may surface as a frame.
    bad.insert(bad.end(), 64, 0xAB);
    server.sendRaw(server.connection(0), bad);

    ASSERT_TRUE(until([&] { return count("down") == 1; }));
    EXPECT_EQ(sequence(), (std::vector<std::string>{"frame:31", "down"}));
    // The server sees the client go away.
    ASSERT_TRUE(until([&] { return !server.connection(0).isOpen(); }));
    frames().run(5);
    EXPECT_EQ(events_.size(), 3u);
}

// Zero, the largest signed 32-bit value, and a value that turns negative when read as a signed
// 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Prefixes, SocketClientHostileTest, ::testing::Values(0u, 0x7FFFFFFFu, 0x80000000u));

TEST_F(SocketClientTest, ShortPrefixIsCutAtItsLength) {
    FakeServer server(Kind::Login);
    ASSERT_TRUE(connectTo(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, 2s));
    // The prefix counts its own four bytes, so 5 means one byte more. That is too short to hold an
    // id, which therefore reads as 0, and the next frame must still start at the right byte.
    server.sendRaw(server.connection(0), concat({{5, 0, 0, 0, 9}, frameBytes(41)}));
    ASSERT_TRUE(until([&] { return count("frame") == 2; }));
    EXPECT_EQ(events_[1].id, 0);
    EXPECT_EQ(events_[1].bytes, (std::vector<uint8_t>{5, 0, 0, 0, 9}));
    EXPECT_EQ(events_[2].id, 41);
}

TEST_F(SocketClientTest, ClosedClientConnectsNothing) {
    FakeServer server(Kind::Login);
    ASSERT_TRUE(connectTo(server.port()));
    client_->closeSocket();
    client_->connectServer("127.0.0.1", server.port());
    // The predicate is never true, so all 30 frames run, about 60ms in which a wrongly started
    // connect would reach the server.
    frames().runUntil([] { return false; }, 30, 2ms);
    EXPECT_FALSE(client_->getSocketState());
    EXPECT_EQ(server.connections(), 1u);
    EXPECT_EQ(count("ok"), 1);
}

TEST_F(SocketClientTest, DestroyedWhileConnectingOrReadingReportsNothing) {
    SilentListener silent;
    client_->connectServer("127.0.0.1", silent.port());
    frames().run(2);  // the connect thread now waits on the silent peer
    client_->destroy();
    // Keeps TearDown from destroying the client again. Its callbacks still point at events_, so
    // the zero counts below cover this client as well as the second.
    client_ = nullptr;

    FakeServer server(Kind::Login);
    SocketClient* second = SocketClient::construct();
    bind(second);
    second->connectServer("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return count("ok") == 1; }));
    ASSERT_TRUE(server.waitForConnections(1, 2s));
    server.sendRaw(server.connection(0), concat({frameBytes(51), frameBytes(52)}));
    // Lets both frames arrive while no game frame is stepped, so the client is destroyed with data
    // received but not delivered.
    std::this_thread::sleep_for(20ms);
    second->destroy();
    frames().runUntil([] { return false; }, 20, 1ms);
    EXPECT_EQ(count("frame"), 0);
    EXPECT_EQ(count("down"), 0);
    EXPECT_EQ(count("fail"), 0);
    // Both clients' workers end by themselves, though the silent peer never answers.
    for (int i = 0; i < 1000 && SocketClient::liveThreads() > 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(SocketClient::liveThreads(), 0);
}

TEST(SocketFrameList, FramesOfOneReadAndMarkersComeOutInOrderWithTheirBytes) {
    SocketFrameList list;
    const std::atomic<bool> stop{false};
    // The lengths are given because the texts contain zero bytes, at which a plain literal would
    // end. The first is prefix 9, id 1 and the body 'A'.
    const std::string a("\x09\0\0\0\1\0\0\0A", 9), b("\x08\0\0\0\2\0\0\0", 8), c(70000, 'C');
    ASSERT_TRUE(list.pushData(a.data(), static_cast<int>(a.size()), stop));
    ASSERT_TRUE(list.pushData(b.data(), static_cast<int>(b.size()), stop));
    EXPECT_EQ(list.size(), 0u) << "collected frames wait for the flush";
    ASSERT_TRUE(list.flush(stop));
    list.pushMarker();
    ASSERT_TRUE(list.pushData(c.data(), static_cast<int>(c.size()), stop));  // beyond a read: flushed at once
    ASSERT_TRUE(list.pushData(a.data(), static_cast<int>(a.size()), stop));
    ASSERT_TRUE(list.flush(stop));
    // Five entries: a, b, the disconnect marker, c and a again. The marker takes its place in the
    // same queue, which is what keeps a disconnect behind earlier frames.
    EXPECT_EQ(list.size(), 5u);

    SocketMessage m;
    m.bytes.assign(100, 'x');  // whatever the entry held before is replaced
    const std::vector<std::pair<int, std::string>> expected{
        {SocketMessage::kData, a}, {SocketMessage::kData, b}, {SocketMessage::kDisconnect, ""},
        {SocketMessage::kData, c}, {SocketMessage::kData, a}};
    for (const auto& [kind, bytes] : expected) {
        ASSERT_TRUE(list.pop(m));
        EXPECT_EQ(m.kind, kind);
        EXPECT_EQ(std::string(m.bytes.begin(), m.bytes.end()), bytes);
    }
    EXPECT_FALSE(list.pop(m));
    EXPECT_TRUE(list.empty());
}

// Short frames are copied in by overlapping fixed-size moves, the rest by one copy: every length
// around those borders keeps its own bytes, side by side in one read.
TEST(SocketFrameList, FramesOfEveryShortLengthKeepTheirBytes) {
    SocketFrameList list;
    const std::atomic<bool> stop{false};
    std::vector<std::string> frames;
    for (int n = 1; n <= 40; ++n) {
        std::string frame;
        // Each length starts at a different letter from its neighbours: 1 gives "h", 2 gives "op".
        // Bytes that spill from one frame into the next therefore show up in the comparison.
        for (int i = 0; i < n; ++i) frame.push_back(static_cast<char>('a' + (n * 7 + i) % 26));
        ASSERT_TRUE(list.pushData(frame.data(), n, stop));
        frames.push_back(frame);
    }
    ASSERT_TRUE(list.flush(stop));
    SocketMessage m;
    for (const std::string& frame : frames) {
        ASSERT_TRUE(list.pop(m));
        EXPECT_EQ(std::string(m.bytes.begin(), m.bytes.end()), frame) << frame.size();
    }
    EXPECT_FALSE(list.pop(m));
}

TEST(SocketFrameList, ReceiverWaitsWhileTheListIsOverItsLimitAndStopReleasesIt) {
    SocketFrameList list(256);  // a few 8-byte frames with their bookkeeping
    std::atomic<bool> stop{false};
    std::atomic<int> pushed{0};
    std::thread receiver([&] {
        const char f[8] = {8, 0, 0, 0, 1, 0, 0, 0};
        for (int i = 0; i < 1000; ++i) {
            // Both calls return false once stop is set, and that is how this thread leaves a full
            // list.
            if (!list.pushData(f, 8, stop) || !list.flush(stop)) return;
            ++pushed;
        }
    });
    // Waits until the receiver has had time to fill the list, then a little longer, in which a
    // receiver that wasn't held back would run far past the limit.
    for (int i = 0; i < 500 && list.size() < 4; ++i) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(30ms);
    EXPECT_LE(list.size(), 5u);  // held back, not a thousand entries

    SocketMessage m;
    // Taking entries out makes room, so the receiver moves on. Twenty pops need more entries than
    // the list held at first, which proves that it woke up.
    for (int popped = 0, tries = 0; popped < 20 && tries < 2000; ++tries) {
        if (list.pop(m)) ++popped;
        else std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(pushed.load(), 20);
    EXPECT_LT(pushed.load(), 1000);

    // Has to come before join: with nobody popping any more, the receiver would otherwise wait on
    // the full list and join would not return.
    stop = true;
    receiver.join();  // a waiting receiver gives up at once when told to stop
    EXPECT_LT(pushed.load(), 1000);
}

}  // namespace
