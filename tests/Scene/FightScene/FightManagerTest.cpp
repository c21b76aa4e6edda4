// The battle manager: sides and ids, teams, the battle item, element relation, queues, sheets, effects, speed and the notice centre.
#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/SceneFileFactory.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleFixture.h"

namespace battle_test {
namespace {

// Puts three own pets and three enemies on record before each test but builds no battle. A test
// calls initPetObj() itself and so chooses the battle kind. The enemies' forms stand in another
// order than the own pets', so a look-up by form and one by position give different pets.
class FightManagerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ownPet(11, 1101);
        ownPet(12, 2101);
        ownPet(13, 3101);
        // Slot 0 is the adventure team. The arena team lives in slot 1 and is filled only by the
        // test that needs it.
        team(0, {11, 12, 13}, kBattleItem);
        enemy(51, 3101, 2);
        enemy(52, 1101, 1);
        enemy(53, 2101, 3);
    }
    // The instance is fetched anew at every use because several tests call FightManager::destroy()
    // halfway; a pointer kept across that call would dangle.
    static FightManager* fm() { return FightManager::getInstance(); }
    // Keeps the manager's own order, so comparing the result with a list checks the order of the
    // line-up as well as its members.
    static std::vector<int> ids(PetNodeType side) {
        std::vector<int> out;
        for (FightPetObj* p : fm()->getFightPetObjByPetNodeType(side)) out.push_back(p->getId());
        return out;
    }
    static std::vector<int> upids(PetNodeType side) {
        std::vector<int> out;
        for (FightPetObj* p : fm()->getFightPetObjByPetNodeType(side)) out.push_back(p->getUpid());
        return out;
    }
};

// Battle ids are counted per side, own pets from 100 and enemies from 200, while the upids still
// lead back to the records. The third enemy, for instance, has id 202 and upid 53.
TEST_F(FightManagerTest, SidesGetTheirIdsAndUpidsInOrder) {
    fm()->initPetObj(FightTypeAdventure);
    EXPECT_EQ(ids(PetNodeTypeOwn), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(ids(PetNodeTypeEnemy), (std::vector<int>{200, 201, 202}));
    EXPECT_EQ(upids(PetNodeTypeOwn), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(upids(PetNodeTypeEnemy), (std::vector<int>{51, 52, 53}));
    for (FightPetObj* p : fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)) {
        EXPECT_EQ(p->getPetNodeType(), PetNodeTypeEnemy);
    }
    // Form 1101 is on both sides: own pet 100 and the second enemy. The answer 201 shows that only
    // the enemy side is searched; a form which no enemy has gives null.
    EXPECT_EQ(fm()->getEnemyFightPetObjByPiid(1101)->getId(), 201);
    EXPECT_EQ(fm()->getEnemyFightPetObjByPiid(4101), nullptr);
}

// The arena team counts only in a player battle, and only if it has members. In the last row it is
// {13}, yet the adventure battle still takes the three pets of slot 0.
TEST_F(FightManagerTest, TheTeamFollowsTheBattleKind) {
    const struct {
        std::vector<int> arena;
        FightType type;
        std::vector<int> own;
    } cases[] = {
        {{}, FightTypePlayer, {11, 12, 13}},  // an empty arena team: the adventure team fights
        {{13}, FightTypePlayer, {13}},
        {{13}, FightTypeAdventure, {11, 12, 13}},
    };
    for (const auto& c : cases) {
        // A fresh manager for each row keeps the previous row's pets and battle kind out of the
        // line-up that is checked.
        FightManager::destroy();
        team(1, c.arena);
        fm()->initPetObj(c.type);
        EXPECT_EQ(upids(PetNodeTypeOwn), c.own) << c.arena.size() << " " << c.type;
    }
}

// The item's id and count depend on holding it, its effects only on the catalogue. With 0 held,
// the id and count are 0 but the three effects are still loaded.
TEST_F(FightManagerTest, TheBattleItemAndItsEffects) {
    const struct {
        int item, held;
        int itemId, itemNum;
        size_t effects;
    } cases[] = {
        {kBattleItem, 4, kBattleItem, 4, 3},
        {kBattleItem, 0, 0, 0, 3},                             // not held: effects, no id
        {kItemWithoutEffect, 2, kItemWithoutEffect, 2, 0},     // no item-effect row
        {3199, 1, 0, 0, 0},                                    // no catalogue row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        FightManager::destroy();
        // The bag is emptied first because the rows share one account; otherwise the 4 items of
        // the first row would still be held in the second, which needs none.
        account()->getItemManager()->setUserItemVector({});
        if (c.held > 0) account()->getItemManager()->addUserItem(c.item, c.held);
        team(0, {11}, c.item);
        fm()->initPetObj(FightTypeAdventure);
        EXPECT_EQ(fm()->getItemId(), c.itemId);
        EXPECT_EQ(fm()->getItemNum(), c.itemNum);
        // Counts upwards until the first null, so it relies on the index just past the last effect
        // giving null. Three effects answer at 0, 1 and 2 and end the loop at 3.
        size_t n = 0;
        while (fm()->getSkillType2ByIndex(static_cast<int>(n)) != nullptr) ++n;
        EXPECT_EQ(n, c.effects);
    }
    // The loop emptied the bag and did not put kBattleItem back, so the effects are read here for
    // an item that is not held.
    FightManager::destroy();
    team(0, {11}, kBattleItem);
    fm()->initPetObj(FightTypeAdventure);
    // The three arrays run in parallel by effect index: effect 1 has mode 7402, value type 0 and
    // value 500. The effect type, the target and the art list are the same for all three.
    const int modes[] = {7401, 7402, 7403}, types[] = {1, 0, 0}, values[] = {30, 500, 2};
    for (int i = 0; i < 3; ++i) {
        const SkillType2* e = fm()->getSkillType2ByIndex(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->valueMode, modes[i]);
        EXPECT_EQ(e->valueType, types[i]);
        EXPECT_EQ(e->value, values[i]);
        EXPECT_EQ(e->effectType, 2);
        EXPECT_EQ(e->battleTarget, 4);
        EXPECT_EQ(e->rsskilltargeteffect, (std::vector<std::string>{"item_heal.ccbi", "item_glow.ccbi"}));
    }
    EXPECT_EQ(fm()->getSkillType2ByIndex(-1), nullptr);
}

// The relation is a ring: water over fire, fire over soil, soil over water. The stronger side gets
// 0, the weaker 1, and equal, absent or unknown traits get 2. Water (1) against fire (2) is row 1,
// column 2, which holds 0; the reverse is row 2, column 1, which holds 1.
TEST_F(FightManagerTest, ElementRelationOfEveryPair) {
    // Rows: attacker none, water, fire, soil, 7; columns: target none, water, fire, soil, 7.
    const int expected[5][5] = {
        {2, 2, 2, 2, 2},
        {2, 2, 0, 1, 2},
        {2, 1, 2, 0, 2},
        {2, 0, 1, 2, 2},
        {2, 2, 2, 2, 2},
    };
    // Maps the table's indexes to trait numbers. The 7 stands outside the ring and must behave
    // like no trait at all.
    const int traits[5] = {0, 1, 2, 3, 7};
    for (int a = 0; a < 5; ++a) {
        for (int t = 0; t < 5; ++t) {
            EXPECT_EQ(FightManager::damageTypeForTraits(traits[a], traits[t]), expected[a][t])
                << traits[a] << " -> " << traits[t];
        }
    }
    // Through the pet nodes: the own water pet against the enemy fire pet and back.
    fm()->initPetObj(FightTypeAdventure);
    PetNode* water = PetNode::create();
    PetNode* fire = PetNode::create();
    water->setFightPetObj(fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn)[0]);
    // Index 2 is the enemy with upid 53 and form 2101, the fire pet of this line-up.
    fire->setFightPetObj(fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)[2]);
    EXPECT_EQ(fm()->getDamageType(water, fire), DamageTypeSuppress);
    EXPECT_EQ(fm()->getDamageType(fire, water), DamageTypeBeSuppressed);
    EXPECT_EQ(fm()->getDamageType(water, PetNode::create()), DamageTypePlain) << "a node without a pet";
}

// The attack queue keeps duplicates, so a pet can wait for more than one turn, and it drops null.
// The skill queue takes entries in player battles only.
TEST_F(FightManagerTest, QueuesAndTheSkillQueueOnlyInPlayerBattles) {
    PetNode* a = PetNode::create();
    PetNode* b = PetNode::create();
    fm()->addPetNodeToAttackQueue(a);
    fm()->addPetNodeToAttackQueue(nullptr);
    fm()->addPetNodeToAttackQueue(b);
    fm()->addPetNodeToAttackQueue(a);
    EXPECT_EQ(fm()->getAttackQueue(), (std::list<PetNode*>{a, b, a}));
    // One call takes out both entries of a, the first and the last, and leaves b alone.
    fm()->removePetNodeToAttackQueue(a);
    EXPECT_EQ(fm()->getAttackQueue(), (std::list<PetNode*>{b}));

    fm()->addPetNodeToSkillAttackQueue(a);
    EXPECT_TRUE(fm()->getSkillAttackQueue().empty()) << "adventure battle";
    // Only the battle kind changes between the two attempts with the same node, so it alone
    // decides whether the node is queued.
    fm()->setkFightType(FightTypePlayer);
    fm()->addPetNodeToSkillAttackQueue(a);
    fm()->addPetNodeToSkillAttackQueue(nullptr);
    EXPECT_EQ(fm()->getSkillAttackQueue(), (std::list<PetNode*>{a}));
    fm()->removePetNodeToSkillAttackQueue(a);
    EXPECT_TRUE(fm()->getSkillAttackQueue().empty());
}

// The role states drive these queries: a waiting pet is a reserve, a coming one is on its way in,
// and only dead ones leave the living count.
TEST_F(FightManagerTest, LineUpQueriesAndGameOver) {
    fm()->initPetObj(FightTypeAdventure);
    std::vector<FightPetObj*> own = fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn);
    EXPECT_EQ(fm()->getUnBatteObjBy(PetNodeTypeOwn), own[0]);
    own[0]->setRoleState(RoleStateOnMap);
    own[1]->setRoleState(RoleStateComing);
    // With the first pet on the map and the second coming, the search for a waiting pet goes on to
    // the third.
    EXPECT_EQ(fm()->getUnBatteObjBy(PetNodeTypeOwn), own[2]);
    // The pet on the map stands first in the list but is passed over; the query wants the coming
    // one.
    EXPECT_EQ(fm()->getBatteingObjByType(PetNodeTypeOwn), own[1]);
    EXPECT_EQ(fm()->getBatteingObjByType(PetNodeTypeEnemy), nullptr);

    EXPECT_FALSE(fm()->checkGameOver());
    // One side without living pets is enough for the end: own 0 against enemy 3.
    for (FightPetObj* p : own) p->setRoleState(RoleStateDead);
    EXPECT_EQ(fm()->getPetNodeNoDieCountByType(PetNodeTypeOwn), 0);
    EXPECT_EQ(fm()->getPetNodeNoDieCountByType(PetNodeTypeEnemy), 3);
    EXPECT_TRUE(fm()->checkGameOver());
    EXPECT_TRUE(fm()->getGameOver());
    // Reviving a pet separates the two answers. checkGameOver() counts again and says false, while
    // the flag behind getGameOver() stays set.
    own[0]->setRoleState(RoleStateOnMap);
    EXPECT_FALSE(fm()->checkGameOver());
    EXPECT_TRUE(fm()->getGameOver()) << "latched";
}

// A second generator with the same seed predicts the picks: the raw draw modulo the side's size is
// the index. This holds only while nothing else draws from the engine's generator before the loop.
TEST_F(FightManagerTest, RandomPickUsesTheEnginesSeededGenerator) {
    fm()->initPetObj(FightTypeAdventure);
    std::vector<FightPetObj*> enemies = fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy);
    enemies[0]->setRoleState(RoleStateDead);  // dead pets count too
    std::mt19937 expected(12345);             // the harness's seed; the standard fixes the sequence
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fm()->getRandomFightPetObjByType(PetNodeTypeEnemy), enemies[expected() % 3]) << i;
    }
    // The new manager has no pets. An empty side must answer null before a remainder by its size,
    // 0, is taken.
    FightManager::destroy();
    EXPECT_EQ(fm()->getRandomFightPetObjByType(PetNodeTypeOwn), nullptr);
}

TEST_F(FightManagerTest, DestroyingTheSheetsUnloadsExactlyTheListedOnes) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"res/all/a.plist", "res/all/b.plist", "res/all/c.plist"}) {
        // Character 8 of the path is the letter after "res/all/", so res/all/a.plist gets a frame
        // named a.png.
        const std::string frame = std::string(sheet).substr(8, 1) + ".png";
        fixtures().sheet(sheet, {{frame, 4, 4}}, engine::Size(8, 8));
        cache->addSpriteFramesWithFile(sheet);
    }
    frames().step();  // the new frames leave the autorelease pool
    fm()->setkFightType(FightTypePlayer);
    fm()->addEffectSheet("res/all/a.plist");
    // a.plist is listed a second time here, next to the single call above; the collection must
    // cope with the repeat.
    fm()->addEffectSheet(std::set<std::string>{"res/all/c.plist", "res/all/a.plist"});
    fm()->destroyEffectSheet();
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    // Sheet b is in the cache too but was never listed with the manager, so it has to survive.
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("c.png"), nullptr);
    EXPECT_TRUE(fm()->getEffectSheets().empty());
    // Clearing the sheets also puts the battle kind back from player to adventure, the state a new
    // battle starts from.
    EXPECT_EQ(fm()->getkFightType(), FightTypeAdventure);
}

// The layer hears of the skill's end when a removal empties the list. Removing a node that is not
// listed reports nothing, even if the list is empty at that moment.
TEST_F(FightManagerTest, OnlyTheLastListedEffectEndsTheSkill) {
    FightLayer* layer = runningLayer();
    EffectNode* a = EffectNode::create();
    EffectNode* b = EffectNode::create();
    fm()->addEffectNode(a);
    fm()->addEffectNode(b);
    fm()->addEffectNode(a);
    // Takes out both entries of a. Were one left, removing b below would not empty the list and
    // the end would not be reported.
    fm()->removeEffectNode(a, false);
    EXPECT_EQ(recorder(layer).skillEndCalls, 0);
    fm()->removeEffectNode(b, false);
    EXPECT_EQ(recorder(layer).skillEndCalls, 1);
    fm()->removeEffectNode(b, false);
    EXPECT_EQ(recorder(layer).skillEndCalls, 1) << "no longer listed";

    fm()->addEffectNode(a);
    // The second argument set to true empties the list without telling the layer, so the count
    // stays at 1.
    fm()->removeEffectNode(a, true);
    EXPECT_EQ(recorder(layer).skillEndCalls, 1) << "quiet";
    fm()->removeEffectNode(EffectNode::create(), false);
    EXPECT_EQ(recorder(layer).skillEndCalls, 1) << "never listed";

    fm()->setFightScene(nullptr);
    fm()->addEffectNode(a);
    fm()->removeEffectNode(a, false);  // no layer: nobody to tell
    EXPECT_EQ(recorder(layer).skillEndCalls, 1);
}

TEST_F(FightManagerTest, SpeedStartsAtTheDefaultReadThroughTheTextLookup) {
    EXPECT_EQ(fm()->getFightSpeed(), 100);
    // The speed was already read once above, so the manager has to go before a changed text can
    // show.
    FightManager::destroy();
    // A text of that key wins over the global value.
    fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"GLOBAL_DEFAULT_BATTLE_SPEED":"120"}})");
    // Freeing and loading again makes the data manager read the rewritten text file instead of the
    // one it had loaded.
    ScDataManager::getInstance()->freeData();
    ScDataManager::getInstance()->loadLoadingSC();
    EXPECT_EQ(fm()->getFightSpeed(), 120);
}

// What leaves the running scene is the layer's parent, not just the layer. The first call, made
// before a layer is set, must leave the tree as it is.
TEST_F(FightManagerTest, RemovingTheBattleScene) {
    FightLayer* layer = FightLayer::create();
    engine::Node* battleScene = engine::Node::create();
    battleScene->addChild(layer);
    scene()->addChild(battleScene);
    fm()->removeFightScene();
    EXPECT_EQ(battleScene->getParent(), scene()) << "no layer set yet";
    fm()->setFightScene(layer);
    fm()->removeFightScene();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// A scene file names its classes as strings, and the factory must turn each name into the matching
// C++ type. The dynamic_cast in each row checks the real type of the node, not only that one was
// made.
TEST_F(FightManagerTest, SceneFilesMakeTheBattleClasses) {
    const struct {
        const char* className;
        std::function<bool(engine::Node*)> is;
    } cases[] = {
        {"petNode", [](engine::Node* n) { return dynamic_cast<PetNode*>(n) != nullptr; }},
        {"effectNode", [](engine::Node* n) { return dynamic_cast<EffectNode*>(n) != nullptr; }},
        {"petInfoLayout", [](engine::Node* n) { return dynamic_cast<PetNodeInfo*>(n) != nullptr; }},
        {"petSkillButton", [](engine::Node* n) { return dynamic_cast<PetSkillButton*>(n) != nullptr; }},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("res/all/ccbi/") + c.className + ".ccbi";
        // Gives, for the first row, a root node of class petNode and nothing else. The text is put
        // together from two raw strings around the name.
        fixtures().scene(file, std::string(R"({ "sceneFile": 1, "root": { "class": ")") + c.className + R"(" } })");
        engine::Node* root = SceneFileFactory::createNode(file);
        ASSERT_NE(root, nullptr) << c.className;
        EXPECT_TRUE(c.is(root)) << c.className;
    }
}

TEST_F(FightManagerTest, TheBattleSceneHoldsItsLayerAndMarksThePlayerFighting) {
    EXPECT_FALSE(account()->getIsFight());
    FightScene* battle = FightScene::createScene(0, "");
    // Keeps the scene alive over the checks, since nothing adds it to a running scene. The release
    // below gives this reference back.
    battle->retain();
    EXPECT_TRUE(account()->getIsFight());
    ASSERT_EQ(battle->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<FightLayer*>(battle->getChildByTag(FightScene::kLayerTag)), nullptr);
    // Pins the tag's number as well as the constant, so changing kLayerTag fails here.
    EXPECT_EQ(battle->getFightLayer(), battle->getChildByTag(2569));
    battle->release();
    // The autorelease pool still holds the scene after release(). It is destroyed with the end of
    // this frame, and only then does the player stop counting as fighting.
    frames().step();
    EXPECT_FALSE(account()->getIsFight());
}

// --- notice centre ----------------------------------------------------------------------------

/** A receiver that counts its calls and runs a hook; it unregisters when destroyed. */
class Receiver : public engine::Node {
public:
    // The log belongs to the test and must outlive the receiver. A receiver made with new starts
    // with one reference, which the test gives back with release().
    explicit Receiver(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    ~Receiver() override { FightManager::getInstance()->noticeCenterRemove(this); }
    void onNotice() {
        // The name is logged before the hook runs, so a receiver whose hook unregisters it still
        // appears in that notice.
        _log->push_back(_name);
        if (hook) hook();
    }
    void other() { _log->push_back(_name + "*"); }
    std::function<void()> hook;

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// Casts a Receiver method to the engine's general callback type. Such a pointer may only be called
// on a Receiver, so it must be registered together with one.
engine::SEL_CallFunc onNotice() { return static_cast<engine::SEL_CallFunc>(&Receiver::onNotice); }
engine::SEL_CallFunc other() { return static_cast<engine::SEL_CallFunc>(&Receiver::other); }

// A registration is the pair of receiver and method within one notice type. The third call repeats
// b's pair and is dropped, while b with its other method is a new pair, hence b, a, b*.
TEST_F(FightManagerTest, NoticesReachEachPairOnceInRegistrationOrder) {
    std::vector<std::string> log;
    auto* a = new Receiver(&log, "a");
    auto* b = new Receiver(&log, "b");
    fm()->noticeCenterRegister(RegisterTypePause, b, onNotice());
    fm()->noticeCenterRegister(RegisterTypePause, a, onNotice());
    fm()->noticeCenterRegister(RegisterTypePause, b, onNotice());
    fm()->noticeCenterRegister(RegisterTypePause, b, other());
    fm()->noticeCenterRegister(RegisterTypeResume, a, other());
    fm()->noticeCenterDo(RegisterTypePause);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b*"}));
    fm()->noticeCenterDo(RegisterTypeStart);  // nobody registered
    // Takes out both of b's methods at once; a stays registered for both notice types.
    fm()->noticeCenterRemove(b);
    log.clear();
    fm()->noticeCenterDo(RegisterTypePause);
    fm()->noticeCenterDo(RegisterTypeResume);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a*"}));
    fm()->noticeClear();
    log.clear();
    fm()->noticeCenterDo(RegisterTypePause);
    EXPECT_TRUE(log.empty());
    // The release runs the destructor, which unregisters a receiver the centre has already
    // forgotten. That has to be harmless.
    a->release();
    b->release();
}

// In the first round a removes itself and adds c, then b destroys doomed, which must not be called
// afterwards. The log is a, b; the second round gives b, c.
TEST_F(FightManagerTest, ReceiversMayChangeTheCentreDuringANotice) {
    std::vector<std::string> log;
    auto* a = new Receiver(&log, "a");
    auto* b = new Receiver(&log, "b");
    auto* c = new Receiver(&log, "c");
    auto* doomed = new Receiver(&log, "doomed");
    a->hook = [&] {
        fm()->noticeCenterRemove(a);
        fm()->noticeCenterRegister(RegisterTypeStart, c, onNotice());
    };
    b->hook = [&] {
        doomed->release();  // destroyed while registered behind b
        // Keeps the test from using the dead receiver. For the same reason the hook is taken off b
        // before the second round, as it would release a null pointer.
        doomed = nullptr;
    };
    for (Receiver* r : {a, b, doomed}) fm()->noticeCenterRegister(RegisterTypeStart, r, onNotice());
    fm()->noticeCenterDo(RegisterTypeStart);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << "c waits for the next notice; doomed is gone";
    b->hook = nullptr;
    log.clear();
    fm()->noticeCenterDo(RegisterTypeStart);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    for (Receiver* r : {a, b, c}) r->release();
}

// A notice with a pet id goes to the button filed under that id in the manager's map, not to the
// ordinary receivers of the same notice type.
TEST_F(FightManagerTest, PetNoticesReachOnlyThatPetsSkillButton) {
    fm()->initPetObj(FightTypeAdventure);
    std::vector<FightPetObj*> own = fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn);
    PetSkillButton* first = PetSkillButton::createButton();
    PetSkillButton* second = PetSkillButton::createButton();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    scene()->addChild(first);
    scene()->addChild(second);
    first->setFightPetObj(own[0]);
    second->setFightPetObj(own[1]);
    // 100 and 101 are the ids that initPetObj() gave to own[0] and own[1], so keys and pets match.
    fm()->addFightItemButtonToMap(100, first);
    fm()->addFightItemButtonToMap(101, second);
    std::vector<std::string> log;
    auto* plain = new Receiver(&log, "plain");
    fm()->noticeCenterRegister(RegisterTypePetDead, plain, onNotice());

    fm()->noticeCenterDo(RegisterTypePetDead, 101);
    EXPECT_EQ(first->getState(), RoleStateOnMap);
    EXPECT_EQ(second->getState(), RoleStateDead);
    EXPECT_TRUE(log.empty()) << "only skill buttons take pet notices";

    // The reserve takes the dead pet's place: its id reaches the same button.
    own[2]->setRoleState(RoleStateComing);
    // Moves the button from the old id to the newcomer's: 101 becomes empty, 102 holds the same
    // button, and the button now shows own[2].
    fm()->updateFightItemButton(101, own[2]);
    EXPECT_EQ(fm()->getFightItemButton(101), nullptr);
    EXPECT_EQ(fm()->getFightItemButton(102), second);
    EXPECT_EQ(second->getFightPetObj(), own[2]);
    fm()->noticeCenterDo(RegisterTypePetEnter, 102);
    EXPECT_EQ(second->getState(), RoleStateOnMap);
    fm()->noticeCenterDo(RegisterTypePetDead, 102);
    EXPECT_EQ(second->getState(), RoleStateDead);
    EXPECT_EQ(first->getState(), RoleStateOnMap);

    // An id without a button files a null entry under the newcomer.
    fm()->updateFightItemButton(150, own[0]);
    // The newcomer was own[0] with id 100, so the null entry replaced the first button there. The
    // two calls below meet a null button and an id that has no entry.
    EXPECT_EQ(fm()->getFightItemButton(100), nullptr);
    fm()->updateFightItemButtonPercent(100, 1.f);  // a null button is ignored
    fm()->resetFightItemButton(150);
    plain->release();
}

// The map must not keep a destroyed button alive or remember its address: both notices and the
// percentage update below would otherwise reach freed memory.
TEST_F(FightManagerTest, ADestroyedButtonLeavesTheCentreAndTheMap) {
    PetSkillButton* button = PetSkillButton::createButton();
    ASSERT_NE(button, nullptr);
    button->retain();
    fm()->addFightItemButtonToMap(100, button);
    button->release();
    frames().step();  // the autorelease pool lets it go
    EXPECT_EQ(fm()->getFightItemButton(100), nullptr);
    fm()->noticeCenterDo(RegisterTypePetDead);
    fm()->noticeCenterDo(RegisterTypePetEnter);
    fm()->updateFightItemButtonPercent(100, 0.5f);
}

} // namespace
} // namespace battle_test
