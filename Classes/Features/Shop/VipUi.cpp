// VipUi: making the window.
#include "Features/Shop/VipUi.h"

VipUi* VipUi::createVipUi(int level, int page, int source) {
    auto* window = new VipUi();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_level = level;
    window->_page = page;
    window->_source = source;
    window->setName(kName);
    window->autorelease();
    return window;
}
