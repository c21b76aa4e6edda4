// The .fnt text parser: metrics read, and malformed files refused.
#include "engine/text/BMFontParser.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FntParserTest, ReadsInfoCommonPagesAndChars) {
    // The text mixes both line endings, quoted and bare file names, runs of spaces, a plus sign
    // and lines of unknown kinds; none of these may make the parse fail.
    const auto font = parseFnt(
        "info face=\"Big Font\" size=34 bold=0 charset=\"\"\r\n"
        "common lineHeight=42 base=33 scaleW=512 scaleH=512 pages=2\n"
        "page id=0 file=\"font 0.png\"\n"
        "page id=1 file=font1.png\n"
        "chars count=3\n"
        "char id=65   x=1 y=2 width=20 height=30 xoffset=-1 yoffset=4 xadvance=22 page=0 chnl=15\n"
        "char id=20013 x=0 y=0 width=34 height=34 xoffset=0 yoffset=0 xadvance=+34 page=1\n"
        // The first of a key twice counts; glyphs out of order, and one given twice (the last counts).
        "char id=66 x=5 x=bad xadvance=7 id=999\n"
        "char id=33 xadvance=3\n"
        "char id=33 xadvance=4\n"
        "kernings count=1\n"
        "kerning first=65 second=65 amount=-2\n"
        "something else entirely\n"
        "\n");
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->size, 34);
    EXPECT_FLOAT_EQ(font->lineHeight, 42.f);
    EXPECT_FLOAT_EQ(font->base, 33.f);
    EXPECT_EQ(font->pages.at(0), "font 0.png");
    EXPECT_EQ(font->pages.at(1), "font1.png");
    // Five char lines give four glyphs, 65, 20013, 66 and 33, as the second line for 33 replaces
    // the first. The declared count of 3 sets no limit.
    ASSERT_EQ(font->glyphs.size(), 4u);
    // The later x=bad neither replaces the 5 nor fails the file, and the later id=999 leaves the
    // glyph under 66.
    EXPECT_EQ(font->glyphs.at(U'B').x, 5);
    EXPECT_EQ(font->glyphs.at(U'B').xadvance, 7);
    EXPECT_EQ(font->glyphs.at(U'!').xadvance, 4);
    const BMGlyph& a = font->glyphs.at(U'A');
    EXPECT_EQ(a.xadvance, 22);
    EXPECT_EQ(a.xoffset, -1);
    EXPECT_EQ(a.height, 30);
    EXPECT_EQ(font->glyphs.at(U'\u4E2D').xadvance, 34);
    EXPECT_EQ(font->glyphs.at(U'\u4E2D').page, 1);
}

TEST(FntParserTest, RefusesMalformedFiles) {
    // A valid common line, so that the rows built on it are refused for their other line.
    const std::string common = "common lineHeight=20 base=16\n";
    // 1114112 is 0x110000, one past the last code point. The binary row passes its length, 8,
    // because its zero bytes would otherwise end the string early.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"no common line", "info size=20\nchar id=65 xadvance=10\n"},
        {"zero line height", "common lineHeight=0 base=0\n"},
        {"negative line height", "common lineHeight=-5\n"},
        {"line height not a number", "common lineHeight=abc\n"},
        {"line height with trailing junk", "common lineHeight=20px\n"},
        {"huge number", "common lineHeight=99999999999999999999\n"},
        {"char without id", common + "char x=1 xadvance=3\n"},
        {"char id beyond unicode", common + "char id=1114112 xadvance=3\n"},
        {"char id negative", common + "char id=-1 xadvance=3\n"},
        {"char advance not a number", common + "char id=65 xadvance=ten\n"},
        {"unterminated quote", common + "page id=0 file=\"a.png\n"},
        {"binary font", std::string("BMF\x03\x01\x00\x00\x00", 8) + common},
    };
    // The row's name is printed on failure, as the loop goes on through the remaining rows.
    for (const auto& [name, text] : bad) EXPECT_FALSE(parseFnt(text).has_value()) << name;
}

}  // namespace
}  // namespace engine
