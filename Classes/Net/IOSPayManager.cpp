// IOSPayManager: the published store product list, its look-ups and the verification addresses.
#include "Net/IOSPayManager.h"

#include <atomic>

#include "Foundation/ScDataManager.h"
#include "Foundation/StringHelper.h"

namespace {
// Holds the one purchase manager and builds its verification addresses. getInstace stores the new
// manager here before it asks the bridge for products; the store core then publishes through
// setProductVector, and the look-ups read that copy.
std::atomic<IOSPayManager*> g_instance{nullptr};

std::string verifyUrl(const char* key, int goodsId) {
    ScDataManager* data = ScDataManager::getInstance();
    std::string url = data->getGlobalValueByKey(key);
    url = StringHelper::replaceAll(url, "<$1>", std::to_string(data->getChid()));
    url = StringHelper::replaceAll(url, "<$2>", std::to_string(data->getRealmID()));
    url = StringHelper::replaceAll(url, "<$3>", std::to_string(data->getUid()));
    url = StringHelper::replaceAll(url, "<$4>", std::to_string(goodsId));
    // The session goes in last, so no later replacement can alter its text; the values before it
    // are plain numbers.
    url = StringHelper::replaceAll(url, "<$5>", data->getSession());
    return url;
}
}  // namespace

IOSPayManager::IOSPayManager() : _bridge(new IOSiAP_Bridge()) {}

// Gives back the reference that new created; the bridge is counted, so it is released and not
// deleted.
IOSPayManager::~IOSPayManager() { _bridge->release(); }

IOSPayManager* IOSPayManager::getInstace() {
    if (IOSPayManager* made = g_instance.load()) return made;
    auto* made = new IOSPayManager();
    // Known before the product request, whose answer may publish at once.
    g_instance.store(made);
    made->_bridge->requestProducts();
    return made;
}

// The pointer is cleared before the delete, so peekInstance gives null while the destructor runs.
// With no instance this deletes null, which does nothing.
void IOSPayManager::destroyInstance() { delete g_instance.exchange(nullptr); }

IOSPayManager* IOSPayManager::peekInstance() { return g_instance.load(); }

void IOSPayManager::payItems(const std::string& productId, int /*unused*/) { _bridge->payItenms(productId); }

std::string IOSPayManager::getUrl(int goodsId) { return verifyUrl("GLOBAL_GOOGLE_IAP_VERIFY_RECEIPT_URL", goodsId); }

std::string IOSPayManager::getActivityUrl(int goodsId) {
    return verifyUrl("GLOBAL_GOOGLE_ACTIVITY_IAP_VERIFY_RECEIPT_URL", goodsId);
}

void IOSPayManager::setProductVector(const std::vector<IOSProduct>& products) {
    // Replaces all entries, so pointers returned earlier by getIOSProductForProductId must not be
    // used after this.
    _products = products;
}

const IOSProduct* IOSPayManager::getIOSProductForProductId(const std::string& productId) const {
    for (const IOSProduct& product : _products) {
        // With duplicate ids the earliest entry wins.
        if (product.productId == productId) return &product;
    }
    return nullptr;
}

std::string IOSPayManager::getIpaOldPrice(const std::string& /*productId*/, float /*amount*/) const {
    return {};
}
