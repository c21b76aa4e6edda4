// TableViewPet: cell positions as prefix sums, the offset-to-index search, recycling, refill and taps.
#include "UI/TableViewPet.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <new>

#include "UI/ScrollClip.h"
#include "engine/events/Touch.h"

// Shows a long list with few nodes: the data source is asked for a cell when its index comes into
// view, and cells that leave are kept in a free list for reuse. Cell starts are held as running
// sums, or as one step for equal cells, and serve both placement and the search from offset to
// index. Each scroll callback works out the visible range, recycles what lies outside it and fills
// the gaps. The list of used cells and the set of their indices must change together. When the
// count or the sizes change, reloadData rebuilds starts, content size and offset.
engine::Size TableViewPetDataSource::tableCellSizeForIndex(TableViewPet* table, ssize_t) {
    return cellSizeForTable(table);
}

// A data source that overrides neither size method ends up here, which gives every cell size zero
// and every start 0.
engine::Size TableViewPetDataSource::cellSizeForTable(TableViewPet*) { return engine::Size::ZERO; }

TableViewPet* TableViewPet::create(TableViewPetDataSource* dataSource, const engine::Size& size) {
    auto* table = new (std::nothrow) TableViewPet();
    if (table != nullptr && table->initWithDataSource(dataSource, size)) {
        table->autorelease();
        return table;
    }
    return static_cast<TableViewPet*>(engine::detail::discardFailedObject(table));
}

TableViewPet* TableViewPet::create(TableViewPetDataSource* dataSource, const engine::Size& size, int direction) {
    TableViewPet* table = create(dataSource, size);
    if (table != nullptr) table->setDirection(direction);
    return table;
}

// Gives back the reference held on a cell whose touch had not ended.
TableViewPet::~TableViewPet() { setTouchedCell(nullptr); }

bool TableViewPet::initWithViewSize(const engine::Size& size, engine::Node* container) {
    if (!ScrollViewPet::initWithViewSize(size, container)) return false;
    _usedIndices.clear();
    _fillOrder = kFillBottomUp;
    setDirection(kDirectionVertical);
    // The table is its own scroll delegate: that is how scrolling reaches scrollViewDidScroll,
    // which does the refill. Another delegate set here would stop the cells from being updated.
    setDelegate(this);
    return true;
}

bool TableViewPet::initWithDataSource(TableViewPetDataSource* dataSource, const engine::Size& size) {
    if (!initWithViewSize(size, nullptr)) return false;
    // Must be set before the two updates below, which would otherwise see a count of 0 and lay out
    // an empty table.
    _dataSource = dataSource;
    _updateCellPositions();
    _updateContentSize();
    return true;
}

// ---- layout -----------------------------------------------------------------------------

ssize_t TableViewPet::cellCount() const {
    if (_dataSource == nullptr) return 0;
    const ssize_t n = _dataSource->numberOfCellsInTableView(const_cast<TableViewPet*>(this));
    // A negative count is treated as an empty table, so callers can use the result for sizes and
    // loops unchecked.
    return n > 0 ? n : 0;
}

// A size that is not a positive number would break the ordering the search relies on.
engine::Size TableViewPet::cellSize(ssize_t index) {
    if (_dataSource == nullptr) return engine::Size::ZERO;
    const engine::Size s = _dataSource->tableCellSizeForIndex(this, index);
    // NaN fails the test `> 0` and infinity fails isfinite, so both become 0, as does a negative
    // size. Each side is judged alone: (80, -5) becomes (80, 0).
    return engine::Size(s.width > 0.f && std::isfinite(s.width) ? s.width : 0.f,
                        s.height > 0.f && std::isfinite(s.height) ? s.height : 0.f);
}

namespace {

/** Every i x step for i up to `count` is a float exactly, so the running sum of `step` meets each to the bit. */
bool productsExact(float step, ssize_t count) {
    if (step == 0.f) return true;
    const float magnitude = std::fabs(step);
    // Below FLT_MIN a float has fewer significant bits, and beyond FLT_MAX the last product would
    // not be finite, so neither case can promise exact products.
    if (!std::isfinite(magnitude) || magnitude < FLT_MIN || static_cast<double>(magnitude) * static_cast<double>(count) > FLT_MAX) {
        return false;
    }
    // frexp splits off a fraction in [0.5, 1); times 2^24 it is a whole number other than 0, so
    // the halving loop ends. For 80 the fraction is 0.625, giving 10485760, which halves down to
    // 5.
    int exponent = 0;
    // The odd integer the step is a power of two times: the products need no more bits than it times the count.
    auto odd = static_cast<std::uint64_t>(std::ldexp(std::frexp(magnitude, &exponent), FLT_MANT_DIG));
    while ((odd & 1u) == 0) odd >>= 1;
    // A float holds every whole number up to 2^24 exactly. Step 80 has the odd part 5, so up to
    // 3355443 cells pass. A refusal costs only memory and time, as the caller then builds the full
    // table.
    return odd * static_cast<std::uint64_t>(count) <= (std::uint64_t{1} << FLT_MANT_DIG);
}

}  // namespace

// Builds count + 1 starts, the last being the total length: heights 50, 30, 20 give 0, 50, 80,
// 100. For equal cells with exact products only the step is stored and the table stays empty.
void TableViewPet::_updateCellPositions() {
    const ssize_t count = cellCount();
    // Reset first, so that a table that was uniform before does not keep its old step when the
    // full list is built below.
    _uniformStarts = 0;
    const bool horizontal = isHorizontal();
    if (count > 0 && _dataSource->cellsShareOneSize(this)) {
        const engine::Size s = cellSize(0);
        const float step = horizontal ? s.width : s.height;
        if (productsExact(step, count)) {
            _cellPositions.clear();
            _uniformStep = step;
            _uniformStarts = static_cast<std::size_t>(count) + 1;
            return;
        }
    }
    _cellPositions.assign(static_cast<size_t>(count) + 1, 0.f);
    if (count == 0) return;
    float running = 0.f;
    if (_dataSource->cellsShareOneSize(this)) {
        // The same running sum as below, so every start is the same float to the last bit.
        const engine::Size s = cellSize(0);
        const float step = horizontal ? s.width : s.height;
        for (ssize_t i = 0; i < count; ++i) {
            _cellPositions[static_cast<size_t>(i)] = running;
            running += step;
        }
    } else {
        for (ssize_t i = 0; i < count; ++i) {
            _cellPositions[static_cast<size_t>(i)] = running;
            const engine::Size s = cellSize(i);
            running += horizontal ? s.width : s.height;
        }
    }
    // This entry is both the end of the last cell and the content length that _updateContentSize
    // reads.
    _cellPositions.back() = running;
}

void TableViewPet::_updateContentSize() {
    engine::Size size = engine::Size::ZERO;
    const ssize_t count = cellCount();
    // startAt(count) exists only if the starts were built for at least this many cells; if the
    // data source has grown since, the size stays zero instead of reading past the end.
    if (count > 0 && static_cast<ssize_t>(startCount()) > count) {
        const float total = startAt(static_cast<size_t>(count));
        size = isHorizontal() ? engine::Size(total, getViewSize().height) : engine::Size(getViewSize().width, total);
    }
    setContentSize(size);
    // reloadData forces this branch by setting _oldDirection to kDirectionNone. An insert leaves
    // it alone, so the list does not jump back to its head.
    if (getDirection() != _oldDirection) {
        // A changed direction (or a reload) starts at the head of the list.
        if (isHorizontal()) {
            setContentOffset(engine::Vec2::ZERO, false);
        } else {
            setContentOffset(engine::Vec2(0.f, minContainerOffset().y), false);
        }
        _oldDirection = getDirection();
    }
}

engine::Vec2 TableViewPet::_offsetFromIndexRaw(ssize_t index) const {
    if (startCount() == 0) return engine::Vec2::ZERO;
    // Clamps at both ends: with starts 0, 50, 80, 100 an index of -2 gives 0 and an index of 7
    // gives 100.
    const size_t i = std::min(static_cast<size_t>(std::max<ssize_t>(index, 0)), startCount() - 1);
    const float start = startAt(i);
    return isHorizontal() ? engine::Vec2(start, 0.f) : engine::Vec2(0.f, start);
}

engine::Vec2 TableViewPet::_offsetFromIndex(ssize_t index) {
    engine::Vec2 offset = _offsetFromIndexRaw(index);
    if (_fillOrder == kFillTopDown) {
        // Starts are counted from the top here while y grows upwards. In content 100 high, a cell
        // with start 50 and height 30 gets y = 100 - 50 - 30 = 20 and covers 20 to 50.
        offset.y = getContainer()->getContentSize().height - offset.y - cellSize(index).height;
    }
    return offset;
}

ssize_t TableViewPet::_indexFromOffsetRaw(engine::Vec2 offset) const {
    const ssize_t count = static_cast<ssize_t>(startCount()) - 1;
    const float value = isHorizontal() ? offset.x : offset.y;
    ssize_t low = 0;
    ssize_t high = count - 1;
    while (high >= low) {
        const ssize_t middle = low + (high - low) / 2;
        const float start = startAt(static_cast<size_t>(middle));
        const float end = startAt(static_cast<size_t>(middle) + 1);
        // Both ends count as inside, so an offset on a shared edge goes to whichever cell is
        // probed first. With starts 0, 50, 80, 100 the first probe is cell 1, which takes 50, 60
        // and 80 alike.
        if (value >= start && value <= end) return middle;
        if (value < start) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    // low is still 0 when the offset lies before the first cell, which gives cell 0; past the last
    // end it has moved up, which gives -1. With no cells the loop does not run and 0 comes back,
    // which _indexFromOffset turns into -1.
    return low == 0 ? 0 : -1;
}

ssize_t TableViewPet::_indexFromOffset(engine::Vec2 offset) {
    const ssize_t maxIdx = cellCount() - 1;
    // Turns a height above the container's bottom into a distance from its top: in content 100
    // high, y = 40 becomes 60.
    if (_fillOrder == kFillTopDown) offset.y = getContainer()->getContentSize().height - offset.y;
    ssize_t index = _indexFromOffsetRaw(offset);
    if (index != -1) {
        index = std::max<ssize_t>(0, index);
        if (index > maxIdx) index = -1;
    }
    return index;
}

void TableViewPet::_setIndexForCell(ssize_t index, engine::TableViewCell* cell) {
    // _offsetFromIndex gives the lower left corner, so the anchor has to be there too.
    // _usedIndices is not touched; callers that renumber a used cell must bring it up to date.
    cell->setAnchorPoint(engine::Vec2::ZERO);
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void TableViewPet::_addCellIfNecessary(engine::TableViewCell* cell) {
    engine::Node* container = getContainer();
    if (cell->getParent() != container) {
        // A cell handed out while still elsewhere moves here instead of aborting the add.
        cell->retain();
        if (cell->getParent() != nullptr) cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
        cell->release();
    }
    _cellsUsed.pushBack(cell);
    // Reads the cell's own index, so _setIndexForCell must have run before.
    _usedIndices.insert(cell->getIdx());
    _usedCellsDirty = true;
}

void TableViewPet::_moveCellOutOfSight(engine::TableViewCell* cell) {
    // The order matters: the delegate sees the cell still in place, the free list takes its
    // reference before the used list drops one, and the index is read for the erase before reset()
    // clears the cell's state.
    if (_tableDelegate != nullptr) _tableDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    _usedCellsDirty = true;
    _usedIndices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

// ---- cells ------------------------------------------------------------------------------

engine::TableViewCell* TableViewPet::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    engine::TableViewCell* cell = _cellsFreed.front();
    // Erasing the cell drops the free list's reference; this one, released later by the
    // autorelease pool, keeps it alive until the caller has added it somewhere.
    cell->retain();
    cell->autorelease();
    _cellsFreed.erase(0);
    return cell;
}

engine::TableViewCell* TableViewPet::cellAtIndex(ssize_t index) {
    // The set answers for indices not in use, which saves walking the cell list.
    if (_usedIndices.count(index) == 0) return nullptr;
    for (engine::TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == index) return cell;
    }
    return nullptr;
}

void TableViewPet::updateCellAtIndex(ssize_t index) {
    if (index == engine::TableViewCell::INVALID_INDEX || _dataSource == nullptr) return;
    const ssize_t count = cellCount();
    if (count == 0 || index >= count) return;
    // The old cell is freed before the data source is asked, so dequeueCell can hand it out again
    // for the new content. If the source then returns null the index stays out of _usedIndices,
    // and a later scroll over it asks again.
    if (engine::TableViewCell* old = cellAtIndex(index)) _moveCellOutOfSight(old);
    engine::TableViewCell* cell = _dataSource->tableCellAtIndex(this, index);
    if (cell == nullptr) return;
    _setIndexForCell(index, cell);
    _addCellIfNecessary(cell);
}

void TableViewPet::insertCellAtIndex(ssize_t index) {
    if (index == engine::TableViewCell::INVALID_INDEX || _dataSource == nullptr) return;
    const ssize_t count = cellCount();
    // The data source must already count the new row: to append to three rows it reports 4 before
    // index 3 is inserted.
    if (count == 0 || index >= count) return;
    if (_usedCellsDirty) {
        // "Every cell after it" must mean every higher index.
        _usedCellsDirty = false;
        _cellsUsed.stableSort([](const engine::TableViewCell* a, const engine::TableViewCell* b) {
            return a->getIdx() < b->getIdx();
        });
    }
    // Opens a gap at the index: with 0 to 3 in use, an insert at 2 renumbers cells 2 and 3 to 3
    // and 4. The positions set here still come from the old starts and are corrected at the end.
    if (engine::TableViewCell* at = cellAtIndex(index)) {
        for (ssize_t i = _cellsUsed.getIndex(at); i < _cellsUsed.size(); ++i) {
            engine::TableViewCell* cell = _cellsUsed.at(i);
            _setIndexForCell(cell->getIdx() + 1, cell);
        }
    }
    _usedIndices.clear();
    for (const engine::TableViewCell* cell : _cellsUsed) _usedIndices.insert(cell->getIdx());
    if (engine::TableViewCell* cell = _dataSource->tableCellAtIndex(this, index)) {
        _setIndexForCell(index, cell);
        _addCellIfNecessary(cell);
    }
    _updateCellPositions();
    _updateContentSize();
    // The new sizes move every start (and, top-down, the container's top), so the cells follow.
    for (engine::TableViewCell* cell : _cellsUsed) _setIndexForCell(cell->getIdx(), cell);
}

void TableViewPet::reloadData() {
    _oldDirection = kDirectionNone;
    // Walks a copy, so a delegate that changes _cellsUsed in its callback does not disturb the
    // loop. The cells go to the free list and can be reused by the next fill.
    for (engine::TableViewCell* cell : engine::Vector<engine::TableViewCell*>(_cellsUsed)) {
        if (_tableDelegate != nullptr) _tableDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    }
    _usedIndices.clear();
    _cellsUsed.clear();
    _usedCellsDirty = false;
    _updateCellPositions();
    _updateContentSize();
}

void TableViewPet::setVerticalFillOrder(int order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    // Cells already placed follow the old order, so they are all laid out again; with none in use
    // there is nothing to move.
    if (!_cellsUsed.empty()) reloadData();
}

// ---- refill -----------------------------------------------------------------------------

void TableViewPet::scrollViewDidScroll(ScrollViewPet*) {
    const ssize_t count = cellCount();
    if (count == 0) return;
    // The trimming below takes cells from the front and the back only, which is right only while
    // the list runs in index order. New cells are added at the end, whatever their index, and mark
    // the list dirty.
    if (_usedCellsDirty) {
        _usedCellsDirty = false;
        _cellsUsed.stableSort([](const engine::TableViewCell* a, const engine::TableViewCell* b) {
            return a->getIdx() < b->getIdx();
        });
    }
    if (_tableDelegate != nullptr) _tableDelegate->scrollViewDidScroll(this);

    engine::Node* container = getContainer();
    const engine::Size& view = getViewSize();
    // A scaled container shows more or less of itself: a view 200 high at scale 2 shows 100 of the
    // container's own units.
    const float shownHeight = view.height / container->getScaleY();
    const float shownWidth = view.width / container->getScaleX();
    engine::Vec2 p = getContentOffset() * -1.f;
    const ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);
    // The first probe is the edge nearest the head of the list, which top-down is the upper one.
    // Bottom-up with cells 50 high, a view of 120 and an offset of -110, the probes at 110 and 230
    // give cells 2 to 4.
    if (_fillOrder == kFillTopDown) p.y += shownHeight;
    ssize_t start = _indexFromOffset(p);
    // -1 means past the last cell, as when the list is dragged beyond its end; the last cell then
    // stands in.
    if (start == -1) start = count - 1;
    p.y += _fillOrder == kFillTopDown ? -shownHeight : shownHeight;
    p.x += shownWidth;
    ssize_t end = _indexFromOffset(p);
    if (end == -1) end = count - 1;

    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < start) _moveCellOutOfSight(_cellsUsed.front());
    while (!_cellsUsed.empty() && _cellsUsed.back()->getIdx() <= maxIdx && _cellsUsed.back()->getIdx() > end) {
        _moveCellOutOfSight(_cellsUsed.back());
    }
    // Most frames of a scroll show the rows already there: the used set is then the range itself.
    if (!_usedIndices.empty() && *_usedIndices.begin() == start && *_usedIndices.rbegin() == end &&
        static_cast<ssize_t>(_usedIndices.size()) == end - start + 1)
        return;
    for (ssize_t i = start; i <= end; ++i) {
        if (_usedIndices.count(i) == 0) updateCellAtIndex(i);
    }
}

void TableViewPet::scrollViewDidZoom(ScrollViewPet*) {}

// ---- touches ----------------------------------------------------------------------------

void TableViewPet::setTouchedCell(engine::TableViewCell* cell) {
    // Without this check the same cell would be retained and released for nothing. The reference
    // taken below keeps a touched cell alive even if the table recycles it before the touch ends.
    if (cell == _touchedCell) return;
    if (cell != nullptr) cell->retain();
    if (_touchedCell != nullptr) _touchedCell->release();
    _touchedCell = cell;
}

bool TableViewPet::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (touch == nullptr || !ScrollClip::isVisibleWithAncestors(this)) return false;
    const bool claimed = ScrollViewPet::onTouchBegan(touch, event);
    // Converted into the container's space, the touch point needs no correction for the scroll
    // offset and can go straight into the search.
    const ssize_t index = _indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
    setTouchedCell(index == -1 ? nullptr : cellAtIndex(index));
    if (_touchedCell != nullptr && _tableDelegate != nullptr) _tableDelegate->tableCellHighlight(this, _touchedCell);
    return claimed;
}

void TableViewPet::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    ScrollViewPet::onTouchMoved(touch, event);
    // Takes only the highlight away and keeps the cell, so a small movement can still end as a
    // tap; getMovedBeyond() decides that at the end.
    if (_touchedCell != nullptr && _tableDelegate != nullptr) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
}

void TableViewPet::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // A tap may close the window that holds the table.
    retain();
    if (isVisible() && touch != nullptr && _touchedCell != nullptr && !getMovedBeyond()) {
        engine::Rect box = getBoundingBox();
        // The bounding box is in the parent's space but the touch location is in world space, so
        // the origin is converted before the two are compared.
        if (getParent() != nullptr) box.origin = getParent()->convertToWorldSpace(box.origin);
        engine::TableViewCell* cell = _touchedCell;
        // setTouchedCell(nullptr) drops the table's reference, so the cell is held here through
        // the callbacks. Clearing the field first means a callback that reloads the table finds no
        // touch pending.
        cell->retain();
        setTouchedCell(nullptr);
        if (box.containsPoint(touch->getLocation()) && _tableDelegate != nullptr) {
            _tableDelegate->tableCellUnhighlight(this, cell);
            _tableDelegate->tableCellTouched(this, cell);
        }
        cell->release();
    }
    // Even a hidden table must end the drag, or every later press would be declined.
    ScrollViewPet::onTouchEnded(touch, event);
    // This may be the last reference if a callback removed the table, so no member may be used
    // after it.
    release();
}
