// PetPartnerManeger: making the window.
#include "Features/Profile/PetPartnerManeger.h"

#include "Model/ZQAccount.h"

PetPartnerManeger* PetPartnerManeger::createInfo(int uid) {
    auto* window = new PetPartnerManeger();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_uid = uid;
    window->setName(kName);
    window->autorelease();
    return window;
}

PetPartnerManeger* PetPartnerManeger::createInfo(ZQAccount* account) {
    return account != nullptr ? createInfo(account->getUid()) : nullptr;
}
