// PathInfo: grids of the town map, walk tests, building placement from lattice texts and the places figures go to.
#include "Scene/Town/PathInfo.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <cmath>
#include <string_view>

#include "Scene/Town/FootprintWalk.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Keeps the town map as integer grids and answers from them where figures may walk, where a
// building fits and which places figures can head for. initWithTMX sizes the grids and putPoint
// fills in the ground gids; placeBuild then writes a building's lattice into the build, block and
// mini grids and collects its places, and talkUpBuild clears the grids again. Tile changes end in
// tilesChanged, whose revision tells walkBits when its kept result is out of date. The chapter set
// is an immutable snapshot swapped under a mutex, so a reader can hold one while a newer one is
// published.
PathInfo* s_instance = nullptr;

constexpr int kOpenLandGid = 20;
constexpr int kCoinFactory = 2027;
constexpr int kFoodFactory = 2028;
constexpr int kPeopleHouse = 2035;
constexpr int kPetHouse = 2036;
constexpr int kVilla = 2037;
// Chapter gids are island × 100 + n for islands 1 to 9; larger ids are looked up by a scan.
constexpr int kChapterTableSize = 1024;

/** The whole part of a coordinate; -1 for NaN and values beyond the int range. */
int whole(float v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also ends here.
    // The cast below cuts towards zero: 4.9 gives 4 and -0.4 gives 0.
    if (!(v > -2.0e9f && v < 2.0e9f)) return -1;
    return static_cast<int>(v);
}

/** A size in tiles, clipped to 0..limit. */
int clippedCount(float v, int limit) {
    // The negation sends NaN to 0 as well. With a limit of 40, a size of 3.7 gives 3 and a size of
    // 90 gives 40.
    if (!(v > 0.f)) return 0;
    if (v >= static_cast<float>(limit)) return limit;
    return static_cast<int>(v);
}

/** One lattice value: the leading number of the token, 0 for anything else. */
int latticeValue(std::string_view token) {
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t' || token.front() == '\r' ||
                              token.front() == '\n')) {
        token.remove_prefix(1);
    }
    int v = 0;
    // Only the leading digits are read, so "2x" gives 2, while an empty token, a leading plus sign
    // or a number too large for int gives 0.
    const auto res = std::from_chars(token.data(), token.data() + token.size(), v);
    return res.ec == std::errc() ? v : 0;
}

/**
 * A lattice text as a square of 3n × 3n values, n = the values of the first row / 3, clipped to
 * `maxTiles`; missing values read as 0 and surplus ones are ignored.
 */
struct Lattice {
    int tiles = 0;
    std::vector<int> values; // (3 tiles)² row by row

    int at(int row, int col) const { return values[static_cast<size_t>(row) * static_cast<size_t>(3 * tiles) + static_cast<size_t>(col)]; }

    Lattice(std::string_view text, int maxTiles) {
        const size_t firstEnd = std::min(text.find(';'), text.size());
        const std::string_view first = text.substr(0, firstEnd);
        // One more value than commas. A first row of 7 values gives 7 / 3 = 2 tiles and a side of
        // 6, so the seventh value is dropped; an empty first row gives no tiles at all.
        size_t firstCount = first.empty() ? 0 : static_cast<size_t>(std::count(first.begin(), first.end(), ',')) + 1;
        tiles = static_cast<int>(std::min<size_t>(firstCount / 3, static_cast<size_t>(std::max(maxTiles, 0))));
        const int side = 3 * tiles;
        values.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        size_t pos = 0;
        // After the last row pos is one past the end of the text. The test on pos stops the loop
        // there, because substr throws for such a start.
        for (int row = 0; row < side && pos <= text.size(); ++row) {
            const size_t rowEnd = std::min(text.find(';', pos), text.size());
            std::string_view line = text.substr(pos, rowEnd - pos);
            for (int col = 0; col < side && !line.empty(); ++col) {
                const size_t comma = std::min(line.find(','), line.size());
                values[static_cast<size_t>(row) * static_cast<size_t>(side) + static_cast<size_t>(col)] =
                    latticeValue(line.substr(0, comma));
                line = comma < line.size() ? line.substr(comma + 1) : std::string_view();
            }
            pos = rowEnd + 1;
        }
    }

    /** How many of the nine values of footprint tile (run, step) are above 0 and how many are 2. */
    void countTile(int run, int step, int& taken, int& marked) const {
        taken = 0;
        marked = 0;
        for (int r = 3 * run; r < 3 * run + 3; ++r) {
            for (int c = 3 * step; c < 3 * step + 3; ++c) {
                const int v = at(r, c);
                if (v > 0) ++taken;
                if (v == 2) ++marked;
            }
        }
    }
};

engine::Vec2 tilePoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

} // namespace

void AtomicGrid::allocate(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    const size_t n = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    // At least one cell is requested even for an empty grid, so a null result can only mean that
    // memory ran out.
    _cells.reset(static_cast<int32_t*>(std::calloc(std::max<size_t>(n, 1), sizeof(int32_t))));
    if (!_cells) throw std::bad_alloc();
    _allZero = true;
}

void AtomicGrid::fill(int value) {
    // Clearing a grid that is already clear costs nothing. This relies on _allZero being reset by
    // whatever stores a nonzero cell.
    if (value == 0 && _allZero) return;
    const size_t n = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    // Each cell is stored atomically, so a concurrent atomic reader sees the old or the new value
    // of a cell, but it may see a grid that is only partly filled.
    for (size_t i = 0; i < n; ++i) std::atomic_ref<int32_t>(_cells[i]).store(value, std::memory_order_relaxed);
    _allZero = value == 0;
}

bool PathInfo::Chapters::containsLarge(int gid) const { return std::find(ids.begin(), ids.end(), gid) != ids.end(); }

PathInfo* PathInfo::getInstance() {
    // The new instance has no map yet: initWithTMX has to run before the grids hold any tile.
    if (!s_instance) s_instance = new PathInfo();
    return s_instance;
}

void PathInfo::destroyInstance() {
    // Gives up only the reference held here; an object retained elsewhere lives on, while the next
    // getInstance makes a fresh one.
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

PathInfo::PathInfo() : _chapters(std::make_shared<const Chapters>()) {}

PathInfo::~PathInfo() = default;

std::vector<int> PathInfo::getCpidVec() const { return getChapters()->ids; }

void PathInfo::setCpidVec(const std::vector<int>& cpids) {
    // The new set is completed before it is published and never changed afterwards, so readers
    // need the lock only to copy the pointer.
    auto next = std::make_shared<Chapters>();
    next->ids = cpids;
    next->table.assign(kChapterTableSize, 0);
    for (const int id : cpids) {
        next->max = std::max(next->max, id);
        // Ids from 0 to 1023 get a table entry; others stay in the id list alone, where
        // containsLarge finds them.
        if (id >= 0 && id < kChapterTableSize) next->table[static_cast<size_t>(id)] = 1;
    }
    // Declared before the lock, so it is destroyed after the unlock: the old set that the swap
    // leaves in it is released outside the mutex.
    ChaptersPtr published = std::move(next);
    std::lock_guard<std::mutex> lock(_chaptersMutex);
    _chapters.swap(published);
}

PathInfo::ChaptersPtr PathInfo::getChapters() const {
    std::lock_guard<std::mutex> lock(_chaptersMutex);
    return _chapters;
}

void PathInfo::initWithTMX(engine::TMXTiledMap* map) {
    // Without a map the size becomes 0 × 0, every point is then invalid, and the tests give their
    // answers for places off the map.
    const int w = map ? whole(map->getMapSize().width) : 0;
    const int h = map ? whole(map->getMapSize().height) : 0;
    _mapWidth = std::max(w, 0);
    _mapHeight = std::max(h, 0);
    _tileKindGrid.allocate(_mapWidth, _mapHeight);
    _gidGrid.allocate(_mapWidth, _mapHeight);
    _walkBlockGrid.allocate(_mapWidth, _mapHeight);
    _buildGrid.allocate(_mapWidth, _mapHeight);
    // Each tile is 3 × 3 mini tiles, so a map of 40 × 60 tiles has a mini grid of 120 × 180.
    _miniGrid.allocate(_mapWidth * 3, _mapHeight * 3);
    tilesChanged();
}

void PathInfo::resetTiles() {
    // The ground gids and the collected places are kept; only what is written over the ground is
    // cleared.
    _buildGrid.fill(0);
    _tileKindGrid.fill(0);
    _walkBlockGrid.fill(0);
    _miniGrid.fill(0);
    tilesChanged();
}

void PathInfo::putPoint(const engine::Vec2& tile, int gid) {
    _gidGrid.set(whole(tile.x), whole(tile.y), gid);
    tilesChanged();
}

bool PathInfo::isValidPoint(int x, int y) const { return _gidGrid.contains(x, y); }

bool PathInfo::isValidPointForMini(int mx, int my) const { return _miniGrid.contains(mx, my); }

int PathInfo::getGid(int x, int y) const { return isValidPoint(x, y) ? _gidGrid.get(x, y) : -1; }

// Points off the map count as wall, so a caller needs no range test of its own.
bool PathInfo::isWall(int x, int y) const { return !isValidPoint(x, y) || _gidGrid.get(x, y) == 0; }

// Points off the map count as built on, which keeps them out of every search for free ground.
bool PathInfo::isBuild(int x, int y) const { return !isValidPoint(x, y) || _buildGrid.get(x, y) != 0; }

bool PathInfo::isBridge(int x, int y) const {
    const int gid = getGid(x, y);
    return gid == 18 || gid == 19;
}

bool PathInfo::isSland(int x, int y) const { return getGid(x, y) == kOpenLandGid; }

bool PathInfo::isWalkPoint(int x, int y) const { return isWalkPoint(x, y, *getChapters()); }

// Taking the chapter set as a parameter lets a caller test many tiles against one snapshot without
// locking for each. A nonzero block cell overrules the gid.
bool PathInfo::isWalkPoint(int x, int y, const Chapters& chapters) const {
    if (!isValidPoint(x, y) || _walkBlockGrid.get(x, y) != 0) return false;
    return walkableGid(_gidGrid.get(x, y), chapters);
}

bool PathInfo::isWalkable(const engine::Vec2& tile) const { return isWalkable(tile, *getChapters()); }

bool PathInfo::isWalkable(const engine::Vec2& tile, const Chapters& chapters) const {
    const int x = whole(tile.x);
    const int y = whole(tile.y);
    // Both limits are inclusive and apply in addition to the size of the map, which isWalkPoint
    // tests next.
    if (x < 0 || x > kWalkMaxX || y < 0 || y > kWalkMaxY) return false;
    return isWalkPoint(x, y, chapters);
}

// Stricter than isWalkPoint about the ground: the gid itself has to be in the chapter set.
bool PathInfo::isWalkPointBuild(int x, int y) const {
    if (!isValidPoint(x, y) || _walkBlockGrid.get(x, y) != 0 || isWall(x, y)) return false;
    return getChapters()->contains(_gidGrid.get(x, y));
}

PathInfo::WalkBits PathInfo::walkBits(int width, int height, const ChaptersPtr& chapters) const {
    // Read before any tile. If a tile changes during the fill, the result is kept under the old
    // revision and the next call builds it again, provided that writers raise the revision after
    // their stores, as the methods here do.
    const uint64_t revision = _tileRevision.load(std::memory_order_acquire);
    std::lock_guard<std::mutex> lock(_walkBitsMutex);
    KeptWalkBits& kept = _walkBits;
    // The chapters are compared by pointer. The kept entry shares ownership of its set, so a newer
    // set can never have the same address.
    if (kept.bits && kept.revision == revision && kept.width == width && kept.height == height &&
        kept.chapters == chapters) {
        return kept.bits;
    }
    const int w = std::max(width, 0);
    const int h = std::max(height, 0);
    // A new vector is made for each rebuild, so callers still holding the previous result keep it
    // unchanged.
    auto bits = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            (*bits)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = tileBits(x, y, *chapters);
        }
    }
    kept = {revision, width, height, chapters, std::move(bits)};
    return kept.bits;
}

bool PathInfo::isWalkableForMiniTile(const engine::Vec2& mini) const {
    // Only the value 1 blocks a mini tile; cells marked 2 stay open to figures.
    return getMiniTileValue(whole(mini.x), whole(mini.y)) != 1;
}

bool PathInfo::canPlaceBuild(const engine::Vec2& tile, const engine::Size& size) const {
    bool ok = true;
    town::footprintWalk(whole(tile.x), whole(tile.y), clippedCount(size.width, _mapHeight),
                        clippedCount(size.height, _mapHeight), [&](int x, int y, int, int) {
                            // Every tile must be chapter ground that is neither blocked nor built
                            // on. Gids below 100, such as bridges and open land, are refused even
                            // if the chapter set names them. The first failing tile ends the walk.
                            ok = isWalkPointBuild(x, y) && !isBuild(x, y) && getGid(x, y) >= 100;
                            return ok;
                        });
    return ok;
}

void PathInfo::placeBuild(const engine::Vec2& tile, const engine::Size& /*size*/, int btid, int bdid,
                          const std::string& lattice) {
    if (!isValidPoint(whole(tile.x), whole(tile.y))) return;
    // These lists hold the places of the latest villa or factory only. They must be emptied before
    // placeBuildToMini, which appends to the two villa lists.
    if (btid == kVilla) {
        _villaPoints.clear();
        _gardenPoints.clear();
    } else if (btid == kCoinFactory) {
        _coinFactoryPoints.clear();
    } else if (btid == kFoodFactory) {
        _foodFactoryPoints.clear();
    }
    // The footprint comes from the lattice and not from the size. The grids are updated here
    // first, so the isWalkable filter below already sees the new building.
    const std::vector<engine::Vec2> open = placeBuildToMini(tile, lattice, bdid, btid);
    std::vector<engine::Vec2>* list = nullptr;
    if (isFarmBtid(btid)) {
        list = &_seedPoints[std::to_string(bdid)];
        list->clear();
    } else if (btid == kCoinFactory) {
        list = &_coinFactoryPoints;
    } else if (btid == kFoodFactory) {
        list = &_foodFactoryPoints;
    }
    if (!list) return;
    for (const engine::Vec2& t : open) {
        if (isWalkable(t)) list->push_back(t);
    }
}

std::vector<engine::Vec2> PathInfo::placeBuildToMini(const engine::Vec2& tile, const std::string& text, int bdid,
                                                     int btid) {
    const int x0 = whole(tile.x);
    const int y0 = whole(tile.y);
    // A footprint taller than the map lies outside it from that run on.
    const Lattice lattice(text, _mapHeight);
    const int n = lattice.tiles;
    std::vector<engine::Vec2> open;
    std::vector<engine::Vec2> villa;
    std::vector<engine::Vec2> garden;

    // Parts of the footprint off the map are skipped and the walk goes on. The building id must
    // not be 0, since 0 means free in both the build and the block grid.
    town::footprintWalk(x0, y0, n, n, [&](int x, int y, int run, int step) {
        if (!isValidPoint(x, y)) return true;
        int taken = 0;
        int marked = 0;
        lattice.countTile(run, step, taken, marked);
        _buildGrid.set(x, y, bdid);
        // A tile blocks walking only when all nine of its values are above 0. With 8 taken it
        // belongs to the building but can still be crossed.
        if (taken < 9) {
            _walkBlockGrid.set(x, y, 0);
            open.push_back(tilePoint(x, y));
        } else {
            _walkBlockGrid.set(x, y, bdid);
        }
        if (marked > 0) {
            if (btid == kPetHouse) {
                auto& list = _petHousePoints[std::to_string(bdid)];
                // Clearing before each push leaves one place per pet house, the last marked tile
                // of the walk.
                list.clear();
                list.push_back(tilePoint(x, y));
            } else if (btid == kPeopleHouse) {
                // Keyed by the building type and not the id, so all houses of this type share one
                // entry and the latest one placed sets it.
                auto& list = _peopleHousePoints[std::to_string(kPeopleHouse)];
                list.clear();
                list.push_back(tilePoint(x, y));
            } else if (btid == kVilla && (run == n - 1 || step == n - 1)) {
                _villaPoints.push_back(tilePoint(x, y));
                villa.push_back(tilePoint(x, y));
            }
        }
        return true;
    });
    tilesChanged();

    int mx0 = 0;
    int my0 = 0;
    town::firstMiniTile(x0, y0, mx0, my0);
    // Run and step index the lattice directly here, one value per mini tile, whereas the walk
    // above looks at nine values per tile.
    town::footprintWalk(mx0, my0, 3 * n, 3 * n, [&](int mx, int my, int run, int step) {
        if (!isValidPointForMini(mx, my)) return true;
        const int v = lattice.at(run, step);
        _miniGrid.set(mx, my, v);
        if (btid == kVilla && v == 2) {
            // Garden places are in mini tile coordinates, unlike the villa places, which are in
            // tiles.
            _gardenPoints.push_back(tilePoint(mx, my));
            garden.push_back(tilePoint(mx, my));
        }
        return true;
    });

    // Assigned for every building type, so placing an id again replaces its earlier places, and a
    // building that is no villa gets empty lists.
    _gardenByBuilding[bdid] = std::move(garden);
    _villaByBuilding[bdid] = std::move(villa);
    return open;
}

void PathInfo::talkUpBuild(const engine::Vec2& tile, const engine::Size& size, int /*btid*/) {
    const int x0 = whole(tile.x);
    const int y0 = whole(tile.y);
    if (!isValidPoint(x0, y0)) return;
    talkUpBuildMini(tile, size);
    // The size has to cover the tiles that the lattice took up, because only the cells inside it
    // are cleared. The lists of places are not touched.
    town::footprintWalk(x0, y0, clippedCount(size.width, _mapHeight), clippedCount(size.height, _mapHeight),
                        [&](int x, int y, int, int) {
                            _buildGrid.set(x, y, 0);
                            _walkBlockGrid.set(x, y, 0);
                            return true;
                        });
    tilesChanged();
}

void PathInfo::talkUpBuildMini(const engine::Vec2& tile, const engine::Size& size) {
    int mx0 = 0;
    int my0 = 0;
    town::firstMiniTile(whole(tile.x), whole(tile.y), mx0, my0);
    const int runs = 3 * clippedCount(size.width, _mapHeight);
    const int steps = 3 * clippedCount(size.height, _mapHeight);
    town::footprintWalk(mx0, my0, runs, steps, [&](int mx, int my, int, int) {
        _miniGrid.set(mx, my, 0);
        return true;
    });
}

bool PathInfo::qualifies(int x, int y, bool openLand, bool withoutBuilding) const {
    const int gid = getGid(x, y);
    // Open land, gid 20, passes without a walk test when it is asked for; any other ground must be
    // walkable and have a gid of at least 100.
    const bool place = (openLand && gid == kOpenLandGid) || (isWalkPoint(x, y) && gid >= 100);
    return place && (!withoutBuilding || !isBuild(x, y));
}

engine::Vec2 PathInfo::randomPlace(bool openLand, bool withoutBuilding) const {
    engine::rand48::srand48(static_cast<long>(engine::clock::time()));
    const int w = _mapWidth;
    const int h = _mapHeight;
    if (w <= 0 || h <= 0) return {0.f, 0.f};
    for (int i = 0; i < kRandomDrawLimit; ++i) {
        // The min keeps the index on the map should the product reach w itself, as it does for a
        // draw of exactly 1.
        const int x = std::min(static_cast<int>(engine::random::random01() * w), w - 1);
        const int y = std::min(static_cast<int>(engine::random::random01() * h), h - 1);
        if (qualifies(x, y, openLand, withoutBuilding)) return tilePoint(x, y);
    }
    // When the draws find nothing, a scan by rows takes the first tile that qualifies. The search
    // therefore always ends and does not miss a rare tile.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (qualifies(x, y, openLand, withoutBuilding)) return tilePoint(x, y);
        }
    }
    // No tile qualifies: a tile to which the path search answers no path.
    return {0.f, 0.f};
}

engine::Vec2 PathInfo::getRoundPosition() const { return randomPlace(true, false); }

engine::Vec2 PathInfo::getIslandPosition() const { return randomPlace(false, false); }

engine::Vec2 PathInfo::getWaJiuePosition() const { return randomPlace(true, true); }

engine::Vec2 PathInfo::randomEntry(const std::vector<engine::Vec2>* list) const {
    // An unknown building or one without places still gets an answer, a random place on the map.
    if (!list || list->empty()) return getRoundPosition();
    if (list->size() == 1) return list->front();
    return (*list)[static_cast<size_t>(engine::rand48::lrand48()) % list->size()];
}

engine::Vec2 PathInfo::getHomeOutPosition(const engine::Vec2& tile) const {
    const int x = whole(tile.x);
    // Searches blocks of 3 × 3 that start two rows lower in number each time. From y = 9 the rows
    // are 7, 5, 3 and 1; from y = 1 there is none and the tile itself is returned.
    for (int row = whole(tile.y) - 2; row >= 0; row -= 2) {
        engine::Vec2 found;
        bool hit = false;
        town::footprintWalk(x, row, 3, 3, [&](int bx, int by, int, int) {
            if (isWalkable(tilePoint(bx, by)) && !isBuild(bx, by)) {
                found = tilePoint(bx, by);
                hit = true;
            }
            // Stops at the first hit, so later tiles of the block cannot overwrite it.
            return !hit;
        });
        if (hit) return found;
    }
    return tile;
}

// The pointer leads into the map's own list, which a later placement of the same house rewrites.
// Null means that no place was recorded.
const std::vector<engine::Vec2>* PathInfo::getPetHousePoints(int bdid) const {
    const auto it = _petHousePoints.find(std::to_string(bdid));
    return it == _petHousePoints.end() ? nullptr : &it->second;
}

const std::vector<engine::Vec2>* PathInfo::getPeopleHousePoints(int btid) const {
    const auto it = _peopleHousePoints.find(std::to_string(btid));
    return it == _peopleHousePoints.end() ? nullptr : &it->second;
}

const std::vector<engine::Vec2>* PathInfo::getSeedPoints(int bdid) const {
    const auto it = _seedPoints.find(std::to_string(bdid));
    return it == _seedPoints.end() ? nullptr : &it->second;
}

engine::Vec2 PathInfo::getHomePosition(int bdid) const { return randomEntry(getPetHousePoints(bdid)); }

engine::Vec2 PathInfo::getHumanHomePosition(int btid) const { return randomEntry(getPeopleHousePoints(btid)); }

engine::Vec2 PathInfo::getSeedPositionByBuildingId(int bdid) const { return randomEntry(getSeedPoints(bdid)); }

engine::Vec2 PathInfo::getVillaPosition() const { return randomEntry(&_villaPoints); }

engine::Vec2 PathInfo::getVillaPosition(int bdid) const {
    const auto it = _villaByBuilding.find(bdid);
    return randomEntry(it == _villaByBuilding.end() ? nullptr : &it->second);
}

engine::Vec2 PathInfo::getGardenInHomePosition(int bdid, const engine::Vec2& exclude) const {
    const auto it = _gardenByBuilding.find(bdid);
    if (it == _gardenByBuilding.end() || it->second.empty()) return getRoundPosition();
    const std::vector<engine::Vec2>& list = it->second;
    size_t i = list.size() >= 2 ? static_cast<size_t>(engine::rand48::lrand48()) % list.size() : 0;
    // A draw that hits the excluded place moves to the next entry, or to the previous one at the
    // end of the list. Of three entries, index 0 becomes 1 and index 2 becomes 1. A single entry
    // is returned even if it is the excluded one.
    if (list[i].x == exclude.x && list[i].y == exclude.y) {
        if (i + 1 < list.size()) {
            ++i;
        } else if (i > 0) {
            --i;
        }
    }
    return list[i];
}

// Works from the lattice text alone and changes no grid, so the building need not be placed.
engine::PointArray* PathInfo::getBuildExitPoints2(const engine::Vec2& tile, const std::string& text) const {
    const Lattice lattice(text, _mapHeight);
    const int n = lattice.tiles;
    engine::PointArray* out = engine::PointArray::create(std::max(n * n, 1));
    town::footprintWalk(whole(tile.x), whole(tile.y), n, n, [&](int x, int y, int run, int step) {
        // The first tile of every inner row is never a place to stand.
        if (step == 0 && run > 0 && run < n - 1) return true;
        int taken = 0;
        int marked = 0;
        lattice.countTile(run, step, taken, marked);
        // One value above 0 is enough here, whereas blocking a tile in placeBuildToMini takes all
        // nine.
        if (taken > 0) out->addControlPoint(tilePoint(x, y));
        return true;
    });
    return out;
}
