// PetActivityInfo: making the window.
#include "Features/Shop/PetActivityInfo.h"
#include "Model/ZQActivity.h"

PetActivityInfo* PetActivityInfo::createObject(ZQActivity* activity) {
    auto* window = new PetActivityInfo();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_activity = activity;
    if (activity != nullptr) activity->retain();
    window->setName(kName);
    window->autorelease();
    return window;
}

PetActivityInfo::~PetActivityInfo() {
    if (_activity != nullptr) _activity->release();
}
