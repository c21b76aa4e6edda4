// MapManager: taking the town map, the position conversions, and the island exit paths with their chain search.
#include "Scene/Town/Map/MapManager.h"

#include <algorithm>
#include <cmath>

#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/Map/ExitPointPath.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/PathInfo.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Created on the first getInstance and given up in destroyInstance; a later getInstance then
// starts with an empty state.
MapManager* s_instance = nullptr;
// Measured in tile coordinates, not pixels, and inclusive: a distance of exactly 10 still counts.
constexpr double kBridgeReach = 10.0;

// Truncates toward zero, so 3.9 gives 3. The negated range test also catches NaN, which fails both
// comparisons; casting such a value to int would be undefined, so -1 is returned instead.
int whole(float v) {
    if (!(v > -2.0e9f && v < 2.0e9f)) return -1;
    return static_cast<int>(v);
}

// The caller holds the creation reference and has to release it.
engine::PointArray* newPoints() {
    auto* p = new engine::PointArray();
    p->initWithCapacity(10);
    return p;
}

// Retains the new map before releasing the old one, so passing the map already held cannot destroy
// it in between. A null map just empties the field, which is how the destructor uses it.
void retainInto(engine::TMXTiledMap*& field, engine::TMXTiledMap* map) {
    if (map) map->retain();
    if (field) field->release();
    field = map;
}

} // namespace

MapManager* MapManager::getInstance() {
    if (!s_instance) s_instance = new MapManager();
    return s_instance;
}

void MapManager::destroyInstance() {
    // A running search may still ask for island routes.
    AStarPathFinder::waitForWorkers();
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

MapManager::MapManager() : _failPoints(newPoints()), _failMiniPoints(newPoints()) {}

// Pending and completed paths are disjoint, because a path leaves one list before it enters the
// other, so each is released once. The per-island lists borrow their points from _allExitPoints
// and release nothing.
MapManager::~MapManager() {
    for (ExitPointPath* p : _pendingPaths) p->release();
    for (ExitPointPath* p : _completedPaths) p->release();
    for (ExitPointRef* p : _allExitPoints) p->release();
    _failPoints->release();
    _failMiniPoints->release();
    retainInto(_tileMap, nullptr);
    retainInto(_displayMap, nullptr);
}

void MapManager::initWithTMX(engine::TMXTiledMap* map) {
    _created = true;
    // A search left running by the previous town reads the grids that are replaced here.
    AStarPathFinder::waitForWorkers();
    PathInfo* walkMap = PathInfo::getInstance();
    walkMap->initWithTMX(map);
    retainInto(_tileMap, map);
    retainInto(_displayMap, map);
    engine::TMXLayer* layer = map ? map->getLayer("layer") : nullptr;
    // Runs before the layer check so that a map without the layer also replaces the old geometry,
    // and the conversions then answer (-1, -1).
    takeGeometry();
    if (!layer) return;
    _mapWidth = std::max(whole(map->getMapSize().width), 0);
    _mapHeight = std::max(whole(map->getMapSize().height), 0);
    _gids.assign(static_cast<size_t>(_mapWidth) * static_cast<size_t>(_mapHeight), 0);
    for (int x = 0; x < _mapWidth; ++x) {
        for (int y = 0; y < _mapHeight; ++y) {
            const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
            const int gid = static_cast<int>(layer->getTileGIDAt(tile));
            // Columns lie one after another: with a height of 50, tile (2, 3) is stored at 2 * 50
            // + 3 = 103.
            _gids[static_cast<size_t>(x) * static_cast<size_t>(_mapHeight) + static_cast<size_t>(y)] = gid;
            walkMap->putPoint(tile, gid);
            // The last two digits mark an exit point and the rest name its island: gid 341 is an
            // exit point of island 3.
            if (isExitPoint(gid)) {
                auto* point = new ExitPointRef(x, y, gid);
                _allExitPoints.push_back(point);
                putIsland(point);
            }
        }
    }
}

// Swaps the map node and its geometry but leaves the gids, the exit points and the walk map as
// initWithTMX built them.
void MapManager::changeTMX(engine::TMXTiledMap* map) {
    retainInto(_tileMap, map);
    retainInto(_displayMap, map);
    takeGeometry();
}

// Reads the map node first and locks just for the assignment, so a worker calling a conversion
// gets either the old geometry or the new one, not a mixture. Tile sizes are divided by the
// content scale factor, with 1 standing in when the factor is not positive.
void MapManager::takeGeometry() {
    Geometry g;
    if (_tileMap && _tileMap->getLayer("layer")) {
        const float scale = engine::Director::getInstance()->getContentScaleFactor();
        const float s = scale > 0.f ? scale : 1.f;
        g.hasLayer = true;
        g.tileWidth = _tileMap->getTileSize().width / s;
        g.tileHeight = _tileMap->getTileSize().height / s;
        g.mapHeight = std::max(whole(_tileMap->getMapSize().height), 0);
    }
    std::lock_guard<std::mutex> lock(_geometryMutex);
    _geometry = g;
}

MapManager::Geometry MapManager::geometry() const {
    std::lock_guard<std::mutex> lock(_geometryMutex);
    return _geometry;
}

engine::Vec2 MapManager::getTilePosition(const engine::Vec2& tile) const {
    return getTilePosition(whole(tile.x), whole(tile.y));
}

// Rows are half a tile height apart and odd rows are shifted right by half a tile. With 100 x 50
// tiles and a map height of 10, tile (2, 3) gives x = 200 + 50 = 250 and y = (10 - 3 - 1) * 25 =
// 150. Testing for != 0 also treats negative odd rows as odd.
engine::Vec2 MapManager::getTilePosition(int x, int y) const {
    const Geometry g = geometry();
    if (!g.hasLayer) return {-1.f, -1.f};
    const float px = static_cast<float>(x) * g.tileWidth + (y % 2 != 0 ? g.tileWidth / 2.f : 0.f);
    const float py = static_cast<float>(g.mapHeight - y - 1) * g.tileHeight / 2.f;
    return {px, py};
}

// The same staggered layout with every tile split into thirds both ways. With 90 x 60 tiles and a
// map height of 10, mini tile (7, 10) gives x = 7 * 30 = 210 and y = (30 - 10 - 1) * 20 / 2 = 190;
// an odd row would add 15 to x.
engine::Vec2 MapManager::getTileMiniPosition(const engine::Vec2& mini) const {
    const Geometry g = geometry();
    if (!g.hasLayer) return {-1.f, -1.f};
    const int mx = whole(mini.x);
    const int my = whole(mini.y);
    const float px = static_cast<float>(mx) * g.tileWidth / 3.f + (my % 2 != 0 ? g.tileWidth / 6.f : 0.f);
    const float py = static_cast<float>(3 * g.mapHeight - my - 1) * (g.tileHeight / 3.f) / 2.f;
    return {px, py};
}

engine::Vec2 MapManager::getTileByLayerPosition(const engine::Vec2& worldPoint) const {
    if (!_tileMap) return {-1.f, -1.f};
    return getTileByMapPosition(_tileMap->convertToNodeSpace(worldPoint));
}

// Inverts getTilePosition. The row has to be found first, since its parity decides the horizontal
// shift: with 100 x 50 tiles and height 10, point (250, 150) gives row 9 - 150 / 25 = 3, then
// column (250 - 50) / 100 = 2. The result is not clamped to the map.
engine::Vec2 MapManager::getTileByMapPosition(const engine::Vec2& p) const {
    const Geometry g = geometry();
    if (!g.hasLayer || !_tileMap || !(g.tileWidth > 0.f) || !(g.tileHeight > 0.f)) return {-1.f, -1.f};
    const double tyReal = (g.mapHeight - 1) - static_cast<double>(p.y) / (static_cast<double>(g.tileHeight) / 2.0);
    // Rejects NaN and values too large for int before the cast.
    if (!(std::abs(tyReal) < 2.0e9)) return {-1.f, -1.f};
    const int ty = static_cast<int>(tyReal);
    const double txReal = (static_cast<double>(p.x) - (ty % 2 != 0 ? g.tileWidth / 2.0 : 0.0)) / g.tileWidth;
    if (!(std::abs(txReal) < 2.0e9)) return {-1.f, -1.f};
    return {static_cast<float>(static_cast<int>(txReal)), static_cast<float>(ty)};
}

engine::Size MapManager::getTileCellSize() const {
    return _tileMap ? _tileMap->getTileSize() : engine::Size();
}

// Replaces the lists instead of emptying them, so anyone who retained an old list keeps its
// contents.
void MapManager::resetFailPoints() {
    _failPoints->release();
    _failMiniPoints->release();
    _failPoints = newPoints();
    _failMiniPoints = newPoints();
}

// Island 1 is stored at index 0. A point whose number is outside 1 to 9 still gets the number but
// joins no island list.
void MapManager::putIsland(ExitPointRef* point) {
    const int island = islandNo(point->getgid());
    point->setIslandNO(island);
    if (island >= 1 && island <= kIslands) _islandExitPoints[static_cast<size_t>(island - 1)].push_back(point);
}

const std::vector<ExitPointRef*>& MapManager::getIslandExitPoints(int island) const {
    // Static, so the returned reference stays valid for an island number out of range.
    static const std::vector<ExitPointRef*> none;
    if (island < 1 || island > kIslands) return none;
    return _islandExitPoints[static_cast<size_t>(island - 1)];
}

// The flag is set even if there are no exit points yet, so initWithTMX has to run first; a second
// call does nothing.
void MapManager::computeExitPointForIsland() {
    if (_exitPointsComputed) return;
    _exitPointsComputed = true;
    computeExitPointsBridge(_allExitPoints);
    for (const std::vector<ExitPointRef*>& island : _islandExitPoints) computeExitPoints(island);
}

void MapManager::addPath(ExitPointRef* a, ExitPointRef* b, bool bridge) {
    auto* path = new ExitPointPath(a, b, bridge);
    // Tested before the search starts, so a duplicate costs no search. The loops below offer a
    // pair from both ends, which makes this check matter.
    if (hasContainExitPointPath(path)) {
        path->release();
        return;
    }
    path->startFindPath();
    _pendingPaths.push_back(path);
}

void MapManager::computeExitPointsBridge(const std::vector<ExitPointRef*>& points) {
    if (points.size() < 2) return;
    for (ExitPointRef* a : points) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            ExitPointRef* b = *it;
            // Equal gids mean the same island, whose points computeExitPoints joins without a
            // distance limit.
            if (a->isEqual(b) || a->getgid() == b->getgid()) continue;
            const double dx = a->getX() - b->getX();
            const double dy = a->getY() - b->getY();
            // Points (12, 20) and (18, 28) differ by 6 and 8, a distance of 10, and are just close
            // enough for a bridge.
            if (std::sqrt(dx * dx + dy * dy) <= kBridgeReach) addPath(a, b, true);
        }
    }
}

void MapManager::computeExitPoints(const std::vector<ExitPointRef*>& points) {
    if (points.size() < 2) return;
    for (ExitPointRef* a : points) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            if (!a->isEqual(*it)) addPath(a, *it, false);
        }
    }
}

bool MapManager::hasContainExitPointPath(const ExitPointPath* path) const {
    return std::any_of(_pendingPaths.begin(), _pendingPaths.end(),
                       [path](const ExitPointPath* p) { return p->isEqual(path); });
}

// The manager is stepped first, so results it delivers in this call can be collected at once. A
// path without points is released and dropped, so routes are built from found paths alone.
bool MapManager::updateFindPathState() {
    FindPathManager::getInstance()->checkOperationExcute();
    for (size_t i = 0; i < _pendingPaths.size();) {
        ExitPointPath* path = _pendingPaths[i];
        if (!path->hasFindPath()) {
            ++i;
            continue;
        }
        engine::PointArray* result = path->getResultPoints();
        // The next path slides into slot i, so the index is not advanced after an erase.
        _pendingPaths.erase(_pendingPaths.begin() + static_cast<std::ptrdiff_t>(i));
        if (!result || result->count() == 0) {
            path->release();
            continue;
        }
        const std::vector<engine::Vec2>& pts = result->points();
        for (size_t k = 0; k < pts.size(); ++k) {
            // Both directions are stored: points A, B, C give C, B, A here and A, B, C in the
            // other list.
            path->getPathRevertPoints()->addControlPoint(pts[pts.size() - 1 - k]);
            path->getPathPoints()->addControlPoint(pts[k]);
        }
        // The points are filled in before the path is published under the lock, because a worker
        // may read it as soon as it is in the list.
        auto lock = town::lockPathSearch();
        _completedPaths.push_back(path);
    }
    return _pendingPaths.empty();
}

// Copies the pointers without retaining them. The paths stay alive until the destructor, which
// destroyInstance reaches after the workers have ended.
std::vector<ExitPointPath*> MapManager::getCompletedPaths() const {
    auto lock = town::lockPathSearch();
    return _completedPaths;
}

// Breadth-first search over paths instead of islands, so the chain uses the fewest paths. Say P0
// joins islands 1 and 2 and P1 joins 2 and 3: going from 1 to 3, P0 seeds the frontier, P1 is
// reached from P0's far point, parent[1] becomes 0 and the result is {P1, P0}.
std::vector<const ExitPointPath*> MapManager::getIslandPath(const engine::Vec2& start, const engine::Vec2& end) const {
    const PathInfo* walkMap = PathInfo::getInstance();
    const int sI = walkMap->getIsland(whole(start.x), whole(start.y));
    const int eI = walkMap->getIsland(whole(end.x), whole(end.y));
    if (sI == eI) return {};
    const std::vector<ExitPointPath*> paths = getCompletedPaths();
    const size_t n = paths.size();
    // The breadth-first marks of this search alone; the shared paths are only read.
    std::vector<ExitPointPath::IslandMark> marks(n);
    std::vector<int> parent(n, -1);
    std::vector<bool> visited(n, false);
    std::vector<bool> inNext(n, false);
    std::vector<size_t> frontier;
    std::vector<size_t> next;
    long found = -1;

    for (size_t i = 0; i < n; ++i) {
        // The point (-1, -1) and island -1 stand for having no previous path.
        if (!paths[i]->setEndFindPointForIsland(sI, engine::Vec2(-1.f, -1.f), -1, marks[i])) continue;
        frontier.push_back(i);
        visited[i] = true;
        if (paths[i]->containIsland(eI)) {
            found = static_cast<long>(i);
            break;
        }
    }
    while (!frontier.empty() && found < 0) {
        next.clear();
        std::fill(inNext.begin(), inNext.end(), false);
        for (const size_t p : frontier) {
            const ExitPointRef* leave = marks[p].endFind;
            const int island = leave->getIslandNO();
            const int previous = paths[p]->getEndFindPathIsland(marks[p]);
            const engine::Vec2 point = leave->tile();
            for (size_t q = 0; q < n; ++q) {
                if (q == p || marks[q].endFind || paths[q]->isEqual(paths[p]) || inNext[q] || visited[q]) continue;
                if (!paths[q]->setEndFindPointForIsland(island, point, previous, marks[q])) continue;
                parent[q] = static_cast<int>(p);
                next.push_back(q);
                inNext[q] = true;
                visited[q] = true;
                if (paths[q]->containIsland(eI)) {
                    // The break leaves the inner loop alone. Another frontier path of this round
                    // may still set found to a different path, but at the same depth, so the chain
                    // length does not change.
                    found = static_cast<long>(q);
                    break;
                }
            }
        }
        frontier.swap(next);
    }

    std::vector<const ExitPointPath*> chain;
    // Seeds have parent -1, which ends the walk; the size test bounds it as well. With found still
    // -1 the chain stays empty.
    for (long i = found; i >= 0 && chain.size() <= n; i = parent[static_cast<size_t>(i)]) {
        chain.push_back(paths[static_cast<size_t>(i)]);
    }
    return chain;
}
