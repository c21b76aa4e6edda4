// PetAnnounce: making the window.
#include "Features/Shop/PetAnnounce.h"

PetAnnounce* PetAnnounce::createObject() {
    auto* window = new PetAnnounce();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
