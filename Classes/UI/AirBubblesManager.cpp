// AirBubblesManager: the singleton's life.
#include "UI/AirBubblesManager.h"

namespace {
AirBubblesManager* s_instance = nullptr;
}

AirBubblesManager* AirBubblesManager::getInstance() {
    if (s_instance == nullptr) s_instance = new AirBubblesManager();
    return s_instance;
}

AirBubblesManager* AirBubblesManager::peekInstance() { return s_instance; }

void AirBubblesManager::removeIntance() {
    AirBubblesManager* old = s_instance;
    s_instance = nullptr;
    delete old;
}
