// Normal attacks on the battle map: the melee order, the bullet's flight, protection, dead targets and attackers, and the single report.
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Scene/FightScene/PetSkillTypes.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleEffects.h"

namespace battle_test {
namespace {

// Puts three pets on each side of a battle and lets the tests build attack objects directly
// between any two of them, even two of one side. An attack runs by itself as frames are stepped;
// the tests watch positions, hit points, effects and the recorder's end calls. A test that reads
// an attack after it may have ended retains it first and releases it at the end.
class NormalAttackTest : public BattleEffectTest {
protected:
    // The base is set up first, and both sides are filled in before the battle starts, since the
    // layer's six nodes come from them. Own pets get the ids from 100, enemies those from 200; the
    // node lookups in the tests rest on that numbering.
    void SetUp() override {
        BattleEffectTest::SetUp();
        team(0, {1, 2, 3});                   // 100 water near, 101 fire far, 102 water near
        debugEnemies({1101, 2101, 3101});     // 200 water near, 201 fire far, 202 soil near
        layer = startBattle("", FightTypeAdventure, false);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getPetNodes().size(), 6u);
    }
    /** The node of that battle pet id (a missing one is a fixture fault). */
    PetNode* node(int id) const {
        for (PetNode* n : layer->getPetNodes()) {
            if (n->getFightPetObj()->getId() == id) return n;
        }
        throw std::logic_error("no battle pet " + std::to_string(id));
    }
    static std::string running(PetNode* n) { return n->getAnimationManager()->getRunningSequenceName(); }
    // Sends the death notice alone: hit points stay as they are and the node stays on the map.
    // What follows is therefore the attack's reaction to the notice, not to an empty health bar.
    static void postDeath(PetNode* n) {
        engine::NotificationCenter::getInstance()->postNotification(
            AttackBase::kPetDie, engine::Integer::create(n->getFightPetObj()->getId()));
    }
    // Counts the end calls of the whole battle, so a test that runs several attacks has to compare
    // with the number it read before each one.
    size_t reports() const { return recorder(layer).attackEndCalls.size(); }
    FightLayer* layer = nullptr;
};

TEST_F(NormalAttackTest, MeleeWalksUpStrikesAndWalksBackWithOneReport) {
    PetNode* a = node(100);
    PetNode* b = node(200);
    // Place, draw orders and hit points are read before the attack exists, because the attack
    // changes them while it runs.
    const engine::Vec2 home = a->getPosition();
    const int bz = b->getLocalZOrder();
    const int az = a->getLocalZOrder();
    const int hp = b->getFightPetObj()->getNowHp();
    auto* attack = new NormalAttackA(a, b, layer);
    EXPECT_EQ(attack->getDamage(), a->getPetAttackNoCutBuff());
    const int damage = attack->getDamage();

    // Each variable keeps the first frame in which its event was seen; -1 means not seen yet. The
    // loop gives up after 150 frames, which is 5 s.
    int arrived = -1, struck = -1, effect = -1, hit = -1, back = -1, reported = -1;
    for (int f = 1; f <= 150 && reported < 0; ++f) {
        frames().step();
        // What is checked inside the loop holds in the frame of the event itself; by the end of
        // the loop the attacker is home again and its draw order restored.
        if (arrived < 0 && a->getPosition() == b->getBAttackPos()) {
            arrived = f;
            EXPECT_EQ(a->getAttackTarget(), b);
        }
        // While it strikes, the attacker is drawn one step above its target.
        if (struck < 0 && running(a) == "attack_rt") {
            struck = f;
            EXPECT_EQ(a->getLocalZOrder(), bz + 1);
        }
        if (effect < 0 && !effectsOn(b, "hit_water.ccbi").empty()) effect = f;
        if (hit < 0 && b->getFightPetObj()->getNowHp() != hp) {
            hit = f;
            EXPECT_EQ(running(b), "beattack_rb");
        }
        // The attacker also stands at home before it sets out, so its return counts only once the
        // hit has been seen.
        if (back < 0 && hit > 0 && a->getPosition() == home) back = f;
        if (reported < 0 && reports() > 0) reported = f;
    }
    // Frames of 1/30 s: the walk is 0.3 s, the strike's "damage" at 0.2 s, the hit at 0.2 s of its effect.
    EXPECT_NEAR(arrived, 9, 1);
    // With an arrival in frame 9 the effect is due at 9 + 6 = 15 and the hit at 15 + 6 = 21. The
    // strike lasts 15 frames and the way home 9, so the return comes no earlier than frame 9 + 15
    // + 9 - 1 = 32.
    EXPECT_NEAR(struck, arrived, 1);
    EXPECT_NEAR(effect, arrived + 6, 1);
    EXPECT_NEAR(hit, effect + 6, 1);
    EXPECT_GE(back, arrived + 15 + 9 - 1) << "the strike ends, then 0.3 s home";
    EXPECT_GE(reported, back);
    EXPECT_EQ(b->getFightPetObj()->getNowHp(), hp - damage);
    EXPECT_EQ(a->getLocalZOrder(), az);
    EXPECT_GT(a->getScaleX(), 0.f) << "mirrored twice on the way home";
    ASSERT_EQ(reports(), 1u);
    EXPECT_EQ(recorder(layer).attackEndCalls[0], attack);
    // Two more seconds would bring out a second report or a second hit.
    frames().runFor(2.0);
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(b->getFightPetObj()->getNowHp(), hp - damage);
}

// The base is the attacker's 1000: times 1.5 against fire is 1500, times 0.5 against soil is 500.
// Between two water pets the element changes nothing, so a 30 % shield and a flat one of 300 both
// leave 700, and the aura leaves 0.
TEST_F(NormalAttackTest, DamageChainOfAHitWithBuffsAndElements) {
    // 200 is water with attack 1000; 202 soil suppresses water (150 %), 201 fire is suppressed (50 %).
    const struct {
        const char* what;
        int target;
        const char* buff;
        int mode;
        int value;
        int lost;
    } cases[] = {
        {"water on fire", 201, nullptr, 0, 0, 1500},
        {"water on soil", 202, nullptr, 0, 0, 500},
        {"water on water with a 30 % shield", 100, EffectNode::kShield, 1, 30, 700},
        {"a flat shield of 300", 100, EffectNode::kShield, 0, 300, 700},
        {"an invincible aura", 100, EffectNode::kInvincibleAura, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PetNode* a = node(200);
        PetNode* b = node(c.target);
        // Pet 100 is the target of three cases, so its health is filled up before each one.
        b->getFightPetObj()->setNowHp(b->getFightPetObj()->getTotalHp());
        const int hp = b->getFightPetObj()->getNowHp();
        // A case without a buff still builds a skill but does not put it on anybody. The skill is
        // declared outside the buff's branch so that it lives until the buff has been removed.
        SkillType s = skill(c.buff != nullptr ? c.buff : EffectNode::kShield, c.mode, {c.value}, {2});
        EffectNode* buff = c.buff != nullptr ? buffOn(b, &s) : nullptr;
        const size_t before = reports();
        new NormalAttackA(a, b, layer);
        ASSERT_TRUE(frames().runUntil([&] { return reports() > before; }, 200));
        EXPECT_EQ(hp - b->getFightPetObj()->getNowHp(), c.lost);
        if (buff != nullptr) {
            // The buff starts with two rounds and one attack uses up one of them. It is then taken
            // off by hand, or it would still protect pet 100 in the next case.
            EXPECT_EQ(buff->getRoundsLeft(), 1);
            buff->removeFromParent();
        }
        frames().runFor(0.5);
    }
}

TEST_F(NormalAttackTest, DodgeTwiceThenHit) {
    const struct {
        int attacker;
        int target;
        // The tile a dodging pet jumps to follows from its side and its tag; one target from each
        // side is tried.
        engine::Vec2 tile;
    } cases[] = {{100, 200, {4, 6}}, {200, 102, {3, 16}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        PetNode* b = node(c.target);
        EXPECT_EQ(AttackBase::dodgeTile(static_cast<int>(b->getFightPetObj()->getPetNodeType()), b->getTag()), c.tile);
        const engine::Vec2 place = layer->getPosByTiledPos(c.tile);
        const engine::Vec2 stand = b->getPosition();
        SkillType s = skill(EffectNode::kDodge, 0, {0}, {2});
        // The buff is put on once for all three attacks, so its two rounds run out over the first
        // two and the third attack lands.
        buffOn(b, &s);
        const int hp = b->getFightPetObj()->getNowHp();
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            const size_t before = reports();
            new NormalAttackA(node(c.attacker), b, layer);
            bool atPlace = false;
            int movedFrames = 0;
            // The condition runs once a frame and also collects: whether the target was ever
            // exactly on the dodge tile, and in how many frames it was away from its stand.
            ASSERT_TRUE(frames().runUntil(
                [&] {
                    atPlace = atPlace || b->getPosition() == place;
                    if (b->getPosition() != stand) ++movedFrames;
                    return reports() > before;
                },
                240));
            EXPECT_EQ(b->getPosition(), stand);
            if (round < 2) {
                EXPECT_TRUE(atPlace);
                // At 30 frames a second the two moves take 9 + 9 = 18 frames.
                EXPECT_NEAR(movedFrames, 18, 1) << "0.3 s there and 0.3 s back";
                EXPECT_EQ(b->getFightPetObj()->getNowHp(), hp);
            } else {
                EXPECT_EQ(movedFrames, 0);
                EXPECT_LT(b->getFightPetObj()->getNowHp(), hp);
            }
            frames().runFor(0.4);
        }
        // With the rounds used up, both the buff and the effect that showed it are gone from the
        // pet.
        EXPECT_EQ(b->getBuffByUnkey(EffectNode::kDodge), nullptr);
        EXPECT_TRUE(effectsOn(b, "buff_on.ccbi").empty());
    }
}

// The bullet starts at (-30 + 30, -50 + 50) = (0, 0) and aims at the body centre (300, 400), 500
// points away: at speed 500 that is 1 s, or 30 frames. The direction lies 36.87 degrees off the
// vertical, and the picture is turned by that less 90. Aimed at the feet the way is shorter, so -1
// leaves its frame count unchecked.
TEST_F(NormalAttackTest, BulletFliesDistanceOverSpeed) {
    const struct {
        const char* what;
        const char* custom;
        int flightFrames;
        float rotation;
        bool toFeet;
    } cases[] = {
        {"speed 500 over 500 points, turned", R"("speed": 500)", 30, 36.8699f - 90.f, false},
        {"not turned, aimed at the feet", R"("speed": 500, "noRotation": true, "positionAtShadow": true)", -1, 0.f,
         true},
        {"no speed: lands at once", "", 1, 36.8699f - 90.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bullet's scene is written anew for each case before the attack is made, because
        // speed and flags are read from its custom values.
        fixtures().scene("res/all/ccbi/bullet_fire.ccbi",
                         std::string(R"({ "sceneFile": 1, "root": { "class": "effectNode", "custom": {)") + c.custom +
                             R"(} }, "sequences": [ { "name": "fly", "duration": 0.5, "next": "fly" } ] })");
        PetNode* a = node(101);
        PetNode* b = node(200);
        a->setPosition(-30, -50);  // bullet point (30, 50) from the pet
        b->setPosition(300, 350);  // body centre 50 above
        auto* attack = new NormalAttackB(a, b, layer);
        attack->retain();
        // Fired on the attack's "damage" frame, 0.2 s in.
        frames().runUntil([&] { return attack->getBullet() != nullptr; }, 30);
        EffectNode* bullet = attack->getBullet();
        if (bullet == nullptr) {
            EXPECT_EQ(c.flightFrames, 1) << "only a bullet without speed may land unseen";
        } else {
            // The attack drops its bullet on landing; this hold lets the test still read the final
            // position and the missing parent.
            bullet->retain();
            EXPECT_EQ(bullet->getParent(), layer->getMapNode());
            EXPECT_EQ(bullet->getLocalZOrder(), b->getLocalZOrder() + 1);
            EXPECT_NEAR(bullet->getRotation(), c.rotation, 0.01f);
            const engine::Vec2 end = c.toFeet ? b->getPosition() : engine::Vec2(300, 400);
            int flown = 0;
            while (attack->getBullet() != nullptr && flown < 200) {
                frames().step();
                ++flown;
                // Halfway, the bullet should be at (150, 200). One frame moves it by 10 and about
                // 13 points, more than the tolerances, so a flight that runs a frame early or late
                // shows here.
                if (flown == 15 && c.flightFrames == 30) {
                    EXPECT_NEAR(bullet->getPositionX(), 150.f, 4.f);
                    EXPECT_NEAR(bullet->getPositionY(), 200.f, 5.f);
                }
            }
            if (c.flightFrames > 0) {
                EXPECT_NEAR(flown, c.flightFrames, 1);
            }
            EXPECT_EQ(bullet->getPosition(), end);
            EXPECT_EQ(bullet->getParent(), nullptr) << "removed on landing";
            bullet->release();
        }
        // Form 2101 names no hit effect: the attack waits until its target's death ends it.
        ASSERT_TRUE(frames().runUntil([&] { return attack->getAttackerDone(); }, 60));
        // The attacker's part is over but the effect's part is open, and the report needs both.
        // The death notice closes the second part, and the report follows within that same call.
        EXPECT_FALSE(attack->getEffectDone());
        const size_t before = reports();
        postDeath(b);
        EXPECT_EQ(reports(), before + 1);
        attack->release();
        // The same pet shoots again in the next case, so whatever it is still doing is stopped
        // before it is placed anew.
        a->stopAllActions();
    }
}

TEST_F(NormalAttackTest, RangedTargetDeadBeforeTheShot) {
    PetNode* a = node(101);
    PetNode* b = node(200);
    auto* attack = new NormalAttackB(a, b, layer);
    attack->retain();
    frames().step();
    // One frame in, well before the shot at 0.2 s. The target's and the effect's parts close at
    // once, but the report still waits for the attacker to finish its strike.
    postDeath(b);
    EXPECT_EQ(attack->getTarget(), nullptr);
    EXPECT_TRUE(attack->getTargetDone());
    EXPECT_TRUE(attack->getEffectDone());
    EXPECT_EQ(reports(), 0u);
    ASSERT_TRUE(frames().runUntil([&] { return reports() > 0; }, 60));
    EXPECT_EQ(attack->getBullet(), nullptr) << "no bullet without a target";
    EXPECT_TRUE(attack->getAttackerDone());
    frames().runFor(1.0);
    EXPECT_EQ(reports(), 1u);
    attack->release();
}

TEST_F(NormalAttackTest, MeleeTargetDyingEndsItsPartWithoutDamage) {
    PetNode* a = node(100);
    PetNode* b = node(201);
    const int hp = b->getFightPetObj()->getNowHp();
    new NormalAttackA(a, b, layer);
    // After 0.2 s of the 0.3 s walk the attacker has not arrived yet. A notice with another pet's
    // id must leave the attack alone; the one for its own target ends the hit before it is dealt.
    frames().runFor(0.2);
    postDeath(node(202));  // another pet: nothing
    postDeath(b);
    ASSERT_TRUE(frames().runUntil([&] { return reports() > 0; }, 120));
    EXPECT_EQ(b->getFightPetObj()->getNowHp(), hp);
    EXPECT_TRUE(effectsOn(b, "hit_water.ccbi").empty());
    frames().runFor(1.0);
    EXPECT_EQ(reports(), 1u);
}

TEST_F(NormalAttackTest, RangedAttackOfADeadAttackerEndsUnreported) {
    // Under the address sanitizer this also shows that the attack and its holds are freed.
    PetNode* a = node(101);
    PetNode* b = node(200);
    frames().step();  // the pets' creation holds are let go
    const unsigned aRefs = a->getReferenceCount();
    const unsigned bRefs = b->getReferenceCount();
    new NormalAttackB(a, b, layer);
    // Waits until the bullet is in flight, so that the attack has a bullet as well as two pets to
    // let go of.
    ASSERT_TRUE(frames().runUntil([&] { return !layer->getMapNode()->getChildren().empty() &&
                                               effectsOn(layer->getMapNode(), "bullet_fire.ccbi").size() == 1; }, 60));
    // The attacker's hit points are set to zero before the target's death closes the attack. With
    // a living attacker that same notice brings a report.
    a->getFightPetObj()->setNowHp(0);
    postDeath(b);
    // No frame is stepped in between: the holds on both pets and the bullet must be gone by the
    // time the notice returns.
    EXPECT_EQ(a->getReferenceCount(), aRefs);
    EXPECT_EQ(b->getReferenceCount(), bRefs);
    EXPECT_TRUE(effectsOn(layer->getMapNode(), "bullet_fire.ccbi").empty()) << "the bullet goes with it";
    frames().runFor(2.0);
    EXPECT_EQ(reports(), 0u);
}

// Strings in an array are kept in order and other entries skipped, so the list with 7 and null
// gives two names. Text that is no array, or cannot be parsed, gives an empty list and not an
// error.
TEST_F(NormalAttackTest, HitEffectListsThatAreNotArraysOfStrings) {
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {R"(["hit_water.ccbi"])", {"hit_water.ccbi"}},
        {R"(["a.ccbi", 7, null, "b.ccbi"])", {"a.ccbi", "b.ccbi"}},
        {R"([])", {}},
        {R"({"a":"b"})", {}},
        {R"("hit_water.ccbi")", {}},
        {"hit_water.ccbi", {}},
        {"", {}},
        {R"(["unterminated)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AttackBase::hitEffectNames(c.text), c.names);
    }
    // A pet without a hit list (form 2101) shows no hit effect and never deals its hit.
    PetNode* a = node(101);
    PetNode* b = node(200);
    const int hp = b->getFightPetObj()->getNowHp();
    auto* attack = new NormalAttackB(a, b, layer);
    attack->retain();
    // Three seconds are far longer than a whole shot, so the attack is really waiting and not just
    // slow.
    frames().runFor(3.0);
    EXPECT_EQ(b->getFightPetObj()->getNowHp(), hp);
    EXPECT_FALSE(attack->getEffectDone());
    EXPECT_EQ(reports(), 0u);
    postDeath(b);
    EXPECT_EQ(reports(), 1u);
    attack->release();
}

}  // namespace
}  // namespace battle_test
