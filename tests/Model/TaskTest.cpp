// Tasks: daily and challenge visibility, premises, states and counts, the store-comment task, unlocks, sorting, and the toasts on the town or a visit only.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "Features/Social/VisitScene.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GameFunctionManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQUserCount.h"
#include "ProgressTestEnv.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ClewFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace model_test {
namespace {

// Daily 101 feed pets (3), 102 energy gift (2), 103 arena (1), 105 kingdom adventure (1); 104 is
// not offered. Challenges: 201 academy level 2; 202 research level 2 after task 201; 203 a quest,
// academy level 2 first; 204 player level 2 first; 205 never shown; 206 research 8106 open first;
// 207 the store comment; 208 not offered; 209 an unknown premise.
class TaskTest : public ProgressWorldEnv {
protected:
    // The value of a target depends on its type: for 201 it is an academy level, for 202 the rlid
    // of a research row. Likewise pvalue is a task id in 202, a level in 203 and 204, and a
    // research id in 206. State 1 marks 104 and 208 as not offered.
    std::vector<Table> extraTables() override {
        return {rows("task.sc", "task", R"(
            {"tkid":101,"everday":1,"state":0,"unkey":"TASK_DAILY_FEED_MY_PETS","targetvalue":3,"sort":5,"name":"TXT_T101"},
            {"tkid":102,"everday":1,"state":0,"unkey":"TASK_DAILY_RECEIVE_CHICKEN","targetvalue":2,"sort":9},
            {"tkid":103,"everday":1,"state":0,"unkey":"TASK_DAILY_ARENA","targetvalue":1,"sort":5,"name":"TXT_T103"},
            {"tkid":104,"everday":1,"state":1,"unkey":"TASK_DAILY_FEED_MY_PETS","targetvalue":1},
            {"tkid":105,"everday":1,"state":0,"unkey":"TASK_DAILY_KINGDOM_ADVENTURE","targetvalue":1,"sort":1},
            {"tkid":201,"everday":0,"state":0,"targettype":2000,"targetid":2021,"targetvalue":2,"sort":3,"name":"TXT_T201"},
            {"tkid":202,"everday":0,"state":0,"targettype":8000,"targetid":8106,"targetvalue":81062,"premise":9051,"pvalue":201},
            {"tkid":203,"everday":0,"state":0,"targettype":12000,"targetid":1101,"premise":9052,"pvalue":2},
            {"tkid":204,"everday":0,"state":0,"targettype":100,"premise":9053,"pvalue":2},
            {"tkid":205,"everday":0,"state":0,"targettype":100,"premise":9054},
            {"tkid":206,"everday":0,"state":0,"targettype":100,"premise":9055,"pvalue":8106},
            {"tkid":207,"everday":0,"state":0,"unkey":"TAS_STORE_COMMENT","sort":3,"name":"TXT_T207"},
            {"tkid":208,"everday":0,"state":1,"targettype":100},
            {"tkid":209,"everday":0,"state":0,"targettype":100,"premise":7777,"sort":8})")};
    }

    // The base fixture comes first because it sets up what the rest relies on. The fonts are
    // written before the toast singleton is reset, and the account is made last, when the tables
    // are in place.
    void SetUp() override {
        ProgressWorldEnv::SetUp();
        fixtures().fnt("res/language/en.lproj/normalFonts.fnt", 40, 10);
        fixtures().fnt("res/language/en.lproj/shadowFonts.fnt", 40, 10);
        ClewFont::getInstance()->reset();
        freshAccount();
    }
    void TearDown() override {
        // The toast singleton outlives a test, so its notices must be dropped before the base
        // fixture takes down what they hang on.
        ClewFont::getInstance()->reset();
        ProgressWorldEnv::TearDown();
    }

    /** A new player account whose energy gift was just claimed, so it is not collectable. */
    static void freshAccount() {
        clearModel();
        // With a claim at this moment the gift's delay has yet to run, so task 102 stays open.
        // Otherwise it would add one to the collectable counts of the other tests.
        counts().setLDailychickentime(now());
        // As after a login: the day runs on, so the town's one-second tick starts no new day.
        counts().setLDailytaskendtime(now() + 86400);
    }
    static TaskManager& tasks() { return *me().getPTaskManager(); }
    static ZQUserCount& counts() { return *me().getUserCount(); }
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }
    // Reads the state without running a query, so it shows what the last query left behind. The id
    // must be in the task table, as an unknown one gives a null pointer.
    static int stateOf(int tkid) { return tasks().getUserTaskForTkid(tkid)->getState(); }
    static std::vector<int> tkids(const std::vector<ZQUserTask*>& list) {
        std::vector<int> ids;
        for (const ZQUserTask* t : list) ids.push_back(t->getTaskInfo()->getTkid());
        return ids;
    }

    void show(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        // A replaced scene becomes the running one at the next frame, so one step has to pass
        // before the check. A failed ASSERT leaves this helper alone; the calling test goes on.
        frames().step();
        ASSERT_EQ(director->getRunningScene(), scene);
    }
    void onTown() { show(OperationScene::createScene()); }
    void onVisit() { show(VisitScene::createScene()); }
    // A bare scene is enough to stand for a battle here, because it is neither the town nor a
    // visit.
    void onBattle() { show(engine::Scene::create()); }

    /** The texts of the toasts on screen, oldest first. */
    static std::vector<std::string> toastTexts() {
        std::vector<std::string> out;
        for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
            // A notice whose text node is missing or of another type gives a marker text, so the
            // comparison fails readably and nothing is dereferenced.
            auto* label = dynamic_cast<engine::Label*>(notice->getChildByName(ClewFont::kTextName));
            out.push_back(label ? label->getString() : "<no text>");
        }
        return out;
    }
};

using Texts = std::vector<std::string>;
using Ids = std::vector<int>;

TEST_F(TaskTest, DailyTasksAreTheOfferedOnesAndTurnCollectableWhenTheirCounterIsReached) {
    EXPECT_EQ(tkids(tasks().getEVeryDayTask()), (Ids{101, 102, 103, 105}));
    EXPECT_EQ(stateOf(101), ZQUserTask::kOpen);
    counts().setLDailyfeedmypets(2);
    // Called for its side effect: the query refreshes the states before it returns the list.
    // Changing a counter alone moves nothing.
    tasks().getEVeryDayTask();
    EXPECT_EQ(stateOf(101), ZQUserTask::kOpen) << "below its target";
    counts().setLDailyfeedmypets(3);
    EXPECT_EQ(stateOf(101), ZQUserTask::kOpen) << "states move only inside the queries";
    EXPECT_EQ(tasks().getEveryDayTaskReceiveCount(), 1);
    EXPECT_EQ(stateOf(101), ZQUserTask::kCollectable);
    EXPECT_EQ(stateOf(104), ZQUserTask::kOpen) << "a row not offered is never refreshed";

    tasks().getUserTaskForTkid(101)->setState(ZQUserTask::kCollected);
    EXPECT_EQ(tasks().getEveryDayTaskReceiveCount(), 0) << "collected";
    // Completed covers both collectable and collected tasks, while the receive count covers
    // collectable ones alone. That is why 101 leaves the one and stays in the other once it is
    // collected.
    EXPECT_EQ(tasks().getEveryDayTaskCompletedCount(), 1);
    EXPECT_FALSE(tasks().getEVeryDayTaskIsAllReceive());
    counts().setLDailychickennum(2);
    counts().setLDailyarena(1);
    counts().setLDailykingdomadv(1);
    // Task 101 is collected, and 102, 103 and 105 have now reached their targets of 2, 1 and 1.
    // All four offered tasks count, and 104, which isn't offered, doesn't hold back the total.
    EXPECT_EQ(tasks().getEveryDayTaskCompletedCount(), 4);
    EXPECT_TRUE(tasks().getEVeryDayTaskIsAllReceive());
    tasks().setEVeryDayTaskIsAllUnfinished();
    for (int tkid : {101, 102, 103, 105}) EXPECT_EQ(stateOf(tkid), ZQUserTask::kOpen) << tkid;
}

TEST_F(TaskTest, TheEnergyGiftWaitsForItsDelayAndStopsAtItsTarget) {
    struct Case {
        const char* what;
        int claims;
        int secondsSinceClaim;
        int state;
        bool collectable;
    };
    // The gift works the other way round from the other daily tasks: reaching the target of 2
    // claims ends it. It is collectable while claims remain, the state isn't collected and at
    // least 3600 seconds have passed, so 3600 is enough and 3599 is not.
    const std::vector<Case> cases = {
        {"delay over", 0, 3600, 0, true},  {"delay not over", 0, 3599, 0, false},
        {"one claim left", 1, 4000, 0, true}, {"target reached", 2, 4000, 0, false},
        {"collected", 0, 4000, 2, false},
    };
    for (const Case& c : cases) {
        freshAccount();
        // Set after freshAccount(), which makes a new count object and puts the claim time to now.
        counts().setLDailychickennum(c.claims);
        counts().setLDailychickentime(now() - c.secondsSinceClaim);
        tasks().getUserTaskForTkid(102)->setState(c.state);
        EXPECT_EQ(tasks().isChickenReceive(), c.collectable) << c.what;
        EXPECT_EQ(tasks().getEveryDayTaskReceiveCount(), c.collectable ? 1 : 0) << c.what;
    }
}

TEST_F(TaskTest, ChallengesAreShownByTheirPremise) {
    struct Case {
        const char* what;
        // Run after the new account is made. The functions capture nothing and look the account up
        // when called; a task or manager fetched while the table is built would belong to an older
        // account.
        std::function<void()> prepare;
        Ids visible;
    };
    // Task 202 asks whether 201 is past its open state, so reaching academy level 2 is enough and
    // collecting isn't needed. The collected case has no academy, which keeps 203 hidden while 202
    // shows. Task 209 with its unknown premise is shown in every case, and 208 in none.
    const std::vector<Case> cases = {
        {"nothing built", [] {}, {201, 207, 209}},
        {"academy level 1", [] { academyAt(1); }, {201, 207, 209}},
        {"academy level 2: 201 reached opens 202, and 203 is shown",
         [] { academyAt(2); }, {201, 202, 203, 207, 209}},
        {"201 collected: 202 stays, 201 leaves",
         [] { tasks().getUserTaskForTkid(201)->setState(ZQUserTask::kCollected); }, {202, 207, 209}},
        {"player level 2", [] { me().setExp(101); }, {201, 204, 207, 209}},
        {"research open", [] { research8106At(0); }, {201, 206, 207, 209}},
        {"store comment rated for this version", [] { counts().setTaskstorecomment(5); }, {201, 209}},
    };
    for (const Case& c : cases) {
        freshAccount();
        c.prepare();
        EXPECT_EQ(tkids(tasks().getOtherTask()), c.visible) << c.what;
    }
    EXPECT_EQ(tasks().getOtherTaskForTkid(205), nullptr) << "premise 9054 is never met";
}

TEST_F(TaskTest, ChallengeStatesAndCounts) {
    academyAt(2);
    // The academy target of 201 is met, so it is the one collectable challenge. 202 and 203 have
    // become visible through the same building but are still open.
    EXPECT_EQ(tasks().getOtherTaskReceiveCount(), 1);
    EXPECT_EQ(stateOf(201), ZQUserTask::kCollectable);
    EXPECT_EQ(tasks().getOtherTaskForTkid(201), tasks().getUserTaskForTkid(201));
    EXPECT_EQ(tasks().getOtherTaskForTkid(999), nullptr);
    // Open: challenges 202, 203, 207, 209 and all four daily tasks.
    EXPECT_EQ(tasks().getAllNot(), 8);
    // Moves 101 from open to collectable, so the open count drops from 8 to 7 and the collectable
    // count becomes 2, with 201 as the other one.
    counts().setLDailyfeedmypets(3);
    EXPECT_EQ(tasks().getAllNot(), 7);
    EXPECT_EQ(tasks().getAllReceiveNum(), 2);
}

TEST_F(TaskTest, TheStoreCommentTaskComesBackWhenTheMainVersionRises) {
    counts().setTaskstorecomment(5);
    ZQUserTask& comment = *tasks().getUserTaskForTkid(207);
    // The finish flag is set, yet the rating stored for version 5 wins while the main version is
    // 5, and the task counts as collected. The flag decides only after the main version has gone
    // past the stored one.
    comment.setIsFinish(true);
    tasks().getOtherTask();
    EXPECT_EQ(comment.getState(), ZQUserTask::kCollected) << "rated for this version";
    fixtures().json(mainVersion(6).path, mainVersion(6).text);
    // Reloads the version data and leaves the account alone, so the task reference taken above is
    // still good.
    ScDataManager::getInstance()->loadLogoSC();
    ASSERT_EQ(ScDataManager::getInstance()->getMainVersion(), 6);
    comment.setIsFinish(false);
    EXPECT_EQ(tkids(tasks().getOtherTask()), (Ids{201, 207, 209}));
    EXPECT_EQ(comment.getState(), ZQUserTask::kOpen);
    comment.setIsFinish(true);
    EXPECT_EQ(tasks().getOtherTaskReceiveCount(), 1) << "finished for an older version: collectable";
    EXPECT_EQ(comment.getState(), ZQUserTask::kCollectable);
}

TEST_F(TaskTest, ToastOnTheTownHasTheTextColourSizeAndDuration) {
    onTown();
    counts().setLDailyfeedmypets(3);
    // Counting is also what raises the toasts: the call refreshes the states and announces tasks
    // that have newly become collectable.
    EXPECT_EQ(tasks().getAllReceiveNum(), 1);
    ASSERT_EQ(toastTexts(), (Texts{"Daily task done: Feed your pets!"}));
    engine::Node* notice = ClewFont::getInstance()->getShownNotices().at(0);
    auto* label = dynamic_cast<engine::Label*>(notice->getChildByName(ClewFont::kTextName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getColor(), engine::Color3B(170, 249, 255));
    // The scale is the wanted size over 34, times the screen's factor: 17 / 34 gives half of that
    // factor.
    EXPECT_FLOAT_EQ(label->getScaleX(), 17.f / 34.f * ScaleFactor::getInstance()->scale) << "font size 17";
    EXPECT_EQ(notice->getChildByName(ClewFont::kIconName), nullptr);

    EXPECT_EQ(tasks().getAllReceiveNum(), 1);
    EXPECT_EQ(toastTexts().size(), 1u) << "announced once";

    // Once faded out the notice leaves its parent, which drops the reference held there. Without
    // this extra one the check of the parent below could read a freed object.
    notice->retain();
    // Checked just before the 3 seconds are over, when the text must still be fully opaque. The
    // next run brings the total to 4.1 seconds, which leaves time for the fade and the removal.
    frames().runFor(2.9);
    EXPECT_EQ(notice->getOpacity(), 255) << "shown for 3 seconds";
    frames().runFor(1.2);
    EXPECT_EQ(notice->getParent(), nullptr) << "then faded out";
    notice->release();

    academyAt(2);
    // Task 101 is still collectable and so still counted, but it was announced before. The new
    // toast is for 201 alone.
    EXPECT_EQ(tasks().getAllReceiveNum(), 2);
    EXPECT_EQ(toastTexts(), (Texts{"Challenge Build an academy complete"}));
}

TEST_F(TaskTest, ToastsOnlyOnTheTownOrAVisit) {
    struct Case {
        const char* what;
        std::function<engine::Scene*()> scene;
        bool toast;
    };
    // A visit is recognised by the tag and the type of the layer together. The last two cases each
    // meet one of the two conditions, so neither may raise a toast.
    const std::vector<Case> cases = {
        {"town", [] { return OperationScene::createScene(); }, true},
        {"visit", [] { return VisitScene::createScene(); }, true},
        {"battle", [] { return engine::Scene::create(); }, false},
        {"a layer with the visit's tag that is not the visit",
         [] {
             engine::Scene* s = engine::Scene::create();
             s->addChild(engine::Layer::create(), 0, VisitScene::kTag);
             return s;
         },
         false},
        {"the visit's layer under another tag",
         [] {
             engine::Scene* s = engine::Scene::create();
             s->addChild(VisitScene::create(), 0, 7);
             return s;
         },
         false},
    };
    for (const Case& c : cases) {
        // The account comes before the scene, and the scene is built by its function right here,
        // so it belongs to the current player. The reset removes the toast of the case before,
        // which would spoil the count.
        freshAccount();
        ClewFont::getInstance()->reset();
        show(c.scene());
        counts().setLDailyarena(1);
        EXPECT_EQ(tasks().getAllReceiveNum(), 1) << c.what;
        EXPECT_EQ(toastTexts().size(), c.toast ? 1u : 0u) << c.what;
        // The task is recorded as announced on every kind of scene, also where no toast is shown.
        // This record is what keeps a later visit to the town silent.
        EXPECT_EQ(tasks().getAnnouncedDaily(), (Ids{103})) << c.what;
    }
}

TEST_F(TaskTest, WhatBecameCollectableOnAnotherSceneIsNeverAnnounced) {
    onBattle();
    counts().setLDailyfeedmypets(3);
    academyAt(2);
    EXPECT_EQ(tasks().getAllReceiveNum(), 2);
    EXPECT_TRUE(toastTexts().empty());
    onTown();
    // 101 and 201 are counted again on the town but were recorded during the battle, so they raise
    // nothing. When 103 becomes collectable afterwards it gets a toast of its own, which shows
    // that the silence applies to the old tasks and not to the scene.
    EXPECT_EQ(tasks().getAllReceiveNum(), 2);
    EXPECT_TRUE(toastTexts().empty()) << "recorded as announced while away";
    counts().setLDailyarena(1);
    EXPECT_EQ(tasks().getAllReceiveNum(), 3);
    EXPECT_EQ(toastTexts(), (Texts{"Daily task done: TXT_T103!"})) << "a name without a text shows its key";
}

TEST_F(TaskTest, DailyTasksNeedTheirGameFunction) {
    // Belongs to the account made in SetUp(). The reference holds for all cases because none of
    // them replaces the account.
    GameFunctionManager& functions = *me().getPGameFunctionManager();
    // 103 waits for the arena function and 105 for the kingdom function, while 101 and 102 need
    // none. A challenge such as 201 and an unknown id give false even with a function open.
    const struct {
        int tkid;
        const char* opened;  // function opened first, or null
        bool unlocked;
    } cases[] = {
        {103, nullptr, false},           {103, "FUNCTION_ARENA", true},   {101, nullptr, true},
        {102, nullptr, true},            {105, nullptr, false},           {105, "FUNCTION_KINGDOM", true},
        {201, "FUNCTION_ARENA", false},  {999, "FUNCTION_ARENA", false},
    };
    for (const auto& c : cases) {
        // Puts the functions back to their starting state, so one opened for an earlier case can't
        // unlock a later one.
        functions.initGameFunction();
        if (c.opened) functions.getUserGameFunctionForUnkey(c.opened)->setState(ZQUserGameFunction::kOpen);
        EXPECT_EQ(tasks().isUnlockTaskGameFunction(c.tkid), c.unlocked) << c.tkid << " " << (c.opened ? c.opened : "-");
    }
}

TEST_F(TaskTest, SortingByStateSortAndId) {
    std::vector<ZQUserTask*> daily = tasks().getEVeryDayTask();
    // Reversed so that the table's own order can't pass for a sorted one. The higher sort value
    // goes first: 102 with 9, then 101 and 103 with 5 each in order of id, then 105 with 1.
    std::reverse(daily.begin(), daily.end());
    TaskManager::eVeryDayTaskSort(daily);
    EXPECT_EQ(tkids(daily), (Ids{102, 101, 103, 105}));

    std::vector<ZQUserTask*> challenges = tasks().getOtherTask();
    // The state is set after the list was fetched, and no query runs before the sort that could
    // work it out anew. A collectable task goes ahead of open ones whatever its sort value: 207
    // with 3 comes before 209 with 8.
    tasks().getUserTaskForTkid(207)->setState(ZQUserTask::kCollectable);
    TaskManager::otherTaskSort(challenges);
    EXPECT_EQ(tkids(challenges), (Ids{207, 209, 201}));
    // Now 201 and 207 are both collectable with sort value 3, so the lower id decides, and 209
    // falls to the end as the one open task.
    tasks().getUserTaskForTkid(201)->setState(ZQUserTask::kCollectable);
    TaskManager::otherTaskSort(challenges);
    EXPECT_EQ(tkids(challenges), (Ids{201, 207, 209}));
}

TEST_F(TaskTest, LoginResetsEveryTaskAndUnknownIdsGiveNothing) {
    // The reference is used again after initTask(), which must therefore reset the task objects in
    // place and not replace them.
    ZQUserTask& task = *tasks().getUserTaskForTkid(207);
    task.setState(2);
    task.setNew(1);
    task.setFinishtime(99);
    task.setIsFinish(true);
    tasks().initTask();
    EXPECT_EQ(task.getState(), 0);
    EXPECT_EQ(task.getNew(), 0);
    EXPECT_EQ(task.getFinishtime(), 0);
    EXPECT_FALSE(task.getIsFinish());
    // All 14 rows are kept, 5 daily tasks and 9 challenges, including 104 and 208. Rows not
    // offered are left out by the queries, not when the table is read.
    EXPECT_EQ(tasks().getTaskInfoScVector().size(), 14u);
    EXPECT_EQ(tasks().getUserTaskVector().size(), 14u);
    for (int absent : {0, -1, 106}) EXPECT_EQ(tasks().getUserTaskForTkid(absent), nullptr) << absent;
}

TEST_F(TaskTest, ReplacingTheCatalogueRelinksTheUserTasks) {
    auto* arena = new ZQTaskInfo();
    arena->setTkid(103);
    arena->setEverday(1);
    arena->setUnkey("TASK_DAILY_ARENA");
    arena->setTargetvalue(2);
    // The manager takes the row over, so the test doesn't release it. User tasks are linked to
    // rows by tkid: 103 moves to this row with its target of 2 in place of 1, and the others are
    // left without a row, which the lists must allow for.
    tasks().setTaskInfoScVector({arena});
    EXPECT_EQ(tasks().getUserTaskForTkid(103)->getTaskInfo(), arena);
    EXPECT_EQ(tasks().getUserTaskForTkid(101), nullptr) << "its row is gone";
    counts().setLDailyarena(2);
    EXPECT_EQ(tkids(tasks().getEVeryDayTask()), (Ids{103}));
    EXPECT_EQ(stateOf(103), ZQUserTask::kCollectable);
    EXPECT_TRUE(tasks().getOtherTask().empty()) << "tasks without a row are skipped";
    EXPECT_EQ(tasks().getAllReceiveNum(), 1);
}

TEST_F(TaskTest, WithoutThePlayersAccountNothingIsReached) {
    // Made while the tables are loaded and never given to an account, so its tasks exist without a
    // player behind them.
    TaskManager orphan;
    clearModel();
    // From here on me() must not be used, since it would supply a new account, as freshAccount()
    // relies on, and the test would lose its point.
    ASSERT_EQ(myAccount, nullptr);
    // The same three challenges as for a new player: premises that depend on the player count as
    // not met, and 209 is shown as before.
    EXPECT_EQ(tkids(orphan.getOtherTask()), (Ids{201, 207, 209}));
    EXPECT_EQ(orphan.getAllReceiveNum(), 0);
    EXPECT_FALSE(orphan.isChickenReceive());
    EXPECT_TRUE(orphan.isUnlockTaskGameFunction(101)) << "needs no function";
    EXPECT_FALSE(orphan.isUnlockTaskGameFunction(103)) << "no functions to ask";
}

}  // namespace
}  // namespace model_test
