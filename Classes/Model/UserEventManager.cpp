// UserEventManager: applying event lists, unlocking by state, the pushed list and the adventure it opens.
#include "Model/UserEventManager.h"

#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ModelNotify.h"
#include "Model/ResearchManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "user_function.pb.h"

namespace {

const GameData::s_event::Event* eventRow(int eiid) {
    for (const auto& row : ScDataManager::getInstance()->getEvent().event) {
        if (row.eiid == eiid) return &row;
    }
    return nullptr;
}

const GameData::s_quest::MQuest* questRow(int qiid) {
    for (const auto& row : ScDataManager::getInstance()->getQuest().quest) {
        if (row.qiid == qiid) return &row;
    }
    return nullptr;
}

}  // namespace

void UserEvent::setState(int state) {
    _state = state;
    if (!GameData::s_event::Event::unlocksAtState(state) || !myAccount) return;
    if (ResearchManager* research = myAccount->getPResearchManager()) {
        for (const int riid : _locUserEvent.riid) research->setBreakUpResearchInfoLevelForRiid(riid);
    }
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    for (const int gfid : _locUserEvent.gfid) {
        if (functions) functions->setBreakUpGameFunctionForGfid(gfid);
        ModelNotify::postNowInt("account_game_function", gfid);
    }
}

UserEventManager::UserEventManager() {
    // Registered with the connection that exists now or with the one made later, so a list
    // pushed right after the login is not lost. No connection is made here.
    if (const auto& stand = seams().addStandingListener) {
        stand(this);
        _listening = true;
    }
}

UserEventManager::~UserEventManager() {
    removeDisp();
    for (UserEvent* e : _events) e->release();
}

void UserEventManager::removeDisp() {
    if (!_listening) return;
    _listening = false;
    // The connection may already be gone at teardown; this never builds a new one.
    if (const auto& leave = seams().removeStandingListener) leave(this);
}

void UserEventManager::initData(const FUNCTION::mUserEvent& list, bool kingdom) {
    removeKingdomEvent();
    for (const auto& row : list.eventlist()) {
        UserEvent* event = kingdom ? nullptr : getUserEventByEiid(row.eiid(), false);
        if (!event) {
            event = new UserEvent();
            event->setKingdom(kingdom);
            _events.push_back(event);
        }
        event->setQiid(row.qiid());
        event->setUeid(row.ueid());
        event->setEiid(row.eiid());
        // Before the link below: a new event unlocks nothing here, a held one unlocks again.
        event->setState(row.state());
        event->setEnemy(row.enemy());
        event->setEnemyitem(row.enemyitem());
        event->setGet1type(row.get1type());
        event->setGet1id(row.get1id());
        event->setGet1value(row.get1value());
        event->setGet2type(row.get2type());
        event->setGet2id(row.get2id());
        event->setGet2value(row.get2value());
        event->setGet3type(row.get3type());
        event->setGet3id(row.get3id());
        event->setGet3value(row.get3value());
        event->setStarttime(row.starttime());
        event->setFinishtime(row.finishtime());
        event->setPiid(row.piid());
        if (const GameData::s_event::Event* linked = eventRow(event->getEiid())) event->setLocUserEvent(*linked);
        if (!kingdom) continue;
        const GameData::s_quest::MQuest* quest = questRow(event->getQiid());
        if (quest && quest->eventmode == 1) {
            GameData::s_event::Event copy = event->getLocUserEvent();
            copy.location = event->getUeid();
            event->setLocUserEvent(std::move(copy));
            event->setEtid(event->getEiid());
        } else {
            event->setEtid(event->getLocUserEvent().etid);
        }
    }
}

void UserEventManager::dispatchMsg(CMessage* message) {
    // Every account's manager hears the game connection, but the pushed lists are the player's:
    // the visited account's manager (or one of no account) leaves them to the player's own.
    if (!myAccount || myAccount->getPuserEventManager() != this) return;
    if (message && message->getMsgId() == kEventListId) recUserEvent(message);
}

void UserEventManager::recUserEvent(CMessage* message) {
    if (!message) return;
    message->GetLong();  // the word every game reply begins with
    FUNCTION::mUserEvent list;
    // The list is a block with its repeated count, as every reader of this message takes it; a
    // body that stops parsing still applies the rows read before the fault.
    if (!message->GetProtoRows(list)) return;
    if (isRepeat(list)) return;
    initData(list, false);
    if (list.eventlist_size() > 0) openAdventure(list.eventlist(0).qiid(), list.eventlist(0).eiid());
}

bool UserEventManager::isRepeat(const FUNCTION::mUserEvent& list) const {
    // The adventure of this list already runs and no start waits for another answer: applying
    // it again would roll back the events played since and open a second window over the first.
    if (list.eventlist_size() == 0 || (myAccount && myAccount->getIsReqQuest())) return false;
    const auto& shown = seams().adventureShown;
    return shown && shown(list.eventlist(0).qiid());
}

void UserEventManager::openAdventure(int qiid, int eiid) {
    const GameData::s_quest::MQuest* quest = questRow(qiid);
    const int cpid = quest ? quest->cpid : 0;
    if (myAccount) myAccount->setIsReqQuest(false);
    if (const auto& open = seams().openAdventure) open(qiid, cpid, eiid);
}

UserEvent* UserEventManager::getUserEventByEiid(int eiid) const {
    const auto it = std::find_if(_events.rbegin(), _events.rend(), [eiid](const UserEvent* e) { return e->getEiid() == eiid; });
    return it == _events.rend() ? nullptr : *it;
}

UserEvent* UserEventManager::getUserEventByEiid(int eiid, bool kingdom) const {
    const auto it = std::find_if(_events.rbegin(), _events.rend(),
                                 [&](const UserEvent* e) { return e->getEiid() == eiid && e->isKingdom() == kingdom; });
    return it == _events.rend() ? nullptr : *it;
}

std::vector<UserEvent*> UserEventManager::getUserEventByQiid(int qiid) const {
    std::vector<UserEvent*> out;
    std::copy_if(_events.begin(), _events.end(), std::back_inserter(out), [qiid](const UserEvent* e) { return e->getQiid() == qiid; });
    return out;
}

void UserEventManager::removeUserEventByQiid(int qiid) {
    std::erase_if(_events, [qiid](UserEvent* e) {
        if (e->getQiid() != qiid) return false;
        e->release();
        return true;
    });
}

void UserEventManager::removeKingdomEvent() {
    std::erase_if(_events, [](UserEvent* e) {
        if (!e->isKingdom()) return false;
        e->release();
        return true;
    });
}
