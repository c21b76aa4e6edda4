// The pet node's damage chain, death, healing, effect names, buff map, attack buffs and shield.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "Scene/FightScene/PetSkillTypes.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleEffects.h"

namespace battle_test {
namespace {

// One own pet against two enemies: killing the own pet ends the battle, killing one enemy does
// not. Most tests hit foe(0), whose 1000 attack and 5000 hit points are the base of their numbers.
class PetNodeDamageTest : public BattleEffectTest {
protected:
    void SetUp() override {
        BattleEffectTest::SetUp();
        team(0, {1});
        enemy(51, 1101, 1);  // water, attack 1000, 5000 HP
        enemy(52, 2101, 1);  // fire
        fm()->initPetObj(FightTypeAdventure);
        layer = runningLayer();
    }
    // Takes the queue as an argument, so the attack queue and the skill queue are searched in the
    // same way.
    static bool queued(const std::list<PetNode*>& q, PetNode* node) {
        return std::find(q.begin(), q.end(), node) != q.end();
    }
    FightLayer* layer = nullptr;
};

TEST_F(PetNodeDamageTest, DamageChainByElementWithItsFloatingNumber) {
    // The relation scales the damage by 1.5 or 0.5, and the number shown is the result divided by
    // 100 without its remainder: 1000 becomes 1500 and "-15", while 1099 shows "-10" although the
    // full 1099 is lost.
    const struct {
        const char* what;
        int damage;
        int type;
        int lost;
        std::vector<std::string> texts;
    } cases[] = {
        {"attacker suppresses the target", 1000, DamageTypeSuppress, 1500, {"Strong", "-15"}},
        {"target suppresses the attacker", 1000, DamageTypeBeSuppressed, 500, {"Weak", "-5"}},
        {"plain", 1000, DamageTypePlain, 1000, {"-10"}},
        {"an unknown relation counts as plain", 1000, 9, 1000, {"-10"}},
        {"shown in whole hundreds", 1099, DamageTypePlain, 1099, {"-10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PetNode* node = battlePet(foe(0));
        // The fight object outlives the node of each round, so its hit points are set back before
        // the hit.
        foe(0)->setNowHp(5000);
        node->cutDownBlood(c.damage, c.type);
        EXPECT_EQ(foe(0)->getNowHp(), 5000 - c.lost);
        EXPECT_EQ(shownText(node), c.texts);
        if (c.texts.size() == 2) {
            // The prefix sits 24 points above the number.
            engine::Node* box = nullptr;
            // The floating texts sit in a child of the node that is recognised by its z order. Its
            // first child is the prefix and the number comes after it.
            for (engine::Node* child : node->getChildren()) {
                if (child->getLocalZOrder() == PetNode::kTextZ) box = child;
            }
            ASSERT_NE(box, nullptr);
            EXPECT_FLOAT_EQ(box->getChildren().at(0)->getPositionY(), 24.f);
        }
        node->removeFromParent();
    }
}

TEST_F(PetNodeDamageTest, HitsThatDoNothing) {
    const struct {
        const char* what;
        int damage;
        std::function<void()> before;
    } cases[] = {
        {"a damage of 0", 0, [] {}},
        {"a negative damage", -300, [] {}},
        {"after the battle is over", 1000, [] { own(0)->setRoleState(RoleStateDead); }},
        {"on a pet already dead", 1000, [] { foe(0)->setRoleState(RoleStateDead); }},
        {"on a pet below 1 hit point", 1000, [] { foe(0)->setNowHp(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases leave pets dead, a battle over or hit points at 0, so all of that is put back
        // before the next node is made.
        own(0)->setRoleState(RoleStateOnMap);
        foe(0)->setRoleState(RoleStateOnMap);
        foe(0)->setNowHp(5000);
        fm()->setGameOver(false);
        PetNode* node = battlePet(foe(0));
        // Applied after the node exists, so the pet is still alive when its node is made. The hit
        // points are read after this, as one case changes them.
        c.before();
        const int hp = foe(0)->getNowHp();
        node->cutDownBlood(c.damage, DamageTypePlain);
        EXPECT_EQ(foe(0)->getNowHp(), hp);
        EXPECT_EQ(node->getTextQueueSize(), 0u);
        // Holds even where the pet's state is already dead: the node's own flag is set by a fatal
        // hit that it handles itself, not by the state.
        EXPECT_FALSE(node->isDead());
        node->removeFromParent();
    }
}

TEST_F(PetNodeDamageTest, DeathOfTheSidesLastPetStepByStep) {
    PetSkillButton* button = PetSkillButton::createButton();
    ASSERT_NE(button, nullptr);
    // Binds the button to the pet, so that its state can show that the death reached it.
    button->setFightPetObj(own(0));
    scene()->addChild(button);
    PetNode* node = battlePet(own(0));
    node->retain();  // the battle takes a fallen pet off the map; it is looked at to the end
    // Both queues get the node, because a fallen pet left in either one would still get its turn.
    fm()->addPetNodeToAttackQueue(node);
    fm()->setkFightType(FightTypePlayer);
    fm()->addPetNodeToSkillAttackQueue(node);

    // 5000 more than the pet has: the hit points must stop at 0 and not go negative.
    node->cutDownBlood(own(0)->getTotalHp() + 5000, DamageTypePlain);
    EXPECT_EQ(own(0)->getNowHp(), 0);
    EXPECT_TRUE(node->isDead());
    EXPECT_EQ(own(0)->getRoleState(), RoleStateDead);
    EXPECT_FALSE(queued(fm()->getAttackQueue(), node));
    EXPECT_FALSE(queued(fm()->getSkillAttackQueue(), node));
    EXPECT_EQ(button->getState(), RoleStateDead);
    // Over before the blink starts.
    EXPECT_TRUE(fm()->getGameOver());
    // The check for the end of the battle is asked for once, within the hit itself. The second hit
    // further down must not add another.
    EXPECT_EQ(recorder(layer).checkDeadCalls, std::vector<PetNode*>{node});
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    ASSERT_NE(node->getNodeInfo(), nullptr);
    ASSERT_NE(node->getNodeInfo()->getHpBar(), nullptr);
    EXPECT_FALSE(node->getNodeInfo()->getHpBar()->isVisible()) << "the bars hide at once";

    // Off the notices: a pause no longer reaches it.
    fm()->noticeCenterDo(RegisterTypePause);
    EXPECT_FALSE(node->isPaused());
    node->cutDownBlood(1000, DamageTypePlain);
    EXPECT_EQ(recorder(layer).checkDeadCalls.size(), 1u);

    // A quarter of a second into the death the node is visible and opaque again; the fade comes
    // after the blinking.
    frames().runFor(0.25);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    bool hidden = false;
    // Notes whether the node was invisible in some frame before the opacity first drops. The flag
    // is updated before the opacity is tested, so the last frame counts as well.
    frames().runUntil([&] { hidden = hidden || !node->isVisible(); return node->getOpacity() < 255; }, 60);
    EXPECT_TRUE(hidden) << "blinks before it fades";
    EXPECT_TRUE(recorder(layer).petNodeDeadCalls.empty());
    // The layer hears of the fallen pet only when the fade has reached 0, well after the check for
    // the end of the battle.
    EXPECT_TRUE(frames().runUntil([&] { return !recorder(layer).petNodeDeadCalls.empty(); }, 40));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(recorder(layer).petNodeDeadCalls.front().first, node);
    // Gives back the reference taken at the start of the test.
    node->release();
}

TEST_F(PetNodeDamageTest, DeathOfOneOfTwoLeavesTheBattleRunning) {
    PetNode* node = battlePet(foe(0));
    node->cutDownBlood(100000, DamageTypePlain);
    EXPECT_TRUE(node->isDead());
    // The second enemy is still standing, so this side has not lost.
    EXPECT_FALSE(fm()->getGameOver());
    ASSERT_NE(node->getNodeInfo(), nullptr);
}

TEST_F(PetNodeDamageTest, APetWithATotalOfZeroIsNeverHitAndNeverDivides) {
    // A level beyond the species' tables gives 0 hit points in all.
    FightPetObj broken;
    broken.setPetNodeType(PetNodeTypeEnemy);
    // This object is a local one and not in the manager's lists; the node only gets its address.
    broken.setMyPetBreedInfo(enemy(59, 1101, 5));
    ASSERT_EQ(broken.getTotalHp(), 0);
    broken.setRoleState(RoleStateOnMap);
    PetNode* node = battlePet(&broken);
    node->cutDownBlood(1000, DamageTypePlain);
    // The cap is the total, here 0, so healing cannot bring the pet above 0 either.
    node->addBlood(500);
    node->getNodeInfo()->updateHp();
    EXPECT_EQ(broken.getNowHp(), 0);
    EXPECT_FALSE(node->isDead());
    // The bar's share would be 0 / 0; it has to show an empty bar instead.
    EXPECT_FLOAT_EQ(node->getNodeInfo()->getHpBar()->getPercentage(), 0.f);
    node->removeFromParent();
    // Gives the removed node a frame to go away while the local fight object it points to still
    // exists.
    frames().step();
}

TEST_F(PetNodeDamageTest, HealingCapsAtTheTotal) {
    PetNode* node = battlePet(foe(0));
    // The text shows the amount asked for, not the amount gained: 4500 + 800 stops at 5000, a gain
    // of 500, and still reads "+8". A heal of 0 shows no text.
    const struct {
        int before;
        int amount;
        int after;
        std::vector<std::string> texts;
    } cases[] = {
        {4500, 800, 5000, {"+8"}},
        {1000, 300, 1300, {"+3"}},
        {1000, 0, 1000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        foe(0)->setNowHp(c.before);
        node->addBlood(c.amount);
        EXPECT_EQ(foe(0)->getNowHp(), c.after);
        EXPECT_EQ(node->getTextQueueSize(), c.texts.size());
        if (!c.texts.empty()) {
            EXPECT_EQ(shownText(node), c.texts);
        }
    }
    node->updateShowText(0.f);
    for (engine::Node* child : node->getChildren()) {
        if (child->getLocalZOrder() != PetNode::kTextZ) continue;
        const engine::Color3B green = child->getChildren().at(0)->getColor();
        EXPECT_EQ(green.r, 0);
        EXPECT_EQ(green.g, 255);
    }
}

TEST_F(PetNodeDamageTest, IntegerEdgesOfTheChainSaturateAndANegativeHealChangesNothing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Both skills are declared outside the table because the lambdas use them by reference and the
    // effects are given their address.
    SkillType longShield = skill(EffectNode::kShield, 1, {30}, {50000000});
    SkillType hugeRaise = skill(EffectNode::kImproveDamage, 0, {kMax}, {3});
    // Each case has a step that would leave the int range if done in plain int: 4000 plus the
    // maximum, 2,000,000,000 * 1.5 = 3,000,000,000, or 1000 plus the maximum. The negative heal is
    // the exception; it guards against healing that takes hit points away.
    const struct {
        const char* what;
        std::function<int(PetNode*)> run;  // gives the value checked
        int expected;
    } cases[] = {
        {"a heal near the int maximum stops at the total",
         [](PetNode* n) { n->addBlood(kMax); return n->getFightPetObj()->getNowHp(); }, 5000},
        {"a negative heal changes nothing",
         [](PetNode* n) { n->addBlood(-1000); return n->getFightPetObj()->getNowHp(); }, 4000},
        {"a huge hit times the suppress factor still kills",
         [](PetNode* n) { n->cutDownBlood(2000000000, DamageTypeSuppress); return n->getFightPetObj()->getNowHp(); }, 0},
        {"a huge flat raise of the attack holds at the int maximum",
         [&](PetNode* n) { buffOn(n, &hugeRaise); return n->getPetAttackNoCutBuff(); }, kMax},
        {"the cover of a buff of 50,000,000 rounds after one (in whole percent)",
         [&](PetNode* n) {
             // 100 * 50,000,000 would not fit an int. One round is a far smaller part than a
             // percent, yet the cover is expected to read 1.
             EffectNode* e = buffOn(n, &longShield);
             e->cutDownRound();
             return static_cast<int>(std::lround(coverOf(n, EffectNode::kShield)));
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PetNode* node = battlePet(foe(0));
        // 4000 of 5000 leaves room in both directions: a heal can reach the total, and a wrong
        // negative one would be seen.
        foe(0)->setNowHp(4000);
        EXPECT_EQ(c.run(node), c.expected);
        node->removeFromParent();
        frames().step();
    }
}

TEST_F(PetNodeDamageTest, EffectNamesOfTheElevenKinds) {
    // Both kinds of continued damage share one text. Dodge, heal, one-time damage and an unknown
    // key must leave the text queue empty rather than add a blank entry.
    const struct {
        const char* key;
        std::vector<std::string> texts;
    } cases[] = {
        {EffectNode::kRecovery, {"Cleansed"}},
        {EffectNode::kInvincibleAura, {"Aura"}},
        {EffectNode::kShield, {"Shield"}},
        {EffectNode::kImproveDamage, {"Atk up"}},
        {EffectNode::kStopAttackWait, {"Stun"}},
        {EffectNode::kLowerDamage, {"Atk down"}},
        {EffectNode::kContinueDamage1, {"Burn"}},
        {EffectNode::kContinueDamage2, {"Burn"}},
        {EffectNode::kDodge, {}},
        {EffectNode::kHeal, {}},
        {EffectNode::kOneTimeDamage, {}},
        {"PETS_SKILL_TYPE_UNKNOWN", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        PetNode* node = battlePet(foe(0));
        node->showSkillText(c.key);
        EXPECT_EQ(node->getTextQueueSize(), c.texts.size());
        EXPECT_EQ(shownText(node), c.texts);
        node->removeFromParent();
    }
}

TEST_F(PetNodeDamageTest, AttackAfterItsBuffsUsesARoundOfEach) {
    // The order matters: with both percentages taken from 1000 the third case would give 1300, not
    // 1200. Mode 0 is a flat value, 1000 - 300 + 50 = 750, and mode 1 a percentage.
    const struct {
        const char* what;
        std::vector<SkillType> buffs;
        int attack;
    } cases[] = {
        {"lowered by 20 %", {skill(EffectNode::kLowerDamage, 1, {20}, {3})}, 800},
        {"raised by 50 %", {skill(EffectNode::kImproveDamage, 1, {50}, {3})}, 1500},
        {"lowered 200 first, then raised 50 % of 800: 400",
         {skill(EffectNode::kLowerDamage, 1, {20}, {3}), skill(EffectNode::kImproveDamage, 1, {50}, {3})},
         1200},
        {"flat values", {skill(EffectNode::kLowerDamage, 0, {300}, {3}), skill(EffectNode::kImproveDamage, 0, {50}, {3})},
         750},
        {"another mode changes nothing", {skill(EffectNode::kLowerDamage, 4, {20}, {3})}, 1000},
    };
    // Copied, because the table is const and buffOn() is given the address of each skill. The copy
    // lives until the end of the round, after the node has been removed and a frame has run.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        PetNode* node = battlePet(foe(0));
        std::vector<EffectNode*> effects;
        for (SkillType& s : c.buffs) effects.push_back(buffOn(node, &s));
        // Reading the attack this way leaves the rounds at 3. getPetAttack() gives the same value
        // but uses one round of each buff, including one whose mode changes nothing.
        EXPECT_EQ(node->getPetAttackNoCutBuff(), c.attack);
        for (EffectNode* e : effects) EXPECT_EQ(e->getRoundsLeft(), 3);
        EXPECT_EQ(node->getPetAttack(), c.attack);
        for (EffectNode* e : effects) EXPECT_EQ(e->getRoundsLeft(), 2);
        node->removeFromParent();
        frames().step();
    }
}

TEST_F(PetNodeDamageTest, ShieldBlocksItsPartNeverMoreThanTheHit) {
    // Mode 0 blocks a flat amount, held between 0 and the hit: 300 against 200 blocks 200, and -50
    // blocks 0. Mode 1 blocks a percentage, and mode 2 blocks the whole hit.
    const struct {
        const char* what;
        int mode;
        int value;
        int damage;
        int through;
    } cases[] = {
        {"30 % of 1000", 1, 30, 1000, 700},
        {"flat 300 of 1000", 0, 300, 1000, 700},
        {"flat 300 of 200", 0, 300, 200, 0},
        {"flat negative value blocks nothing", 0, -50, 1000, 1000},
        {"another mode blocks all", 2, 30, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        foe(0)->setNowHp(5000);
        PetNode* node = battlePet(foe(0));
        SkillType s = skill(EffectNode::kShield, c.mode, {c.value}, {2});
        EffectNode* shield = buffOn(node, &s);
        // Gives the blocked part and uses a round, even when that part is 0. It does not touch the
        // hit points; the caller subtracts the result and passes on the rest.
        const int blocked = node->check7008TypeBuff(c.damage);
        EXPECT_EQ(c.damage - blocked, c.through);
        EXPECT_EQ(shield->getRoundsLeft(), 1);
        node->cutDownBlood(c.damage - blocked, DamageTypePlain);
        EXPECT_EQ(foe(0)->getNowHp(), 5000 - c.through);
        node->removeFromParent();
        frames().step();
    }
    PetNode* bare = battlePet(foe(1));
    // Without a shield nothing is blocked, so a caller can subtract the result without checking
    // for a buff first.
    EXPECT_EQ(bare->check7008TypeBuff(1000), 0);
}

TEST_F(PetNodeDamageTest, ItemShieldTakesTheItemsTypeAndValue) {
    PetNode* node = battlePet(foe(0));
    SkillType2 item{ItemEffectShield, 0, 250, 0, {}, 0};
    EffectNode* shield = itemBuffOn(node, &item);
    ASSERT_TRUE(shield->getIsBuffNode());
    EXPECT_EQ(shield->getTotalRounds(), 1);
    // The item's value counts as a flat amount: 250 of the 1000 are blocked, not a percentage.
    EXPECT_EQ(node->check7008TypeBuff(1000), 250);
}

TEST_F(PetNodeDamageTest, ASecondEffectUnderTheSameKeyReplacesTheFirst) {
    PetNode* node = battlePet(foe(0));
    SkillType s = skill(EffectNode::kShield, 1, {30}, {2});
    EffectNode* first = buffOn(node, &s);
    // Kept alive by hand so that its parent can still be checked after the second effect has
    // pushed it out.
    first->retain();
    EffectNode* second = buffOn(node, &s);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(node->getBuffByUnkey(EffectNode::kShield), second);
    EXPECT_EQ(node->getBuff().size(), 1u);
    ASSERT_EQ(node->getNodeInfo()->getBuffEntries().size(), 1u);
    EXPECT_EQ(node->getNodeInfo()->getBuffEntries()[0].buffName, EffectNode::kShield);
    first->release();

    // Taking the effect off its parent is enough: it leaves the node's map and the bar of its
    // panel as well.
    second->removeFromParent();
    EXPECT_EQ(node->getBuffByUnkey(EffectNode::kShield), nullptr);
    EXPECT_TRUE(node->getNodeInfo()->getBuffEntries().empty());
}

TEST_F(PetNodeDamageTest, StunPausesBothClocksUntilTheLastStunLeaves) {
    PetNode* node = battlePet(foe(0));
    node->noticeStartGame();
    // Steps both clocks by hand and gives true only if both moved. Each call that succeeds also
    // moves them on, so the values are read anew every time.
    auto clocksRun = [&] {
        const float attack = node->getAttackMask().elapsed;
        const float skill = node->getSkillMask().elapsed;
        node->updateAttack(0.1f);
        node->stepMask(0.1f);
        return node->getAttackMask().elapsed > attack && node->getSkillMask().elapsed > skill;
    };
    // Shows that the clocks run before the stun; otherwise the checks for a standstill would pass
    // without one.
    ASSERT_TRUE(clocksRun());
    SkillType stun = skill(EffectNode::kStopAttackWait, 0, {0}, {3000});
    EffectNode* first = buffOn(node, &stun);
    EXPECT_TRUE(node->isUnAttackBuf());
    EXPECT_FALSE(clocksRun());
    // A second stun stored under another key.
    EffectNode* second = EffectNode::create("buff_on.ccbi", nullptr, &stun, {});
    second->addToPetNode(node, nullptr);
    second->effectFrame();
    // Under its own key the second stun is kept beside the first. Under the same key it would
    // replace it, and there would be no overlap to test.
    node->addBuffEffectNodeToMap("second stun", second);
    first->removeFromParent();
    // The pause must hang on whether a stun is left in the map and not on the first one leaving.
    EXPECT_TRUE(node->isUnAttackBuf());
    EXPECT_FALSE(clocksRun());
    // Here the effect is only taken out of the map, not off its parent, and that already lets the
    // clocks run.
    node->removeBuffEffectNodeToMap(second);
    EXPECT_FALSE(node->isUnAttackBuf());
    EXPECT_TRUE(clocksRun());
}

TEST_F(PetNodeDamageTest, RemoveAllBuffsEmptiesMapAndBarButKeepsThePause) {
    PetNode* node = battlePet(foe(0));
    node->noticeStartGame();
    SkillType stun = skill(EffectNode::kStopAttackWait, 0, {0}, {3000});
    SkillType shield = skill(EffectNode::kShield, 1, {30}, {2});
    EffectNode* a = buffOn(node, &stun);
    EffectNode* b = buffOn(node, &shield);
    a->retain();
    b->retain();
    // Clears the map and the bar and detaches both effects but, unlike the removal of the last
    // stun on its own, does not start the clocks again.
    node->removeAllBuffEffect();
    EXPECT_TRUE(node->getBuff().empty());
    EXPECT_TRUE(node->getNodeInfo()->getBuffEntries().empty());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    a->release();
    b->release();
    const float before = node->getAttackMask().elapsed;
    node->updateAttack(0.1f);
    EXPECT_EQ(node->getAttackMask().elapsed, before);
}

TEST_F(PetNodeDamageTest, QueriesByType) {
    PetNode* node = battlePet(foe(0));
    EXPECT_EQ(node->getUnAttackBuff(), nullptr);
    SkillType dodge = skill(EffectNode::kDodge, 0, {0}, {2});
    SkillType aura = skill(EffectNode::kInvincibleAura, 0, {0}, {2});
    // Both dodge and invincible aura count for getUnAttackBuff(). With the two present it gives
    // the first in key order, whereas getBuffByType() picks out exactly one kind.
    EffectNode* d = buffOn(node, &dodge);
    EXPECT_EQ(node->getUnAttackBuff(), d);
    EXPECT_EQ(node->getBuffByType(BuffTypeDodge), d);
    EXPECT_EQ(node->getBuffByType(BuffTypeShield), nullptr);
    EffectNode* a = buffOn(node, &aura);
    // Key order: the dodge's key sorts first.
    EXPECT_EQ(node->getUnAttackBuff(), d);
    EXPECT_EQ(node->getBuffByType(BuffTypeInvincibleAura), a);
    // Uses a round of the given type alone: the dodge goes from 2 to 1 and the aura keeps its 2.
    node->cutDownRound(BuffTypeDodge);
    EXPECT_EQ(d->getRoundsLeft(), 1);
    EXPECT_EQ(a->getRoundsLeft(), 2);
}

}  // namespace
}  // namespace battle_test
