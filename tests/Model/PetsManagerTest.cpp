// Pets manager tests: loading server rows, the strongest five, sorts, teams, previews, enemies, the test battle and the per-second update.
#include <gtest/gtest.h>

#include "PetsTestEnv.h"
#include "engine/base/AutoreleasePool.h"

namespace model_test {
namespace {

// Keeps the order of the list, so comparing its result with a literal checks the order of the pets
// as well as which pets are there.
std::vector<int> upids(const std::vector<ZQMyPetBreedInfo*>& list) {
    std::vector<int> out;
    for (const ZQMyPetBreedInfo* p : list) out.push_back(p->getUpid());
    return out;
}

// Adds a log of two notices to the pet fixture. Tests read it to tell whether a row was taken
// (ALL_PET_ATTACK_UP) and whether a breeding ended (petLoveOver).
class PetsManagerTest : public PetsEnv {
protected:
    void SetUp() override {
        PetsEnv::SetUp();
        // Made after the base set-up and dropped before the base tear-down, so the log lives
        // wholly inside the fixture it depends on.
        _notes = std::make_unique<NoteLog>(std::vector<std::string>{"ALL_PET_ATTACK_UP", "petLoveOver"});
    }
    void TearDown() override {
        _notes.reset();
        PetsEnv::TearDown();
    }
    /** Loads pets of form 9001 at the levels given (fighting 10, 50, 20, 60, 30 at levels 1 to 5). */
    void loadFighters(const std::vector<int>& levels) {
        // Indexed by level: slot 0 is filler, and slots 1 to 5 repeat the exp thresholds of feed
        // 100. Level 4 thus loads with exp 600, the least that reaches it. A level above 5 would
        // read past the end of the array.
        static const int kExp[] = {0, 0, 100, 300, 600, 1000};
        int upid = 100;
        // Upids run from 100 in the order of the levels given, so the pet at position i is always
        // 100 + i. The tests below name pets by that rule.
        for (int level : levels) load(row(upid++, 9001, "", kExp[level]));
    }
    std::unique_ptr<NoteLog> _notes;
};

TEST_F(PetsManagerTest, RowsLoadNamesHelpsAndFlags) {
    auto r = row(1, 1001, "Rex", 340);
    r.set_state(2);
    r.set_bdid(8);
    r.set_getway(1);
    r.set_belove(0);
    r.set_newstate(1);
    r.set_lovetime(77);
    r.set_quality("[1,5]");
    r.set_helps("[9,100,1]");
    ZQMyPetBreedInfo* rex = load(r);
    ASSERT_NE(rex, nullptr);
    EXPECT_EQ(rex->getName(), "Rex");
    EXPECT_TRUE(rex->getIsChangeName());
    EXPECT_EQ(rex->getState(), 2);
    EXPECT_EQ(rex->getBdid(), 8);
    EXPECT_EQ(rex->getExp(), 340);
    EXPECT_EQ(rex->getRevivetime(), 1);
    EXPECT_EQ(rex->getBelove(), 0);
    EXPECT_EQ(rex->getNewstate(), 1);
    EXPECT_EQ(rex->getLovetime(), 77);
    // The list texts are JSON arrays inside string fields of the message; loading turns them into
    // vectors.
    EXPECT_EQ(rex->getQuality(), (std::vector<int>{1, 5}));
    EXPECT_EQ(rex->getHelps(), (std::vector<int>{9, 100, 1}));
    EXPECT_EQ(pets()->getMyPetBreedInfoForInit(), rex);

    // No name: the translated form name; no helps (or unreadable ones): [0, 0, 0].
    auto unnamed = row(2, 1001);
    unnamed.set_helps("not json");
    ZQMyPetBreedInfo* sparky = load(unnamed);
    // The row's name is empty, so the name comes from form 1001: its key PET_NAME_1001 reads
    // "Sparky" in the fixture's text table.
    EXPECT_EQ(sparky->getName(), "Sparky");
    EXPECT_FALSE(sparky->getIsChangeName());
    EXPECT_EQ(sparky->getHelps(), (std::vector<int>{0, 0, 0}));
    // One notice for each of the two rows loaded; the unreadable helps text did not stop the
    // second.
    EXPECT_EQ(_notes->count(n("ALL_PET_ATTACK_UP")), 2);
}

TEST_F(PetsManagerTest, RowsOfUnknownOrIncompleteFormsAreSkipped) {
    // Three ways for a form to be unusable: 4001 belongs to a breed whose class 99 has no row,
    // 4002 names skill 99, which has no row, and 123456 is in no table. The rows go in directly
    // because there is no record for load() to return.
    for (int piid : {4001, 4002, 123456}) pets()->addMyPetBreedInfoForUserPets(row(5, piid));
    EXPECT_EQ(pets()->getAllPetNumber(), 0);
    EXPECT_TRUE(pets()->maxFiveMyPetBreedInfo.empty());
    EXPECT_TRUE(_notes->notes().empty());
}

TEST_F(PetsManagerTest, ARowOfAListedPetUpdatesItInPlace) {
    ZQMyPetBreedInfo* first = load(row(1, 1001, "A"));
    ZQMyPetBreedInfo* again = load(row(1, 1002, "B", 100));
    // The upid is the key. The record is reused rather than replaced, so pointers taken before the
    // second row still point at the listed pet.
    EXPECT_EQ(first, again);
    EXPECT_EQ(pets()->getAllPetNumber(), 1);
    EXPECT_EQ(again->getPetInfo()->getPiid(), 1002);
    EXPECT_EQ(again->getName(), "B");
    // An incomplete form leaves the listed pet as it was.
    pets()->addMyPetBreedInfoForUserPets(row(1, 4001, "C"));
    EXPECT_EQ(again->getPetInfo()->getPiid(), 1002);
    // The name stays "B" too: the form is settled before anything of the row is written, so a
    // refused row cannot leave a pet half updated.
    EXPECT_EQ(again->getName(), "B");
}

TEST_F(PetsManagerTest, AWholeListLoadsAsItsRowsOneByOne) {
    ZQMyPetBreedInfo* listed = load(row(1, 1001, "A"));
    LOADING::mUserPets list;
    for (const auto& r : {row(2, 1001, "X"), row(1, 1002, "B"), row(3, 4001, "C"), row(2, 1002, "Y", 100),
                          row(4, 1001, "D")}) {
        *list.add_petlist() = r;
    }
    pets()->addMyPetBreedInfoForUserPetsList(list);
    // Pet 1 keeps its first place although its row comes second in the list; 2 and 4 follow in the
    // order they arrive, and 3 is left out for its form.
    EXPECT_EQ(upids(pets()->myPetBreedInfoAllVector), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(1), listed);
    EXPECT_EQ(listed->getPetInfo()->getPiid(), 1002);
    EXPECT_EQ(listed->getName(), "B");
    // A upid twice in the list: the second row updates the pet the first one made.
    ZQMyPetBreedInfo* twice = pets()->getMyPetBreedInfoForUpid(2);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->getPetInfo()->getPiid(), 1002);
    EXPECT_EQ(twice->getName(), "Y");
    EXPECT_EQ(twice->getExp(), 100);
    EXPECT_EQ(upids(pets()->maxFiveMyPetBreedInfo), (std::vector<int>{1, 2, 4}));
    // One notice for the first pet and one per row taken, none for the skipped row.
    EXPECT_EQ(_notes->notes().size(), 5u);
}

// The cool-down left is the rule for the pet's level less the seconds since feeding, and not below
// 0. For example, level 1 has rule 60, so a pet fed 10 seconds ago has 50 left. Exp 350 lies
// between the thresholds 300 and 600, which makes level 3 and picks the third rule.
TEST_F(PetsManagerTest, FeedingCooldownRestoredAtLoading) {
    const struct { int piid, exp, fedAgo, want; } cases[] = {
        {1001, 0, 10, 50},    // level 1: 60 s, fed 10 s ago
        {1001, 0, 100, 0},    // the cool-down is over
        {1001, 0, 0, 60},
        {1001, 350, 2, 3},    // level 3: rules[2] = 5
        {2001, 350, 0, 0},    // level 3: rules[2] = 1 is not above its index
        {6001, 0, 1, 0},      // no cool-down rule
    };
    int upid = 1;
    for (const auto& c : cases) {
        // Each case takes a fresh upid; with a repeated one the row would update the pet of the
        // case before instead of making a new one.
        auto r = row(upid, c.piid, "", c.exp);
        r.set_feedingtime(now() - c.fedAgo);
        EXPECT_EQ(load(r)->getFeedingtime(), c.want) << c.piid << " fed " << c.fedAgo << " s ago";
        ++upid;
    }
    auto never = row(upid, 1001);
    // A stamp of 0 is a pet that was never fed, which starts with no cool-down.
    never.set_feedingtime(0);
    EXPECT_EQ(load(never)->getFeedingtime(), 0);
}

TEST_F(PetsManagerTest, SlotsGiveBattleMasteriesAboveZeroAndLearntOnesAsListed) {
    auto r = row(1, 1001);
    r.set_masteryslots("[-1,0,2001]");
    r.set_learnmastery("[7,999]");
    ZQMyPetBreedInfo* p = load(r);
    // Of the slots -1, 0 and 2001 only the last is above zero, so only it counts as a battle
    // mastery.
    EXPECT_EQ(p->getBattlemasteryIds(), (std::vector<int>{2001}));
    // 999 has no row in the mastery table, so it yields no record and only 7 remains.
    ASSERT_EQ(p->getLearnmasteryVector().size(), 1u);
    EXPECT_EQ(p->getLearnmasteryVector()[0]->getPmid(), 7);

    auto low = row(2, 1001);
    low.set_masteryslots("[1,5]");
    ZQMyPetBreedInfo* q = load(low);
    // The ids are kept as listed even when the catalogue lacks them, while the vector of records
    // holds just those found. The two can differ in length and must not be walked by one index.
    EXPECT_EQ(q->getBattlemasteryIds(), (std::vector<int>{1, 5}));
    EXPECT_EQ(q->getBattlemasteryVector().size(), 1u);  // 5 is not in the catalogue
    EXPECT_EQ(q->getMasteryslotsVector().size(), 0u);   // and 1 is no bonus

    auto opening = row(3, 1001, "", 300);  // level 3 reaches slot1value 3
    opening.set_masteryslots("[0,-1]");
    // Exp 300 is exactly the threshold of level 3. As the breed's slot1value is reached, the -1 of
    // the second slot reads back as 0.
    EXPECT_EQ(load(opening)->getMasteryslots(), (std::vector<int>{0, 0}));
}

TEST_F(PetsManagerTest, HostileNestingInARowsListTextsLoadsAsAbsentLists) {
    // Far deeper than any stack could recurse; each list text falls back as if unreadable.
    const std::string deep(150000, '[');
    auto r = row(1, 1001);
    r.set_helps(deep);
    r.set_quality(deep);
    // The other texts are cut off and would fail as malformed anyway. This one is well formed, so
    // its empty result shows that depth alone is handled.
    r.set_masteryslots(deep + std::string(deep.size(), ']'));  // balanced: a valid, deep list
    r.set_learnmastery(deep + "7");
    ZQMyPetBreedInfo* p = load(r);
    ASSERT_NE(p, nullptr);
    // Falling back differs by field: helps becomes three zeros, as with an absent text, while the
    // other lists become empty.
    EXPECT_EQ(p->getHelps(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(p->getQuality().empty());
    EXPECT_TRUE(p->getBattlemasteryIds().empty());
    EXPECT_TRUE(p->getLearnmasteryVector().empty());
}

// While fewer than five pets are listed a new one is simply appended. Once the list is full, a
// newcomer drops the first listed pet weaker than itself and goes to the end, so the list is never
// ordered by strength.
TEST_F(PetsManagerTest, StrongestFiveSwapsTheFirstWeakerPet) {
    loadFighters({1, 2, 3, 4, 5});
    std::vector<int> fights;
    for (const ZQMyPetBreedInfo* p : pets()->maxFiveMyPetBreedInfo) fights.push_back(p->getFighting());
    // Load order, not rank. Each value is the level's health divided by 1000, as the form's attack
    // and wait are fixed.
    ASSERT_EQ(fights, (std::vector<int>{10, 50, 20, 60, 30}));

    load(row(200, 9002));  // fighting 25: replaces the 10 and stands last
    EXPECT_EQ(upids(pets()->maxFiveMyPetBreedInfo), (std::vector<int>{101, 102, 103, 104, 200}));
    // Exp 100 makes level 2, whose health of 5000 gives fighting 5. That is below all five listed
    // values (50, 20, 60, 30, 25), so no pet gives way.
    load(row(201, 9002, "", 100));  // fighting 5: nothing changes
    EXPECT_EQ(upids(pets()->maxFiveMyPetBreedInfo), (std::vector<int>{101, 102, 103, 104, 200}));
    // Pet 104 fights with 30 and would beat the 20 of pet 102. Without the check for pets already
    // listed it would push 102 out and stand in the list twice.
    pets()->addMaxFiveMyPetBreedInfoForPet(pets()->getMyPetBreedInfoForUpid(104));  // already listed
    EXPECT_EQ(upids(pets()->maxFiveMyPetBreedInfo), (std::vector<int>{101, 102, 103, 104, 200}));
}

TEST_F(PetsManagerTest, RemovedPetsLeaveEveryList) {
    loadFighters({1, 2, 3, 4, 5});
    pets()->removeMyPetBreedInfoForUpId(102);
    EXPECT_EQ(upids(pets()->myPetBreedInfoAllVector), (std::vector<int>{100, 101, 103, 104}));
    // No pet is left outside the five to fill the gap, so the list just shrinks to four.
    EXPECT_EQ(upids(pets()->maxFiveMyPetBreedInfo), (std::vector<int>{100, 101, 103, 104}));
    EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(102), nullptr);
    pets()->removeMyPetBreedInfoForUpId(999);  // not owned: nothing
    EXPECT_EQ(pets()->getAllPetNumber(), 4);

    // Reloading empties the five; the removed records are destroyed with the frame's pool.
    pets()->changeMyPetBreedInfoAllVector({});
    EXPECT_TRUE(pets()->maxFiveMyPetBreedInfo.empty());
    // Clearing the pool destroys the removed records now. A pointer left behind in the five would
    // then dangle, and the loop below would read freed memory.
    engine::AutoreleasePool::bottom().clear();
    load(row(300, 9001));
    int sum = 0;
    for (const ZQMyPetBreedInfo* p : pets()->maxFiveMyPetBreedInfo) sum += p->getFighting();
    // Only the new level 1 pet, with fighting 10, adds to the sum.
    EXPECT_EQ(sum, 10);
}

TEST_F(PetsManagerTest, ListedPetsSurviveTheirRemovalFromTheOwnedList) {
    loadFighters({1, 2});
    ZQMyPetBreedInfo* kept = pets()->getMyPetBreedInfoForUpid(100);
    // Taken before the removal, because the manager gives up its own references there and the
    // record could otherwise be destroyed at the next clearing of the pool.
    kept->retain();
    pets()->removeMyPetBreedInfoForUpId(100);
    engine::AutoreleasePool::bottom().clear();
    EXPECT_EQ(kept->getUpid(), 100);  // a holder that retained it still reads it
    // A count of 1 is the test's own reference, so both the owned list and the strongest five have
    // let go. The release below is then the last one.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(PetsManagerTest, AHoldOfTheOwnedPetsKeepsThemThroughChangesOfTheListUntilItsLastRelease) {
    loadFighters({1, 2, 3});
    // Drops references still waiting in the pool from loading, so that later counts show only real
    // holders.
    engine::AutoreleasePool::bottom().clear();
    // A copy, because the manager's own vector is changed below. It holds plain pointers and keeps
    // nothing alive by itself; the retains that follow do that.
    const std::vector<ZQMyPetBreedInfo*> owned = pets()->myPetBreedInfoAllVector;
    ASSERT_EQ(owned.size(), 3u);
    // The test's own reference keeps each record readable: a count of 1 is that reference alone.
    for (ZQMyPetBreedInfo* p : owned) p->retain();
    const auto expectHeldBeyondTheTest = [&](bool held, const char* why) {
        for (const ZQMyPetBreedInfo* p : owned) {
            if (held) {
                EXPECT_GT(p->getReferenceCount(), 1u) << why << ": " << p->getUpid();
            } else {
                EXPECT_EQ(p->getReferenceCount(), 1u) << why << ": " << p->getUpid();
            }
        }
    };

    // Two holders; one pet removed, then the whole list replaced.
    engine::Ref* first = pets()->holdOwnedPets();
    engine::Ref* second = pets()->holdOwnedPets();
    pets()->removeMyPetBreedInfoForUpId(100);
    pets()->changeMyPetBreedInfoAllVector({});
    engine::AutoreleasePool::bottom().clear();
    expectHeldBeyondTheTest(true, "both holds taken");
    // Holds are independent: giving up one must not free the pets while the other is still out.
    first->release();
    engine::AutoreleasePool::bottom().clear();
    expectHeldBeyondTheTest(true, "the second hold taken");
    second->release();
    engine::AutoreleasePool::bottom().clear();
    expectHeldBeyondTheTest(false, "no hold left");

    // A hold released before the list changes keeps nothing once it does.
    pets()->changeMyPetBreedInfoAllVector(owned);
    // The hold is given back while the pets are still listed, so afterwards the list is their only
    // keeper besides the test, and emptying it must bring each count back to 1.
    pets()->holdOwnedPets()->release();
    pets()->changeMyPetBreedInfoAllVector({});
    engine::AutoreleasePool::bottom().clear();
    expectHeldBeyondTheTest(false, "released before the change");

    // A hold outlives its manager.
    auto* other = new PetsManager();
    other->changeMyPetBreedInfoAllVector(owned);
    engine::Ref* kept = other->holdOwnedPets();
    other->release();
    engine::AutoreleasePool::bottom().clear();
    expectHeldBeyondTheTest(true, "the manager gone");
    // The pool is not cleared before the next check, so the last release has to drop the pets at
    // once rather than leave that to the pool.
    kept->release();
    expectHeldBeyondTheTest(false, "the manager and the hold gone");
    // Balances the retains made at the start of the test; here the records are finally let go.
    for (ZQMyPetBreedInfo* p : owned) p->release();
}

TEST_F(PetsManagerTest, SortsWithTheirTieBreaks) {
    engine::AutoreleasePool pool;
    ZQMyPetBreedInfo* lowWork = pets()->createNewPet(1, 1001);  // work 8
    ZQMyPetBreedInfo* highWork = pets()->createNewPet(2, 2001);  // work 8
    // Both forms have work 8 despite the variable names, so only the level can decide. Level 3
    // goes ahead of level 7.
    lowWork->setLevel(7);
    highWork->setLevel(3);
    std::vector<ZQMyPetBreedInfo*> list = {lowWork, highWork};
    PetsManager::sortMyPet(list, PET_SORT_WORK);
    EXPECT_EQ(upids(list), (std::vector<int>{2, 1}));  // equal work: lowest level first

    ZQMyPetBreedInfo* star2 = pets()->createNewPet(3, 1001);
    ZQMyPetBreedInfo* star4 = pets()->createNewPet(4, 1003);
    // Equal levels again leave the choice to the tie-break: form 1003 has star 4 and form 1001
    // star 2, and the higher star goes first.
    star2->setLevel(5);
    star4->setLevel(5);
    list = {star2, star4};
    PetsManager::sortMyPet(list, PET_SORT_LEVEL);
    EXPECT_EQ(upids(list), (std::vector<int>{4, 3}));

    // Two quality entries against none put pet 3 ahead, even though pet 4 has more stars. The star
    // sort that follows turns the order round again.
    star2->setQuality({1, 2});
    list = {star4, star2};
    PetsManager::sortMyPet(list, PET_SORT_QUALITY);
    EXPECT_EQ(upids(list), (std::vector<int>{3, 4}));
    PetsManager::sortMyPet(list, PET_SORT_STAR);
    EXPECT_EQ(upids(list), (std::vector<int>{4, 3}));
    // Neither number is a known mode, so the list must come back in the order it went in.
    for (int mode : {5, -1}) {
        PetsManager::sortMyPet(list, mode);
        EXPECT_EQ(upids(list), (std::vector<int>{4, 3})) << mode;
    }
    // The 9001 pet has fighting 10 at level 1. Form 1001 has half its health but ten times its
    // attack, and so ranks first.
    list = {pets()->createNewPet(5, 9001), pets()->createNewPet(6, 1001)};
    PetsManager::sortMyPet(list, PET_SORT_FIGHT);
    EXPECT_EQ(upids(list), (std::vector<int>{6, 5}));
}

TEST_F(PetsManagerTest, RankedEntriesSortAsThePetsDoTiesIncluded) {
    // A list long enough for every stage of the sort, with many equal ranks in a scrambled order:
    // the entries' sort must leave every tie where the sort of the pets leaves it.
    engine::AutoreleasePool pool;
    // The multipliers scramble the order while the remainders set the mix: 3 forms, 11 levels (2
    // to 12) and quality lists of 0 to 3 entries. These periods share no factor, so the full
    // pattern repeats after 3 * 11 * 4 = 132 pets. Among 600 pets every combination occurs at
    // least four times, which gives each mode plenty of ties.
    const int forms[] = {1001, 1003, 2001};
    std::vector<ZQMyPetBreedInfo*> list;
    for (int i = 0; i < 600; ++i) {
        ZQMyPetBreedInfo* p = pets()->createNewPet(1 + i, forms[(i * 7) % 3]);
        ASSERT_NE(p, nullptr);
        p->setLevel(2 + (i * 37) % 11);
        p->setQuality(std::vector<int>(static_cast<std::size_t>((i * 13) % 4), 1));
        list.push_back(p);
    }
    for (const int mode : {PET_SORT_LEVEL, PET_SORT_STAR, PET_SORT_QUALITY, PET_SORT_FIGHT, PET_SORT_WORK}) {
        SCOPED_TRACE(mode);
        // Both sorts start from the same untouched order in each mode. Where ties end up depends
        // on that order, so sorting an already sorted list would compare something else.
        std::vector<ZQMyPetBreedInfo*> expected = list;
        PetsManager::sortMyPet(expected, mode);
        std::vector<ZQMyPetBreedInfo*> got;
        for (const PetsManager::RankedPet& e : PetsManager::rankAndSort(list, mode)) got.push_back(e.pet);
        EXPECT_EQ(upids(got), upids(expected));
    }
}

TEST_F(PetsManagerTest, FiltersAndCounts) {
    load(row(1, 1001));
    load(row(2, 1001, "", 100));
    load(row(3, 3001));
    load(row(4, 6001));
    // This filter also sorts: pet 2 has exp 100 and so level 2, which puts it ahead of pet 1. The
    // filter by breed below keeps the loading order instead.
    EXPECT_EQ(upids(pets()->getMyPetBreedInfoForPiid(1001)), (std::vector<int>{2, 1}));
    EXPECT_EQ(upids(pets()->getZQMyPetBreedInfoForPcid(2, false)), (std::vector<int>{3}));
    // With 0 and true the class does not filter, and all four pets are returned.
    EXPECT_EQ(pets()->getZQMyPetBreedInfoForPcid(0, true).size(), 4u);
    EXPECT_EQ(upids(pets()->getAllMyPetBreedInfoForPbid(10)), (std::vector<int>{1, 2}));
    EXPECT_EQ(pets()->getMyPetBreedInfoForPbid0(10)->getUpid(), 1);
    EXPECT_EQ(pets()->getMyPetBreedInfoForPbid0(20), nullptr);
    // Of the owned breeds 10, 30 and 60, only breed 10 has a row in the petsLove table.
    EXPECT_EQ(upids(pets()->getMyPetLoveList()), (std::vector<int>{1, 2}));
    // Four pets but three kinds: the two of form 1001 count once.
    EXPECT_EQ(pets()->getMypetBreedInfoTypeSize(), 3);
    // The 3 selects a trait here, not a class. Form 3001 has trait 3 but belongs to class 2, and
    // the tables have no class 3.
    EXPECT_EQ(upids(pets()->getZQMyPetBreedInfoForPcidAddTrait(pets()->myPetBreedInfoAllVector, 3, false)),
              (std::vector<int>{3}));
}

TEST_F(PetsManagerTest, Teams) {
    load(row(1, 1001));
    load(row(2, 2001));
    load(row(3, 3001));
    ZQPetPartner* adventure = ZQPetPartner::create();
    adventure->setType(0);
    // One owned pet, one empty place and one upid nobody owns: the three cases a team's list can
    // hold.
    adventure->setPets({1, 0, 77});
    ZQPetPartner* arena = ZQPetPartner::create();
    arena->setType(1);
    pets()->setMyPetPartnerList({adventure, arena});

    EXPECT_EQ(pets()->getPetPartnerForType(1), arena);
    EXPECT_EQ(pets()->getPetPartnerForType(2), nullptr);
    EXPECT_EQ(upids(adventure->getPetPartner()), (std::vector<int>{1}));  // 0 and the unowned 77 skipped
    EXPECT_TRUE(pets()->isHaveMypetPartnerForUpid(1));
    EXPECT_FALSE(pets()->isHaveMypetPartnerForUpid(2));
    // Pet 1 is in the adventure team, so the first pet in no team is 2. Once the arena team takes
    // 2, 3 and 1 below, none is left and the answer is null.
    EXPECT_EQ(pets()->getNoPartnerForMypetPartner()->getUpid(), 2);
    // True here with a pet in the team and owned pets outside it: 1 is in, 2 and 3 are not. The
    // two false cases each lack one of these.
    EXPECT_TRUE(pets()->isPetInQueue(adventure));
    EXPECT_FALSE(pets()->isPetInQueue(arena));  // no pets, though pets are owned
    EXPECT_TRUE(pets()->isPetInWarQueue(adventure, 1));
    // 77 is in the team's raw list, but an upid that is not owned does not count as being in the
    // team.
    EXPECT_FALSE(pets()->isPetInWarQueue(adventure, 77));

    arena->setPets({2, 3, 0});
    // Places count from 0, so 2 is the last of the three and 3 is already outside.
    arena->setPartnerForIndex(2, 1);
    arena->setPartnerForIndex(3, 9);  // outside: nothing
    EXPECT_EQ(arena->getPets(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(pets()->getNoPartnerForMypetPartner(), nullptr);
    EXPECT_FALSE(pets()->isPetInQueue(arena));  // every owned pet is in it
}

TEST_F(PetsManagerTest, Previews) {
    engine::AutoreleasePool pool;
    EXPECT_EQ(pets()->addQualityMypetPartner(), nullptr);  // no starting pet
    auto start = row(1, 1002, "Start", 100);
    start.set_getway(1);
    start.set_quality("[1]");
    start.set_masteryslots("[0,-1]");
    start.set_learnmastery("[7]");
    ZQMyPetBreedInfo* pet = load(start);
    EXPECT_TRUE(pets()->isQualityGuide());

    ZQMyPetBreedInfo* quality = pets()->addQualityMypetPartner();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->getQuality(), (std::vector<int>{2, 3}));
    // The pet is of form 1002; the preview goes back along its chain to 1001 and starts at level
    // 1, with upid 0 because it stands for no owned pet.
    EXPECT_EQ(quality->getPetInfo()->getPiid(), 1001);  // the chain's first form
    EXPECT_EQ(quality->getUpid(), 0);
    EXPECT_EQ(quality->getLevel(), 1);
    EXPECT_EQ(quality->getPetSkill(), pet->getPetSkill());

    // Follows the next-form links to the end, here 1002 to 1003, and takes the level from that
    // last form: its maxlevel is 10, while 1002 allows 5. Unlike the quality preview, it keeps the
    // pet's name and upid.
    ZQMyPetBreedInfo* final = pets()->getMaxNextpiidForMyPetBreedInfo(pet);
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->getPetInfo()->getPiid(), 1003);
    EXPECT_EQ(final->getLevel(), 10);
    EXPECT_EQ(final->getQuality().size(), 12u);
    EXPECT_EQ(final->getName(), "Start");
    EXPECT_EQ(final->getUpid(), 1);
    EXPECT_EQ(final->getLearnmasteryIds(), (std::vector<int>{7}));
    // A loaded row without helps has three zeros; a preview does not go through loading, so its
    // list stays empty.
    EXPECT_EQ(final->getHelps(), std::vector<int>{});  // default, not copied
    EXPECT_EQ(pets()->getAllPetNumber(), 1);           // previews are not listed
}

TEST_F(PetsManagerTest, EnemiesAndTheTestBattle) {
    ZQEnemyPetBreedInfo* enemy = pets()->createEnemyPetBreedInfoForEpid(9, 1001);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getEpid(), 9);
    EXPECT_EQ(enemy->getName(), "PET_NAME_1001");  // the text key, not translated
    // An incomplete form makes no enemy and adds nothing to the list, which still holds only the
    // first one.
    EXPECT_EQ(pets()->createEnemyPetBreedInfoForEpid(9, 4001), nullptr);
    EXPECT_EQ(pets()->getEnemyPetPartner().size(), 1u);
    enemy->setLevel(4);
    EXPECT_EQ(enemy->getEnemyLevel(), 4);
    pets()->clearEnemyPet();
    EXPECT_TRUE(pets()->getEnemyPetPartner().empty());

    // The first three forms are enemies, the last three the player's pets. Upids follow the
    // position, 50 + i and 10 + i, and a skipped form leaves a gap: 4001 would have been 51 and
    // 4002 would have been 14.
    pets()->createDeBugFightData({1001, 4001, 2001, 3001, 4002, 1003});
    const auto enemies = pets()->getEnemyPetPartner();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->getUpid(), 50);
    EXPECT_EQ(enemies[1]->getUpid(), 52);
    EXPECT_EQ(upids(pets()->getMyPetPartner()), (std::vector<int>{13, 15}));
    // A second call replaces both sides. With one form there is one enemy and no pet of the
    // player's.
    pets()->createDeBugFightData({1001});  // short lists are fine
    EXPECT_EQ(pets()->getEnemyPetPartner().size(), 1u);
    EXPECT_TRUE(pets()->getMyPetPartner().empty());
}

TEST_F(PetsManagerTest, OtherPlayersPetsHaveNoCooldownNoFiveAndNoNote) {
    auto r = row(5, 1001, "Theirs");
    // For an owned pet this stamp would leave 60 - 1 = 59 seconds, so the 0 below shows that the
    // cool-down is not worked out for other players' pets.
    r.set_feedingtime(now() - 1);
    r.set_masteryslots("[7]");
    PetsManager other;
    other.addOtherMyPetBreedInfoForUserPets(r);
    other.addOtherMyPetBreedInfoForUserPets(row(6, 4001));
    const auto list = other.getOtherPetBreedInfoAllVector();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getName(), "Theirs");
    EXPECT_EQ(list[0]->getFeedingtime(), 0);
    EXPECT_EQ(list[0]->getBattlemasteryIds(), (std::vector<int>{7}));
    // Other players' pets have a list of their own and do not count among the owned ones.
    EXPECT_EQ(other.getAllPetNumber(), 0);
    EXPECT_TRUE(other.maxFiveMyPetBreedInfo.empty());
    EXPECT_TRUE(_notes->notes().empty());
}

TEST_F(PetsManagerTest, PerSecondUpdateCountsDownAndEndsTheBreedingOnce) {
    auto r = row(1, 1001);
    // Level 1 has a cool-down of 60 seconds, so feeding 58 seconds ago leaves 2, enough for two
    // updates.
    r.set_feedingtime(now() - 58);
    ZQMyPetBreedInfo* p = load(r);
    ASSERT_EQ(p->getFeedingtime(), 2);
    pets()->setUpid(1);
    pets()->setFinishtime(1000);
    // Empties the log of the notice from loading, so that the checks below see only what the
    // updates post.
    _notes->take();
    pets()->updatePetsManager(998);
    EXPECT_EQ(p->getFeedingtime(), 1);
    pets()->updatePetsManager(999);
    EXPECT_EQ(p->getFeedingtime(), 0);
    EXPECT_TRUE(_notes->notes().empty());
    // The finish time is reached, not passed, and that is enough to end the breeding. The
    // cool-down, already at 0, does not go negative.
    pets()->updatePetsManager(1000);
    EXPECT_EQ(p->getFeedingtime(), 0);
    // Setting the finish time to 0 is what makes the end happen once: the update at 1001 finds
    // nothing to finish, and the log holds a single notice. The manager's upid is kept.
    EXPECT_EQ(pets()->getFinishtime(), 0);
    EXPECT_EQ(pets()->getUpid(), 1);
    pets()->updatePetsManager(1001);
    EXPECT_EQ(_notes->take(), (std::vector<Note>{n("petLoveOver")}));

    pets()->setUpid(0);  // no breeding: no end
    pets()->setFinishtime(5);
    pets()->updatePetsManager(10);
    // The time has passed, but without a upid the finish time is left alone.
    EXPECT_EQ(pets()->getFinishtime(), 5);
}

}  // namespace
}  // namespace model_test
