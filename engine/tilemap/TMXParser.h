// The TMX reader: map, tilesets, tile layers and object groups parsed into plain data.
#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/** Map orientations, numbered as the map's `getMapOrientation()` reports them. */
constexpr int TMXOrientationOrtho = 0;
constexpr int TMXOrientationHex = 1;
constexpr int TMXOrientationIso = 2;
constexpr int TMXOrientationStaggered = 3;

constexpr int TMXStaggerAxis_X = 0;
constexpr int TMXStaggerAxis_Y = 1;
constexpr int TMXStaggerIndex_Odd = 0;
constexpr int TMXStaggerIndex_Even = 1;

/** The flip bits of a gid (horizontal 31, vertical 30, diagonal 29) and the rest. */
constexpr uint32_t kTMXTileHorizontalFlag = 0x80000000u;
constexpr uint32_t kTMXTileVerticalFlag = 0x40000000u;
constexpr uint32_t kTMXTileDiagonalFlag = 0x20000000u;
constexpr uint32_t kTMXFlipMask = kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag;
constexpr uint32_t kTMXGidMask = ~kTMXFlipMask;

/** The most tiles one layer may hold (width × height); larger maps are refused. */
constexpr uint64_t kTMXMaxLayerTiles = 1u << 24;

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 0;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    /** The image file as the tileset names it (never loaded) and its declared size. */
    std::string imageSource;
    Size imageSize;
    /** The external .tsx file as the map names it, or "" for an embedded tileset. */
    std::string source;

    bool operator==(const TMXTilesetInfo&) const = default;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    /** width × height gids, row by row from the top, flip bits kept. */
    std::vector<uint32_t> gids;
    bool visible = true;
    uint8_t opacity = 255;
    ValueMap properties;

    bool operator==(const TMXLayerInfo&) const = default;
};

struct TMXObjectGroupInfo {
    std::string name;
    ValueMap properties;
    /** One ValueMap per object (see TMXObjectGroup for its keys). */
    ValueVector objects;

    bool operator==(const TMXObjectGroupInfo&) const = default;
};

struct TMXMapInfo {
    int orientation = TMXOrientationOrtho;
    int staggerAxis = TMXStaggerAxis_Y;
    int staggerIndex = TMXStaggerIndex_Odd;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    ValueMap properties;
    std::vector<TMXTilesetInfo> tilesets;
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXObjectGroupInfo> objectGroups;

    bool operator==(const TMXMapInfo&) const = default;
};

/** Reads an external tileset named by the map into `text`; false when it cannot. */
using TMXTilesetLoader = std::function<bool(const std::string& source, std::string& text)>;

/**
 * Parses a TMX document. Accepted: orthogonal, isometric and staggered (axis y) maps with
 * positive sizes; embedded tilesets and external ones through `loadTileset` (which may be
 * empty: then an external tileset is an error); layer data as CSV, Base64 of little-endian
 * u32 (raw, zlib or gzip) or <tile gid> elements; properties of map, layers, groups and
 * objects as text values; object groups with polygons and polylines.
 *
 * Refused, with `out` left empty and a one-line reason in `error`: malformed XML, entity
 * declarations, nesting deeper than 64, infinite (chunked) maps, hexagonal or x-staggered
 * maps, unknown encodings or compressions, bad numbers, bad Base64, data whose tile count
 * differs from the layer's size, and layers above kTMXMaxLayerTiles. Never throws.
 */
bool parseTMX(std::string_view xml, const TMXTilesetLoader& loadTileset, TMXMapInfo& out, std::string& error);

/** The same read with expat for every document (tileset files too). parseTMX reads plain
 *  documents itself and must give exactly this answer (map and error); checks compare the two. */
bool parseTMXWithExpat(std::string_view xml, const TMXTilesetLoader& loadTileset, TMXMapInfo& out,
                       std::string& error);

} // namespace engine
