// Touch dispatch: order, claims, swallowing, changes during a dispatch, listeners with their nodes.
#include "EventsFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Exceptions.h"
#include "engine/scene/GLView.h"
#include "platform/TouchEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace engine::test {
namespace {

// The tree is drawn as scene, c, a, e, b, d, so front to back reads d, b, e, a, c. That gives the
// listener order D, B, B2, E, A, C between the two fixed groups.
TEST_F(EventsTest, OrderIsFixedBelowZeroThenFrontToBackThenFixedAboveZeroThenAllAtOnce) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    Node* c = addNode(a, -1);  // drawn before its parent, so behind it
    Node* e = addNode(a, 0);
    e->setVisible(false);  // invisible nodes are still asked
    Node* d = addNode(b, 0);

    // Registered out of order on purpose.
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("f3"), 3);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("A"), a);
    // Scene is the root and so lies behind the other nodes, but allScene comes last for another
    // reason too: listeners for all touches at once are called after those that take touches one
    // by one.
    dispatcher()->addEventListenerWithSceneGraphPriority(allAtOnce("allScene"), scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("C"), c);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("f-1"), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("B"), b);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("D"), d);
    // Priority -1 only ranks allFixed among the all-at-once listeners. It still comes after f3b at
    // 3, and ahead of allScene.
    dispatcher()->addEventListenerWithFixedPriority(allAtOnce("allFixed"), -1);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("f-5"), -5);
    // B and B2 share one node, so nothing in the tree tells them apart and the order of
    // registration decides. The same goes for f3 and f3b, which share priority 3.
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("B2"), b);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("E"), e);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("f1"), 1);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("f3b"), 3);

    const Names first = {"f-5", "f-1", "D", "B", "B2", "E", "A", "C", "f1", "f3", "f3b", "allFixed", "allScene"};
    touches.tap(Vec2(10, 10));
    EXPECT_EQ(phase("began"), first);
    EXPECT_EQ(phase("ended"), first) << "every claimer, in the same order";

    // Reordering moves A's whole subtree in front of B's.
    log.clear();
    // With z order 5 against b's 1, the drawing order becomes scene, b, d, c, a, e. Read from the
    // front, E, A, C now come before D, B, B2, and the fixed listeners keep their places.
    scene->reorderChild(a, 5);
    touches.tap(Vec2(10, 10));
    EXPECT_EQ(phase("began"),
              (Names{"f-5", "f-1", "E", "A", "C", "D", "B", "B2", "f1", "f3", "f3b", "allFixed", "allScene"}));
}

// The order is kept between events, so every change of the scene graph or of the listeners
// made between two taps must show in the second one.
TEST_F(EventsTest, ChangesBetweenTwoEventsShowInTheSecondOrder) {
    // The objects a row may change. Each row gets fresh ones, so no change leaks into the next
    // row.
    struct World {
        Node* a;
        Node* b;
        Node* offStage;
        EventListenerTouchOneByOne* fixed;
    };
    // Each row makes one change between two taps and names the order the second tap must show. The
    // first row changes nothing and gives the base order: B at z 1, A at z 0, then F at fixed
    // priority 2.
    const struct {
        const char* what;
        std::function<void(World&)> change;
        Names expected;
    } cases[] = {
        {"nothing", [](World&) {}, {"B", "A", "F"}},
        {"z order of a node", [](World& w) { w.a->setLocalZOrder(5); }, {"A", "B", "F"}},
        {"fixed priority", [](World& w) { dispatcher()->setPriority(w.fixed, -1); }, {"F", "B", "A"}},
        {"a node removed", [](World& w) { w.b->removeFromParent(); }, {"A", "F"}},
        {"a node moved behind another",
         [](World& w) {
             // Removal gives up the parent's reference, so b is held here until its new parent has
             // taken it. At z order -1 below a it is drawn before a, which puts B after A.
             w.b->retain();
             w.b->removeFromParent();
             w.a->addChild(w.b, -1);
             w.b->release();
         },
         {"A", "B", "F"}},
        {"a node with a listener put on stage", [this](World& w) { scene->addChild(w.offStage, 9); },
         {"N", "B", "A", "F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing nodes alone would not do: a node taken off stage keeps its listeners
        // registered, only paused. Both the nodes and the listeners are cleared so that a row
        // starts from nothing.
        scene->removeAllChildren();
        dispatcher()->removeAllEventListeners();
        World w{addNode(scene, 0), addNode(scene, 1), Node::create(), oneByOne("F")};
        dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("A"), w.a);
        dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("B"), w.b);
        // N is registered while its node has no parent, so it is missing from the expected order
        // of the other rows. Only the last row puts the node on stage, at z 9 and thus in front of
        // B.
        dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("N"), w.offStage);
        dispatcher()->addEventListenerWithFixedPriority(w.fixed, 2);
        // This tap makes the dispatcher work out an order before the change. Without it the order
        // would first be built after the change, and a stale one could not show up.
        touches.tap(Vec2(10, 10));
        log.clear();
        c.change(w);
        touches.tap(Vec2(10, 10));
        EXPECT_EQ(phase("began"), c.expected);
        log.clear();
    }
}

// Four nodes at z 3 to 0 are asked front to back. The touch passes front and refuser, stops at
// swallower, and so never gets to back, late or all.
TEST_F(EventsTest, ASwallowedTouchReachesNoLaterListenerInAnyPhase) {
    Node* back = addNode(scene, 0);
    Node* swallower = addNode(scene, 1);
    Node* refuser = addNode(scene, 2);
    Node* front = addNode(scene, 3);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("front"), front);
    // The second argument is the began handler's answer, the third the swallow flag. This listener
    // has swallowing on but answers false, and the touch goes on: it takes a claim to swallow.
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("refuser", false, true), refuser);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("swallower", true, true), swallower);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("back"), back);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("late"), 10);
    dispatcher()->addEventListenerWithFixedPriority(allAtOnce("all"), 10);

    const int id = touches.down(Vec2(5, 5));
    touches.move(id, Vec2(6, 6));
    touches.up(id);
    EXPECT_EQ(phase("began"), (Names{"front", "refuser", "swallower"})) << "refusing does not swallow";
    EXPECT_EQ(phase("moved"), (Names{"front", "swallower"})) << "claimers only";
    EXPECT_EQ(phase("ended"), (Names{"front", "swallower"}));
}

// The dispatcher's own reference to a listener removed mid-dispatch lasts until the dispatch
// ends (its snapshot still names it), then goes: nothing freed is read, nothing is kept.
TEST_F(EventsTest, AListenerRemovedMidDispatchIsReleasedWhenTheDispatchEnds) {
    Node* front = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    auto* later = oneByOne("later");
    later->retain();  // the test's own reference, to watch the dispatcher's go
    dispatcher()->addEventListenerWithSceneGraphPriority(later, back);
    unsigned countDuring = 0;
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        dispatcher()->removeEventListener(later);
        // Read inside the handler, right after the removal, while the dispatch is still running.
        // The count must not have dropped yet.
        countDuring = later->getReferenceCount();
        // A nested dispatch ends inside the outer one: it must not release what the outer reads.
        dispatcher()->dispatchCustomEvent("nested", nullptr);
        // Answering false lets the touch go on to the place where the removed listener stood, so
        // the test also covers skipping it.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, front);
    // Counts are compared with this one and not with fixed numbers, so it does not matter who else
    // holds the listener, as long as those holders stay the same until the last check.
    const unsigned before = later->getReferenceCount();
    touches.tap(Vec2(10, 10));
    EXPECT_EQ(countDuring, before) << "still held while the dispatch may read it";
    EXPECT_EQ(later->getReferenceCount(), before - 1) << "released once it ended";
    EXPECT_TRUE(phase("began").empty()) << "the removed listener was skipped";
    later->release();
}

// The listener in front swallows touches that begin left of x = 500, here 0 and 3. The all-at-once
// listener must get calls with the remaining ids, and no call when none remain.
TEST_F(EventsTest, AllAtOnceListenersGetOnlyTheTouchesNobodySwallowed) {
    auto* left = EventListenerTouchOneByOne::create();
    left->setSwallowTouches(true);
    // Only the began handler is set. A claimed touch stays swallowed in its later phases even
    // though this listener has no handler for them.
    left->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 500; };
    dispatcher()->addEventListenerWithSceneGraphPriority(left, addNode(scene));
    // One inner list per call, so both the number of calls and the ids in each can be checked.
    std::vector<std::vector<int>> received;
    auto* all = EventListenerTouchAllAtOnce::create();
    auto note = [&](const std::vector<Touch*>& ts, Event*) {
        std::vector<int> ids;
        for (Touch* t : ts) ids.push_back(t->getID());
        received.push_back(ids);
    };
    all->onTouchesBegan = note;
    all->onTouchesMoved = note;
    all->onTouchesEnded = note;
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene);

    touches.downMany({{0, Vec2(100, 100)}, {1, Vec2(900, 100)}, {2, Vec2(950, 100)}});
    touches.moveMany({{0, Vec2(110, 100)}, {1, Vec2(910, 100)}});
    touches.downMany({{3, Vec2(50, 50)}});  // swallowed: no call at all
    touches.upMany({{0, Vec2(110, 100)}, {1, Vec2(910, 100)}, {2, Vec2(950, 100)}, {3, Vec2(50, 50)}});
    // The first down leaves 1 and 2 once touch 0 is swallowed. The move carries only 0 and 1,
    // which leaves 1. The down of 3 adds no entry, and the final up of all four leaves 1 and 2
    // again.
    EXPECT_EQ(received, (std::vector<std::vector<int>>{{1, 2}, {1}, {1, 2}}));
}

TEST_F(EventsTest, ListenersRemovedDuringADispatchAreSkippedAndNewOnesWaitForTheNextEvent) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    EventListenerTouchOneByOne* victim = oneByOne("victim");
    dispatcher()->addEventListenerWithSceneGraphPriority(victim, back);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("remover:began");
        dispatcher()->removeEventListener(victim);
        // Priority -1 sorts the newcomer ahead of the remover, yet it must stay silent for the
        // whole of this tap and be asked first in the next one.
        dispatcher()->addEventListenerWithFixedPriority(oneByOne("newcomer"), -1);
        // The touch is not claimed and goes on towards the victim, so the victim's silence comes
        // from its removal and not from swallowing.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, front);

    touches.tap(Vec2(1, 1));
    EXPECT_EQ(phase("began"), (Names{"remover"}));
    log.clear();
    // With the handler left in place, the second tap would remove the victim again and add another
    // newcomer. A listener without a began handler stays registered but claims nothing.
    remover->onTouchBegan = nullptr;
    touches.tap(Vec2(1, 1));
    EXPECT_EQ(phase("began"), (Names{"newcomer"}));
}

// Both listeners claim the touch. Taking one away between two events must end the touch for that
// one alone, while the other still gets its move and end.
TEST_F(EventsTest, AClaimerRemovedMidTouchGetsNothingMore) {
    EventListenerTouchOneByOne* claimer = oneByOne("claimer");
    dispatcher()->addEventListenerWithSceneGraphPriority(claimer, addNode(scene));
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("other"), 1);
    const int id = touches.down(Vec2(1, 1));
    dispatcher()->removeEventListener(claimer);
    touches.move(id, Vec2(2, 2));
    touches.up(id);
    EXPECT_EQ(phase("moved"), (Names{"other"}));
    EXPECT_EQ(phase("ended"), (Names{"other"}));
}

TEST_F(EventsTest, AListenerThatRemovesItsNodeWhileClaimingStillSwallowsThatTouch) {
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("behind"), addNode(scene, 0));
    Node* tip = addNode(scene, 1);
    auto* dismiss = EventListenerTouchOneByOne::create();
    dismiss->setSwallowTouches(true);
    dismiss->onTouchBegan = [tip](Touch*, Event*) {
        // Closing the tip unregisters this very listener before it answers.
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(tip);
        tip->removeFromParent();
        // The claim is given after the listener has been unregistered and its node has left the
        // stage. It must still count, or the tap that closes the tip would also reach the node
        // behind it.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(dismiss, tip);
    const std::size_t before = dispatcher()->getListenerCount();

    touches.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "the closing tap stops at the tip";
    // Exactly the tip's listener is gone; the one behind it stays registered and gets the next
    // tap.
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
    touches.tap(Vec2(1, 1));
    EXPECT_EQ(phase("began"), (Names{"behind"}));
}

TEST_F(EventsTest, ListenersFollowTheirNodeOffStageBackOnStageAndAway) {
    Node* node = Node::create();
    // The node is taken off stage several times below, and this reference keeps it alive while it
    // has no parent.
    node->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("node"), node);
    touches.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "not on stage yet";

    scene->addChild(node);
    touches.tap(Vec2(1, 1));
    EXPECT_EQ(phase("began"), (Names{"node"}));

    log.clear();
    node->removeFromParent();  // with clean-up: listeners stay, paused
    touches.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    touches.tap(Vec2(1, 1));
    EXPECT_EQ(phase("began"), (Names{"node"})) << "back when added again";

    log.clear();
    node->pause();
    touches.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "paused";
    node->resume();
    touches.tap(Vec2(1, 1));
    EXPECT_EQ(phase("began"), (Names{"node"}));

    // A claimer taken off stage mid-touch hears nothing of the rest of it.
    log.clear();
    const int id = touches.down(Vec2(1, 1));
    // The claim was made at the touch's began, but leaving the stage pauses the listener, so the
    // up that follows is not delivered and the log holds the began alone.
    node->removeFromParent();
    touches.up(id);
    EXPECT_EQ(log, (Names{"node:began"}));

    // The node has no parent any more, so our reference and the pool's are what keeps it alive.
    // Once both are gone, its destruction must unregister the listener, and the count falls by
    // one.
    const std::size_t before = dispatcher()->getListenerCount();
    node->release();
    frames().step();  // the pool's reference goes too: destroyed, its listeners with it
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
}

TEST_F(EventsTest, ANodeOfAnotherSceneIsNotAsked) {
    Scene* other = Scene::create();
    other->retain();
    Node* stranger = addNode(other);
    // Entering by hand makes the nodes of this scene run, so their listeners are not merely
    // paused. What keeps the stranger from being asked is that its root is not the scene the
    // Director runs.
    other->onEnter();  // running, but not the running scene
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("stranger"), stranger);
    touches.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    other->onExit();
    other->release();
}

TEST_F(EventsTest, RegistrationRules) {
    EventListenerTouchOneByOne* twice = oneByOne("twice");
    dispatcher()->addEventListenerWithFixedPriority(twice, 2);
    // Adding a registered listener again is ignored, whether as fixed or by node. It keeps
    // priority 2 and is called once per touch, as the tap below shows.
    dispatcher()->addEventListenerWithFixedPriority(twice, 4);
    dispatcher()->addEventListenerWithSceneGraphPriority(twice, addNode(scene));
    EXPECT_EQ(twice->getFixedPriority(), 2) << "the first registration stands";

    EventListenerTouchOneByOne* zero = oneByOne("zero");
    // Zero is refused as a fixed priority: it is the place of the scene graph listeners, between
    // the negative and the positive ones.
    dispatcher()->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());

    EventListenerTouchOneByOne* mover = oneByOne("mover");
    dispatcher()->addEventListenerWithFixedPriority(mover, 5);
    EventListenerTouchOneByOne* graph = oneByOne("graph");
    dispatcher()->addEventListenerWithSceneGraphPriority(graph, addNode(scene));
    dispatcher()->setPriority(mover, -5);
    dispatcher()->setPriority(graph, -10);  // not a fixed-priority listener: no effect
    EventListenerTouchOneByOne* off = oneByOne("off");
    dispatcher()->addEventListenerWithFixedPriority(off, 1);
    // A disabled listener stays registered but is not asked, so it is missing from the order
    // below.
    off->setEnabled(false);

    touches.tap(Vec2(1, 1));
    // The mover went from 5 to -5 and now comes before the scene graph. The graph listener did not
    // move, and twice follows at 2.
    EXPECT_EQ(phase("began"), (Names{"mover", "graph", "twice"}));

    // Registration holds a reference, removal gives it back.
    EventListenerTouchOneByOne* held = oneByOne("held");
    const unsigned count = held->getReferenceCount();
    dispatcher()->addEventListenerWithFixedPriority(held, 1);
    EXPECT_EQ(held->getReferenceCount(), count + 1);
    // Outside a dispatch the reference is given back at once; during one it would be kept until
    // the dispatch ends.
    dispatcher()->removeEventListener(held);
    EXPECT_EQ(held->getReferenceCount(), count);
}

TEST_F(EventsTest, RemovingANodesListenersSurvivesAListenerThatHeldTheNodesLastReference) {
    // The first listener's handler owns the node's last reference, so releasing that
    // listener destroys the node while its other listeners are still being removed.
    struct Owner {
        // Takes over a reference the caller already holds, without retaining; the destructor gives
        // it up.
        explicit Owner(Node* owned) : node(owned) {}
        ~Owner() { node->release(); }
        Node* node;
    };
    Node* node = Node::create();
    node->retain();
    AutoreleasePool::current().clear(); // our reference is the only one
    auto owner = std::make_shared<Owner>(node);
    EventListenerTouchOneByOne* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [owner](Touch*, Event*) { return false; };
    // The copy inside the handler is now the only owner. Destroying the listener destroys the
    // handler, then the Owner, and with it the node.
    owner.reset();
    dispatcher()->addEventListenerWithSceneGraphPriority(first, node);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("second"), node);
    // If the pool still held the first listener, its removal would not destroy it, and the node
    // would outlive the call under test.
    AutoreleasePool::current().clear(); // the dispatcher holds the listeners
    const std::size_t before = dispatcher()->getListenerCount();
    // The node may be destroyed inside this call, so the pointer must not be used afterwards.
    dispatcher()->removeEventListenersForTarget(node);
    // Both listeners are gone, and neither is counted twice although the node dies halfway through
    // the removal.
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 2);
}

// The design size is 1024 by 768. View point (200, 300) is halved to (100, 150) and flipped to y =
// 768 - 150 = 618; (220, 260) becomes (110, 638) in the same way.
TEST_F(EventsTest, OneTouchObjectPerIdWithGlAndViewLocations) {
    // A frame twice the design size: view pixels are halved and flipped into GL points.
    Director::getInstance()->getOpenGLView()->setFrameSize(2048, 1536);
    // Keeps the pointers themselves, so the checks can tell that began, moved and ended were given
    // the same object.
    std::vector<Touch*> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t);
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t); };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);

    platform::touchesBegin({3}, {Vec2(200, 300)});
    // Stops the test here if no touch arrived, since the next line reads the first entry.
    ASSERT_EQ(seen.size(), 1u);
    Touch* touch = seen[0];
    EXPECT_EQ(platform::getActiveTouch(3), touch);
    EXPECT_EQ(touch->getID(), 3);
    EXPECT_EQ(touch->getLocation(), Vec2(100, 618));
    EXPECT_EQ(touch->getLocationInView(), Vec2(200, 300));

    platform::touchesMove({3}, {Vec2(220, 260)});
    platform::touchesBegin({3}, {Vec2(0, 0)});  // already down: ignored
    platform::touchesMove({9}, {Vec2(0, 0)});   // never down: ignored
    // Only the real move was delivered. The second begin of id 3 and the move of id 9 add no
    // entry, and the positions checked below show that the ignored begin left the touch unchanged.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], touch);
    EXPECT_EQ(touch->getLocation(), Vec2(110, 638));
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(100, 618));
    EXPECT_EQ(touch->getDelta(), Vec2(10, 20));
    EXPECT_EQ(touch->getStartLocation(), Vec2(100, 618));
    EXPECT_EQ(touch->getPreviousLocationInView(), Vec2(200, 300));

    // The platform side drops its touch when it ends, so the object is held here to be looked at
    // afterwards.
    touch->retain();
    platform::touchesEnd({3}, {Vec2(220, 260)});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], touch);
    EXPECT_EQ(platform::getActiveTouch(3), nullptr);
    EXPECT_EQ(touch->getReferenceCount(), 1u) << "only our own reference is left";
    touch->release();
}

// The number in brackets is how many touches a call carried. The two downs arrive one by one, but
// the cancel is a single event: the claimer hears it once per touch, the all-at-once listener once
// with both.
TEST_F(EventsTest, CancellingAllTouchesTellsEveryClaimerOnce) {
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("claimer"), addNode(scene));
    dispatcher()->addEventListenerWithSceneGraphPriority(allAtOnce("all"), scene);
    touches.down(Vec2(1, 1));
    touches.down(Vec2(2, 2));
    platform::cancelAllTouches();
    EXPECT_EQ(log, (Names{"claimer:began", "all:began(1)", "claimer:began", "all:began(1)", "claimer:cancelled",
                          "claimer:cancelled", "all:cancelled(2)"}));
    EXPECT_TRUE(platform::getActiveTouchIds().empty());
    log.clear();
    // No touch is down any more, so a second cancel must call nobody.
    platform::cancelAllTouches();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, AThrowingBeganHandlerClaimsNothingAndTheOthersAreStillAsked) {
    std::vector<std::string> reported;
    setExceptionHandler([&](const std::string& where, const std::string&) { reported.push_back(where); });
    auto* thrower = EventListenerTouchOneByOne::create();
    // If the throw counted as a claim, swallowing would keep the touch from the next listener.
    thrower->setSwallowTouches(true);
    thrower->onTouchBegan = [](Touch*, Event*) -> bool { throw std::runtime_error("bad handler"); };
    thrower->onTouchEnded = [this](Touch*, Event*) { log.push_back("thrower:ended"); };
    dispatcher()->addEventListenerWithFixedPriority(thrower, -1);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("next"), 1);
    touches.tap(Vec2(1, 1));
    // The handler set above refers to a local list, so it has to be replaced before the test
    // returns.
    installTestExceptionPolicy();
    EXPECT_EQ(reported, (Names{"listener"}));
    // The thrower's ended handler would have logged a line; its absence shows that the throw left
    // no claim behind.
    EXPECT_EQ(log, (Names{"next:began", "next:ended"}));
}

TEST_F(EventsTest, HarnessDragStepsFramesBetweenMovesAndEndsAtTheTarget) {
    Node* box = addNode(scene);
    box->setContentSize(Size(40, 20));
    box->setPosition(100, 200);
    // The node's position is its lower left corner here: 100 + 40 / 2 = 120 and 200 + 20 / 2 =
    // 210.
    EXPECT_EQ(Touches::centreOf(box), Vec2(120, 210));

    std::vector<Vec2> moves;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) { moves.push_back(t->getLocation()); };
    listener->onTouchEnded = [&](Touch* t, Event*) { moves.push_back(t->getLocation()); };
    // The drag starts at (0, 0), outside the box, and is still delivered: the dispatcher asks a
    // node's listener without testing whether the point hits the node.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, box);

    const int before = frames().framesStepped();
    // Four moves with two frames each make the 8 frames checked below. Each move covers a quarter
    // of the way, (25, 10).
    touches.drag(Vec2(0, 0), Vec2(100, 40), 4, frames(), 2);
    EXPECT_EQ(frames().framesStepped() - before, 8);
    // The target appears twice, once from the last move and once from the end of the touch at the
    // same point.
    EXPECT_EQ(moves, (std::vector<Vec2>{Vec2(25, 10), Vec2(50, 20), Vec2(75, 30), Vec2(100, 40), Vec2(100, 40)}));
    EXPECT_TRUE(platform::getActiveTouchIds().empty());
}

} // namespace
} // namespace engine::test
