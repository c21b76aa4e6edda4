// IOSiAP: the store core; only the consumption of a finished purchase exists yet, and it is recorded.
#pragma once

#include <string>
#include <vector>

/**
 * Owned by the store bridge. Until the store itself is built, consuming a purchase only
 * records its product id, in order; nothing reaches the Java side.
 */
class IOSiAP {
public:
    IOSiAP() = default;
    IOSiAP(const IOSiAP&) = delete;
    IOSiAP& operator=(const IOSiAP&) = delete;

    /** Consumes the purchase of `productId`. */
    void setFinishTransaction(const std::string& productId) { _finished.push_back(productId); }
    /** The product ids consumed so far, oldest first (the caller may clear the list). */
    std::vector<std::string>& finishedTransactions() { return _finished; }

private:
    std::vector<std::string> _finished;
};
