// PetMypetSkill: making the window.
#include "Features/PetCare/PetMypetSkill.h"

#include "Model/ZQPetBreedInfo.h"

PetMypetSkill* PetMypetSkill::createPetMypetSkill(ZQMyPetBreedInfo* pet) {
    if (pet == nullptr) return nullptr;
    auto* window = new PetMypetSkill();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_pet = pet;
    pet->retain();
    window->setName(kName);
    window->setTag(kTag);
    window->autorelease();
    return window;
}

PetMypetSkill::~PetMypetSkill() {
    if (_onClose) _onClose();
    if (_pet != nullptr) _pet->release();
}
