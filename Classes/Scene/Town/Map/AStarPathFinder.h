// AStarPathFinder: the two-level A* search (whole tiles, then the mini tiles of that path's corridor) on a worker thread.
#pragma once

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "Scene/Town/PathInfo.h"
#include "Scene/Town/Map/ShortestPathStep.h"
#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class MapManager;

/**
 * One search. Made, prepared and queued on the main thread (FindPathManager::addOperation),
 * run by `main` on a detached worker, polled with isFinished and ended by destroy (deleted once
 * the worker has let go of it) or by parking in SoldierFindPathManager.
 *
 * Expansion order: the open list is ordered by F, the newest node first among equal F (an
 * improved node counts as new); closed nodes are never reopened. Membership and order are kept
 * in a per-cell table and one stack per F value rather than by list scans, which gives the same
 * expansions; the tiles' walk tests come from the walk map, made once per change of it.
 */
class AStarPathFinder : public engine::Ref {
public:
    explicit AStarPathFinder(PathInfo* walkMap);
    ~AStarPathFinder() override;

    virtual bool getHasFailFind() const { return _hasFailFind.load(std::memory_order_relaxed); }
    virtual void setHasFailFind(bool on) { _hasFailFind.store(on, std::memory_order_relaxed); }
    virtual bool getInProgress() const { return _inProgress.load(std::memory_order_acquire); }
    virtual void setInProgress(bool on) { _inProgress.store(on, std::memory_order_release); }
    virtual bool getIsMiniPath() const { return _isMiniPath; }
    virtual void setIsMiniPath(bool on) { _isMiniPath = on; }
    virtual bool getNeedSectionPath() const { return _needSectionPath; }
    virtual void setNeedSectionPath(bool on) { _needSectionPath = on; }
    virtual engine::PointArray* getTestPoints() const { return _testPoints; }
    /** The route, owned by the finder; read it only after isFinished. May be null. */
    virtual engine::PointArray* getResultPoints() const { return _resultPoints; }

    /** Main thread, before queueing: an empty result list when there is none; the two tiles. */
    void prepareFindPath(const engine::Vec2& start, const engine::Vec2& end);
    /** Sets inProgress and runs `main` on a detached worker. */
    void start();
    /** Blocks until no worker of any finder runs, so the walk map's grids may be rebuilt under none. */
    static void waitForWorkers();
    /** The worker's body; its last access to the finder is markAsFinished. */
    void main();
    /** One search at the current level; a new list owned by the caller, or null. */
    engine::PointArray* find(const engine::Vec2& from, const engine::Vec2& to);
    /** The tile-level search alone: the tiles from `to` back to `from`, or null. */
    engine::PointArray* findTiles(const engine::Vec2& from, const engine::Vec2& to);

    void cancel() { _cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const { return _cancelled.load(std::memory_order_acquire); }
    bool isFinished() const { return _finished.load(std::memory_order_acquire); }
    /** The worker has made its last access: the finder may be deleted. */
    bool isDeletable() const { return _deletable.load(std::memory_order_acquire); }
    bool isStarted() const { return false; }
    void markAsFinished();
    /** Takes the finder off the queue and deletes it (releases the owner's reference) once the worker has let go. */
    void destroy();
    void waitDestroy(float dt);

    engine::PointArray* getFailPoints() const { return _failPoints; }
    engine::PointArray* getCorridorPoints() const { return _corridorPoints; }

    // Building blocks of the search, public for the code that inspects it.
    bool isWalkable(const engine::Vec2& p) const;
    bool isTwoTilePoint(const engine::Vec2& a, const engine::Vec2& b) const;
    static int getGValue(const ShortestPathStep* current, const ShortestPathStep* next);
    static int getHValue(const ShortestPathStep* current, const ShortestPathStep* goal, const ShortestPathStep* next);

private:
    /** What one search knows of a cell: unseen unless `mark` is the search's; closed once its G
     *  is the closed value. */
    struct Cell {
        unsigned mark = 0;
        int g = 0;
        int h = 0;
        int parent = -1;
        int16_t x = 0;
        int16_t y = 0;
    };
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<Cell> cells;
        /** The newest mark any cell holds; a search takes the next. */
        unsigned stamp = 0;
    };

    /** The open list as one stack per F, linked through one array of entries: the lowest F
     *  first, the newest on top of each stack. A bit per F tells the stacks that hold entries.
     *  Every stack empty between searches. */
    struct OpenList {
        struct Entry {
            int cell;
            int next;
        };
        std::vector<int> heads; // per F: its newest entry, -1 when none
        std::vector<uint64_t> filled;
        std::vector<Entry> entries;
        int minF = 0; // no stack below it holds entries
    };
    static OpenList& threadOpenList();
    /** Room for `entries` entries and the stacks up to `topF`. */
    [[gnu::noinline]] static void growOpen(OpenList& list, size_t entries, int topF);

    Level& level() { return _isMiniPath ? _miniLevel : _tileLevel; }
    /** Cell arrays of finders gone, kept for the next searches (a finder is deleted on the main
     *  thread, and handing a map-sized array back to the system there costs it a frame's share):
     *  an empty vector is not kept; a taker gets the smallest kept array of at least `needed`
     *  cells, or none, with the newest stamp its cells hold. */
    static void keepCells(std::vector<Cell>&& cells, unsigned stamp) { cellStock(std::move(cells), 0, stamp); }
    static std::vector<Cell> takeCells(size_t needed, unsigned& stamp) { return cellStock({}, needed, stamp); }
    /** Keeps `given` (with `stamp`) when `needed` is 0, else takes (and sets `stamp`). */
    static std::vector<Cell> cellStock(std::vector<Cell>&& given, size_t needed, unsigned& stamp);
    void clearOpen();
    engine::PointArray* createPath(const Level& lv, int reached) const;
    engine::PointArray* search(const engine::Vec2& from, const engine::Vec2& to, bool& found);
    /** The expansion loop: the goal cell when it is reached, else -1. */
    template <bool TileLevel>
    int expand(Level& lv, int fx, int fy, int gx, int gy);
    engine::PointArray* refine(engine::PointArray* tilePath);
    engine::PointArray* fallbackPath() const;
    void resetPath();
    void closeWalkMapMini();
    /** The mini grid, taken from the stock on first use. */
    int32_t* miniGrid();
    int miniCell(int mx, int my) const;
    void addResultPoints(engine::PointArray* list);
    void dealResultPoints();

    engine::PointArray* _failPoints;
    engine::PointArray* _corridorPoints;
    std::vector<engine::PointArray*> _sections;
    std::atomic<bool> _hasFailFind{false};
    std::atomic<bool> _inProgress{false};
    bool _isMiniPath = false;
    bool _needSectionPath = false;
    engine::PointArray* _testPoints;
    engine::PointArray* _resultPoints = nullptr;
    std::atomic<bool> _cancelled{false};
    std::atomic<bool> _finished{false};
    engine::Vec2 _start;
    engine::Vec2 _end;
    int _miniWidth;
    int _miniHeight;
    // The corridor's mini tiles; taken from a shared stock at the first refinement, every cell
    // closed but those listed in _miniWritten, and given back closed.
    std::unique_ptr<int32_t[]> _walkMapMini;
    std::vector<size_t> _miniWritten;
    PathInfo* _walkMap;
    MapManager* _mapManager;
    PathInfo::ChaptersPtr _chapters;
    bool _chaptersPinned = false;
    // The running search's open list (its thread's).
    OpenList* _open = nullptr;
    Level _tileLevel;
    Level _miniLevel;
    std::atomic<bool> _destroyRequested{false};
    std::atomic<bool> _deletable{false};
};
