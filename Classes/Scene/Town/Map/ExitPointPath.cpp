// ExitPointPath: a path between two exit points, its search and the marks of the island search.
#include "Scene/Town/Map/ExitPointPath.h"

#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/PathInfo.h"

namespace {
// Holds a route between two exit points and runs the search for it. startFindPath queues a finder,
// hasFindPath polls it and getResultPoints then lends its list; the path's own point lists change
// only through the setters. The island-search methods are const and write only to the caller's
// mark.
engine::PointArray* newPoints() {
    auto* p = new engine::PointArray();
    p->initWithCapacity(10);
    return p;
}
} // namespace

// Both lists start non-null and the setters ignore null, so getSteps can count without a test. The
// two exit points are kept without a retain.
ExitPointPath::ExitPointPath(ExitPointRef* start, ExitPointRef* end, bool bridge)
    : _isBridge(bridge), _pathPoints(newPoints()), _pathRevertPoints(newPoints()), _start(start), _end(end) {}

ExitPointPath::~ExitPointPath() {
    _pathPoints->release();
    _pathRevertPoints->release();
    if (_finder) _finder->destroy();
}

void ExitPointPath::setPathPoints(engine::PointArray* points) {
    if (!points) return;
    // Retained before the old list is released, so that setting the list already held does not
    // destroy it.
    points->retain();
    _pathPoints->release();
    _pathPoints = points;
}

void ExitPointPath::setPathRevertPoints(engine::PointArray* points) {
    if (!points) return;
    points->retain();
    _pathRevertPoints->release();
    _pathRevertPoints = points;
}

bool ExitPointPath::containIsland(int island) const {
    return _start->getIslandNO() == island || _end->getIslandNO() == island;
}

engine::Vec2 ExitPointPath::getExitByIsland(int island) const {
    return _start->getIslandNO() == island ? _start->tile() : _end->tile();
}

bool ExitPointPath::containExitPoint(const engine::Vec2& point) const {
    return _start->isEqualPoint(point) || _end->isEqualPoint(point);
}

bool ExitPointPath::isEqual(const ExitPointPath* other) const {
    if (!other) return false;
    return (_start->isEqual(other->_start) && _end->isEqual(other->_end)) ||
           (_start->isEqual(other->_end) && _end->isEqual(other->_start));
}

void ExitPointPath::startFindPath() {
    if (_finder) _finder->destroy();
    _finder = new AStarPathFinder(PathInfo::getInstance());
    // Prepared before queueing, because addOperation may start the worker at once.
    _finder->prepareFindPath(_start->tile(), _end->tile());
    FindPathManager::getInstance()->addOperation(_finder);
}

bool ExitPointPath::hasFindPath() const { return _finder && _finder->isFinished(); }

engine::PointArray* ExitPointPath::getResultPoints() const { return hasFindPath() ? _finder->getResultPoints() : nullptr; }

bool ExitPointPath::setEndFindPointForIsland(int island, const engine::Vec2& point, int previous,
                                             IslandMark& mark) const {
    const bool any = point.x == -1.f && point.y == -1.f;
    if (!any && !containExitPoint(point)) return false;
    // For a path from island 2 to island 5, a step from 2 coming from 1 with any point leaves
    // through _end; coming from 5 it is refused, so the search does not turn straight back.
    if (_start->getIslandNO() == island && _end->getIslandNO() != previous && !_end->isEqualPoint(point)) {
        mark.endFind = _end;
        return true;
    }
    if (_end->getIslandNO() == island && _start->getIslandNO() != previous && !_start->isEqualPoint(point)) {
        mark.endFind = _start;
        return true;
    }
    return false;
}

int ExitPointPath::getEndFindPathIsland(const IslandMark& mark) const {
    if (!mark.endFind) return -1;
    // Left through _end, the path from 2 to 5 gives 2, the island the step came from.
    return mark.endFind == _end ? _start->getIslandNO() : _end->getIslandNO();
}
