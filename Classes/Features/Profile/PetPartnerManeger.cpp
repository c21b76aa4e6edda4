// PetPartnerManeger: the two tabs, the four requests and their replies, the waiting indicators.
#include "Features/Profile/PetPartnerManeger.h"

#include <new>

#include "Features/Profile/PartnerPet.h"
#include "Features/Profile/PetPartnerInfo.h"
#include "Features/Profile/PlayerInfo.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/AchievementManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

#include "user_guild.pb.h"
#include "user_loading.pb.h"

namespace {

using tujian::text;

// Shows another player in a window with an information tab and a pets tab, either from an account
// already held or by asking for the data by uid. In the uid case the profile and achievements are
// requested on opening, and the pets and teams when the pets tab is first chosen. finishMessage
// passes each reply to its reader, which stores the data in _info, _achievements, _pets or
// _partnerIds and raises a counter. A page is filled once both replies of its pair have been
// counted, in whichever order they arrive. The pages point into these stores, so the window must
// keep them for as long as it shows the pages.
constexpr int kSpinnerSize = 40;
constexpr int kWaitZ = 20;

int ownUid() { return myAccount != nullptr ? myAccount->getUid() : 0; }

// All four requests have the same body, the viewer's uid and then the target's, and differ only in
// their ids. The order of the two Add calls is part of the message.
MessageRequest* send(MessageRequestDelegate* delegate, int requestId, int replyId, int target) {
    auto* frame = new CMessage(requestId);
    frame->Add(ownUid());
    frame->Add(target);
    // The replies do not say whose player they are about (the profile's is the guest book's too):
    // each window takes the answers owed to it.
    return MessageRequest::sendQueued(delegate, frame, replyId, true);
}

}  // namespace

PetPartnerManeger::PetPartnerManeger() = default;

PetPartnerManeger::~PetPartnerManeger() {
    // The window is the delegate of all four requests, so they are let go before the data that
    // their replies would fill.
    MessageRequest::drop(_infoRequest);
    MessageRequest::drop(_achievementsRequest);
    MessageRequest::drop(_petsRequest);
    MessageRequest::drop(_teamsRequest);
    // The pages only point into the managers and read nothing of them when they go.
    if (_achievements != nullptr) _achievements->release();
    // Both managers are created only by initWithMyvisit, so they are null in a window made from an
    // account or one whose setup failed early.
    if (_pets != nullptr) _pets->release();
}

PetPartnerManeger* PetPartnerManeger::createInfo(int uid) {
    auto* window = new (std::nothrow) PetPartnerManeger();
    if (window == nullptr) return nullptr;
    if (!window->initWithMyvisit(uid)) {
        // Deleted directly, because the window has not yet been handed to autorelease. The
        // destructor may therefore meet a window that is only partly set up.
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

PetPartnerManeger* PetPartnerManeger::createInfo(ZQAccount* account) {
    if (account == nullptr) return nullptr;
    auto* window = new (std::nothrow) PetPartnerManeger();
    if (window == nullptr) return nullptr;
    if (!window->initWinthInfo(account)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

// A window made from an account answers with that account's uid, and one opened by uid with the
// number it was given.
int PetPartnerManeger::getUid() const { return _account != nullptr ? _account->getUid() : _uid; }

MessageRequest* PetPartnerManeger::getRequest(int requestId) const {
    switch (requestId) {
        case kInfoRequest: return _infoRequest;
        case kAchievementsRequest: return _achievementsRequest;
        case kPetsRequest: return _petsRequest;
        case kTeamsRequest: return _teamsRequest;
        default: return nullptr;
    }
}

bool PetPartnerManeger::initTabs(PetPartnerInfo* info, PartnerPet* pets) {
    const engine::Size c = content->getContentSize();
    _bar = TableUi::createTabelUi(TableTypeTitle, {text("TXT_BASE_INFO"), text("TXT_BASE_PETS")}, 0);
    // Callers pass freshly created pages straight in, so this is where a page that could not be
    // made stops the window.
    if (_bar == nullptr || info == nullptr || pets == nullptr) return false;
    _bar->setAnchorPoint(engine::Vec2(0.5f, 1));
    _bar->setTableUiDelegate(this);
    _bar->setPosition(c.width / 2, c.height + s(11));
    content->addChild(_bar);
    _infoPage = info;
    _petsPage = pets;
    // The pages lay out their parts with an offset of their own, which this shift takes back: the
    // achievement list at s(150), s(115) lands at s(8), s(1) of the content.
    info->setPosition(-s(142), -s(114));
    pets->setPosition(-s(142), -s(114));
    // The order of the pages must match kInfoTab and kPetsTab as well as the tab titles above,
    // because tableIndex passes the touched index straight to switchTo.
    _pages = engine::LayerMultiplex::create(info, pets);
    if (_pages == nullptr) return false;
    _pages->switchTo(kInfoTab);
    content->addChild(_pages, 1);
    delegate = this;
    return true;
}

bool PetPartnerManeger::initWithMyvisit(int uid) {
    if (!initWindow(DataDef::middleNormalWindow, "", true)) return false;
    _uid = uid;
    PetPartnerInfo* info = PetPartnerInfo::createUserlayer();
    if (info != nullptr) {
        AchievementManager* own = myAccount != nullptr ? myAccount->getPAchievementManager() : nullptr;
        // Until the replies arrive the list holds the viewer's own achievements, so the page stays
        // hidden. showInfoWhenComplete makes it visible and replaces the rows.
        info->createTableview(own != nullptr ? own->getAchievementVector() : std::vector<ZQUserAchievement*>{});
        info->setVisible(false);
    }
    if (!initTabs(info, PartnerPet::createpartnerPet())) return false;
    // The readers write into these three objects without checking them, so they must exist before
    // requestData sends anything.
    _info = std::make_unique<PlayerInfo>();
    _achievements = new AchievementManager();
    _pets = new PetsManager();
    // With a uid of zero or less the window still opens, but without a request or an indicator,
    // and the information page stays hidden.
    if (_uid > 0) {
        showWait(kInfoTab);
        requestData();
    }
    return true;
}

bool PetPartnerManeger::initWinthInfo(ZQAccount* account) {
    if (!initWindow(DataDef::middleNormalWindow, "", true)) return false;
    _account = account;
    return initTabs(PetPartnerInfo::createInfolayer(account), PartnerPet::createpartnerPet(account));
}

// --- waiting indicators ------------------------------------------------------------------------

void PetPartnerManeger::showWait(int tab) {
    // A reference to the member itself, so the node created below is stored in the slot of the
    // right tab.
    engine::Node*& wait = tab == kInfoTab ? _infoWait : _petsWait;
    if (wait != nullptr) {
        wait->setVisible(true);
        return;
    }
    wait = engine::Node::create();
    const engine::Size c = content->getContentSize();
    const engine::Vec2 centre(c.width / 2, c.height / 2);
    if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSize)), centre)) {
        wait->addChild(spinner);
    }
    if (LabelEx* note = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                  text("TXT_GET_DATA_WAIT_TIPS"), s(17), engine::Color3B::WHITE)) {
        note->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        note->setPosition(centre.x, centre.y - s(30));
        wait->addChild(note);
    }
    content->addChild(wait, kWaitZ);
}

void PetPartnerManeger::removeWait(int tab) {
    engine::Node*& wait = tab == kInfoTab ? _infoWait : _petsWait;
    if (wait == nullptr) return;
    wait->removeFromParent();
    // The content held the node and this member is a plain pointer, so it has to be cleared.
    // showWait would otherwise touch a removed node instead of making a new one.
    wait = nullptr;
}

// --- requests -------------------------------------------------------------------------------

void PetPartnerManeger::requestData() {
    if (_uid <= 0) return;
    _infoRequest = send(this, kInfoRequest, kInfoReply, _uid);
    _achievementsRequest = send(this, kAchievementsRequest, kAchievementsReply, _uid);
}

void PetPartnerManeger::requestPets() {
    // Runs on every switch to the pets tab but sends once: a held request or an earlier reply
    // stops it. Testing the pets request is enough, since the teams request goes out together with
    // it.
    if (_uid <= 0 || _petsRequest != nullptr || _gotPets) return;
    showWait(kPetsTab);
    _petsRequest = send(this, kPetsRequest, kPetsReply, _uid);
    _teamsRequest = send(this, kTeamsRequest, kTeamsReply, _uid);
}

void PetPartnerManeger::tableIndex(TableUi* bar) {
    if (bar == nullptr || _pages == nullptr) return;
    const int tab = bar->getTouchIndex();
    if (tab != kInfoTab && tab != kPetsTab) return;
    _pages->switchTo(tab);
    const int other = tab == kInfoTab ? kPetsTab : kInfoTab;
    // Only the chosen tab's indicator is visible. The other is hidden rather than removed, so it
    // reappears if the user returns before the reply.
    if (engine::Node* hidden = getWait(other)) hidden->setVisible(false);
    if (engine::Node* shown = getWait(tab)) shown->setVisible(true);
    // Comes after the indicators are switched, so the one that a first visit creates here is left
    // visible.
    if (tab == kPetsTab) requestPets();
    if (tab == kInfoTab) {
        _infoPage->scrollToTop();
    } else {
        _petsPage->scrollToTop();
    }
}

// --- replies ------------------------------------------------------------------------------------

int PetPartnerManeger::fillPlayerInfo(CMessage& reply, PlayerInfo& info) {
    // The reply is read strictly in sequence: a leading number, the tamed count, the user block,
    // the guild block. The first value is unused but must be read, or every later read would be
    // off by one.
    reply.GetLong();
    const int tamed = reply.GetLong();
    LOADING::mUserInfo user;
    // A block that does not parse stores the message's defaults, never half of it.
    if (!reply.GetProto(user)) user.Clear();
    info.setUid(user.uid());
    info.setUsername(ZBase64::DecodeTextOrEmpty(user.username()));
    info.setVip(user.vip());
    info.setPpid(user.ppid());
    info.setGender(user.gender());
    info.setPhoto(user.photo());
    info.setExp(user.exp());
    info.setGcoin(user.gcoin());
    info.setFood(user.food());
    info.setGems(user.gems());
    info.setHeart(user.heart());
    info.setChicken(user.chicken());
    info.setShield(user.shield());
    info.setWorkqueue(user.workqueue());
    info.setResearchqueue(user.researchqueue());
    info.setGuestbookadd(user.guestbookadd());
    info.setIncode(user.incode());
    info.setInuid(user.inuid());
    info.setHaspaid(user.haspaid());
    info.setGuid(user.guid());
    GUILD::mPlayerGuildType guild;
    // As with the user block, a failed parse gives defaults, so the player appears without a guild
    // name or rank.
    if (!reply.GetProto(guild)) guild.Clear();
    info.setGuildSysbol(guild.gsymbol());
    info.setGuidID(guild.guid());
    info.setGname(ZBase64::DecodeTextOrEmpty(guild.gname()));
    info.setMembertype(guild.membertype());
    // Returned rather than stored. readInfo puts it into the record with setAllpets, and the card
    // shows it before the slash.
    return tamed;
}

void PetPartnerManeger::finishMessage(MessageRequest* request) {
    CMessage* stored = request != nullptr ? request->getReceiveMes() : nullptr;
    if (stored == nullptr) return;
    // The readers work on a copy, so the reply does not depend on the request, which some of them
    // drop before they return.
    CMessage reply(*stored);
    const int id = reply.getMsgId();
    // The id, the held request and the flag must all agree. Without the flag a repeated profile
    // reply would raise _infoReplies to 2 and show the page before the achievements had arrived.
    if (id == kInfoReply && request == _infoRequest && !_gotInfo) {
        readInfo(reply);
    } else if (id == kAchievementsReply && request == _achievementsRequest && !_gotAchievements) {
        readAchievements(reply);
    } else if (id == kPetsReply && request == _petsRequest && !_gotPets) {
        readPets(reply);
    } else if (id == kTeamsReply && request == _teamsRequest && !_gotTeams) {
        readTeams(reply);
    }
}

void PetPartnerManeger::readInfo(CMessage& reply) {
    _gotInfo = true;
    ++_infoReplies;
    // fillPlayerInfo runs first as the argument and fills *_info, and then its returned count is
    // stored in the same record.
    _info->setAllpets(fillPlayerInfo(reply, *_info));
    MessageRequest::drop(_infoRequest);
    // The indicator goes as soon as the profile is in, though the page itself may still be waiting
    // for the achievements.
    removeWait(kInfoTab);
    showInfoWhenComplete();
}

void PetPartnerManeger::readAchievements(CMessage& reply) {
    _gotAchievements = true;
    // Counted before parsing, so an unreadable list still lets the page appear, with the records
    // left as they were.
    ++_infoReplies;
    reply.GetLong();
    LOADING::mUserAchievement list;
    if (reply.GetProto(list)) {
        for (const auto& row : list.achievelist()) {
            ZQUserAchievement* record = _achievements->getUserAchievementForAcid(row.acid());
            // An achievement that the manager does not know is skipped, and the rest of the list
            // is still read.
            if (record == nullptr) continue;
            record->setReceive1(row.receive1());
            record->setReceive2(row.receive2());
            record->setReceive3(row.receive3());
            // Makes tierTarget read the record's index as a number of claimed tiers. Only records
            // named in the reply are marked.
            record->setIsShowOther(true);
        }
    }
    MessageRequest::drop(_achievementsRequest);
    showInfoWhenComplete();
}

void PetPartnerManeger::showInfoWhenComplete() {
    // The first reply of the pair leaves the counter at 1 and returns here, and the second brings
    // it to 2. _infoShown keeps the card from being built twice.
    if (_infoReplies < 2 || _infoShown) return;
    _infoShown = true;
    _infoPage->setVisible(true);
    // The page receives plain pointers into _info and _achievements, which remain the window's.
    _infoPage->initUserLayer(_info.get(), _achievements->getAchievementVector());
}

void PetPartnerManeger::readPets(CMessage& reply) {
    // The request stays held: it marks the tab as asked for.
    _gotPets = true;
    // Counted whether or not the list parses, so a bad reply leads to an empty pets page rather
    // than an endless wait.
    ++_petsReplies;
    removeWait(kPetsTab);
    reply.GetLong();
    LOADING::mUserPets list;
    if (reply.GetProto(list)) {
        for (const auto& row : list.petlist()) _pets->addOtherMyPetBreedInfoForUserPets(row);
    }
    showPetsWhenComplete();
}

void PetPartnerManeger::readTeams(CMessage& reply) {
    _gotTeams = true;
    ++_petsReplies;
    reply.GetLong();
    LOADING::mUserPartner list;
    if (reply.GetProto(list)) {
        for (const auto& row : list.partnerlist()) {
            // All teams are flattened into one list in reply order: teams of 12, 0, 7 and 7, 9
            // give 12, 7, 7, 9. Ids of zero or less are dropped, while repeats are kept.
            for (int upid : UiUtil::parseSeparatedByString(row.pets())) {
                if (upid > 0) _partnerIds.push_back(upid);
            }
        }
    }
    // This request can go, since requestPets looks only at the pets request to tell whether the
    // tab was already asked for.
    MessageRequest::drop(_teamsRequest);
    showPetsWhenComplete();
}

void PetPartnerManeger::showPetsWhenComplete() {
    if (_petsReplies < 2 || _petsShown) return;
    _petsShown = true;
    // Needs both replies: the pets come from the first, and the ids of those in teams from the
    // second.
    _petsPage->initWithUserlayer(_pets->getOtherPetBreedInfoAllVector(), _partnerIds, _info.get());
}
