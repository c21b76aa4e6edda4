// ShopLayer: the shop window's name, its cell refreshes and the claim of background store orders.
#include "Features/Shop/ShopLayer.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "App/UniqueID_Data.h"
#include "Net/OperationSceneServerLogic.h"

ShopLayer* ShopLayer::createShopLayer(int type, int a, int b, bool flag) {
    struct Maker : ShopLayer {};
    ShopLayer* window = new (std::nothrow) Maker();
    if (window == nullptr) return nullptr;
    if (!window->init() || !window->initFullWindow("", true)) {
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->_type = type;
    window->_a = a;
    window->_b = b;
    window->_flag = flag;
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
        OperationSceneServerLogic::requestIapPoid(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN
                                                                                            : static_cast<int>(value));
    }
}

void ShopLayer::updateCell(float dt, bool force) { _updateCalls.push_back({dt, force}); }
