// HeartTreeUI: the heart tree window's creation.
#include "Features/Shop/HeartTreeUI.h"

HeartTreeUI* HeartTreeUI::createHeartTreeUI(ZQUserBuilding* building) {
    auto* window = new HeartTreeUI();
    if (!window->initWindow(DataDef::bigNormalWindow)) {
        window->release();
        return nullptr;
    }
    window->_building = building;
    window->setName(kName);
    window->autorelease();
    return window;
}
