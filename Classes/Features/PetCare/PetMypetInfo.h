// PetMypetInfo: the chosen pet's detail page of the my-pets window; so far an empty layer keeping its pet.
#pragma once

#include "engine/scene/Layer.h"

class ZQMyPetBreedInfo;

/**
 * The page's content comes with the pet detail work; until then it only holds the pet it
 * shows (retained, so a released pet stays readable while the page lives). Main thread only.
 */
class PetMypetInfo : public engine::Layer {
public:
    /** A new autoreleased page for `pet` (null allowed: no pet shown); null when it fails. */
    static PetMypetInfo* createpetInfo(ZQMyPetBreedInfo* pet);
    /** Shows `pet` from now on. */
    void updadePetInfo(ZQMyPetBreedInfo* pet);
    ZQMyPetBreedInfo* getPet() const { return _pet; }

protected:
    PetMypetInfo() = default;
    ~PetMypetInfo() override;

private:
    ZQMyPetBreedInfo* _pet = nullptr;
};
