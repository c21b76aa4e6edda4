// Tests of the battle items chooser and the battle item and friend-pet panel through the touch entries, with the
// choice and the unlock acknowledgements read at the fake game server.
#include "BattleTeamFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/PropsButton.h"
#include "engine/render/Sprite.h"

namespace {

using engine::Vec2;
using engine::test::Touches;
using pet_care_test::BattleTeamTest;
using pet_care_test::Function;
using pet_care_test::Notice;

// Background of the chosen cell. The recycling test counts a cell as highlighted when it has this
// colour or the tick.
const engine::Color3B kChosenCell(248, 230, 196);

// Drives the chooser through touches and reads the result from three places: the chooser's own
// lists and buttons, the team in the model, and the request bodies at the fake server.
class BattleItemsTest : public BattleTeamTest {
protected:
    void SetUp() override {
        BattleTeamTest::SetUp();
        // One owned pet is enough for the team window to build its item panel. A test that needs a
        // player without pets empties the account itself.
        ownOnly({{4, 1001}});
    }
    static void hold(const std::vector<std::pair<int, int>>& counts) {
        for (auto [iiid, n] : counts) items().addUserItem(iiid, n);
    }
    // Returns the chooser after half a second of frames, so touches meet a window at rest. A
    // failed creation is reported here and given back as null, which the callers stop on.
    PartnerItem* chooser(ZQPetPartner* forTeam) {
        PartnerItem* c = PartnerItem::createItem(forTeam);
        EXPECT_NE(c, nullptr);
        if (c == nullptr) return nullptr;
        c->addAtSceneCenter(true, true);
        frames().runFor(0.5);
        return c;
    }
    // Null when no window is open and also when the top window is of another kind, such as the
    // team window under a chooser that has closed.
    static PartnerItem* topChooser() { return dynamic_cast<PartnerItem*>(WindowManager::getInstance()->getTopWindow()); }
    static std::vector<int> shownItems(const PartnerItem* c) {
        std::vector<int> out;
        for (const ZQUserItem* item : c->getItems()) out.push_back(item->getIiid());
        return out;
    }
    // A position counts within the tab on show, so tests look it up again after a tab change
    // instead of keeping the number. An item the tab doesn't list gives -1.
    static ssize_t indexOf(const PartnerItem* c, int iiid) {
        for (ssize_t i = 0; i < c->getItems().size(); ++i) {
            if (c->getItems().at(i)->getIiid() == iiid) return i;
        }
        return -1;
    }
    // The tick node may be absent or present but hidden. Both count as not ticked, so a cell that
    // was ticked before and then cleared reads correctly.
    static bool ticked(const PropsButton* b) {
        const engine::Node* tick = b->getChildByTag(PropsButton::kTickTag);
        return tick != nullptr && tick->isVisible();
    }
    // Tabs carry their item type as tag, which makes the lookup independent of their order on
    // screen.
    ButtonNormal* tab(const PartnerItem* c, int type) {
        for (ButtonNormal* t : c->getTabs()) {
            if (t->getTag() == type) return t;
        }
        ADD_FAILURE() << "no tab " << type;
        return nullptr;
    }
    // Request 327178 carries the chosen item; its body is the iiid alone.
    std::vector<std::vector<uint8_t>> choicesSent(std::size_t n) { return bodiesAt(server, 327178, n); }
    static std::string labelText(const engine::Node* n) {
        const auto* l = dynamic_cast<const engine::Label*>(n);
        return l != nullptr ? l->getString() : "<none>";
    }
};

TEST_F(BattleItemsTest, TheChooserListsHeldBattleItemsPerTabInSortOrder) {
    connect();
    hold({{4001, 1}, {4002, 3}, {4003, 2}, {4004, 1}});
    PartnerItem* c = chooser(team(0, {4, 0, -1, -1, -1}));
    ASSERT_NE(c, nullptr);
    std::vector<int> tabs;
    for (const ButtonNormal* t : c->getTabs()) tabs.push_back(t->getTag());
    // The parent type 3003 comes first and its three child types follow, including 3303, of which
    // nothing is held.
    EXPECT_EQ(tabs, (std::vector<int>{3003, 3301, 3302, 3303}));
    // The parent tab also lists the items of its child types. Items 4004, 4003 and 4002 share sort
    // 2 and are ordered by falling iiid; 4001 has sort 1 and comes last.
    EXPECT_EQ(shownItems(c), (std::vector<int>{4004, 4003, 4002, 4001})) << "sort value, then iiid, highest first";
    EXPECT_EQ(c->getOkButton()->getColor(), kGrey) << "a team without item";
    // The grey button still takes touches: it answers with a notice and leaves the chooser open.
    tap(c->getOkButton());
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Choose one", kOrange}}));
    EXPECT_EQ(topChooser(), c);

    tap(tab(c, 3301));
    EXPECT_EQ(shownItems(c), (std::vector<int>{4002, 4001}));
    EXPECT_EQ(tab(c, 3301)->getColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(tab(c, 3003)->getColor(), kBlue);
    // Type 3303 has 4005 as its one item and the player holds none, so the list is empty. The hint
    // replaces the OK button here, whereas a filled tab without a choice keeps the button in grey.
    tap(tab(c, 3303));
    EXPECT_TRUE(shownItems(c).empty());
    EXPECT_TRUE(c->getNoneLabel()->isVisible());
    EXPECT_EQ(c->getNoneLabel()->getString(), "None here");
    EXPECT_FALSE(c->getOkButton()->isVisible());
    // Gives a request time to reach the server before its absence is checked.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(327178).empty());
}

TEST_F(BattleItemsTest, AChoiceFollowsTheTabsAndGoesToTheTeamOfTheCurrentType) {
    connect();
    hold({{4001, 1}, {4003, 2}, {4004, 1}});
    ZQPetPartner* adventure = team(0, {4, 0, -1, -1, -1});
    ZQPetPartner* arena = team(1, {4, 0, -1, -1, -1});
    // The chooser is made for the adventure team while the current type is the arena. The two
    // differ on purpose, so the final checks can tell which of them decides where the item goes.
    pets().setPartnerType(1);
    PartnerItem* c = chooser(adventure);
    ASSERT_NE(c, nullptr);
    PropsButton* cell = c->buttonAt(indexOf(c, 4003));
    ASSERT_NE(cell, nullptr);
    tap(cell);
    EXPECT_EQ(cell->getColor(), kChosenCell);
    EXPECT_TRUE(ticked(cell));
    EXPECT_EQ(c->getOkButton()->getColor(), kBlue);
    ASSERT_NE(c->getIntroLabel(), nullptr);
    EXPECT_EQ(c->getIntroLabel()->getString(), "About 4003");

    // Item 4003 belongs to type 3302, so this tab hides it. The choice is remembered but can't be
    // confirmed from here: OK turns grey and answers with the notice until the tab with the item
    // is back.
    tap(tab(c, 3301));
    EXPECT_EQ(c->getOkButton()->getColor(), kGrey) << "the chosen item is not in this tab";
    EXPECT_FALSE(c->getIntroLabel()->isVisible());
    tap(c->getOkButton());
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Choose one", kOrange}}));
    tap(tab(c, 3003));
    EXPECT_EQ(c->getOkButton()->getColor(), kBlue);
    EXPECT_TRUE(c->getIntroLabel()->isVisible());
    // The cell is looked up by index again, as changing the tab fills the table anew.
    EXPECT_TRUE(ticked(c->buttonAt(indexOf(c, 4003))));

    // Another cell moves the choice.
    PropsButton* other = c->buttonAt(indexOf(c, 4001));
    tap(other);
    // At most one cell is chosen: the earlier one must lose both its tick and its colour.
    EXPECT_FALSE(ticked(c->buttonAt(indexOf(c, 4003))));
    EXPECT_EQ(c->buttonAt(indexOf(c, 4003))->getColor(), PropsButton::kPlainColor);
    // Choosing 4003 once more makes the last touch differ from the one before it, so the body
    // proves that the latest choice is sent.
    tap(c->buttonAt(indexOf(c, 4003)));
    tap(c->getOkButton());
    EXPECT_EQ(choicesSent(1), (std::vector<std::vector<uint8_t>>{body({4003})}));
    // The model is changed as well as the server being told, and the team the chooser was opened
    // for keeps 0.
    EXPECT_EQ(arena->getItem1(), 4003) << "the team of the current team type";
    EXPECT_EQ(adventure->getItem1(), 0);
    frames().runFor(0.5);
    EXPECT_EQ(topChooser(), nullptr);
}

TEST_F(BattleItemsTest, ATeamsItemNoLongerHeldStartsChosenAndIsSentAgain) {
    connect();
    hold({{4001, 1}});
    ZQPetPartner* t = team(0, {4, 0, -1, -1, -1});
    // Item 4005 is set on the team but not held, so the chooser has no cell for it.
    t->setItem1(4005);
    PartnerItem* c = chooser(t);
    ASSERT_NE(c, nullptr);
    // The team's item counts as the choice from the start, even without a cell: OK is blue, yet
    // the one cell on show, 4001, must stay plain.
    EXPECT_EQ(c->getOkButton()->getColor(), kBlue);
    EXPECT_NE(c->buttonAt(0)->getColor(), kChosenCell);
    EXPECT_FALSE(ticked(c->buttonAt(0)));
    tap(c->getOkButton());
    EXPECT_EQ(choicesSent(1), (std::vector<std::vector<uint8_t>>{body({4005})}));
}

TEST_F(BattleItemsTest, ARecycledCellShowsItsOwnItemPlain) {
    // Seven items make the table longer than its view, so cells leave sight when it scrolls. In
    // sort order 4004 is at index 0, and the sort 0 items 4008, 4007 and 4006 are at the end.
    hold({{4001, 1}, {4002, 1}, {4003, 1}, {4004, 1}, {4006, 1}, {4007, 1}, {4008, 1}});
    PartnerItem* c = chooser(team(0, {4, 0, -1, -1, -1}));
    ASSERT_NE(c, nullptr);
    PropsButton* first = c->buttonAt(0);
    tap(first);
    ASSERT_TRUE(ticked(first));
    // Jumps to the far end of the table; the frame after it lets the cells be laid out for the new
    // offset.
    c->getTable()->setContentOffset(c->getTable()->minContainerOffset());
    frames().step();
    ASSERT_EQ(c->buttonAt(0), nullptr) << "the chosen cell left sight";
    int highlighted = 0;
    for (ssize_t i = 0; i < c->getItems().size(); ++i) {
        const PropsButton* b = c->buttonAt(i);
        // Cells out of sight have no button, so those indexes are skipped.
        if (b == nullptr) continue;
        // A reused cell must take the picture of its new index. One that kept its old content
        // would still show item_4004.png.
        EXPECT_EQ(b->getImage(), "item_" + std::to_string(c->getItems().at(i)->getIiid()) + ".png");
        if (ticked(b) || b->getColor() == kChosenCell) ++highlighted;
    }
    EXPECT_EQ(highlighted, 0);
    c->getTable()->setContentOffset(Vec2::ZERO);
    frames().step();
    // The choice belongs to the item and not to the cell, so the highlight returns when index 0 is
    // shown again.
    EXPECT_TRUE(ticked(c->buttonAt(0))) << "back in sight, chosen again";
}

TEST_F(BattleItemsTest, ThePanelIsBuiltOnlyForAPlayerWithPets) {
    // Without pets the first slot can't be filled. The rule that an empty first slot holds the
    // window open must therefore not apply, or the player could never leave.
    ownOnly({});
    team(0, {0, 0, -1, -1, -1});
    PetMypetPartner* empty = open();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPanelNode("_nodebg"), nullptr);
    empty->removeWindowFromParent();
    frames().runFor(0.3);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr) << "nothing to put in the team: it closes";

    ownOnly({{4, 1001}});
    team(0, {4, 0, -1, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"_nodebg", "line", "addItem", "leftinfo"}) EXPECT_NE(w->getPanelNode(name), nullptr) << name;
    // The team has no item yet, so the info text is the prompt instead of a description.
    EXPECT_EQ(labelText(w->getPanelNode("leftinfo")), "Pick an item");
}

TEST_F(BattleItemsTest, ThePanelsButtonsFollowTheirGameFunctions) {
    connect();
    team(0, {4, 0, -1, -1, -1});
    const engine::Color3B own = engine::Color3B::WHITE;  // the button's own colour
    // One row per state of a function record. For the item button, a locked record (-1) with 0
    // before it hides the button, and with 1 before it shows it in grey. For the friend button the
    // last value decides: 0 shows it, 1 shows it in grey with a notice, 2 hides it.
    struct Case {
        const char* name;
        std::vector<Function> functions;
        bool friendButton;
        bool shown;
        engine::Color3B colour;
        bool badge;
        std::vector<Notice> onTap;
        bool opensChooser;
    };
    const char* item = "FUNCTION_PARTNER_ITEM";
    const char* friendPet = "FUNCTION_PARTNER_FRIEND_PET";
    const std::vector<Case> cases = {
        {"item: no record", {}, false, false, own, false, {}, false},
        {"item: locked, not shown", {{item, 0, -1}}, false, false, own, false, {}, false},
        {"item: locked but shown", {{item, 1, -1, 0}}, false, true, kGrey, false, {{"Open FUNCTION_PARTNER_ITEM", kOrange}},
         false},
        {"item: open and new", {{item, 0, 0, 1}}, false, true, own, true, {}, true},  // acknowledged
        {"friend: no record", {}, true, false, own, false, {}, false},
        {"friend: not yet unlocked", {{friendPet, 0, -1, 1, 0}}, true, true, engine::Color3B(216, 216, 216), true,
         {{"Open FUNCTION_PARTNER_FRIEND_PET", kOrange}}, false},  // acknowledged
        {"friend: unlocked", {{friendPet, 0, 0, 0, 0}}, true, true, own, false, {}, false},
        {"friend: locked for everyone", {{friendPet, 0, 0, 0, 1}}, true, true, kGrey, false,
         {{"Locked for now", kOrange}}, false},
        {"friend: another catalogue state", {{friendPet, 0, 0, 0, 2}}, true, false, own, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window opens, so each row's window is built with its own records.
        functions(c.functions);
        PetMypetPartner* w = open();
        ASSERT_NE(w, nullptr);
        // The two buttons are reached differently: the friend button through its getter, the item
        // button by its name in the panel.
        ButtonNormal* button = c.friendButton ? w->getFriendButton() : dynamic_cast<ButtonNormal*>(w->getPanelNode("addItem"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), c.shown);
        // A hidden button is not tapped, so colour, badge and notice are checked just for the rows
        // that show it.
        if (c.shown) {
            EXPECT_EQ(button->getColor(), c.colour);
            // The child with tag 1002 is the badge. It is looked for before the tap.
            EXPECT_EQ(button->getChildByTag(1002) != nullptr, c.badge);
            tap(button);
            EXPECT_EQ(notices(), c.onTap);
            EXPECT_EQ(topChooser() != nullptr, c.opensChooser);
        }
        while (BaseWindow* top = WindowManager::getInstance()->getTopWindow()) top->removeFromParent();
        // The loop above takes windows off from the top down, a chooser first and then the team
        // window. The frame lets the removal settle before the next row.
        frames().step();
    }
    // Two rows have a badge, and tapping their buttons acknowledges it. Each of those lists holds
    // one function, so both get gfid 7001 and the two bodies are equal.
    EXPECT_EQ(bodiesAt(server, 326713, 2), (std::vector<std::vector<uint8_t>>(2, body({6000, 7001}))));
}

TEST_F(BattleItemsTest, AChoiceTurnsTheAddButtonIntoTheChangeButtonAndASecondOnlyUpdatesIt) {
    functions({{"FUNCTION_PARTNER_ITEM", 0, 0}});
    hold({{4001, 1}, {4002, 3}});
    team(0, {4, 0, -1, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    // Runs one whole choice, from the panel button to the closed chooser. An assertion in here
    // ends just this lambda, so the checks after a call still run.
    const auto choose = [&](engine::Node* button, int iiid, bool spendIt) {
        tap(button);
        frames().runFor(0.5);
        PartnerItem* c = topChooser();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->buttonAt(indexOf(c, iiid)), nullptr);
        tap(c->buttonAt(indexOf(c, iiid)));
        // Emptied after the cell is tapped but before OK, so the panel finds a count of 0 when it
        // takes over the choice.
        if (spendIt) items().getUserItemForItemVector(iiid)->setValue(0);  // none left when the chooser closes
        tap(c->getOkButton());
        frames().runFor(0.5);
        ASSERT_EQ(topChooser(), nullptr);
    };
    choose(w->getPanelNode("addItem"), 4001, true);
    ASSERT_NE(w->getPanelNode("butonleft"), nullptr);
    // The add button is hidden and not removed when a choice replaces it. A window opened with an
    // item set has no add button at all.
    EXPECT_FALSE(w->getPanelNode("addItem")->isVisible());
    auto* content = dynamic_cast<engine::Sprite*>(w->getPanelNode("content"));
    ASSERT_NE(content, nullptr);
    // The picture is 32 wide in the sheet and shown 64 wide, so it is scaled to twice its size.
    EXPECT_FLOAT_EQ(content->getBoundingBox().size.width, 64);
    EXPECT_EQ(content->getColor(), kRed) << "none left: the picture turns red";
    EXPECT_EQ(labelText(w->getPanelNode("numLabel")), "x0");
    // After a choice the picture shows that none is left while the count stays white. A window
    // opened in that state has the count in red instead.
    EXPECT_EQ(w->getPanelNode("numLabel")->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(labelText(w->getPanelNode("leftinfo")), "About 4001");

    engine::Node* change = w->getPanelNode("butonleft");
    choose(change, 4002, false);
    // Comparing the node pointers proves that the button and the picture are kept and updated in
    // place, not built again.
    EXPECT_EQ(w->getPanelNode("butonleft"), change) << "only picture, count and text change";
    EXPECT_EQ(w->getPanelNode("content"), content);
    // Frames come from the shared cache, so equal pointers mean the same picture.
    EXPECT_EQ(content->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("item_4002.png"));
    EXPECT_EQ(labelText(w->getPanelNode("numLabel")), "x3");
    EXPECT_EQ(w->getPanelNode("numLabel")->getColor(), engine::Color3B(170, 249, 255));
    EXPECT_EQ(labelText(w->getPanelNode("leftinfo")), "About 4002");
}

TEST_F(BattleItemsTest, OpeningWithAnItemOfWhichNoneIsLeftShowsItsCountInRed) {
    hold({{4003, 1}});
    // The item record stays with a count of 0, which differs from never having held the item.
    items().getUserItemForItemVector(4003)->setValue(0);
    team(0, {4, 0, -1, -1, -1})->setItem1(4003);
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getPanelNode("addItem"), nullptr);
    ASSERT_NE(w->getPanelNode("butonleft"), nullptr);
    EXPECT_EQ(labelText(w->getPanelNode("numLabel")), "x0");
    EXPECT_EQ(w->getPanelNode("numLabel")->getColor(), kRed);
    EXPECT_EQ(labelText(w->getPanelNode("leftinfo")), "About 4003");

    // An item without a catalogue row leaves the picture out.
    w->removeFromParent();
    frames().step();
    // No row of the item table has iiid 9999. The change button still appears since the team has
    // an item set, but there is no picture and the text falls back to the prompt.
    pets().getPetPartnerForType(0)->setItem1(9999);
    w = open();
    ASSERT_NE(w->getPanelNode("butonleft"), nullptr);
    EXPECT_EQ(w->getPanelNode("content"), nullptr);
    EXPECT_EQ(labelText(w->getPanelNode("leftinfo")), "Pick an item");
}

}  // namespace
