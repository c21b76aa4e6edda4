// PetMypetInfo: making the page and changing its pet.
#include "Features/PetCare/PetMypetInfo.h"

#include "Model/ZQPetBreedInfo.h"

PetMypetInfo* PetMypetInfo::createpetInfo(ZQMyPetBreedInfo* pet) {
    auto* page = new PetMypetInfo();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->updadePetInfo(pet);
    page->autorelease();
    return page;
}

PetMypetInfo::~PetMypetInfo() {
    if (_pet != nullptr) _pet->release();
}

void PetMypetInfo::updadePetInfo(ZQMyPetBreedInfo* pet) {
    if (pet != nullptr) pet->retain();
    if (_pet != nullptr) _pet->release();
    _pet = pet;
}
