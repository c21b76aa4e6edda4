// UiUtil's formulas and formats as tables of cases: gem prices, durations, amounts, numbers, lists, colours, replacement.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "Foundation/TextsFixture.h"
#include "UI/UiUtil.h"
#include "engine/base/Random.h"

namespace {

// Sets up an English text table and a globals document and loads both, for the tests here that
// read unit texts or globals. Tests declared with plain TEST use neither, so they run without this
// setup.
class UiText : public texts_test::TextsEnv {
protected:
    // The base SetUp has to come first, since it drops the keeper and puts the scale to 1. The two
    // documents must be written before load(), which is the step that reads them.
    void SetUp() override {
        TextsEnv::SetUp();
        // Adjacent raw strings join into one text, so the comma at the end of each piece is what
        // keeps the JSON members apart.
        textTable("en", R"("TXT_BASE_TIME_DAY1":"d","TXT_BASE_TIME_HOUR1":"h","TXT_BASE_TIME_MINUTES1":"m",)"
                        R"("TXT_BASE_TIME_SECONDS1":"s","TXT_BASE_NONE":"none","TXT_BASE_10K":"W",)"
                        R"("TXT_BASE_MILLION":"M")");
        // The value kinds differ on purpose: GLOBAL_INT is a JSON number, GLOBAL_PAY is an array
        // written as text, GLOBAL_PAY_RAW is a real array and GLOBAL_PAY_BROKEN is a text whose
        // bracket never closes.
        globals(R"("GLOBAL_INT":42,"GLOBAL_TEXT":"12abc","GLOBAL_NEG":"-7","GLOBAL_HUGE":"99999999999",)"
                R"("GLOBAL_GOODS_FIRST_FREE_ID":"[3,9]","GLOBAL_FREE_ARRAY":[4,5],)"
                R"("GLOBAL_PAY":"[\"1,2\",\"3,,4,\",7,\"x5\"]","GLOBAL_PAY_NOT_ARRAY":"{\"a\":1}",)"
                R"("GLOBAL_PAY_RAW":["1,2"],"GLOBAL_PAY_BROKEN":"[\"1,2\"")");
        load();
    }
};

// The expected prices fit whole divisions per segment: one more gem for each full 186 s past a
// minute, 345 s past an hour and 700 s past a day, with a minimum of 1. For example 3945 s is 345
// past the hour, so 20 + 1 = 21, and 1209600 s is 260 + 1123200 / 700 = 1864.
TEST(GemPrice, PointsSegmentsAndBeyondAWeek) {
    struct Case {
        int seconds;
        int gems;
    };
    // The values sit on both sides of the steps: 61 s is past the first minute but still costs 1,
    // while 246 = 60 + 186 is the first second that costs 2. A week and one second more cost the
    // same, so the last slope simply goes on.
    const std::vector<Case> cases = {
        {-100, 1}, {0, 1}, {1, 1}, {60, 1}, {61, 1}, {246, 2}, {3500, 19}, {3599, 20}, {3600, 20}, {3945, 21},
        {86400, 260}, {87100, 261}, {604800, 1000}, {604801, 1000}, {1209600, 1864},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcGemsByTime(c.seconds), c.gems) << c.seconds << " s";
        EXPECT_EQ(UiUtil::getGemsForTime(c.seconds), c.gems) << c.seconds << " s";
    }
}

// Type 0 writes every unit that is not zero, type 1 the two largest of these, and types 2 and 7
// just the largest. Zero units are passed over and don't use up a place, so 86405 s of type 1
// gives "1d 5s". Zero has its own text, and a negative duration gives an empty one.
TEST_F(UiText, DurationTextsOfEachType) {
    struct Case {
        int seconds;
        int type;
        std::string text;
    };
    // This is 90061 s, with exactly one of each unit, so the number of units in the result shows
    // where a type cuts off.
    const int dhms = 86400 + 3600 + 60 + 1;
    const std::vector<Case> cases = {
        {dhms, 0, "1d 1h 1m 1s"}, {dhms, 1, "1d 1h"}, {dhms, 2, "1d"}, {dhms, 7, "1d"},
        {86405, 0, "1d 5s"},      {86405, 1, "1d 5s"}, {3661, 1, "1h 1m"}, {59, 0, "59s"},
        {3600, 0, "1h"},          {0, 0, "none"},      {0, 2, "none"},     {-5, 0, ""},
        {-86400, 1, ""},          {10 * 86400 + 59, 0, "10d 59s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiUtil::timeStringFromSecond(c.seconds, c.type), c.text) << c.seconds << " type " << c.type;
    }
    EXPECT_EQ(UiUtil::timeStringFromSecondOne(dhms), "1d");
}

// The space depends on the length of the text built so far, not on the number of units. After the
// hour the text is "1", so the minute joins it as "11"; that is two characters long, so the second
// follows after a space.
TEST_F(UiText, SpaceOnlyAfterATextLongerThanOneCharacter) {
    // With empty unit texts "1" is one character long, so no space follows it.
    textTable("en", R"("TXT_BASE_TIME_DAY1":"","TXT_BASE_TIME_HOUR1":"","TXT_BASE_TIME_MINUTES1":"",)"
                    R"("TXT_BASE_TIME_SECONDS1":"")");
    // A second load() with the keeper still held is enough for the text table: the expected result
    // depends on the new, empty units being in use.
    load();
    EXPECT_EQ(UiUtil::timeStringFromSecond(3600 + 60 + 1, 0), "11 1");
}

// The value is rounded to the given decimals and then written with at most six significant digits
// and no trailing zeros, which is why 1234567 turns into an exponent.
TEST(NumberTexts, DecimalsWithoutTrailingZeros) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // 0.125, 1.25 and 2.5 are exact in binary, so they are true ties. The expected 0.13 and 1.3
    // round half away from zero, whereas rounding half to even would give 0.12 and 1.2.
    const std::vector<Case> cases = {
        {2.5f, 2, "2.5"}, {3.0f, 1, "3"},     {1.999f, 1, "2"},  {0.125f, 2, "0.13"}, {10.0f, 2, "10"},
        {0.f, 2, "0"},    {1.25f, 1, "1.3"},  {1.25f, 3, "1.25"}, {-2.5f, 1, "-2.5"}, {1234567.f, 2, "1.23457e+06"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiUtil::getStrRemoveZero(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
    }
}

// Groups are counted from the right and the sign belongs to no group: -1234 becomes "-1 234", but
// -999 gets no space after its minus. The largest int checks the longest positive result.
TEST(NumberTexts, SpacedGroupsOfThree) {
    struct Case {
        int n;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0"},
                                           {999, "999"},
                                           {1000, "1 000"},
                                           {100000, "100 000"},
                                           {1234567, "1 234 567"},
                                           {2147483647, "2 147 483 647"},
                                           {-1234, "-1 234"},
                                           {-999, "-999"}}) {
        EXPECT_EQ(UiUtil::getNumberSpace(c.n), c.text) << c.n;
    }
    EXPECT_EQ(UiUtil::IntToSting(-42), "-42");
}

// From 10000 the number is cut to whole units of ten thousand, and from 1000000 to whole millions,
// without rounding: 999999 is still "99W". Negative numbers stay plain whatever their size, as
// -20000 shows. The unit letters come from the text table, so this test needs the fixture.
TEST_F(UiText, AmountsWithTheirUnitTexts) {
    struct Case {
        int n;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{-20000, "-20000"},
                                           {0, "0"},
                                           {9999, "9999"},
                                           {10000, "1W"},
                                           {15000, "1W"},
                                           {999999, "99W"},
                                           {1000000, "1M"},
                                           {2500000, "2M"}}) {
        EXPECT_EQ(UiUtil::getResValue(c.n), c.text) << c.n;
    }
}

// One empty piece is dropped at the start and one at the end, and other empty pieces stay. So
// ",,a" splits into "", "" and "a" and loses the first, while ",," keeps just its middle piece and
// "," keeps nothing.
TEST(Lists, SplitKeepsInnerEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"", {}},           {"a", {"a"}},         {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}},
        {",a", {"a"}},      {"a,", {"a"}},        {",,a", {"", "a"}},  {",", {}},
        {",,", {""}},       {"a,,", {"a", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(UiUtil::strSplit(c.text, ','), c.pieces) << '"' << c.text << '"';
}

// Elements that are not integers within the int range are skipped one by one, but a text that is
// not one complete array gives an empty list. So "[1e2,3]" still yields 3, while "[1] trailing"
// yields nothing.
TEST(Lists, JsonArraysOfIntegers) {
    struct Case {
        const char* json;
        std::vector<int> values;
    };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
    // Its neighbours just outside the range, 2147483648 and -2147483649, have to be skipped rather
    // than wrapped.
    const std::vector<Case> cases = {
        {"[3,5,8]", {3, 5, 8}},   {"[]", {}},        {"{\"a\":1}", {}}, {"[3,5", {}},
        {"7", {}},                {"", {}},          {"not json", {}},  {"[1,\"2\",2.5,null,[4],-6]", {1, -6}},
        {"[2147483648,1]", {1}},  {"[1] trailing", {}},
        // Around the quick read of plain lists: spaces, signs, the longest numbers, and what it leaves to the full read.
        {" [ 1 ,\t-2 ]\n", {1, -2}}, {"[-0]", {0}},    {"[01]", {}},      {"[1,]", {}},
        {"[1 2]", {}},            {"[-]", {}},       {"[1e2,3]", {3}},  {"[1.0,4]", {4}},
        {"[999999999,1000000000,-2147483648,-2147483649]", {999999999, 1000000000, -2147483647 - 1}},
    };
    // Both functions must agree on every case, so a change to the reading of one has to hold for
    // the other.
    for (const Case& c : cases) {
        EXPECT_EQ(UiUtil::parseSeparatedByString(c.json), c.values) << c.json;
        EXPECT_EQ(UiUtil::getJsonForArray(c.json), c.values) << c.json;
    }
}

// Outside texts nested far deeper than a recursive parser's stack allows.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A parser that calls itself for each bracket would need 400000 stack frames here and crash
// instead of returning a wrong value.
TEST(Lists, DeepNestingIsReadWithoutRecursion) {
    constexpr std::size_t kDepth = 400000;
    struct Case {
        std::string json;
        std::vector<int> values;
    };
    // The first case has to read on behind the nested element to find the 2. In the last one the
    // outermost array is valid but holds only another array, so no integer comes out.
    const std::vector<Case> cases = {
        {"[1," + nested(kDepth) + ",2]", {1, 2}},       // the nested element is no int: skipped
        {"[1," + std::string(kDepth, '['), {}},         // never closed: no array
        {nested(kDepth), {}},
    };
    // Only the length is printed on failure, since the texts run to several hundred thousand
    // characters.
    for (const Case& c : cases) EXPECT_EQ(UiUtil::parseSeparatedByString(c.json), c.values) << c.json.size();
}

TEST_F(UiText, PayResFlattensCommaListsInsideAJsonArrayText) {
    // Empty pieces are skipped, a non-text element too, and "x5" reads as no number: 0.
    EXPECT_EQ(UiUtil::getPayRes("GLOBAL_PAY"), (std::vector<int>{1, 2, 3, 4, 0}));
    // Each key fails at a different step: no such global, a number, a text holding an object, a
    // real array where a text is expected, and an array text that is not closed.
    for (const char* key : {"GLOBAL_MISSING", "GLOBAL_INT", "GLOBAL_PAY_NOT_ARRAY", "GLOBAL_PAY_RAW", "GLOBAL_PAY_BROKEN"}) {
        EXPECT_TRUE(UiUtil::getPayRes(key).empty()) << key;
    }
}

// The brackets sit inside a string value, so the globals document itself stays shallow. It is the
// second parse, of the text held in the global, that meets the depth.
TEST_F(UiText, PayResReadsDeeplyNestedTextsWithoutRecursion) {
    // The nested element is no text and is skipped; an unclosed one makes the whole value no array.
    const std::string deep(300000, '[');
    const std::string close(300000, ']');
    globals(R"("GLOBAL_PAY_DEEP":"[\"1,2\",)" + deep + close + R"(,\"3\"]","GLOBAL_PAY_OPEN":")" + deep + R"(")");
    ScDataManager::destroy();  // the globals document is read only while none is held
    load();
    // The 3 stands behind the nested element, so finding it proves that the reading went on past
    // it.
    EXPECT_EQ(UiUtil::getPayRes("GLOBAL_PAY_DEEP"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(UiUtil::getPayRes("GLOBAL_PAY_OPEN").empty());
}

// Types count from 1 and the table from 0, hence the shift by one below. Type 10 is pure red as
// well, the same colour that unknown types get.
TEST(FontColours, TableAndRedForAnyOtherType) {
    const std::vector<engine::Color3B> expected = {
        {255, 255, 255}, {51, 51, 51},  {102, 102, 102}, {153, 153, 153}, {173, 51, 51},  {255, 255, 191},
        {170, 249, 255}, {61, 146, 173}, {242, 146, 40},  {255, 0, 0},     {255, 208, 68}, {255, 75, 255},
    };
    for (int type = 1; type <= 12; ++type) {
        EXPECT_EQ(UiUtil::getFontColorForType(type), expected[static_cast<std::size_t>(type - 1)]) << type;
    }
    for (int type : {0, 13, -1, 1000}) EXPECT_EQ(UiUtil::getFontColorForType(type), engine::Color3B(255, 0, 0)) << type;
}

// Text that was put in is not searched again. With "a" replaced by "aa", a loop that started over
// after each change would never finish; a single pass turns "aaa" into six letters. Matches don't
// overlap, so "aaaa" holds "aa" twice, and an empty pattern matches nothing.
TEST(Replacement, EveryOccurrenceInOnePassThatAlwaysEnds) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"<$1> and <$1>", "<$1>", "Bob", "Bob and Bob"},
        {"x<$1>y<$1>", "<$1>", "a<$1>b", "xa<$1>bya<$1>b"},  // a player named after the placeholder
        {"hi <$username>!", "<$username>", "<$username>", "hi <$username>!"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "b", "bb"},
        {"abc", "", "x", "abc"},
        {"abc", "abcd", "x", "abc"},
        {"", "a", "b", ""},
        {"no match", "<$1>", "x", "no match"},
        {"cut <$1>", "<$1>", "", "cut "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiUtil::stringByReplacingOccurrencesOfString(c.text, c.pattern, c.replacement), c.result)
            << c.text << " / " << c.pattern << " -> " << c.replacement;
    }
    // The two null arguments differ in effect: without a pattern the text stays as it is, while a
    // null replacement acts like an empty one and deletes the match.
    EXPECT_EQ(UiUtil::stringByReplacingOccurrencesOfString("a<$1>", nullptr, "x"), "a<$1>");
    EXPECT_EQ(UiUtil::stringByReplacingOccurrencesOfString("a<$1>", "<$1>", nullptr), "a");
}

// The ending may stand anywhere in the name, as "x.png.plist" shows, and must be all lower or all
// upper case.
TEST(PictureNames, PngInExactCaseOnly) {
    for (const char* yes : {"a.png", "A.PNG", "x.png.plist", ".png"}) EXPECT_TRUE(UiUtil::isPngImageUrl(yes)) << yes;
    for (const char* no : {"a.Png", "a.pNG", "pet_walk", "", "a.pn"}) EXPECT_FALSE(UiUtil::isPngImageUrl(no)) << no;
}

// A text is read up to its first character that is no digit, so "12abc" gives 12. A number too
// large for an int stops at the largest int, and a missing key gives 0.
TEST_F(UiText, GlobalValuesAsIntegersAndFreeGoods) {
    EXPECT_EQ(UiUtil::getGlobalValue("GLOBAL_INT"), 42);
    EXPECT_EQ(UiUtil::getGlobalValue("GLOBAL_TEXT"), 12);
    EXPECT_EQ(UiUtil::getGlobalValue("GLOBAL_NEG"), -7);
    EXPECT_EQ(UiUtil::getGlobalValue("GLOBAL_HUGE"), 2147483647);
    EXPECT_EQ(UiUtil::getGlobalValue("GLOBAL_MISSING"), 0);

    // Here the list of free ids is stored as the text "[3,9]"; the next test stores it as a real
    // array, and both forms have to work.
    EXPECT_TRUE(UiUtil::isFreedGoodsId(3));
    EXPECT_TRUE(UiUtil::isFreedGoodsId(9));
    EXPECT_FALSE(UiUtil::isFreedGoodsId(4));
}

TEST_F(UiText, FreeGoodsFromAnArrayGlobalOrNone) {
    globals(R"("GLOBAL_GOODS_FIRST_FREE_ID":[4,5])");
    ScDataManager::destroy();
    load();
    EXPECT_TRUE(UiUtil::isFreedGoodsId(4));
    EXPECT_FALSE(UiUtil::isFreedGoodsId(-1));

    // The two values are the empty list as a text and as a real array. The ids -1 and 0 are tried
    // because a default value used for an empty list would match them first.
    for (const char* value : {R"("[]")", "[]"}) {
        globals(std::string(R"("GLOBAL_GOODS_FIRST_FREE_ID":)") + value);
        ScDataManager::destroy();
        load();
        for (int id : {-1, 0, 1, 4}) EXPECT_FALSE(UiUtil::isFreedGoodsId(id)) << value << " " << id;
    }
    // This leaves the "s_globals" object without members, so the key itself is missing rather than
    // its list being empty.
    globals("");
    ScDataManager::destroy();
    load();
    for (int id : {-1, 0, 1, 4}) EXPECT_FALSE(UiUtil::isFreedGoodsId(id)) << "missing " << id;
}

// The upper bound is exclusive for positive arguments, while random(-5) may return both -5 and 0.
// The fixed seed makes the 2000 rounds repeat exactly, so a failure can be reproduced.
TEST(RandomDraw, StaysInRange) {
    engine::rand48::srand48(1);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(UiUtil::random(1), 0);
        EXPECT_EQ(UiUtil::random(0), 0);
        const int small = UiUtil::random(7);
        EXPECT_GE(small, 0);
        EXPECT_LT(small, 7);
        const int mid = UiUtil::random(32767);
        EXPECT_GE(mid, 0);
        EXPECT_LT(mid, 32767);
        // Arguments of this size take two draws instead of one, as the next test works out, so
        // both ways of drawing are held to their range.
        const int big = UiUtil::random(100000);
        EXPECT_GE(big, 0);
        EXPECT_LT(big, 100000);
        const int negative = UiUtil::random(-5);
        EXPECT_GE(negative, -5);
        EXPECT_LE(negative, 0);
        const int huge = UiUtil::random(2147483647);
        EXPECT_GE(huge, 0);
        EXPECT_LT(huge, 2147483647);
    }
}

TEST(RandomDraw, FollowsTheSeededGenerator) {
    // Seed 99 gives the 48-bit draws 816594817, 1083100430, 434827530, 2055194970, 875544732,
    // 357764248, 1581267681, ... (worked out by hand from X' = 0x5DEECE66D X + 11 mod 2^48, the
    // seed as X = 99 << 16 | 0x330E, a draw being X >> 17). random(1000) is 1000 x (low 15 bits) / 32767,
    // low bits 16257, 19726, 28938, 18778 for the first four;
    // random(100000) takes two draws, r1 x 100000 / 2^31 + a fraction of a unit from r2.
    engine::rand48::srand48(99);
    std::vector<int> draws;
    // The calls share one generator, so their order is part of the expected result. The first
    // gives 1000 x 16257 / 32767 = 496.1, cut to 496.
    for (int i = 0; i < 4; ++i) draws.push_back(UiUtil::random(1000));
    draws.push_back(UiUtil::random(100000));  // draws 5 and 6: 875544732 x 100000 / 2^31 = 40770.7
    draws.push_back(UiUtil::random(1000));    // draw 7: low 15 bits 15073
    EXPECT_EQ(draws, (std::vector<int>{496, 602, 883, 573, 40770, 460}));
}

TEST_F(UiText, FontSizesFollowTheScaleAndTheWidth) {
    setScale(1.5f);
    // 17 x 1.5 is 25.5 and the fraction is cut off, not rounded.
    EXPECT_EQ(UiUtil::getSystemSize(17), 25);
    EXPECT_EQ(UiUtil::getSystemSize(20), 30);

    // Shadow font glyphs 20 wide: "abcd" is 80 wide at size 34 and shows 80 x size / 34 x 1.5.
    fonts("en", 20);
    struct Case {
        int start;
        float width;
        int size;
    };
    // The result is the largest whole size, not above the start, at which the text still fits. At
    // 34 it shows exactly 120 wide and is kept; for 119 one step down gives 116.5. A wide limit
    // doesn't enlarge a start of 10, and a width of 0 ends at size 0.
    for (const Case& c : std::vector<Case>{{34, 1000.f, 34}, {34, 120.f, 34}, {34, 119.f, 33}, {34, 60.f, 17},
                                           {34, 0.f, 0}, {10, 1000.f, 10}}) {
        EXPECT_EQ(UiUtil::getWidthFontSize("abcd", c.start, c.width), c.size) << c.width;
    }

    // System font: half the size per ASCII character, lines 1.25 x size.
    const engine::Size wrapped = UiUtil::getTTFFontSize("aaaa bbbb", 20, 50);
    EXPECT_FLOAT_EQ(wrapped.width, 50.f);
    EXPECT_FLOAT_EQ(wrapped.height, 50.f);
    // A width of 0 means no limit, so the text keeps its own width on one line.
    const engine::Size natural = UiUtil::getTTFFontSize("aaaa", 20, 0);
    EXPECT_FLOAT_EQ(natural.width, 40.f);
    EXPECT_FLOAT_EQ(natural.height, 25.f);
}

}  // namespace
