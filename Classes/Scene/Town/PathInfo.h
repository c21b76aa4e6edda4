// PathInfo: the town's walk map: tile, walk-block, mini-tile and building grids, placement and the places figures go to.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class TMXTiledMap;
}

/**
 * A width × height grid of 32-bit cells read and written with relaxed atomic access: the path
 * search reads the cells on its worker while the main thread places and picks up buildings.
 * The allocation itself changes only on the main thread while no search runs, and so do the
 * writes.
 */
class AtomicGrid {
public:
    /** Every cell 0. The cells come from calloc: a fresh large block is the system's zero
     *  pages, which cost nothing until a cell on them is written. */
    void allocate(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    /** 0 outside the grid. */
    int get(int x, int y) const { return contains(x, y) ? load(index(x, y)) : 0; }
    /** The cell at y · width + x, which the caller has checked. */
    int at(size_t i) const { return load(i); }
    /** Nothing outside the grid. */
    void set(int x, int y, int value) {
        if (!contains(x, y)) return;
        if (value != 0) _allZero = false;
        std::atomic_ref<int32_t>(_cells[index(x, y)]).store(value, std::memory_order_relaxed);
    }
    /** A grid known to hold only 0 is not walked to write 0 again. */
    void fill(int value);

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x); }
    int load(size_t i) const { return std::atomic_ref<int32_t>(_cells[i]).load(std::memory_order_relaxed); }

    struct Free {
        void operator()(int32_t* cells) const { std::free(cells); }
    };

    int _width = 0;
    int _height = 0;
    std::unique_ptr<int32_t[], Free> _cells;
    // No cell has been written a value other than 0 since the grid was made or last filled with 0.
    bool _allZero = true;
};

/**
 * The walk map singleton. Everything runs on the main thread except the read-only walk tests,
 * which the path search calls from its worker (the grids are atomic per cell; the unlocked
 * chapters are an immutable snapshot that a search takes when it starts).
 *
 * Outside input: the map's gids, the lattice texts and the chapter lists are downloaded data;
 * a malformed lattice (ragged rows, non-numbers, a count that is not 3n × 3n) or a footprint
 * beyond the map is clipped to the grids, and the random place searches end within a bound.
 */
class PathInfo : public engine::Ref {
public:
    /** The unlocked chapters as one immutable value; `max` is -1 when there are none. */
    struct Chapters {
        std::vector<int> ids;
        int max = -1;
        /** Membership of the gids below its size, so that the walk test needs no scan. */
        std::vector<uint8_t> table;
        bool contains(int gid) const {
            if (gid >= 0 && static_cast<size_t>(gid) < table.size()) return table[static_cast<size_t>(gid)] != 0;
            return containsLarge(gid);
        }
        bool containsLarge(int gid) const;
    };
    using ChaptersPtr = std::shared_ptr<const Chapters>;

    /** The walk test's fixed bounds, whatever the file's size. */
    static constexpr int kWalkMaxX = 51;
    static constexpr int kWalkMaxY = 131;
    /** How many draws the random place searches make before they scan in reading order. */
    static constexpr int kRandomDrawLimit = 10000;

    static PathInfo* getInstance();
    /** Deletes the walk map (tests); no search may be running. */
    static void destroyInstance();

    virtual std::vector<int> getCpidVec() const;
    /** Publishes a new snapshot; searches already running keep the one they took. */
    virtual void setCpidVec(const std::vector<int>& cpids);
    /** The current snapshot (never null). */
    ChaptersPtr getChapters() const;
    virtual int getMaxGid() const { return _maxGid; }
    virtual void setMaxGid(int gid) { _maxGid = gid; }
    virtual int getMapSizeWidth() const { return _mapWidth; }
    virtual void setMapSizeWidth(int w) { _mapWidth = w; }
    virtual int getMapSizeHeight() const { return _mapHeight; }
    virtual void setMapSizeHeight(int h) { _mapHeight = h; }

    /** Takes the map's size and allocates every grid, filled with 0. Null: a 0 × 0 map. No path
     *  search may run meanwhile: the island's map manager waits for them first. */
    void initWithTMX(engine::TMXTiledMap* map);
    /** Clears the building, tile kind, walk block and mini grids; the gids stay. */
    void resetTiles();
    void putPoint(const engine::Vec2& tile, int gid);

    bool isValidPoint(int x, int y) const;
    bool isValidPointForMini(int mx, int my) const;
    /** -1 outside the map. */
    int getGid(int x, int y) const;
    int getIsland(int x, int y) const { return getGid(x, y) / 100; }
    bool isWall(int x, int y) const;
    bool isBuild(int x, int y) const;
    bool isBridge(int x, int y) const;
    bool isSland(int x, int y) const;
    /** The building id standing on the tile, 0 when none or outside. */
    int getBuildId(int x, int y) const { return _buildGrid.get(x, y); }
    /** 0 where a figure may walk, else the id of the building filling the tile. */
    int getWalkBlock(int x, int y) const { return _walkBlockGrid.get(x, y); }

    bool isWalkPoint(int x, int y) const;
    /** The walk test against a given chapter snapshot (what a running search uses). */
    bool isWalkPoint(int x, int y, const Chapters& chapters) const;
    /** False outside 0..51 × 0..131 whatever the map's size; then isWalkPoint. */
    bool isWalkable(const engine::Vec2& tile) const;
    bool isWalkable(const engine::Vec2& tile, const Chapters& chapters) const;
    bool isWalkPointBuild(int x, int y) const;
    /** Bit 1: isWalkable(x, y) against `chapters`; bit 2: a building stands there. For the search's inner loop. */
    uint8_t tileBits(int x, int y, const Chapters& chapters) const {
        if (x < 0 || y < 0 || x > kWalkMaxX || y > kWalkMaxY || !_gidGrid.contains(x, y)) return 0;
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(_gidGrid.width()) + static_cast<size_t>(x);
        const uint8_t build = _buildGrid.at(i) != 0 ? 2 : 0;
        if (_walkBlockGrid.at(i) != 0) return build;
        const int gid = _gidGrid.at(i);
        return static_cast<uint8_t>(build | (walkableGid(gid, chapters) ? 1 : 0));
    }
    /** tileBits of every tile of a width × height grid (row by row) against `chapters`, 0 off the
     *  map. Kept until the gid, building or walk-block grids change or other chapters or another
     *  size are asked for: a search would otherwise make the same tests for every tile it meets. */
    using WalkBits = std::shared_ptr<const std::vector<uint8_t>>;
    WalkBits walkBits(int width, int height, const ChaptersPtr& chapters) const;
    /** The mini grid's size. */
    int getMiniGridWidth() const { return _miniGrid.width(); }
    int getMiniGridHeight() const { return _miniGrid.height(); }
    bool isWalkableForMiniTile(const engine::Vec2& mini) const;
    /** 0 outside the mini grid. */
    int getMiniTileValue(int mx, int my) const { return _miniGrid.get(mx, my); }

    bool canPlaceBuild(const engine::Vec2& tile, const engine::Size& size) const;
    void placeBuild(const engine::Vec2& tile, const engine::Size& size, int btid, int bdid, const std::string& lattice);
    /** Clears the footprint; the place lists keep their entries until the building is placed again. */
    void talkUpBuild(const engine::Vec2& tile, const engine::Size& size, int btid);
    /** Lays the lattice from the tile; answers the footprint tiles that are not fully taken. */
    std::vector<engine::Vec2> placeBuildToMini(const engine::Vec2& tile, const std::string& lattice, int bdid, int btid);
    void talkUpBuildMini(const engine::Vec2& tile, const engine::Size& size);

    engine::Vec2 getRoundPosition() const;
    engine::Vec2 getIslandPosition() const;
    engine::Vec2 getWaJiuePosition() const;
    engine::Vec2 getHomeOutPosition(const engine::Vec2& tile) const;
    engine::Vec2 getHomePosition(int bdid) const;
    engine::Vec2 getHumanHomePosition(int btid) const;
    engine::Vec2 getSeedPositionByBuildingId(int bdid) const;
    engine::Vec2 getVillaPosition() const;
    engine::Vec2 getVillaPosition(int bdid) const;
    engine::Vec2 getGardenInHomePosition(int bdid, const engine::Vec2& exclude) const;
    /** The footprint tiles with a taken mini tile where a worker stands; autoreleased. */
    engine::PointArray* getBuildExitPoints2(const engine::Vec2& tile, const std::string& lattice) const;

    static bool isFarmBtid(int btid) { return btid >= 2029 && btid <= 2032; }

    /** The place lists, for the code that shows them and for tests. */
    const std::vector<engine::Vec2>& getVillaPoints() const { return _villaPoints; }
    const std::vector<engine::Vec2>& getGardenPoints() const { return _gardenPoints; }
    const std::vector<engine::Vec2>& getCoinFactoryPoints() const { return _coinFactoryPoints; }
    const std::vector<engine::Vec2>& getFoodFactoryPoints() const { return _foodFactoryPoints; }
    /** The list under that key ("" lists are absent). Null when absent. */
    const std::vector<engine::Vec2>* getPetHousePoints(int bdid) const;
    const std::vector<engine::Vec2>* getPeopleHousePoints(int btid) const;
    const std::vector<engine::Vec2>* getSeedPoints(int bdid) const;

    PathInfo(const PathInfo&) = delete;
    PathInfo& operator=(const PathInfo&) = delete;

protected:
    PathInfo();
    ~PathInfo() override;

private:
    static bool walkableGid(int gid, const Chapters& chapters) {
        if (gid == 0) return false;
        if (chapters.contains(gid)) return true;
        if (gid % 100 == 41) return static_cast<long long>(gid) - chapters.max <= 99;
        return gid <= 89;
    }

    using PointLists = std::map<std::string, std::vector<engine::Vec2>>;

    /** A random entry of the list (48-bit generator), or getRoundPosition when it is missing or empty. */
    engine::Vec2 randomEntry(const std::vector<engine::Vec2>* list) const;
    engine::Vec2 randomPlace(bool openLand, bool withoutBuilding) const;
    bool qualifies(int x, int y, bool openLand, bool withoutBuilding) const;

    // Swapped whole under the lock; readers keep the snapshot they took.
    mutable std::mutex _chaptersMutex;
    std::shared_ptr<const Chapters> _chapters;
    int _maxGid = 0;
    std::atomic<int> _mapWidth{0};
    std::atomic<int> _mapHeight{0};
    AtomicGrid _tileKindGrid;
    AtomicGrid _gidGrid;
    AtomicGrid _walkBlockGrid;
    AtomicGrid _miniGrid;
    AtomicGrid _buildGrid;
    // Counts the changes of the grids tileBits reads, after each change's writes.
    std::atomic<uint64_t> _tileRevision{0};
    void tilesChanged() { _tileRevision.fetch_add(1, std::memory_order_release); }
    struct KeptWalkBits {
        uint64_t revision = 0;
        int width = -1;
        int height = -1;
        ChaptersPtr chapters;
        WalkBits bits;
    };
    mutable std::mutex _walkBitsMutex;
    mutable KeptWalkBits _walkBits;
    std::vector<engine::Vec2> _gardenPoints;
    std::vector<engine::Vec2> _villaPoints;
    std::vector<engine::Vec2> _coinFactoryPoints;
    std::vector<engine::Vec2> _foodFactoryPoints;
    PointLists _peopleHousePoints;
    PointLists _petHousePoints;
    PointLists _seedPoints;
    std::map<int, std::vector<engine::Vec2>> _gardenByBuilding;
    std::map<int, std::vector<engine::Vec2>> _villaByBuilding;
};
