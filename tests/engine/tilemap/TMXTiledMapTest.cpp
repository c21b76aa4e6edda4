// TMX maps: orientations and layer encodings, positions, gids and flips, properties, objects
// with polygons, external tilesets, and malformed maps refused with one log line.
#include "engine/files/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

// The top three bits of a stored gid are flip flags and the lower 29 bits are the tile number. For
// example 5 | kFlipH is stored as 0x80000005 and reads back as gid 5 with flags 0x80000000.
constexpr uint32_t kFlipH = 0x80000000u;
constexpr uint32_t kFlipV = 0x40000000u;
constexpr uint32_t kFlipD = 0x20000000u;

// 4 x 3 tiles of 64 x 32; row by row from the top.
std::vector<uint32_t> sampleGids() { return {1, 5 | kFlipH, 0, 3, 2, 2, 7 | kFlipV | kFlipD, 0, 9, 0, 4, 4000000}; }

// The name goes into the trace, so that a failure inside the nested loops tells which encoding it
// came from.
std::string encodingName(TmxEncoding e) {
    switch (e) {
    case TmxEncoding::Csv: return "csv";
    case TmxEncoding::Base64: return "base64";
    case TmxEncoding::Base64Zlib: return "base64-zlib";
    case TmxEncoding::Base64Gzip: return "base64-gzip";
    case TmxEncoding::Tiles: return "tiles";
    }
    // Reached only for a value that matches no case. Leaving out a default lets a compiler warn
    // when an enumerator is added and not named here.
    return "?";
}

class TMXTiledMapTest : public EngineEnv {};

// One row of the position table. The four tiles are chosen so that the origin, a step in x, a step
// in y and the far corner of the 4 x 3 map are checked apart.
struct Orientation {
    const char* name;
    // Written to the map for each orientation, but the expected positions depend on it only in the
    // staggered rows, where it picks which rows are shifted by half a tile.
    const char* staggerIndex;
    int expectedOrientation;
    // Positions of tiles (0, 0), (1, 0), (0, 1) and (3, 2).
    Vec2 p00, p10, p01, p32;
};

// Four orientation rows times five encodings give twenty maps. The gids expected are the same
// throughout, so an encoding that decodes differently stands out, while the positions depend on
// the orientation row alone.
TEST_F(TMXTiledMapTest, EveryOrientationAndEncodingLoadsGidsAndPositions) {
    // Tile (3, 2) traced through the formulas: orthogonal gives (3·64, 0·32) = (192, 0); isometric
    // gives (32·4, 16·−1) = (128, −16), so a position may be negative; staggered "even" gives (192
    // + 32, 0) = (224, 0), because rows count from 0 and row 2 is even.
    const Orientation orientations[] = {
        // (x·64, (3 − y − 1)·32)
        {"orthogonal", "odd", TMXOrientationOrtho, {0, 64}, {64, 64}, {0, 32}, {192, 0}},
        // (32·(4 + x − y − 1), 16·(6 − x − y − 2))
        {"isometric", "odd", TMXOrientationIso, {96, 64}, {128, 48}, {64, 48}, {128, -16}},
        // (x·64 + (odd row ? 32 : 0), (3 − y − 1)·16)
        {"staggered", "odd", TMXOrientationStaggered, {0, 32}, {64, 32}, {32, 16}, {192, 0}},
        // (x·64 + (even row ? 32 : 0), (3 − y − 1)·16)
        {"staggered", "even", TMXOrientationStaggered, {32, 32}, {96, 32}, {0, 16}, {224, 0}},
    };
    const TmxEncoding encodings[] = {TmxEncoding::Csv, TmxEncoding::Base64, TmxEncoding::Base64Zlib,
                                     TmxEncoding::Base64Gzip, TmxEncoding::Tiles};
    // Gives each map a file name of its own, so no combination can be answered with a map loaded
    // for another.
    int n = 0;
    for (const Orientation& o : orientations) {
        for (TmxEncoding e : encodings) {
            SCOPED_TRACE(std::string(o.name) + "/" + o.staggerIndex + "/" + encodingName(e));
            TmxFixture f;
            f.orientation = o.name;
            f.staggerIndex = o.staggerIndex;
            f.width = 4;
            f.height = 3;
            f.tileW = 64;
            f.tileH = 32;
            // Two layers are needed to see that the z order follows their order in the file, 0 and
            // then 1. The second holds twelve tiles of gid 2, the 4 x 3 the layer size asks for.
            f.layers = {{"ground", sampleGids(), e, {}}, {"layer", std::vector<uint32_t>(12, 2), e, {}}};
            const std::string file = "maps/m" + std::to_string(n++) + ".tmx";
            fixtures().tmx(file, f);

            TMXTiledMap* map = TMXTiledMap::create(file);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->getMapOrientation(), o.expectedOrientation);
            EXPECT_EQ(map->getMapSize(), Size(4, 3));
            EXPECT_EQ(map->getTileSize(), Size(64, 32));
            // The content size is tiles times tile size, 4·64 by 3·32, for the isometric and
            // staggered maps too, although their tiles do not fill that rectangle in the same way.
            EXPECT_EQ(map->getContentSize(), Size(256, 96));
            EXPECT_EQ(map->getAnchorPoint(), Vec2::ZERO);

            TMXLayer* ground = map->getLayer("ground");
            // An assertion, not an expectation, because the lines below use the pointer.
            ASSERT_NE(ground, nullptr);
            EXPECT_EQ(ground->getLocalZOrder(), 0);
            EXPECT_EQ(map->getLayer("layer")->getLocalZOrder(), 1);
            EXPECT_EQ(map->getLayer("missing"), nullptr);
            EXPECT_EQ(ground->getLayerSize(), Size(4, 3));
            EXPECT_EQ(ground->getMapTileSize(), Size(64, 32));

            EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 1u);
            // The flags argument is optional, as the call above shows. When it is given, the flip
            // bits come back through it and the returned gid is free of them.
            uint32_t flags = 0;
            EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0), &flags), 5u);
            EXPECT_EQ(flags, kFlipH);
            // Gids are stored row by row, so tile (2, 1) is entry 1·4 + 2 = 6 of the list, the one
            // with two flips at once.
            EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 1), &flags), 7u);
            EXPECT_EQ(flags, kFlipV | kFlipD);
            EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0)), 0u);  // empty
            // 4000000 is 0x3D0900 and spans three bytes, so a decoder that dropped or swapped the
            // higher bytes of a gid would be noticed here.
            EXPECT_EQ(ground->getTileGIDAt(Vec2(3, 2)), 4000000u);

            EXPECT_EQ(ground->getPositionAt(Vec2(0, 0)), o.p00);
            EXPECT_EQ(ground->getPositionAt(Vec2(1, 0)), o.p10);
            EXPECT_EQ(ground->getPositionAt(Vec2(0, 1)), o.p01);
            EXPECT_EQ(ground->getPositionAt(Vec2(3, 2)), o.p32);
        }
    }
    // None of the twenty loads may log, and neither may asking for the layer that does not exist.
    EXPECT_EQ(logs().count("TMX"), 0);
}

TEST_F(TMXTiledMapTest, TilesOutsideTheLayerAreZeroWithOneLogLineEach) {
    // The fields are given by position, so the order of this list has to follow the fixture's
    // declaration.
    fixtures().tmx("m.tmx", TmxFixture{"orthogonal", "odd", 4, 3, 16, 16, {{"layer", sampleGids(), TmxEncoding::Csv, {}}}, {}, {}, ""});
    TMXTiledMap* map = TMXTiledMap::create("m.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("layer");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Beyond the plain neighbours of the edges: −0.5 would become 0 if it were cut to an integer
    // before the range check; NaN compares false with everything, so a check that only looks for
    // "too small" or "too large" lets it pass; 1e30 does not fit an integer at all.
    const Vec2 outside[] = {{-1, 0}, {4, 0}, {0, 3}, {0, -0.5f}, {nan, 0}, {1e30f, 1e30f}};
    for (const Vec2& tile : outside) {
        // Cleared for each tile, so the count below belongs to one lookup.
        logs().clear();
        // Starts at a value other than 0, so that the check below proves the call wrote the flags
        // even though it found no tile.
        uint32_t flags = 7;
        EXPECT_EQ(layer->getTileGIDAt(tile, &flags), 0u) << tile.x << "," << tile.y;
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(logs().count("outside the layer"), 1);
    }
    // The last row and column are inside; non-finite positions stay finite.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 2)), 4000000u);
    // A single NaN coordinate gives the zero position, although the other coordinate is a usable
    // number.
    EXPECT_EQ(layer->getPositionAt(Vec2(nan, 1)), Vec2::ZERO);
}

TEST_F(TMXTiledMapTest, PropertiesAndObjectsFollowTheCoordinateRules) {
    // A staggered map is used on purpose of the object rule: its rows are 16 apart, yet object
    // coordinates are measured from 3·32 = 96.
    TmxFixture f{"staggered", "odd", 4, 3, 64, 32, {}, {}, {}, ""};
    f.properties = {{"theme", "spring"}, {"speed", "1.5"}};
    f.layers = {{"layer", std::vector<uint32_t>(12, 1), TmxEncoding::Base64Zlib, {{"walk", "1"}}}};
    // The seventh value tells an open line from a closed shape: false here makes the list come
    // back under "points", true for the road below makes it "polylinePoints".
    TmxObjectFixture cloud{"cloud", 10, 20, 0, 0, {{0, 0}, {10, -5}, {20, 5}}, false, {{"step", "3"}}};
    TmxObjectFixture box{"box", 5.5f, 40, 30, 10, {}, false, {}};
    // It has neither a name nor a size, so it can be reached only by its index, 2, further down.
    TmxObjectFixture road{"", 0, 0, 0, 0, {{0, 0}, {-4, 8}}, true, {}};
    // Shares its name with the first object. The lookup by name has to return the earlier one,
    // which the x of 10 instead of 1 shows.
    TmxObjectFixture second{"cloud", 1, 1, 0, 0, {}, false, {}};
    f.objectGroups = {{"clouds", {cloud, box, road, second}, {{"kind", "outline"}}}, {"empty", {}, {}}};
    fixtures().tmx("m.tmx", f);

    TMXTiledMap* map = TMXTiledMap::create("m.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getProperties().at("theme").asString(), "spring");
    // Property values stay text even when they look like numbers; the conversion is left to the
    // caller.
    EXPECT_EQ(map->getProperty("speed").getType(), Value::Type::STRING);
    // An unknown property gives a null value instead of an error, so a caller can ask without
    // testing for the key first.
    EXPECT_TRUE(map->getProperty("nothing").isNull());
    EXPECT_EQ(map->getLayer("layer")->getProperty("walk").asString(), "1");

    ASSERT_EQ(map->getObjectGroups().size(), 2);
    TMXObjectGroup* clouds = map->getObjectGroup("clouds");
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(map->getObjectGroup("nope"), nullptr);
    EXPECT_EQ(clouds->getGroupName(), "clouds");
    EXPECT_EQ(clouds->getProperty("kind").asString(), "outline");
    ASSERT_EQ(clouds->getObjects().size(), 4u);
    // A group without objects is still listed, and its object list is empty.
    EXPECT_TRUE(map->getObjectGroup("empty")->getObjects().empty());

    // Map height 3 × 32 = 96: y = 96 − raw y − raw height.
    const ValueMap first = clouds->getObject("cloud");
    EXPECT_EQ(first.at("x").asFloat(), 10.f);
    // The cloud has raw y 20 and height 0, so 96 − 20 − 0 = 76.
    EXPECT_EQ(first.at("y").asFloat(), 76.f);
    EXPECT_EQ(first.at("width").asFloat(), 0.f);
    EXPECT_EQ(first.at("height").asFloat(), 0.f);
    EXPECT_EQ(first.at("step").asString(), "3");
    // A type missing from the file leaves no key at all, so code that reads it has to test for the
    // key before using at().
    EXPECT_EQ(first.count("type"), 0u);
    // A reference into the local copy above, valid as long as that copy lives.
    const ValueVector& points = first.at("points").asValueVector();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].asValueMap().at("x").asFloat(), 10.f);
    // The object's own y is turned against the map height while its points keep the file's
    // numbers, so the two run in opposite directions. Code that adds them has to change the sign
    // of one.
    EXPECT_EQ(points[1].asValueMap().at("y").asFloat(), -5.f);  // raw, not flipped
    EXPECT_EQ(points[2].asValueMap().at("y").asFloat(), 5.f);

    const ValueMap rect = clouds->getObject("box");
    EXPECT_EQ(rect.at("x").asFloat(), 5.5f);
    EXPECT_EQ(rect.at("y").asFloat(), 46.f);  // 96 − 40 − 10
    EXPECT_EQ(rect.at("width").asFloat(), 30.f);
    EXPECT_EQ(rect.count("points"), 0u);

    const ValueMap& line = clouds->getObjects()[2].asValueMap();
    // An empty name in the fixture likewise leaves no "name" key.
    EXPECT_EQ(line.count("name"), 0u);
    const ValueVector& polyline = line.at("polylinePoints").asValueVector();
    ASSERT_EQ(polyline.size(), 2u);
    EXPECT_EQ(polyline[1].asValueMap().at("x").asFloat(), -4.f);
    EXPECT_EQ(polyline[1].asValueMap().at("y").asFloat(), 8.f);

    // An unknown name gives an empty map, not a failure.
    EXPECT_TRUE(clouds->getObject("absent").empty());
}

TEST_F(TMXTiledMapTest, ExternalTilesetsTileLayersAndTileObjects) {
    // The file carries properties of the tileset and of a single tile, which must not end up among
    // the map's own; the "ignored" check below looks for that.
    fixtures().file("maps/sets/ground.tsx",
                    "<?xml version=\"1.0\"?>\n<tileset name=\"ground\" tilewidth=\"32\" tileheight=\"16\" spacing=\"1\">\n"
                    " <properties><property name=\"ignored\" value=\"x\"/></properties>\n"
                    " <image source=\"ground.png\" width=\"256\" height=\"128\"/>\n"
                    " <tile id=\"0\"><properties><property name=\"t\" value=\"1\"/></properties></tile>\n"
                    "</tileset>\n");
    // Two gids carry flip bits: 2147483851 is 0x80000000 + 203 and 1073742024 is 0x40000000 + 200.
    // The image layer and the ellipse are there to show that elements the map does not use are
    // passed over without failing it.
    fixtures().file("maps/town.tmx",
                    "<?xml version=\"1.0\"?>\n"
                    "<map version=\"1.0\" orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"16\">\n"
                    " <properties><property name=\"note\">two\nlines</property></properties>\n"
                    " <tileset firstgid=\"1\" source=\"sets/ground.tsx\"/>\n"
                    " <tileset firstgid=\"200\" name=\"own\" tilewidth=\"32\" tileheight=\"16\"><image source=\"own.png\" width=\"64\" height=\"64\"/></tileset>\n"
                    " <imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n"
                    " <layer name=\"walk\" width=\"2\" height=\"2\" visible=\"0\" opacity=\"0.5\">\n"
                    "  <data><tile gid=\"3\"/><tile/><tile gid=\"2147483851\"/><tile gid=\"1\"/></data>\n"
                    " </layer>\n"
                    " <objectgroup name=\"things\">\n"
                    "  <object id=\"1\" name=\"tree\" type=\"plant\" gid=\"1073742024\" x=\"8\" y=\"24\" width=\"32\" height=\"16\">\n"
                    "   <properties><property name=\"x\" value=\"999\"/><property name=\"age\" value=\"4\"/></properties>\n"
                    "  </object>\n"
                    "  <object id=\"2\" name=\"spot\" x=\"1\" y=\"2\"><ellipse/></object>\n"
                    " </objectgroup>\n"
                    "</map>\n");
    TMXTiledMap* map = TMXTiledMap::create("maps/town.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    const TMXTilesetInfo& external = map->getTilesets()[0];
    EXPECT_EQ(external.name, "ground");
    // The first gid is taken from the map's element, while name, sizes, spacing and image come
    // from the .tsx file it names.
    EXPECT_EQ(external.firstGid, 1u);
    EXPECT_EQ(external.tileSize, Size(32, 16));
    EXPECT_EQ(external.spacing, 1);
    // Kept as written in the tileset file and not joined with the "sets" folder, so the caller has
    // to resolve it, for which the source below is kept.
    EXPECT_EQ(external.imageSource, "ground.png");
    EXPECT_EQ(external.imageSize, Size(256, 128));
    EXPECT_EQ(external.source, "sets/ground.tsx");
    EXPECT_EQ(map->getTilesets()[1].firstGid, 200u);
    EXPECT_EQ(map->getTilesets()[1].imageSource, "own.png");
    // This property has its value as element text instead of a value attribute, and the line break
    // in it is kept.
    EXPECT_EQ(map->getProperty("note").asString(), "two\nlines");
    EXPECT_EQ(map->getProperties().count("ignored"), 0u);

    TMXLayer* walk = map->getLayer("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->isVisible());
    // 0.5 · 255 is 127.5, so 128 shows that the opacity is rounded and not cut.
    EXPECT_EQ(walk->getOpacity(), 128);
    EXPECT_EQ(walk->getTileGIDAt(Vec2(0, 0)), 3u);
    // A tile element without a gid counts as an empty cell and still takes up its place; otherwise
    // the gids after it would move one cell forward.
    EXPECT_EQ(walk->getTileGIDAt(Vec2(1, 0)), 0u);
    // Entry 2 of a layer two tiles wide is (0, 1). Its stored 2147483851 loses the flip bit and
    // gives 203.
    EXPECT_EQ(walk->getTileGIDAt(Vec2(0, 1)), 203u);

    const ValueMap tree = map->getObjectGroup("things")->getObject("tree");
    EXPECT_EQ(tree.at("type").asString(), "plant");
    // The flip bit is removed from an object's gid too: 1073742024 − 1073741824 = 200.
    EXPECT_EQ(tree.at("gid").asInt(), 200);
    EXPECT_EQ(tree.at("x").asFloat(), 8.f);  // the object's own key wins over the property
    EXPECT_EQ(tree.at("y").asFloat(), -8.f);  // 2 × 16 − 24 − 16
    EXPECT_EQ(tree.at("age").asString(), "4");
    // No height is given, so it counts as 0: 2·16 − 2 − 0 = 30.
    EXPECT_EQ(map->getObjectGroup("things")->getObject("spot").at("y").asFloat(), 30.f);
    EXPECT_EQ(logs().count("TMX"), 0);
}

// Attributes and body are put in as they are, with no escaping, so a row can write markup that is
// not well formed.
std::string mapText(const std::string& mapAttrs, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<map " + mapAttrs + ">\n" + body + "</map>\n";
}

// A 2 x 2 map, so the layers below need exactly four gids. Rows that add an attribute append it
// with a leading space, as this ends without one.
const std::string kOrtho = "orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"";

// The layer's size is fixed at 2 x 2 whatever the data holds, which is what makes a list of three
// or five gids wrong.
std::string layerWith(const std::string& data) { return " <layer name=\"l\" width=\"2\" height=\"2\">" + data + "</layer>\n"; }

// Opens and closes the same number of elements, so the text is well formed and depth is the one
// thing that can have it refused.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<x>";
    for (int i = 0; i < depth; ++i) s += "</x>";
    return s;
}

TEST_F(TMXTiledMapTest, MalformedMapsAreNullWithOneLogLine) {
    // Some of the numbers below are picked at a boundary. 4294967296 is 2^32, one more than a gid
    // can hold. 65536 x 65536 is also 2^32, which in 32 bits wraps to 0 and would agree with the
    // empty data. 100000 x 100000 is 10^10 tiles. 1e999 is beyond the range of a double.
    struct Row {
        const char* what;
        // How the data rows fall short: "AQAAAAIAAAADAAAA" is sixteen characters, so twelve bytes
        // or three gids, where the layer needs sixteen bytes. The zlib row is correct base64 of
        // four gids, but those bytes are no zlib stream. The truncated row ends after 90
        // characters, inside the map's start tag.
        std::string text;
    };
    // AQAAAAIAAAADAAAABAAAAA== is the four gids 1, 2, 3, 4 as little-endian u32.
    const Row rows[] = {
        {"not XML", "this is not a map"},
        {"empty file", ""},
        {"truncated", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,4</data>")).substr(0, 90)},
        {"other root", "<plist><dict/></plist>"},
        {"bad base64 character", mapText(kOrtho, layerWith("<data encoding=\"base64\">AQAAAAIAAAADAAAABAAA!A==</data>"))},
        {"base64 not in quartets", mapText(kOrtho, layerWith("<data encoding=\"base64\">AQAAAAIAAAADAAAABAAAAA=</data>"))},
        {"data after padding", mapText(kOrtho, layerWith("<data encoding=\"base64\">AQ==AAAA</data>"))},
        {"base64 one tile short", mapText(kOrtho, layerWith("<data encoding=\"base64\">AQAAAAIAAAADAAAA</data>"))},
        {"csv one tile short", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3</data>"))},
        {"csv one tile long", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,4,5</data>"))},
        {"csv empty value", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,,3,4</data>"))},
        {"csv not a number", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,x,4</data>"))},
        {"csv above u32", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,4294967296</data>"))},
        {"csv negative", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,-4</data>"))},
        {"csv plus sign", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,+2,3,4</data>"))},
        {"csv eleven digits", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,42949672950</data>"))},
        {"csv space inside a value", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2 2,3,4</data>"))},
        {"csv only a comma", mapText(kOrtho, layerWith("<data encoding=\"csv\">,</data>"))},
        {"tiles one long", mapText(kOrtho, layerWith("<data><tile/><tile/><tile/><tile/><tile/></data>"))},
        {"unknown encoding", mapText(kOrtho, layerWith("<data encoding=\"xml\">1</data>"))},
        {"unknown compression", mapText(kOrtho, layerWith("<data encoding=\"base64\" compression=\"zstd\">AQAAAA==</data>"))},
        {"compressed csv", mapText(kOrtho, layerWith("<data encoding=\"csv\" compression=\"zlib\">1,2,3,4</data>"))},
        {"zlib garbage", mapText(kOrtho, layerWith("<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAADAAAABAAAAA==</data>"))},
        {"infinite map", mapText(kOrtho + " infinite=\"1\"", layerWith("<data encoding=\"csv\">1,2,3,4</data>"))},
        {"chunk", mapText(kOrtho, layerWith("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,2,3,4</chunk></data>"))},
        {"layer without data", mapText(kOrtho, layerWith(""))},
        {"two data elements", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,4</data><data encoding=\"csv\">1,2,3,4</data>"))},
        {"hexagonal", mapText("orientation=\"hexagonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"no orientation", mapText("width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"stagger axis x", mapText("orientation=\"staggered\" staggeraxis=\"x\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"stagger index odd-ish", mapText("orientation=\"staggered\" staggerindex=\"middle\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"zero width", mapText("orientation=\"orthogonal\" width=\"0\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"no tile height", mapText("orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\"", "")},
        {"negative height", mapText("orientation=\"orthogonal\" width=\"2\" height=\"-2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"size overflows", mapText("orientation=\"orthogonal\" width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"layer larger than allowed", mapText(kOrtho, " <layer name=\"l\" width=\"65536\" height=\"65536\"><data/></layer>\n")},
        {"width not a number", mapText("orientation=\"orthogonal\" width=\"2x\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", "")},
        {"bad object number", mapText(kOrtho, " <objectgroup><object x=\"1e999\" y=\"0\"/></objectgroup>\n")},
        {"bad polygon", mapText(kOrtho, " <objectgroup><object x=\"1\" y=\"0\"><polygon points=\"0,0 5\"/></object></objectgroup>\n")},
        {"missing external tileset", mapText(kOrtho, " <tileset firstgid=\"1\" source=\"nowhere.tsx\"/>\n")},
        {"entity declaration", "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaa\">]><map " + kOrtho + ">&a;</map>"},
        {"nested too deep", mapText(kOrtho, nested(70))},
    };
    int n = 0;
    for (const Row& row : rows) {
        // Each row has its own file, so a result kept for one path cannot answer for another row.
        const std::string file = "bad/" + std::to_string(n++) + ".tmx";
        fixtures().file(file, row.text);
        logs().clear();
        EXPECT_EQ(TMXTiledMap::create(file), nullptr) << row.what;
        EXPECT_EQ(logs().count("TMXTiledMap: cannot load"), 1) << row.what;
        // Together with the check above, this asks for exactly one line in total: a lower layer
        // that also logged the cause would fail the row.
        EXPECT_EQ(logs().lines().size(), 1u) << row.what;
    }

    logs().clear();
    EXPECT_EQ(TMXTiledMap::create("no/such.tmx"), nullptr);
    // A file that does not exist is refused in the same way, and the line names the path that was
    // asked for.
    EXPECT_EQ(logs().count("no/such.tmx"), 1);
}

TEST_F(TMXTiledMapTest, TilesetFilesAreCheckedToo) {
    // A tileset file may not point on to another tileset file. The load has to end here, with the
    // log naming this file.
    fixtures().file("chain.tsx", "<tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\" source=\"other.tsx\"/>");
    fixtures().file("broken.tsx", "<tileset name=\"a\" tilewidth=\"8\"");
    // Well-formed XML whose root is not a tileset, as opposed to the file above, which breaks off
    // inside its tag.
    fixtures().file("wrongroot.tsx", "<map/>");
    for (const char* tsx : {"chain.tsx", "broken.tsx", "wrongroot.tsx"}) {
        // The map is written again under the same name in each round, with only the tileset's name
        // differing.
        fixtures().file("m.tmx", mapText(kOrtho, std::string(" <tileset firstgid=\"1\" source=\"") + tsx + "\"/>\n"));
        logs().clear();
        EXPECT_EQ(TMXTiledMap::create("m.tmx"), nullptr) << tsx;
        // The line has to name the tileset file, since the map's own text is in order.
        EXPECT_EQ(logs().count(tsx), 1) << tsx;
    }
    // Text maps resolve external tilesets against the folder given.
    fixtures().file("sets/ok.tsx", "<tileset name=\"ok\" tilewidth=\"8\" tileheight=\"8\"/>");
    const std::string text = mapText(kOrtho, " <tileset firstgid=\"1\" source=\"ok.tsx\"/>\n");
    // A map given as text has no file whose folder could be used, so the folder is passed along.
    // It is given without a closing slash.
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, fixtures().path("sets"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTilesets()[0].name, "ok");
    // The same text without that folder is refused, so the tileset is not found by some other
    // route.
    EXPECT_EQ(TMXTiledMap::createWithXML(text, ""), nullptr);
}

TEST_F(TMXTiledMapTest, CsvValuesAllowSpacesLeadingZerosAndOneTrailingComma) {
    // The first value has more than ten digits and is accepted, so the limit is on the value and
    // not on its length. The comma after the last value adds no fifth, empty one, while an empty
    // value between two commas is refused in the malformed rows above.
    fixtures().file("csv.tmx", mapText(kOrtho, layerWith("<data encoding=\"csv\">\n 00000000000001, 2 ,\n3,\t4294967295,\n</data>")));
    TMXTiledMap* map = TMXTiledMap::create("csv.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    uint32_t flags = 0;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 1u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 2u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 3u);
    // 4294967295 is the largest value allowed. With its bits all set it splits into the lower 29,
    // 0x1FFFFFFF, and the three flags.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1), &flags), 0x1FFFFFFFu);
    EXPECT_EQ(flags, kFlipH | kFlipV | kFlipD);
}

// Plain maps are read without expat; every row must give expat's answer, map and error alike,
// on both sides of the plain form and with an external tileset read by the same path.
TEST_F(TMXTiledMapTest, PlainMapsReadAsExpatReadsThem) {
    // Sets spacing and margin as well, so that the comparison of the two maps covers fields that
    // would otherwise keep their defaults in both.
    const std::string tileset = " <tileset firstgid=\"1\" name=\"own\" tilewidth=\"8\" tileheight=\"8\" spacing=\"1\" margin=\"2\">"
                                "<image source=\"own.png\" width=\"64\" height=\"32\"/></tileset>\n";
    const std::string csv = layerWith("<data encoding=\"csv\">\n1,2,\n3,4\n</data>");
    // Covers an object with every part at once: attributes, a gid with a flip bit (2147483649 is
    // 0x80000000 + 1), a property given as text over two lines, and a polygon.
    const std::string objects =
        " <objectgroup name=\"g\"><properties><property name=\"p\" value=\"v\"/></properties>"
        "<object name=\"o\" type=\"t\" x=\"1.5\" y=\"2\" width=\"3\" height=\"4\" gid=\"2147483649\">"
        "<properties><property name=\"note\">two\nlines</property></properties>"
        "<polygon points=\"0,0 4,0 4,4\"/></object></objectgroup>\n";
    // Builds 26 · 2 = 52 extra attributes, xa to xz and ya to yz, on top of the map's five. The
    // row that then repeats xa shows that a duplicate is still found when the first one is far
    // back in a long list.
    std::string manyAttributes;
    for (char a = 'a'; a <= 'z'; ++a) manyAttributes += std::string(" x") + a + "=\"1\" y" + a + "=\"2\"";
    const struct {
        const char* label;
        std::string text;
    } rows[] = {
        {"csv, objects and properties", mapText(kOrtho, " <properties><property name=\"m\" value=\"1\"/></properties>\n" + tileset + csv + objects)},
        {"base64 zlib", mapText(kOrtho, tileset + layerWith("<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmAWIAAGAACw==</data>"))},
        {"tiles", mapText(kOrtho, layerWith("<data><tile gid=\"1\"/><tile/><tile gid='3' /><tile gid=\"4\"></tile></data>"))},
        {"declaration with encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map " + kOrtho + ">" + csv + "</map>"},
        {"no declaration", "<map " + kOrtho + ">" + csv + "</map>\n\n"},
        {"external tileset", mapText(kOrtho, " <tileset firstgid=\"1\" source=\"plain.tsx\"/>\n" + csv)},
        {"external tileset not plain", mapText(kOrtho, " <tileset firstgid=\"1\" source=\"rich.tsx\"/>\n" + csv)},
        {"external tileset broken", mapText(kOrtho, " <tileset firstgid=\"1\" source=\"broken.tsx\"/>\n" + csv)},
        {"line ends in an attribute", mapText(kOrtho, " <objectgroup><object x=\"1\" y=\"0\"><polygon points=\"0,0\n4,0\"/></object></objectgroup>\n")},
        {"line end in a property value", mapText(kOrtho, " <properties><property name=\"n\" value=\"a\nb\"/></properties>\n")},
        {"reference in an attribute", mapText(kOrtho, " <properties><property name=\"a&amp;b\" value=\"&#65;\"/></properties>\n")},
        {"repeated attribute", "<map " + kOrtho + " width=\"3\">" + csv + "</map>"},
        {"carriage returns", "<map " + kOrtho + ">\r\n" + csv + "</map>\r\n"},
        {"comment", mapText(kOrtho, "<!-- c -->" + csv)},
        {"upper-case attribute", "<map " + kOrtho + " Width=\"2\">" + csv + "</map>"},
        {"utf-8 property", mapText(kOrtho, " <properties><property name=\"n\" value=\"caf\xc3\xa9\"/></properties>\n")},
        {"mismatched end", mapText(kOrtho, "<layer name=\"l\"></data>")},
        {"second root", mapText(kOrtho, csv) + "<map/>"},
        {"unquoted attribute", "<map orientation=orthogonal/>"},
        {"refused by the reader", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3</data>"))},
        {"refused tile count", mapText(kOrtho, layerWith("<data encoding=\"csv\">1,2,3,4,5</data>"))},
        {"too deep", mapText(kOrtho, nested(70))},
        {"many attributes", "<map " + kOrtho + manyAttributes + ">" + csv + "</map>"},
        {"many attributes, the last repeated", "<map " + kOrtho + manyAttributes + " xa=\"3\">" + csv + "</map>"},
        {"empty", ""},
    };
    // The three tilesets take different ways: this one is in the plain form, the next has a
    // comment and a reference in its name, and the last is well formed but has a width that is not
    // a number.
    fixtures().file("sets/plain.tsx", "<tileset name=\"plain\" tilewidth=\"8\" tileheight=\"8\"><image source=\"p.png\" width=\"8\" height=\"8\"/></tileset>");
    fixtures().file("sets/rich.tsx", "<?xml version=\"1.0\"?><!-- c --><tileset name=\"r&amp;s\" tilewidth=\"8\" tileheight=\"8\"/>");
    fixtures().file("sets/broken.tsx", "<tileset name=\"b\" tilewidth=\"x\"/>");
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = fixtures().path("sets") + "/";
    // Returns false without touching the text when the file is missing. It holds the folder and
    // the file service by reference, so it must not outlive this test. The slash is added to the
    // folder above because the name is simply appended.
    const TMXTilesetLoader loader = [&](const std::string& source, std::string& text) {
        if (!files->isFileExist(folder + source)) return false;
        text = files->getStringFromFile(folder + source);
        return true;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // New for each row, so nothing read for one row can make the next two results look alike.
        TMXMapInfo quick, full;
        std::string quickError, fullError;
        const bool quickOk = parseTMX(row.text, loader, quick, quickError);
        const bool fullOk = parseTMXWithExpat(row.text, loader, full, fullError);
        EXPECT_EQ(quickOk, fullOk);
        // Compared even when both refuse the text, so whatever a refused parse leaves behind in
        // the map has to agree as well.
        EXPECT_TRUE(quick == full);
        // The messages must be the same word for word, not just both present.
        EXPECT_EQ(quickError, fullError);
    }
    // The first row is read in full, so its comparison is not of two empty answers.
    TMXMapInfo map;
    std::string error;
    ASSERT_TRUE(parseTMX(rows[0].text, loader, map, error)) << error;
    ASSERT_EQ(map.objectGroups.size(), 1u);
    EXPECT_EQ(map.objectGroups[0].objects.size(), 1u);
    // The values expected are those of the csv text, whose line breaks around and between the
    // numbers must not count.
    EXPECT_EQ(map.layers.at(0).gids, (std::vector<uint32_t>{1, 2, 3, 4}));
}

// A map read before is not parsed again, so these check that what is shown still follows the
// files: the map's own text, and the external tileset its text names.
TEST_F(TMXTiledMapTest, AMapReadAgainFollowsItsFileAndItsTileset) {
    // Only the gids vary, so two texts made from the same gids are equal byte for byte.
    const auto csvMap = [](const char* gids) {
        return mapText(kOrtho, std::string(" <tileset firstgid=\"1\" name=\"own\" tilewidth=\"8\" tileheight=\"8\"/>\n") +
                                   layerWith(std::string("<data encoding=\"csv\">") + gids + "</data>"));
    };
    // The second round repeats the text. The third changes one digit, which keeps the length, so a
    // comparison by size would miss it. The fourth goes back to the first text, which must not
    // bring up the gids of the round before.
    const struct {
        const char* gids;
        uint32_t first;
    } rounds[] = {{"1,2,3,4", 1}, {"1,2,3,4", 1}, {"5,2,3,4", 5}, {"1,2,3,4", 1}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.gids);
        // The file is written in each round, also when its text has not changed.
        fixtures().file("again/map.tmx", csvMap(round.gids));
        TMXTiledMap* map = TMXTiledMap::create("again/map.tmx");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getLayer("l")->getTileGIDAt(Vec2(0, 0)), round.first);
        // The last gid is 4 in all the rounds, which shows that the rest of the layer was read
        // along with the changed one.
        EXPECT_EQ(map->getLayer("l")->getTileGIDAt(Vec2(1, 1)), 4u);
    }
    // The same text from another file reads the same.
    fixtures().file("again/copy.tmx", csvMap("1,2,3,4"));
    // A second path with a known text must give a working map of its own; it is loaded twice,
    // first to make sure it is not null.
    ASSERT_NE(TMXTiledMap::create("again/copy.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create("again/copy.tmx")->getLayer("l")->getTileGIDAt(Vec2(1, 0)), 2u);

    // The map's text stays the same while its tileset changes.
    fixtures().file("again/map.tmx", mapText(kOrtho, " <tileset firstgid=\"1\" source=\"set.tsx\"/>\n" +
                                                        layerWith("<data encoding=\"csv\">1,2,3,4</data>")));
    // The map file is written once, before the loop, so a new tileset name can be seen only if the
    // tileset file is looked at again on each load.
    for (const char* name : {"first", "first", "second"}) {
        fixtures().file("again/set.tsx", std::string("<tileset name=\"") + name + "\" tilewidth=\"8\" tileheight=\"8\"/>");
        TMXTiledMap* map = TMXTiledMap::create("again/map.tmx");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getTilesets()[0].name, name);
    }
    // The map has loaded well several times with this same text, yet a tileset that breaks off has
    // to refuse it now; an answer kept from before must not hide that.
    fixtures().file("again/set.tsx", "<tileset name=\"broken\"");
    logs().clear();
    EXPECT_EQ(TMXTiledMap::create("again/map.tmx"), nullptr);
    EXPECT_EQ(logs().count("set.tsx"), 1);
}

}  // namespace
}  // namespace engine::test
