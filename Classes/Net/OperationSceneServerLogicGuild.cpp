// OperationSceneServerLogic: the guild, visit-help and ranking-reward requests with their answers and the guild and help pushes.
#include "Net/OperationSceneServerLogic.h"

#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/UiUtil.h"

#include "user_guild.pb.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Null while no account exists, so a helper that starts here can run before login.
GuildInfoManager* guilds() { return myAccount ? myAccount->getPGuildInfoManager() : nullptr; }

// Null when there is no account, no manager or no guild held. Callers treat the three alike.
ZQGuildInfo* guild() {
    GuildInfoManager* manager = guilds();
    return manager ? manager->getGuildInfo() : nullptr;
}

// Copies just the five fields a guild form edits. The guid, member numbers, experience and
// announcement already in the target stay as they were. Founding and editing share it, so both
// change the local guild in the same way.
void copyEditable(ZQGuildInfo& to, const GUILD::mUserGuild& from) {
    to.setName(from.name());
    to.setJointype(from.jointype());
    to.setSymbol(from.symbol());
    to.setRequired(from.required());
    to.setDescription(from.description());
}

// Does nothing without an account, so callers need no check of their own.
void dropGuild() {
    if (GuildInfoManager* manager = guilds()) manager->setGuildInfo(nullptr);
}

/** The first three ints of a help text, or nothing when it holds fewer. */
bool helpEntries(const std::string& text, std::vector<int>& out) {
    // Whatever the caller's list held is replaced, even when the result is false. After a true
    // result indexes 0 to 2 are valid; further entries may follow and are not read here.
    out = UiUtil::getJsonForArray(text);
    return out.size() >= 3;
}

}  // namespace

void OperationSceneServerLogic::addGuildRoutes(RouteTable& table) {
    using L = OperationSceneServerLogic;
    table[391715] = &L::dealMessageUserPetsHelpFeed;
    table[391716] = &L::dealMessageJoinGuildAccepted;
    table[391718] = &L::dealMessageFarmHelpWater;
    table[392705] = &L::dealMessageCreateGuild;
    table[392709] = &L::dealMessageAddGuild;
    // Three ids share one handler because it ignores the message body and only tells the screens
    // to refresh.
    for (int id : {392708, 392711, 392718}) table[id] = &L::dealMessageGuildChanged;
    for (int id : {392706, 392707, 392710, 392717, 392719, 392721, 392724}) table[id] = &L::dealMessageIgnored;
}

// --- the player's guild ----------------------------------------------------------------------

void OperationSceneServerLogic::requestCreateGuild(const GUILD::mUserGuild& message) {
    // Payment and guild are applied locally without waiting for the answer. Without an account
    // both are left out, yet the request still goes out.
    if (myAccount) {
        // The key holds a resource kind followed by an amount. The amount may be written with
        // either sign: both 3, -500 and 3, 500 take 500 of resource 3.
        const std::vector<int> price = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_CREATE_KINGDOM_PAY");
        // A price key short of its two numbers costs nothing rather than reading past its end.
        if (price.size() >= 2) myAccount->removeResourceValue(price[0], std::abs(price[1]));
        if (ZQGuildInfo* held = guild()) {
            copyEditable(*held, message);
        } else {
            // The new guild has no guid from here. dealMessageCreateGuild fills it in once the
            // server has granted one.
            auto* made = new ZQGuildInfo();
            copyEditable(*made, message);
            guilds()->setGuildInfo(made);
        }
    }
    Request(327425).message(message).queue();
}

void OperationSceneServerLogic::requestInfoEditorGuild(const GUILD::mUserGuild& message) {
    ZQGuildInfo* held = guild();
    // Without a held guild neither the local copy nor the server is touched.
    if (!held) return;
    copyEditable(*held, message);
    Request(327426).message(message).queue();
}

void OperationSceneServerLogic::requestAnnouncementEditorGuild(const GUILD::mUserGuild& message) {
    ZQGuildInfo* held = guild();
    if (!held) return;
    // Only the announcement is taken over locally, though the whole message is sent. Other fields
    // set in it do not reach the held guild here.
    held->setAnnouncement(message.announcement());
    Request(327427).message(message).queue();
}

void OperationSceneServerLogic::requestDissolutionGuild(int /*unused*/) {
    Request(327428).queue();
    if (guild()) dropGuild();
}

// Nothing changes locally on applying. dealMessageAddGuild reports the result, and the guild
// itself arrives through dealMessageJoinGuildAccepted.
void OperationSceneServerLogic::requestAddGuild(int guid) { Request(327429).add(guid).queue(); }

void OperationSceneServerLogic::requestUserApplyAddGuildState(int uid, int state) {
    Request(327430).add(uid).add(state).queue();
}

void OperationSceneServerLogic::requestExitGuild() {
    Request(327431).queue();
    if (GuildInfoManager* manager = guilds()) {
        // This flag is cleared even when no guild is held, unlike the guild itself, which is reset
        // only if present.
        manager->setSaveJoinGuid(false);
        if (manager->getGuildInfo()) manager->setGuildInfo(nullptr);
    }
}

void OperationSceneServerLogic::requestAppointment(int uid, int role) { Request(327437).add(uid).add(role).queue(); }

void OperationSceneServerLogic::requestKickedOut(int uid) { Request(327438).add(uid).queue(); }

// --- help on a visited island ----------------------------------------------------------------

void OperationSceneServerLogic::requestHelpFeed(int kind, int visitedUid, int upid) {
    Request(327439).add(kind).add(visitedUid).add(upid).queue();
    if (!myAccount) return;
    ZQUserCount* count = myAccount->getUserCount();
    // Counts one help per call, as soon as the request is queued and whatever the server answers.
    count->setLDailyfeedpets(count->getLDailyfeedpets() + 1);
}

void OperationSceneServerLogic::requesthelpWater(int kind, int visitedUid, int bdid) {
    if (myAccount) {
        ZQUserCount* count = myAccount->getUserCount();
        // The daily count goes up before the request is queued; the resource change and the guide
        // follow after it.
        count->setLDailywaterfield(count->getLDailywaterfield() + 1);
    }
    Request(327444).add(kind).add(visitedUid).add(bdid).queue();
    if (!myAccount) return;
    const std::vector<int> reward = UiUtil::getPayRes("GLOBAL_HELP_WATER_FIELD_PAY");
    // The configured amount is subtracted, so its sign decides the direction. With 100 held, an
    // entry of -20 leaves 120 and an entry of 20 leaves 80. A key with fewer than two numbers
    // changes nothing.
    if (reward.size() >= 2) myAccount->setResourceValue(reward[0], myAccount->getResourceValue(reward[0]) - reward[1]);
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    // A running guide script is stopped before the visit guide is told to start over.
    if (guide && guide->isRunScript()) guide->stopScript();
    postNow("GUIDE_INIT_VISIT");
}

// --- ranking rewards -------------------------------------------------------------------------

void OperationSceneServerLogic::requestGetRunking(int kind, const std::string& key) {
    Request(327441).add(kind).text(key).queue();
}

void OperationSceneServerLogic::requestGetArana(const std::string& key) { Request(327683).text(key).queue(); }

void OperationSceneServerLogic::requestGetKingDom(const std::string& key) { Request(327690).text(key).queue(); }

// --- answers and pushes ----------------------------------------------------------------------

void OperationSceneServerLogic::dealMessageCreateGuild(CMessage* message) {
    const int guid = message->GetLong();
    // A body too short for the guid counts as no answer at all: neither the success nor the
    // failure name is posted.
    if (message->hasReadPastEnd()) return;
    // A refusal has its own name, so the founding page can end its wait.
    if (guid <= 0) {
        postNow("Create_Guild_Fail");
        return;
    }
    // The guid is kept both on the account and on the guild that requestCreateGuild set up, and
    // the two have to agree.
    if (myAccount) myAccount->setGuid(guid);
    if (ZQGuildInfo* held = guild()) held->setGuid(guid);
    postNow("Create_Guild");
}

void OperationSceneServerLogic::dealMessageGuildChanged(CMessage* /*message*/) { postNow("Ref_Guild_Info"); }

void OperationSceneServerLogic::dealMessageAddGuild(CMessage* message) {
    // The result is handed on unjudged with the event; telling success from failure is left to the
    // listeners.
    const int result = message->GetLong();
    if (!message->hasReadPastEnd()) postNow("Add_Guild_Home", result);
}

void OperationSceneServerLogic::dealMessageJoinGuildAccepted(CMessage* message) {
    const int guid = message->GetLong();
    if (!myAccount || message->hasReadPastEnd()) return;
    // A positive guid means the player now belongs to a guild, and a description of it follows in
    // the body. Zero or less means the player has none, and nothing more is read.
    if (guid > 0) {
        GUILD::mViewGuildInfo view;
        // Parsed before anything is stored, so an unreadable view leaves the account's guid and
        // the held guild as they were.
        if (!message->GetProto(view)) return;
        myAccount->setGuid(guid);
        // A fresh object is filled and takes the place of any guild held before, so no field of an
        // earlier guild carries over.
        auto* made = new ZQGuildInfo();
        made->setGuid(view.guid());
        made->setName(view.name());
        made->setJointype(view.jointype());
        made->setExp(view.exp());
        made->setRequired(view.required());
        made->setSymbol(view.symbol());
        made->setMembernum(view.membernum());
        made->setMaxmember(view.maxmember());
        made->setDescription(view.description());
        made->setAnnouncement(view.announcement());
        guilds()->setGuildInfo(made);
        return;
    }
    myAccount->setGuid(guid);
    if (guild()) {
        // The member list belongs to the guild being left and is cleared with it. If no guild was
        // held, there is neither a clearing nor a refresh.
        GuildMembersData::getInstce()->clearData();
        postNow("Ref_Guild_Info");
    }
    dropGuild();
}

void OperationSceneServerLogic::dealMessageUserPetsHelpFeed(CMessage* message) {
    const int upid = message->GetLong();
    const int exp = message->GetLong();
    // The third number is read only to move on to the text behind it. Taking this read out would
    // shift the text read that follows.
    message->GetLong();
    std::string text;
    if (!message->GetStr(text)) return;
    std::vector<int> entries;
    // The help list is checked before the pet is touched, so a short list also leaves the
    // experience unchanged.
    if (!myAccount || !helpEntries(text, entries)) return;
    ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(upid);
    if (!pet) return;
    // Experience in the push is a gain and is added, while the three help values below replace the
    // old ones.
    pet->setExp(pet->getExp() + exp);
    for (int i = 0; i < 3; ++i) pet->setHelpForValue(i, entries[static_cast<std::size_t>(i)]);
}

void OperationSceneServerLogic::dealMessageFarmHelpWater(CMessage* message) {
    const int bdid = message->GetLong();
    // Skipped, but it has to be read to reach the text.
    message->GetLong();
    std::string text;
    if (!message->GetStr(text)) return;
    std::vector<int> entries;
    if (!myAccount || !helpEntries(text, entries)) return;
    ZQUserBuilding* field = myAccount->getPBuildManager()->getUserBuildingForBdid(bdid);
    // A building the player does not hold is ignored, as an unknown pet is in the feeding push.
    if (!field) return;
    for (int i = 0; i < 3; ++i) field->setHelpForValue(i, entries[static_cast<std::size_t>(i)]);
}
