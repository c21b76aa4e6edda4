// GiftLoginUI: making the window.
#include "Features/Shop/GiftLoginUI.h"

GiftLoginUI* GiftLoginUI::createUI() {
    auto* window = new GiftLoginUI();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
