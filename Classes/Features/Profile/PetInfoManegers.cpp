// PetInfoManegers: the tab bar and the three tabs.
#include "Features/Profile/PetInfoManegers.h"

#include "Features/Profile/PetInfoAccount.h"
#include "Features/Profile/PetInfoLayer.h"
#include "Features/Profile/PetsayLayer.h"
#include "Foundation/Shorthands.h"
#include "engine/scene/Layer.h"

// Returns null when any step of the set-up fails; the half-built window is deleted directly
// because it has not yet been autoreleased. On success the caller must add or retain the window to
// keep it.
PetInfoManegers* PetInfoManegers::createInfo() {
    auto* window = new PetInfoManegers();
    if (!window->initWinthInfo()) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

bool PetInfoManegers::initWinthInfo() {
    if (!initWindow(DataDef::middleNormalWindow, "", true)) return false;
    const engine::Size c = content->getContentSize();
    _bar = TableUi::createTabelUi(TableTypeTitle, {text("TXT_BASE_INFO"), text("TXT_BASE_ACCOUNT"), text("TXT_BASE_SAY")}, 0);
    if (_bar == nullptr) return false;
    _bar->setAnchorPoint(engine::Vec2(0.5f, 1));
    _bar->setTableUiDelegate(this);
    _bar->setPosition(c.width / 2, c.height + s(11));
    content->addChild(_bar);

    _info = PetInfoLayer::createInfolayer();
    PetInfoAccount* account = PetInfoAccount::createAccount();
    PetsayLayer* says = PetsayLayer::createSay();
    if (_info == nullptr || account == nullptr || says == nullptr) return false;
    _info->setPosition(-s(142), -s(114));
    says->setPosition(-s(142), -s(114));
    // The argument order fixes the tab indexes: it has to match kInfoTab, kAccountTab and kSayTab
    // as well as the order of the captions given to the tab bar, since one index drives both.
    _tabs = engine::LayerMultiplex::create(_info, account, says);
    if (_tabs == nullptr) return false;
    _tabs->switchTo(kInfoTab);
    content->addChild(_tabs, 1);
    return true;
}

// Common path for a touch on the bar and for switchTo(). An index below 0 or past the last layer
// changes nothing, and choosing the information tab also rewinds its list.
void PetInfoManegers::show(int tab) {
    if (tab < 0 || tab >= static_cast<int>(_tabs->getLayerCount())) return;
    _tabs->switchTo(tab);
    if (tab == kInfoTab) _info->scrollToTop();
}

void PetInfoManegers::switchTo(int tab) {
    show(tab);
    _bar->setDefaultSelectIndex(tab);
}

void PetInfoManegers::tableIndex(TableUi* bar) {
    if (bar != nullptr) show(bar->getTouchIndex());
}
