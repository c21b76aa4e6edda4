// GiftLoginManager: the login reward rows copied from the data keeper, sorted by day, and their lookup.
#include "Model/GiftLoginManager.h"

#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/ZQOwnedList.h"

// Copies the login reward table into row objects held by the manager and orders them by day once,
// at construction. A list set later keeps the order it came with, and the lookup scans linearly,
// so it does not depend on sorting.
GiftLoginManager::GiftLoginManager() {
    for (const auto& row : ScDataManager::getInstance()->getGiftLogin().giftLogin) {
        auto* gift = new ZQGiftLogin();
        gift->setGlid(row.glid);
        gift->setDay(row.day);
        gift->setGet1type(row.get1type);
        gift->setGet1id(row.get1id);
        gift->setGet1value(row.get1value);
        _rows.push_back(gift);
    }
    std::sort(_rows.begin(), _rows.end(),
              [](const ZQGiftLogin* a, const ZQGiftLogin* b) { return a->getDay() < b->getDay(); });
}

GiftLoginManager::~GiftLoginManager() { owned_list::releaseAll(_rows); }

void GiftLoginManager::setGiftLoginScVector(std::vector<ZQGiftLogin*> rows) {
    owned_list::replace(_rows, std::move(rows));
}

ZQGiftLogin* GiftLoginManager::getGiftLoginForDay(int day) const {
    for (ZQGiftLogin* gift : _rows) {
        // Null entries are skipped; the constructor makes none, but a list given to the setter may
        // hold them.
        if (gift && gift->getDay() == day) return gift;
    }
    return nullptr;
}
