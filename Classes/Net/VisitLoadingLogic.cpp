// VisitLoadingLogic: the two visit requests, the visit-list dispatch and the completion line.
#include "Net/VisitLoadingLogic.h"

#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/UserListDecoders.h"

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <mutex>

namespace {

// Drives the loading of a visited player's data. init resets the visit account and starts the
// updates; requestVisitInfo then registers for messages and asks for either the friend list or the
// island. dispatchMsg feeds each arriving list to the UserLists decoders, which fill visitAccount,
// until the end message pushes the completion line. One function-local mutex is handed to the base
// by every instance, so they all share it.
std::mutex& linesMutex() {
    static std::mutex m;
    return m;
}

int ownUid() { return myAccount ? myAccount->getUid() : 0; }

}  // namespace

VisitLoadingLogic::VisitLoadingLogic() : LoadingLogic(linesMutex()) {}

VisitLoadingLogic::~VisitLoadingLogic() { clearData(); }

void VisitLoadingLogic::init(Callback callback) {
    // Done before the updates start, so lists of an earlier visit are not mixed with the new ones.
    AccountManager::getInstance()->resetVisitAccout();
    _callback = std::move(callback);
    scheduleUpdate();
}

void VisitLoadingLogic::requestVisitInfo(int visitedUid, int activityId) {
    _vuid = visitedUid;
    _activityId = activityId;
    // Registered before either request goes out, so an answer cannot arrive without a listener.
    DispatchMessageManager::getInstance()->addDispatchListener(this);
    // Without an own account the friend list is requested too, with uid 0.
    if (myAccount && myAccount->getHasRecFriend()) {
        requestVisitIsland();
    } else {
        requestFriendList();
    }
}

// Both requests are awaited like every other: a server that stays silent must not leave the
// loading screen up for ever.
void VisitLoadingLogic::requestVisitIsland() {
    auto* m = new CMessage(kVisitRequest);
    m->Add(ownUid());
    m->Add(_vuid);
    m->Add(_activityId);
    // The awaited id is the end message, not the first list: the lists in between do not settle
    // this request.
    DispatchMessageManager::getInstance()->sendMessageNowInLoading(m, kListsEnd, this);
}

void VisitLoadingLogic::requestFriendList() {
    auto* m = new CMessage(kFriendsRequest);
    m->Add(ownUid());
    DispatchMessageManager::getInstance()->sendMessageNowInLoading(m, kFriendsList, this);
}

void VisitLoadingLogic::sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) { pushNetworkError("TXT_BASE_OK"); }

void VisitLoadingLogic::clearData() {
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->unscheduleUpdate(this);
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
        connection->stopCheckMessageTimeOut();
    }
}

const std::vector<int>& VisitLoadingLogic::handledIds() {
    // Has to match the switch in dispatchMsg plus kListsEnd; a new list needs an entry in both.
    static const std::vector<int> ids = {391685, 391704, 391705, 391706, 391707, 391708, 391709, 391710, 391711, 392195};
    return ids;
}

void VisitLoadingLogic::dispatchMsg(CMessage* message) {
    if (!message || !visitAccount) return;
    ZQAccount& visited = *visitAccount;
    CMessage& m = *message;
    const int id = m.getMsgId();
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // Handled before the leading word is read, since nothing of this message's body is used.
    if (id == kListsEnd) {
        connection->changeMsgTimeoutState(this, kListsEnd);
        connection->stopCheckMessageTimeOut();
        pushLog(kDoneLine);
        return;
    }
    m.GetLong();  // the leading word
    switch (id) {
    case 391704: UserLists::applyVisitUserInfo(visited, m); break;
    case 391705: UserLists::applyUserCount(visited, m); break;
    case 391706: UserLists::applyIslandsAndBuildings(visited, m, false); break;
    case 391707: UserLists::applyPets(visited, m); break;
    case 391708: UserLists::applyPartners(visited, m); break;
    case 391709: UserLists::applyAchievements(visited, m, false); break;
    case 391710: UserLists::applyChapters(visited, m, false); break;
    case 391711: UserLists::applySays(visited, m, false); break;
    case kFriendsList:
        // Settles the friend request before requestVisitIsland starts waiting for kListsEnd.
        connection->changeMsgTimeoutState(this, kFriendsList);
        UserLists::applyVisitFriends(visited, m);
        requestVisitIsland();
        break;
    // Returns rather than breaks, so an id not handled here does not touch the time-out check
    // below.
    default: return;
    }
    connection->startCheckMessageTimeOut();
}
