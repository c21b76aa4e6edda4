// Frame layout, building and the checked readers of CMessage, byte by byte.
#include "Net/CMessage.h"

#include "login_server.pb.h"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian byte builder for hand-written frames.
struct Raw {
    // The body only, without prefix or id. Being the sole member, it lets tests write Raw{body} to
    // wrap bytes they already have.
    Bytes b;
    // Shifts give the same byte order on every host: 326402 is 0x0004FB02 and becomes 02 FB 04 00.
    // Returning the builder allows chained calls.
    Raw& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Adds no count. Tests write counts themselves with u32, which is how they can make them
    // disagree with the text.
    Raw& text(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Prepends the length prefix counting itself.
    Bytes frame(uint32_t id) const {
        Raw r;
        // The 8 covers the prefix and the id, four bytes each, so a body of 4 bytes gets the
        // prefix 12.
        r.u32(static_cast<uint32_t>(b.size() + 8)).u32(id);
        r.b.insert(r.b.end(), b.begin(), b.end());
        return r.b;
    }
};

// Takes the bytes up to the cursor and not up to the prefix, so fields added after FormatMsg show
// up too.
Bytes sent(const CMessage& m) {
    const auto* p = reinterpret_cast<const uint8_t*>(m.getData());
    return Bytes(p, p + m.getCursor());
}

CMessage received(const Bytes& frame) {
    CMessage m;
    // SetMsg has to keep its own copy: callers pass temporary frames that are gone before the
    // returned message is read.
    m.SetMsg(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
    return m;
}

TEST(CMessageBuild, IdOnlyFrameIsEightBytes) {
    CMessage m(326402);
    // Room for prefix and id is set aside from the start, so the first field lands at offset 8
    // even before FormatMsg.
    EXPECT_EQ(m.getCursor(), 8);
    m.FormatMsg();
    EXPECT_EQ(sent(m), (Bytes{0x08, 0x00, 0x00, 0x00, /* id 326402 */ 0x02, 0xFB, 0x04, 0x00}));
}

TEST(CMessageBuild, FieldsAndBlocksInOrder) {
    CMessage m(5);
    m.Add(-2);
    m.AddEx(nullptr, 5);  // appends nothing at all
    m.AddEx("ab", 0);     // just the count 0
    m.AddEx("xyz", 3);
    m.AddEx("q", -1);     // refused
    m.FormatMsg();
    // The total of 23 is 8 for the header, 4 for -2, 4 for the zero count and 4 + 3 for the last
    // block. The null and the negative block add nothing, not even a count.
    EXPECT_EQ(sent(m), (Bytes{23, 0, 0, 0, /* id */ 5, 0, 0, 0, /* -2 */ 0xFE, 0xFF, 0xFF, 0xFF,
                              /* empty block */ 0, 0, 0, 0, /* block */ 3, 0, 0, 0, 'x', 'y', 'z'}));
}

TEST(CMessageBuild, FormatTwiceWritesLengthOnce) {
    CMessage m(7);
    m.Add(1);
    m.FormatMsg();
    m.Add(2);  // sent, but not counted by the prefix
    m.FormatMsg();
    EXPECT_TRUE(m.isFormatted());
    // The prefix stays at 12, the size at the first FormatMsg, although 16 bytes are sent.
    EXPECT_EQ(sent(m), (Bytes{12, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(CMessageBuild, SixtyThousandByteTextGrowsTheBuffer) {
    const std::string text(60000, 'T');
    CMessage m(326913);
    m.Add(42);
    m.AddEx(text.data(), static_cast<int>(text.size()));
    m.Add(43);
    m.FormatMsg();
    const Bytes bytes = sent(m);
    // Header, first int, the block's own count, the text and the last int.
    ASSERT_EQ(bytes.size(), 8u + 4 + 4 + 60000 + 4);

    CMessage back = received(bytes);
    EXPECT_EQ(back.getSize(), static_cast<int>(bytes.size()));
    EXPECT_EQ(back.getMsgId(), 326913);
    EXPECT_EQ(back.GetLong(), 42);
    std::string got;
    // Reads the count that AddEx wrote in front of the text, so no separate length field is needed
    // here.
    ASSERT_TRUE(back.GetStr(got));
    EXPECT_EQ(got, text);
    EXPECT_EQ(back.GetLong(), 43);
}

TEST(CMessageBuild, FramesBuiltOneAfterAnotherCarryNoBytesOfTheLast) {
    // A dropped frame's block is reused by the next large one: none of its bytes may show.
    const std::string old(3000, 'A');
    const std::string body(1500, 'B');
    // Built by hand, independently of CMessage, so stray bytes anywhere in the frame make the
    // comparison fail.
    const Bytes expected = Raw().u32(7).u32(static_cast<uint32_t>(body.size())).text(body).frame(9);
    // Later rounds also run after the buffers of the earlier ones have been given back.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            // Destroyed at the end of this block, which frees a buffer full of 'A' just before the
            // next message asks for one.
            CMessage dropped(1);
            dropped.AddEx(old.data(), static_cast<int>(old.size()));
        }
        CMessage m(9);
        m.Add(7);
        m.AddEx(body.data(), static_cast<int>(body.size()));
        m.FormatMsg();
        EXPECT_EQ(sent(m), expected);
        {
            CMessage dropped(1);
            dropped.AddEx(old.data(), static_cast<int>(old.size()));
        }
        // A copy under construction never held its header: it stays zero, not the old bytes.
        CMessage building(9);
        // The source has not been formatted yet, so its id 9 does not reach the copy.
        CMessage copy(building);
        copy.AddEx(body.data(), static_cast<int>(body.size()));
        copy.FormatMsg();
        const Bytes got = sent(copy);
        // Checked with ASSERT because the slices below, the id at 4 to 8 and the text from 12,
        // need the full length.
        ASSERT_EQ(got.size(), 8 + 4 + body.size());
        EXPECT_EQ(Bytes(got.begin() + 4, got.begin() + 8), (Bytes{0, 0, 0, 0}));
        EXPECT_EQ(std::string(got.begin() + 12, got.end()), body);
        // A received frame copied into a reused block reads back whole.
        CMessage back = received(expected);
        EXPECT_EQ(back.GetLong(), 7);
        std::string text;
        ASSERT_TRUE(back.GetStr(text));
        EXPECT_EQ(text, body);
    }
}

TEST(CMessageBuild, FieldByFieldGrowthKeepsEveryByteAndAnExactPrefix) {
    // Small fields and blocks across every doubling of a buffer that starts small.
    const std::string block(300, 'B');
    CMessage m(9);
    for (int i = 0; i < 1500; ++i) {
        // True for 50, 150 and so on up to 1450, which makes 15 blocks among the 1500 ints.
        if (i % 100 == 50) m.AddEx(block.data(), static_cast<int>(block.size()));
        m.Add(i);
    }
    m.FormatMsg();
    const Bytes bytes = sent(m);
    // That is 8 + 6000 + 15 * 304 = 10568 bytes.
    ASSERT_EQ(bytes.size(), 8u + 1500 * 4 + 15 * (4 + block.size()));

    CMessage back = received(bytes);
    EXPECT_EQ(back.getSize(), static_cast<int>(bytes.size()));
    for (int i = 0; i < 1500; ++i) {
        if (i % 100 == 50) {
            std::vector<char> out(block.size());
            // GetEx is told the size it expects and steps over the stored count by itself, so the
            // next GetLong is again an int written by the loop.
            ASSERT_NE(back.GetEx(out.data(), static_cast<int>(out.size())), nullptr) << i;
            EXPECT_EQ(std::string(out.begin(), out.end()), block);
        }
        // ASSERT stops at the first wrong value; once the reader is out of step, the later ones
        // would fail as well.
        ASSERT_EQ(back.GetLong(), i);
    }
    // Reading exactly to the last byte does not count as reading past the end.
    EXPECT_FALSE(back.hasReadPastEnd());
}

TEST(CMessageRead, ReadPastTheEndGivesZeroAndKeepsCursor) {
    CMessage m = received(Raw().u32(99).frame(391682));
    EXPECT_EQ(m.getMsgId(), 391682);
    EXPECT_EQ(m.getCursor(), 8);
    EXPECT_EQ(m.GetLong(), 99);
    // The frame has 12 bytes and the cursor already stands at 12. The failed read returns 0 and
    // must not move it.
    EXPECT_EQ(m.GetLong(), 0);
    EXPECT_EQ(m.getCursor(), 12);
}

TEST(CMessageRead, EmptyTextAndOversizeBlockLeaveCursorAfterInnerCount) {
    char buf[16] = "untouched";
    CMessage zero = received(Raw().u32(0).u32(0).frame(1));
    EXPECT_EQ(zero.GetLong(), 0);
    EXPECT_EQ(zero.GetStr(buf), nullptr);
    // Both counts were read, 8 + 4 + 4, and an empty text has no bytes to step over. It comes back
    // as null and not as an empty string.
    EXPECT_EQ(zero.getCursor(), 16);

    CMessage big = received(Raw().u32(10).u32(10).text("abc").frame(1));
    EXPECT_EQ(big.GetLong(), 10);
    // The count agrees with the 10 asked for, but only three bytes follow. Nothing is copied, not
    // even those three.
    EXPECT_EQ(big.GetEx(buf, 10), nullptr);
    EXPECT_STREQ(buf, "untouched");
    EXPECT_EQ(big.getCursor(), 16);
}

TEST(CMessageRead, ArrayFormCutsToTheArray) {
    CMessage m = received(Raw().u32(9).u32(9).text("123456789").u32(4).frame(1));
    // The first 9 is the outer length; the second is the inner count that GetStr reads itself.
    m.GetLong();
    char small[4];
    ASSERT_NE(m.GetStr(small), nullptr);
    // Four chars hold three letters and the terminator. The reader still steps over all nine
    // letters, or the 4 that follows would be misread.
    EXPECT_STREQ(small, "123");
    EXPECT_EQ(m.GetLong(), 4);
}

TEST(CMessageRead, CopyKeepsReadPosition) {
    CMessage m = received(Raw().u32(1).u32(2).frame(9));
    m.GetLong();
    CMessage copy(m);
    EXPECT_EQ(copy.getMsgId(), 9);
    // Both messages stand after the first int, and each then moves its own cursor: reading the
    // copy leaves the original where it was.
    EXPECT_EQ(copy.GetLong(), 2);
    EXPECT_EQ(m.GetLong(), 2);

    CMessage building(9);
    CMessage copyOfBuilding(building);  // size 0: no bytes copied, nothing readable
    EXPECT_EQ(copyOfBuilding.GetLong(), 0);
    copyOfBuilding.Add(5);
    copyOfBuilding.FormatMsg();
    // Fields added to such a copy still start at offset 8, so the prefix is 12 as usual while the
    // id reads 0.
    EXPECT_EQ(sent(copyOfBuilding), (Bytes{12, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));
}

TEST(CMessageRead, ShortOrLyingPrefixesStayInsideTheFrame) {
    // A prefix of 5 is a frame without a complete id.
    CMessage shortFrame = received(Bytes{5, 0, 0, 0, 0x11});
    EXPECT_EQ(shortFrame.getMsgId(), 0);
    EXPECT_EQ(shortFrame.GetLong(), 0);
    // A prefix claiming more than was handed over is held to the bytes present.
    CMessage lying = received(Bytes{0xFF, 0xFF, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0});
    // The prefix claims 65535 bytes and 12 were passed in, so the body holds one int and the
    // second read finds nothing.
    EXPECT_EQ(lying.getSize(), 12);
    EXPECT_EQ(lying.getMsgId(), 3);
    EXPECT_EQ(lying.GetLong(), 7);
    EXPECT_EQ(lying.GetLong(), 0);
    // Nothing handed over: nothing happens.
    CMessage none;
    none.SetMsg("x", 0);
    EXPECT_EQ(none.getSize(), 0);
    EXPECT_EQ(none.GetLong(), 0);
}

TEST(CMessageRead, AFrameReadWhereItLiesReadsAsACopiedOne) {
    const Bytes frames[] = {
        Raw().u32(1).u32(0xFFFFFFFF).u32(3).frame(9),
        Raw().u32(2).u32(2).text("hi").u32(6).frame(391700),
        Bytes{5, 0, 0, 0, 0x11},
        Bytes{0xFF, 0xFF, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0},
        Bytes{12, 0, 0, 0},
    };
    for (const Bytes& frame : frames) {
        SCOPED_TRACE(frame.size());
        // Kept to prove at the end of the round that writing to the viewed message left the source
        // bytes alone.
        const Bytes before = frame;
        const auto* bytes = reinterpret_cast<const char*>(frame.data());
        CMessage copied;
        copied.SetMsg(bytes, static_cast<int>(frame.size()));
        CMessage viewed;
        viewed.ViewMsg(bytes, static_cast<int>(frame.size()));
        // Same address as the source: viewing makes no copy, so the frame must outlive the view
        // until something is written.
        EXPECT_EQ(viewed.getData(), bytes);
        EXPECT_EQ(viewed.getMsgId(), copied.getMsgId());
        EXPECT_EQ(viewed.getSize(), copied.getSize());
        EXPECT_EQ(viewed.getCursor(), copied.getCursor());
        // No body here holds four whole ints, so each frame also exercises the read past its end.
        // The largest has 14 bytes, enough for three.
        for (int field = 0; field < 4; ++field) EXPECT_EQ(viewed.GetLong(), copied.GetLong()) << field;
        EXPECT_EQ(viewed.hasReadPastEnd(), copied.hasReadPastEnd());

        // Writing moves the frame to storage of its own first, keeping its bytes; the source stays untouched.
        viewed.rewindToBody();
        copied.rewindToBody();
        viewed.Add(77);
        copied.Add(77);
        viewed.FormatMsg();
        copied.FormatMsg();
        EXPECT_NE(viewed.getData(), bytes);
        EXPECT_EQ(sent(viewed), sent(copied));
        EXPECT_EQ(frame, before);
    }

    // A copy of a viewed message keeps its bytes after the frame is gone.
    Bytes frame = Raw().u32(41).frame(5);
    CMessage viewed;
    viewed.ViewMsg(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
    CMessage copy(viewed);
    // Zeroed after the copy was made. A copy that still pointed into the frame would read 0 for
    // the id and the field.
    std::fill(frame.begin(), frame.end(), 0);
    EXPECT_EQ(copy.getMsgId(), 5);
    EXPECT_EQ(copy.GetLong(), 41);

    CMessage none;
    none.ViewMsg("x", 0);
    // With length 0 the pointer is not taken over either.
    EXPECT_EQ(none.getData(), nullptr);
    EXPECT_EQ(none.GetLong(), 0);
}

// Hostile counts from a server: every field after a bad count reads as absent, and nothing
// is copied or allocated from the count.
struct HostileCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    // The bytes after the header: an outer count, an inner count, the text and often one more int.
    Bytes body;
    int capacity;          // GetStr buffer size
    // Only a pointer is stored, so the characters must live as long as the cases do.
    const char* expected;  // text read, null for absent
    int after;             // the int field that follows, 0 when it reads as absent
};

class CMessageHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(CMessageHostile, TextFieldThenInt) {
    const HostileCase& c = GetParam();
    CMessage m = received(Raw{c.body}.frame(391700));
    // Takes the outer count off the frame so that GetStr starts at the inner one.
    const int outer = m.GetLong();
    (void)outer;  // callers no longer size anything from it
    // The '#' filling holds no zero byte, so a terminator that GetStr failed to write would show.
    // Capacity 0 gives an empty buffer.
    std::vector<char> buf(static_cast<size_t>(c.capacity), '#');
    const char* got = m.GetStr(buf.data(), c.capacity);
    if (c.expected == nullptr) {
        EXPECT_EQ(got, nullptr);
    } else {
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, c.expected);
    }
    // Shows where the reader stopped: a text that was cut must still be stepped over in full, and
    // after a bad count the field must read as 0.
    EXPECT_EQ(m.GetLong(), c.after);
}

const std::string kLong5000(5000, 'L');
// What fits into 128 chars beside the terminator. A named constant, because the case keeps only
// its c_str().
const std::string kCut127(127, 'L');

// In inner_past_frame the count 50 meets 7 remaining bytes, so the 9 is not read either. In
// utf8_cut_at_boundary the text has characters of 1, 2 and 3 bytes; capacity 5 leaves 4 for text,
// and the third character is dropped whole because it would end at 6.
INSTANTIATE_TEST_SUITE_P(
    Counts, CMessageHostile,
    ::testing::Values(
        HostileCase{"outer_minus_one", Raw().u32(0xFFFFFFFF).u32(0xFFFFFFFF).text("abcd").b, 16, nullptr, 0},
        HostileCase{"outer_huge", Raw().u32(0x7FFFFFFF).u32(0x7FFFFFFF).text("abcd").b, 16, nullptr, 0},
        HostileCase{"inner_past_frame", Raw().u32(3).u32(50).text("abc").u32(9).b, 16, nullptr, 0},
        HostileCase{"inner_larger_than_buffer", Raw().u32(10).u32(10).text("0123456789").u32(77).b, 4, "012", 77},
        HostileCase{"text_5000_into_128", Raw().u32(5000).u32(5000).text(kLong5000).u32(88).b, 128,
                    kCut127.c_str(), 88},
        HostileCase{"utf8_cut_at_boundary", Raw().u32(6).u32(6).text("a\xC3\xA9\xE2\x82\xAC").u32(5).b, 5, "a\xC3\xA9",
                    5},
        HostileCase{"empty_text_keeps_alignment", Raw().u32(0).u32(0).u32(6).b, 16, nullptr, 6},
        HostileCase{"no_room_still_advances", Raw().u32(2).u32(2).text("hi").u32(6).b, 0, nullptr, 6},
        HostileCase{"well_formed", Raw().u32(2).u32(2).text("hi").u32(6).b, 16, "hi", 6}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CMessageHostileBlock, BlockCountsAreCheckedBeforeCopying) {
    struct Row {
        const char* name;
        Bytes body;
        // Chosen by the caller, apart from the count of 4 stored in most of the bodies.
        int n;  // the count the caller passes
        bool ok;
    };
    const Row rows[] = {
        {"negative", Raw().u32(4).text("abcd").b, -1, false},
        {"huge", Raw().u32(4).text("abcd").b, 0x7FFFFFFF, false},
        {"one_past", Raw().u32(4).text("abcd").b, 5, false},
        {"exact", Raw().u32(4).text("abcd").b, 4, true},
        {"missing_inner_count", Raw().text("ab").b, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CMessage m = received(Raw{r.body}.frame(1));
        // Starts as zeros, so a refused block that had copied even its first byte would be
        // noticed.
        char out[8] = {};
        void* got = m.GetEx(out, r.n);
        EXPECT_EQ(got != nullptr, r.ok);
        if (r.ok) EXPECT_EQ(std::string(out, 4), "abcd");
        else EXPECT_EQ(out[0], 0);
    }
}

TEST(CMessageProto, BodyParsesFromItsSlice) {
    google::protobuf::StringValue v;
    v.set_value("hello");
    const std::string wire = v.SerializeAsString();
    const int n = static_cast<int>(wire.size());

    CMessage out(391686);
    out.Add(0);
    // The outer length; AddEx then writes the same number again as the inner count, and GetProto
    // expects the two to agree.
    out.Add(n);
    out.AddEx(wire.data(), n);
    out.Add(31);
    out.FormatMsg();

    CMessage in = received(sent(out));
    EXPECT_EQ(in.GetLong(), 0);
    google::protobuf::StringValue back;
    ASSERT_TRUE(in.GetProto(back));
    EXPECT_EQ(back.value(), "hello");
    // Parsing consumed both counts and the body, so the next field is read in step.
    EXPECT_EQ(in.GetLong(), 31);
}

TEST(CMessageProto, PartialBodiesKeepWhatCameBeforeTheFault) {
    // Field 1 (required in the login reply) absent: still accepted.
    LOGIN::UserLoginReturn reply;
    CMessage noRequired = received(Raw().u32(0).u32(0).frame(1));
    // Two equal counts of 0 are a valid empty body, and the missing required field does not make
    // the call fail.
    EXPECT_TRUE(noRequired.GetProto(reply));
    EXPECT_FALSE(reply.has_returnstaus());
    // A good field, then a bad tag: the good field stays.
    google::protobuf::StringValue v;
    // The first three bytes are field 1 with length 1 and the text X. The two 0xFF bytes start a
    // tag that never ends.
    CMessage broken = received(Raw().u32(5).u32(5).text("\x0A\x01X\xFF\xFF").frame(1));
    EXPECT_FALSE(broken.GetProto(v));
    // The false result therefore does not mean an empty message: what was parsed before the fault
    // can be in it.
    EXPECT_EQ(v.value(), "X");
}

TEST(CMessageProto, BadBodiesReadAsAbsent) {
    struct Row {
        const char* name;
        Bytes body;
    };
    const Row rows[] = {
        {"outer_negative", Raw().u32(0xFFFFFFFF).u32(0xFFFFFFFF).b},
        {"counts_differ", Raw().u32(2).u32(3).text("\x0A\x01X").b},
        {"past_end", Raw().u32(100).u32(100).text("\x0A\x01X").b},
        {"not_protobuf", Raw().u32(2).u32(2).text("\xFF\xFF").b},
        {"missing_inner", Raw().u32(2).b},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CMessage m = received(Raw{r.body}.frame(1));
        google::protobuf::StringValue v;
        // Filled beforehand, so the check below proves that a refused body clears the message and
        // old content cannot pass for a reply.
        v.set_value("stale");
        EXPECT_FALSE(m.GetProto(v));
        EXPECT_EQ(v.value(), "");
    }
}

}  // namespace
