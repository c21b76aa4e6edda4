// SayInfoManager: building the sayings catalogue with one user saying per entry, and applying the server's saying list.
#include "Model/SayInfoManager.h"

#include "Foundation/ScDataManager.h"
#include "user_function.pb.h"

// Pairs each row of the sayInfo table with one blank user saying that points to its catalogue
// entry. A saying list from the server is matched by sayid through that pointer, so both lists are
// made together here. Later calls change the user sayings and leave the catalogue as it was built.
SayInfoManager::SayInfoManager() {
    for (const auto& row : ScDataManager::getInstance()->getSayInfo().sayInfo) {
        auto* info = new ZQSayInfo();
        info->setSayid(row.sayid);
        info->setUnkey(row.unkey);
        info->setVip(row.vip);
        info->setPaymode(row.paymode);
        info->setPrice(row.price);
        info->setSort(row.sort);
        info->setName(row.name);
        info->setSay(row.say);
        _sayInfos.push_back(info);
        auto* user = new ZQUserSayInfo();
        user->setSayInfo(info);
        _userSays.push_back(user);
    }
}

SayInfoManager::~SayInfoManager() {
    // The user sayings go first because they point into the catalogue.
    model_refs::releaseAll(_userSays);
    model_refs::releaseAll(_sayInfos);
}

void SayInfoManager::setUserSayInfoVector(std::vector<ZQUserSayInfo*> list) { model_refs::assign(_userSays, list); }

ZQUserSayInfo* SayInfoManager::getUserSayInfoForSayid(int sayid) const {
    for (ZQUserSayInfo* u : _userSays) {
        // A list given to setUserSayInfoVector may hold null entries or entries without a saying;
        // these never match.
        if (u && u->getSayInfo() && u->getSayInfo()->getSayid() == sayid) return u;
    }
    return nullptr;
}

void SayInfoManager::initUserSayInfo() {
    for (ZQUserSayInfo* u : _userSays) {
        if (!u) continue;
        u->setSay({});
        u->setCreattime(0);
        u->setRefreshtime(0);
    }
}

void SayInfoManager::applyUserSayList(const FUNCTION::mUserSay& list) {
    // Clearing first makes the list a full state: a saying it leaves out ends up empty.
    initUserSayInfo();
    for (const auto& row : list.saylist()) {
        ZQUserSayInfo* user = getUserSayInfoForSayid(row.sayid());
        if (!user) continue;
        user->setSay(row.say());
        user->setCreattime(row.creattime());
        user->setRefreshtime(row.refreshtime());
    }
}
