// AcadmyViewObject: the horizontal two-row table of research cards of the research list window, with their countdowns.
#pragma once

#include <set>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"

class ColorButtonSmall;
class ZQResearchInfoLevel;

/**
 * Column i holds the cards of records 2i ("up") and 2i + 1 ("down"); the last column of an odd
 * list hides and disables its lower card. Columns are recycled and refreshed in place. Every
 * second the cards that were running when built move their countdowns; one that has ended reloads
 * the table and asks a research list owner for a new detail panel. The records belong to the
 * research manager and the owner is the window that holds the table: neither is kept alive
 * here. Main thread only.
 */
class AcadmyViewObject : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kColumnName = "Innode";
    static constexpr const char* kUpName = "up";
    static constexpr const char* kDownName = "down";
    static constexpr engine::Color3B kSelected{249, 230, 194};
    static constexpr engine::Color3B kTopLevel{216, 216, 216};
    static constexpr engine::Color3B kNormal{195, 230, 226};

    /** A new autoreleased table sized to `parent`'s width, or null. */
    static AcadmyViewObject* createObject(const std::vector<ZQResearchInfoLevel*>& records, engine::Node* parent,
                                          engine::Node* owner, int riid);

    /** Reloads every column and keeps the horizontal offset. */
    void reloadData();
    /** Selects the card of that research and scrolls to it; its index, or -1 when it is not shown. */
    int setfirstSelectId(int riid);
    int getSelectIndex() const { return _selectIndex; }
    TableViewPet* getTable() const { return _table; }
    /** The card of that index, when its column is in use. */
    ColorButtonSmall* cardAt(int index) const;

    /** Called with (card, TouchReleased) when a card is chosen. */
    BaseButton::Listener callback;

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    bool cellsShareOneSize(TableViewPet* /*table*/) override { return true; }
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    /** The one-second countdown step. */
    void timeUpdate(float dt);

    ~AcadmyViewObject() override = default;

protected:
    AcadmyViewObject() = default;
    bool initwithobject(const std::vector<ZQResearchInfoLevel*>& records, engine::Node* parent, int riid);

private:
    engine::Node* CreatedCell(int column);
    void noDeleteUpdateCell(engine::Node* column, int index);
    /** Makes (or, given one, refreshes) the card of record `index`; null outside the records. */
    ColorButtonSmall* createCellBtn(int index, ColorButtonSmall* card);
    void eachCellCallBack(engine::Ref* card);
    void placeColumnCards(engine::Node* column, int index);

    int _selectIndex = 0;
    int _riid = -1;
    engine::Node* _owner = nullptr;
    std::set<int> _running;
    engine::Size _cellSize;  // every column's; asked for each column at every layout
    std::vector<ZQResearchInfoLevel*> _records;
    TableViewPet* _table = nullptr;
};
