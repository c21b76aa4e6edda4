// DispatchMessageManager: the singleton's lifetime, the standing listeners each new connection takes, and the loading stage's immediate sends.
#include "Net/DispatchMessageManager.h"

#include <algorithm>
#include <vector>

#include "Foundation/NetGlobals.h"
#include "Net/ReplyLine.h"
#include "Net/StoreClaims.h"

namespace {
DispatchMessageManager* s_instance = nullptr;

std::vector<DispatchMessageListener*>& standing() {
    static std::vector<DispatchMessageListener*> listeners;
    return listeners;
}
}  // namespace

DispatchMessageManager::DispatchMessageManager() {
    // The loading thread may make the connection: that is safe while no account (whose
    // managers change this list, on the main thread) is being made at the same moment.
    for (DispatchMessageListener* listener : standing()) addDispatchListener(listener);
}

DispatchMessageManager::~DispatchMessageManager() = default;

StoreClaims& DispatchMessageManager::storeClaims() {
    if (!_storeClaims) _storeClaims = std::make_unique<StoreClaims>(*this);
    return *_storeClaims;
}

void DispatchMessageManager::addStandingListener(DispatchMessageListener* listener) {
    if (listener == nullptr) return;
    std::vector<DispatchMessageListener*>& list = standing();
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
    if (s_instance) s_instance->addDispatchListener(listener);
}

void DispatchMessageManager::removeStandingListener(DispatchMessageListener* listener) {
    std::erase(standing(), listener);
    if (s_instance) s_instance->removeDispatchListener(listener);
}

DispatchMessageManager* DispatchMessageManager::getInstance() {
    if (!s_instance) s_instance = new DispatchMessageManager();
    return s_instance;
}

DispatchMessageManager* DispatchMessageManager::peekInstance() { return s_instance; }

void DispatchMessageManager::destroy_dmm() {
    DispatchMessageManager* old = s_instance;
    s_instance = nullptr;
    if (old) old->release();
    // What the connection owed goes with it.
    ReplyLine::clearAll();
}

int DispatchMessageManager::sendMessageNowInLoading(CMessage* m, long replyId, MsgManagerListener* listener) {
    return sendMsg(m, replyId, listener, NetGlobals::integer("GLOBAL_NETWORK_MESSAGE1_TIMEOUT"), false);
}
