// ActiveUserLayer: making the window.
#include "Features/Social/ActiveUserLayer.h"

#include "Foundation/ResourceManager.h"

ActiveUserLayer* ActiveUserLayer::createActiveUserLayer() {
    auto* window = new ActiveUserLayer();
    const std::string title = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_VISIT_ISLAND");
    if (!window->initWindow(DataDef::middleNormalWindow, title.c_str(), true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
