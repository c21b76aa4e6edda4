// EventInfoManager: the singleton, the quest's events, the tallies and the resumption after a battle.
#include "Features/WorldMap/EventInfoManager.h"

#include <algorithm>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/EventInfo.h"
#include "Model/QuestManager.h"
#include "Model/Seams.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Net/ProtocolFamilyHelpers.h"

namespace {
// Holds the one adventure in progress, shared by the window and the battle. initData turns the
// account's rows of a quest into retained event objects, kept in a list and indexed by route
// location; statistics later recomputes the tallies from their states through count. After a
// battle goOnMove hands control back to the open window through a seam. A completed initData
// forgets the window, so a window has to register after it, and destroy makes pointers to the
// manager and its listed events invalid.
EventInfoManager* s_instance = nullptr;


// Empty pieces are kept and there is at least one, so a caller may read element 0 unchecked:
// "a,350" gives "a" and "350", "a," gives "a" and "", and "" gives one empty piece.
std::vector<std::string> splitComma(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(',', from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}
}  // namespace

EventInfoManager* EventInfoManager::getInstance() {
    if (!s_instance) s_instance = new EventInfoManager();
    return s_instance;
}

EventInfoManager* EventInfoManager::peekInstance() { return s_instance; }

void EventInfoManager::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

EventInfoManager::~EventInfoManager() {
    clearEvents();
    if (_currentEvent != nullptr) _currentEvent->release();
}

// The list and the map point at the same objects, but only the list holds references, so the map
// is cleared without a second release.
void EventInfoManager::clearEvents() {
    for (EventInfo* e : _events) e->release();
    _events.clear();
    _eventsByLocation.clear();
}

void EventInfoManager::initData(int qiid, int cpid) {
    clearEvents();
    _qiid = qiid;
    _cpid = cpid;
    firstEiid = 0;
    UserEventManager* userEvents = myAccount != nullptr ? myAccount->getPuserEventManager() : nullptr;
    const std::vector<UserEvent*> rows = userEvents != nullptr ? userEvents->getUserEventByQiid(qiid) : std::vector<UserEvent*>{};
    const auto& quests = ScDataManager::getInstance()->getQuest().quest;
    const auto quest = std::find_if(quests.begin(), quests.end(), [qiid](const auto& q) { return q.qiid == qiid; });
    // The old events are already dropped here, so a quest missing from the game data leaves an
    // empty adventure, while the use time, window and battle flag keep their former values.
    if (quest == quests.end()) return;
    _useTime = quest->usetime;
    for (UserEvent* row : rows) {
        EventInfo* info = EventInfo::create();
        // The list's own reference, given back in clearEvents; create returns an autoreleased
        // object that would otherwise vanish.
        info->retain();
        info->setQuest(*quest);
        _events.push_back(info);
        info->setUserEvent(row);
        _eventsByLocation[info->getLocation()] = info;
    }
    _explorewindow = nullptr;
    _isGoFight = false;
}

// The separate reference lets the battle's event outlive a rebuild of the list by initData.
// Retaining first keeps it alive when the same event is set again.
void EventInfoManager::setCurrentEvent(EventInfo* event) {
    if (event != nullptr) event->retain();
    if (_currentEvent != nullptr) _currentEvent->release();
    _currentEvent = event;
}

void EventInfoManager::clearState() {
    _isTamePet = true;
    _isAutoFire = false;
    _fightSpeed = 10;
}

void EventInfoManager::goOnMove() {
    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    sound->playBGMusic("adventure_background", true);
    if (_currentEvent == nullptr || _explorewindow == nullptr) return;
    // An uninstalled seam leaves just the change of music.
    if (const auto& resume = seams().resumeAdventure) resume(_explorewindow, _currentEvent);
}

std::string EventInfoManager::sayStringCall(int /*sayId*/, int /*line*/, const std::string& text) const {
    return _currentEvent != nullptr ? _currentEvent->withResearchName(text) : text;
}

int EventInfoManager::getPercent() const {
    const auto& percent = seams().adventurePercent;
    return _explorewindow != nullptr && percent ? percent(_explorewindow) : 0;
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

void EventInfoManager::statistics() {
    // Starting from zero keeps a second call from doubling the totals. Researches added by
    // addUnlockResearchRiid are dropped here too.
    _diamond = _food = _gCurrency = _exp = 0;
    _unlockRiids.clear();
    _foundItems.clear();
    for (const EventInfo* e : _events) {
        const int state = e->getState();
        if (state == 2 || state == 3) {
            count(e->get1Id(), e->get1Type(), e->get1Value());
            count(e->get2Id(), e->get2Type(), e->get2Value());
        }
        if (state == 3) count(e->get3Id(), e->get3Type(), e->get3Value());
        if (state >= 2 && state <= 4) {
            const std::vector<int> riids = e->getUnlockResearchRiid();
            _unlockRiids.insert(_unlockRiids.end(), riids.begin(), riids.end());
        }
    }
}

bool EventInfoManager::isUnlockGfidByUserEvent(int gfid) const {
    return _currentEvent != nullptr && _currentEvent->isUnlockGfid(gfid);
}

ZQUserQuest* EventInfoManager::userQuest() const {
    QuestManager* quests = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    return quests != nullptr ? quests->getUserQuestForQiid(_qiid) : nullptr;
}

bool EventInfoManager::isLastQuest() const {
    if (userQuest() == nullptr) return true;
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
    // A quest absent from the list takes position 0, so it counts as last in a list of one; an
    // empty list compares 1 with 0 and gives false.
    const size_t position = at != list.end() ? static_cast<size_t>(at - list.begin()) : 0;
    return position + 1 == list.size();
}

namespace {
std::vector<std::string> backgroundOf(ZQUserQuest* quest) {
    ZQQuestInfo* info = quest != nullptr ? quest->getQuestInfo() : nullptr;
    return info != nullptr ? info->getRsbackgroud() : std::vector<std::string>{};
}
}  // namespace

std::string EventInfoManager::getRsbg() const {
    const std::vector<std::string> list = backgroundOf(userQuest());
    return list.empty() ? std::string() : splitComma(list[0])[0];
}

float EventInfoManager::getEventLength() const {
    const std::vector<std::string> list = backgroundOf(userQuest());
    if (list.empty()) return 0.f;
    const std::vector<std::string> parts = splitComma(list[0]);
    if (parts.size() != 2) return 0.f;
    const long hundredths = std::strtol(parts[1].c_str(), nullptr, 10);
    // The clamp bounds the route to between 0 and 10000 tiles, and a second part without a leading
    // number parses as 0.
    return static_cast<float>(std::clamp<long>(hundredths, 0, 1000000)) / 100.f;
}

std::string EventInfoManager::getFightRsbg() const {
    const std::vector<std::string> list = backgroundOf(userQuest());
    return list.size() >= 2 ? list[1] : std::string();
}
