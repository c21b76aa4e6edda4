// AStarPathFinder: the tile search, its refinement over the corridor's mini tiles, island sections and the finder's life cycle.
#include "Scene/Town/Map/AStarPathFinder.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "Scene/Town/FootprintWalk.h"
#include "Scene/Town/Map/ExitPointPath.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// The searches' worker threads: started as searches need them, up to a few, then kept
// waiting for the next search. A thread made per search costs the main thread its creation,
// and a new thread often starts on the main thread's processor, taking its time slices.
struct Workers {
    std::mutex mutex;
    std::condition_variable none;
    std::condition_variable work;
    std::deque<std::function<void()>> queue;
    int running = 0;  // searches queued or running
    int threads = 0;
    int idle = 0;
};
constexpr int kMaxWorkerThreads = 4;
Workers& workers() {
    static Workers* w = new Workers();  // never destroyed: its threads wait on it to the end
    return *w;
}
void workerEnded() {
    Workers& w = workers();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (--w.running == 0) w.none.notify_all();
}
// Counts a search out after its body has returned; it touches no finder, which may be gone by then.
struct WorkerEnd {
    ~WorkerEnd() { workerEnded(); }
};
void workerLoop() {
    Workers& w = workers();
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        w.work.wait(lock, [&w] { return !w.queue.empty(); });
        std::function<void()> job = std::move(w.queue.front());
        w.queue.pop_front();
        --w.idle;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        ++w.idle;
    }
}
/** Queues a search; false when no thread can run it. */
bool runOnWorker(std::function<void()> job) {
    Workers& w = workers();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.idle == 0 && w.threads < kMaxWorkerThreads) {
        try {
            std::thread(workerLoop).detach();
            ++w.threads;
            ++w.idle;
        } catch (const std::system_error& e) {
            engine::log("path search: no new worker thread (%s)", e.what());
            if (w.threads == 0) return false;
        }
    }
    ++w.running;
    w.queue.push_back(std::move(job));
    w.work.notify_one();
    return true;
}

constexpr int32_t kClosedCell = static_cast<int32_t>(0x9F9F9F9Fu);

// Mini grids of finders that have gone, every cell closed, for the next ones: a grid is as large
// as the map times nine, and a town starts searches every few frames.
class MiniGridStock {
public:
    std::unique_ptr<int32_t[]> take(size_t cells) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_cells == cells && !_free.empty()) {
                std::unique_ptr<int32_t[]> grid = std::move(_free.back());
                _free.pop_back();
                return grid;
            }
        }
        std::unique_ptr<int32_t[]> grid(new int32_t[cells]);
        std::fill_n(grid.get(), cells, kClosedCell);
        return grid;
    }
    void give(std::unique_ptr<int32_t[]> grid, size_t cells) {
        std::lock_guard<std::mutex> lock(_mutex);
        // Another map size: the grids of the old one are of no more use.
        if (_cells != cells) {
            _free.clear();
            _cells = cells;
        }
        if (_free.size() < kKept) _free.push_back(std::move(grid));
    }

private:
    static constexpr size_t kKept = 4;
    std::mutex _mutex;
    size_t _cells = 0;
    std::vector<std::unique_ptr<int32_t[]>> _free;
};

// Vectors of one element type kept for reuse, a few and a bounded size in all, each with a tag
// its giver set (the cell arrays' newest search stamp); the taker overwrites what it finds in them.
template <class T>
class VectorStock {
public:
    /** The smallest kept vector that holds `needed` elements without growing, or none: one
     *  that had to grow would hand its memory back and fault in fresh pages. */
    std::vector<T> take(size_t needed, unsigned& tag) {
        std::lock_guard<std::mutex> lock(_mutex);
        auto best = _free.end();
        for (auto it = _free.begin(); it != _free.end(); ++it) {
            if (it->v.capacity() >= needed && (best == _free.end() || it->v.capacity() < best->v.capacity())) best = it;
        }
        if (best == _free.end()) return {};
        std::vector<T> v = std::move(best->v);
        tag = best->tag;
        _free.erase(best);
        _bytes -= v.capacity() * sizeof(T);
        return v;
    }
    void give(std::vector<T>&& v, unsigned tag) {
        const size_t bytes = v.capacity() * sizeof(T);
        std::lock_guard<std::mutex> lock(_mutex);
        if (_free.size() >= kKept || _bytes + bytes > kMaxBytes) return;  // freed by the caller
        _bytes += bytes;
        _free.push_back({std::move(v), tag});
    }

private:
    struct Kept {
        std::vector<T> v;
        unsigned tag;
    };
    static constexpr size_t kKept = 4;
    static constexpr size_t kMaxBytes = size_t{32} << 20;
    std::mutex _mutex;
    size_t _bytes = 0;
    std::vector<Kept> _free;
};

// Never destroyed: a finder may still be deleted while the program exits.
MiniGridStock& miniGridStock() {
    static MiniGridStock* stock = new MiniGridStock();
    return *stock;
}
const char* const kWaitDestroyKey = "waitDestroy";

engine::PointArray* newPoints(ssize_t capacity) {
    auto* p = new engine::PointArray();
    p->initWithCapacity(capacity);
    return p;
}

void releaseAndNull(engine::PointArray*& p) {
    if (p) p->release();
    p = nullptr;
}

int whole(float v) {
    if (!(v > -2.0e9f && v < 2.0e9f)) return -1;
    return static_cast<int>(v);
}

bool samePoint(const engine::Vec2& a, const engine::Vec2& b) { return a.x == b.x && a.y == b.y; }

int stepCost(int fromY, int toY) {
    if (fromY == toY) return 20;
    if (std::abs(fromY - toY) == 2) return 10;
    return 12;
}

int heuristic(int x, int y, int goalX, int goalY) {
    const int sxNext = x * 20 + (y % 2 != 0 ? 10 : 0);
    const int sxGoal = goalX * 20 + (goalY % 2 != 0 ? 10 : 0);
    return std::abs(sxGoal - sxNext) + std::abs(goalY - y) * 5;
}

} // namespace

std::string ShortestPathStep::description() const {
    char line[160];
    std::snprintf(line, sizeof line, "pos = [%f, %f], g=%d, h=%d, f=%d", static_cast<double>(_position.x),
                  static_cast<double>(_position.y), _gScore, _hScore, fScore());
    return line;
}

AStarPathFinder::AStarPathFinder(PathInfo* walkMap)
    : _failPoints(newPoints(10)),
      _corridorPoints(newPoints(10)),
      _testPoints(newPoints(10)),
      _miniWidth(std::max(walkMap->getMapSizeWidth(), 0) * 3),
      _miniHeight(std::max(walkMap->getMapSizeHeight(), 0) * 3),
      _walkMap(walkMap),
      _mapManager(MapManager::getInstance()) {
    _mapManager->resetFailPoints();
}

std::vector<AStarPathFinder::Cell> AStarPathFinder::cellStock(std::vector<Cell>&& given, size_t needed,
                                                              unsigned& stamp) {
    static auto* stock = new VectorStock<Cell>();  // never destroyed, as the grid stock
    if (needed == 0) {
        if (given.capacity() != 0) stock->give(std::move(given), stamp);
        return {};
    }
    return stock->take(needed, stamp);
}

AStarPathFinder::~AStarPathFinder() {
    keepCells(std::move(_tileLevel.cells), _tileLevel.stamp);
    keepCells(std::move(_miniLevel.cells), _miniLevel.stamp);
    releaseAndNull(_resultPoints);
    releaseAndNull(_failPoints);
    releaseAndNull(_corridorPoints);
    releaseAndNull(_testPoints);
    for (engine::PointArray* s : _sections) s->release();
    if (_walkMapMini) {
        closeWalkMapMini();
        miniGridStock().give(std::move(_walkMapMini), static_cast<size_t>(_miniWidth) * static_cast<size_t>(_miniHeight));
    }
}

void AStarPathFinder::prepareFindPath(const engine::Vec2& start, const engine::Vec2& end) {
    if (!_resultPoints) _resultPoints = newPoints(10);
    _start = start;
    _end = end;
}

void AStarPathFinder::start() {
    setInProgress(true);
    if (!runOnWorker([this] {
            const WorkerEnd end;
            main();
        })) {
        engine::log("path search: no worker thread; the search ends without a path");
        if (_resultPoints) _resultPoints->removeAll();
        markAsFinished();
    }
}

void AStarPathFinder::waitForWorkers() {
    Workers& w = workers();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.none.wait(lock, [&w] { return w.running == 0; });
}

void AStarPathFinder::markAsFinished() {
    _inProgress.store(false, std::memory_order_release);
    _finished.store(true, std::memory_order_release);
    // Last: once this is seen the main thread may delete the finder.
    _deletable.store(true, std::memory_order_release);
}

void AStarPathFinder::main() {
    // One snapshot for the whole run, however the chapters change meanwhile.
    _chapters = _walkMap->getChapters();
    _chaptersPinned = true;
    _isMiniPath = false;
    if (_resultPoints) _resultPoints->removeAll();
    if (isCancelled()) {
        markAsFinished();
        return;
    }
    if (!isWalkable(_start) || !isWalkable(_end)) {
        if (!_resultPoints) _resultPoints = newPoints(10);
        markAsFinished();
        return;
    }
    if (!_needSectionPath) {
        releaseAndNull(_resultPoints);
        _resultPoints = find(_start, _end);
        markAsFinished();
        return;
    }
    const std::vector<const ExitPointPath*> chain = _mapManager->getIslandPath(_start, _end);
    if (chain.empty()) {
        _isMiniPath = false;
        releaseAndNull(_resultPoints);
        _resultPoints = find(_start, _end);
        markAsFinished();
        return;
    }
    if (!_resultPoints) _resultPoints = newPoints(10);
    const int sI = _walkMap->getIsland(whole(_start.x), whole(_start.y));
    const int eI = _walkMap->getIsland(whole(_end.x), whole(_end.y));
    for (const ExitPointPath* link : chain) {
        if (isCancelled()) {
            markAsFinished();
            return;
        }
        const bool onStart = link->containIsland(sI);
        const bool onEnd = link->containIsland(eI);
        engine::PointArray* own = link->getPathPointsByEndPath()->clone();
        _isMiniPath = false;
        if (onStart && onEnd) {
            addResultPoints(find(_start, link->getExitByIsland(sI)));
            addResultPoints(own);
            _isMiniPath = false;
            addResultPoints(find(link->getExitByIsland(eI), _end));
        } else if (onStart) {
            addResultPoints(find(_start, link->getExitByIsland(sI)));
            addResultPoints(own);
        } else if (onEnd) {
            addResultPoints(find(link->getExitByIsland(eI), _end));
            addResultPoints(own);
        } else {
            addResultPoints(own);
        }
    }
    dealResultPoints();
    markAsFinished();
}

void AStarPathFinder::destroy() {
    bool wasWaiting = false;
    {
        auto lock = town::lockPathSearch();
        wasWaiting = FindPathManager::getInstance()->removeLocked(this);
    }
    // A finder that never ran counts as finished with no result.
    if (wasWaiting) markAsFinished();
    _destroyRequested.store(true, std::memory_order_release);
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { waitDestroy(dt); }, this, 0.f,
                                                              false, kWaitDestroyKey);
}

void AStarPathFinder::waitDestroy(float /*dt*/) {
    if (!isDeletable()) return;
    engine::Director::getInstance()->getScheduler()->unschedule(kWaitDestroyKey, this);
    release();
}

bool AStarPathFinder::isWalkable(const engine::Vec2& p) const {
    if (!_isMiniPath) return _chapters ? _walkMap->isWalkable(p, *_chapters) : _walkMap->isWalkable(p);
    const int mx = whole(p.x);
    const int my = whole(p.y);
    return _walkMap->isValidPointForMini(mx, my) && miniCell(mx, my) == 0;
}

int AStarPathFinder::miniCell(int mx, int my) const {
    if (mx < 0 || my < 0 || mx >= _miniWidth || my >= _miniHeight || !_walkMapMini) return kClosedCell;
    return _walkMapMini[static_cast<size_t>(my) * static_cast<size_t>(_miniWidth) + static_cast<size_t>(mx)];
}

bool AStarPathFinder::isTwoTilePoint(const engine::Vec2& a, const engine::Vec2& b) const {
    const int ax = whole(a.x), ay = whole(a.y), bx = whole(b.x), by = whole(b.y);
    if (!_walkMap->isBuild(ax, ay) || !_walkMap->isBuild(bx, by)) return false;
    return (ax == bx && std::abs(ay - by) == 2) || (ay == by && std::abs(ax - bx) == 1);
}

int AStarPathFinder::getGValue(const ShortestPathStep* current, const ShortestPathStep* next) {
    return current->getGScore() + stepCost(whole(current->getPosition().y), whole(next->getPosition().y));
}

int AStarPathFinder::getHValue(const ShortestPathStep* current, const ShortestPathStep* goal,
                               const ShortestPathStep* next) {
    if (!current || !goal || !next) return 0;
    return heuristic(whole(next->getPosition().x), whole(next->getPosition().y), whole(goal->getPosition().x),
                     whole(goal->getPosition().y));
}

AStarPathFinder::OpenList& AStarPathFinder::threadOpenList() {
    // One per thread, kept from search to search: a finder's searches made their buckets anew
    // each time, and their allocations and fresh pages cost a search as much as its expansions.
    static thread_local OpenList list;
    return list;
}

int AStarPathFinder::popOpen(Level& lv) {
    OpenList& o = *_open;
    while (o.minF <= o.maxF) {
        std::vector<OpenEntry>& bucket = o.buckets[static_cast<size_t>(o.minF)];
        while (!bucket.empty()) {
            const OpenEntry e = bucket.back();
            bucket.pop_back();
            // Entries left behind by an improved node are skipped.
            const Cell& c = lv.cells[static_cast<size_t>(e.cell)];
            if (c.state == 1 && c.seq == e.seq) return e.cell;
        }
        ++o.minF;
    }
    return -1;
}

void AStarPathFinder::clearOpen() {
    OpenList& o = *_open;
    for (int f = o.minF; f <= o.maxF; ++f) o.buckets[static_cast<size_t>(f)].clear();
    o.minF = std::numeric_limits<int>::max();
    o.maxF = -1;
}

engine::PointArray* AStarPathFinder::createPath(const Level& lv, int reached) const {
    engine::PointArray* path = newPoints(100);
    for (int i = reached; i >= 0; i = lv.cells[static_cast<size_t>(i)].parent) {
        path->addControlPoint(engine::Vec2(static_cast<float>(i % lv.width), static_cast<float>(i / lv.width)));
    }
    return path;
}

engine::PointArray* AStarPathFinder::search(const engine::Vec2& from, const engine::Vec2& to, bool& found) {
    found = false;
    Level& lv = level();
    const int w = _isMiniPath ? _miniWidth : std::max(_walkMap->getMapSizeWidth(), 0);
    const int h = _isMiniPath ? _miniHeight : std::max(_walkMap->getMapSizeHeight(), 0);
    if (lv.width != w || lv.height != h) {
        lv.width = w;
        lv.height = h;
        const size_t needed = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (lv.cells.capacity() < needed) {
            unsigned keptStamp = 0;
            std::vector<Cell> kept = takeCells(needed, keptStamp);
            if (kept.capacity() != 0) {
                keepCells(std::move(lv.cells), lv.stamp);
                lv.cells = std::move(kept);
                lv.stamp = keptStamp;
            }
        }
        // No clearing: a cell reads as unseen unless it holds this search's stamp, and every
        // kept cell holds an older one (a new cell 0). Clearing a map-sized array per finder
        // cost a search many times its expansions.
        lv.cells.resize(needed);
    }
    const int gx = whole(to.x);
    const int gy = whole(to.y);
    const int fx = whole(from.x);
    const int fy = whole(from.y);
    if (fx < 0 || fy < 0 || fx >= w || fy >= h || gx < 0 || gy < 0 || gx >= w || gy >= h) return nullptr;
    if (!_isMiniPath && !_chaptersPinned) _chapters = _walkMap->getChapters();
    if (++lv.stamp == 0) {
        // The stamps went round: an old cell could hold the new one.
        std::fill(lv.cells.begin(), lv.cells.end(), Cell{});
        lv.stamp = 1;
    }
    _open = &threadOpenList();
    clearOpen();
    const int reached = _isMiniPath ? expand<false>(lv, fx, fy, gx, gy) : expand<true>(lv, fx, fy, gx, gy);
    clearOpen();
    if (reached < 0) return nullptr;
    found = true;
    return createPath(lv, reached);
}

template <bool TileLevel>
int AStarPathFinder::expand(Level& lv, int fx, int fy, int gx, int gy) {
    // Locals, so that the writes to the cells cannot make the compiler reload them.
    Cell* const cells = lv.cells.data();
    const int w = lv.width;
    const int h = lv.height;
    const unsigned stamp = lv.stamp;
    const PathInfo* const map = _walkMap;
    const PathInfo::Chapters* const chapters = _chapters.get();
    OpenList& open = *_open;
    unsigned seq = _openSeq;
    const auto bitsOf = [&](Cell& c, int x, int y) -> uint8_t {
        if (c.stamp != stamp) {
            c.stamp = stamp;
            c.g = 0;
            c.h = 0;
            c.parent = -1;
            c.x = static_cast<int16_t>(x);
            c.y = static_cast<int16_t>(y);
            c.state = 0;
            uint8_t bits = 0;
            if constexpr (TileLevel) {
                bits = map->tileBits(x, y, *chapters);
            } else {
                bits = map->isValidPointForMini(x, y) && miniCell(x, y) == 0 ? 1 : 0;
            }
            c.walk = static_cast<uint8_t>(0x80 | bits);
        }
        return static_cast<uint8_t>(c.walk & 0x7F);
    };
    // Opens a cell (again, when improved) at the top of its F's stack.
    const auto push = [&](Cell& c, int cell) {
        c.state = 1;
        c.seq = ++seq;
        const int f = std::max(c.g + c.h, 0);
        if (static_cast<size_t>(f) >= open.buckets.size()) open.buckets.resize(static_cast<size_t>(f) + 64);
        open.buckets[static_cast<size_t>(f)].push_back({c.seq, cell});
        open.minF = std::min(open.minF, f);
        open.maxF = std::max(open.maxF, f);
    };
    const int goal = gy * w + gx;
    const int first = fy * w + fx;
    bitsOf(cells[first], fx, fy);
    push(cells[first], first);
    int reached = -1;
    for (int current = popOpen(lv); current >= 0; current = popOpen(lv)) {
        Cell& cur = cells[current];
        cur.state = 2;
        if (current == goal) {
            reached = current;
            break;
        }
        const int x = cur.x;
        const int y = cur.y;
        const int curG = cur.g;
        const bool curBuild = TileLevel && (cur.walk & 2) != 0;
        // Away from the edges every candidate lies on the grid, and none needs its own check.
        const bool inside = x >= 1 && x + 1 < w && y >= 2 && y + 2 < h;
        // One candidate: its move, its step cost and whether it is a straight move, which is
        // closed between two building tiles.
        const auto candidate = [&](int dx, int dy, int offset, int cost, bool straight) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (!inside && (nx < 0 || ny < 0 || nx >= w || ny >= h)) return;
            const int index = current + offset;
            Cell& next = cells[index];
            const uint8_t bits = bitsOf(next, nx, ny);
            if ((bits & 1) == 0 || next.state == 2) return;
            if (curBuild && straight && (bits & 2) != 0) return;
            const int g = curG + cost;
            if (next.state == 0) {
                next.g = g;
                next.h = heuristic(nx, ny, gx, gy);
                next.parent = current;
                push(next, index);
            } else if (g < next.g) {
                next.g = g;
                next.parent = current;
                push(next, index);
            }
        };
        // In their order: along the row, along the column, then the diagonals, which lean
        // one way on even rows and the other on odd ones.
        candidate(-1, 0, -1, 20, true);
        candidate(1, 0, 1, 20, true);
        candidate(0, -2, -2 * w, 10, true);
        candidate(0, 2, 2 * w, 10, true);
        if ((y & 1) == 0) {
            candidate(-1, -1, -1 - w, 12, false);
            candidate(-1, 1, -1 + w, 12, false);
            candidate(0, -1, -w, 12, false);
            candidate(0, 1, w, 12, false);
        } else {
            candidate(0, -1, -w, 12, false);
            candidate(0, 1, w, 12, false);
            candidate(1, -1, 1 - w, 12, false);
            candidate(1, 1, 1 + w, 12, false);
        }
    }
    _openSeq = seq;
    return reached;
}

engine::PointArray* AStarPathFinder::find(const engine::Vec2& from, const engine::Vec2& to) {
    // A finder whose deletion is requested ends its searches at once; deletable stays the worker's last mark.
    if (_destroyRequested.load(std::memory_order_acquire)) return nullptr;
    if (samePoint(from, to) || !isWalkable(from) || !isWalkable(to)) return nullptr;
    bool found = false;
    engine::PointArray* path = search(from, to, found);
    if (!found) {
        if (!_isMiniPath) return nullptr;
        setHasFailFind(true);
        return fallbackPath();
    }
    if (_isMiniPath) {
        _failPoints->removeAll();
        _corridorPoints->removeAll();
        return path;
    }
    return refine(path);
}

engine::PointArray* AStarPathFinder::findTiles(const engine::Vec2& from, const engine::Vec2& to) {
    _isMiniPath = false;
    if (samePoint(from, to) || !isWalkable(from) || !isWalkable(to)) return nullptr;
    bool found = false;
    return search(from, to, found);
}

void AStarPathFinder::resetPath() {
    _isMiniPath = false;
    closeWalkMapMini();
}

void AStarPathFinder::closeWalkMapMini() {
    // Only the corridor's cells were ever opened.
    if (_walkMapMini) {
        for (const size_t i : _miniWritten) _walkMapMini[i] = kClosedCell;
    }
    _miniWritten.clear();
}

int32_t* AStarPathFinder::miniGrid() {
    if (!_walkMapMini) _walkMapMini = miniGridStock().take(static_cast<size_t>(_miniWidth) * static_cast<size_t>(_miniHeight));
    return _walkMapMini.get();
}

engine::PointArray* AStarPathFinder::refine(engine::PointArray* tilePath) {
    resetPath();
    _failPoints->removeAll();
    _corridorPoints->removeAll();
    engine::Vec2 miniGoal(-1.f, -1.f);
    engine::Vec2 miniStart(-1.f, -1.f);
    int32_t* const grid = miniGrid();
    const std::vector<engine::Vec2>& tiles = tilePath->points();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int tx = whole(tiles[i].x);
        const int ty = whole(tiles[i].y);
        _failPoints->addControlPoint(tiles[i]);
        int mx0 = 0;
        int my0 = 0;
        town::firstMiniTile(tx, ty, mx0, my0);
        bool firstOpen = true;
        town::footprintWalk(mx0, my0, 3, 3, [&](int mx, int my, int, int) {
            if (mx < 0 || my < 0 || mx >= _miniWidth || my >= _miniHeight) return true;
            const int v = _walkMap->getMiniTileValue(mx, my);
            const size_t at = static_cast<size_t>(my) * static_cast<size_t>(_miniWidth) + static_cast<size_t>(mx);
            grid[at] = v;
            _miniWritten.push_back(at);
            if (v != 0) return true;
            const engine::Vec2 m(static_cast<float>(mx), static_cast<float>(my));
            _corridorPoints->addControlPoint(m);
            if (firstOpen) {
                if (i == 0) miniGoal = m;
                if (i + 1 == tiles.size()) miniStart = m;
                firstOpen = false;
            }
            return true;
        });
    }
    _isMiniPath = true;
    tilePath->release();
    return find(miniGoal, miniStart);
}

engine::PointArray* AStarPathFinder::fallbackPath() const {
    engine::PointArray* path = newPoints(100);
    for (const engine::Vec2& t : _failPoints->points()) {
        int mx0 = 0;
        int my0 = 0;
        town::firstMiniTile(whole(t.x), whole(t.y), mx0, my0);
        town::footprintWalk(mx0, my0, 3, 3, [&](int mx, int my, int, int) {
            if (miniCell(mx, my) != 0) return true;
            path->addControlPoint(engine::Vec2(static_cast<float>(mx), static_cast<float>(my)));
            return false;
        });
    }
    return path;
}

void AStarPathFinder::addResultPoints(engine::PointArray* list) {
    _isMiniPath = false;
    closeWalkMapMini();
    if (list) _sections.push_back(list);
}

void AStarPathFinder::dealResultPoints() {
    const auto distance = [](const engine::Vec2& a, const engine::Vec2& b) {
        return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
    };
    for (;;) {
        std::erase_if(_sections, [](engine::PointArray* s) {
            if (s->count() >= 2) return false;
            s->release();
            return true;
        });
        if (_sections.empty()) return;
        const engine::Vec2 reference = _resultPoints->count() > 0
                                           ? _mapManager->getTileMiniPosition(_resultPoints->points().back())
                                           : _mapManager->getTilePosition(_start);
        size_t best = 0;
        bool forward = true;
        double bestNear = 2147483648.0;
        for (size_t i = 0; i < _sections.size(); ++i) {
            const std::vector<engine::Vec2>& pts = _sections[i]->points();
            const double dFirst = distance(_mapManager->getTileMiniPosition(pts.front()), reference);
            const double dLast = distance(_mapManager->getTileMiniPosition(pts.back()), reference);
            const double near = dLast < dFirst ? dLast : dFirst;
            if (near < bestNear) {
                bestNear = near;
                best = i;
                forward = dFirst <= dLast;
            }
        }
        const std::vector<engine::Vec2>& pts = _sections[best]->points();
        if (forward) {
            for (const engine::Vec2& p : pts) _resultPoints->addControlPoint(p);
        } else {
            for (auto it = pts.rbegin(); it != pts.rend(); ++it) _resultPoints->addControlPoint(*it);
        }
        _sections[best]->release();
        _sections.erase(_sections.begin() + static_cast<std::ptrdiff_t>(best));
    }
}
