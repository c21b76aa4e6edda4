// EventInfoManager: the singleton's lifetime and the prepared ids.
#include "Features/WorldMap/EventInfoManager.h"

#include "App/PetSoundManager.h"
#include "Features/WorldMap/EventInfo.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Foundation/ScDataManager.h"
#include "Model/QuestManager.h"
#include "Model/ZQAccount.h"
#include "Net/ProtocolFamilyHelpers.h"

#include <algorithm>

namespace {
EventInfoManager* s_instance = nullptr;
}

EventInfoManager* EventInfoManager::getInstance() {
    if (!s_instance) s_instance = new EventInfoManager();
    return s_instance;
}

EventInfoManager* EventInfoManager::peekInstance() { return s_instance; }

void EventInfoManager::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

void EventInfoManager::initData(int qiid, int cpid) {
    _qiid = qiid;
    _cpid = cpid;
    firstEiid = 0;
}

EventInfoManager::~EventInfoManager() {
    if (_currentEvent != nullptr) _currentEvent->release();
}

void EventInfoManager::setCurrentEvent(EventInfo* event) {
    if (event != nullptr) event->retain();
    if (_currentEvent != nullptr) _currentEvent->release();
    _currentEvent = event;
}

void EventInfoManager::goOnMove() {
    ++_goOnMoveCount;
    PetSoundManager::getInstance()->playBGMusic("adventure_background", true);
}

int EventInfoManager::getPercent() const {
    return _explorewindow != nullptr ? _explorewindow->getPercent() : 0;
}

void EventInfoManager::count(int id, int type, int amount) {
    if (id <= 999) return;
    if (type == 3000) {
        _foundItems[id] = protocol_family::add(_foundItems[id], amount);
        return;
    }
    if (type != 1000) return;
    switch (id) {
    case 1001: _diamond = protocol_family::add(_diamond, amount); break;
    case 1002: _gCurrency = protocol_family::add(_gCurrency, amount); break;
    case 1003: _food = protocol_family::add(_food, amount); break;
    case 1006: _exp = protocol_family::add(_exp, amount); break;
    default: break;
    }
}

bool EventInfoManager::isUnlockGfidByUserEvent(int gfid) const {
    if (_currentEvent == nullptr) return false;
    const std::vector<int> gfids = _currentEvent->getGfids();
    return std::find(gfids.begin(), gfids.end(), gfid) != gfids.end();
}

bool EventInfoManager::isLastQuest() const {
    QuestManager* quests = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    if (quests == nullptr || quests->getUserQuestForQiid(_qiid) == nullptr) return true;
    const ScDataManager* data = ScDataManager::getInstance();
    std::vector<int> list;
    if (_chapterType == 0) {
        const GameData::Island* island = data->getIsLandByCpid(_cpid);
        if (island == nullptr) return false;
        list.assign(island->quest.begin(), island->quest.end());
    } else if (_chapterType == 1) {
        const GameData::Kingdom* kingdom = data->getKingdomByCpid(_cpid);
        if (kingdom == nullptr) return false;
        list.assign(kingdom->quest.begin(), kingdom->quest.end());
    } else {
        return false;
    }
    const auto at = std::find(list.begin(), list.end(), _qiid);
    const size_t position = at != list.end() ? static_cast<size_t>(at - list.begin()) : 0;
    return position + 1 == list.size();
}
