// Tests of the attack-up finder as one table over fixture teams and pets, and of its membership test.
#include "Features/PetCare/DaelPetAttack.h"
#include "PetCareFixture.h"

namespace {

using pet_care_test::PetCareTest;

class AttackUpTest : public PetCareTest {};

// Each row is one fixture account and one team. Entries above 0 are members, 0 is an empty slot
// and -1 a locked one. In the first row pets 7, 6 and 1 are members, so 9 and 5 fill the two empty
// slots although pet 6 shares species 1006 with pet 9.
TEST_F(AttackUpTest, TheFinderProposesIdlePetsByEmptySlotsOrByStrongerThreeStarPets) {
    struct Case {
        const char* why;
        std::vector<std::pair<int, int>> owned;  // (upid, piid); attacks by species, see the fixture
        std::vector<int> entries;
        std::vector<int> expected;
    } cases[] = {
        {"two empty slots: the two strongest idle pets, whatever their stars; members never",
         {{7, 1007}, {6, 1006}, {1, 1001}, {2, 1002}, {3, 1003}, {4, 1004}, {5, 1005}, {9, 1006}},
         {7, 6, 1, 0, 0},
         {9, 5}},
        {"a full team whose only stronger idle pet has 2 stars",
         {{3, 1003}, {4, 1004}, {5, 1005}, {6, 1006}, {7, 1007}, {8, 1008}, {1, 1001}, {2, 1002}},
         {3, 4, 5, 6, 7},
         {}},
        {"a full team of three, one idle 3-star pet beating all: once; locked slots are no empty slots",
         {{4, 1004}, {5, 1005}, {6, 1006}, {7, 1007}, {1, 1001}},
         {4, 5, -1, 6, -1},
         {7}},
        {"a full team, each member its own stronger 3-star pet, the strongest member first",
         {{1, 1001}, {2, 1002}, {3, 1004}, {4, 1005}, {5, 1007}},
         {1, 2, -1, -1, -1},
         {5, 4}},
        {"a short team is read as far as it goes", {{6, 1006}, {7, 1007}, {5, 1005}}, {6, 0}, {7}},
        {"a team without entries has no empty slot and no member", {{6, 1006}}, {}, {}},
    };
    for (const Case& c : cases) {
        // Replaces the owned pets before the team is set, so no pet of an earlier row counts as
        // idle.
        ownOnly(c.owned);
        ZQPetPartner* t = team(0, c.entries);
        // Order matters here: the row with members 1 and 2 expects 5 before 4.
        EXPECT_EQ(upids(DaelPetAttack::getattackUp(t, 0)), c.expected) << c.why;
    }
    EXPECT_TRUE(DaelPetAttack::getattackUp(nullptr, 0).empty()) << "no team";
}

// ishave answers true when the pet is not in the list. Pet one is in it and gives false, while pet
// two gives true, as it does for an empty list. The null entries around pet one must be stepped
// over.
TEST_F(AttackUpTest, MembershipSkipsNullEntries) {
    ownOnly({{1, 1001}, {2, 1002}});
    ZQMyPetBreedInfo* one = pets().getMyPetBreedInfoForUpid(1);
    ZQMyPetBreedInfo* two = pets().getMyPetBreedInfoForUpid(2);
    const std::vector<ZQMyPetBreedInfo*> list = {nullptr, one, nullptr};
    EXPECT_FALSE(DaelPetAttack::ishave(list, one));
    EXPECT_TRUE(DaelPetAttack::ishave(list, two));
    EXPECT_TRUE(DaelPetAttack::ishave({}, two));
}

}  // namespace
