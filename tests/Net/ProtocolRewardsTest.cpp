// Reward requests: tasks, the energy and store-rating tasks, achievements, the login gift, activity goals.
#include "Net/ProtocolFamilyFixture.h"

#include "Message/MessageCodec.h"
#include "Model/ActivityManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQUserActivityGoals.h"
#include "support/fakes/Frame.h"

#include <gtest/gtest.h>

namespace protocol_test {
namespace {

using engine::test::BodyWriter;

// Runs reward requests against a prepared account and checks the frames sent, the notes posted and
// the balances and states left behind. The requests go through one table handed to run(), where a
// row holds an optional preparation, the call, the expected frames and notes, and an optional
// check of the account. The two tests after it cover what the table leaves out: a badge note that
// kRewardNotes does not name, and the server's answer for an activity goal. That answer credits
// its rewards at once, while its notes wait for the next frame step.
const std::vector<std::string> kRewardNotes = {"TASK_ALL_RECEIVE", "ACTIVITY_GOALS_RECEIVE", "ACTIVITY_IAP",
                                               "UPDATE_ACTIVITY_BUTTON"};

class RewardsTest : public ProtocolEnv {
protected:
    static ZQUserTask* task(int tkid) { return account()->getPTaskManager()->getUserTaskForTkid(tkid); }
    // Dereferences the lookup's result, so it is for tasks the account holds; the row with the
    // unknown task 999 passes no check.
    static int state(int tkid) { return task(tkid)->getState(); }
    static ZQUserActivityGoals* goal(int agid) {
        return account()->getPActivityManager()->getUserActivityGoalsgetForAgid(agid);
    }
    // Puts the account on a day of the login month and replaces the list of entries. Days count
    // from 1, so day 3 belongs to index 2.
    static void loginDays(int day, std::vector<int> days) {
        counts().setlogindaymonth(day);
        counts().setlogindaymonthdata(std::move(days));
    }
};

TEST_F(RewardsTest, EachRequestSendsItsFrameAndAppliesItsEffect) {
    run(
        {
            {"a task's rewards, the one of value 0 skipped",
             [] { account()->setGems(5); },
             [] { OperationSceneServerLogic::requestTaskReceive(101); },
             {{326714, {101}}},
             {},
             {n("TASK_ALL_RECEIVE")},
             [] {
                 // Ten coins and two of item 3005 are granted, while the 5 gems set beforehand
                 // stay as they were.
                 EXPECT_EQ(account()->getGcoin(), 10);
                 EXPECT_EQ(account()->getGems(), 5);
                 EXPECT_EQ(held(3005), 2);
                 EXPECT_EQ(state(101), ZQUserTask::kCollected);
             }},
            {"the store-rating task through requestTaskReceive sends nothing",
             nullptr,
             [] { OperationSceneServerLogic::requestTaskReceive(207); },
             {},
             {},
             {n("TASK_ALL_RECEIVE")},
             [] {
                 // This call pays the 50 gems and closes the task without a frame. The frame that
                 // names task 207 comes from requestAppraiseTask, which changes nothing locally,
                 // so each call does one half.
                 EXPECT_EQ(account()->getGems(), 50);
                 EXPECT_EQ(state(207), ZQUserTask::kCollected);
             }},
            {"an unknown task",
             nullptr,
             [] { OperationSceneServerLogic::requestTaskReceive(999); },
             {},
             {},
             {},
             nullptr},
            // Offered while the rating stored is older than the data's version.
            {"appraising the store-rating task sends and gives nothing",
             [] { counts().setTaskstorecomment(-1); },
             [] { OperationSceneServerLogic::requestAppraiseTask(207); },
             {{326714, {207}}},
             {},
             {},
             [] {
                 EXPECT_EQ(account()->getGems(), 0);
                 EXPECT_EQ(state(207), 0);
             }},
            {"appraising any other task sends nothing",
             nullptr,
             [] { OperationSceneServerLogic::requestAppraiseTask(208); },
             {},
             {},
             {},
             [] { EXPECT_EQ(state(208), 0); }},
            {"the energy task below its target",
             nullptr,
             [] { OperationSceneServerLogic::requestTaskReceiveChicken(102); },
             {{326715, {}}},
             {},
             {n("TASK_ALL_RECEIVE")},
             [] {
                 EXPECT_EQ(account()->getChicken(), 3);
                 // The target is 2: a count going from 0 to 1 leaves the task at state 0, and one
                 // going from 1 to 2 in the next row gives kCollected.
                 EXPECT_EQ(counts().getLDailychickennum(), 1);
                 EXPECT_EQ(counts().getLDailychickentime(), actTime());
                 EXPECT_EQ(state(102), 0);
             }},
            {"the energy task reaching its target",
             [] { counts().setLDailychickennum(1); },
             [] { OperationSceneServerLogic::requestTaskReceiveChicken(102); },
             {{326715, {}}},
             {},
             {n("TASK_ALL_RECEIVE")},
             [] {
                 EXPECT_EQ(counts().getLDailychickennum(), 2);
                 EXPECT_EQ(state(102), ZQUserTask::kCollected);
             }},
            {"all daily tasks",
             nullptr,
             [] { OperationSceneServerLogic::requestAllTaskReceive(4); },
             {{326716, {4}}},
             {},
             {},
             nullptr},
            {"an achievement stage",
             nullptr,
             [] { OperationSceneServerLogic::requestAchievementReceiveMessage(9, 2); },
             {{326691, {9, 2}}},
             {},
             {},
             nullptr},
            {"the login gift of day 3 with two entries appends one",
             [] {
                 loginDays(3, {1, 0});
             },
             [] { OperationSceneServerLogic::requestReceiveGiftLogicMessage(); },
             {{326698, {}}},
             {},
             {},
             [] {
                 EXPECT_EQ(account()->getGems(), 30);
                 // Day 3 maps to index 2, one past the end of {1, 0}, so the entry is appended;
                 // day 2 in the next row finds index 1 in place and overwrites it.
                 EXPECT_EQ(counts().getlogindaymonthdata(), (std::vector<int>{1, 0, 1}));
             }},
            {"the login gift of day 2 sets its entry",
             [] {
                 loginDays(2, {0, 0, 0});
             },
             [] { OperationSceneServerLogic::requestReceiveGiftLogicMessage(); },
             {{326698, {}}},
             {},
             {},
             [] {
                 EXPECT_EQ(account()->getGcoin(), 20);
                 EXPECT_EQ(counts().getlogindaymonthdata(), (std::vector<int>{0, 1, 0}));
             }},
            {"no gift for the day",
             [] { loginDays(9, {0}); },
             [] { OperationSceneServerLogic::requestReceiveGiftLogicMessage(); },
             {{326698, {}}},
             {},
             {},
             [] { EXPECT_EQ(counts().getlogindaymonthdata(), std::vector<int>{0}); }},
            {"an activity goal",
             nullptr,
             [] { OperationSceneServerLogic::requesActivityGoalsint(11); },
             {{326939, {11}}},
             {},
             {},
             nullptr},
        },
        kRewardNotes);
}

TEST_F(RewardsTest, AchievementStagePostsTheBadgeAtOnce) {
    // The log listens to airchangenum, which is not in kRewardNotes, and is read without a frame
    // step, so a post delayed to the next frame would fail here.
    NoteLog log({"airchangenum"});
    OperationSceneServerLogic::requestAchievementReceiveMessage(9, 2);
    EXPECT_EQ(log.take(), std::vector<Note>{n("airchangenum", 5)});
}

TEST_F(RewardsTest, ActivityGoalAnswerAddsThePetsMarksTheGoalAndCreditsFourPartTexts) {
    struct Case {
        const char* name;
        int agid;
        int coins, gems, items;  // item 3007
    };
    // Goal 11: "1000,1002,25,x" and "3000,3007,4,y" and "1000,1001,3,w" count; a text of three parts, a
    // type 2000, an empty text and a number do not. Goal 12's list is no array.
    const std::vector<Case> cases = {
        {"goal 11", 11, 25, 3, 4}, {"goal 12", 12, 0, 0, 0}, {"no such goal", 77, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an account of its own, as coins, gems and items are compared with
        // totals, not with differences.
        freshAccount();
        LOADING::mUserPets list;
        *list.add_petlist() = row(31, 2001);
        NoteLog log(kRewardNotes);
        // The answer is the goal's agid followed by the encoded pet list as a block.
        deliver(392219, BodyWriter().i32(c.agid).block(MessageCodec::encode(list)).take());
        // The pet is added whatever the goal: it is expected for goal 12 and for the unknown 77 as
        // well.
        EXPECT_NE(pets()->getMyPetBreedInfoForUpid(31), nullptr);
        EXPECT_EQ(account()->getGcoin(), c.coins);
        EXPECT_EQ(account()->getGems(), c.gems);
        EXPECT_EQ(held(3007), c.items);
        // Goal 77 has no record, so the state is checked for 11 and 12; 12 is marked too, though
        // its list credits nothing.
        if (ZQUserActivityGoals* g = goal(c.agid)) {
            EXPECT_EQ(g->getState(), 2);
        }
        // Looks at the log before the step: the credits above are already made, the three notes
        // are not yet posted.
        EXPECT_TRUE(log.notes().empty());
        frames().step();
        EXPECT_EQ(log.take(), (std::vector<Note>{n("ACTIVITY_GOALS_RECEIVE", c.agid), n("ACTIVITY_IAP"),
                                                 n("UPDATE_ACTIVITY_BUTTON")}));
    }
}

}  // namespace
}  // namespace protocol_test
