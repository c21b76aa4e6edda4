// EventInfoManager: the singleton's lifetime and the prepared ids.
#include "Features/WorldMap/EventInfoManager.h"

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
