// LoveMainUi: making the window.
#include "Features/Building/LoveMainUi.h"

LoveMainUi* LoveMainUi::createLoveUiByPage(int page, ZQUserBuilding* building) {
    auto* window = new LoveMainUi();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_page = page;
    window->_building = building;
    window->setName(kName);
    window->autorelease();
    return window;
}
