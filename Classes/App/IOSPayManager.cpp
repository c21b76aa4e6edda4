// IOSPayManager: the published store product list and its look-ups.
#include "App/IOSPayManager.h"

#include <atomic>

namespace {
std::atomic<IOSPayManager*> g_instance{nullptr};
}  // namespace

IOSPayManager* IOSPayManager::getInstace() {
    // Never freed: the service lives as long as the process.
    static IOSPayManager* const instance = [] {
        auto* made = new IOSPayManager();
        g_instance.store(made);
        return made;
    }();
    return instance;
}

IOSPayManager* IOSPayManager::peekInstance() { return g_instance.load(); }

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
