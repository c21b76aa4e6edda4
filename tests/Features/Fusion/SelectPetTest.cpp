// The pet chooser: its candidates for each opening, the info view, filter and sort, the confirmation and the guide.
#include <algorithm>

#include "FusionFixture.h"

#include "Features/Profile/PetPageView.h"
#include "UI/GreySprite.h"
#include "UI/JigsawSprite.h"
#include "UI/PulldownMenu.h"

namespace fusion_test {
namespace {

// The defaults let a case list only what it is about: {1, 2001, 3} is a level 3 pet without
// qualities. A getway of 1 makes it the starting pet the case names speak of.
struct Owned {
    int upid;
    int piid;
    int level = 1;
    int getway = 0;
    std::vector<int> qualities = {};
};

class SelectPetTest : public FusionTest {
protected:
    /** The owned pets made from `owned`, in its order; a form the data set lacks fails the test. */
    static std::vector<ZQMyPetBreedInfo*> own(const std::vector<Owned>& owned) {
        // This overload hides the fixture's own(upid, piid, level) inside this class. pet() still
        // reaches that one, because it is a member of the base class.
        std::vector<ZQMyPetBreedInfo*> out;
        for (const Owned& o : owned) {
            ZQMyPetBreedInfo* p = pet(o.upid, o.piid, o.qualities, o.level);
            if (p == nullptr) {
                // The missing pet is skipped, so the result is shorter than the input; callers
                // assert on the size to stop there.
                ADD_FAILURE() << "no pet of form " << o.piid;
                continue;
            }
            // Set separately because pet() takes no getway.
            p->setGetway(o.getway);
            out.push_back(p);
        }
        return out;
    }
    /** The translucent flags of the cards in sight, by candidate index. */
    static std::vector<bool> translucent(SelectPet* c) {
        std::vector<bool> out;
        for (ssize_t i = 0; i < static_cast<ssize_t>(c->getCandidates().size()); ++i) {
            // No scrolling is done here. A card without a cell reads as false, the same as an
            // opaque card, so this only suits lists short enough to be in sight.
            engine::TableViewCell* cell = c->getTable()->cellAtIndex(i);
            auto* card = cell != nullptr ? dynamic_cast<TameButton*>(cell->getChildByTag(SelectPet::kCardTag)) : nullptr;
            out.push_back(card != nullptr && card->getIsTranslucent());
        }
        return out;
    }
    static TameButton* cardAt(SelectPet* c, ssize_t i) {
        // Looks the card up afresh each time and gives null when the index has no cell at the
        // moment.
        engine::TableViewCell* cell = c->getTable()->cellAtIndex(i);
        return cell != nullptr ? dynamic_cast<TameButton*>(cell->getChildByTag(SelectPet::kCardTag)) : nullptr;
    }
    static ButtonNormal* filter(SelectPet* c, int tag) {
        // The element filters are tagged with the element number and the one for everything with
        // kAllTag; an unknown tag gives null.
        for (ButtonNormal* b : c->getFilterButtons()) {
            if (b->getTag() == tag) return b;
        }
        return nullptr;
    }
};

TEST_F(SelectPetTest, CandidatesFollowTheOpening) {
    // In the first case pet 3 has the highest level but 3 stars against a limit of 2, so it goes
    // last and translucent. In the vice case the main form is 2012, so ten forms each way is 2002
    // to 2022: pets 12 and 13 sit just on the edges, pets 11 (2001) and 14 (2023) just outside,
    // and 18 belongs to another line.
    const struct {
        const char* why;
        std::vector<Owned> owned;
        std::vector<int> upids;
        int starLimit;
        std::vector<int> expected;
        std::vector<bool> translucent;
    } cases[] = {
        {"main pet, house level 2: stars 1 and 2 in level order, then star 3",
         {{1, 2001, 3}, {2, 2002, 5}, {3, 2003, 9}, {4, 2004, 1}}, {}, 2, {2, 1, 4, 3}, {false, false, false, true}},
        {"transfer: all but the two chosen, none translucent",
         {{1, 2001, 3}, {2, 2002, 5}, {3, 2003, 9}, {4, 2004, 1}}, {2, 3}, 0, {1, 4}, {false, false}},
        {"vice pet: the line ten forms each way, without the main, a chosen vice or the starting pet",
         {{10, 2012}, {11, 2001}, {12, 2002}, {13, 2022}, {14, 2023}, {15, 2012}, {16, 2011, 1, 1, {1, 2}},
          {17, 2013}, {18, 3001}},
         {10, 17}, 3, {15, 12, 13}, {false, false, false}},
        {"vice pet on a loop of forms: the walk ends, each pet once", {{20, 3001}, {21, 3002}}, {20}, 3, {21}, {false}},
        {"quality guide, main pet: only the starting pet", {{30, 2001, 4, 1, {2}}, {31, 2002, 9}}, {}, 2, {30}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Pets of the previous case would otherwise join this one's candidates.
        pets().changeMyPetBreedInfoAllVector({});
        ASSERT_EQ(own(c.owned).size(), c.owned.size());
        SelectPet* chooser = openChooser(c.upids, c.starLimit);
        ASSERT_NE(chooser, nullptr);
        // Order counts as well as membership: in the vice case pet 15, of the main pet's own form,
        // comes before 12 from the earlier forms and 13 from the later ones, though all are level
        // 1.
        EXPECT_EQ(upids(chooser->getCandidates()), c.expected);
        EXPECT_EQ(translucent(chooser), c.translucent);
        // Form cards appear only when no pet qualifies, and every case here has at least one
        // candidate.
        EXPECT_EQ(chooser->getFormCards().size(), 0u);
        // The chooser is taken off the scene and a frame is run, so the next case opens on its
        // own.
        chooser->removeFromParent();
        frames().step();
    }
}

TEST_F(SelectPetTest, ListedPetsOutliveTheOwnedListWhileTheChooserLivesAndOnlyThen) {
    // The cases cover the different ways a list is put together. Those that leave a pet out matter
    // because a record dropped from the list must not stay held, nor be released once too often.
    const struct {
        const char* why;
        std::vector<Owned> owned;
        std::vector<int> upids;
        int starLimit;
        std::vector<int> expected;
    } cases[] = {
        {"vice pet: the starting pet of the main pet's own breed left out",
         {{10, 2012}, {11, 2012, 1, 1}, {12, 2012}, {13, 2011}}, {10}, 3, {12, 13}},
        {"vice pet: the starting pet of the next breed left out", {{10, 2012}, {11, 2011, 1, 1}, {12, 2012}, {13, 2011}},
         {10}, 3, {12, 13}},
        {"transfer: the two chosen left out", {{1, 2001}, {2, 2002}, {3, 2003}}, {1, 2}, 0, {3}},
        {"main pet", {{1, 2001, 3}, {2, 2002, 5}, {3, 2003, 9}}, {}, 2, {2, 1, 3}},
    };
    // The owned list let go while the chooser is open: every listed pet removed, or the list replaced.
    for (const bool replaced : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.why << (replaced ? ", list replaced" : ", pets removed"));
            pets().changeMyPetBreedInfoAllVector({});
            // Running a frame lets references that end with the frame go before any counting
            // starts. The same is done after the pets are made, so that only lasting references
            // remain.
            frames().step();
            const std::vector<ZQMyPetBreedInfo*> owned = own(c.owned);
            ASSERT_EQ(owned.size(), c.owned.size());
            frames().step();
            // The test's own reference keeps each record readable: a count of 1 is that reference alone.
            for (ZQMyPetBreedInfo* p : owned) p->retain();
            SelectPet* chooser = openChooser(c.upids, c.starLimit);
            ASSERT_NE(chooser, nullptr);
            ASSERT_EQ(upids(chooser->getCandidates()), c.expected);
            if (replaced) {
                // Either way the owned list drops its references to the listed pets. In the other
                // branch pets that were left out stay owned until the list is emptied further
                // down.
                pets().changeMyPetBreedInfoAllVector({});
            } else {
                for (const int upid : c.expected) pets().removeMyPetBreedInfoForUpId(upid);
            }
            frames().step();
            for (const ZQMyPetBreedInfo* p : chooser->getCandidates()) {
                // One reference is the test's own, so anything above 1 after the owned list let go
                // must come from the chooser.
                EXPECT_GT(p->getReferenceCount(), 1u) << "held by the chooser: " << p->getUpid();
            }
            // Tapping now shows that the choice works on the chooser's own records, as the owned
            // list no longer has this pet.
            tapCandidate(chooser, c.expected.front());  // within the star limit
            ASSERT_NE(chooser->getChosenPet(), nullptr);
            EXPECT_EQ(chooser->getChosenPet()->getUpid(), c.expected.front());
            // Sorting reorders the list while the chooser is the only other holder, so a pet
            // released during the reordering would be lost here.
            chooser->sortBy(PET_SORT_LEVEL);
            EXPECT_EQ(chooser->getCandidates().size(), c.expected.size()) << "the same pets, still shown";
            // Keeps the chooser alive past its removal so its count can be read. A count of 1
            // shows that nothing else holds it, and the release after that destroys it.
            chooser->retain();
            chooser->removeFromParent();
            frames().step();
            ASSERT_EQ(chooser->getReferenceCount(), 1u);
            chooser->release();
            // Pets that were never listed are still owned in the removal cases; emptying the list
            // leaves the test's reference as the only one expected.
            pets().changeMyPetBreedInfoAllVector({});
            frames().step();
            for (ZQMyPetBreedInfo* p : owned) {
                // A higher count would be a reference the chooser failed to give back; a lower one
                // could not be read here at all without the test's own retain.
                EXPECT_EQ(p->getReferenceCount(), 1u) << "let go with the chooser: " << p->getUpid();
                p->release();
            }
        }
    }
}

TEST_F(SelectPetTest, TheQualityGuidesViceChoiceOffersThePreviewPet) {
    // The starting pet already has quality 2, so the first two it lacks are 1 and 3, and its form
    // 2003 leads back along the line to 2001.
    pet(30, 2003, {2}, 4)->setGetway(1);
    // Same form and a higher level, which would make it a candidate in an ordinary vice choice;
    // here it must not appear.
    pet(31, 2003, {}, 9);
    SelectPet* chooser = openChooser({30}, 2);
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->getCandidates().size(), 1u);
    const ZQMyPetBreedInfo* preview = chooser->getCandidates().front();
    EXPECT_EQ(preview->getPetInfo()->getPiid(), kFirstForm) << "the first form of the starting pet's line";
    EXPECT_EQ(preview->getQuality(), (std::vector<int>{1, 3})) << "the first two it lacks";
    frames().step();  // the preview record lives past the frame that made it
    // The 0 is a upid, not an index: the preview record is not an owned pet and is found under
    // upid 0.
    tapCandidate(chooser, 0);
    // Compared by pointer, so the choice has to be the listed record itself and not an equal copy.
    EXPECT_EQ(chooser->getChosenPet(), preview);
}

TEST_F(SelectPetTest, AStarAboveTheLimitRefusesWithTheStarTip) {
    pet(1, 2003, {}, 9);  // 3 stars
    pet(2, 2001);
    // The limit handed over is 2 although the placed house is level 3. The argument decides, not
    // the building.
    SelectPet* chooser = openChooser({}, 2);
    ASSERT_NE(chooser, nullptr);
    // The refused pet is the level 9 one; its level does not help against the star limit.
    tapCandidate(chooser, 1);
    // Both numbers in the tip come from the pet: a 3 star pet needs a level 3 house. The limit of
    // 2 is not mentioned.
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"Level 3 house for 3 stars", kRed}}));
    EXPECT_EQ(chooser->getChosenPet(), nullptr);
    EXPECT_EQ(chooser->getSelectedIndex(), -1);
}

TEST_F(SelectPetTest, TheChosenPetShowsItsLettersBonusAndQualitySprites) {
    // Three qualities at 5 % each give the +15% expected for both damage and health, and ids 1, 3
    // and 12 become the letters A, C and L.
    pet(1, 2001, {1, 3, 12});
    pet(2, 2002, {4});
    SelectPet* chooser = openChooser({}, 2);
    ASSERT_NE(chooser, nullptr);
    // The info nodes are only made by the first tap; until then the hint takes their place.
    EXPECT_TRUE(chooser->getInfoNodes().empty()) << "nothing of the info view before a tap";
    ASSERT_NE(chooser->getHint(), nullptr);
    EXPECT_TRUE(chooser->getHint()->isVisible());

    tapCandidate(chooser, 1);
    engine::Node* content = chooser->getContent();
    EXPECT_EQ(textOf(content->getChildByTag(SelectPet::kNameTag)), "N2001");
    EXPECT_EQ(textOf(content->getChildByTag(SelectPet::kLettersTag)), "A, C, L");
    EXPECT_EQ(textOf(content->getChildByTag(SelectPet::kDamageTag)), "+15%");
    EXPECT_EQ(textOf(content->getChildByTag(SelectPet::kHealthTag)), "+15%");
    EXPECT_EQ(chooser->getQualitySprites().size(), 12u) << "the sprites tagged 1 to 3 of the four groups";
    // All twelve sprites are there for every pet; only the shader tells owned qualities from
    // missing ones, so the check is on colour and not on presence.
    EXPECT_EQ(coloured(chooser->getQualitySprites()), (std::vector<int>{1, 3, 12}));
    EXPECT_EQ(coloured(chooser->getLetterSprites()), (std::vector<int>{1, 3, 12}));
    EXPECT_FALSE(chooser->getHint()->isVisible());
    TameButton* card = cardAt(chooser, 1);
    ASSERT_NE(card, nullptr);
    // Orange marks the chosen card, the blue checked below is the resting colour.
    EXPECT_EQ(card->getColor(), (engine::Color3B{242, 146, 41}));

    // Another pet: the first card goes back to blue, the sprites follow.
    tapCandidate(chooser, 2);
    EXPECT_EQ(cardAt(chooser, 1)->getColor(), (engine::Color3B{90, 170, 197}));
    // Exactly {4} also proves that the colours of the first pet's qualities were taken back.
    EXPECT_EQ(coloured(chooser->getQualitySprites()), (std::vector<int>{4}));
    EXPECT_EQ(textOf(content->getChildByTag(SelectPet::kLettersTag)), "D");
}

TEST_F(SelectPetTest, SortingKeepsTheSelectionAndAFilterThatLeavesNothingShowsTheNotice) {
    pet(1, 2001, {}, 9);  // star 1, element 0
    pet(2, 2002, {}, 5);  // star 2, element 1
    pet(3, 2005, {}, 1);  // star 2, element 0
    // Limit 3 admits every form, so the star limit plays no part in the order seen here.
    SelectPet* chooser = openChooser({}, 3);
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(upids(chooser->getCandidates()), (std::vector<int>{1, 2, 3}));
    tapCandidate(chooser, 1);
    ASSERT_EQ(chooser->getSelectedIndex(), 0);

    PulldownMenu* sort = chooser->getSortMenu();
    ASSERT_NE(sort, nullptr);
    tap(sort->getHeaderPanel());
    ASSERT_TRUE(sort->getIsOpen());
    // The sort constant doubles as the position of its entry in the menu.
    tap(sort->getItems().at(PET_SORT_STAR));
    // Pets 2 and 3 both have 2 stars; the higher level, 5 against 1, puts pet 2 first. Pet 1 has a
    // single star and goes last despite level 9.
    EXPECT_EQ(upids(chooser->getCandidates()), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(chooser->getSelectedIndex(), 2) << "the selected pet moved to the end";
    // The selection follows the pet and not the position, so the index moves from 0 to 2 while the
    // chosen pet stays the same.
    EXPECT_EQ(chooser->getChosenPet()->getUpid(), 1);

    tap(filter(chooser, 2));  // fire: no candidate has element 2
    EXPECT_TRUE(chooser->getCandidates().empty());
    ASSERT_NE(chooser->getEmptyNotice(), nullptr);
    EXPECT_TRUE(chooser->getEmptyNotice()->isVisible());
    // Notice and hint exclude each other: with nothing to pick, there is no hint to pick
    // something.
    EXPECT_FALSE(chooser->getHint()->isVisible());
    EXPECT_EQ(chooser->getSelectedIndex(), -1);
    // Green marks the active filter, and the button for all elements falls back to blue.
    EXPECT_EQ(filter(chooser, 2)->getColor(), (engine::Color3B{126, 210, 34}));
    EXPECT_EQ(filter(chooser, SelectPet::kAllTag)->getColor(), (engine::Color3B{90, 170, 197}));
    // The info nodes are hidden and kept, so they can be filled again by the next choice.
    for (engine::Node* node : chooser->getInfoNodes()) EXPECT_FALSE(node->isVisible());

    tap(filter(chooser, 0));
    // By star order pet 3 would come before pet 1. The level order shows that a filter starts from
    // the first list and drops the sort chosen earlier.
    EXPECT_EQ(upids(chooser->getCandidates()), (std::vector<int>{1, 3})) << "filtered from the list as first built";
    EXPECT_FALSE(chooser->getEmptyNotice()->isVisible());
    // Pet 1 is listed again but no longer selected, so the hint returns in place of its info.
    EXPECT_TRUE(chooser->getHint()->isVisible());
}

TEST_F(SelectPetTest, AFilterRefillsTheCardsInSightForTheirNewPetsAndATapPicksTheNewPet) {
    pet(1, 2002, {}, 5);      // star 2, element 1
    pet(2, 2005, {1, 2}, 4);  // star 2, element 0
    pet(3, 2006, {1}, 3);     // star 3, above the limit, element 1
    pet(4, 2001, {}, 2);      // star 1, element 0
    SelectPet* chooser = openChooser({}, 2);
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(upids(chooser->getCandidates()), (std::vector<int>{1, 2, 4, 3}));
    // Remembers the card objects themselves, to tell later whether a card was refilled or
    // replaced.
    std::vector<TameButton*> built;
    for (ssize_t i = 0; i < 4; ++i) built.push_back(cardAt(chooser, i));
    tapCandidate(chooser, 1);
    ASSERT_EQ(chooser->getSelectedIndex(), 0);

    // A failed ASSERT leaves only this lambda, so the test goes on to the next filter even when
    // one list is wrong.
    const auto expectCardsOf = [&](const std::vector<int>& shown) {
        ASSERT_EQ(upids(chooser->getCandidates()), shown);
        for (ssize_t i = 0; i < static_cast<ssize_t>(shown.size()); ++i) {
            SCOPED_TRACE(testing::Message() << "card " << i);
            const ZQMyPetBreedInfo* p = chooser->getCandidates()[static_cast<size_t>(i)];
            TameButton* card = cardAt(chooser, i);
            ASSERT_NE(card, nullptr);
            EXPECT_NE(std::find(built.begin(), built.end(), card), built.end()) << "the card was refilled, not built again";
            // A tap is resolved through the button index, so a reused card must carry the index of
            // its new place.
            EXPECT_EQ(card->getButtonIndex(), i);
            // The 2 repeats the star limit given to openChooser above. In the second list pet 3
            // takes over a card that was opaque for pet 4 and must turn translucent.
            EXPECT_EQ(card->getIsTranslucent(), p->getPetInfo()->getStar() > 2);
            EXPECT_EQ(textOf(card->getNumberLabel()), std::to_string(p->getLevel()));
            EXPECT_EQ(textOf(card->getParent()->getChildByTag(SelectPet::kCountTag)), "(" + std::to_string(p->getQuality().size()) + ")");
            // Filtering clears the selection, so no card may keep the frame or the orange of the
            // pet it showed before.
            EXPECT_FALSE(card->getSelectionFrame()->isVisible());
            EXPECT_EQ(card->getColor(), (engine::Color3B{90, 170, 197}));
        }
    };
    tap(filter(chooser, 0));
    expectCardsOf({2, 4});  // the first card showed the chosen pet 1
    tap(filter(chooser, 1));
    expectCardsOf({1, 3});  // the second card showed pet 4, within the limit

    // Card 0 now stands for pet 1 again after having shown pet 2; the tap must reach the current
    // one.
    tapCandidate(chooser, 1);
    ASSERT_NE(chooser->getChosenPet(), nullptr);
    EXPECT_EQ(chooser->getChosenPet()->getUpid(), 1);
    tapCandidate(chooser, 3);
    // A refused tap leaves the earlier choice in place and does not clear it.
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"Level 3 house for 3 stars", kRed}}));
    EXPECT_EQ(chooser->getChosenPet()->getUpid(), 1) << "pet 3 is above the limit";
}

TEST_F(SelectPetTest, ALovingViceIsRefusedAndAConfirmedPetReachesTheCloseCallback) {
    pet(1, 2001);
    // State 1 is what the chooser takes for a pet in love.
    pet(2, 2002)->setState(1);
    pet(3, 2003);
    SelectPet* chooser = openChooser({1}, 3);
    ASSERT_NE(chooser, nullptr);
    int closed = 0;
    // Three outcomes stay apart: -1 means the callback never ran, 0 that the window closed without
    // a confirmed pet, anything else is the confirmed upid.
    int confirmed = -1;
    chooser->closeCallBack = [&](BaseWindow* w) {
        auto* c = static_cast<SelectPet*>(w);
        ++closed;
        confirmed = c->getIsSelectPet() && c->getChosenPet() != nullptr ? c->getChosenPet()->getUpid() : 0;
    };
    tapCandidate(chooser, 2);
    // The tap on the card is accepted; the refusal comes only with OK, and it must neither close
    // the window nor run the callback.
    tap(chooser->getContent()->getChildByName(SelectPet::kOkName));
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"In love", kRed}}));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), chooser) << "the chooser stays";

    // After the refusal the same chooser has to accept another pet, without being opened again.
    tapCandidate(chooser, 3);
    tap(chooser->getContent()->getChildByName(SelectPet::kOkName));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(confirmed, 3);
}

TEST_F(SelectPetTest, ATeamPetIsRefusedAsAViceButServesTheTransfer) {
    pet(1, 2001);
    pet(2, 2002);
    pet(3, 2003);
    // Puts pet 2 into a team, which is what the vice choice refuses and the transfer allows.
    team(0, {2, 0, -1, -1, -1});
    SelectPet* vice = openChooser({1}, 3);
    ASSERT_NE(vice, nullptr);
    tapCandidate(vice, 2);
    tap(vice->getContent()->getChildByName(SelectPet::kOkName));
    // The text table has no entry for this key, so the toast shows the key itself.
    EXPECT_EQ(shownToasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_RELEASE_BATTLE_PET_TIPS", kRed}}));
    EXPECT_FALSE(vice->getIsSelectPet());
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), vice) << "the chooser stays";
    // Nothing was confirmed, so the window has to be removed by hand, and half a second of frames
    // lets it go before the transfer chooser opens.
    vice->removeWindowFromParent();
    frames().runFor(0.5);

    // The limit of 0 makes this a transfer; the second upid of 0 stands for the place still to be
    // filled.
    SelectPet* transfer = openChooser({1, 0}, 0);
    ASSERT_NE(transfer, nullptr);
    int confirmed = 0;
    transfer->closeCallBack = [&confirmed](BaseWindow* w) {
        auto* c = static_cast<SelectPet*>(w);
        confirmed = c->getIsSelectPet() && c->getChosenPet() != nullptr ? c->getChosenPet()->getUpid() : 0;
    };
    tapCandidate(transfer, 2);
    tap(transfer->getContent()->getChildByName(SelectPet::kOkName));
    // Checked after OK, and the toast of the first chooser was already cleared by the earlier
    // shownToasts call, so any entry here would come from the transfer.
    EXPECT_TRUE(shownToasts().empty());
    EXPECT_EQ(confirmed, 2) << "a transfer keeps both pets";
}

TEST_F(SelectPetTest, WithoutALinePetTheFormsOfTheLineOpenThePager) {
    // Form 3003 has no neighbours and the main pet itself is never a candidate, so the list comes
    // out empty.
    pet(1, 3003);
    SelectPet* chooser = openChooser({1}, 3);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getTable(), nullptr);
    // The line consists of this single form, hence one card, and there is no table at all.
    ASSERT_EQ(chooser->getFormCards().size(), 1u);
    tap(chooser->getFormCards().front());
    auto* pager = dynamic_cast<PetPageView*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(pager, nullptr);
    // The pager counts from 0, so petno 26 is page 25. This rests on the catalogue numbering its
    // forms from 1 to 26 without a gap.
    EXPECT_EQ(pager->getCurrentIndex(), 25) << "petno 26";
}

TEST_F(SelectPetTest, AFeatureGuideHearsEntryTapAndOkAndItsCuesPointTheHand) {
    // Each step is ten apart: the main pet case starts at 1090020, reaches 1090030 when the
    // chooser opens, 1090040 on the card tap and 1090050 on OK.
    const struct {
        const char* why;
        std::vector<int> upids;
        int before;
        std::vector<int> after;  // the current step after entry, tap and OK
        const char* cardCue;
        const char* okCue;
    } cases[] = {
        {"main pet", {}, 1090020, {1090030, 1090040, 1090050}, "GUIDE_FUSION_CHOOSE_HERO_PET", "GUIDE_FUSION_CHOOSE_HERO_PET_CONFIRM"},
        {"vice pet", {1}, 1090060, {1090070, 1090080, 1090090}, "GUIDE_FUSION_PET_FUSION_CHOOSE_ADD_PET",
         "GUIDE_FUSION_PET_CHOOSE_ADD_PET_CONFIRM"},
    };
    // Made once for both cases, since choosing does not use the pets up. Both are within the limit
    // of 2, and in the vice case pet 2 is the one left to choose.
    pet(1, 2001);
    pet(2, 2002);
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        guide->initFusionPet();
        // Jumps straight to the step before the chooser opens, so the opening itself has to
        // advance the guide.
        guide->setScriptIndex(c.before);
        SelectPet* chooser = openChooser(c.upids, 2);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(guide->getScriptValue(), c.after[0]);

        // Entry may already have put the hand up. Dismissing it before each cue makes isShowArrow
        // answer for that cue alone.
        hand->dismissArrowsSprite();
        post(c.okCue);
        EXPECT_FALSE(hand->isShowArrow()) << "no OK button yet";
        post(c.cardCue);
        ASSERT_TRUE(hand->isShowArrow());
        TameButton* card = cardAt(chooser, 0);
        EXPECT_EQ(card->getButtonType(), 1);
        // The shield taking the card's size shows that the hand points at the first card and not
        // just anywhere.
        EXPECT_EQ(hand->getShield()->getContentSize(), card->getContentSize());
        hand->dismissArrowsSprite();

        tapCandidate(chooser, chooser->getCandidates().front()->getUpid());
        EXPECT_EQ(guide->getScriptValue(), c.after[1]);
        hand->dismissArrowsSprite();
        post(c.okCue);
        // The same cue that did nothing before the tap now finds the OK button, which appears with
        // the chosen pet.
        EXPECT_TRUE(hand->isShowArrow());
        hand->dismissArrowsSprite();
        tap(chooser->getContent()->getChildByName(SelectPet::kOkName));
        EXPECT_EQ(guide->getScriptValue(), c.after[2]);
        frames().runFor(0.5);
        // Ends this guide run so that the next case can start its own from initFusionPet.
        guide->stopScript();
    }
}

}  // namespace
}  // namespace fusion_test
