// IOSPayManager: the store purchases entry: the bridge it owns, the published store products and the verification addresses.
#pragma once

#include <string>
#include <vector>

#include "Net/IOSiAP_Bridge.h"  // IOSProduct

/**
 * The process-wide entry of store purchases: it owns the store bridge, keeps the product list
 * the bridge publishes and answers the shop's look-ups. Products are kept by value, so a
 * published list outlives its source. Main thread only.
 */
class IOSPayManager {
  public:
    /** Made on first use with its bridge, which then asks the store for the products; kept for the process. */
    static IOSPayManager* getInstace();
    /** The instance when it was made, else null; never makes one. */
    static IOSPayManager* peekInstance();
    /**
     * Drops the instance with its bridge and store core, whose store callbacks go with them (tests
     * and restarts); the next getInstace makes a new one that asks for the products again.
     */
    static void destroyInstance();
    /** The store bridge, owned; made with the manager. */
    IOSiAP_Bridge* getIOSiAPBridge() { return _bridge; }
    /** Starts the purchase of a product through the bridge; the int is not used. */
    void payItems(const std::string& productId, int unused);
    /**
     * The verification address of ordinary or activity goods: the global value with "<$1>" the
     * channel id, "<$2>" the realm, "<$3>" the user id, "<$4>" the goods id, "<$5>" the session.
     */
    static std::string getUrl(int goodsId);
    static std::string getActivityUrl(int goodsId);

    /** Replaces the published list. */
    virtual void setProductVector(const std::vector<IOSProduct>& products);
    /** The published product with that id, or null. */
    const IOSProduct* getIOSProductForProductId(const std::string& productId) const;
    /** The former-price text of a product for an amount: always empty. */
    std::string getIpaOldPrice(const std::string& productId, float amount) const;

    virtual ~IOSPayManager();

  protected:
    IOSPayManager();

  private:
    std::vector<IOSProduct> _products;
    IOSiAP_Bridge* _bridge;  // owned
};
