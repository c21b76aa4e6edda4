// Tests of the inventory over pocket records built here: the column rule, the empty category, the tabs and
// sub-categories, the selection with its detail panel, the building hand-over, and the panel's use and sale.
#include <string>
#include <vector>

#include "Features/Profile/BuildButton.h"
#include "Features/Shop/ShopLayer.h"
#include "Model/GameFunctionManager.h"
#include "UI/ArrowsSprite.h"
#include "PocketFixture.h"
#include "UI/BaseWindow.h"
#include "UI/PetSellWindown.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

namespace pocket_test {
namespace {

using engine::Vec2;

// Tints that tell whether an item's panel is open: kOpened while its detail panel shows, kPlain
// once the panel has closed.
const engine::Color3B kOpened(248, 230, 196);
const engine::Color3B kPlain(195, 230, 226);

// Observer that logs every notification it receives. The integer is copied out inside the
// callback, while the boxed value still exists, so tests can check numbers later but use objects
// only for pointer comparison.
struct Posted : engine::Ref {
    std::vector<engine::Ref*> objects;  // compared, never read: a boxed number may be gone by then
    std::vector<int> numbers;
    void on(engine::Ref* o) {
        objects.push_back(o);
        if (auto* n = dynamic_cast<engine::Integer*>(o)) numbers.push_back(n->getValue());
    }
};

// Ordinary items stand four to a column and cards two, with the last column allowed to be partly
// filled: five items give 2 columns, eight cards give 4, three houses give 2.
TEST_F(PocketTest, TwoCardsOrFourButtonsMakeAColumnAndAChildOfABuildingTabKeepsCards) {
    hold({3101, 3102, 3103, 3104, 3105, 3111, 3112, 3113, 3201, 3202, 3203, 3204, 3205});
    struct Case {
        const char* why;
        int tab;
        int subCategory;  // 0: the tab's own list
        int columns;
        bool cards;
    };
    // The all button shares the id 3001 with its tab, so choosing it expects the same eight cards
    // and four columns as the tab's own list.
    const Case cases[] = {
        {"five ordinary items", 3040, 0, 2, false},
        {"five buildings and three houses", 3001, 0, 4, true},
        {"five buildings alone", 3001, 3001, 4, true},
        {"three houses under the building tab", 3001, 3011, 2, true},
    };
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        tap(tab(pocket, c.tab));
        PetPocketObject* o = pocket->getObject();
        // Must come after the tab tap, because the sub-category buttons looked up here belong to
        // the tab that is selected.
        if (c.subCategory != 0) tap(sub(o, c.subCategory));
        EXPECT_EQ(o->getColumnCount(), c.columns);
        EXPECT_EQ(o->isBuildingList(), c.cards);
        EXPECT_EQ(dynamic_cast<BuildButton*>(buttonAt(o, 0)) != nullptr, c.cards);
    }
}

// The single item lies in 3040, so 3050 has nothing to list. Going back to 3040 proves that the
// label and the touch lock are undone on the same list object.
TEST_F(PocketTest, AnEmptyCategoryShowsTheEmptyTextNoColumnAndAListThatTakesNoTouch) {
    hold({3201});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    tap(tab(pocket, 3050));
    PetPocketObject* o = pocket->getObject();
    EXPECT_EQ(o->getItemCount(), 0);
    EXPECT_EQ(o->getColumnCount(), 0);
    EXPECT_TRUE(o->getEmptyLabel()->isVisible());
    EXPECT_EQ(o->getEmptyLabel()->getString(), "Nothing here");
    EXPECT_FALSE(o->getTable()->isTouchEnabled());
    tap(tab(pocket, 3040));
    EXPECT_FALSE(o->getEmptyLabel()->isVisible());
    EXPECT_TRUE(o->getTable()->isTouchEnabled());
}

TEST_F(PocketTest, TappingTheSelectedTabOrTheCurrentSubCategoryChangesNothing) {
    hold({3101, 3111, 3201});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    PetPocketObject* o = pocket->getObject();
    tap(sub(o, 3011));
    ASSERT_EQ(o->getFilter(), 3011);
    // Copied by value, so the later comparison is with the buttons that existed before the
    // repeated taps.
    const std::vector<ButtonNormal*> subs = o->getSubButtons();
    tap(sub(o, 3011));
    tap(tab(pocket, 3001));
    EXPECT_EQ(o->getFilter(), 3011) << "the tab was not rebuilt";
    EXPECT_EQ(o->getSubButtons(), subs);
    // Of the building 3101 and the house 3111 only the house passes filter 3011. A rebuilt tab
    // would list both.
    EXPECT_EQ(o->getItemCount(), 1);
}

TEST_F(PocketTest, TappingAnItemOpensItsPanelAgainClosesItAndAThirdTapOpensItOnceMore) {
    hold({3201, 3202});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    tap(tab(pocket, 3040));
    PetPocketObject* o = pocket->getObject();
    // Ordinary items are PropsButton objects, while building categories use BuildButton cards. The
    // same button is tapped three times, so its tint can be followed through open, closed and
    // open.
    auto* first = dynamic_cast<PropsButton*>(buttonAt(o, 0));
    ASSERT_NE(first, nullptr);
    tap(first);
    ASSERT_NE(o->getInfo(), nullptr);
    EXPECT_EQ(first->getColor(), kOpened);
    EXPECT_EQ(o->getInfo()->getItem(), o->getItems().at(0));
    frames().runFor(0.5);  // past the button's debounce
    tap(first);
    EXPECT_EQ(o->getInfo(), nullptr);
    EXPECT_EQ(first->getColor(), kPlain);
    // The same wait as before the second tap: without it the third tap could fall within the
    // debounce and leave the panel closed.
    frames().runFor(0.5);
    tap(first);
    EXPECT_NE(o->getInfo(), nullptr);
    EXPECT_EQ(first->getColor(), kOpened);
}

// The last argument of addUserItem marks an item as new. Two new houses count on their own
// sub-category, on the all button and on the root tab, while 3101, added by hold as not new, adds
// nothing.
TEST_F(PocketTest, TheBadgesCountNewItemsAndFollowAnAcknowledgement) {
    items().addUserItem(3111, 1, true);
    items().addUserItem(3112, 1, true);
    hold({3101});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    PetPocketObject* o = pocket->getObject();
    EXPECT_EQ(tab(pocket, 3001)->getNumber(), 2);
    EXPECT_EQ(sub(o, 3001)->getNumber(), 2) << "the all button";
    EXPECT_EQ(sub(o, 3011)->getNumber(), 2);
    for (ssize_t i = 0; i < o->getItems().size(); ++i) {
        // The card is looked up by item id, so the test does not depend on where the list sorts
        // 3111.
        if (o->getItems().at(i)->getIiid() != 3111) continue;
        auto* card = dynamic_cast<BuildButton*>(buttonAt(o, static_cast<int>(i)));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->airNodeVisble());
        // Touching the info button of one new item acknowledges it, which must lower all three
        // badges from 2 to 1. The other new house, 3112, keeps them above zero.
        card->touchInfo();
    }
    frames().step();
    EXPECT_EQ(tab(pocket, 3001)->getNumber(), 1);
    EXPECT_EQ(sub(o, 3001)->getNumber(), 1);
    EXPECT_EQ(sub(o, 3011)->getNumber(), 1);
}

TEST_F(PocketTest, AFrontTapOnABuildingHandsItToTheTownAndClosesTheInventory) {
    hold({3101});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    // Confirms that tag 1023 finds this inventory, so the null result after the tap means that it
    // closed and not that the tag was wrong.
    ASSERT_EQ(WindowManager::getInstance()->getWindowByTag(1023), pocket);
    auto* seen = new Posted();
    engine::NotificationCenter::getInstance()->addObserver(seen, ENGINE_SEL_CALLFUNC_O(Posted::on), "STORE_BUY_BUILDING", nullptr);
    auto* card = dynamic_cast<BuildButton*>(buttonAt(pocket->getObject(), 0));
    ASSERT_NE(card, nullptr);
    // Read before the tap, since the card belongs to a window that the tap closes.
    ZQUserItem* item = card->getItem();
    // Aims at 0.8 of the card's height instead of the centre that tap() uses, so that the touch
    // lands on the part of the card that hands the building over.
    touches.tap(Vec2(card->convertToWorldSpace(Vec2(card->getContentSize().width / 2, card->getContentSize().height * 0.8f))));
    frames().runFor(0.5);
    ASSERT_EQ(seen->objects.size(), 1u);
    EXPECT_EQ(seen->objects[0], item);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(1023), nullptr);
    // The observer is unregistered before its release, otherwise the center would still hold a
    // pointer to a deleted object.
    engine::NotificationCenter::getInstance()->removeAllObservers(seen);
    seen->release();
}

// Nine items fill two columns of four and put one in a third. Indices 0 to 3 check each slot of
// column 0, and index 8 checks a column too far right for the panel to open on its right.
TEST_F(PocketTest, ThePanelSitsBySlotAndOnTheSideTheColumnLeavesRoomFor) {
    hold({3201, 3202, 3203, 3204, 3205, 3206, 3207, 3208, 3209});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    tap(tab(pocket, 3040));
    PetPocketObject* o = pocket->getObject();
    // 1024 x 768: the panel height member is 562, a quarter 140; columns are 180 wide.
    struct Case {
        int index;
        Vec2 anchor;
        Vec2 at;
    };
    // The two upper slots hang the panel from its top left corner and the two lower ones stand it
    // on its bottom left corner. Index 1 gives 3 * 140 + 40 = 460. Index 8 is column 2, starting
    // at 2 * 180 = 360, where only 1024 - 360 - 430 = 234 remains, so x becomes 360 - 262 = 98.
    const Case cases[] = {
        {0, Vec2(0, 1), Vec2(176, 4 * 140 + 56)},
        {1, Vec2(0, 1), Vec2(176, 3 * 140 + 40)},
        {2, Vec2(0, 0), Vec2(176, 140 + 26)},
        {3, Vec2(0, 0), Vec2(176, 12)},
        {8, Vec2(0, 1), Vec2(360 - 262, 4 * 140 + 56)},  // 1024 - 360 - 430 leaves less than 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Lets the debounce and the previous closing pass before the next button is tapped.
        frames().runFor(0.5);
        tap(buttonAt(o, c.index));
        ASSERT_NE(o->getInfo(), nullptr);
        EXPECT_EQ(o->getInfo()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(o->getInfo()->getPosition(), c.at);
        // A touch in the screen corner lies outside the panel and closes it, so each case starts
        // with no panel open.
        touches.tap(Vec2(2, 2));
        frames().step();
        ASSERT_EQ(o->getInfo(), nullptr);
    }
}

TEST_F(PocketTest, EnteringReportsTheGuideTheTaskOrTheTutorialStageStep) {
    hold({3101});
    struct Case {
        int step;
        int stage;
        std::vector<std::string> taken;
    };
    // Step 100040 appears twice: at stage 3 it is reported to the tutorial, at stage 5 nothing is
    // taken. The step alone is therefore not enough for the tutorial entries; the stage has to
    // match too.
    const Case cases[] = {
        {1020070, 0, {"guide:1020070"}}, {1040020, 3, {"guide:1040020"}}, {91011, 0, {"task:91011"}},
        {97000, 12, {"task:97000"}},     {100040, 3, {"novice:100040"}},   {101210, 12, {"novice:101210"}},
        {101410, 15, {"novice:101410"}}, {101710, 107, {"novice:101710"}}, {102080, 104, {"novice:102080"}},
        {200310, 113, {"novice:200310"}}, {100040, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " at stage " + std::to_string(c.stage));
        // Step and stage are set before open(), because the report is made when the inventory
        // enters.
        recordSteps(c.step);
        myAccount->setNewuser(c.stage, false, false);
        PetPocket* pocket = open();
        ASSERT_NE(pocket, nullptr);
        // Compares the whole log, so a second report or an entry left by an earlier case would
        // fail as well as a wrong one.
        EXPECT_EQ(steps.entries(), c.taken);
        pocket->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(PocketTest, TheTutorialHandPointsAtTheListedBuildingAndStopsTheList) {
    hold({3101, 3102, 3103});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    PetPocketObject* o = pocket->getObject();
    // The expected hand position below holds only if 3102 is the second card, so the order is
    // checked first.
    ASSERT_EQ(o->getItems().at(1)->getIiid(), 3102);
    engine::NotificationCenter::getInstance()->postNotification("NOVICE_POCKER_CURSOR_BUILD", engine::Integer::create(3102));
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    const Vec2 origin = o->convertToWorldSpace(Vec2::ZERO);
    // The second card: column 0, slot 1; cards are 224 x 294 in columns 616 high.
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getPosition(), Vec2(224, 308 - 50) + origin);
    EXPECT_FALSE(o->getTable()->getIsMove());
}

// With step 1031000 recorded before opening, 3114 and 3116 must get button type 1, while the
// ordinary building 3101 keeps type 0.
TEST_F(PocketTest, TheTutorialBuildingsTakeTheTutorialButtonTypeWhileTheFeatureGuideRuns) {
    hold({3101, 3114, 3116});
    recordSteps(1031000);
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    PetPocketObject* o = pocket->getObject();
    for (ssize_t i = 0; i < o->getItems().size(); ++i) {
        const int iiid = o->getItems().at(i)->getIiid();
        auto* card = dynamic_cast<BuildButton*>(buttonAt(o, static_cast<int>(i)));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getButtonType(), iiid == 3101 ? 0 : 1) << iiid;
    }
}

TEST_F(PocketTest, TheGemTreeOffersTheSaleWhoseButtonLeadsToTheRealMoneyShop) {
    // The count is 0: the tree is listed although none is owned, and its card then acts as an
    // offer.
    items().addUserItem(3999, 0, false);
    auto* row = new ZQGameFunction();
    row->setGfid(7000);
    // The id 7000 equals GLOBAL_SHOP_FUNCTION_ID in the fixture's globals, and the user record
    // below carries the same id and points at this row.
    row->setUnkey("FUNCTION_SHOP");
    auto* record = new ZQUserGameFunction();
    record->setGfid(7000);
    record->setState(0);
    record->setGameFunction(row);
    myAccount->getPGameFunctionManager()->setGameFunctionScVector({row});
    myAccount->getPGameFunctionManager()->setUserGameFunctionVector({record});
    PetPocket* pocket = open();
    ASSERT_NE(pocket, nullptr);
    auto* card = dynamic_cast<BuildButton*>(buttonAt(pocket->getObject(), 0));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->getItem()->getIiid(), 3999);
    EXPECT_FALSE(card->getInfoButton()->isVisible()) << "offered for sale";
    touches.tap(Vec2(card->convertToWorldSpace(Vec2(card->getContentSize().width / 2, card->getContentSize().height * 0.8f))));
    frames().runFor(0.5);
    // The front tap opens a dialog above the inventory here, where an owned building would be
    // handed to the town.
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Plant one");
    ASSERT_NE(dialog->getLeftButton(), nullptr);
    EXPECT_EQ(dialog->getLeftButton()->getInitColor(), (engine::Color3B{126, 210, 34}));
    EXPECT_EQ(dialog->getRightButton(), nullptr);
    // This one tap has two results to check after the wait: the inventory is gone and the shop is
    // the top window.
    tap(dialog->getLeftButton());
    frames().runFor(1.0);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(1023), nullptr);
    EXPECT_NE(dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getTopWindow()), nullptr);
}

// Adds a way to reach the detail panel of one item, and keeps the list and the tapped button for
// checks after the panel closes.
class PocketPanelTest : public PocketTest {
protected:
    // Opens the inventory, selects the tab of the item's type, finds the item's button and taps
    // it. The item must be held already and its type must be a root category, because tab()
    // searches only the tabs. Returns null if the inventory or the button is not found.
    PocketInfo* panelFor(int iiid) {
        PetPocket* pocket = open();
        if (pocket == nullptr) return nullptr;
        ZQUserItem* item = items().getUserItemForItemVector(iiid);
        const int tabId = item != nullptr && item->getItemType() != nullptr ? item->getItemType()->getItid() : 0;
        tap(tab(pocket, tabId));
        object = pocket->getObject();
        for (ssize_t i = 0; i < object->getItems().size(); ++i) {
            if (object->getItems().at(i)->getIiid() == iiid) button = dynamic_cast<PropsButton*>(buttonAt(object, static_cast<int>(i)));
        }
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return nullptr;
        tap(button);
        return object->getInfo();
    }
    // Collects one text per shown notice by walking its node tree with a stack. The walk of a
    // notice stops at the first label with text, and a notice without such a label adds nothing.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            std::vector<engine::Node*> stack{n};
            while (!stack.empty()) {
                engine::Node* node = stack.back();
                stack.pop_back();
                if (auto* l = dynamic_cast<engine::Label*>(node); l != nullptr && !l->getString().empty()) {
                    out.push_back(l->getString());
                    break;
                }
                for (engine::Node* child : node->getChildren()) stack.push_back(child);
            }
        }
        return out;
    }
    // Set by panelFor and owned by the open inventory, so both are valid only while it and its
    // list buttons exist.
    PetPocketObject* object = nullptr;
    PropsButton* button = nullptr;
};

TEST_F(PocketPanelTest, AnItemWithoutUsableEffectsHasNoUseButton) {
    hold({3201});
    PocketInfo* panel = panelFor(3201);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getUseButton()->isVisible());
}

// Two potions cover both outcomes: the first use leaves one piece and keeps the panel, the second
// uses up the stack, which closes the panel, drops the item and clears the selection.
TEST_F(PocketPanelTest, UsingSendsTheRequestShowsTheLongNoticesAndReportsTheCount) {
    items().addUserItem(3401, 2, false);
    PocketInfo* panel = panelFor(3401);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->getUseButton()->isVisible());
    tap(panel->getUseButton());
    frames().runFor(0.5);
    EXPECT_EQ(sent(326670), (std::vector<std::vector<int32_t>>{{kUid, 3401}}));
    // The first effect fills "Got <$1> <$2>" with 50 and Coins. The second would show only its
    // amount.
    EXPECT_EQ(toasts(), std::vector<std::string>{"Got 50 Coins"}) << "\"2\" is shorter than 4 bytes";
    EXPECT_EQ(items().getUserItemForItemVector(3401)->getValue(), 1);
    EXPECT_EQ(dynamic_cast<engine::Label*>(button->getChildByTag(PropsButton::kCountTag))->getString(), "x1");
    EXPECT_EQ(object->getInfo(), panel) << "one piece left: the panel stays";

    tap(panel->getUseButton());
    frames().step();
    EXPECT_EQ(object->getInfo(), nullptr);
    for (const ZQUserItem* item : object->getItems()) EXPECT_NE(item->getIiid(), 3401);
    EXPECT_EQ(object->getSelectedButton(), nullptr);
}

TEST_F(PocketPanelTest, AGreySellButtonToastsAndOpensNoChooser) {
    hold({3301});
    PocketInfo* panel = panelFor(3301);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSellButton()->getColor(), (engine::Color3B{183, 184, 174}));
    const int open = WindowManager::getInstance()->getOpenWindowCount();
    // Called directly instead of through a tap, so the grey state is tested in the handler itself.
    // The sell price of 3301 is 0.
    panel->touchshop();
    frames().step();
    EXPECT_EQ(ui_test::lastToastText(), "Cannot sell");
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), open);
}

TEST_F(PocketPanelTest, SellingSomeUpdatesTheCountAndSellingAllDropsTheItem) {
    items().addUserItem(3202, 5, false);
    PocketInfo* panel = panelFor(3202);
    ASSERT_NE(panel, nullptr);
    panel->touchshop();
    frames().runFor(0.5);
    auto* chooser = dynamic_cast<PetSellWindown*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->delegate, panel);
    // The chooser is only checked for its delegate. It is then removed, and its answer is given by
    // calling the panel's callback with the chosen amount.
    chooser->removeWindowFromParent();
    panel->SellWindownColse(nullptr, 2);
    frames().step();
    EXPECT_EQ(sent(326662), (std::vector<std::vector<int32_t>>{{kUid, 3202, 2}}));
    // Two pieces at 7 each add 14 to the starting 100, and 5 - 2 leaves the x3 shown on the
    // button.
    EXPECT_EQ(myAccount->getGcoin(), 100 + 2 * 7);
    EXPECT_EQ(ui_test::lastToastText(), "Sold for 14");
    EXPECT_EQ(dynamic_cast<engine::Label*>(button->getChildByTag(PropsButton::kCountTag))->getString(), "x3");

    // Sells exactly the three that remain, so the count reaches zero and the item must leave the
    // list.
    panel->SellWindownColse(nullptr, 3);
    frames().step();
    EXPECT_EQ(object->getInfo(), nullptr);
    for (const ZQUserItem* item : object->getItems()) EXPECT_NE(item->getIiid(), 3202);
}

TEST_F(PocketPanelTest, ATouchOutsideClosesThePanelAndClearsTheSelection) {
    hold({3201, 3202});
    PocketInfo* panel = panelFor(3201);
    ASSERT_NE(panel, nullptr);
    touches.tap(Vec2(2, 2));
    frames().step();
    EXPECT_EQ(object->getInfo(), nullptr);
    EXPECT_EQ(object->getSelectedButton(), nullptr);
    EXPECT_EQ(button->getColor(), kPlain);
}

// The only research level in the tables asks for 3302, so the search for 3301 finds nothing and
// the id stays 0.
TEST_F(PocketPanelTest, AMaterialThatNoResearchNeedsSaysSo) {
    items().addUserItem(3301, 1, false);
    PocketInfo* panel = panelFor(3301);
    ASSERT_NE(panel, nullptr);
    panel->touchResearchButton();
    frames().step();
    EXPECT_EQ(ui_test::lastToastText(), "Locked");
    EXPECT_EQ(panel->getResearchId(), 0);
}

TEST_F(PocketPanelTest, AMaterialAResearchNeedsStartsItsGuideAndTheResearchScreenClosesTheInventory) {
    items().addUserItem(3302, 1, false);
    PocketInfo* panel = panelFor(3302);
    ASSERT_NE(panel, nullptr);
    panel->touchResearchButton();
    // Found through the level row 8522, whose material is 3302 and whose research is 851.
    EXPECT_EQ(panel->getResearchId(), 851);
    auto* seen = new Posted();
    engine::NotificationCenter::getInstance()->addObserver(seen, ENGINE_SEL_CALLFUNC_O(Posted::on), "NOVICE_ACADEME_BUTTON", nullptr);
    // Posted by hand in place of the research screen. The panel must answer with the remembered id
    // 851 and close the inventory, so the observer is registered before this line.
    engine::NotificationCenter::getInstance()->postNotification("ResearchShowOver");
    frames().runFor(0.5);
    EXPECT_EQ(seen->numbers, std::vector<int>{851});
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(1023), nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(seen);
    seen->release();
}

}  // namespace
}  // namespace pocket_test
