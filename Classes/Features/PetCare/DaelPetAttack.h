// DaelPetAttack: which owned pets would strengthen a battle team.
#pragma once

#include <vector>

class ZQMyPetBreedInfo;
class ZQPetPartner;

/**
 * Keeps nothing between calls: the answer is the returned list, in the order found. Reads the
 * player's own pets (myAccount); without an account or a team the answer is empty. Main
 * thread only.
 */
class DaelPetAttack {
public:
    /**
     * With empty slots (entries equal to 0; locked -1 entries are none) the strongest owned pets
     * outside the team, one per empty slot. With none, for each member from the strongest down,
     * the strongest pet outside the team and the answer that beats it and has more than 2 stars.
     * The int is unused (callers pass 0).
     */
    static std::vector<ZQMyPetBreedInfo*> getattackUp(const ZQPetPartner* team, int unused);
    /** True when no pet of the list has the upid of `pet`; null entries are skipped. */
    static bool ishave(const std::vector<ZQMyPetBreedInfo*>& list, const ZQMyPetBreedInfo* pet);
};
