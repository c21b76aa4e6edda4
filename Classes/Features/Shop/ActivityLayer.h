// ActivityLayer: the promotions tab: the running activities the town offers, one card each with its countdown; PetActivityCell is the card.
#pragma once

#include <functional>
#include <vector>

#include "UI/PetTableView.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"

class BaseWindow;
namespace engine {
class Label;
}

class ZQActivity;

/** A card: title, subtitle and "lastTime", the time left (forever for a first-purchase offer). The activity is retained. */
class PetActivityCell : public PetTableViewCell {
public:
    static constexpr const char* kName = "myCell";
    static PetActivityCell* createCellByData(ZQActivity* activity);
    void upCellByData(ZQActivity* activity);
    ZQActivity* getActivity() const { return _activity; }
    /** The text of the countdown label. */
    static std::string endText(const ZQActivity* activity);

protected:
    PetActivityCell() = default;
    ~PetActivityCell() override;

private:
    bool initNewCell(ZQActivity* activity);
    ZQActivity* _activity = nullptr;
};

/**
 * The list is taken when the layer is made and again when a card's time runs out. A player who
 * never paid sees the running first-purchase offers; one who paid sees those with a goal still
 * to collect; when none is shown, the running ordinary activities are. Only activities marked
 * for the town are listed. The records stay retained while listed. Main thread only.
 */
class ActivityLayer : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static ActivityLayer* createActivityLayer();
    ~ActivityLayer() override;

    void scrollViewDidScroll(ScrollViewPet* view) override { (void)view; }
    void scrollViewDidZoom(ScrollViewPet* view) override { (void)view; }
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void onEnterTransitionDidFinish() override;

    void doClickThing(int index);
    void eachSecondCallBack(float dt);

    const std::vector<ZQActivity*>& getList() const { return _list; }
    TableViewPet* getTable() const { return _table; }
    /** The promotions in the order they are listed, by the rules above. */
    static std::vector<ZQActivity*> promotions();

protected:
    ActivityLayer() = default;

private:
    bool initwithobject();
    void createtableview();
    void setList(const std::vector<ZQActivity*>& list);

    std::vector<ZQActivity*> _list;
    TableViewPet* _table = nullptr;
};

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
