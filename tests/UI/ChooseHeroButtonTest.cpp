// Tests of the tutorial choice card: selection looks, the cheer and the return to idle, grey pet pictures, row
// references, taps and missing files.
#include <string>

#include <gtest/gtest.h>

#include "StoryKitFixture.h"
#include "UI/ChooseHeroButton.h"
#include "UI/GreySprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"

namespace ui_test {
namespace {

using ChooseHeroButtonTest = StoryKitTest;

// Builds tutorial choice cards from person and pet rows and checks them through their getters and
// the name of the running animation sequence. A test creates a card of size kCard and adds it to
// the scene when frames or touches have to reach it; frames() then moves time on so that a cheer
// can end and fall back to idle. Both kinds share setSelected() but react differently: a person
// card switches its light and backgrounds, while a pet card brings colour into its picture.
const engine::Size kCard(202 * kScale, 253 * kScale);

// The animation manager travels as the user object of the animation's root node. The result is
// null for a null root as well as for a user object of another type, so callers assert it before
// use.
engine::AnimationManager* timeline(engine::Node* root) {
    return root != nullptr ? dynamic_cast<engine::AnimationManager*>(root->getUserObject()) : nullptr;
}

// Reads the colour through the tagged child of the panel, so the card must have been built with
// its panel and front.
engine::Color3B frontColour(const ChooseHeroButton* card) {
    return card->getPanel()->getChildByTag(ChooseHeroButton::kPanelFrontTag)->getColor();
}

TEST_F(ChooseHeroButtonTest, APersonCardCheersOnEverySelectionAndReturnsToIdle) {
    ChooseHeroButton* card = ChooseHeroButton::create(people()->getPeopleInfoForPpid(5001), kCard);
    ASSERT_NE(card, nullptr);
    scene()->addChild(card);
    engine::AnimationManager* anim = timeline(card->getPersonAnimation());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getRunningSequenceName(), "idle_b");
    EXPECT_EQ(card->getPersonAnimation()->getParent(),
              card->getPanel()->getChildByTag(ChooseHeroButton::kPanelInnerTag));

    // The times fix the cheer's length between 0.3 and 0.6 s. The second selection comes at 0.3 s,
    // so at 0.6 s a cheer that had not restarted would already be back at idle_b; the restarted
    // one has run for 0.3 s and ends before 0.9 s.
    card->setSelected(true);
    EXPECT_EQ(anim->getRunningSequenceName(), "select_b");
    frames().runFor(0.3);
    card->setSelected(true);
    EXPECT_EQ(anim->getRunningSequenceName(), "select_b");
    frames().runFor(0.3);
    EXPECT_EQ(anim->getRunningSequenceName(), "select_b") << "the second selection started the cheer again";
    frames().runFor(0.3);
    EXPECT_EQ(anim->getRunningSequenceName(), "idle_b");

    // The end of the cheer is recognised whatever the case of its name.
    anim->runAnimationsForSequenceNamed("SELECT_B");
    frames().runFor(0.6);
    EXPECT_EQ(anim->getRunningSequenceName(), "idle_b");
}

TEST_F(ChooseHeroButtonTest, DeselectingAPersonCardShowsTheUnselectedBackgroundAgain) {
    ChooseHeroButton* card = ChooseHeroButton::create(people()->getPeopleInfoForPpid(5001), kCard);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getGreyBackground(), nullptr);
    ASSERT_NE(card->getSelectedBackground(), nullptr);
    ASSERT_NE(card->getSelectedLight(), nullptr);
    ASSERT_NE(card->getCheckMark(), nullptr);
    struct Look {
        bool light, selectedBg, unselectedBg, check;
        engine::Color3B front;
    };
    // Takes the whole look in one go after each change, so the five checks of a pass describe the
    // same moment.
    auto look = [card] {
        return Look{card->getSelectedLight()->isVisible(), card->getSelectedBackground()->isVisible(),
                    card->getGreyBackground()->isVisible(), card->getCheckMark()->isVisible(), frontColour(card)};
    };
    const engine::Color3B blue(90, 170, 197), orange(242, 146, 41);
    for (const bool selected : {false, true, false}) {
        // The first pass skips the call because a new card is unselected, so it checks the look
        // that create() gives. The second pass selects, and the third deselects because
        // getSelected() is still true, which must bring back the look of the first.
        if (selected || card->getSelected()) card->setSelected(selected);
        const Look now = look();
        EXPECT_EQ(card->getSelected(), selected);
        EXPECT_EQ(now.light, selected);
        EXPECT_EQ(now.selectedBg, selected);
        EXPECT_EQ(now.unselectedBg, !selected);
        EXPECT_EQ(now.check, selected);
        EXPECT_EQ(now.front, selected ? orange : blue);
    }
}

TEST_F(ChooseHeroButtonTest, APetPictureStartsGreyAndStaysColouredOnceChosen) {
    ChooseHeroButton* card = ChooseHeroButton::create(pets()->getZQPetInfo(1001), kCard);
    ASSERT_NE(card, nullptr);
    scene()->addChild(card);
    // On a pet card getGreyBackground() is the pet's picture; on a person card the same getter
    // gives the unselected background.
    GreySprite* picture = card->getGreyBackground();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isGray());
    engine::AnimationManager* anim = timeline(card->getPetAnimation());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getRunningSequenceName(), "idle_rb");

    card->setSelected(true);
    EXPECT_FALSE(picture->isGray());
    EXPECT_EQ(anim->getRunningSequenceName(), "cheer_rb");
    EXPECT_FALSE(card->getSelectedLight()->isVisible()) << "the light is a person card's";
    frames().runFor(0.6);
    EXPECT_EQ(anim->getRunningSequenceName(), "idle_rb");

    // Deselecting resets the front colour but leaves the picture coloured. Going back to grey
    // takes an explicit setgrey(true), so the two calls are checked apart.
    card->setSelected(false);  // another card was chosen
    EXPECT_FALSE(picture->isGray());
    EXPECT_EQ(frontColour(card), engine::Color3B(90, 170, 197));
    card->setgrey(true);
    EXPECT_TRUE(picture->isGray());
}

TEST_F(ChooseHeroButtonTest, ReplacedRowsLeaveTheCatalogueCountsAsTheyWere) {
    ZQPetInfo* first = pets()->getZQPetInfo(1001);
    ZQPetInfo* other = pets()->getZQPetInfo(2001);
    ZQPeopleInfo* keeper = people()->getPeopleInfoForPpid(5001);
    ZQPeopleInfo* anna = people()->getPeopleInfoForPpid(5022);
    ASSERT_TRUE(first && other && keeper && anna);
    // The counts are taken before any card exists. Each row must return to its own number, whether
    // it was replaced on a card (1001 and 5001) or put in later (2001 and 5022); a missed release
    // would leave a count higher, and a surplus one would leave it lower.
    const unsigned before[] = {first->getReferenceCount(), other->getReferenceCount(), keeper->getReferenceCount(),
                               anna->getReferenceCount()};
    {
        // The created cards are autoreleased into this inner pool. Its end drops those references
        // inside the test, after the cards have left the scene, so the rows are given back before
        // the counts are compared.
        engine::AutoreleasePool pool;
        ChooseHeroButton* petCard = ChooseHeroButton::create(first, kCard);
        ChooseHeroButton* personCard = ChooseHeroButton::create(keeper, kCard);
        ASSERT_NE(petCard, nullptr);
        ASSERT_NE(personCard, nullptr);
        petCard->setPetInfo(other);
        EXPECT_EQ(petCard->getPetInfo(), other);
        personCard->setPeopleInfo(anna);
        scene()->addChild(petCard);
        scene()->addChild(personCard);
        frames().step();
        petCard->removeFromParent();
        personCard->removeFromParent();
    }
    frames().step();
    EXPECT_EQ(first->getReferenceCount(), before[0]);
    EXPECT_EQ(other->getReferenceCount(), before[1]);
    EXPECT_EQ(keeper->getReferenceCount(), before[2]);
    EXPECT_EQ(anna->getReferenceCount(), before[3]);
}

TEST_F(ChooseHeroButtonTest, ATapReachesTheClickListenerWithoutAPressAnimation) {
    ChooseHeroButton* card = ChooseHeroButton::create(people()->getPeopleInfoForPpid(5001), kCard);
    ASSERT_NE(card, nullptr);
    card->setPosition(400, 400);
    scene()->addChild(card);
    int clicks = 0;
    // The listener also receives the other touch types, so it counts the release alone; one tap
    // must give exactly 1.
    card->addTouchListener([&clicks](engine::Ref*, TouchType type) { clicks += type == TouchReleased ? 1 : 0; });
    touches.tap(engine::Vec2(400, 400), 3, frames());
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(card->getScale(), 1.f);
}

TEST_F(ChooseHeroButtonTest, MissingFilesAndRowsLeavePartsOut) {
    // The casts choose the overload: a bare nullptr would fit both the pet and the person version
    // of create().
    EXPECT_EQ(ChooseHeroButton::create(static_cast<ZQPetInfo*>(nullptr), kCard), nullptr);
    EXPECT_EQ(ChooseHeroButton::create(static_cast<ZQPeopleInfo*>(nullptr), kCard), nullptr);

    ChooseHeroButton* person = ChooseHeroButton::create(people()->getPeopleInfoForPpid(5050), kCard);
    ChooseHeroButton* pet = ChooseHeroButton::create(pets()->getZQPetInfo(2001), kCard);
    ASSERT_NE(person, nullptr);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(person->getPersonAnimation(), nullptr);
    EXPECT_EQ(pet->getPetAnimation(), nullptr);
    EXPECT_EQ(pet->getGreyBackground(), nullptr) << "no picture frame for that breed";
    scene()->addChild(person);
    scene()->addChild(pet);
    // The setters must cope with the absent animation and picture. The 0.6 s is the span in which
    // the other tests see a cheer finish, so a return to idle would fall inside it, and the check
    // mark must still follow the selection.
    for (ChooseHeroButton* card : {person, pet}) {
        card->setSelected(true);
        card->setgrey(true);
        frames().runFor(0.6);
        card->setSelected(false);
        EXPECT_FALSE(card->getCheckMark()->isVisible());
    }
}

}  // namespace
}  // namespace ui_test
