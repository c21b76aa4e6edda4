// Working-pet assignment tests: the worked examples of workers, rates, houses and villas, banking and the no-candidate case.
#include <vector>

#include <gtest/gtest.h>

#include "Model/ZQPetBreedInfo.h"
#include "Scene/Town/PetsOperationLogic.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "TownModelEnv.h"

namespace model_test {
namespace {

/** The island's walking pets, held for the test. */
class Island {
public:
    // Gives back the reference that add() took for each walker.
    ~Island() {
        for (SoldierDisplayObject* w : _walkers) w->release();
    }
    // Builds a pet with the given work value and wraps it in a walker. A villaBdid of 0 makes an
    // ordinary pet; another value names the building it lives in, whether or not that building
    // exists.
    SoldierDisplayObject* add(int upid, int work, int villaBdid = 0) {
        auto* form = new ZQPetInfo();
        form->setWork(work);
        auto* pet = new ZQMyPetBreedInfo();
        pet->setPetInfo(form);
        // The local reference is dropped once the pet has been given the form; the pet is released
        // the same way after the walker is created.
        form->release();
        pet->setUpid(upid);
        pet->setBdid(villaBdid);
        SoldierDisplayObject* walker = SoldierDisplayObject::create(pet);
        pet->release();
        // This reference keeps the walker alive for the whole test and is paired with the release
        // in the destructor.
        walker->retain();
        _walkers.push_back(walker);
        return walker;
    }
    // Pets come in the order they were added, which the tie between equal workers depends on.
    const std::vector<SoldierDisplayObject*>& pets() const { return _walkers; }

private:
    std::vector<SoldierDisplayObject*> _walkers;
};

class WorkingPetTest : public TownModelEnv {
protected:
    // Runs the whole assignment over the pets added so far. With restore set, production at the
    // old rate is banked before rates are recomputed.
    void assign(bool restore = false) { logic.computeLogic(island.pets(), restore, account()); }

    // Declared before logic, so it is destroyed after it and the walkers outlive the object that
    // worked on them.
    Island island;
    PetsOperationLogic logic;
};

TEST_F(WorkingPetTest, BestWorkersWorkEverywhereAtOnce) {
    ZQUserBuilding* a = place(1, 1101);  // 2 places
    ZQUserBuilding* b = place(2, 1201);  // 1 place
    SoldierDisplayObject* nine = island.add(11, 9);
    SoldierDisplayObject* seven = island.add(12, 7);
    SoldierDisplayObject* five = island.add(13, 5);
    assign();

    // A pet counts in every building it fits: a takes the two best, 9 + 7 = 16, and b takes the
    // best again for 9.
    EXPECT_EQ(a->getProductPet(), 16);
    EXPECT_EQ(b->getProductPet(), 9);
    EXPECT_EQ(a->getWorkPets(), (std::vector<int>{11, 12}));
    EXPECT_EQ(b->getWorkPets(), (std::vector<int>{11}));
    EXPECT_TRUE(nine->getInWork());
    EXPECT_TRUE(seven->getInWork());
    // The third best worker would need a building with three places, and the largest here has two.
    EXPECT_FALSE(five->getInWork()) << "no building has 3 places";
    EXPECT_TRUE(five->isSoldierStateResetPending());
    EXPECT_EQ(logic.getCurrentAccount(), account());
    EXPECT_FLOAT_EQ(a->getProductSpeed(), 16.f);

    assign();
    EXPECT_EQ(a->getProductPet(), 16) << "a second run recomputes, it does not add up";
    EXPECT_EQ(a->getWorkPets(), (std::vector<int>{11, 12}));
}

TEST_F(WorkingPetTest, EqualWorkersGoInArrayOrder) {
    ZQUserBuilding* b = place(1, 1201);  // 1 place
    SoldierDisplayObject* first = island.add(21, 5);
    // The later pet has the lower upid, so a tie broken by upid would pick 20 and not 21.
    SoldierDisplayObject* second = island.add(20, 5);
    assign();
    EXPECT_EQ(b->getWorkPets(), (std::vector<int>{21}));
    EXPECT_TRUE(first->getInWork());
    EXPECT_FALSE(second->getInWork());
}

TEST_F(WorkingPetTest, SeedingAndReleasedPets) {
    ZQUserBuilding* b = place(1, 1101);
    ZQUserBuilding* house = place(2, 1501);
    // With work 100 this pet would take the first place if the release mark were ignored.
    SoldierDisplayObject* released = island.add(1, 100);
    released->setIsNeedRelease(true);
    SoldierDisplayObject* seeding = island.add(2, 50);
    seeding->setSoldierState(SoldierDisplayObject::kStateSeeding);
    seeding->setNeedComputeState(false);
    // Set by hand so that a run which cleared or recomputed the flag would show.
    seeding->setInWork(true);
    island.add(3, 4);
    assign();

    // The pet with work 4 is the only candidate left, though the seeding one has 50.
    EXPECT_EQ(b->getWorkPets(), (std::vector<int>{3}));
    EXPECT_FALSE(released->getInWork());
    EXPECT_EQ(released->getHomeBuild(), nullptr);
    EXPECT_TRUE(seeding->getInWork()) << "a seeding pet is left as it is";
    EXPECT_FALSE(seeding->isSoldierStateResetPending());
    EXPECT_EQ(seeding->getHomeBuild(), house) << "but it still gets a home";
    EXPECT_EQ(house->getHomePets(), (std::vector<int>{2, 3}));
}

TEST_F(WorkingPetTest, HousesFillByBdidWithTheLowestUpids) {
    // Placed before the house with the lower bdid, so filling in order of placement would give the
    // opposite result.
    ZQUserBuilding* h30 = place(30, 1501);
    ZQUserBuilding* h12 = place(12, 1501);
    std::vector<SoldierDisplayObject*> byUpid;
    // Indexes of byUpid follow this list and not the sorted upids: 0 is pet 5, 2 is pet 9 and 3 is
    // pet 1.
    for (int upid : {5, 3, 9, 1, 7}) byUpid.push_back(island.add(upid, 1));
    assign();

    // Each house holds two. Sorted, the pets are 1, 3, 5, 7, 9: house 12 takes 1 and 3, house 30
    // takes 5 and 7, and 9 is left over.
    EXPECT_EQ(h12->getHomePets(), (std::vector<int>{1, 3}));
    EXPECT_EQ(h30->getHomePets(), (std::vector<int>{5, 7}));
    EXPECT_EQ(byUpid[0]->getHomeBuild(), h30);
    EXPECT_EQ(byUpid[3]->getHomeBuild(), h12);
    EXPECT_EQ(byUpid[2]->getHomeBuild(), nullptr) << "pet 9 stays homeless";
    EXPECT_EQ(h12->getProductPet(), 0) << "houses do not produce";
}

TEST_F(WorkingPetTest, VillaPetsGoHomeToTheirVilla) {
    ZQUserBuilding* villa = place(40, 1601);
    ZQUserBuilding* house = place(41, 1501);
    SoldierDisplayObject* inVilla = island.add(8, 1, 40);
    // No building has bdid 77. The house has room, yet the pet must stay homeless and not be moved
    // there.
    SoldierDisplayObject* lost = island.add(9, 1, 77);
    assign();

    EXPECT_EQ(inVilla->getHomeBuild(), villa);
    EXPECT_EQ(villa->getVillaPet(), 8);
    EXPECT_EQ(lost->getHomeBuild(), nullptr) << "its villa is not on the island";
    EXPECT_TRUE(house->getHomePets().empty()) << "villa pets never move into houses";
}

TEST_F(WorkingPetTest, RestoreBanksTheOldRateFirst) {
    struct RestoreCase { bool restore; int resources; int collectAgo; };
    // An hour at rate 10 gives 10 resources and moves the collect time to now. Without restore
    // neither the resources nor the time changes.
    for (const RestoreCase& c : std::vector<RestoreCase>{{true, 10, 0}, {false, 0, 3600}}) {
        // Both rounds place a building under id 1, so the first one has to be gone.
        clearModel();
        ZQUserBuilding* farm = place(1, 1301);  // no cap, 0 places
        farm->setProductPet(10);
        farm->setCollecttime(now() - 3600);
        // A separate island per round, so the pet of the first round does not take part in the
        // second.
        Island pets;
        pets.add(1, 3);
        // Banking has to come before the recompute: the farm has no places, its new rate is 0, and
        // the past hour would otherwise bring nothing.
        logic.computeLogic(pets.pets(), c.restore, account());
        EXPECT_EQ(farm->getResources(), c.resources) << "restore " << c.restore;
        EXPECT_EQ(farm->getCollecttime(), now() - c.collectAgo) << "restore " << c.restore;
        EXPECT_EQ(farm->getProductPet(), 0) << "its rate is recomputed";
    }
}

TEST_F(WorkingPetTest, WithoutCandidatesNoBuildingChanges) {
    ZQUserBuilding* b = place(1, 1101);
    b->setProductPet(42);
    b->addWorkPetId(99);
    ZQUserBuilding* house = place(2, 1501);
    // The only pet is seeding, so the run has nobody to put to work.
    SoldierDisplayObject* seeding = island.add(1, 9);
    seeding->setSoldierState(SoldierDisplayObject::kStateSeeding);
    seeding->setHomeBuild(house);
    // Even with restore set, the rate 42 and the worker 99 stay as they were; only the homes are
    // reset.
    assign(true);

    EXPECT_EQ(b->getProductPet(), 42);
    EXPECT_EQ(b->getWorkPets(), (std::vector<int>{99}));
    EXPECT_EQ(seeding->getHomeBuild(), nullptr) << "homes are still cleared";
    EXPECT_TRUE(house->getHomePets().empty());

    // An empty list with a null account is accepted, and the null replaces the account of the
    // earlier run.
    logic.computeLogic({}, false, nullptr);
    EXPECT_EQ(logic.getCurrentAccount(), nullptr);
}

TEST_F(WorkingPetTest, PickersSkipReleasedPetsAndNonHouses) {
    Island pets;
    // Has both the highest work and the lowest upid, so it would win either picker if the mark
    // were not checked.
    SoldierDisplayObject* marked = pets.add(1, 50);
    marked->setIsNeedRelease(true);
    SoldierDisplayObject* low = pets.add(2, 10);
    EXPECT_EQ(PetsOperationLogic::getMaxWorkPet(pets.pets()), low);
    EXPECT_EQ(PetsOperationLogic::getMinUpidPet(pets.pets()), low);
    EXPECT_EQ(PetsOperationLogic::getMaxWorkPet({}), nullptr);
    EXPECT_EQ(PetsOperationLogic::getMinUpidPet({marked}), nullptr);

    ZQUserBuilding* factory = place(1, 1101);
    ZQUserBuilding* house = place(5, 1501);
    // The factory has the lower bdid, 1 against 5, so the building's kind must be checked before
    // the ids are compared.
    EXPECT_EQ(PetsOperationLogic::getMinBdidBuild({factory, house}), house);
    EXPECT_EQ(PetsOperationLogic::getMinBdidBuild({factory}), nullptr);
}

}  // namespace
}  // namespace model_test
