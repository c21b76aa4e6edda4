// PathInfo: the footprints of the buildings on the town's placement grid.
#include "Scene/Town/PathInfo.h"

#include <algorithm>

namespace {
PathInfo* s_instance = nullptr;
}

PathInfo* PathInfo::getInstance() {
    if (!s_instance) s_instance = new PathInfo();
    return s_instance;
}

void PathInfo::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void PathInfo::placeBuild(const engine::Vec2& tile, const engine::Size& size, int btid, int bdid,
                          const std::string& lattice) {
    std::erase_if(_placed, [bdid](const PlacedBuild& p) { return p.bdid == bdid; });
    _placed.push_back({tile, size, btid, bdid, lattice});
}

void PathInfo::talkUpBuild(const engine::Vec2& tile, const engine::Size& size, int btid) {
    const auto it = std::find_if(_placed.begin(), _placed.end(), [&](const PlacedBuild& p) {
        return p.tile.x == tile.x && p.tile.y == tile.y && p.size.width == size.width &&
               p.size.height == size.height && p.btid == btid;
    });
    if (it != _placed.end()) _placed.erase(it);
}

const PathInfo::PlacedBuild* PathInfo::getPlacedBuild(int bdid) const {
    for (const PlacedBuild& p : _placed) {
        if (p.bdid == bdid) return &p;
    }
    return nullptr;
}
