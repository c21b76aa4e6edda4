// TableWindow: laying out the tab bar and the tabs, switching, and the reward badges.
#include "Features/Arena/TableWindow.h"

#include <new>

#include "Features/Arena/RankTabs.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

namespace {

/** Shows the first rows again, once a list view exists. */
void toTop(TableViewPet* table) {
    // A null table returns early, so callers can pass a tab's list view without checking that it
    // exists.
    if (table == nullptr) return;
    table->reloadData();
    table->stopScroll();
    // The offset is worked out after the reload so that it uses the content height the reload
    // leaves. With a view 400 high and content 1000 high it is -600, which lines the top of the
    // content up with the top of the view. The scroll is stopped first, or a running fling would
    // move the list away again.
    table->setContentOffset(engine::Vec2(0, table->getViewSize().height - table->getContentSize().height));
}

}  // namespace

TableWindow* TableWindow::create() {
    auto* window = new (std::nothrow) TableWindow();
    if (window == nullptr) return nullptr;
    if (!window->initWinthInfo()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

TableWindow::~TableWindow() {
    for (engine::Layer* layer : _layers) layer->release();
}

bool TableWindow::initWinthInfo() {
    if (!initWindow(DataDef::bigNormalWindow, "", true) || content == nullptr) return false;
    setName(kName);
    delegate = this;
    _bar = TableUi::createTabelUi(TableTypeTitle, {text("TXT_BASE_ARENA"), text("TXT_BASE_HELPER"), text("TXT_BASE_PLAYER"),
                                                   text("TXT_BASE_KINGDOM")},
                                  0);
    if (_bar == nullptr) return false;
    const engine::Size c = content->getContentSize();
    _bar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    _bar->setPosition(c.width / 2, c.height + ScaleFactor::getIphoneIpadValue(11));
    _bar->setTableUiDelegate(this);
    content->addChild(_bar);
    _bar->setDefaultSelectIndex(0);
    setTag(kTag);
    engine::Layer* tabs[] = {QualifyLayer::createQualify(), HeIperLayer::createHeIper(), PlayerLayer::createPlayer(),
                             KingDomLayer::createKingDom()};
    engine::Vector<engine::Layer*> list;
    for (engine::Layer* tab : tabs) {
        // All four tabs are checked before the first one is retained, so a failure here leaves
        // _layers empty and the destructor has nothing to give back.
        if (tab == nullptr) return false;
    }
    for (engine::Layer* tab : tabs) {
        // The window takes its own reference to each layer. The destructor releases exactly these,
        // so a layer must enter _layers together with a retain.
        tab->retain();
        _layers.push_back(tab);
        list.pushBack(tab);
    }
    _tabs = engine::LayerMultiplex::createWithArray(list);
    if (_tabs == nullptr) return false;
    content->addChild(_tabs);
    _tabs->switchTo(0);
    // The observer is added last, when the bar and tabs exist. The direct call after it fills in
    // the badges once, without waiting for a notice.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(TableWindow::changeAirNum), kBadgeNotice,
                                                           nullptr);
    changeAirNum(nullptr);
    return true;
}

engine::Layer* TableWindow::getTab(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    return index >= 0 && static_cast<std::size_t>(index) < _layers.size() ? _layers[static_cast<std::size_t>(index)] : nullptr;
}

void TableWindow::tableIndex(TableUi* bar) {
    if (bar == nullptr || _tabs == nullptr) return;
    const int index = bar->getTouchIndex();
    _tabs->switchTo(index);
    engine::Layer* tab = getTab(index);
    // The casts find out which kind of row the tab lists. A null tab, or one of neither kind,
    // fails both and is left as it is.
    if (auto* players = dynamic_cast<RankTab<QualifyData>*>(tab)) toTop(players->getTable());
    if (auto* kingdoms = dynamic_cast<RankTab<KingDomSt>*>(tab)) toTop(kingdoms->getTable());
}

void TableWindow::changeAirNum(engine::Ref* /*unused*/) {
    if (_bar == nullptr) return;
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    // Without an account or its counters each badge is set to 0 rather than left at an old number.
    const auto value = [counts](const char* key) { return counts != nullptr ? counts->getNewBubbleData(key) : 0; };
    _bar->setRightNum(0, value("ranka"));
    _bar->setRightNum(1, value("rankh"));
    _bar->setRightNum(3, value("rankk"));
}
