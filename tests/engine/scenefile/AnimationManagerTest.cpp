// Timelines: run rules, event timing, chaining, pause and off-stage waiting, clean-up, time scale and re-entrant callbacks.
#include "engine/scenefile/AnimationManager.h"
#include "engine/scheduler/Scheduler.h"
#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using Seq = AnimationManager::Sequence;

// Fixture holding one node on the stage and the manager that drives its timelines. Sequence ids
// follow list order, so id 0 is "a". "b" chains to "a", while "a" and "zero" chain to nothing.
// Events and completions go into one log, so a test can check their order relative to each other.
class AnimationManagerTest : public SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        root = Node::create();
        scene->addChild(root);
        manager = new AnimationManager(
            {Seq{"a", 0.5f, "", {{0.f, "start", {}}, {0.2f, "mid", {}}, {0.9f, "late", {}}}},
             Seq{"b", 0.2f, "a", {}}, Seq{"zero", 0.f, "", {{0.f, "z", {}}}}},
            root);
        // The node takes its own reference, so the release on the next line leaves it as the
        // manager's owner. The raw manager pointer is then good only while root lives, unless a
        // test retains it.
        root->setUserObject(manager);
        manager->release();
        manager->setAnimationCompletedCallback([this](Node*, const std::string& name) { log.push_back("done " + name); });
        manager->setFrameEventCallback([this](Node*, const std::string& name) { log.push_back(name); });
    }

    Node* root = nullptr;
    AnimationManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimationManagerTest, EventsFireInTimeOrderAndTheRestAtTheEnd) {
    manager->runAnimationsForSequenceNamed("a");
    EXPECT_TRUE(log.empty()) << "an event at time 0 never fires inside the run call";
    frames().step();
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    frames().run(5);  // 0.2 s at 1/30 s is frame 6
    EXPECT_EQ(log, (std::vector<std::string>{"start", "mid"}));
    // This reaches frame 14, about 0.467 s, so "late" at 0.9 s is still held back just short of
    // the end.
    frames().run(8);
    EXPECT_EQ(log.size(), 2u);
    frames().step();  // frame 15: 0.5 s; the event past the end fires before completion
    EXPECT_EQ(log, (std::vector<std::string>{"start", "mid", "late", "done a"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "a");
}

// Events listed out of time order still fire in it, and those of equal time in list order.
TEST_F(AnimationManagerTest, EventsListedOutOfOrderFireInTimeThenListOrder) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* shuffled = new AnimationManager(
        {Seq{"s", 0.5f, "", {{0.3f, "c1", {}}, {0.1f, "a", {}}, {0.3f, "c2", {}}, {0.1f, "b", {}}, {0.f, "first", {}}}}},
        other);
    other->setUserObject(shuffled);
    shuffled->release();
    std::vector<std::string> fired;
    shuffled->setFrameEventCallback([&](Node*, const std::string& name) { fired.push_back(name); });
    shuffled->runAnimationsForSequenceNamed("s");
    // Twenty frames are about 0.67 s, enough to pass the 0.5 s end.
    frames().run(20);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "a", "b", "c1", "c2"}));
    // The callback holds a reference to the local list, so the node and its manager are dropped
    // while that list still exists.
    other->removeFromParent();
}

TEST_F(AnimationManagerTest, UnknownNamesAndIdsChangeNothing) {
    manager->runAnimationsForSequenceNamed("b");
    manager->runAnimationsForSequenceNamed("nope");
    // Valid ids are 0 to 2, so 3 is the first one past the end.
    manager->runAnimationsForSequenceIdTweenDuration(3, 0.f);
    manager->runAnimationsForSequenceIdTweenDuration(-1, 0.f);
    EXPECT_EQ(manager->getRunningSequenceName(), "b");
    EXPECT_EQ(logs().count("no sequence named \"nope\""), 1);
    EXPECT_EQ(logs().count("no sequence with id 3"), 1);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("nope"), 0.f);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.3f);
    EXPECT_EQ(manager->getRunningSequenceName(), "a");
}

TEST_F(AnimationManagerTest, NextStartsAfterCompletionWithoutCarryingTime) {
    manager->runAnimationsForSequenceNamedTweenDuration("b", 0.1f);
    // The 0.1 s tween does not lengthen the run: "b" still completes at its own 0.2 s.
    frames().run(6);  // 0.2 s
    EXPECT_EQ(log, std::vector<std::string>{"done b"});
    EXPECT_EQ(manager->getRunningSequenceName(), "a");
    EXPECT_FLOAT_EQ(manager->getElapsedTime(), 0.f);
    frames().step();
    // The event of "a" at time 0 waits for the step after the chained start, just as it does after
    // a direct run call.
    EXPECT_EQ(log.back(), "start");
}

TEST_F(AnimationManagerTest, ACompletionCallbackThatStartsASequenceWinsOverNext) {
    manager->setAnimationCompletedCallback([this](Node*, const std::string& name) {
        log.push_back("done " + name);
        // The name check keeps the completion of "zero" from starting it again.
        if (name == "b") manager->runAnimationsForSequenceNamed("zero");
    });
    manager->runAnimationsForSequenceNamed("b");
    frames().run(6);
    EXPECT_EQ(manager->getRunningSequenceName(), "zero");
    frames().step();  // a zero duration ends at its first step, its event first
    EXPECT_EQ(log, (std::vector<std::string>{"done b", "z", "done zero"}));
}

TEST_F(AnimationManagerTest, ReplacingARunDoesNotTellTheOldCompletion) {
    manager->runAnimationsForSequenceNamed("a");
    frames().run(3);
    manager->runAnimationsForSequenceNamed("b");
    frames().run(6);
    // "b" needs its full six frames after the switch, so the 0.1 s spent in "a" is not counted
    // towards it.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "done b"}));
}

TEST_F(AnimationManagerTest, PausesWithTheManagerTheRootAndOffStage) {
    manager->runAnimationsForSequenceNamed("b");
    manager->pause();
    EXPECT_TRUE(manager->isPaused());
    frames().run(10);
    manager->resume();
    root->pause();
    frames().run(10);
    root->resume();
    // Removal drops the scene's reference, so this one keeps root and its manager alive until root
    // is added again. Passing false for cleanup matters too, since a clean-up would cancel the
    // run.
    root->retain();
    root->removeFromParentAndCleanup(false);
    frames().run(10);
    EXPECT_TRUE(log.empty());
    scene->addChild(root);
    root->release();
    // Thirty frames have passed in the three waits, yet "b" still needs all six of its own: five
    // reach about 0.167 s and the sixth completes it.
    frames().run(5);
    EXPECT_TRUE(log.empty());
    frames().step();
    EXPECT_EQ(log, std::vector<std::string>{"done b"});
}

TEST_F(AnimationManagerTest, FollowsTheTimeScale) {
    Director::getInstance()->getScheduler()->setTimeScale(2.f);
    manager->runAnimationsForSequenceNamed("b");
    // At double speed a frame counts as 1/15 s, so two reach about 0.133 s and the third reaches
    // 0.2 s.
    frames().run(2);
    EXPECT_TRUE(log.empty());
    frames().step();
    EXPECT_EQ(log, std::vector<std::string>{"done b"});
}

TEST_F(AnimationManagerTest, CleanupCancelsWithoutTellingCompletion) {
    manager->runAnimationsForSequenceNamed("a");
    frames().step();
    // Root owns the manager and is destroyed by the removal, so the checks below need this extra
    // reference. The root pointer must not be used after that.
    manager->retain();
    root->removeFromParent();
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    // Thirty frames are 1 s, twice the length of "a", so a run that had survived would have logged
    // "mid" and its completion.
    frames().run(30);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "");
    frames().step();  // the root is gone; the manager lives on without it
    EXPECT_EQ(manager->getRootNode(), nullptr);
    manager->release();
}

TEST_F(AnimationManagerTest, ACallbackMayRemoveAndReleaseTheRoot) {
    bool destroyedSafely = false;
    manager->setFrameEventCallback([&](Node* r, const std::string& name) {
        if (name == "mid") {
            // This runs inside the manager's own step and drops the node that owns it, so the
            // manager must stay valid until the step has unwound.
            r->removeFromParent();
            destroyedSafely = true;
        }
    });
    manager->runAnimationsForSequenceNamed("a");
    // "mid" fires on frame 6, and the other four frames step the scheduler after the removal.
    frames().run(10);
    EXPECT_TRUE(destroyedSafely);
    EXPECT_TRUE(log.empty()) << "cancelled by the clean-up: no completion";
}

} // namespace
} // namespace engine::test
