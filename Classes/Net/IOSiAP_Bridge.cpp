// IOSiAP_Bridge: product requests, purchase starts, receipt verification and crediting of store purchases.
#include "Net/IOSiAP_Bridge.h"

#include <map>

#include <rapidjson/document.h>

#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/ActivityManager.h"
#include "Model/GoodsManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/IOSPayManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "Net/StoreClaims.h"
#include "UI/UiShorthands.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Carries a store purchase from the buy press to its credit. requestProducts gives the store core
// the product ids that payItenms later looks up before it starts a payment; onPaymentEvent then
// turns a purchased receipt into a POST, and answered reads the reply. A verified activity
// purchase is credited on the spot, other verified orders go on to a claim by order id, and an
// unreadable or retry answer is posted again through retryOrGiveUp. The paths that stop without
// credit run endWithoutCredit, so the waiting screens are let go.
constexpr int kMaxProductRequests = 2;
constexpr int kMaxRetries = 3;  // retries made before the bridge gives up
constexpr int kActivityGoods = 4;  // the goods' recommend value
constexpr int kStateVerified = 1;
constexpr int kStateRetry = -11;
const engine::Color3B kInfoColour(170, 249, 255);
const engine::Color3B kErrorColour(242, 146, 40);

void post(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

/** A purchase that ends here without a credit ("IOSiAP_BUY" without a value, read as 0): the shop's store goods
 *  and the activity's wait are freed. */
void endWithoutCredit() {
    post("IOSiAP_BUY");
    post("ACTIVITY_IAP");
}

// Null while no account exists, so callers test the result before using it.
GoodsManager* goodsManager() { return myAccount ? myAccount->getPGoodsManager() : nullptr; }

// Reads the goods info unchecked: callers must have tested getGoodsInfo() first.
bool isActivityGoods(const ZQUserGoods& goods) { return goods.getGoodsInfo()->getRecommend() == kActivityGoods; }

/** An int member, or the fallback when absent or of another kind. */
int intMember(const rapidjson::Value& object, const char* key, int fallback) {
    // IsInt is strict: "7" as a string, 7.0, or 3000000000, which is beyond a 32-bit int, all give
    // the fallback.
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

}  // namespace

IOSiAP_Bridge::IOSiAP_Bridge() : _store(new IOSiAP(this)) {}

IOSiAP_Bridge::~IOSiAP_Bridge() {
    // The answer callbacks capture this bridge, so the requests posted under it are withdrawn
    // before the store core and the members go.
    if (HttpRequestManager* http = HttpRequestManager::getInstance()) http->removeHttpRequest(this);
    _store->release();
}

void IOSiAP_Bridge::requestProducts() {
    // Calls one and two see 0 and 1 and pass; the third sees 2 and returns. The count rises before
    // the goods are checked, so a call made while no goods are loaded uses one up too.
    if (_productRequests++ >= kMaxProductRequests) return;
    GoodsManager* goods = goodsManager();
    if (!goods || goods->getGoodsClassAllVector().empty()) return;
    for (ZQUserGoods* entry : goods->getGoodsAllProductid()) {
        if (entry && entry->getGoodsInfo()) _productIds.push_back(entry->getGoodsInfo()->getProductid());
    }
    _store->requestProducts(_productIds);
}

void IOSiAP_Bridge::payItenms(const std::string& productId) {
    const IOSProduct* product = _store->iOSProductByIdentifier(productId);
    if (!product) {
        endWithoutCredit();
        toastKey("TXT_SHOP_IAP_GET_GOODS_INFO", kInfoColour);
        return;
    }
    _store->paymentWithProduct(*product, 1);
    GoodsManager* goods = goodsManager();
    ZQUserGoods* entry = goods ? goods->getAllGoodsInfoForProductid(productId) : nullptr;
    // Shop goods are locked against a second press while the payment runs. Activity goods have
    // their own wait, freed by "ACTIVITY_IAP", and leave the shop as it is.
    if (entry && entry->getGoodsInfo() && !isActivityGoods(*entry)) updateShopUi(false);
}

void IOSiAP_Bridge::updateShopUi(bool touchable) {
    // The flag is set before the refresh, so cells redrawn by it can already read the new value.
    if (GoodsManager* goods = goodsManager()) goods->setGoodsForTouch(touchable);
    if (const auto& refresh = seams().refreshShop) refresh();
}

void IOSiAP_Bridge::onRequestProductsError(int code) {
    toastKey(code == 1 ? "TXT_SHOP_IAP_AVAILABLE_ERROR" : "TXT_SHOP_IAP_GENERAL_ERROR", kErrorColour);
    endWithoutCredit();
}

void IOSiAP_Bridge::onPaymentEvent(const std::string& productId, IOSiAPPaymentEvent event, int /*quantity*/,
                                   const std::string& receipt) {
    if (event != IOSIAP_PAYMENT_PURCHASED) return;
    GoodsManager* goods = goodsManager();
    // A purchase without a product id names no goods, not the first goods lacking one.
    ZQUserGoods* entry = goods && !productId.empty() ? goods->getAllGoodsInfoForProductid(productId) : nullptr;
    if (!entry || !entry->getGoodsInfo()) {
        // Nothing to verify: the purchase ends here, and whatever waits for it must not wait on.
        endWithoutCredit();
        return;
    }
    const int goodsId = entry->getGoodsInfo()->getGoodsid();
    // The goods' kind chooses the verification address. Both strings are also kept as members,
    // because payCallBack rebuilds its check from them.
    _verifyUrl = isActivityGoods(*entry) ? IOSPayManager::getActivityUrl(goodsId) : IOSPayManager::getUrl(goodsId);
    // The receipt is encoded by pointer and size, not as a C string, so a zero byte inside it does
    // not cut it short.
    _verifyBody = "data=" + ZBase64().Encode(reinterpret_cast<const unsigned char*>(receipt.data()),
                                             static_cast<int>(receipt.size()));
    sendVerification({_verifyUrl, _verifyBody});
}

void IOSiAP_Bridge::sendVerification(const Check& check) {
    // Each answer, and each retry, belongs to the receipt it was sent for, whatever was sent since.
    HttpRequestManager::getInstance()->httpRequest_POST(
        this, check.url, check.body.c_str(),
        [this, check](const std::string& body, int status) { answered(check, body, status); });
}

void IOSiAP_Bridge::retryOrGiveUp(int limit, const Check& check) {
    // With a limit of 3 and a counter at 0, one check is posted four times at most: the first send
    // and three retries. If an earlier receipt already used two, the next one has a single retry
    // left.
    if (_retries < limit) {
        ++_retries;
        sendVerification(check);
        return;
    }
    toastKey("TXT_SHOP_IAP_GENERAL_ERROR", kInfoColour);
    // Giving up does not consume the purchase: its store transaction is left unfinished.
    endWithoutCredit();
    _retries = 0;
}

void IOSiAP_Bridge::consume(const std::string& productId) { _store->setFinishTransaction(productId); }

// Decodes and parses in steps, returning the default, unreadable result at the first step that
// fails. For example, the Base64 of {"state":1,"goodsid":7,"poid":42} gives readable, state 1,
// goodsId 7, hasPoid and poid 42; without "state" the other members are not even looked at.
IOSiAP_Bridge::Verification IOSiAP_Bridge::readVerification(const std::string& body) {
    Verification out;
    int decodedLength = 0;
    const std::string decoded = ZBase64().Decode(body.data(), static_cast<int>(body.size()), decodedLength);
    rapidjson::Document answer;
    // The iterative parser keeps its own stack, so deeply nested input cannot exhaust the call
    // stack.
    answer.Parse<rapidjson::kParseIterativeFlag>(decoded.c_str(), decoded.size());
    if (decoded.empty() || answer.HasParseError() || !answer.IsObject()) return out;
    const auto state = answer.FindMember("state");
    if (state == answer.MemberEnd() || !state->value.IsInt()) return out;
    out.readable = true;
    out.state = state->value.GetInt();
    out.goodsId = intMember(answer, "goodsid", 0);
    const auto poid = answer.FindMember("poid");
    // Kept apart from the value, so that an order id of 0 differs from a missing one.
    out.hasPoid = poid != answer.MemberEnd() && poid->value.IsInt();
    out.poid = out.hasPoid ? poid->value.GetInt() : 0;
    return out;
}

void IOSiAP_Bridge::payCallBack(const std::string& body, int status) {
    answered({_verifyUrl, _verifyBody}, body, status);
}

// Judges an answer by its body alone; the HTTP status plays no part. An error page with status 500
// therefore counts as unreadable and is retried.
void IOSiAP_Bridge::answered(const Check& check, const std::string& body, int /*status*/) {
    const Verification answer = readVerification(body);
    StageReporter::report(answer.readable ? "store verification state " + std::to_string(answer.state) + " goods " +
                                                std::to_string(answer.goodsId)
                                          : std::string("store verification unreadable"));
    if (!answer.readable) {
        retryOrGiveUp(kMaxRetries, check);
        return;
    }
    const int state = answer.state;
    const int goodsId = answer.goodsId;
    GoodsManager* goods = goodsManager();
    // The goods come from the id in the answer, not from the product that was bought; an absent id
    // is looked up as 0.
    ZQUserGoods* entry = goods ? goods->getGoodsInfoProhibitForGoodsid(goodsId) : nullptr;
    // From here on a non-null entry is known to have its goods info.
    if (entry && !entry->getGoodsInfo()) entry = nullptr;

    if (state == kStateVerified) {
        // Without an order id there is nothing to claim or to guard against a double credit.
        if (!answer.hasPoid) {
            endWithoutCredit();
            return;
        }
        if (entry && isActivityGoods(*entry)) {
            // Credited here rather than claimed: still once per order in a session.
            if (!DispatchMessageManager::getInstance()->storeClaims().creditHere(answer.poid)) {
                StageReporter::report("store order " + std::to_string(answer.poid) + " credited before, not again");
                endWithoutCredit();
                return;
            }
            toastKey("TXT_BUY_SUCCESS", kInfoColour);
            consume(entry->getGoodsInfo()->getProductid());
            // myAccount is set here: entry is only found through goodsManager(), which is null
            // without an account.
            ActivityManager* activity = myAccount->getPActivityManager();
            activity->setActivityGoalsComplete(goodsId);
            if (ScDataManager::getGlobalValueByKeyForInt("GLOBAL_PROMOTION_GOODS_CHARGE_SUM") == 1)
                activity->setActivityCountChargesum(entry->getGoodsInfo()->getPrice());
            // Handed to the scheduler rather than posted inside the HTTP callback; the lambda
            // captures nothing, so it does not depend on this bridge still existing.
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] { post("ACTIVITY_IAP"); });
        } else {
            // Also taken when the goods are unknown here: the claim needs only the order id.
            OperationSceneServerLogic::requestIapPoid(answer.poid);
        }
        return;
    }
    if (state == kStateRetry) {
        retryOrGiveUp(kMaxRetries, check);
        return;
    }
    // Refused for good: the purchase is consumed without credit.
    if ((state == 2 || state == 3) && entry) consume(entry->getGoodsInfo()->getProductid());
    // Reached by every state other than verified and retry. Only 2 and 3 consume the purchase, and
    // only for known goods; a state of 5, say, ends the wait but leaves the transaction open.
    endWithoutCredit();
    // The number after "http-" is the answer's state, not an HTTP status: state 3 is logged as
    // "http-3".
    PluginFlurryManager::getInstance()->logEvent(
        "IAPFailed", std::map<std::string, std::string>{{"errorcode", "http-" + std::to_string(state)},
                                                        {"goodsid", std::to_string(goodsId)}});
}
