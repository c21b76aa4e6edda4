// Tests of the walking states on fixture maps with the real path search: the start fix, the point order, the walking step, moved plots and factories.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FigureEnv.h"
#include "Foundation/ScDataManager.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/SoldierLogic.h"
#include "engine/notification/NotificationCenter.h"

namespace town_test {
namespace {

/** A bare state that only walks its list, counting its steps. */
class StepLogic : public SoldierBaseLogic {
public:
    // Counts before walking, because walkStep() can come back through this override within the
    // same frame. A move that takes no time therefore shows up as a second call.
    void updateLogic(float dt) override {
        ++calls;
        walkStep(dt);
    }
    // Replaces the path list. The point to be walked next stands last, since walking takes points
    // from the end.
    void setPoints(const std::vector<engine::Vec2>& nextLast) {
        newPathList();
        for (const engine::Vec2& p : nextLast) _pathList->addControlPoint(p);
    }
    int calls = 0;
};

// Runs the walking logics without the state machine around them: a test builds a map, puts a
// figure on it, hands a logic to own() and drives it through findPath() and updateLogic(). Path
// searches progress through the queue that searchDone() steps. Buildings exist twice, as display
// objects and as taken tiles on the walk map, and building() and move() keep the two in agreement.
class WalkingStateTest : public FigureEnv {
protected:
    void SetUp() override {
        FigureEnv::SetUp();
        writePetArt(fixtures(), kBase, {{"idle_rb", 1}, {"walk_rb", 2}, {"walk_rt", 2}});
    }
    // The order matters: the logics drop their searches and are released first, searches still
    // parked then run out, and the base fixture is taken down last, while nothing here uses it any
    // more.
    void TearDown() override {
        for (SoldierBaseLogic* l : logics) {
            l->clearFindPath();
            l->release();
        }
        logics.clear();
        letParkedSearchesEnd();
        FigureEnv::TearDown();
    }
    template <class T>
    T* own(T* logic, SoldierSprite* f) {
        // Equips the logic with a figure and a speed and takes over the reference from new, which
        // TearDown() releases. Callers must not release it themselves.
        logic->setSoldierDisSprite(f);
        logic->setMoveSpeed(64.f);
        logics.push_back(logic);
        return logic;
    }
    /** Frames with the search queue's per-frame step until the logic's search is done. */
    bool searchDone(const SoldierBaseLogic* logic) {
        return runUntil([&] {
            FindPathManager::getInstance()->checkOperationExcute();
            return logic->getFinder() && logic->getFinder()->isFinished();
        });
    }
    /** A placed building of the type on the walk map, with its record and lattice. */
    BuildDisplayObject* building(int bdid, int btid, const engine::Vec2& at, int n, const std::string& lattice) {
        auto* row = hold(new ZQBuilding());
        row->release();
        row->setBtid(btid);
        row->setLattice(lattice);
        row->setWidth(n);
        row->setHeight(n);
        auto* record = hold(new ZQUserBuilding());
        record->release();
        record->setBdid(bdid);
        record->setBuilding(row);
        BuildDisplayObject* build = hold(BuildDisplayObject::create(nullptr, nullptr, record));
        // Tile and map entry are set together, because move() later reads the old place from the
        // display object to free it on the map.
        build->setLeftTopTile(at);
        walkMap()->placeBuild(at, {static_cast<float>(n), static_cast<float>(n)}, btid, bdid, lattice);
        return build;
    }
    void move(BuildDisplayObject* build, const engine::Vec2& to, int n) {
        const engine::Size size{static_cast<float>(n), static_cast<float>(n)};
        const int btid = build->getUserBuilding()->getBuilding()->getBtid();
        // Frees the old tiles while the display object still knows them; after setLeftTopTile()
        // the old place would be lost.
        walkMap()->talkUpBuild(build->getLeftTopTile(), size, btid);
        walkMap()->placeBuild(to, size, btid, build->getUserBuilding()->getBdid(),
                              build->getUserBuilding()->getBuilding()->getLattice());
        build->setLeftTopTile(to);
        // Sent last, so that listeners find the new place both on the map and on the building.
        // They react during this call: the tests read the changed phase right after move().
        engine::NotificationCenter::getInstance()->postNotification("Build_move", build);
    }

    std::vector<SoldierBaseLogic*> logics;
};

TEST_F(WalkingStateTest, AFigureOnAnUnwalkableTileFirstStepsOntoTheNearestWalkableOneAbove) {
    // The block two rows above (4, 6): water except (4, 4) and (4, 8), equally near, and (3, 7), farther.
    std::vector<GidMark> water;
    // Leaves (4, 4), (4, 8) and (3, 7) dry, so the figure on (4, 6) has two equally near ways off
    // the water and one farther.
    for (const auto& t : std::vector<std::pair<int, int>>{{3, 5}, {3, 6}, {4, 5}, {4, 6}, {5, 6}, {4, 7}}) {
        water.push_back({t.first, t.second, 0});
    }
    showMap(12, 14, water);
    SoldierSprite* f = figure(kBase, tile(4, 6));
    auto* logic = own(new SoldierBaseLogic(), f);
    logic->findPath(tile(8, 10));
    // The correction moves the figure itself and not just the start of the search.
    EXPECT_EQ(f->getLeftTopTile(), tile(4, 4)) << "the first of two equally near tiles";
    EXPECT_EQ(logic->getStartTile(), tile(4, 4));
    EXPECT_EQ(logic->getTargetTile(), tile(8, 10));
    ASSERT_TRUE(searchDone(logic));
    ASSERT_NE(logic->getFinder()->getResultPoints(), nullptr);
    EXPECT_GT(logic->getFinder()->getResultPoints()->count(), 0);

    // With nothing walkable around the tile stays; an unwalkable target ends the search at once, empty.
    showMap(12, 14, {{4, 4, 0}, {3, 5, 0}, {3, 6, 0}, {4, 5, 0}, {4, 6, 0}, {3, 7, 0}, {5, 6, 0}, {4, 7, 0}, {4, 8, 0}});
    // A new figure for the second map, whose marks now cover those three dry tiles as well.
    SoldierSprite* stuck = figure(kBase, tile(4, 6));
    auto* other = own(new SoldierBaseLogic(), stuck);
    other->findPath(tile(4, 8));
    EXPECT_EQ(stuck->getLeftTopTile(), tile(4, 6));
    // No queue step is run here: the search has to be finished already when findPath() returns,
    // with an empty result and not a missing one.
    ASSERT_TRUE(other->getFinder()->isFinished());
    EXPECT_EQ(other->getFinder()->getResultPoints()->count(), 0);
}

TEST_F(WalkingStateTest, ThePointNearestTheStartIsWalkedFirst) {
    showMap(12, 12);
    SoldierSprite* f = figure(kBase, tile(2, 2));
    struct Case {
        std::vector<engine::Vec2> result;
        const char* why;
    } cases[] = {
        {{tile(6, 6), tile(12, 12), tile(20, 20)}, "the first point is nearer: reversed"},
        {{tile(20, 20), tile(12, 12), tile(6, 6)}, "the last point is nearer: as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* logic = own(new StepLogic(), f);
        // Sets the start tile (2, 2), against which the two ends of a result are measured.
        logic->findPath(tile(2, 2));
        // Empties the list, so the count of 3 below comes from the added result alone.
        logic->setPoints({});
        auto* result = engine::PointArray::create(3);
        for (const engine::Vec2& p : c.result) result->addControlPoint(p);
        logic->addFindPathPoints(result);
        ASSERT_EQ(logic->getPathList()->count(), 3);
        // Both rows must end up alike: (6, 6), the end nearer to the start, at the last index
        // where walking begins, and (20, 20) at index 0.
        EXPECT_EQ(logic->getPathList()->getControlPointAtIndex(2), tile(6, 6));
        EXPECT_EQ(logic->getPathList()->getControlPointAtIndex(0), tile(20, 20));
        logic->addFindPathPoints(nullptr);
        EXPECT_EQ(logic->getPathList()->count(), 3) << "nothing for a missing result";
    }
}

TEST_F(WalkingStateTest, ZeroTimeMovesTakeTheNextPointAndAnUnwalkablePointDropsTheRest) {
    showMap(12, 12);
    walkMap()->placeBuild(tile(7, 7), {1, 1}, 2001, 9, latticeText(1, 1));
    const engine::Vec2 blocked(22.f, 21.f);  // a taken mini tile of (7, 7)
    ASSERT_FALSE(walkMap()->isWalkableForMiniTile(blocked));
    SoldierSprite* f = figure(kBase, tile(2, 2));
    frames().step();
    const engine::Vec2 here(9.f, 9.f);
    // Puts the figure exactly on the mini tile of its first point, so that move has no length and
    // takes no time.
    f->setPosition(MapManager::getInstance()->getTileMiniPosition(here));

    auto* walk = own(new StepLogic(), f);
    // Taken from the end: first the point under the figure, then (15, 15). The first costs no
    // time, so the second is begun in the same update and the list is empty after one frame.
    walk->setPoints({engine::Vec2(15.f, 15.f), here});
    walk->updateLogic(0.1f);
    EXPECT_EQ(walk->calls, 2) << "the zero-time move ran the step again in the same frame";
    EXPECT_EQ(walk->getPathList()->count(), 0);
    EXPECT_GT(walk->getStepDuration(), 0.f);

    // Ends the move started above, which would otherwise pull the figure away from the position
    // set next.
    f->stopAllActions();
    f->setPosition(MapManager::getInstance()->getTileMiniPosition(here));
    auto* dropped = own(new StepLogic(), f);
    // The point under the figure is passed in zero time, then the blocked one comes up. (14, 14)
    // and (15, 15) are walkable but lie behind it, so they go too.
    dropped->setPoints({engine::Vec2(15.f, 15.f), engine::Vec2(14.f, 14.f), blocked, here});
    dropped->updateLogic(0.1f);
    EXPECT_EQ(dropped->getPathList()->count(), 0) << "the points after the unwalkable one are dropped";
    // A step duration of -1 marks that no move is under way.
    EXPECT_FLOAT_EQ(dropped->getStepDuration(), -1.f);
}

TEST_F(WalkingStateTest, APlotMovedWhileThePetWalksToItIsSearchedAgain) {
    showMap(14, 14);
    // Marks one cell of the lattice differently from the plain text; the check below requires that
    // the map then offers the plot's own tile for sowing.
    const std::string oneFree = latticeText(1, 1, {{1, 1, 0}});
    BuildDisplayObject* plot = building(31, 2029, tile(3, 3), 1, oneFree);
    ASSERT_EQ(walkMap()->getSeedPositionByBuildingId(31), tile(3, 3));
    SoldierSprite* f = figure(kBase, tile(9, 10));
    frames().step();
    engine::Vector<BuildDisplayObject*> plots;
    plots.pushBack(plot);
    auto* seed = own(new SoldierSeedLogic(plots), f);

    // One update per phase: this one picks the plot and starts the search, the next one after the
    // search takes the route over (phase 2), and the third begins to walk.
    seed->updateLogic(0.f);
    EXPECT_EQ(seed->getPhase(), 1);
    EXPECT_EQ(seed->getTargetTile(), tile(3, 3));
    ASSERT_NE(f->getWorkMaterial(), nullptr) << "the seed bag";
    ASSERT_TRUE(searchDone(seed));
    seed->updateLogic(0.f);
    ASSERT_EQ(seed->getPhase(), 2);
    ASSERT_GT(seed->getPathList()->count(), 0);
    seed->updateLogic(0.f);

    const AStarPathFinder* first = seed->getFinder();
    move(plot, tile(10, 4), 1);
    // The phase falls back to 0 through the notification alone, before any update; the following
    // update then starts the search to the new tile.
    EXPECT_EQ(seed->getPhase(), 0);
    seed->updateLogic(0.f);
    EXPECT_EQ(seed->getPhase(), 1);
    EXPECT_NE(seed->getFinder(), first) << "a new search";
    EXPECT_EQ(seed->getTargetTile(), tile(10, 4));
    EXPECT_FALSE(seed->hasFinishSeeded());
}

TEST_F(WalkingStateTest, AFactoryMovedWhileThePetCarriesAMaterialGivesANewPlaceToStand) {
    showMap(16, 16);
    const std::string lattice = latticeText(2, 1);
    ZQMyPetBreedInfo* pet = newPet(7, kBase, 11);
    SoldierDisplayObject* walker = hold(SoldierDisplayObject::create(pet));
    pet->release();
    BuildDisplayObject* factory = building(41, 2028, tile(3, 3), 2, lattice);
    factory->getUserBuilding()->addWorkPetId(7);
    BuildDisplayObject* stranger = building(42, 2028, tile(10, 10), 2, lattice);
    // The other factory stands first in the list and next to the figure, at (10, 10) against (9,
    // 9), so neither list order nor distance can explain the choice of the one at (3, 3).
    std::vector<BuildDisplayObject*> town{stranger, factory};
    town::figureTownAccess().buildings = [&](BaseLayer*) { return town; };

    SoldierSprite* f = figure(kBase, tile(9, 9), pet);
    auto* work = own(new SoldierWorkLogic(), f);
    work->setSoldierData(walker);
    const engine::Vec2 place = work->getFindPoint(true);
    EXPECT_EQ(work->getWorkplace(), factory) << "only the factory that employs the pet, however far";
    // Recomputes the places to stand around a building whose corner is on the given tile. The
    // lambda returns the points by value, so they can be kept after the call.
    const auto placesAt = [&](const engine::Vec2& t) {
        return walkMap()->getBuildExitPoints2(t, lattice)->points();
    };
    const std::vector<engine::Vec2> before = placesAt(tile(3, 3));
    // Which of the places is chosen is left open; the test asks just that it is one of them.
    EXPECT_NE(std::find(before.begin(), before.end(), place), before.end());
    EXPECT_TRUE(work->isJiaGongChangFindPoint(place));
    EXPECT_FALSE(work->isJiaGongChangFindPoint(tile(0, 0)));
    EXPECT_EQ(work->getFindPoint(false), engine::Vec2(0.f, 0.f)) << "no coin factory employs it";

    // Looks up the material factory again after the failed coin lookup, so that the pet has a
    // workplace when that factory moves.
    work->getFindPoint(true);
    // Phase 9 is set by hand as the stage of carrying; the move has to put it back to 8 and choose
    // a new target without an update.
    work->setPhase(9);
    move(factory, tile(9, 5), 2);
    EXPECT_EQ(work->getPhase(), 8);
    const std::vector<engine::Vec2> after = placesAt(tile(9, 5));
    EXPECT_NE(std::find(after.begin(), after.end(), work->getTarget()), after.end()) << "a place at the new site";
    EXPECT_EQ(work->getTargetTile(), work->getTarget());
    EXPECT_EQ(work->getLeftTopPos(), tile(9, 5));
}

TEST_F(WalkingStateTest, APetThatNoFactoryEmploysStartsOverAfterDigging) {
    // The material list of the ground has the single entry 3, so the result does not depend on how
    // an entry is picked. The fixture must be written before loadLoadingSC() reads it.
    fixtures().json("res/sc/materials.sc", R"({"s_materials":{"tile":{"20":[3]},"materials":{"3":"m.png"}}})");
    ScDataManager::getInstance()->loadLoadingSC();
    showMap(12, 12);
    ZQMyPetBreedInfo* pet = newPet(7, kBase, 11);
    SoldierDisplayObject* walker = hold(SoldierDisplayObject::create(pet));
    pet->release();
    SoldierSprite* f = figure(kBase, tile(5, 5), pet);
    auto* work = own(new SoldierWorkLogic(), f);
    work->setSoldierData(walker);
    EXPECT_EQ(work->showWajue(), 3) << "the material of the figure's ground";
    // No factory is built in this test, so the pet has nowhere to bring its material: phase 7
    // leads back to 1, and the material is taken off the figure.
    work->setPhase(7);
    work->updateLogic(0.f);
    EXPECT_EQ(work->getPhase(), 1);
    EXPECT_EQ(f->getWorkMaterial(), nullptr);
    EXPECT_EQ(work->getWorkplace(), nullptr);
}

TEST_F(WalkingStateTest, OnlyAHomelessWorkerSaysItsWorkSpeech) {
    showMap(12, 12);
    struct Case {
        bool noHome;
        bool says;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noHome ? "homeless" : "housed");
        SoldierSprite* f = figure(kBase, tile(5, 5));
        auto* work = own(new SoldierWorkLogic(), f);
        work->setNoHome(c.noHome);
        work->setInWorkSay("SAY_NO_HOUSE");
        work->setPhase(2);
        work->updateLogic(0.f);
        // Both rows go on to phase 3; having a home decides about the speech and not about the
        // progress.
        EXPECT_EQ(work->getPhase(), 3);
        EXPECT_EQ(f->getSpeechBubble() != nullptr, c.says);
        // Gives the housed worker a bubble too, so that the next check shows it being removed. The
        // homeless worker still has one after the same call.
        f->petSay("OTHER");
        work->changeSayState();
        EXPECT_EQ(f->getSpeechBubble() != nullptr, c.noHome) << "a housed worker's bubble goes at once";
    }
}

TEST_F(WalkingStateTest, ReseedingWithTheSameSecondDrawsTheSameValues) {
    showMap(8, 8);
    SoldierSprite* f = figure(kBase, tile(2, 2));
    auto* a = own(new SoldierWorkLogic(), f);
    auto* b = own(new SoldierWorkLogic(), f);
    // Two separate logics draw right after one another, because equal results depend on both using
    // the same seed.
    a->randState();
    b->randState();
    EXPECT_EQ(a->getPhase(), b->getPhase());
    // The bounds are inclusive: a phase from 1 to 11, and below it 1 to 5 walks.
    EXPECT_GE(a->getPhase(), 1);
    EXPECT_LE(a->getPhase(), 11);
    a->productWalkTimes();
    b->productWalkTimes();
    EXPECT_EQ(a->getWalksLeft(), b->getWalksLeft());
    EXPECT_GE(a->getWalksLeft(), 1);
    EXPECT_LE(a->getWalksLeft(), 5);
}

}  // namespace
}  // namespace town_test
