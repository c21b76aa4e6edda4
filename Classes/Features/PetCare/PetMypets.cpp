// PetMypets: making the window.
#include "Features/PetCare/PetMypets.h"

PetMypets* PetMypets::createPets(int tab) {
    auto* window = new PetMypets();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_tab = tab;
    window->setName(kName);
    window->autorelease();
    return window;
}
