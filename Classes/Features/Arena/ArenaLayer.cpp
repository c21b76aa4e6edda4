// ArenaLayer: making the window.
#include "Features/Arena/ArenaLayer.h"

#include "Foundation/ResourceManager.h"

ArenaLayer* ArenaLayer::createArenaLayer() {
    auto* window = new ArenaLayer();
    const std::string title = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_ARENA");
    if (!window->initWindow(DataDef::middleNormalWindow, title.c_str(), true)) {
        delete window;
        return nullptr;
    }
    window->setTag(kTag);
    window->setName(kName);
    window->autorelease();
    return window;
}
