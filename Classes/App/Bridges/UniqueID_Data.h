// UniqueID_Data: the process-wide record of the device ids, the background flags and the purchases kept for the shop.
#pragma once

#include <string>
#include <vector>

/**
 * Made on first getInstance and never destroyed, so it outlives every restart at the logo
 * scene. Main thread only.
 *
 * Purchases that succeed while the app is in the background are kept in order, all of them:
 * the shop claims every kept id when it closes and then empties the list.
 */
class UniqueID_Data {
public:
    static UniqueID_Data* getInstance();

    const std::string& getUniqueId() const { return _uniqueId; }
    void setUniqueId(const std::string& id) { _uniqueId = id; }
    const std::string& getH1() const { return _h1; }
    void setH1(const std::string& h1) { _h1 = h1; }
    bool getInBackground() const { return _inBackground; }
    void setInBackground(bool on) { _inBackground = on; }
    bool getReloadPending() const { return _reloadPending; }
    void setReloadPending(bool on) { _reloadPending = on; }

    /** The kept purchase ids, oldest first. */
    const std::vector<std::string>& getPendingPurchaseId() const { return _pendingPurchaseId; }
    void addPendingPurchaseId(const std::string& poid) { _pendingPurchaseId.push_back(poid); }
    void clearPendingPurchaseId() { _pendingPurchaseId.clear(); }

    UniqueID_Data(const UniqueID_Data&) = delete;
    UniqueID_Data& operator=(const UniqueID_Data&) = delete;

private:
    UniqueID_Data() = default;

    std::string _uniqueId;
    std::string _h1;
    bool _inBackground = false;
    bool _reloadPending = false;
    std::vector<std::string> _pendingPurchaseId;
};
