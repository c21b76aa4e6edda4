// Node hierarchy, ordering, transforms, look and life cycle.
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Where Recorder nodes write their calls: the running test's own list, or null outside a NodeTest.
// It is a plain pointer to a fixture member, so it must be cleared before the fixture goes away.
std::vector<std::string>* g_events = nullptr;

// The nodes of the last pass drawn in `top`'s subtree, in drawing order.
std::vector<const Node*> drawnUnder(const Node* top) {
    std::vector<const Node*> out;
    // Climbs from each drawn node towards the root and keeps it when `top` is met, so `top` itself
    // is included. The parents are those at the time of this call, not at the time of drawing;
    // call it before changing the tree.
    for (const Node* node : Director::getInstance()->getRenderer().drawnNodes())
        for (const Node* up = node; up != nullptr; up = up->getParent())
            if (up == top) {
                out.push_back(node);
                break;
            }
    return out;
}

// A node made with new (count 1, outside any pool).
struct Plain : Node {};

// Records each life-cycle call as "<name>:<event>".
class Recorder : public Node {
public:
    static Recorder* make(const std::string& name) {
        auto* r = new Recorder();
        r->setName(name);
        r->autorelease();
        return r;
    }
    void onEnter() override {
        // Each override notes the call before passing it to Node, whose version goes on to the
        // children. That is why a parent appears ahead of its children in the list, on leaving as
        // well as on entering.
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitstart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }

private:
    void note(const char* what) {
        if (g_events) g_events->push_back(getName() + ":" + what);
    }
};

// Every test starts with a scene that is already running, so adding a node to it enters the node
// at once, inside addChild. A node added to a parent off the stage enters later, with that parent.
class NodeTest : public test::EngineEnv {
protected:
    void SetUp() override {
        test::EngineEnv::SetUp();
        g_events = &events;
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The scene only becomes the running one in a frame step. Without this step the nodes
        // added by the tests would not enter.
        frames().step();
    }
    void TearDown() override {
        // Cleared before the base tear-down, so that nodes leaving the stage in there no longer
        // write to the list.
        g_events = nullptr;
        test::EngineEnv::TearDown();
    }
    std::vector<std::string> events;
    Scene* scene = nullptr;
};

TEST_F(NodeTest, NestedEnterAndExitRunTopDownAndChildrenFirstOnceEach) {
    auto* parent = Recorder::make("p");
    auto* c1 = Recorder::make("c1");
    auto* c2 = Recorder::make("c2");
    auto* g = Recorder::make("g");
    // The children are added against their z order on purpose. The events below show c1 and its
    // child before c2, so the walk follows z and not the order of the calls.
    parent->addChild(c2, 1);
    parent->addChild(c1, 0);
    c1->addChild(g);
    scene->addChild(parent); // inside addChild: enter, then finish
    EXPECT_EQ(events, (std::vector<std::string>{"p:enter", "c1:enter", "g:enter", "c2:enter", "p:finish", "c1:finish",
                                                "g:finish", "c2:finish"}));
    EXPECT_TRUE(g->isRunning());
    events.clear();
    // Removal makes three walks over the whole subtree: exit start, exit and clean-up, each
    // finished before the next begins. The pool's references from make() keep the nodes alive, so
    // g can still be read afterwards.
    parent->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"p:exitstart", "c1:exitstart", "g:exitstart", "c2:exitstart", "p:exit",
                                                "c1:exit", "g:exit", "c2:exit", "p:cleanup", "c1:cleanup",
                                                "g:cleanup", "c2:cleanup"}));
    EXPECT_FALSE(g->isRunning());
}

TEST_F(NodeTest, ZOrderUsesArrivalAndReorderingGoesLast) {
    auto* parent = Node::create();
    Node* n[4];
    for (int i = 0; i < 4; ++i) {
        n[i] = Node::create();
        // The first two nodes share tag 7, so a search by tag has to choose between them. With z
        // orders 1 and 0 the child order is n[3], n[1], n[0], n[2], and n[1] is met first.
        n[i]->setTag(i < 2 ? 7 : i);
    }
    parent->addChild(n[0], 1);
    parent->addChild(n[1], 0);
    parent->addChild(n[2], 1);
    parent->addChild(n[3], -1);
    EXPECT_EQ(parent->getChildByTag(7), n[1]); // first in child order, not in insertion order
    n[0]->setLocalZOrder(1);                    // same z, new arrival: after n[2]
    parent->sortAllChildren();
    const auto& kids = parent->getChildren();
    ASSERT_EQ(kids.size(), 4);
    EXPECT_EQ(kids.at(0), n[3]);
    EXPECT_EQ(kids.at(1), n[1]);
    EXPECT_EQ(kids.at(2), n[2]);
    EXPECT_EQ(kids.at(3), n[0]);
    // The largest int. An ordering that subtracted one z from another would overflow against a
    // negative z, so the values must be compared directly.
    parent->reorderChild(n[3], 2147483647);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().back(), n[3]);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
}

TEST_F(NodeTest, AddFormsReachTheNameFormAndSetZDirectly) {
    struct Redirect : Node {
        int nameForm = 0, zSetter = 0;
        // Overriding one form hides the other addChild overloads in this struct. The using
        // declaration below brings them back, and without it the calls on host with one or two
        // arguments would not compile.
        void addChild(Node* c, int z, const std::string& name) override {
            ++nameForm;
            Node::addChild(c, z, name);
        }
        using Node::addChild;
        void setLocalZOrder(int z) override {
            ++zSetter;
            Node::setLocalZOrder(z);
        }
    };
    auto* host = new Redirect();
    auto* child = Node::create();
    child->setName("kid");
    host->addChild(child);
    host->addChild(Node::create(), 3);
    EXPECT_EQ(host->nameForm, 2);
    // The short form passes the child's own name along, so reaching the form that takes a name
    // does not wipe it.
    EXPECT_EQ(host->getChildByName("kid"), child);
    auto* z = new Redirect();
    host->addChild(z, 5, 9);
    // The z order given to addChild is stored directly. An override of setLocalZOrder is therefore
    // not told about it and cannot be relied on to see each z a node gets.
    EXPECT_EQ(z->zSetter, 0);
    EXPECT_EQ(z->getLocalZOrder(), 5);
    EXPECT_EQ(host->getChildByTag(9), z);
    z->release();
    host->release();
}

TEST(NodeDeathTest, AddingAChildThatHasAParentAborts) {
    // The statement runs in a child process, so the abort ends that process and not the test run.
    // The text is matched against what it writes to the error stream.
    EXPECT_DEATH(
        {
            auto* a = new Plain();
            auto* b = new Plain();
            auto* c = new Plain();
            a->addChild(c);
            b->addChild(c);
        },
        "already has a parent");
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTrips) {
    struct Case {
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
        // For the third case the anchor lies at (10, 5) in the node, and scaling by 2 and 3 makes
        // that (20, 15). The corner therefore lands at 100 - 20 = 80 and 50 - 15 = 35. In the
        // mirrored case the negative scale turns the step round: 10 + 4 = 14.
        Vec2 local, world; // local (0,0)-based point and where it lands in the parent
    } cases[] = {
        {{100, 50}, {0, 0}, {10, 10}, 1, 1, 0, false, {0, 0}, {100, 50}},
        {{100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
        {{100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, false, {0, 0}, {80, 35}},
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}}, // clockwise
        {{10, 10}, {1, 1}, {4, 4}, -1, 1, 0, false, {0, 0}, {14, 6}}, // mirrored
        {{10, 10}, {0.5f, 0.5f}, {4, 4}, 1, 1, 0, true, {0, 0}, {10, 10}},
    };
    for (const Case& c : cases) {
        auto* parent = Node::create();
        // The parent is moved and scaled so that parent space and world space differ. With a plain
        // parent, a conversion that stopped one level short would still pass.
        parent->setPosition(7, -3);
        parent->setScale(2);
        scene->addChild(parent);
        auto* n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        parent->addChild(n);
        const Vec2 inParent = n->getNodeToParentTransform().apply(c.local);
        EXPECT_NEAR(inParent.x, c.world.x, 1e-4);
        EXPECT_NEAR(inParent.y, c.world.y, 1e-4);
        const Vec2 world = n->convertToWorldSpace(Vec2(3, 4));
        const Vec2 back = n->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, 3, 1e-3);
        EXPECT_NEAR(back.y, 4, 1e-3);
        // These forms measure from the anchor point instead of the corner. Both directions must
        // use the same origin, or the round trip would be off by the anchor's offset.
        const Vec2 ar = n->convertToNodeSpaceAR(n->convertToWorldSpaceAR(Vec2(-2, 5)));
        EXPECT_NEAR(ar.x, -2, 1e-3);
        EXPECT_NEAR(ar.y, 5, 1e-3);
        // The same point by two routes: in two steps through the parent, and in one. In the first
        // case the parent turns (100, 50) into 7 + 2 * 100 = 207 and -3 + 2 * 50 = 97, before the
        // scene's own transform.
        const Vec2 parentWorld = parent->convertToWorldSpace(inParent);
        EXPECT_NEAR(n->convertToWorldSpace(c.local).x, parentWorld.x, 1e-3);
        EXPECT_NEAR(n->convertToWorldSpace(c.local).y, parentWorld.y, 1e-3);
        scene->removeChild(parent);
    }
}

TEST_F(NodeTest, WorldTransformIsTheChainOfParentTransforms) {
    // Each ancestor in turn is rotated, anchored off its corner, mirrored or ignores its
    // anchor, so every kind of step of the chain is taken.
    struct Step {
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
    } steps[] = {
        {{7, -3}, {0, 0}, {0, 0}, 2, 2, 0, false},
        {{30, 12}, {0.5f, 0.25f}, {40, 16}, 1.5f, 0.5f, 0, false},
        {{-5, 9}, {0.5f, 0.5f}, {10, 30}, 1, 1, 37, false},
        {{11, 4}, {1, 0}, {8, 6}, -1, 3, 0, false},
        {{2, 2}, {0.5f, 0.5f}, {6, 6}, 0.75f, 0.75f, 0, true},
        {{3, -8}, {0.5f, 0.5f}, {12, 12}, 1.25f, 1, -120, false},
    };
    Node* parent = scene;
    std::vector<Node*> chain;
    for (const Step& s : steps) {
        auto* n = Node::create();
        n->setPosition(s.pos);
        n->setAnchorPoint(s.anchor);
        n->setContentSize(s.size);
        n->setScale(s.sx, s.sy);
        n->setRotation(s.rot);
        n->ignoreAnchorPointForPosition(s.ignoreAnchor);
        parent->addChild(n);
        chain.push_back(n);
        // Each node becomes the parent of the next, so the last one has all the others above it.
        // Removing the first at the end takes the whole chain away.
        parent = n;
    }
    for (Node* n : chain) {
        AffineTransform expected = n->getNodeToParentTransform();
        // The node's own transform comes first and each ancestor is appended going up, the scene
        // included. The order matters, since transforms with rotation or uneven scale do not
        // commute.
        for (const Node* p = n->getParent(); p; p = p->getParent()) expected = expected.concat(p->getNodeToParentTransform());
        const AffineTransform world = n->getNodeToWorldTransform();
        // This comparison allows only a few steps of float rounding, so a world transform computed
        // by some shorter way must still agree almost bit for bit with the plain chain.
        EXPECT_FLOAT_EQ(world.a, expected.a);
        EXPECT_FLOAT_EQ(world.b, expected.b);
        EXPECT_FLOAT_EQ(world.c, expected.c);
        EXPECT_FLOAT_EQ(world.d, expected.d);
        EXPECT_FLOAT_EQ(world.tx, expected.tx);
        EXPECT_FLOAT_EQ(world.ty, expected.ty);
    }
    scene->removeChild(chain.front());
}

TEST_F(NodeTest, BoundingBoxIsInTheParentSpace) {
    auto* n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setScale(2);
    // The anchor sits at (10, 5) in the node, doubled to (20, 10) by the scale. The box starts at
    // 100 - 20 = 80 and 100 - 10 = 90 and measures 40 by 20.
    EXPECT_EQ(n->getBoundingBox(), Rect(80, 90, 40, 20));
    n->setRotation(90);
    const Rect r = n->getBoundingBox();
    // A quarter turn swaps the sides to 20 by 40 about the same anchor position, so x starts at
    // 100 - 10 = 90. The sine and cosine are rounded, hence the tolerance.
    EXPECT_NEAR(r.origin.x, 90, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
}

TEST_F(NodeTest, DisplayedOpacityAndColourCascadeOnlyFromCascadingParents) {
    auto* top = Node::create();
    auto* mid = Node::create();
    auto* leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    top->setOpacity(128);
    mid->setOpacity(128);
    leaf->setColor(Color3B(200, 100, 50));
    mid->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255); // off by default
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    top->setCascadeOpacityEnabled(true);
    // Both opacities are multiplied: 128 * 128 / 255 is 64.25, cut to 64.
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    // The leaf is two levels below the node that was switched, so the change has to travel on
    // through mid. A full leaf then shows mid's displayed 64, not mid's own 128.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    mid->setCascadeColorEnabled(true);
    // Each channel is scaled by the parent's: 200 * 255 / 255 = 200, 100 * 0 = 0, and 50 * 128 /
    // 255 = 25.1, cut to 25. The leaf's own colour stays as it was set.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(200, 0, 25));
    EXPECT_EQ(leaf->getColor(), Color3B(200, 100, 50));
}

TEST_F(NodeTest, SystemHooksFollowPauseResumeCleanupAndDestruction) {
    std::vector<std::string> hooks;
    Node* watched = nullptr;
    std::vector<int> handles;
    for (auto [ev, label] : {std::pair{NodeSystems::Event::Pause, "pause"}, {NodeSystems::Event::Resume, "resume"},
                             {NodeSystems::Event::Cleanup, "cleanup"}, {NodeSystems::Event::Destroy, "destroy"}}) {
        // Hooks are registered for all nodes, hence the filter. `watched` is captured by reference
        // because it is only assigned after the hooks are in place, while the label is copied into
        // the lambda.
        handles.push_back(NodeSystems::addHook(ev, [&hooks, &watched, l = std::string(label)](Node* n) {
            if (n == watched) hooks.push_back(l);
        }));
    }
    watched = new Plain();
    // Asks for this node to be reported. A bare node that no system follows would enter and leave
    // without a hook being called.
    NodeSystems::follow(watched);
    scene->addChild(watched);
    watched->pause();
    watched->resume();
    watched->removeFromParent();
    // Entering the stage reports the first resume and leaving it the last pause. The two in the
    // middle are the explicit calls, and clean-up follows the pause.
    EXPECT_EQ(hooks, (std::vector<std::string>{"resume", "pause", "resume", "pause", "cleanup"}));
    hooks.clear();
    watched->release();
    EXPECT_EQ(hooks, (std::vector<std::string>{"destroy"}));
    // The hooks refer to locals of this test, so they must be gone before it returns.
    for (int h : handles) NodeSystems::removeHook(h);
}

// A hook may remove itself or a later hook, or add one, while hooks run: a removed one runs no
// more, an added one runs in the same round, the rest in registration order.
TEST_F(NodeTest, SystemHooksAddedOrRemovedWhileRunning) {
    std::vector<std::string> ran;
    Node* watched = new Plain();
    NodeSystems::follow(watched);
    int self = 0, later = 0, added = 0;
    // The hook goes on using its captures after removing itself, so a removal must not destroy the
    // function that is still running. `self` and `later` are captured by reference, as both
    // handles are only known once registration has returned.
    self = NodeSystems::addHook(NodeSystems::Event::Pause, [&](Node* n) {
        if (n != watched) return;
        ran.push_back("self");
        NodeSystems::removeHook(self);
        NodeSystems::removeHook(later);
        added = NodeSystems::addHook(NodeSystems::Event::Pause, [&](Node* m) {
            if (m == watched) ran.push_back("added");
        });
    });
    const int kept = NodeSystems::addHook(NodeSystems::Event::Pause, [&](Node* n) {
        if (n == watched) ran.push_back("kept");
    });
    later = NodeSystems::addHook(NodeSystems::Event::Pause, [&](Node* n) {
        if (n == watched) ran.push_back("later");
    });
    watched->pause();
    watched->pause();
    // The first round runs self, skips the removed later and reaches added at the end of the list.
    // The second round has only kept and added left.
    EXPECT_EQ(ran, (std::vector<std::string>{"self", "kept", "added", "kept", "added"}));
    NodeSystems::removeHook(kept);
    NodeSystems::removeHook(added);
    watched->release();
}

TEST_F(NodeTest, CleanupStopsTimersForGoodButNotWithoutIt) {
    auto* n = Node::create();
    // The frame step drains the pool and the removal drops the scene's reference, so without this
    // one the node would be destroyed before it is added again.
    n->retain();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    frames().step();
    n->removeFromParent(); // with clean-up
    scene->addChild(n);
    frames().run(2);
    // The single tick comes from the frame before the removal. Being back on the stage for two
    // frames adds none, because clean-up deleted the timer instead of pausing it.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(n->isScheduled("t"));
    n->release();
}

// A node no system keeps anything for leaves and enters without asking them. What it is given
// off the stage, or after an explicit pause on it, waits as before: until its enter, or until
// it is resumed; its clean-up then stops it.
TEST_F(NodeTest, NodesNoSystemFollowsSkipTheSystemsButWhatTheyAreGivenStillWaitsAndStops) {
    std::map<const Node*, int> hookCalls;
    std::vector<int> handles;
    for (auto ev : {NodeSystems::Event::Pause, NodeSystems::Event::Resume, NodeSystems::Event::Cleanup,
                    NodeSystems::Event::Destroy})
        handles.push_back(NodeSystems::addHook(ev, [&hookCalls](Node* n) { ++hookCalls[n]; }));
    auto* quiet = new Plain();
    scene->addChild(quiet);
    quiet->removeFromParent();
    // Asks whether an entry exists. Reading the map with [] would create one and spoil the same
    // check at the end of the test.
    EXPECT_EQ(hookCalls.count(quiet), 0u);

    struct Case {
        const char* what;
        // Chooses how the node is made to wait, and with it what wakes it: resume() after an
        // explicit pause, or being added to the scene again.
        bool pausedOnStage; // paused explicitly on the stage instead of taken off it
        std::function<void(Node*, int*)> give;
    };
    const Case cases[] = {
        {"timer off the stage", false, [](Node* n, int* ran) { n->schedule([ran](float) { ++*ran; }, "t"); }},
        {"action off the stage", false, [](Node* n, int*) { n->runAction(MoveBy::create(10.f, Vec2(100.f, 0.f))); }},
        {"timer after a pause on the stage", true,
         [](Node* n, int* ran) { n->schedule([ran](float) { ++*ran; }, "t"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* n = new Plain();
        // A new node may be given the address of one freed in an earlier case, so counts left
        // under that address are dropped first.
        hookCalls.erase(n);
        scene->addChild(n);
        // The test now has two references, this one and the one from new, so the node survives
        // every removal below. Both are released at the end of the case.
        n->retain();
        if (c.pausedOnStage) n->pause();
        else n->removeFromParent();
        int ran = 0;
        c.give(n, &ran);
        frames().run(2);
        // Neither kind of work may progress while the node waits: the timer shows in `ran` and the
        // move in the x position.
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(n->getPosition().x, 0.f);
        if (c.pausedOnStage) n->resume();
        else scene->addChild(n);
        frames().run(2);
        // A case gives either a timer or an action, so progress shows in one of the two values and
        // not in both.
        EXPECT_TRUE(ran > 0 || n->getPosition().x > 0.f);

        n->removeFromParent(); // with clean-up: nothing is left to run
        // Once the node has been given a timer or an action the systems follow it, and the hooks
        // are called from then on.
        EXPECT_GT(hookCalls[n], 0);
        scene->addChild(n);
        const int before = ran;
        const float x = n->getPosition().x;
        frames().run(2);
        EXPECT_EQ(ran, before);
        EXPECT_EQ(n->getPosition().x, x);
        n->removeFromParent();
        n->release();
        n->release();
    }
    quiet->release();
    EXPECT_EQ(hookCalls.count(quiet), 0u);
    for (int h : handles) NodeSystems::removeHook(h);
}

TEST_F(NodeTest, DestroyingANodeReleasesChildrenAndUserObject) {
    auto* parent = new Plain();
    auto* child = new Plain();
    auto* user = new Plain();
    parent->addChild(child);
    parent->setUserObject(user);
    user->retain();
    // One reference each from new, from the parent's user object slot and from the retain.
    EXPECT_EQ(user->getReferenceCount(), 3u);
    parent->release();
    // The child outlives its parent through the reference from new. Its parent pointer has to be
    // cleared, or it would point at a destroyed node.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(user->getReferenceCount(), 2u);
    child->release();
    user->release();
    user->release();
}

// A node that runs a given step when it leaves the stage and notes its own destruction.
class Meddler : public Node {
public:
    static Meddler* make(const std::string& name, std::vector<std::string>* gone) {
        auto* m = new Meddler();
        m->setName(name);
        m->_gone = gone;
        m->autorelease();
        return m;
    }
    // Writes to the list given to make(), so that list must outlive the node. The tests clear the
    // pool before their list goes out of scope.
    ~Meddler() override { _gone->push_back(getName()); }
    void onExit() override {
        Node::onExit();
        // The step is taken out of the member before it runs. If it makes this node leave again it
        // is not run twice, and the function stays alive for the length of the call.
        if (onLeave) std::exchange(onLeave, nullptr)();
    }
    std::function<void()> onLeave;

private:
    std::vector<std::string>* _gone = nullptr;
};

TEST_F(NodeTest, RemovingAllChildrenCopesWithChildrenThatChangeTheirSiblings) {
    struct Case {
        const char* what;
        // Given the parent and its children a, b, c: what b does when it leaves.
        std::function<void(Node* parent, Meddler* a, Meddler* c, std::vector<std::string>* gone)> meddle;
        std::vector<std::string> left;      // the parent's children afterwards
        std::vector<std::string> destroyed; // in order
    };
    const Case cases[] = {
        {"nothing", nullptr, {}, {"a", "b", "c"}},
        {"removes a later sibling", [](Node*, Meddler*, Meddler* c, auto*) { c->removeFromParent(); }, {},
         {"a", "b", "c"}},
        {"adds an earlier sibling back", [](Node* parent, Meddler* a, Meddler*, auto*) { parent->addChild(a); }, {"a"},
         {"b", "c"}},
        {"adds a new node", [](Node* parent, Meddler*, Meddler*, auto* gone) { parent->addChild(Meddler::make("d", gone)); },
         {"d"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> gone;
        auto* parent = Node::create();
        scene->addChild(parent);
        Meddler* kids[3];
        for (int i = 0; i < 3; ++i) {
            kids[i] = Meddler::make(std::string(1, char('a' + i)), &gone);
            kids[i]->schedule([](float) {}, "tick");
            parent->addChild(kids[i]);
        }
        // The step is given to b, the middle child, so that one sibling has already had its exit
        // and one is still to come when it runs.
        if (c.meddle) kids[1]->onLeave = [&, parent] { c.meddle(parent, kids[0], kids[2], &gone); };
        frames().step(); // drains the pool: the parent holds the only references
        parent->removeAllChildrenWithCleanup(true);
        // Removed nodes and a freshly made d may still be held by the pool. It has to be emptied
        // before the list of destroyed nodes can be compared.
        AutoreleasePool::current().clear();
        std::vector<std::string> left;
        for (Node* child : parent->getChildren()) left.push_back(child->getName());
        // When b adds a back, a has already had its exit, so it must still be alive at that
        // moment. It then stays with the parent as its only child, while b and c are destroyed.
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(gone, c.destroyed);
        parent->removeFromParent();
        // A node that was left over, a or d, is destroyed here at the latest, while the list its
        // destructor writes to still exists.
        AutoreleasePool::current().clear();
    }
}

// A node that runs a given step at the start of one of its life-cycle calls, notes each call
// as "<name>:<call>" and its own destruction by name.
class StepAt : public Node {
public:
    // The values index the name table in at(), so both must keep the same order.
    enum class When { Enter, EnterDone, ExitStart, Exit, Cleanup };
    static StepAt* make(const std::string& name, std::vector<std::string>* calls, std::vector<std::string>* gone) {
        auto* node = new StepAt();
        node->setName(name);
        node->_calls = calls;
        node->_gone = gone;
        node->autorelease();
        return node;
    }
    ~StepAt() override { _gone->push_back(getName()); }
    void onEnter() override {
        // The step runs before Node's own part. After a step that removes this node from its
        // parent, the base call still follows on the same object, so whoever walks the children
        // must hold a reference for that long.
        at(When::Enter);
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        at(When::EnterDone);
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        at(When::ExitStart);
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        at(When::Exit);
        Node::onExit();
    }
    void cleanup() override {
        at(When::Cleanup);
        Node::cleanup();
    }
    When when = When::Enter;
    std::function<void()> step;

private:
    void at(When w) {
        static const char* const kNames[] = {"enter", "finish", "exitstart", "exit", "cleanup"};
        _calls->push_back(getName() + ":" + kNames[int(w)]);
        // Emptied before it is called, because removing the node can send it the same life-cycle
        // call again from inside the step.
        if (w == when && step) std::exchange(step, nullptr)();
    }
    std::vector<std::string>* _calls = nullptr;
    std::vector<std::string>* _gone = nullptr;
};

// Each life-cycle walk over a parent's children, with a child that takes itself or a later
// sibling (the parent's only reference on it) away during its own call: the child being called
// lives until its call is over, the walk does not call a sibling taken away before its turn,
// each node is destroyed once, and one taken up by another owner lives on.
TEST_F(NodeTest, LifeCycleWalksCopeWithChildrenThatTakeThemselvesOrLaterSiblingsAway) {
    using When = StepAt::When;
    const std::pair<When, const char*> kinds[] = {{When::Enter, "enter"},
                                                  {When::EnterDone, "finish"},
                                                  {When::ExitStart, "exitstart"},
                                                  {When::Exit, "exit"},
                                                  {When::Cleanup, "cleanup"}};
    // What the first child does during its call: it removes itself, removes b, or removes b while
    // another owner keeps it.
    enum class Meddle { Itself, LaterSibling, LaterSiblingKept };
    for (const auto& kind : kinds) {
        const When when = kind.first;
        const std::string call = kind.second;
        for (Meddle meddle : {Meddle::Itself, Meddle::LaterSibling, Meddle::LaterSiblingKept}) {
            SCOPED_TRACE(call + " / " + std::to_string(int(meddle)));
            std::vector<std::string> calls, gone;
            auto* parent = new Plain();
            StepAt* kids[3];
            for (int i = 0; i < 3; ++i) {
                kids[i] = StepAt::make(std::string(1, char('a' + i)), &calls, &gone);
                parent->addChild(kids[i]);
            }
            AutoreleasePool::current().clear(); // the parent holds the only references
            Node* kept = nullptr;
            kids[0]->when = when;
            kids[0]->step = [&, a = kids[0], b = kids[1]] {
                if (meddle == Meddle::Itself) return a->removeFromParent();
                // Retained before the removal, since the parent's reference is the only other one
                // and b would be destroyed with it.
                if (meddle == Meddle::LaterSiblingKept) (kept = b)->retain();
                b->removeFromParent();
            };
            // Adding runs enter and finish, and the removal on the next line runs exit start, exit
            // and clean-up. Whichever call the case is about therefore comes up within these two
            // lines.
            scene->addChild(parent);
            parent->removeFromParent(); // exit, then clean-up
            auto called = [&](const std::string& name) {
                return std::count(calls.begin(), calls.end(), name + ":" + call);
            };
            // A node taken away is sent its exit (when running) and clean-up by the removal
            // itself, so a node may hear such a call twice; the walk never calls a sibling that left.
            EXPECT_GE(called("a"), 1);
            // When a removes only itself, b gets its normal call. When b is removed during enter
            // or finish it was not yet due and hears nothing. During the other three, the removal
            // itself sends b that call, so the count is 1 again.
            EXPECT_EQ(called("b"), meddle == Meddle::Itself || (when != When::Enter && when != When::EnterDone) ? 1 : 0);
            EXPECT_EQ(called("c"), 1);
            const std::vector<std::string> goneSoFar = meddle == Meddle::Itself       ? std::vector<std::string>{"a"}
                                                       : meddle == Meddle::LaterSibling ? std::vector<std::string>{"b"}
                                                                                        : std::vector<std::string>{};
            // Compared without emptying the pool again: a node nobody else holds has to be
            // destroyed by the end of the walk itself, and c stays because the parent still has
            // it.
            EXPECT_EQ(gone, goneSoFar);
            if (kept != nullptr) {
                EXPECT_EQ(kept->getReferenceCount(), 1u);
                EXPECT_EQ(kept->getParent(), nullptr);
                kept->release();
            }
            parent->release();
            // The order of destruction differs between the cases, so the names are sorted.
            // Comparing with exactly three names also shows that no destructor ran twice.
            std::sort(gone.begin(), gone.end());
            EXPECT_EQ(gone, (std::vector<std::string>{"a", "b", "c"}));
        }
    }
}

// A list long enough that the teardown reads nodes ahead of the one it is at: children that
// take their later siblings (and those siblings' timers and actions) away as they leave.
TEST_F(NodeTest, RemovingManyChildrenCopesWithChildrenThatTakeLaterSiblingsAway) {
    constexpr int kCount = 200;
    std::vector<std::string> gone;
    auto* parent = Node::create();
    scene->addChild(parent);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Taken as a base line, so that timers from outside this test do not disturb the comparison at
    // the end.
    const std::size_t timersBefore = scheduler->timerCount();
    std::vector<Meddler*> kids;
    for (int i = 0; i < kCount; ++i) {
        kids.push_back(Meddler::make(std::to_string(i), &gone));
        kids.back()->schedule([](float) {}, "tick");
        parent->addChild(kids.back(), i % 3); // walked in z order, not in the order made
    }
    // Picks 0, 10 and so on up to 190, each with the node 7 further on, so no target is a meddler
    // itself. With z = i % 3 the target can come on either side in the walk: 0 at z 0 takes 7 at z
    // 1, but 20 at z 2 takes 27 at z 0. Nodes already passed must therefore still be alive.
    for (int i = 0; i + 7 < kCount; i += 10) {
        Meddler* later = kids[std::size_t(i + 7)];
        kids[std::size_t(i)]->onLeave = [later] {
            later->unscheduleAllCallbacks();
            later->removeFromParent();
        };
    }
    frames().step(); // drains the pool: the parent holds the only references
    parent->removeAllChildrenWithCleanup(true);
    AutoreleasePool::current().clear();
    EXPECT_EQ(parent->getChildrenCount(), 0);
    // One entry for each node: a missing one would mean a leak and an extra one a double
    // destruction.
    EXPECT_EQ(gone.size(), std::size_t(kCount));
    EXPECT_EQ(scheduler->timerCount(), timersBefore);
    parent->removeFromParent();
    AutoreleasePool::current().clear();
}

TEST_F(NodeTest, RenderPassSkipsHiddenSubtreesAndDrawsBetweenNegativeAndPositiveZ) {
    auto* root = Node::create();
    auto* neg = Node::create();
    auto* pos = Node::create();
    auto* hidden = Node::create();
    auto* underHidden = Node::create();
    root->addChild(pos, 1);
    root->addChild(neg, -1);
    root->addChild(hidden);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    scene->addChild(root);
    frames().step();
    const auto& drawn = Director::getInstance()->getRenderer().drawnNodes();
    // Children below z 0 are drawn before their parent and the rest after it. The node under the
    // hidden one is itself visible and is left out only because its parent is not.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], scene);
    EXPECT_EQ(drawn[1], neg);
    EXPECT_EQ(drawn[2], root);
    EXPECT_EQ(drawn[3], pos);
}

TEST_F(NodeTest, EveryDrawIsGivenItsNodesWorldTransformAndAChildItsDrawAddsIsDrawnAfterIt) {
    struct Drawer : Node {
        std::function<void(Drawer*, const AffineTransform&)> onDraw;
        void draw(Renderer&, const AffineTransform& nodeToWorld) override {
            if (onDraw) onDraw(this, nodeToWorld);
        }
    };
    std::vector<std::pair<const Node*, AffineTransform>> seen;
    auto make = [&seen] {
        auto* node = new Drawer();
        node->init();
        node->autorelease();
        // Records the transform handed to draw() together with the node, so one list checks both
        // the order and the values.
        node->onDraw = [&seen](Drawer* self, const AffineTransform& t) { seen.emplace_back(self, t); };
        return node;
    };
    Drawer* root = make();
    root->setPosition(30.f, 40.f);
    root->setScale(2.f, 3.f);
    Drawer* inner = make(); // has a child: the general path
    inner->setPosition(5.f, 6.f);
    inner->setRotation(30.f);
    Drawer* leaf = make();
    leaf->setContentSize(Size(10.f, 20.f));
    leaf->setAnchorPoint(Vec2(0.5f, 0.25f));
    leaf->setPosition(7.f, 8.f);
    Drawer* turnedLeaf = make();
    turnedLeaf->setContentSize(Size(4.f, 4.f));
    turnedLeaf->setAnchorPoint(Vec2(1.f, 1.f));
    turnedLeaf->setRotation(-45.f);
    turnedLeaf->setScale(0.5f);
    Drawer* ignoringLeaf = make();
    ignoringLeaf->setContentSize(Size(8.f, 8.f));
    ignoringLeaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoringLeaf->ignoreAnchorPointForPosition(true);
    ignoringLeaf->setPosition(-3.f, 2.f);
    root->addChild(inner);
    inner->addChild(leaf);
    root->addChild(turnedLeaf, -1);
    root->addChild(ignoringLeaf, 2);
    // A leaf whose draw gives it a child: the child is drawn right after it, in the same pass.
    Drawer* grower = make();
    // Held by the pool alone until the grower adopts it. That happens during the first pass,
    // before the pool is drained at the frame end.
    Drawer* sprout = make();
    sprout->setPosition(1.f, 1.f);
    grower->setPosition(9.f, 9.f);
    // A copy of the recording function, because the assignment below replaces the one it would
    // otherwise call.
    const auto recordGrower = grower->onDraw;
    grower->onDraw = [recordGrower, sprout](Drawer* self, const AffineTransform& t) {
        recordGrower(self, t);
        // Adds the child once only. In the next pass the sprout already has a parent, and adding
        // it again would abort.
        if (self->getChildrenCount() == 0) self->addChild(sprout);
    };
    root->addChild(grower, 3);
    scene->addChild(root);
    frames().step();

    // The turned leaf has z -1 and so comes before root. The others follow by z, each node with
    // its subtree before the next sibling.
    const std::vector<const Node*> order = {turnedLeaf, root, inner, leaf, ignoringLeaf, grower, sprout};
    ASSERT_EQ(seen.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].first, order[i]);
        // Asked for after the pass. Nothing has moved since, so it must match what the draw was
        // given.
        const AffineTransform expected = order[i]->getNodeToWorldTransform();
        const AffineTransform& got = seen[i].second;
        for (const auto& [g, e] : {std::pair{got.a, expected.a}, {got.b, expected.b}, {got.c, expected.c},
                                   {got.d, expected.d}, {got.tx, expected.tx}, {got.ty, expected.ty}})
            EXPECT_NEAR(g, e, 1e-4f);
    }
    seen.clear();
    frames().step();
    EXPECT_EQ(seen.size(), order.size()) << "the next pass draws the grown child in its place";
    root->removeFromParent();
}

TEST_F(NodeTest, ADrawSeesEveryGeometryChangeOfItsNodeAndOfItsAncestorsInTheNextPass) {
    struct Drawer : Node {
        AffineTransform last;
        int draws = 0;
        void draw(Renderer&, const AffineTransform& nodeToWorld) override {
            last = nodeToWorld;
            ++draws;
        }
    };
    auto* root = Node::create();
    auto* mid = Node::create();
    auto* leaf = new Drawer();
    leaf->init();
    leaf->autorelease();
    leaf->setContentSize(Size(10.f, 20.f));
    leaf->setPosition(3.f, 4.f);
    mid->addChild(leaf);
    root->addChild(mid);
    scene->addChild(root);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up: each starts from the state the one before left. Rotation is set, kept
    // through a move and then taken away, so moves are seen on a turned node as well as on a
    // straight one.
    const Change changes[] = {
        {"nothing", [] {}},
        {"position", [&] { leaf->setPosition(5.f, -6.f); }},
        {"position x", [&] { leaf->setPositionX(7.f); }},
        {"scale", [&] { leaf->setScale(2.f); }},
        {"scale x", [&] { leaf->setScaleX(0.5f); }},
        {"scale y", [&] { leaf->setScaleY(3.f); }},
        {"both scales", [&] { leaf->setScale(1.5f, 0.25f); }},
        {"anchor", [&] { leaf->setAnchorPoint(Vec2(0.5f, 1.f)); }},
        {"content size", [&] { leaf->setContentSize(Size(40.f, 2.f)); }},
        {"anchor ignored", [&] { leaf->ignoreAnchorPointForPosition(true); }},
        {"anchor used again", [&] { leaf->ignoreAnchorPointForPosition(false); }},
        {"rotation", [&] { leaf->setRotation(30.f); }},
        {"rotated and moved", [&] { leaf->setPosition(1.f, 1.f); }},
        {"rotation gone", [&] { leaf->setRotation(0.f); }},
        {"parent moved", [&] { mid->setPosition(100.f, 50.f); }},
        {"grandparent scaled", [&] { root->setScale(2.f, 0.5f); }},
        {"grandparent turned", [&] { root->setRotation(-90.f); }},
        {"nothing again", [] {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        const int before = leaf->draws;
        frames().step();
        // Exactly one draw in each step, also when nothing changed. Without it `last` would be
        // left over from an earlier frame and the comparison could pass on an old value.
        ASSERT_EQ(leaf->draws, before + 1);
        const AffineTransform expected = leaf->getNodeToWorldTransform();
        const AffineTransform& got = leaf->last;
        for (const auto& [g, e] : {std::pair{got.a, expected.a}, {got.b, expected.b}, {got.c, expected.c},
                                   {got.d, expected.d}, {got.tx, expected.tx}, {got.ty, expected.ty}})
            EXPECT_NEAR(g, e, 1e-4f);
    }
    root->removeFromParent();
}

TEST_F(NodeTest, APlainLeafDrawnForFramesThatGainsChildrenDrawsThemInOrderWithItsWorldTransform) {
    struct Drawer : Node {
        AffineTransform last;
        int draws = 0;
        void draw(Renderer&, const AffineTransform& nodeToWorld) override {
            last = nodeToWorld;
            ++draws;
        }
    };
    auto* root = Node::create();
    root->setPosition(10.f, 20.f);
    auto* leaf = Node::create();
    leaf->setPosition(3.f, 4.f);
    leaf->setScale(2.f);
    root->addChild(leaf);
    scene->addChild(root);
    // Several passes with an unchanged tree come first, so the children added below meet a leaf
    // that has already been drawn as one.
    for (int i = 0; i < 3; ++i) {
        frames().step();
        EXPECT_EQ(drawnUnder(root), (std::vector<const Node*>{root, leaf}));
    }
    auto* below = new Drawer();
    below->init();
    below->autorelease();
    below->setPosition(1.f, 1.f);
    auto* above = Node::create();
    leaf->addChild(below, -1);
    leaf->addChild(above, 1);
    leaf->setPosition(5.f, 6.f);
    frames().step();
    // One leaf now gives three entries: the child at z -1 goes before it and the one at z 1 after
    // it.
    EXPECT_EQ(drawnUnder(root), (std::vector<const Node*>{root, below, leaf, above}));
    ASSERT_EQ(below->draws, 1);
    const AffineTransform expected = below->getNodeToWorldTransform();
    for (const auto& [g, e] : {std::pair{below->last.a, expected.a}, {below->last.b, expected.b},
                               {below->last.c, expected.c}, {below->last.d, expected.d},
                               {below->last.tx, expected.tx}, {below->last.ty, expected.ty}})
        EXPECT_NEAR(g, e, 1e-4f);
    // The same value worked out by hand: root at 10, the leaf's new x of 5, and the child's x of 1
    // doubled by the leaf's scale, 17 together.
    EXPECT_NEAR(below->last.tx, 10.f + 5.f + 2.f, 1e-4f);
    // The parent has the only references since the last step drained the pool, so both children
    // are destroyed here and must not be read again.
    leaf->removeAllChildren();
    frames().step();
    EXPECT_EQ(drawnUnder(root), (std::vector<const Node*>{root, leaf}));
    leaf->setVisible(false);
    frames().step();
    EXPECT_EQ(drawnUnder(root), (std::vector<const Node*>{root}));
    root->removeFromParent();
}

TEST_F(NodeTest, AnOwnVisitRunsInEveryPassWhileTheDefaultOnesAreTakenDirectly) {
    // An own visit that wraps the default one, or leaves it out (then nothing of the node is drawn).
    struct Own : Node {
        int visits = 0;
        bool leaveOut = false;
        void visitNode(Renderer& r) override {
            ++visits;
            // Drawing the node and going on to its children both happen in the default visit.
            // Leaving it out drops the whole subtree, which is why `inside` disappears along with
            // its parent.
            if (!leaveOut) visitDefault(r);
        }
    };
    const auto make = [] {
        auto* node = new Own();
        node->init();
        node->autorelease();
        return node;
    };
    auto* root = Node::create();
    Own* ownLeaf = make();
    Own* ownBranch = make();
    auto* inside = Node::create();
    auto* plainLeaf = Node::create();
    ownBranch->addChild(inside);
    root->addChild(plainLeaf, -1);
    root->addChild(ownLeaf);
    root->addChild(ownBranch);
    scene->addChild(root);
    for (int pass = 1; pass <= 3; ++pass) {
        frames().step();
        EXPECT_EQ(ownLeaf->visits, pass);
        EXPECT_EQ(ownBranch->visits, pass);
        EXPECT_EQ(drawnUnder(root), (std::vector<const Node*>{plainLeaf, root, ownLeaf, ownBranch, inside}));
    }
    ownBranch->leaveOut = true;
    ownLeaf->setVisible(false);
    frames().step();
    EXPECT_EQ(ownLeaf->visits, 3) << "a hidden node's own visit is not asked";
    // The branch is still visited although it draws nothing: leaving out the default visit is its
    // own choice in each pass, unlike being hidden.
    EXPECT_EQ(ownBranch->visits, 4);
    EXPECT_EQ(drawnUnder(root), (std::vector<const Node*>{plainLeaf, root}));
    root->removeFromParent();
}

TEST_F(NodeTest, ChildrenOfShortAndLongListsAreDrawnInZThenArrivalOrder) {
    for (const int count : {5, 32, 33, 80}) {
        SCOPED_TRACE(count);
        auto* parent = Node::create();
        std::vector<Node*> kids;
        for (int i = 0; i < count; ++i) {
            Node* kid = Node::create();
            // Spreads the children over z -2 to 2, against the order they are added in: the first
            // five get -2, 0, 2, -1 and 1.
            parent->addChild(kid, (i * 7) % 5 - 2);
            kids.push_back(kid);
        }
        scene->addChild(parent);
        frames().step();
        // New arrivals at the same and at other z orders, after a pass that sorted them once.
        for (int i = 0; i < count; i += 3) kids[static_cast<std::size_t>(i)]->setLocalZOrder((i * 3) % 4 - 1);
        // The first child was just given z -1, so its z does not change here. The call only makes
        // it the latest arrival, which moves it behind the others at -1.
        parent->reorderChild(kids.front(), -1);
        frames().step();
        std::vector<Node*> expected = kids;
        // The expected order is built from the z and arrival values the nodes report, with arrival
        // deciding between equal z, so it also covers the numbers given out by the reordering
        // above.
        std::sort(expected.begin(), expected.end(), [](const Node* a, const Node* b) {
            if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        std::vector<const Node*> drawn;
        for (const Node* node : Director::getInstance()->getRenderer().drawnNodes())
            if (node->getParent() == parent) drawn.push_back(node);
        EXPECT_EQ(drawn, std::vector<const Node*>(expected.begin(), expected.end()));
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, AChildThatCoversTheWindowHidesWhatIsDrawnBeforeItButNotWhatRuns) {
    struct Case {
        const char* name;
        std::vector<std::string> covering; // marked as covering the window
        bool markBeforeAdding;
        std::string hidden;                // made invisible, if any
        std::vector<std::string> drawn;    // the root's subtree, in drawing order
    };
    // The full drawing order when nothing is covered. Each expected list below is this one with
    // its beginning cut off, or with the hidden node and its child taken out.
    const std::vector<std::string> all = {"under", "low", "root", "mid", "cover", "kid", "top"};
    const Case cases[] = {
        {"none", {}, false, "", all},
        {"positive z hides the parent too", {"cover"}, false, "", {"cover", "kid", "top"}},
        {"marked before it joined", {"cover"}, true, "", {"cover", "kid", "top"}},
        {"negative z leaves the parent drawn over it", {"low"}, false, "", {"low", "root", "mid", "cover", "kid", "top"}},
        {"a hidden one covers nothing", {"cover"}, false, "cover", {"under", "low", "root", "mid", "top"}},
        {"the last of two counts", {"low", "cover"}, false, "", {"cover", "kid", "top"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, Node*> nodes;
        for (const std::string& name : all) {
            nodes[name] = Node::create();
            nodes[name]->setName(name);
        }
        auto marked = [&](const std::string& name) {
            return std::find(c.covering.begin(), c.covering.end(), name) != c.covering.end();
        };
        // The mark can be set before or after the node joins its parent, and the parent has to
        // take account of it either way.
        if (c.markBeforeAdding)
            for (const std::string& name : c.covering) nodes[name]->setCoversWindow(true);
        Node* root = nodes["root"];
        root->addChild(nodes["top"], 1);
        root->addChild(nodes["under"], -2);
        root->addChild(nodes["low"], -1);
        root->addChild(nodes["mid"], 0);
        // Shares z 0 with mid and arrives after it, so mid is drawn earlier and is covered.
        root->addChild(nodes["cover"], 0);
        nodes["cover"]->addChild(nodes["kid"]);
        for (const std::string& name : all) {
            if (!c.markBeforeAdding && marked(name)) nodes[name]->setCoversWindow(true);
        }
        if (!c.hidden.empty()) nodes[c.hidden]->setVisible(false);
        int underTicks = 0;
        // Set on the node at the very bottom. A covered node loses its drawing only, and its
        // timers must go on.
        nodes["under"]->schedule([&underTicks](float) { ++underTicks; }, "tick");
        scene->addChild(root);
        frames().step();
        std::vector<std::string> drawn;
        for (const Node* node : Director::getInstance()->getRenderer().drawnNodes())
            if (node != scene) drawn.push_back(node->getName());
        // Drawing starts at the last visible child with the mark. With both low and cover marked,
        // cover comes later and low is left out too. A mark on low alone keeps root, which is
        // drawn after children of negative z.
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_GT(underTicks, 0);
        root->removeFromParent();
    }
}

TEST_F(NodeTest, ACoveringChildUnmarkedIsDrawnOverItsSiblingsAgain) {
    auto* root = Node::create();
    auto* under = Node::create();
    auto* cover = Node::create();
    root->addChild(under);
    root->addChild(cover);
    cover->setCoversWindow(true);
    scene->addChild(root);
    frames().step();
    // A reference to the renderer's own list, so after the next step it shows the new pass without
    // being fetched again.
    const auto& drawn = Director::getInstance()->getRenderer().drawnNodes();
    EXPECT_EQ(std::vector<const Node*>(drawn.begin(), drawn.end()), (std::vector<const Node*>{scene, cover}));
    cover->setCoversWindow(false);
    frames().step();
    EXPECT_EQ(std::vector<const Node*>(drawn.begin(), drawn.end()),
              (std::vector<const Node*>{scene, root, under, cover}));
}

TEST_F(NodeTest, LayerDefaultsAndLayerColour) {
    auto* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    // The anchor is set to the middle but is ignored for the position, so a layer is placed by its
    // corner.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));
    auto* colour = LayerColor::create(Color4B(10, 20, 30, 40), 50, 60);
    // The fourth colour component becomes the opacity, and only the other three are kept as the
    // colour.
    EXPECT_EQ(colour->getOpacity(), 40);
    EXPECT_EQ(colour->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(colour->getContentSize(), Size(50, 60));
    colour->changeWidthAndHeight(5, 6);
    EXPECT_EQ(colour->getContentSize(), Size(5, 6));
}

TEST_F(NodeTest, LayerMultiplexSwitchRunsEnterAgainAndKeepsLayers) {
    struct PlainLayer : Layer {};
    auto* l0 = new PlainLayer();
    l0->init();
    int enters1 = 0;
    struct Counting : Layer {
        int* count;
        void onEnter() override {
            ++*count;
            Layer::onEnter();
        }
    };
    auto* c = new Counting();
    c->init();
    // The counter must be set before the layer is entered, as onEnter writes through this pointer
    // without a check.
    c->count = &enters1;
    auto* mux = LayerMultiplex::create(l0, static_cast<Layer*>(c));
    scene->addChild(mux);
    EXPECT_EQ(mux->getEnabledLayer(), l0);
    EXPECT_EQ(l0->getParent(), mux);
    mux->switchTo(1);
    mux->switchTo(0);
    mux->switchTo(1);
    // The second layer is entered on both switches to 1. A layer switched away leaves the stage
    // and its parent, but the multiplexer keeps its reference, so it can be brought back.
    EXPECT_EQ(enters1, 2);
    EXPECT_EQ(l0->getParent(), nullptr);
    EXPECT_EQ(l0->getReferenceCount(), 2u); // ours and the multiplexer's
    // There are only two layers, so index 5 is reported in the log.
    mux->switchTo(5);
    EXPECT_TRUE(logs().contains("out of range"));
    l0->release();
    c->release();
}

} // namespace
} // namespace engine
