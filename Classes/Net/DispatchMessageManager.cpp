// DispatchMessageManager: the singleton's lifetime and the loading stage's immediate sends.
#include "Net/DispatchMessageManager.h"

#include "Net/NetGlobals.h"

namespace {
DispatchMessageManager* s_instance = nullptr;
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
}

int DispatchMessageManager::sendMessageNowInLoading(CMessage* m, long replyId, MsgManagerListener* listener) {
    return sendMsg(m, replyId, listener, NetGlobals::integer("GLOBAL_NETWORK_MESSAGE1_TIMEOUT"), false);
}
