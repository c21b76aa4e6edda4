// Pet catalogue tests: the form list and its links, sorts, traits, breeding results, chain walks and map distribution.
#include <gtest/gtest.h>

#include "PetsTestEnv.h"

namespace model_test {
namespace {

std::vector<int> piids(const std::vector<ZQPetBreedInfo*>& list) {
    std::vector<int> out;
    for (const ZQPetBreedInfo* f : list) out.push_back(f ? f->getPetInfo()->getPiid() : -1);
    return out;
}

using PetCatalogueTest = PetsEnv;

TEST_F(PetCatalogueTest, FormListHoldsCompleteFormsByPetnoWithTheirLinks) {
    EXPECT_EQ(piids(pets()->getPetBreedInfoAllVector()),
              (std::vector<int>{2001, 3001, 1001, 1002, 1003, 3002, 601, 5001, 6001, 7001, 7002, 8001, 8002, 9001, 9002}));
    // Missing class or skill: no form, but the pet-info row is still there.
    EXPECT_EQ(pets()->getPetBreedInfoForPiid(4001), nullptr);
    EXPECT_EQ(pets()->getPetBreedInfoForPiid(4002), nullptr);
    ASSERT_NE(pets()->getZQPetInfo(4001), nullptr);

    const ZQPetBreedInfo* f = pets()->getPetBreedInfoForPiid(1001);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getPetsBreed()->getPbid(), 10);
    EXPECT_EQ(f->getPetsClass()->getPcid(), 1);
    EXPECT_EQ(f->getPetSkill()->getPsid(), 1);
    EXPECT_EQ(f->getPetsFeed()->getPfid(), 100);
    EXPECT_EQ(f->getPetsFeedCd()->getPcdid(), 200);
    EXPECT_EQ(f->getPetLove()->getPbid(), 10);
    EXPECT_EQ(f->getLevel(), 1);
    EXPECT_EQ(f->getPetsBreed()->getSay().homeFreeing, "F");
    EXPECT_EQ(f->getPetsBreed()->getSay().tameNotHappy, "N");
    ASSERT_EQ(f->getPetSkill()->getSkillEffect().size(), 1u);
    EXPECT_EQ(f->getPetSkill()->getSkillEffect()[0].value2, (std::vector<int>{6, 7}));
    // Optional links may be null.
    const ZQPetBreedInfo* bare = pets()->getPetBreedInfoForPiid(6001);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getPetsFeed(), nullptr);
    EXPECT_EQ(bare->getPetsFeedCd(), nullptr);
    EXPECT_EQ(bare->getPetLove(), nullptr);
}

TEST_F(PetCatalogueTest, LookupsAndFilters) {
    EXPECT_EQ(pets()->getPetsMasteryForiiid(3030)->getPmid(), 7);
    EXPECT_EQ(pets()->getPetsMasteryForiiid(1), nullptr);
    EXPECT_EQ(pets()->getPetsMasteryForStar(2).size(), 2u);
    EXPECT_EQ(pets()->getZQPetsClass(99), nullptr);
    EXPECT_EQ(piids(pets()->getPetBreedInfoForPbid(30)), (std::vector<int>{3001, 3002}));

    engine::AutoreleasePool pool;
    const auto class2 = pets()->getZQPetBreedInfoForPcid(2, false);
    EXPECT_EQ(piids(class2), (std::vector<int>{3001, 3002}));
    EXPECT_NE(class2[0], pets()->getPetBreedInfoForPiid(3001));  // new records, not the catalogue's
    EXPECT_EQ(pets()->getZQPetBreedInfoForPcid(2, true).size(), pets()->getPetBreedInfoAllVector().size());
    EXPECT_EQ(piids(pets()->getZQPetBreedInfoForPcidAddTrait(class2, 1, false)), (std::vector<int>{3002}));
    EXPECT_EQ(pets()->getZQPetBreedInfoForPcidAddTrait(class2, 1, true).size(), 2u);
}

TEST_F(PetCatalogueTest, SortModes) {
    std::vector<ZQPetBreedInfo*> list = {pets()->getPetBreedInfoForPiid(1002), pets()->getPetBreedInfoForPiid(2001),
                                         pets()->getPetBreedInfoForPiid(1003), pets()->getPetBreedInfoForPiid(1001)};
    const std::vector<ZQPetBreedInfo*> before = list;
    PetsManager::sortPet(list, 2);
    EXPECT_EQ(list, before);
    PetsManager::sortPet(list, -1);
    EXPECT_EQ(list, before);
    PetsManager::sortPet(list, 1);  // stars 3, 2, 4, 2: equal stars by petno
    EXPECT_EQ(piids(list), (std::vector<int>{1003, 1002, 2001, 1001}));
    PetsManager::sortPet(list, 0);
    EXPECT_EQ(piids(list), (std::vector<int>{2001, 1001, 1002, 1003}));
}

TEST_F(PetCatalogueTest, TraitTable) {
    const struct { int a, b, want; } cases[] = {
        {0, 0, 0}, {2, 2, 2}, {0, 3, 3}, {3, 0, 3}, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}, {4, 1, 0}, {1, 4, 0}, {-1, 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PetsManager::getTrait(c.a, c.b), c.want) << c.a << "," << c.b;
}

TEST_F(PetCatalogueTest, BreedingPartnersAndResults) {
    EXPECT_EQ(piids(pets()->getLovePetBreedInfoListForPiid(1001)), (std::vector<int>{2001, 601}));
    EXPECT_TRUE(pets()->getLovePetBreedInfoListForPiid(3001).empty());  // no love row
    EXPECT_TRUE(pets()->getLovePetBreedInfoListForPiid(4001).empty());  // no form

    // Traits 1 and 2 give 3: the first form of breed 30 with trait 3.
    ASSERT_NE(pets()->getLovePetRear(1001, 2001), nullptr);
    EXPECT_EQ(pets()->getLovePetRear(1001, 2001)->getPetInfo()->getPiid(), 3001);
    // Trait 1 with trait 0 gives 1: 3002.
    EXPECT_EQ(pets()->getLovePetRear(1001, 601)->getPetInfo()->getPiid(), 3002);
    EXPECT_EQ(pets()->getLovePetRear(1001, 3001), nullptr);  // breed 30 is no target
    EXPECT_EQ(pets()->getLovePetRear(3001, 1001), nullptr);  // A has no love row
    EXPECT_EQ(pets()->getLovePetRear(1001, 4001), nullptr);  // B has no form
    // Target [5, 6] with hatch [7]: breed 6 sits at index 1, past the hatch list.
    EXPECT_EQ(pets()->getLovePetRear(2001, 601), nullptr);
}

TEST_F(PetCatalogueTest, BreedingWithoutAFormOfTheTraitIsNull) {
    // The catalogue's records are live: changing the parents' traits changes the wanted trait.
    ZQPetInfo* partner = pets()->getZQPetInfo(2001);
    partner->setTrait(1);  // 1 and 1 give 1: form 3002 exists
    EXPECT_EQ(pets()->getLovePetRear(1001, 2001)->getPetInfo()->getPiid(), 3002);
    pets()->getZQPetInfo(1001)->setTrait(2);
    partner->setTrait(2);  // 2 and 2 give 2: no form of breed 30 has it
    EXPECT_EQ(pets()->getLovePetRear(1001, 2001), nullptr);
}

TEST_F(PetCatalogueTest, ChainWalksAndMapDistribution) {
    EXPECT_EQ(pets()->getPetInfoForPre(1003)->getPiid(), 1001);
    EXPECT_EQ(pets()->getInitialForPetBreedInfo(1003)->getPetInfo()->getPiid(), 1001);
    EXPECT_EQ(pets()->getInitialForPetBreedInfo(4001), nullptr);
    // Forward to the first form naming a chapter.
    EXPECT_EQ(pets()->getMapDistributionForPetBreedInfo(1001)->getPetInfo()->getPiid(), 1003);
    EXPECT_EQ(pets()->getMapDistributionForPetBreedInfo(1003)->getPetInfo()->getPiid(), 1003);
    // No form names a chapter: back to the chain's first form.
    EXPECT_EQ(pets()->getMapDistributionForPetBreedInfo(8001)->getPetInfo()->getPiid(), 8001);
    EXPECT_EQ(pets()->getMapDistributionForPetBreedInfo(8002)->getPetInfo()->getPiid(), 8001);
    EXPECT_EQ(pets()->getMapDistributionForPetBreedInfo(4001), nullptr);
}

TEST_F(PetCatalogueTest, CyclicChainsEndWithTheMissingLinkResult) {
    EXPECT_EQ(pets()->getPetInfoForPre(7001), nullptr);
    EXPECT_EQ(pets()->getInitialForPetBreedInfo(7002), nullptr);
    EXPECT_EQ(pets()->getMapDistributionForPetBreedInfo(7001), nullptr);
    engine::AutoreleasePool pool;
    ZQMyPetBreedInfo* pet = pets()->createNewPet(1, 7001);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pets()->getMaxNextpiidForMyPetBreedInfo(pet), nullptr);
}

}  // namespace
}  // namespace model_test
