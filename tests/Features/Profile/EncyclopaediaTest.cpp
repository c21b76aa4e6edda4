// Encyclopaedia tests: the item lists by category, the detail panel and its actions, the window's tabs and filters,
// and the species grid.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EncyclopaediaFixture.h"
#include "Features/Profile/ItemTuJian.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Profile/PetTuJian.h"
#include "Features/Profile/TuJianWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/ItemButton.h"
#include "UI/MyPetsButton.h"
#include "UI/PulldownMenu.h"
#include "engine/base/Boxed.h"
#include "engine/ui/TableViewCell.h"

namespace encyclopaedia_test {
namespace {

// Selection is read from a button's colour alone, so both values must match exactly what the
// window sets. selected() fails the test on a button that has neither colour.
const engine::Color3B kSelected(126, 210, 34);
const engine::Color3B kNormal(90, 170, 197);

// The list's order is kept, so comparing the result checks the order of the items as well as which
// ones are there.
std::vector<int> iiids(const std::vector<ZQItemInfo*>& list) {
    std::vector<int> out;
    for (const ZQItemInfo* i : list) out.push_back(i->getIiid());
    return out;
}
// Keeps the order of the species, which the sort checks in ClassElementAndOrder depend on.
std::vector<int> petnos(const SpeciesList& list) {
    std::vector<int> out;
    for (const ZQPetBreedInfo* s : list) out.push_back(s->getPetInfo()->getPetno());
    return out;
}
std::vector<int> tags(const std::vector<ButtonNormal*>& buttons) {
    std::vector<int> out;
    for (const ButtonNormal* b : buttons) out.push_back(b->getTag());
    return out;
}
// A missing tag is recorded as a non-fatal failure and null is returned, so the caller carries on
// with a null button. Of buttons sharing a tag, the first one wins.
ButtonNormal* byTag(const std::vector<ButtonNormal*>& buttons, int tag) {
    for (ButtonNormal* b : buttons) {
        if (b->getTag() == tag) return b;
    }
    ADD_FAILURE() << "no button " << tag;
    return nullptr;
}
/** The tags of the selected buttons. */
std::vector<int> selected(const std::vector<ButtonNormal*>& buttons) {
    std::vector<int> out;
    for (const ButtonNormal* b : buttons) {
        if (b->getColor() == kSelected) out.push_back(b->getTag());
        else EXPECT_EQ(b->getColor(), kNormal) << b->getTag();
    }
    return out;
}
// Goes from the cell to its row node and on to the card, whose tag is its column counted from 0.
// Null comes back when the row has no cell at present, the cell has no row node, or a short row
// has no card in that column.
engine::Node* cardIn(TableViewPet* table, int row, int column) {
    engine::TableViewCell* cell = table->cellAtIndex(row);
    engine::Node* rowNode = cell != nullptr ? cell->getChildByTag(PetItemObject::kRowTag) : nullptr;
    return rowNode != nullptr ? rowNode->getChildByTag(column) : nullptr;
}
// Looks at direct children only and returns its own list, so a caller may remove the panels from
// the parent while looping over the result.
std::vector<ItemInfo*> panelsIn(const engine::Node* parent) {
    std::vector<ItemInfo*> out;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* info = dynamic_cast<ItemInfo*>(child)) out.push_back(info);
    }
    return out;
}

using ui_test::Posted;

// Every test here starts with the window open in the scene on its items tab and with no category
// tapped yet.
class ItemsTabTest : public EncyclopaediaTest {
protected:
    void SetUp() override {
        EncyclopaediaTest::SetUp();
        window = TuJianWindow::create(TuJianWindow::kItemsTab);
        ASSERT_NE(window, nullptr);
        window->addAtSceneCenter(false, false);
        frames().step();
        tab = window->getItemsTab();
        ASSERT_NE(tab, nullptr);
        grid = tab->getItemPanel();
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        // The windows are closed and a frame is stepped while the base fixture still stands; only
        // then is that fixture taken down.
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        EncyclopaediaTest::TearDown();
    }
    /** The all-categories items of 3041, from 3007 on. */
    static std::vector<int> otherItems() {
        // Two single items come first, then consecutive ids from 3200.
        // TabsAreMadeOnceAndKeepTheirFilters expects 30 items in category 3040, which makes 28 of
        // them fillers.
        std::vector<int> out = {3007, 3103};
        for (int i = 0; i < kFillerItems; ++i) out.push_back(3200 + i);
        return out;
    }

    /** A tap between the list's top and the item panel's, right of the sub-category buttons, where nothing lies. */
    void tapEmpty() {
        // The point is half way across the grid and 40 below its top edge. The window count
        // checked afterwards shows that the tap neither closed the window nor opened another one.
        tapAt(grid->convertToWorldSpace(engine::Vec2(grid->getContentSize().width / 2, grid->getContentSize().height - 40)));
        ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1);
    }

    // Borrowed pointers, set in SetUp and good only while the window is open.
    TuJianWindow* window = nullptr;
    ItemTuJian* tab = nullptr;
    PetItemObject* grid = nullptr;
};

TEST_F(ItemsTabTest, CategoriesAndSubCategoriesFilterTheCatalogue) {
    EXPECT_EQ(window->getPetsTab(), nullptr);
    EXPECT_EQ(tags(tab->getCategoryButtons()), (std::vector<int>{-1, 3006, 3040})) << "3001 gives way to all, 3005 none";
    // The two items of 3006 lead, followed by the 30 of 3040, which gives 32 in all.
    std::vector<int> all = {3101, 3102};
    for (int id : otherItems()) all.push_back(id);
    EXPECT_EQ(iiids(grid->getItemsShown()), all) << "no item of 3001 or 3005";
    // Six cards fit in a row, so 32 items fill five rows and leave two cards for a sixth.
    EXPECT_EQ(grid->getRowCount(), 6);

    ASSERT_EQ(grid->getSubButtons().size(), 1u);
    // The list is moved 30 away from its start first; otherwise a tap that wrongly put it back to
    // the start would leave the same offset and go unnoticed.
    grid->getTable()->setContentOffset(grid->getTable()->getContentOffset() + engine::Vec2(0, 30));
    const engine::Vec2 offset = grid->getTable()->getContentOffset();
    tapAbove(grid->getSubButtons().front());
    EXPECT_EQ(iiids(grid->getItemsShown()), all);
    EXPECT_EQ(grid->getTable()->getContentOffset(), offset) << "the all button of the all list changes nothing";

    tap(byTag(tab->getCategoryButtons(), 3006));
    EXPECT_EQ(selected(tab->getCategoryButtons()), (std::vector<int>{3006}));
    EXPECT_EQ(tab->getCurrentCategory(), 3006);
    EXPECT_EQ(tags(grid->getSubButtons()), (std::vector<int>{-1, 3010, 3011}));
    EXPECT_EQ(selected(grid->getSubButtons()), (std::vector<int>{-1}));

    struct Case {
        int tag;
        std::vector<int> shown;
        int rows;
    };
    // The empty sub-category comes first, so 3010 has to fill the list again from nothing. Both
    // items of 3006 belong to 3010, so the last step to -1 changes the selected button but not the
    // list.
    for (const Case& c : std::vector<Case>{{3011, {}, 0}, {3010, {3101, 3102}, 1}, {-1, {3101, 3102}, 1}}) {
        tapAbove(byTag(grid->getSubButtons(), c.tag));
        EXPECT_EQ(iiids(grid->getItemsShown()), c.shown) << c.tag;
        // Counts the cells really in use rather than asking for the row count, so cells left over
        // from the former list would be caught.
        EXPECT_EQ(grid->getTable()->getCellsUsed().size(), static_cast<size_t>(c.rows)) << c.tag;
        EXPECT_EQ(selected(grid->getSubButtons()), (std::vector<int>{c.tag}));
    }

    tap(byTag(tab->getCategoryButtons(), 3040));
    EXPECT_EQ(iiids(grid->getItemsShown()), otherItems());
    // The sub-category buttons must now be those of 3040, with none of 3006's left.
    EXPECT_EQ(tags(grid->getSubButtons()), (std::vector<int>{-1, 3041}));
}

TEST_F(ItemsTabTest, DetailPanelOpensBesideTheCardByQuadrant) {
    TableViewPet* table = grid->getTable();
    const engine::Size half = grid->getContentSize() / 2;
    // Which rows and columns lie in which half depends on the window's size: find one card of each quadrant.
    struct Quadrant {
        bool right, upper;
    };
    // The quadrants share one window: each round closes the panel left open by the round before,
    // then looks for a card in its own quadrant.
    for (const Quadrant q : std::vector<Quadrant>{{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(std::string(q.upper ? "upper " : "lower ") + (q.right ? "right" : "left"));
        tapEmpty();
        EXPECT_TRUE(panelsIn(grid).empty()) << "a tap elsewhere closes the panel";
        engine::Node* card = nullptr;
        // Both loops stop at the first card that fits. Places without a card are skipped, since a
        // row may have no cell or be short.
        for (int row = 0; row < 4 && card == nullptr; ++row) {
            for (int column = 0; column < PetItemObject::kPerRow && card == nullptr; ++column) {
                engine::Node* c = cardIn(table, row, column);
                if (c == nullptr) continue;
                // A card belongs to the quadrant of its lower left corner, measured in the grid's
                // space. A corner exactly on a middle line counts as left or lower, because the
                // comparison is strict.
                const engine::Vec2 corner = grid->convertToNodeSpace(c->convertToWorldSpace(engine::Vec2::ZERO));
                if ((corner.x > half.width) == q.right && (corner.y > half.height) == q.upper) card = c;
            }
        }
        ASSERT_NE(card, nullptr);
        tap(card);
        const std::vector<ItemInfo*> open = panelsIn(grid);
        ASSERT_EQ(open.size(), 1u);
        ItemInfo* info = open.front();
        EXPECT_EQ(info->getItem(), dynamic_cast<ItemButton*>(card)->getItemInfo());
        // The anchor makes the panel grow towards the middle of the grid: (1, 1) in the upper
        // right extends it left and down, (0, 0) in the lower left extends it right and up.
        EXPECT_EQ(info->getAnchorPoint(), engine::Vec2(q.right ? 1.f : 0.f, q.upper ? 1.f : 0.f));
        const engine::Size size = info->getContentSize();
        const engine::Size cardSize = card->getContentSize();
        // The panel's corner at its anchor meets the card's corner on the opening side.
        const engine::Vec2 panelCorner =
            info->convertToWorldSpace(engine::Vec2(q.right ? size.width : 0, q.upper ? size.height : 0));
        // Horizontally the card's opposite side is taken, vertically the same one. For a lower
        // left card, the panel's corner (0, 0) meets the card's (width, 0), so the two stand side
        // by side with their lower edges level.
        const engine::Vec2 cardCorner =
            card->convertToWorldSpace(engine::Vec2(q.right ? 0 : cardSize.width, q.upper ? cardSize.height : 0));
        EXPECT_NEAR(panelCorner.x, cardCorner.x, 0.01f);
        EXPECT_NEAR(panelCorner.y, cardCorner.y, 0.01f);
    }

    // The panel of the loop's last quadrant, upper left, is still open and is used here.
    ItemInfo* info = panelsIn(grid).front();
    tap(info);
    ASSERT_EQ(panelsIn(grid).size(), 1u) << "a tap inside keeps the panel";
    // Comparing the pointers shows that the panel was kept, not closed and replaced by a new one
    // for the same item.
    EXPECT_EQ(panelsIn(grid).front(), info);

    // A card beside the open panel: the same tap closes it and opens the card's own.
    tapEmpty();
    tap(cardIn(table, 1, 5));
    ASSERT_EQ(panelsIn(grid).size(), 1u);
    auto* upper = dynamic_cast<ItemButton*>(cardIn(table, 0, 5));
    ASSERT_NE(upper, nullptr);
    // A card in the right half has its panel on its left, so the card above it in the same column
    // stays uncovered and can take the tap.
    tap(upper);
    const std::vector<ItemInfo*> open = panelsIn(grid);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front()->getItem(), upper->getItemInfo());
}

TEST_F(ItemsTabTest, DetailPanelHeightIsClampedForCutRows) {
    TableViewPet* table = grid->getTable();
    const float view = table->getViewSize().height;
    // The list of all categories has six rows of equal height, as the filter test confirms.
    const float rowHeight = table->getContentSize().height / 6;
    struct Case {
        const char* name;
        float shift;  // moves the rows up by this much from the start
        bool top;
        float y;
    };
    for (const Case& c : std::vector<Case>{{"top row cut by the upper edge", rowHeight / 2, true, 490},
                                           {"bottom row cut by the lower edge", -rowHeight / 2, false, 0}}) {
        SCOPED_TRACE(c.name);
        // View height minus content height is the offset at which the first row touches the top.
        // With a view of 500 and rows of 100 that is 500 - 600 = -100; shifting by half a row up
        // gives -50, and by half a row down -150.
        table->setContentOffset(engine::Vec2(0, view - table->getContentSize().height + c.shift));
        frames().step();
        // The lowest or highest card still partly in sight, tapped on its visible part.
        engine::Node* card = nullptr;
        // The start value lies beyond any real position, so the first card in sight replaces it.
        float bestY = c.top ? -1e9f : 1e9f;
        for (engine::TableViewCell* cell : table->getCellsUsed()) {
            // The first card stands for its whole row, since even a short row has a column 0.
            engine::Node* candidate = cell->getChildByTag(PetItemObject::kRowTag)->getChildByTag(0);
            const float y = table->convertToNodeSpace(candidate->convertToWorldSpace(engine::Vec2::ZERO)).y;
            // A card is in sight when some part of it lies strictly between the table's lower edge
            // at 0 and its upper edge at the view height. One that merely touches an edge is left
            // out.
            const bool inSight = y < view && y + candidate->getContentSize().height > 0;
            if (inSight && (c.top ? y > bestY : y < bestY)) bestY = y, card = candidate;
        }
        ASSERT_TRUE(c.top ? bestY + card->getContentSize().height > view : bestY < 0) << "the card is cut";
        ASSERT_NE(card, nullptr);
        // The card's extent is cut to the view, and the middle of what remains is tapped. A card
        // 100 high at y -30 shows from 0 to 70, so the tap lands at 35. The centre of a card cut
        // by more than half would lie outside the view.
        const float bottom = std::max(bestY, 0.f);
        const float topEdge = std::min(bestY + card->getContentSize().height, view);
        // The horizontal position is still the card's centre. The point is put together in the
        // table's space and only then turned into world coordinates for the tap.
        const engine::Vec2 inside = table->convertToWorldSpace(
            engine::Vec2(table->convertToNodeSpace(engine::test::Touches::centreOf(card)).x, (bottom + topEdge) / 2));
        tapAt(inside);
        const std::vector<ItemInfo*> open = panelsIn(grid);
        ASSERT_EQ(open.size(), 1u);
        // The panel is a child of the grid, so this is its anchor's height in the grid's space.
        // The values are the fixed limits at which the panel stops, not the edge of the cut card.
        EXPECT_FLOAT_EQ(open.front()->getPositionY(), c.y);
    }
}

TEST_F(ItemsTabTest, ActionButtonsSearchTheMapOrLeadToTheResearch) {
    // Collects the ids posted under this name. It is made before the first tap so that the refused
    // search can be shown to have posted nothing.
    Posted posted("ITEM_MAP_SHOW");
    // Builds the panel straight from the item and adds it to the grid, so the item need not be
    // scrolled into view. Older panels go first, which leaves exactly one for
    // panelsIn(grid).front(). A lambda that returns a value cannot use ASSERT_NE, hence the
    // EXPECT.
    auto panelOf = [&](int iiid) {
        for (ItemInfo* old : panelsIn(grid)) old->removeFromParent();
        ItemInfo* info = ItemInfo::createInfo(myAccount->getItemManager()->getItemInfoForIiid(iiid));
        EXPECT_NE(info, nullptr);
        grid->addChild(info, PetItemObject::kInfoZ);
        frames().step();
        return info;
    };
    struct Case {
        int iiid;
        const char* caption;  // null: no button
    };
    // The caption does not tell whether research exists: 3103 also shows "Research", and only the
    // tap further down brings the "No research" notice.
    for (const Case& c : std::vector<Case>{{3101, "Search"}, {3102, nullptr}, {3007, "Research"}, {3103, "Research"}}) {
        ItemInfo* info = panelOf(c.iiid);
        if (c.caption == nullptr) {
            EXPECT_EQ(info->getActionButton(), nullptr) << c.iiid;
        } else {
            ASSERT_NE(info->getActionButton(), nullptr) << c.iiid;
            EXPECT_EQ(info->getActionButton()->getText(), c.caption) << c.iiid;
        }
        info->removeFromParent();
    }

    kingdom(-1);
    tap(panelOf(3101)->getActionButton());
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), 1u);
    EXPECT_EQ(ui_test::lastToastText(), "Kingdom locked");
    EXPECT_EQ(lastToastColour(), engine::Color3B(242, 146, 40));
    EXPECT_TRUE(posted.ids.empty());
    kingdom(0);
    // The refused tap left the panel open, so the same button is tapped again once kingdom(0) is
    // set, and this time it posts the item's id.
    tap(panelsIn(grid).front()->getActionButton());
    EXPECT_EQ(posted.ids, (std::vector<int>{3101}));

    // Clears the "Kingdom locked" notice; without this the count of one below would include it.
    ClewFont::getInstance()->reset();
    tap(panelOf(3103)->getActionButton());
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), 1u);
    EXPECT_EQ(ui_test::lastToastText(), "No research");
    EXPECT_EQ(lastToastColour(), engine::Color3B(242, 146, 40));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1) << "the window stays";

    // This tap comes last because it closes the window. Nothing after it touches window, tab or
    // grid.
    tap(panelOf(3007)->getActionButton());
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(myAccount->getPScriptManager()->getResearchId(), 8106);
    EXPECT_EQ(myAccount->getPScriptManager()->getScriptVector(), (std::vector<int>{10004, 10003}));
}

// --- the detail panel's lines ---------------------------------------------------------------

class DetailPanelTest : public EncyclopaediaTest {};

TEST_F(DetailPanelTest, UseLineAndEffectPlacements) {
    struct Effect {
        int mode, id, amount;
    };
    struct Case {
        const char* name;
        // Needs exactly three entries, since the body reads indexes 0 to 2 without a check; an
        // unused slot is written {0, 0, 0}.
        std::vector<Effect> effects;
        std::vector<engine::Vec2> at;  // from the use line's position; empty: no use line
    };
    // Slots with mode 0 or 42, or with id 4242, get no label, and the use line hides when no slot
    // gets one. The third slot's place depends on the labels before it: 20 below the use line
    // after one, 68 below it after two.
    const std::vector<Case> cases = {
        {"none shown", {{0, 0, 0}, {42, 1002, 1}, {3000, 4242, 1}}, {}},
        {"one", {{1000, 1002, 5}, {0, 0, 0}, {0, 0, 0}}, {{0, -40}}},
        {"two on a line", {{3000, 3101, 2}, {1000, 1002, 3}, {0, 0, 0}}, {{0, -40}, {12, -40}}},
        {"third after one", {{0, 0, 0}, {1000, 1002, 3}, {1000, 1002, 4}}, {{0, -40}, {0, -20}}},
        {"three on two lines", {{1000, 1002, 1}, {1000, 1002, 2}, {3000, 3101, 3}}, {{0, -40}, {12, -40}, {0, -68}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test owns this item through new and gives it up with release() at the end of each
        // round.
        auto* item = new ZQItemInfo();
        item->setIiid(9000);
        item->setName("N");
        item->setIntro("I");
        item->setValue1mode(c.effects[0].mode), item->setValue1id(c.effects[0].id), item->setValue1(c.effects[0].amount);
        item->setValue2mode(c.effects[1].mode), item->setValue2id(c.effects[1].id), item->setValue2(c.effects[1].amount);
        item->setValue3mode(c.effects[2].mode), item->setValue3id(c.effects[2].id), item->setValue3(c.effects[2].amount);
        ItemInfo* info = ItemInfo::createInfo(item);
        ASSERT_NE(info, nullptr);
        // The panel is never added to a parent, so the test holds its own reference while it reads
        // the labels.
        info->retain();
        // The label must exist even when there is no effect to show; in that case it is only
        // invisible.
        ASSERT_NE(info->getUseLabel(), nullptr);
        EXPECT_EQ(info->getUseLabel()->isVisible(), !c.at.empty());
        const std::vector<engine::Node*>& labels = info->getEffectLabels();
        ASSERT_EQ(labels.size(), c.at.size());
        const engine::Vec2 use = info->getUseLabel()->getPosition();
        for (size_t k = 0; k < labels.size(); ++k) {
            engine::Vec2 expected = use + c.at[k];
            // A positive x marks the second label on a line, where 12 is the gap after the first.
            // With a first label 80 wide, the second starts 92 right of the use line.
            if (c.at[k].x > 0) expected.x += labels.front()->getContentSize().width;
            EXPECT_EQ(labels[k]->getPosition(), expected) << k;
        }
        info->release();
        item->release();
    }
}

// --- the window and the pets tab ------------------------------------------------------------

class PetsTabTest : public EncyclopaediaTest {
protected:
    // Also runs when open() was never called or failed; closing goes through the manager and needs
    // no window pointer.
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        EncyclopaediaTest::TearDown();
    }
    // Called by each test rather than from SetUp, so that a test can first give the player pets
    // with own(). It returns null when the window could not be made, and callers must check for
    // that.
    PetTuJian* open() {
        window = TuJianWindow::create(TuJianWindow::kPetsTab);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(false, false);
        frames().step();
        return window->getPetsTab();
    }
    TuJianWindow* window = nullptr;
};

TEST_F(PetsTabTest, TabsAreMadeOnceAndKeepTheirFilters) {
    PetTuJian* pets = open();
    ASSERT_NE(pets, nullptr);
    // A tab is made when it is first opened, so the items tab does not exist yet.
    EXPECT_EQ(window->getItemsTab(), nullptr);
    tap(byTag(pets->getClassButtons(), 2));
    tapAbove(byTag(pets->getElementButtons(), PetTuJian::kElementTagBase + 2));

    window->openTableByIndex(TuJianWindow::kItemsTab);
    ItemTuJian* items = window->getItemsTab();
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(pets->isVisible());
    tap(byTag(items->getCategoryButtons(), 3040));

    window->openTableByIndex(TuJianWindow::kPetsTab);
    // The same pointer means that the tab was only hidden, which is why its class and element
    // choices are still there.
    EXPECT_EQ(window->getPetsTab(), pets);
    EXPECT_TRUE(pets->isVisible());
    EXPECT_FALSE(items->isVisible());
    EXPECT_EQ(pets->getCurrentClass(), 2);
    // 12 and 16 are the species that pass both filters set before the switch; class 2 alone has
    // seven.
    EXPECT_EQ(petnos(pets->getSpeciesView()->getSpecies()), (std::vector<int>{12, 16}));
    window->openTableByIndex(TuJianWindow::kItemsTab);
    EXPECT_EQ(window->getItemsTab(), items);
    EXPECT_EQ(items->getCurrentCategory(), 3040);
    // 3007, 3103 and the 28 fillers: category 3040 is still the one applied.
    EXPECT_EQ(items->getItemPanel()->getItemsShown().size(), 30u);
}

TEST_F(PetsTabTest, ClassElementAndOrder) {
    PetTuJian* pets = open();
    ASSERT_NE(pets, nullptr);
    PetTujianObject* view = pets->getSpeciesView();
    EXPECT_EQ(tags(pets->getClassButtons()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tags(pets->getElementButtons()), (std::vector<int>{9, 10, 11, 12, 13}));
    EXPECT_EQ(view->getSpecies().size(), kSpecies.size());

    tap(byTag(pets->getClassButtons(), 3));
    EXPECT_EQ(view->getCpid(), 3);
    tapAbove(byTag(pets->getElementButtons(), PetTuJian::kElementTagBase + 2));
    EXPECT_TRUE(view->getSpecies().empty()) << "no fire species in class 3";
    EXPECT_EQ(view->getRowCount(), 0);

    // Choosing a class drops the element filter, so the next element tap starts from the whole of
    // class 1.
    tap(byTag(pets->getClassButtons(), 1));
    EXPECT_EQ(selected(pets->getElementButtons()), (std::vector<int>{9})) << "back on the all button";
    tapAbove(byTag(pets->getElementButtons(), PetTuJian::kElementTagBase + 1));
    EXPECT_EQ(petnos(view->getSpecies()), (std::vector<int>{1, 5, 9}));
    PulldownMenu* menu = pets->getSortMenu();
    tap(menu->getTitleButton());
    ASSERT_TRUE(menu->getIsOpen());
    ASSERT_EQ(menu->getItems().size(), 2u);
    // The entries are tapped only once the menu is known to be open and to have two of them, which
    // also keeps the index in range.
    tap(menu->getItems()[1]);
    EXPECT_EQ(menu->getMenuCurrIndex(), 1);
    // Sorting replaces the filtered list of 1, 5 and 9 by all ten species of the class, while the
    // element button keeps its selected colour.
    EXPECT_EQ(petnos(view->getSpecies()), (std::vector<int>{3, 5, 6, 10, 4, 9, 2, 8, 1, 7}))
        << "the whole class, by stars";
    EXPECT_EQ(selected(pets->getElementButtons()), (std::vector<int>{PetTuJian::kElementTagBase + 1}));

    tap(byTag(pets->getClassButtons(), 2));
    // The menu is fetched again instead of using the pointer from before the class change. Its
    // index is back at the first order.
    EXPECT_EQ(pets->getSortMenu()->getMenuCurrIndex(), 0);
    EXPECT_EQ(selected(pets->getElementButtons()), (std::vector<int>{9}));
    EXPECT_EQ(petnos(view->getSpecies()), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
    // Seven species at six to a row give one full row and a second with a single card.
    EXPECT_EQ(view->getRowCount(), 2);
    engine::TableViewCell* second = view->getTable()->cellAtIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getChildByTag(PetTujianObject::kRowTag)->getChildrenCount(), 2u) << "one card and its number";
}

TEST_F(PetsTabTest, CardsShowOwnershipLoveAndOpenThePager) {
    // Three pets of two species: 1 is owned twice but counts once, so with 12 the label reads 2 of
    // 18.
    own({{1, 1}, {2, 1}, {3, 12}});
    PetTuJian* pets = open();
    ASSERT_NE(pets, nullptr);
    ASSERT_NE(pets->getCountLabel(), nullptr);
    EXPECT_EQ(pets->getCountLabel()->getString(), "2 / 18");

    TableViewPet* table = pets->getSpeciesView()->getTable();
    struct Case {
        int row, column, petno;
        bool translucent, black, love;
    };
    // While all classes are shown, a card's number is row * 6 + column + 1, so row 1, column 5 is
    // species 12. Owned species are drawn plainly; the others are translucent, and some of them
    // also black. The love mark is independent of owning: 12 is owned and 11 is not, yet both have
    // it.
    for (const Case& c : std::vector<Case>{{0, 0, 1, false, false, false},
                                           {0, 1, 2, true, false, false},
                                           {0, 2, 3, true, true, false},
                                           {0, 4, 5, true, true, false},
                                           {1, 5, 12, false, false, true},
                                           {1, 4, 11, true, false, true}}) {
        SCOPED_TRACE(c.petno);
        auto* card = dynamic_cast<MyPetsButton*>(cardIn(table, c.row, c.column));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getIsTranslucent(), c.translucent);
        ASSERT_NE(card->getPicture(), nullptr);
        EXPECT_EQ(card->getPicture()->isBlack(), c.black);
        // A card may lack the mark altogether or hold a hidden one; both count as not loved.
        EXPECT_EQ(card->getLoveMark() != nullptr && card->getLoveMark()->isVisible(), c.love);
        auto* number = dynamic_cast<engine::Label*>(
            table->cellAtIndex(c.row)->getChildByTag(PetTujianObject::kRowTag)->getChildByTag(PetTujianObject::kNumberTag));
        ASSERT_NE(number, nullptr);
    }

    tap(byTag(pets->getClassButtons(), 1));
    // With class 1 chosen, row 1, column 3 is index 1 * 6 + 3 = 9, the tenth and last species, so
    // the pager must open on its last form.
    tap(cardIn(table, 1, 3));
    auto* pager = dynamic_cast<PetPageView*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getCurrentIndex() + 1, 10);
    EXPECT_EQ(pager->getForms().size(), 10u);
    EXPECT_EQ(pager->getPetCpid(), 1);
}

}  // namespace
}  // namespace encyclopaedia_test
