// Tests of the walking pet: the state decision table, the forced ways out of villa and house, ordered sowing, the tap cheer and the work ordering.
#include <vector>

#include <gtest/gtest.h>

#include "FigureEnv.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/SoldierLogic.h"

namespace town_test {
namespace {

// Checks a pet's choice of state and the states that follow from it by setting flags, home and
// team on a figure from walker(). The table test then calls dealComputeState() for the bare
// decision, while the map tests call updateLogic(), which also carries the decision out. Those map
// tests need showMap() before createSprite(map), and they end with clearFindPath(). A decision
// stands until resetSoldierState() reopens it, so inputs changed afterwards take effect after a
// reset. The ordering test compares work values and needs neither map nor sprite.
class WalkingPetTest : public FigureEnv {
protected:
    void SetUp() override {
        FigureEnv::SetUp();
        writePetArt(fixtures(), kBase, {{"idle_rb", 2}, {"cheer_rb", 3}, {"walk_rb", 2}});
        house = hold(new ZQUserBuilding());
        // Gives up the reference from new; the one taken by hold() keeps the record alive for the
        // test.
        house->release();
        house->setBdid(77);
    }
    engine::Vector<BuildDisplayObject*> plots(int n) {
        engine::Vector<BuildDisplayObject*> out;
        for (int i = 0; i < n; ++i) {
            auto* record = hold(new ZQUserBuilding());
            record->release();
            // The id comes from the size of held and not from i, which starts over at 0 in each
            // call, so a later batch need not repeat the ids of an earlier one.
            record->setBdid(100 + static_cast<int>(held.size()));
            out.pushBack(hold(BuildDisplayObject::create(nullptr, nullptr, record)));
        }
        return out;
    }

    ZQUserBuilding* house = nullptr;
};

TEST_F(WalkingPetTest, TheStateDecision) {
    struct Case {
        bool release, work, team, villa, mark, withHouse;
        int state;
        int next;  // -1: unchanged
        const char* why;
    } cases[] = {
        {true, true, true, true, true, true, 1, 10, "release wins over everything"},
        {false, true, true, true, false, true, 1, 2, "work wins over the team"},
        {false, false, true, true, false, true, 1, 7, "a team pet in the villa goes to the villa"},
        {false, false, true, false, false, true, 1, 1, "a team pet without a villa strolls"},
        {false, false, false, false, false, false, 4, 1, "no house: stroll"},
        {false, false, false, true, true, true, 1, 7, "moved into the villa while strolling"},
        {false, false, false, true, true, true, 5, 6, "in the house with the mark: out first"},
        {false, false, false, true, false, true, 5, 6, "a villa pet in its house comes out"},
        {false, false, false, true, false, true, 8, 7, "to the villa"},
        {false, false, false, true, false, true, 9, -1, "in the villa nothing changes"},
        {false, false, false, false, false, true, 9, 8, "out of the villa"},
        {false, false, false, false, false, true, 1, 4, "home"},
        {false, false, false, false, false, true, 5, -1, "already home"},
    };
    int upid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each row gets a fresh pet with its own id, because a decision sticks to the figure it
        // was made for.
        SoldierDisplayObject* w = walker(upid++);
        w->setIsNeedRelease(c.release);
        w->setInWork(c.work);
        w->setInWarQueue(c.team);
        // A villa pet carries the bdid of the house record, 77 from SetUp(); 0 means it belongs to
        // no villa.
        w->getSoldierData()->setBdid(c.villa ? 77 : 0);
        w->getSoldierData()->setIsNewBdid(c.mark);
        w->setHomeBuild(c.withHouse ? house : nullptr);
        w->setSoldierState(c.state);
        w->dealComputeState();
        // An undecided next state reads as 0, so the table's -1 is compared as 0.
        EXPECT_EQ(w->getNextState(), c.next < 0 ? 0 : c.next);
        EXPECT_FALSE(w->getNeedComputeState());
        // Deciding for the villa uses the mark up. A pet still in the house is sent out first (5
        // to 6) and keeps its mark through that decision.
        if (c.next == 7 && c.mark) {
            EXPECT_FALSE(w->getSoldierData()->getIsNewBdid()) << "the mark is used up";
        }
        if (c.state == 5 && c.mark) {
            EXPECT_TRUE(w->getSoldierData()->getIsNewBdid());
        }
        // Flips an input that would change the result if the decision ran again: the "home" row
        // would give 2 for work, but 4 has to stay.
        w->setInWork(!c.work);
        w->dealComputeState();
        EXPECT_EQ(w->getNextState(), c.next < 0 ? 0 : c.next) << "nothing is decided until the state is reset";
    }
}

TEST_F(WalkingPetTest, LeavingTheVillaOrTheHouseGoesThroughTheWayOut) {
    showMap(14, 14);
    struct Case {
        int from;
        int through;
        const char* why;
    } cases[] = {{9, 8, "villa"}, {5, 6, "house"}};
    int upid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SoldierDisplayObject* w = walker(upid++);
        w->createSprite(map);
        ASSERT_NE(w->getFigureSprite(), nullptr);
        // The state is set directly, without walking the pet there. The work order below would
        // lead to state 2 from a stroll, but from 9 or 5 the way out, 8 or 6, has to come first.
        w->setSoldierState(c.from);
        w->setInWork(true);
        w->resetSoldierState();
        // Zero time is enough to decide and enter the new state, and it moves nobody.
        w->updateLogic(0.f);
        EXPECT_EQ(w->getSoldierState(), c.through);
        // The two getters return different pointer types, so both are cast to void* to give the
        // conditional one common type.
        EXPECT_NE(c.through == 8 ? static_cast<void*>(w->getOutVillaLogic()) : static_cast<void*>(w->getHomeOutLogic()),
                  nullptr);
        EXPECT_EQ(w->getWorkLogic(), nullptr);
        w->clearFindPath();
    }
}

TEST_F(WalkingPetTest, AVillaPetMovedWhileStrollingWalksToTheVillaAndLivesThere) {
    showMap(14, 14);
    SoldierDisplayObject* w = walker(1);
    w->createSprite(map);
    w->updateLogic(0.f);
    ASSERT_EQ(w->getSoldierState(), SoldierStateIdle) << "homeless at first";

    // The new home is written in full before the reset, so the next update decides from the
    // finished set of values.
    w->getSoldierData()->setBdid(77);
    w->getSoldierData()->setIsNewBdid(true);
    w->setHomeBuild(house);
    w->resetSoldierState();
    w->updateLogic(0.f);
    EXPECT_EQ(w->getSoldierState(), SoldierStateGoVilla);
    EXPECT_FALSE(w->getSoldierData()->getIsNewBdid());
    // Each frame advances the pet and then the path search queue; without the queue's step the
    // walk would wait for its route.
    ASSERT_TRUE(runUntil([&] {
        w->updateLogic(frames().dt());
        FindPathManager::getInstance()->checkOperationExcute();
        return w->getSoldierState() == SoldierStateInVilla;
    }));
    EXPECT_NE(w->getInVillaLogic(), nullptr);
    // The logic of the walk is gone once the pet lives in the villa; one state's logic replaces
    // the other's.
    EXPECT_EQ(w->getGoVillaLogic(), nullptr);
    w->resortZOder(40);
    EXPECT_EQ(w->getFigureSprite()->getLocalZOrder(), 41) << "drawn just above the villa";
    w->clearFindPath();
}

TEST_F(WalkingPetTest, OrderingSowingDuringAnUnfinishedSowingAddsThePlots) {
    showMap(14, 14);
    SoldierDisplayObject* w = walker(1);
    w->createSprite(map);
    w->changeState(SoldierStateSeed, plots(2));
    ASSERT_EQ(w->getSoldierState(), SoldierStateSeed);
    ASSERT_NE(w->getSeedLogic(), nullptr);
    // Kept to prove that later orders extend this same object and do not start a new sowing.
    SoldierSeedLogic* sowing = w->getSeedLogic();
    EXPECT_EQ(sowing->getPlots().size(), 2);

    w->changeState(SoldierStateSeed, plots(1));
    EXPECT_EQ(sowing->getPlots().size(), 3) << "the same state: added";
    // A work order with plots also joins the running sowing: 2 from the start, 1 added, then 2
    // more make 5.
    w->changeState(SoldierStateWork, plots(2));
    EXPECT_EQ(w->getSoldierState(), SoldierStateSeed) << "the sowing is not given up";
    EXPECT_EQ(w->getSeedLogic(), sowing);
    EXPECT_EQ(sowing->getPlots().size(), 5);
    EXPECT_FALSE(w->canSeed() && w->getSoldierState() == SoldierStateInVilla);
    w->clearFindPath();
}

TEST_F(WalkingPetTest, ATappedPetCheersOnceAndResumes) {
    showMap(14, 14);
    SoldierDisplayObject* w = walker(1);
    w->createSprite(map);
    w->updateLogic(0.f);  // no house: strolling
    ASSERT_EQ(w->getSoldierState(), SoldierStateIdle);
    SoldierIdleLogic* stroll = w->getIdleLogic();
    ASSERT_NE(stroll, nullptr);
    // Phase and pointer are saved to show that the cheer pauses the stroll and does not rebuild
    // it.
    const int phase = stroll->getPhase();

    w->setIsSelect(true);
    SoldierSprite* f = w->getFigureSprite();
    int cheerFrames = 0;
    // The limit of 100 ends the loop if the selection is never cleared.
    while (w->getIsSelect() && cheerFrames < 100) {
        w->updateLogic(0.1f);
        // Asked again after the update, because the update that ends the cheer clears the
        // selection and must not be counted as a cheer frame.
        if (w->getIsSelect()) {
            EXPECT_EQ(f->getAnimationType(), SoldierAnimationCheer);
            ++cheerFrames;
        }
    }
    EXPECT_FALSE(w->getIsSelect());
    EXPECT_EQ(w->getCheerLogic(), nullptr);
    // Three is the number of cheer_rb frames written in SetUp().
    EXPECT_GE(cheerFrames, 3) << "one full cycle of the three cheer frames";
    EXPECT_LT(cheerFrames, 10);
    EXPECT_EQ(w->getIdleLogic(), stroll) << "the stroll resumes where it was";
    EXPECT_EQ(stroll->getPhase(), phase);
    EXPECT_EQ(f->getAnimationType(), SoldierAnimationIdle);
    w->clearFindPath();
}

TEST_F(WalkingPetTest, SortingByWorkHighestFirst) {
    struct Case {
        std::vector<int> work;
        std::vector<int> sorted;
    } cases[] = {
        {{3, 7, 5}, {7, 5, 3}}, {{5, 3, 5, 7, 3}, {7, 5, 5, 3, 3}}, {{4}, {4}}, {{1, 2}, {2, 1}}, {{}, {}},
    };
    int upid = 1;
    for (const Case& c : cases) {
        std::vector<SoldierDisplayObject*> pets;
        for (int work : c.work) pets.push_back(walker(upid++, work));
        // Sorts the pointer array in place. The rows cover duplicates, a single pet and a count of
        // 0; since work values are compared, the order among equal pets is left open.
        SoldierDisplayObject::startCompareSoldier(pets.data(), static_cast<int>(pets.size()));
        std::vector<int> got;
        for (SoldierDisplayObject* p : pets) got.push_back(p->getSoldierData()->getPetInfo()->getWork());
        EXPECT_EQ(got, c.sorted);
    }
    // The ids 90 and 91 stay clear of 1 to 11, which the table used up.
    SoldierDisplayObject* low = walker(90, 1);
    SoldierDisplayObject* high = walker(91, 9);
    // Work 1 sorts below work 9, so the operators follow the value itself, while the sort above
    // puts the highest first.
    EXPECT_TRUE(*low < *high);
    EXPECT_TRUE(*high > *low);
    EXPECT_FALSE(*high < *low);
}

}  // namespace
}  // namespace town_test
