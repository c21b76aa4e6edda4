// GiftInviteManager: the invitation reward rows copied from the data keeper, and their lookup.
#include "Model/GiftInviteManager.h"

#include "Foundation/ScDataManager.h"
#include "Model/ZQOwnedList.h"

// Copies the invitation reward table into row objects that the manager holds and releases, keeping
// the table's order. Lookup is a linear scan by id, so the first of two rows with equal ids wins.
GiftInviteManager::GiftInviteManager() {
    for (const auto& row : ScDataManager::getInstance()->getGiftInvite().giftInvite) {
        auto* gift = new ZQGiftInvite();
        gift->setGiid(row.giid);
        gift->setSort(row.sort);
        gift->setInvite(row.invite);
        gift->setGet1type(row.get1type);
        gift->setGet1id(row.get1id);
        gift->setGet1value(row.get1value);
        _rows.push_back(gift);
    }
}

GiftInviteManager::~GiftInviteManager() { owned_list::releaseAll(_rows); }

void GiftInviteManager::setGiftInviteScVector(std::vector<ZQGiftInvite*> rows) {
    owned_list::replace(_rows, std::move(rows));
}

ZQGiftInvite* GiftInviteManager::getGiftInviteForGiid(int giid) const {
    for (ZQGiftInvite* gift : _rows) {
        // The null test covers lists handed in through the setter, since rows built by the
        // constructor are never null.
        if (gift && gift->getGiid() == giid) return gift;
    }
    return nullptr;
}
