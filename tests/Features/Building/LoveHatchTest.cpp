// Tests of the hatching page: the result shares, the prices, the countdown's end, the boost and finish now at the fake game server, and the tutorial hooks.
#include "LoveFixture.h"

#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveHatchUi.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/TimeManager.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/ProgressSprite.h"
#include "UI/UiUtil.h"
#include "engine/effects/Armature.h"
#include "support/guide/GuideSteps.h"
#include "support/net/QueuedFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace love_test {
namespace {

// Checks the hatching page from the love state in the pets manager to the requests that reach a
// fake game server. breeding() writes that state and opens the window on its third page; the tests
// then tap the boost and finish buttons, or let the time run out, and compare shares, balances,
// dialogs and sent bodies. The end of a breeding closes the love window and puts the egg layer on
// the scene, where it is a plain child and not a window. A page pointer is therefore good only
// while the love window is open.
class LoveHatchTest : public LoveTest {
protected:
    void SetUp() override {
        LoveTest::SetUp();
        // The connection must stand before a page can send a boost or finish request. Pet 1 is
        // then added at level 4, above the love level 3 of its breed.
        connectTo(server);
        pet(1, 1001, 4);
    }
    /** The love state of pet 1 with partner 2001, those weights, ready in `seconds`; the window on page 3. */
    LoveHatchUi* breeding(std::vector<int> rate, int seconds = 600) {
        // The whole love state has to be in place before the window opens, since the page is built
        // from it. The finish time is absolute, so it is taken from the current clock plus the
        // wanted seconds.
        pets().setUpid(1);
        pets().setTargetpiid(2001);
        pets().setRate(std::move(rate));
        pets().setFinishtime(now() + seconds);
        LoveMainUi* w = openLove(3, nullptr);
        // The page is a named child of the window's content. The result is null if the window
        // failed to open or shows another page, and the tests assert on it.
        return w != nullptr ? dynamic_cast<LoveHatchUi*>(w->getContent()->getChildByName(LoveMainUi::kThirdName)) : nullptr;
    }
    static engine::Node* group(const LoveHatchUi* page, int index) {
        engine::Node* node = page->getResultNode(index);
        return node != nullptr ? node->getChildByName(LoveHatchUi::kProgressGroupName) : nullptr;
    }
    static std::string shareText(const LoveHatchUi* page, int index) {
        engine::Node* g = group(page, index);
        return labelText(g != nullptr ? g->getChildByName(LoveHatchUi::kBarName) : nullptr, LoveHatchUi::kShareName);
    }
    static engine::Node* boostButton(const LoveHatchUi* page, int index) {
        engine::Node* g = group(page, index);
        return g != nullptr ? g->getChildByName(LoveHatchUi::kBoostName) : nullptr;
    }
    static ButtonWithResTopright* finishButton(const LoveHatchUi* page) {
        return dynamic_cast<ButtonWithResTopright*>(page->getChildByName(LoveHatchUi::kFinishName));
    }
    static bool eggLayerShown() {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(GetPetUi::kName) != nullptr;
    }
    // The price of boosting the offspring result. It follows the pointers unchecked, so it holds
    // just for pairs that have an offspring form, as 1001 and 2001 do.
    static int offspringHearts() { return pets().getLovePetRear(1001, 2001)->getPetInfo()->getHeartmax(); }

    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(LoveHatchTest, SharesAreTheWeightsOverTheirSumAndACertainResultCollapsesThePage) {
    // The first row divides by a sum of 4: 2/4 is 50 %, 1/4 is 25 %. In the second one result
    // takes everything, so there is nothing to boost and the buttons hide. The third has a sum of
    // 0: its shares must be 0 and not NaN, and it doesn't count as decided.
    const struct {
        std::vector<int> rate;
        std::vector<std::string> texts;
        bool collapsed;
    } cases[] = {{{2, 1, 1}, {"50.0 %", "25.0 %", "25.0 %"}, false},
                 {{0, 1, 0}, {"0.0 %", "100.0 %", "0.0 %"}, true},
                 {{0, 0, 0}, {"0.0 %", "0.0 %", "0.0 %"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[1]);
        LoveHatchUi* page = breeding(c.rate);
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->getChildByName(LoveHatchUi::kEggName), nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(std::isnan(page->getShare(i)));
            EXPECT_EQ(shareText(page, i), c.texts[static_cast<std::size_t>(i)]) << i;
            ASSERT_NE(boostButton(page, i), nullptr);
            EXPECT_EQ(boostButton(page, i)->isVisible(), !c.collapsed) << i;
        }
        closeAllWindows();
    }
}

TEST_F(LoveHatchTest, TheFinishPriceFollowsTheTimeAndIsZeroWhileBreedingIsFree) {
    LoveHatchUi* page = breeding({1, 1, 1}, 60);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(finishButton(page), nullptr);
    EXPECT_EQ(UiUtil::getGemsForTime(60), UiUtil::getGemsForTime(1)) << "a minute or less costs the minimum";
    // The button's tag carries the price in gems. Since 60 seconds and 1 second cost the same, it
    // makes no difference if a second passes while the window opens.
    EXPECT_EQ(finishButton(page)->getTag(), UiUtil::getGemsForTime(1));
    EXPECT_EQ(labelText(page->getChildByName(LoveHatchUi::kTimeGroupName), LoveHatchUi::kTimeName),
              UiUtil::timeStringFromSecond(60, 1));
    closeAllWindows();

    // At this tutorial stage the price is 0 even with 6000 seconds left, so the time no longer
    // matters. The dialog still appears, with a plain "Free" button in place of one that shows a
    // price.
    myAccount->setNewuser(100, false, false);
    page = breeding({1, 1, 1}, 6000);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(finishButton(page)->getTag(), 0);
    tap(finishButton(page));
    frames().runFor(0.5);
    ASSERT_NE(page->getFinishDialog(), nullptr);
    auto* free = dynamic_cast<ButtonNormal*>(page->getFinishDialog()->getLeftButton());
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getText(), "Free");
}

TEST_F(LoveHatchTest, TheEndOfTheTimeClosesTheWindowAndOpensTheEggLayer) {
    // The two ways a breeding can end: the page's own countdown from 2 seconds, and the
    // notification while 600 seconds are still left. Both must lead to the same result.
    for (bool byCountdown : {true, false}) {
        SCOPED_TRACE(byCountdown);
        LoveHatchUi* page = breeding({1, 1, 1}, byCountdown ? 2 : 600);
        ASSERT_NE(page, nullptr);
        if (byCountdown) {
            // About 2.7 seconds have passed by now, counting the 0.2 from opening, so in whole
            // seconds the rest is 0 and the page still waits. The next second takes it to -1,
            // which ends the breeding.
            frames().runFor(2.5);
            EXPECT_FALSE(eggLayerShown()) << "not before the time is below zero";
            frames().runFor(1.0);
        } else {
            post("petLoveOver");
        }
        frames().runFor(0.5);
        EXPECT_EQ(LoveMainUi::m_instance, nullptr);
        ASSERT_TRUE(eggLayerShown());
        // getChildByName finds one match at a time, so removing the layer and looking again shows
        // whether a second one was hidden behind it.
        engine::Director::getInstance()->getRunningScene()->getChildByName(GetPetUi::kName)->removeFromParent();
        EXPECT_FALSE(eggLayerShown()) << "one layer";
    }
}

TEST_F(LoveHatchTest, ABoostWithExactlyTheHeartsItCostsGoesStraightToTheServer) {
    LoveHatchUi* page = breeding({30, 40, 30});
    ASSERT_NE(page, nullptr);
    const int price = offspringHearts();
    // Exactly the price, the edge of the comparison: equal is enough, and the balance ends at 0
    // without a detour through the purchase window.
    myAccount->setHeart(price);
    tap(boostButton(page, 1));
    frames().runFor(0.5);
    CommonDialog* dialog = page->getBoostDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Pay " + std::to_string(price) + " hearts for No." +
                                                        std::to_string(pets().getLovePetRear(1001, 2001)->getPetInfo()->getPetno()));
    tap(dialog->getRightButton());
    // The page doesn't wait for an answer from the server: the boosted share jumps to 100 % and
    // the others drop to 0 as soon as the dialog is confirmed.
    EXPECT_EQ(shareText(page, 1), "100.0 %") << "at once";
    EXPECT_EQ(shareText(page, 0), "0.0 %");
    EXPECT_EQ(myAccount->getHeart(), 0);
    // The second number of the body is the index of the boosted result, 1 here and 2 in the
    // purchase test below.
    EXPECT_EQ(bodiesAt(server, 326694, 1), (std::vector<std::vector<uint8_t>>{body({1, 1})}));
    frames().runFor(0.5);
    EXPECT_EQ(page->getBoostDialog(), nullptr);
}

TEST_F(LoveHatchTest, TooFewHeartsOpenThePurchaseWhichAloneBoosts) {
    LoveHatchUi* page = breeding({30, 40, 30});
    ASSERT_NE(page, nullptr);
    // The third result is the partner's own form, 2001, with 2 stars and so a price of 20. With 15
    // hearts held, the purchase window must ask for the missing 5.
    const int price = pets().getPetBreedInfoForPiid(2001)->getPetInfo()->getHeartmax();
    myAccount->setHeart(price - 5);
    myAccount->setGems(10000);
    tap(boostButton(page, 2));
    frames().runFor(0.5);
    ASSERT_NE(page->getBoostDialog(), nullptr);
    tap(page->getBoostDialog()->getRightButton());
    frames().runFor(0.5);
    auto* buy = dynamic_cast<BuyResourceLayer*>(top());
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getIds(), (std::vector<int>{1004}));
    EXPECT_EQ(buy->getCounts(), (std::vector<int>{5}));
    EXPECT_EQ(shareText(page, 2), "30.0 %") << "nothing before the purchase";
    // Together with the unchanged 30 % this shows that confirming the dialog changed nothing yet.
    // Buying is what goes on to boost, without a second confirmation.
    EXPECT_TRUE(net_test::queuedFrames(326694).empty());
    tap(buy->getLeftButton());
    EXPECT_EQ(shareText(page, 2), "100.0 %");
    EXPECT_EQ(bodiesAt(server, 326694, 1), (std::vector<std::vector<uint8_t>>{body({1, 2})}));
}

TEST_F(LoveHatchTest, FinishNowPaysTheOpeningPriceOpensTheEggAndClosesTheWindow) {
    LoveHatchUi* page = breeding({1, 1, 1}, 600);
    ASSERT_NE(page, nullptr);
    myAccount->setGems(1000);
    tap(finishButton(page));
    frames().runFor(0.5);
    CommonDialog* dialog = page->getFinishDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), LoveHatchUi::kFinishDialogName);
    auto* pay = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(pay, nullptr);
    // The amount is read from the button itself, because the test needs the price the player was
    // shown and not one worked out again later.
    const int price = std::stoi(pay->getLabel()->getString());  // priced when the dialog opened
    frames().runFor(1.5);  // the dialog's own countdown moves on; the price paid is the opening one
    tap(dialog->getLeftButton());
    EXPECT_EQ(myAccount->getGems(), 1000 - price);
    // A finish time of 0 marks the breeding as over. It is set together with the payment, and the
    // egg layer is there right after the tap, while the window takes some more frames to go.
    EXPECT_EQ(pets().getFinishtime(), 0);
    EXPECT_TRUE(eggLayerShown());
    frames().runFor(0.5);
    EXPECT_EQ(LoveMainUi::m_instance, nullptr);
    EXPECT_EQ(bodiesAt(server, 326695, 1), (std::vector<std::vector<uint8_t>>{body({1, 0})}));
}

TEST_F(LoveHatchTest, NoFinishOrBoostDialogOutlivesTheBreeding) {
    const struct {
        const char* why;
        bool finish;     // else the boost of the offspring
        bool clockJump;  // else the pets manager's "petLoveOver"
    } cases[] = {{"the end closes the finish dialog", true, false},
                 {"the end closes the boost dialog", false, false},
                 {"the server clock passes the end unheard", true, true}};
    TimeManager* clock = TimeManager::getInstance();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Counts the layers by name, since a second egg layer would go unnoticed in a lookup that
    // returns the first match.
    const auto eggLayers = [scene] {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) n += child->getName() == GetPetUi::kName ? 1 : 0;
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        myAccount->setGems(1000);
        myAccount->setHeart(1000);
        LoveHatchUi* page = breeding({1, 1, 1}, 600);
        ASSERT_NE(page, nullptr);
        // The two buttons come as different pointer types, and the conditional needs a common one.
        tap(c.finish ? static_cast<engine::Node*>(finishButton(page)) : boostButton(page, 1));
        frames().runFor(0.5);
        CommonDialog* dialog = c.finish ? page->getFinishDialog() : page->getBoostDialog();
        ASSERT_NE(dialog, nullptr);
        // The dialog is expected to leave its parent, which may drop the last reference. Holding
        // one allows getParent() to be read afterwards; it is released at the end of the row.
        dialog->retain();
        if (c.clockJump) {
            // Moves the clock 601 seconds on, one past the finish time, without posting anything.
            // The dialog stays up over a breeding that has already ended.
            clock->setTimeValue(clock->getTimeValue() + 601);
        } else {
            post("petLoveOver");
            frames().runFor(0.5);
            EXPECT_EQ(eggLayers(), 1);
            EXPECT_EQ(LoveMainUi::m_instance, nullptr);
            EXPECT_EQ(dialog->getParent(), nullptr) << "closed before the egg layer took over";
        }
        // Presses the paying button if the dialog is still there. This must close it without
        // taking gems or hearts, changing the rates or sending a finish request.
        if (dialog->getParent() != nullptr) tap(c.finish ? dialog->getLeftButton() : dialog->getRightButton());
        frames().runFor(0.5);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(myAccount->getGems(), 1000) << "nothing paid for a breeding that is over";
        EXPECT_EQ(myAccount->getHeart(), 1000);
        EXPECT_EQ(pets().getRate(), (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(eggLayers(), c.clockJump ? 0 : 1) << "no second egg";
        // Looks at both ends, because a request could still be queued on the client or could
        // already have arrived at the server.
        EXPECT_TRUE(net_test::queuedFrames(326695).empty());
        EXPECT_TRUE(server.received(326695).empty());
        dialog->release();
        closeAllWindows();
        while (engine::Node* egg = scene->getChildByName(GetPetUi::kName)) egg->removeFromParent();
        // TimeManager is shared, so the jump is taken back or later rows and tests would run 601
        // seconds ahead. The rows without a jump subtract 0.
        clock->setTimeValue(clock->getTimeValue() - (c.clockJump ? 601 : 0));
    }
}

TEST_F(LoveHatchTest, TooFewGemsForFinishNowLeadToTheShop) {
    myAccount->setGems(0);
    LoveHatchUi* page = breeding({1, 1, 1}, 600);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(finishButton(page)->getNumberLabel(), nullptr);
    EXPECT_EQ(finishButton(page)->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0));
    // With too few gems the tap skips the finish dialog and opens the shop directly. The red
    // number has already warned the player.
    tap(finishButton(page));
    frames().runFor(0.5);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getName(), GotoShopLayer::kName);
    EXPECT_EQ(page->getFinishDialog(), nullptr);
    EXPECT_TRUE(net_test::queuedFrames(326695).empty());
}

TEST_F(LoveHatchTest, TutorialStepsOfTheHatchingPage) {
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    // The step and the stage 109 have to be set before the page opens, since entering the page is
    // what triggers the first step.
    engine::test::guide::holdSteps(*novice, {101880});
    myAccount->setNewuser(109, false, false);
    LoveHatchUi* page = breeding({30, 40, 30});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(novice->getScriptValue(), 101880) << "entering at 109";

    // From here on a notification asks for the hand, the test checks where it stands and then taps
    // that button, in the order a player is led. The closing check compares the passed steps with
    // this list, order included.
    engine::test::guide::awaitSteps(*novice, {101890, 101900, 101910});
    post("GUIDE_PET_LOVE_ADD_PROBABILITY");
    expectHandAbove(boostButton(page, 1));
    tap(boostButton(page, 1));
    frames().runFor(0.5);
    ASSERT_NE(page->getBoostDialog(), nullptr);
    post("GUIDE_PET_LOVE_ADD_PROBABILITY_CONFIRM");
    const BaseButton* confirm = page->getBoostDialog()->getRightButton();
    // For the confirm button the hand belongs to the dialog's content and not to the scene.
    // expectHandAbove would fail on the parent, so the position is compared in the content's own
    // coordinates, with the same offset of half the height plus s(60).
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), page->getBoostDialog()->getContent());
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getPosition(),
              confirm->getPosition() + engine::Vec2(0.f, confirm->getContentSize().height / 2 + s(60)));
    tap(page->getBoostDialog()->getRightButton());  // free at 109
    frames().runFor(0.5);
    post("GUIDE_PET_LOVE_ADD_PROBABILITY_HATCH");
    expectHandAbove(finishButton(page));
    tap(finishButton(page));
    frames().runFor(0.5);
    ASSERT_NE(page->getFinishDialog(), nullptr);
    post("GUIDE_PET_LOVE_ADD_PROBABILITY_HATCH_CONFIRM");
    // The finish dialog is treated differently from the boost dialog: its hand stands on the scene
    // again, so the common check applies.
    expectHandAbove(page->getFinishDialog()->getLeftButton());
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101890, 101900, 101910}));
}

}  // namespace
}  // namespace love_test
