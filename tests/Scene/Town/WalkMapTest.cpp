// Tests of the town walk map: walk tests by gid and chapter, placement from lattice texts, place lists, conversions.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TownMapEnv.h"

namespace town_test {
namespace {

using WalkMapTest = TownMapEnv;

// The footprint walk from (4, 5) over 2 x 2 tiles (odd row): top, left, right, bottom of the diamond.
const std::vector<std::pair<int, int>> kDiamondFrom45 = {{4, 5}, {4, 6}, {5, 6}, {4, 7}};

// A table of gids is tried on the centre tile of a 3 x 3 map whose other tiles are open land. The
// tile-index test and the position test must give the same answer for a tile inside both their
// bounds.
TEST_F(WalkMapTest, WalkTestByGidAndUnlockedChapters) {
    struct Case {
        uint32_t gid;
        std::vector<int> chapters;
        bool walkable;
        const char* why;
    };
    // An exit point opens when its gid minus the greatest unlocked chapter is below 100, so 99
    // passes and 100 fails. With no chapter the greatest counts as -1, and 141 - (-1) = 142 keeps
    // it shut. The two cases for gid 150 differ only in whether 150 itself is listed; the smaller
    // chapters 101 and 102 do not open it.
    const Case cases[] = {
        {150, {101, 102}, false, "chapter land stays closed until its chapter is unlocked"},
        {150, {150}, true, "unlocked chapter land"},
        {241, {142}, true, "exit point: 241 - 142 = 99"},
        {241, {141}, false, "exit point: 241 - 141 = 100"},
        {141, {}, false, "exit point with no chapter: the greatest is -1"},
        {0, {101, 0}, false, "gid 0 is a wall even when listed"},
        {20, {}, true, "open land"},
        {89, {}, true, "the last shared ground"},
        {90, {}, false, "above shared ground and not a chapter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both singletons go before the map is loaded again, so that a case runs on new instances
        // and not on the map and chapters of the case before it.
        MapManager::destroyInstance();
        PathInfo::destroyInstance();
        loadMap(3, 3, 20, {{1, 1, c.gid}});
        walkMap()->setCpidVec(c.chapters);
        EXPECT_EQ(walkMap()->isWalkPoint(1, 1), c.walkable);
        EXPECT_EQ(walkMap()->isWalkable(tile(1, 1)), c.walkable);
    }
}

// The map is made one column and one row larger than isWalkable accepts: (51, 131) is the last
// tile it allows, while column 52 and row 132 exist on the map and are still refused. isWalkPoint
// has no such limit, so the two tests may disagree at the border.
TEST_F(WalkMapTest, WalkableBoundsAreTheTownsWhateverTheMapsSize) {
    loadMap(53, 133, 20);
    EXPECT_TRUE(walkMap()->isWalkable(tile(51, 131)));
    EXPECT_TRUE(walkMap()->isWalkPoint(52, 0)) << "on the map";
    EXPECT_FALSE(walkMap()->isWalkable(tile(52, 0))) << "beyond the walk test's own bounds";
    EXPECT_FALSE(walkMap()->isWalkable(tile(0, 132)));
    EXPECT_FALSE(walkMap()->isWalkable(tile(-1, 0)));
    // A NaN coordinate compares false with any bound, so it has to end as "not walkable" instead
    // of slipping through the range checks and becoming an index.
    EXPECT_FALSE(walkMap()->isWalkable({std::nanf(""), 0.f}));
    // Lookups outside the map answer their defaults.
    EXPECT_EQ(walkMap()->getGid(53, 0), -1);
    EXPECT_EQ(walkMap()->getIsland(-1, -1), 0);
    // Outside the map, wall and building both answer true, so a caller that looks past the edge
    // finds the place occupied. The mini grid has three columns per tile, which makes 3 * 53 = 159
    // the first mini column outside.
    EXPECT_TRUE(walkMap()->isWall(53, 0));
    EXPECT_TRUE(walkMap()->isBuild(0, 133));
    EXPECT_EQ(walkMap()->getMiniTileValue(159, 0), 0);
}

// Two one-tile buildings differ in a single mini tile: eight of nine taken leaves the tile open,
// nine of nine closes it. Whether a tile carries a building and whether it blocks walking are
// separate facts, kept in separate grids.
TEST_F(WalkMapTest, TakenMiniTilesDecideWhetherABuildingTileIsWalkable) {
    loadMap(8, 8, 20);
    const std::string eight = latticeText(1, 1, {{2, 2, 0}});
    const std::string nine = latticeText(1, 1);

    const std::vector<engine::Vec2> open = walkMap()->placeBuildToMini(tile(2, 2), eight, 31, 2001);
    ASSERT_EQ(open.size(), 1u) << "a tile with a free mini tile is a place to stand";
    EXPECT_EQ(open[0], tile(2, 2));
    // The walk block holds the id of the building that closes the tile, or 0. Here it stays 0
    // although the building id is already 31, so it cannot be used to ask whether a building is
    // present.
    EXPECT_EQ(walkMap()->getWalkBlock(2, 2), 0);
    EXPECT_TRUE(walkMap()->isWalkable(tile(2, 2)));
    EXPECT_TRUE(walkMap()->isBuild(2, 2));
    EXPECT_EQ(walkMap()->getBuildId(2, 2), 31);

    EXPECT_TRUE(walkMap()->placeBuildToMini(tile(5, 2), nine, 32, 2001).empty());
    EXPECT_EQ(walkMap()->getWalkBlock(5, 2), 32);
    EXPECT_FALSE(walkMap()->isWalkable(tile(5, 2)));

    // The last mini tile of the walk over tile (2, 2) (even row): run 2 starts at (7, 8), step 2 is (6, 10).
    EXPECT_EQ(walkMap()->getMiniTileValue(6, 6), 1) << "the first mini tile is (3x, 3y) on an even row";
    EXPECT_EQ(walkMap()->getMiniTileValue(6, 10), 0);
    EXPECT_TRUE(walkMap()->isWalkableForMiniTile(tile(6, 10)));
    EXPECT_FALSE(walkMap()->isWalkableForMiniTile(tile(6, 6)));

    // A reset drops buildings, walk blocks and mini tiles but leaves the loaded ground alone, so
    // the map need not be loaded again afterwards.
    walkMap()->resetTiles();
    EXPECT_FALSE(walkMap()->isBuild(5, 2));
    EXPECT_EQ(walkMap()->getWalkBlock(5, 2), 0);
    EXPECT_EQ(walkMap()->getMiniTileValue(6, 6), 0);
    EXPECT_EQ(walkMap()->getGid(5, 2), 20) << "the gids stay";
}

// Checks the grid's fill on its own, without a map. A fill has to reach all cells whatever was
// written before it, and a clearing fill must not be misled by the most recent write being a 0.
TEST(AtomicGridTest, FillingWithZeroClearsEveryCellWrittenSinceTheGridWasMadeOrCleared) {
    // Each case writes cells, then fills the grid with `fill`; every cell must then read `fill`.
    struct Write {
        int x, y, value;
    };
    struct Case {
        std::vector<Write> writes;
        int fill;
        const char* why;
    };
    const Case cases[] = {
        {{}, 0, "a new grid"},
        {{{2, 1, 7}}, 0, "one cell written"},
        {{{2, 1, 7}, {2, 1, 0}, {0, 0, 3}}, 0, "a cell put back to 0 while another still holds a value"},
        {{{3, 2, 5}}, 4, "a fill with another value"},
        {{{9, 9, 5}, {-1, 0, 5}}, 0, "writes outside the grid change nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AtomicGrid grid;
        grid.allocate(4, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) ASSERT_EQ(grid.get(x, y), 0) << "made with every cell 0";
        }
        // Both rounds repeat the same writes on the same grid, so any record the grid keeps of
        // earlier writes is tested after a clear as well as when new.
        for (int round = 0; round < 2; ++round) {  // the second round follows a fill, not a fresh grid
            for (const Write& w : c.writes) grid.set(w.x, w.y, w.value);
            grid.fill(c.fill);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) EXPECT_EQ(grid.get(x, y), c.fill) << x << "," << y << " round " << round;
            }
            grid.fill(0);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) EXPECT_EQ(grid.get(x, y), 0) << x << "," << y << " cleared, round " << round;
            }
            // The grid is all zero at this point. A fill that skipped its work because of the
            // earlier clear would leave this 9 behind.
            grid.set(1, 1, 9);
            grid.fill(0);
            EXPECT_EQ(grid.get(1, 1), 0) << "a value written after a clearing fill is cleared by the next";
        }
    }
    AtomicGrid empty;
    // With a width of 0 there is no cell to touch, so fill and set must do nothing and a read
    // gives the default 0.
    empty.allocate(0, 5);
    empty.fill(0);
    empty.set(0, 0, 1);
    EXPECT_EQ(empty.get(0, 0), 0) << "a grid of no cells holds nothing";
}

// Places one building of several types on the same map and reads back the list each type fills.
// The footprints do not overlap, so the earlier entries stay valid while later buildings are
// added.
TEST_F(WalkMapTest, PlaceListsOfTheBuildingTypes) {
    loadMap(12, 12, 20);
    // Pet house: doors (value 2) in the first and the last tile; the list keeps the last one.
    const std::string petHouse = latticeText(2, 1, {{0, 0, 2}, {5, 5, 2}});
    walkMap()->placeBuild(tile(4, 5), {2, 2}, 2036, 70, petHouse);
    const std::vector<engine::Vec2>* home = walkMap()->getPetHousePoints(70);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(*home, std::vector<engine::Vec2>{tile(4, 7)});
    // The list holds a single point, so a draw from it has only one possible result.
    EXPECT_EQ(walkMap()->getHomePosition(70), tile(4, 7));
    // The tiles with doors are closed too: a lattice value of 2 counts as taken just like 1, so
    // all nine mini tiles of each footprint tile are taken.
    for (const auto& [x, y] : kDiamondFrom45) EXPECT_EQ(walkMap()->getWalkBlock(x, y), 70) << x << "," << y;

    // People houses are listed under their type, not their id.
    walkMap()->placeBuild(tile(8, 1), {1, 1}, 2035, 71, latticeText(1, 0, {{1, 1, 2}}));
    EXPECT_EQ(walkMap()->getHumanHomePosition(2035), tile(8, 1));

    // Farm plot: its open footprint tiles become seed points.
    walkMap()->placeBuild(tile(1, 1), {1, 1}, 2030, 72, latticeText(1, 0));
    EXPECT_EQ(walkMap()->getSeedPositionByBuildingId(72), tile(1, 1));

    // Coin factory: free tiles only.
    walkMap()->placeBuild(tile(8, 8), {2, 2}, 2027, 73, latticeText(2, 1, {{0, 0, 0}}));
    // One free mini tile out of nine is enough to list a tile. The lattice frees only run 0, step
    // 0, which lies in the first tile; the other three are fully taken and add nothing.
    EXPECT_EQ(walkMap()->getCoinFactoryPoints(), std::vector<engine::Vec2>{tile(8, 8)});

    // Villa: tiles with a 2 in its last run or last step stand at its edge; its 2s are the garden.
    const std::string villa = latticeText(2, 1, {{0, 0, 2}, {0, 5, 2}, {4, 4, 2}});
    walkMap()->placeBuild(tile(4, 1), {2, 2}, 2037, 74, villa);
    // Run 0 step 1 is (4, 2); run 1 step 1 is (4, 3); run 0 step 0 (4, 1) is inside the edge.
    EXPECT_EQ(walkMap()->getVillaPoints(), (std::vector<engine::Vec2>{tile(4, 2), tile(4, 3)}));
    // Garden points are counted per mini tile and not per tile, so the 2 in the inner tile (4, 1)
    // counts here although that tile is no edge point.
    EXPECT_EQ(walkMap()->getGardenPoints().size(), 3u);
    const engine::Vec2 firstGarden = walkMap()->getGardenPoints().front();
    EXPECT_EQ(firstGarden, tile(13, 3)) << "the villa's first mini tile: 3x + 1 on an odd row, 3y";
    // The draw is random, but two of the three garden points remain once the first is excluded, so
    // the check holds whichever is chosen.
    const engine::Vec2 other = walkMap()->getGardenInHomePosition(74, firstGarden);
    EXPECT_NE(other, firstGarden) << "the excluded garden point is never drawn";
}

// Picking a building up frees its tiles and mini tiles at once, but its place list survives under
// its id. Only putting it down again replaces the list.
TEST_F(WalkMapTest, PickingUpKeepsTheListsUntilTheBuildingIsPutDown) {
    loadMap(12, 12, 20);
    const std::string petHouse = latticeText(2, 1, {{5, 5, 2}});
    walkMap()->placeBuild(tile(4, 5), {2, 2}, 2036, 80, petHouse);
    EXPECT_EQ(walkMap()->getMiniTileValue(13, 15), 1) << "the first mini tile: (3x + 1, 3y) on an odd row";
    walkMap()->talkUpBuild(tile(4, 5), {2, 2}, 2036);
    for (const auto& [x, y] : kDiamondFrom45) {
        EXPECT_FALSE(walkMap()->isBuild(x, y)) << x << "," << y;
        EXPECT_EQ(walkMap()->getWalkBlock(x, y), 0);
    }
    EXPECT_EQ(walkMap()->getMiniTileValue(13, 15), 0) << "free again";
    EXPECT_EQ(*walkMap()->getPetHousePoints(80), std::vector<engine::Vec2>{tile(4, 7)}) << "kept while carried";

    // The same id is put down elsewhere. The door at run 5, step 5 lies in the last footprint
    // tile, now (2, 4), and the old point (4, 7) must be gone and not kept beside it.
    walkMap()->placeBuild(tile(2, 2), {2, 2}, 2036, 80, petHouse);
    // From (2, 2) (even row): (2, 2), (1, 3), (2, 3), (2, 4).
    EXPECT_EQ(*walkMap()->getPetHousePoints(80), std::vector<engine::Vec2>{tile(2, 4)});
}

// Building is stricter than walking: open land such as gid 20 can be walked on but not built on.
// One unsuitable tile refuses the whole footprint.
TEST_F(WalkMapTest, CanPlaceOnlyOnFreeUnlockedChapterLand) {
    loadMap(8, 8, 101, {{3, 3, 20}, {5, 5, 102}});
    walkMap()->setCpidVec({101});
    // This lattice is all free, so the tile stays open for walking. What refuses a second building
    // there is the presence of the first, not a walk block.
    walkMap()->placeBuild(tile(1, 6), {1, 1}, 2001, 5, latticeText(1, 0));
    struct Case {
        engine::Vec2 tile;
        engine::Size size;
        bool fits;
        const char* why;
    };
    const Case cases[] = {
        {tile(1, 1), {2, 2}, true, "unlocked chapter land"},
        {tile(3, 2), {2, 2}, false, "the footprint reaches open land (3, 3)"},
        {tile(5, 5), {1, 1}, false, "a locked chapter"},
        {tile(1, 6), {1, 1}, false, "a building stands there"},
        {tile(7, 7), {2, 2}, false, "the footprint leaves the map"},
    };
    for (const Case& c : cases) EXPECT_EQ(walkMap()->canPlaceBuild(c.tile, c.size), c.fits) << c.why;
}

// Lattice texts that are ragged, oversized or not numeric must place only the tiles that fall on
// the map, and must not write outside the grids.
TEST_F(WalkMapTest, HostileLatticesAreClippedToTheGrids) {
    loadMap(6, 6, 20);
    struct Case {
        std::string lattice;
        engine::Vec2 at;
        int expectedBuildTiles;
        const char* why;
    };
    // The tile count per side is the length of the first row divided by 3, rounded down. From (5,
    // 4) a 3 x 3 footprint keeps (5, 4), (4, 5) and (5, 5). From (0, 0) the large one covers 1, 1,
    // 2, 2, 3 and 3 tiles in rows 0 to 5, which is 12. From (2, 2) the row of commas covers 1, 2,
    // 3 and 4 tiles in rows 2 to 5, which is 10.
    const Case cases[] = {
        {"1,1;1,1", tile(1, 1), 0, "fewer than three values in the first row: no tiles"},
        {"1,1,1", tile(1, 1), 1, "missing rows read as free"},
        {"1,x,1;;1,1,1,1,1,1,1", tile(1, 1), 1, "ragged rows and non-numbers"},
        {latticeText(3, 1), tile(5, 4), 3, "a footprint beyond the map's corner"},
        {latticeText(40, 1), tile(0, 0), 12, "a footprint far larger than the map"},
        {std::string(30000, ','), tile(2, 2), 10, "a huge first row of empty values: free tiles everywhere below"},
        {"-5,99999999999,2;1;1", tile(3, 3), 1, "out-of-range and negative values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        walkMap()->resetTiles();
        // The size stays 3 x 3 for all cases while the expected counts vary: the tiles placed
        // follow the lattice, not this argument.
        walkMap()->placeBuild(c.at, {3, 3}, 2029, 9, c.lattice);
        int built = 0;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) built += walkMap()->getBuildId(x, y) == 9 ? 1 : 0;
        }
        EXPECT_EQ(built, c.expectedBuildTiles);
        // Picking up with a huge width and a NaN height has no expected value to compare; the call
        // only has to come back.
        walkMap()->talkUpBuild(c.at, {1e9f, std::nanf("")}, 2029);
    }
}

// With a single open tile the random choices become predictable. (0, 0) is a wall here, so getting
// it shows that nothing qualified and the fallback was used.
TEST_F(WalkMapTest, RandomPlacesEndWithinTheirBound) {
    // The only open land carries a building: nothing qualifies for digging.
    loadMap(3, 3, 0, {{1, 1, 20}});
    walkMap()->placeBuild(tile(1, 1), {1, 1}, 2001, 3, latticeText(1, 0));
    // The building's lattice is all free, so its tile is still walkable and counts as a random
    // place. Digging also demands a tile without a building, which is why the next check gets the
    // fallback.
    EXPECT_EQ(walkMap()->getRoundPosition(), tile(1, 1));
    EXPECT_EQ(walkMap()->getWaJiuePosition(), tile(0, 0));
    EXPECT_EQ(walkMap()->getIslandPosition(), tile(0, 0)) << "no chapter land at all";
    EXPECT_EQ(walkMap()->getHomePosition(99), tile(1, 1)) << "a missing list falls back to a random place";

    // Once the building is lifted, the same tile qualifies for digging.
    walkMap()->talkUpBuild(tile(1, 1), {1, 1}, 2001);
    EXPECT_EQ(walkMap()->getWaJiuePosition(), tile(1, 1));
}

TEST_F(WalkMapTest, HomeOutAndWorkerPlaces) {
    loadMap(8, 12, 20);
    // Two rows up from (3, 8) the 3 x 3 block starts at (3, 6); it is blocked by a building.
    walkMap()->placeBuild(tile(3, 6), {1, 1}, 2001, 4, latticeText(1, 0));
    EXPECT_EQ(walkMap()->getHomeOutPosition(tile(3, 8)), tile(2, 7)) << "the next tile of the block's walk";
    EXPECT_EQ(walkMap()->getHomeOutPosition(tile(3, 1)), tile(3, 1)) << "no row above: the tile itself";

    // 3 x 3 footprint from (2, 2): every tile has a taken mini tile but the first of the middle run.
    engine::PointArray* exits = walkMap()->getBuildExitPoints2(tile(2, 2), latticeText(3, 1));
    // The 3 x 3 walk visits nine tiles and leaves one out, hence 8. The lattice is passed in
    // directly; no building has been placed at (2, 2).
    ASSERT_EQ(exits->count(), 8);
    for (const engine::Vec2& p : exits->points()) EXPECT_NE(p, tile(2, 3)) << "the middle run starts at (2, 3)";
}

TEST_F(WalkMapTest, ConversionsAtWorkedPoints) {
    loadMap(4, 6, 20);
    MapManager* map = MapManager::getInstance();
    // Shared by both tables below: x and y are tile indexes in the first and mini tile indexes in
    // the second.
    struct TileCase {
        int x, y;
        float px, py;
    };
    // tw 64, th 32, H 6: (x·64 + (y odd ? 32 : 0), (5 − y)·16).
    const TileCase tiles[] = {{0, 0, 0.f, 80.f}, {1, 1, 96.f, 64.f}, {2, 5, 160.f, 0.f}, {3, 4, 192.f, 16.f}};
    for (const TileCase& c : tiles) {
        const engine::Vec2 p = map->getTilePosition(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.px) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.py) << c.x << "," << c.y;
        // The way back must land on the same tile, so the two conversions are checked as inverses
        // on even and odd rows.
        EXPECT_EQ(map->getTileByLayerPosition(p), tile(c.x, c.y));
    }
    EXPECT_EQ(map->getTileByLayerPosition({100.f, 60.f}), tile(1, 1)) << "5 - 60/16 = 1.25; (100 - 32)/64 = 1.06";
    // Mini tiles: (mx·64/3 + (my odd ? 64/6 : 0), (17 − my)·16/3).
    const TileCase minis[] = {{0, 0, 0.f, 272.f / 3.f}, {3, 1, 224.f / 3.f, 256.f / 3.f}, {5, 17, 352.f / 3.f, 0.f}};
    for (const TileCase& c : minis) {
        const engine::Vec2 p = map->getTileMiniPosition(tile(c.x, c.y));
        // The mini tile steps are thirds of a tile and have no exact float value, so a small
        // tolerance is needed. For (3, 1): 64 + 64/6 = 224/3 and 16 * 16/3 = 256/3.
        EXPECT_NEAR(p.x, c.px, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.py, 1e-4) << c.x << "," << c.y;
    }
    EXPECT_EQ(map->getMap().size(), 24u);
}

// The map's only layer has another name than the one looked up. Conversions then answer (-1, -1),
// yet the map still counts as created.
TEST_F(WalkMapTest, AMapWithoutTheLayerAnswersMinusOne) {
    loadMap(staggeredMap(4, 4, gidRows(4, 4, 20), 64, 32, "ground"));
    MapManager* map = MapManager::getInstance();
    EXPECT_EQ(map->getTilePosition(1, 1), tile(-1, -1));
    EXPECT_EQ(map->getTileMiniPosition(tile(1, 1)), tile(-1, -1));
    EXPECT_EQ(map->getTileByLayerPosition({10.f, 10.f}), tile(-1, -1));
    EXPECT_TRUE(map->getMap().empty());
    EXPECT_TRUE(map->getIsCreate());
    // A 0 here means a cell inside the grid that was never filled; a position outside the grid
    // would answer -1.
    EXPECT_EQ(walkMap()->getGid(1, 1), 0) << "the grids exist but hold no gids";
}

// The island number is the gid divided by 100 without the remainder: 141 gives 1, 341 gives 3 and
// 1041 gives 10.
TEST_F(WalkMapTest, ExitPointsAreReadAndSortedByIsland) {
    loadMap(6, 6, 20, {{1, 1, 141}, {4, 2, 341}, {0, 5, 141}, {5, 5, 1041}});
    MapManager* map = MapManager::getInstance();
    // The count is asserted because the lines below index the list. Column by column the order is
    // (0, 5), (1, 1), (4, 2), (5, 5), which puts island 10 last.
    ASSERT_EQ(map->getAllExitPoints().size(), 4u);
    // Reading order is x outer, y inner.
    EXPECT_EQ(map->getAllExitPoints()[0]->getX(), 0);
    EXPECT_EQ(map->getAllExitPoints()[1]->getX(), 1);
    EXPECT_EQ(map->getIslandExitPoints(1).size(), 2u);
    EXPECT_EQ(map->getIslandExitPoints(3).size(), 1u);
    EXPECT_EQ(map->getAllExitPoints()[3]->getIslandNO(), 10) << "island 10 keeps its number, in no island list";
}

} // namespace
} // namespace town_test
