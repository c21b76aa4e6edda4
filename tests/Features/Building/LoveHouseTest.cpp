// Tests of the love-house window: its pages and back button, the pet choice page's states, Next, Finish now at the fake game server, and the tutorial hooks.
#include "LoveFixture.h"

#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/LoveHatchUi.h"
#include "Features/Building/LoveHouseLoveUi.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/TimeManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"
#include "platform/FakeJavaSide.h"
#include "support/guide/GuideSteps.h"
#include "support/net/QueuedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace love_test {
namespace {

// Tint expected on Next while a tap on it brings a toast instead of page 2; kIdle is the tint it
// has once the chosen pet can go on.
constexpr engine::Color3B kGrey{153, 153, 153};
// Colour of the second label when it names an unmet requirement; a running rest time uses
// kRestGrey in the same label.
constexpr engine::Color3B kRed{173, 51, 51};
constexpr engine::Color3B kRestGrey{102, 102, 102};

// Page 1 is reached through the open window, by node name, so these helpers also check how the
// window files its pages. The lookups hand back null for a node that isn't there, which lets a
// test assert on absence as well as presence.
class LoveHouseTest : public LoveTest {
protected:
    // Gives null both when the window holds no node of that name and when the node is of another
    // type; `w` itself must not be null.
    static LoveHouseLoveUi* pageOne(const LoveMainUi* w) {
        return dynamic_cast<LoveHouseLoveUi*>(w->getContent()->getChildByName(LoveMainUi::kFirstName));
    }
    // The table check matters because a page without breedable pets has no table. `index` counts
    // the listed pets from 0, not the pet ids.
    static TameButton* card(const LoveHouseLoveUi* page, int index) {
        engine::TableViewCell* cell = page->getTable() != nullptr ? page->getTable()->cellAtIndex(index) : nullptr;
        return cell != nullptr ? dynamic_cast<TameButton*>(cell->getChildByName(LoveHouseLoveUi::kCardName)) : nullptr;
    }
    // A missing node and an invisible one both give false, so tests that need to tell them apart
    // also look the child up by name.
    static bool shown(const engine::Node* parent, const char* name) {
        const engine::Node* n = parent != nullptr ? parent->getChildByName(name) : nullptr;
        return n != nullptr && n->isVisible();
    }
    /** Opens page 1 of the love house and taps the card at `index` (none for -1). */
    LoveHouseLoveUi* openAndSelect(int index) {
        LoveMainUi* w = openLove(1, loveHouse());
        LoveHouseLoveUi* page = w != nullptr ? pageOne(w) : nullptr;
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. The caller gets the null and has to assert on it before using the page.
        EXPECT_NE(page, nullptr);
        selectedAt = now();  // the touch is handled before the next frame
        if (page != nullptr && index >= 0) tap(card(page, index));
        return page;
    }

    // Fixture time read just before the tap. Expected rest times and gem prices are worked out
    // from it, since the clock may have moved on by the time the test reads the labels.
    int selectedAt = 0;
};

// Takes one window from page 1 to 2, back to 1, then on to 2 and 3. Page 1 survives behind page 2
// and goes away when page 3 opens, while page 2 is removed both by the back button and by page 3.
TEST_F(LoveHouseTest, PagesReplaceEachOtherAndBackReturnsToPageOneAsItWasLeft) {
    ZQMyPetBreedInfo* ready = pet(1, 2001, 2);
    // Three weights are what page 3 needs to be built; without them the LoveHatchUi check at the
    // end of this test would fail.
    pets().setRate({30, 40, 30});
    LoveMainUi* w = openLove(1, loveHouse());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(LoveMainUi::m_instance, w);
    EXPECT_EQ(titleOf(w), "Love house (Lv 2)");
    engine::Node* content = w->getContent();
    LoveHouseLoveUi* first = pageOne(w);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), content->getContentSize());
    EXPECT_EQ(content->getChildByName(LoveMainUi::kBackName), nullptr) << "no back button before page 2";

    // Asking for the page already shown succeeds without a change. Page 2 needs a pet, so a null
    // one is refused, and the two checks after it make sure the refusal left no half-built page
    // behind.
    EXPECT_TRUE(w->updateUi(1, ready)) << "the page shown";
    EXPECT_FALSE(w->updateUi(2, nullptr));
    EXPECT_EQ(w->getPage(), 1);
    EXPECT_EQ(content->getChildByName(LoveMainUi::kSecondName), nullptr);

    // The card comes first because Next without a selection stays on page 1.
    tap(card(first, 0));
    tap(first->getNextButton());
    EXPECT_EQ(w->getPage(), 2);
    // Compares the pointer, so a page rebuilt under the same name would fail here. Keeping the
    // same object is what preserves the selection checked after going back.
    EXPECT_EQ(content->getChildByName(LoveMainUi::kFirstName), first) << "hidden, not removed";
    EXPECT_FALSE(first->isVisible());
    auto* second = dynamic_cast<DoPetLoveUi*>(content->getChildByName(LoveMainUi::kSecondName));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPet(), ready);
    auto* back = dynamic_cast<ButtonNormal*>(content->getChildByName(LoveMainUi::kBackName));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    const engine::Rect box = back->getBoundingBox();
    EXPECT_EQ(box.size, engine::Size(s(84), s(54)));
    // The y axis points up, so a box of scaled height 54 touches the top edge when its origin lies
    // that far below the content's height.
    EXPECT_EQ(box.origin, engine::Vec2(0.f, content->getContentSize().height - s(54))) << "top left";

    frames().clock().advance(1);  // past the buttons' debounce
    tap(back);
    EXPECT_EQ(w->getPage(), 1);
    EXPECT_EQ(content->getChildByName(LoveMainUi::kSecondName), nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(back->isVisible());
    // Nothing was tapped again since the return: index, card look and Next's tint all come from
    // the page that was merely hidden.
    EXPECT_EQ(first->getSelectedIndex(), 0);
    EXPECT_TRUE(selectedLook(card(first, 0)));
    EXPECT_EQ(first->getNextButton()->getColor(), kIdle);

    // Page 2 is opened directly this time, with the pet passed in. Page 3 accepts a null pet,
    // unlike page 2.
    ASSERT_TRUE(w->updateUi(2, ready));
    ASSERT_TRUE(w->updateUi(3, nullptr));
    EXPECT_EQ(w->getPage(), 3);
    EXPECT_EQ(titleOf(w), "Hatching");
    EXPECT_EQ(content->getChildByName(LoveMainUi::kFirstName), nullptr);
    EXPECT_EQ(content->getChildByName(LoveMainUi::kSecondName), nullptr);
    EXPECT_NE(dynamic_cast<LoveHatchUi*>(content->getChildByName(LoveMainUi::kThirdName)), nullptr);
    // The back button is reused rather than removed, so on page 3 it still exists and has to be
    // hidden explicitly.
    EXPECT_FALSE(back->isVisible());
}

// The window and its title come up in all three cases; the weights decide just whether the page
// node is there. {30, 40, 30} and {25, 25, 25, 25} both add up to 100, so the differing results
// show that the count of weights matters, not their sum.
TEST_F(LoveHouseTest, AWindowOpenedOnPageThreeHasNoPageOneAndAnEmptyPageThreeIsLeftOut) {
    const struct {
        const char* what;
        std::vector<int> rate;
        bool page;
    } cases[] = {{"three weights", {30, 40, 30}, true}, {"no weights", {}, false}, {"four weights", {25, 25, 25, 25}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pets().setRate(c.rate);
        // Page 3 opens without a house, whereas the tests of page 1 pass one.
        LoveMainUi* w = openLove(3, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(titleOf(w), "Hatching");
        EXPECT_EQ(w->getContent()->getChildByName(LoveMainUi::kFirstName), nullptr);
        EXPECT_EQ(w->getContent()->getChildByName(LoveMainUi::kBackName), nullptr);
        EXPECT_EQ(w->getContent()->getChildByName(LoveMainUi::kThirdName) != nullptr, c.page);
        // Closing at the end of each round also means that the next round starts with no window on
        // top.
        tap(w->getCloseButton());
        frames().runFor(0.5);
        EXPECT_EQ(top(), nullptr) << "the close button closes the window";
    }
}

// Two windows may overlap in lifetime, and m_instance must follow the newer one. The older window
// may therefore clear the pointer on its way out just when it still names itself.
TEST_F(LoveHouseTest, ClosingAnOlderWindowLeavesTheInstanceNamingTheNewest) {
    LoveMainUi* older = LoveMainUi::createLoveUiByPage(1, loveHouse());
    LoveMainUi* newer = LoveMainUi::createLoveUiByPage(1, loveHouse());
    ASSERT_TRUE(older != nullptr && newer != nullptr);
    // Neither window is put into a scene, so the test holds its own references to carry them
    // through the frame step. The releases below then end each window at a known point.
    older->retain();
    newer->retain();
    frames().step();
    EXPECT_EQ(LoveMainUi::m_instance, newer);
    older->release();
    // An unconditional reset when the older window goes would already leave null here.
    EXPECT_EQ(LoveMainUi::m_instance, newer);
    newer->release();
    EXPECT_EQ(LoveMainUi::m_instance, nullptr);
}

// Runs one case per listed pet, with the pet's position in the list as the index. Each case checks
// the card looks, the two labels, the clock, which of the two buttons shows and what Next does.
TEST_F(LoveHouseTest, TheSelectedPetsStateDecidesTextsNextAndFinishNow) {
    // The arguments are the pet's id, its form, its level and, where given, the second at which
    // its rest ends.
    pet(1, 1002, 5);               // three stars in a level 2 house
    pet(2, 1001, 2);               // below its breed's love level 3
    pet(3, 2001, 2, kNow + 100);   // resting
    pet(4, 2001, 2, kNow - 5);     // rested
    pet(5, 3001, 9);               // its breed has no love row: not listed
    const struct {
        const char* what;
        int index;
        const char* first;  // null: both labels hidden
        int restUntil;  // 0: the texts below as they stand
        std::string second;
        engine::Color3B secondColour;
        bool next;
        engine::Color3B nextColour;
        const char* toast;  // what Next says, null: it opens page 2
    } cases[] = {
        {"stars", 0, "Needs:", 0, "House too low for 3 stars", kRed, true, kGrey, "House too low for 3 stars"},
        {"level", 1, "Needs:", 0, "Level must reach 3", kRed, true, kGrey, "Level must reach 3"},
        {"resting", 2, "Resting:", kNow + 100, "", kRestGrey, false, kGrey, nullptr},
        {"ready", 3, nullptr, 0, "", kIdle, true, kIdle, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoveHouseLoveUi* page = openAndSelect(c.index);
        ASSERT_NE(page, nullptr);
        // Five pets exist but four are listed, which also keeps the case indices 0 to 3 in step
        // with the pets added first.
        ASSERT_EQ(page->getPets().size(), 4u);
        EXPECT_TRUE(selectedLook(card(page, c.index)));
        // Exactly one card may look selected, so the other three are checked too.
        for (int other = 0; other < 4; ++other) {
            if (other != c.index) {
                EXPECT_TRUE(idleLook(card(page, other))) << other;
            }
        }
        engine::Node* panel = page->getPanel();
        EXPECT_EQ(shown(panel, LoveHouseLoveUi::kFirstLabelName), c.first != nullptr);
        EXPECT_EQ(shown(panel, LoveHouseLoveUi::kSecondLabelName), c.first != nullptr);
        // The labels show in three of the cases, the clock just for the resting pet.
        EXPECT_EQ(shown(panel, LoveHouseLoveUi::kClockName), c.index == 2);
        if (c.first != nullptr) {
            EXPECT_EQ(labelText(panel, LoveHouseLoveUi::kFirstLabelName), c.first);
            // The remaining time is taken from the moment of the tap: had the tap come at kNow +
            // 1, the text expected would be that of 99 seconds, not 100.
            const std::string second = c.restUntil > 0 ? UiUtil::timeStringFromSecond(c.restUntil - selectedAt, 1) : c.second;
            EXPECT_EQ(labelText(panel, LoveHouseLoveUi::kSecondLabelName), second);
            EXPECT_EQ(panel->getChildByName(LoveHouseLoveUi::kSecondLabelName)->getColor(), c.secondColour);
        }
        EXPECT_EQ(page->getNextButton()->isVisible(), c.next);
        // Next and Finish now exclude each other: whichever the case expects, the other must be
        // hidden.
        EXPECT_EQ(page->getFinishButton()->isVisible(), !c.next);
        if (c.next) {
            EXPECT_EQ(page->getNextButton()->getColor(), c.nextColour);
            // A grey Next is still tappable. It repeats the unmet requirement as a toast and
            // leaves the window on page 1; for the ready pet the same tap opens page 2.
            tap(page->getNextButton());
            if (c.toast != nullptr) {
                ASSERT_FALSE(toasts().empty());
                EXPECT_EQ(toasts().back(), c.toast);
                EXPECT_EQ(LoveMainUi::m_instance->getPage(), 1);
            } else {
                EXPECT_EQ(LoveMainUi::m_instance->getPage(), 2);
            }
        } else {
            ASSERT_NE(page->getFinishButton()->getNumberLabel(), nullptr);
            // The price follows from the same remaining seconds as the rest label, so both are
            // measured from selectedAt.
            EXPECT_EQ(page->getFinishButton()->getNumberLabel()->getString(),
                      std::to_string(UiUtil::getGemsForTime(c.restUntil - selectedAt)));
        }
        closeAllWindows();
        ClewFont::getInstance()->reset();
    }
}

// Nothing is tapped after the selection, so each change seen here comes from the page's own
// ticking. The gem count is the exception: it is set at selection and stays while the time runs
// down.
TEST_F(LoveHouseTest, NextTurnsBlueWhenTheRestEndsAndTheGemCountStays) {
    pet(1, 2001, 2, kNow + 3);
    LoveHouseLoveUi* page = openAndSelect(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->getFinishButton()->isVisible());
    const std::string price = page->getFinishButton()->getNumberLabel()->getString();
    const std::string before = labelText(page->getPanel(), LoveHouseLoveUi::kSecondLabelName);
    frames().runFor(1.5);
    // The tick came within the last second and a half: the time it showed is now's or a second more.
    const std::string after = labelText(page->getPanel(), LoveHouseLoveUi::kSecondLabelName);
    EXPECT_NE(after, before);
    // With now() at kNow + 2, for example, the texts for 1 and for 2 seconds are both accepted. An
    // exact match would depend on where in the second the last tick fell.
    EXPECT_TRUE(after == UiUtil::timeStringFromSecond(kNow + 3 - now(), 1) ||
                after == UiUtil::timeStringFromSecond(kNow + 4 - now(), 1))
        << after;
    EXPECT_TRUE(shown(page->getPanel(), LoveHouseLoveUi::kClockName));
    EXPECT_EQ(page->getFinishButton()->getNumberLabel()->getString(), price) << "never refreshed";
    // Together with the first wait this makes 4.5 seconds, well past the 3-second rest, so the
    // tick that ends it has run.
    frames().runFor(3.0);
    EXPECT_TRUE(page->getNextButton()->isVisible());
    EXPECT_EQ(page->getNextButton()->getColor(), kIdle);
    EXPECT_FALSE(page->getFinishButton()->isVisible());
    EXPECT_FALSE(shown(page->getPanel(), LoveHouseLoveUi::kFirstLabelName));
    EXPECT_FALSE(shown(page->getPanel(), LoveHouseLoveUi::kClockName));
}

// The one pet belongs to a breed that cannot breed, so the list is empty although the player owns
// a pet. Table and buttons are then not created at all, which is why their getters are checked for
// null and not for visibility.
TEST_F(LoveHouseTest, WithoutBreedablePetsOnlyTheTipAndTheInfoButtonShow) {
    pet(1, 3001, 9);
    LoveHouseLoveUi* page = openAndSelect(-1);
    ASSERT_NE(page, nullptr);
    engine::Node* panel = page->getPanel();
    EXPECT_EQ(labelText(panel, LoveHouseLoveUi::kNoPetName), "No pet can breed");
    EXPECT_EQ(page->getTable(), nullptr);
    EXPECT_EQ(page->getNextButton(), nullptr);
    EXPECT_EQ(page->getFinishButton(), nullptr);
    EXPECT_EQ(panel->getChildByName(LoveHouseLoveUi::kTipsName), nullptr);
    // Drops messages sent before the tap, so that the count of one below belongs to the info
    // button.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    tap(panel->getChildByName(LoveHouseLoveUi::kInfoName));
    const auto sent = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params, R"({"showSingleFAQ":"37"})");
}

// No card is chosen when the page opens, even if just one pet is listed. Next is visible but grey,
// and tapping it asks for a choice.
TEST_F(LoveHouseTest, NextWithoutASelectionToastsAndTheKeeperSpeaks) {
    pet(1, 2001, 2);
    LoveHouseLoveUi* page = openAndSelect(-1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getNextButton()->getColor(), kGrey);
    tap(page->getNextButton());
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Choose a pet"}));
    EXPECT_EQ(LoveMainUi::m_instance->getPage(), 1);
    EXPECT_NE(page->getChildByName("image"), nullptr) << "the keeper's face";
    // The speech label sits one level down, inside a child of the page, so its holder is found by
    // looking for the child that contains it.
    const engine::Node* speech = nullptr;
    for (engine::Node* child : page->getChildren()) {
        if (child->getChildByName(LoveHouseLoveUi::kSpeechName) != nullptr) speech = child;
    }
    EXPECT_EQ(labelText(speech, LoveHouseLoveUi::kSpeechName), "Welcome");
}

// Adds a connection to a fake game server, so that a test can see both the local effect of Finish
// now and what was sent for it. gtest builds a new fixture for each test, so no server carries
// messages over from another one.
class FinishNowTest : public LoveHouseTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as connectTo builds on the fixture it prepares.
        LoveHouseTest::SetUp();
        connectTo(server);
    }
    /** Selects the resting pet and presses Finish now; the dialog, or null. */
    CommonDialog* pressFinish() {
        // Index 0 is the resting pet because these tests add no other.
        LoveHouseLoveUi* page = openAndSelect(0);
        if (page == nullptr) return nullptr;
        tap(page->getFinishButton());
        // The dialog is looked up by name after some frames have run. By then the rest is slightly
        // shorter than at the tap, which the time checks have to allow for.
        frames().runFor(0.5);
        return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getWindowByName(LoveHouseLoveUi::kFinishDialogName));
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(FinishNowTest, EnoughGemsEndTheRestAtTheServerAndOpenPageTwo) {
    ZQMyPetBreedInfo* resting = pet(7, 2001, 2, kNow + 600);
    myAccount->setGems(1000);
    CommonDialog* dialog = pressFinish();
    ASSERT_NE(dialog, nullptr);
    // A range, because up to two seconds may have passed between setting the rest of 600 seconds
    // and this read.
    EXPECT_GE(dialog->getPayTime(), 598) << "counts down the rest";
    EXPECT_LE(dialog->getPayTime(), 600);
    auto* pay = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(pay, nullptr);
    // Priced from what the dialog shows now, not from the full 600 seconds, because the amount
    // charged must equal the one on the button.
    const int price = UiUtil::getGemsForTime(dialog->getPayTime());
    EXPECT_EQ(pay->getLabel()->getString(), std::to_string(price));
    EXPECT_EQ(pay->getLabel()->getColor(), engine::Color3B::WHITE);
    const int confirmedAt = now();  // the touch is handled before the next frame
    tap(pay);
    // Gems, rest end and page are all expected right after the tap. The rest is ended by setting
    // its end to the moment of confirming.
    EXPECT_EQ(myAccount->getGems(), 1000 - price);
    EXPECT_EQ(resting->getLovetime(), confirmedAt);
    ASSERT_NE(LoveMainUi::m_instance, nullptr);
    EXPECT_EQ(LoveMainUi::m_instance->getPage(), 2);
    auto* second = dynamic_cast<DoPetLoveUi*>(LoveMainUi::m_instance->getContent()->getChildByName(LoveMainUi::kSecondName));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPet(), resting);
    // One message goes out, and its body starts with the pet's id, 7.
    EXPECT_EQ(bodiesAt(server, 326695, 1), (std::vector<std::vector<uint8_t>>{body({7, 1})}));
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(LoveHouseLoveUi::kFinishDialogName), nullptr);
}

// The price turns red but the button stays usable: it leads to the shop window, charges nothing
// and leaves page 1 in place underneath.
TEST_F(FinishNowTest, TooFewGemsShowTheRedPriceAndLeadToTheShop) {
    pet(7, 2001, 2, kNow + 600);
    myAccount->setGems(0);
    CommonDialog* dialog = pressFinish();
    ASSERT_NE(dialog, nullptr);
    auto* pay = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->getLabel()->getColor(), engine::Color3B(255, 0, 0));
    tap(pay);
    frames().runFor(0.5);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getName(), GotoShopLayer::kName);
    EXPECT_EQ(myAccount->getGems(), 0);
    EXPECT_EQ(LoveMainUi::m_instance->getPage(), 1);
    // Two checks at two stages: first that nothing waits to be sent, then, after more frames, that
    // nothing reached the server.
    EXPECT_TRUE(net_test::queuedFrames(326695).empty());
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326695).empty());
}

// The remaining time has to be looked at again when the player confirms. The dialog then closes
// without a charge or a message, though the player could afford the price.
TEST_F(FinishNowTest, ARestThatEndedWhileTheDialogWasOpenIsNotPaidOff) {
    pet(7, 2001, 2, kNow + 600);
    myAccount->setGems(1000);
    CommonDialog* dialog = pressFinish();
    ASSERT_NE(dialog, nullptr);
    TimeManager* clock = TimeManager::getInstance();
    // At most 600 seconds were left, so 601 puts the end of the rest in the past whatever the
    // frames before have used up.
    clock->setTimeValue(clock->getTimeValue() + 601);  // the server clock moves past the rest
    tap(dialog->getLeftButton());
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(LoveHouseLoveUi::kFinishDialogName), nullptr);
    EXPECT_EQ(myAccount->getGems(), 1000);
    EXPECT_TRUE(net_test::queuedFrames(326695).empty());
    EXPECT_TRUE(server.received(326695).empty());
    // The clock is a singleton that outlives this test, so the shift is undone. Just EXPECTs stand
    // between the shift and this line, so a failed check cannot skip it.
    clock->setTimeValue(clock->getTimeValue() - 601);
}

TEST_F(LoveHouseTest, TutorialStepsAndHandsOfPageOne) {
    pet(1, 2001, 2);
    pet(2, 1001, 4);
    pet(3, 1002, 4);
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    // The steps must be awaited before the page opens, because opening it already passes 101820;
    // choosing a card passes 101830.
    engine::test::guide::awaitSteps(*novice, {101820, 101830});
    myAccount->setNewuser(108, false, false);
    LoveHouseLoveUi* page = openAndSelect(-1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101820}));
    tap(card(page, 1));
    // Tapping the same card again must neither pass the step a second time nor drop the selection.
    tap(card(page, 1));
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101820, 101830}));
    EXPECT_EQ(page->getSelectedIndex(), 1);

    // The cue carries a breed, here 10. Pets 2 and 3 both belong to it, at indices 1 and 2, so the
    // hand goes to index 1.
    post("GUIDE_CHOOSE_PET_LOVE", engine::Integer::create(10));
    const TameButton* target = card(page, 1);
    ASSERT_EQ(page->getTameButtonForPbid(10), target) << "the first listed pet of the breed";
    expectHandOver(target);
    // The table is held still while the hand points at a card, so that the card cannot scroll away
    // from under it.
    EXPECT_FALSE(page->getTable()->getIsMove());

    // The second cue needs no argument and moves the hand on to Next.
    post("GUIDE_CHOOSE_PET_NEXT");
    expectHandOver(page->getNextButton());
}

}  // namespace
}  // namespace love_test
