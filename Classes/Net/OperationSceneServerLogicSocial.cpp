// OperationSceneServerLogic: the friend, gift and mail requests with their answers and the friend, mail and guest-book pushes.
#include "Net/OperationSceneServerLogic.h"

#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/MessageManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/UiUtil.h"

#include <cstdint>
#include <vector>

namespace {

// Queues the player's friend, gift and mail requests and handles what the server sends back, by
// way of the routes that addSocialRoutes enters by message id. Deletions, gifts and mail actions
// change the local account as soon as the request is queued, while adding or refusing a friend
// waits for the answer. Handlers that read numbers themselves check hasReadPastEnd before acting
// on them. The friend code takes its manager from here, and a null result also stands for a
// missing account.
FriendManager* friends() { return myAccount ? myAccount->getPFriendManager() : nullptr; }

/** r[0] a resource type and r[1] an amount; false when the key holds fewer than two numbers. */
bool reward(const char* key, int& type, int& amount) {
    const std::vector<int> r = UiUtil::getPayRes(key);
    // On a short list the outputs keep the caller's values, and the callers skip the credit.
    if (r.size() < 2) return false;
    type = r[0];
    amount = r[1];
    return true;
}

// Takes a setter and getter pair of the same counter, so one helper serves both gift kinds.
// Without an account or a count object nothing happens.
void addCount(void (ZQUserCount::*set)(int), int (ZQUserCount::*get)() const) {
    ZQUserCount* count = myAccount ? myAccount->getUserCount() : nullptr;
    if (count) (count->*set)((count->*get)() + 1);
}

}  // namespace

// Assigns by id, so an entry already in the table under one of these ids is replaced.
void OperationSceneServerLogic::addSocialRoutes(RouteTable& table) {
    using L = OperationSceneServerLogic;
    table[391714] = &L::dealMessageUserFriend;
    table[391717] = &L::dealMessageUserHashNew;
    table[391719] = &L::dealMessageRemoveFriend;
    table[392193] = &L::dealMessageUserAddPlayerFriend;
    table[392194] = &L::dealMessageUserPassRefuseFriend;
    // 326918 is also the id that requestDeleteUserFriendNewMark sends. That request updates the
    // marks itself, so its answer has nothing left to do here.
    for (int id : {392197, 326918, 392200, 392201, 392202, 392207, 392208, 392209}) table[id] = &L::dealMessageIgnored;
}

void OperationSceneServerLogic::dealMessageIgnored(CMessage* /*message*/) {}

// --- friends ---------------------------------------------------------------------------------

void OperationSceneServerLogic::requestUserAddPlayerFriend(int fuid) { Request(326913).add(fuid).queue(); }

// Changes nothing locally. The lists change in dealMessageUserPassRefuseFriend once an answer with
// result 0 arrives, where kind 1 refuses and any other kind adds.
void OperationSceneServerLogic::requestUserPassRefuseFriend(int fuid, int kind) {
    Request(326914).add(fuid).add(kind).queue();
}

void OperationSceneServerLogic::requestDeleteUserFriend(int fuid) {
    Request(326917).add(fuid).queue();
    // Done without waiting for an answer, and after queuing, so the request goes out even when
    // there is no manager.
    if (FriendManager* manager = friends()) manager->removeFriendForFuid(fuid);
}

// Unlike the other friend requests, this one is sent only when there is something to clear: no
// manager or no flagged entry means no traffic and no event.
void OperationSceneServerLogic::requestDeleteUserFriendNewMark(int applications) {
    FriendManager* manager = friends();
    if (!manager) return;
    const std::vector<ZQFriend*> list = applications ? manager->getFriendApplyVector() : manager->getFriendVector();
    int marked = 0;
    // The condition covers the whole "f && flag != 0", so a null entry counts as 0. Flags 0, 1,
    // null and 2 give marked = 2.
    for (const ZQFriend* f : list) marked += f && f->getNewflag() != 0 ? 1 : 0;
    if (marked == 0) return;
    Request(326918).add(applications).queue();
    // The request carries the value as given, while the manager gets just 0 or 1.
    manager->setFriendNewMark(applications ? 1 : 0);
    postNow("airchangenum", 0);
}

// --- gifts -----------------------------------------------------------------------------------

void OperationSceneServerLogic::requestPresentedChickenForFriend(int fuid) {
    Request(326919).add(fuid).queue();
    FriendManager* manager = friends();
    if (!manager) return;
    if (ZQFriend* f = manager->getFriendForFuid(fuid)) f->setChickentime(now());
    addCount(&ZQUserCount::setLDailysendchicken, &ZQUserCount::getLDailysendchicken);
    int type = 0;
    int amount = 0;
    // myAccount needs no check of its own here, because friends() returned a manager and so an
    // account exists.
    if (reward("GLOBAL_GIFT_CHICKEN_REWARDS", type, amount)) myAccount->setChangeResourceValue(type, amount);
    postNow("UPDATE_ALL_GIFT_BUTTON");
}

void OperationSceneServerLogic::requestPresentedChickenForAllFriend() {
    Request(326923).queue();
    FriendManager* manager = friends();
    if (!manager) return;
    const int cooldown = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN");
    int type = 0;
    int amount = 0;
    const bool rewarded = reward("GLOBAL_GIFT_CHICKEN_REWARDS", type, amount);
    // Read once before the loop, so the friends served in one run share the same time and cool
    // down together.
    const int t = now();
    // A friend is served once the elapsed time reaches the cooldown. With a cooldown of 3600 and t
    // = 10000, a stored time of 6400 gives 3600 and is served, while 6401 gives 3599 and is
    // skipped.
    for (ZQFriend* f : manager->getFriendVector()) {
        // In 64 bits: an energy time from the server may lie anywhere in the int range.
        if (!f || static_cast<int64_t>(t) - f->getChickentime() < cooldown) continue;
        f->setChickentime(t);
        // Hearts, whatever the key's type names: the gift to all has always credited them.
        if (rewarded) myAccount->setChangeResourceValue(1004, amount);
        // Counted per friend served, so three friends past their cooldown raise the counter by
        // three.
        addCount(&ZQUserCount::setLDailysendchicken, &ZQUserCount::getLDailysendchicken);
    }
    postNow("UPDATE_ALL_GIFT_BUTTON");
}

void OperationSceneServerLogic::requestReceiveChicken(int amount) {
    // The amount is not sent; it affects just the local credit below.
    Request(326920).add(1005).queue();
    if (myAccount) myAccount->setChangeResourceValue(1005, amount);
}

void OperationSceneServerLogic::requestGiveFriendSheart(int fuid) {
    Request(326921).add(fuid).queue();
    FriendManager* manager = friends();
    if (!manager) return;
    if (ZQFriend* f = manager->getFriendForFuid(fuid)) f->setHeartstime(now());
    int type = 0;
    int amount = 0;
    if (reward("GLOBAL_GIFT_HEARTS_REWARDS", type, amount)) myAccount->setChangeResourceValue(type, amount);
    addCount(&ZQUserCount::setLDailysendhearts, &ZQUserCount::getLDailysendhearts);
    postNow("UPDATE_ALL_GIFT_BUTTON");
}

void OperationSceneServerLogic::requestGiveFriendSheartForAllFriend() {
    Request(326924).queue();
    FriendManager* manager = friends();
    if (!manager) return;
    const int cooldown = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN");
    int type = 0;
    int amount = 0;
    const bool rewarded = reward("GLOBAL_GIFT_HEARTS_REWARDS", type, amount);
    const int t = now();
    // The elapsed time must exceed the cooldown here: with 3600, a friend at exactly 3600 is
    // skipped and one at 3601 is served.
    for (ZQFriend* f : manager->getFriendVector()) {
        // In 64 bits: a heart time from the server may lie anywhere in the int range.
        if (!f || static_cast<int64_t>(t) - f->getHeartstime() <= cooldown) continue;
        f->setHeartstime(t);
        // Adds to the heart balance directly and uses just the amount of the reward, not its type.
        if (rewarded) myAccount->setHeart(myAccount->getHeart() + amount);
        addCount(&ZQUserCount::setLDailysendhearts, &ZQUserCount::getLDailysendhearts);
    }
    postNow("UPDATE_ALL_GIFT_BUTTON");
}

void OperationSceneServerLogic::requestReceiveFriendSheart(int hearts) {
    Request(326922).queue();
    if (!myAccount) return;
    myAccount->setChangeResourceValue(1004, hearts);
    ZQUserBuilding* tree = myAccount->getHeartTreeBuilding();
    if (!tree) return;
    const int t = now();
    // Collecting restarts the tree's cycle from the present time.
    tree->setCollecttime(t);
    const ZQBuilding* row = myAccount->getPBuildManager()->getBuildingForBuildingid(tree->getBuildingid());
    // With t = 1000 and a ripening time of 600 the tree is ripe at 1600. Without a building row it
    // is ripe at 1000, that is at once.
    tree->setRipetime(t + (row ? row->getRipetime() : 0));
}

// --- mail ------------------------------------------------------------------------------------

void OperationSceneServerLogic::requestReadMessage(int umid) {
    Request(326927).add(umid).queue();
    // The local mail changes without waiting for an answer, as it does for deleting and receiving.
    if (myAccount) myAccount->getPMessageManager()->readeMessage(umid);
}

void OperationSceneServerLogic::requestDeleteMessage(int umid) {
    Request(326928).add(umid).queue();
    if (myAccount) myAccount->getPMessageManager()->deleteMessage(umid);
}

void OperationSceneServerLogic::requestReceiveMessage(int umid) {
    Request(326929).add(umid).queue();
    if (myAccount) myAccount->getPMessageManager()->receiveMessage(umid);
}

// --- answers and pushes ----------------------------------------------------------------------

void OperationSceneServerLogic::dealMessageUserAddPlayerFriend(CMessage* message) {
    // Read and dropped, to move the reader on to the code behind it.
    message->GetLong();
    const int code = message->GetLong();
    if (!message->hasReadPastEnd() && code == 49) postNow("ADD_FRIEND_Noti");
}

void OperationSceneServerLogic::dealMessageUserPassRefuseFriend(CMessage* message) {
    const int fuid = message->GetLong();
    const int kind = message->GetLong();
    const int result = message->GetLong();
    if (message->hasReadPastEnd()) return;
    // Any other result leaves the friend lists as they are, but is still posted below so that
    // listeners learn of it.
    if (result == 0) {
        if (FriendManager* manager = friends()) {
            if (kind == 1) {
                manager->refuseFriendForFuid(fuid);
            } else {
                manager->addFriendForFuid(fuid);
            }
        }
        postNow("airchangenum", 0);
    }
    postNow("DAEL_ADD_FRIEND_NOTI", result);
}

void OperationSceneServerLogic::dealMessageUserFriend(CMessage* message) {
    if (myAccount) myAccount->dealMessageUserFriend(message);
}

void OperationSceneServerLogic::dealMessageRemoveFriend(CMessage* message) {
    const int fuid = message->GetLong();
    if (message->hasReadPastEnd()) return;
    // Removes by id just as requestDeleteUserFriend does, so the friend may already have been
    // taken out locally.
    if (FriendManager* manager = friends()) manager->removeFriendForFuid(fuid);
    postLater("POST_ADD_FRIENDS");
}

void OperationSceneServerLogic::dealMessageUserHashNew(CMessage* message) {
    const int type = message->GetLong();
    // Tested after the read, since a message too short for its type shows up only then.
    if (!myAccount || message->hasReadPastEnd()) return;
    switch (type) {
        case 3:
            // The type has already been consumed, so the account reads on from the data behind it.
            myAccount->dealMessageUserFriend(message);
            break;
        case 2:
            myAccount->getUserCount()->setNewBubbleData("guestbook", 1);
            postNowBool("GUSET_NEW_AIR", true);
            break;
        case 1:
            myAccount->getPMessageManager()->setMessageNotReadCount(1);
            postLater("airchangenum", 0);
            postLater("POST_ADD_Maill", 2);
            break;
        default:
            break;
    }
}
