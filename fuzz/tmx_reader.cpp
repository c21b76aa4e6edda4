// Fuzz target: reads arbitrary bytes as a TMX map and checks what the reader promises, and that
// the quick reader of plain documents gives expat's answer.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/tilemap/TMXParser.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One external tileset is known, so that maps naming it reach the nested reader.
bool loadTileset(const std::string& source, std::string& text) {
    if (source != "a.tsx") return false;
    text = "<tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\"><image source=\"a.png\" width=\"64\" height=\"64\"/></tileset>";
    return true;
}

void check(const engine::TMXMapInfo& map) {
    if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0) std::abort();
    for (const engine::TMXLayerInfo& layer : map.layers) {
        if (layer.width <= 0 || layer.height <= 0) std::abort();
        const uint64_t tiles = static_cast<uint64_t>(layer.width) * static_cast<uint64_t>(layer.height);
        if (tiles > engine::kTMXMaxLayerTiles || layer.gids.size() != tiles) std::abort();
    }
    for (const engine::TMXObjectGroupInfo& group : map.objectGroups) {
        for (const engine::Value& object : group.objects) {
            if (object.getType() != engine::Value::Type::MAP) std::abort();
            // Outlines (the town's cloud polygons) are lists of {"x", "y"} maps.
            auto points = object.asValueMap().find("points");
            if (points == object.asValueMap().end()) continue;
            if (points->second.getType() != engine::Value::Type::VECTOR) std::abort();
            for (const engine::Value& point : points->second.asValueVector()) {
                if (point.getType() != engine::Value::Type::MAP) std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::TMXMapInfo info;
    std::string error;
    const bool ok = engine::parseTMX(text, loadTileset, info, error);
    if (ok == !error.empty()) std::abort();
    engine::TMXMapInfo full;
    std::string fullError;
    const bool fullOk = engine::parseTMXWithExpat(text, loadTileset, full, fullError);
    if (fullOk != ok || !(full == info) || fullError != error) std::abort();
    if (!ok) {
        if (!info.layers.empty() || info.width != 0) std::abort();
        return 0;
    }
    check(info);
    // The node built from it answers every corner and one tile beyond.
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithInfo(info);
    if (!map) std::abort();
    for (engine::Node* child : map->getChildren()) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(child);
        if (!layer) std::abort();
        const engine::Size s = layer->getLayerSize();
        const engine::Vec2 probes[] = {{0, 0}, {s.width - 1, s.height - 1}, {s.width, s.height}, {-1, 0}};
        for (const engine::Vec2& p : probes) {
            (void)layer->getTileGIDAt(p);
            (void)layer->getPositionAt(p);
        }
    }
    engine::AutoreleasePool::bottom().clear();
    return 0;
}
