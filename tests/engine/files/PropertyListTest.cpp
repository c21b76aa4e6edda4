// Property lists: every value kind, the fixture writer's round trip, and malformed input refused.
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"

#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class PropertyListTest : public EngineEnv {
protected:
    PropertyListTest() { withView(false); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    ValueMap fromText(const std::string& text) {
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
    ASSERT_EQ(m.size(), 12u);
    EXPECT_EQ(m.at("text"), Value("a & b <raw>"));
    EXPECT_EQ(m.at("empty"), Value(""));
    EXPECT_EQ(m.at("int"), Value(-42));
    EXPECT_EQ(m.at("big"), Value(3000000000.0));
    EXPECT_EQ(m.at("real"), Value(2.5));
    EXPECT_EQ(m.at("yes"), Value(true));
    EXPECT_EQ(m.at("no"), Value(false));
    EXPECT_EQ(m.at("when"), Value("2024-01-01T00:00:00Z"));
    EXPECT_EQ(m.at("blob"), Value(std::string("\0hello", 6)));
    EXPECT_EQ(m.at("list"), Value(ValueVector{Value(1), Value("two"), Value(ValueVector{})}));
    EXPECT_EQ(m.at("frames").asValueMap().at("a.png").asValueMap().at("frame"), Value("{{0,0},{8,8}}"));
    EXPECT_EQ(m.at("dup"), Value(2));
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(PropertyListTest, FixtureWriterRoundTripsThroughTheFile) {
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
    EXPECT_EQ(files().getValueVectorFromFile("res/list.plist"), (ValueVector{Value("a"), Value(2)}));
    EXPECT_TRUE(files().getValueMapFromFile("res/list.plist").empty());
    EXPECT_TRUE(files().getValueVectorFromFile("res/map.plist").empty());
    EXPECT_EQ(logs().count("does not hold"), 2);
}

TEST_F(PropertyListTest, NestingIsBoundedAtTheLimit) {
    auto nested = [](int depth) {
        std::string s = "<plist><dict><key>k</key>";
        for (int i = 1; i < depth; ++i) s += "<array>";
        for (int i = 1; i < depth; ++i) s += "</array>";
        return s + "</dict></plist>";
    };
    EXPECT_EQ(fromText(nested(kPropertyListMaxDepth)).size(), 1u);
    EXPECT_TRUE(fromText(nested(kPropertyListMaxDepth + 1)).empty());
    EXPECT_EQ(logs().count("too deep"), 1);
}

struct Malformed {
    const char* label;
    std::string text;
};

class MalformedPropertyListTest : public PropertyListTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedPropertyListTest, GivesAnEmptyMapAndOneLine) {
    EXPECT_TRUE(fromText(GetParam().text).empty());
    EXPECT_EQ(logs().count("property list"), 1);
}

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

TEST_F(PropertyListTest, MissingFileAndNullDataGiveEmptyMaps) {
    EXPECT_TRUE(files().getValueMapFromFile("res/none.plist").empty());
    EXPECT_TRUE(files().getValueVectorFromFile("res/none.plist").empty());
    EXPECT_TRUE(files().getValueMapFromData(nullptr, 10).empty());
    EXPECT_TRUE(files().getValueMapFromData("<plist><dict/></plist>", -5).empty());
    EXPECT_EQ(logs().count("property list"), 4);
}

} // namespace
} // namespace engine::test
