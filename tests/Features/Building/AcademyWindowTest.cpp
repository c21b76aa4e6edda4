// Tests of the academy window, the research list window's pull-down and the queue purchase at the fake game server.
#include "AcademyFixture.h"

#include "Features/Shop/GotoShopLayer.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonWithRes.h"
#include "UI/JigsawSprite.h"
#include "UI/CommonDialog.h"
#include "UI/TitleNode.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/net/QueuedFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace academy_test {
namespace {

using engine::test::Touches;

// Drives the windows as a player would, with touches and frames, and reads the results back from
// the nodes and the account. The helpers open the window behind a button and wait until it can be
// touched.
class AcademyWindowTest : public AcademyTest {
protected:
    /** Presses the category button of `rtid` and lets the list window slide in. */
    AcadmyPropsUI* pressCategory(AcadmyMainUI* w, int rtid) {
        // A category without a button gives null here, which tap reports as a failure.
        tap(w->getButtonNormalForRtid(rtid));
        frames().runFor(0.5);
        // The cast gives null when something other than a list window is on top, so the caller's
        // check also catches a press that opened nothing.
        return dynamic_cast<AcadmyPropsUI*>(top());
    }
    /** Presses the window's pull-down and lets the dialog slide in; the dialog, or null. */
    CommonDialog* pressPulldown(BaseWindow* w) {
        PulldownMenu* menu = pulldownOf(w);
        EXPECT_NE(menu, nullptr);
        // Ends early after the failure is recorded, as the title button is read from the menu
        // next.
        if (menu == nullptr) return nullptr;
        tap(menu->getTitleButton());
        frames().runFor(0.5);
        // Null is a valid answer: at the maximum number of queues a press shows a toast and opens
        // no dialog, and a test relies on that.
        return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getWindowByName(ReserarChQueueUi::kDialogName));
    }
    static std::string titleOf(const BaseWindow* w) {
        const TitleNode* title = w->getTitleNode();
        // A window without a title node and one with an empty title both give an empty string, so
        // this cannot tell them apart.
        return title != nullptr && title->getTitleLabel() != nullptr ? title->getTitleLabel()->getString() : "";
    }
};

TEST_F(AcademyWindowTest, NextQueueIsPricedByTheOwnedCount) {
    // Owning n queues selects price n + 1: with 2 owned it is PRICE3, 100. A negative count gives
    // -1, and beyond the five prices the result stays at 9999. The limit of 3 queues plays no
    // part, as 4 still gives 400.
    const struct {
        int owned;
        int price;
    } cases[] = {{-1, -1}, {0, 10}, {1, 50}, {2, 100}, {3, 200}, {4, 400}, {5, 9999}, {7, 9999}};
    for (const auto& c : cases) EXPECT_EQ(ReserarChQueueUi::makeCostGems(c.owned), c.price) << c.owned;
}

// Three researches run, but 8106 is on the free list and is left out. The other two fill both
// queues, hence 0 free of 2. Were 8106 counted, the free number would fall below zero.
TEST_F(AcademyWindowTest, PulldownCountsFreeQueuesAndTheTutorialsResearchTakesNone) {
    myAccount->setNewuser(100, false, false);  // the tutorial's free research still applies
    myAccount->setResearchqueue(2);
    running(8106);  // the free one
    running(8107);
    running(8201);
    EXPECT_EQ(ReserarChQueueUi::queueText(), "Queue: 0 / 2");
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pulldownText(w), "Queue: 0 / 2");
}

TEST_F(AcademyWindowTest, PulldownsAreSizedAndPlacedForTheirWindow) {
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    const engine::Size area = w->getContent()->getContentSize();
    PulldownMenu* main = pulldownOf(w);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->getHeaderPanel(), nullptr);
    EXPECT_EQ(main->getHeaderPanel()->getContentSize(), engine::Size(s(207), s(36)));
    // Both windows place the menu from their right and top edges, so the expected values start
    // from the size of the content area.
    EXPECT_EQ(main->getPosition(), engine::Vec2(area.width - s(430) - s(207), area.height - s(150)));

    // Category 8001 has two child tabs: 1024 - 3 x 288 - 80 = 80 of room, below 207 s.
    const struct {
        // 8003 has no child types, so its menu keeps the full width. For 8001 the width of three
        // tabs and two gaps is taken off first and the menu gets what is left, which is less.
        int rtid;
        float width;
    } cases[] = {{8003, s(207)}, {8001, area.width - 3 * s(144) - s(40) - s(10)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtid);
        // The list is not put on the scene, so its menu has to be in place and laid out when
        // create returns.
        AcadmyPropsUI* list = AcadmyPropsUI::create(c.rtid, 50, -1);
        ASSERT_NE(list, nullptr);
        PulldownMenu* menu = pulldownOf(list);
        ASSERT_NE(menu, nullptr);
        const engine::Size listArea = list->getContent()->getContentSize();
        ASSERT_NE(menu->getHeaderPanel(), nullptr);
        EXPECT_FLOAT_EQ(menu->getHeaderPanel()->getContentSize().width, c.width);
        EXPECT_EQ(menu->getPosition(), engine::Vec2(listArea.width - s(50) - c.width, listArea.height - s(102)));
    }
}

class QueuePurchaseTest : public AcademyWindowTest {
protected:
    void SetUp() override {
        // The account must exist before the connection is made, so the base set-up runs first.
        AcademyWindowTest::SetUp();
        connect();
    }
    void connect() {
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // Connecting takes time, so frames run until the connection reports itself as up. The
        // ASSERT leaves only this helper, but a fatal failure during SetUp keeps the test body
        // from running.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    // Looks at the frames waiting to go out. The tests pair it with server.received, which covers
    // what has already arrived; neither alone shows that no purchase was sent.
    static bool nothingSent() { return net_test::queuedFrames(326669).empty(); }

    // As a member it is constructed before SetUp runs, so its port is known to connect, and it
    // lives until after TearDown.
    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(QueuePurchaseTest, ConfirmingBuysTheNextQueueAndBothWindowsShowIt) {
    academyAt(2);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    // Two windows with a pull-down each are now open. The purchase starts in the list on top, and
    // the academy beneath must follow.
    AcadmyPropsUI* list = pressCategory(w, 8003);
    ASSERT_NE(list, nullptr);
    CommonDialog* dialog = pressPulldown(list);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(ReserarChQueueUi::pRtn, nullptr);
    // The dialog carries the price in its tag. The account owns one queue, so it is PRICE2.
    EXPECT_EQ(dialog->getTag(), 50) << "the second queue's price";
    auto* pay = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(pay, nullptr);
    ASSERT_NE(pay->getLabel(), nullptr);
    EXPECT_EQ(pay->getLabel()->getString(), "50");
    // White, because 100 gems cover the 50.
    EXPECT_EQ(pay->getLabel()->getColor(), engine::Color3B(255, 255, 255));

    // The single frame inside tap is enough for the whole local change: the gems go from 100 to
    // 50, the queues from 1 to 2, the controller lets go of pRtn, and both menus show the new
    // count.
    tap(pay);
    EXPECT_EQ(myAccount->getGems(), 50);
    EXPECT_EQ(myAccount->getResearchqueue(), 2);
    EXPECT_EQ(ReserarChQueueUi::pRtn, nullptr);
    EXPECT_EQ(pulldownText(w), "Queue: 2 / 2");
    EXPECT_EQ(pulldownText(list), "Queue: 2 / 2");
    // One message must arrive, and its body holds 2, which is the number of queues owned after the
    // purchase.
    EXPECT_EQ(bodiesAt(server, 326669, 1), (std::vector<std::vector<uint8_t>>{body({2})}));
    // The dialog needs time to slide out, so its absence is checked half a second later, whereas
    // pRtn was already null right after the press.
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(ReserarChQueueUi::kDialogName), nullptr);
}

TEST_F(QueuePurchaseTest, TooFewGemsLeadToTheShopAndBuyNothing) {
    // One gem short of the price of 50, so this is the edge at which the purchase must be refused.
    myAccount->setGems(49);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    CommonDialog* dialog = pressPulldown(w);
    ASSERT_NE(dialog, nullptr);
    auto* pay = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(pay, nullptr);
    ASSERT_NE(pay->getLabel(), nullptr);
    EXPECT_EQ(pay->getLabel()->getColor(), engine::Color3B(255, 0, 0)) << "red while the gems are short";
    tap(pay);
    // Checked right after the press, before any frames could carry a message off. The look at the
    // server at the end covers the half second in between.
    EXPECT_TRUE(nothingSent());
    frames().runFor(0.5);
    ASSERT_NE(top(), nullptr);
    // The press still closes the dialog, but the shop takes its place on top and the account stays
    // as it was.
    EXPECT_EQ(top()->getName(), GotoShopLayer::kName);
    EXPECT_EQ(myAccount->getGems(), 49);
    EXPECT_EQ(myAccount->getResearchqueue(), 1);
    EXPECT_EQ(ReserarChQueueUi::pRtn, nullptr) << "the closed dialog took the controller along";
    EXPECT_TRUE(server.received(326669).empty());
}

TEST_F(QueuePurchaseTest, AtTheMaximumOnlyTheToastShowsAndAClosedDialogBuysNothing) {
    // Equals GLOBAL_QUEUE_RESEARCH_MAX, so the next queue may not be offered although a fourth
    // price exists.
    myAccount->setResearchqueue(3);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pressPulldown(w), nullptr);
    EXPECT_EQ(ReserarChQueueUi::pRtn, nullptr);
    EXPECT_EQ(top(), w);
    ASSERT_EQ(ClewFont::getInstance()->getShownNotices().size(), 1u);
    auto* label = dynamic_cast<engine::Label*>(
        ClewFont::getInstance()->getShownNotices().at(0)->getChildByName(ClewFont::kTextName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Queues full");
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_TRUE(nothingSent());

    // The same window is used again without being rebuilt, which shows that the limit is tested at
    // each press and not once when the window opens.
    myAccount->setResearchqueue(2);
    CommonDialog* dialog = pressPulldown(w);
    ASSERT_NE(dialog, nullptr);
    // With two queues owned the price is PRICE3, exactly the 100 gems the account has. A purchase
    // would be possible here, so the unchanged numbers below are due to the close button.
    EXPECT_EQ(dialog->getTag(), 100);
    tap(dialog->getCloseButton());
    frames().runFor(0.5);
    EXPECT_EQ(ReserarChQueueUi::pRtn, nullptr);
    EXPECT_EQ(myAccount->getResearchqueue(), 2);
    EXPECT_EQ(myAccount->getGems(), 100);
    EXPECT_TRUE(nothingSent());
    EXPECT_TRUE(server.received(326669).empty());
}

TEST_F(AcademyWindowTest, TitleAndKeeperComeFromTheAcademy) {
    // Without an academy building the window must still open, with an empty title and no keeper.
    AcadmyMainUI* none = openAcademy();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(titleOf(none), "");
    EXPECT_EQ(none->getContent()->getChildByName(AcadmyMainUI::kFaceName), nullptr);
    closeAllWindows();

    academyAt(2);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(titleOf(w), "Academy (Lv 2)");
    engine::Node* face = w->getContent()->getChildByName(AcadmyMainUI::kFaceName);
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->getScale(), kS);
    // The face node keeps its animation manager as user object; the running sequence is the one
    // named beside the tip in keeper 7's row.
    auto* timeline = dynamic_cast<engine::AnimationManager*>(face->getUserObject());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "smile");
}

TEST_F(AcademyWindowTest, TipGreetsThePlayerByNameInTheSystemFontOrStaysEmpty) {
    academyAt(2);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    engine::Node* panel = w->getContent()->getChildByName(AcadmyMainUI::kTipPanelName);
    ASSERT_NE(panel, nullptr);
    auto* tip = dynamic_cast<engine::Label*>(panel->getChildByName(AcadmyMainUI::kTipLabelName));
    ASSERT_NE(tip, nullptr);
    // Both placeholders must be replaced, not just the first.
    EXPECT_EQ(tip->getString(), "Hi Ann, welcome Ann!");
    EXPECT_EQ(tip->getLabelType(), engine::Label::Type::SYSTEM);
    // Font size 18 at scale 2 makes 36.
    EXPECT_FLOAT_EQ(tip->getSystemFontSize(), 18 * kS);
    closeAllWindows();

    academyAt(3);  // keeper 8: a line without text
    AcadmyMainUI* silent = openAcademy();
    ASSERT_NE(silent, nullptr);
    engine::Node* empty = silent->getContent()->getChildByName(AcadmyMainUI::kTipPanelName);
    ASSERT_NE(empty, nullptr);
    // The panel stays when the keeper has nothing to say, and only the label inside is left out.
    EXPECT_TRUE(empty->getChildByName(AcadmyMainUI::kTipLabelName) == nullptr);
}

TEST_F(AcademyWindowTest, SevenCategoriesFillFourRowsWithBadgesAndRunningColours) {
    openResearch(8106);             // new, in a child type of 8001
    openResearch(8107)->setNew(0);  // seen
    // Of the three researches below 8001, 8106 and this one are new and 8107 is seen, so its badge
    // must show 2. They belong to the child types, which is why the button has to count downwards
    // from its root.
    running(8301)->setNew(1);       // new and running
    openResearch(8201)->setNew(0);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    // A reference to the window's own list, so the checks after a refresh read the buttons as they
    // are then.
    const std::vector<ButtonNormal*>& buttons = w->getCategoryButtons();
    ASSERT_EQ(buttons.size(), 7u);
    const engine::Size area = w->getContent()->getContentSize();
    // Buttons are placed by their centre, so half of the width of 166 is added on the left and
    // taken off on the right.
    const float left = area.width - s(480) + s(166) / 2;
    const float right = area.width - s(100) - s(166) / 2;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        SCOPED_TRACE(k);
        // The division drops the remainder: 0 and 1 share row 0, and 6 stands alone in row 3. Rows
        // lie 88 apart before scaling, 64 for the button and 24 for the gap.
        const float row = static_cast<float>(k / 2);
        EXPECT_EQ(buttons[k]->getTag(), 8001 + static_cast<int>(k));
        EXPECT_EQ(buttons[k]->getPosition(),
                  engine::Vec2(k % 2 == 0 ? left : right, area.height - s(170) - row * s(64 + 24) - s(32)));
    }
    EXPECT_EQ(buttons[6]->getPositionX(), left) << "the fourth row has a left button only";
    EXPECT_EQ(buttons[0]->getNumber(), 2) << "child types count";
    // A category without new researches has -1 and not 0, since 8201 was marked as seen.
    EXPECT_EQ(buttons[1]->getNumber(), -1);
    EXPECT_EQ(buttons[0]->getText(), "Tools");
    EXPECT_EQ(buttons[0]->getInitColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(buttons[1]->getInitColor(), engine::Color3B(90, 170, 197));

    running(8201);
    // Swaps the roles: 8201 starts to run and 8301 stops. Neither button changes by itself; the
    // windowClose call that follows is what makes the academy look again.
    myAccount->getPResearchManager()->getResearchInfoLevelForRiid(8301)->setState(0);
    w->windowClose(nullptr);
    EXPECT_EQ(buttons[1]->getInitColor(), engine::Color3B(126, 210, 34)) << "a running research turns it green";
    EXPECT_EQ(buttons[0]->getInitColor(), engine::Color3B(126, 210, 34)) << "never back to blue";
    // The badge counts researches, it does not add up their values: one research with 3 still
    // gives 1.
    openResearch(8201)->setNew(3);
    w->updateAcadmyMainShow();
    EXPECT_EQ(buttons[1]->getNumber(), 1);
}

TEST_F(AcademyWindowTest, CategoryPressOpensItsListWindowOverTheAcademy) {
    academyAt(2);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    AcadmyPropsUI* list = pressCategory(w, 8002);
    ASSERT_NE(list, nullptr);
    // Root type, bdid and riid are handed from the academy to the list; the bdid is that of the
    // account's academy, and -1 says that no research is singled out.
    EXPECT_EQ(list->getRootRtid(), 8002);
    EXPECT_EQ(list->getBdid(), 50);
    EXPECT_EQ(list->getRiid(), -1);
    EXPECT_EQ(titleOf(list), "Farming");
    // The academy is compared as its WinddowDelegate base, the role in which the list refers back
    // to it.
    EXPECT_EQ(list->delegate, static_cast<WinddowDelegate*>(w));
    ASSERT_NE(list->getRootNode(), nullptr);
    EXPECT_NE(list->getRootNode()->getChildByTag(BaseWindow::kDimTag), nullptr) << "dimmed";
    EXPECT_EQ(AcadmyPropsUI::m_myInstance, list);
}

TEST_F(AcademyWindowTest, AutoPropsUiOpensTheRootCategoryOfAKnownResearchATenthLater) {
    academyAt(2);
    AcadmyMainUI* w = openAcademy(8301);
    ASSERT_NE(w, nullptr);
    w->autoPropsUi(8301);  // not opened: nothing
    // Three times the delay, so a window that was going to open would be there by now.
    frames().runFor(0.3);
    EXPECT_EQ(top(), w);

    openResearch(8301);
    w->autoPropsUi(8301);
    EXPECT_EQ(w->getAutoRiid(), 8301);
    // Half of the tenth has passed and the academy must still be on top. The next 0.1 seconds
    // bring the total to 0.15, past the delay.
    frames().runFor(0.05);
    EXPECT_EQ(top(), w);
    frames().runFor(0.1);
    auto* list = dynamic_cast<AcadmyPropsUI*>(top());
    ASSERT_NE(list, nullptr);
    // 8301 has the type 8011, whose root is 8001; the list is opened for the root and not for the
    // child type.
    EXPECT_EQ(list->getRootRtid(), 8001);
    EXPECT_EQ(list->getRiid(), 8301);
}

TEST_F(AcademyWindowTest, FinishedResearchRebuildsThePulldown) {
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pulldownText(w), "Queue: 1 / 1");
    // Starting a research does not touch the menu. The text changes only after the message below,
    // with the single queue now taken.
    running(8107);
    post("FinishResearch");
    EXPECT_EQ(pulldownText(w), "Queue: 0 / 1");
    int menus = 0;
    // The old menu has to be removed when a new one is built. With both left, one would lie over
    // the other and a lookup by name could find the stale one.
    for (engine::Node* child : w->getContent()->getChildren()) menus += child->getName() == "pulldown" ? 1 : 0;
    EXPECT_EQ(menus, 1);
}

TEST_F(AcademyWindowTest, ClosingAnOlderWindowLeavesTheNewerNamed) {
    AcadmyMainUI* first = openAcademy();
    AcadmyMainUI* second = openAcademy();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each class keeps one pointer to its latest window, so opening a second one moves it on.
    EXPECT_EQ(AcadmyMainUI::m_myInstance, second);
    AcadmyPropsUI* firstList = pressCategory(second, 8003);
    ASSERT_NE(firstList, nullptr);
    AcadmyPropsUI* secondList = AcadmyPropsUI::create(8004, 0, -1);
    ASSERT_NE(secondList, nullptr);
    secondList->addAtSceneCenter(false, false);
    frames().step();
    firstList->closeCallBack = nullptr;  // as its back button does, so that the academy stays
    firstList->removeWindowFromParent();
    // Both older windows are now closed while newer ones are open. A closing window may clear
    // m_myInstance only if the pointer still names that window, or the newer one could no longer
    // be found.
    first->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_EQ(AcadmyMainUI::m_myInstance, second);
    EXPECT_EQ(AcadmyPropsUI::m_myInstance, secondList);
    closeAllWindows();
    EXPECT_EQ(AcadmyMainUI::m_myInstance, nullptr);
    EXPECT_EQ(AcadmyPropsUI::m_myInstance, nullptr);
}

TEST_F(AcademyWindowTest, EnteringRunsTheStepOfTheRunningGuideOrStage) {
    // The rows follow the order of precedence: state 9 comes before the guides, the task guide
    // before the feature guide, and the stage last. The upper rows keep several machines running
    // at once, so that a wrong order moves the wrong one.
    const struct {
        const char* name;
        int state;
        int stage;
        bool task;   // a task guide runs at 10001
        bool guide;  // a feature guide runs at 1020020
        int novice;  // the tutorial's current step
        const char* advanced;  // which machine moved on: "task", "guide", "novice" or ""
    } cases[] = {
        {"tutorial state, stage 13", 9, 13, true, true, 101310, "novice"},
        {"tutorial state, other stage", 9, 105, true, true, 101610, ""},
        {"task guide first", 0, 105, true, true, 101610, "task"},
        {"then the feature guide", 0, 105, false, true, 101610, "guide"},
        {"stage 105", 0, 105, false, false, 101610, "novice"},
        {"stage 102", 0, 102, false, false, 102010, "novice"},
        {"stage 115", 0, 115, false, false, 200410, "novice"},
        {"stage 114", 0, 114, false, false, 200510, "novice"},
        {"stage 114 at another step", 0, 114, false, false, 200410, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        myAccount->setState(c.state);
        myAccount->setNewuser(c.stage, false, false);
        // The machines must be in place before the window opens, as entering is what runs the
        // step. Each script has two steps, so a move is visible: 10001 becomes 10002, 1020020
        // becomes 1020021, and the tutorial's step becomes 1.
        const auto [task, guide, novice] = machines(c.task ? std::vector<int>{10001, 10002} : std::vector<int>{},
                                                    c.guide ? std::vector<int>{1020020, 1020021} : std::vector<int>{},
                                                    {c.novice, 1});
        openAcademy();
        const std::string advanced = c.advanced;
        // An idle machine reports 0. One that runs without being chosen must stay at its first
        // step, so each row checks all three machines.
        EXPECT_EQ(task->getScriptCount(), c.task && advanced == "task" ? 10002 : (c.task ? 10001 : 0));
        EXPECT_EQ(guide->getScriptCount(), c.guide && advanced == "guide" ? 1020021 : (c.guide ? 1020020 : 0));
        EXPECT_EQ(novice->getScriptValue(), advanced == "novice" ? 1 : c.novice);
        // Closes the window so that the next row enters a new one under its own state.
        closeAllWindows();
    }
}

TEST_F(AcademyWindowTest, TutorialHandPointsAtTheCategoryOfTheNamedResearch) {
    openResearch(8201);
    AcadmyMainUI* w = openAcademy();
    ASSERT_NE(w, nullptr);
    ButtonNormal* farming = w->getButtonNormalForRtid(8002);
    ASSERT_NE(farming, nullptr);
    ArrowsSprite* hand = ArrowsSprite::getInstance();

    // No research 9999 was opened, so there is no category to point at and the message is ignored.
    post("NOVICE_ACADEME_CLASSIFY", engine::Integer::create(9999));
    EXPECT_FALSE(hand->isShowArrow()) << "no record: no hand";
    post("NOVICE_ACADEME_CLASSIFY", engine::Integer::create(8201));
    ASSERT_TRUE(hand->isShowArrow());
    EXPECT_EQ(hand->getHand()->getParent(), w->getContent());
    // Here the hand is a child of the window's content and uses its coordinates: 60 scaled, plus
    // half the button's height, above the button's centre. The shield gets the size of the button.
    EXPECT_EQ(hand->getHand()->getPosition(),
              farming->getPosition() + engine::Vec2(0, s(60) + farming->getContentSize().height / 2));
    EXPECT_EQ(hand->getShield()->getContentSize(), farming->getContentSize());

    // This message carries the riid as text, not as a number, and puts the hand on the running
    // scene instead of the window.
    post("ADD_RESEARCH_TYPE_ARROWS", engine::String::create("8201"));
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
    // As the hand's parent is now the scene, the button's position has to be turned into world
    // coordinates through its own parent. The hand sits a full button height above the centre, and
    // the shield has no size.
    const engine::Vec2 above = farming->getParent()->convertToWorldSpace(
        farming->getPosition() + engine::Vec2(0, farming->getContentSize().height));
    EXPECT_EQ(hand->getHand()->getPosition(), above);
    ASSERT_NE(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getShield()->getContentSize(), engine::Size::ZERO);
}

}  // namespace
}  // namespace academy_test
