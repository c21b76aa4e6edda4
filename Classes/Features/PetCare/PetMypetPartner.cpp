// PetMypetPartner: making the window.
#include "Features/PetCare/PetMypetPartner.h"

PetMypetPartner* PetMypetPartner::createPartner(bool fromArena) {
    auto* window = new PetMypetPartner();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_fromArena = fromArena;
    window->setName(kName);
    window->autorelease();
    return window;
}
