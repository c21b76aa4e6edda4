// FrameCutter: stream cutting at every split point, refused prefixes and bounded buffering.
#include "Net/FrameCutter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<char>;

// Builds a frame whose little-endian prefix counts itself: 300 is written as 2C 01 00 00 and
// followed by 296 fill bytes. A length under 4 still gives four bytes, so that the prefix is
// whole.
Bytes frame(uint32_t length, char fill) {
    Bytes b(length < 4 ? 4 : length, fill);
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return b;
}

Bytes join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Collector {
    std::vector<Bytes> frames;
    FrameCutter::Sink sink() {
        // The bytes are copied out during the call. The sink points back at this collector, which
        // must stay alive while feeding.
        return [this](const char* f, int n) { frames.emplace_back(f, f + n); };
    }
};

TEST(FrameCutter, EverySplitPointGivesTheSameFrames) {
    const std::vector<Bytes> expected = {frame(8, 'a'), frame(13, 'b'), frame(5, 'c'), frame(300, 'd')};
    const Bytes stream = join(expected);
    // The stream is 8 + 13 + 5 + 300 = 326 bytes. Both cuts may fall on an end or on each other,
    // so empty pieces are fed too and must be accepted.
    for (size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
        for (size_t cut2 = cut1; cut2 <= stream.size(); cut2 += 7) {
            FrameCutter cutter;
            Collector c;
            ASSERT_TRUE(cutter.feed(stream.data(), cut1, c.sink()));
            ASSERT_TRUE(cutter.feed(stream.data() + cut1, cut2 - cut1, c.sink()));
            ASSERT_TRUE(cutter.feed(stream.data() + cut2, stream.size() - cut2, c.sink()));
            ASSERT_EQ(c.frames, expected) << "cuts at " << cut1 << " and " << cut2;
            // The last frame ends with the stream, so nothing may be left waiting.
            EXPECT_EQ(cutter.buffered(), 0u);
        }
    }
}

TEST(FrameCutter, RefusedPrefixesEndTheStreamAfterTheFramesBefore) {
    struct Row {
        const char* name;
        uint32_t prefix;
        bool refused;
    };
    const Row rows[] = {
        {"zero", 0, true},
        {"negative", 0xFFFFFFF0u, true},
        {"int_max", 0x7FFFFFFFu, true},
        {"above_max", 1025, true},
        {"at_max", 1024, false},
        {"one", 1, false},  // cut at one byte: a frame without a whole prefix
        {"seven", 7, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FrameCutter cutter(1024);
        Collector c;
        Bytes tail(4, 0);
        for (int i = 0; i < 4; ++i) tail[static_cast<size_t>(i)] = static_cast<char>((r.prefix >> (8 * i)) & 0xFF);
        // A refused prefix gets bytes behind it, which must not be taken as frames. An accepted
        // one is filled to exactly its length. Prefix 1 leaves three zero bytes after the cut, too
        // few for another prefix, so the stream is not refused.
        tail.resize(r.refused ? 64 : std::max<size_t>(r.prefix, 4), 'x');
        const Bytes stream = join({frame(9, 'a'), tail});
        // Byte by byte and in one piece must agree.
        for (bool oneByOne : {false, true}) {
            // The second pass uses the same cutter, so reset() has to lift a refusal as well.
            cutter.reset();
            c.frames.clear();
            bool ok = true;
            if (oneByOne) {
                // feed() stands left of the && so that it is still called for each byte after a
                // refusal.
                for (char byte : stream) ok = cutter.feed(&byte, 1, c.sink()) && ok;
            } else {
                ok = cutter.feed(stream.data(), stream.size(), c.sink());
            }
            EXPECT_EQ(!ok, r.refused);
            EXPECT_EQ(cutter.refused(), r.refused);
            ASSERT_GE(c.frames.size(), 1u);
            EXPECT_EQ(c.frames[0], frame(9, 'a'));
            if (r.refused) {
                EXPECT_EQ(c.frames.size(), 1u);
                // The length is reported signed: 0xFFFFFFF0 comes back as -16.
                EXPECT_EQ(cutter.refusedLength(), static_cast<int32_t>(r.prefix));
                EXPECT_EQ(cutter.buffered(), 0u);
                EXPECT_FALSE(cutter.feed(frame(8, 'z').data(), 8, c.sink()));  // nothing more is taken
            } else if (r.prefix >= 4) {
                EXPECT_EQ(c.frames.size(), 2u);
            }
        }
    }
}

TEST(FrameCutter, BuffersOnlyWhatArrived) {
    FrameCutter cutter;  // 16 MiB maximum
    Collector c;
    const Bytes head = frame(FrameCutter::kDefaultMaxFrameLength, 'q');
    // The prefix announces the largest allowed frame but 100 bytes arrive, and the buffer must
    // follow the arrivals, not the announcement.
    ASSERT_TRUE(cutter.feed(head.data(), 100, c.sink()));
    EXPECT_EQ(cutter.buffered(), 100u);
    EXPECT_TRUE(c.frames.empty());
}

}  // namespace
