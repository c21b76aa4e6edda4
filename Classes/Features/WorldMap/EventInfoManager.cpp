// EventInfoManager: the singleton's lifetime and the prepared ids.
#include "Features/WorldMap/EventInfoManager.h"

#include <algorithm>
#include <vector>

#include "App/PetSoundManager.h"
#include "Features/WorldMap/EventInfo.h"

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

bool EventInfoManager::isUnlockGfidByUserEvent(int gfid) const {
    if (_currentEvent == nullptr) return false;
    const std::vector<int> gfids = _currentEvent->getGfids();
    return std::find(gfids.begin(), gfids.end(), gfid) != gfids.end();
}
