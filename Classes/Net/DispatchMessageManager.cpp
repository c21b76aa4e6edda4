// DispatchMessageManager: the singleton's lifetime.
#include "Net/DispatchMessageManager.h"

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
