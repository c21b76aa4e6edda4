// Lottery tree tests: the doors and the free timer, the draw rule at the fake game server, the answer's effects, the tutorial and an unanswered draw.
#include "LotteryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/ParticleButton.h"
#include "Net/MsgError.h"
#include "UI/ArrowsSprite.h"
#include "UI/BaseButton.h"
#include "UI/LoadTouchDevour.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace lottery_test {
namespace {

const engine::Color3B kWaiting(183, 184, 174);

// The tests keep the window they open in the member tree, which freeText() reads. After closing
// all windows a test has to assign it again before asking.
class TreeTest : public LotteryTest {
protected:
    void SetUp() override {
        LotteryTest::SetUp();
        connect();
    }
    std::string freeText() const {
        engine::Label* label = tree != nullptr ? tree->getFreeLabel() : nullptr;
        return label != nullptr ? label->getString() : "<none>";
    }
    // Asks for the timer itself, because a label already showing "Free" does not tell whether
    // updataTime() still runs.
    static bool ticking(MysteriousTree* t) { return t->isScheduled(ENGINE_SEL_SCHEDULE(MysteriousTree::updataTime)); }

    MysteriousTree* tree = nullptr;
};

// Door 1 plays the frames numbered 2 in their names. Of the three taps, the last one opening the
// dialog shows that the first two were refused for their place and for the hidden ancestor, and
// not because the door was dead.
TEST_F(TreeTest, EachDoorLoopsItsTwentyFramesAndTakesTapsOnlyInsideItsShownBox) {
    tree = MysteriousTree::createWindow();
    ASSERT_NE(tree, nullptr);
    tree->addAtSceneCenter(false, true);
    ParticleButton* door = tree->getDoor(1);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->getSprite(), nullptr);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // The calls add up: the samples fall at 0.14, 0.27, 2.48 and 2.61 seconds. At 0.13 seconds a
    // frame that is just past the start of frames 1, 2, 19 and 20, and the last of these is frame
    // 0 again.
    const auto frameAfter = [&](double seconds) {
        frames().runFor(seconds);
        return door->getSprite()->getSpriteFrame();
    };
    const engine::SpriteFrame* first = door->getSprite()->getSpriteFrame();
    EXPECT_EQ(first, cache->getSpriteFrameByName("mysterytree_door2_0.png"));
    EXPECT_EQ(frameAfter(0.14), cache->getSpriteFrameByName("mysterytree_door2_1.png"));
    EXPECT_EQ(frameAfter(0.13), cache->getSpriteFrameByName("mysterytree_door2_2.png"));
    EXPECT_EQ(frameAfter(0.13 * 17), cache->getSpriteFrameByName("mysterytree_door2_19.png"));
    EXPECT_EQ(frameAfter(0.13), cache->getSpriteFrameByName("mysterytree_door2_0.png")) << "and round again";

    const engine::Rect box = door->getBoundingBox();
    // The box is in the parent's coordinates while a tap takes a world point, hence the
    // conversion. The point lies 3 units left of and below the box.
    const engine::Vec2 outside = door->getParent()->convertToWorldSpace(box.origin - engine::Vec2(3, 3));
    frames().clock().advance(1);
    touches.tap(outside);
    frames().step();
    EXPECT_EQ(tree->getChestDialog(), nullptr) << "beside the box";
    tree->getTreeBackground()->setVisible(false);
    tap(door);
    EXPECT_EQ(tree->getChestDialog(), nullptr) << "an ancestor is hidden";
    tree->getTreeBackground()->setVisible(true);
    tap(door);
    ASSERT_NE(tree->getChestDialog(), nullptr);
    EXPECT_EQ(tree->getChosenDoor(), 1);
}

TEST_F(TreeTest, TheFreeLabelCountsDownEachSecondAndStopsItsTimerAtZero) {
    // The free time is stored as a point in time, and the label shows its distance from now.
    counts().setLotteryfreetime(now() + 90);
    tree = openTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(freeText(), "Free: " + UiUtil::timeStringFromSecond(90, 1));
    EXPECT_TRUE(ticking(tree));
    frames().runFor(1.0);
    EXPECT_EQ(freeText(), "Free: " + UiUtil::timeStringFromSecond(89, 1));
    frames().runFor(1.0);
    EXPECT_EQ(freeText(), "Free: " + UiUtil::timeStringFromSecond(88, 1));
    // Moves the end under the running timer, from 88 seconds away to 1. The next tick has to read
    // the stored time again to reach "Free"; a private countdown would stand at 87.
    counts().setLotteryfreetime(now() + 1);
    frames().runFor(1.05);
    EXPECT_EQ(freeText(), "Free");
    EXPECT_FALSE(ticking(tree));

    closeAllWindows();
    // Zero seconds left already reads as free on the label, and the window then has no timer
    // running.
    counts().setLotteryfreetime(now());
    tree = openTree();
    EXPECT_EQ(freeText(), "Free") << "equal to now";
    EXPECT_FALSE(ticking(tree));
}

struct DrawCase {
    const char* name;
    int door;
    int freeFromNow;  // the free time, relative to now
    // The confirmation is named "1" for a free draw and "0" for a paid one.
    const char* dialogName;
    std::string caption;
    std::vector<int32_t> sent;  // after the uid; empty: nothing sent
    int gemsSpent;
    const char* event;
    const char* gems;
};

TEST_F(TreeTest, TheDoorAndTheFreeTimeChooseTheDrawAndItsPrice) {
    // Door 0 is free when the free time is strictly past: -1 sends 0 and 1 and costs nothing,
    // while 0 and 50 send 0 and 0 and cost 10 gems. At door 2 the free time is past as well, yet
    // the draw costs 30. The first word is not the door index: door 2 sends 13.
    const std::vector<DrawCase> cases = {
        {"door 0, free time past", 0, -1, "1", "Free", {0, 1}, 0, "Treasure_Hunt1", "0"},
        {"door 0, free time now", 0, 0, "0", "10", {0, 0}, 10, "Treasure_Hunt1", "10"},
        {"door 0, free time ahead", 0, 50, "0", "10", {0, 0}, 10, "Treasure_Hunt1", "10"},
        {"door 2, open", 2, -1, "0", "30", {13, 0}, 30, "Treasure_Hunt3", "30"},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        lockFunction(0);
        // Taken before the tap, so that drawsSince() compares the draws of this row alone.
        const std::size_t before = drawCount();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        tree = openTree();
        ASSERT_NE(tree, nullptr);
        // The tap comes one second later.
        counts().setLotteryfreetime(now() + 1 + c.freeFromNow);
        // In the row "free time now" the stored time is now + 1; when the tap lands the clock has
        // reached it, which gives the difference of 0.
        CommonDialog* dialog = openDoor(tree, c.door);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), c.dialogName);
        ASSERT_NE(dialog->getLeftButton(), nullptr);
        EXPECT_TRUE(dialog->getLeftButton()->isVisible());
        tap(dialog->getLeftButton());
        // No answer has been provided here: the gems leave the account with the request, not with
        // the reply.
        EXPECT_EQ(myAccount->getGems(), 100 - c.gemsSpent) << "spent as the frame goes out";
        EXPECT_EQ(dialog->getLeftButton()->getColor(), kWaiting);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildByTag(1025), nullptr) << "the wait overlay";
        // Tapped while the first draw still waits, and before the frames are counted, so a
        // duplicate request would show up in the next check.
        tap(dialog->getLeftButton());
        EXPECT_EQ(drawsSince(before, 1), std::vector<std::vector<uint8_t>>{body(c.sent)}) << "one frame for two taps";
        EXPECT_EQ(sentEvents(), std::vector<std::string>{net_test::eventText(c.event, "gems", c.gems)});
        closeAllWindows();
        // Without an answer the wait overlay would stay and swallow the taps of the next row.
        LoadTouchDevour::getInstace()->deleteLoad();
    }
}

TEST_F(TreeTest, AShortPaidDrawSpendsNothingAndItsPromptClosesTheConfirmationToo) {
    tree = openTree();
    ASSERT_NE(tree, nullptr);
    CommonDialog* dialog = openDoor(tree, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "0");
    // The dialog is asked for its state after it has been closed, so it is held until then.
    const Held keep(dialog);
    tap(dialog->getLeftButton());
    auto* prompt = top<GotoShopLayer>();
    ASSERT_NE(prompt, nullptr);
    // The delegate has to be the tree, because the tree keeps the chest dialog that must go when
    // the prompt closes.
    EXPECT_EQ(static_cast<BaseWindow*>(prompt)->delegate, tree);
    EXPECT_EQ(myAccount->getGcoin(), 1000);
    frames().runFor(1.0);
    prompt->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_TRUE(dialog->getIsClosing() || dialog->getParent() == nullptr) << "the confirmation goes with the prompt";
    EXPECT_EQ(tree->getChestDialog(), nullptr);
    EXPECT_TRUE(drawsSince(0, 0).empty());
    EXPECT_EQ(myAccount->getGcoin(), 1000);
}

TEST_F(TreeTest, ALockedDoorTellsTheDrawsStillMissingAndOffersNoButton) {
    // The door opens at ten draws: with 4 made the text asks for 10 - 4 = 6 more, and exactly 10
    // shows the button.
    counts().setbuylottery2(4);
    tree = openTree();
    ASSERT_NE(tree, nullptr);
    CommonDialog* dialog = openDoor(tree, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getLeftButton()->isVisible());
    bool told = false;
    for (engine::Node* child : dialog->getContent()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) told = told || label->getString() == "Make 6 more silver draws";
    }
    EXPECT_TRUE(told);
    tap(dialog->getLeftButton());
    EXPECT_TRUE(drawsSince(0, 0).empty());
    EXPECT_EQ(myAccount->getGems(), 100);

    closeAllWindows();
    counts().setbuylottery2(10);
    tree = openTree();
    dialog = openDoor(tree, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getLeftButton()->isVisible()) << "ten draws open it";
}

TEST_F(TreeTest, TheAnswerIsAppliedBeforeTheHuntOpensAndRestartsTheFreeTime) {
    // Both rounds must end with the free time at now + 3600, so a paid draw made with 500 seconds
    // left restarts it as well.
    for (const bool free : {true, false}) {
        SCOPED_TRACE(free ? "free" : "paid while the timer runs");
        freshAccount();
        // Drops the notes recorded so far, so those compared below belong to this round.
        notes->take();
        counts().setLotteryfreetime(now() + (free ? -5 : 500));
        // Form 9999 is unknown, so pet 73 is not added. Of the five prizes, the first adds 25
        // food, the second two of item 3007, and the third names pet 71. Resource 1099 and item
        // 3999 are dropped, which leaves the 3 results expected below.
        answerDraws(answer({{71, 1001}, {72, 1002}, {73, 9999}},
                           {{1000, 1003, 25}, {3000, 3007, 2}, {4000, 0, 0, "[71]"}, {1000, 1099, 9}, {3000, 3999, 1}}));
        tree = openTree();
        ASSERT_NE(tree, nullptr);
        const int food = myAccount->getFood();
        CommonDialog* dialog = openDoor(tree, 0);
        ASSERT_NE(dialog, nullptr);
        {
        // The braces end this hold before closeAllWindows(), yet keep the dialog readable after
        // the answer has closed it.
        const Held keep(dialog);
        tap(dialog->getLeftButton());
        ASSERT_TRUE(until([&] { return top<TreasureUI>() != nullptr; }));
        TreasureUI* hunt = top<TreasureUI>();
        EXPECT_EQ(hunt->getName(), "ExploreWindow");
        EXPECT_EQ(hunt->getIndx(), 0);
        EXPECT_EQ(hunt->getSettag(), 0);
        EXPECT_EQ(static_cast<BaseWindow*>(hunt)->delegate, tree);
        EXPECT_EQ(hunt->getUserlottery().lotterylist_size(), 3) << "the resource and the item the catalogue lacks are left out";
        EXPECT_EQ(hunt->getResultCount(), 3);
        EXPECT_NE(pets().getMyPetBreedInfoForUpid(71), nullptr);
        EXPECT_NE(pets().getMyPetBreedInfoForUpid(72), nullptr);
        EXPECT_EQ(pets().getMyPetBreedInfoForUpid(73), nullptr) << "an unknown species form";
        EXPECT_EQ(myAccount->getFood(), food + 25);
        EXPECT_EQ(held(3007), 2);
        EXPECT_EQ(held(3999), 0);
        // The comparison covers the order too: the pets as the answer lists them, then the two
        // airchangenum notes. Pet 73 must leave none.
        const std::vector<Note> expected = {{"new_pet_add_scene", 71}, {"new_pet_add_scene", 72}, {"airchangenum", 1}, {"airchangenum", 2}};
        std::vector<Note> seen;
        for (const Note& n : notes->take()) {
            if (n.name == "new_pet_add_scene" || (n.name == "airchangenum" && (n.arg == 1 || n.arg == 2))) seen.push_back(n);
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildByTag(1025), nullptr) << "the wait overlay went";
        EXPECT_TRUE(dialog->getIsClosing() || dialog->getParent() == nullptr);
        EXPECT_EQ(tree->getChestDialog(), nullptr);
        EXPECT_EQ(tree->getDrawRequest(), nullptr);
        EXPECT_EQ(counts().getLotteryfreetime(), now() + 3600);
        }
        closeAllWindows();
    }
}

TEST_F(TreeTest, AtTheTutorialStageTheTreeReportsItsStepAndPointsAtTheFreeButton) {
    myAccount->setPNoviceScriptManager(new NoviceScriptManager());
    // With a second step listed, the value read below tells whether the first was reported: the
    // script then stands at 200020.
    myAccount->getPNoviceScriptManager()->setScriptVector({MysteriousTree::kTutorialStep, 200020});
    myAccount->setNewuser(MysteriousTree::kTutorialStage, false, false);
    myAccount->setIsShowMapButton(false);
    counts().setLotteryfreetime(now() - 1);
    tree = openTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptValue(), 200020) << "200010 was reported";
    EXPECT_TRUE(myAccount->getIsShowMapButton());
    // Clears the arrow shown so far, so the one asserted below must come from the confirmation.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    CommonDialog* dialog = openDoor(tree, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getName(), "1");
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    BaseButton* button = dialog->getLeftButton();
    const engine::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    const ArrowShieldNode* shield = ArrowsSprite::getInstance()->getShield();
    EXPECT_NEAR(shield->getContentSize().width, button->getContentSize().width, 0.5);
    EXPECT_NEAR(shield->getContentSize().height, button->getContentSize().height, 0.5);
    const engine::Rect area = shield->getBoundingBox();
    EXPECT_NEAR(area.getMidX(), centre.x, 0.5);
    EXPECT_NEAR(area.getMidY(), centre.y, 0.5);
}

TEST_F(TreeTest, TheGuideCuePointsTheHandAtTheDoorItNames) {
    tree = openTree();
    ASSERT_NE(tree, nullptr);
    // The notification carries the door index; the shield taking the width of that door shows
    // which one was chosen.
    engine::NotificationCenter::getInstance()->postNotification(MysteriousTree::kGuideNotice, engine::Integer::create(2));
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_NEAR(ArrowsSprite::getInstance()->getShield()->getContentSize().width, tree->getDoor(2)->getContentSize().width, 0.5);
}

TEST_F(TreeTest, AnUnansweredDrawEndsInTheLostConnectionWhoseButtonTheWaitOverlayLeavesFree) {
    counts().setLotteryfreetime(now() - 1);
    tree = openTree();
    ASSERT_NE(tree, nullptr);
    CommonDialog* dialog = openDoor(tree, 0);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getLeftButton());
    // Waits until the server has the request, so what follows tests a missing answer and not an
    // unsent draw.
    ASSERT_TRUE(until([&] { return !server.received(lottery::kDrawRequestId).empty(); }));
    const int seconds = 30 + 30 + 1;  // GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30
    // The limit counts frames at 30 a second: 61 seconds make 1830, and 60 more leave two seconds
    // of slack.
    ASSERT_TRUE(until([&] { return !MsgError::records().empty(); }, seconds * 30 + 60));
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(TreasureUI::kName), nullptr);
    // The draw's wait overlay swallows every touch: it must not cover the dialog's only way on.
    auto* error = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(error, nullptr);
    frames().runFor(1.0);
    engine::Scene* town = engine::Director::getInstance()->getRunningScene();
    EXPECT_EQ(town->getChildByTag(LoadTouchDevour::kOverlayTag), nullptr);
    tap(error->getLeftButton());
    frames().runFor(1.0);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), town) << "its button restarts the game";
}

}  // namespace
}  // namespace lottery_test
