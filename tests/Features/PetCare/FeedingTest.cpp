// Tests of feeding on the pet detail page through the touch entries, the frame driver and the fake game server: taps
// and holds reported in one request, a level completed mid-hold, food running short, the cool-down and its clock,
// finishing it for gems, and food bought while the area cannot feed.
#include "Features/PetCare/ClickStraight.h"
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypetTableView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/ZQUserCount.h"
#include "PetCareFixture.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/MyPetsButton.h"
#include "UI/TimeProgress.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/guide/GuideSteps.h"

namespace {

using engine::test::Touches;
using pet_care_test::PetCareTest;

// Must equal every entry of "food" in the petsFeed row written in SetUp. pageFor turns feeds into
// experience with it, so changing one without the other shifts every expected count.
constexpr int kFood = 10;     // food and experience per feed
// Second entry of "exp" in the petsFeed row. Levels are evenly spaced there, so tests also use 2 *
// kLevel2 = 120 as the start of level 3.
constexpr int kLevel2 = 60;   // experience at which level 2 starts

// Common ground of the feeding tests: small feed tables, a fresh account and a connected fake
// server. A test usually builds its page with pageFor, feeds through touches, then compares the
// bodies the server got with the state of pet and account.
class FeedingTest : public PetCareTest {
protected:
    void SetUp() override {
        PetCareTest::SetUp();
        // Levels of six feeds of 10 (level 2 from 60 experience on); reaching level 3 starts a 5-second cool-down.
        rows("petsFeed.sc", "petsFeed", R"({"pfid":100,"rules":{"exp":[0,60,120,180],"food":[10,10,10,10],"num":[6,6,6,6]}})");
        rows("petsFeedcd.sc", "petsFeedcd", R"({"pcdid":200,"rules":[0,0,5]})");
        rows("itemInfo.sc", "itemInfo", R"({"iiid":3101,"itid":3006})");
        // Comes after the three rows calls so that the reload picks up what they wrote. The
        // account and pets set up afterwards then work with these tables.
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        writeFigure(10);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            fixtures().sheet("res/ui/feed.plist", {{"icon_foods.png", 16, 16}}, engine::Size(32, 32)));
        connect();
    }
    /** Pet 7 with `feeds` made within level 2. */
    PetMypetInfo* pageFor(int feeds, int food) {
        // Kept in the member so that tests can read and change the model behind the page. The
        // experience places it inside level 2: pageFor(5, ...) gives 60 + 5 * 10 = 110, one feed
        // short of level 3 at 120.
        pet = own(7, 1001);
        pet->setExp(kLevel2 + feeds * kFood);
        myAccount->setFood(food);
        PetMypetInfo* p = PetMypetInfo::createpetInfo(pet);
        // ASSERT_NE cannot be used here, as it needs a function returning void. A null page is
        // recorded as a failure and returned, which is why callers assert on the result again.
        EXPECT_NE(p, nullptr);
        if (p != nullptr) engine::Director::getInstance()->getRunningScene()->addChild(p);
        frames().step();
        frames().clock().advance(1);  // past the buttons' debounce
        return p;
    }
    /** Holds the feed button for `seconds`; `whole` when nothing ends the hold before its release. */
    void holdFeed(PetMypetInfo* p, double seconds, bool whole = true) {
        const int id = touches.down(Touches::centreOf(p->getFeedButton()));
        frames().runFor(seconds);
        if (whole) {
            // The server's log covers the whole test, so a whole hold also requires that no feed
            // request was sent before it.
            EXPECT_TRUE(server.received(326660).empty()) << "nothing is sent during a hold";
        }
        // The finger is lifted even when the hold has already ended by itself, so no touch stays
        // down for the next step of the test.
        touches.up(id);
        frames().step();
    }
    // Bodies of the feed request, 326660, with n expected in total since the test began, not since
    // the last call. Each body holds the pet's id and the number of feeds it reports.
    std::vector<std::vector<uint8_t>> feeds(std::size_t n) { return bodiesAt(server, 326660, n); }
    // Null when no window is open as well as when the top one is of another type, since
    // dynamic_cast passes null through.
    static BuyResourceLayer* buyDialog() {
        return dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getTopWindow());
    }

    // Null until pageFor or the test itself assigns it. Changes made here reach the page only
    // through updadePetInfo or the page's own clock.
    ZQMyPetBreedInfo* pet = nullptr;
};

// The share is rounded to one decimal, not cut off: 2 of 3 is 66.67 and shows as 66.7%. Whole
// results carry no decimal, and a level that needs no feeds gives 0% instead of a division by
// zero.
TEST_F(FeedingTest, PercentageOfTheLevel) {
    struct Case {
        int done, perLevel;
        const char* shown;
    } cases[] = {{1, 3, "33.3%"}, {2, 3, "66.7%"}, {3, 3, "100%"}, {0, 6, "0%"}, {1, 0, "0%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PetMypetInfo::feedPercent(c.done, c.perLevel), c.shown) << c.done << "/" << c.perLevel;
    }
}

TEST_F(FeedingTest, TapFeedsOnceAndReportsIt) {
    PetMypetInfo* p = pageFor(1, 100);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getFeedButton(), nullptr);
    ASSERT_NE(p->getFeedProgress(), nullptr);
    // Read before the tap because the daily counter is compared relative to its earlier value.
    const int fed = myAccount->getUserCount()->getLDailyfeedmypets();
    // Has to exist before the tap, or the notification sent by the feed would go unrecorded.
    model_test::NoteLog notes({"airchangenum"});
    touches.tap(Touches::centreOf(p->getFeedButton()));
    frames().step();
    EXPECT_EQ(notes.count({"airchangenum", 4}), 1);
    // The food it took floats up over the button, and is gone after half a second.
    const auto floating = [p] {
        std::vector<std::string> out;
        for (const engine::Node* n : p->getPanel()->getChildren()) {
            // The panel holds all of the page's widgets, so the feedback is told apart by its
            // z-order alone. Of those nodes, a label contributes its text and anything else counts
            // as the icon.
            if (n->getLocalZOrder() != PetMypetInfo::kFeedbackZ) continue;
            const auto* label = dynamic_cast<const LabelEx*>(n);
            out.push_back(label != nullptr ? label->getString() : "icon");
        }
        return out;
    };
    EXPECT_EQ(floating(), (std::vector<std::string>{"- 10", "icon"}));
    // Slightly more than the half second the feedback lives, so its last frame has passed.
    frames().runFor(0.55);
    EXPECT_TRUE(floating().empty());
    EXPECT_EQ(feeds(1), std::vector<std::vector<uint8_t>>{body({7, 1})});
    EXPECT_EQ(myAccount->getFood(), 90);
    EXPECT_EQ(pet->getExp(), kLevel2 + 2 * kFood);
    // The page started with one feed in the level. The tap makes it two of six, which is the 33.3%
    // checked on the progress bar below.
    EXPECT_EQ(pet->getPetsFeedCount(), 2);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedmypets(), fed + 1);
    ASSERT_NE(p->getFeedProgress()->getTimeLabel(), nullptr);
    EXPECT_EQ(p->getFeedProgress()->getTimeLabel()->getString(), "33.3%");
}

TEST_F(FeedingTest, HoldReportsItsFeedsTogetherAtTheRelease) {
    PetMypetInfo* p = pageFor(0, 100);
    ASSERT_NE(p, nullptr);
    // Each repeat feeds once and the release adds one more, so three repeats give the four feeds
    // reported below and take 40 of the 100 food.
    holdFeed(p, 0.65);  // three repeats
    EXPECT_EQ(feeds(1), std::vector<std::vector<uint8_t>>{body({7, 4})});
    EXPECT_EQ(pet->getPetsFeedCount(), 4);
    EXPECT_EQ(myAccount->getFood(), 60);
}

// Three feeds are already made, so experience goes 90, 100, 110, 120 and the third repeat reaches
// level 3. The request leaves at that moment with a count of 3, and the later release must neither
// feed nor send again.
TEST_F(FeedingTest, RepeatCompletingTheLevelSendsAndEndsTheHold) {
    PetMypetInfo* p = pageFor(3, 100);
    ASSERT_NE(p, nullptr);
    const int id = touches.down(Touches::centreOf(p->getFeedButton()));
    frames().runFor(0.65);  // the third repeat completes the level
    touches.up(id);
    frames().step();
    EXPECT_EQ(feeds(1), std::vector<std::vector<uint8_t>>{body({7, 3})}) << "and nothing at the release";
    EXPECT_EQ(pet->getLevel(), 3);
    // The new level's cool-down: the feeding-now button and its clock replace the feed button.
    EXPECT_EQ(pet->getFeedingtime(), 5);
    ASSERT_NE(p->getActionButton(), nullptr);
    EXPECT_TRUE(p->getActionButton()->isVisible());
    EXPECT_TRUE(p->isActionFeedingNow());
    EXPECT_FALSE(p->getFeedButton()->isVisible());
    ASSERT_NE(p->getClock(), nullptr);
    EXPECT_TRUE(p->getClock()->isVisible());
}

// The dialog offers only the difference to one feed. With 20 food two repeats use it all and the
// third lacks 10; with 4 food the first feed lacks 6, nothing is sent and the 4 stay.
TEST_F(FeedingTest, FoodRunningShortOpensThePurchaseForTheMissingFood) {
    struct Case {
        const char* why;
        int food;
        double hold;  // 0: a tap
        std::vector<std::vector<uint8_t>> sent;
        int missing;
        int foodLeft;
    } cases[] = {
        {"short at the third repeat", 20, 0.65, {body({7, 2})}, 10, 0},
        {"tap with too little food", 4, 0, {}, 6, 4},
    };
    for (const Case& c : cases) {
        // The server keeps the requests of earlier cases, so each case looks only at what comes
        // after this count. It is 0 for the first case and 1 for the second.
        const std::size_t before = server.received(326660).size();
        PetMypetInfo* p = pageFor(0, c.food);
        ASSERT_NE(p, nullptr);
        if (c.hold > 0) {
            holdFeed(p, c.hold, false);  // running short ends the hold and sends what it fed
        } else {
            touches.tap(Touches::centreOf(p->getFeedButton()));
            frames().step();
        }
        BuyResourceLayer* buy = buyDialog();
        ASSERT_NE(buy, nullptr) << c.why;
        EXPECT_EQ(buy->getTag(), PetMypetInfo::kBuyFoodTag) << c.why;
        EXPECT_EQ(buy->getIds(), std::vector<int>{1003}) << c.why;
        EXPECT_EQ(buy->getCounts(), std::vector<int>{c.missing}) << c.why;
        const auto all = feeds(before + c.sent.size());
        // The min keeps the start iterator inside the vector if fewer bodies came back than were
        // counted before, so that a shortfall shows up as a failed comparison.
        EXPECT_EQ(std::vector<std::vector<uint8_t>>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end()),
                  c.sent)
            << c.why;
        EXPECT_EQ(myAccount->getFood(), c.foodLeft) << c.why;
        // The dialog is closed and given a second to go before the page is removed. Otherwise the
        // next case could find this window on top and take it for its own.
        buy->removeWindowFromParent();
        frames().runFor(1.0);
        p->removeFromParent();
        frames().step();
    }
}

TEST_F(FeedingTest, CoolDownClockAndFinishingItForGems) {
    PetMypetInfo* p = pageFor(0, 100);
    ASSERT_NE(p, nullptr);
    pet->setFeedingtime(5);
    // Setting the time changes only the model; this call makes the page swap the feed button for
    // the action button and show the clock.
    p->updadePetInfo(pet);
    ASSERT_NE(p->getActionButton(), nullptr);
    EXPECT_TRUE(p->getActionButton()->isVisible());
    EXPECT_EQ(p->getActionButton()->getColor(), engine::Color3B(126, 210, 34));
    ASSERT_NE(p->getClock(), nullptr);
    EXPECT_TRUE(p->getClock()->isVisible());

    // One gem short: the price in the warning colour, and its button leads to the shop without a request.
    const int price = UiUtil::getGemsForTime(5);
    // A price of 0 would make the first pass below run with -1 gems and leave nothing to pay in
    // the second.
    ASSERT_GT(price, 0);
    // The short pass has to come first: paying ends the cool-down and hides the action button that
    // opens the dialog.
    for (int gems : {price - 1, price}) {
        myAccount->setGems(gems);
        touches.tap(Touches::centreOf(p->getActionButton()));
        frames().step();
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(dialog, nullptr) << gems;
        auto* priced = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
        ASSERT_NE(priced, nullptr);
        ASSERT_NE(priced->getLabel(), nullptr);
        // Checks both directions at once: the warning colour must be there with price - 1 gems and
        // must be absent with exactly the price.
        EXPECT_EQ(priced->getLabel()->getColor() == engine::Color3B(173, 51, 51), gems < price) << gems;
        frames().runFor(1.0);  // the slide-in
        frames().clock().advance(1);
        touches.tap(Touches::centreOf(dialog->getLeftButton()));
        frames().runFor(1.0);
        if (gems < price) {
            EXPECT_EQ(WindowManager::getInstance()->getTopWindow() != nullptr
                          ? WindowManager::getInstance()->getTopWindow()->getName()
                          : "",
                      GotoShopLayer::kName);
            EXPECT_TRUE(server.received(326668).empty());
            WindowManager::getInstance()->getTopWindow()->removeWindowFromParent();
            frames().runFor(1.0);
            frames().clock().advance(1);
        }
    }
    // Only the second pass may send the finish request, so one body with the pet's id is expected
    // over both passes. The account held exactly the price, which leaves 0 gems.
    EXPECT_EQ(bodiesAt(server, 326668, 1), std::vector<std::vector<uint8_t>>{body({7})});
    EXPECT_EQ(myAccount->getGems(), 0);
    EXPECT_EQ(pet->getFeedingtime(), 0);
    EXPECT_FALSE(p->getActionButton()->isVisible());
    EXPECT_TRUE(p->getFeedButton()->isVisible());
    EXPECT_FALSE(p->getClock()->isVisible());
}

TEST_F(FeedingTest, AFinishDialogWhoseCoolDownRanOutMeanwhileOnlyCloses) {
    PetMypetInfo* p = pageFor(0, 100);
    ASSERT_NE(p, nullptr);
    pet->setFeedingtime(30);
    p->updadePetInfo(pet);
    myAccount->setGems(100);
    touches.tap(Touches::centreOf(p->getActionButton()));
    frames().runFor(1.0);  // the slide-in
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    // Only the model is changed and the page is not refreshed, so the dialog still offers the
    // purchase. Its button has to look at the remaining time again when tapped.
    pet->setFeedingtime(0);  // the cool-down ends while the dialog is open
    frames().clock().advance(1);
    touches.tap(Touches::centreOf(dialog->getLeftButton()));
    frames().runFor(0.5);
    // Neither the finish dialog nor a shop window may remain.
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr);
    EXPECT_EQ(myAccount->getGems(), 100) << "nothing paid for a wait that is over";
    EXPECT_TRUE(server.received(326668).empty());
}

TEST_F(FeedingTest, ClockReturnsTheFeedButtonWhenTheCoolDownEnds) {
    PetMypetInfo* p = pageFor(0, 100);
    ASSERT_NE(p, nullptr);
    pet->setFeedingtime(2);
    p->updadePetInfo(pet);
    ASSERT_NE(p->getClockLabel(), nullptr);
    EXPECT_TRUE(p->getClock()->isVisible());
    // There is no updadePetInfo after this on purpose: the running clock has to notice the end by
    // itself and switch the buttons within the 1.1 seconds below.
    pet->setFeedingtime(0);
    frames().runFor(1.1);
    EXPECT_FALSE(p->getClock()->isVisible());
    EXPECT_TRUE(p->getFeedButton()->isVisible());
    EXPECT_FALSE(p->getActionButton()->isVisible());
}

TEST_F(FeedingTest, FoodBoughtFeedsOnlyWhenTheAreaCanFeed) {
    PetMypetInfo* p = pageFor(2, 0);
    ASSERT_NE(p, nullptr);
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(1003, 10);
    ASSERT_NE(buy, nullptr);
    // The layer is never added to a parent that would hold a reference, so it would be freed at
    // the end of a frame. The release at the end of the test balances this.
    buy->retain();  // never shown: kept past the frames below by hand
    buy->setTag(PetMypetInfo::kBuyFoodTag);
    myAccount->setFood(10);  // as the purchase leaves it
    // Calls the page's purchase handler directly, with the tag marking the layer as a food
    // purchase. The 10 food pay for exactly one feed, from two to three.
    p->GemsBuyBtnClick(buy);
    EXPECT_EQ(feeds(1), std::vector<std::vector<uint8_t>>{body({7, 1})});
    EXPECT_EQ(pet->getPetsFeedCount(), 3);

    // In the cool-down at the level's first feed the model refuses the feed: the server hears of none.
    pet->setExp(2 * kLevel2);
    // With 120 experience the pet stands at the start of level 3 with no feed made in it, the
    // state in which the cool-down blocks feeding.
    pet->setFeedingtime(5);
    p->updadePetInfo(pet);
    myAccount->setFood(10);
    p->GemsBuyBtnClick(buy);
    // Gives a wrongly sent request time to reach the server; without these frames the unchanged
    // count below would prove little.
    frames().runFor(0.3);
    EXPECT_EQ(server.received(326660).size(), 1u);
    EXPECT_EQ(myAccount->getFood(), 10);
    buy->release();
}

TEST_F(FeedingTest, LevelUpBlinksTheChangedStatUntilAnotherPetIsShown) {
    const engine::Color3B still(51, 51, 51);
    std::vector<int> attack;
    for (int level = 1; level <= kMaxLevel; ++level) attack.push_back(1000 * level);
    // Pet 9 serves only to reach the row it shares with pet 7, both being of species 1001. Attack
    // now differs between levels 2 and 3, so its label must blink while the health label must not.
    own(9, 1001)->getPetInfo()->setAttack(attack);  // the species' row; its health stays the same at every level
    PetMypetInfo* p = pageFor(5, 100);
    ASSERT_NE(p, nullptr);
    touches.tap(Touches::centreOf(p->getFeedButton()));
    frames().step();
    EXPECT_EQ(pet->getLevel(), 3);
    ASSERT_NE(p->getDamageLabel(), nullptr);
    EXPECT_GT(p->getDamageLabel()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(p->getHealthLabel()->getNumberOfRunningActions(), 0);
    frames().runFor(0.15);
    EXPECT_EQ(p->getDamageLabel()->getColor(), engine::Color3B(61, 146, 173));
    // Showing another pet has to stop the blink and also restore the colour, since stopping in
    // mid-blink would leave the highlight on the label.
    p->updadePetInfo(own(8, 1002));
    EXPECT_EQ(p->getDamageLabel()->getColor(), still);
    EXPECT_EQ(p->getDamageLabel()->getNumberOfRunningActions(), 0);
}

TEST_F(FeedingTest, LevelCompletionCheersAFrameLaterRefreshesTheCardAndPlaysTheEffect) {
    pet = own(7, 1001);
    pet->setExp(kLevel2 + 5 * kFood);
    myAccount->setFood(100);
    // The page is opened through the pets window here because the test also needs the pet's card
    // in the grid, which a page made by pageFor would not have.
    PetMypets* w = openMyPets(7);
    ASSERT_NE(w, nullptr);
    PetMypetInfo* p = w->getGrid()->getDetailPage();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getPetAnimation(), nullptr);
    auto* timeline = dynamic_cast<engine::AnimationManager*>(p->getPetAnimation()->getUserObject());
    // Waits until the idle animation has played through once, so the cheer seen later can only
    // come from the feed.
    ASSERT_TRUE(frames().runUntil([&] { return timeline->getLastCompletedSequenceName() == "idle_rb"; }, 60));
    MyPetsButton* card = w->getGrid()->getSelectedButton();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getNumberLabel()->getString(), "2");
    frames().clock().advance(1);
    // No frame is stepped between this tap and the checks up to the cheer: level, card and effect
    // must change at once, while the animation changes only with the next step.
    touches.tap(Touches::centreOf(p->getFeedButton()));
    EXPECT_EQ(pet->getLevel(), 3);
    EXPECT_EQ(card->getNumberLabel()->getString(), "3");
    EXPECT_NE(p->getLevelUpEffect(), nullptr);
    EXPECT_NE(timeline->getRunningSequenceName(), "cheer_rb") << "not in the frame of the feed";
    frames().step();
    EXPECT_EQ(timeline->getRunningSequenceName(), "cheer_rb");
}

TEST_F(FeedingTest, TopLevelShowsTheEvolveButtonInPlaceOfFeeding) {
    pet = own(7, 1001);
    pet->setExp(2 * kLevel2);
    // The species' row is changed before the page is created, so the page is built with the
    // evolving form from the start. That is why pageFor is not used.
    pet->getPetInfo()->setMaxlevel(3);  // level 3 is the form's top, and the form evolves
    pet->getPetInfo()->setEvolveiiid(3101);
    pet->getPetInfo()->setNextpiid(1002);
    PetMypetInfo* p = PetMypetInfo::createpetInfo(pet);
    ASSERT_NE(p, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(p);
    pet->setFeedingtime(5);  // evolving wins over the cool-down
    p->updadePetInfo(pet);
    ASSERT_NE(p->getActionButton(), nullptr);
    EXPECT_TRUE(p->getActionButton()->isVisible());
    EXPECT_FALSE(p->isActionFeedingNow());
    EXPECT_EQ(p->getActionButton()->getColor(), engine::Color3B(90, 170, 197));
    // A page that starts out at the top level may never have created the feed button or the clock,
    // so a missing one is accepted like a hidden one.
    EXPECT_TRUE(p->getFeedButton() == nullptr || !p->getFeedButton()->isVisible());
    EXPECT_TRUE(p->getClock() == nullptr || !p->getClock()->isVisible());
}

TEST_F(FeedingTest, FoodBoughtThroughTheDialogFeedsOnceAndPlaysTheEffect) {
    PetMypetInfo* p = pageFor(1, 4);
    ASSERT_NE(p, nullptr);
    myAccount->setGems(1000);
    touches.tap(Touches::centreOf(p->getFeedButton()));
    frames().step();
    BuyResourceLayer* buy = buyDialog();
    ASSERT_NE(buy, nullptr);
    // The tap only opened the dialog: 4 food do not cover a feed, so nothing may be reported
    // before the purchase.
    EXPECT_TRUE(server.received(326660).empty());
    frames().runFor(1.0);  // the slide-in
    frames().clock().advance(1);
    touches.tap(Touches::centreOf(buy->getLeftButton()));
    frames().step();
    // Before waiting for the server: the effect ends after its half second of frames.
    EXPECT_NE(p->getLevelUpEffect(), nullptr) << "also without a level gained";
    EXPECT_EQ(myAccount->getFood(), 0) << "the bought 6 and the 4 there went into one feed";
    EXPECT_EQ(feeds(1), std::vector<std::vector<uint8_t>>{body({7, 1})});
    EXPECT_EQ(pet->getPetsFeedCount(), 2);
    // The pet has 60 + 2 * 10 = 80 experience, well below 120, so the effect seen above came from
    // the purchase and not from a level gained.
    EXPECT_EQ(pet->getLevel(), 2);
}

TEST_F(FeedingTest, GuideHandGoesOverTheFeedOrActionButton) {
    PetMypetInfo* p = pageFor(0, 100);
    ASSERT_NE(p, nullptr);
    // The guide has to be waiting at this step before the notification is posted, as the hand is
    // shown in answer to it.
    engine::test::guide::awaitSteps(*myAccount->getPGuideScriptManager(), {1080030});
    post("NOVICE_MYPET_FEED_BUTTON");
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    EXPECT_TRUE(hand->isShowArrow());
    ASSERT_NE(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getShield()->getContentSize(), ScDataManager::getInstance()->getButtonSize_166X64());
    EXPECT_EQ(p->getFeedButton()->getButtonType(), 1);
    // The button's position is relative to the panel, so it is converted to world space first.
    // Half the button width is then added to get the expected x of the hand.
    EXPECT_EQ(hand->getHand()->getPositionX(),
              p->getPanel()->convertToWorldSpace(p->getFeedButton()->getPosition()).x +
                  ScDataManager::getInstance()->getButtonSize_166X64().width / 2);

    // In the cool-down the action button takes the hand, and gets the guide's button type too.
    pet->setFeedingtime(5);
    p->updadePetInfo(pet);
    post("NOVICE_MYPET_FEED_BUTTON");
    EXPECT_TRUE(hand->isShowArrow());
    EXPECT_EQ(p->getActionButton()->getButtonType(), 1);
    // The hand is a shared instance that outlives the page, so it is dismissed here to keep it
    // from showing in later tests.
    hand->dismissArrowsSprite();
}

}  // namespace
