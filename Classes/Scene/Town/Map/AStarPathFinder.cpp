// AStarPathFinder: the tile search, its refinement over the corridor's mini tiles, island sections and the finder's life cycle.
#include "Scene/Town/Map/AStarPathFinder.h"

#include <algorithm>
#include <bit>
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
#include <type_traits>
#include <utility>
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
// A closed search cell's G: below any G a move gives, and below any F with its heuristic added.
constexpr int kClosedG = std::numeric_limits<int>::min();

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

// A tile's eight candidate moves in the order the search tries them: along the row, along the
// column, then the diagonals, which lean one way on even rows and the other on odd ones.
struct Move {
    int dx;
    int dy;
    bool straight; // closed between two building tiles
};
constexpr Move kMoves[2][8] = {
    {{-1, 0, true}, {1, 0, true}, {0, -2, true}, {0, 2, true}, {-1, -1, false}, {-1, 1, false}, {0, -1, false}, {0, 1, false}},
    {{-1, 0, true}, {1, 0, true}, {0, -2, true}, {0, 2, true}, {0, -1, false}, {0, 1, false}, {1, -1, false}, {1, 1, false}},
};

// Per tile of a walk map's bits, the moves a tile search may take from it: bit k for the k-th
// move of its row's kind when the tile it leads to lies on the grid, is walkable and is not a
// straight move between two building tiles. Kept for the newest bits: they change only with
// the map, and a search meets each tile's eight tests many times.
struct TileMoves {
    PathInfo::WalkBits source;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> moves;
};
std::shared_ptr<const TileMoves> tileMoves(const PathInfo::WalkBits& bits, int w, int h) {
    static auto* mutex = new std::mutex();  // never destroyed: a worker may search while the program exits
    static auto* kept = new std::shared_ptr<const TileMoves>();
    std::lock_guard<std::mutex> lock(*mutex);
    if (*kept && (*kept)->source == bits && (*kept)->width == w && (*kept)->height == h) return *kept;
    auto made = std::make_shared<TileMoves>();
    made->source = bits;
    made->width = w;
    made->height = h;
    made->moves.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const uint8_t* const b = bits->data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int from = y * w + x;
            const bool build = (b[from] & 2) != 0;
            uint8_t m = 0;
            for (int k = 0; k < 8; ++k) {
                const Move& mv = kMoves[y & 1][k];
                const int nx = x + mv.dx;
                const int ny = y + mv.dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const uint8_t to = b[ny * w + nx];
                if ((to & 1) == 0 || (mv.straight && build && (to & 2) != 0)) continue;
                m = static_cast<uint8_t>(m | (1u << k));
            }
            made->moves[static_cast<size_t>(from)] = m;
        }
    }
    *kept = std::move(made);
    return *kept;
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

void AStarPathFinder::clearOpen() {
    OpenList& o = *_open;
    for (size_t word = 0; word < o.filled.size(); ++word) {
        for (uint64_t bits = o.filled[word]; bits != 0; bits &= bits - 1) {
            o.heads[word * 64 + static_cast<size_t>(std::countr_zero(bits))] = -1;
        }
        o.filled[word] = 0;
    }
    o.minF = 0;
}

engine::PointArray* AStarPathFinder::createPath(const Level& lv, int reached) const {
    ssize_t length = 0;
    for (int i = reached; i >= 0; i = lv.cells[static_cast<size_t>(i)].parent) ++length;
    engine::PointArray* path = newPoints(length);
    for (int i = reached; i >= 0; i = lv.cells[static_cast<size_t>(i)].parent) {
        const Cell& c = lv.cells[static_cast<size_t>(i)];
        path->addControlPoint(engine::Vec2(static_cast<float>(c.x), static_cast<float>(c.y)));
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
        // No clearing: a cell reads as unseen unless it holds this search's mark, and every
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
    if (lv.stamp == std::numeric_limits<unsigned>::max()) {
        // The marks went round: an old cell could hold the new one.
        std::fill(lv.cells.begin(), lv.cells.end(), Cell{});
        lv.stamp = 0;
    }
    ++lv.stamp;
    _open = &threadOpenList();
    clearOpen();
    const int reached = _isMiniPath ? expand<false>(lv, fx, fy, gx, gy) : expand<true>(lv, fx, fy, gx, gy);
    clearOpen();
    if (reached < 0) return nullptr;
    found = true;
    return createPath(lv, reached);
}

void AStarPathFinder::growOpen(OpenList& list, size_t entries, int topF) {
    if (entries > list.entries.size()) list.entries.resize(std::max(entries, list.entries.size() * 2));
    if (static_cast<size_t>(topF) >= list.heads.size()) {
        list.heads.resize(std::max(static_cast<size_t>(topF) + 64, list.heads.size() * 2), -1);
        list.filled.resize((list.heads.size() + 63) / 64, 0);
    }
}

template <bool TileLevel>
int AStarPathFinder::expand(Level& lv, int fx, int fy, int gx, int gy) {
    // Everything the loop uses is a local that no call sees, so that it can stay in registers
    // and the writes to the cells cannot make the compiler reload it.
    Cell* const cells = lv.cells.data();
    const int w = lv.width;
    const int h = lv.height;
    const unsigned seen = lv.stamp;
    OpenList& list = *_open;
    // Tile level: each tile's open moves. Mini level: the corridor's grid, open where 0, and
    // the walk map's mini grid bounds the cells.
    std::shared_ptr<const TileMoves> tileMoveSet;
    const uint8_t* moves = nullptr;
    const int32_t* mini = nullptr;
    int edgeW = w;
    int edgeH = h;
    if constexpr (TileLevel) {
        tileMoveSet = tileMoves(_walkMap->walkBits(w, h, _chapters), w, h);
        moves = tileMoveSet->moves.data();
    } else {
        // Without a corridor grid no cell is open: the edges then keep every candidate out.
        mini = _walkMapMini.get();
        edgeW = mini ? std::min(w, _walkMap->getMiniGridWidth()) : 0;
        edgeH = mini ? std::min(h, _walkMap->getMiniGridHeight()) : 0;
    }
    // The open list's arrays are grown before each expansion, so that a push needs no checks:
    // an expansion pushes at most 8 entries, none above its node's G plus a step plus the
    // largest heuristic the grid allows.
    const int hBound = 20 * w + 10 + 5 * h;
    OpenList::Entry* entries = list.entries.data();
    int* heads = list.heads.data();
    uint64_t* filled = list.filled.data();
    size_t entryRoom = list.entries.size();
    size_t fRoom = list.heads.size();
    size_t words = list.filled.size();
    size_t count = 0;
    int minF = 0;
    const auto reserve = [&](int topF) __attribute__((always_inline)) {
        if (count + 8 <= entryRoom && static_cast<size_t>(topF) < fRoom) [[likely]]
            return;
        growOpen(list, count + 8, topF);
        entries = list.entries.data();
        heads = list.heads.data();
        filled = list.filled.data();
        entryRoom = list.entries.size();
        fRoom = list.heads.size();
        words = list.filled.size();
    };
    // Opens a cell (again, when improved) at the top of its F's stack.
    const auto push = [&](int cell, int f) __attribute__((always_inline)) {
        entries[count] = {cell, heads[f]};
        heads[f] = static_cast<int>(count++);
        filled[f / 64] |= uint64_t{1} << (f % 64);
        minF = std::min(minF, f);
    };
    // The newest entry of the lowest F; an entry left behind by an improved node (its F is
    // no longer the node's) or by a closed one (whose G is kClosedG) is skipped.
    const auto pop = [&]() __attribute__((always_inline)) -> int {
        for (;;) {
            size_t word = static_cast<size_t>(minF) / 64;
            if (word >= words) return -1;
            uint64_t set = filled[word] & (~uint64_t{0} << (minF % 64));
            while (set == 0) {
                if (++word == words) {
                    minF = static_cast<int>(words * 64);
                    return -1;
                }
                set = filled[word];
            }
            const int f = static_cast<int>(word * 64) + std::countr_zero(set);
            minF = f;
            const OpenList::Entry e = entries[heads[f]];
            heads[f] = e.next;
            filled[word] &= ~(uint64_t{e.next < 0} << (f % 64));
            const Cell& c = cells[e.cell];
            if (c.g + c.h == f) return e.cell;
        }
    };
    const int goal = gy * w + gx;
    const int first = fy * w + fx;
    {
        Cell& c = cells[first];
        c.mark = seen;
        c.g = 0;
        c.h = 0;
        c.parent = -1;
        c.x = static_cast<int16_t>(fx);
        c.y = static_cast<int16_t>(fy);
        reserve(0);
        push(first, 0);
    }
    int reached = -1;
    for (int current = pop(); current >= 0; current = pop()) {
        Cell& cur = cells[current];
        const int curG = cur.g;
        cur.g = kClosedG;
        if (current == goal) {
            reached = current;
            break;
        }
        const int x = cur.x;
        const int y = cur.y;
        reserve(curG + 20 + hBound);
        // Opens the cell a move leads to, or improves it: one test, as a cell not seen in this
        // search reads as fresh whatever its G, and a closed one has a G no move improves.
        const auto visit = [&](int index, int dx, int dy, int cost) __attribute__((always_inline)) {
            Cell& next = cells[index];
            const bool fresh = next.mark != seen;
            const int g = curG + cost;
            const int known = next.g;
            const int bar = fresh ? std::numeric_limits<int>::max() : known;
            if (g < bar) {
                const int nx = x + dx;
                const int ny = y + dy;
                const int hn = fresh ? heuristic(nx, ny, gx, gy) : next.h;
                next.mark = seen;
                next.g = g;
                next.h = hn;
                next.parent = current;
                next.x = static_cast<int16_t>(nx);
                next.y = static_cast<int16_t>(ny);
                push(index, g + hn);
            }
        };
        if constexpr (TileLevel) {
            // No test whether a move is open: one that is not reads the current cell, which is
            // closed. The diagonals lean by the row's parity.
            const unsigned open8 = moves[current];
            const int lean = y & 1;
            const auto move = [&](int k, int dx, int dy, int cost) __attribute__((always_inline)) {
                const int on = -static_cast<int>((open8 >> k) & 1u);
                visit(current + ((dy * w + dx) & on), dx, dy, cost);
            };
            move(0, -1, 0, 20);
            move(1, 1, 0, 20);
            move(2, 0, -2, 10);
            move(3, 0, 2, 10);
            move(4, lean - 1, -1, 12);
            move(5, lean - 1, 1, 12);
            move(6, lean, -1, 12);
            move(7, lean, 1, 12);
        } else {
            // Away from the edges every candidate lies on the grid, and none needs its own check.
            const auto candidate = [&](auto nearEdge, int dx, int dy, int cost) __attribute__((always_inline)) {
                const int nx = x + dx;
                const int ny = y + dy;
                if constexpr (decltype(nearEdge)::value) {
                    if (nx < 0 || ny < 0 || nx >= edgeW || ny >= edgeH) return;
                }
                const int index = current + dy * w + dx;
                if (mini[index] != 0) return;
                visit(index, dx, dy, cost);
            };
            const auto candidates = [&](auto nearEdge, auto odd) __attribute__((always_inline)) {
                constexpr int parity = decltype(odd)::value ? 1 : 0;
                constexpr int costs[8] = {20, 20, 10, 10, 12, 12, 12, 12};
                [&]<int... k>(std::integer_sequence<int, k...>) __attribute__((always_inline)) {
                    (candidate(nearEdge, kMoves[parity][k].dx, kMoves[parity][k].dy, costs[k]), ...);
                }(std::make_integer_sequence<int, 8>{});
            };
            const bool nearEdge = !(x >= 1 && x + 1 < edgeW && y >= 2 && y + 2 < edgeH);
            if ((y & 1) == 0) {
                if (nearEdge) {
                    candidates(std::true_type{}, std::false_type{});
                } else {
                    candidates(std::false_type{}, std::false_type{});
                }
            } else {
                if (nearEdge) {
                    candidates(std::true_type{}, std::true_type{});
                } else {
                    candidates(std::false_type{}, std::true_type{});
                }
            }
        }
    }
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
