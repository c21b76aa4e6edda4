// PetAnnounce: making the window, its tabs and the switch between them.
#include "Features/Shop/PetAnnounce.h"

#include <new>

#include "Features/Shop/ActivityLayer.h"
#include "Features/Shop/AnnounceLayer.h"
#include "Foundation/Shorthands.h"
#include "engine/scene/Layer.h"

// Builds a window in which a tab bar drives a multiplex of two layers. createObject hands the
// window out once initwithobject has succeeded and releases it otherwise. A tab change comes back
// through the delegate set on the bar to tableIndex, which passes the bar's index straight to the
// multiplex, so the tab titles and the layers must be listed in the same order.
PetAnnounce* PetAnnounce::createObject() {
    auto* window = new (std::nothrow) PetAnnounce();
    if (window == nullptr) return nullptr;
    if (!window->initwithobject()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool PetAnnounce::initwithobject() {
    if (!initWindow(engine::Size(s(780), s(612)), false, "", true, engine::Vec2::ZERO, true) || content == nullptr) {
        return false;
    }
    setName(kName);
    if (getCloseButton() != nullptr) getCloseButton()->setPosition(s(722), s(542));
    const engine::Size c = content->getContentSize();
    _tabs = TableUi::createTabelUi(TableTypeButton, {text("TXT_BASE_ANNOUNCE"), text("TXT_BASE_PROMOTION")}, 0);
    if (_tabs == nullptr) return false;
    _tabs->setAnchorPoint(engine::Vec2(0.5f, 1));
    _tabs->setPosition(c.width / 2, c.height + s(11));
    _tabs->setTableUiDelegate(this);
    _tabs->setDefaultSelectIndex(0);
    content->addChild(_tabs);
    AnnounceLayer* announcements = AnnounceLayer::createAnnounceLayer();
    ActivityLayer* promotions = ActivityLayer::createActivityLayer();
    if (announcements == nullptr || promotions == nullptr) return false;
    _multiplex = engine::LayerMultiplex::create(announcements, promotions);
    if (_multiplex == nullptr) return false;
    content->addChild(_multiplex);
    _multiplex->switchTo(0);
    return true;
}

// The bar gets its delegate before _multiplex is made, so a call during setup would find null here
// and be ignored; initwithobject selects layer 0 itself at the end.
void PetAnnounce::tableIndex(TableUi* bar) {
    if (_multiplex != nullptr && bar != nullptr) _multiplex->switchTo(bar->getTouchIndex());
}
