// Action manager rules: timing to the exact frame, carry-over, start order, retention, removal.
#include "ActionsFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Exceptions.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

// Each row cuts a duration into N equal float steps. Their sum need not equal the duration
// exactly, which is why uneven counts such as 7 and 11 are included. The move must still be short
// of its end after N-1 steps and be finished, with the callback run once, in step N.
TEST_F(ActionsTest, MoveThenCallbackEndsExactlyAtFrameNForNFramesOfDOverN) {
    struct Case {
        float duration;
        int frames;
    };
    for (const Case c : {Case{1.f, 30}, Case{0.5f, 15}, Case{2.f, 60}, Case{0.3f, 9}, Case{1.f, 7},
                         Case{0.2f, 5}, Case{0.2f, 11}}) {
        SCOPED_TRACE(testing::Message() << c.duration << " s in " << c.frames << " frames");
        Node* node = addNode();
        const Vec2 end(300.f, 150.f);
        int calls = 0;
        Vec2 seen;
        node->runAction(Sequence::create(MoveTo::create(c.duration, end), CallFunc::create([&] {
                                             ++calls;
                                             // Read inside the callback, so the later check proves
                                             // the move had reached its end point before the
                                             // callback ran, not just by the end of the frame.
                                             seen = node->getPosition();
                                         })));
        const float dt = c.duration / static_cast<float>(c.frames);
        // Runs all frames but the last; for 1 s in 30 frames that is 29 steps, about 0.967 s of
        // the move.
        for (int i = 1; i < c.frames; ++i) frames().step(dt);
        EXPECT_EQ(calls, 0);
        EXPECT_NE(node->getPosition(), end);
        frames().step(dt);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, OneStepSpanningSeveralSequencePartsRunsThemInOrderAndCarriesTheRest) {
    Node* node = addNode();
    std::vector<std::string> log;
    // Logs the position as it is while the callback runs, cut to whole numbers, so "a@10,0" proves
    // both the order and the end of the move before it; an x of 9.99 would show as 9. `what` is
    // captured as a bare pointer, so pass string literals.
    auto note = [&](const char* what) {
        return CallFunc::create([&log, node, what] {
            log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(node->getPositionX())) + "," +
                          std::to_string(static_cast<int>(node->getPositionY())));
        });
    };
    node->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(10, 0)), note("a"), MoveTo::create(0.1f, Vec2(10, 10)),
                                     note("b"), MoveTo::create(1.f, Vec2(110, 10))));
    // The two 0.1 s moves use up 0.2 s of this step and leave 0.05 s for the third, which gives x
    // = 10 + 100 * 0.05 = 15.
    frames().step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10,0", "b@10,10"}));
    // The third move starts from where the second ended and already has 0.05 s of 1 s.
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3);
    EXPECT_EQ(node->getPositionY(), 10.f);
}

TEST_F(ActionsTest, InstantActionsRunInTheNextPassNeverInsideRunAction) {
    struct Case {
        const char* name;
        // A factory, so that each row's action is created inside the test, just before it is run.
        std::function<FiniteTimeAction*()> make;
        std::function<bool(Node*)> applied;
    };
    const Case cases[] = {
        {"Hide", [] { return Hide::create(); }, [](Node* n) { return !n->isVisible(); }},
        {"Show", [] { return Show::create(); }, [](Node* n) { return n->isVisible(); }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, [](Node* n) { return n->getParent() == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // RemoveSelf makes the scene let go of the node; this reference keeps the pointer valid
        // for the checks until the release at the end of the row.
        node->retain();
        // On a node that is already visible, Show would look applied before it ran, so its row
        // starts hidden.
        if (std::string(c.name) == "Show") node->setVisible(false);
        node->runAction(c.make());
        EXPECT_FALSE(c.applied(node));
        frames().step();
        EXPECT_TRUE(c.applied(node));
        // Takes the node off the scene for the Hide and Show rows; in the RemoveSelf row it has no
        // parent by now.
        node->removeFromParent();
        node->release();
    }
}

TEST_F(ActionsTest, ActionsStartedDuringAPassCountFromTheNextPass) {
    Node* node = addNode();
    int inner = 0;
    // The callback adds two actions to the same node while the manager is in the middle of its
    // pass. Neither may see the 0.1 s of that pass.
    node->runAction(CallFunc::create([&] {
        node->runAction(CallFunc::create([&] { ++inner; }));
        node->runAction(MoveBy::create(1.f, Vec2(30, 0)));
    }));
    frames().step(0.1f);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(node->getPositionX(), 0.f);
    // The outer callback has finished and left; the two actions it started are the ones counted.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    frames().step(0.1f);
    EXPECT_EQ(inner, 1);
    // One step of 0.1 s out of 1 s moves 30 * 0.1 = 3. It would be 6 if the pass that started the
    // move had counted too.
    EXPECT_FLOAT_EQ(node->getPositionX(), 3.f);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverCarryLeftOverTimeIntoTheNextRound) {
    Node* node = addNode();
    int rounds = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })), 3));
    int endless = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++endless; }))));
    Node* mover = addNode();
    mover->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));

    frames().step(0.25f);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(endless, 2);
    // Two full rounds make 20, and the 0.05 s carried into the third adds half of 10.
    EXPECT_NEAR(mover->getPositionX(), 25.f, 1e-3);
    frames().step(0.25f);
    // 0.5 s would be enough for five rounds, but the count of 3 caps this repeat, and the mover
    // stops at 3 * 10 = 30.
    EXPECT_EQ(rounds, 3);
    // The fifth round ends right at 0.5 s, so rounding in the summed steps must not push it into
    // the next frame.
    EXPECT_EQ(endless, 5);
    EXPECT_NEAR(mover->getPositionX(), 30.f, 1e-3);
    frames().step(0.25f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(endless, 7);
    // The endless repeat is the one still running on this node; the counted one has been removed.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, EqualSequencesOnSeveralNodesEndInStartOrder) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> ends;
    auto run = [&](Node* node, const char* name) {
        node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&ends, name] { ends.push_back(name); })));
    };
    // All three sequences end in the same frame. The expected order b, a, b2 is the order of these
    // calls; grouping by node would give b, b2, a, and going by node creation would put a first.
    run(b, "b");
    run(a, "a");
    run(b, "b2");
    frames().step(0.2f);
    EXPECT_EQ(ends, (std::vector<std::string>{"b", "a", "b2"}));
}

TEST_F(ActionsTest, ACallbackThatRemovesItsOwnNodeEndsTheSequenceSafely) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Node*)> remover;
    };
    const Case cases[] = {
        {"CallFunc removing the node", [](Node* n) { return CallFunc::create([n] { n->removeFromParent(); }); }},
        {"RemoveSelf", [](Node*) { return RemoveSelf::create(); }},
        {"CallFuncN removing its node", [](Node*) { return CallFuncN::create([](Node* n) { n->removeFromParent(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The node's destructor writes through this pointer, so the flag has to outlive the node.
        bool destroyed = false;
        Node* node = TrackedNode::create(&destroyed);
        scene->addChild(node);
        int after = 0;
        // The move, the removal and the last callback all fall due in one 0.1 s step. `after` must
        // stay 0 because the removal ends the sequence, even though its remaining part needs no
        // further time.
        node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), c.remover(node),
                                         CallFunc::create([&] { ++after; })));
        // An action started later on another node still runs in the same pass.
        Node* other = addNode();
        int otherCalls = 0;
        other->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++otherCalls; })));

        frames().step(0.1f);
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(otherCalls, 1);
        // A second frame shows that the rest of the sequence was dropped and not just put off.
        frames().step(0.1f);
        EXPECT_EQ(after, 0);
        other->removeFromParent();
    }
}

TEST_F(ActionsTest, AnActionStoppedInsideItsOwnStepKeepsItselfAndItsNodeUntilTheStepEnds) {
    struct Case {
        const char* name;
        std::function<void(Node*)> stop;
    };
    const Case cases[] = {
        {"its node's actions stopped, then the node removed",
         [](Node* n) {
             // Stops the actions by hand first, because the removal below is told not to clean up
             // and would leave them registered.
             n->stopAllActions();
             n->removeFromParentAndCleanup(false);
         }},
        {"the node removed with clean-up", [](Node* n) { n->removeFromParent(); }},
        {"every action of the manager dropped, then the node removed",
         [](Node* n) {
             // Goes past the node and drops the actions of all nodes while one of them is still
             // being stepped.
             Director::getInstance()->getActionManager()->removeAllActions();
             n->removeFromParentAndCleanup(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        Node* node = TrackedNode::create(&destroyed);
        scene->addChild(node);
        // Owned by the sequence's last part: it expires when the sequence is freed.
        auto token = std::make_shared<int>(0);
        // Observes without owning. The local `token` is moved into the last callback below, so
        // from then on the sequence's own copy alone keeps the value alive, and expiry means the
        // sequence was freed.
        const std::weak_ptr<int> watch = token;
        bool nodeAliveAfterStop = false;
        bool actionAliveAfterStop = false;
        int after = 0;
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&, node] {
                                             c.stop(node);
                                             // Both flags are sampled right after the stop, while
                                             // this callback is still running inside the action:
                                             // neither the sequence nor the node may be freed
                                             // under it.
                                             nodeAliveAfterStop = !destroyed;
                                             actionAliveAfterStop = !watch.expired();
                                             // Writes to the node after it was stopped and
                                             // removed, which works just because the running step
                                             // still holds a reference to it.
                                             node->setPosition(1.f, 2.f);
                                         }),
                                         CallFunc::create([&after, token = std::move(token)] { ++after; })));
        // The step lies in a later frame than the one that made the node, whose pool held it.
        frames().step(0.05f);
        // The 0.1 s delay ends in this frame, so the stop happens here, and the node and the
        // sequence must both be gone once the frame is over.
        frames().step(0.05f);
        EXPECT_TRUE(nodeAliveAfterStop);
        EXPECT_TRUE(actionAliveAfterStop);
        EXPECT_TRUE(destroyed) << "released once the step was over";
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(after, 0);
        EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0);
    }
}

// A single move by 100 in 1 s is followed all the way. Each 0.25 s step that reaches it adds 25,
// so the position tells how much time the action was given in every state.
TEST_F(ActionsTest, ActionsWaitOffStageAndWhilePausedAndStopForGoodAtCleanup) {
    Node* node = Node::create();
    // The node goes on and off the scene several times; this reference keeps it alive while it has
    // no parent.
    node->retain();
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    frames().step(0.5f);
    EXPECT_EQ(node->getPositionX(), 0.f) << "not yet on stage";

    scene->addChild(node);
    frames().step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.f);

    // Without clean-up the action stays registered and merely waits, so the count below is still 1
    // and the move goes on from 25 when the node returns.
    node->removeFromParentAndCleanup(false);
    frames().step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.f) << "off stage";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    scene->addChild(node);
    frames().step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);

    node->pause();
    frames().step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f) << "paused";
    node->resume();
    frames().step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.f);

    // This removal does clean up: the move is dropped at 75 of 100, and adding the node again does
    // not bring back the last quarter.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    scene->addChild(node);
    frames().step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.f) << "cleaned-up actions do not come back";
    node->removeFromParent();
    node->release();
}

// Never ends by itself; runs a given step when it is stopped.
class StopHook : public Action {
public:
    static StopHook* create(std::function<void()> onStop) {
        auto* a = new StopHook();
        a->_onStop = std::move(onStop);
        a->autorelease();
        return a;
    }
    void step(float) override {}
    bool isDone() const override { return false; }
    void stop() override {
        Action::stop();
        // The hook is taken out of `_onStop` before it is called, so a stop() reached again from
        // inside the hook, or later, does not run it twice.
        if (_onStop) std::exchange(_onStop, nullptr)();
    }

private:
    std::function<void()> _onStop;
};

// The hook is the first action started and so the first one stopped. From within it a new action
// is started and `later`, which is still waiting to be stopped, is stopped by hand. Stopping must
// cope with both changes to the list it is going through.
TEST_F(ActionsTest, StoppingANodesActionsKeepsOnlyThoseStartedWhileStopping) {
    Node* node = addNode();
    Action* started = nullptr;
    Action* later = DelayTime::create(5.f);
    node->runAction(StopHook::create([&] {
        started = node->runAction(DelayTime::create(5.f)); // started by a stopping action: stays
        node->stopAction(later);                           // one not reached yet: goes
    }));
    node->runAction(later);
    node->runAction(DelayTime::create(5.f));
    frames().step();
    // The hook and the two delays; 5 s is far longer than the frame, so none has ended by itself.
    ASSERT_EQ(node->getNumberOfRunningActions(), 3);
    node->stopAllActions();
    EXPECT_EQ(Director::getInstance()->getActionManager()->getActionsOfTarget(node), std::vector<Action*>{started});
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 1);
    // The hook is gone by now, so nothing new is started and the one remaining action goes too.
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ChildActionsStopWhenAnAncestorIsCleanedUp) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    // Removing the parent may drop the last reference to the child as well; this one keeps it
    // valid for the check.
    child->retain();
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    child->release();
}

TEST_F(ActionsTest, RunningActionsRetainTheirNodeAndSelectorCallbacksTheirTarget) {
    struct Counter : Ref {
        int* calls = nullptr;
        bool* destroyed = nullptr;
        void hit() { ++*calls; }
        ~Counter() override { *destroyed = true; }
    };
    int calls = 0;
    bool counterGone = false;
    // Starts with one reference, owned by this test. It is given up below once the callback holds
    // its own.
    auto* counter = new Counter();
    counter->calls = &calls;
    counter->destroyed = &counterGone;

    bool nodeGone = false;
    Node* orphan = TrackedNode::create(&nodeGone);
    // The node has no parent, so this action does not advance, yet it still has to keep the node
    // alive.
    orphan->runAction(DelayTime::create(5.f));
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(counter, ENGINE_SEL_CALLFUNC(Counter::hit))));
    counter->release();  // from here on only the pending callback keeps it

    frames().step(0.05f);
    EXPECT_FALSE(counterGone);
    EXPECT_FALSE(nodeGone) << "an orphan with a running action outlives the frame's pool drain";
    frames().step(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(counterGone) << "released with the finished action";

    // Stopping drops the last reference at once: the flag is checked without another frame.
    orphan->stopAllActions();
    EXPECT_TRUE(nodeGone);
}

TEST_F(ActionsTest, TagsFindAndStopTheFirstMatchOnThatNodeOnly) {
    Node* node = addNode();
    Node* other = addNode();
    auto tagged = [](int tag) {
        auto* action = DelayTime::create(1.f);
        action->setTag(tag);
        return action;
    };
    Action* first = node->runAction(tagged(7));
    Action* second = node->runAction(tagged(7));
    Action* third = node->runAction(tagged(8));
    Action* foreign = other->runAction(tagged(7));
    // Kept so that isDone() can still be asked after the manager has let go of the finished
    // action.
    second->retain();

    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Takes away just the first of the two actions tagged 7. The second is then the one found, and
    // the other node's action with the same tag is untouched.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), second);
    EXPECT_EQ(other->getActionByTag(7), foreign);
    node->stopAction(foreign);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1) << "another node's action is not this node's to stop";
    node->stopAction(third);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    EXPECT_FALSE(second->isDone());
    frames().step(1.f);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    second->release();
}

TEST_F(ActionsTest, ActionsFollowTheTimeScale) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    // Half speed turns the 1 s frame into 0.5 s for the move, so it reaches 50; at scale 0 the
    // next frame adds nothing.
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    frames().step(1.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    Director::getInstance()->getScheduler()->setTimeScale(0.f);
    frames().step(1.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
}

TEST_F(ActionsTest, NullPartsDuplicateRunsAndZeroLengthRoundsAreHarmless) {
    Node* node = addNode();
    auto* move = MoveBy::create(1.f, Vec2(10, 0));
    node->runAction(move);
    // Running an action that is already running on this node adds nothing: the count stays 1, and
    // the move ends at 10 below, not at 20.
    node->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);

    int calls = 0;
    // A null as the very first part must be skipped. If it were read as the end of the list, the
    // callback behind it would not run and `calls` would stay 0.
    FiniteTimeAction* missing = nullptr;
    node->runAction(Sequence::create(missing, CallFunc::create([&] { ++calls; }), nullptr));
    // An endless repeat of an instant action fires once per step instead of spinning.
    int spins = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++spins; })));
    frames().step(1.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(calls, 1);
    frames().step(1.f);
    EXPECT_EQ(spins, 2);
}

TEST_F(ActionsTest, AnExceptionFromAnActionRemovesItAndThePassGoesOn) {
    std::vector<std::string> reported;
    // Collects the reports in place of the test's usual handling. The handler refers to the local
    // `reported`, so it has to be replaced before this test returns.
    setExceptionHandler([&](const std::string& where, const std::string& what) { reported.push_back(where + ": " + what); });
    Node* node = addNode();
    int after = 0;
    node->runAction(Sequence::create(CallFunc::create([] { throw std::runtime_error("boom"); }),
                                     CallFunc::create([&] { ++after; })));
    Node* other = addNode();
    other->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    frames().step(0.5f);
    frames().step(0.5f);
    installTestExceptionPolicy();
    // One report for two frames: the action that threw is not tried again, and the rest of its
    // sequence does not run.
    EXPECT_EQ(reported, (std::vector<std::string>{"action: boom"}));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // The other move got its full time in both frames, 0.5 s + 0.5 s, including the one with the
    // exception.
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.f);
}

} // namespace
} // namespace engine::test
