// The quick sheet read against the full property-list read: what it takes must be what the
// frame cache would have taken from the tree, and whatever it leaves goes the full way.
#include "engine/render/SheetReader.h"

#include "engine/base/Value.h"
#include "engine/files/PropertyList.h"

#include <string>

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Compares two readers of the same sprite sheet text: sheet::readPlainSheet, which takes only
// plain sheets, and fromTree, which parses the whole property list and picks the fields out of the
// tree. Small builders assemble the documents, and a table says for each one whether the quick
// reader should take it. A document it takes must match the tree field by field and in frame
// order, while a refused one must leave no frames behind. An absent key reads as Value::Null here,
// so a missing field gets whatever Null converts to.
const Value& field(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

// The fields the frame cache reads from the tree for formats 1 and 2.
bool fromTree(const std::string& text, sheet::PlainSheet& out) {
    Value root;
    std::string error;
    // A text that does not parse, or whose root is not a dictionary, is no sheet. The type is
    // checked before the root is used as a map.
    if (!parsePropertyList(text.data(), text.size(), root, error) || root.getType() != Value::Type::MAP) return false;
    const ValueMap& top = root.asValueMap();
    const Value& frames = field(top, "frames");
    // The frames may be an empty dictionary but not another type. An absent key arrives here as
    // Value::Null.
    if (frames.getType() != Value::Type::MAP) return false;
    // Not checked for its type as the frames are: rows without metadata are expected to be refused
    // by the quick reader, and a refused row never gets this far.
    const ValueMap& metadata = field(top, "metadata").asValueMap();
    out.format = field(metadata, "format").asInt();
    out.textureFileName = field(metadata, "textureFileName").asString();
    out.size = field(metadata, "size").asString();
    // The frames come out in the map's own order. expectSame compares by index, so the quick
    // reader has to deliver them in that order too.
    for (const auto& [name, value] : frames.asValueMap()) {
        const ValueMap& d = value.asValueMap();
        out.frames.push_back(sheet::RawFrame{name, field(d, "frame").asString(), field(d, "offset").asString(),
                                             field(d, "sourceSize").asString(), field(d, "rotated").asBool()});
    }
    return true;
}

// The strings are compared as they stand in the file, such as "{{4,0},{4,8}}", and not as parsed
// rectangles, so even a difference in spacing would fail.
void expectSame(const sheet::PlainSheet& quick, const sheet::PlainSheet& tree) {
    EXPECT_EQ(quick.format, tree.format);
    EXPECT_EQ(quick.textureFileName, tree.textureFileName);
    EXPECT_EQ(quick.size, tree.size);
    // The assertion keeps the loop from indexing past the shorter list. It leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(quick.frames.size(), tree.frames.size());
    for (size_t i = 0; i < quick.frames.size(); ++i) {
        // Names the frame in any failure below, as the index alone would say little.
        SCOPED_TRACE(tree.frames[i].name);
        EXPECT_EQ(quick.frames[i].name, tree.frames[i].name);
        EXPECT_EQ(quick.frames[i].frame, tree.frames[i].frame);
        EXPECT_EQ(quick.frames[i].offset, tree.frames[i].offset);
        EXPECT_EQ(quick.frames[i].sourceSize, tree.frames[i].sourceSize);
        EXPECT_EQ(quick.frames[i].rotated, tree.frames[i].rotated);
    }
}

// Builds one entry with a fixed offset and source size. The sourceColorRect is a key that fromTree
// does not read, so each frame built here also makes the quick reader pass over a field it has no
// use for.
std::string frameDict(const std::string& name, const std::string& rect, bool rotated = false) {
    return "<key>" + name + "</key>\n<dict>\n\t<key>frame</key><string>" + rect +
           "</string>\n\t<key>offset</key><string>{1,-2}</string>\n\t<key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "\n\t<key>sourceColorRect</key><string>{{0,0},{4,4}}</string>\n" +
           "\t<key>sourceSize</key><string>{9,9}</string>\n</dict>\n";
}

// The format is passed as text so that rows can try spellings such as "02" or " 2 ". Whatever is
// in more lands inside the metadata dictionary, after the size.
std::string metadata(const std::string& format, const std::string& more = "") {
    return "<key>metadata</key>\n<dict>\n<key>format</key><integer>" + format +
           "</integer>\n<key>textureFileName</key><string>s.png</string>\n<key>size</key><string>{64,32}</string>\n" +
           more + "</dict>\n";
}

// Wraps the body in the XML declaration, the plist element and the top dictionary. Rows that need
// one of these missing build their text by hand.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

std::string frames(const std::string& inside) { return "<key>frames</key>\n<dict>\n" + inside + "</dict>\n"; }

TEST(SheetReaderTest, TakesWhatTheTreeGivesAndLeavesTheRest) {
    // b.png is written before a.png, so document order and alphabetical order differ, and the two
    // readers have to agree on one.
    const std::string two = frameDict("b.png", "{{4,0},{4,8}}", true) + frameDict("a.png", "{{0,0},{4,8}}");
    // A false in the last column means only that the quick reader leaves the text to the full
    // read, not that the text is bad: formats 0 and 3 are refused here although the frame cache
    // loads them. The refused rows mostly differ from a good sheet in one point, so a failing
    // label names the cause. The truncated row keeps 200 characters, which ends inside the first
    // frame's offset entry.
    const struct {
        const char* label;
        std::string text;
        bool quick;
    } rows[] = {
        {"format 2", plist(frames(two) + metadata("2")), true},
        {"format 1", plist(frames(two) + metadata("1")), true},
        {"metadata first", plist(metadata("2") + frames(two)), true},
        {"a name listed twice keeps its last frame",
         plist(frames(frameDict("a.png", "{{0,0},{1,1}}") + frameDict("c.png", "{{0,0},{2,2}}") +
                      frameDict("a.png", "{{0,0},{3,3}}", true)) + metadata("2")),
         true},
        {"fields left out",
         plist(frames("<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>"
                      "<key>b.png</key><dict/>") + metadata("2")),
         true},
        {"empty strings and no frames", plist("<key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
                                              "<integer>2</integer><key>size</key><string/></dict>"), true},
        {"other metadata and frame keys",
         plist(frames("<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>extra</key>"
                      "<string>x</string><key>trimmed</key><true/></dict>") +
               metadata("2", "<key>realTextureFileName</key><string>r.png</string><key>smartupdate</key>"
                             "<string>$x$</string><key>premultiplied</key><false/>")),
         true},
        {"no declaration", "<plist><dict>" + frames(two) + metadata("2") + "</dict></plist>", true},

        {"format 0", plist(frames(two) + metadata("0")), false},
        {"format 3", plist(frames(two) + metadata("3")), false},
        {"format with a leading zero", plist(frames(two) + metadata("02")), false},
        {"format with spaces", plist(frames(two) + metadata(" 2 ")), false},
        {"no metadata", plist(frames(two)), false},
        {"no format", plist(frames(two) + "<key>metadata</key><dict/>"), false},
        {"no frames", plist(metadata("2")), false},
        {"frames not a dict", plist("<key>frames</key><string>x</string>" + metadata("2")), false},
        {"frames twice", plist(frames(two) + frames(two) + metadata("2")), false},
        {"metadata twice", plist(frames(two) + metadata("1") + metadata("2")), false},
        {"another top key", plist(frames(two) + metadata("2") + "<key>texture</key><dict/>"), false},
        {"a field twice in a frame",
         plist(frames("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>frame</key>"
                      "<string>{{0,0},{2,2}}</string></dict>") + metadata("2")),
         false},
        {"rotated as text",
         plist(frames("<key>a.png</key><dict><key>rotated</key><string>true</string></dict>") + metadata("2")), false},
        {"frame as an integer",
         plist(frames("<key>a.png</key><dict><key>frame</key><integer>4</integer></dict>") + metadata("2")), false},
        {"an integer the tree may refuse",
         plist(frames("<key>a.png</key><dict><key>x</key><integer>4x</integer></dict>") + metadata("2")), false},
        {"another integer in the metadata", plist(frames(two) + metadata("2", "<key>v</key><integer>3</integer>")),
         false},
        {"a real", plist(frames(two) + metadata("2", "<key>scale</key><real>1</real>")), false},
        {"an array in a frame",
         plist(frames("<key>a.png</key><dict><key>aliases</key><array/></dict>") + metadata("2")), false},
        {"text in a frame", plist(frames("<key>a.png</key><dict>junk</dict>") + metadata("2")), false},
        {"a key without a value", plist(frames("<key>a.png</key>") + metadata("2")), false},
        {"a reference", plist(frames("<key>a&amp;b</key><dict/>") + metadata("2")), false},
        {"a comment", plist(frames("<!-- c --><key>a.png</key><dict/>") + metadata("2")), false},
        {"no plist element", "<dict>" + frames(two) + metadata("2") + "</dict>", false},
        {"truncated", plist(frames(two) + metadata("2")).substr(0, 200), false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        sheet::PlainSheet quick;
        const bool taken = sheet::readPlainSheet(row.text.data(), row.text.size(), quick);
        EXPECT_EQ(taken, row.quick);
        if (!taken) {
            // Some rows turn out unfit only late, as with another top key after two good frames
            // and the metadata. What was read until then must not stay in the result, or the full
            // read would start from leftovers.
            EXPECT_TRUE(quick.frames.empty());
            continue;
        }
        sheet::PlainSheet tree;
        // Whatever the quick reader takes must also parse in full. A failure here ends the whole
        // test, since there would be nothing to compare with.
        ASSERT_TRUE(fromTree(row.text, tree));
        expectSame(quick, tree);
    }
}

// Checks against literal values instead of the tree, so a mistake shared by both readers would
// show up here.
TEST(SheetReaderTest, RepeatedNamesKeepTheLastFrameInDocumentOrder) {
    const std::string text = plist(frames(frameDict("a.png", "{{0,0},{1,1}}") + frameDict("b.png", "{{0,0},{5,5}}") +
                                          frameDict("a.png", "{{0,0},{2,2}}") + frameDict("a.png", "{{0,0},{3,3}}")) +
                                   metadata("2"));
    sheet::PlainSheet quick;
    ASSERT_TRUE(sheet::readPlainSheet(text.data(), text.size(), quick));
    // Four entries make two frames. The last a.png, with {{0,0},{3,3}}, stands after b.png in the
    // text, but its values end up at index 0, ahead of b.png.
    ASSERT_EQ(quick.frames.size(), 2u);
    EXPECT_EQ(quick.frames[0].name, "a.png");
    EXPECT_EQ(quick.frames[0].frame, "{{0,0},{3,3}}");
    EXPECT_EQ(quick.frames[1].name, "b.png");
    EXPECT_EQ(quick.format, 2);
    EXPECT_EQ(quick.textureFileName, "s.png");
    EXPECT_EQ(quick.size, "{64,32}");
}

}  // namespace
}  // namespace engine::test
