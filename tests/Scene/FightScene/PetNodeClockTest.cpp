// The pet node's normal-attack and skill clocks, stepped by the frame driver.
#include <cmath>

#include <gtest/gtest.h>

#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleFixture.h"

namespace battle_test {
namespace {

// The expected frame counts rest on frames of 1/30 s: a wait of 2 s takes 60 of them at time scale
// 1. own(0) has both clocks running, own(1) has a skill that needs no wait, and foe(0) has the
// shorter skill of 2 s.
class PetNodeClockTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ownPet(11, 1101);  // attack wait 2 s, skill 3 s
        ownPet(12, 2101);  // skill cool-down 0
        team(0, {11, 12});
        enemy(51, 3101, 1);  // skill 2 s
        // Builds the fight objects from the pets registered above, so it has to follow them. own()
        // and foe() index into its lists.
        fm()->initPetObj(FightTypeAdventure);
        runningLayer();
    }
    void TearDown() override {
        // The scheduler belongs to the shared Director, so a changed time scale would carry over
        // into the next test.
        scheduler()->setTimeScale(1.f);
        BattleTest::TearDown();
    }
    static FightManager* fm() { return FightManager::getInstance(); }
    static engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
    // The index is not checked: SetUp provides own pets 0 and 1 and the single enemy 0.
    FightPetObj* own(int i) { return fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn)[static_cast<size_t>(i)]; }
    FightPetObj* foe(int i) { return fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)[static_cast<size_t>(i)]; }
    static bool queued(PetNode* node) {
        const auto& q = fm()->getAttackQueue();
        return std::find(q.begin(), q.end(), node) != q.end();
    }
    /** Frames until the pet joins the attack queue; -1 when it does not within `max`. */
    int framesUntilQueued(PetNode* node, int max) {
        int n = 0;
        // The queue is looked at before the limit, so a pet already queued gives 0 and one that
        // joins on exactly the last allowed frame still counts.
        while (!queued(node)) {
            if (n == max) return -1;
            frames().step();
            ++n;
        }
        return n;
    }
};

TEST_F(PetNodeClockTest, AttackClockFillsInItsCoolDownScaledByTheBattleSpeed) {
    // At 1.5 a frame is worth 0.05 s, so the 2 s wait takes 40 frames instead of 60.
    const struct {
        float timeScale;
        int frames;
    } cases[] = {{1.f, 60}, {1.5f, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        scheduler()->setTimeScale(c.timeScale);
        // Each round starts with an empty queue, so framesUntilQueued() cannot find an entry left
        // by the round before.
        fm()->attackQueue().clear();
        PetNode* node = battlePet(own(0));
        ASSERT_NE(node, nullptr);
        node->noticeStartGame();
        const int n = framesUntilQueued(node, 200);
        // The clock sums float steps: the last one may fall a hair short.
        EXPECT_GE(n, c.frames);
        EXPECT_LE(n, c.frames + 1);
        node->removeFromParent();
    }
}

TEST_F(PetNodeClockTest, HoldsStopTheAttackClockWhichThenContinues) {
    // The first two are flags on the node itself; the third goes through the manager's notices.
    // The text picks the branch in set(), where anything that is not one of the flags means the
    // notice.
    const char* holds[] = {"isStopCD", "normalAttackCDPause", "pause notice"};
    for (const char* hold : holds) {
        SCOPED_TRACE(hold);
        PetNode* node = battlePet(own(0));
        node->noticeStartGame();
        frames().run(15);
        const float before = node->getAttackMask().percentage;
        // 15 frames are 0.5 s, a quarter of the 2 s wait.
        EXPECT_NEAR(before, 25.f, 0.01f);
        auto set = [&](bool on) {
            if (std::string(hold) == "isStopCD") {
                node->setIsStopCD(on);
            } else if (std::string(hold) == "normalAttackCDPause") {
                node->setNormalAttackCDPause(on);
            } else {
                fm()->noticeCenterDo(on ? RegisterTypePause : RegisterTypeResume);
            }
        };
        set(true);
        // Running on, these 20 frames would have added about 33 points.
        frames().run(20);
        EXPECT_FLOAT_EQ(node->getAttackMask().percentage, before);
        set(false);
        // One frame after the release adds just its own share, 100 / 60 = 1.67 points: the time
        // spent on hold is not caught up.
        frames().step();
        EXPECT_NEAR(node->getAttackMask().percentage, before + 100.f / 60.f, 0.01f);
        // The pet's value is the truncated percentage, which the ring of its panel shows.
        EXPECT_EQ(own(0)->getNowAttackCDTime(), static_cast<int>(node->getAttackMask().percentage));
        // The hold keeps the pet's value still (26, from about 26.67) during the frame after which
        // the ring is compared with it.
        node->setIsStopCD(true);
        frames().step();
        ASSERT_NE(node->getNodeInfo(), nullptr);
        EXPECT_FLOAT_EQ(node->getNodeInfo()->getAttackRing()->getPercentage(),
                        static_cast<float>(own(0)->getNowAttackCDTime()));
        node->removeFromParent();
    }
}

TEST_F(PetNodeClockTest, AFullAttackClockWaitsForItsAttackThenRestartsInTenthSteps) {
    PetNode* node = battlePet(own(0));
    node->noticeStartGame();
    // Greater than 0 rules out both the -1 of a pet that never queued and a pet that was queued
    // before its clock ran.
    ASSERT_EQ(framesUntilQueued(node, 100) > 0, true);
    EXPECT_EQ(own(0)->getNowAttackCDTime(), 100);
    // One second is half of the wait. The mask must still read 0 at the end of it, because the
    // clock does not start again until the attack has been played.
    frames().run(30);
    EXPECT_EQ(fm()->getAttackQueue().size(), 1u) << "queued once";
    EXPECT_FLOAT_EQ(node->getAttackMask().percentage, 0.f);
    EXPECT_FLOAT_EQ(node->getAttackMask().elapsed, 0.f);

    fm()->attackQueue().clear();
    node->play(PetAnimationAttack);
    ASSERT_TRUE(frames().runUntil(
        [&] { return node->getAnimationManager()->getLastCompletedSequenceName() == "attack_rt"; }, 60));
    // Keeps only changes, since the percentage stays the same over the frames between two steps. A
    // step of 0.1 s out of 2 s is 5 points, and four values give three differences to check.
    std::vector<float> seen;
    frames().runUntil([&] {
        const float p = node->getAttackMask().percentage;
        if (seen.empty() || seen.back() != p) seen.push_back(p);
        return seen.size() >= 4;
    }, 60);
    ASSERT_GE(seen.size(), 4u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i] - seen[i - 1], 5.f, 0.01f) << i;
}

TEST_F(PetNodeClockTest, TimeStoppedDuringTheTenthStepsIsNeverCounted) {
    // Frames of 0.04 s do not divide the 0.1 s steps: a stop ends part-way into a step.
    scheduler()->setTimeScale(1.2f);
    for (const char* hold : {"isStopCD", "normalAttackCDPause"}) {
        SCOPED_TRACE(hold);
        fm()->attackQueue().clear();
        PetNode* node = battlePet(own(0));
        node->noticeStartGame();
        node->play(PetAnimationAttack);
        ASSERT_TRUE(frames().runUntil(
            [&] { return node->getAnimationManager()->getLastCompletedSequenceName() == "attack_rt"; }, 60));
        auto set = [&](bool on) {
            if (std::string(hold) == "isStopCD") {
                node->setIsStopCD(on);
            } else {
                node->setNormalAttackCDPause(on);
            }
        };
        // From a step on, each step moves the clock by the running time since the one before.
        float last = node->getAttackMask().elapsed;
        // Waits for a first step to measure from, as it is not known how much running time had
        // gone by before it.
        ASSERT_TRUE(frames().runUntil([&] { return node->getAttackMask().elapsed != last; }, 10));
        last = node->getAttackMask().elapsed;
        double running = 0;
        int steps = 0;
        // Steps one frame and adds its 0.04 s only if the clock was not stopped. When the clock
        // has moved, the move must equal the sum since the step before: after three running frames
        // that is 0.12 s, however long a stop lay between them. The frame's own time is added
        // before the comparison because it is part of that step.
        auto frame = [&](bool stopped) {
            frames().step();
            if (!stopped) running += 0.04;
            const float now = node->getAttackMask().elapsed;
            if (now == last) return;
            EXPECT_NEAR(now - last, running, 1e-4) << "step " << steps;
            ++steps;
            last = now;
            running = 0;
        };
        // The stops last 0.16, 0.24, 0.28 and 0.36 s. Each is longer than a 0.1 s step and none is
        // a multiple of it, so wrongly counted time would show up in the next difference.
        for (const int stoppedFrames : {4, 6, 7, 9}) {
            for (int f = 0; f < 4; ++f) frame(false);
            set(true);
            for (int f = 0; f < stoppedFrames; ++f) frame(true);
            set(false);
        }
        for (int f = 0; f < 4; ++f) frame(false);
        // Five runs of 4 frames make 0.8 s of running time, or 8 steps. This also proves that the
        // comparison in frame() was reached.
        EXPECT_GE(steps, 8);
        node->removeFromParent();
    }
}

TEST_F(PetNodeClockTest, SetSkillReadyMakesTheNextStepFull) {
    // SetUp builds an adventure fight; the tests in this group that look at the skill queue switch
    // the type first.
    fm()->setkFightType(FightTypePlayer);
    PetNode* node = battlePet(own(0));
    node->noticeStartGame();
    frames().run(10);
    // 10 frames of the 3 s skill are about 11 percent, so the full mask further down can only come
    // from setSkillReady().
    EXPECT_LT(node->getSkillMask().percentage, 20.f);
    node->setSkillReady();
    // The ready flag and the queue change within the call itself, while the mask follows at the
    // next step, which also takes stepMask off the schedule.
    EXPECT_TRUE(node->getSkillOK());
    EXPECT_EQ(fm()->getSkillAttackQueue(), (std::list<PetNode*>{node}));
    frames().step();
    EXPECT_FLOAT_EQ(node->getSkillMask().percentage, 100.f);
    EXPECT_FALSE(node->isScheduled(static_cast<engine::SEL_SCHEDULE>(&PetNode::stepMask)));
}

TEST_F(PetNodeClockTest, AZeroCoolDownIsFullAtTheFirstStep) {
    PetNode* node = battlePet(own(1));
    node->noticeStartGame();
    frames().step();
    // With a wait of 0 there is nothing to divide by: the fraction has to be exactly 1.
    EXPECT_FLOAT_EQ(node->getSkillMask().fraction, 1.f);
    EXPECT_FLOAT_EQ(node->getSkillMask().percentage, 100.f);
}

TEST_F(PetNodeClockTest, AFullSkillQueuesAnEnemyAtOnceAndAnOwnPetOnlyWithAutoFight) {
    fm()->setkFightType(FightTypePlayer);
    FightLayer* layer = fm()->getFightScene();
    PetSkillButton* button = PetSkillButton::createButton();
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    // Ties the button to the own pet, so the pet's full skill can be seen on the button and in the
    // layer's recorded calls.
    button->setFightPetObj(own(0));
    fm()->addFightItemButtonToMap(100, button);
    PetNode* mine = battlePet(own(0));
    PetNode* theirs = battlePet(foe(0));
    // The start notice sets both clocks going at the same moment, so the enemy's 2 s skill is full
    // while the own pet's 3 s skill is not. That is why the queue first holds the enemy alone.
    fm()->noticeCenterDo(RegisterTypeStart);

    const int start = frames().framesStepped();
    frames().runUntil([&] { return theirs->getSkillOK(); }, 100);
    EXPECT_NEAR(frames().framesStepped() - start, 60, 1) << "the enemy's 2 s skill";
    EXPECT_EQ(fm()->getSkillAttackQueue(), (std::list<PetNode*>{theirs}));

    fm()->skillAttackQueue().clear();
    frames().runUntil([&] { return mine->getSkillMask().percentage >= 100.f; }, 100);
    frames().step();
    EXPECT_FALSE(mine->getSkillOK()) << "no auto fight: it waits";
    EXPECT_TRUE(fm()->getSkillAttackQueue().empty());
    EXPECT_TRUE(button->getReadyFlash()->isVisible());
    // Exactly one call, although a further frame has passed with the skill full.
    EXPECT_EQ(recorder(layer).itemButtonOkCalls, (std::vector<engine::Node*>{button}));

    // Turning auto fight on also works for a skill that is already waiting: the next frame queues
    // it.
    fm()->setAutoFire(true);
    frames().step();
    EXPECT_TRUE(mine->getSkillOK());
    EXPECT_EQ(fm()->getSkillAttackQueue(), (std::list<PetNode*>{mine}));
    EXPECT_FALSE(button->getReadyFlash()->isVisible()) << "auto fight clears the button";

    // Firing resets the clock's percentage and the button; the battle loop restarts the clock.
    mine->playSkillAttack("skill");
    EXPECT_TRUE(mine->getIsSkilling());
    EXPECT_FALSE(mine->getSkillOK());
    EXPECT_EQ(mine->getAnimationManager()->getRunningSequenceName(), "skill_rt");
    mine->updatePercentage();
    frames().step();
    EXPECT_GT(mine->getSkillMask().percentage, 0.f);
    // One frame of 3 s is about 1.1 percent, which shows that the clock began again from 0 and did
    // not stay full.
    EXPECT_LT(mine->getSkillMask().percentage, 5.f);
}

TEST_F(PetNodeClockTest, AnOwnPetWithAutoFightQueuesAndClearsItsButtonAtOnce) {
    fm()->setkFightType(FightTypePlayer);
    fm()->setAutoFire(true);
    // This pet is full at its first step. With auto fight already on it goes straight to the
    // queue, and the layer is never told of a ready button.
    PetNode* node = battlePet(own(1));
    node->noticeStartGame();
    frames().step();
    EXPECT_EQ(fm()->getSkillAttackQueue(), (std::list<PetNode*>{node}));
    EXPECT_TRUE(recorder(fm()->getFightScene()).itemButtonOkCalls.empty());
}

TEST_F(PetNodeClockTest, ClocksStandWhileTheBattleIsPausedOverOrThePetDead) {
    PetNode* node = battlePet(own(0));
    node->noticeStartGame();
    frames().run(6);
    const float skill = node->getSkillMask().percentage;
    fm()->setPauseGame(true);
    frames().run(6);
    EXPECT_FLOAT_EQ(node->getSkillMask().percentage, skill);
    // Each state is undone before the next is set, so every hold is tested on its own. The 6
    // frames would otherwise add 6.7 points to the skill.
    fm()->setPauseGame(false);
    fm()->setGameOver(true);
    frames().run(6);
    EXPECT_FLOAT_EQ(node->getSkillMask().percentage, skill);
    fm()->setGameOver(false);
    // Only the state is changed, without the death handling of a fatal hit, so the clocks have to
    // look at the state themselves.
    own(0)->setRoleState(RoleStateDead);
    const float attack = node->getAttackMask().percentage;
    frames().run(6);
    EXPECT_FLOAT_EQ(node->getSkillMask().percentage, skill);
    EXPECT_FLOAT_EQ(node->getAttackMask().percentage, attack);
}

} // namespace
} // namespace battle_test
