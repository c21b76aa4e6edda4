// Sprite sheets: the four formats, bookkeeping per sheet, and look-ups after a sheet is removed.
#include "engine/files/FileUtils.h"
#include "engine/render/SheetReader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Loads sprite sheets through SpriteFrameCache and checks the frames, textures, name lists and log
// lines that come of it. Sheets are written by the fixture, or as raw property lists built with
// plistOf where the format or a broken entry matters, then loaded by file name and looked up by
// frame name. Two records are kept apart: the names each loaded sheet added, and the one frame a
// name currently stands for. Order matters in many tests, because references from creation last
// until frames().step() and decide what counts as unused.
std::string plistOf(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

class SpriteFrameCacheTest : public EngineEnv {
protected:
    // Fetches the instance on each call and keeps no pointer, because some tests destroy the cache
    // halfway and the next call has to reach the new one.
    SpriteFrameCache* sheets() { return SpriteFrameCache::getInstance(); }
    TextureCache* textures() { return Director::getInstance()->getTextureCache(); }
};

TEST_F(SpriteFrameCacheTest, FormatTwoSheetGivesFramesInARowOverAPlaceholder) {
    // No image is asked for here, unlike in the next test, which passes true as the last argument.
    // The texture therefore has to be a placeholder that takes its 64 pixels from the size in the
    // sheet.
    fixtures().sheet("res/all/icons.plist", {{"a.png", 10, 20}, {"b.png", 30, 40}}, Size(64, 64));
    sheets()->addSpriteFramesWithFile("res/all/icons.plist");
    EXPECT_TRUE(sheets()->isSpriteFramesWithFileLoaded("res/all/icons.plist"));
    SpriteFrame* b = sheets()->getSpriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    // The fixture lays the images out in a row: a.png is 10 wide and starts at 0, so b.png starts
    // at x = 10.
    EXPECT_EQ(b->getRect(), Rect(10, 0, 30, 40));
    EXPECT_EQ(b->getOriginalSize(), Size(30, 40));
    EXPECT_FALSE(b->isRotated());
    EXPECT_TRUE(b->getTexture()->isPlaceholder());
    EXPECT_EQ(b->getTexture()->getPixelsWide(), 64);
    // The frames of a sheet share one texture; a placeholder for each frame would fail here.
    EXPECT_EQ(b->getTexture(), sheets()->getSpriteFrameByName("a.png")->getTexture());
    EXPECT_EQ(sheets()->getSpriteFrameByName("c.png"), nullptr);
    EXPECT_FALSE(logs().contains("c.png"));  // an existence test must stay quiet
}

TEST_F(SpriteFrameCacheTest, RealImageIsProbedAndLoadingTwiceDoesNothing) {
    fixtures().sheet("res/ui/ui.plist", {{"x.png", 4, 4}}, Size(32, 16), true);
    sheets()->addSpriteFramesWithFile("res/ui/ui.plist");
    SpriteFrame* x = sheets()->getSpriteFrameByName("x.png");
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->getTexture()->isPlaceholder());
    // The 16 is the height from Size(32, 16), this time with a real image behind the texture.
    EXPECT_EQ(x->getTexture()->getPixelsHigh(), 16);
    // Taken before the second load, which must neither put a new object under the name nor add a
    // reference to the old one.
    const unsigned count = x->getReferenceCount();
    EXPECT_TRUE(sheets()->addSpriteFramesWithFile("res/ui/ui.plist")) << "loaded before still answers loaded";
    EXPECT_EQ(sheets()->getSpriteFrameByName("x.png"), x);
    EXPECT_EQ(x->getReferenceCount(), count);
}

TEST_F(SpriteFrameCacheTest, OtherFormatsAndAliases) {
    // Format 0 gives each number under its own key, with reals and integers mixed, so both kinds
    // have to be read as numbers.
    fixtures().file("f0.plist", plistOf("<key>zero.png</key><dict><key>x</key><real>2</real><key>y</key><integer>3</integer>"
                                        "<key>width</key><integer>5</integer><key>height</key><integer>6</integer>"
                                        "<key>offsetX</key><real>1.5</real><key>offsetY</key><real>-1</real>"
                                        "<key>originalWidth</key><integer>7</integer><key>originalHeight</key><integer>8</integer></dict>",
                                        "<key>format</key><integer>0</integer>"));
    // Format 1 packs the numbers into strings such as {{1,2},{3,4}}, which is x 1, y 2, width 3
    // and height 4.
    fixtures().file("f1.plist", plistOf("<key>one.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>"
                                        "<key>offset</key><string>{0,1}</string><key>sourceSize</key><string>{5,6}</string></dict>",
                                        "<key>format</key><integer>1</integer>"));
    // Format 3 has its own key names and can list further names for a frame under aliases.
    fixtures().file("f3.plist", plistOf("<key>three.png</key><dict><key>textureRect</key><string>{{4,5},{9,9}}</string>"
                                        "<key>spriteSize</key><string>{6,7}</string><key>spriteOffset</key><string>{1,1}</string>"
                                        "<key>spriteSourceSize</key><string>{8,9}</string><key>textureRotated</key><true/>"
                                        "<key>aliases</key><array><string>third.png</string></array></dict>",
                                        "<key>format</key><integer>3</integer><key>size</key><string>{16,16}</string>"));
    for (const char* sheet : {"f0.plist", "f1.plist", "f3.plist"}) sheets()->addSpriteFramesWithFile(sheet);

    SpriteFrame* zero = sheets()->getSpriteFrameByName("zero.png");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getRect(), Rect(2, 3, 5, 6));
    EXPECT_EQ(zero->getOffset(), Vec2(1.5f, -1));
    EXPECT_EQ(zero->getOriginalSize(), Size(7, 8));
    SpriteFrame* one = sheets()->getSpriteFrameByName("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(one->getOriginalSize(), Size(5, 6));
    SpriteFrame* three = sheets()->getSpriteFrameByName("three.png");
    ASSERT_NE(three, nullptr);
    // Only the origin comes from textureRect {{4,5},{9,9}}; the size comes from spriteSize {6,7}.
    // The 9,9 differs on purpose from the sprite size, so taking the wrong one would show.
    EXPECT_EQ(three->getRect(), Rect(4, 5, 6, 7));
    EXPECT_TRUE(three->isRotated());
    EXPECT_EQ(three->getOriginalSize(), Size(8, 9));
    // An alias is a second name for the same object, not a copy of the frame.
    EXPECT_EQ(sheets()->getSpriteFrameByName("third.png"), three);

    // Removing a sheet takes its aliases along and leaves the frames of the other sheets alone.
    sheets()->removeSpriteFramesFromFile("f3.plist");
    EXPECT_EQ(sheets()->getSpriteFrameByName("third.png"), nullptr);
    EXPECT_NE(sheets()->getSpriteFrameByName("zero.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyFramesThatStillBelongToIt) {
    // Both sheets define shared.png, in different sizes, so the original size tells whose frame
    // the name stands for.
    fixtures().sheet("a.plist", {{"shared.png", 4, 4}, {"onlyA.png", 4, 4}}, Size(8, 4));
    fixtures().sheet("b.plist", {{"shared.png", 6, 6}}, Size(6, 6));
    sheets()->addSpriteFramesWithFile("a.plist");
    sheets()->addSpriteFramesWithFile("b.plist");
    SpriteFrame* shared = sheets()->getSpriteFrameByName("shared.png");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getOriginalSize(), Size(6, 6));  // the later sheet's frame replaced it

    Sprite* keeper = Sprite::createWithSpriteFrameName("onlyA.png");
    ASSERT_NE(keeper, nullptr);
    // Keeps the sprite alive beyond its creation reference until the release further down, so the
    // test decides when the frame and texture lose their last user.
    keeper->retain();
    sheets()->removeSpriteFramesFromFile("a.plist");
    EXPECT_FALSE(sheets()->isSpriteFramesWithFileLoaded("a.plist"));
    EXPECT_EQ(sheets()->getSpriteFrameByName("onlyA.png"), nullptr);
    // a.plist added this name too, but b.plist has since replaced the frame. Removal has to look
    // at who owns the frame now, not just at the list of names.
    EXPECT_EQ(sheets()->getSpriteFrameByName("shared.png"), shared);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("onlyA.png"), nullptr);
    // The plain look-up of the same name just before logs nothing, so the one line comes from the
    // failed sprite creation.
    EXPECT_EQ(logs().count("unknown sprite frame onlyA.png"), 1);
    // The sprite still holds its frame and texture.
    ASSERT_NE(keeper->getSpriteFrame(), nullptr);
    EXPECT_EQ(keeper->getContentSize(), Size(4, 4));

    // Unloading the textures: only the sheet still in use keeps its texture.
    textures()->removeUnusedTextures();
    EXPECT_NE(textures()->getTextureForKey("b.png"), nullptr);
    EXPECT_NE(textures()->getTextureForKey("a.png"), nullptr);  // held by the sprite's frame
    // The texture goes at the end of a chain: the sprite needs both its references gone before it
    // lets go of its frame, and the frame in turn holds the texture. Purging before the step would
    // still find a.png in use.
    keeper->release();
    frames().step();  // the pool's reference from creation goes at the end of the frame
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureForKey("a.png"), nullptr);

    // The removed sheet loads back; removing it now takes "shared.png" too.
    sheets()->addSpriteFramesWithFile("a.plist");
    EXPECT_NE(sheets()->getSpriteFrameByName("onlyA.png"), nullptr);
    // Loading a.plist again made its frame the current shared.png. Removing it now leaves the name
    // empty: b.plist is still loaded, but its earlier frame does not come back.
    sheets()->removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(sheets()->getSpriteFrameByName("shared.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASheetListsTheNamesItAddedWhileItStaysLoaded) {
    fixtures().sheet("a.plist", {{"shared.png", 4, 4}, {"onlyA.png", 4, 4}}, Size(8, 4));
    fixtures().sheet("b.plist", {{"shared.png", 6, 6}}, Size(6, 6));
    fixtures().file("f3.plist", plistOf("<key>three.png</key><dict><key>textureRect</key><string>{{0,0},{2,2}}</string>"
                                        "<key>spriteSize</key><string>{2,2}</string>"
                                        "<key>aliases</key><array><string>third.png</string></array></dict>",
                                        "<key>format</key><integer>3</integer><key>size</key><string>{4,4}</string>"));
    // Null means that the sheet is not loaded, which keeps it apart from a loaded sheet with an
    // empty list.
    EXPECT_EQ(sheets()->frameNamesOfSheet("a.plist"), nullptr) << "not loaded yet";
    for (const char* sheet : {"a.plist", "b.plist", "f3.plist"}) ASSERT_TRUE(sheets()->addSpriteFramesWithFile(sheet));

    using Names = std::set<std::string>;
    struct Case {
        const char* sheet;
        Names names;
        const char* why;
    };
    // The list records what a sheet added, not what it still owns: shared.png appears under both
    // a.plist and b.plist although the name stands for one frame only.
    for (const Case& c : {Case{"a.plist", Names{"onlyA.png", "shared.png"}, "a name a later sheet took over stays listed"},
                          Case{"b.plist", Names{"shared.png"}, "the later sheet"},
                          Case{"f3.plist", Names{"third.png", "three.png"}, "aliases are names the sheet added"}}) {
        SCOPED_TRACE(c.why);
        const std::set<std::string>* listed = sheets()->frameNamesOfSheet(c.sheet);
        // Stops the test before a null list is dereferenced in the next line.
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(*listed, c.names);
    }

    sheets()->removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(sheets()->frameNamesOfSheet("a.plist"), nullptr) << "a removed sheet lists nothing";
    EXPECT_EQ(sheets()->frameNamesOfSheet("missing.plist"), nullptr);
    ASSERT_TRUE(sheets()->addSpriteFramesWithFile("a.plist"));
    ASSERT_NE(sheets()->frameNamesOfSheet("a.plist"), nullptr);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // argument at the comma inside the braces.
    EXPECT_EQ(*sheets()->frameNamesOfSheet("a.plist"), (Names{"onlyA.png", "shared.png"})) << "loaded back";
}

// A plain sheet is read without the property list's tree; the same sheet with a document type
// goes the full way. Both must give the same frames, texture and log lines.
TEST_F(SpriteFrameCacheTest, APlainSheetGivesWhatTheFullReadGives) {
    // Covers the cases where two readers could drift apart: a.png is listed twice with different
    // rectangles, its entries leave out the offset and the source size, b.png has every field, and
    // neg.png has a negative width and must be dropped with a log line.
    const std::string frames =
        "<key>b.png</key><dict><key>frame</key><string>{{4,0},{6,8}}</string><key>offset</key><string>{1,-1}</string>"
        "<key>rotated</key><true/><key>sourceSize</key><string>{9,10}</string></dict>"
        "<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
        "<key>neg.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>"
        "<key>a.png</key><dict><key>frame</key><string>{{0,0},{3,5}}</string><key>rotated</key><false/></dict>";
    // Holds plain text and numbers instead of frame pointers, because the cache is destroyed
    // between the two loads that are compared.
    struct Seen {
        std::map<std::string, std::string> frames;
        int wide = 0, high = 0;
        bool placeholder = false;
        std::vector<std::string> lines;
    };
    // Loads one text under the given name into a new cache and notes everything a caller could see
    // of it. The log is cleared first, so the lines kept belong to this load alone.
    const auto load = [&](const std::string& name, const std::string& text) {
        fixtures().file(name, text);
        logs().clear();
        // Without this the second load would meet the frames of the first, and a frame it failed
        // to read could go unnoticed.
        SpriteFrameCache::destroyInstance();
        EXPECT_TRUE(sheets()->addSpriteFramesWithFile(name));
        Seen seen;
        for (const char* frame : {"a.png", "b.png", "neg.png"}) {
            const SpriteFrame* f = sheets()->getSpriteFrameByName(frame);
            // neg.png is expected to be absent. Skipping it leaves two entries in the map, which
            // the size check below relies on.
            if (!f) continue;
            std::ostringstream out;
            const Rect r = f->getRect();
            // Writes the rectangle, the offset, the original size and the rotated flag in that
            // order, so b.png reads "4,0,6,8 1,-1 9,10 1".
            out << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height << ' '
                << f->getOffset().x << ',' << f->getOffset().y << ' ' << f->getOriginalSize().width << ','
                << f->getOriginalSize().height << ' ' << f->isRotated();
            seen.frames[frame] = out.str();
            seen.wide = f->getTexture()->getPixelsWide();
            seen.high = f->getTexture()->getPixelsHigh();
            seen.placeholder = f->getTexture()->isPlaceholder();
        }
        // Each line is copied because it is edited: the two loads use different paths, so the
        // sheet's name is replaced by a fixed word before the lines are compared.
        for (std::string line : logs().lines()) {
            const size_t at = line.find(name);
            if (at != std::string::npos) line.replace(at, name.size(), "(sheet)");
            seen.lines.push_back(line);
        }
        return seen;
    };
    const std::string metadata = "<key>format</key><integer>2</integer><key>textureFileName</key>"
                                 "<string>pic.png</string><key>size</key><string>{16,8}</string>";
    const std::string plain = plistOf(frames, metadata);
    std::string typed = plain;
    // The document type is the only difference between the two texts, and it is enough to make the
    // quick reader refuse.
    typed.insert(typed.find("<plist"), "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n");
    sheet::PlainSheet probe;
    // Checks the premise first. If both texts took the same way, the comparison below would pass
    // without proving anything.
    ASSERT_TRUE(sheet::readPlainSheet(plain.data(), plain.size(), probe)) << "the plain copy takes the quick read";
    ASSERT_FALSE(sheet::readPlainSheet(typed.data(), typed.size(), probe)) << "the typed copy goes the full way";

    const Seen quick = load("quick/s.plist", plain);
    const Seen full = load("full/s.plist", typed);
    EXPECT_EQ(quick.frames, full.frames);
    EXPECT_EQ(quick.frames.size(), 2u);
    EXPECT_EQ(quick.frames.at("a.png"), "0,0,3,5 0,0 3,5 0");  // the name's last frame, its own size as source
    EXPECT_EQ(quick.frames.at("b.png"), "4,0,6,8 1,-1 9,10 1");
    EXPECT_EQ(quick.wide, 16);
    EXPECT_EQ(quick.high, 8);
    EXPECT_EQ(quick.wide, full.wide);
    EXPECT_EQ(quick.high, full.high);
    EXPECT_TRUE(quick.placeholder);
    EXPECT_EQ(quick.placeholder, full.placeholder);
    EXPECT_EQ(quick.lines, full.lines);
    EXPECT_EQ(quick.lines.size(), 1u);  // the malformed frame
}

TEST_F(SpriteFrameCacheTest, BadSheetsAndUnknownNamesChangeNothing) {
    fixtures().sheet("good.plist", {{"g.png", 2, 2}}, Size(2, 2));
    // Each bad file fails at another stage: this one ends before its dictionary is closed,
    // list.plist has an array as its root, and format9.plist reads well but names a format outside
    // 0 to 3.
    fixtures().file("broken.plist", "<plist><dict><key>frames</key>");
    fixtures().file("list.plist", "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    // A bad entry costs only itself: the negative width and the entry that is not a dictionary are
    // skipped, and ok.png still loads.
    fixtures().file("badframe.plist", plistOf("<key>neg.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>"
                                              "<key>text.png</key><string>oops</string>"
                                              "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>",
                                              "<key>format</key><integer>2</integer>"));
    fixtures().file("format9.plist", plistOf("", "<key>format</key><integer>9</integer>"));
    sheets()->addSpriteFramesWithFile("good.plist");
    const size_t before = sheets()->getSpriteFrameCount();

    for (const char* sheet : {"missing.plist", "broken.plist", "list.plist", "format9.plist"}) {
        EXPECT_FALSE(sheets()->addSpriteFramesWithFile(sheet)) << sheet;
        // A failed sheet must not be noted as loaded, or a later attempt would be answered as a
        // success without any frames.
        EXPECT_FALSE(sheets()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_EQ(sheets()->getSpriteFrameCount(), before);
    sheets()->addSpriteFramesWithFile("badframe.plist");
    EXPECT_EQ(sheets()->getSpriteFrameByName("neg.png"), nullptr);
    EXPECT_EQ(sheets()->getSpriteFrameByName("text.png"), nullptr);
    EXPECT_NE(sheets()->getSpriteFrameByName("ok.png"), nullptr);

    // Sizes from the file that no texture can have are clamped, never converted as they are.
    fixtures().file("hostile.plist", plistOf("<key>nan.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                                             "<key>width</key><string>nan</string><key>height</key><integer>4</integer></dict>"
                                             "<key>ok2.png</key><dict><key>width</key><integer>1</integer><key>height</key><integer>1</integer></dict>",
                                             "<key>format</key><integer>0</integer><key>size</key><string>{1e30,-7}</string>"));
    sheets()->addSpriteFramesWithFile("hostile.plist");
    // The width is the text "nan", so there is no usable rectangle and the frame is left out,
    // while the rest of the sheet still loads.
    EXPECT_EQ(sheets()->getSpriteFrameByName("nan.png"), nullptr);
    ASSERT_NE(sheets()->getSpriteFrameByName("ok2.png"), nullptr);
    // The size {1e30,-7} is brought into range at both ends: 1e30 comes down to 65536 and -7 comes
    // up to 0. Converting a float that does not fit an integer is undefined in C++, so the clamp
    // has to come before the conversion.
    EXPECT_EQ(sheets()->getSpriteFrameByName("ok2.png")->getTexture()->getPixelsWide(), 65536);
    EXPECT_EQ(sheets()->getSpriteFrameByName("ok2.png")->getTexture()->getPixelsHigh(), 0);

    // Removing a sheet that never loaded must leave the others alone, so g.png stays.
    sheets()->removeSpriteFramesFromFile("missing.plist");
    sheets()->removeSpriteFramesFromFile("broken.plist");
    EXPECT_NE(sheets()->getSpriteFrameByName("g.png"), nullptr);
    // One line in all, although the missing sheet was both added and removed: the load reports it
    // and the removal adds no second report.
    EXPECT_EQ(logs().count("sheet not found: missing.plist"), 1);
}

TEST_F(SpriteFrameCacheTest, RevisionMovesWithEveryChangeOfTheFramesAndOnlyThen) {
    fixtures().sheet("r.plist", {{"r1.png", 2, 2}, {"r2.png", 2, 2}}, Size(4, 2));
    // Starts with the current value and collects each new one. A revision that merely differed
    // from the one before, but had been used earlier, would still fail.
    std::set<unsigned long long> seen{SpriteFrameCache::revision()};
    // Set by the look-up step and used by the step that adds a frame by name, so it has to outlive
    // both, and the steps have to run in the order listed.
    SpriteFrame* loose = nullptr;
    struct Step {
        const char* what;
        std::function<void()> run;
        bool changes;
    } steps[] = {
        {"a sheet loads", [&] { EXPECT_TRUE(sheets()->addSpriteFramesWithFile("r.plist")); }, true},
        {"the same sheet again", [&] { EXPECT_TRUE(sheets()->addSpriteFramesWithFile("r.plist")); }, false},
        {"look-ups", [&] { loose = sheets()->getSpriteFrameByName("r1.png"); sheets()->getSpriteFrameByName("none.png"); }, false},
        {"a missing sheet", [&] { EXPECT_FALSE(sheets()->addSpriteFramesWithFile("none.plist")); }, false},
        {"a frame added by name", [&] { sheets()->addSpriteFrame(loose, "alias.png"); }, true},
        {"a frame removed by name", [&] { sheets()->removeSpriteFrameByName("alias.png"); }, true},
        {"the sheet removed", [&] { sheets()->removeSpriteFramesFromFile("r.plist"); }, true},
        {"the sheet back", [&] { sheets()->addSpriteFramesWithFile("r.plist"); }, true},
        {"every frame removed", [&] { sheets()->removeSpriteFrames(); }, true},
        // A new cache starts empty: what was counted from the old one must not look current.
        {"the cache destroyed and made again", [&] { SpriteFrameCache::destroyInstance(); sheets(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Read through the class and not through an instance, so the value can be compared across
        // the step that destroys the cache.
        const unsigned long long before = SpriteFrameCache::revision();
        step.run();
        const unsigned long long after = SpriteFrameCache::revision();
        if (step.changes) {
            // insert() reports false in second when the value is already in the set, which is how
            // a repeated revision is caught.
            EXPECT_TRUE(seen.insert(after).second) << "a new value, never one seen before";
        } else {
            // Loading a loaded sheet, looking names up and failing to find a sheet must leave the
            // number alone, or whoever keeps results by revision would rebuild them for nothing.
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(SpriteFrameCacheTest, ALoadedSheetsNameIsResolvedAgainOnceTheFilesAreSaidToChange) {
    // The writable folder has to come first in the search, otherwise the copy written later would
    // never hide the packaged sheet.
    fixtures().installWritableFirst();
    const std::string packaged = fixtures().sheet("s.plist", {{"packaged.png", 2, 2}}, Size(2, 2));
    ASSERT_TRUE(sheets()->addSpriteFramesWithFile("s.plist"));
    ASSERT_NE(sheets()->getSpriteFrameByName("packaged.png"), nullptr);
    // A copy in the writable folder, searched first, written past the file service untold.
    std::string text = FileUtils::getInstance()->getStringFromFile(packaged);
    // The 12 is the length of "packaged.png" and has to change along with the name. The new frame
    // name tells which of the two files was read.
    text.replace(text.find("packaged.png"), 12, "update.png");
    fs::create_directories(fixtures().writablePath());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the next load.
    std::ofstream(fixtures().path("s.plist", Where::Writable)) << text;
    // Still answers true, as the name counts as loaded and nothing has told the cache to resolve
    // it again.
    EXPECT_TRUE(sheets()->addSpriteFramesWithFile("s.plist"));
    EXPECT_EQ(sheets()->getSpriteFrameByName("update.png"), nullptr) << "unseen until the files are said to change";
    // After this call the same name resolves to the writable copy, so the next load reads a
    // different file and has to bring in its frames.
    FileUtils::getInstance()->filesChanged();
    EXPECT_TRUE(sheets()->addSpriteFramesWithFile("s.plist"));
    EXPECT_NE(sheets()->getSpriteFrameByName("update.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAndExplicitFrames) {
    fixtures().sheet("s.plist", {{"used.png", 2, 2}, {"idle.png", 2, 2}}, Size(4, 2));
    sheets()->addSpriteFramesWithFile("s.plist");
    frames().step();  // the frames' creation references leave the pool
    // The sprite holds the frame of used.png, which leaves idle.png with no holder but the cache.
    Sprite* user = Sprite::createWithSpriteFrameName("used.png");
    user->retain();
    SpriteFrame* extra = SpriteFrame::createWithTexture(user->getTexture(), Rect(0, 0, 1, 1));
    sheets()->addSpriteFrame(extra, "extra.png");
    // A null frame must not become an entry; the look-up further down finds nothing under the
    // name.
    sheets()->addSpriteFrame(nullptr, "null.png");

    // Relies on the step above: with the creation references still in the pool, idle.png would
    // count as used and stay.
    sheets()->removeUnusedSpriteFrames();
    EXPECT_NE(sheets()->getSpriteFrameByName("used.png"), nullptr);
    EXPECT_EQ(sheets()->getSpriteFrameByName("idle.png"), nullptr);
    EXPECT_EQ(sheets()->getSpriteFrameByName("null.png"), nullptr);
    // Removal by name does not ask about use: the name goes although the sprite still holds the
    // frame.
    sheets()->removeSpriteFrameByName("used.png");
    EXPECT_EQ(sheets()->getSpriteFrameByName("used.png"), nullptr);
    user->release();
}

}  // namespace
}  // namespace engine::test
