// Tests of the my-pets window on a fixture account through the touch entries: the chosen pet and the grid's offset,
// the class, element and sort choices, card colours, new marks acknowledged at the fake game server, the battle-team
// button and its mark, the entry hooks by new-user stage, and the reloads after a release or a fusion.
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypetPartner.h"
#include "PetCareFixture.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/MyPetsButton.h"
#include "UI/PulldownMenu.h"
#include "engine/base/Boxed.h"
#include "engine/text/Label.h"
#include "support/guide/GuideSteps.h"
#include "support/harness/Touches.h"

namespace {

using engine::Color3B;
using engine::Vec2;
using engine::test::Touches;
using pet_care_test::PetCareTest;

const Color3B kChosen(242, 146, 41);
const Color3B kTeam(212, 72, 72);
// Shared by the cards of idle pets and by the class and element buttons that are not chosen.
const Color3B kNormal(90, 170, 197);
// The class and element buttons turn green when chosen, while a chosen card turns orange.
const Color3B kButtonChosen(126, 210, 34);

// Counts the pets of the species cycle; pet 21 comes on top, so the full list has kPets + 1
// entries.
constexpr int kPets = 20;

// The cell at index i starts i * 116 from the list's left end, which is what the expected scroll
// offsets are computed from.
constexpr float kCellWidth = 116;

/** The cycle of species the fixture pets take, by upid. */
int speciesOf(int upid) {
    // Upid 1 takes 1001, 2 takes 1005 and 9 starts over at 1001, so odd upids get 1001 to 1004 and
    // even ones 1005 to 1008. The expected class and element lists below depend on this order.
    static const int cycle[] = {1001, 1005, 1002, 1006, 1003, 1007, 1004, 1008};
    return cycle[(upid - 1) % 8];
}

/**
 * Pets 1 to 20, pet u at level 21 - u (so the level order is the upid order), species by
 * speciesOf; pet 21 alone in class 3. The adventure team holds 6, 14, 2, 10 and 18 (the
 * strongest, so no idle pet beats them), the arena team 3. Pets 1 and 5 are new.
 */
class MyPetsWindowTest : public PetCareTest {
protected:
    void SetUp() override {
        PetCareTest::SetUp();
        for (int u = 1; u <= kPets; ++u) own(u, speciesOf(u), kPets + 1 - u);
        // Level 1, the same as pet 20. The level order has to put 21 after 20 for levelOrder,
        // which sorts by upid, to match the grid.
        own(21, 1009, 1);
        for (int u : {1, 5}) pets().getMyPetBreedInfoForUpid(u)->setNewstate(1);
        team(0, {6, 14, 2, 10, 18});
        // Pet 3 is in this team alone, so its red card shows that a place in either team counts.
        // The other four slots hold -1.
        team(1, {3, -1, -1, -1, -1});
    }

    static PetMypetTableView* grid(const PetMypets* w) { return w->getGrid(); }
    // Zero at the start of the list and negative once it is scrolled: -116 puts the second cell at
    // the left edge.
    static float offset(const PetMypets* w) { return grid(w)->getTable()->getContentOffset().x; }
    // Works for cards whose cell exists at the current scroll offset. The assertion leaves this
    // helper alone, so after a failure the calling test still runs on.
    void tapCard(const PetMypets* w, ssize_t index) {
        MyPetsButton* card = grid(w)->cardAt(index);
        ASSERT_NE(card, nullptr) << index;
        tap(card);
    }
    // Finds the button by tag, not by its place in the row. Tag 0 stands for all classes, 2 and 3
    // for single ones. The tests tap the result unchecked, so the tag must exist.
    static ButtonNormal* classButton(const PetMypets* w, int tag) {
        for (ButtonNormal* b : w->getClassButtons()) {
            if (b->getTag() == tag) return b;
        }
        return nullptr;
    }
    // Tag 9 stands for all elements, 10 for pets without one and 12 for fire.
    static ButtonNormal* elementButton(const PetMypets* w, int tag) {
        for (ButtonNormal* b : w->getElementButtons()) {
            if (b->getTag() == tag) return b;
        }
        return nullptr;
    }
    // Goes through the menu as a player does: the title opens the list, then the entry is tapped.
    // Entries count from 0 in the order level, star, quality, power, work.
    void pickSort(const PetMypets* w, int entry) {
        PulldownMenu* menu = w->getSortMenu();
        tap(menu->getTitleButton());
        ASSERT_TRUE(menu->getListContainer()->isVisible());
        tap(menu->getItems().at(static_cast<size_t>(entry)));
        ASSERT_EQ(menu->getMenuCurrIndex(), entry);
    }
    static std::vector<int> shown(const PetMypets* w) { return upids(grid(w)->getPets()); }
    // Counts instead of just searching, so a pet listed twice gives 2 and fails a check for 1.
    static int shows(const PetMypets* w, int upid) {
        const std::vector<int> list = shown(w);
        return static_cast<int>(std::count(list.begin(), list.end(), upid));
    }
    static std::vector<int> levelOrder(const std::vector<int>& list) {
        std::vector<int> out = list;
        std::sort(out.begin(), out.end());  // upid order is level order here
        return out;
    }
    // Gives 0 both without a detail page and with a page that has no pet; the fixture's upids
    // start at 1, so 0 cannot be mistaken for a pet.
    static int detailPet(const PetMypets* w) {
        const PetMypetInfo* page = grid(w)->getDetailPage();
        return page != nullptr && page->getPet() != nullptr ? page->getPet()->getUpid() : 0;
    }
};

TEST_F(MyPetsWindowTest, OpeningChoosesThePetAndBringsItsCellToTheLeftEdgeWithinTheEnd) {
    const float viewWidth = 1024 - 210;
    // 116 * 21 = 2436 against a view of 814, so the list can scroll to -1622 at most. Pet 21 at
    // index 20 would need -2320 to reach the left edge and stops at the end instead.
    const float contentWidth = kCellWidth * (kPets + 1);
    struct Case {
        const char* why;
        int upid;
        int index;
        float offset;
    } cases[] = {
        {"-1: the first pet at offset 0", -1, 0, 0.f},
        {"an unknown upid: the first pet", 999, 0, 0.f},
        {"the tenth pet at the left edge", 10, 9, -9 * kCellWidth},
        {"the last pet: the list's end", 21, 20, viewWidth - contentWidth},
    };
    for (const Case& c : cases) {
        PetMypets* w = openMyPets(c.upid);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getName(), PetMypets::kName);
        EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(963), w) << c.why;
        EXPECT_EQ(grid(w)->getSelectedIndex(), c.index) << c.why;
        EXPECT_FLOAT_EQ(offset(w), c.offset) << c.why;
        EXPECT_EQ(detailPet(w), grid(w)->getPets().at(c.index)->getUpid()) << c.why;
        // The view is 814 / 116, just over 7 cells wide, so it touches 8 cells at most offsets and
        // 9 at the worst; a grid that built a cell for each pet would have 21.
        EXPECT_LE(grid(w)->getTable()->getCellsUsed().size(), 9) << "only the visible cells exist: " << c.why;
        // This case's window has to go before the next one opens, or the lookup by tag could find
        // the old window.
        w->removeFromParent();
        frames().step();
    }
}

TEST_F(MyPetsWindowTest, CardsAreOrangeWhenChosenRedInATeamElseBlueAndShowTheirPet) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    struct Row {
        ssize_t index;
        // Index i holds pet i + 1: pet 1 is chosen, 2 and 6 are in the adventure team, 3 is in the
        // arena team, 4 and 5 are idle.
        Color3B colour;
    } rows[] = {{0, kChosen}, {1, kTeam}, {2, kTeam}, {3, kNormal}, {4, kNormal}, {5, kTeam}};
    for (const Row& r : rows) {
        MyPetsButton* card = grid(w)->cardAt(r.index);
        ASSERT_NE(card, nullptr) << r.index;
        EXPECT_EQ(card->getColor(), r.colour) << "card " << r.index;
    }
    MyPetsButton* first = grid(w)->cardAt(0);
    ASSERT_NE(first->getNumberLabel(), nullptr);
    ASSERT_NE(first->getElementIcon(), nullptr);
    // The number on a card is the pet's level: pet 1 is at level 21 - 1 = 20.
    EXPECT_EQ(first->getNumberLabel()->getString(), std::to_string(kPets));
    EXPECT_EQ(first->getStarCount(), 1);
    EXPECT_TRUE(first->getElementIcon()->isVisible());

    tapCard(w, 3);
    EXPECT_EQ(grid(w)->cardAt(3)->getColor(), kChosen);
    EXPECT_EQ(grid(w)->cardAt(0)->getColor(), kNormal);
    EXPECT_EQ(detailPet(w), 4);
    // Pet 3 is in a team, but being chosen wins over the team colour. The next tap moves the
    // choice on, and the card has to turn red again, not blue.
    tapCard(w, 2);
    EXPECT_EQ(grid(w)->cardAt(3)->getColor(), kNormal);
    EXPECT_EQ(grid(w)->cardAt(2)->getColor(), kChosen);
    tapCard(w, 4);
    EXPECT_EQ(grid(w)->cardAt(2)->getColor(), kTeam) << "back to its team colour";
}

TEST_F(MyPetsWindowTest, NewMarksAreAcknowledgedOnceAtTheServer) {
    connect();
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pets().getMyPetBreedInfoForUpid(1)->getNewstate(), 0) << "the chosen pet at once";
    EXPECT_FALSE(grid(w)->cardAt(0)->airNodeVisble());
    // Pet 5 is new too, but its mark stays until its own card is chosen; opening the window
    // acknowledges the first pet alone.
    ASSERT_TRUE(grid(w)->cardAt(4)->airNodeVisble());
    tapCard(w, 4);
    EXPECT_FALSE(grid(w)->cardAt(4)->airNodeVisble());
    EXPECT_EQ(pets().getMyPetBreedInfoForUpid(5)->getNewstate(), 0);
    // Cards 0 and 4 were acknowledged before and pet 2 on card 1 was never new, so these three
    // taps must add no request to the two expected.
    tapCard(w, 0);
    tapCard(w, 4);
    tapCard(w, 1);
    EXPECT_EQ(bodiesAt(server, 326713, 2), (std::vector<std::vector<uint8_t>>{body({4000, 1}), body({4000, 5})}));
}

TEST_F(MyPetsWindowTest, ClassElementAndSortChoicesFilterAndOrderTheGrid) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    const std::vector<int> all = shown(w);
    ASSERT_EQ(all.size(), static_cast<size_t>(kPets + 1));
    EXPECT_EQ(all, levelOrder(all));
    EXPECT_EQ(w->getSortMenu()->getTitleLabel()->getString(), "Sort: Level");
    std::vector<std::string> entries;
    for (const engine::Node* item : w->getSortMenu()->getItems()) {
        entries.push_back(static_cast<const engine::Label*>(item->getChildByTag(PulldownMenu::kItemLabelTag))
                              ->getString());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Sort: Level", "Sort: Star", "Sort: Quality", "Sort: Power",
                                                 "Sort: Work"}));

    // Re-tapping the chosen class changes nothing, not even a sort.
    pickSort(w, 1);
    const std::vector<int> byStar = shown(w);
    // Guards the next check: if the star order equalled the level order, a re-tap that wrongly
    // reset the sort would go unnoticed.
    EXPECT_NE(byStar, all);
    EXPECT_EQ(grid(w)->getPets().at(0)->getPetInfo()->getStar(), 4);
    tap(classButton(w, 0));
    EXPECT_EQ(shown(w), byStar);
    EXPECT_EQ(w->getSortMenu()->getMenuCurrIndex(), 1);

    // Another class: its pets in level order, the element row and the sort title reset.
    tap(elementButton(w, 11));
    tap(classButton(w, 2));
    EXPECT_EQ(classButton(w, 2)->getColor(), kButtonChosen);
    EXPECT_EQ(classButton(w, 0)->getColor(), kNormal);
    EXPECT_EQ(elementButton(w, 9)->getColor(), kButtonChosen);
    EXPECT_EQ(elementButton(w, 11)->getColor(), kNormal);
    EXPECT_EQ(w->getSortMenu()->getMenuCurrIndex(), 0);
    EXPECT_EQ(w->getSortMenu()->getTitleLabel()->getString(), "Sort: Level");
    const std::vector<int> classB = shown(w);
    // Pets 8 and 16 are missing although their upids are even: both take species 1008, which is
    // not of this class.
    EXPECT_EQ(classB, (std::vector<int>{2, 4, 6, 10, 12, 14, 18, 20}));
    EXPECT_EQ(grid(w)->getPcid(), 2);
    EXPECT_EQ(grid(w)->getSelectedIndex(), 0);

    // An element after a sort: the class's level order, filtered.
    pickSort(w, 1);
    // The grid is in star order now, so the fire list below can come out as 4, 12, 20 only if the
    // filter starts from the level order again.
    EXPECT_NE(shown(w), classB);
    tap(elementButton(w, 12));  // fire
    EXPECT_EQ(shown(w), (std::vector<int>{4, 12, 20}));
    EXPECT_EQ(elementButton(w, 12)->getColor(), kButtonChosen);
    tap(elementButton(w, 12));
    EXPECT_EQ(shown(w), (std::vector<int>{4, 12, 20})) << "the chosen element again: the same";
    tap(elementButton(w, 10));
    EXPECT_TRUE(shown(w).empty()) << "no pet of class B without element";
    EXPECT_TRUE(grid(w)->getEmptyLabel()->isVisible());
    EXPECT_EQ(grid(w)->getEmptyLabel()->getString(), "No pets");
    // An element without pets hides the page and keeps it, so the next choice can show it again.
    // Losing the last pet of a class removes the page instead, as the release test checks.
    EXPECT_FALSE(grid(w)->getDetailPage()->isVisible());
    tap(elementButton(w, 9));
    EXPECT_EQ(shown(w), classB);
    EXPECT_FALSE(grid(w)->getEmptyLabel()->isVisible());
    EXPECT_TRUE(grid(w)->getDetailPage()->isVisible());
    EXPECT_EQ(detailPet(w), 2);
}

TEST_F(MyPetsWindowTest, ThePartnerMarkFollowsTheFinderAndTheTeamWindowReportsItsCloseInTheTutorial) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    // A mark not made yet and a hidden one both count as no mark, since the window need not create
    // it before it is first wanted.
    EXPECT_TRUE(w->getAttackUpMark() == nullptr || !w->getAttackUpMark()->isVisible()) << "no idle pet is stronger";
    // Pet 18 leaves the team and its slot stays empty, which gives the finder an idle pet worth
    // adding. The mark changes on the posted cue, so each team change here is followed by one.
    team(0, {6, 14, 2, 10, 0});
    post("CHANGE_PET_Attack_UP");
    ASSERT_NE(w->getAttackUpMark(), nullptr);
    EXPECT_TRUE(w->getAttackUpMark()->isVisible());
    EXPECT_EQ(w->getAttackUpMark()->getParent(), w->getPartnerButton());
    team(0, {6, 14, 2, 10, 18});
    post("CHANGE_PET_Attack_UP");
    EXPECT_FALSE(w->getAttackUpMark()->isVisible());

    // 9 is the tutorial state in which the team window's close is reported; 0 is the
    // counter-check.
    for (int state : {9, 0}) {
        myAccount->setState(state);
        NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
        // The machine waits at the step in both rounds, so an empty list for state 0 means nothing
        // was reported, not that nobody listened.
        engine::test::guide::awaitSteps(*novice, {100940});
        // Not a multiple of the cell width, so a grid that snapped back to a cell or reloaded to
        // the chosen pet would end at another offset.
        grid(w)->getTable()->setContentOffset(Vec2(-300, 0));
        tap(w->getPartnerButton());
        frames().runFor(0.5);
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->getName(), PetMypetPartner::kName);
        top->removeWindowFromParent();
        frames().runFor(0.5);
        EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w);
        EXPECT_EQ(engine::test::guide::passedSteps(*novice), state == 9 ? std::vector<int>{100940} : std::vector<int>{})
            << state;
        EXPECT_FLOAT_EQ(offset(w), -300) << "the grid keeps its scroll offset";
    }

    // The team window outliving this one keeps its callback safe.
    tap(w->getPartnerButton());
    frames().runFor(0.5);
    BaseWindow* partner = WindowManager::getInstance()->getTopWindow();
    ASSERT_EQ(partner->getName(), PetMypetPartner::kName);
    // Reverses the order used in the loop: this window goes first, and the team window's close
    // then runs its callback with nobody left to tell.
    w->removeFromParent();
    frames().step();
    partner->removeWindowFromParent();
    frames().runFor(0.5);
}

// A scene that goes with both windows open (a reload) takes this window's place on it first,
// while the team window still holds this window: the place is gone, and nothing may reach it.
TEST_F(MyPetsWindowTest, TheSceneGoingUnderTheTeamWindowLeavesThisWindowWithoutItsGonePlace) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    tap(w->getPartnerButton());
    frames().runFor(0.5);
    ASSERT_EQ(WindowManager::getInstance()->getTopWindow()->getName(), PetMypetPartner::kName);
    // The scene's end would otherwise destroy the window, and the checks below still read it.
    w->retain();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames().step();
    EXPECT_EQ(w->getRootNode(), nullptr);
    // Changing the order normally acts on the window's place in the scene. With that place gone
    // the call has to return without touching it.
    w->setZOrder(3);
    w->release();
    frames().step();
}

TEST_F(MyPetsWindowTest, TheTutorialCuePointsTheHandAtThePartnerButton) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    post("NOVICE_ARROW_PARENER_BUTTON");
    ButtonNormal* partner = w->getPartnerButton();
    EXPECT_EQ(partner->getButtonType(), 1);
    ArrowsSprite* arrow = ArrowsSprite::getInstance();
    ASSERT_TRUE(arrow->isShowArrow());
    EXPECT_EQ(arrow->getHand()->getParent(), w->getContent());
    // The hand points from 60 above the button's top edge: the position is the button's centre,
    // and half its height leads to the edge.
    const Vec2 expected = partner->getPosition() + Vec2(0, 60 + partner->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(arrow->getHand()->getPositionX(), expected.x);
    EXPECT_FLOAT_EQ(arrow->getHand()->getPositionY(), expected.y);
    EXPECT_EQ(arrow->getShield()->getContentSize(), partner->getContentSize());
    // The shield covers exactly the button but is placed by its left edge, hence half a width less
    // than the button's centre.
    EXPECT_FLOAT_EQ(arrow->getShield()->getPositionX(), partner->getPositionX() - partner->getContentSize().width / 2);
    // The arrow is a single shared instance, so it would otherwise stay up beyond this test.
    arrow->dismissArrowsSprite();
}

// The new-user stage decides which novice step is reported, and at stage 4 the start pet's level
// does too. Outside those stages a running guide is told; the task machine hears of the entry only
// when no guide runs, even if the guide waits at a step that does not match.
TEST_F(MyPetsWindowTest, EnteringReportsToTheStepMachinesByTheNewUserStage) {
    // Each machine waits at the step a case may report (a guide or task step of 0: not running);
    // what it moved past is what it was told.
    struct Case {
        const char* why;
        int stage;
        bool startAtMax;
        int noviceStep;
        int guideStep;
        int taskStep;
        bool defeat;
        std::vector<int> novice, guide, task;
    } cases[] = {
        {"4, start pet at its maximum", 4, true, 100300, 0, 0, false, {100300}, {}, {}},
        {"4, start pet below it", 4, false, 100320, 0, 0, false, {100320}, {}, {}},
        {"4, start pet below it, not the maximum's step", 4, false, 100300, 0, 0, false, {}, {}, {}},
        {"5", 5, true, 100300, 1050020, 60001, false, {}, {}, {}},
        {"7", 7, true, 100910, 0, 0, false, {100910}, {}, {}},
        {"9", 9, true, 100300, 0, 0, false, {100300}, {}, {}},
        {"guide at 1050020", 101, true, 100300, 1050020, 60001, false, {}, {1050020}, {}},
        {"guide at 1091020", 0, true, 100300, 1091020, 0, false, {}, {1091020}, {}},
        {"guide at another step", 101, true, 100300, 1050021, 60001, false, {}, {}, {}},
        {"task at 60001, no guide", 101, true, 100300, 0, 60001, false, {}, {}, {60001}},
        {"task at another step", 101, true, 100300, 0, 60002, false, {}, {}, {}},
        {"after a defeat", 101, true, 100300, 0, 0, true, {}, {}, {}},
    };
    ZQMyPetBreedInfo* start = pets().getMyPetBreedInfoForUpid(7);
    // Marks pet 7 as the start pet, whose level the two kinds of stage 4 case depend on.
    start->setGetway(1);
    namespace guide = engine::test::guide;
    for (const Case& c : cases) {
        // New machines for each case, so the steps read back at the end cannot come from an
        // earlier one.
        auto* novice = new NoviceScriptManager();
        auto* feature = new GuideScriptManager();
        auto* task = new ScriptManager();
        myAccount->setPNoviceScriptManager(novice);
        myAccount->setPGuideScriptManager(feature);
        myAccount->setPScriptManager(task);
        myAccount->setNewuser(c.stage, false, false);
        // Puts the pet in the middle of a level: 100 * 3 - 50 = 250 for level 3, and likewise for
        // the maximum.
        start->setExp(100 * (c.startAtMax ? kMaxLevel : 3) - 50);
        guide::awaitSteps(*novice, {c.noviceStep});
        if (c.guideStep != 0) guide::awaitSteps(*feature, {c.guideStep});
        if (c.taskStep != 0) guide::awaitSteps(*task, {c.taskStep});
        // Created by hand instead of with openMyPets, because the defeat flag must be set before
        // the window enters the scene, which is when it reports.
        PetMypets* w = PetMypets::createPets(-1);
        ASSERT_NE(w, nullptr);
        w->setIsAernaClose(c.defeat);
        w->addAtSceneCenter(false, false);
        frames().step();
        EXPECT_EQ(guide::passedSteps(*novice), c.novice) << c.why;
        if (c.defeat) {
            EXPECT_EQ(feature->getScriptVector(), std::vector<int>{1080030}) << c.why << ": the feeding guide";
        } else if (c.guideStep != 0) {
            EXPECT_EQ(guide::passedSteps(*feature), c.guide) << c.why;
        } else {
            // No guide was started for this case, so one that runs now was started by the window;
            // that is right only after a defeat.
            EXPECT_FALSE(feature->isRunScript()) << c.why;
        }
        if (c.taskStep != 0) {
            EXPECT_EQ(guide::passedSteps(*task), c.task) << c.why;
        }
        w->removeFromParent();
        frames().step();
    }

    // After a defeat without pets there is no detail page and no feeding step.
    pets().changeMyPetBreedInfoAllVector({});
    PetMypets* w = PetMypets::createPets(-1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(grid(w)->getDetailPage(), nullptr);
    EXPECT_TRUE(grid(w)->getEmptyLabel()->isVisible());
    // The last case's machine may be running a guide, which would spoil the check that none is
    // started.
    myAccount->setPGuideScriptManager(new GuideScriptManager());
    w->setIsAernaClose(true);
    w->addAtSceneCenter(false, false);
    frames().step();
    EXPECT_FALSE(myAccount->getPGuideScriptManager()->isRunScript()) << "no feeding guide";
}

TEST_F(MyPetsWindowTest, AListedPetIsHeldOnceByAllTheListsAndOutlivesItsRemovalUntilTheyLetItGo) {
    ZQMyPetBreedInfo* pet = pets().getMyPetBreedInfoForUpid(10);  // class B, never the first shown
    ASSERT_NE(pet, nullptr);
    pet->retain();  // read here after the window lets it go
    // Without this frame, pending autoreleases would lower the count later and make the
    // comparisons with base wrong.
    frames().step();  // what the set-up autoreleased goes first
    const unsigned base = pet->getReferenceCount();
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    // Three lists that each retained the pet would give base + 3.
    EXPECT_EQ(pet->getReferenceCount(), base + 1) << "the class list, the shown list and the grid share one hold";
    tap(classButton(w, 2));
    EXPECT_EQ(pet->getReferenceCount(), base + 1) << "the class list shares the hold of every owned pet";

    // Gone from the owned list without a reload: still listed, so still held.
    pets().removeMyPetBreedInfoForUpId(10);
    frames().step();
    const unsigned removed = pet->getReferenceCount();
    EXPECT_EQ(removed, 2u) << "this test's and the window's";
    EXPECT_EQ(shows(w, 10), 1);
    // Class B lists 2, 4, 6 and then 10, so the removed pet still stands at index 3 until the
    // lists are built again.
    EXPECT_EQ(grid(w)->getPets().at(3)->getUpid(), 10);

    // The next class list is of the owned list as it is now: the old hold goes with the lists that shared it.
    tap(classButton(w, 0));
    EXPECT_EQ(shows(w, 10), 0);
    EXPECT_EQ(pet->getReferenceCount(), 1u);
    pet->release();
}

TEST_F(MyPetsWindowTest, AfterAReleaseOrAFusionTheGridAndLaterChoicesShowOnlyTheRemainingPets) {
    PetMypets* w = openMyPets(2);
    ASSERT_NE(w, nullptr);
    pets().removeMyPetBreedInfoForUpId(2);
    // Reloads after the chosen pet is gone: the choice falls back to index 0 and the detail page
    // has to follow it.
    grid(w)->relenode(nullptr);
    EXPECT_EQ(grid(w)->getSelectedIndex(), 0);
    EXPECT_EQ(detailPet(w), 1) << "pets[0]";
    EXPECT_EQ(shows(w, 2), 0);
    // The element and sort choices start from lists kept apart from the grid's own, so a reload
    // that refreshed just the grid would bring pet 2 back here.
    tap(elementButton(w, 9));
    EXPECT_EQ(shows(w, 2), 0) << "an element choice";
    pickSort(w, 3);
    EXPECT_EQ(shows(w, 2), 0) << "a sort choice";

    // A fusion posts the mark's cue and reloads.
    team(0, {6, 14, 10, 18, 0});
    // The team has an empty slot, but no cue was posted, so the mark is still off; the fusion
    // reload below has to post it.
    EXPECT_FALSE(w->getAttackUpMark() != nullptr && w->getAttackUpMark()->isVisible());
    pets().removeMyPetBreedInfoForUpId(4);
    grid(w)->updataFosion(nullptr);
    ASSERT_NE(w->getAttackUpMark(), nullptr);
    EXPECT_TRUE(w->getAttackUpMark()->isVisible());
    EXPECT_EQ(shown(w), levelOrder(shown(w)));
    EXPECT_EQ(shows(w, 4), 0);
    tap(elementButton(w, 12));
    EXPECT_EQ(shows(w, 4), 0);

    // Releasing the last pet of the shown class: no detail page, the empty label.
    tap(classButton(w, 3));
    ASSERT_EQ(shown(w), std::vector<int>{21});
    pets().removeMyPetBreedInfoForUpId(21);
    grid(w)->relenode(nullptr);
    EXPECT_TRUE(shown(w).empty());
    EXPECT_EQ(grid(w)->getDetailPage(), nullptr);
    // Looks for the node as well as the pointer, so a page that was forgotten but left in the grid
    // would be found.
    EXPECT_EQ(grid(w)->getChildByTag(PetMypetTableView::kDetailTag), nullptr);
    EXPECT_TRUE(grid(w)->getEmptyLabel()->isVisible());
    grid(w)->relenode(nullptr);  // nothing left: nothing to do
    tap(elementButton(w, 9));
    EXPECT_TRUE(shown(w).empty());
}

TEST_F(MyPetsWindowTest, ALevelUpRefreshesTheChosenCardAndAMissingPetLeavesIt) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    MyPetsButton* card = grid(w)->getSelectedButton();
    ASSERT_NE(card, nullptr);
    const std::string before = card->getNumberLabel()->getString();
    // No pet has upid 999, so the chosen card keeps its number.
    grid(w)->upuataLvel(engine::Integer::create(999));
    EXPECT_EQ(card->getNumberLabel()->getString(), before);
    // 100 * 25 - 50 = 2450 lies within level 25, while the card still shows 20 until the refresh.
    // The card fetched at the start is read again, so the refresh must happen in place.
    pets().getMyPetBreedInfoForUpid(1)->setExp(100 * 25 - 50);
    grid(w)->upuataLvel(engine::Integer::create(1));
    EXPECT_EQ(card->getNumberLabel()->getString(), "25");
    grid(w)->upuataLvel(nullptr);
    EXPECT_EQ(card->getNumberLabel()->getString(), "25");
}

TEST_F(MyPetsWindowTest, APetWithoutSpeciesGivesACardWithoutPictureStarsOrElement) {
    PetMypets* w = openMyPets(-1);
    ASSERT_NE(w, nullptr);
    ZQMyPetBreedInfo* pet = pets().getMyPetBreedInfoForUpid(4);
    pet->setPetInfo(nullptr);
    // Cards take their looks when the table is built, so the change shows only after this reload,
    // and the card is fetched after it.
    grid(w)->updataTableView();
    MyPetsButton* card = grid(w)->cardAt(3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getStarCount(), 0);
    EXPECT_TRUE(card->getElementIcon() == nullptr || !card->getElementIcon()->isVisible());
    EXPECT_TRUE(card->getPicture() == nullptr || !card->getPicture()->isVisible());
    // Pet 4 is at level 21 - 4 = 17, which does not depend on the species and has to stay on the
    // card.
    EXPECT_EQ(card->getNumberLabel()->getString(), std::to_string(kPets - 3));
}

}  // namespace
