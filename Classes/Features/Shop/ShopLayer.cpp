// ShopLayer: the shop window's creation.
#include "Features/Shop/ShopLayer.h"

ShopLayer* ShopLayer::createShopLayer(int mode, int tab, int source, bool flag) {
    auto* window = new ShopLayer();
    if (!window->initWindow(DataDef::bigNormalWindow)) {
        window->release();
        return nullptr;
    }
    window->_mode = mode;
    window->_tab = tab;
    window->_source = source;
    window->_flag = flag;
    window->setName(kName);
    window->autorelease();
    return window;
}
