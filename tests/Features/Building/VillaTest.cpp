// Tests of the villa window and its pet chooser: the resident, the columns, the filter and sort menu, the selection, and the move-in at the fake game server.
#include "LoveFixture.h"
#include "Heard.h"

#include "Features/Building/AssignWindow.h"
#include "Features/Building/ChooseLivePet.h"
#include "Features/PetCare/PetMypets.h"
#include "Model/PetsManager.h"
#include "UI/ButtonNormal.h"
#include "UI/PulldownMenu.h"
#include "engine/ui/TableViewCell.h"
#include "support/net/QueuedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace love_test {
namespace {

using building_test::Heard;

// Runs the villa window and its pet chooser against a fake game server, from the first tap to the
// frame that the server receives. The move-in tests go through openVilla(), openChooser() and
// pressOk() in that order, then compare the pet stored in the building with the building id stored
// in the pet, since the two have to agree. Tests of the list, the sorting and the scrolling skip
// the villa and create the chooser directly. Each helper runs some frames after its action, so
// that windows have settled before anything is read.
class VillaTest : public LoveTest {
protected:
    void SetUp() override {
        LoveTest::SetUp();
        // The server is a member and so exists before SetUp runs. The connection is made once the
        // base fixture is up.
        connectTo(server);
    }
    AssignWindow* openVilla(ZQUserBuilding* v) {
        AssignWindow* w = AssignWindow::createAssign(v);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) w->addAtSceneCenter(false, false);
        frames().runFor(0.2);
        return w;
    }
    /** Presses Assign and lets the chooser slide in. */
    ChooseLivePet* openChooser(AssignWindow* w) {
        tap(assignButton(w));
        frames().runFor(0.5);
        // The chooser is taken to be whichever window is on top. If another window is there, the
        // cast gives null, which the callers assert on.
        return dynamic_cast<ChooseLivePet*>(top());
    }
    static engine::Node* assignButton(AssignWindow* w) {
        // The button lies one level below the content, inside one of its children, so each child
        // is asked for it by name.
        for (engine::Node* child : w->getContent()->getChildren()) {
            if (engine::Node* b = child->getChildByName(AssignWindow::kAssignName)) return b;
        }
        return nullptr;
    }
    static MyPetsButton* cardIn(const ChooseLivePet* c, int column, const char* slot) {
        engine::TableViewCell* cell = c->getTable()->cellAtIndex(column);
        // Null means either that the column has no cell or that the slot holds no card; callers
        // that need to tell these apart must check the cell themselves.
        return cell != nullptr ? dynamic_cast<MyPetsButton*>(cell->getChildByName(slot)) : nullptr;
    }
    static std::vector<int> upids(const std::vector<ZQMyPetBreedInfo*>& list) {
        std::vector<int> out;
        for (const ZQMyPetBreedInfo* p : list) out.push_back(p->getUpid());
        return out;
    }
    void pressOk(ChooseLivePet* c) {
        // The clock moves on a second first, so this press does not carry the same time as the tap
        // on a card just before it.
        frames().clock().advance(1);
        tap(c->getContent()->getChildByName(ChooseLivePet::kOkName));
        frames().runFor(0.5);
    }
    /** Pets 1 to 5: levels 5, 3, 4, 1, 2 of the forms 1001 (water), 1002 (fire), 2001 (soil), 3001 (none), 1002. */
    static void fivePets() {
        // Two pets share form 1002, so one filter returns more than one pet and its order can be
        // checked. Upids start at 1 because 0 stands for no pet.
        const int forms[] = {1001, 1002, 2001, 3001, 1002};
        const int levels[] = {5, 3, 4, 1, 2};
        for (int i = 0; i < 5; ++i) pet(i + 1, forms[i], levels[i]);
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(VillaTest, TheResidentShowsAsACardOrAsTheNoResidentLabel) {
    pet(5, 2001, 4);
    // The villa may hold an id that matches no owned pet, such as 99. It must then look just like
    // an empty villa.
    const struct {
        const char* what;
        int resident;
        bool card;
    } cases[] = {{"none", 0, false}, {"not owned", 99, false}, {"owned", 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZQUserBuilding* v = villa(60);
        v->setVillaPet(c.resident);
        AssignWindow* w = openVilla(v);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(titleOf(w), "Villa (Lv 1)");
        EXPECT_EQ(w->getResidentCard() != nullptr, c.card);
        // Card and label exclude each other: exactly one of them exists.
        ASSERT_EQ(w->getNoPetLabel() != nullptr, !c.card);
        if (!c.card) {
            EXPECT_EQ(w->getNoPetLabel()->getString(), "Nobody lives here");
        } else {
            EXPECT_EQ(w->getResidentCard()->getNumberLabel()->getString(), "4");
            tap(w->getResidentCard());
            frames().runFor(0.5);
            ASSERT_NE(top(), nullptr);
            EXPECT_EQ(top()->getName(), PetMypets::kName);
        }
        // The owned case leaves a second window on top of the villa, so all are closed before the
        // next round.
        closeAllWindows();
    }
}

TEST_F(VillaTest, TheChooserListsTwoPetsAColumnAndFiltersByElement) {
    fivePets();
    ChooseLivePet* c = ChooseLivePet::createLivePet(0);
    ASSERT_NE(c, nullptr);
    c->addAtSceneCenter(false, false);
    frames().runFor(0.2);
    // Levels 5, 4, 3, 2, 1 belong to pets 1, 3, 2, 5, 4. Filled two to a column, they give (1, 3),
    // (2, 5) and (4).
    EXPECT_EQ(upids(c->getShownPets()), (std::vector<int>{1, 3, 2, 5, 4})) << "level order";
    EXPECT_EQ(c->getColumns(), 3);
    ASSERT_EQ(c->getTable()->getCellsUsed().size(), 3u);
    EXPECT_EQ(cardIn(c, 0, ChooseLivePet::kTopCardName)->getTag(), 1);
    EXPECT_EQ(cardIn(c, 0, ChooseLivePet::kBottomCardName)->getTag(), 3);
    EXPECT_TRUE(cardIn(c, 2, ChooseLivePet::kTopCardName)->isVisible());
    // The spare lower card may be absent or merely hidden; both are accepted.
    const MyPetsButton* lastBottom = cardIn(c, 2, ChooseLivePet::kBottomCardName);
    EXPECT_TRUE(lastBottom == nullptr || !lastBottom->isVisible()) << "the last column has its upper card only";
    ASSERT_EQ(c->getFilterButtons().size(), 5u);
    EXPECT_EQ(c->getFilterButtons()[0]->getColor(), engine::Color3B(126, 210, 34)) << "all starts marked";

    // Tags start at 9, so tag 12 is button 12 - 9 = 3. The second filter shows pet 4, which the
    // first had left out, so each filter must start from all pets and not from the list shown
    // before.
    const struct {
        int tag;
        std::vector<int> shown;
        int columns;
    } filters[] = {{12, {2, 5}, 1}, {10, {4}, 1}, {9, {1, 3, 2, 5, 4}, 3}, {11, {1}, 1}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.tag);
        frames().clock().advance(1);
        tap(c->getFilterButtons()[static_cast<std::size_t>(f.tag - 9)]);
        EXPECT_EQ(upids(c->getShownPets()), f.shown);
        EXPECT_EQ(c->getColumns(), f.columns);
        for (ButtonNormal* b : c->getFilterButtons()) {
            // Exactly one button is marked at a time: choosing a filter also has to reset the
            // previous one.
            EXPECT_EQ(b->getColor(), b->getTag() == f.tag ? engine::Color3B(126, 210, 34) : kIdle) << b->getTag();
        }
    }
    for (ZQMyPetBreedInfo* p : pets().getZQMyPetBreedInfoForPcid(0, true)) {
        // Trait 1 is the water element here. With its pets gone, the water filter has nothing left
        // to show.
        if (p->getPetInfo()->getTrait() == 1) pets().removeMyPetBreedInfoForUpId(p->getUpid());
    }
    ChooseLivePet* dry = ChooseLivePet::createLivePet(0);
    ASSERT_NE(dry, nullptr);
    // This chooser is never added to the scene, so its handler is called directly instead of
    // through a tap.
    dry->buttoninfoback(dry->getFilterButtons()[2]);
    EXPECT_EQ(dry->getColumns(), 0) << "no water pet";
    EXPECT_TRUE(dry->getShownPets().empty());
    EXPECT_EQ(dry->getTable()->getCellsUsed().size(), 0u);
}

TEST_F(VillaTest, SortEntriesShowTheirCaptionsAndApplyTheirOwnOrders) {
    fivePets();
    ChooseLivePet* c = ChooseLivePet::createLivePet(0);
    ASSERT_NE(c, nullptr);
    c->addAtSceneCenter(false, false);
    frames().runFor(0.2);
    PulldownMenu* menu = c->getSortMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getItems().size(), 5u);
    // Captions and orders are paired by position, not by wording: "Sort: Id" applies
    // PET_SORT_LEVEL and "Sort: Tamed" applies PET_SORT_WORK. A change to the menu has to keep
    // both columns in step.
    const struct {
        const char* caption;
        int order;
    } entries[] = {{"Sort: Id", PET_SORT_LEVEL}, {"Sort: Star", PET_SORT_STAR}, {"Sort: Quality", PET_SORT_QUALITY},
                   {"Sort: Work", PET_SORT_FIGHT}, {"Sort: Tamed", PET_SORT_WORK}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto* caption = dynamic_cast<const engine::Label*>(menu->getItems()[static_cast<std::size_t>(i)]->getChildByTag(
            PulldownMenu::kItemLabelTag));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), entries[i].caption);
        std::vector<ZQMyPetBreedInfo*> expected = c->getShownPets();
        // The expected list is sorted by PetsManager itself, so this checks which order an entry
        // applies, not whether that order is right.
        PetsManager::sortMyPet(expected, entries[i].order);
        c->sortBy(i);
        EXPECT_EQ(upids(c->getShownPets()), upids(expected));
        EXPECT_EQ(c->getColumns(), 3);
    }
    // The loop ended on the last entry, so the list now stands in PET_SORT_WORK order and the star
    // order has to be applied anew.
    std::vector<ZQMyPetBreedInfo*> byStar = c->getShownPets();
    PetsManager::sortMyPet(byStar, PET_SORT_STAR);
    frames().clock().advance(1);
    // The title button opens the menu, and the frames after it let the menu unfold before an entry
    // is tapped.
    tap(menu->getTitleButton());
    frames().runFor(0.3);
    tap(menu->getItems()[1]);
    EXPECT_EQ(upids(c->getShownPets()), upids(byStar)) << "chosen in the menu";
    const std::vector<int> last = upids(c->getShownPets());
    // Entries run from 0 to 4, so 5 is the first index past the end.
    c->sortBy(5);
    EXPECT_EQ(upids(c->getShownPets()), last) << "an entry past the menu changes nothing";
}

TEST_F(VillaTest, APressSelectsAndADragScrollsWithoutChoosing) {
    // Levels fall from 19 to 6 as the ids rise, so level order equals id order: column 0 holds
    // pets 1 and 2, column 1 pets 3 and 4. Fourteen pets fill seven columns, which leaves room to
    // scroll.
    for (int i = 1; i <= 14; ++i) pet(i, 2001, 20 - i);
    ChooseLivePet* c = ChooseLivePet::createLivePet(2);
    ASSERT_NE(c, nullptr);
    c->addAtSceneCenter(false, false);
    frames().runFor(0.2);
    MyPetsButton* selected = cardIn(c, 0, ChooseLivePet::kBottomCardName);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selectedLook(selected)) << "the preselected pet";
    tap(selected);
    EXPECT_EQ(c->getSelectedUpid(), 2);
    EXPECT_TRUE(selectedLook(selected)) << "pressing the selected card keeps it selected";

    MyPetsButton* other = cardIn(c, 1, ChooseLivePet::kTopCardName);
    ASSERT_NE(other, nullptr);
    frames().clock().advance(1);
    tap(other);
    EXPECT_EQ(c->getSelectedUpid(), 3);
    EXPECT_TRUE(selectedLook(other));
    // The selection moves rather than grows: the earlier card must go back to its idle look.
    EXPECT_TRUE(idleLook(selected));

    // This card belongs to pet 5 while pet 3 is selected, so a drag mistaken for a press would
    // show up as a changed id.
    MyPetsButton* dragged = cardIn(c, 2, ChooseLivePet::kTopCardName);
    ASSERT_NE(dragged, nullptr);
    const engine::Vec2 from = engine::test::Touches::centreOf(dragged);
    const float before = c->getTable()->getContentOffset().x;
    frames().clock().advance(1);
    touches.drag(from, from - engine::Vec2(s(150), 0.f), 6, frames());
    frames().runFor(0.3);
    EXPECT_LT(c->getTable()->getContentOffset().x, before) << "the list scrolled";
    EXPECT_EQ(c->getSelectedUpid(), 3) << "a drag chooses nothing";
}

TEST_F(VillaTest, CloseAndOkOnTheResidentChangeNothing) {
    // Both sides of the link are set by hand, the pet's building id here and the villa's pet
    // below, as after a real move-in.
    pet(5, 2001, 4)->setBdid(60);
    pet(6, 1001, 4);
    ZQUserBuilding* v = villa(60);
    v->setVillaPet(5);
    AssignWindow* w = openVilla(v);
    ASSERT_NE(w, nullptr);
    Heard heard(AssignWindow::kNotification);
    // Leaving by the close button and confirming the pet that already lives here must have the
    // same result: no change, no notification and no request.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ChooseLivePet* c = openChooser(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getSelectedUpid(), 5);
        if (ok) {
            pressOk(c);
        } else {
            c->closeButtonTouch(c->getCloseButton());  // at scale 2 the button lies past the screen's edge
            frames().runFor(0.5);
        }
        EXPECT_EQ(top(), w);
        EXPECT_EQ(v->getVillaPet(), 5);
        EXPECT_EQ(pets().getMyPetBreedInfoForUpid(5)->getBdid(), 60);
        EXPECT_EQ(heard.count, 0);
        // This looks at frames still waiting to be sent. The check after the loop, with more time
        // run, covers any that already reached the server.
        EXPECT_TRUE(net_test::queuedFrames(326690).empty());
    }
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326690).empty());
}

TEST_F(VillaTest, MovingInEmptiesTheOtherVillaAndTellsServerAndTown) {
    ZQMyPetBreedInfo* old = pet(5, 2001, 4);
    // Both villas start occupied: pet 5 in building 60 and pet 8 in 61. Moving pet 8 into 60
    // therefore has to update two buildings and two pets.
    old->setBdid(60);
    ZQMyPetBreedInfo* mover = pet(8, 1002, 7);
    mover->setBdid(61);
    ZQUserBuilding* v = villa(60);
    ZQUserBuilding* other = villa(61);
    v->setVillaPet(5);
    other->setVillaPet(8);
    AssignWindow* w = openVilla(v);
    ASSERT_NE(w, nullptr);
    MyPetsButton* card = w->getResidentCard();
    ASSERT_NE(card, nullptr);
    // Created before the chooser opens, so that it hears everything sent during the move.
    Heard heard(AssignWindow::kNotification);
    ChooseLivePet* c = openChooser(w);
    ASSERT_NE(c, nullptr);
    MyPetsButton* eight = c->cardForUpid(8);
    ASSERT_NE(eight, nullptr);
    tap(eight);
    ASSERT_EQ(c->getSelectedUpid(), 8);
    pressOk(c);

    // A pet lives in one villa at a time, so moving into 60 empties 61. The pet it displaces ends
    // with building id 0 and does not take the vacated villa.
    EXPECT_EQ(other->getVillaPet(), 0);
    EXPECT_EQ(v->getVillaPet(), 8);
    EXPECT_EQ(mover->getBdid(), 60);
    EXPECT_TRUE(mover->getIsNewBdid());
    EXPECT_EQ(old->getBdid(), 0);
    EXPECT_FALSE(old->getIsNewBdid());
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.last, 8);
    EXPECT_EQ(w->getResidentCard(), card) << "updated in place";
    EXPECT_EQ(card->getNumberLabel()->getString(), "7");
    EXPECT_EQ(card->getStarCount(), 3);
    // One request is enough for the whole exchange. It names the building first and then the pet,
    // and the emptied villa gets no message of its own.
    EXPECT_EQ(bodiesAt(server, 326690, 1), (std::vector<std::vector<uint8_t>>{body({60, 8})}));

    ZQUserBuilding* empty = villa(62);
    AssignWindow* fresh = openVilla(empty);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->getNoPetLabel(), nullptr);
    ChooseLivePet* again = openChooser(fresh);
    ASSERT_NE(again, nullptr);
    frames().clock().advance(1);
    // Pet 5 lost its home in the first move and can be chosen again. As this villa was empty, the
    // window must drop its label and make a card, where the first window only updated one.
    tap(again->cardForUpid(5));
    pressOk(again);
    EXPECT_EQ(empty->getVillaPet(), 5);
    EXPECT_EQ(fresh->getNoPetLabel(), nullptr);
    ASSERT_NE(fresh->getResidentCard(), nullptr);
    EXPECT_EQ(fresh->getResidentCard()->getNumberLabel()->getString(), "4");
}

TEST_F(VillaTest, AResidentFusedAwayOrReleasedLeavesItsVillaEmpty) {
    pet(1, 1001, 5);
    pet(5, 2001, 4);
    pet(6, 1002, 3);
    ZQUserBuilding* first = villa(60);
    ZQUserBuilding* second = villa(61);
    first->setVillaPet(5);
    second->setVillaPet(6);
    // Pet 5 is used up by the fusion with pet 1. Only the villa it lived in may change, which is
    // why a second, occupied villa stands beside it.
    OperationSceneServerLogic::requestUserPetSynthetic(1, 5, 0, 0);
    EXPECT_EQ(first->getVillaPet(), 0) << "the fused pet no longer lives there";
    EXPECT_EQ(second->getVillaPet(), 6);
    OperationSceneServerLogic::requestUserPetsRelease(6);
    EXPECT_EQ(second->getVillaPet(), 0);
    // The window is opened after the fusion, so it shows what the building holds now and must have
    // no card.
    AssignWindow* w = openVilla(first);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getResidentCard(), nullptr);
}

}  // namespace
}  // namespace love_test
