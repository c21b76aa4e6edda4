// FreeGems: making the window.
#include "Features/Shop/FreeGems.h"

FreeGems* FreeGems::createFreeGems() {
    auto* window = new FreeGems();
    if (!window->initWindow(DataDef::middleNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
