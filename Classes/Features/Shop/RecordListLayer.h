// RecordListLayer: what the promotions and the announcements tabs share: a retained list of timed records shown as cards, with a countdown.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"
#include "UI/PetTableView.h"
#include "UI/TableViewPet.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"

class BaseWindow;
namespace engine {
class Label;
}

namespace activity_lists {
/**
 * The per-second pass over a list's cards: for each index, its card's "lastTime" label (skipped
 * when the cell, the card or the label is missing) gets `text(index)`; the first card whose time
 * has run out instead hides its label, and `rebuild` runs and ends the pass.
 */
void countdown(TableViewPet* table, size_t count, const std::function<int(size_t)>& endOf,
               const std::function<std::string(size_t)>& text, const std::function<void()>& rebuild);
/** The height of a subtitle wrapped as on a card, plus 84; 130 when it cannot be laid out. */
float rowHeight(const std::string& subtitle);
/** The lone "TXT_ANNOUNCE_NONE_TIPS" label of an empty list, centred on the layer. */
void addNoneLabel(engine::Node* layer);
/** The list's table, 736 x 516 at (8, 8), top down, at z 2 and loaded; null when it cannot be made. */
TableViewPet* addTable(engine::Layer* layer, TableViewPetDataSource* source, TableViewPetDelegate* delegate);
/** The index of a touched table cell when it lies in the list, else -1. */
int touchedIndex(const engine::TableViewCell* cell, size_t count);
/** A card's background, title and wrapped subtitle; the title, or null when a part cannot be made. */
engine::Label* layoutCard(PetTableViewCell* card, const std::string& titleKey, const std::string& subtitleKey);
/** The card's "lastTime" label at its top right. */
void addCountdown(PetTableViewCell* card, const std::string& text);
/** The 685 x 512 detail window with its close button and its panel "mybg" (returned; null on failure). */
engine::Node* layoutDetail(BaseWindow* window, const char* name);

/** The table cell of a record: a recycled one refilled, or a new one holding a new card named "myCell". */
template <class Card, class Record>
engine::TableViewCell* cellFor(TableViewPet* table, ssize_t index, Record* record, float x, float y) {
    engine::TableViewCell* cell = table->dequeueCell();
    auto* card = cell != nullptr ? dynamic_cast<Card*>(cell->getChildByName(Card::kName)) : nullptr;
    if (card != nullptr) {
        cell->setTag(static_cast<int>(index));
        card->upCellByData(record);
        return cell;
    }
    cell = engine::TableViewCell::create();
    cell->setTag(static_cast<int>(index));
    if (Card* made = Card::createCellByData(record)) {
        made->setName(Card::kName);
        made->setPosition(x, y);
        cell->addChild(made);
    }
    return cell;
}
}  // namespace activity_lists

/**
 * A card that holds its record retained. `Self` gives initNewCell(record), which lays the card
 * out, and may befriend this base to keep it and its constructor private.
 */
template <class Self, class Record>
class RecordCard : public PetTableViewCell {
public:
    static constexpr const char* kName = "myCell";
    /** A laid-out card of the record; null for no record or when it cannot be laid out. */
    static Self* createCellByData(Record* record) {
        if (record == nullptr) return nullptr;
        auto* cell = new (std::nothrow) Self();
        if (cell == nullptr) return nullptr;
        if (!cell->initNewCell(record)) {
            cell->release();
            return nullptr;
        }
        cell->autorelease();
        return cell;
    }
    /** Lays the card out again for another record. */
    void upCellByData(Record* record) {
        if (record == nullptr) return;
        // The old background's press listener points at the child that goes now.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
        removeAllChildren();
        static_cast<Self*>(this)->initNewCell(record);
    }

protected:
    RecordCard() = default;
    ~RecordCard() override {
        if (_record != nullptr) _record->release();
    }
    /** Keeps the record, letting the one held before go. */
    void hold(Record* record) {
        record->retain();
        if (_record != nullptr) _record->release();
        _record = record;
    }

    Record* _record = nullptr;
};

/**
 * The list is `listNow()`, taken when the layer is made and again when a card's time runs out;
 * the records stay retained while listed. An empty list shows the none text and runs no
 * countdown. `Card` is the record's RecordCard, with a static endText(record). Main thread only.
 */
template <class Record, class Card>
class RecordListLayer : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    ~RecordListLayer() override {
        unschedule(ENGINE_SEL_SCHEDULE(RecordListLayer::eachSecondCallBack));
        for (Record* r : _list) r->release();
    }

    void scrollViewDidScroll(ScrollViewPet* view) override { (void)view; }
    void scrollViewDidZoom(ScrollViewPet* view) override { (void)view; }
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) override {
        const int index = activity_lists::touchedIndex(cell, _list.size());
        if (index >= 0) doClickThing(index);
    }
    engine::Size tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) override {
        if (index < 0 || static_cast<size_t>(index) >= _list.size()) return engine::Size(s(730), s(130));
        return engine::Size(s(730), rowHeightOf(_list[static_cast<size_t>(index)]));
    }
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override {
        if (index < 0 || static_cast<size_t>(index) >= _list.size()) return nullptr;
        return activity_lists::cellFor<Card>(table, index, _list[static_cast<size_t>(index)], s(6), s(10));
    }
    ssize_t numberOfCellsInTableView(TableViewPet* /*table*/) override { return static_cast<ssize_t>(_list.size()); }
    void onEnterTransitionDidFinish() override {
        engine::Layer::onEnterTransitionDidFinish();
        if (!_list.empty()) schedule(ENGINE_SEL_SCHEDULE(RecordListLayer::eachSecondCallBack), 1.0f);
    }

    /** What a tap on the card at `index` opens. */
    virtual void doClickThing(int index) = 0;
    void eachSecondCallBack(float /*dt*/) {
        activity_lists::countdown(
            _table, _list.size(), [this](size_t i) { return _list[i]->getEndtime(); },
            [this](size_t i) { return Card::endText(_list[i]); },
            [this] {
                takeList();
                _table->reloadData();
            });
    }

    const std::vector<Record*>& getList() const { return _list; }
    TableViewPet* getTable() const { return _table; }

protected:
    RecordListLayer() = default;

    /** The records to list now, in their order. */
    virtual std::vector<Record*> listNow() const = 0;
    /** The height of a record's row. */
    virtual float rowHeightOf(const Record* record) const { return activity_lists::rowHeight(record->getSubtitle()); }

    bool initwithobject() {
        if (!engine::Layer::init()) return false;
        setContentSize(engine::Size(s(780), s(612)));
        createtableview();
        return true;
    }
    void createtableview() {
        takeList();
        if (_list.empty()) {
            activity_lists::addNoneLabel(this);
            return;
        }
        _table = activity_lists::addTable(this, this, this);
    }
    void takeList() {
        std::vector<Record*> list = listNow();
        for (Record* r : list) r->retain();
        for (Record* r : _list) r->release();
        _list = std::move(list);
    }
    /** Makes and inits a layer of the kind; null when it cannot be made. */
    template <class L>
    static L* make() {
        auto* layer = new (std::nothrow) L();
        if (layer == nullptr) return nullptr;
        if (!layer->initwithobject()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    std::vector<Record*> _list;
    TableViewPet* _table = nullptr;
};
