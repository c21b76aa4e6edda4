// ItemManager: the pocket's counting, with item ids checked against the item and item-type tables.
#include "Model/ItemManager.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Foundation/ScDataManager.h"
#include "Model/ModelNotify.h"

namespace {

bool isKnownItem(int iiid) {
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& item : data->getItemInfo().itemInfo) {
        if (item.iiid != iiid) continue;
        for (const auto& type : data->getItemType().itemType) {
            if (type.itid == item.itid) return true;
        }
        return false;
    }
    return false;
}

// Counts come from the server and from prices: their sum must not overflow.
int addClamped(int a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

ItemManager::~ItemManager() {
    for (ZQUserItem* entry : _pocket) entry->release();
}

void ItemManager::setUserItemVector(std::vector<ZQUserItem*> entries) {
    for (ZQUserItem* entry : _pocket) entry->release();
    _pocket = std::move(entries);
}

ZQUserItem* ItemManager::getUserItemForItemVector(int iiid) const {
    for (ZQUserItem* entry : _pocket) {
        if (entry && entry->getIiid() == iiid) return entry;
    }
    return nullptr;
}

void ItemManager::addUserItem(int iiid, int n, bool isNew) {
    if (ZQUserItem* held = getUserItemForItemVector(iiid)) {
        held->setValue(addClamped(held->getValue(), n));
        return;
    }
    if (!isKnownItem(iiid)) return;
    auto* entry = new ZQUserItem();
    entry->setIiid(iiid);
    entry->setValue(n);
    entry->setNew(isNew ? 1 : 0);
    _pocket.push_back(entry);
}

void ItemManager::addUserItem(int iiid, int n) { addUserItem(iiid, n, getUserItemForItemVector(iiid) == nullptr); }

void ItemManager::removeUserItem(int iiid, int n) {
    ZQUserItem* held = getUserItemForItemVector(iiid);
    if (!held) return;
    held->setValue(addClamped(held->getValue(), -std::llabs(static_cast<int64_t>(n))));
    ModelNotify::postNow("NPC_RESEARCH_TIPS");
}
