// IOSPayManager and IOSProduct: the purchase bridge's published store products, as the shop's cards read them.
#pragma once

#include <string>
#include <vector>

/** One store product as the store delivered it. */
struct IOSProduct {
    std::string productId;
    std::string title;
    std::string description;
    std::string priceText;
    float price = 0.f;  // 0 for the store's own products
    int goodsId = 0;
};

/**
 * The process-wide keeper of the published product list. Here it only holds the list the
 * store bridge publishes and answers the shop's look-ups; asking the store, purchases and
 * receipts are the bridge's. Products are kept by value, so a published list outlives its
 * source. Main thread only.
 */
class IOSPayManager {
  public:
    /** Made on first use, kept for the process. */
    static IOSPayManager* getInstace();
    /** The instance when it was made, else null; never makes one. */
    static IOSPayManager* peekInstance();

    /** Replaces the published list. */
    virtual void setProductVector(const std::vector<IOSProduct>& products);
    /** The published product with that id, or null. */
    const IOSProduct* getIOSProductForProductId(const std::string& productId) const;
    /** The former-price text of a product for an amount: always empty. */
    std::string getIpaOldPrice(const std::string& productId, float amount) const;

    virtual ~IOSPayManager() = default;

  protected:
    IOSPayManager() = default;

  private:
    std::vector<IOSProduct> _products;
};
