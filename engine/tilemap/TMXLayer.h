// TMXLayer: one tile layer of a map, answering gids and tile positions.
#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXParser.h"

#include <cstdint>
#include <vector>

namespace engine {

/**
 * A child of its TMXTiledMap; content size = layer size × tile size. Nothing is drawn.
 * Main thread only.
 */
class TMXLayer : public Node {
public:
    /** Copies what it needs from the parsed layer and map. */
    static TMXLayer* create(const TMXLayerInfo& layer, const TMXMapInfo& map);

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    /** In tiles. */
    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _tileSize; }
    const ValueMap& getProperties() const { return _properties; }
    /** The property's text, or a null value. */
    Value getProperty(const std::string& name) const;

    /**
     * The gid at tile (x, y) (y counts rows from the top) with the flip bits masked; `flags`,
     * when given, receives the flip bits. An empty tile is 0. A tile outside the layer (or a
     * non-finite coordinate) is 0 with one log line.
     */
    uint32_t getTileGIDAt(const Vec2& tile, uint32_t* flags = nullptr) const;
    /**
     * The tile's position in this layer's space, with W × H the layer in tiles and tw × th the
     * tile size: orthogonal (x·tw, (H − y − 1)·th); isometric (tw/2·(W + x − y − 1),
     * th/2·(2H − x − y − 2)); staggered (x·tw + (shifted row ? tw/2 : 0), (H − y − 1)·th/2),
     * the shifted rows being the odd ones for index odd, the even ones for index even.
     * Non-finite coordinates give (0, 0).
     */
    Vec2 getPositionAt(const Vec2& tile) const;

    /** Row by row from the top, flip bits kept. */
    const std::vector<uint32_t>& getTiles() const { return _gids; }
    int getLayerOrientation() const { return _orientation; }

protected:
    TMXLayer() = default;

private:
    std::string _layerName;
    Size _layerSize;
    Size _tileSize;
    int _width = 0;
    int _height = 0;
    int _orientation = TMXOrientationOrtho;
    int _staggerIndex = TMXStaggerIndex_Odd;
    ValueMap _properties;
    std::vector<uint32_t> _gids;
};

} // namespace engine
