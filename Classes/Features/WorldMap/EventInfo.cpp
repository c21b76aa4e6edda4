// EventInfo: the getters over the linked account event.
#include "Features/WorldMap/EventInfo.h"

#include "Model/UserEventManager.h"

// Keeps one counted reference on the linked account event and reads rewards, ids, state and lists
// through it, so a later change of that row shows in the next getter call. Without a linked event
// the numbers read 0 and the lists are empty. The object from create is autoreleased, so whoever
// keeps it must retain it.
EventInfo* EventInfo::create() {
    auto* info = new EventInfo();
    info->autorelease();
    return info;
}

EventInfo::~EventInfo() {
    if (_userEvent != nullptr) _userEvent->release();
}

// The new event is retained before the old one is released, so linking the same event again cannot
// drop its count to 0 in between. Null unlinks.
void EventInfo::setUserEvent(UserEvent* event) {
    if (event != nullptr) event->retain();
    if (_userEvent != nullptr) _userEvent->release();
    _userEvent = event;
}

#define PI_EVENT_GETTER(method, field) \
    int EventInfo::method() const { return _userEvent != nullptr ? _userEvent->field() : 0; }
PI_EVENT_GETTER(getUeid, getUeid)
PI_EVENT_GETTER(getEiid, getEiid)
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

int EventInfo::getStid(int index) const {
    if (_userEvent == nullptr || index < 0) return 0;
    const auto& stid = _userEvent->getLocUserEvent().stid;
    return static_cast<size_t>(index) < stid.size() ? stid[static_cast<size_t>(index)] : 0;
}

std::vector<int> EventInfo::getGfids() const {
    if (_userEvent == nullptr) return {};
    const auto& gfid = _userEvent->getLocUserEvent().gfid;
    return std::vector<int>(gfid.begin(), gfid.end());
}
