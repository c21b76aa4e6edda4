// ActivityLayer: choosing the promotions, their cards, the countdown and the shared parts of the two list tabs.
#include "Features/Shop/ActivityLayer.h"

#include <new>
#include <string>

#include "Features/Shop/PetActivityInfo.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"
#include "UI/BaseWindow.h"
#include "UI/UiUtil.h"
#include "Model/ActivityManager.h"
#include "Model/ZQAccount.h"
#include "UI/BaseWindow.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

const engine::Color3B kCard{90, 170, 197};
const engine::Color3B kPressed{241, 206, 141};
const engine::Color3B kDark{51, 51, 51};
const engine::Color3B kGrey{102, 102, 102};
const engine::Color3B kBlueText{61, 146, 173};

void retainAll(const std::vector<ZQActivity*>& list) {
    for (ZQActivity* a : list) a->retain();
}
void releaseAll(std::vector<ZQActivity*>& list) {
    for (ZQActivity* a : list) a->release();
    list.clear();
}

}  // namespace

namespace activity_lists {

void countdown(TableViewPet* table, size_t count, const std::function<int(size_t)>& endOf,
               const std::function<std::string(size_t)>& textOf, const std::function<void()>& rebuild) {
    if (table == nullptr) return;
    for (size_t i = 0; i < count; ++i) {
        engine::TableViewCell* cell = table->cellAtIndex(static_cast<ssize_t>(i));
        engine::Node* card = cell != nullptr ? cell->getChildByName("myCell") : nullptr;
        auto* label = card != nullptr ? dynamic_cast<engine::Label*>(card->getChildByName("lastTime")) : nullptr;
        if (label == nullptr) continue;
        if (endOf(i) - now() < 1) {
            label->setVisible(false);
            rebuild();
            return;
        }
        label->setString(textOf(i));
    }
}

float rowHeight(const std::string& subtitle) {
    engine::Label* label = UiUtil::createTTF(text(subtitle), UiUtil::getSystemSize(17), kGrey, engine::Size(s(632), 0));
    return label != nullptr ? label->getContentSize().height + s(84) : s(130);
}

void addNoneLabel(engine::Node* layer) {
    engine::Label* none = UiUtil::createWithBMFont(text("TXT_ANNOUNCE_NONE_TIPS"), 17, kGrey);
    if (none == nullptr) return;
    none->setName("none");
    none->setPosition(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
    layer->addChild(none);
}

TableViewPet* addTable(engine::Layer* layer, TableViewPetDataSource* source, TableViewPetDelegate* delegate) {
    TableViewPet* table = TableViewPet::create(source, engine::Size(s(736), s(516)), ScrollViewPet::kDirectionVertical);
    if (table == nullptr) return nullptr;
    table->setTableDelegate(delegate);
    table->setBounce(true);
    table->setPosition(s(8), s(8));
    table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    layer->addChild(table, 2);
    table->reloadData();
    return table;
}

int touchedIndex(const engine::TableViewCell* cell, size_t count) {
    if (cell == nullptr || cell->getTag() < 0 || static_cast<size_t>(cell->getTag()) >= count) return -1;
    return cell->getTag();
}

engine::Label* layoutCard(PetTableViewCell* card, const std::string& titleKey, const std::string& subtitleKey) {
    engine::Label* title = UiUtil::createTTF(text(titleKey), UiUtil::getSystemSize(18), kDark);
    engine::Label* subtitle =
        UiUtil::createTTF(text(subtitleKey), UiUtil::getSystemSize(18), kGrey, engine::Size(s(632), 0));
    if (title == nullptr || subtitle == nullptr) return nullptr;
    if (!card->initWithCell(kCard, engine::Size(s(723), s(70) + subtitle->getContentSize().height), 1, 7, 7, 6, 7, 4)) {
        return nullptr;
    }
    card->setPressedColor(kPressed);
    const engine::Size size = card->getContentSize();
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(25), size.height - s(20));
    title->setName("title");
    card->addChild(title);
    subtitle->setAnchorPoint(engine::Vec2(0, 1));
    subtitle->setPosition(s(25), title->getPositionY() - title->getContentSize().height - s(14));
    subtitle->setName("subtitle");
    card->addChild(subtitle);
    return title;
}

void addCountdown(PetTableViewCell* card, const std::string& shown) {
    engine::Label* time = UiUtil::createWithBMFont(shown, 17, kBlueText);
    if (time == nullptr) return;
    const engine::Size size = card->getContentSize();
    time->setAnchorPoint(engine::Vec2(1, 1));
    time->setPosition(size.width - s(22), size.height - s(22));
    time->setName("lastTime");
    card->addChild(time);
}

engine::Node* layoutDetail(BaseWindow* window, const char* name) {
    if (!window->initWindow(engine::Size(s(685), s(512)), false, "", true, engine::Vec2::ZERO, true) ||
        window->getContent() == nullptr) {
        return nullptr;
    }
    window->setName(name);
    if (window->getCloseButton() != nullptr) window->getCloseButton()->setPosition(s(630), s(454));
    const engine::Size c = window->getContent()->getContentSize();
    const engine::Size panelSize(c.width - s(24), c.height - s(82));
    engine::Node* panel = UiUtil::createShadowBg(kPressed, panelSize, 1, 7, 7, 0, 7, 4, true);
    if (panel == nullptr) return nullptr;
    panel->setName("mybg");
    panel->setPosition((c.width - panelSize.width) / 2, 0);
    window->getContent()->addChild(panel);
    return panel;
}

}  // namespace activity_lists

// --- the card ---------------------------------------------------------------------------------

PetActivityCell* PetActivityCell::createCellByData(ZQActivity* activity) {
    if (activity == nullptr) return nullptr;
    auto* cell = new (std::nothrow) PetActivityCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initNewCell(activity)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

PetActivityCell::~PetActivityCell() {
    if (_activity != nullptr) _activity->release();
}

std::string PetActivityCell::endText(const ZQActivity* activity) {
    return text("TXT_BASE_END_TIME") + ": " +
           (activity->getIsfirstbuy() == 1 ? text("TXT_BASE_FOREVER")
                                           : UiUtil::timeStringFromSecond(activity->getEndtime() - now(), 1));
}

void PetActivityCell::upCellByData(ZQActivity* activity) {
    if (activity == nullptr) return;
    // The old background's press listener points at the child that goes now.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    removeAllChildren();
    initNewCell(activity);
}

bool PetActivityCell::initNewCell(ZQActivity* activity) {
    activity->retain();
    if (_activity != nullptr) _activity->release();
    _activity = activity;
    if (activity_lists::layoutCard(this, activity->getTitle(), activity->getSubtitle()) == nullptr) return false;
    if (activity->getEndtime() - now() > 0) activity_lists::addCountdown(this, endText(activity));
    return true;
}

// --- the layer --------------------------------------------------------------------------------

ActivityLayer* ActivityLayer::createActivityLayer() {
    auto* layer = new (std::nothrow) ActivityLayer();
    if (layer == nullptr) return nullptr;
    if (!layer->initwithobject()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ActivityLayer::~ActivityLayer() {
    unschedule(ENGINE_SEL_SCHEDULE(ActivityLayer::eachSecondCallBack));
    releaseAll(_list);
}

bool ActivityLayer::initwithobject() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(s(780), s(612)));
    createtableview();
    return true;
}

std::vector<ZQActivity*> ActivityLayer::promotions() {
    std::vector<ZQActivity*> out;
    ActivityManager* manager = myAccount != nullptr ? myAccount->getPActivityManager() : nullptr;
    if (manager == nullptr) return out;
    const int t = now();
    const int paid = myAccount->getHaspaid();
    const std::vector<ZQActivity*> running = manager->getActivityVector();
    auto offered = [t](const ZQActivity* a, int firstBuy) {
        return a->getShowinoperation() == 1 && a->getIsfirstbuy() == firstBuy && a->getStarttime() <= t &&
               t <= a->getEndtime();
    };
    for (ZQActivity* a : running) {
        if (!offered(a, 1)) continue;
        if (paid == 0 || (paid == 1 && manager->isActivityGoalsReceive(a->getActid()))) out.push_back(a);
    }
    if (!out.empty()) return out;
    for (ZQActivity* a : running) {
        if (offered(a, 0)) out.push_back(a);
    }
    return out;
}

void ActivityLayer::setList(const std::vector<ZQActivity*>& list) {
    retainAll(list);
    releaseAll(_list);
    _list = list;
}

void ActivityLayer::createtableview() {
    setList(promotions());
    if (_list.empty()) {
        activity_lists::addNoneLabel(this);
        return;
    }
    _table = activity_lists::addTable(this, this, this);
}

void ActivityLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (!_list.empty()) schedule(ENGINE_SEL_SCHEDULE(ActivityLayer::eachSecondCallBack), 1.0f);
}

void ActivityLayer::eachSecondCallBack(float /*dt*/) {
    activity_lists::countdown(
        _table, _list.size(), [this](size_t i) { return _list[i]->getEndtime(); },
        [this](size_t i) { return PetActivityCell::endText(_list[i]); },
        [this] {
            setList(promotions());
            _table->reloadData();
        });
}

ssize_t ActivityLayer::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_list.size()); }

engine::Size ActivityLayer::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return engine::Size(s(730), s(130));
    return engine::Size(s(730), activity_lists::rowHeight(_list[static_cast<size_t>(index)]->getSubtitle()));
}

engine::TableViewCell* ActivityLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return nullptr;
    return activity_lists::cellFor<PetActivityCell>(table, index, _list[static_cast<size_t>(index)], s(6), s(10));
}

void ActivityLayer::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    const int index = activity_lists::touchedIndex(cell, _list.size());
    if (index >= 0) doClickThing(index);
}

void ActivityLayer::doClickThing(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return;
    if (PetActivityInfo* info = PetActivityInfo::createObject(_list[static_cast<size_t>(index)])) {
        info->addAtSceneCenter(true, true);
    }
}
