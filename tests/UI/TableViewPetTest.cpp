// Table view tests: layout and fill order, taps against the drag threshold, recycling, insertion, bad data sources; the cell-routing table and the pressed cell.
#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/PetTableView.h"
#include "UI/TableViewPet.h"
#include "engine/events/Touch.h"
#include "support/harness/Touches.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::TableViewCell;
using engine::Vec2;

/** Cells of 400 × 50 (or `sizes`), made fresh only when nothing can be dequeued; records every call. */
class Source : public TableViewPetDataSource, public TableViewPetDelegate {
public:
    // A test changes this first and then calls reloadData or insertCellAtIndex. The table learns
    // of a new count through such a call.
    ssize_t count = 0;
    std::vector<Size> sizes;    // per index when set
    bool oneSize = false;       // declares every cell as large as cell 0
    ssize_t nullAt = -2;        // this index gets no cell
    bool petCells = false;      // PetTableViewCell instead of a plain cell
    std::vector<std::string> events;
    // Holds every index the table asked for, including the one that is answered with null.
    std::vector<ssize_t> requested;
    int created = 0;
    std::deque<TableViewCell*> recycled;  // in order of leaving, until dequeued
    // Stays at 0 as long as the table hands cells back in the order they left it.
    int dequeuedOutOfOrder = 0;

    // Indices beyond the end of `sizes` fall back to 400 × 50, so a short list is allowed.
    Size tableCellSizeForIndex(TableViewPet* t, ssize_t i) override {
        return i < static_cast<ssize_t>(sizes.size()) ? sizes[static_cast<size_t>(i)] : cellSizeForTable(t);
    }
    Size cellSizeForTable(TableViewPet*) override { return Size(400, 50); }
    // Answering true is a promise that all sizes equal that of cell 0, so a test that sets it must
    // fill `sizes` with equal entries.
    bool cellsShareOneSize(TableViewPet*) override { return oneSize; }
    ssize_t numberOfCellsInTableView(TableViewPet*) override { return count; }
    TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t i) override {
        requested.push_back(i);
        if (i == nullAt) return nullptr;
        // Reuse comes before creation. Were the queue not asked first, `created` would grow with
        // every scroll step and the recycling test would fail.
        TableViewCell* cell = table->dequeueCell();
        if (cell != nullptr) {
            // The returned cell must be the one that left longest ago, the front of `recycled`.
            // The front is dropped even on a mismatch, so the two queues keep the same length.
            if (recycled.empty() || recycled.front() != cell) ++dequeuedOutOfOrder;
            if (!recycled.empty()) recycled.pop_front();
            return cell;
        }
        ++created;
        // The colour given here is the resting background that the pressed-cell tests expect back
        // after a touch.
        if (petCells) return PetTableViewCell::create(engine::Color3B(10, 20, 30), Size(400, 50), 0, 6, 6, 6, 6, 0);
        cell = TableViewCell::create();
        cell->setContentSize(Size(400, 50));
        return cell;
    }

    void tableCellTouched(TableViewPet*, TableViewCell* c) override { record("touched", c); }
    void tableCellHighlight(TableViewPet*, TableViewCell* c) override { record("highlight", c); }
    void tableCellUnhighlight(TableViewPet*, TableViewCell* c) override { record("unhighlight", c); }
    // The table calls this while the cell still has its old index, which is why the entry names
    // the index that went out of sight.
    void tableCellWillRecycle(TableViewPet*, TableViewCell* c) override {
        record("recycle", c);
        recycled.push_back(c);
    }

private:
    // Entries look like "touched:1", so one list shows both the kind of each call and the order
    // across kinds.
    void record(const char* what, const TableViewCell* c) { events.push_back(std::string(what) + ":" + std::to_string(c->getIdx())); }
};

// Holds one source and one set of touches per test. The tables live in the scene and point back to
// the source, which serves as both data source and delegate.
class TableViewPetTest : public UiTest {
protected:
    /** A 400 × 300 table at (100, 100) on the scene; top-down unless told otherwise. */
    TableViewPet* addTable(bool topDown = true) {
        TableViewPet* table = TableViewPet::create(&source, Size(400, 300));
        // Set before the fill order: that change reloads a filled table, and the source has to
        // hear of the recycled cells or its own queue would no longer match the table's.
        table->setTableDelegate(&source);
        if (topDown) table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        // With this position the view covers world x 100 to 500 and y 100 to 400, the numbers that
        // all touch points below rest on.
        table->setPosition(100, 100);
        scene()->addChild(table);
        // Forgets the calls made while the table was created and reloaded, so a test sees only
        // what it causes. `created` and `recycled` are kept, as those cells are still in play.
        source.events.clear();
        source.requested.clear();
        return table;
    }
    // Collects the indices from the cells themselves, to be compared with the table's own
    // bookkeeping in getUsedIndices.
    static std::set<ssize_t> indicesInUse(const TableViewPet* t) {
        std::set<ssize_t> s;
        for (const TableViewCell* c : t->getCellsUsed()) s.insert(c->getIdx());
        return s;
    }
    /** The world y of the top edge of the cell in use at that index. */
    static float worldTopOf(TableViewPet* t, ssize_t index) {
        const TableViewCell* c = t->cellAtIndex(index);
        // Returns -1 for an index without a cell, a height that no cell in view can have here.
        return c == nullptr ? -1.f : c->convertToWorldSpace(Vec2(0, c->getContentSize().height)).y;
    }

    Source source;
    engine::test::Touches touches;
};

TEST_F(TableViewPetTest, AnEmptySourceGivesNoContentAndIsNeverAskedForACell) {
    TableViewPet* table = addTable();
    EXPECT_EQ(table->getContentSize(), Size(0, 0));
    // The minimum offset is view height minus content height, here 300 - 0.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 300));  // reset to the minimum offset of empty content
    table->reloadData();
    // Scrolling makes the table look for cells to show, so this covers a second path on which an
    // index could be asked for by mistake.
    table->setContentOffset(Vec2(0, -40), false);
    EXPECT_TRUE(source.requested.empty());
    EXPECT_TRUE(table->getCellsUsed().empty());
}

TEST_F(TableViewPetTest, TopDownShowsIndexZeroAtTheTopAfterCreationAndEveryReload) {
    source.count = 20;
    TableViewPet* table = addTable();
    EXPECT_FLOAT_EQ(worldTopOf(table, 0), 400);  // the view's top edge
    // Indices 0 to 5 fill the 300 points of the view. Index 6 only touches its lower edge and
    // counts as in use too.
    EXPECT_EQ(indicesInUse(table), (std::set<ssize_t>{0, 1, 2, 3, 4, 5, 6}));
    // The view now shows content y 300 to 600 of 1000, far below index 0, so the reload that
    // follows has something to undo.
    table->setContentOffset(Vec2(0, -300), false);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    source.count = 25;
    table->reloadData();
    EXPECT_FLOAT_EQ(worldTopOf(table, 0), 400);
    // A new count changes the minimum offset: 300 - 1250 = -950. Keeping the former -700 would
    // leave the list scrolled down by five cells.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 300 - 25 * 50);

    // Bottom-up (the default) puts index 0 at the bottom of the content.
    TableViewPet* bottomUp = addTable(false);
    // The offset again starts at -950, so the view shows content y 950 to 1250, and cell 24
    // occupies the top 50 of it.
    ASSERT_NE(bottomUp->cellAtIndex(24), nullptr);  // the top of the content is in sight
    EXPECT_FLOAT_EQ(bottomUp->cellAtIndex(24)->getPositionY(), 24 * 50);
}

// Press on index 1 (world y 325), then moves relative to the press; the screen scale is 2 (threshold 40).
TEST_F(TableViewPetTest, ATapIsReportedOnlyWhileTheFingerStaysWithinTheThreshold) {
    struct Case {
        const char* name;
        std::vector<float> moves;  // finger y offsets from the press
        Vec2 releaseAt;            // relative to the press
        std::vector<std::string> events;
    };
    // Each move reports an unhighlight, and a release within the threshold adds one more before
    // the touch. A release outside the table leaves the highlight as the last event.
    const std::vector<Case> cases = {
        {"still", {}, Vec2(0, 0), {"highlight:1", "unhighlight:1", "touched:1"}},
        {"wobble below 20·s", {10, 30}, Vec2(0, 30),
         {"highlight:1", "unhighlight:1", "unhighlight:1", "unhighlight:1", "touched:1"}},
        {"drag past 20·s", {10, 50}, Vec2(0, 50), {"highlight:1", "unhighlight:1", "unhighlight:1"}},
        {"released outside the table", {}, Vec2(500, 0), {"highlight:1"}},
    };
    source.count = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableViewPet* table = addTable();
        // World y 325 is 75 below the top edge at 400, the middle of index 1.
        const Vec2 press(300, 325);
        const int id = touches.down(press);
        // The offsets count from the press and not from the move before, so {10, 50} ends 50 away.
        for (const float dy : c.moves) touches.move(id, press + Vec2(0, dy));
        touches.up(id, press + c.releaseAt);
        // No recycle entry is expected even for the drag: a scroll of up to 50 leaves index 0 at
        // least touching the top edge.
        EXPECT_EQ(source.events, c.events);
        table->removeFromParent();
    }
}

// The search takes a boundary as belonging to either neighbour, so an offset exactly on a cell
// edge also keeps the cell that only touches the view's edge (one more at each end).
TEST_F(TableViewPetTest, ScrollingAThousandCellsRecyclesOldestFirstAndKeepsFewAlive) {
    source.count = 1000;
    TableViewPet* table = addTable();
    // The offset that shows the start of the list, -49700. The loop climbs from there to 0, the
    // end of the list.
    const float top = 300 - 1000 * 50;
    size_t mostOffEdge = 0;
    size_t mostOnEdge = 0;
    // A step of 17 is no divisor of the cell height 50, so the offset meets a cell edge only once
    // every 850 points and nearly all steps fall between edges.
    for (float y = top; y <= 0; y += 17) {
        const std::set<ssize_t> before = indicesInUse(table);
        source.events.clear();
        table->setContentOffset(Vec2(0, y), false);
        const std::set<ssize_t> after = indicesInUse(table);
        // Picks the maximum this step belongs to. Exact comparison works because all values are
        // whole numbers that a float holds without rounding.
        size_t& most = std::fmod(y - top, 50.f) == 0.f ? mostOnEdge : mostOffEdge;
        most = std::max(most, static_cast<size_t>(table->getCellsUsed().size()));
        // A recycled cell must also leave the container, or hidden children would pile up while
        // scrolling.
        ASSERT_EQ(table->getContainer()->getChildrenCount(), table->getCellsUsed().size());
        ASSERT_EQ(table->getUsedIndices(), after);
        // Each index in use before the step and not after it must have been announced as recycled
        // in this very step.
        for (const ssize_t left : before) {
            if (after.count(left) != 0) continue;
            ASSERT_NE(std::find(source.events.begin(), source.events.end(), "recycle:" + std::to_string(left)),
                      source.events.end())
                << "cell " << left << " left without recycling";
        }
    }
    // Seven cells between edges: 300 points cover at most five whole cells and two partly shown
    // ones.
    EXPECT_EQ(mostOffEdge, 300u / 50 + 1);
    // On an edge six cells fill the view exactly, and one more touches it at each end, which makes
    // eight.
    EXPECT_EQ(mostOnEdge, 300u / 50 + 2);
    // The last offset is -9, so the view shows content from y 9 upwards and index 999, at 0 to 50,
    // is in sight.
    EXPECT_NE(table->cellAtIndex(999), nullptr);
    EXPECT_EQ(source.dequeuedOutOfOrder, 0);
    EXPECT_LE(source.created, 8);  // the cells in sight and at most one spare
}

TEST_F(TableViewPetTest, CellsDeclaredOneSizeLieWhereTheirSizesOneByOneWouldPutThem) {
    // Heights whose running sums are exact and ones that round at every step, each on few and on many cells.
    std::deque<Source> perCells;  // each outlives its table
    // 50 and 112.5 add up exactly in a float, whereas 0.1 and 33.3 pick up an error at each
    // addition.
    for (const float height : {50.f, 112.5f, 0.1f, 33.3f}) {
        for (const ssize_t count : {ssize_t{3}, ssize_t{5000}}) {
            Source& perCell = perCells.emplace_back();
            perCell.count = count;
            perCell.sizes.assign(static_cast<size_t>(count), Size(400, height));
            source.count = count;
            source.sizes = perCell.sizes;
            // The same sizes as in `perCell`, but declared as one, so the table may work out
            // positions without asking for each cell.
            source.oneSize = true;
            TableViewPet* declared = addTable();
            // Not made by addTable, because that helper ties every table to the shared `source`.
            TableViewPet* measured = TableViewPet::create(&perCell, Size(400, 300));
            measured->setTableDelegate(&perCell);
            measured->setVerticalFillOrder(TableViewPet::kFillTopDown);
            measured->setPosition(100, 100);
            scene()->addChild(measured);
            // Compared exactly. For 5000 cells of 0.1, one multiplication can differ from 5000
            // rounded additions, and the declared path has to give the result of the additions.
            ASSERT_EQ(declared->getContentSize(), measured->getContentSize()) << height << " x " << count;
            const float top = 300 - declared->getContentSize().height;
            // Covers both ends and two places between. The extra 0.05 moves one of them off a
            // position that might fall on a cell edge.
            for (const float y : {top, top / 3, top / 2 + 0.05f, 0.f}) {
                declared->setContentOffset(Vec2(0, y), false);
                measured->setContentOffset(Vec2(0, y), false);
                ASSERT_EQ(declared->getUsedIndices(), measured->getUsedIndices()) << height << " x " << count << " at " << y;
                for (const ssize_t i : declared->getUsedIndices()) {
                    // World positions are compared as well, since equal indices alone would not
                    // reveal cells that lie slightly off.
                    ASSERT_EQ(worldTopOf(declared, i), worldTopOf(measured, i)) << height << " x " << count << " cell " << i;
                }
            }
            // Removed before the next round changes the count and sizes of `source`, which this
            // table still reads.
            declared->removeFromParent();
            measured->removeFromParent();
        }
    }
}

TEST_F(TableViewPetTest, FillOrderChangesReloadOnlyWhenCellsAreInUse) {
    source.count = 20;
    TableViewPet* table = addTable();
    // The view shows content y 310 to 610 of 1000, clear of every cell edge, so exactly seven
    // cells are in use.
    table->setContentOffset(Vec2(0, -310), false);  // indices 7 to 13 in sight
    source.events.clear();
    source.requested.clear();
    // The order is the one already set, so the call must leave the table untouched.
    table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    EXPECT_TRUE(source.events.empty());
    EXPECT_TRUE(source.requested.empty());
    table->setVerticalFillOrder(TableViewPet::kFillBottomUp);
    // rfind with position 0 tests whether the entry begins with "recycle:". The reload has to give
    // back all seven cells.
    EXPECT_EQ(std::count_if(source.events.begin(), source.events.end(),
                            [](const std::string& e) { return e.rfind("recycle:", 0) == 0; }),
              7);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 300 - 20 * 50);  // reloaded: the start of the list

    source.count = 0;
    // Made bottom-up so that the call below is a real change of order.
    TableViewPet* empty = addTable(false);
    // An offset that a reload would not leave standing: it would reset it to 300, the minimum for
    // empty content.
    empty->setContentOffset(Vec2(0, 50), false);
    empty->setVerticalFillOrder(TableViewPet::kFillTopDown);
    EXPECT_EQ(empty->getVerticalFillOrder(), TableViewPet::kFillTopDown);
    EXPECT_EQ(empty->getContentOffset(), Vec2(0, 50));  // nothing in use: no reload
}

TEST_F(TableViewPetTest, InsertingKeepsTheUsedIndicesAndPlacesEveryCellAtItsIndex) {
    source.count = 20;
    TableViewPet* table = addTable();
    // The offset is -490, so the view shows content y 490 to 790, from inside index 10 up to
    // inside index 4.
    table->setContentOffset(Vec2(0, 300 - 1000 + 210), false);  // indices 4 to 10 in sight
    ASSERT_EQ(indicesInUse(table), (std::set<ssize_t>{4, 5, 6, 7, 8, 9, 10}));
    source.requested.clear();
    // The count is still 20, so valid indices are 0 to 19. 20 itself is refused like -1 and 25,
    // and the source is not even asked.
    for (const ssize_t ignored : {ssize_t(-1), ssize_t(20), ssize_t(25)}) table->insertCellAtIndex(ignored);
    EXPECT_TRUE(source.requested.empty());

    // The source has to report the larger count before the call, as the table checks the index and
    // lays out the list against it.
    source.count = 21;
    table->insertCellAtIndex(6);
    // One new cell is asked for. The cells that were at 6 to 10 are kept and move on to 7 to 11.
    EXPECT_EQ(source.requested, (std::vector<ssize_t>{6}));
    EXPECT_EQ(table->getUsedIndices(), indicesInUse(table));
    EXPECT_EQ(indicesInUse(table), (std::set<ssize_t>{4, 5, 6, 7, 8, 9, 10, 11}));
    const float height = table->getContainer()->getContentSize().height;
    EXPECT_FLOAT_EQ(height, 21 * 50);
    for (const TableViewCell* c : table->getCellsUsed()) {
        // Top-down, index 0 has the highest position. Index 4 lies at 1050 - 250 = 800, and every
        // kept cell must have moved to fit the greater height.
        EXPECT_FLOAT_EQ(c->getPositionY(), height - 50 * (c->getIdx() + 1)) << "cell " << c->getIdx();
    }
}

TEST_F(TableViewPetTest, NullCellsAndNonPositiveSizesLeaveTheirIndexEmptyOrFlat) {
    source.count = 6;
    // Heights of -80 and 0 both count as 0, which gives 50 + 50 + 0 + 50 + 0 + 50 = 200.
    source.sizes = {Size(400, 50), Size(400, 50), Size(400, -80), Size(400, 50), Size(400, 0), Size(400, 50)};
    // This index has a normal size but no cell, so its 50 points stay reserved and empty.
    source.nullAt = 3;
    TableViewPet* table = addTable();
    EXPECT_FLOAT_EQ(table->getContentSize().height, 200);
    EXPECT_EQ(table->cellAtIndex(3), nullptr);
    EXPECT_NE(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(table->getUsedIndices(), indicesInUse(table));
    // Makes the table go over its cells again while index 3 is still without one.
    table->setContentOffset(Vec2(0, 30), false);
    // Asks the source for index 3 again, which answers null once more. The -1 after it has to be
    // ignored.
    table->updateCellAtIndex(3);
    table->updateCellAtIndex(-1);
    EXPECT_EQ(table->cellAtIndex(3), nullptr);
    // The content, 200 high at offset 30, ends at world y 330, so this tap falls in the view above
    // every cell and must pass without one.
    touches.tap(Vec2(300, 390));
}

TEST_F(TableViewPetTest, TouchesOutOfOrderAndAHiddenReleaseLeaveTheTableUsable) {
    source.count = 20;
    TableViewPet* table = addTable();
    // A touch that the table has not seen begin, so its later phases have nothing to act on.
    engine::Touch stray;
    stray.setTouchInfo(7, Vec2(300, 300), Vec2(300, 300));
    table->onTouchMoved(&stray, nullptr);
    table->onTouchCancelled(&stray, nullptr);
    table->onTouchEnded(&stray, nullptr);
    EXPECT_TRUE(source.events.empty());

    // Hidden while a drag is armed: the release must still end it.
    int id = touches.down(Vec2(300, 325));
    touches.move(id, Vec2(300, 310));
    // The move of 15 is below the tap threshold of 40, yet it already marks the table as being
    // dragged.
    ASSERT_TRUE(table->isTouchMoved());
    table->setVisible(false);
    touches.up(id);
    table->setVisible(true);
    source.events.clear();
    id = touches.down(Vec2(300, 325));
    // One and not two: a touch kept from the hidden release would be counted here and make the new
    // one look like a second finger.
    EXPECT_EQ(table->getTrackedTouchCount(), 1);
    touches.up(id);
    EXPECT_EQ(source.events.back(), "touched:1");
}

// ---- PetTableView and PetTableViewCell --------------------------------------------------

/** Records the touch phases with the cell's index. */
class Phases : public PetTableViewDelegate {
public:
    // Filled by the cell phases alone. The table's own events go to the source, which lets a test
    // tell the two routes apart.
    std::vector<std::string> events;
    void touchBegin(PetTableView*, TableViewCell* c) override { record("begin", c); }
    void touchMoving(PetTableView*, TableViewCell* c) override { record("moving", c); }
    void touchEnd(PetTableView*, TableViewCell* c) override { record("end", c); }
    void touchCancel(PetTableView*, TableViewCell* c) override { record("cancel", c); }

private:
    void record(const char* what, const TableViewCell* c) { events.push_back(std::string(what) + ":" + std::to_string(c->getIdx())); }
};

// Adds the second delegate to the fixture, so each touch can be followed as the table reports it
// and as the cell reports it.
class PetTableViewTest : public TableViewPetTest {
protected:
    PetTableView* addPetTable() {
        PetTableView* table = PetTableView::create(&source, Size(400, 300), ScrollViewPet::kDirectionVertical);
        table->setTableDelegate(&source);
        table->setPetTableViewDelegate(&phases);
        table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        // In cell coordinates and as large as the cell, so a touch anywhere on it is passed on
        // unless a test narrows the rectangle.
        table->setTapRect(engine::Rect(0, 0, 400, 50));
        table->setPosition(100, 100);
        scene()->addChild(table);
        source.events.clear();
        return table;
    }
    Phases phases;
};

TEST_F(PetTableViewTest, OnlySidewaysTravelBeyondFivePointsReportsMoving) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // from the press
        int moving;
    };
    // The limit is strict: 5 is not enough. In the third row -8 is only 2.5 beyond the move before
    // it and still counts, because travel is measured from the press. The last row exceeds the
    // scroll threshold of 40 and still reports no moving.
    const std::vector<Case> cases = {
        {"exactly 5 sideways", {Vec2(5, 0)}, 0},
        {"5.5 sideways", {Vec2(5.5f, 0)}, 1},
        {"5.5 to the left, twice", {Vec2(-5.5f, 0), Vec2(-8, 0)}, 2},
        {"a vertical drag", {Vec2(0, 10), Vec2(0, 45)}, 0},
    };
    source.count = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases.events.clear();
        PetTableView* table = addPetTable();
        const Vec2 press(300, 325);
        const int id = touches.down(press);
        for (const Vec2& m : c.moves) touches.move(id, press + m);
        touches.up(id);
        EXPECT_EQ(std::count(phases.events.begin(), phases.events.end(), "moving:1"), c.moving);
        EXPECT_EQ(phases.events.front(), "begin:1");
        // The cell hears the end of the touch after a vertical drag too, though no tap results
        // from it.
        EXPECT_EQ(phases.events.back(), "end:1");
        table->removeFromParent();
    }
}

TEST_F(PetTableViewTest, TouchBeginIsReportedEvenWhenTheTableDeclines) {
    source.count = 20;
    PetTableView* table = addPetTable();
    // A disabled table refuses the touch, but the cell has been told of its beginning by then. No
    // end follows, so a delegate cannot count on one for each begin.
    table->setMEnabled(false);
    const int id = touches.down(Vec2(300, 325));
    EXPECT_EQ(table->getTrackedTouchCount(), 0);
    EXPECT_EQ(phases.events, (std::vector<std::string>{"begin:1"}));
    touches.up(id);
    EXPECT_EQ(phases.events.size(), 1u);  // declined, so nothing more reaches the table
}

TEST_F(PetTableViewTest, ATapRectOverTheCardLeavesTheMarginToTheTableAlone) {
    source.count = 20;
    PetTableView* table = addPetTable();
    // Leaves a margin of 20 at the sides and 5 above and below, inside the 400 × 50 cell.
    table->setTapRect(engine::Rect(20, 5, 360, 40));
    touches.tap(Vec2(110, 325));  // 10 into the cell: its margin
    EXPECT_TRUE(phases.events.empty());
    // The margin still belongs to the cell as far as the table is concerned, so the tap selects it
    // without any phase being reported.
    EXPECT_EQ(source.events.back(), "touched:1");
    EXPECT_EQ(table->getTapNode(), nullptr);
    // World x 300 is 200 into the cell and y 325 is at half its height, well inside the rectangle.
    touches.tap(Vec2(300, 325));
    EXPECT_EQ(phases.events, (std::vector<std::string>{"begin:1", "end:1"}));
    EXPECT_EQ(source.events.back(), "touched:1");
    // World y 275 is 125 below the top edge, which is the middle of index 2.
    const int id = touches.down(Vec2(300, 275));
    touches.cancel(id);
    EXPECT_EQ(phases.events.back(), "cancel:2");
}

TEST_F(PetTableViewTest, APressedCellDarkensWithoutStoppingTheTableFromScrolling) {
    source.count = 20;
    source.petCells = true;
    PetTableView* table = addPetTable();
    // The checked cast makes sure the table really holds the coloured cells before their colours
    // are read.
    auto* cell = dynamic_cast<PetTableViewCell*>(table->cellAtIndex(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getBgColor(), engine::Color3B(10, 20, 30));
    cell->setPressedColor(engine::Color3B(241, 206, 141));
    const float start = table->getContentOffset().y;
    const int id = touches.down(Vec2(300, 325));
    EXPECT_EQ(cell->getBgColor(), engine::Color3B(241, 206, 141));
    // The first move only arms the drag. The content then follows the second one alone, so it
    // shifts by 385 - 335 = 50 and not by the full 60.
    touches.move(id, Vec2(300, 335));
    touches.move(id, Vec2(300, 385));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, start + 50);
    touches.up(id);
    // The release restores the resting colour even though the touch became a scroll and not a tap.
    EXPECT_EQ(cell->getBgColor(), engine::Color3B(10, 20, 30));
}

TEST_F(PetTableViewTest, WithoutAPressedColourACellTurnsBlackAndACancelLeavesItSo) {
    source.count = 20;
    source.petCells = true;
    PetTableView* table = addPetTable();
    auto* cell = dynamic_cast<PetTableViewCell*>(table->cellAtIndex(1));
    ASSERT_NE(cell, nullptr);
    const int id = touches.down(Vec2(300, 325));
    // No pressed colour was set, so the press falls back to black.
    EXPECT_EQ(cell->getBgColor(), engine::Color3B(0, 0, 0));
    touches.cancel(id);
    // Unlike a release, a cancel does not restore the colour.
    EXPECT_EQ(cell->getBgColor(), engine::Color3B(0, 0, 0));
    touches.tap(Vec2(300, 325));
    // The second press starts on a cell that is already black, yet its release brings back the
    // original colour: the resting colour is kept apart from the one shown and is not overwritten
    // by a press.
    EXPECT_EQ(cell->getBgColor(), engine::Color3B(10, 20, 30));
}

}  // namespace
}  // namespace ui_test
