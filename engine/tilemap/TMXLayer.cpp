// TMXLayer: gid lookup with bounds and flip bits, and the tile-to-position formulas.
#include "engine/tilemap/TMXLayer.h"

#include "engine/base/Log.h"

#include <cmath>
#include <new>

namespace engine {

// Builds a layer node from parsed layer and map data, then answers lookups by tile coordinate.
// create copies the sizes, orientation, stagger index, properties and gids, so later calls read
// only the node's own fields. getTileGIDAt reads the row-major gid array, while getPositionAt
// computes a position from the tile and layer sizes without looking at the gids.
TMXLayer* TMXLayer::create(const TMXLayerInfo& layer, const TMXMapInfo& map) {
    auto* node = new (std::nothrow) TMXLayer();
    if (!node || !node->init()) return static_cast<TMXLayer*>(detail::discardFailedObject(node));
    node->_layerName = layer.name;
    node->_width = layer.width;
    node->_height = layer.height;
    node->_layerSize = Size(static_cast<float>(layer.width), static_cast<float>(layer.height));
    node->_tileSize = Size(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
    node->_orientation = map.orientation;
    node->_staggerIndex = map.staggerIndex;
    node->_properties = layer.properties;
    node->_gids = layer.gids;
    node->setVisible(layer.visible);
    node->setOpacity(layer.opacity);
    node->setContentSize(Size(node->_layerSize.width * node->_tileSize.width,
                              node->_layerSize.height * node->_tileSize.height));
    node->autorelease();
    return node;
}

Value TMXLayer::getProperty(const std::string& name) const {
    const auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tile, uint32_t* flags) const {
    // Cleared first, so that every early return leaves the flags at 0.
    if (flags) *flags = 0;
    // Written so that NaN fails every comparison and lands outside.
    const bool inside = tile.x >= 0.f && tile.y >= 0.f && tile.x < static_cast<float>(_width) &&
                        tile.y < static_cast<float>(_height);
    if (!inside) {
        log("TMXLayer \"%s\": tile (%g, %g) is outside the layer (%d x %d)", _layerName.c_str(),
            static_cast<double>(tile.x), static_cast<double>(tile.y), _width, _height);
        return 0;
    }
    // Coordinates are non-negative here, so the casts round down: in a layer 10 wide, tile (3.7,
    // 2) reads index 2 * 10 + 3 = 23.
    const size_t index = static_cast<size_t>(tile.y) * static_cast<size_t>(_width) + static_cast<size_t>(tile.x);
    // create does not compare the gid count with width times height; a cell beyond the array reads
    // as 0, without a log line.
    if (index >= _gids.size()) return 0;
    const uint32_t raw = _gids[index];
    if (flags) *flags = raw & kTMXFlipMask;
    return raw & kTMXGidMask;
}

// There is no bounds check: finite tiles outside the layer get extrapolated positions. Row 0 has
// the highest y, hence the subtraction from the height.
Vec2 TMXLayer::getPositionAt(const Vec2& tile) const {
    if (!std::isfinite(tile.x) || !std::isfinite(tile.y)) return Vec2::ZERO;
    const float x = tile.x;
    const float y = tile.y;
    const float w = static_cast<float>(_width);
    const float h = static_cast<float>(_height);
    const float tw = _tileSize.width;
    const float th = _tileSize.height;
    switch (_orientation) {
    case TMXOrientationIso:
        // For a 4 x 4 layer of 64 x 32 tiles, tile (0, 0) lands at (96, 96) and tile (3, 3) at
        // (96, 0).
        return Vec2(tw / 2.f * (w + x - y - 1.f), th / 2.f * (2.f * h - x - y - 2.f));
    case TMXOrientationStaggered: {
        // fmod keeps the parity test free of integer conversions of outside values.
        const bool oddRow = std::fmod(std::floor(y), 2.f) != 0.f;
        // Shifted rows move right by half a tile, and rows lie half a tile height apart. With odd
        // staggering, 64 x 32 tiles and height 4, tile (1, 1) gives (96, 32).
        const bool shifted = _staggerIndex == TMXStaggerIndex_Odd ? oddRow : !oddRow;
        return Vec2(x * tw + (shifted ? tw / 2.f : 0.f), (h - y - 1.f) * th / 2.f);
    }
    default:
        return Vec2(x * tw, (h - y - 1.f) * th);
    }
}

} // namespace engine
