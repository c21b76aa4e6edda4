// OperationSceneServerLogic: the profile, tutorial-state, guest-book, invitation and new-mark requests with their answers.
#include "Net/OperationSceneServerLogic.h"

#include "App/Bridges/LocalNotificationManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/AccountHooks.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GiftInviteManager.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/UiUtil.h"

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "user_guestbook.pb.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Queues profile, tutorial, guest-book, invitation and seen-mark requests, and applies the answers
// to a rename and an invite code. Several requests change myAccount right after queueing, so the
// model shows the expected result without waiting for the server. A rename works the other way:
// the account keeps its old name until dealMessageChangeUserName reads a success. Requests still
// go out when myAccount is null, and only the local change is skipped. Screens learn of changes
// through the named events given to postLater.
constexpr int kTutorialState = 9;

// Shared by requestInvite and resendInvite, so a resend repeats the same request without crediting
// the reward again.
void sendInvite(const std::string& code) { OperationSceneServerLogic::Request(326935).text(code).queue(); }

}  // namespace

void OperationSceneServerLogic::addProfileRoutes(RouteTable& table) {
    using L = OperationSceneServerLogic;
    table[391963] = &L::dealMessageChangeUserName;
    table[392215] = &L::dealMessageInvite;
    for (int id : {391990, 391991, 392211, 392212, 392216}) table[id] = &L::dealMessageIgnored;
}

// --- name, photo and the tutorial ------------------------------------------------------------

void OperationSceneServerLogic::requestChangeUserName(const std::string& name) {
    // The name travels as Base64 text, which dealMessageChangeUserName decodes when the server
    // sends it back. The byte length is passed along, so the name need not end at a zero byte.
    const std::string encoded = ZBase64().Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    Request(326684).text(encoded).queue();
}

void OperationSceneServerLogic::requestSetHeadPortrait(int photo, int gender) {
    Request(326712).add(photo).add(gender).sendAtOnce();
    if (!myAccount) return;
    // Read before setPhoto below, or the comparison at the end could not see a change. Going from
    // photo 3 to photo 3 with another gender stores the gender but posts no event.
    const int before = myAccount->getPhoto();
    myAccount->setGender(gender);
    myAccount->setUserImagePhoto({});
    myAccount->setUserPhotoid(photo);
    myAccount->setPhoto(photo);
    if (photo != before) postLater("change_photo");
}

void OperationSceneServerLogic::requestChangeNewUserState(int step) { Request(326699).add(step).queue(); }

void OperationSceneServerLogic::requestChoosePlayer(int role) { Request(326700).add(role).queue(); }

void OperationSceneServerLogic::installNewuserReporter() {
    // The hook is given a stage number and forwards it as the tutorial-step request. The lambda
    // captures nothing, so it cannot outlive an object it needs.
    AccountHooks::setNewuserReporter([](int stage) { requestChangeNewUserState(stage); });
}

void OperationSceneServerLogic::dealMessageChangeUserName(CMessage* message) {
    const int result = message->GetLong();
    const bool tutorial = myAccount && myAccount->getState() == kTutorialState;
    // Result 0 means success, so the number may be judged only once it is known to have been in
    // the message.
    if (message->hasReadPastEnd()) return;
    if (result == 0) {
        // One unused number stands between the result and the name; it has to be read so that
        // GetStr starts at the text.
        message->GetLong();
        std::string text;
        // An answer that lost its name renames nothing: an empty name is never the server's.
        if (!message->GetStr(text)) return;
        int count = 0;
        const std::string name = ZBase64().Decode(text.data(), static_cast<int>(text.size()), count);
        if (myAccount) {
            myAccount->setUsername(name);
            if (tutorial) {
                // This runs later on the main thread, so the account and its step are tested again
                // inside. Only step 11 moves to 12: if a second answer queues the same work, it
                // finds 12 and neither runs the script nor logs the events twice.
                engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
                    if (!myAccount || myAccount->getNewuser() != 11) return;
                    myAccount->setNewuser(12, true, true);
                    myAccount->getPNoviceScriptManager()->runScript(101110);
                    LocalNotificationManager::getInstance()->registerForRemoteNoticfy();
                    PluginFlurryManager::getInstance()->logEvent("Newuser_Nickname_End");
                    PluginFlurryManager::getInstance()->logEvent("Newuser_Token_End");
                });
            } else {
                // Outside the tutorial an accepted rename is charged one unit of the item named by
                // this setting. An empty setting means no charge.
                const std::string item = ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_CHANGE_USER_NICKNAME_ITEM");
                if (!item.empty()) myAccount->chargeAccepted(std::atoi(item.c_str()), 1);
            }
        }
    } else if ((result == 1 || result == 2) && tutorial) {
        // Results 1 and 2 are logged only while the tutorial runs; other refusals reach just the
        // event below.
        PluginFlurryManager::getInstance()->logEvent("Newuser_Nickname_Exception",
                                                     std::map<std::string, std::string>{{"type", std::to_string(result)}});
    }
    // Posted for refusals as well as success, with the result as its value. An answer that was cut
    // short has returned earlier and posts nothing.
    postLater("changeUserName", result);
}

// --- new marks -------------------------------------------------------------------------------

void OperationSceneServerLogic::requestRemoveNewAir(int type, int id) {
    // The type selects which part of the model holds the mark, and the id is looked up there. A
    // type without a case below is still sent but changes nothing locally.
    Request(326713).add(type).add(id).queue();
    if (!myAccount) return;
    switch (type) {
        case 2038:
            myAccount->getUserCount()->setNewBubbleData("guestbook", 0);
            break;
        case 2050:
            if (ZQUserBuilding* b = myAccount->getPBuildManager()->getUserBuildingForBdid(id)) b->setHelpForValue(2, 0);
            break;
        case 3000:
            if (ZQUserItem* item = myAccount->getItemManager()->getUserItemForItemVector(id)) item->setNew(0);
            // Posted even when the item was not found, since it stands outside the lookup's if.
            postLater("airchangenum", 2);
            break;
        case 4000:
            if (ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(id)) pet->setNewstate(0);
            postLater("airchangenum", 1);
            break;
        case 4050:
            if (ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(id)) pet->setHelpForValue(2, 0);
            break;
        case 6000:
            if (ZQUserGameFunction* f = myAccount->getPGameFunctionManager()->getUserGameFunctionForGfid(id)) f->setNew(0);
            // Only function 6005 posts the event; any other id, such as 6004, just has its mark
            // cleared.
            if (id == 6005) postLater("airchangenum", 0);
            break;
        default:
            break;
    }
}

// --- guest book --------------------------------------------------------------------------------

void OperationSceneServerLogic::requestChangeGuestState(int state) {
    Request(326931).add(state).queue();
    if (myAccount) myAccount->setGuestbookadd(state);
}

void OperationSceneServerLogic::requestGuestToPlayer(int targetUid, const GUEST::AddGuestBook& entry) {
    Request(326932).add(targetUid).message(entry).queue();
}

void OperationSceneServerLogic::requestDeleteGuest(int id) { Request(326934).add(id).queue(); }

// --- invitations -------------------------------------------------------------------------------

void OperationSceneServerLogic::requestInvite(const std::string& code) {
    sendInvite(code);
    if (!myAccount) return;
    // The setting is read as a flat list of triples, of which the second number is the resource
    // and the third the amount. For 1000, 1001, 50 the account is credited with 50 of resource
    // 1001.
    const std::vector<int> r = UiUtil::getPayRes("GLOBAL_INPUT_INVITE_CODE_REWARD");
    // Testing i + 2 against the size leaves out an incomplete triple and copes with an empty list,
    // where size minus 2 would wrap round. Seven numbers give two rewards and the seventh is
    // ignored.
    for (std::size_t i = 0; i + 2 < r.size(); i += 3) myAccount->setChangeResourceValue(r[i + 1], r[i + 2]);
}

void OperationSceneServerLogic::resendInvite(const std::string& code) { sendInvite(code); }

void OperationSceneServerLogic::requestChangeInvite(int giid) {
    Request(326936).add(giid).queue();
    if (!myAccount) return;
    const ZQGiftInvite* row = myAccount->getPGiftInviteManager()->getGiftInviteForGiid(giid);
    if (!row) return;
    // Type 1000 is credited as a resource; every other type is added to the pocket as an item.
    if (row->getGet1type() == 1000) {
        myAccount->addResourceValue(row->getGet1id(), row->getGet1value());
    } else {
        myAccount->getItemManager()->addUserItem(row->getGet1id(), row->getGet1value());
    }
    ZQUserCount* count = myAccount->getUserCount();
    // The row's invite figure is added to the running total: with 3 in use and a row of 5, the
    // total becomes 8.
    count->setInuseruse(count->getInuseruse() + row->getInvite());
}

void OperationSceneServerLogic::dealMessageInvite(CMessage* message) {
    const int result = message->GetLong();
    const int inviter = message->GetLong();
    // Tested after both reads, so an answer missing either number is dropped before it can store
    // an inviter or post a result.
    if (message->hasReadPastEnd()) return;
    if (result == 0 && myAccount) myAccount->setInuid(inviter);
    postLater("UI_Quest_invite", result);
}
