// Label metrics: the system rule, bitmap advances, the wrap rule, dimensions and invalid UTF-8.
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class LabelMetricsTest : public EngineEnv {};

struct SystemCase {
    const char* name;
    std::string text;
    float size;
    Size dimensions;
    Size expected;
    int lines;
};

// Size 20: ASCII advances 10, anything else 20, lines 25 high.
TEST_F(LabelMetricsTest, SystemFontSizes) {
    const std::vector<SystemCase> cases = {
        {"empty", "", 20, {}, {0, 0}, 0},
        {"ascii", "abc", 20, {}, {30, 25}, 1},
        {"space counts inside", "a b", 20, {}, {30, 25}, 1},
        {"trailing spaces do not count", "ab   ", 20, {}, {20, 25}, 1},
        {"leading spaces count", "  ab", 20, {}, {40, 25}, 1},
        {"wide code points", "\xE4\xB8\xAD\xE6\x96\x87", 20, {}, {40, 25}, 1},
        {"paragraphs", "abc\nlonger line\n", 20, {}, {110, 75}, 3},
        {"invalid byte is one wide glyph", "a\xFF" "b", 20, {}, {40, 25}, 1},
        {"truncated sequence is one glyph per byte", "\xE4\xB8", 20, {}, {40, 25}, 1},
        {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80", 20, {}, {100, 25}, 1},
        {"box width is exact", "hello world", 20, {60, 0}, {60, 50}, 2},
        {"box height is exact", "hi", 20, {0, 100}, {20, 100}, 1},
        {"size 12", "abcd", 12, {}, {24, 15}, 1},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithSystemFont(c.text, "Arial", c.size, c.dimensions);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);  // kept byte for byte
        EXPECT_EQ(label->getContentSize(), c.expected);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
    }
}

// A text without a break laid out unwrapped matches the wrapping breaker given room for all of
// it, down to the last bit of every sum (advances that do not add up exactly in floats).
TEST(TextLayoutTest, AnUnwrappedLineMatchesTheBreakerGivenRoomForIt) {
    const auto advance = [](char32_t c) { return c == U' ' ? 0.3f : c < 0x80 ? 0.1f * float(c % 7 + 1) : 1.7f; };
    const std::string texts[] = {"abc",    "a b  c",       "  lead",  "trail   ", "   ",          "\xE4\xB8\xAD x\xE6\x96\x87y",
                                 "a\xFF" "b", "\xE4\xB8 ", "x  \xC0\xAF z", "player 12", "one two three four five six"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const TextLayout plain = layoutText(text, advance, 25, 0);
        const TextLayout broken = layoutText(text, advance, 25, 1e9f);
        EXPECT_EQ(plain.lines, broken.lines);
        EXPECT_EQ(plain.lineWidths, broken.lineWidths);
        EXPECT_EQ(plain.width, broken.width);
        EXPECT_EQ(plain.height, broken.height);
    }
}

struct WrapCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

// Bitmap font: line height 30, every ASCII glyph 10 wide, others 30.
TEST_F(LabelMetricsTest, WrapRuleOverBitmapFont) {
    fixtures().fnt("res/fonts/f.fnt", 30, 10, 30, 32, 0x4E2D + 2);
    const std::vector<WrapCase> cases = {
        {"no width, one line", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"greedy words", "aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"exact fit", "aaa bbb", 70, {"aaa bbb"}},
        {"spaces at the break dropped", "aa     bb", 40, {"aa", "bb"}},
        {"long word cut by characters", "abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"cut piece continues the line", "abcde fg", 40, {"abcd", "e fg"}},
        {"narrower than one glyph keeps one", "abc", 5, {"a", "b", "c"}},
        {"each wide code point is a token", "\xE4\xB8\xAD\xE4\xB8\xAE\xE4\xB8\xAF", 65,
         {"\xE4\xB8\xAD\xE4\xB8\xAE", "\xE4\xB8\xAF"}},
        {"word then wide glyphs", "ab\xE4\xB8\xAD\xE4\xB8\xAE", 50, {"ab\xE4\xB8\xAD", "\xE4\xB8\xAE"}},
        {"paragraphs wrap apart", "aaaa\nbb cc", 50, {"aaaa", "bb cc"}},
        {"empty paragraph stays a line", "a\n\nb", 45, {"a", "", "b"}},
        {"invalid bytes shown as U+FFFD", "ok\xFF", 0, {"ok\xEF\xBF\xBD"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithBMFont("res/fonts/f.fnt", c.text, TextHAlignment::LEFT, static_cast<int>(c.width));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isUsingFallbackFont());
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getContentSize().height, 30.f * static_cast<float>(c.lines.size()));
    }
    // Wrapped by the maximum width only, a bitmap label is as wide as its widest line.
    Label* label = Label::createWithBMFont("res/fonts/f.fnt", "aaa bbb ccc", TextHAlignment::CENTER, 75);
    EXPECT_EQ(label->getContentSize(), Size(70, 60));
    label->setDimensions(200, 0);  // the box width wins over the maximum width
    EXPECT_EQ(label->getContentSize(), Size(200, 30));
    label->setDimensions(0, 0);
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize(), Size(110, 30));
    label->setLineHeight(50);
    EXPECT_EQ(label->getContentSize(), Size(110, 50));
    label->setLineHeight(0);
    EXPECT_EQ(label->getLineHeight(), 30.f);
}

TEST_F(LabelMetricsTest, MissingGlyphsAdvanceZeroAndLogOncePerFont) {
    fixtures().fnt("res/fonts/digits.fnt", 20, 8, 0, '0', '9');
    Label* label = Label::createWithBMFont("res/fonts/digits.fnt", "12ab");
    EXPECT_EQ(label->getContentSize(), Size(16, 20));
    label->setString("x9y\xE4\xB8\xAD");
    EXPECT_EQ(label->getContentSize(), Size(8, 20));
    EXPECT_EQ(logs().count("has no glyph"), 1);
}

// Glyphs just below and above U+0080 are measured through different paths: each must keep its
// own advance, and a glyph the font lacks must still advance 0 on either side of that line.
TEST_F(LabelMetricsTest, AdvancesAroundTheAsciiLineComeFromTheFont) {
    fixtures().fnt("res/fonts/edge.fnt", 20, 6, 11, 0x70, 0xA0);
    struct AdvanceCase {
        const char* text;
        float width;
    };
    const AdvanceCase cases[] = {
        {"p", 6},              // first glyph of the font
        {"\x7F", 6},           // last one below the line
        {"\xC2\x80", 11},      // first one above it
        {"\xC2\xA0", 11},      // the font's last glyph
        {"o", 0},              // just before the font's first glyph: missing
        {"\xC2\xA1", 0},       // just after its last: missing
        {"pq\xC2\x80z", 29},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithBMFont("res/fonts/edge.fnt", c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize().width, c.width);
    }
}

TEST_F(LabelMetricsTest, LookAndAlignmentChangeNoMetric) {
    Label* label = Label::createWithSystemFont("Title", "sans", 30, Size::ZERO, TextHAlignment::RIGHT,
                                               TextVAlignment::BOTTOM);
    const Size before = label->getContentSize();
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->enableOutline(Color4B(1, 2, 3, 255), 2);
    label->enableShadow(Color4B::BLACK, Size(1, -1), 0);
    label->setTextColor(Color4B(9, 8, 7, 6));
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    EXPECT_EQ(label->getContentSize(), before);
    EXPECT_TRUE(label->isOutlineEnabled());
    EXPECT_EQ(label->getOutlineColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(1, -1));
    EXPECT_EQ(label->getTextColor(), Color4B(9, 8, 7, 6));
    EXPECT_EQ(label->getColor(), Color3B::WHITE);  // the node colour is apart
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    label->setSystemFontSize(10);
    EXPECT_EQ(label->getContentSize(), Size(25, 12.5f));
    EXPECT_EQ(label->getSystemFontSize(), 10.f);
    EXPECT_EQ(label->getSystemFontName(), "sans");
}

}  // namespace
}  // namespace engine::test
