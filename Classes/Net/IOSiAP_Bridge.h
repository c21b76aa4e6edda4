// IOSiAP_Bridge: the store bridge: product requests, purchases, receipt verification over HTTP and crediting.
#pragma once

#include <string>
#include <vector>

#include "Net/IOSiAP.h"
#include "engine/base/Ref.h"

/**
 * Owned by IOSPayManager for the whole process; owns the store core. Verification answers are
 * outside input: an empty, non-Base64, non-JSON or state-less answer is retried and finally
 * answered with the general error toast; members of another kind count as absent. The
 * retry counter is shared by every verification and reset only when the bridge gives up.
 * Every end of a purchase that credits nothing here or through a claim (a refusal, a state
 * without an order, an unknown product) posts "IOSiAP_BUY" (no value: 0) and "ACTIVITY_IAP", so the
 * shop's store goods and the activity's wait overlay are freed.
 * Receipts, URLs (they carry the session) and verification bodies are never logged. Main
 * thread only.
 */
class IOSiAP_Bridge : public engine::Ref, public IOSiAPDelegate {
public:
    IOSiAP_Bridge();
    ~IOSiAP_Bridge() override;
    IOSiAP_Bridge(const IOSiAP_Bridge&) = delete;
    IOSiAP_Bridge& operator=(const IOSiAP_Bridge&) = delete;

    /** The store core, owned. */
    IOSiAP* getIOSiAP() { return _store; }

    /** Asks the store for the first goods class's products; at most two requests count per bridge. */
    void requestProducts();
    /** Starts the purchase of a product the store confirmed; an unconfirmed one shows a toast. */
    void payItenms(const std::string& productId);
    /** Sets the store goods' touch flag and refreshes the open "ShopLayer" (every cell). */
    void updateShopUi(bool touchable);

    void onRequestProductsError(int code) override;
    void onPaymentEvent(const std::string& productId, IOSiAPPaymentEvent event, int quantity,
                        const std::string& receipt) override;
    /** A verification answer as read: Base64, then a JSON object with an int "state". */
    struct Verification {
        bool readable = false;  // false: empty, not JSON, not an object, or no int "state"
        int state = 0;
        int goodsId = 0;  // 0 when absent or not an int
        bool hasPoid = false;
        int poid = 0;
    };
    static Verification readVerification(const std::string& body);
    /** The answer to the last verification sent: its body is Base64 of a JSON object. */
    void payCallBack(const std::string& body, int status);

    int getProductRequests() const { return _productRequests; }
    int getRetries() const { return _retries; }

private:
    /** One receipt check: where it goes and what it says. */
    struct Check {
        std::string url;
        std::string body;
    };
    void sendVerification(const Check& check);
    void answered(const Check& check, const std::string& body, int status);
    /** Retries `check` while fewer than `limit` retries were made, else gives up; the counter is shared. */
    void retryOrGiveUp(int limit, const Check& check);
    void consume(const std::string& productId);

    IOSiAP* _store;
    std::vector<std::string> _productIds;
    int _productRequests = 0;
    int _retries = 0;
    std::string _verifyUrl;
    std::string _verifyBody;
};
