// GemTreeUI: the gem tree window's creation.
#include "Features/Shop/GemTreeUI.h"

GemTreeUI* GemTreeUI::createGemTreeUI(ZQUserBuilding* building) {
    auto* window = new GemTreeUI();
    if (!window->initWindow(DataDef::bigNormalWindow)) {
        window->release();
        return nullptr;
    }
    window->_building = building;
    window->setName(kName);
    window->autorelease();
    return window;
}
