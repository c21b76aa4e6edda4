// EventInfo: the getters over the linked account event and the copied rows.
#include "Model/EventInfo.h"

#include <algorithm>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/UserEventManager.h"

// Presents one account event together with the table rows that belong to it. create returns an
// autoreleased object, so a caller that keeps it must retain it. setUserEvent comes first: it
// holds a reference to the event and copies its quest and event type data, while the getters read
// the event live and give 0 or an empty result when there is none.
EventInfo* EventInfo::create() {
    auto* info = new EventInfo();
    info->autorelease();
    return info;
}

EventInfo::~EventInfo() {
    if (_userEvent != nullptr) _userEvent->release();
}

void EventInfo::setUserEvent(UserEvent* event) {
    // The new event is retained before the old one is released, so that passing the event already
    // held cannot destroy it in between.
    if (event != nullptr) event->retain();
    if (_userEvent != nullptr) _userEvent->release();
    _userEvent = event;
    if (event == nullptr) return;
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& row : data->getQuest().quest) {
        if (row.qiid == event->getQiid()) {
            _quest = row;
            break;
        }
    }
    // A row type of -1 leaves the choice to the account's event.
    const int rowType = event->getLocUserEvent().etid;
    // A row type of 3 is used whatever the event says; with -1 and an event type of 5, the search
    // below looks for 5.
    const int etid = rowType == -1 ? event->getEtid() : rowType;
    for (const auto& row : data->getEventType().eventType) {
        if (row.etid != etid) continue;
        _etid = row.etid;
        _rsbase = row.rsbase;
        _eventUnkey = row.unkey;
        _trigger = row.trigger;
        break;
    }
}

// Each use defines one int getter that forwards to the linked event and gives 0 without one. The
// two names differ where this class and the event name a value differently, as get1Id and
// getGet1id do.
#define PI_EVENT_GETTER(method, field) \
    int EventInfo::method() const { return _userEvent != nullptr ? _userEvent->field() : 0; }
PI_EVENT_GETTER(getUeid, getUeid)
PI_EVENT_GETTER(getEiid, getEiid)
PI_EVENT_GETTER(getQiid, getQiid)
PI_EVENT_GETTER(getPiid, getPiid)
PI_EVENT_GETTER(get1Id, getGet1id)
PI_EVENT_GETTER(get2Id, getGet2id)
PI_EVENT_GETTER(get3Id, getGet3id)
PI_EVENT_GETTER(get1Type, getGet1type)
PI_EVENT_GETTER(get2Type, getGet2type)
PI_EVENT_GETTER(get3Type, getGet3type)
PI_EVENT_GETTER(get1Value, getGet1value)
PI_EVENT_GETTER(get2Value, getGet2value)
PI_EVENT_GETTER(get3Value, getGet3value)
PI_EVENT_GETTER(getState, getState)
#undef PI_EVENT_GETTER

std::string EventInfo::getEnemyStr() const { return _userEvent != nullptr ? _userEvent->getEnemy() : std::string(); }

int EventInfo::getLocation() const { return _userEvent != nullptr ? _userEvent->getLocUserEvent().location : 0; }

// The event type's trigger is an offset: location 12 with trigger 3 gives 15.
int EventInfo::getItemLocation() const { return getLocation() + _trigger; }

int EventInfo::getStid(int index) const {
    return _userEvent != nullptr ? _userEvent->getLocUserEvent().storyAt(index) : 0;
}

std::vector<int> EventInfo::getGfids() const {
    if (_userEvent == nullptr) return {};
    const auto& gfid = _userEvent->getLocUserEvent().gfid;
    return std::vector<int>(gfid.begin(), gfid.end());
}

bool EventInfo::isUnlockGfid(int gfid) const {
    const std::vector<int> all = getGfids();
    return std::find(all.begin(), all.end(), gfid) != all.end();
}

std::vector<int> EventInfo::getUnlockResearchRiid() const {
    if (_userEvent == nullptr) return {};
    const auto& riid = _userEvent->getLocUserEvent().riid;
    return std::vector<int>(riid.begin(), riid.end());
}

bool EventInfo::isUnlockRiid(int riid) const {
    const std::vector<int> all = getUnlockResearchRiid();
    return std::find(all.begin(), all.end(), riid) != all.end();
}

std::string EventInfo::withResearchName(const std::string& text) const {
    const std::vector<int> riids = getUnlockResearchRiid();
    if (riids.empty()) return text;
    // Only the first unlocked research supplies the name, however many the event lists.
    const std::string name =
        ResourceManager::getInstance()->getLocalizedStringWithKey(ScDataManager::getInstance()->getResearchNameByRiid(riids[0]));
    static const std::string kMark = "<$research>";
    std::string out = text;
    // The search resumes behind the inserted name, so a name that itself held the mark could not
    // loop forever. With the name "Fire", a mark at position 2 is replaced and the next search
    // starts at 6.
    for (std::size_t at = out.find(kMark); at != std::string::npos; at = out.find(kMark, at + name.size())) {
        out.replace(at, kMark.size(), name);
    }
    return out;
}
