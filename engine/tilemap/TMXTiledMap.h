// TMXTiledMap: the node of a TMX map file, holding its tile layers and object groups.
#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXParser.h"

#include <string>
#include <vector>

namespace engine {

/**
 * Anchor (0, 0); content size = map size × tile size (setContentSize may change it). Each tile
 * layer is a child TMXLayer with local z and tag = its index. Tileset images are never loaded.
 * Main thread only.
 */
class TMXTiledMap : public Node {
public:
    /**
     * Reads the file through the search paths; external tilesets resolve against the map's
     * own path. Null, with one log line naming the file, when it is missing or malformed
     * (see parseTMX for what is refused).
     */
    static TMXTiledMap* create(const std::string& tmxFile);
    /** The same from text; external tilesets resolve against the folder `resourcePath`. */
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);
    /** From parsed data (never null for data parseTMX produced). */
    static TMXTiledMap* createWithInfo(const TMXMapInfo& info);

    /** In tiles. */
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    /** TMXOrientationOrtho, TMXOrientationIso or TMXOrientationStaggered. */
    int getMapOrientation() const { return _orientation; }
    int getStaggerAxis() const { return _staggerAxis; }
    int getStaggerIndex() const { return _staggerIndex; }
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;

    /** The first tile layer of that name, else null. */
    TMXLayer* getLayer(const std::string& name) const;
    /** The first object group of that name, else null. */
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    /** As the file declares them (external ones after reading their .tsx). */
    const std::vector<TMXTilesetInfo>& getTilesets() const { return _tilesets; }

protected:
    TMXTiledMap() = default;

private:
    static TMXTiledMap* fromText(const std::string& text, const std::string& label, const TMXTilesetLoader& loader);
    void build(const TMXMapInfo& info);

    Size _mapSize;
    Size _tileSize;
    int _orientation = TMXOrientationOrtho;
    int _staggerAxis = TMXStaggerAxis_Y;
    int _staggerIndex = TMXStaggerIndex_Odd;
    ValueMap _properties;
    Vector<TMXObjectGroup*> _objectGroups;
    std::vector<TMXTilesetInfo> _tilesets;
};

} // namespace engine
