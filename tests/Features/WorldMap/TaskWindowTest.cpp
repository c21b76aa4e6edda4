// Tests of the task window: its tabs and badges, the daily reward levels and rows, the challenge target texts and the store review.
#include "WorldMapFixture.h"

#include "Features/WorldMap/BoundsCell.h"
#include "Features/WorldMap/Challenge.h"
#include "Features/WorldMap/ChangeCell.h"
#include "Features/WorldMap/DailyTask.h"
#include "Features/WorldMap/PetTaskWindow.h"
#include "Model/TaskManager.h"
#include "Model/ZQUserCount.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/UiUtil.h"

namespace worldmap_test {
namespace {

using engine::test::Touches;

// Tests prepare the account through tasks() and counts() before they build a tab, and then drive
// the window through the helpers. Both accessors return references into the shared account, so a
// change made here is what the tabs read.
class TaskWindowTest : public WorldMapTest {
protected:
    static TaskManager& tasks() { return *myAccount->getPTaskManager(); }
    static ZQUserCount& counts() { return *myAccount->getUserCount(); }
    PetTaskWindow* openWindow() {
        PetTaskWindow* w = PetTaskWindow::createTask();
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed creation
        // is recorded here and the null goes on to the caller.
        EXPECT_NE(w, nullptr);
        if (w != nullptr) w->addAtSceneCenter(false, false);
        frames().step();
        return w;
    }
    template <typename T>
    static T* shownTab(PetTaskWindow* w) {
        // Whichever tab is shown sits under the same child name, so the cast tells them apart:
        // asking for DailyTask while the challenges are shown gives null.
        return dynamic_cast<T*>(w->getContent()->getChildByName(PetTaskWindow::kTabName));
    }
    void chooseTab(PetTaskWindow* w, int index) {
        // The index has to be set first, since tableIndex receives nothing but the bar. Index 0 is
        // the daily tab and 1 the challenges.
        w->getTabBar()->setTouchIndex(index);
        w->tableIndex(w->getTabBar());
    }
};

// An entry counts when it is a string of exactly two numbers. In the second case "1002", "1,2,3"
// and the empty string drop out, while their neighbours stay in order. Text that is no array gives
// an empty list, even if it is a valid JSON string like the third case.
TEST_F(TaskWindowTest, RewardTextsGiveOnlyWellFormedPairs) {
    const struct {
        const char* text;
        std::vector<std::pair<int, int>> rewards;
    } cases[] = {
        {R"(["1001,50"])", {{1001, 50}}},
        {R"(["1001,50","1002","1,2,3","","1005,7"])", {{1001, 50}, {1005, 7}}},
        {R"("1001,50")", {}},
        {"not json", {}},
        {R"([1001, {"a":1}])", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyTask::parseRewards(c.text), c.rewards) << c.text;
}

TEST_F(TaskWindowTest, TabsCarryBadgesAndEachChoiceRebuildsItsList) {
    tasks().getUserTaskForTkid(201)->setState(1);
    // The log has to exist before the window opens, because the badge notes are posted during
    // openWindow().
    net_test::NoteLog badges({"airchangenum"});
    PetTaskWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTag(), PetTaskWindow::kTag);
    const auto posted = badges.take();
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted.front().arg, 4);
    DailyTask* daily = shownTab<DailyTask>(w);
    ASSERT_NE(daily, nullptr);
    chooseTab(w, 1);
    EXPECT_EQ(shownTab<DailyTask>(w), nullptr);
    Challenge* challenge = shownTab<Challenge>(w);
    ASSERT_NE(challenge, nullptr);
    EXPECT_NE(challenge->getReceiveButton(201), nullptr) << "the collectable challenge";
    // State 1 offered the receive button and state 2 must not. Going to tab 0 and back builds the
    // list anew, so the earlier challenge pointer is not used again and shownTab() is asked
    // instead.
    tasks().getUserTaskForTkid(201)->setState(2);
    chooseTab(w, 0);
    chooseTab(w, 1);
    EXPECT_EQ(shownTab<Challenge>(w)->getReceiveButton(201), nullptr) << "the list is read again";
    post("other_task");
    // The log was emptied after the opening, so this total of one covers the two extra tab changes
    // as well as the post.
    EXPECT_EQ(badges.take().size(), 1u);
}

// The level index is the received count, capped at 2, and the button is live while fewer levels
// are received than reached. With both tasks done and one level received, index 1 is live; with
// two received, index 2 is grey; with three, the index stays 2 and the label replaces the button.
TEST_F(TaskWindowTest, TheDailyLevelsFollowTheCompletedTasks) {
    const struct {
        int fed;        // today's feedings (task 101 needs 3)
        int arena;      // today's arena fights (task 103 needs 1)
        int received;
        int reached;
        int levelIndex;
        bool buttonShown;
        bool buttonGrey;
    } cases[] = {
        {0, 0, 0, 0, 0, true, true},
        {3, 0, 0, 1, 0, true, false},
        {3, 1, 1, 2, 1, true, false},
        {3, 1, 2, 2, 2, true, true},
        {3, 1, 3, 2, 2, false, true},
    };
    for (const auto& c : cases) {
        // The task state and the day's counter are set together so that they agree: 3 feedings go
        // with state 2, fewer with state 0.
        tasks().getUserTaskForTkid(101)->setState(c.fed >= 3 ? 2 : 0);
        tasks().getUserTaskForTkid(103)->setState(c.arena >= 1 ? 2 : 0);
        counts().setLDailyfeedmypets(c.fed);
        counts().setLDailyarena(c.arena);
        counts().setLDailytaskreceived(c.received);
        // A new tab is built for every case, after its data is in place.
        DailyTask* tab = DailyTask::createDaily();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getLevelsReached(), c.reached) << c.fed << c.arena << c.received;
        EXPECT_EQ(tab->getLevelIndex(), c.levelIndex);
        EXPECT_EQ(tab->getLevelButton()->isVisible(), c.buttonShown);
        EXPECT_EQ(tab->getLevelButton()->getIsGrayTouch(), c.buttonGrey);
        EXPECT_EQ(tab->getReceivedLabel()->isVisible(), c.received == 3);
        for (int i = 0; i < 3; ++i) {
            auto* star = dynamic_cast<GreySprite*>(tab->getHeader()->getChildByTag(DailyTask::kFirstStarTag + i));
            ASSERT_NE(star, nullptr) << i;
            // The stars fill from the left: with 2 received, stars 0 and 1 are coloured and star 2
            // is grey.
            EXPECT_EQ(star->isGray(), i >= c.received) << i;
        }
    }
}

TEST_F(TaskWindowTest, CollectingALevelCreditsItAndTellsTheServer) {
    tasks().getUserTaskForTkid(101)->setState(2);
    counts().setLDailyfeedmypets(3);
    engine::Director::getInstance()->getRunningScene()->addChild(DailyTask::createDaily());
    // Reading the tab back as the last child works as long as nothing else joins the scene in
    // between.
    auto* tab = dynamic_cast<DailyTask*>(engine::Director::getInstance()->getRunningScene()->getChildren().back());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getLevelRewards(), (std::vector<std::pair<int, int>>{{1001, 5}}));
    const int gems = myAccount->getGems();
    // Gems and the received count are checked before bodiesAt() looks at the server, so the level
    // is credited locally without waiting for a reply. The body carries the level number, here 1.
    tab->upbtnCallBack();
    EXPECT_EQ(myAccount->getGems(), gems + 5);
    EXPECT_EQ(counts().getLDailytaskreceived(), 1);
    EXPECT_EQ(bodiesAt(server, 326716, 1).front(), body({1}));
    EXPECT_TRUE(tab->getLevelButton()->getIsGrayTouch()) << "level 2 needs two tasks";
    tab->upbtnCallBack();
    // Level 2 needs 2 tasks and one is done, which leaves 1 to go. Pressing the grey button still
    // answers, with this toast.
    EXPECT_EQ(lastToast(), "2 for level 2, 1 to go");
}

TEST_F(TaskWindowTest, ADailyRowCollectsOrShowsTheWay) {
    // One feeding out of three leaves the task open, so the button guides instead of collecting.
    counts().setLDailyfeedmypets(1);
    engine::Director::getInstance()->getRunningScene()->addChild(DailyTask::createDaily());
    auto* tab = dynamic_cast<DailyTask*>(engine::Director::getInstance()->getRunningScene()->getChildren().back());
    ASSERT_NE(tab, nullptr);
    ButtonNormal* feed = tab->getReceiveButton(101);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->getText(), "TXT_SHOW_ME") << "guided and not done";
    auto* row = dynamic_cast<BoundsCell*>(feed->getParent());
    ASSERT_NE(row, nullptr);
    // The same callback serves both uses of the button: it starts the guidance while the task is
    // open, and collects once it is done.
    row->rightBtnCallBack();
    EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), 60001) << "the feeding guidance";

    counts().setLDailyfeedmypets(3);
    // Setting the counter does not touch the row; the refresh does. The text is read through the
    // old feed pointer, so the row has to be updated in place and not rebuilt.
    frames().runFor(1.1f);  // the one-second refresh
    EXPECT_EQ(feed->getText(), "TXT_BASE_RECEIVE1");
    net_test::NoteLog daily({"every_day_task"});
    row->rightBtnCallBack();
    EXPECT_EQ(bodiesAt(server, 326714, 1).front(), body({101}));
    EXPECT_EQ(daily.take().size(), 1u);
}

TEST_F(TaskWindowTest, ShowMeLeadsEachKeyToItsGuidance) {
    // Each case expects exactly one outcome: a guidance step, a posted cue or a toast. The other
    // two fields stay 0 or null.
    const struct {
        const char* key;
        int unlockChapter;
        int step;          // the task guidance's first step, 0 for none
        const char* cue;   // or the cue posted
        const char* toast;  // or the locked toast
    } cases[] = {
        {"TASK_DAILY_FEED_MY_PETS", 0, 60001, nullptr, nullptr},
        {"TASK_DAILY_ISLAND_ADVENTURE", 101, 30001, nullptr, nullptr},
        {"TASK_DAILY_TAME_PETS", 0, 70001, nullptr, nullptr},  // no chapter: the world-map guidance
        {"TASK_DAILY_RESEARCH_ITEM", 0, 10001, nullptr, nullptr},
        {"TASK_DAILY_TILL_FIELD", 0, 0, "ADD_CHOOSE_FARM_ARROW", nullptr},
        {"TASK_DAILY_ARENA", 0, 0, nullptr, "TXT_FUNCTION_ARENA_LOCKED"},  // no arena function: locked
    };
    auto* map = engine::Node::create();  // a shown world map goes first
    engine::Director::getInstance()->getRunningScene()->addChild(map, 0, 100000);
    for (const auto& c : cases) {
        // Stopping the script keeps the guidance of the previous case from satisfying the step
        // check of this one.
        myAccount->getPScriptManager()->stopScript();
        myAccount->setUnlockChapterCpid(c.unlockChapter);
        // Task 101 is given a new key on every pass, before the tab is built, so one row can stand
        // for all the keys.
        tasks().getUserTaskForTkid(101)->getTaskInfo()->setUnkey(c.key);
        DailyTask* tab = DailyTask::createDaily();
        engine::Director::getInstance()->getRunningScene()->addChild(tab);
        ButtonNormal* button = tab->getReceiveButton(101);
        ASSERT_NE(button, nullptr) << c.key;
        // Created after the tab, so that the log holds what the press posts and nothing from the
        // building.
        net_test::NoteLog cues({"switch_layer", "change_could_color", "ADD_CHOOSE_FARM_ARROW"});
        const std::size_t before = toasts();
        dynamic_cast<BoundsCell*>(button->getParent())->rightBtnCallBack();
        std::vector<std::string> names;
        for (const auto& n : cues.take()) names.push_back(n.name);
        if (c.toast != nullptr) {
            EXPECT_EQ(toasts(), before + 1) << c.key;
            EXPECT_TRUE(names.empty()) << c.key;
        } else {
            // The switch to the map has to come first and the colour change second. A farm cue
            // comes after both, so that case posts at least three notes. The locked case must post
            // none of them.
            ASSERT_GE(names.size(), 2u) << c.key;
            EXPECT_EQ(names[0], "switch_layer") << c.key;
            EXPECT_EQ(names[1], "change_could_color") << c.key;
            if (c.cue != nullptr) {
                EXPECT_EQ(names.back(), c.cue) << c.key;
            }
        }
        if (c.step != 0) {
            EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), c.step) << c.key;
        }
        if (c.unlockChapter != 0) {
            EXPECT_EQ(myAccount->getPScriptManager()->getCpid(), c.unlockChapter) << c.key;
        }
        // Without this, the tabs of earlier cases would pile up in the scene.
        tab->removeFromParent();
    }
}

TEST_F(TaskWindowTest, TheEnergyRowWaitsForItsCoolDown) {
    ZQTaskInfo* row = tasks().getUserTaskForTkid(103)->getTaskInfo();
    // The record of task 103 is turned into the energy row, which has to happen before the tab is
    // built.
    row->setUnkey(BoundsCell::kChickenKey);
    row->setTargetvalue(2);
    const int now = static_cast<int>(TimeManager::getInstance()->getCurrentTime());
    // The cool-down lasts 3600 s from the stored time. That time lies 3598 s back, so 2 s are
    // left: long enough to see the countdown, short enough to wait for.
    counts().setLDailychickentime(now - 3600 + 2);  // the cool-down ends in 2 s
    DailyTask* tab = DailyTask::createDaily();
    engine::Director::getInstance()->getRunningScene()->addChild(tab);
    ButtonNormal* button = tab->getReceiveButton(103);
    ASSERT_NE(button, nullptr);
    auto* cell = dynamic_cast<BoundsCell*>(button->getParent());
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(cell->getCountdown()->isVisible());
    // Button and countdown swap places when the time is up. The moment depends on the refresh, so
    // it is polled for.
    ASSERT_TRUE(until([&] { return button->isVisible(); }, 200));
    EXPECT_FALSE(cell->getCountdown()->isVisible());
    cell->rightBtnCallBack();
    // Energy is collected with message 326715, while the feeding row above uses 326714.
    EXPECT_EQ(bodiesAt(server, 326715, 1).size(), 1u);
}

TEST_F(TaskWindowTest, TheGuidedStageFirstAndTheHandOnARowsButton) {
    // The guided stage is set before the window opens, so the list is already sorted for it when
    // the first cell is read.
    myAccount->setNewuser(15, false, false);
    PetTaskWindow* w = openWindow();
    DailyTask* tab = shownTab<DailyTask>(w);
    ASSERT_NE(tab, nullptr);
    engine::TableViewCell* first = tab->getTable()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // The table's own cell is a wrapper; the row with the task data is its child of this name.
    auto* row = dynamic_cast<BoundsCell*>(first->getChildByName("cellNode"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getMyData()->getTaskInfo()->getTkid(), 103) << "the guided task comes first";

    post("GUIDE_TASK_TASKID", engine::Integer::create(101));
    ButtonNormal* button = tab->getReceiveButton(101);
    ASSERT_NE(button, nullptr);
    ArrowsSprite* arrows = ArrowsSprite::getInstance();
    ASSERT_NE(arrows->getHand(), nullptr);
    // The hand hangs in the scene and not in the button, so it does not move with the row, and its
    // position has to be compared in world coordinates.
    EXPECT_EQ(arrows->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
    const engine::Size size = button->getContentSize();
    const Vec2 centre = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    const float sixty = ScaleFactor::getIphoneIpadValue(60);
    // From the button's centre the hand goes half the size plus the scaled 60 to the left and
    // down. For a 100 by 40 button, with 60 left unscaled, the offset is (-110, -80).
    EXPECT_EQ(arrows->getHand()->getPosition(), centre + Vec2(-size.width / 2 - sixty, -size.height / 2 - sixty));
}

TEST_F(TaskWindowTest, ChallengeTargetTextsComeFromTheirRows) {
    auto* quest = new ZQUserQuest();
    quest->setQiid(5001);
    quest->setCpid(102);
    // The quest and the review counter have to be in the account before createChallenge() builds
    // the rows.
    myAccount->getPQuestManager()->setUserQuestVector({quest});
    counts().setTaskstorecomment(-1);  // rated for an older data version: offered again
    Challenge* tab = Challenge::createChallenge();
    ASSERT_NE(tab, nullptr);
    const struct {
        int tkid;
        const char* text;
    } cases[] = {
        {201, "Build TXT_ACADEMY to 2"},
        {202, "Learn RESEARCH_8106"},
        {203, "Clear TXT_ISLE #2"},
        {207, "Rate us"},
    };
    for (const auto& c : cases) {
        ChangeCell* row = tab->rowOf(c.tkid);
        ASSERT_NE(row, nullptr) << c.tkid;
        EXPECT_EQ(row->getTargetStr(), c.text) << c.tkid;
    }
}

TEST_F(TaskWindowTest, ChallengeShowMeStartsTheGuidanceOfItsType) {
    auto* quest = new ZQUserQuest();
    quest->setQiid(5001);
    quest->setCpid(102);
    myAccount->getPQuestManager()->setUserQuestVector({quest});
    myAccount->setUnlockChapterCpid(104);
    // Without this building, challenge 201 would answer with the toast "No building" and leave the
    // windows open, as the last test shows.
    place(60, 1001);  // an academy (type 2021)
    const struct {
        int tkid;
        int step;
        int chapter;  // the chapter guided to, 0 when none
    } cases[] = {
        {201, 0, 0},       // the academy's upgrade guidance
        {202, 10001, 0},   // the research guidance
        {203, 30001, 104}, // no record of chapter 102: the unlock chapter
    };
    for (const auto& c : cases) {
        // A new window is needed on every pass, because showMeTouch() closes them all.
        PetTaskWindow* w = openWindow();
        chooseTab(w, 1);
        Challenge* tab = shownTab<Challenge>(w);
        ASSERT_NE(tab, nullptr);
        myAccount->getPScriptManager()->stopScript();
        net_test::NoteLog cues({"change_could_color"});
        tab->rowOf(c.tkid)->showMeTouch();
        EXPECT_EQ(cues.take().size(), 1u) << c.tkid;
        EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr) << "the windows close";
        // For 201 neither a step nor a chapter is given, so its guidance is checked just for
        // running.
        EXPECT_TRUE(myAccount->getPScriptManager()->isRunScript()) << c.tkid;
        if (c.step != 0) {
            EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), c.step) << c.tkid;
        }
        if (c.chapter != 0) {
            EXPECT_EQ(myAccount->getPScriptManager()->getCpid(), c.chapter) << c.tkid;
        }
        frames().step();
    }
}

TEST_F(TaskWindowTest, ACollectedChallengeIsGreyAndSaysSo) {
    tasks().getUserTaskForTkid(202)->setState(2);
    // The cell is made straight from the task, without a window, so its state has to be set first.
    ChangeCell* row = ChangeCell::createCellByData(tasks().getUserTaskForTkid(202));
    ASSERT_NE(row, nullptr);
    // What getAction() returns depends on the state: for a collected task it is a label, and there
    // is no receive button.
    auto* status = dynamic_cast<engine::Label*>(row->getAction());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getString(), "TXT_YOU_HAVE_RECEIVED_REWARDS");
    EXPECT_EQ(row->getReceiveButton(), nullptr);
    // The grey tint sits on the panel's body inside the row's first child and not on the row
    // itself, so the body is looked up by its tag.
    engine::Node* body = row->getChildren().at(0)->getChildByTag(UiUtil::kPanelBodyTag);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getColor(), engine::Color3B(143, 143, 143));
}

TEST_F(TaskWindowTest, TheStoreReviewOpensThePageAndIsCollectedOnReturn) {
    counts().setTaskstorecomment(-1);  // rated for an older data version: offered again
    PetTaskWindow* w = openWindow();
    chooseTab(w, 1);
    Challenge* tab = shownTab<Challenge>(w);
    ASSERT_NE(tab, nullptr);
    ChangeCell* row = tab->rowOf(207);
    ASSERT_NE(row, nullptr);
    // Unlike the other challenges, this one leaves the window open, because the reward is
    // collected from the same row afterwards.
    row->showMeTouch();
    EXPECT_EQ(bodiesAt(server, 326714, 1).size(), 1u) << "through the appraise request";
    EXPECT_EQ(myAccount->getAppraiseTime(), static_cast<int>(TimeManager::getInstance()->getCurrentTime()));
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w) << "no window closed";
    // The receive button appears after this note, which makes the tab read its tasks again.
    post("UPDATE_OTHER_TASK");
    ASSERT_NE(tab->getReceiveButton(207), nullptr);
    net_test::NoteLog other({"other_task"});
    // The row is looked up again because the update may have replaced it, and the earlier pointer
    // would then be stale.
    row = tab->rowOf(207);
    row->receiveTouch();
    // Collecting replaces the -1 with the current main data version, which marks the review as
    // done for that version.
    EXPECT_EQ(counts().getTaskstorecomment(), ScDataManager::getInstance()->getMainVersion());
    EXPECT_EQ(other.take().size(), 1u);

    // A building task without its building keeps the windows and toasts.
    tab->rowOf(201)->showMeTouch();
    // No academy is placed in this test, so the guidance for 201 has no target: it says so and
    // closes nothing.
    EXPECT_EQ(lastToast(), "No building");
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), w);
}

}  // namespace
}  // namespace worldmap_test
