// The string helpers, Base64, the name scrambler and zip extraction through the safe entry paths.
#include "support/harness/Slurp.h"
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/StringHelper.h"
#include "Foundation/ZBase64.h"
#include "support/harness/EngineEnv.h"

namespace {

namespace fs = std::filesystem;
using engine::test::FixtureTree;
using engine::test::Where;

// Checks the text helpers, the Base64 codec, the name scrambler and zip extraction against known
// results. The text and Base64 tests need no engine and mostly walk tables of inputs with their
// expected outputs. The Unzip tests build archives in the fixture tree, extract them into a folder
// below the writable path, and compare both the returned flag and what is on disk. The flag and
// the files are separate matters: extraction can return false and still have written the entries
// it accepted.
TEST(StringHelperText, SplitCutsAtEveryDelimiterAndNeverYieldsEmptyTokens) {
    // The delimiters are a set of single characters, not one separator text: ",;" cuts at either,
    // and "<$>" cuts at any of its three characters. An empty set cuts nowhere and gives the whole
    // text.
    const struct {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"1,,2,", ",", {"1", "2"}},
        {"/a//b/", "/", {"a", "b"}},
        {"///", "/", {}},
        {"", ",", {}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"LOG<$>text<$>50", "<$>", {"LOG", "text", "50"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        StringHelper::split(out, c.text, c.delimiters);
        EXPECT_EQ(out, c.tokens) << c.text;
    }
    // split() appends, so a caller that reuses a vector has to clear it first.
    std::vector<std::string> kept{"x"};
    StringHelper::split(kept, "y,z", ",");
    EXPECT_EQ(kept, (std::vector<std::string>{"x", "y", "z"}));
}

TEST(StringHelperText, ReplaceAllGoesLeftToRightAndNeverRescansWhatItPutIn) {
    // The search goes on behind each replacement. In "aaa" the first two letters become "b" and
    // only one "a" is left, which gives "ba". For the same reason "a" to "aa" ends.
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    } cases[] = {
        {"http://<$1>/a?h=<$1>", "<$1>", "1.2.3.4", "http://1.2.3.4/a?h=1.2.3.4"},
        {"aaa", "aa", "b", "ba"},            // no overlaps
        {"a.b", "a", "aa", "aa.b"},           // the replacement holds `from`
        {"old.example", "old", "", ".example"},
        {"abc", "", "x", "abc"},              // an empty `from` would otherwise never end
        {"abc", "z", "x", "abc"},
        {"", "a", "x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StringHelper::replaceAll(c.text, c.from, c.to), c.out) << c.text;
}

// The tokenizer stops on the delimiter without consuming it. After "a" it stands on the comma;
// with ";" as the set the comma is ordinary text, so the next token is ",b". The set passed to a
// call holds for that call only, and the one after it uses the constructor's set again. At the end
// nextToken() keeps returning false and the last token stays readable.
TEST(StringHelperText, TokenizerTakesADifferentSetPerCallAndStaysAtTheEnd) {
    StringHelper::Tokenizer t("a,b;c", ",");
    ASSERT_TRUE(t.nextToken());
    EXPECT_EQ(t.getToken(), "a");
    ASSERT_TRUE(t.nextToken(";"));
    EXPECT_EQ(t.getToken(), ",b");
    ASSERT_TRUE(t.nextToken());
    EXPECT_EQ(t.getToken(), ";c");
    EXPECT_FALSE(t.nextToken());
    EXPECT_FALSE(t.nextToken());
    EXPECT_EQ(t.getToken(), ";c");
}

TEST(StringHelperText, CaseHexSizesAndUtf8Cuts) {
    EXPECT_EQ(StringHelper::toLower("AbC-9"), "abc-9");
    // Only ASCII letters change; the two bytes of the accented letter pass through untouched.
    EXPECT_EQ(StringHelper::toLower("\xC3\x89Z"), "\xC3\x89z");

    std::string hex = "stale";
    const unsigned char bytes[] = {0x00, 0xAB};
    // The output is replaced, not appended to: the old text is gone, and a length of 0 leaves it
    // empty.
    StringHelper::all_escape(bytes, 2, hex);
    EXPECT_EQ(hex, "00AB");
    StringHelper::all_escape(bytes, 0, hex);
    EXPECT_EQ(hex, "");

    // Both parts are read as whole numbers: "1.5" gives 1, and a missing or unreadable part gives
    // 0. Values beyond the 32-bit range stop at its limits instead of wrapping round.
    const struct {
        const char* text;
        engine::Size size;
    } sizes[] = {{"138,47", {138, 47}}, {"1.5,2", {1, 2}}, {" 3, x", {3, 0}}, {"9", {9, 0}}, {"", {0, 0}},
                 {"99999999999,-99999999999", {2147483647.f, -2147483648.f}}};
    for (const auto& c : sizes) EXPECT_EQ(StringHelper::ParseStringToSize(c.text), c.size) << c.text;

    // A cut at 3 bytes would split the two-byte character, so it goes back to 2. In the last case
    // 5 bytes hold one three-byte character and part of the next, which is dropped whole.
    EXPECT_EQ(StringHelper::truncateUtf8("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(StringHelper::truncateUtf8("ab\xC3\xA9", 4), "ab\xC3\xA9");
    EXPECT_EQ(StringHelper::truncateUtf8("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
}

TEST(StringHelperText, ShiftAndScrambleAreStableAndHexOnly) {
    const unsigned char src[] = {1, 2, 3, 4, 5};
    unsigned char dst[5] = {};
    // Rotates to the left: byte i of the result is byte (i + 2) % 5 of the source. A shift by the
    // full length changes nothing.
    StringHelper::shiftBuf(src, 5, 2, dst);
    EXPECT_EQ(std::vector<unsigned char>(dst, dst + 5), (std::vector<unsigned char>{3, 4, 5, 1, 2}));
    StringHelper::shiftBuf(src, 5, 5, dst);
    EXPECT_EQ(std::vector<unsigned char>(dst, dst + 5), (std::vector<unsigned char>{1, 2, 3, 4, 5}));

    std::string out = "stale";
    EXPECT_TRUE(StringHelper::easyEncrypt("", "pet", out));
    EXPECT_EQ(out, "");
    // "abcd" rotated by 3 is "dabc"; XOR with "key" repeating.
    StringHelper::easyEncrypt("abcd", "key", out);
    // Byte by byte: 64^6B = 0F, 61^65 = 04, 62^79 = 1B, and the key starts over with 63^6B = 08.
    EXPECT_EQ(out, "0F041B08");
    // Three bytes or fewer stay unrotated.
    StringHelper::easyEncrypt("abc", "\x01", out);
    EXPECT_EQ(out, "606362");
    // An empty key leaves the rotated bytes as they are instead of dividing by zero.
    StringHelper::easyEncrypt("abcd", "", out);
    EXPECT_EQ(out, "64616263");

    const std::string key = StringHelper::nameScramblerKey();
    EXPECT_EQ(key.size(), 3u);
    // Pinned: the avatar cache finds its files again only while this name stays the same.
    StringHelper::easyEncrypt("abcd", key.c_str(), out);
    EXPECT_EQ(out, "14041613");
    std::string first, second;
    StringHelper::easyEncrypt("http://127.0.0.1/a.png?x=1", key.c_str(), first);
    // The key is fetched a second time, since a key that differed between calls would give one
    // address two names.
    StringHelper::easyEncrypt("http://127.0.0.1/a.png?x=1", StringHelper::nameScramblerKey().c_str(), second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 2 * std::string("http://127.0.0.1/a.png?x=1").size());
    // Two hex digits per byte and nothing else, so the slashes, colon and question mark of an
    // address never reach a file name.
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

std::string decode(const std::string& text) {
    // Decode() adds to the count, so it must start at 0 to match the size of the output.
    int count = 0;
    const std::string out = ZBase64().Decode(text.data(), static_cast<int>(text.size()), count);
    EXPECT_EQ(count, static_cast<int>(out.size())) << text;
    return out;
}

TEST(Base64, EncodesStandardFormWithoutLineBreaks) {
    ZBase64 b;
    const unsigned char zero[] = {0};
    EXPECT_EQ(b.Encode(zero, 0), "");
    // A null pointer gives an empty text even with a length above 0.
    EXPECT_EQ(b.Encode(nullptr, 3), "");
    EXPECT_EQ(b.Encode(zero, 1), "AA==");
    EXPECT_EQ(b.Encode(reinterpret_cast<const unsigned char*>("AB"), 2), "QUI=");
    EXPECT_EQ(b.Encode(reinterpret_cast<const unsigned char*>("ABC"), 3), "QUJD");
    // 100 bytes encode to 136 characters, longer than the 76 at which MIME encoders break a line.
    const std::string long_(100, 'x');
    const std::string encoded = b.Encode(reinterpret_cast<const unsigned char*>(long_.data()), 100);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(decode(encoded), long_);
}

TEST(Base64, DecodesShortGroupsWithoutReadingPastTheEnd) {
    // Missing pads are tolerated. A lone "Q" has the value 16, and its six bits shifted up by two
    // give 64, which is "@". Line breaks are skipped, also between groups.
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"QQ==", "A"},  {"QUI=", "AB"}, {"QUJD", "ABC"},
        {"QQ", "A"},    {"QUI", "AB"},  {"Q", "@"},
        {"", ""},       {"\r\n", ""},   {"QUJD\nQQ==", "ABCA"},
        {"Q!==", std::string(1, '@')},  // outside the alphabet counts as 0
    };
    for (const auto& c : cases) {
        // An exact-size heap copy, so AddressSanitizer sees any read past the end.
        std::vector<char> exact(c.text.begin(), c.text.end());
        int count = 0;
        const std::string out = ZBase64().Decode(exact.data(), static_cast<int>(exact.size()), count);
        EXPECT_EQ(out, c.bytes) << c.text;
        EXPECT_EQ(count, static_cast<int>(c.bytes.size())) << c.text;
    }
    int count = 5;
    EXPECT_EQ(ZBase64().Decode("QQ==", 4, count), "A");
    EXPECT_EQ(count, 6);  // increased, never reset
    // A negative length or a null pointer gives an empty text.
    EXPECT_EQ(ZBase64().Decode("QQ==", -1, count), "");
    EXPECT_EQ(ZBase64().Decode(nullptr, 4, count), "");
}

TEST(Base64, LineFeedsEvery76CharactersChangeNothing) {
    std::string bytes;
    // Steps of 7 run through all 256 byte values within the 300 bytes, because 7 and 256 share no
    // factor.
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 7));
    const std::string plain = ZBase64().Encode(reinterpret_cast<const unsigned char*>(bytes.data()), 300);
    std::string wrapped;
    // 300 bytes make 400 characters, so five full lines and one of 20. As 76 is a multiple of 4,
    // the breaks fall between groups.
    for (std::size_t i = 0; i < plain.size(); i += 76) wrapped += plain.substr(i, 76) + "\r\n";
    EXPECT_EQ(decode(wrapped), bytes);
    EXPECT_EQ(decode(plain), bytes);
}

TEST(Base64, APeersTextThatIsNotBase64DecodesToNothing) {
    // Stricter than Decode(): one flaw empties the whole result instead of giving a partial one.
    // "QW5" without its pad would come out of Decode() as "An", but here it yields nothing. Line
    // breaks are accepted between groups only.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"QW5u", "Ann"},
        {"QQ==", "A"},
        {"QUJD\r\nQQ==", "ABCA"},        // a break between groups
        {std::string("QW5u\0junk", 9), "Ann"},  // up to the first zero byte
        {"", ""},
        {"QW5", ""},                      // not whole groups
        {"QW5u!", ""},                    // outside the alphabet
        {"Q===", ""},                     // three pads
        {"QQ==QQ==", ""},                 // a pad before the end
        {"QW\r\n5u", ""},                 // a break inside a group
        {"plain text", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZBase64::DecodeTextOrEmpty(c.text), c.shown) << c.text;
}

// Gives each test an existing, empty target folder below the writable path.
class Unzip : public engine::test::EngineEnv {
protected:
    std::string dest() { return fixtures().writablePath() + "out"; }
    static std::string read(const std::string& path) { return engine::test::slurp(path); }
    void SetUp() override {
        // Has to come first, because dest() asks the fixture tree for its path.
        EngineEnv::SetUp();
        fs::create_directories(dest());
    }
};

TEST_F(Unzip, FolderEntryThenFileIsExtractedAndAFileWithoutItsFolderFails) {
    // An entry lists its name, its content, whether it is a folder, and a link target. The folder
    // entry stands before the file inside it because extraction does not create parent folders by
    // itself.
    const std::string good = fixtures().zip("good.zip", {{"d/", "", true, ""}, {"d/f.txt", "hello", false, ""}, {"top.txt", "t", false, ""}});
    EXPECT_TRUE(StringHelper::unzip(good, dest(), nullptr));
    EXPECT_EQ(read(dest() + "/d/f.txt"), "hello");
    EXPECT_EQ(read(dest() + "/top.txt"), "t");

    const std::string orphan = fixtures().zip("orphan.zip", {{"e/f.txt", "x", false, ""}});
    // "e/" has no entry of its own, so the file cannot be written, and the folder is not made for
    // it either.
    EXPECT_FALSE(StringHelper::unzip(orphan, dest(), nullptr));
    EXPECT_FALSE(fs::exists(dest() + "/e"));
    EXPECT_FALSE(StringHelper::unzip(fixtures().path("none.zip"), dest(), nullptr));
}

TEST_F(Unzip, EntriesThatWouldLandOutsideAreRefusedAndTheRestStillExtracted) {
    // A step to the parent, an absolute path, a way out through a subfolder, a backslash and a
    // drive letter. The last two are refused on platforms where they would be ordinary file names
    // as well.
    for (const char* name : {"../evil", "/abs", "a/../../b", "..\\c", "C:x"}) {
        SCOPED_TRACE(name);
        const std::string zip = fixtures().zip("hostile.zip", {{name, "bad", false, ""}, {"ok.txt", "ok", false, ""}});
        // False says that at least one entry was refused, not that nothing was written: ok.txt
        // comes after the refused entry and is still extracted.
        EXPECT_FALSE(StringHelper::unzip(zip, dest(), nullptr));
        EXPECT_EQ(read(dest() + "/ok.txt"), "ok");
        // Removed so that the next round has to extract it anew.
        fs::remove(dest() + "/ok.txt");
    }
    EXPECT_FALSE(fs::exists(fixtures().writablePath() + "evil"));
    EXPECT_FALSE(fs::exists("/abs"));
    EXPECT_FALSE(fs::exists(fixtures().writablePath() + "b"));
    // Lists the whole writable tree, so a file that landed under an unexpected name would show up
    // too. Only the empty target folder may be left.
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(fixtures().writablePath())) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{dest()});

    // A symbolic link entry is refused whatever its name, since later writes through it could land
    // outside the target.
    const std::string link = fixtures().zip("link.zip", {{"l", "", false, "/etc"}, {"ok.txt", "ok", false, ""}});
    EXPECT_FALSE(StringHelper::unzip(link, dest(), nullptr));
    EXPECT_FALSE(fs::is_symlink(dest() + "/l"));
}

TEST_F(Unzip, MoreDataThanTheLimitStopsBeforeWritingPastIt) {
    const std::string zip = fixtures().zip("big.zip", {{"a.bin", std::string(800, 'a'), false, ""},
                                                      {"b.bin", std::string(800, 'b'), false, ""},
                                                      {"c.bin", "c", false, ""}});
    // The limit covers all entries together: a.bin takes 800 of the 1000 bytes, and b.bin would
    // bring the total to 1600.
    EXPECT_FALSE(StringHelper::unzip(zip, dest(), nullptr, 1000));
    uint64_t written = 0;
    for (const auto& e : fs::recursive_directory_iterator(dest())) written += fs::file_size(e.path());
    EXPECT_LE(written, 1000u);
    // c.bin has a single byte and would still fit, but unlike a refused name, reaching the limit
    // ends the extraction.
    EXPECT_FALSE(fs::exists(dest() + "/c.bin")) << "the walk stops at the limit";
    // 800 + 800 + 1 = 1601, so data that exactly meets the limit is allowed.
    EXPECT_TRUE(StringHelper::unzip(zip, dest(), nullptr, 1601));
}

TEST_F(Unzip, APasswordOrDamagedEntryMakesTheResultFalse) {
    const std::string locked = fixtures().zip("locked.zip", {{"a.txt", "secret", false, ""}}, std::string("pw"));
    EXPECT_FALSE(StringHelper::unzip(locked, dest(), nullptr));
    EXPECT_FALSE(StringHelper::unzip(locked, dest(), "wrong"));
    // A failed attempt may leave a file behind, but never one with the plain content.
    EXPECT_FALSE(fs::exists(dest() + "/a.txt") && read(dest() + "/a.txt") == "secret");
    EXPECT_TRUE(StringHelper::unzip(locked, dest(), "pw"));
    EXPECT_EQ(read(dest() + "/a.txt"), "secret");

    // Flip bytes inside the compressed data of one entry.
    std::string bytes(4096, 'z');
    // Scattered bytes hardly compress, which keeps the entry's data long enough to cover the range
    // changed below.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string path = fixtures().zip("corrupt.zip", {{"b.bin", bytes, false, ""}, {"c.txt", "fine", false, ""}});
    std::string raw = read(path);
    // Offset 60 lies past the entry's 30-byte header and 5-byte name. The headers stay intact, so
    // the archive still opens and only b.bin is damaged.
    for (std::size_t i = 60; i < 200; ++i) raw[i] = static_cast<char>(~raw[i]);
    fixtures().file("corrupt.zip", raw);
    EXPECT_FALSE(StringHelper::unzip(path, dest(), nullptr));
    // A damaged entry does not end the walk: the one after it is still extracted.
    EXPECT_EQ(read(dest() + "/c.txt"), "fine");
}

}  // namespace
