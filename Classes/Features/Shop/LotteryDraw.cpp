// LotteryDraw: the lottery rows, the draw request and the answer's effects on the player.
#include "Features/Shop/LotteryDraw.h"

#include <map>

#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "UI/LoadTouchDevour.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

#include "user_loading.pb.h"

namespace lottery {
namespace {

constexpr int kFirstResource = 1001;  // gems
constexpr int kLastResource = 1006;   // experience

// Needs a non-null myAccount, which applyAnswer checks before it calls this. Both ends of the
// resource range count: type 1000 with id 1006 passes and 1007 fails. Kinds other than resources
// and items pass unchecked.
bool knownResult(const GUEST::mUserLottery_userLottery& row) {
    if (row.gettype() == kResourceResult) return row.getid() >= kFirstResource && row.getid() <= kLastResource;
    if (row.gettype() == kItemResult) {
        const ItemManager* items = myAccount->getItemManager();
        return items != nullptr && items->getItemInfoForIiid(row.getid()) != nullptr;
    }
    return true;
}

void applyPets(const LOADING::mUserPets& won) {
    PetsManager* pets = myAccount->getPetsManager();
    if (pets == nullptr) return;
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    for (const LOADING::mUserPets_userPets& row : won.petlist()) {
        // A form the catalogue lacks would give a pet without a species.
        if (pets->getPetBreedInfoForPiid(row.piid()) == nullptr) continue;
        pets->addMyPetBreedInfoForUserPets(row);
        // The notice carries only the upid, so it goes out once the pet can be found under that
        // id; otherwise an observer would look up a pet that is not there.
        if (pets->getMyPetBreedInfoForUpid(row.upid()) == nullptr) continue;
        centre->postNotification(kNewPetNotice, engine::Integer::create(row.upid()));
    }
}

}  // namespace

const TypeRow* typeRow(int door) {
    const auto& rows = ScDataManager::getInstance()->getLotteryType().lotteryType;
    // The negative test must come first, as the cast would turn -1 into a huge index. The result
    // points into the shared table, so a caller must not free it.
    if (door < 0 || static_cast<size_t>(door) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(door)];
}

MessageRequest* sendDraw(MessageRequestDelegate* delegate, int ltid, bool free) {
    // The overlay stays up until takeAnswer removes it.
    LoadTouchDevour::getInstace()->showLoad(text("TXT_SENDING_DATA_WAIT_TIPS"));
    auto* draw = new CMessage(kDrawRequestId);
    // The order of the Add calls is the field order of the message. Without an account the uid is
    // sent as 0.
    draw->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    draw->Add(ltid);
    draw->Add(free ? 1 : 0);
    auto* request = MessageRequest::sendQueued(delegate, draw, kDrawReplyId);
    return request;
}

bool applyAnswer(CMessage* answer, GUEST::mUserLottery& results) {
    // Cleared before any check, so a refused message cannot leave rows of an earlier draw behind.
    results.Clear();
    if (answer == nullptr || answer->getMsgId() != kDrawReplyId || myAccount == nullptr) return false;
    // The value is unused, but reading it moves the message on to the pets block; the reads must
    // keep the frame's order.
    answer->GetLong();
    LOADING::mUserPets won;
    if (answer->GetProtoRows(won)) applyPets(won);
    GUEST::mUserLottery drawn;
    // Still true without lottery rows, because pets may already have been added; `results` is then
    // empty.
    if (!answer->GetProtoRows(drawn)) return true;
    for (const GUEST::mUserLottery_userLottery& row : drawn.lotterylist()) {
        if (!knownResult(row)) continue;
        // A row of type 1000, id 1001 and value 50 adds 50 to resource 1001. Rows refused by
        // knownResult never get here, so they are neither added nor reported.
        if (row.gettype() == kResourceResult) myAccount->addResourceValue(row.getid(), row.getvalue());
        if (row.gettype() == kItemResult) {
            if (ItemManager* items = myAccount->getItemManager()) items->addUserItem(row.getid(), row.getvalue());
        }
        *results.add_lotterylist() = row;
    }
    return true;
}

void postBadges() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->postNotification(kBadgeNotice, engine::Integer::create(1));
    centre->postNotification(kBadgeNotice, engine::Integer::create(2));
}

void logDraw(int door, int gems) {
    PluginFlurryManager::getInstance()->logEvent("Treasure_Hunt" + std::to_string(door + 1),
                                                 std::map<std::string, std::string>{{"gems", std::to_string(gems)}});
}

// Having exactly the price is enough: 100 held against 100 is not short, 99 is. A missing account
// counts as short, so a false result also tells the caller that myAccount is set.
bool isShort(int paymode, int price) { return myAccount == nullptr || myAccount->getResourceValue(paymode) < price; }

bool takeAnswer(MessageRequest* request, MessageRequest*& held, GUEST::mUserLottery& results) {
    // Done before the null check, so the overlay goes even when there is no request to read.
    LoadTouchDevour::getInstace()->deleteLoad();
    if (request == nullptr) return false;
    // The reply is read through the request, so this must come before the drop below.
    const bool answered = applyAnswer(request->getReceiveMes(), results);
    // Let go after the request has finished telling us.
    if (request == held) MessageRequest::drop(held);
    return answered;
}

}  // namespace lottery
