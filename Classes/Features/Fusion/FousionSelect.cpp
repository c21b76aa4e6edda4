// FousionSelect: making the window.
#include "Features/Fusion/FousionSelect.h"

FousionSelect* FousionSelect::createFousion(ZQMyPetBreedInfo* pet) {
    auto* window = new FousionSelect();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_pet = pet;
    window->setName(kName);
    window->autorelease();
    return window;
}
