// test::FixtureTree: a throw-away folder with a packaged root and a sandbox, and writers for fixtures.
#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::test {

enum class Where { Packaged, Writable };

/** A tile map for FixtureTree::tmx (defined in FixtureMaps.cpp). */
enum class TmxEncoding { Csv, Base64, Base64Zlib, Base64Gzip, Tiles };
struct TmxLayerFixture {
    std::string name;
    /** Row by row from the top; written as given, so a wrong count makes a malformed map. */
    std::vector<uint32_t> gids;
    TmxEncoding encoding = TmxEncoding::Csv;
    std::vector<std::pair<std::string, std::string>> properties;
};
struct TmxObjectFixture {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    /** Polygon (or, with `polyline`, polyline) points relative to (x, y); none: a rectangle. */
    std::vector<Vec2> points;
    bool polyline = false;
    std::vector<std::pair<std::string, std::string>> properties;
};
struct TmxObjectGroupFixture {
    std::string name;
    std::vector<TmxObjectFixture> objects;
    std::vector<std::pair<std::string, std::string>> properties;
};
struct TmxFixture {
    /** "orthogonal", "isometric" or "staggered" (written as given). */
    std::string orientation = "orthogonal";
    /** "odd" or "even", written for staggered maps. */
    std::string staggerIndex = "odd";
    int width = 0, height = 0, tileW = 0, tileH = 0;
    std::vector<TmxLayerFixture> layers;
    std::vector<TmxObjectGroupFixture> objectGroups;
    std::vector<std::pair<std::string, std::string>> properties;
    /** Empty: one embedded tileset; else the map names this external .tsx (not written). */
    std::string tilesetSource;
};

/**
 * Makes engine-fixture-XXXXXX under the system temporary folder with packaged/ (the packaged
 * root) and sandbox/ (the sandbox root, whose writable path is sandbox/files/). The
 * destructor deletes that folder only. Writers take a path relative to the root `where`
 * names, create missing folders, and return the full path; a relative path that is absolute
 * or climbs out with ".." throws std::invalid_argument (a fixture bug), failing the test.
 */
class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    /** The folder itself, ending in "/". */
    const std::string& root() const { return _root; }
    /** packaged/, ending in "/". */
    const std::string& packagedRoot() const { return _packaged; }
    /** sandbox/, ending in "/". */
    const std::string& sandboxRoot() const { return _sandbox; }
    /** sandbox/files/, ending in "/". */
    const std::string& writablePath() const { return _writable; }
    /** The full path of `relative` under the root `where` names (nothing is created). */
    std::string path(const std::string& relative, Where where = Where::Packaged) const;

    /** Points the engine's file utilities at these roots and resets the search paths. */
    void install();
    /** install(), then the writable folder searched first, as the application shell sets it up. */
    void installWritableFirst();

    std::string file(const std::string& relative, std::string_view bytes, Where where = Where::Packaged);
    /** For the data tables (".sc" under "res/sc/", "res/conf/", "res/language/"). */
    std::string json(const std::string& relative, std::string_view text, Where where = Where::Packaged);
    /** A valid 8-bit RGBA PNG of that size (zlib-compressed, transparent). */
    std::string png(const std::string& relative, int width, int height, Where where = Where::Packaged);

    // Writers of other modules: declared here, defined in their own files of the harness.

    /** One frame of a fixture sheet: its name and pixel size. */
    struct SheetFrame {
        std::string name;
        int w = 0;
        int h = 0;
    };
    /** A format-2 sheet whose frames sit in a row from (0, 0), untrimmed; metadata names the
     *  plist's stem + ".png" of `textureSize`, written as a real PNG only when `writeImage`. */
    std::string sheet(const std::string& plist, const std::vector<SheetFrame>& frames, const Size& textureSize,
                      bool writeImage = false, Where where = Where::Packaged);
    /** A text .fnt with glyphs firstChar..lastChar: below U+0080 `asciiAdvance`, others `otherAdvance`. */
    std::string fnt(const std::string& relative, int lineHeight, int asciiAdvance, int otherAdvance = 0,
                    int firstChar = 32, int lastChar = 126, Where where = Where::Packaged);

    /** A JSON scene file, written as given (defined in FixtureScenes.cpp). */
    std::string scene(const std::string& relative, std::string_view jsonText, Where where = Where::Packaged);
    /** A JSON armature file (".ExportJson"), written as given (defined in FixtureScenes.cpp). */
    std::string armature(const std::string& relative, std::string_view jsonText, Where where = Where::Packaged);
    /** A TMX map (defined in FixtureMaps.cpp); layer data in each layer's encoding. */
    std::string tmx(const std::string& relative, const TmxFixture& map, Where where = Where::Packaged);

    /** An XML property list whose root dict is `root` (defined in FixtureArchives.cpp). */
    std::string plist(const std::string& relative, const ValueMap& root, Where where = Where::Packaged);
    /** One entry of a fixture archive; the name is stored exactly as given, hostile ones too. */
    struct ArchiveEntry {
        std::string name;
        std::string bytes;
        bool isDir = false;
        std::string linkTarget;  // not empty: a symbolic link to this target (bytes unused)
    };
    enum class ZipCipher { Traditional, Aes256 };
    enum class SevenZipMethod { LZMA, LZMA2 };
    /** A deflate zip written with libarchive; with a password every file entry is encrypted. */
    std::string zip(const std::string& relative, const std::vector<ArchiveEntry>& entries,
                    const std::optional<std::string>& password = std::nullopt, Where where = Where::Packaged,
                    ZipCipher cipher = ZipCipher::Traditional);
    /** A 7z archive written with libarchive, compressed with `method`. */
    std::string sevenZip(const std::string& relative, const std::vector<ArchiveEntry>& entries,
                         SevenZipMethod method = SevenZipMethod::LZMA2, Where where = Where::Packaged);

private:
    std::string _root;
    std::string _packaged;
    std::string _sandbox;
    std::string _writable;
};

} // namespace engine::test
