// PetInfoManegers: making the window.
#include "Features/Profile/PetInfoManegers.h"

PetInfoManegers* PetInfoManegers::createInfo() {
    auto* window = new PetInfoManegers();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
