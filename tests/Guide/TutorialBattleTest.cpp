// The tutorial battle on the battle screen: creation by stage, the dialogue pauses, ends and texts, the skill reports and the hands.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Guide/NoviceFightScene.h"
#include "Model/NoviceScriptManager.h"
#include "Model/StoryManager.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightTopInfo.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/SayDialog.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "support/battle/BattleScreen.h"
#include "support/guide/GuideSteps.h"
#include "support/harness/Touches.h"

namespace {

using engine::test::guide::awaitSteps;
using engine::test::guide::passedSteps;

constexpr int kPartner = 1;  // the default partner pet, form 1101 (water)
constexpr int kSecond = 2;   // form 2101 (fire)
// Matches GLOBAL_NEWUSER_BATTLE_BLOOD_MIN in the settings that SetUp() feeds in. The stage-10 case
// compares the manager's notification HP with it, so the two numbers have to change together.
constexpr int kBloodMin = 30;

// Posts on the shared notification centre, the way the tests send their cues. Without an object
// the observers get null.
void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// Puts a tutorial battle over the running scene of the battle fixture. A test picks a stage with
// open(), drives the layer by notifications or direct calls, and reads back the reported steps,
// the pause state and the hand. One battle is tracked at a time, in _scene.
class TutorialBattleTest : public battle_test::BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        // The settings fixture is replaced first, because the loads below read it. Loading before
        // this line would leave the tests with the values of the base fixture.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_BATTLE_ENDS_TIME":90,
            "GLOBAL_NEWUSER_BATTLE_BLOOD_MIN":30}})");
        // Drops the settings that are already loaded, so the two loads that follow start from the
        // JSON above.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
        // Odd ids get form 1101 and even ids 2101, so pets 1, 3 and 5 share one form and 2, 4 and
        // 6 the other. Pet 3 later serves as the captured one.
        for (int upid = 1; upid <= 6; ++upid) ownPet(upid, upid % 2 == 1 ? 1101 : 2101);
        // Getway 1 is what makes pet 1 the default partner. Tests set it to 0 to get a battle
        // without a main pet, and give another pet 2 to make it count as captured.
        pets()->getMyPetBreedInfoForUpid(kPartner)->setGetway(1);
        pets()->getMyPetBreedInfoForUpid(kPartner)->getPetInfo()->setName("WATER_PUP");
        pets()->getMyPetBreedInfoForUpid(kSecond)->getPetInfo()->setName("FIRE_PUP");
        account()->setState(9);
        // Every dialogue has a line, so it stays open until the test ends it.
        std::vector<ZQStory*> stories;
        // Has to cover each dialogue id that a test here opens through NOVICE_FIGHT. A new id in
        // OnlyThreeDialoguesRunBesideTheBattle needs an entry in this list too.
        for (int id : {13512, 13513, 13514, 13515, 13523, 13643, 13644, 13650, 13700}) {
            auto* story = new ZQStory();
            story->setStid(id);
            story->setStorySayVector({StorySay{0, 0, 0, "", "line"}});
            stories.push_back(story);
        }
        account()->getPStoryManager()->setStoryScVector(stories);
        // Gives up the reference that `new` created, and does so only after the vector has been
        // handed to the story manager.
        for (ZQStory* story : stories) story->release();
        // Pets 1 and 2 fight, one of each form, against one enemy of each form. The tests rely on
        // both own pets having a node and on the main pet finding a target.
        team(0, {kPartner, kSecond});
        debugEnemies({1101, 2101});
    }
    void TearDown() override {
        // Covers a test that ends, or fails an assertion, with its battle still open. After
        // close() the pointer is null, so the scene is not released twice.
        if (_scene != nullptr) {
            _scene->removeFromParent();
            _scene->release();
            _scene = nullptr;
        }
        // The hand is a singleton that outlives the battle, so one left showing would spill into
        // the next test.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        BattleScreenTest::TearDown();
    }

    NoviceScriptManager* novice() { return account()->getPNoviceScriptManager(); }

    /** The tutorial battle at that stage, over the running scene, entered. */
    NoviceFightScene* open(int stage, const std::string& background = "") {
        // The stage is set before the scene is created, because the layer acts on it while it is
        // built and entered. Setting it afterwards would give a battle of the previous stage.
        account()->setNewuser(stage, false, false);
        _scene = NoviceFightScene::createScene(0, background);
        if (_scene == nullptr) return nullptr;
        // Keeps a reference of the test's own, so _scene stays valid when it leaves the tree.
        // close() or TearDown() gives it back.
        _scene->retain();
        scene()->addChild(_scene);
        // Yields null when the tagged child is missing or is another kind of layer, which is why
        // callers assert the result before using it.
        return dynamic_cast<NoviceFightScene*>(_scene->getChildByTag(FightLayer::kLayerTag));
    }
    // Needs an open battle, as _scene is used unchecked. Pointers to the layer and its pets must
    // not be used afterwards, since the test's reference to their scene is gone.
    void close() {
        _scene->removeFromParent();
        _scene->release();
        _scene = nullptr;
        // Runs one frame without the battle, so that checks on the scene below, such as whether it
        // is drawn again, see the state after the removal.
        frames().step();
    }
    // A battle counts as started once updateAttack is scheduled on its layer. That holds even
    // while the fight is soft-paused, as the 13643 row of the dialogue-end test shows.
    static bool started(NoviceFightScene* layer) { return layer->isScheduled(ENGINE_SEL_SCHEDULE(FightLayer::updateAttack)); }
    static bool handShown() { return ArrowsSprite::getInstance()->isShowArrow(); }
    // Compares the side as well as the id, so that an enemy node with the same number is not taken
    // for the player's pet. Returns null when the pet has no node.
    PetNode* ownNode(int upid, NoviceFightScene* layer) {
        for (PetNode* node : layer->getPetNodes()) {
            if (node->getFightPetObj()->getPetNodeType() == PetNodeTypeOwn && node->getFightPetObj()->getUpid() == upid) return node;
        }
        return nullptr;
    }
    // Looks at the direct children of the running scene, in child order, so back() is the dialogue
    // that stands last. The result is a separate vector, which lets a caller remove the dialogues
    // while looping over it.
    std::vector<SayDialog*> dialogues() {
        std::vector<SayDialog*> out;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* d = dynamic_cast<SayDialog*>(child)) out.push_back(d);
        }
        return out;
    }

    // Set and retained by open(), null while no battle is open.
    engine::Scene* _scene = nullptr;
    engine::test::Touches touches;
};

TEST_F(TutorialBattleTest, CreationAndEnteringByStage) {
    // One row for each stage tried. Stage 7 starts the fight on entering and reports no step.
    // Stages 5 and 10 report a step and do not start yet, and stage 6 does neither. Of the four,
    // only stage 10 sets a notification HP and reacts to the hand cue.
    const struct {
        int stage;
        int entryStep;  // 0: none
        int hpNum;
        bool startsAtOnce, stageTenCues;
    } cases[] = {{5, 100420, 0, false, false}, {7, 0, 0, true, false}, {10, 101020, kBloodMin, false, true}, {6, 0, 0, false, false}};
    functions({{"FUNCTION_BATTLE_AUTO", 1, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The counter belongs to a singleton and runs on from case to case, so each case compares
        // with its own starting value and expects exactly one more.
        const int clears = AirBubblesManager::getInstance()->clearCount();
        // Step 1 stands in where no report is expected: the script is left waiting for it, and
        // passedSteps() then has to come back empty. The other tests use the same device.
        awaitSteps(*novice(), {c.entryStep == 0 ? 1 : c.entryStep});
        NoviceFightScene* layer = open(c.stage);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(passedSteps(*novice()), c.entryStep == 0 ? std::vector<int>{} : std::vector<int>{c.entryStep});
        EXPECT_EQ(FightManager::getInstance()->getNotificationHpNum(), c.hpNum);
        EXPECT_EQ(started(layer), c.startsAtOnce);
        EXPECT_EQ(AirBubblesManager::getInstance()->clearCount(), clears + 1);
        EXPECT_FALSE(layer->getTouchEnabled());
        FightBottomLayer* bottom = layer->getBottomBar();
        ASSERT_NE(bottom->getAutoButton(), nullptr);
        ASSERT_NE(bottom->getSpeedButton(), nullptr);
        EXPECT_FALSE(bottom->getAutoButton()->isVisible());
        EXPECT_FALSE(bottom->getSpeedButton()->isVisible());
        FightTopInfoLayer* top = layer->getTopBar();
        EXPECT_FALSE(top->getLeftInfo()->isVisible());
        EXPECT_TRUE(top->getRightInfo()->getHeadNode()->isVisible());
        EXPECT_FALSE(top->getRightInfo()->getNameNode()->isVisible());
        EXPECT_FALSE(top->getRightInfo()->getVipLevel()->isVisible());
        // Sent at each stage on purpose. It brings up the hand at stage 10 and has to go unheard
        // at the other three.
        post("NOVICE_ARROW_TWO_EXPLORE_MYPET");
        EXPECT_EQ(handShown(), c.stageTenCues) << "the stage-10 observers";
        EXPECT_TRUE(dialogues().empty());
        // Needed inside the loop: the next open() overwrites _scene, and the reference held for
        // this battle would be lost.
        close();
        EXPECT_FALSE(handShown()) << "the hand goes with the battle";
    }
}

// Checks drawing and updating apart: under the wide background the town stops being drawn, but its
// tick count still has to rise. The narrow background must leave both running.
TEST_F(TutorialBattleTest, AWindowFillingBackgroundHidesTheSceneBelowFromDrawingOnly) {
    windowBackgrounds();
    SceneBelow town;
    addSceneBelow(town);
    for (const auto& [background, covers] : {std::pair{"wide.plist", true}, {"narrow.plist", false}}) {
        SCOPED_TRACE(background);
        ASSERT_NE(open(7, background), nullptr);
        // Taken after the battle has opened, so the ticks counted below fall within the frame in
        // which the battle lies over the town.
        const int ticksBefore = town.ticks;
        frames().step();
        EXPECT_EQ(town.drawn(), !covers);
        EXPECT_GT(town.ticks, ticksBefore) << "the scene below keeps running";
        close();
        EXPECT_TRUE(town.drawn());
    }
}

// Opens dialogues by their cue and looks at the pause that follows. 13512, 13515 and 13643 leave
// the fight running, and the other three tried here pause it.
TEST_F(TutorialBattleTest, OnlyThreeDialoguesRunBesideTheBattle) {
    NoviceFightScene* layer = open(5);
    ASSERT_NE(layer, nullptr);
    const struct {
        int id;
        bool pauses;
    } cases[] = {{13512, false}, {13515, false}, {13643, false}, {13513, true}, {13650, true}, {13700, true}};
    for (const auto& c : cases) {
        // Clears the pause left by the row before. Without it, 13650 would pass on the pause that
        // 13513 had set.
        layer->resumeFight();
        post("NOVICE_FIGHT", engine::Integer::create(c.id));
        EXPECT_EQ(layer->isSoftPaused(), c.pauses) << c.id;
        // This local hides the fixture's open() for the rest of the loop body.
        std::vector<SayDialog*> open = dialogues();
        ASSERT_FALSE(open.empty()) << c.id;
        EXPECT_EQ(open.back()->getSayId(), c.id);
        // Empties the scene for the next row, so that the last dialogue found there belongs to the
        // id just posted.
        for (SayDialog* d : open) d->removeFromParent();
    }
}

// Calls endDig() directly, without a dialogue, and checks its three effects separately: starting
// the attack updates, lifting the pause and reporting a step. They do not go together: 13643
// starts the fight but leaves it paused, while 13650 lifts the pause without starting it.
TEST_F(TutorialBattleTest, DialogueEndsStartResumeAndReport) {
    const struct {
        int id;
        int step;  // 0: none
        bool started, paused;
    } cases[] = {{13512, 0, true, false},      {13513, 100440, false, true}, {13514, 100460, false, true},
                 {13523, 101060, false, true}, {13643, 101033, true, true},  {13644, 101041, false, true},
                 {13650, 101051, false, false}, {13700, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh battle for each row, since a started fight stays started. Stage 5 suits this
        // because it does not start by itself on entering.
        NoviceFightScene* layer = open(5);
        ASSERT_NE(layer, nullptr);
        // Paused beforehand, so that an unpaused layer after endDig() shows that the dialogue's
        // end resumed it.
        layer->pauseFight();
        awaitSteps(*novice(), {c.step == 0 ? 1 : c.step});
        layer->endDig(nullptr, c.id);
        EXPECT_EQ(passedSteps(*novice()), c.step == 0 ? std::vector<int>{} : std::vector<int>{c.step});
        EXPECT_EQ(started(layer), c.started);
        EXPECT_EQ(layer->isSoftPaused(), c.paused);
        close();
    }
}

TEST_F(TutorialBattleTest, TextsNameThePetsOnlyWhenTheyExist) {
    NoviceFightScene* layer = open(10);
    ASSERT_NE(layer, nullptr);
    novice()->setPetName("Bolt");
    const std::string water = UiUtil::getTraitToName(1);
    ASSERT_FALSE(water.empty());
    // The same lookup supplies the foe's name in the 13644 rows, so the expected text follows
    // whichever enemy is picked instead of a fixed one.
    PetNode* target = layer->getUnAttackPetNode(layer->getMainPet());
    ASSERT_NE(target, nullptr);
    const std::string foe = target->getFightPetObj()->getName();
    const struct {
        int id, line;
        const char* text;
        std::string expected;
    } cases[] = {
        {13512, 0, "<$1>", "<$1>"},
        {13513, 0, "Go <$1>", "Go WATER_PUP"},
        {13513, 1, "Go <$1>", "Go <$1>"},
        {13515, 0, "<$1> <$2>", "<$1> <$2>"},  // nothing was captured in this battle
        {13523, 0, "<$1> <$2>", "<$1> Bolt"},
        {13644, 0, "<$1> hits <$2>", "WATER_PUP hits " + foe},
        {13644, 1, "<$1> hits <$2>", "<$1> hits " + foe},
        {13644, 2, "<$2>", "<$2>"},
        {13650, 0, "<$3>", "<$3>"},  // no captured partner
        {13700, 0, "<$1>", "<$1>"},
    };
    for (const auto& c : cases) EXPECT_EQ(layer->sayStringCall(c.id, c.line, c.text), c.expected) << c.id << " " << c.line;
    EXPECT_EQ(layer->getElementPanel(), nullptr);

    // A call with a side effect: besides filling in the text it puts up the element panel. Both
    // <$2> and <$3> come out as the name of trait 1 for this pet.
    EXPECT_EQ(layer->sayStringCall(13512, 1, "<$1> is <$2>, beats <$3>"), "WATER_PUP is " + water + ", beats " + water);
    engine::Node* panel = layer->getElementPanel();
    ASSERT_NE(panel, nullptr) << "the element panel comes with the line";
    // The panel hangs on the running scene and not on the battle layer, so endDig() for 13512 has
    // to take it down explicitly.
    EXPECT_EQ(panel->getParent(), scene());
    layer->sayStringCall(13512, 1, "again");
    EXPECT_EQ(layer->getElementPanel(), panel) << "shown once";
    layer->endDig(nullptr, 13512);
    EXPECT_EQ(layer->getElementPanel(), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);

    ZQMyPetBreedInfo* captured = pets()->getMyPetBreedInfoForUpid(3);
    // Turns pet 3 into the captured partner in the middle of the battle. The same 13650 line that
    // kept its <$3> in the table now gets the name, so the pet is looked up at the time of the
    // call.
    captured->setGetway(2);
    captured->setName("Rex");
    EXPECT_EQ(layer->sayStringCall(13650, 0, "Hi <$3>"), "Hi Rex");

    // Without a default partner there is no main pet, so its texts and the panel stay out.
    pets()->getMyPetBreedInfoForUpid(kPartner)->setGetway(0);
    EXPECT_EQ(layer->sayStringCall(13512, 1, "<$1>"), "<$1>");
    EXPECT_EQ(layer->getElementPanel(), nullptr);
    EXPECT_EQ(layer->sayStringCall(13644, 0, "<$1> <$2>"), "<$1> <$2>");
}

// Follows the skill button through the first battle: a full button reports 100430 and records its
// rectangle, the hand uses that rectangle and pauses the fight, and using the skill reports
// 100450.
TEST_F(TutorialBattleTest, FirstBattleSkillButtonHandAndUse) {
    NoviceFightScene* layer = open(5);
    ASSERT_NE(layer, nullptr);
    PetNode* partner = ownNode(kPartner, layer);
    ASSERT_NE(partner, nullptr);
    const int id = partner->getFightPetObj()->getId();
    PetSkillButton* button = FightManager::getInstance()->getFightItemButton(id);
    ASSERT_NE(button, nullptr);

    awaitSteps(*novice(), {100430});
    FightManager::getInstance()->updateFightItemButtonPercent(id, 1.f);
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{100430});
    const engine::Vec2 origin = button->convertToWorldSpace(engine::Vec2::ZERO);
    // The expected rectangle has its origin in world space and its size multiplied by the button's
    // own scale. Leaving out the scale would give a shield of the wrong size on a scaled button.
    const engine::Rect expected(origin.x, origin.y, button->getContentSize().width * button->getScaleX(),
                                button->getContentSize().height * button->getScaleY());
    EXPECT_EQ(layer->getSkillButtonRect(), expected);
    // Keeps the comparison above from passing on two empty rectangles.
    ASSERT_GT(expected.size.width, 0.f);

    post("NOVICE_FIGHT_ARROW_SKILL_BUTTON");
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(layer->isSoftPaused());
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), expected.size);
    post("NOVICE_FIGHT_REMOVE_ARROW_SKILL_BUTTON");
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(layer->isSoftPaused());

    // Using the skill: nothing under auto fire or before the energy is full.
    awaitSteps(*novice(), {100450});
    // The refused uses come first, because a skill that has been set off would stay set for later
    // rows. Step 100450 is awaited once before the loop, so the first two rows also prove that a
    // refused use reports nothing.
    const struct {
        bool autoFire;
        float energy;
        bool fires;
    } uses[] = {{true, 100.f, false}, {false, 50.f, false}, {false, 100.f, true}};
    for (const auto& u : uses) {
        FightManager::getInstance()->setAutoFire(u.autoFire);
        // This energy is full at 100, whereas the button's percentage above is given as 1 for
        // full.
        partner->setSkillPercentage(u.energy);
        layer->useSkill(button);
        EXPECT_EQ(partner->getSkillOK(), u.fires) << u.autoFire << " " << u.energy;
        EXPECT_EQ(passedSteps(*novice()), u.fires ? std::vector<int>{100450} : std::vector<int>{});
    }
    // No expectation follows: the call only has to cope with an object of another type and return.
    layer->useSkill(engine::Integer::create(id));  // not a skill button
}

// In the second battle the partner's full button leaves no trace. The other pet's button records
// its rectangle, sets the reported flag and passes 101050, once for the battle.
TEST_F(TutorialBattleTest, SecondBattleReportsOnlyTheOtherPetsSkillOnce) {
    NoviceFightScene* layer = open(10);
    ASSERT_NE(layer, nullptr);
    PetNode* partner = ownNode(kPartner, layer);
    PetNode* second = ownNode(kSecond, layer);
    ASSERT_NE(partner, nullptr);
    ASSERT_NE(second, nullptr);
    FightManager* manager = FightManager::getInstance();
    awaitSteps(*novice(), {101050, 101052});
    manager->updateFightItemButtonPercent(partner->getFightPetObj()->getId(), 1.f);
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{});
    EXPECT_EQ(layer->getSkillButtonRect(), engine::Rect()) << "the partner's button is not recorded";
    EXPECT_FALSE(layer->getSkillReported());
    manager->updateFightItemButtonPercent(second->getFightPetObj()->getId(), 1.f);
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{101050});
    EXPECT_NE(layer->getSkillButtonRect(), engine::Rect());
    EXPECT_TRUE(layer->getSkillReported());

    // Waits for 101050 again, so that a second report would show up. If the script were left
    // waiting for 101052, a repeated 101050 could go unnoticed.
    awaitSteps(*novice(), {101050});
    manager->updateFightItemButtonPercent(second->getFightPetObj()->getId(), 1.f);
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{}) << "reported once";

    awaitSteps(*novice(), {101052});
    second->setSkillPercentage(100.f);
    layer->useSkill(manager->getFightItemButton(second->getFightPetObj()->getId()));
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{101052});
}

// Walks through the two hands of the stage-10 battle, first on the player's pet and then on the
// enemy it should attack, and ends with the cases where there is no main pet and no battle.
TEST_F(TutorialBattleTest, HandsOnTheMainPetAndItsTarget) {
    NoviceFightScene* layer = open(10);
    ASSERT_NE(layer, nullptr);
    PetNode* main = layer->getMainPet();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, ownNode(kPartner, layer));

    post("NOVICE_ARROW_TWO_EXPLORE_MYPET");
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(layer->getTouchEnabled());
    // rect() is in the pet's own space, so its size is multiplied by the scale to get the size
    // expected of the shield.
    const engine::Size size = main->rect().size * main->getScale();
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getContentSize(), size);
    awaitSteps(*novice(), {101040});
    const engine::Rect area = main->rect();
    // Taps at half the width and a quarter of the height of the pet's body. The point is converted
    // from the pet's space to world space, which the touch needs.
    touches.tap(main->convertToWorldSpace(area.origin + engine::Vec2(area.size.width / 2, area.size.height / 4)));
    frames().step();
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{101040}) << "the player touched his pet";
    EXPECT_FALSE(handShown());

    PetNode* target = layer->getUnAttackPetNode(main);
    ASSERT_NE(target, nullptr);
    // Switched off again, so that finding it on after the enemy cue shows that this cue turned it
    // on by itself.
    layer->setTouchEnabled(false);
    post("NOVICE_ARROW_TWO_EXPLORE_ENEMY");
    EXPECT_EQ(layer->getGuideTarget(), target);
    EXPECT_TRUE(handShown());
    EXPECT_EQ(ArrowsSprite::getInstance()->getType(), 1);
    EXPECT_TRUE(layer->getTouchEnabled());
    // The enemy faces the other way through a negative x scale; the shield still lies over its body.
    ASSERT_LT(target->getScaleX(), 0.f);
    const engine::Size shield = ArrowsSprite::getInstance()->getShield()->getContentSize();
    // A width worked out directly from the negative scale would be negative, so both sides are
    // checked for being positive.
    EXPECT_GT(shield.width, 0.f);
    EXPECT_GT(shield.height, 0.f);
    const engine::Vec2 guarded = engine::test::Touches::centreOf(ArrowsSprite::getInstance()->getShield());
    EXPECT_TRUE(target->rect().containsPoint(target->convertToNodeSpace(guarded)))
        << "a tap on the guarded point reaches the target";
    // Stands for the player choosing the target: the hand goes and the layer stops taking touches.
    post("CHOOSE_ATTACK_TRAGET_NOTIFICATION", target);
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(layer->getTouchEnabled());

    // Without a main pet neither hand shows, and the required target is cleared.
    pets()->getMyPetBreedInfoForUpid(kPartner)->setGetway(0);
    post("NOVICE_ARROW_TWO_EXPLORE_MYPET");
    EXPECT_FALSE(handShown());
    // Sets an old target first. Without it, a null afterwards would not show that the cue had
    // cleared anything.
    layer->setGuideTarget(target);
    post("NOVICE_ARROW_TWO_EXPLORE_ENEMY");
    EXPECT_EQ(layer->getGuideTarget(), nullptr);
    EXPECT_FALSE(handShown());

    close();
    // 101040 is the step that touching the pet reported earlier, so an observer left behind by the
    // closed battle would pass it here.
    awaitSteps(*novice(), {101040});
    post("CHOOSE_MYPET_NOTIFICATION");
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{}) << "its observers went with it";
}

}  // namespace
