// KingDomUi: making the window and holding its record.
#include "Features/Kingdom/KingDomUi.h"

#include "Foundation/ResourceManager.h"
#include "Model/ZQGuildInfo.h"

KingDomUi* KingDomUi::createKingDomUi(ZQGuildInfo* record) {
    auto* window = new KingDomUi();
    const std::string title = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_KINGDOMS");
    if (!window->initWindow(DataDef::bigNormalWindow, title.c_str(), true)) {
        delete window;
        return nullptr;
    }
    window->setTag(kTag);
    window->setName(kName);
    // The guild manager may replace its record while the window is open.
    if (record) record->retain();
    window->_record = record;
    window->autorelease();
    return window;
}

KingDomUi::~KingDomUi() {
    if (_record) _record->release();
}
