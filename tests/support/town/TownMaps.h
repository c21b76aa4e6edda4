// Town map fixtures: staggered "user_map.tmx" maps drawn from rows of gids, loaded into the walk map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/harness/FixtureTree.h"

namespace town_test {

/** A staggered (odd rows shifted) map of w × h tiles of tw × th; `gids` row by row from the top. */
inline engine::test::TmxFixture staggeredMap(int w, int h, std::vector<uint32_t> gids, int tw = 64, int th = 32,
                                             const std::string& layerName = "layer") {
    engine::test::TmxFixture map;
    map.orientation = "staggered";
    map.staggerIndex = "odd";
    map.width = w;
    map.height = h;
    map.tileW = tw;
    map.tileH = th;
    engine::test::TmxLayerFixture layer;
    layer.name = layerName;
    layer.gids = std::move(gids);
    map.layers.push_back(std::move(layer));
    return map;
}

/** Gids row by row from the top: `fill` everywhere, then each {x, y, gid} of `marks`. */
struct GidMark {
    int x;
    int y;
    uint32_t gid;
};
inline std::vector<uint32_t> gidRows(int w, int h, uint32_t fill, const std::vector<GidMark>& marks = {}) {
    std::vector<uint32_t> gids(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
    for (const GidMark& m : marks) gids[static_cast<size_t>(m.y) * static_cast<size_t>(w) + static_cast<size_t>(m.x)] = m.gid;
    return gids;
}

/** A lattice text of n × n tiles: every value `fill`, then the given (row, column, value) cells. */
struct LatticeCell {
    int row;
    int col;
    int value;
};
inline std::string latticeText(int n, int fill, const std::vector<LatticeCell>& cells = {}) {
    const int side = 3 * n;
    std::vector<int> v(static_cast<size_t>(side) * static_cast<size_t>(side), fill);
    for (const LatticeCell& c : cells) v[static_cast<size_t>(c.row) * static_cast<size_t>(side) + static_cast<size_t>(c.col)] = c.value;
    std::string out;
    for (int r = 0; r < side; ++r) {
        if (r > 0) out += ';';
        for (int c = 0; c < side; ++c) {
            if (c > 0) out += ',';
            out += std::to_string(v[static_cast<size_t>(r) * static_cast<size_t>(side) + static_cast<size_t>(c)]);
        }
    }
    return out;
}

/**
 * A building row of the catalogue: a `side` × `side` building of that id, type and level drawn
 * from "res/ccbi/<art>.ccbi" with a lattice of walkable tiles; `extra` is appended inside the
 * object (",\"exp\":3" and the like).
 */
inline std::string buildingRow(int id, int btid, int level, int side, const std::string& extra = "",
                               const std::string& art = "b") {
    return R"({"buildingid":)" + std::to_string(id) + R"(,"btid":)" + std::to_string(btid) + R"(,"level":)" +
           std::to_string(level) + R"(,"width":)" + std::to_string(side) + R"(,"height":)" + std::to_string(side) +
           R"(,"rsbase":"res/ccbi/)" + art + R"(.ccbi","lattice":")" + latticeText(side, 1) + "\"" + extra + "}";
}

} // namespace town_test
