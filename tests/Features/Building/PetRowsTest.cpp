// Tests of the species card row (cells, selection, delegate, tutorial cue) and of the partner list cells (rest time, level badge, chosen look).
#include "LoveFixture.h"

#include "Features/Building/PetButtonScUi.h"
#include "Features/Building/PetLoveCell.h"
#include "UI/ArrowsSprite.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"
#include "support/guide/GuideSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace love_test {
namespace {

/** Hears the chosen forms. */
struct Chosen : PetButtonScUidelegate {
    virtual ~Chosen() = default;
    void petButtonClickBack(ZQPetBreedInfo* form) override { forms.push_back(form); }
    // Kept in the order of the calls and with repeats, so an extra call for the same form shows up
    // as an extra entry. The pointers are not owned.
    std::vector<ZQPetBreedInfo*> forms;
};

// Builds the rows and cells directly, without a love-house window around them, so layout,
// selection and cues are tested on their own.
class PetRowsTest : public LoveTest {
protected:
    // Keeps the order of `piids`. The pointers come from the shared pet table, so two lists made
    // from the same numbers compare equal, which the delegate checks rely on.
    static std::vector<ZQPetBreedInfo*> forms(const std::vector<int>& piids) {
        std::vector<ZQPetBreedInfo*> out;
        for (int piid : piids) out.push_back(pets().getPetBreedInfoForPiid(piid));
        return out;
    }
    PetButtonScUi* row(const std::vector<int>& piids) {
        PetButtonScUi* r = PetButtonScUi::createUi(engine::Size(s(600), s(140)), forms(piids));
        EXPECT_NE(r, nullptr);
        // The scene keeps the row alive. Rows made earlier in the same test stay in it as well.
        if (r != nullptr) scene()->addChild(r);
        // Gives the new row a frame before a test looks at its cells.
        frames().step();
        return r;
    }
    static TameButton* cardAt(const PetButtonScUi* r, int index) {
        engine::TableViewCell* cell = r->getTable()->cellAtIndex(index);
        return cell != nullptr ? dynamic_cast<TameButton*>(cell->getChildByName(PetButtonScUi::kCardName)) : nullptr;
    }
    // Counts the matches, since getChildByName returns a single node and would not reveal a
    // duplicate.
    static int named(const engine::Node* parent, const char* name) {
        int n = 0;
        for (const engine::Node* child : parent->getChildren()) n += child->getName() == name ? 1 : 0;
        return n;
    }
    static bool shown(const engine::Node* parent, const char* name) {
        const engine::Node* n = parent->getChildByName(name);
        return n != nullptr && n->isVisible();
    }
};

// An empty list still gives a row with a table, just without cells, so callers need no special
// case for it.
TEST_F(PetRowsTest, EachFormIsACardOverItsNumberAndAnEmptyListIsAnEmptyRow) {
    PetButtonScUi* empty = row({});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getTable()->getCellsUsed().empty());

    PetButtonScUi* r = row({1001, 1002, 2001});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->tableCellSizeForIndex(r->getTable(), 0), engine::Size(s(116), s(128)));
    ASSERT_EQ(r->getTable()->getCellsUsed().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::TableViewCell* cell = r->getTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        TameButton* card = cardAt(r, i);
        ASSERT_NE(card, nullptr);
        // The tag is how a tapped card tells the row its index; btnClickCallBack goes by it.
        EXPECT_EQ(card->getTag(), i);
        EXPECT_TRUE(idleLook(card));
        const auto* number = dynamic_cast<engine::Label*>(cell->getChildByName(PetButtonScUi::kNumberName));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), "No." + std::to_string(std::vector<int>{1001, 1002, 2001}[i]));
        EXPECT_EQ(number->getColor(), engine::Color3B(102, 102, 102));
        // Both boxes are in the cell's coordinates, so the card's lower edge must equal the
        // number's upper edge, with no gap or overlap.
        EXPECT_FLOAT_EQ(card->getBoundingBox().getMinY(), number->getBoundingBox().getMaxY()) << "the card sits on its number";
    }
    EXPECT_EQ(cardAt(r, 1)->getStarCount(), 3);
}

// The delegate hears of changes, not of taps: choosing form 1002 twice and then 2001 gives two
// calls.
TEST_F(PetRowsTest, ATapSelectsOnceAndTellsTheDelegateOnlyOfNewChoices) {
    PetButtonScUi* r = row({1001, 1002, 2001});
    ASSERT_NE(r, nullptr);
    Chosen heard;
    r->delegate = &heard;
    tap(cardAt(r, 1));
    // Moves past the buttons' debounce, so the second tap is really handled and the missing call
    // is down to the unchanged selection.
    frames().clock().advance(1);
    tap(cardAt(r, 1));
    EXPECT_EQ(heard.forms, forms({1002})) << "a second tap on the selected card";
    EXPECT_TRUE(selectedLook(cardAt(r, 1)));
    EXPECT_TRUE(idleLook(cardAt(r, 0)));

    TameButton* stray = TameButton::createTameButton("", 0, 0);
    ASSERT_NE(stray, nullptr);
    // With three forms the valid tags are 0 to 2, so these are the nearest values outside at
    // either end. Both must leave the selection at 1 and the delegate uncalled.
    for (int tag : {-1, 3}) {
        stray->setTag(tag);
        r->btnClickCallBack(stray);
        EXPECT_EQ(r->getSelectedIndex(), 1) << tag;
    }
    EXPECT_EQ(heard.forms.size(), 1u);

    frames().clock().advance(1);
    tap(cardAt(r, 2));
    EXPECT_EQ(heard.forms, forms({1002, 2001}));
    // The old card has to be set back to idle when the selection moves on.
    EXPECT_TRUE(idleLook(cardAt(r, 1)));
    EXPECT_TRUE(selectedLook(cardAt(r, 2)));

    // This row never gets a delegate, so the selection must work without one to call.
    PetButtonScUi* alone = row({2001, 1001});
    ASSERT_NE(alone, nullptr);
    frames().clock().advance(1);
    tap(cardAt(alone, 1));
    EXPECT_EQ(alone->getSelectedIndex(), 1) << "no delegate: still selected";
    EXPECT_TRUE(selectedLook(cardAt(alone, 1)));
}

// The pets are added in the reverse order of the forms in the row. The player's first pet of breed
// 10 is a 1002, while the row lists 1001 first, so the two ways of picking a target give different
// cards.
TEST_F(PetRowsTest, TheTutorialCuePointsAtTheFormOfThePlayersFirstPetOfTheBreed) {
    pet(1, 1002, 4);
    pet(2, 1001, 4);
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::awaitSteps(*novice, {101840});
    myAccount->setNewuser(108, false, false);
    // Building the row passes the awaited step, so the tutorial state has to be set up before
    // this.
    PetButtonScUi* r = row({1001, 1002, 2001});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101840}));

    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // The row does contain 2001, a form of breed 20, but the player owns no such pet. The cue is
    // ignored and the table stays movable.
    post("GUIDE_CHOOSE_PET_LOVE_2", engine::Integer::create(20));
    EXPECT_FALSE(hand->isShowArrow()) << "no pet of that breed";
    EXPECT_TRUE(r->getTable()->getIsMove());

    post("GUIDE_CHOOSE_PET_LOVE_2", engine::Integer::create(10));
    const TameButton* target = cardAt(r, 1);
    ASSERT_EQ(r->getTameButtonForPiid(1002), target) << "the form of the first pet, not the first form of the breed";
    expectHandOver(target);
    EXPECT_FALSE(r->getTable()->getIsMove());
}

// The pet is both too low, level 2 of 3, and still resting for 100 seconds. The requirement takes
// precedence, and a later tick must not bring a clock in either.
TEST_F(PetRowsTest, AnOwnPetBelowItsLoveLevelShowsTheRequirementAndNeverAClock) {
    MyPetLoveCell* cell = MyPetLoveCell::createMyPetCell(pet(1, 1001, 2, kNow + 100), kIdle, engine::Size(s(300), s(80)));
    ASSERT_NE(cell, nullptr);
    const auto* need = dynamic_cast<engine::Label*>(cell->getChildByName(MyPetLoveCell::kNeedName));
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->getString(), "Level must reach 3");
    EXPECT_EQ(need->getColor(), engine::Color3B(173, 51, 51));
    cell->updateRightTime(50);
    EXPECT_EQ(cell->getChildByName(LoveCellBase::kClockName), nullptr);
    EXPECT_EQ(cell->getChildByName(LoveCellBase::kTimeName), nullptr);
    EXPECT_EQ(labelText(cell, "levelName"), "Lv.2");
}

TEST_F(PetRowsTest, RestTimesShowWhilePositiveAndHideAtTheNextTickOnceOver) {
    MyPetLoveCell* resting = MyPetLoveCell::createMyPetCell(pet(1, 2001, 2, kNow + 100), kIdle, engine::Size(s(300), s(80)));
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->getChildByName(MyPetLoveCell::kNeedName), nullptr);
    // Covers both sides of the limit: 1 second still shows, 0 does not. The closing 30 after -5
    // checks that a hidden time can come back.
    const struct {
        int seconds;
        bool shown;
    } ticks[] = {{100, true}, {1, true}, {0, false}, {-5, false}, {30, true}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.seconds);
        resting->updateRightTime(t.seconds);
        EXPECT_EQ(shown(resting, LoveCellBase::kTimeName), t.shown);
        EXPECT_EQ(shown(resting, LoveCellBase::kClockName), t.shown);
        if (t.shown) {
            EXPECT_EQ(labelText(resting, LoveCellBase::kTimeName), UiUtil::timeStringFromSecond(t.seconds, 1));
        }
        // Ticks reuse the one clock, whether shown or hidden; adding a new one each time would
        // raise this count.
        EXPECT_EQ(named(resting, LoveCellBase::kClockName), 1);
    }
    // A rest ending exactly now leaves 0 seconds, so the label is not even created, unlike above,
    // where it exists and is hidden.
    MyPetLoveCell* rested = MyPetLoveCell::createMyPetCell(pet(2, 2001, 2, kNow), kIdle, engine::Size(s(300), s(80)));
    ASSERT_NE(rested, nullptr);
    EXPECT_EQ(rested->getChildByName(LoveCellBase::kTimeName), nullptr) << "a time of 0 never shows";

    // The last value is the end of the rest: ten seconds ago for one friend, sixty seconds ahead
    // for the other.
    messageStFdT past{"Bob", 150, 42, kNow - 10};
    messageStFdT future{"Cy", 0, 43, kNow + 60};
    PetLoveCell* done = PetLoveCell::createCell(&past, kIdle, engine::Size(s(300), s(80)));
    PetLoveCell* waiting = PetLoveCell::createCell(&future, kIdle, engine::Size(s(300), s(80)));
    ASSERT_TRUE(done != nullptr && waiting != nullptr);
    EXPECT_EQ(done->getChildByName(LoveCellBase::kClockName), nullptr) << "a past lovetime shows no clock from the start";
    EXPECT_TRUE(shown(waiting, LoveCellBase::kClockName));
    EXPECT_EQ(labelText(waiting, LoveCellBase::kTimeName), UiUtil::timeStringFromSecond(60, 1));
    // Setting the time to 0 on a cell that already has a clock hides both nodes.
    waiting->initRightTime(0);
    EXPECT_FALSE(shown(waiting, LoveCellBase::kTimeName));
    EXPECT_FALSE(shown(waiting, LoveCellBase::kClockName));
    EXPECT_EQ(labelText(done, PetLoveCell::kNameName), "Bob");
    engine::Node* badge = done->getChildByName("levelNode");
    ASSERT_NE(badge, nullptr);
    // Built by the same helper from the same 150, so the badge texts can be compared without
    // spelling out which level that gives.
    engine::Node* expected = UiUtil::createLevelNode(150, true, engine::Color3B(0, 168, 230), engine::Color3B(24, 227, 255));
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(labelText(badge, "LevelLB"), labelText(expected, "LevelLB")) << "the friend's level";
    // Makes sure the match above means something: the other friend's 0 has to give a different
    // text.
    EXPECT_NE(labelText(badge, "LevelLB"), labelText(waiting->getChildByName("levelNode"), "LevelLB"));
}

// Both kinds of cell go through the same loop by their base type, as they must behave alike when
// chosen.
TEST_F(PetRowsTest, ChoosingACellTwiceKeepsOneCheckMarkAndUnchoosingGivesTheRowColour) {
    // An unusual colour, so that a cell falling back to a fixed default instead of the colour it
    // was given would be noticed.
    const engine::Color3B row{230, 240, 250};
    messageStFdT offer{"Bob", 0, 42, 0};
    std::vector<LoveCellBase*> cells = {MyPetLoveCell::createMyPetCell(pet(1, 2001, 2), row, engine::Size(s(300), s(80))),
                                        PetLoveCell::createCell(&offer, row, engine::Size(s(300), s(80)))};
    for (LoveCellBase* cell : cells) {
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->getBackground(), nullptr);
        EXPECT_EQ(cell->getBackground()->getColor(), row);
        // The check mark is first made when the cell is chosen, so it is absent here; after
        // unchoosing it is merely not shown.
        EXPECT_EQ(cell->getChildByName(LoveCellBase::kTickName), nullptr);
        cell->setNodeClick(true);
        cell->setNodeClick(true);
        EXPECT_EQ(cell->getBackground()->getColor(), engine::Color3B(249, 233, 202));
        EXPECT_EQ(named(cell, LoveCellBase::kTickName), 1);
        EXPECT_TRUE(shown(cell, LoveCellBase::kTickName));
        cell->setNodeClick(false);
        EXPECT_EQ(cell->getBackground()->getColor(), row);
        EXPECT_FALSE(shown(cell, LoveCellBase::kTickName));
    }
}

}  // namespace
}  // namespace love_test
