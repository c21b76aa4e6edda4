// AnnounceLayer: the announcement cards, their countdown and their taps.
#include "Features/Shop/AnnounceLayer.h"

#include <new>
#include <string>

#include "Features/Shop/ActivityLayer.h"
#include "Features/Shop/PetAnnounceInfo.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AnnounceManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "Model/ZQAnnounce.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

const engine::Color3B kCard{90, 170, 197};
const engine::Color3B kHot{173, 51, 51};
constexpr int kHighlighted = 2;

}  // namespace

// --- the card ---------------------------------------------------------------------------------

PetannounceCell* PetannounceCell::createCellByData(ZQAnnounce* announce) {
    if (announce == nullptr) return nullptr;
    auto* cell = new (std::nothrow) PetannounceCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initNewCell(announce)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

PetannounceCell::~PetannounceCell() {
    if (_announce != nullptr) _announce->release();
}

std::string PetannounceCell::endText(const ZQAnnounce* announce) {
    return text("TXT_BASE_END_TIME") + ": " + UiUtil::timeStringFromSecond(announce->getEndtime() - now(), 1);
}

void PetannounceCell::upCellByData(ZQAnnounce* announce) {
    if (announce == nullptr) return;
    // The old background's press listener points at the child that goes now.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    removeAllChildren();
    initNewCell(announce);
}

bool PetannounceCell::initNewCell(ZQAnnounce* announce) {
    if (announce == nullptr) return false;
    announce->retain();
    if (_announce != nullptr) _announce->release();
    _announce = announce;
    if (announce->getType() == 1) return initWithCell(kCard, engine::Size(s(723), s(105)), 1, 7, 7, 6, 7, 4);
    if (announce->getType() != 0) return engine::Node::init();

    engine::Label* title = activity_lists::layoutCard(this, announce->getTitle(), announce->getSubtitle());
    if (title == nullptr) return false;
    if (announce->getState() == kHighlighted) {
        if (engine::Label* hot = UiUtil::createWithBMFont(text("TXT_BASE_HOT"), 20, kHot)) {
            hot->setAnchorPoint(engine::Vec2(0, 1));
            hot->setPosition(title->getPositionX() + title->getContentSize().width * title->getScale() + s(15),
                             title->getPositionY());
            hot->setName("hot");
            addChild(hot);
        }
    }
    if (announce->getEndtime() - now() > 0) activity_lists::addCountdown(this, endText(announce));
    return true;
}

// --- the layer --------------------------------------------------------------------------------

AnnounceLayer* AnnounceLayer::createAnnounceLayer() {
    auto* layer = new (std::nothrow) AnnounceLayer();
    if (layer == nullptr) return nullptr;
    if (!layer->initwithobject()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

AnnounceLayer::~AnnounceLayer() {
    unschedule(ENGINE_SEL_SCHEDULE(AnnounceLayer::eachSecondCallBack));
    for (ZQAnnounce* a : _list) a->release();
}

bool AnnounceLayer::initwithobject() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(s(780), s(612)));
    createtableview();
    return true;
}

void AnnounceLayer::takeList() {
    AnnounceManager* manager = myAccount != nullptr ? myAccount->getPAnnounceManager() : nullptr;
    std::vector<ZQAnnounce*> list = manager != nullptr ? manager->getAnnounceScVector() : std::vector<ZQAnnounce*>{};
    for (ZQAnnounce* a : list) a->retain();
    for (ZQAnnounce* a : _list) a->release();
    _list = std::move(list);
}

void AnnounceLayer::createtableview() {
    takeList();
    if (_list.empty()) {
        activity_lists::addNoneLabel(this);
        return;
    }
    _table = activity_lists::addTable(this, this, this);
}

void AnnounceLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (!_list.empty()) schedule(ENGINE_SEL_SCHEDULE(AnnounceLayer::eachSecondCallBack), 1.0f);
}

void AnnounceLayer::eachSecondCallBack(float /*dt*/) {
    activity_lists::countdown(
        _table, _list.size(), [this](size_t i) { return _list[i]->getEndtime(); },
        [this](size_t i) { return PetannounceCell::endText(_list[i]); },
        [this] {
            takeList();
            _table->reloadData();
        });
}

ssize_t AnnounceLayer::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_list.size()); }

engine::Size AnnounceLayer::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return engine::Size(s(730), s(130));
    const ZQAnnounce* a = _list[static_cast<size_t>(index)];
    return engine::Size(s(730), a->getType() == 0 ? activity_lists::rowHeight(a->getSubtitle()) : s(130));
}

engine::TableViewCell* AnnounceLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return nullptr;
    return activity_lists::cellFor<PetannounceCell>(table, index, _list[static_cast<size_t>(index)], s(6), s(10));
}

void AnnounceLayer::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    const int index = activity_lists::touchedIndex(cell, _list.size());
    if (index >= 0) doClickThing(index);
}

void AnnounceLayer::doClickThing(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return;
    ZQAnnounce* announce = _list[static_cast<size_t>(index)];
    if (!announce->getContent().empty()) {
        if (PetAnnounceInfo* info = PetAnnounceInfo::createObject(announce)) info->addAtSceneCenter(true, true);
        return;
    }
    if (PetAnnounceInfo::leadsToShop(announce)) PetAnnounceInfo::openShop(announce->getGotoid1());
}
