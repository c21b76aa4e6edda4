// MapManager: the town map's state, the tile, mini-tile and layer-position conversions, and the island exit routes.
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class TMXTiledMap;
}
class ExitPointRef;
class ExitPointPath;

/**
 * The map state singleton. Main thread only, except the conversions (pure arithmetic on a copy
 * of the map's geometry) and getIslandPath, which the path-search worker calls.
 */
class MapManager : public engine::Ref {
public:
    static constexpr int kIslands = 9;

    static MapManager* getInstance();
    /** Deletes the state (tests), once every running search has ended. */
    static void destroyInstance();

    virtual int getMapSizeWidth() const { return _mapWidth; }
    virtual int getMapSizeHeight() const { return _mapHeight; }
    virtual float getMapContentWidth() const { return _contentWidth; }
    virtual void setMapContentWidth(float w) { _contentWidth = w; }
    virtual float getMapContentHeight() const { return _contentHeight; }
    virtual void setMapContentHeight(float h) { _contentHeight = h; }
    virtual bool getIsTestMode() const { return _testMode; }
    virtual void setIsTestMode(bool on) { _testMode = on; }
    /** The gid of every tile, x outer: index x * height + y. */
    virtual const std::vector<int>& getMap() const { return _gids; }
    virtual bool getIsCreate() const { return _created; }
    virtual void setIsCreate(bool on) { _created = on; }

    /**
     * Takes the map: the walk map's grids (PathInfo::initWithTMX), the gids of the layer
     * "layer" and the exit points. Without that layer only the walk map is set up.
     */
    void initWithTMX(engine::TMXTiledMap* map);
    /** Points both map fields at the town layer's display copy. */
    void changeTMX(engine::TMXTiledMap* map);
    engine::TMXTiledMap* getTileMap() const { return _tileMap; }

    /** (x·tw + (y odd ? tw/2 : 0), (H − y − 1)·th/2); (−1, −1) without the layer "layer". */
    engine::Vec2 getTilePosition(const engine::Vec2& tile) const;
    engine::Vec2 getTilePosition(int x, int y) const;
    /** (mx·tw/3 + (my odd ? tw/6 : 0), (3H − my − 1)·(th/3)/2); (−1, −1) without the layer. */
    engine::Vec2 getTileMiniPosition(const engine::Vec2& mini) const;
    /** The tile under a world-space point (main thread: reads the map node); (−1, −1) without the layer. */
    engine::Vec2 getTileByLayerPosition(const engine::Vec2& worldPoint) const;
    /** The same for a point already in the map node's own space; (−1, −1) without the layer. */
    engine::Vec2 getTileByMapPosition(const engine::Vec2& mapPoint) const;
    engine::Size getTileCellSize() const;

    static int islandNo(int gid) { return gid / 100; }
    static bool isExitPoint(int gid) { return gid % 100 == 41; }

    /** Renews the two diagnostic fail lists (every new finder does this). */
    void resetFailPoints();

    // Island exit points and routes.
    void putIsland(ExitPointRef* point);
    /** Once per process: creates the bridge paths and the paths within each island and queues their searches. */
    void computeExitPointForIsland();
    void computeExitPointsBridge(const std::vector<ExitPointRef*>& points);
    void computeExitPoints(const std::vector<ExitPointRef*>& points);
    bool hasContainExitPointPath(const ExitPointPath* path) const;
    /** The per-frame step: admits queued searches and collects finished exit paths; true when none is pending. */
    bool updateFindPathState();
    /**
     * The chain of completed exit paths from the start tile's island to the end tile's: the path
     * touching the end island first, then each one's parent back to one on the start island.
     * Empty on the same island or without a chain. Any thread; the shared paths are only read.
     */
    std::vector<const ExitPointPath*> getIslandPath(const engine::Vec2& start, const engine::Vec2& end) const;

    const std::vector<ExitPointRef*>& getAllExitPoints() const { return _allExitPoints; }
    const std::vector<ExitPointRef*>& getIslandExitPoints(int island) const;
    const std::vector<ExitPointPath*>& getPendingPaths() const { return _pendingPaths; }
    /** A copy taken under the path-search mutex. */
    std::vector<ExitPointPath*> getCompletedPaths() const;

    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

protected:
    MapManager();
    ~MapManager() override;

private:
    /** What the conversions need of the map, copied on the main thread. */
    struct Geometry {
        bool hasLayer = false;
        float tileWidth = 0.f;
        float tileHeight = 0.f;
        int mapHeight = 0;
    };
    Geometry geometry() const;
    void takeGeometry();
    void addPath(ExitPointRef* a, ExitPointRef* b, bool bridge);

    bool _exitPointsComputed = false;
    engine::PointArray* _failPoints = nullptr;
    engine::PointArray* _failMiniPoints = nullptr;
    engine::TMXTiledMap* _tileMap = nullptr;
    int _mapWidth = 0;
    int _mapHeight = 0;
    float _contentWidth = 0.f;
    float _contentHeight = 0.f;
    bool _testMode = false;
    std::vector<int> _gids;
    std::vector<ExitPointPath*> _completedPaths;
    std::vector<ExitPointPath*> _pendingPaths;
    std::vector<ExitPointRef*> _allExitPoints;
    std::array<std::vector<ExitPointRef*>, kIslands> _islandExitPoints;
    bool _created = false;
    engine::TMXTiledMap* _displayMap = nullptr;

    mutable std::mutex _geometryMutex;
    Geometry _geometry;
};
