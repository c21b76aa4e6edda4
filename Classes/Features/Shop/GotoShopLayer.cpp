// GotoShopLayer: making the window.
#include "Features/Shop/GotoShopLayer.h"

GotoShopLayer* GotoShopLayer::createGotoShopLayer(bool fromShop) {
    auto* window = new GotoShopLayer();
    if (!window->initWindow(DataDef::smallNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_fromShop = fromShop;
    window->setName(kName);
    window->autorelease();
    return window;
}
