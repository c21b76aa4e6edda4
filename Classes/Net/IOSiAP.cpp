// IOSiAP: the store core: bridge selectors, the store's product list, purchase starts and consumption.
#include "Net/IOSiAP.h"

#include <climits>
#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Model/GoodsManager.h"
#include "Model/ZQAccount.h"
#include "Net/IOSPayManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "platform/MessageBridge.h"

namespace {

// C atoi without its undefined overflow: a value beyond the int range is clamped to it.
int atoiValue(const std::string& text) {
    // Text without a leading number gives 0, and "12abc" gives 12. Where long has 64 bits,
    // "3000000000" gets past strtol and is cut to 2147483647 below; where it has 32, strtol clamps
    // by itself.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Chooses between the two ways in requestProducts and paymentWithProduct; any other channel takes
// the store query.
bool isOtherStore() { return OSInfo::getInstance()->getChannel() == "360"; }

/** The text under `key` of a bridge dictionary; null when absent or of another kind. */
const std::string* textOf(engine::Ref* params, const char* key) {
    // A null params also ends in null, since dynamic_cast passes null through. The returned
    // pointer leads into the dictionary's own string, so it must be used while the dictionary
    // still holds it.
    auto* dict = dynamic_cast<engine::Dictionary*>(params);
    auto* text = dict ? dynamic_cast<engine::String*>(dict->objectForKey(key)) : nullptr;
    return text ? &text->str() : nullptr;
}

std::string member(const rapidjson::Value& object, const char* key) {
    // FindMember may only be called on an object, so arrays, numbers and the like are turned away
    // first.
    if (!object.IsObject()) return {};
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

// Whether a value nests at most kMaxDepth levels, found without recursion.
constexpr std::size_t kMaxDepth = 64;
bool shallow(const rapidjson::Value& root) {
    // The root is level 1. An array nested 64 deep with an empty innermost one passes; a number
    // inside that innermost array is level 65 and fails.
    std::vector<std::pair<const rapidjson::Value*, std::size_t>> open{{&root, 1}};
    while (!open.empty()) {
        // Copied out, because pop_back destroys the entry and the emplace_back calls may move the
        // storage.
        const auto [value, depth] = open.back();
        open.pop_back();
        if (depth > kMaxDepth) return false;
        if (value->IsArray()) {
            for (const rapidjson::Value& child : value->GetArray()) open.emplace_back(&child, depth + 1);
        } else if (value->IsObject()) {
            for (const auto& child : value->GetObject()) open.emplace_back(&child.value, depth + 1);
        }
    }
    return true;
}

// Empty without an account or its goods manager; both callers then add no product but still
// publish. Entries may be null, which the callers test.
std::vector<ZQUserGoods*> firstClassGoods() {
    GoodsManager* goods = myAccount ? myAccount->getPGoodsManager() : nullptr;
    return goods ? goods->getGoodsAllProductid() : std::vector<ZQUserGoods*>{};
}

}  // namespace

IOSiAP::IOSiAP(IOSiAPDelegate* delegate) : _delegate(delegate) {
    using JavaBridge::kGroupIOSiAP;
    engine::platform::NDKHelper::AddSelector(kGroupIOSiAP, JavaBridge::kCallBuyState, this, &IOSiAP::callBuyState);
    engine::platform::NDKHelper::AddSelector(kGroupIOSiAP, JavaBridge::kCallProductInfo, this, &IOSiAP::callProductInfo);
    engine::platform::NDKHelper::AddSelector(kGroupIOSiAP, JavaBridge::kCallUnOrder, this, &IOSiAP::callUnOrder);
    engine::platform::NDKHelper::AddSelector(kGroupIOSiAP, JavaBridge::kCallBuySuc, this, &IOSiAP::callBuySuc);
}

// Removal goes by group and not by object, so a second IOSiAP alive at the same time would lose
// its selectors too.
IOSiAP::~IOSiAP() { engine::platform::NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupIOSiAP); }

void IOSiAP::requestProducts(const std::vector<std::string>& productIds) {
    // Nothing is published on this path: the products arrive later through callProductInfo. The
    // other path ignores productIds.
    if (!isOtherStore()) {
        auto* ids = engine::Array::create();
        for (const std::string& id : productIds) ids->addObject(engine::String::create(id));
        auto* params = engine::Dictionary::create();
        params->setObject(ids, JavaBridge::kProductIds);
        engine::platform::SendMessageWithParams(JavaBridge::kReqProductIds, params);
        return;
    }
    // The other store has no product query: the goods data are the catalogue.
    for (ZQUserGoods* goods : firstClassGoods()) {
        const ZQGoodsInfo* row = goods ? goods->getGoodsInfo() : nullptr;
        if (!row) continue;
        IOSProduct product;
        product.productId = row->getProductid();
        product.title = row->getName();
        product.description = row->getName();
        // The price comes from the text of getOldproductid: "30" gives 30, and text without a
        // leading number gives 0.
        const int price = atoiValue(row->getOldproductid());
        product.price = static_cast<float>(price);
        product.priceText = "\xC2\xA5 " + std::to_string(price);
        product.goodsId = row->getGoodsid();
        _products.push_back(product);
    }
    publish();
}

std::string IOSiAP::orderText(const IOSProduct& product) {
    ScDataManager* data = ScDataManager::getInstance();
    // An array of pairs keeps the keys in the written order. Numbers are sent as texts too, and
    // the price loses any fraction: 30.0 becomes "30". Title and addresses are keys that text()
    // resolves here. Without an account the user id comes from the shared data.
    const std::string texts[][2] = {
        {"plat_userid", OSInfo::getInstance()->getChuid_Channel()},
        {"price", std::to_string(static_cast<long long>(product.price))},
        {"productName", text(product.title)},
        {"productId", product.productId},
        {"app_userid", std::to_string(myAccount ? myAccount->getUid() : data->getUid())},
        {"NotifyUri", text("GLOBAL_ANDROID_360_ORDER_CALLBACK_URL")},
        {"appExt1", data->getSession()},
        {"reqOrderIdUrl", text("GLOBAL_ANDROID_360_ORDER_URL")},
        {"chid", std::to_string(data->getChid())},
        {"rid", std::to_string(data->getRealmID())},
        {"goodId", std::to_string(product.goodsId)},
    };
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    writer.StartObject();
    for (const auto& [key, value] : texts) {
        // The writer escapes quotes and backslashes, so a title or session containing them cannot
        // break the object.
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(out.GetString(), out.GetSize());
}

void IOSiAP::paymentWithProduct(const IOSProduct& product, int /*quantity*/) {
    const std::string order = isOtherStore() ? orderText(product) : product.productId;
    JniToAndroid::call_buyProduct(order.c_str(), "");
}

void IOSiAP::setFinishTransaction(const std::string& productId) {
    JniToAndroid::call_destroyOrder(productId.c_str(), "google");
    // Recorded right after the call, without waiting for an outcome from the Java side.
    _finished.push_back(productId);
}

const IOSProduct* IOSiAP::iOSProductByIdentifier(const std::string& productId) const {
    for (const IOSProduct& product : _products) {
        // Lists are appended without a check for duplicates, so the oldest entry is found. The
        // pointer leads into _products and is valid only until the next product is added.
        if (product.productId == productId) return &product;
    }
    return nullptr;
}

// Passes the whole list each time, since setProductVector replaces what the manager held.
void IOSiAP::publish() {
    // While the manager is being made it is known already but getInstace would not return yet.
    IOSPayManager* manager = IOSPayManager::peekInstance();
    (manager ? manager : IOSPayManager::getInstace())->setProductVector(_products);
}

IOSProduct IOSiAP::productFromInfo(const std::string& productId, const std::string& details) {
    IOSProduct product;
    product.productId = productId;
    rapidjson::Document info;
    // The iterative parser keeps deeply nested store text from using up the call stack.
    info.Parse<rapidjson::kParseIterativeFlag>(details.c_str(), details.size());
    // Details that do not parse, empty text included, leave a product with just its id. The
    // numeric price stays 0 in either case; the store's price is kept as text.
    if (!info.HasParseError()) {
        product.priceText = member(info, "price");
        product.title = member(info, "title");
        product.description = member(info, "description");
    }
    return product;
}

std::vector<std::pair<std::string, std::string>> IOSiAP::unconsumedOrders(const std::string& unorder) {
    std::vector<std::pair<std::string, std::string>> out;
    rapidjson::Document orders;
    orders.Parse<rapidjson::kParseIterativeFlag>(unorder.c_str(), unorder.size());
    // Text that fails to parse and JSON that is not an array both give an empty result.
    if (orders.HasParseError() || !orders.IsArray()) return out;
    for (const rapidjson::Value& order : orders.GetArray()) {
        if (!shallow(order)) continue;  // writing it back recurses; no store nests this deep
        rapidjson::StringBuffer receipt;
        rapidjson::Writer<rapidjson::StringBuffer> writer(receipt);
        order.Accept(writer);
        // The whole element becomes the receipt: [{"productId":"a","n":1}] gives "a" with
        // {"productId":"a","n":1}. An element without a text "productId" is still returned, with
        // an empty id.
        out.emplace_back(member(order, "productId"), std::string(receipt.GetString(), receipt.GetSize()));
    }
    return out;
}

void IOSiAP::callBuyState(engine::Node* /*sender*/, engine::Ref* params) {
    // Without a dictionary the call is ignored entirely, whereas a dictionary lacking "State"
    // counts as a failed purchase below.
    if (!dynamic_cast<engine::Dictionary*>(params)) return;
    const std::string* state = textOf(params, "State");
    // The result only: the receipt and the store's texts stay out of the log.
    StageReporter::report(std::string("store result ") + (state && *state == "Y" ? "purchased" : "failed"));
    if (!state || *state != "Y") {
        _delegate->onRequestProductsError(-1);
        return;
    }
    const std::string* sku = textOf(params, "sku");
    const std::string* info = textOf(params, "info");
    // A missing sku or info is passed on as empty text; the purchase event is sent all the same.
    _delegate->onPaymentEvent(sku ? *sku : "", IOSIAP_PAYMENT_PURCHASED, 1, info ? *info : "");
}

void IOSiAP::callProductInfo(engine::Node* /*sender*/, engine::Ref* params) {
    auto* dict = dynamic_cast<engine::Dictionary*>(params);
    if (!dict) return;
    // Remembered because the list keeps earlier products: with 5 known and 3 added, the report
    // says 3.
    const std::size_t known = _products.size();
    for (ZQUserGoods* goods : firstClassGoods()) {
        const ZQGoodsInfo* row = goods ? goods->getGoodsInfo() : nullptr;
        if (!row) continue;
        // The goods data drive the search, so an id that the store sends but the first goods class
        // lacks is ignored. A key that is present confirms the product, whatever its value.
        engine::Ref* value = dict->objectForKey(row->getProductid());
        if (!value) continue;
        auto* text = dynamic_cast<engine::String*>(value);
        // A value that is not text becomes empty details, which gives a product with its id alone.
        const IOSProduct product = productFromInfo(row->getProductid(), text ? text->str() : std::string());
        _products.push_back(product);
    }
    StageReporter::report("store products received " + std::to_string(_products.size() - known));
    publish();
}

void IOSiAP::callUnOrder(engine::Node* /*sender*/, engine::Ref* params) {
    const std::string* unorder = textOf(params, "unorder");
    if (!unorder) return;
    // Each order goes to the delegate as the same event as a fresh purchase, so both take one path
    // from there.
    for (const auto& [productId, receipt] : unconsumedOrders(*unorder))
        _delegate->onPaymentEvent(productId, IOSIAP_PAYMENT_PURCHASED, 1, receipt);
}

void IOSiAP::callBuySuc(engine::Node* /*sender*/, engine::Ref* params) {
    const std::string* poid = textOf(params, "poid");
    // A poid that is not a number becomes 0 and is still requested; only an absent one, or one
    // that is not text, is skipped.
    if (poid) OperationSceneServerLogic::requestIapPoid(atoiValue(*poid));
}
