// IOSiAP: the store core: the "IOSiAP" bridge selectors, the store's product list, purchases and their consumption.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

/** One store product as the store delivered it. */
struct IOSProduct {
    std::string productId;
    std::string title;  // for "360" products the goods' name key
    std::string description;
    std::string priceText;
    float price = 0.f;  // 0 for Google Play products
    int goodsId = 0;    // "360" products only
};

/** What the store core reports to its owner. */
enum IOSiAPPaymentEvent {
    IOSIAP_PAYMENT_PURCHASED = 1,  // a purchase whose receipt is to be verified
};

/** The store core's delegate, in slot order. */
class IOSiAPDelegate {
public:
    virtual ~IOSiAPDelegate() = default;
    virtual void onRequestProductsError(int code) = 0;
    virtual void onPaymentEvent(const std::string& productId, IOSiAPPaymentEvent event, int quantity,
                                const std::string& receipt) = 0;
};

/**
 * Owned by the store bridge, which is its delegate (not retained). Registers the selectors of
 * the group "IOSiAP" when made and removes the group when destroyed. Its product list only
 * grows. Store texts are outside input: a selector without a dictionary, a value of another
 * kind or a text that is not the JSON expected counts as absent and never crashes. Receipts and
 * order texts are never logged. Main thread only.
 */
class IOSiAP : public engine::Node {
public:
    explicit IOSiAP(IOSiAPDelegate* delegate);
    ~IOSiAP() override;
    IOSiAP(const IOSiAP&) = delete;
    IOSiAP& operator=(const IOSiAP&) = delete;

    /** Google Play: "reqProductIds"; "360": products made from the first goods class, published at once. */
    void requestProducts(const std::vector<std::string>& productIds);
    /** Asks the Java side to buy: the product id, or the "360" order text. The int is not used. */
    void paymentWithProduct(const IOSProduct& product, int quantity);
    /** Consumes the purchase of `productId` (destroyOrder with "google") and records the id. */
    void setFinishTransaction(const std::string& productId);
    /** The product ids consumed so far, oldest first (the caller may clear the list). */
    std::vector<std::string>& finishedTransactions() { return _finished; }
    /** The first product of the list with that id, or null. */
    const IOSProduct* iOSProductByIdentifier(const std::string& productId) const;
    const std::vector<IOSProduct>& getProducts() const { return _products; }

    /** A product the store confirmed, with "price", "title" and "description" of its JSON details when they are texts. */
    static IOSProduct productFromInfo(const std::string& productId, const std::string& details);
    /** The purchases of an "unorder" JSON array text as (product id, the element as JSON text); none when it is not an array. */
    static std::vector<std::pair<std::string, std::string>> unconsumedOrders(const std::string& unorder);
    /** The "360" order text of a product: a JSON object of eleven texts in a fixed order. */
    static std::string orderText(const IOSProduct& product);

    // Selectors of the group "IOSiAP".
    void callBuyState(engine::Node* sender, engine::Ref* params);
    void callProductInfo(engine::Node* sender, engine::Ref* params);
    void callUnOrder(engine::Node* sender, engine::Ref* params);
    void callBuySuc(engine::Node* sender, engine::Ref* params);

private:
    void publish();

    IOSiAPDelegate* _delegate;
    std::vector<IOSProduct> _products;
    std::vector<std::string> _finished;
};
