// Tests of the two-level search run on the test's own thread: tile order against the plain reference, corridors, fallbacks.
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PlainAStar.h"
#include "Scene/Town/Map/AStarPathFinder.h"
#include "TownMapEnv.h"

namespace town_test {
namespace {

/** A finder owned by the test, released at the end of the scope. */
struct Finder {
    AStarPathFinder* f = new AStarPathFinder(PathInfo::getInstance());
    ~Finder() { f->release(); }
    AStarPathFinder* operator->() const { return f; }
};

std::vector<engine::Vec2> points(const engine::PointArray* list) {
    return list ? list->points() : std::vector<engine::Vec2>{};
}

class PathSearchTest : public TownMapEnv {
protected:
    /** A column of three tiles joined by (x, y ± 2); the middle one keeps only its centre mini
     *  tile free, whose eight neighbours all lie inside its own tile: the search fails and
     *  gives the fallback path, one mini tile per tile, goal first. */
    void expectTheClosedColumnsFallbackPath() {
        loadMap(3, 7, 0, {{1, 1, 20}, {1, 3, 20}, {1, 5, 20}});
        walkMap()->placeBuild(tile(1, 3), {1, 1}, 2001, 7, latticeText(1, 1, {{1, 1, 0}}));
        Finder finder;
        engine::PointArray* path = finder->find(tile(1, 1), tile(1, 5));
        ASSERT_NE(path, nullptr);
        EXPECT_TRUE(finder->getHasFailFind());
        EXPECT_EQ(points(path), (std::vector<engine::Vec2>{tile(4, 15), tile(4, 11), tile(4, 3)}));
        path->release();
    }
};

bool neighbours(const engine::Vec2& a, const engine::Vec2& b) {
    const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
    const int s = y % 2 ? 1 : 0;
    const int cand[8][2] = {{x - 1, y}, {x + 1, y}, {x, y - 2}, {x, y + 2},
                            {x - 1 + s, y - 1}, {x - 1 + s, y + 1}, {x + s, y - 1}, {x + s, y + 1}};
    for (const auto& c : cand) {
        if (c[0] == static_cast<int>(b.x) && c[1] == static_cast<int>(b.y)) return true;
    }
    return false;
}

int length(const std::vector<engine::Vec2>& path) {
    int sum = 0;
    for (size_t i = 1; i < path.size(); ++i) sum += PlainAStar::stepCost(static_cast<int>(path[i - 1].y), static_cast<int>(path[i].y));
    return sum;
}

TEST_F(PathSearchTest, EqualOrUnwalkableEndsLeaveNoPath) {
    loadMap(6, 6, 20, {{4, 4, 0}});
    struct Case {
        engine::Vec2 start, end;
        bool resultList;
        const char* why;
    };
    const Case cases[] = {
        {tile(1, 1), tile(1, 1), false, "start = end: find answers none and main keeps no list"},
        {tile(4, 4), tile(1, 1), true, "an unwalkable start: an empty list"},
        {tile(1, 1), tile(4, 4), true, "an unwalkable end: an empty list"},
        {tile(1, 1), tile(60, 1), true, "an end off the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Finder finder;
        EXPECT_EQ(finder->find(c.start, c.end), nullptr);
        finder->prepareFindPath(c.start, c.end);
        finder->main();
        EXPECT_TRUE(finder->isFinished());
        EXPECT_TRUE(finder->isDeletable());
        EXPECT_FALSE(finder->getInProgress());
        ASSERT_EQ(finder->getResultPoints() != nullptr, c.resultList);
        if (c.resultList) {
            EXPECT_EQ(finder->getResultPoints()->count(), 0);
        }
    }
}

TEST_F(PathSearchTest, BuildingTilesInOneRowAreJoinedByTwoDiagonals) {
    loadMap(8, 8, 20);
    // Walkable building tiles: one free mini tile each.
    const std::string eight = latticeText(1, 1, {{1, 1, 0}});
    walkMap()->placeBuild(tile(2, 4), {1, 1}, 2001, 1, eight);
    walkMap()->placeBuild(tile(3, 4), {1, 1}, 2001, 2, eight);
    Finder finder;
    engine::PointArray* path = finder->findTiles(tile(2, 4), tile(3, 4));
    ASSERT_NE(path, nullptr);
    const std::vector<engine::Vec2> tiles = points(path);
    path->release();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles.front(), tile(3, 4));
    EXPECT_EQ(tiles.back(), tile(2, 4));
    EXPECT_TRUE(tiles[1].y == 3.f || tiles[1].y == 5.f) << "through the row above or below";
    EXPECT_EQ(length(tiles), 24);

    // Two such tiles of one column (y ± 2) are not joined directly either.
    walkMap()->placeBuild(tile(5, 2), {1, 1}, 2001, 3, eight);
    walkMap()->placeBuild(tile(5, 4), {1, 1}, 2001, 4, eight);
    path = finder->findTiles(tile(5, 2), tile(5, 4));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->count(), 3);
    path->release();
}

TEST_F(PathSearchTest, TilePathsFollowThePlainListsOrder) {
    // Open land with walls, a locked chapter and buildings, so that ties and detours abound.
    loadMap(10, 14, 20, {{3, 2, 0}, {3, 3, 0}, {3, 4, 0}, {3, 5, 0}, {6, 8, 0}, {7, 8, 0}, {5, 10, 102},
                         {6, 10, 102}, {1, 9, 101}});
    walkMap()->setCpidVec({101});
    const std::string eight = latticeText(1, 1, {{0, 0, 0}});
    walkMap()->placeBuild(tile(5, 5), {1, 1}, 2001, 1, eight);
    walkMap()->placeBuild(tile(6, 5), {1, 1}, 2001, 2, eight);
    walkMap()->placeBuild(tile(5, 7), {1, 1}, 2001, 3, eight);
    walkMap()->placeBuild(tile(8, 2), {2, 2}, 2001, 4, latticeText(2, 1));

    PlainAStar plain(*walkMap(), *walkMap()->getChapters());
    Finder finder;
    int compared = 0;
    for (int s = 0; s < 140; s += 9) {
        for (int e = 0; e < 140; ++e) {
            const int sx = s % 10, sy = s / 10, ex = e % 10, ey = e / 10;
            const PlainAStar::Result want = plain.find(sx, sy, ex, ey);
            engine::PointArray* got = finder->findTiles(tile(sx, sy), tile(ex, ey));
            ASSERT_EQ(got != nullptr, want.found) << sx << "," << sy << " -> " << ex << "," << ey;
            if (!got) continue;
            EXPECT_EQ(points(got), want.path) << sx << "," << sy << " -> " << ex << "," << ey;
            got->release();
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000) << "most pairs are connected";
}

TEST_F(PathSearchTest, FindersThatTakeTheArraysOfFindersGoneSearchAsAFreshOne) {
    // Cell arrays pass from a finder gone to the next without being cleared: each finder's
    // searches must still see only their own marks, on the same map and on smaller ones whose
    // cells lie at other places of the array. Tile paths are checked against the plain list,
    // mini paths against the first finder's answers on the same map.
    struct Map {
        int w, h;
        std::vector<GidMark> walls;
    };
    const Map maps[] = {
        {10, 14, {{3, 2, 0}, {3, 3, 0}, {3, 4, 0}, {3, 5, 0}, {6, 8, 0}, {7, 8, 0}, {2, 10, 0}}},
        {10, 14, {{3, 2, 0}, {3, 3, 0}, {3, 4, 0}, {3, 5, 0}, {6, 8, 0}, {7, 8, 0}, {2, 10, 0}}},
        {7, 9, {{2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {4, 6, 0}}},
        {5, 12, {{1, 5, 0}, {2, 5, 0}, {3, 5, 0}}},
    };
    std::vector<std::vector<engine::Vec2>> firstMinis;
    for (size_t m = 0; m < std::size(maps); ++m) {
        SCOPED_TRACE(m);
        loadMap(maps[m].w, maps[m].h, 20, maps[m].walls);
        PlainAStar plain(*walkMap(), *walkMap()->getChapters());
        Finder finder;
        const int cells = maps[m].w * maps[m].h;
        size_t query = 0;
        for (int s = 0; s < cells; s += 7) {
            for (int e = 3; e < cells; e += 5) {
                const int sx = s % maps[m].w, sy = s / maps[m].w, ex = e % maps[m].w, ey = e / maps[m].w;
                const PlainAStar::Result want = plain.find(sx, sy, ex, ey);
                engine::PointArray* got = finder->findTiles(tile(sx, sy), tile(ex, ey));
                ASSERT_EQ(got != nullptr, want.found) << sx << "," << sy << " -> " << ex << "," << ey;
                if (got != nullptr) {
                    EXPECT_EQ(points(got), want.path) << sx << "," << sy << " -> " << ex << "," << ey;
                    got->release();
                }
                if (m > 1 || (s + e) % 3 != 0) continue;
                engine::PointArray* minis = finder->find(tile(sx, sy), tile(ex, ey));
                if (m == 0) {
                    firstMinis.push_back(points(minis));
                } else {
                    ASSERT_LT(query, firstMinis.size());
                    EXPECT_EQ(points(minis), firstMinis[query]) << sx << "," << sy << " -> " << ex << "," << ey;
                }
                ++query;
                if (minis != nullptr) minis->release();
            }
        }
    }
    EXPECT_GT(firstMinis.size(), 100u);
}

TEST_F(PathSearchTest, SearchesAfterEachChangeOfTheWalkMapFollowIt) {
    // Two rows of walls (no move crosses both) with a gap at the far left and a locked gap in
    // the middle. Each change moves the path from one gap to the other, and one finder's next
    // search must take the path the plain list takes on the changed map.
    std::vector<GidMark> marks;
    for (int x = 0; x < 6; ++x) {
        const uint32_t gid = x == 0 ? 20 : x == 3 ? 102 : 0;
        marks.push_back({x, 6, gid});
        marks.push_back({x, 7, gid});
    }
    loadMap(6, 14, 20, marks);
    // A gap closes only when both its tiles do.
    const auto onGap = [](const std::function<void(const engine::Vec2&)>& change) {
        change(tile(3, 6));
        change(tile(3, 7));
    };
    const std::string taken = latticeText(1, 1);
    int building = 0;
    const auto build = [&](const engine::Vec2& t) { walkMap()->placeBuild(t, {1, 1}, 2001, ++building, taken); };
    struct Step {
        const char* change;
        std::function<void()> apply;
        int gapX;
    };
    const Step steps[] = {
        {"the map as loaded: the middle gap is locked", [] {}, 0},
        {"its chapter unlocked", [] { walkMap()->setCpidVec({102}); }, 3},
        {"buildings fill the middle gap", [&] { onGap(build); }, 0},
        {"the buildings picked up",
         [&] { onGap([](const engine::Vec2& t) { walkMap()->talkUpBuild(t, {1, 1}, 2001); }); }, 3},
        {"walls put in the gap", [&] { onGap([](const engine::Vec2& t) { walkMap()->putPoint(t, 0); }); }, 0},
        {"the walls taken out again", [&] { onGap([](const engine::Vec2& t) { walkMap()->putPoint(t, 102); }); }, 3},
        {"buildings again", [&] { onGap(build); }, 0},
        {"the tiles reset", [] { walkMap()->resetTiles(); }, 3},
    };
    Finder finder;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        PlainAStar plain(*walkMap(), *walkMap()->getChapters());
        const PlainAStar::Result want = plain.find(3, 2, 3, 11);
        ASSERT_TRUE(want.found);
        engine::PointArray* got = finder->findTiles(tile(3, 2), tile(3, 11));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(points(got), want.path);
        got->release();
        int inWall = 0;
        for (const engine::Vec2& t : want.path) {
            if (t.y != 6.f && t.y != 7.f) continue;
            ++inWall;
            EXPECT_EQ(t.x, static_cast<float>(step.gapX)) << "the change decides the gap";
        }
        EXPECT_GT(inWall, 0);
    }
}

TEST_F(PathSearchTest, TheMiniPathRunsFromTheStartsFirstOpenMiniTileToTheGoals) {
    loadMap(6, 8, 20);
    Finder finder;
    engine::PointArray* path = finder->find(tile(1, 1), tile(4, 6));
    ASSERT_NE(path, nullptr);
    const std::vector<engine::Vec2> minis = points(path);
    path->release();
    EXPECT_EQ(minis.front(), tile(4, 3)) << "(3x + 1, 3y) of the odd start row";
    EXPECT_EQ(minis.back(), tile(12, 18)) << "(3x, 3y) of the even goal row";
    for (size_t i = 1; i < minis.size(); ++i) EXPECT_TRUE(neighbours(minis[i - 1], minis[i])) << i;
    EXPECT_FALSE(finder->getHasFailFind());
    EXPECT_EQ(finder->getFailPoints()->count(), 0) << "emptied by the successful mini search";
}

TEST_F(PathSearchTest, ACorridorThatDoesNotConnectGivesTheFallbackPath) { expectTheClosedColumnsFallbackPath(); }

TEST_F(PathSearchTest, AFinderThatHasGoneLeavesNoOpenMiniTileToTheNext) {
    // The first finder walks round a wall through the tiles beside the column; the second meets the
    // column of the fallback case, whose only way round runs through those tiles' mini tiles. Open
    // for it they would give it a whole path.
    loadMap(3, 7, 20, {{1, 3, 0}});
    {
        Finder first;
        engine::PointArray* around = first->find(tile(1, 1), tile(1, 5));
        ASSERT_NE(around, nullptr);
        EXPECT_FALSE(first->getHasFailFind());
        around->release();
    }
    expectTheClosedColumnsFallbackPath();
}

TEST_F(PathSearchTest, AStartTileWithoutAFreeMiniTileAnswersNone) {
    loadMap(3, 7, 0, {{1, 1, 20}, {1, 3, 20}});
    // Values below 0 take no mini tile (the tile stays walkable) but none is free either.
    walkMap()->placeBuild(tile(1, 1), {1, 1}, 2001, 8, latticeText(1, -1));
    ASSERT_TRUE(walkMap()->isWalkable(tile(1, 1)));
    Finder finder;
    EXPECT_EQ(finder->find(tile(1, 1), tile(1, 3)), nullptr);
    EXPECT_FALSE(finder->getHasFailFind());
}

TEST_F(PathSearchTest, ADestroyRequestEndsFurtherSearches) {
    loadMap(6, 6, 20);
    auto* finder = new AStarPathFinder(walkMap());
    finder->prepareFindPath(tile(1, 1), tile(4, 4));
    finder->destroy();
    EXPECT_EQ(finder->find(tile(1, 1), tile(4, 4)), nullptr);
    EXPECT_FALSE(finder->isDeletable()) << "only the worker's last mark makes it deletable";
    finder->markAsFinished();
    EXPECT_TRUE(runUntil([] { return scheduler()->timerCount() == 0; }));
}

} // namespace
} // namespace town_test
