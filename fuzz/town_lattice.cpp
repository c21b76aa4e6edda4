// Fuzz target: arbitrary lattice texts placed and picked up on the walk map with arbitrary tiles, sizes and types.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Scene/Town/PathInfo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

constexpr int kTypes[] = {2001, 2027, 2028, 2029, 2032, 2035, 2036, 2037};

/** The input's first 16 bytes: map size, tile, picked-up size (raw floats) and type; the rest is the lattice. */
struct Header {
    int width = 1;
    int height = 1;
    int x = 0;
    int y = 0;
    float sizeW = 0.f;
    float sizeH = 0.f;
    int btid = 2001;
};

Header readHeader(const uint8_t* data) {
    Header h;
    h.width = 1 + data[0] % 60;
    h.height = 1 + data[1] % 140;
    h.x = static_cast<int>(static_cast<int8_t>(data[2])) * 2;
    h.y = static_cast<int>(static_cast<int8_t>(data[3])) * 2;
    std::memcpy(&h.sizeW, data + 4, sizeof(float));
    std::memcpy(&h.sizeH, data + 8, sizeof(float));
    h.btid = kTypes[data[12] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    return h;
}

engine::TMXTiledMap* makeMap(int w, int h) {
    engine::TMXMapInfo info;
    info.orientation = engine::TMXOrientationStaggered;
    info.width = w;
    info.height = h;
    info.tileWidth = 64;
    info.tileHeight = 32;
    engine::TMXLayerInfo layer;
    layer.name = "layer";
    layer.width = w;
    layer.height = h;
    for (int i = 0; i < w * h; ++i) layer.gids.push_back(i % 7 == 0 ? 20u : 101u + static_cast<uint32_t>(i % 3));
    info.layers.push_back(layer);
    return engine::TMXTiledMap::createWithInfo(info);
}

/** The footprint's size in tiles as the walk map reads the text: the first row's values / 3, at most the map's height. */
int latticeTiles(const std::string& text, int height) {
    const std::string first = text.substr(0, text.find(';'));
    const size_t values = first.empty() ? 0 : static_cast<size_t>(std::count(first.begin(), first.end(), ',')) + 1;
    return static_cast<int>(std::min<size_t>(values / 3, static_cast<size_t>(height)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 16) return 0;
    const Header h = readHeader(data);
    const std::string lattice(reinterpret_cast<const char*>(data) + 16, size - 16);
    PathInfo* map = PathInfo::getInstance();
    map->initWithTMX(makeMap(h.width, h.height));
    map->setCpidVec({101, 102});
    const engine::Vec2 tile(static_cast<float>(h.x), static_cast<float>(h.y));
    const int n = latticeTiles(lattice, h.height);
    const engine::Size footprint(static_cast<float>(n), static_cast<float>(n));
    const int bdid = 4242;

    (void)map->canPlaceBuild(tile, {h.sizeW, h.sizeH});
    map->placeBuild(tile, {h.sizeW, h.sizeH}, h.btid, bdid, lattice);
    (void)map->getBuildExitPoints2(tile, lattice);
    (void)map->getHomePosition(bdid);
    (void)map->getVillaPosition(bdid);
    (void)map->getGardenInHomePosition(bdid, tile);
    (void)map->getHomeOutPosition(tile);
    // Picking up with the size of the laid footprint clears every tile it laid.
    map->talkUpBuild(tile, footprint, h.btid);
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            if (map->getBuildId(x, y) == bdid || map->getWalkBlock(x, y) == bdid) std::abort();
        }
    }
    map->talkUpBuild(tile, {h.sizeW, h.sizeH}, h.btid);
    engine::AutoreleasePool::bottom().clear();
    return 0;
}
