// ExitPointRef and ExitPointPath: the exit points of the islands and the pre-computed paths between them.
#pragma once

#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class AStarPathFinder;

/** One exit point: a tile whose gid ends in 41. */
class ExitPointRef : public engine::Ref {
public:
    ExitPointRef(int x, int y, int gid) : _x(x), _y(y), _gid(gid) {}

    virtual int getX() const { return _x; }
    virtual void setX(int x) { _x = x; }
    virtual int getY() const { return _y; }
    virtual void setY(int y) { _y = y; }
    virtual int getgid() const { return _gid; }
    virtual void setgid(int gid) { _gid = gid; }
    virtual int getIslandNO() const { return _islandNo; }
    virtual void setIslandNO(int n) { _islandNo = n; }

    bool isEqual(const ExitPointRef* other) const { return other && other->_x == _x && other->_y == _y; }
    bool isPositionEqual(int x, int y) const { return x == _x && y == _y; }
    bool isEqualPoint(const engine::Vec2& p) const {
        return p.x == static_cast<float>(_x) && p.y == static_cast<float>(_y);
    }
    int getSingleGid() const { return _islandNo; }
    engine::Vec2 tile() const { return {static_cast<float>(_x), static_cast<float>(_y)}; }

private:
    int _x;
    int _y;
    int _gid;
    int _islandNo = 0;
};

/**
 * A path between two exit points. Once completed (MapManager::updateFindPathState) its points
 * never change and any thread may read it. The marks of an island search live in the search
 * (IslandMark), not here, so that searches on several workers cannot disturb each other.
 */
class ExitPointPath : public engine::Ref {
public:
    /** What one island search notes about one path: where it leaves the path and the path before. */
    struct IslandMark {
        const ExitPointRef* endFind = nullptr;
        const ExitPointPath* parent = nullptr;
    };

    ExitPointPath(ExitPointRef* start, ExitPointRef* end, bool bridge);
    /** Releases the point lists and ends the finder (AStarPathFinder::destroy). */
    ~ExitPointPath() override;

    virtual bool getIsBridge() const { return _isBridge; }
    virtual void setIsBridge(bool on) { _isBridge = on; }
    virtual engine::PointArray* getPathPoints() const { return _pathPoints; }
    virtual void setPathPoints(engine::PointArray* points);
    virtual engine::PointArray* getPathRevertPoints() const { return _pathRevertPoints; }
    virtual void setPathRevertPoints(engine::PointArray* points);
    virtual ExitPointRef* getStartPoint() const { return _start; }
    virtual void setStartPoint(ExitPointRef* p) { _start = p; }
    virtual ExitPointRef* getEndPoint() const { return _end; }
    virtual void setEndPoint(ExitPointRef* p) { _end = p; }

    bool containIsland(int island) const;
    /** The tile of the start point when it lies on the island, else of the end point. */
    engine::Vec2 getExitByIsland(int island) const;
    bool containExitPoint(const engine::Vec2& point) const;
    /** Joins the same two points, in either direction. */
    bool isEqual(const ExitPointPath* other) const;
    engine::PointArray* getPathPointsByEndPath() const { return _pathPoints; }

    /** Ends an earlier finder and queues a plain (single-section) search from start to end. */
    void startFindPath();
    bool hasFindPath() const;
    /** The finder's result once it has finished; null before. */
    engine::PointArray* getResultPoints() const;
    AStarPathFinder* getFinder() const { return _finder; }
    int getSteps() const { return static_cast<int>(_pathPoints->count()); }

    /**
     * Whether this path takes part in the island search's next step from `island` through
     * `point` ((-1, -1): any) coming from `previous`; when it does, `mark.endFind` becomes the
     * end through which the search leaves it.
     */
    bool setEndFindPointForIsland(int island, const engine::Vec2& point, int previous, IslandMark& mark) const;
    /** -1 without an end find point; else the island of the other end. */
    int getEndFindPathIsland(const IslandMark& mark) const;

private:
    bool _isBridge;
    engine::PointArray* _pathPoints;
    engine::PointArray* _pathRevertPoints;
    ExitPointRef* _start;
    ExitPointRef* _end;
    AStarPathFinder* _finder = nullptr;
};
