// DaelPetAttack: comparing the owned pets with a battle team's members by attack.
#include "Features/PetCare/DaelPetAttack.h"

#include <algorithm>

#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"

namespace {

constexpr int kMinStarsToReplace = 3;

// Nulls go first because the comparison reads every entry. The list is changed in place, so
// callers pass a copy.
void strongestFirst(std::vector<ZQMyPetBreedInfo*>& pets) {
    pets.erase(std::remove(pets.begin(), pets.end(), nullptr), pets.end());
    std::sort(pets.begin(), pets.end(),
              [](const ZQMyPetBreedInfo* a, const ZQMyPetBreedInfo* b) { return a->getMyAttack() > b->getMyAttack(); });
}

// A pet without species data counts as 0 stars and so can never replace a member.
int stars(const ZQMyPetBreedInfo* pet) {
    const ZQPetInfo* species = pet->getPetInfo();
    return species != nullptr ? species->getStar() : 0;
}

}  // namespace

// Despite the name, true means absent from the list; a null pet also gives true.
bool DaelPetAttack::ishave(const std::vector<ZQMyPetBreedInfo*>& list, const ZQMyPetBreedInfo* pet) {
    if (pet == nullptr) return true;
    return std::none_of(list.begin(), list.end(),
                        [&](const ZQMyPetBreedInfo* p) { return p != nullptr && p->getUpid() == pet->getUpid(); });
}

std::vector<ZQMyPetBreedInfo*> DaelPetAttack::getattackUp(const ZQPetPartner* team, int /*unused*/) {
    std::vector<ZQMyPetBreedInfo*> result;
    if (team == nullptr || myAccount == nullptr || myAccount->getPetsManager() == nullptr) return result;
    // A copy, so that sorting leaves the player's own list in its order.
    std::vector<ZQMyPetBreedInfo*> all = myAccount->getPetsManager()->myPetBreedInfoAllVector;
    strongestFirst(all);
    const std::vector<int> entries = team->getPets();
    const auto emptySlots = static_cast<size_t>(std::count(entries.begin(), entries.end(), 0));
    std::vector<ZQMyPetBreedInfo*> members = team->getPetPartner();
    // Reads the growing result by reference, so a pet already picked is not offered twice.
    const auto idle = [&](const ZQMyPetBreedInfo* pet) { return ishave(result, pet) && ishave(members, pet); };

    // Stars do not matter when filling empty slots. With two of them, attacks of 90, 70 and 50 and
    // the 90 already in the team, the answer is 70 and 50.
    if (emptySlots > 0) {
        for (ZQMyPetBreedInfo* pet : all) {
            if (result.size() >= emptySlots) break;
            if (idle(pet)) result.push_back(pet);
        }
        return result;
    }
    std::vector<ZQMyPetBreedInfo*> byAttack = members;
    strongestFirst(byAttack);
    // Example: members of 80 and 60, idle pets of 100 (2 stars), 90 and 70 (3 stars each). The 100
    // fails on stars, so 80 gets 90; with 90 taken, 60 gets 70.
    for (const ZQMyPetBreedInfo* member : byAttack) {
        const auto better = std::find_if(all.begin(), all.end(), [&](const ZQMyPetBreedInfo* pet) {
            return pet->getMyAttack() > member->getMyAttack() && idle(pet) && stars(pet) >= kMinStarsToReplace;
        });
        if (better != all.end()) result.push_back(*better);
    }
    return result;
}
