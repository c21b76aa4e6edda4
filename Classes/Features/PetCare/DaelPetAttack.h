// DaelPetAttack: which owned pets would strengthen a battle team; so far it finds none.
#pragma once

#include <vector>

class ZQMyPetBreedInfo;
class ZQPetPartner;

/**
 * The comparison of the owned pets with the team's members comes with the pet-care work; until
 * then no pet is proposed, so no attack-up mark shows. Main thread only.
 */
class DaelPetAttack {
public:
    /** The candidates for the team, in the order found; the int is unused (callers pass 0). */
    static std::vector<ZQMyPetBreedInfo*> getattackUp(ZQPetPartner* /*team*/, int /*unused*/) { return {}; }
};
