// Property lists: every value kind, the fixture writer's round trip, and malformed input refused.
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"

#include "support/harness/EngineEnv.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Checks that property list XML turns into the expected tree of Values, whether it comes from
// memory, from a fixture file or through a direct call to the parse functions. The tests compare
// whole trees and also count log lines, because a refused document comes back as an empty
// container, which by itself looks just like an empty document. Malformed inputs form a table that
// drives a parameterised suite on a derived fixture, with one test per row. A separate table runs
// parsePropertyList against parsePropertyListWithExpat and requires the same result, tree and
// error text from both.
class PropertyListTest : public EngineEnv {
protected:
    PropertyListTest() { withView(false); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    ValueMap fromText(const std::string& text) {
        // The length is passed explicitly, so the reader gets the exact byte count and does not
        // depend on a terminator.
        return files().getValueMapFromData(text.data(), static_cast<int>(text.size()));
    }
};

TEST_F(PropertyListTest, ReadsEveryKind) {
    const ValueMap m = fromText(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>text</key><string>a &amp; b <![CDATA[<raw>]]></string>
    <key>empty</key><string/>
    <key>int</key><integer> -42 </integer>
    <key>big</key><integer>3000000000</integer>
    <key>real</key><real>2.5</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2024-01-01T00:00:00Z</date>
    <key>blob</key><data>
        AGhl
        bGxv
    </data>
    <key>list</key><array><integer>1</integer><string>two</string><array/></array>
    <key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>
    <key>dup</key><integer>1</integer>
    <key>dup</key><integer>2</integer>
</dict>
</plist>)");
    // The dictionary holds 13 key elements, but dup appears twice, so 12 entries remain. This is
    // an ASSERT because the at() calls below would throw on a missing key.
    ASSERT_EQ(m.size(), 12u);
    // The entity reference, the plain text and the CDATA section arrive as one joined string, and
    // the markup inside CDATA stays literal.
    EXPECT_EQ(m.at("text"), Value("a & b <raw>"));
    EXPECT_EQ(m.at("empty"), Value(""));
    EXPECT_EQ(m.at("int"), Value(-42));
    // 3000000000 is above the 32-bit int maximum of 2147483647, so the expected Value holds a
    // double instead of a wrapped integer.
    EXPECT_EQ(m.at("big"), Value(3000000000.0));
    EXPECT_EQ(m.at("real"), Value(2.5));
    EXPECT_EQ(m.at("yes"), Value(true));
    EXPECT_EQ(m.at("no"), Value(false));
    EXPECT_EQ(m.at("when"), Value("2024-01-01T00:00:00Z"));
    // The two base64 lines decode as one run with the white space between them skipped: AGhl gives
    // a zero byte, h and e, and bGxv gives l, l and o. The length 6 is needed because a string
    // built from the bare literal would stop at the leading zero byte and be empty.
    EXPECT_EQ(m.at("blob"), Value(std::string("\0hello", 6)));
    EXPECT_EQ(m.at("list"), Value(ValueVector{Value(1), Value("two"), Value(ValueVector{})}));
    EXPECT_EQ(m.at("frames").asValueMap().at("a.png").asValueMap().at("frame"), Value("{{0,0},{8,8}}"));
    EXPECT_EQ(m.at("dup"), Value(2));
    // A well-formed document must log nothing, and the repeated key is not worth a warning either.
    EXPECT_TRUE(logs().lines().empty());
}

// Keys in byte order take a shortcut into the map; every order must give the same map, and a
// repeated key its last value wherever it repeats.
TEST_F(PropertyListTest, KeysInAnyOrderGiveTheSameMap) {
    // Each row reduces to three keys with the values 1, 2 and 3 in key order. The 9s mark values
    // that a later repeat must replace, so a 9 in the result means the first occurrence won.
    const struct {
        const char* label;
        std::vector<std::pair<std::string, int>> entries;
    } rows[] = {
        {"ascending", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"descending", {{"c", 3}, {"b", 2}, {"a", 1}}},
        {"mixed", {{"b", 2}, {"a", 1}, {"c", 3}}},
        {"prefixes", {{"ab", 2}, {"a", 1}, {"abc", 3}}},
        {"last key repeated", {{"a", 1}, {"b", 9}, {"b", 2}, {"c", 3}}},
        {"earlier key repeated", {{"a", 9}, {"b", 2}, {"c", 3}, {"a", 1}}},
        {"repeat after a smaller key", {{"c", 9}, {"a", 1}, {"b", 2}, {"c", 3}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::string text = "<plist><dict>";
        for (const auto& [key, value] : row.entries)
            text += "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
        text += "</dict></plist>";
        ValueMap expected;
        // Assigning through operator[] lets a later entry overwrite an earlier one, which is the
        // rule the reader must follow. An insert here would keep the first value: for "earlier key
        // repeated", a would be 9 instead of 1.
        for (const auto& [key, value] : row.entries) expected[key] = Value(value);
        // Guards the table itself: a new row must also come down to three distinct keys.
        ASSERT_EQ(expected.size(), 3u);
        EXPECT_EQ(fromText(text), expected);
    }
}

TEST_F(PropertyListTest, FixtureWriterRoundTripsThroughTheFile) {
    // 0.25 is exact in binary, so the scale survives the trip through text and can be compared for
    // equality. The name needs escaping on the way out and unescaping on the way in.
    const ValueMap written{
        {"name", Value("x < y & z")},
        {"count", Value(7)},
        {"scale", Value(0.25)},
        {"on", Value(true)},
        {"nested", Value(ValueMap{{"list", Value(ValueVector{Value(1), Value(false)})}})},
    };
    fixtures().plist("res/all/particle.plist", written);
    EXPECT_EQ(files().getValueMapFromFile("res/all/particle.plist"), written);
}

TEST_F(PropertyListTest, ArrayRootsAreReadAsVectors) {
    fixtures().file("res/list.plist", "<plist><array><string>a</string><integer>2</integer></array></plist>");
    fixtures().file("res/map.plist", "<plist><dict/></plist>");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(files().getValueVectorFromFile("res/list.plist"), (ValueVector{Value("a"), Value(2)}));
    EXPECT_TRUE(files().getValueMapFromFile("res/list.plist").empty());
    EXPECT_TRUE(files().getValueVectorFromFile("res/map.plist").empty());
    // One line for each of the two mismatched reads above, the array asked for as a map and the
    // dictionary asked for as a vector. The matching read adds none.
    EXPECT_EQ(logs().count("does not hold"), 2);
}

TEST_F(PropertyListTest, NestingIsBoundedAtTheLimit) {
    // The dictionary counts as level 1 and depth - 1 arrays sit inside it, so nested(3) is a dict
    // holding an array holding an array. Depth must be at least 2, since with 1 the key k would
    // have no value and the text would be refused for that reason instead.
    auto nested = [](int depth) {
        std::string s = "<plist><dict><key>k</key>";
        for (int i = 1; i < depth; ++i) s += "<array>";
        for (int i = 1; i < depth; ++i) s += "</array>";
        return s + "</dict></plist>";
    };
    // Only the outer dictionary's key k is counted, however deep its value goes.
    EXPECT_EQ(fromText(nested(kPropertyListMaxDepth)).size(), 1u);
    // One level past the limit refuses the whole document; it is not cut off at the allowed depth.
    EXPECT_TRUE(fromText(nested(kPropertyListMaxDepth + 1)).empty());
    EXPECT_EQ(logs().count("too deep"), 1);
}

struct Malformed {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // characters gtest accepts there, with no spaces.
    const char* label;
    std::string text;
};

class MalformedPropertyListTest : public PropertyListTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedPropertyListTest, GivesAnEmptyMapAndOneLine) {
    // The map must be empty even where some content was read before the error, as in TwoKeys or
    // BadInteger. A single log line shows that one failure is not reported again at another level.
    EXPECT_TRUE(fromText(GetParam().text).empty());
    EXPECT_EQ(logs().count("property list"), 1);
}

// The rows cover input that is not XML, XML that breaks off, and well-formed XML that breaks the
// property list structure. ArrayRoot is a valid list and fails only because a map was asked for.
// In EntityDeclaration, b would expand to four copies of an eight-character text, 32 characters in
// all, but the document must be refused instead of expanded.
const Malformed kMalformed[] = {
    Malformed{"Empty", ""},
    Malformed{"NotXml", "not a property list"},
    Malformed{"Binary", std::string("bplist00\xd1\x01\x02", 11)},
    Malformed{"Truncated", "<plist><dict><key>a</key><string>b"},
    Malformed{"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
    Malformed{"ValueWithoutKey", "<plist><dict><string>x</string></dict></plist>"},
    Malformed{"TwoKeys", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
    Malformed{"KeyInArray", "<plist><array><key>a</key></array></plist>"},
    Malformed{"BadInteger", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>"},
    Malformed{"BadReal", "<plist><dict><key>a</key><real>1.5.2</real></dict></plist>"},
    Malformed{"BadData", "<plist><dict><key>a</key><data>!!!!</data></dict></plist>"},
    Malformed{"UnknownElement", "<plist><dict><key>a</key><foo/></dict></plist>"},
    Malformed{"ElementInScalar", "<plist><dict><key>a</key><string><b/></string></dict></plist>"},
    Malformed{"TwoRoots", "<plist><dict/><dict/></plist>"},
    Malformed{"StrayText", "<plist><dict>junk</dict></plist>"},
    Malformed{"NoValue", "<plist></plist>"},
    Malformed{"ArrayRoot", "<plist><array/></plist>"},
    Malformed{"EntityDeclaration",
                  "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                  "<plist><dict><key>k</key><string>&b;</string></dict></plist>"},
};

std::string malformedName(const ::testing::TestParamInfo<Malformed>& row) { return row.param.label; }

INSTANTIATE_TEST_SUITE_P(Inputs, MalformedPropertyListTest, ::testing::ValuesIn(kMalformed), malformedName);

// Plain documents are read without expat; every row must give expat's answer, tree and error
// alike. The rows sit on both sides of the plain form: what the quick read takes, what it must
// hand to expat (references, CDATA, comments, \r, non-ASCII, a second attribute, other names)
// and XML that is malformed in ways only a full reader would see.
TEST_F(PropertyListTest, PlainDocumentsReadAsExpatReadsThem) {
    // Kept outside the table because it is parsed once more after the loop, where its content is
    // checked directly.
    const std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n"
        "<key>a.png</key>\n<dict>\n\t<key>frame</key><string>{{0,0},{20,47}}</string>\n"
        "\t<key>rotated</key><false/>\n</dict>\n</dict>\n<key>metadata</key>\n<dict>\n"
        "<key>format</key><integer>2</integer>\n<key>size</key><string>{64,64}</string>\n</dict>\n</dict>\n</plist>\n";
    // Labels here only go to SCOPED_TRACE, so they may contain spaces. The zero byte row gives its
    // length, 7 + 7 + 1 + 8 = 23, because otherwise the string would end at the zero and lose the
    // closing tag.
    const struct {
        const char* label;
        std::string text;
    } rows[] = {
        {"sheet", sheet},
        {"no declaration", "  <plist><dict><key>k</key><string> a > b </string></dict></plist>\n"},
        {"short declaration", "<?xml version=\"1.0\"?><dict><key>k</key><true /></dict>"},
        {"attribute spacing", "<plist version = '1.0' ><dict ><key\t>k</key\n><real>1.5</real></dict></plist >"},
        {"repeated key", "<plist><dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict></plist>"},
        {"array root", "<plist><array><string/><data>AGhl</data></array></plist>"},
        {"reference", "<plist><dict><key>a&amp;b</key><string>&#65;</string></dict></plist>"},
        {"cdata", "<plist><dict><key>k</key><string><![CDATA[<x>]]></string></dict></plist>"},
        {"comment", "<plist><!-- c --><dict/></plist>"},
        {"comment after root", "<plist><dict/></plist><!-- c -->"},
        {"doctype", "<!DOCTYPE plist><plist><dict/></plist>"},
        {"carriage returns", "<plist><dict><key>k</key><string>a\r\nb\rc</string></dict></plist>"},
        {"utf-8 text", "<plist><dict><key>k</key><string>caf\xc3\xa9</string></dict></plist>"},
        {"bad utf-8", "<plist><dict><key>k</key><string>caf\xc3</string></dict></plist>"},
        {"two attributes", "<plist version=\"1.0\" x=\"2\"><dict/></plist>"},
        {"repeated attribute", "<plist version=\"1.0\" version=\"2\"><dict/></plist>"},
        {"attribute without space", "<plist version=\"1.0\"x=\"2\"><dict/></plist>"},
        {"upper-case element", "<plist><Dict/></plist>"},
        {"unknown element", "<plist><dict><key>k</key><foo/></dict></plist>"},
        {"other declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict/></plist>"},
        {"declaration late", " <?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"processing instruction", "<plist><?x y?><dict/></plist>"},
        {"mismatched end", "<plist><dict></array></plist>"},
        {"unclosed", "<plist><dict>"},
        {"end without start", "</plist>"},
        {"text after root", "<plist><dict/></plist>x"},
        {"second root", "<dict/><dict/>"},
        {"text before root", "x<plist><dict/></plist>"},
        {"cdata end in text", "<plist><dict><key>k</key><string>a]]>b</string></dict></plist>"},
        {"lone less-than", "<plist><dict><key>k</key><string>a < b</string></dict></plist>"},
        {"control character", std::string("<plist><dict><key>k</key><string>a\x01</string></dict></plist>")},
        {"zero byte", std::string("<plist><dict/>\0</plist>", 23)},
        {"unquoted attribute", "<plist version=1><dict/></plist>"},
        {"unterminated attribute", "<plist version=\"1><dict/></plist>"},
        {"structure refused", "<plist><dict><string>x</string></dict></plist>"},
        {"stray text", "<plist><dict>junk</dict></plist>"},
        {"key outside dict", "<plist><array><key>a</key></array></plist>"},
        {"only white space", " \n\t"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Fresh outputs for every row, so nothing left from an earlier parse can make the two
        // sides agree or differ.
        Value quick, full;
        std::string quickError, fullError;
        const bool quickOk = parsePropertyList(row.text.data(), row.text.size(), quick, quickError);
        const bool fullOk = parsePropertyListWithExpat(row.text.data(), row.text.size(), full, fullError);
        EXPECT_EQ(quickOk, fullOk);
        // Compared after refusals too, so both readers must leave the same value behind when they
        // fail.
        EXPECT_EQ(quick, full);
        EXPECT_EQ(quickError, fullError);
    }
    // The sheet row is read, so the comparison above is not two refusals.
    Value root;
    std::string error;
    ASSERT_TRUE(parsePropertyList(sheet.data(), sheet.size(), root, error));
    EXPECT_EQ(root.asValueMap().at("frames").asValueMap().at("a.png").asValueMap().at("frame"), Value("{{0,0},{20,47}}"));
}

TEST_F(PropertyListTest, MissingFileAndNullDataGiveEmptyMaps) {
    EXPECT_TRUE(files().getValueMapFromFile("res/none.plist").empty());
    EXPECT_TRUE(files().getValueVectorFromFile("res/none.plist").empty());
    EXPECT_TRUE(files().getValueMapFromData(nullptr, 10).empty());
    // The text is valid, so only the negative length can cause the refusal. It must be caught
    // before any conversion to an unsigned size, where -5 would become a huge count.
    EXPECT_TRUE(files().getValueMapFromData("<plist><dict/></plist>", -5).empty());
    // Each of the four calls above reports its failure once, missing files included.
    EXPECT_EQ(logs().count("property list"), 4);
}

} // namespace
} // namespace engine::test
