// PathInfo: the town's walk and placement grid singleton; so far only the footprints of placed buildings.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

/**
 * The town's grid. The walk grid and the path search belong to the town's own work; this body
 * keeps the footprints the model places and clears, one per building, so that placing, moving
 * and re-identifying buildings can be followed. Main thread only.
 */
class PathInfo {
public:
    /** One placed footprint: tile position, size in tiles, type, building id and lattice text. */
    struct PlacedBuild {
        engine::Vec2 tile;
        engine::Size size;
        int btid = 0;
        int bdid = 0;
        std::string lattice;
    };

    /** The grid, made empty on first use. */
    static PathInfo* getInstance();
    /** Deletes the grid; the next getInstance makes an empty one. */
    static void destroyInstance();

    /** The highest tile id the path grid accepts. */
    void setMaxGid(int n) { _maxGid = n; }
    int getMaxGid() const { return _maxGid; }

    /** Marks the footprint and records it under `bdid`, replacing one recorded under that bdid. */
    void placeBuild(const engine::Vec2& tile, const engine::Size& size, int btid, int bdid,
                    const std::string& lattice);
    /** Clears the footprint at that position with that size and type; nothing when none is there. */
    void talkUpBuild(const engine::Vec2& tile, const engine::Size& size, int btid);

    /** The footprint recorded under `bdid`, or null. Valid until the next change. */
    const PlacedBuild* getPlacedBuild(int bdid) const;
    const std::vector<PlacedBuild>& getPlacedBuilds() const { return _placed; }

    PathInfo(const PathInfo&) = delete;
    PathInfo& operator=(const PathInfo&) = delete;

private:
    PathInfo() = default;
    ~PathInfo() = default;

    int _maxGid = 0;
    std::vector<PlacedBuild> _placed;
};
