// TableViewPet: the kit's recycling list on its scroll view, with its data source and delegate.
#pragma once

#include <set>
#include <vector>

#include "UI/ScrollViewPet.h"
#include "engine/base/Vector.h"
#include "engine/ui/TableViewCell.h"

class TableViewPet;

/** Supplies a table's cells; never owned by the table. */
class TableViewPetDataSource {
public:
    virtual ~TableViewPetDataSource() = default;
    /** The size of one cell; cellSizeForTable by default. */
    virtual engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index);
    /** The size of every cell; (0, 0) by default. */
    virtual engine::Size cellSizeForTable(TableViewPet* table);
    /**
     * True when every cell is as large as cell 0 (false by default): a layout then asks for one
     * size, not one per cell, which a long list would pay at every reload.
     */
    virtual bool cellsShareOneSize(TableViewPet* table) {
        (void)table;
        return false;
    }
    /** The cell to show at `index`: usually dequeueCell() refilled, or a new cell. Null leaves it empty. */
    virtual engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) = 0;
    virtual ssize_t numberOfCellsInTableView(TableViewPet* table) = 0;
};

/** Hears taps, highlights and recycling; its scroll operations are called with the table. */
class TableViewPetDelegate : public ScrollViewPetDelegate {
public:
    /** A release on the pressed cell while the finger stayed within the drag threshold. */
    virtual void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableViewPet* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
    /** At every move of a pressed touch, and just before tableCellTouched. */
    virtual void tableCellUnhighlight(TableViewPet* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
    /** The cell leaves sight or the table reloads. */
    virtual void tableCellWillRecycle(TableViewPet* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
};

/**
 * Only the cells in sight exist, as children of the container; a cell leaving sight is recycled
 * (oldest first through dequeueCell). Cell starts along the scroll axis are prefix sums of the
 * sizes, and offsets map to indices by a binary search over them. A data source answering a
 * null cell leaves that index empty; a size that is not positive counts as zero. Vertical
 * tables fill bottom-up (index 0 at the bottom) unless set top-down. Main thread only.
 */
class TableViewPet : public ScrollViewPet, public ScrollViewPetDelegate {
public:
    static constexpr int kFillTopDown = 0;
    static constexpr int kFillBottomUp = 1;

    /** A table filled at once (the data source must answer inside create); null on failure. */
    static TableViewPet* create(TableViewPetDataSource* dataSource, const engine::Size& size);
    /** The same, then the direction stored (a later reloadData lays the cells out along it). */
    static TableViewPet* create(TableViewPetDataSource* dataSource, const engine::Size& size, int direction);
    ~TableViewPet() override;

    /** The scroll view's set-up, then bottom-up, vertical and the table as its own scroll observer. */
    bool initWithViewSize(const engine::Size& size, engine::Node* container = nullptr);

    /** The refill: recycles the cells that left sight and asks for those that entered it. */
    void scrollViewDidScroll(ScrollViewPet* view) override;
    /** Nothing. */
    void scrollViewDidZoom(ScrollViewPet* view) override;

    void setTableDelegate(TableViewPetDelegate* delegate) { _tableDelegate = delegate; }
    TableViewPetDelegate* getTableDelegate() const { return _tableDelegate; }
    void setDataSource(TableViewPetDataSource* dataSource) { _dataSource = dataSource; }
    TableViewPetDataSource* getDataSource() const { return _dataSource; }

    /** Recycles every cell, lays the list out again and shows its start. */
    void reloadData();
    /** A different order is stored and, with cells in use, the table reloads. */
    void setVerticalFillOrder(int order);
    int getVerticalFillOrder() const { return _fillOrder; }
    /** The oldest recycled cell, autoreleased, or null. */
    engine::TableViewCell* dequeueCell();
    /** The cell in use at that index, or null. */
    engine::TableViewCell* cellAtIndex(ssize_t index);
    /** Asks the data source again for that cell (ignored for −1, an empty table or index ≥ count). */
    void updateCellAtIndex(ssize_t index);
    /** Shifts the cells in use from `index` on by one and asks for the new cell (same guards). */
    void insertCellAtIndex(ssize_t index);

    const std::set<ssize_t>& getUsedIndices() const { return _usedIndices; }
    const engine::Vector<engine::TableViewCell*>& getCellsUsed() const { return _cellsUsed; }
    const engine::Vector<engine::TableViewCell*>& getCellsFreed() const { return _cellsFreed; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    TableViewPet() = default;
    /** initWithViewSize, the data source, the cell positions and the content size (which fills). */
    bool initWithDataSource(TableViewPetDataSource* dataSource, const engine::Size& size);

    ssize_t cellCount() const;
    engine::Size cellSize(ssize_t index);
    void _updateCellPositions();
    void _updateContentSize();
    /** The cell's start along the scroll axis as a point, ignoring the fill order. */
    engine::Vec2 _offsetFromIndexRaw(ssize_t index) const;
    engine::Vec2 _offsetFromIndex(ssize_t index);
    /** The binary search over the cell starts, ignoring the fill order. */
    ssize_t _indexFromOffsetRaw(engine::Vec2 offset) const;
    ssize_t _indexFromOffset(engine::Vec2 offset);
    void _setIndexForCell(ssize_t index, engine::TableViewCell* cell);
    void _addCellIfNecessary(engine::TableViewCell* cell);
    void _moveCellOutOfSight(engine::TableViewCell* cell);

private:
    void setTouchedCell(engine::TableViewCell* cell);

    engine::TableViewCell* _touchedCell = nullptr;  // retained while set
    int _fillOrder = kFillBottomUp;
    std::set<ssize_t> _usedIndices;
    std::vector<float> _cellPositions;
    // Cells of one size whose every start is exact in a float as index x step keep no array: the
    // running sum would give those same floats, and a long list would fill thousands of them on
    // every reload to show a few cells.
    float _uniformStep = 0.f;
    std::size_t _uniformStarts = 0;  // the cells and the end; 0 while the starts are in _cellPositions
    std::size_t startCount() const { return _uniformStarts != 0 ? _uniformStarts : _cellPositions.size(); }
    float startAt(std::size_t i) const {
        return _uniformStarts != 0 ? static_cast<float>(i) * _uniformStep : _cellPositions[i];
    }
    engine::Vector<engine::TableViewCell*> _cellsUsed;
    engine::Vector<engine::TableViewCell*> _cellsFreed;
    TableViewPetDataSource* _dataSource = nullptr;
    TableViewPetDelegate* _tableDelegate = nullptr;
    int _oldDirection = kDirectionNone;
    bool _usedCellsDirty = false;
};
