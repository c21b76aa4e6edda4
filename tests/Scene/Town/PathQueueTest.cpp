// Tests of the search queue, parking and island routes with real worker threads (run under the thread sanitizer too).
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Scene/Town/Map/AStarPathFinder.h"
#include "TownMapEnv.h"

namespace town_test {
namespace {

// Runs path searches on real worker threads and checks the queue that admits them, the deletion of
// finders and the routes joined over islands. A finder goes from addOperation() to a worker and is
// then marked finished; a later checkOperationExcute() frees its slot for the next one. After
// destroy() the deletion follows in a later frame, and ProbeFinder counts it. MutexHolder takes
// the shared path-search mutex to pin down moments that would otherwise depend on timing. Routes
// over several islands need computeRoutes() first, since they are joined from its exit-path
// searches.
class PathQueueTest : public TownMapEnv {
protected:
    /** The whole 52 × 132 town open, with the corner (51, 131) walled in: a search to it explores everything. */
    void loadWideMap() {
        // The corner tile itself stays open, so the search is not refused at once. Its neighbours
        // inside the map, (50, 131), (51, 129) and (51, 130), are all walls, which is why it runs
        // until nothing is left to explore.
        loadMap(52, 132, 20, {{51, 129, 0}, {50, 130, 0}, {51, 130, 0}, {51, 127, 0}, {50, 131, 0}});
    }

    /** Three islands in a band of six rows: exits 141 (4, 2), 241 (7, 2) and (16, 2), 341 (19, 2), bridges between. */
    void loadThreeIslands() {
        std::vector<GidMark> marks;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 24; ++x) {
                // Columns 0 to 4 are the first island, 7 to 16 the second and 19 to 23 the third;
                // the gid 18 in 5, 6, 17 and 18 is the land the bridges cross.
                const uint32_t gid = x < 5 ? 101 : x < 7 ? 18 : x < 17 ? 201 : x < 19 ? 18 : 301;
                marks.push_back({x, y, gid});
            }
        }
        // The exits mark cells the loop has already filled, so they have to come after it to
        // replace the island's plain gid.
        marks.push_back({4, 2, 141});
        marks.push_back({7, 2, 241});
        marks.push_back({16, 2, 241});
        marks.push_back({19, 2, 341});
        loadMap(24, 6, 0, marks);
        walkMap()->setCpidVec({101, 201, 301});
    }

    /** Queues the exit-path searches and runs frames until every one has been collected. */
    bool computeRoutes() {
        MapManager::getInstance()->computeExitPointForIsland();
        // False when the wait runs out, so callers assert the result before they use any route.
        return runUntil([] { return MapManager::getInstance()->updateFindPathState(); });
    }
};

/** A finder that counts its deletion. */
class ProbeFinder : public AStarPathFinder {
public:
    ProbeFinder(std::atomic<int>& deleted, const engine::Vec2& start, const engine::Vec2& end)
        : AStarPathFinder(PathInfo::getInstance()), _deleted(deleted) {
        // Sets both ends at once, so a new finder can go straight to the queue or to start().
        prepareFindPath(start, end);
    }
    ~ProbeFinder() override { ++_deleted; }

private:
    // A reference to the test's own counter: a finder must be deleted before that counter goes out
    // of scope, so the tests wait for the count before they end.
    std::atomic<int>& _deleted;
};

/** Holds the path-search mutex on a thread of its own until release() (or the end of the scope). */
class MutexHolder {
public:
    MutexHolder() {
        std::promise<void> held;
        std::future<void> ready = held.get_future();
        // The lock needs another thread because the tests call the queue from their own, and a
        // thread must not try a std::mutex it already owns.
        _thread = std::thread([this, &held] {
            std::unique_lock<std::mutex> lock(town::pathSearchMutex());
            held.set_value();
            _release.get_future().wait();
        });
        // The constructor returns only once the mutex is taken, so the next line of a test can
        // rely on it.
        ready.wait();
    }
    void release() {
        // Makes a second call harmless: after an explicit release() the destructor finds nothing
        // to join, and the promise is not set twice.
        if (!_thread.joinable()) return;
        _release.set_value();
        // The thread's lock ends with its function, so after the join the mutex is free again.
        _thread.join();
    }
    ~MutexHolder() { release(); }

private:
    std::promise<void> _release;
    std::thread _thread;
};

TEST_F(PathQueueTest, OneSearchRunsAtATime) {
    loadMap(8, 8, 20);
    std::atomic<int> deleted{0};
    auto* first = new ProbeFinder(deleted, tile(1, 1), tile(6, 6));
    auto* second = new ProbeFinder(deleted, tile(6, 6), tile(1, 1));
    FindPathManager* queue = FindPathManager::getInstance();
    queue->addOperation(first);
    queue->addOperation(second);
    EXPECT_EQ(queue->getRunningSize(), 1u);
    EXPECT_EQ(queue->getWaitingSize(), 1u);
    EXPECT_FALSE(second->getInProgress());

    ASSERT_TRUE(waitFor([&] { return first->isFinished(); }));
    // The first search is over and its slot could be given away, so the mutex is all that keeps
    // the second waiting. The check below runs on the test's thread and must return without
    // waiting for the mutex, since release() comes after it.
    MutexHolder holder;
    queue->checkOperationExcute();
    holder.release();
    EXPECT_EQ(queue->getWaitingSize(), 1u) << "nothing is admitted while another thread holds the mutex";
    EXPECT_FALSE(second->getInProgress());
    queue->checkOperationExcute();
    EXPECT_EQ(queue->getWaitingSize(), 0u);
    ASSERT_TRUE(waitFor([&] { return second->isFinished(); }));
    ASSERT_NE(first->getResultPoints(), nullptr);
    ASSERT_NE(second->getResultPoints(), nullptr);
    EXPECT_GT(first->getResultPoints()->count(), 1);
    EXPECT_EQ(first->getResultPoints()->points().front(), second->getResultPoints()->points().back())
        << "the two searches run in opposite directions between the same mini tiles";

    first->destroy();
    second->destroy();
    frames().step();
    EXPECT_EQ(deleted.load(), 2);
}

TEST_F(PathQueueTest, AFinderCancelledWhileWaitingNeverRunsAndGoesInTheNextFrame) {
    loadWideMap();
    std::atomic<int> deleted{0};
    auto* running = new ProbeFinder(deleted, tile(0, 0), tile(51, 131));
    auto* waiting = new ProbeFinder(deleted, tile(2, 2), tile(5, 5));
    FindPathManager* queue = FindPathManager::getInstance();
    queue->addOperation(running);
    queue->addOperation(waiting);
    queue->cancelOperaion(waiting);
    EXPECT_EQ(queue->getWaitingSize(), 0u);
    EXPECT_TRUE(waiting->isFinished()) << "counts as finished with no result";
    EXPECT_FALSE(waiting->getInProgress());
    // A cancelled finder has an empty list, while a search that ran and found no way, as below,
    // has none at all.
    EXPECT_EQ(waiting->getResultPoints()->count(), 0);
    waiting->destroy();
    frames().step();
    EXPECT_EQ(deleted.load(), 1);
    ASSERT_TRUE(waitFor([&] { return running->isFinished(); }));
    EXPECT_EQ(running->getResultPoints(), nullptr) << "the walled-in corner cannot be reached";
    running->destroy();
    frames().step();
    EXPECT_EQ(deleted.load(), 2);
}

TEST_F(PathQueueTest, FindersDestroyedDuringLongSearchesAreDeletedAfterTheirWorkers) {
    loadWideMap();
    std::atomic<int> deleted{0};
    for (int i = 0; i < 4; ++i) {
        auto* finder = new ProbeFinder(deleted, tile(i, 0), tile(51, 131));
        FindPathManager::getInstance()->checkOperationExcute(); // the frame step frees the slot
        FindPathManager::getInstance()->addOperation(finder);
        // A quick worker may be done before this line, so both states will do; what is ruled out
        // is a finder still waiting for the slot.
        ASSERT_TRUE(finder->getInProgress() || finder->isFinished());
        // The owner lets go while the worker may still be searching. The finder must outlive that
        // worker, and each round must add exactly one deletion.
        finder->destroy();
        EXPECT_TRUE(runUntil([&] { return deleted.load() == i + 1; }));
    }
}

TEST_F(PathQueueTest, RebuildingTheWalkMapWaitsForASearchStillRunning) {
    loadWideMap();
    std::atomic<int> deleted{0};
    auto* finder = new ProbeFinder(deleted, tile(0, 0), tile(51, 131));
    FindPathManager::getInstance()->addOperation(finder);
    ASSERT_TRUE(finder->getInProgress() || finder->isFinished());
    loadWideMap();  // as the next town does: its grids must never be replaced under a reading worker
    // Checked without any wait, because loadWideMap() must not return while the old search is
    // running.
    EXPECT_TRUE(finder->isFinished());
    finder->destroy();
    EXPECT_TRUE(runUntil([&] { return deleted.load() == 1; }));
}

TEST_F(PathQueueTest, ParkedFindersAreReleasedInTheFrameAfterTheyFinish) {
    // Start and end on different islands: the worker's route search waits for the mutex held here.
    loadMap(8, 8, 101, {{5, 5, 201}});
    walkMap()->setCpidVec({101, 201});
    std::atomic<int> deleted{0};
    auto* finder = new ProbeFinder(deleted, tile(1, 1), tile(5, 5));
    // Makes the worker look for an island route first, and that step is the one needing the mutex.
    finder->setNeedSectionPath(true);
    SoldierFindPathManager* parking = SoldierFindPathManager::getInstance();
    {
        MutexHolder holder;
        finder->start();
        parking->addPath(finder); // the owner lets go
        parking->update(0.f);
        frames().step();
        EXPECT_EQ(parking->size(), 1u) << "still running";
        EXPECT_EQ(deleted.load(), 0);
    }
    // The size and the count are tested first, so the finder is not touched if it has been
    // deleted. isDeletable() is the worker's last mark and comes after the finished one.
    ASSERT_TRUE(waitFor([&] { return parking->size() == 1 && deleted.load() == 0 && finder->isDeletable(); }));
    EXPECT_GT(finder->getResultPoints()->count(), 1) << "no chain: one plain search";
    parking->update(0.f);
    frames().step();
    EXPECT_EQ(parking->size(), 0u);
    EXPECT_EQ(deleted.load(), 1);
}

TEST_F(PathQueueTest, ResetDataFinishesDroppedWaitingFinders) {
    loadMap(8, 8, 20);
    std::atomic<int> deleted{0};
    auto* first = new ProbeFinder(deleted, tile(1, 1), tile(1, 1));
    auto* second = new ProbeFinder(deleted, tile(1, 1), tile(6, 6));
    FindPathManager::getInstance()->addOperation(first);
    FindPathManager::getInstance()->addOperation(second);
    FindPathManager::getInstance()->resetData();
    // No worker will ever take up a finder dropped from the queue, so resetData() itself has to
    // mark it finished.
    EXPECT_TRUE(second->isFinished());
    ASSERT_TRUE(waitFor([&] { return first->isDeletable(); }));
    first->destroy();
    second->destroy();
    frames().run(2);
    EXPECT_EQ(deleted.load(), 2);
}

TEST_F(PathQueueTest, BridgePathsJoinNearExitPointsOfDifferentGids) {
    struct Case {
        std::vector<GidMark> exits;
        size_t paths;
        bool bridge;
        const char* why;
    };
    // The reach of 10 tiles is inclusive and measured in a straight line: 6 and 8 give exactly 10,
    // while 10 and 1 give the root of 101, about 10.05.
    const Case cases[] = {
        {{{0, 0, 141}, {10, 0, 241}}, 1, true, "10.0 tiles apart"},
        {{{0, 0, 141}, {6, 8, 241}}, 1, true, "10.0 tiles apart, diagonally"},
        {{{0, 0, 141}, {10, 1, 241}}, 0, false, "10.05 tiles apart"},
        {{{0, 0, 141}, {3, 0, 141}}, 1, false, "the same gid: a path within the island, never a bridge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        // The old searches and deferred deletions have to be over before the next case loads its
        // map.
        ASSERT_TRUE(runUntil([] { return scheduler()->timerCount() == 0; }));
        loadMap(12, 12, 20, c.exits);
        MapManager::getInstance()->computeExitPointForIsland();
        // The second call must add nothing: each pair of exit points still has one pending path.
        MapManager::getInstance()->computeExitPointForIsland();
        const std::vector<ExitPointPath*>& pending = MapManager::getInstance()->getPendingPaths();
        ASSERT_EQ(pending.size(), c.paths);
        if (c.paths) {
            EXPECT_EQ(pending[0]->getIsBridge(), c.bridge);
        }
    }
}

TEST_F(PathQueueTest, ExitPathSearchesThatFindNothingAreDeleted) {
    struct Case {
        std::vector<int> chapters;
        // The gid of every tile apart from the two exits.
        uint32_t between;
        const char* why;
    };
    const Case cases[] = {
        {{101}, 0, "walled apart: no path"},
        {{}, 101, "exit points that are not walkable: an empty result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        ASSERT_TRUE(runUntil([] { return scheduler()->timerCount() == 0; }));
        loadMap(3, 8, c.between, {{1, 1, 141}, {1, 5, 141}});
        // With no chapter open the exits cannot be walked on, although their path is still queued.
        walkMap()->setCpidVec(c.chapters);
        MapManager* map = MapManager::getInstance();
        map->computeExitPointForIsland();
        ASSERT_EQ(map->getPendingPaths().size(), 1u);
        EXPECT_TRUE(runUntil([&] { return map->updateFindPathState(); }));
        EXPECT_TRUE(map->getPendingPaths().empty());
        EXPECT_TRUE(map->getCompletedPaths().empty());
    }
}

TEST_F(PathQueueTest, ARouteOverThreeIslandsIsJoinedFromItsSections) {
    loadThreeIslands();
    ASSERT_TRUE(computeRoutes());
    MapManager* map = MapManager::getInstance();
    // Two bridges of 3 tiles, from (4, 2) to (7, 2) and from (16, 2) to (19, 2), and the path
    // inside the middle island. Any other pair is at least 12 tiles apart and gets no bridge.
    ASSERT_EQ(map->getCompletedPaths().size(), 3u);

    const std::vector<const ExitPointPath*> chain = map->getIslandPath(tile(1, 1), tile(22, 4));
    ASSERT_EQ(chain.size(), 3u);
    // The chain starts at the goal: first the bridge between islands 3 and 2, then the path within
    // 2, last the one that reaches the start's island 1.
    EXPECT_TRUE(chain[0]->containIsland(3) && chain[0]->containIsland(2));
    EXPECT_TRUE(chain[1]->containIsland(2) && !chain[1]->containIsland(1) && !chain[1]->containIsland(3));
    EXPECT_TRUE(chain[2]->containIsland(1));
    EXPECT_TRUE(map->getIslandPath(tile(1, 1), tile(2, 4)).empty()) << "one island: no chain";

    std::atomic<int> deleted{0};
    auto* finder = new ProbeFinder(deleted, tile(1, 1), tile(22, 4));
    finder->setNeedSectionPath(true);
    FindPathManager::getInstance()->addOperation(finder);
    // The last exit-path search may still hold the slot: the frame step admits the route's search.
    ASSERT_TRUE(runUntil([&] {
        MapManager::getInstance()->updateFindPathState();
        return finder->isFinished();
    }));
    const std::vector<engine::Vec2> route = finder->getResultPoints()->points();
    ASSERT_GT(route.size(), 20u);
    // The finished route runs from start to goal, against the order of the chain. Mini tiles lie
    // at (3x, 3y), with 1 added to x in odd rows: (1, 1) gives (4, 3) and (22, 4) gives (66, 12).
    EXPECT_EQ(route.front(), tile(4, 3)) << "the start tile's first free mini tile";
    EXPECT_EQ(route.back(), tile(66, 12)) << "the end tile's first free mini tile";
    // The sections meet at the exit points' mini tiles, so each step moves to a neighbour or stays.
    for (size_t i = 1; i < route.size(); ++i) {
        const engine::Vec2 a = route[i - 1], b = route[i];
        if (a == b) continue;
        // Odd rows are shifted by half a tile, so a step of one row changes x by -1 or 0 from an
        // even row and by 0 or 1 from an odd one: from (4, 3) up or down to x 4 or 5.
        const int y = static_cast<int>(a.y), s = y % 2 ? 1 : 0, dx = static_cast<int>(b.x - a.x), dy = static_cast<int>(b.y - a.y);
        const bool near = (dy == 0 && std::abs(dx) == 1) || (dx == 0 && std::abs(dy) == 2) ||
                          (std::abs(dy) == 1 && (dx == s - 1 || dx == s));
        EXPECT_TRUE(near) << i << ": " << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    }
    finder->destroy();
    // The worker may still be leaving the finder it marked finished: the deletion follows it.
    EXPECT_TRUE(runUntil([&] { return deleted.load() == 1; }));
}

TEST_F(PathQueueTest, OfTwoFrontierPathsReachingTheEndIslandTheLaterWins) {
    // Two rows far apart, walled from each other: 141 - 241 - 341 in both, each pair within bridge reach.
    std::vector<GidMark> marks;
    // Exits in a row stand 6 tiles apart, within reach, but the outer two are 12 apart. That makes
    // two bridges a row, four in all; the rows are 30 apart, too far for a bridge between them.
    for (const int y : {0, 30}) {
        for (int x = 0; x < 13; ++x) marks.push_back({x, y, 18});
        marks.push_back({0, y, 141});
        marks.push_back({6, y, 241});
        marks.push_back({12, y, 341});
    }
    loadMap(13, 32, 0, marks);
    walkMap()->setCpidVec({101, 201, 301});
    ASSERT_TRUE(computeRoutes());
    MapManager* map = MapManager::getInstance();
    ASSERT_EQ(map->getCompletedPaths().size(), 4u) << "the paths within an island find no way and are gone";
    const std::vector<const ExitPointPath*> chain = map->getIslandPath(tile(0, 0), tile(12, 0));
    ASSERT_EQ(chain.size(), 2u);
    // Both ends of the route lie in row 0, yet the chain uses row 30: the order of expansion
    // decides, not the distance.
    EXPECT_EQ(chain[0]->getEndPoint()->getY(), 30) << "the second row's path, expanded later";
    EXPECT_EQ(chain[1]->getStartPoint()->getY(), 30);
}

TEST_F(PathQueueTest, ConcurrentIslandSearchesGiveTheSequentialChains) {
    loadThreeIslands();
    ASSERT_TRUE(computeRoutes());
    MapManager* map = MapManager::getInstance();
    // Both answers are taken before any thread starts and serve as the reference. The chains are
    // compared by pointer, so the threads must get the very same path objects.
    const auto forward = map->getIslandPath(tile(1, 1), tile(22, 4));
    const auto backward = map->getIslandPath(tile(22, 4), tile(1, 1));
    ASSERT_EQ(forward.size(), 3u);
    ASSERT_EQ(backward.size(), 3u);
    std::atomic<int> mismatches{0};
    auto run = [&](engine::Vec2 from, engine::Vec2 to, const std::vector<const ExitPointPath*>& want) {
        for (int i = 0; i < 200; ++i) {
            if (map->getIslandPath(from, to) != want) ++mismatches;
        }
    };
    // std::thread copies its arguments; std::cref passes the expected chain by reference instead,
    // and the chain outlives both joins.
    std::thread a(run, tile(1, 1), tile(22, 4), std::cref(forward));
    std::thread b(run, tile(22, 4), tile(1, 1), std::cref(backward));
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(PathQueueTest, SearchesInFlightWhileTheTownChanges) {
    loadThreeIslands();
    ASSERT_TRUE(computeRoutes());
    std::atomic<int> deleted{0};
    std::vector<ProbeFinder*> finders;
    for (int i = 0; i < 8; ++i) {
        auto* f = new ProbeFinder(deleted, tile(i % 4, i % 6), tile(23 - i % 4, 5 - i % 6));
        // Every second finder takes the island route, so both kinds of search meet the changing
        // map.
        f->setNeedSectionPath(i % 2 == 0);
        FindPathManager::getInstance()->addOperation(f);
        finders.push_back(f);
    }
    const std::string lattice = latticeText(2, 1, {{0, 0, 0}, {4, 4, 2}});
    int frame = 0;
    ASSERT_TRUE(runUntil([&] {
        ++frame;
        // Moves over columns 8 to 13 and rows 0 to 3 of the middle island, which every route from
        // the first island to the third has to cross.
        const engine::Vec2 at = tile(8 + frame % 6, frame % 4);
        walkMap()->placeBuild(at, {2, 2}, 2036, 900 + frame, lattice);
        // 302 occurs nowhere on this map, so the list of chapters is replaced in each frame
        // without opening or closing a tile.
        walkMap()->setCpidVec(frame % 2 ? std::vector<int>{101, 201, 301} : std::vector<int>{101, 201, 301, 302});
        // Picks the building up again in the same frame, so the next one starts from an empty
        // site.
        walkMap()->talkUpBuild(at, {2, 2}, 2036);
        MapManager::getInstance()->updateFindPathState();
        // No path is compared, as it depends on what the worker met on the way; what counts is
        // that every search ends and every finder is deleted.
        for (ProbeFinder* f : finders) {
            if (!f->isFinished()) return false;
        }
        return true;
    }));
    for (ProbeFinder* f : finders) f->destroy();
    frames().step();
    EXPECT_EQ(deleted.load(), 8);
}

} // namespace
} // namespace town_test
