// PetPocket: making the window.
#include "Features/Profile/PetPocket.h"

PetPocket* PetPocket::createPocket() {
    auto* window = new PetPocket();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
