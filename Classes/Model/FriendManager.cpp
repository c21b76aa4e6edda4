// FriendManager: lists, order, acceptance and the gift cool-down checks.
#include "Model/FriendManager.h"

#include <algorithm>
#include <cstdint>

#include "Foundation/ScDataManager.h"
#include "Model/ModelNotify.h"
#include "Model/TimeManager.h"
#include "Model/ZQOwnedList.h"

namespace {

// Holds friends and pending applications in two pointer lists, where a listed record carries one
// reference that the manager gives back on removal or destruction. Adding a record first drops an
// entry with the same user id, then appends and sorts, while accepting an application moves the
// pointer from one list to the other. The gift checks compare the clock with times stored in the
// friend records and with cool-downs read from the global values. Lookups dereference entries
// without a null test, so neither list may hold a null pointer.
ZQFriend* findByFuid(const std::vector<ZQFriend*>& list, int fuid) {
    for (ZQFriend* f : list) {
        if (f->getFuid() == fuid) return f;
    }
    return nullptr;
}

// Widened so that times from the server far apart never overflow the difference.
int64_t since(int now, int then) { return static_cast<int64_t>(now) - then; }

}  // namespace

FriendManager::~FriendManager() {
    owned_list::releaseAll(_friends);
    owned_list::releaseAll(_applies);
}

void FriendManager::setFriendVector(std::vector<ZQFriend*> friends) { owned_list::replace(_friends, std::move(friends)); }

void FriendManager::setFriendApplyVector(std::vector<ZQFriend*> applies) {
    owned_list::replace(_applies, std::move(applies));
}

ZQFriend* FriendManager::getFriendForFuid(int fuid) const { return findByFuid(_friends, fuid); }

ZQFriend* FriendManager::getFriendApplyForFuid(int fuid) const { return findByFuid(_applies, fuid); }

int FriendManager::getNewCount(const std::vector<ZQFriend*>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const ZQFriend* f) { return f->getNewflag() > 0; }));
}

void FriendManager::setFriendNewMark(int which) {
    std::vector<ZQFriend*>* list = which == 0 ? &_friends : which == 1 ? &_applies : nullptr;
    if (!list) return;
    for (ZQFriend* f : *list) f->setNewflag(0);
}

void FriendManager::removeFriendVector(int fuid, std::vector<ZQFriend*>& list) {
    const auto it = std::find_if(list.begin(), list.end(), [fuid](const ZQFriend* f) { return f->getFuid() == fuid; });
    if (it == list.end()) return;
    // The pointer is saved first because erase invalidates the iterator, and the record is still
    // needed for the release below.
    ZQFriend* removed = *it;
    list.erase(it);
    // Ownership is told by the address of the vector, not by its content: a copy from
    // getFriendVector holds the same pointers, yet erasing from it must leave the manager's
    // reference alone.
    if (&list == &_friends || &list == &_applies) removed->release();
}

void FriendManager::addFriendForFriend(ZQFriend* record) {
    if (!record) return;
    // The record already listed keeps its one reference; re-adding it must not release it.
    if (std::find(_friends.begin(), _friends.end(), record) == _friends.end()) {
        // With users 7 and 9 listed, adding another record for 9 releases the old one and the list
        // still has two entries.
        removeFriendVector(record->getFuid(), _friends);
        _friends.push_back(record);
    }
    // Sorted even when the record was already listed, since its experience may have changed after
    // the last sort.
    sortFriendLevel(_friends);
}

void FriendManager::addFriendApplyForFriend(ZQFriend* record) {
    if (!record) return;
    if (std::find(_applies.begin(), _applies.end(), record) == _applies.end()) {
        removeFriendVector(record->getFuid(), _applies);
        _applies.push_back(record);
    }
    sortFriendTime(_applies);
}

void FriendManager::addFriendForFuid(int fuid) {
    const auto it = std::find_if(_applies.begin(), _applies.end(), [fuid](const ZQFriend* f) { return f->getFuid() == fuid; });
    if (it == _applies.end()) return;
    ZQFriend* accepted = *it;
    // Erased without a release: the reference held through the application list passes on to the
    // friend list.
    _applies.erase(it);
    accepted->setNewflag(1);
    _friends.push_back(accepted);
    sortFriendLevel(_friends);
}

void FriendManager::sortFriendLevel(std::vector<ZQFriend*>& list) {
    std::sort(list.begin(), list.end(), [](const ZQFriend* a, const ZQFriend* b) { return a->getUserexp() > b->getUserexp(); });
}

void FriendManager::sortFriendTime(std::vector<ZQFriend*>& list) {
    std::sort(list.begin(), list.end(), [](const ZQFriend* a, const ZQFriend* b) { return a->getCreattime() > b->getCreattime(); });
}

bool FriendManager::isAllGiftChicken() const {
    const int now = TimeManager::getInstance()->getCurrentTime();
    const int cooldown = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN");
    // One ready friend is enough, and an empty list gives false. With a cool-down of 3600 and a
    // clock of 5000, a last gift at 1400 counts as ready and one at 1401 does not.
    return std::any_of(_friends.begin(), _friends.end(),
                       [&](const ZQFriend* f) { return since(now, f->getChickentime()) >= cooldown; });
}

bool FriendManager::isAllGiftHeart() const {
    const int now = TimeManager::getInstance()->getCurrentTime();
    const int cooldown = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN");
    return std::any_of(_friends.begin(), _friends.end(),
                       [&](const ZQFriend* f) { return since(now, f->getHeartstime()) >= cooldown; });
}

void FriendManager::updateFriend(int now) {
    // Asked every second, also under a battle: kept until the globals change.
    static const ScDataManager::CachedGlobalInt chickenKey("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN");
    static const ScDataManager::CachedGlobalInt heartsKey("GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN");
    const int chickenCooldown = chickenKey.get();
    const int heartsCooldown = heartsKey.get();
    // Equality instead of >= keeps the notice from repeating every second: with a gift at 1000 and
    // a cool-down of 3600 it matches at 4600 and no longer at 4601.
    const bool oneEnds = std::any_of(_friends.begin(), _friends.end(), [&](const ZQFriend* f) {
        return since(now, f->getChickentime()) == chickenCooldown || since(now, f->getHeartstime()) == heartsCooldown;
    });
    if (oneEnds) ModelNotify::postNow("UPDATE_ALL_GIFT_BUTTON");
}
