// The frame codec and the loopback fake servers, driven by a plain socket client.
#include "support/fakes/FakeServer.h"
#include "support/fakes/FrameClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace engine::test {
namespace {

using namespace std::chrono_literals;

// A deadline, not an expectation: what is awaited comes at once unless the machine is loaded.
constexpr auto kPatience = std::chrono::milliseconds(30s);

// Gives the four bytes of a word, lowest first, as a vector: le32(5) is 05 00 00 00. Tests join
// such pieces into streams that Frame::encode would not produce, such as one with a wrong length.
std::vector<uint8_t> le32(uint32_t v) {
    std::vector<uint8_t> out;
    appendLe32(out, v);
    return out;
}

// --- codec -------------------------------------------------------------------------------------

TEST(FrameCodec, EncodesLengthIdAndBodyLittleEndian) {
    // The four bytes of the id all differ, so any wrong byte order shows. The length counts itself
    // and the id, which makes 8 the smallest valid value.
    const Frame frame{0x01020304, {0xAA, 0xBB}};
    const std::vector<uint8_t> expected = {
        10, 0, 0, 0,              // total length: 4 + 4 + 2
        0x04, 0x03, 0x02, 0x01,   // id
        0xAA, 0xBB};              // body
    EXPECT_EQ(frame.encode(), expected);
}

TEST(FrameCodec, BodyFieldsRoundTripAndRefuseTruncation) {
    // The values are picked for their edge cases: a negative number must keep its sign, and é
    // takes two bytes in UTF-8, so a length counted in characters would cut the text.
    const auto body = BodyWriter().u32(7).i32(-2).text("héllo").block(std::string("pb")).take();
    BodyReader reader(body);
    EXPECT_EQ(reader.u32(), 7u);
    EXPECT_EQ(reader.i32(), -2);
    EXPECT_EQ(reader.text(), "héllo");
    EXPECT_EQ(reader.block(), (std::vector<uint8_t>{'p', 'b'}));
    EXPECT_EQ(reader.remaining(), 0u);
    // Reading past the end gives an empty optional and marks the reader as failed, so a caller can
    // tell a missing field from a zero.
    EXPECT_FALSE(reader.u32());
    EXPECT_TRUE(reader.failed());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Chooses the read to try: block when true, text when false.
        bool block;
    };
    // Each body promises more than it holds or contradicts itself. Lengths near 2^32 are there
    // because a 32-bit sum can wrap: 0xFFFFFFFF + 4 becomes 3, which would look small enough. A
    // block states its length twice, and the two words must agree.
    const Case cases[] = {
        {"text longer than the body", BodyWriter().u32(5).raw({'a', 'b'}).take(), false},
        {"text length near 2^32", BodyWriter().u32(0xFFFFFFFF).take(), false},
        {"block lengths disagree", BodyWriter().u32(2).u32(3).raw({1, 2, 3}).take(), true},
        {"block without its second length", BodyWriter().u32(0).take(), true},
        {"block length near 2^32", BodyWriter().u32(0xFFFFFFFF).u32(0xFFFFFFFF).take(), true},
    };
    for (const auto& c : cases) {
        BodyReader r(c.bytes);
        const bool got = c.block ? r.block().has_value() : r.text().has_value();
        EXPECT_FALSE(got) << c.what;
        EXPECT_TRUE(r.failed()) << c.what;
        // A failed read does not move the position, not even past the length words it had looked
        // at.
        EXPECT_EQ(r.remaining(), c.bytes.size()) << c.what << ": nothing consumed";
    }
}

TEST(FrameSplitter, CutsFramesAcrossAndWithinReads) {
    // The first frame has 11 bytes and the second 8, so the stream has 19 and the loop makes 20
    // rounds. The first and last round also cover a read of zero bytes.
    const auto a = Frame{1, {9, 9, 9}}.encode();
    const auto b = Frame{2, {}}.encode();
    std::vector<uint8_t> stream = a;
    stream.insert(stream.end(), b.begin(), b.end());

    // Every split point of the two-frame stream gives the same two frames.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameSplitter splitter;
        // Both calls share this vector: feed appends to it, so a frame completed by the second
        // read joins those from the first.
        std::vector<Frame> frames;
        ASSERT_EQ(splitter.feed(stream.data(), cut, frames), FrameSplitter::Status::Ok);
        ASSERT_EQ(splitter.feed(stream.data() + cut, stream.size() - cut, frames), FrameSplitter::Status::Ok);
        ASSERT_EQ(frames.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(frames[0].id, 1u);
        EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{9, 9, 9}));
        EXPECT_EQ(frames[1].id, 2u);
        EXPECT_TRUE(frames[1].body.empty());
        EXPECT_EQ(splitter.buffered(), 0u);
    }
}

TEST(FrameSplitter, RefusesLengthsOutsideHeaderAndMaximum) {
    // Both ends of the allowed range are tested with their neighbours: 7 is below the 8 bytes of
    // length and id, 8 is a frame without a body, and the maximum itself still passes.
    const struct {
        uint32_t length;
        bool ok;
    } cases[] = {{0, false}, {7, false}, {8, true}, {Frame::kMaxLength, true}, {Frame::kMaxLength + 1, false},
                 {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        FrameSplitter splitter;
        std::vector<Frame> frames;
        auto bytes = le32(c.length);
        const auto id = le32(5);
        bytes.insert(bytes.end(), id.begin(), id.end());
        // Only 8 bytes are fed whatever the length says. For the maximum, Ok therefore means that
        // the splitter accepts the length and waits for the rest.
        const auto status = splitter.feed(bytes.data(), bytes.size(), frames);
        EXPECT_EQ(status == FrameSplitter::Status::Ok, c.ok) << c.length;
        if (!c.ok) {
            EXPECT_EQ(splitter.badLength(), c.length);
            // Once failed the stream stays refused, even for a valid frame.
            const auto good = Frame{1, {}}.encode();
            EXPECT_EQ(splitter.feed(good.data(), good.size(), frames), FrameSplitter::Status::ProtocolError);
            EXPECT_TRUE(frames.empty());
        }
    }
}

TEST(FakeServerIds, ReplyIdFollowsGameConvention) {
    // Most replies are the request plus 65280: 65281 gives 130561. The other rows pin the
    // exceptions: 326660 gets 391939, the same reply as 326659; 326701 is one of those that add
    // 65278; and 326918 is answered with its own id.
    const struct {
        uint32_t request, reply;
    } cases[] = {
        {65281, 130561},   {326401, 391681}, {326659, 391939}, {326660, 391939}, {326696, 391975},
        {326697, 391977},  {326700, 391980}, {326701, 391979}, {326703, 391981}, {326713, 391991},
        {326714, 391994},  {326918, 326918}, {783361, 848641},
    };
    for (const auto& c : cases) EXPECT_EQ(FakeServer::replyIdFor(c.request), c.reply) << c.request;
}

// --- servers -----------------------------------------------------------------------------------

struct KindCase {
    Kind kind;
    // True if an ordinary reply of this kind starts with an extra zero word before its payload.
    bool lead;
};

// Runs the same exchange once for each server kind, as the leading word is the one difference
// expected between them.
class FakeServerKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FakeServerKinds, ScriptedReplyCarriesTheKindsLeadingWord) {
    FakeServer server(GetParam().kind);
    // The handler answers with the received number plus one, so 41 must come back as 42. That
    // shows the request body was read and the reply was not just a fixed one.
    server.on(100, [&](const Frame& f, FakeServer::Conn& c) {
        BodyReader r(f.body);
        server.reply(c, FakeServer::replyIdFor(f.id), BodyWriter().u32(r.u32().value_or(0) + 1).take());
    });
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send(100, BodyWriter().u32(41).take());
    const auto frames = client.readFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 100u + 65280u);
    BodyReader r(frames[0].body);
    // The zero word has to be taken off first, or the next read would return it in place of 42.
    // The final check on remaining also catches a leading word on a kind that should have none.
    if (GetParam().lead) {
        EXPECT_EQ(r.u32(), 0u);
    }
    EXPECT_EQ(r.u32(), 42u);
    EXPECT_EQ(r.remaining(), 0u);

    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 100u);
    EXPECT_EQ(got[0].connection, 0u);
    EXPECT_EQ(got[0].body, BodyWriter().u32(41).take());
}

INSTANTIATE_TEST_SUITE_P(All, FakeServerKinds,
                         ::testing::Values(KindCase{Kind::Login, false}, KindCase{Kind::Game, true},
                                           KindCase{Kind::Chat, false}));

TEST(FakeServer, ChatReplyWithLeadAddsTheWord) {
    FakeServer server(Kind::Chat);
    // An ordinary chat reply has no leading word, so this call adds it for the single reply.
    server.on(783620, [&](const Frame&, FakeServer::Conn& c) { server.replyWithLead(c, 848900, le32(3)); });
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send(783620);
    const auto frames = client.readFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    std::vector<uint8_t> expected = le32(0);
    expected.push_back(3), expected.push_back(0), expected.push_back(0), expected.push_back(0);
    EXPECT_EQ(frames[0].body, expected);
}

TEST(FakeServer, GameHeartbeatIsAnsweredUnlessTurnedOff) {
    FakeServer server(Kind::Game);
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send(FakeServer::kHeartbeatRequest);
    auto frames = client.readFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, FakeServer::kHeartbeatReply);
    EXPECT_EQ(frames[0].body, le32(0));

    server.autoHeartbeat(false);
    client.send(FakeServer::kHeartbeatRequest);
    // The count of 2 includes the heartbeat that was answered earlier. Once the second has
    // arrived, the silence checked next cannot come from a request still on its way.
    ASSERT_TRUE(server.waitFor(FakeServer::kHeartbeatRequest, 2s, 2));
    EXPECT_TRUE(client.readFrames(1, 150ms).empty());
}

TEST(FakeServer, ReassemblesSplitWritesAndTwoFramesInOneWrite) {
    FakeServer server(Kind::Login);
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.writeInPieces(Frame{65281, BodyWriter().text("split").take()}.encode(), 3);
    // The higher id is sent first, so the checks below prove that frames are kept in order of
    // arrival and not by id.
    auto two = Frame{65283, {1}}.encode();
    const auto second = Frame{65282, {2}}.encode();
    two.insert(two.end(), second.begin(), second.end());
    client.write(two);

    // Waiting for the last frame is enough: one connection delivers its bytes in order, so the two
    // before it have been received as well.
    ASSERT_TRUE(server.waitFor(65282, kPatience));
    const auto got = server.received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, 65281u);
    EXPECT_EQ(BodyReader(got[0].body).text(), "split");
    EXPECT_EQ(got[1].id, 65283u);
    EXPECT_EQ(got[2].id, 65282u);
    EXPECT_EQ(got[2].order, 2u);
    EXPECT_TRUE(server.protocolErrors().empty());
}

TEST(FakeServer, BadLengthFromClientClosesThatConnectionOnly) {
    for (const uint32_t bad : {0u, 7u, Frame::kMaxLength + 1}) {
        FakeServer server(Kind::Game);
        FrameClient good, evil;
        ASSERT_TRUE(good.connect(server.port()));
        // Waiting after each connect fixes the numbering: the good client is connection 0 and the
        // other 1. The checks below rely on those numbers.
        ASSERT_TRUE(server.waitForConnections(1, kPatience));
        ASSERT_TRUE(evil.connect(server.port()));
        ASSERT_TRUE(server.waitForConnections(2, kPatience));
        auto bytes = le32(bad);
        const auto id = le32(1);
        bytes.insert(bytes.end(), id.begin(), id.end());
        evil.write(bytes);
        EXPECT_TRUE(evil.waitClosed()) << bad;
        const auto errors = server.protocolErrors();
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_EQ(errors[0].connection, 1u);
        EXPECT_EQ(errors[0].length, bad);
        EXPECT_FALSE(server.connection(1).isOpen());

        good.send(FakeServer::kHeartbeatRequest);
        EXPECT_EQ(good.readFrames(1).size(), 1u) << "the other connection still answers";
        // The refused header is recorded as a protocol error, not as a received frame.
        EXPECT_TRUE(server.received(1).empty());
    }
}

TEST(FakeServer, MalformedModesSendWhatTheyName) {
    FakeServer server(Kind::Game);
    // Opens a new connection for each mode, because a malformed stream cannot be used again. The
    // count before connecting is the index of the new connection, as closed ones stay in the list.
    const auto rawOf = [&](FakeServer::Malformed what) {
        const size_t index = server.connections();
        FrameClient client;
        EXPECT_TRUE(client.connect(server.port()));
        EXPECT_TRUE(server.waitForConnections(index + 1, kPatience));
        server.sendMalformed(server.connection(index), what, 391681);
        const bool closes = what == FakeServer::Malformed::TruncatedThenClose;
        // Each mode's bytes are awaited in full (the two frames are 16 bytes each); a cut frame by the close.
        const size_t enough = closes ? SIZE_MAX : what == FakeServer::Malformed::TwoFramesInOneWrite ? 32 : 4;
        auto bytes = client.readRaw(kPatience, enough);
        // For modes that do not close the connection the second value is simply true; it carries
        // meaning only for the truncated frame.
        return std::make_pair(bytes, closes ? client.waitClosed(10ms) : true);
    };

    auto [zero, z] = rawOf(FakeServer::Malformed::LengthZero);
    ASSERT_GE(zero.size(), 4u);
    EXPECT_EQ(readLe32(zero.data()), 0u);
    auto [seven, s] = rawOf(FakeServer::Malformed::LengthSeven);
    ASSERT_GE(seven.size(), 4u);
    EXPECT_EQ(readLe32(seven.data()), 7u);
    auto [huge, h] = rawOf(FakeServer::Malformed::LengthAboveMax);
    ASSERT_GE(huge.size(), 4u);
    EXPECT_EQ(readLe32(huge.data()), Frame::kMaxLength + 1);

    auto [cut, closed] = rawOf(FakeServer::Malformed::TruncatedThenClose);
    EXPECT_TRUE(closed);
    ASSERT_GE(cut.size(), 4u);
    EXPECT_LT(cut.size(), readLe32(cut.data())) << "fewer bytes than the prefix promises";

    auto [two, t] = rawOf(FakeServer::Malformed::TwoFramesInOneWrite);
    FrameSplitter splitter;
    std::vector<Frame> frames;
    // Both frames must come out of a single feed. Their bodies hold the leading zero and then 1 or
    // 2, so 8 bytes of header and 8 of body give the 16 bytes counted on above.
    splitter.feed(two.data(), two.size(), frames);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, (BodyWriter().u32(0).u32(1).take()));
    EXPECT_EQ(frames[1].body, (BodyWriter().u32(0).u32(2).take()));
}

TEST(FakeServer, SendRawSplitsAFrameAcrossWrites) {
    FakeServer server(Kind::Login);
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, kPatience));
    server.sendRaw(server.connection(0), Frame{130561, BodyWriter().text("pieces").take()}.encode(), 2);
    const auto frames = client.readFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(BodyReader(frames[0].body).text(), "pieces");
}

TEST(FakeServer, HeldRepliesWaitForReleaseInOrder) {
    FakeServer server(Kind::Login);
    server.on(1, [&](const Frame&, FakeServer::Conn& c) { server.reply(c, 11); });
    server.on(2, [&](const Frame&, FakeServer::Conn& c) { server.reply(c, 12); });
    // Switched on before the client sends anything, so that no reply can slip out first.
    server.holdReplies(true);
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send(1);
    client.send(2);
    // With both requests known to have arrived, the silence that follows is due to the hold and
    // not to a slow client.
    ASSERT_TRUE(server.waitFor(2, kPatience));
    EXPECT_TRUE(client.readFrames(1, 100ms).empty());
    server.releaseReplies();
    const auto frames = client.readFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, 11u);
    EXPECT_EQ(frames[1].id, 12u);
}

TEST(FakeServer, StallStopsReadingUntilLifted) {
    FakeServer server(Kind::Game);
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, kPatience));
    // The connection is accepted before the stall begins, so only reading is stopped. The
    // heartbeat waits in the socket buffer and is read after the stall is lifted, without being
    // sent again.
    server.stall(true);
    client.send(FakeServer::kHeartbeatRequest);
    EXPECT_FALSE(server.waitFor(FakeServer::kHeartbeatRequest, 150ms));
    EXPECT_TRUE(client.readFrames(1, 50ms).empty());
    server.stall(false);
    EXPECT_TRUE(server.waitFor(FakeServer::kHeartbeatRequest, kPatience));
    EXPECT_EQ(client.readFrames(1).size(), 1u);
}

TEST(FakeServer, ReplyAfterWaitsItsDelay) {
    FakeServer server(Kind::Login);
    server.on(1, [&](const Frame&, FakeServer::Conn& c) { server.replyAfter(120, c, 65281); });
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    // Taken before the request is sent, so the measured time includes the whole delay. There is no
    // upper bound, since a loaded machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    client.send(1);
    const auto frames = client.readFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 120ms);
}

TEST(FakeServer, RefuseFailsConnectsUntilListeningAgain) {
    FakeServer server(Kind::Login);
    server.refuse(true);
    FrameClient refused;
    EXPECT_FALSE(refused.connect(server.port()));
    // The port stays taken while refused, so no other server can be given it meanwhile.
    const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(server.port());
    EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // errno is checked before the socket is closed, as close may change it. The exact value
    // matters: a bind that failed for some other reason would not show that the port is taken.
    EXPECT_EQ(errno, EADDRINUSE);
    ::close(other);
    server.refuse(false);
    FrameClient accepted;
    EXPECT_TRUE(accepted.connect(server.port()));
    EXPECT_TRUE(server.waitForConnections(1, kPatience));
}

TEST(FakeServer, SilentConnectionsAreAcceptedButNeverRead) {
    FakeServer server(Kind::Game);
    // Set before the client connects, unlike a stall, which stops reading on connections already
    // open. The connect succeeds and is counted, but the heartbeat is neither recorded nor
    // answered.
    server.acceptSilently(true);
    FrameClient client;
    ASSERT_TRUE(client.connect(server.port()));
    ASSERT_TRUE(server.waitForConnections(1, kPatience));
    client.send(FakeServer::kHeartbeatRequest);
    EXPECT_FALSE(server.waitFor(FakeServer::kHeartbeatRequest, 150ms));
    EXPECT_TRUE(client.readFrames(1, 50ms).empty());
}

TEST(FakeServer, CloseAndCloseAllEndConnections) {
    FakeServer server(Kind::Chat);
    FrameClient a, b;
    ASSERT_TRUE(a.connect(server.port()));
    // Waiting between the connects makes the first client connection 0 and the second 1, so that
    // closing 0 must end the first and leave the second open.
    ASSERT_TRUE(server.waitForConnections(1, kPatience));
    ASSERT_TRUE(b.connect(server.port()));
    ASSERT_TRUE(server.waitForConnections(2, kPatience));
    server.close(server.connection(0));
    EXPECT_TRUE(a.waitClosed());
    EXPECT_TRUE(server.connection(1).isOpen());
    server.closeAll();
    EXPECT_TRUE(b.waitClosed());
    // Writing to a closed connection is harmless.
    server.push(server.connection(1), 848899);
    // Closed connections still count, which keeps the indices of the others stable.
    EXPECT_EQ(server.connections(), 2u);
}

TEST(FakeServer, WaitForGivesUpAtItsBound) {
    FakeServer server(Kind::Login);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(server.waitFor(65281, 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms) << "it waited its bound before giving up";
}

}  // namespace
}  // namespace engine::test
