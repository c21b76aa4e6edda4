// ShopLayer: the shop window's creation, its cell refreshes and the claim of background store orders.
#include "Features/Shop/ShopLayer.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "App/UniqueID_Data.h"
#include "Net/OperationSceneServerLogic.h"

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

ShopLayer::~ShopLayer() {
    UniqueID_Data* state = UniqueID_Data::getInstance();
    const std::vector<std::string> pending = state->getPendingPurchaseId();
    state->clearPendingPurchaseId();
    for (const std::string& poid : pending) {
        // C atoi without its undefined overflow.
        const long value = std::strtol(poid.c_str(), nullptr, 10);
        OperationSceneServerLogic::requestIapPoid(value > INT_MAX   ? INT_MAX
                                                  : value < INT_MIN ? INT_MIN
                                                                    : static_cast<int>(value));
    }
}

void ShopLayer::updateCell(float dt, bool force) { _updateCalls.push_back({dt, force}); }
