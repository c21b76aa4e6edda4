// Building tests: catalogue and placed look-ups, production with its caps, farm states, the id swap, level labels, upgrade tip.
#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TownModelEnv.h"
#include "UI/UiUtil.h"
#include "engine/base/Clock.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/town/TownMaps.h"

namespace model_test {
namespace {

using BuildingTest = TownModelEnv;

// The catalogue's pet house footprint: 2 x 2 tiles, all taken, the door in the last tile.
constexpr const char* kPetHouseLattice =
    "1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,2";

// Keeps the list's order, which several tests below check as part of the result.
std::vector<int> bdidsOf(const std::vector<ZQUserBuilding*>& list) {
    std::vector<int> out;
    for (const ZQUserBuilding* b : list) out.push_back(b->getBdid());
    return out;
}

TEST_F(BuildingTest, CatalogueLookupsAndNewRecords) {
    BuildingManager& m = buildings();
    EXPECT_EQ(m.getBuildingForBuildingid(4242), nullptr);
    EXPECT_EQ(m.getBuildingTypeForBtid(4242), nullptr);
    ASSERT_NE(m.getBuildingForBuildingid(1501), nullptr);
    EXPECT_EQ(m.getBuildingForBuildingid(1501)->getLattice(), kPetHouseLattice);
    // Type 2027 has the rows 1101, 1102 and 1103, and the last is its top level.
    EXPECT_EQ(m.getMaxLevelBuildForBtid(2027)->getBuildingid(), 1103);
    EXPECT_EQ(m.getMaxLevelBuildForBtid(4242), nullptr);

    EXPECT_EQ(m.createUserBuilding(4242), nullptr) << "no row";
    EXPECT_EQ(m.createUserBuilding(1901), nullptr) << "row of a type the type table lacks";

    ZQUserBuilding* low = place(1, 1101);
    ZQUserBuilding* top = place(2, 1103);
    EXPECT_EQ(m.getNextBuilding(low)->getBuildingid(), 1102);
    EXPECT_EQ(m.getNextBuilding(top), nullptr);

    // The result is a fresh record for the following row, not the placed building changed. It is
    // absent from the manager's list, and the caller owns it and must release it.
    ZQUserBuilding* next = m.getNextLevelUserBuilding(low);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getBuilding()->getBuildingid(), 1102);
    EXPECT_EQ(next->getBuildingType()->getBtid(), 2027);
    EXPECT_EQ(m.getUserBuildingForBdid(next->getBdid()), nullptr) << "not placed";
    next->release();

    EXPECT_EQ(m.getNextLevelUserBuilding(top), nullptr) << "top level";
    // Unlike the next-level call, this one still returns a record for a building already at the
    // top, so it too has to be released.
    ZQUserBuilding* max = m.getMaxLevelUserBuilding(top);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->getBuilding(), top->getBuilding()) << "the top level links its own row";
    max->release();
    // Only the two placed buildings count; the records made for the next and top level left no
    // trace in the list.
    EXPECT_EQ(m.getAllUserBuilds().size(), 2u);
}

TEST_F(BuildingTest, PlacedLookupsAndSums) {
    BuildingManager& m = buildings();
    place(10, 1101);
    ZQUserBuilding* coin2 = place(11, 1102);
    place(12, 1501);
    place(13, 1501);
    place(14, 1601);
    ZQUserBuilding* fresh = place(15, 1202);
    fresh->setIsNewCreate(true);

    // place() with a known bdid hands back the building already there and ignores the new row, so
    // the count stays at six.
    EXPECT_EQ(place(10, 1601)->getBuilding()->getBuildingid(), 1101) << "an existing bdid wins over the buildingid";
    EXPECT_EQ(m.getAllUserBuilds().size(), 6u);
    EXPECT_EQ(m.createUserBuildById(99, 4242), nullptr);
    EXPECT_EQ(m.getAllUserBuilds().size(), 6u);

    EXPECT_EQ(bdidsOf(m.getAllUserBuildByBtid(2027)), (std::vector<int>{10, 11}));
    // Buildings 12 and 13 are both of type 2036; the one placed first is returned.
    EXPECT_EQ(m.getAllUserBuildForBtid(2036)->getBdid(), 12);
    EXPECT_EQ(m.getAllUserBuildForBtid(2021), nullptr);
    EXPECT_EQ(m.getMaxLevelUserBuildForBtid(2027), coin2);

    struct LevelCase { int btid, level; bool expected; };
    // The highest placed building of 2027 is at level 2, so level 2 is met and level 3 is not.
    // Building 15 is marked as newly created and therefore does not satisfy level 1 of 2028.
    for (const LevelCase& c : std::vector<LevelCase>{
             {2027, 2, true}, {2027, 3, false}, {2028, 1, false} /* only a just-placed one */, {2021, 1, false}}) {
        EXPECT_EQ(m.isUserBuildingForLevel(c.btid, c.level), c.expected) << c.btid << " level " << c.level;
    }

    EXPECT_EQ(m.getBuildingForPetNumber(), 4) << "two houses of 2 places";
    EXPECT_EQ(m.getAllPetBuildingPetNumber(), 7) << "and a villa of 3";

    // A building counts as upgrading only while its finish time is later than now: 11 has one
    // second left, 12 finishes this very second and is left out.
    m.getUserBuildingForBdid(11)->setFinishtime(now() + 1);
    m.getUserBuildingForBdid(12)->setFinishtime(now());
    EXPECT_EQ(bdidsOf(m.getUserBuildingForUpgrade()), (std::vector<int>{11}));

    // The pointer is fetched before the removal, since afterwards the look-up by bdid gives null
    // and the reference could no longer be released.
    ZQUserBuilding* taken = m.getUserBuildingForBdid(13);
    EXPECT_TRUE(m.removeBuildingByBdid(13));
    EXPECT_FALSE(m.removeBuildingByBdid(13));
    EXPECT_EQ(m.getUserBuildingForBdid(13), nullptr);
    taken->release();  // the caller took the manager's reference over
}

TEST_F(BuildingTest, RipeningFarmThatRipensLast) {
    BuildingManager& m = buildings();
    EXPECT_EQ(m.getUserBuildingForRipetime(), nullptr);
    // Buildings 2 and 3 tie at +90, so a later equal time must not replace the one found first.
    // Building 5 has the latest time of all but is no farm.
    place(1, 1301)->setRipetime(now() + 50);
    place(2, 1301)->setRipetime(now() + 90);
    place(3, 1301)->setRipetime(now() + 90);
    place(4, 1301)->setRipetime(now());          // ripe already
    place(5, 1101)->setRipetime(now() + 5000);   // not a farm
    ASSERT_NE(m.getUserBuildingForRipetime(), nullptr);
    EXPECT_EQ(m.getUserBuildingForRipetime()->getBdid(), 2) << "the first of equals";
}

struct ProductionCase {
    const char* what;
    int buildingid;
    // Works as a percentage: 100 leaves the hourly rate as it is and 50 halves it.
    int multiple;  // GLOBAL_PROCESSING_MULTIPLE
    // Units per hour: 10 yields 10 after 3600 seconds.
    int rate;
    // Amount banked before collecttime; production is added on top of it.
    int stored;
    int collectAgo;  // seconds before now; -1: collecttime 0
    int expected;
};

TEST_F(BuildingTest, ProducedAmountWithItsCaps) {
    // With 40 stored, cap 100 and rate 10, the missing 60 take 6 hours, or 21600 seconds; one
    // second less gives 59.99, cut to 59, hence 99. For the large cap, 2000000 / 100 hours are
    // 72000000 seconds, but 2000000 * 3600 is already beyond 32 bits. The multiple scales
    // production and not the store: 7200 seconds at half of 10 give 10, plus 5 is 15. INT_MAX *
    // 1000000000 is about 2.1e18, and a further factor of 100 would pass 64 bits, so the result
    // has to be held at INT_MAX.
    const std::vector<ProductionCase> cases = {
        {"rate 0 keeps the stored amount", 1101, 100, 0, 40, 999999, 40},
        {"no collection time keeps the stored amount", 1101, 100, 10, 7, -1, 7},
        {"within the second of collecting", 1101, 100, 10, 40, 0, 0},
        {"coin cap 100 one second early", 1101, 100, 10, 40, 21599, 99},
        {"coin cap 100 reached exactly", 1101, 100, 10, 40, 21600, 100},
        {"coin cap 100 long after", 1101, 100, 10, 40, 500000, 100},
        {"coin cap 0 is no cap", 1102, 100, 10, 0, 360000, 1000},
        {"large coin cap: the fill time does not wrap", 1103, 100, 100, 0, 3600, 100},
        {"large coin cap reached", 1103, 100, 100, 0, 72000000, 2000000},
        {"food cap 50 after an hour", 1201, 100, 10, 0, 3600, 10},
        {"food cap 50 reached", 1201, 100, 10, 0, 18000, 50},
        {"other types have no cap", 1301, 100, 10, 5, 7200, 25},
        {"half the processing multiple", 1301, 50, 10, 5, 7200, 15},
        {"multiple 0 keeps the stored amount", 1101, 0, 10, 40, 3600, 40},
        {"negative multiple keeps the stored amount", 1301, -100, 10, 40, 3600, 40},
        {"huge rate and time stay in range", 1301, 100, INT_MAX, 0, 1000000000, INT_MAX},
    };
    for (const ProductionCase& c : cases) {
        // The rounds reuse bdid 1 with different rows, and place() returns a building that already
        // exists, so this call must leave none behind from the previous round.
        loadGlobals(c.multiple);
        ZQUserBuilding* b = place(1, c.buildingid);
        b->setProductPet(c.rate);
        b->setResources(c.stored);
        // A collecttime of 0 means that no collection is known, which is why -1 maps to it and not
        // to a moment in the past.
        b->setCollecttime(c.collectAgo < 0 ? 0 : now() - c.collectAgo);
        EXPECT_EQ(b->computeResource(), c.expected) << c.what;
        EXPECT_EQ(b->getProductResource(), c.expected) << c.what;
    }
}

TEST_F(BuildingTest, SpeedFullnessCollectAndRestore) {
    ZQUserBuilding* coin = place(1, 1101);
    coin->setProductPet(10);
    coin->setResources(40);
    // Same numbers as the coin cap cases: 40 stored needs 21600 seconds at 10 an hour to reach
    // 100, so the building is one second short of full.
    coin->setCollecttime(now() - 21599);
    EXPECT_FLOAT_EQ(coin->getProductSpeed(), 10.f);
    EXPECT_FALSE(coin->isFullForResource());
    engine::clock::advance(1);
    EXPECT_TRUE(coin->isFullForResource());

    ZQUserBuilding* uncapped = place(2, 1102);
    uncapped->setProductPet(10);
    uncapped->setCollecttime(now() - 999999);
    EXPECT_FALSE(uncapped->isFullForResource()) << "cap 0 is no cap";
    ZQUserBuilding* farm = place(3, 1301);
    farm->setProductPet(10);
    farm->setCollecttime(now() - 999999);
    EXPECT_FALSE(farm->isFullForResource());

    // Collecting empties the store and restarts production from now, so the time already run is
    // not counted twice.
    coin->collectResource();
    EXPECT_EQ(coin->getResources(), 0);
    EXPECT_EQ(coin->getCollecttime(), now());

    ZQUserBuilding* farm2 = place(4, 1301);
    // 36 an hour is one unit per 100 seconds, so restoring banks 5 + 1 = 6 and moves collecttime
    // to now.
    farm2->setProductPet(36);
    farm2->setResources(5);
    farm2->setCollecttime(now() - 100);
    farm2->restoreProduct();
    EXPECT_EQ(farm2->getResources(), 6);
    EXPECT_EQ(farm2->getCollecttime(), now());
    // With collecttime equal to now the computed amount is 0, as the production cases show.
    // Writing that back would wipe the 6 just banked, so the second call must leave the store
    // alone.
    farm2->restoreProduct();
    EXPECT_EQ(farm2->getResources(), 6) << "a second restore in the same second keeps what was banked";
}

TEST_F(BuildingTest, FarmStates) {
    // ripeIn is an offset from now in seconds; zero overrides it with a ripetime of 0, which
    // stands for a field without a crop.
    struct FarmCase { const char* what; int ripeIn; bool zero; bool dig, gain; int gems; };
    const std::vector<FarmCase> cases = {
        {"no crop", 0, true, true, false, 0},
        {"ripe right now", 0, false, false, true, 0},
        {"ripe a while ago", -30, false, false, true, 0},
        {"an hour to go", 3600, false, false, false, CalcGemsByTime(3600)},
    };
    for (const FarmCase& c : cases) {
        ZQUserBuilding* farm = place(1, 1301);
        farm->setRipetime(c.zero ? 0 : now() + c.ripeIn);
        EXPECT_TRUE(farm->isFarmBuild());
        EXPECT_FALSE(farm->isFactory());
        EXPECT_EQ(farm->isNeedDig(), c.dig) << c.what;
        EXPECT_EQ(farm->isNeedGain(), c.gain) << c.what;
        EXPECT_EQ(farm->ripeNeedGems(), c.gems) << c.what;
    }
    // The table compares ripeNeedGems() with the same function it is expected to use, so the
    // actual price of an hour is pinned here.
    EXPECT_EQ(CalcGemsByTime(3600), 20);
}

TEST_F(BuildingTest, HelpRecordIsBoundedByItsLength) {
    ZQUserBuilding* b = place(1, 1101);
    b->setHelpForValue(2, 9);
    EXPECT_EQ(b->getHelpForValue(2), 0) << "an empty record has no entries";
    // The length set here fixes the valid indexes, 0 to 2. Writes at 3 and -1 are dropped without
    // growing the record, and reads there give 0.
    b->setHelps({0, 0, 0});
    b->setHelpForValue(2, 9);
    b->setHelpForValue(3, 7);
    b->setHelpForValue(-1, 7);
    EXPECT_EQ(b->getHelps(), (std::vector<int>{0, 0, 9}));
    EXPECT_EQ(b->getHelpForValue(3), 0);
    EXPECT_EQ(b->getHelpForValue(-1), 0);
}

TEST_F(BuildingTest, TemporaryIdSwapMovesTheFootprint) {
    // The walk map of a 12 x 12 lattice; the pet house's 2 x 2 footprint from (4, 5) covers
    // (4, 5), (4, 6), (5, 6) and (4, 7), the last one holding the door.
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(
        fixtures().tmx("user_map.tmx", town_test::staggeredMap(12, 12, town_test::gidRows(12, 12, 20))));
    ASSERT_NE(map, nullptr);
    PathInfo* grid = PathInfo::getInstance();
    grid->initWithTMX(map);

    // A building not yet confirmed goes by a time value as its bdid until the real id, 777 here,
    // replaces it.
    const int tmp = now();
    ZQUserBuilding* b = place(tmp, 1501);
    b->setX(4);
    b->setY(5);
    b->setIsNewCreate(true);
    // The grid keeps its own copy of the bdid, separate from the building's record, so the
    // position and id given here must match those set on b. The lattice has three cells per tile
    // along each side, 6 x 6 for 2 x 2 tiles.
    grid->placeBuild({4, 5}, {2, 2}, 2036, tmp, kPetHouseLattice);
    grid->placeBuild({9, 9}, {1, 1}, 2027, 50, "1,1,1;1,1,1;1,1,1");

    BuildBdidType* pair = BuildBdidType::create(tmp, 777);
    EXPECT_EQ(pair->getTimeBdid(), tmp);
    EXPECT_EQ(pair->getBdid(), 777);

    // The swap has to reach both places: the record in the manager and each footprint cell in the
    // grid. Otherwise the grid would keep naming a building that can no longer be looked up.
    buildings().setTmpUserBuildingForBdid(tmp, 777);
    EXPECT_EQ(buildings().getUserBuildingForBdid(777), b);
    EXPECT_EQ(buildings().getUserBuildingForBdid(tmp), nullptr);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 5}, {4, 6}, {5, 6}, {4, 7}}) {
        EXPECT_EQ(grid->getBuildId(x, y), 777) << x << "," << y;
        EXPECT_EQ(grid->getWalkBlock(x, y), 777) << x << "," << y;
    }
    // The points of a pet house are looked up by bdid as well, so the door must be found under the
    // new id.
    const std::vector<engine::Vec2>* door = grid->getPetHousePoints(777);
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->size(), 1u);
    EXPECT_EQ(door->front().x, 4.f);
    EXPECT_EQ(door->front().y, 7.f);
    EXPECT_EQ(grid->getBuildId(9, 9), 50) << "other footprints stay";

    // No building has the id 12345, so nothing is renamed and the earlier swap stays as it was.
    buildings().setTmpUserBuildingForBdid(12345, 888);
    EXPECT_EQ(buildings().getUserBuildingForBdid(888), nullptr);
    EXPECT_EQ(grid->getBuildId(4, 5), 777);
}

TEST_F(BuildingTest, LevelIsShownOnlyForTypesWithSeveralRows) {
    struct ShowCase { int buildingid; bool nameOnly; };
    // True means the name is shown without a level. Rows 1101 and 1103 share a type with others,
    // so even the top one shows its level; an id without a row gives the name alone.
    for (const ShowCase& c : std::vector<ShowCase>{
             {1301, true}, {1101, false}, {1103, false}, {2201, true} /* type 2004 */, {4242, true}}) {
        EXPECT_EQ(buildings().judgeShowLevel(c.buildingid), c.nameOnly) << c.buildingid;
    }
}

struct UpgradeCase {
    const char* what;
    std::vector<std::pair<int, int>> placed;  // bdid, buildingid
    int gcoin, food;
    int busyBdid;  // state 1; 0 none
    int expected;  // bdid; 0 null
};

TEST_F(BuildingTest, UpgradeSuggestion) {
    // Row 1001 is the academy; its next level costs 500 gcoin, while that of 1201 costs 200 food.
    // With 1000 gcoin and no food only the dearer one can be paid, so 1 wins; 300 food makes 2
    // payable and cheaper. With nothing payable the cheapest is still suggested. Making the
    // academy busy in the second and the tree case removes it as a candidate, so the result shows
    // the other building being refused.
    const std::vector<UpgradeCase> cases = {
        {"no academy", {{1, 1201}, {2, 1101}}, 9999, 9999, 0, 0},
        {"beyond the academy's level", {{1, 1001}, {2, 1101}}, 0, 0, 1, 0},
        {"affordable first, though dearer", {{1, 1001}, {2, 1201}}, 1000, 0, 0, 1},
        {"cheapest when it can be paid", {{1, 1001}, {2, 1201}}, 1000, 300, 0, 2},
        {"unaffordable as a fallback", {{1, 1001}, {2, 1201}}, 0, 0, 0, 2},
        {"busy buildings are skipped", {{1, 1001}, {2, 1201}}, 0, 0, 2, 1},
        {"trees are never suggested", {{1, 1001}, {2, 1401}}, 0, 0, 1, 0},
        {"top levels are skipped", {{1, 1002}, {2, 1301}}, 9999, 0, 0, 0},
    };
    for (const UpgradeCase& c : cases) {
        // Must come before the account is fetched and the buildings placed, because the cases
        // reuse bdids 1 and 2 with other rows.
        clearModel();
        ZQAccount* a = account();
        a->setGcoin(c.gcoin);
        a->setFood(c.food);
        for (const auto& [bdid, row] : c.placed) place(bdid, row);
        if (c.busyBdid) buildings().getUserBuildingForBdid(c.busyBdid)->setState(1);
        ZQUserBuilding* tip = buildings().getUserBuildingForUpgradeBuild();
        EXPECT_EQ(tip ? tip->getBdid() : 0, c.expected) << c.what;
    }
}

TEST_F(BuildingTest, UpgradeSuggestionReordersThePlacedList) {
    place(1, 1001);  // next level 500
    place(2, 1201);  // next level 200
    place(3, 1401);  // next level 1
    place(4, 1301);  // no next level, price 10
    place(5, 1002);  // no next level, price 500
    place(6, 1103);  // no next level, price 900
    // The query sorts the manager's placed list itself, so placement order is gone afterwards.
    // Buildings with a next level come first by its price (1, 200, 500), then the rest by their
    // own (10, 500, 900). The tree takes part in the sort although it is not suggested.
    buildings().getUserBuildingForUpgradeBuild();
    EXPECT_EQ(bdidsOf(buildings().getAllUserBuilds()), (std::vector<int>{3, 2, 1, 4, 5, 6}));

    clearModel();
    place(1, 1103);
    place(2, 1301);
    place(3, 1002);
    // The own prices are 900, 10 and 500 in placement order, which gives 2, 3, 1.
    buildings().getUserBuildingForUpgradeBuild();
    EXPECT_EQ(bdidsOf(buildings().getAllUserBuilds()), (std::vector<int>{2, 3, 1}))
        << "buildings without a next level go by their own price";
}

}  // namespace
}  // namespace model_test
