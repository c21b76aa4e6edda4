// Tests of the battle team window and its arena tab on a fixture account through the touch entries: the team
// edit, flights and closing up stepped by the frame driver, arrows, filter and sort, tabs, the team requests read
// at the fake game server, the entry steps and the tutorial cues.
#include <algorithm>
#include <iterator>

#include "BattleTeamFixture.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/PulldownMenu.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/guide/GuideSteps.h"

namespace {

using engine::Vec2;
using engine::test::Touches;
using pet_care_test::BattleTeamTest;
using pet_care_test::Function;
using pet_care_test::Notice;

// Works on both tabs through PartnerTeamTab, the type that the window and the arena list can each
// be passed as. The helpers therefore take the tab and not the window.
class TeamWindowTest : public BattleTeamTest {
protected:
    void SetUp() override {
        BattleTeamTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            fixtures().sheet("res/ui/arrows.plist", {{"element_down.png", 12, 14}}, engine::Size(32, 32)));
    }
    /** The list button showing that pet, or null. */
    static TameButton* listButton(const PartnerTeamTab& tab, int upid) {
        // Turns the pet into its index in the list on show and asks for the button there. A
        // filter, a sort or a refill can change that index, so tests look the button up again
        // afterwards.
        const PetList& shown = tab.getShownPets();
        for (ssize_t i = 0; i < shown.size(); ++i) {
            if (shown.at(i)->getUpid() == upid) return tab.listButtonAt(i);
        }
        return nullptr;
    }
    /** "up", "down" or "" for the card's attack arrow. */
    static std::string arrow(const TameButton* b) {
        // No button and a button without an arrow both give "". Where that is the expected value,
        // the pet should be known to be in the list.
        if (b == nullptr || !b->isupordown()) return "";
        auto* cache = engine::SpriteFrameCache::getInstance();
        return b->getArrow()->getSpriteFrame() == cache->getSpriteFrameByName("element_up.png") ? "up" : "down";
    }
    // Opens the menu through its title and taps the entry, counted from 0, as a player would.
    void pickSort(const PartnerTeamTab& tab, int entry) {
        PulldownMenu* menu = tab.getSortMenu();
        tap(menu->getTitleButton());
        ASSERT_TRUE(menu->getListContainer()->isVisible());
        tap(menu->getItems().at(static_cast<size_t>(entry)));
        ASSERT_EQ(menu->getMenuCurrIndex(), entry);
    }
    // Only asks the window to close. It may refuse when a first slot is empty, so tests check
    // isOpen() when the outcome matters.
    void close(PetMypetPartner* w) {
        w->removeWindowFromParent();
        frames().step();
    }
    static bool isOpen() {
        const BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        // Compares the text of the names, not their addresses.
        return top != nullptr && top->getName() == std::string(PetMypetPartner::kName);
    }
};

TEST_F(TeamWindowTest, TheLocalTeamEditClosesUpOverOpenSlotsOnly) {
    // The slot number counts from 1, unlike getSlot(), and upid 0 takes the pet out.
    struct Edit {
        std::vector<int> before;
        int slot;
        int upid;
        std::vector<int> after;
    };
    // In the first row slot 2 loses pet 7, so 9 moves from slot 3 to 2 and slot 3 becomes 0, while
    // the locked slot 5 keeps its -1. Slots 6 and 0 in the last two rows lie outside the team and
    // leave it unchanged.
    const std::vector<Edit> edits = {
        {{5, 7, 9, 0, -1}, 2, 0, {5, 9, 0, 0, -1}},
        {{11, 12, 13, 0, -1}, 1, 0, {12, 13, 0, 0, -1}},
        {{11, 12, 13, -1, 0}, 5, 14, {11, 12, 13, -1, 14}},  // a locked slot before an open one keeps the pet
        {{11, 0, -1, -1, -1}, 2, 11, {11, 0, -1, -1, -1}},   // never twice in one team
        {{11, 0, 0, -1, -1}, 6, 12, {11, 0, 0, -1, -1}},
        {{11, 0, 0, -1, -1}, 0, 12, {11, 0, 0, -1, -1}},
    };
    for (const Edit& e : edits) {
        EXPECT_EQ(PartnerTeamTab::editedTeam(e.before, e.slot, e.upid), e.after) << e.slot << " " << e.upid;
    }

    // repairedTeam reads these records: slot 3 is open, slot 4 is locked, and slot 5 has no
    // record, which counts as locked.
    functions({{"FUNCTION_PARTNER_SLOT3", 0, 0}, {"FUNCTION_PARTNER_SLOT4", 0, -1}});
    // A repair yields five entries: longer teams are cut and shorter ones filled with 0 for an
    // open slot or -1 for a locked one. A second 11 is cleared. The first two slots can't be
    // locked, so -1 and -7 there become 0. Pets already in slots 4 and 5 stay although those are
    // locked.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> repairs = {
        {{11, 0, -1, -1, -1}, {11, 0, 0, -1, -1}},
        {{11}, {11, 0, 0, -1, -1}},
        {{}, {0, 0, 0, -1, -1}},
        {{11, 12, 13, 14, 15, 16}, {11, 12, 13, 14, 15}},
        {{11, 11, -1, -1, -1}, {11, 0, 0, -1, -1}},
        {{-1, -7, 13, 14, 15}, {0, 0, 13, 14, 15}},
    };
    for (const auto& [before, after] : repairs) EXPECT_EQ(PartnerTeamTab::repairedTeam(before), after);
}

TEST_F(TeamWindowTest, AnUnlockedSlotOpensEmptyAndAnUnchangedTeamIsNotSent) {
    connect();
    ownOnly({{5, 1001}, {6, 1002}});
    // The function says slot 3 is open while the stored team still has -1 there.
    functions({{"FUNCTION_PARTNER_SLOT3", 0, 0}});
    team(0, {5, 0, -1, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    // Opening the window repairs the stored team at once: the third entry turns from -1 into 0.
    EXPECT_EQ(entries(0), (std::vector<int>{5, 0, 0, -1, -1}));
    EXPECT_TRUE(showsPet(*w, 0));
    for (int open : {1, 2}) {
        EXPECT_FALSE(w->getSlot(open).occupied) << open;
        EXPECT_FALSE(w->getSlot(open).button->getPicture()->isVisible()) << open;
    }
    // Marking it as taken keeps an added pet from landing in a locked slot.
    EXPECT_TRUE(w->getSlot(3).occupied) << "a locked slot counts as taken";
    EXPECT_TRUE(w->getSlot(3).button->getPicture()->isVisible()) << "and shows its lock";
    close(w);
    EXPECT_FALSE(isOpen());
    // Leaves time for a request to arrive. The repair at opening is not a change by the player and
    // must not be sent.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326679).empty());
}

TEST_F(TeamWindowTest, AnAddFliesACopyIntoTheFirstFreeSlotAndAcknowledgesItsBadge) {
    connect();
    ownOnly({{5, 1001}, {6, 1002}, {7, 1003}});
    // The 1 at the end of the record puts a badge on the newly opened slot.
    functions({{"FUNCTION_PARTNER_SLOT3", 0, 0, 1}});
    team(0, {5, 6, -1, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getSlot(2).button->getChildByTag(PartnerTeamTab::kBadgeTag), nullptr);
    // The badge carries the gfid as its name, and this is the number that turns up in the
    // acknowledgement below.
    EXPECT_EQ(w->getSlot(2).button->getChildByTag(PartnerTeamTab::kBadgeTag)->getName(), "7001");
    tap(listButton(*w, 7));
    // The team and the slot's upid change with the touch; the picture follows when the copy lands.
    // Code that reads the team in between already sees pet 7.
    EXPECT_EQ(entries(0), (std::vector<int>{5, 6, 7, -1, -1}));
    EXPECT_EQ(w->getSlot(2).upid, 7);
    // getSlot() counts from 0 and slotNumber from 1, so index 2 is slot number 3.
    EXPECT_EQ(w->getSlot(2).slotNumber, 3);
    EXPECT_EQ(copiesIn(w->getAdventureNode(), *w, -1), 1) << "the copy is in flight";
    EXPECT_FALSE(showsPet(*w, 2));
    EXPECT_TRUE(listButton(*w, 7)->getIsTranslucent()) << "the refilled list shows it placed";
    // The flight takes a tenth of a second; the extra frame lets its end be handled.
    frames().runFor(0.1);
    frames().step();
    EXPECT_EQ(copiesIn(w->getAdventureNode(), *w, -1), 0);
    EXPECT_TRUE(showsPet(*w, 2));
    // Filling the slot removes the badge and sends one acknowledgement.
    EXPECT_EQ(w->getSlot(2).button->getChildByTag(PartnerTeamTab::kBadgeTag), nullptr);
    EXPECT_EQ(bodiesAt(server, 326713, 1), (std::vector<std::vector<uint8_t>>{body({6000, 7001})}));
}

TEST_F(TeamWindowTest, ARemovalClosesTheSlotsUpWithOneMovePerShiftedPet) {
    ownOnly({{5, 1001}, {6, 1002}, {7, 1003}});
    team(0, {5, 6, 7, 0, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    // Taking out pet 5 moves 6 from slot 2 to 1 and 7 from slot 3 to 2, so two copies fly. The
    // data is closed up at once, before they land.
    tap(w->getSlot(0).button);
    EXPECT_EQ(entries(0), (std::vector<int>{6, 7, 0, 0, -1}));
    EXPECT_EQ(slotUpids(*w), (std::vector<int>{6, 7, -1, -1, -1}));
    EXPECT_EQ(copiesIn(w->getAdventureNode(), *w, PartnerTeamTab::kShiftCopyTag), 2);
    // The button of the removed pet is usable again without waiting for the moves.
    EXPECT_FALSE(listButton(*w, 5)->getIsTranslucent());
    frames().runFor(0.1);
    frames().step();
    EXPECT_TRUE(showsPet(*w, 0));
    EXPECT_TRUE(showsPet(*w, 1));
    EXPECT_FALSE(showsPet(*w, 2));
    // The pictures are in place before the copies are gone, so the count is taken after a further
    // wait.
    frames().runFor(0.1);
    EXPECT_EQ(copiesIn(w->getAdventureNode(), *w, PartnerTeamTab::kShiftCopyTag), 0);

    // From the list: the faded button of pet 6 takes it out of slot 1.
    tap(listButton(*w, 6));
    EXPECT_EQ(entries(0), (std::vector<int>{7, 0, 0, 0, -1}));
    // Holds just the pets and leaves out the 0 and -1 entries of the team.
    EXPECT_EQ(w->getPlacedUpids(), std::vector<int>{7});
    frames().runFor(0.3);
    EXPECT_EQ(slotUpids(*w), (std::vector<int>{7, -1, -1, -1, -1}));
    EXPECT_TRUE(showsPet(*w, 0));
}

TEST_F(TeamWindowTest, FullSlotsTakeNoPetAndALockedSlotTellsHowItOpens) {
    ownOnly({{5, 1001}, {6, 1002}, {7, 1003}, {8, 1004}});
    functions({{"FUNCTION_PARTNER_SLOT3", 0, 0}, {"FUNCTION_PARTNER_SLOT4", 0, -1}, {"FUNCTION_PARTNER_SLOT5", 0, -1}});
    team(0, {5, 6, 7, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    // Pet 8 is idle, but the three open slots are taken and the other two are locked, so the touch
    // must change nothing and start no flight.
    TameButton* eight = listButton(*w, 8);
    tap(eight);
    EXPECT_EQ(entries(0), (std::vector<int>{5, 6, 7, -1, -1}));
    EXPECT_EQ(copiesIn(w->getAdventureNode(), *w, -1), 0);
    EXPECT_TRUE(eight->isEnabled()) << "the button takes touches again";
    // Index 3 is the fourth slot, so the notice comes from FUNCTION_PARTNER_SLOT4.
    tap(w->getSlot(3).button);
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Open FUNCTION_PARTNER_SLOT4", kOrange}}));
    EXPECT_EQ(entries(0), (std::vector<int>{5, 6, 7, -1, -1}));
}

TEST_F(TeamWindowTest, RecommendedPetsAreTakenAtOpeningAndMarkTheListAndTheSlots) {
    ownOnly({{6, 1007}, {7, 1005}, {5, 1001}, {8, 1004}});  // the strongest-five list in this order
    // Two entries are not -1, so two pets are recommended. Pet 5 is in the team but not one of
    // them, which gives its slot the "down" arrow.
    team(0, {5, 0, -1, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(upids(w->getRecommendedPets()), (std::vector<int>{6, 7})) << "two entries are not locked";
    EXPECT_EQ(arrow(w->getSlot(0).button), "down");
    EXPECT_EQ(arrow(listButton(*w, 6)), "up");
    EXPECT_EQ(arrow(listButton(*w, 7)), "up");
    // Pet 8 is not recommended. Pet 5's arrow is on its slot, not on its list card.
    EXPECT_EQ(arrow(listButton(*w, 8)), "");
    EXPECT_EQ(arrow(listButton(*w, 5)), "");

    // A pet that joins after the opening must not enter the recommendation, even though it is of
    // the same species as the strongest one.
    own(9, 1007, 20);
    tap(listButton(*w, 6));
    frames().runFor(0.2);
    EXPECT_EQ(upids(w->getRecommendedPets()), (std::vector<int>{6, 7})) << "not recomputed while open";
    EXPECT_EQ(arrow(listButton(*w, 6)), "") << "a placed recommended pet loses its arrow";
    EXPECT_EQ(arrow(w->getSlot(1).button), "");
    // Pet 5 is still placed without being recommended, so its arrow stays.
    EXPECT_EQ(arrow(w->getSlot(0).button), "down");
}

TEST_F(TeamWindowTest, FilterAndSortReorderTheListAndTheSlotsFollowIt) {
    ownOnly({});
    own(5, 1001, 3);   // water, 1 star
    own(6, 1007, 1);   // soil, 4 stars
    own(7, 1005, 2);   // water, 3 stars
    team(0, {6, 7, -1, -1, -1});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    // The expected order is asked from the model, so the test holds the window to the model's
    // level order instead of a copied list.
    const std::vector<int> levelOrder = upids(pets().getZQMyPetBreedInfoForPcid(1, true));
    EXPECT_EQ(upids(w->getShownPets()), levelOrder);
    const auto& filters = w->getFilterButtons();
    ASSERT_EQ(filters.size(), 5u);
    // The first button stands for no filter: touching it brings the whole list back.
    EXPECT_EQ(filters[0]->getTag(), 9);
    std::vector<int> water;
    // Drops pet 6, the one that isn't water, and keeps the order of the others, as a filter must
    // not sort again.
    std::copy_if(levelOrder.begin(), levelOrder.end(), std::back_inserter(water), [](int upid) { return upid != 6; });
    tap(filters[2]);  // water
    EXPECT_EQ(upids(w->getShownPets()), water);
    // The slot keeps its pet when a filter hides it from the list; only the link to a list cell is
    // lost.
    EXPECT_EQ(w->getSlot(0).listIndex, -1) << "pet 6 is not shown";
    EXPECT_EQ(w->getSlot(1).listIndex, std::find(water.begin(), water.end(), 7) - water.begin());
    EXPECT_EQ(filters[2]->getColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(filters[0]->getColor(), kBlue);

    tap(filters[0]);
    // Stars are 4 for pet 6, 3 for pet 7 and 1 for pet 5, so the order is 6, 7, 5 and slot 1 now
    // points to index 0.
    pickSort(*w, 1);
    EXPECT_EQ(upids(w->getShownPets()), (std::vector<int>{6, 7, 5})) << "by star";
    EXPECT_EQ(w->getSlot(0).listIndex, 0);
    // The filter starts again from the list made at opening, so the chosen sort no longer shows.
    tap(filters[0]);
    EXPECT_EQ(upids(w->getShownPets()), levelOrder) << "the open-time list keeps level order";
}

TEST_F(TeamWindowTest, TheTutorialsTeamStepReportsTheFirstIdlePetAndFreezesTheList) {
    ownOnly({{5, 1001}, {6, 1002}});
    team(0, {5, 0, -1, -1, -1});
    // Pet 5 is in both teams and pet 6 in neither, which makes 6 the first idle pet.
    team(1, {5, 0, -1, -1, -1});
    myAccount->setState(9);
    myAccount->setNewuser(7, false, false);
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    // Set up before the window opens, as the window looks at the tutorial's step when it is
    // entered.
    engine::test::guide::awaitSteps(*novice, {100930});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->getListView()->getIsMove()) << "the list cannot be dragged in the tutorial";
    tap(listButton(*w, 6));
    // Touching the idle pet both reports the step and adds the pet as usual, and newuser moves
    // from 7 to 9.
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), std::vector<int>{100930});
    EXPECT_EQ(myAccount->getNewuser(), 9);
    EXPECT_EQ(entries(0), (std::vector<int>{5, 6, -1, -1, -1}));
}

TEST_F(TeamWindowTest, TabsAndClosingGuardTheFirstPetAndSendOnlyChangedTeams) {
    connect();
    ownOnly({{4, 1001}, {9, 1002}, {6, 1003}});
    team(0, {4, 0, 0, -1, -1});
    team(1, {4, 0, -1, -1, -1});
    functions({{"FUNCTION_ARENA", 0, -1}});
    // The log must exist before the window is used, as it records the notes while they are posted.
    notes = std::make_unique<net_test::NoteLog>(std::vector<std::string>{"CHANGE_PET_Attack_UP", "ALL_PET_ATTACK_UP"});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->getTabBar()->getTabs().size(), 2u);
    // Captures w by reference, so after a reopening it reads the tabs of the new window and not
    // those of the closed one.
    const auto tabAt = [&](int i) { return w->getTabBar()->getTabs().at(static_cast<size_t>(i)); };

    tap(tabAt(1));
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Open FUNCTION_ARENA", kOrange}})) << "no arena building";
    // A refused change puts the tab bar back to the tab that is still on show.
    EXPECT_EQ(w->getTabBar()->getTouchIndex(), 0);
    EXPECT_TRUE(w->getAdventureNode()->isVisible());

    // An empty first slot holds the window.
    tap(w->getSlot(0).button);
    EXPECT_EQ(entries(0), (std::vector<int>{0, 0, 0, -1, -1}));
    // The close is refused because the first slot is empty; the changed team is neither sent nor
    // lost.
    close(w);
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Nobody", kRed}}));
    EXPECT_TRUE(isOpen());

    // Back to the opening order sends nothing; another team goes out once, as text.
    tap(listButton(*w, 4));
    // The team is [4,0,0,-1,-1] again, as it was at opening. What counts is the difference from
    // the opening state, not whether the player touched anything.
    close(w);
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326679).empty());
    EXPECT_FALSE(isOpen());
    w = open();
    tap(listButton(*w, 9));
    close(w);
    // Adding pet 9 makes a real difference, so one request goes out with team type 0.
    EXPECT_EQ(bodiesAt(server, 326679, 1), (std::vector<std::vector<uint8_t>>{teamBody(0, "[4,9,0,-1,-1]")}));
    const std::vector<net_test::Note> posted = takeNotes();
    // Both notes appear once and in this order. The refused closing and the unchanged one before
    // it posted neither.
    EXPECT_EQ(posted, (std::vector<net_test::Note>{{"CHANGE_PET_Attack_UP"}, {"ALL_PET_ATTACK_UP"}}));

    // With an arena building: the arena tab opens, refuses to leave without a first pet, and its team is sent.
    ownArena();
    w = open();
    tap(tabAt(1));
    EXPECT_TRUE(w->getArenaList()->isVisible());
    EXPECT_FALSE(w->getAdventureNode()->isVisible());
    ArenaListUI* arena = w->getArenaList();
    // Empties the first slot of the arena team; the adventure team has its own slots and keeps its
    // pets.
    tap(arena->getSlot(0).button);
    EXPECT_EQ(entries(1), (std::vector<int>{0, 0, -1, -1, -1}));
    // The same rule guards both ways out: neither the other tab nor closing is open until the
    // arena team has a first pet.
    tap(tabAt(0));
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Nobody", kRed}}));
    EXPECT_TRUE(arena->isVisible());
    EXPECT_EQ(w->getTabBar()->getTouchIndex(), 1);
    close(w);
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Nobody", kRed}}));
    EXPECT_TRUE(isOpen());
    frames().runFor(0.3);
    tap(listButton(*arena, 6));
    frames().runFor(0.2);
    close(w);
    // The second request has team type 1. The adventure team was not changed since this opening
    // and isn't sent again.
    EXPECT_EQ(bodiesAt(server, 326679, 2).back(), teamBody(1, "[6,0,-1,-1,-1]"));
}

TEST_F(TeamWindowTest, OpeningOnTheArenaTabSkipsTheBuildingTest) {
    ownOnly({{4, 1001}});
    // There is no arena building and its function is locked, so a touch on the tab would be
    // refused. Opening straight on it must still work.
    functions({{"FUNCTION_ARENA", 0, -1}});
    team(0, {4, 0, -1, -1, -1});
    team(1, {4, 0, -1, -1, -1});
    PetMypetPartner* w = open(true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTabBar()->getTouchIndex(), 1);
    EXPECT_TRUE(w->getArenaList()->isVisible());
    EXPECT_FALSE(w->getAdventureNode()->isVisible());
    // Touching the chosen arena tab again runs the tab decision, which does test for the building.
    tap(w->getTabBar()->getTabs().at(1));
    EXPECT_EQ(notices(), (std::vector<Notice>{{"Open FUNCTION_ARENA", kOrange}}));
    // The refusal shows a notice but does not throw the player off the tab already open.
    EXPECT_TRUE(w->getArenaList()->isVisible());
}

TEST_F(TeamWindowTest, TheArenaTabShowsItsTeamsPowerAndIgnoresATouchInFlight) {
    ownOnly({{4, 1001}, {9, 1002}, {6, 1003}});
    team(0, {4, 0, -1, -1, -1});
    team(1, {0, 0, -1, -1, -1});
    PetMypetPartner* w = open(true);
    ASSERT_NE(w, nullptr);
    ArenaListUI* arena = w->getArenaList();
    // Reads the label anew at each call, so the value follows the team.
    const auto power = [&] { return arena->getPowerLabel()->getString(); };
    EXPECT_EQ(power(), "0");
    const auto fighting = [](int upid) { return pets().getMyPetBreedInfoForUpid(upid)->getFighting(); };

    // The same button is used through the whole flight. Unlike the adventure tab, this one doesn't
    // fade it at the touch but when the copy arrives.
    TameButton* four = listButton(*arena, 4);
    tap(four);
    EXPECT_EQ(entries(1), (std::vector<int>{4, 0, -1, -1, -1})) << "a pet of the adventure team may join";
    EXPECT_EQ(power(), std::to_string(fighting(4)));
    EXPECT_FALSE(four->getIsTranslucent()) << "faded only when the copy arrives";
    // If the second touch were taken, it would remove the pet that was just added.
    tap(four);
    EXPECT_EQ(entries(1), (std::vector<int>{4, 0, -1, -1, -1})) << "a touch in flight is ignored";
    frames().runFor(0.1);
    frames().step();
    EXPECT_TRUE(four->getIsTranslucent());
    EXPECT_TRUE(four->isEnabled());

    tap(listButton(*arena, 9));
    frames().runFor(0.2);
    // The power on show is the sum of the fighting values of the team's pets.
    EXPECT_EQ(power(), std::to_string(fighting(4) + fighting(9)));
    tap(arena->getSlot(0).button);
    // Removing pet 4 moves pet 9 into the first slot, and the power drops to that of 9 alone.
    EXPECT_EQ(entries(1), (std::vector<int>{9, 0, -1, -1, -1}));
    EXPECT_EQ(power(), std::to_string(fighting(9)));
    EXPECT_FALSE(four->getIsTranslucent());
    ASSERT_NE(arena->getTipsLabel(), nullptr);
    EXPECT_FLOAT_EQ(arena->getTipsLabel()->getPositionY(), 100);

    // The guide cue points at the strongest pet outside the arena team, here pet 6.
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // The hand is a singleton. Hiding it first makes sure that the check below sees this cue's
    // result and not an earlier one.
    hand->dismissArrowsSprite();
    post("GUIDE_PARTNER_ARROW_PET");
    ASSERT_TRUE(hand->isShowArrow());
    const TameButton* six = listButton(*arena, 6);
    const Vec2 centre = six->convertToWorldSpace(Vec2(six->getContentSize().width / 2, six->getContentSize().height / 2));
    // The hand's position is relative to its parent, so both points are turned into world
    // coordinates before they are compared.
    EXPECT_NEAR(hand->getHand()->getParent()->convertToWorldSpace(hand->getHand()->getPosition()).x, centre.x, 0.01);
    hand->dismissArrowsSprite();
}

TEST_F(TeamWindowTest, EnteringReportsToTheMachinesAndTheSlideInRunsTheEquipGuide) {
    ownOnly({{4, 1001}, {9, 1002}});
    team(0, {4, 0, -1, -1, -1});
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    using engine::test::guide::awaitSteps;
    using engine::test::guide::holdSteps;
    using engine::test::guide::passedSteps;

    // The tutorial takes the step: the guide is left alone.
    awaitSteps(*novice, {100920});
    holdSteps(*guide, {1091030, 1091040});
    guide->setScriptIndex(1091030);
    PetMypetPartner* w = open();
    EXPECT_EQ(passedSteps(*novice), std::vector<int>{100920});
    // The two script machines are asked in turn. Once the tutorial has taken step 100920, the
    // guide must stay at its own step.
    EXPECT_EQ(guide->getScriptValue(), 1091030);
    close(w);

    struct Case {
        std::vector<int> team;
        int at;
        int expected;
    };
    // The tutorial now awaits nothing, so entering the window reaches the guide.
    awaitSteps(*novice, {});
    // Pet 9 is outside the team in these rows. That is why 1050030 moves on to 1050050, while
    // 1050020 is not a step that entering handles.
    const std::vector<Case> cases = {
        {{4, 0, -1, -1, -1}, 1091030, 1091040},  // moves on
        {{4, 0, -1, -1, -1}, 1050030, 1050050},  // a pet stands outside the team
        {{4, 0, -1, -1, -1}, 1050020, 1050020},  // another step: nothing
    };
    for (const Case& c : cases) {
        team(0, c.team);
        // Set again for each row, as the row before may have moved the guide.
        holdSteps(*guide, {1050020, 1050030, 1050050, 1091030, 1091040});
        guide->setScriptIndex(c.at);
        w = open();
        EXPECT_EQ(guide->getScriptValue(), c.expected) << c.at;
        close(w);
    }
    // No pet outside the team: the guide is handed step 1050030.
    team(0, {4, 9, -1, -1, -1});
    // With both pets placed there is nothing left to add, so the guide gets step 1050030 itself
    // instead of being moved past it.
    awaitSteps(*guide, {1050030});
    w = open();
    EXPECT_EQ(passedSteps(*guide), std::vector<int>{1050030});
    close(w);

    // The equip guide's flag runs the battle item step once the window slid in.
    guide->stopScript();
    ScriptManager* task = myAccount->getPScriptManager();
    // Built by hand and not with open(), because the flag has to be set before the window is
    // added.
    w = PetMypetPartner::createPartner(false);
    ASSERT_NE(w, nullptr);
    w->setIsEquitScript(true);
    w->addAtSceneCenter(true, true);
    // Being added is not enough: the step starts when the slide-in has ended, so this check must
    // come before the frames run.
    EXPECT_NE(task->getScriptCount(), 96000);
    frames().runFor(0.5);
    EXPECT_EQ(task->getScriptCount(), 96000);
    // The window clears the flag itself, so the step runs once.
    EXPECT_FALSE(w->getIsEquitScript());
    task->stopScript();
}

TEST_F(TeamWindowTest, EachCuePointsTheHandAboveItsTarget) {
    ownOnly({{4, 1001}, {9, 1007}, {6, 1002}});
    functions({{"FUNCTION_PARTNER_ITEM", 0, 0}});
    // Opens all five slots, as two cues point at the third and the fifth.
    team(0, {4, 0, 0, 0, 0});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // Hides the hand, posts the cue and measures where the hand ends up. The target is looked up
    // by the caller before the cue is posted.
    const auto expectAt = [&](const char* cue, const engine::Node* target) {
        SCOPED_TRACE(cue);
        hand->dismissArrowsSprite();
        post(cue);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(hand->isShowArrow());
        const engine::Size size = target->getContentSize();
        const Vec2 centre = target->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        const Vec2 handAt = hand->getHand()->getParent()->convertToWorldSpace(hand->getHand()->getPosition());
        EXPECT_NEAR(handAt.x, centre.x, 0.01);
        // The hand stands 60 above the target's upper edge: for a target 40 high that is 80 above
        // its centre.
        EXPECT_NEAR(handAt.y, centre.y + 60 + size.height / 2, 0.01);
        // The shield takes the target's size, so it frames the button to touch.
        EXPECT_EQ(hand->getShield()->getContentSize(), size);
    };
    // Pet 9 is of species 1007 and the strongest one outside the team, ahead of pet 6.
    expectAt("NOVICE_ARROW_PARENER_PET", listButton(*w, 9));
    expectAt("GUIDE_PARTNER_CANCEL_NEW", w->getSlot(2).button);
    expectAt("GUIDE_PARTNER_UNLOCK_FIVE", w->getSlot(4).button);
    expectAt("GUIDE_PARTNER_ARROW_PET_NEW", listButton(*w, 9));  // the strongest pet outside the team
    expectAt("PARTNER_CHOOSE_ITEM", w->getPanelNode("addItem"));
    hand->dismissArrowsSprite();
    // For the close button just the hand's appearance is tested, not its place.
    post("NOVICE_ARROW_PARENER_CLOSE_BUTTON");
    EXPECT_TRUE(hand->isShowArrow());
    hand->dismissArrowsSprite();
}

TEST_F(TeamWindowTest, TheArenaListRunsItsGuideStepOnEntry) {
    ownOnly({{4, 1001}});
    team(0, {4, 0, -1, -1, -1});
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    engine::test::guide::awaitSteps(*guide, {1060030});
    // The window opens on the adventure tab and the step is still passed, so the arena list is
    // entered together with the window and not first when its tab is shown.
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(*guide), std::vector<int>{1060030});
}

TEST_F(TeamWindowTest, BadTeamsAndReleasedPetsNeverPutAPetTwiceOrReadPastTheTeam) {
    ownOnly({{4, 1001}, {9, 1002}, {6, 1003}});
    // Two faulty teams: one short with pet 4 twice, the other with seven entries. Opening repairs
    // both, not just the team on show.
    team(0, {4, 4});
    team(1, {6, 0, 0, 0, 0, 0, 0});
    PetMypetPartner* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(entries(0), (std::vector<int>{4, 0, -1, -1, -1}));
    // Cut to five entries. The open slots 3 to 5 stay open although no function record is set.
    EXPECT_EQ(entries(1), (std::vector<int>{6, 0, 0, 0, 0}));
    // The card is kept while its pet leaves the model, as happens when a pet is released with the
    // window open.
    TameButton* six = listButton(*w, 6);
    pets().removeMyPetBreedInfoForUpId(6);
    tap(six);
    EXPECT_EQ(entries(0), (std::vector<int>{4, 0, -1, -1, -1})) << "a released pet is not added";
    pets().removeMyPetBreedInfoForUpId(4);
    // A slot can still be emptied when its pet no longer exists, so the team doesn't keep an upid
    // without a pet.
    tap(w->getSlot(0).button);
    frames().runFor(0.3);
    EXPECT_EQ(entries(0), (std::vector<int>{0, 0, -1, -1, -1}));
}

}  // namespace
