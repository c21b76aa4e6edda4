// ArenaLayer: making the window.
#include "Features/Arena/ArenaLayer.h"

ArenaLayer* ArenaLayer::createArenaLayer() {
    auto* window = new ArenaLayer();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
