// What each action does to its node: halfway and final values, easing, tweens, blinking, frames.
#include "ActionsFixture.h"

#include "engine/actions/ActionTween.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

// The defaults describe a node nobody has touched, and the members cover what the actions in the
// table can change.
struct NodeState {
    Vec2 position;
    float scaleX = 1.f, scaleY = 1.f, rotation = 0.f;
    int opacity = 255;
    Color3B color = Color3B::WHITE;
};

// The values are matched to the members by position, so the order here has to follow the struct.
NodeState stateOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity(), n->getColor()};
}

// Compares every member, so an action that also changes something it should leave alone fails too.
// Opacity and colour are integers and must match exactly, which makes the truncation cases below
// meaningful.
void expectState(const NodeState& want, const Node* n) {
    EXPECT_NEAR(n->getPositionX(), want.position.x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), want.position.y, 1e-3);
    EXPECT_NEAR(n->getScaleX(), want.scaleX, 1e-5);
    EXPECT_NEAR(n->getScaleY(), want.scaleY, 1e-5);
    EXPECT_NEAR(n->getRotation(), want.rotation, 1e-3);
    EXPECT_EQ(n->getOpacity(), want.opacity);
    EXPECT_EQ(n->getColor(), want.color);
}

// Every case lasts 1 s and is checked after 0.5 s and at its end.
TEST_F(ActionsTest, EachActionAppliesItsFormulaFromTheStartState) {
    struct Case {
        const char* name;
        // May be empty, in which case the node starts with its defaults.
        std::function<void(Node*)> prepare;
        // Actions are made inside the test body, one for each run, and not while the table is
        // being built.
        std::function<FiniteTimeAction*()> make;
        // Edits the expected state, which begins as the node's state after prepare, so a case
        // names only what its action changes.
        std::function<void(NodeState&)> half;
        // Is applied on top of what half has left, so it must overwrite values that move on. The
        // Spawn case leaves out the position because its move was finished at half time.
        std::function<void(NodeState&)> end;
    };
    // Halfway the Bezier curve has weights 1, 3, 3, 1 over 8, so y = (300 + 300) / 8 = 75.
    // RotateTo takes the shorter way and does not fold the result: 350 to 10 ends at 370, and -700
    // to 0 ends at -720, the nearest equal angle. Opacity and colour are cut, not rounded: 255 / 2
    // gives 127, the middle of 201 and 100 gives 150, and that of 100 and 255 gives 177. The
    // exponential ease is 2 to the power -5 halfway, 1/32 of 100, which is 3.125.
    const Case cases[] = {
        {"MoveTo", [](Node* n) { n->setPosition(20, 10); }, [] { return MoveTo::create(1, Vec2(100, 50)); },
         [](NodeState& s) { s.position = Vec2(60, 30); }, [](NodeState& s) { s.position = Vec2(100, 50); }},
        {"BezierTo", nullptr,
         [] { return BezierTo::create(1, BezierConfig{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)}); },
         [](NodeState& s) { s.position = Vec2(50, 75); }, [](NodeState& s) { s.position = Vec2(100, 0); }},
        {"ScaleTo uniform", nullptr, [] { return ScaleTo::create(1, 3); },
         [](NodeState& s) { s.scaleX = s.scaleY = 2; }, [](NodeState& s) { s.scaleX = s.scaleY = 3; }},
        {"ScaleTo per axis", nullptr, [] { return ScaleTo::create(1, 2, -1); },
         [](NodeState& s) { s.scaleX = 1.5f, s.scaleY = 0; }, [](NodeState& s) { s.scaleX = 2, s.scaleY = -1; }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 3); },
         [](NodeState& s) { s.scaleX = s.scaleY = 4; }, [](NodeState& s) { s.scaleX = s.scaleY = 6; }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, 90); },
         [](NodeState& s) { s.rotation = 75; }, [](NodeState& s) { s.rotation = 120; }},
        {"RotateTo forwards across 360", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 10); },
         [](NodeState& s) { s.rotation = 360; }, [](NodeState& s) { s.rotation = 370; }},
        {"RotateTo backwards across 0", [](Node* n) { n->setRotation(10); }, [] { return RotateTo::create(1, 350); },
         [](NodeState& s) { s.rotation = 0; }, [](NodeState& s) { s.rotation = -10; }},
        {"RotateTo a half turn goes to -180", nullptr, [] { return RotateTo::create(1, 180); },
         [](NodeState& s) { s.rotation = -90; }, [](NodeState& s) { s.rotation = -180; }},
        {"RotateTo from far out", [](Node* n) { n->setRotation(-700); }, [] { return RotateTo::create(1, 0); },
         [](NodeState& s) { s.rotation = -710; }, [](NodeState& s) { s.rotation = -720; }},
        {"FadeOut truncates", nullptr, [] { return FadeOut::create(1); }, [](NodeState& s) { s.opacity = 127; },
         [](NodeState& s) { s.opacity = 0; }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
         [](NodeState& s) { s.opacity = 127; }, [](NodeState& s) { s.opacity = 255; }},
        {"FadeTo from the current opacity", [](Node* n) { n->setOpacity(201); }, [] { return FadeTo::create(1, 100); },
         [](NodeState& s) { s.opacity = 150; }, [](NodeState& s) { s.opacity = 100; }},
        {"TintTo truncates each channel", [](Node* n) { n->setColor(Color3B(255, 0, 100)); },
         [] { return TintTo::create(1, 0, 100, 255); }, [](NodeState& s) { s.color = Color3B(127, 50, 177); },
         [](NodeState& s) { s.color = Color3B(0, 100, 255); }},
        {"EaseExponentialIn", nullptr, [] { return EaseExponentialIn::create(MoveTo::create(1, Vec2(100, 0))); },
         [](NodeState& s) { s.position = Vec2(3.125f, 0); }, [](NodeState& s) { s.position = Vec2(100, 0); }},
        {"Spawn: the shorter part ends at its own time",
         nullptr, [] { return Spawn::create(MoveTo::create(0.5f, Vec2(50, 0)), ScaleTo::create(1, 3)); },
         [](NodeState& s) { s.position = Vec2(50, 0), s.scaleX = s.scaleY = 2; },
         [](NodeState& s) { s.scaleX = s.scaleY = 3; }},
        {"DelayTime", nullptr, [] { return DelayTime::create(1); }, [](NodeState&) {}, [](NodeState&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case keeps the values of one action out of the next.
        Node* node = addNode();
        if (c.prepare) c.prepare(node);
        // Values start at the first step, not at runAction.
        NodeState want = stateOf(node);
        node->runAction(c.make());
        frames().step(0.5f);
        c.half(want);
        expectState(want, node);
        frames().step(0.5f);
        c.end(want);
        expectState(want, node);
        // The action must leave in the same step that reaches its duration, without needing one
        // more frame.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        node->removeFromParent();
    }
}

// The node is changed between runAction and the first step. Reading the start at the step gives
// 100 to 0, so 50, and 50 to 100, so 75. Values taken at runAction would give 127 and 50 instead.
TEST_F(ActionsTest, StartValuesAreReadAtTheFirstStepNotAtRunAction) {
    Node* node = addNode();
    node->runAction(FadeTo::create(1, 0));
    node->runAction(MoveTo::create(1, Vec2(100, 0)));
    node->setOpacity(100);
    node->setPosition(50, 0);
    frames().step(0.5f);
    EXPECT_EQ(node->getOpacity(), 50);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.f);
}

// Each MoveBy has to apply its movement relative to where the node is now, because writing an
// absolute position would wipe out the other action's share and the jump made by hand. The jump of
// 1000 survives: y ends at 25 + 1000 + 25 = 1050.
TEST_F(ActionsTest, MoveByAddsUpWithOtherMovesOfTheSameNode) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 50)));
    frames().step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25.f, 1e-3);
    node->setPosition(node->getPosition() + Vec2(0, 1000));  // moved by someone else meanwhile
    frames().step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 1050.f, 1e-3);
}

// With 4 blinks in 1 s, t = 0.1 gives a fraction of 0.4, hidden; t = 0.15 gives 0.6, visible; t =
// 0.35 gives 1.4 and so 0.4, hidden again. The phase does not depend on how the node started, so
// the original visibility has to be remembered and put back.
TEST_F(ActionsTest, BlinkTogglesAndGivesBackTheOriginalVisibility) {
    for (const bool initiallyVisible : {true, false}) {
        for (const bool stopEarly : {true, false}) {
            SCOPED_TRACE(testing::Message() << "visible " << initiallyVisible << ", stopped " << stopEarly);
            Node* node = addNode();
            node->setVisible(initiallyVisible);
            node->runAction(Blink::create(1, 4));  // visible while frac(4t) >= 0.5
            frames().step(0.1f);
            EXPECT_FALSE(node->isVisible());
            frames().step(0.05f);
            EXPECT_TRUE(node->isVisible());
            frames().step(0.2f);
            EXPECT_FALSE(node->isVisible());
            // Both ways out are entered while the node is hidden, so a visible node comes back
            // only if stopping, like finishing, restores it.
            if (stopEarly) {
                node->stopAllActions();
            } else {
                frames().step(1.f);
            }
            EXPECT_EQ(node->isVisible(), initiallyVisible);
            node->removeFromParent();
        }
    }
}

TEST_F(ActionsTest, BlinkInsideASequenceRestoresBeforeTheNextPart) {
    Node* node = addNode();
    // Starts as false, so the test also fails if the callback is not reached.
    bool visibleThen = false;
    node->runAction(Sequence::create(Blink::create(0.5f, 3), CallFunc::create([&] { visibleThen = node->isVisible(); })));
    // One step finishes the blink and runs the callback. By the fraction rule the end of the
    // blink, frac(3) = 0, would be hidden, so the callback sees a visible node only if the
    // restoring comes first.
    frames().step(0.5f);
    EXPECT_TRUE(visibleThen);
}

// A node that is also the tween's delegate. The tween is handed no receiver in
// ActionTween::create, so it has to find this interface on the node it runs on.
class TweenNode : public Node, public ActionTweenDelegate {
public:
    static TweenNode* create() {
        auto* node = new TweenNode();
        node->init();
        node->autorelease();
        return node;
    }
    // Keeps each value with its key, in order, so that the number of calls can be checked along
    // with the values.
    void updateTweenAction(float value, const std::string& key) override { seen.emplace_back(value, key); }
    std::vector<std::pair<float, std::string>> seen;
};

TEST_F(ActionsTest, ActionTweenCallsTheDelegateEveryStepEndingExactlyOnTo) {
    TweenNode* node = TweenNode::create();
    scene->addChild(node);
    node->runAction(ActionTween::create(1, "width", 10, 20));
    // Three frames of 1/30 s and three steps of 0.3 s add up to 1 s, so the tween ends in the
    // sixth call.
    frames().run(3);
    for (int i = 0; i < 3; ++i) frames().step(0.3f);
    ASSERT_EQ(node->seen.size(), 6u);
    // After the first frame 1/30 of the way from 10 to 20 is done, about 10.333.
    EXPECT_NEAR(node->seen[0].first, 10.f + 10.f / 30.f, 1e-4);
    EXPECT_EQ(node->seen[0].second, "width");
    // Compared without tolerance: the last call must deliver the target itself and not a sum with
    // rounding left in it.
    EXPECT_EQ(node->seen.back().first, 20.f);

    Node* plain = addNode();  // not a delegate: nothing to call, nothing breaks
    plain->runAction(ActionTween::create(0.1f, "width", 0, 1));
    frames().step(0.1f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

class AnimateTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The sheet has to be in place before the cache is asked to load it, and the frames can be
        // looked up by name only after that.
        fixtures().sheet("res/pets/walk.plist",
                         {{"orig.png", 8, 8}, {"f0.png", 8, 8}, {"f1.png", 8, 8}, {"f2.png", 8, 8}}, Size(64, 8));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/pets/walk.plist");
        for (const char* name : {"f0.png", "f1.png", "f2.png"})
            walk.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        // Kept out of walk, so a restored sprite cannot be mistaken for one that stopped on a
        // frame of the animation.
        original = SpriteFrameCache::getInstance()->getSpriteFrameByName("orig.png");
    }

    Vector<SpriteFrame*> walk;
    SpriteFrame* original = nullptr;
};

TEST_F(AnimateTest, ShowsFrameOfTheTimeLoopsAndEndsOnTheLastOrTheOriginalFrame) {
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "not restoring");
        Sprite* sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
        Animation* animation = Animation::createWithSpriteFrames(walk, 0.1f, 2);
        animation->setRestoreOriginalFrame(restore);
        auto* animate = Animate::create(animation);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
        sprite->runAction(animate);

        const std::pair<float, int> steps[] = {{0.05f, 0}, {0.1f, 1}, {0.1f, 2}, {0.1f, 0}, {0.1f, 1}, {0.05f, 2}};
        for (const auto& [dt, frame] : steps) {
            frames().step(dt);
            EXPECT_EQ(sprite->getSpriteFrame(), walk.at(frame)) << "frame " << frame;
        }
        frames().step(0.1f);  // the end: t = 1 shows the last frame, not the first again
        EXPECT_EQ(sprite->getSpriteFrame(), restore ? original : walk.at(2));
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
        sprite->removeFromParent();
    }
}

// The animation is wrapped in RepeatForever and has no end of its own, so the original frame can
// come back only if stopping the outer action is passed on to the inner one. At 0.15 s the sprite
// is on the second frame, which makes the change visible.
TEST_F(AnimateTest, StoppingARestoringAnimationGivesBackTheOriginalFrame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(original);
    scene->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames(walk, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    frames().step(0.15f);
    EXPECT_EQ(sprite->getSpriteFrame(), walk.at(1));
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getSpriteFrame(), original);
}

} // namespace
} // namespace engine::test
