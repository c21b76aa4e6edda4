// The pet node's display: members and geometry, sequences, mirroring, texts, pause, the reserve's entry, the hand and colour shifts.
#include <gtest/gtest.h>

#include "Scene/FightScene/PetNodeInfo.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleFixture.h"

namespace battle_test {
namespace {

// SetUp registers a team of two and two enemies before initPetObj, and own() and foe() then index
// the lists the manager hands back. A test either builds a PetNode itself, to look at it before it
// enters the scene, or takes one from battlePet. Time moves through frames() alone, in steps of
// 1/30 s, so a fifth of a second is 6 frames and durations can be checked by counting.
class PetNodeDisplayTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ownPet(11, 1101);
        ownPet(12, 2101);
        team(0, {11, 12});
        enemy(51, 3101, 1);
        enemy(52, 1101, 1);
        fm()->initPetObj(FightTypeAdventure);
    }
    static FightManager* fm() { return FightManager::getInstance(); }
    // The list is fetched from the manager on each call and i is not checked against its size, so
    // here i must be 0 or 1. Index 0 is pet 1101 and index 1 is the reserve 2101, in the order
    // given to team().
    FightPetObj* own(int i) { return fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn)[static_cast<size_t>(i)]; }
    FightPetObj* foe(int i) { return fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)[static_cast<size_t>(i)]; }
    // The a entry of the node-to-world matrix multiplies the x scales of the node and its
    // ancestors. For an unrotated node a negative value means it is drawn mirrored: a parent at -1
    // with a child at -1 gives +1, which is upright.
    static float worldScaleX(const engine::Node* n) { return n->getNodeToWorldTransform().a; }
    // Positions reached by actions are sums of float steps, so they are compared within 0.01 and
    // not for equality.
    static void expectNear(const engine::Vec2& got, const engine::Vec2& want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
    }
};

TEST_F(PetNodeDisplayTest, MembersGeometryAndLoadedSheets) {
    PetNode* node = PetNode::create(petFile(11), nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->getShadowNode(), nullptr);
    EXPECT_NE(node->getMSprite(), nullptr);
    EXPECT_EQ(node->getMytest(), 3);
    EXPECT_TRUE(logs().lines().empty());
    EXPECT_EQ(fm()->getEffectSheets(), (std::set<std::string>{"res/pets/petbreed_11/petbreed_11.plist"}));

    // The rectangle and its top centre are in the node's own space, so this position must not show
    // up in them: the top centre is (-40 + 80 / 2, 0 + 100) = (0, 100). The two bullet positions
    // do include it.
    node->setPosition(200, 100);
    const engine::Rect r = node->rect();
    EXPECT_EQ(r.origin, engine::Vec2(-40, 0));
    EXPECT_EQ(r.size, engine::Size(80, 100));
    EXPECT_EQ(node->touchLayerTopCenter(), engine::Vec2(0, 100));
    // Half the height of 100 puts both bullets at y = 100 + 50. The first starts 30 in front of
    // the pet, at x = 200 + 30; the second stays on the pet's x. After mirroring, the front is on
    // the left, so the first moves to 200 - 30 = 170.
    EXPECT_EQ(node->getBulletPosition(), engine::Vec2(230, 150));
    EXPECT_EQ(node->getBBulletPosition(), engine::Vec2(200, 150));
    node->setScaleX(-1.f);
    EXPECT_EQ(node->getBulletPosition(), engine::Vec2(170, 150));

    // A file without "toucharea": one log line, and the geometry of an empty rectangle.
    logs().clear();
    PetNode* bare = PetNode::create(petFile(41), nullptr);
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(logs().lines().size(), 1u);
    EXPECT_NE(logs().lines()[0].find("Classes/Scene/FightScene/PetNode"), std::string::npos);
    EXPECT_NE(logs().lines()[0].find("toucharea"), std::string::npos);
    bare->setPosition(10, 20);
    EXPECT_EQ(bare->rect().size, engine::Size(0, 0));
    EXPECT_EQ(bare->touchLayerTopCenter(), engine::Vec2(0, 0));
    // With an empty rectangle both offsets are 0, so the bullet starts at the node's own position.
    EXPECT_EQ(bare->getBBulletPosition(), engine::Vec2(10, 20));

    // A root of another class must give null, not a node cast to the wrong type.
    fixtures().scene("res/pets/other.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node" } })");
    EXPECT_EQ(PetNode::create("res/pets/other.ccbi", nullptr), nullptr);
}

TEST_F(PetNodeDisplayTest, AKeptNameWinsOverAKeptIndexOnEntering) {
    PetNode* both = PetNode::create(petFile(11), nullptr);
    // Before entering there is no animation manager to run anything, so both requests are kept
    // until the node enters. The index is asked for last on purpose: the name must win by kind,
    // not by being the later call. The second node shows that index 2 alone does work, as
    // cheer_rt.
    both->playByName("walk_rt");
    both->playByIndex(2);
    EXPECT_EQ(both->getAnimationManager(), nullptr);
    PetNode* index = PetNode::create(petFile(11), nullptr);
    index->playByIndex(2);
    scene()->addChild(both);
    scene()->addChild(index);
    EXPECT_EQ(both->getAnimationManager()->getRunningSequenceName(), "walk_rt");
    EXPECT_EQ(index->getAnimationManager()->getRunningSequenceName(), "cheer_rt");
    both->playByName("idle_rt");  // once entered, at once
    EXPECT_EQ(both->getAnimationManager()->getRunningSequenceName(), "idle_rt");
}

TEST_F(PetNodeDisplayTest, SequenceNamesByKindAndSide) {
    // No scene file and no scene are needed: the side comes from the FightPetObj, which turns the
    // same base name into _rt for an own pet and _rb for an enemy.
    PetNode* mine = PetNode::create();
    PetNode* theirs = PetNode::create();
    mine->setFightPetObj(own(0));
    theirs->setFightPetObj(foe(0));
    const struct {
        PetAnimationType type;
        const char* base;
    } cases[] = {{PetAnimationIdle, "idle"}, {PetAnimationSkill, "skill"}, {PetAnimationCheer, "cheer"},
                 {PetAnimationWalk, "walk"}, {PetAnimationAttack, "attack"}, {PetAnimationBeattack, "beattack"}};
    for (const auto& c : cases) {
        EXPECT_EQ(mine->getPlayName(c.type), std::string(c.base) + "_rt");
        EXPECT_EQ(theirs->getPlayName(c.type), std::string(c.base) + "_rb");
    }
}

TEST_F(PetNodeDisplayTest, FollowUpsListenersAndTheSkillDelegate) {
    // Both callbacks write into one list, so the comparison below also checks their order: the
    // frame event inside the skill comes before the skill's end.
    struct Delegate : FightSceneDelegate {
        std::vector<std::string> calls;
        void skillAnimationEvent(PetNode*, const std::string& name) override { calls.push_back("end " + name); }
        void skillOnFrameEvent(PetNode*, const std::string& name) override { calls.push_back("event " + name); }
    } delegate;
    PetNode* node = battlePet(foe(0));
    node->setFightDelegate(&delegate);
    std::vector<std::string> completed, events;
    node->setCompletedListener([&](engine::Node*, const std::string& name, int) { completed.push_back(name); });
    node->setFrameEventListener([&](engine::Node*, const std::string& name) { events.push_back(name); });
    // The flag does not drop the listeners at the first sequence that ends. They live through the
    // skill and are removed after the hit animation, and the flag is cleared with them. That is
    // why completed holds two names below and gains none from the cheer.
    node->setIsAutoRemoveListener(true);

    node->playSkillAttack("skill");
    // 0.6 s is long enough for the skill to end and the follow-up to start, so the skilling flag
    // is already down and idle_rb is running. The idle sequence leaves no entry in completed.
    frames().runFor(0.6);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"event damage", "end skill_rb"}));
    EXPECT_FALSE(node->getIsSkilling());
    EXPECT_EQ(node->getAnimationManager()->getRunningSequenceName(), "idle_rb");

    node->play(PetAnimationBeattack);
    frames().runFor(0.6);
    EXPECT_EQ(completed, (std::vector<std::string>{"skill_rb", "beattack_rb"}));
    EXPECT_EQ(events, (std::vector<std::string>{"damage"}));
    EXPECT_FALSE(node->getIsAutoRemoveListener());
    node->play(PetAnimationCheer);
    frames().runFor(0.6);
    EXPECT_EQ(completed.size(), 2u) << "dropped after the hit animation";
    EXPECT_EQ(delegate.calls.size(), 2u) << "not skilling";

    PetNode* target = PetNode::create();
    node->play("", target);
    EXPECT_EQ(node->getAttackTarget(), target);
    EXPECT_EQ(node->getAnimationManager()->getRunningSequenceName(), "idle_rb");
}

TEST_F(PetNodeDisplayTest, TextsStartOneEveryFifthOfASecondAndRiseAndFade) {
    PetNode* node = battlePet(own(0));
    std::vector<engine::Node*> texts;
    for (int i = 0; i < 3; ++i) {
        engine::Node* t = engine::Node::create();
        t->setPosition(0, 100);
        // The pet removes a text once it has faded, and the test still asks the first one for its
        // parent after that. Each text is therefore retained here and released at the end.
        t->retain();
        node->addShowText(t);
        texts.push_back(t);
    }
    std::vector<int> started;
    // The limit of 40 frames ends the loop if a text never starts, and the size check after it
    // then fails. Starts are read from the parent: a waiting text is not yet a child of the pet.
    // The inner loop can record several starts in one frame, so texts that came together would
    // show as a difference of 0.
    for (int frame = 1; frame <= 40 && started.size() < 3; ++frame) {
        frames().step();
        while (started.size() < 3 && texts[started.size()]->getParent() == node) started.push_back(frame);
    }
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[1] - started[0], 6);
    EXPECT_EQ(started[2] - started[1], 6);
    EXPECT_EQ(texts[0]->getLocalZOrder(), PetNode::kTextZ);

    // The first has now run 0.4 s: risen by 30 in 0.3 s, and fading.
    engine::Node* first = texts[0];
    EXPECT_NEAR(first->getPositionY(), 130.f, 0.01f);
    EXPECT_LT(first->getOpacity(), 255);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_NEAR(texts[2]->getPositionY(), 100.f, 0.01f) << "the last has just started";
    // Together with the 0.4 s already run this makes 1.1 s, enough for the fade to end and the
    // text to leave its parent.
    frames().runFor(0.7);
    EXPECT_EQ(first->getParent(), nullptr) << "removed after fading";
    for (engine::Node* t : texts) t->release();
}

TEST_F(PetNodeDisplayTest, AMirroredPetsPanelAndTextsAreNotMirrored) {
    PetNode* node = PetNode::create(petFile(31), nullptr);
    node->setFightPetObj(foe(0));
    // Here the mirroring is set before the node enters the scene; further down setFlip_X changes
    // it on a pet whose panel already exists. The panel has to be turned back in both orders,
    // since it inherits the pet's scale as a child.
    node->setScaleX(-1.f);
    scene()->addChild(node);
    ASSERT_NE(node->getNodeInfo(), nullptr);
    EXPECT_GT(worldScaleX(node->getNodeInfo()), 0.f);
    engine::Node* text = engine::Node::create();
    node->addShowText(text);
    // A text waits for its turn in the queue, which comes every 0.2 s, so 0.25 s is enough for it
    // to become a child.
    frames().runFor(0.25);
    ASSERT_EQ(text->getParent(), node);
    EXPECT_GT(worldScaleX(text), 0.f);

    PetNode* mine = battlePet(own(0));
    mine->setFlip_X(true);
    EXPECT_LT(mine->getScaleX(), 0.f);
    EXPECT_GT(worldScaleX(mine->getNodeInfo()), 0.f);
    mine->setFlip_X(true);  // the same flag again changes nothing
    EXPECT_LT(mine->getScaleX(), 0.f);
    mine->setFlip_X(false);
    EXPECT_GT(mine->getScaleX(), 0.f);
    EXPECT_GT(worldScaleX(mine->getNodeInfo()), 0.f);
}

TEST_F(PetNodeDisplayTest, PauseAndResumeReachActionsSchedulesTimelinesAndTheAppearEffect) {
    FightLayer* layer = runningLayer();
    PetNode* node = PetNode::create(petFile(11), nullptr);
    node->setFightPetObj(own(0));
    layer->addChild(node);
    // The pause and resume below are sent through the manager's notice centre, not called on the
    // node, so the node has to be registered to receive them.
    node->registerNotice();
    node->noticeStartGame();
    // The move takes 2 s, while this test runs 14 frames, under half a second. A position that
    // stands still during the pause is therefore a paused action and not a finished one.
    node->runAction(engine::MoveBy::create(2.f, {60.f, 0.f}));
    node->play(PetAnimationWalk);
    frames().run(3);

    fm()->noticeCenterDo(RegisterTypePause);
    EXPECT_TRUE(node->isPaused());
    const float x = node->getPositionX();
    const float t = node->getAnimationManager()->getElapsedTime();
    frames().run(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_FLOAT_EQ(node->getAnimationManager()->getElapsedTime(), t);
    fm()->noticeCenterDo(RegisterTypeResume);
    EXPECT_FALSE(node->isPaused());
    frames().step();
    EXPECT_GT(node->getPositionX(), x);
    EXPECT_GT(node->getAnimationManager()->getElapsedTime(), t);

    // An off-stage node takes no pause.
    PetNode* offStage = PetNode::create(petFile(11), nullptr);
    offStage->pausePetNode();
    EXPECT_FALSE(offStage->isPaused());
}

TEST_F(PetNodeDisplayTest, AReserveComesInWithTheAppearEffect) {
    FightLayer* layer = runningLayer();
    FightPetObj* reserve = own(1);  // 1101 dies, 2101 waits
    PetNode* dying = PetNode::create(petFile(11), nullptr);
    dying->retain();  // the battle takes a fallen pet off the map; it is looked at to the end
    dying->setFightPetObj(own(0));
    own(0)->setRoleState(RoleStateDead);
    dying->setPosition(300, 200);
    layer->addChild(dying);
    // The reserve is claimed at once, while the death report is held back until the effect has
    // ended. The effect hangs on the layer at the pet's position and not on the pet, so pausing
    // the pet does not reach it as a child and pausePetNode has to pass the pause on.
    dying->fillAnimation();
    EXPECT_EQ(reserve->getRoleState(), RoleStateComing);
    engine::Node* effect = dying->getAppearEffect();
    ASSERT_NE(effect, nullptr);
    effect->retain();  // kept to be looked at after it removed itself
    EXPECT_EQ(effect->getParent(), layer);
    EXPECT_EQ(effect->getPosition(), engine::Vec2(300, 200));
    EXPECT_TRUE(recorder(layer).petNodeDeadCalls.empty());

    // The effect pauses with the pet.
    frames().run(3);
    dying->pausePetNode();
    // 30 frames are a full second, twice the 0.5 s that is enough to finish the effect after the
    // resume. An effect that kept running would be gone by now.
    frames().run(30);
    EXPECT_NE(dying->getAppearEffect(), nullptr);
    dying->resumePetNode();
    frames().runFor(0.5);
    ASSERT_EQ(recorder(layer).petNodeDeadCalls.size(), 1u);
    EXPECT_EQ(recorder(layer).petNodeDeadCalls[0], std::make_pair(dying, 0));
    EXPECT_EQ(dying->getAppearEffect(), nullptr);
    EXPECT_EQ(effect->getParent(), nullptr) << "removed itself";
    effect->release();

    // Nobody waiting: the death is reported at once.
    dying->fillAnimation();
    EXPECT_EQ(recorder(layer).petNodeDeadCalls.size(), 2u);
    EXPECT_EQ(dying->getAppearEffect(), nullptr);
    dying->release();
}

TEST_F(PetNodeDisplayTest, AnAppearEffectEndingAfterTheBattleReportsNothing) {
    FightLayer* layer = runningLayer();
    PetNode* dying = PetNode::create(petFile(11), nullptr);
    dying->setFightPetObj(own(0));
    own(0)->setRoleState(RoleStateDead);
    layer->addChild(dying);
    dying->fillAnimation();
    ASSERT_NE(dying->getAppearEffect(), nullptr);
    // The enemies die while the effect is still running, so the battle is decided before the
    // effect can report. The 0.6 s below cover its end, as in the test above.
    for (FightPetObj* p : fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)) p->setRoleState(RoleStateDead);
    frames().runFor(0.6);
    EXPECT_TRUE(recorder(layer).petNodeDeadCalls.empty());
    EXPECT_TRUE(fm()->getGameOver());
}

TEST_F(PetNodeDisplayTest, TheTutorialHandPointsAtThePetForTenSeconds) {
    FightLayer* layer = runningLayer();
    layer->setMapScale(2.f);
    PetNode* mine = battlePet(own(0));
    PetNode* theirs = battlePet(foe(0));
    mine->runArrowsSprite();
    theirs->runArrowsSprite();
    // This local hides the fixture's own(int) for the rest of the test, so fetch own pets before
    // this line.
    engine::Sprite* own = mine->getArrowsSprite();
    engine::Sprite* foeHand = theirs->getArrowsSprite();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(foeHand, nullptr);
    own->retain();  // kept to be looked at after their removal
    foeHand->retain();
    // 120 scaled points (240) over the map scale 2: the 60 x 80 hand fits a square of 120.
    EXPECT_FLOAT_EQ(own->getScaleY(), 1.5f);
    EXPECT_EQ(own->getLocalZOrder(), PetNode::kArrowZ);
    // The scaled point is 2 here, so 24 of them are 48 and the hand sits at 100 + 48 = 148. The
    // enemy's hand stands 60 to the right and is turned by 45 degrees. After 0.3 s the first has
    // moved up by 48 to 196, and the second by 48 on both axes, along its slant.
    expectNear(own->getPosition(), {0, 148});  // 24 scaled points over the top centre
    EXPECT_FLOAT_EQ(own->getRotation(), 0.f);
    expectNear(foeHand->getPosition(), {60, 148});
    EXPECT_FLOAT_EQ(foeHand->getRotation(), 45.f);
    frames().runFor(0.3);
    expectNear(own->getPosition(), {0, 196});
    expectNear(foeHand->getPosition(), {108, 196});

    mine->runArrowsSprite();  // a second hand replaces the first
    EXPECT_EQ(own->getParent(), nullptr);
    // The replaced hand started 0.3 s earlier, so its ten seconds would already be over at this
    // point. That the new hand is still there shows that the old countdown went with the old hand.
    // 9.9 s and 10.1 s then enclose the limit for the new one.
    frames().runFor(9.9);
    EXPECT_NE(mine->getArrowsSprite(), nullptr);
    frames().runFor(0.2);
    EXPECT_EQ(mine->getArrowsSprite(), nullptr);
    EXPECT_EQ(theirs->getArrowsSprite(), nullptr);
    EXPECT_EQ(foeHand->getParent(), nullptr);
    own->release();
    foeHand->release();
}

TEST_F(PetNodeDisplayTest, ColourShiftsFollowTheOpacityAndAnEmptyListRestoresTheProgram) {
    PetNode* node = PetNode::create(petFile(11), nullptr);
    node->setHSV({"0,60,10,20,30"});  // before entering, as the town does
    EXPECT_TRUE(node->isHsvOn());
    EXPECT_EQ(node->getHSV(), (std::vector<std::string>{"0,60,10,20,30"}));
    scene()->addChild(node);
    // The shader gets the opacity as a share of 255: 51 / 255 = 0.2. A frame is run before ualpha
    // is read, and the single entry of the list appears as range0.
    node->setOpacity(51);
    frames().step();
    engine::GLProgramState* state = node->getMSprite()->getGLProgramState();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->getUniformValue("ualpha"), nullptr);
    EXPECT_FLOAT_EQ(state->getUniformValue("ualpha")->v[0], 0.2f);
    EXPECT_NE(state->getUniformValue("range0"), nullptr);

    node->setHSV({});
    EXPECT_FALSE(node->isHsvOn());
    // Programs in the cache are shared objects, so comparing pointers is enough to tell that the
    // sprite is back on the standard one.
    EXPECT_EQ(node->getMSprite()->getGLProgram(), engine::GLProgramCache::getInstance()->getGLProgram(
                                                      engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));

    // In battle the pet's own shifts are applied on entering.
    PetNode* fighter = battlePet(own(0));
    EXPECT_TRUE(fighter->isHsvOn());
    EXPECT_EQ(fighter->getHSV(), own(0)->getChangeColor());
}

TEST_F(PetNodeDisplayTest, SelectionMarkerAndPanelVisibility) {
    PetNode* node = battlePet(own(0));
    PetNodeInfo* info = node->getNodeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPosition(), engine::Vec2(0, 100));
    EXPECT_EQ(info->getLocalZOrder(), PetNode::kInfoZ);
    engine::Node* marker = engine::Node::create();
    marker->setName("trait");
    node->addSelect(marker);
    EXPECT_EQ(marker->getParent(), info);
    // The marker is not retained, so after its removal the test asks the panel for the name and
    // leaves this pointer alone. The second removal finds no marker and must do nothing.
    EXPECT_EQ(marker->getPosition(), engine::Vec2(50, 50));
    node->removeElement_relation();
    EXPECT_EQ(info->getChildByName("trait"), nullptr);
    node->removeElement_relation();
    node->setVisiblePetNodeInfo(false);
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(info->getHpBar()->isVisible());
    node->setVisiblePetNodeInfo(true);
    EXPECT_TRUE(info->getAttackRing()->isVisible());
}

} // namespace
} // namespace battle_test
