// Tests of the research card table on a running scene: columns and their cards, colours, the selection, scrolling and the countdowns.
#include "AcademyFixture.h"

#include "Features/Building/AcadmyViewObject.h"
#include "Model/TimeManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ColorButtonSmall.h"
#include "UI/TimeProgress.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace academy_test {
namespace {

using engine::test::Touches;

// Drives AcadmyViewObject through real frames on a running scene and checks what its cards,
// columns and scroll offset show afterwards. Most tests get their table from table(), which swaps
// out the one parent node, attaches a new table and steps one frame, so that cards can be read at
// once. Records made by record() stay in _owned and are released only after the parent has left
// the scene. The countdown tests take their timed records from running() instead, and move the
// fake clock as well as the frames.
class ResearchTableTest : public AcademyTest {
protected:
    // The order matters: the parent leaves the scene while the records behind its cards still
    // exist, then the test gives up its own references, and the base fixture cleans up last.
    void TearDown() override {
        if (_parent != nullptr) _parent->removeFromParent();
        for (engine::Ref* r : _owned) r->release();
        AcademyTest::TearDown();
    }
    /** A hand-made record of research `riid` in a type below `root`; owned by the test. */
    ZQResearchInfoLevel* record(int riid, int root = 8002, bool topLevel = false) {
        auto* info = new ZQResearchInfo();
        info->setRiid(riid);
        info->setName("TXT_RT_8001");
        info->setIcon("item_3100.png");
        auto* type = new ZQResearchType();
        // The root decides whether a card has a title: under 8001 it shows the name, under the
        // default 8002 the title stays empty.
        type->setPrertid(root);
        auto* r = new ZQResearchInfoLevel();
        r->setRiid(riid);
        r->setResearchInfo(info);
        r->setResearchType(type);
        r->setNew(0);
        r->setIsAcademyMaxLevel(topLevel);
        // All three objects are listed, not just the record, because TearDown gives up one
        // reference for each entry. Another object created here with new has to be added too.
        _owned.insert(_owned.end(), {info, type, r});
        return r;
    }
    // Ids count up from 9000, so a record's index is its riid minus 9000: 9010 is at index 10.
    std::vector<ZQResearchInfoLevel*> records(int n) {
        std::vector<ZQResearchInfoLevel*> out;
        for (int i = 0; i < n; ++i) out.push_back(record(9000 + i));
        return out;
    }
    /** The table in a parent node `width` wide on the running scene. */
    AcadmyViewObject* table(const std::vector<ZQResearchInfoLevel*>& list, float width = 1000.f, int riid = -1) {
        // A second call within one test takes the earlier table off the scene, so a pointer from
        // the earlier call should not be used after it.
        if (_parent != nullptr) _parent->removeFromParent();
        _parent = engine::Node::create();
        _parent->setContentSize(engine::Size(width, 700));
        scene()->addChild(_parent);
        AcadmyViewObject* t = AcadmyViewObject::createObject(list, _parent, nullptr, riid);
        // ASSERT_NE cannot be used in a function that returns a value. A null is therefore
        // reported here and still returned, and the calling tests assert on it again.
        EXPECT_NE(t, nullptr);
        if (t != nullptr) _parent->addChild(t);
        frames().step();
        return t;
    }
    // A null card, a card without a bar and a hidden bar all give false, so a false result alone
    // does not prove that the card exists.
    static bool barShown(const ColorButtonSmall* card) {
        const engine::Node* bar = card != nullptr ? card->getChildByName(ColorButtonSmall::kTimeBarName) : nullptr;
        return bar != nullptr && bar->isVisible();
    }

    engine::Node* _parent = nullptr;
    std::vector<engine::Ref*> _owned;
};

// Two cards share a column, so five records need (5 + 1) / 2 = 3 columns. Index 4 is the upper
// card of the third, and the lower place has no record.
TEST_F(ResearchTableTest, FiveRecordsGiveThreeColumnsAndTheLastLowerCardIsHidden) {
    AcadmyViewObject* t = table(records(5));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->getTable(), nullptr);
    EXPECT_EQ(t->numberOfCellsInTableView(t->getTable()), 3);
    EXPECT_EQ(t->tableCellSizeForIndex(t->getTable(), 2), engine::Size(s(164 + 12), s(144)));
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        ColorButtonSmall* card = t->cardAt(k);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getTag(), k);
        EXPECT_TRUE(card->isVisible());
    }
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const engine::TableViewCell* cell = t->getTable()->cellAtIndex(column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getPosition(), engine::Vec2(column * s(164 + 12), 0)) << "columns stand side by side";
    }
    // The last column keeps its gap as well: before scaling the content is 3 * (164 + 12) = 528
    // wide.
    EXPECT_FLOAT_EQ(t->getTable()->getContainer()->getContentSize().width, 3 * s(164 + 12));
    // No record stands behind the spare card, so it is reached by node names instead of by index.
    // It has to be disabled as well as hidden.
    engine::Node* third = t->getTable()->cellAtIndex(2)->getChildByName(AcadmyViewObject::kColumnName);
    ASSERT_NE(third, nullptr);
    auto* lower = dynamic_cast<ColorButtonSmall*>(third->getChildByName(AcadmyViewObject::kDownName));
    ASSERT_NE(lower, nullptr);
    EXPECT_FALSE(lower->isVisible());
    EXPECT_FALSE(lower->isEnabled());
}

// Each record tests one rule. Index 0 shows that the selection colour outranks the top-level
// colour, index 2 shows that same top-level state unselected and with a glow, and index 3 differs
// only by its new flag.
TEST_F(ResearchTableTest, CardsShowNameColourAndGlowOfTheirResearch) {
    std::vector<ZQResearchInfoLevel*> list = {record(9000, 8002, true), record(9001, 8001), record(8199, 8002, true),
                                              record(9003, 8002)};
    list[3]->setNew(1);
    AcadmyViewObject* t = table(list);
    ASSERT_NE(t, nullptr);
    const struct {
        int index;
        const char* title;
        engine::Color3B colour;
        bool glow;
        bool redPoint;
    } cases[] = {
        {0, "", AcadmyViewObject::kSelected, false, false},  // at its top level, but selected
        {1, "Tools", AcadmyViewObject::kNormal, false, false},  // root category 8001 shows its name
        {2, "", AcadmyViewObject::kTopLevel, true, false},      // the gem-tree research
        {3, "", AcadmyViewObject::kNormal, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ColorButtonSmall* card = t->cardAt(c.index);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getColor(), c.colour);
        // A card without a glow sprite counts the same as one whose sprite is hidden. The red
        // point below is stricter: it must not exist at all when it is not due.
        EXPECT_EQ(card->getGlowSprite() != nullptr && card->getGlowSprite()->isVisible(), c.glow);
        EXPECT_EQ(card->getChildByName(ColorButtonSmall::kRedPointName) != nullptr, c.redPoint);
        const auto* title = dynamic_cast<const engine::Label*>(card->getChildByName(BaseColorBG::kTitleName));
        // A missing title label is accepted as an empty title.
        EXPECT_EQ(title != nullptr ? title->getString() : "", c.title);
    }
}

TEST_F(ResearchTableTest, ChoosingACardMovesTheSelectionAndCallsBack) {
    std::vector<ZQResearchInfoLevel*> list = records(4);
    // Card 0 starts out selected. With its record at the top level, the colour it must get back is
    // kTopLevel, which tells a restored colour apart from a plain reset to kNormal.
    list[0]->setIsAcademyMaxLevel(true);
    AcadmyViewObject* t = table(list);
    ASSERT_NE(t, nullptr);
    std::vector<std::pair<engine::Ref*, TouchType>> calls;
    t->callback = [&calls](engine::Ref* sender, TouchType type) { calls.emplace_back(sender, type); };
    ColorButtonSmall* chosen = t->cardAt(3);
    ASSERT_NE(chosen, nullptr);
    tap(chosen);
    // One tap must give exactly one call, so press and release may not both be reported.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, chosen);
    EXPECT_EQ(calls[0].second, TouchReleased);
    EXPECT_EQ(t->getSelectIndex(), 3);
    EXPECT_EQ(chosen->getColor(), AcadmyViewObject::kSelected);
    EXPECT_EQ(t->cardAt(0)->getColor(), AcadmyViewObject::kTopLevel) << "the previous card gets its own colour back";
}

// Twelve records make six columns. Index 10 lies in column 10 / 2 = 5, the sixth, whose right edge
// is at 6 * 176 = 1056 before scaling. Four columns show 704, so the offset is 704 - 1056 = -352,
// or two columns to the left.
TEST_F(ResearchTableTest, SelectingByIdScrollsItsColumnToTheRightEdge) {
    // Four columns of 352 fit in 1408.
    const float width = 4 * s(176) + s(12);
    const struct {
        const char* name;
        int riid;
        int index;
        float offset;
    } cases[] = {
        {"sixth column", 9010, 10, 4 * s(176) - 6 * s(176)},
        {"first column", 9001, 1, 0.f},
        {"unknown", 1234, -1, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh table, so neither the offset nor the selection carries over from
        // the case before.
        AcadmyViewObject* t = table(records(12), width);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->setfirstSelectId(c.riid), c.index);
        EXPECT_FLOAT_EQ(t->getTable()->getContentOffset().x, c.offset);
        // An unknown id returns -1 but leaves the selection on the first card.
        EXPECT_EQ(t->getSelectIndex(), c.index < 0 ? 0 : c.index);
    }
    AcadmyViewObject* t = table(records(12), width);
    ASSERT_NE(t, nullptr);
    t->setfirstSelectId(9010);
    t->reloadData();
    EXPECT_FLOAT_EQ(t->getTable()->getContentOffset().x, -2 * s(176)) << "a reload keeps the offset";
}

TEST_F(ResearchTableTest, CountdownsMoveEverySecondAndAnEndedResearchLosesItsBar) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    ZQResearchInfoLevel* ending = running(8107);
    // The finish time has already passed, yet the record still counts as running: the bar stays
    // until the state changes, not until the time runs out.
    ending->setFinishtime(now - 1);
    ZQResearchInfoLevel* going = running(8201);
    going->setFinishtime(now + 30);
    AcadmyViewObject* t = table({ending, going, record(9000)});
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(barShown(t->cardAt(0)));
    ASSERT_TRUE(barShown(t->cardAt(1)));
    EXPECT_FALSE(barShown(t->cardAt(2)));
    ending->setState(0);  // the model's own tick finished it
    const auto* bar = dynamic_cast<TimeProgress*>(t->cardAt(1)->getChildByName(ColorButtonSmall::kTimeBarName));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getTimeLabel(), nullptr);
    const std::string before = bar->getTimeLabel()->getString();
    frames().clock().advance(1.0);
    // The clock and the frames are moved separately. The extra 0.05 seconds carry the frames past
    // the one-second mark, so that the tick falls inside the run.
    frames().runFor(1.05);
    EXPECT_FALSE(barShown(t->cardAt(0))) << "reloaded without its bar";
    EXPECT_TRUE(barShown(t->cardAt(1)));
    EXPECT_NE(bar->getTimeLabel()->getString(), before) << "the running one counts down";
    frames().clock().advance(2.0);
    frames().runFor(2.0);
    // Later ticks must not bring the bar back.
    EXPECT_FALSE(barShown(t->cardAt(0)));
}

/** Counts the cells the table recycles; a table of one column recycles one cell per reload. */
struct Recycles : TableViewPetDelegate {
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellWillRecycle(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override { ++count; }
    int count = 0;
};

TEST_F(ResearchTableTest, AnEndedResearchReloadsTheTableOnceAndRebuildsTheListsPanelOnce) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    ZQResearchInfoLevel* ending = running(8107);
    ending->setNew(0);
    ending->setFinishtime(now - 1);
    running(8101)->setNew(0);
    AcadmyPropsUI* w = openList(8001);
    ASSERT_NE(w, nullptr);
    AcadmyViewObject* t = w->getCardTable();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->numberOfCellsInTableView(t->getTable()), 1);
    // The list holds two cards, at indexes 0 and 1. If the ending research is not the selected
    // one, it is the other: with index 0 selected, it is at 1 - 0 = 1.
    const int at = ending == w->getSelection() ? w->getSelectIndex() : 1 - w->getSelectIndex();
    ASSERT_TRUE(barShown(t->cardAt(at)));
    Recycles reloads;
    // Put in after the table is built, so the building itself is not counted.
    t->getTable()->setTableDelegate(&reloads);
    research().updateReserchManager(now);  // the model's own second finishes what is due
    ASSERT_EQ(ending->getState(), 0);

    // The panel's picture block is made anew by every rebuild: a mark on it tells them apart.
    constexpr int kSeen = 4242;
    w->getPanel()->getChildByName(AcadmyPropsUI::kLeftName)->setTag(kSeen);
    int rebuilds = 0;
    // Three and a half seconds of frames span several one-second ticks. A table that reloaded
    // again on each tick after the end would push the count above one.
    const int frameCount = static_cast<int>(3.5 / frames().dt());
    for (int frame = 0; frame < frameCount; ++frame) {
        frames().step();
        engine::Node* left = w->getPanel()->getChildByName(AcadmyPropsUI::kLeftName);
        ASSERT_NE(left, nullptr);
        if (left->getTag() != kSeen) ++rebuilds;
        // The mark is set again after every frame, so each new block is counted once. Two rebuilds
        // within the same frame would count as one.
        left->setTag(kSeen);
    }
    EXPECT_EQ(reloads.count, 1) << "one reload in three seconds";
    EXPECT_EQ(rebuilds, 1) << "one new detail panel";
    EXPECT_FALSE(barShown(t->cardAt(at)));
    // The counter is a local about to go out of scope, so the table becomes its own delegate again
    // first.
    t->getTable()->setTableDelegate(t);
}

TEST_F(ResearchTableTest, TableCannotBeDraggedWhileTheTutorialHandShows) {
    engine::Node* target = engine::Node::create();
    target->setContentSize(engine::Size(40, 40));
    scene()->addChild(target);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene(), engine::Vec2(100, 100), 0, false,
                                                       engine::Size(40, 40), engine::Vec2(100, 100));
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    AcadmyViewObject* held = table(records(8));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->getTable()->getIsMove());
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // A second table is built after the hand is gone. The test says nothing about whether the
    // first one becomes movable again.
    AcadmyViewObject* free = table(records(8));
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->getTable()->getIsMove());
}

}  // namespace
}  // namespace academy_test
