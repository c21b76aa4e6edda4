// IOSPayManager: the published store product list and its look-ups.
#include "App/IOSPayManager.h"

IOSPayManager* IOSPayManager::getInstace() {
    static IOSPayManager* instance = new IOSPayManager();
    return instance;
}

void IOSPayManager::setProductVector(const std::vector<IOSProduct>& products) {
    _products = products;
}

const IOSProduct* IOSPayManager::getIOSProductForProductId(const std::string& productId) const {
    for (const IOSProduct& product : _products) {
        if (product.productId == productId) return &product;
    }
    return nullptr;
}

std::string IOSPayManager::getIpaOldPrice(const std::string& /*productId*/, float /*amount*/) const {
    return {};
}
