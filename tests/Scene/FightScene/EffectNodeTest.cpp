// Effect nodes: reading, properties and placing, chain links, the battle manager's list, counted and timed buffs, skill kinds and item effects.
#include <gtest/gtest.h>

#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/FightScene/PetSkillTypes.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleEffects.h"

namespace battle_test {
namespace {

// Runs effect nodes inside a battle that is stepped by frames, and checks what they do to pets, to
// the battle manager's list and to the skill end. An effect is created from one or more file
// names, started with playByIndex or playByName and hung on a pet, a map or the scene; as its
// frames pass it acts, hands over to its next link or becomes a buff. Damage, heal and cleansing
// kinds are also run directly, without an effect. Results are read from HP, buff lists, icons and
// running sequences, so the times and HP of the test setup decide the expected numbers.
class EffectNodeTest : public BattleEffectTest {
protected:
    // The team and the enemies are set before initPetObj, which works from them, and the layer is
    // fetched last. Enemy 51 is foe(0), whose 5000 HP stand behind the percentages below: 10 % of
    // its total is 500.
    void SetUp() override {
        BattleEffectTest::SetUp();
        team(0, {1});
        enemy(51, 1101, 1);  // water, attack 1000, 5000 HP
        enemy(52, 2101, 1);  // fire, 4000 HP
        fm()->initPetObj(FightTypeAdventure);
        layer = runningLayer();
    }
    // Gives an empty name for an effect without an animation manager, so that a comparison fails
    // instead of the test crashing.
    static std::string running(EffectNode* e) {
        return e->getAnimationManager() != nullptr ? e->getAnimationManager()->getRunningSequenceName() : "";
    }
    FightLayer* layer = nullptr;
};

TEST_F(EffectNodeTest, ReadingSheetsAndProperties) {
    // create answers null when it cannot make an effect, also for an empty list of names, so its
    // result has to be tested before use.
    EXPECT_EQ(EffectNode::create("plain.ccbi", true), nullptr);
    EXPECT_EQ(EffectNode::create("missing.ccbi", true), nullptr);
    EXPECT_EQ(EffectNode::create(std::vector<std::string>{}), nullptr);

    // The names are split at the commas: the first file is loaded and the others wait in the chain
    // in their given order. The second argument is the auto-remove flag.
    EffectNode* e = EffectNode::create("props.ccbi,link_b.ccbi,link_c.ccbi", false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getFileName(), "res/all/ccbi/props.ccbi");
    EXPECT_EQ(e->getChain(), (std::vector<std::string>{"link_b.ccbi", "link_c.ccbi"}));
    EXPECT_FALSE(e->getAutoRemove());
    EXPECT_TRUE(e->getBelowCharacter());
    EXPECT_TRUE(e->getPositionAtShadow());
    EXPECT_TRUE(e->getPositionAtHead());
    EXPECT_TRUE(e->getPositionAtCaster());
    EXPECT_TRUE(e->getNoRotation());
    EXPECT_TRUE(e->getHasDirection());
    EXPECT_EQ(e->getSpeed(), 320);
    // Only the sheets whose last "_" part is "battle.plist" go after the battle.
    const std::set<std::string>& sheets = fm()->getEffectSheets();
    // The last "_" part of fx_battle.plist is "battle.plist", so it is listed; for battle_fx.plist
    // it is "fx.plist", so having "battle" elsewhere in the name is not enough.
    EXPECT_EQ(sheets.count("res/all/fx_battle.plist"), 1u);
    EXPECT_EQ(sheets.count("res/all/battle_fx.plist"), 0u);

    // A file without properties leaves the flags off, the speed at 0 and the tick interval at 3
    // seconds. The damage-over-time tests rely on that interval.
    EffectNode* bare = EffectNode::create("place_none.ccbi", true);
    EXPECT_FALSE(bare->getBelowCharacter());
    EXPECT_EQ(bare->getSpeed(), 0);
    EXPECT_EQ(bare->getTickInterval(), 3.f);
}

TEST_F(EffectNodeTest, PlacingOnAPetAndOnTheMap) {
    PetNode* pet = battlePet(foe(0));
    pet->setPosition(200, 100);
    PetNode* caster = battlePet(own(0));
    caster->setPosition(50, 160);
    const engine::Rect body = pet->rect();
    const engine::Vec2 centre(body.origin.x + body.size.width / 2, body.origin.y + body.size.height / 2);
    // Positions are in the pet's own coordinates, because the effect becomes its child. The shadow
    // is therefore (0, 0), and the caster is the difference of the two positions: (50 - 200, 160 -
    // 100) = (-150, 60). Without a property the effect sits at the middle of the pet's body. The z
    // order is 1 in front of the pet and -1 behind it.
    const struct {
        const char* file;
        int z;
        engine::Vec2 at;
    } cases[] = {
        {"place_none.ccbi", 1, centre},
        {"place_belowCharacter.ccbi", -1, centre},
        {"place_positionAtShadow.ccbi", 1, engine::Vec2::ZERO},
        {"place_positionAtHead.ccbi", 1, pet->touchLayerTopCenter()},
        {"place_positionAtCaster.ccbi", 1, engine::Vec2(-150, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EffectNode* e = EffectNode::create(c.file, true);
        e->addToPetNode(pet, caster);
        EXPECT_EQ(e->getParent(), pet);
        EXPECT_EQ(e->getLocalZOrder(), c.z);
        EXPECT_FLOAT_EQ(e->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(e->getPositionY(), c.at.y);
        e->removeFromParent();
    }
    engine::Node* map = engine::Node::create();
    scene()->addChild(map);
    EffectNode* above = EffectNode::create("place_none.ccbi", true);
    EffectNode* below = EffectNode::create("place_belowCharacter.ccbi", true);
    // On a map the orders differ from those on a pet: 9999 above everything usual and 0 for an
    // effect below the characters. No caster is needed here.
    above->addToMapNode(map, nullptr);
    below->addToMapNode(map, nullptr);
    EXPECT_EQ(above->getLocalZOrder(), 9999);
    EXPECT_EQ(below->getLocalZOrder(), 0);
}

TEST_F(EffectNodeTest, DirectionFollowsTheCastersSide) {
    PetNode* pet = battlePet(own(0));
    PetNode* enemyCaster = battlePet(foe(0));
    EffectNode* e = EffectNode::create(std::vector<std::string>{"props.ccbi"}, enemyCaster, pet);
    e->playByIndex(0);
    // The side of the caster, not of the target, decides the flip, and it is known as soon as the
    // effect has been started. Once on the pet the flip shows as a negative x scale.
    EXPECT_TRUE(e->getFlipped());
    e->addToPetNode(pet, enemyCaster);
    EXPECT_EQ(running(e), "idle_rb");
    EXPECT_LT(e->getScaleX(), 0.f);

    EffectNode* own = EffectNode::create(std::vector<std::string>{"props.ccbi"}, pet, enemyCaster);
    // The same sheet cast by an own pet at an enemy stays unflipped.
    own->playByIndex(1);
    own->addToPetNode(enemyCaster, pet);
    EXPECT_FALSE(own->getFlipped());
    EXPECT_EQ(running(own), "idle_rt");
}

// Each link starts its successor 0.1 s after its own start and passes the callbacks on, so only
// the last link uses them. Link a starts at 0, b at 0.1 and c at 0.2; c acts 0.2 s into its own
// run, at 0.4, and ends at 0.6. The checks fall halfway between these moments, so that a frame
// more or less does not matter.
TEST_F(EffectNodeTest, ChainOfThreeLinksHandsOverItsCallbacks) {
    PetNode* caster = battlePet(own(0));
    PetNode* target = battlePet(foe(0));
    int hits = 0;
    int ends = 0;
    EffectNode* a = EffectNode::create(std::vector<std::string>{"link_a.ccbi", "link_b.ccbi", "link_c.ccbi"}, caster,
                                       target);
    a->setFrameCallback([&](engine::Ref*) { ++hits; });
    a->setCompletedCallback([&](engine::Ref*) { ++ends; });
    a->playByIndex(0);
    a->addToPetNode(target, caster);
    // Counts afresh at each call how many nodes of each link are on the target. A link that has
    // handed over still plays to its end, which is why all three are there for a while.
    auto links = [&] {
        return std::vector<size_t>{effectsOn(target, "link_a.ccbi").size(), effectsOn(target, "link_b.ccbi").size(),
                                   effectsOn(target, "link_c.ccbi").size()};
    };
    frames().runFor(0.05);
    EXPECT_EQ(links(), (std::vector<size_t>{1, 0, 0}));
    frames().runFor(0.1);  // a's hand-over at 0.1
    EXPECT_EQ(links(), (std::vector<size_t>{1, 1, 0}));
    // The callback has been moved on, not copied. Otherwise the end of link a would report the
    // whole chain as finished.
    EXPECT_FALSE(a->hasCompletedCallback());
    frames().runFor(0.1);  // b's at 0.2
    EXPECT_EQ(links(), (std::vector<size_t>{1, 1, 1}));
    frames().runFor(0.1);  // 0.35: c acts at 0.4
    // Link a's own act at 0.2 has passed by now, yet nothing was counted, as the frame callback
    // had already gone to the next link.
    EXPECT_EQ(hits, 0);
    frames().runFor(0.1);
    EXPECT_EQ(hits, 1);
    frames().runFor(0.1);  // 0.55: c ends at 0.6
    EXPECT_EQ(ends, 0);
    frames().runFor(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(hits, 1);
    // All three links have removed themselves at their ends, without any call from the test.
    EXPECT_EQ(links(), (std::vector<size_t>{0, 0, 0}));
}

TEST_F(EffectNodeTest, ListedEffectsEndTheSkillWhenTheLastNonBuffGoes) {
    EffectNode* a = EffectNode::create("place_none.ccbi", true);
    EffectNode* b = EffectNode::create("place_none.ccbi", true);
    EffectNode* buff = EffectNode::create("place_none.ccbi", true);
    // Both effects are listed with the manager, and the skill may end only when the last of them
    // goes. Removing a leaves one entry and no end call; removing b empties the list and gives
    // exactly one call.
    for (EffectNode* e : {a, b}) {
        e->addToFightManager();
        EXPECT_TRUE(e->getInFightManager());
        scene()->addChild(e);
    }
    frames().step();
    ASSERT_EQ(fm()->getEffectNodes().size(), 2u);
    a->removeFromParent();
    frames().step();
    EXPECT_EQ(fm()->getEffectNodes().size(), 1u);
    EXPECT_EQ(recorder(layer).skillEndCalls, 0);
    b->removeFromParent();
    frames().step();
    EXPECT_TRUE(fm()->getEffectNodes().empty());
    EXPECT_EQ(recorder(layer).skillEndCalls, 1);

    // A buff leaves quietly.
    PetNode* pet = battlePet(foe(0));
    SkillType s = skill(EffectNode::kShield, 1, {30}, {2});
    buff = EffectNode::create("buff_on.ccbi", nullptr, &s, {});
    // The effect is listed first and turns into a buff only while its "create" sequence plays, so
    // the test waits for that, at most 60 frames. From then on it is off the list, since a buff
    // that stays for rounds would hold up the end of the skill.
    buff->addToFightManager();
    buff->addToPetNode(pet, nullptr);
    buff->playByName("create");
    frames().runUntil([&] { return buff->getIsBuffNode(); }, 60);
    EXPECT_TRUE(fm()->getEffectNodes().empty()) << "a buff on a pet leaves the running effects";
    buff->removeFromParent();
    frames().step();
    // The count still stands at 1 from the two plain effects: neither turning into a buff nor its
    // removal ends the skill again.
    EXPECT_EQ(recorder(layer).skillEndCalls, 1);
}

TEST_F(EffectNodeTest, EffectsAnswerThePauseNotices) {
    PetNode* pet = battlePet(foe(0));
    SkillType s = skill(EffectNode::kContinueDamage2, 0, {100}, {4});
    EffectNode* e = buffOn(pet, &s);
    // There are two separate pairs of notices. The buff pair stops and restarts the clock that
    // counts a buff down, and the general pair stops and restarts the animation.
    fm()->noticeCenterDo(RegisterTypeBuffPause);
    EXPECT_TRUE(e->getBuffClockPaused());
    fm()->noticeCenterDo(RegisterTypeBuffResume);
    EXPECT_FALSE(e->getBuffClockPaused());
    fm()->noticeCenterDo(RegisterTypePause);
    EXPECT_TRUE(e->getAnimationManager()->isPaused());
    fm()->noticeCenterDo(RegisterTypeResume);
    EXPECT_FALSE(e->getAnimationManager()->isPaused());
}

TEST_F(EffectNodeTest, CountedShieldCoversItsIconThenDisappears) {
    PetNode* pet = battlePet(foe(0));
    SkillType s = skill(EffectNode::kShield, 1, {30}, {2});
    EffectNode* shield = buffOn(pet, &s);
    ASSERT_TRUE(shield->getIsBuffNode());
    EXPECT_EQ(shield->getBuffName(), EffectNode::kShield);
    EXPECT_EQ(shield->getTotalRounds(), 2);
    // The call returns the part that the shield blocks, 30 % of 1000 = 300, and uses up one round
    // each time. It is therefore not a mere question: calling it once more than needed shortens
    // the buff.
    EXPECT_EQ(pet->check7008TypeBuff(1000), 300);
    EXPECT_EQ(running(shield), "beattack");
    // The cover is the used share of the rounds in percent: 50 after one of two rounds and 100
    // after both.
    EXPECT_FLOAT_EQ(coverOf(pet, EffectNode::kShield), 50.f);
    // Long enough for the "beattack" sequence to finish, which must not remove a shield that still
    // has a round left.
    frames().runFor(0.3);
    EXPECT_EQ(shield->getParent(), pet) << "stays between rounds";
    EXPECT_EQ(pet->check7008TypeBuff(1000), 300);
    EXPECT_FLOAT_EQ(coverOf(pet, EffectNode::kShield), 100.f);
    EXPECT_EQ(running(shield), "disappear");
    // The shield goes only after its "disappear" sequence. It must then be gone from three places:
    // the pet's children, its buff map and its row of icons.
    frames().runFor(0.35);
    EXPECT_TRUE(effectsOn(pet, "buff_on.ccbi").empty());
    EXPECT_EQ(pet->getBuffByUnkey(EffectNode::kShield), nullptr);
    EXPECT_TRUE(pet->getNodeInfo()->getBuffEntries().empty());
}

TEST_F(EffectNodeTest, TimedStunTicksEverySecond) {
    PetNode* pet = battlePet(foe(0));
    // Starts the pet's attack clock. Without it the elapsed time would stand still anyway and
    // prove nothing about the stun.
    pet->noticeStartGame();
    // A timed buff takes its length from value2 in milliseconds, so 3000 gives 3 seconds.
    SkillType s = skill(EffectNode::kStopAttackWait, 0, {0}, {3000});
    EffectNode* stun = buffOn(pet, &s);
    EXPECT_EQ(stun->getTotalTime(), 3.f);
    EXPECT_EQ(stun->getTickInterval(), 1.f);
    const float before = pet->getAttackMask().elapsed;
    // The time left falls in whole ticks of one second, not smoothly. The runs add up to 0.5, 1.5,
    // 2.5 and 3.1 s, which lets 0, 1, 2 and 3 ticks happen.
    const struct {
        double run;
        float left;
    } steps[] = {{0.5, 3.f}, {1.0, 2.f}, {1.0, 1.f}, {0.6, 0.f}};
    for (const auto& step : steps) {
        frames().runFor(step.run);
        EXPECT_EQ(stun->getTimeLeft(), step.left);
        EXPECT_EQ(pet->getAttackMask().elapsed, before) << "the clock stands while stunned";
    }
    // At zero the buff starts to disappear, and its node leaves the pet only when that sequence is
    // over.
    EXPECT_EQ(running(stun), "disappear");
    EXPECT_FLOAT_EQ(coverOf(pet, EffectNode::kStopAttackWait), 100.f);
    frames().runFor(0.4);
    EXPECT_TRUE(effectsOn(pet, "buff_on.ccbi").empty());
    EXPECT_FALSE(pet->isUnAttackBuf());
}

TEST_F(EffectNodeTest, DamageOverTimeTicksUnlessPaused) {
    PetNode* pet = battlePet(foe(0));
    // For this kind value1 is the damage of a tick and value2 the number of ticks: 4 times 100,
    // one every 3 seconds.
    SkillType s = skill(EffectNode::kContinueDamage2, 0, {100}, {4});
    EffectNode* dot = buffOn(pet, &s);
    // The runs end at 1.5, 4.5, 7.5 and 10.5 s, midway between the ticks at 3, 6 and 9. Three
    // ticks are used up, and the fourth is kept for the pause checks below.
    const struct {
        double run;
        int hp;
    } steps[] = {{1.5, 5000}, {3.0, 4900}, {3.0, 4800}, {3.0, 4700}};
    for (const auto& step : steps) {
        frames().runFor(step.run);
        EXPECT_EQ(foe(0)->getNowHp(), step.hp);
    }
    // Paused by the battle, then by the buff notices: no tick.
    fm()->setPauseGame(true);
    // Three seconds is a full interval, so the fourth tick would fall in this run if the pause did
    // not stop the clock.
    frames().runFor(3.0);
    EXPECT_EQ(foe(0)->getNowHp(), 4700);
    fm()->setPauseGame(false);
    fm()->noticeCenterDo(RegisterTypeBuffPause);
    frames().runFor(3.0);
    EXPECT_EQ(foe(0)->getNowHp(), 4700);
    fm()->noticeCenterDo(RegisterTypeBuffResume);
    // Waits for the tick itself, within 200 frames, instead of for a fixed time.
    EXPECT_TRUE(frames().runUntil([&] { return foe(0)->getNowHp() == 4600; }, 200));
    EXPECT_EQ(running(dot), "disappear") << "the last tick ends it";
    frames().runFor(0.4);
    EXPECT_TRUE(effectsOn(pet, "buff_on.ccbi").empty());
    // Longer than an interval, which shows that no fifth tick follows.
    frames().runFor(3.5);
    EXPECT_EQ(foe(0)->getNowHp(), 4600);
}

TEST_F(EffectNodeTest, DamageOverTimeKinds) {
    PetNode* caster = battlePet(own(0));
    const int casterAttack = caster->getPetAttackNoCutBuff();
    // Mode 0 deals value1 as it is, and mode 1 takes it as a percentage. The base of that
    // percentage depends on the kind: the caster's attack for kContinueDamage1 and the target's
    // total HP for kContinueDamage2, where 10 % of 5000 is 500. A mode outside these two deals 0.
    const struct {
        const char* what;
        SkillType skill;
        int tick;
    } cases[] = {
        {"flat from the caster", skill(EffectNode::kContinueDamage1, 0, {70}, {2}), 70},
        {"10 % of the caster's attack at the start", skill(EffectNode::kContinueDamage1, 1, {10}, {2}),
         casterAttack / 10},
        {"flat from the target", skill(EffectNode::kContinueDamage2, 0, {90}, {2}), 90},
        {"10 % of the target's total", skill(EffectNode::kContinueDamage2, 1, {10}, {2}), 500},
        {"another mode deals nothing", skill(EffectNode::kContinueDamage1, 3, {10}, {2}), 0},
    };
    // Each row is copied, because the table is const and the skill is handed over by a pointer
    // that is not.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        foe(0)->setNowHp(5000);
        PetNode* pet = battlePet(foe(0));
        buffOn(pet, &c.skill, caster);
        // Just past the first tick at 3 s and well before the second at 6 s, so exactly one tick
        // is measured.
        frames().runFor(3.1);
        EXPECT_EQ(foe(0)->getNowHp(), 5000 - c.tick);
        // The buff still has a tick left. Removing the pet with it keeps that damage out of the
        // next row.
        pet->removeFromParent();
        frames().step();
    }
}

TEST_F(EffectNodeTest, SingleDamageAgainstAuraDodgeAndShield) {
    PetNode* caster = battlePet(own(0));
    const int attack = caster->getPetAttackNoCutBuff();
    // Mode 1 makes the hit a percentage of the attack, mode 0 adds value1 to the attack, and
    // another mode leaves the plain attack. The shield row repeats the whole-number division of
    // the code: with an attack of 999 it would block 299 and let 700 through.
    const struct {
        const char* what;
        const char* buff;
        int mode1;
        int value1;
        int lost;
    } cases[] = {
        {"no buff, 200 %", nullptr, 1, 200, attack * 2},
        {"no buff, flat + 300", nullptr, 0, 300, attack + 300},
        {"another mode: the attack", nullptr, 5, 300, attack},
        {"the aura stops it", EffectNode::kInvincibleAura, 1, 100, 0},
        {"a dodge does not help", EffectNode::kDodge, 1, 100, attack},
        {"a 30 % shield blocks its part", EffectNode::kShield, 1, 100, attack - attack * 30 / 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        foe(0)->setNowHp(5000);
        PetNode* target = battlePet(foe(0));
        // A row without a buff still needs some key to build the skill, but that skill is never
        // put on the pet.
        SkillType protect = skill(c.buff != nullptr ? c.buff : EffectNode::kDodge, 1, {30}, {2});
        EffectNode* buff = c.buff != nullptr ? buffOn(target, &protect) : nullptr;
        SkillType hit = skill(EffectNode::kOneTimeDamage, c.mode1, {c.value1}, {});
        // The water caster against a water target: plain.
        PetSkillType7001(caster, nullptr, &hit, {target}).run();
        EXPECT_EQ(foe(0)->getNowHp(), 5000 - c.lost);
        if (buff != nullptr) {
            // Compares the text of the keys and not their addresses, hence the std::string. The
            // aura and the shield pay one of their two rounds for the hit, whereas the dodge keeps
            // both, as it plays no part in this kind of damage.
            const bool used = std::string(c.buff) != EffectNode::kDodge;
            EXPECT_EQ(buff->getRoundsLeft(), used ? 1 : 2);
        }
        target->removeFromParent();
        frames().step();
    }
}

TEST_F(EffectNodeTest, HealsFromSkillsAndItems) {
    PetNode* caster = battlePet(own(0));
    const int attack = caster->getPetAttackNoCutBuff();
    PetNode* pet = battlePet(foe(0));
    // A skill heals by value2 plus value1 percent of the caster's attack, and an empty value2
    // counts as 0. An item has only one part: mode 0 is flat, mode 1 is a percentage of the pet's
    // total, so 10 % of 5000 = 500, and another mode heals nothing.
    const struct {
        const char* what;
        std::function<void()> heal;
        int gained;
    } cases[] = {
        {"fixed part and 10 % of the caster's attack",
         [&] {
             SkillType s = skill(EffectNode::kHeal, 0, {10}, {200});
             PetSkillType7002(caster, pet, &s, {}).run();
         },
         200 + attack / 10},
        {"no fixed part outside value2",
         [&] {
             SkillType s = skill(EffectNode::kHeal, 0, {10}, {});
             PetSkillType7002(caster, pet, &s, {}).run();
         },
         attack / 10},
        {"item, flat", [&] { PetSkillType7002(0, 350, pet, {}).run(); }, 350},
        {"item, 10 % of the total", [&] { PetSkillType7002(1, 10, nullptr, {pet}).run(); }, 500},
        {"item, another mode", [&] { PetSkillType7002(2, 10, pet, {}).run(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 1000 leaves room below the total of 5000, so that a limit at full HP
        // cannot hide a wrong amount.
        foe(0)->setNowHp(1000);
        c.heal();
        EXPECT_EQ(foe(0)->getNowHp(), 1000 + c.gained);
    }
}

TEST_F(EffectNodeTest, CleansingRemovesOnlyTheHarmfulBuffs) {
    PetNode* pet = battlePet(foe(0));
    pet->noticeStartGame();
    std::vector<SkillType> kinds;
    // The first four kinds harm the pet and must go; the last four help it and must stay. A new
    // kind has to be sorted into one of these groups here and in the expected list below.
    for (const char* key : {EffectNode::kContinueDamage1, EffectNode::kContinueDamage2, EffectNode::kLowerDamage,
                            EffectNode::kStopAttackWait, EffectNode::kImproveDamage, EffectNode::kShield,
                            EffectNode::kInvincibleAura, EffectNode::kDodge}) {
        kinds.push_back(skill(key, 0, {10}, {5000}));
    }
    // Starts only when the vector is complete, because buffOn gets pointers to its elements and a
    // later push_back could move them. The eight keys differ, so the pet ends up with eight
    // separate buffs.
    for (SkillType& s : kinds) buffOn(pet, &s);
    ASSERT_EQ(pet->getBuff().size(), 8u);
    ASSERT_TRUE(pet->isUnAttackBuf());
    // Cleansing needs neither a caster nor a skill, only the pet.
    PetSkillType7011(nullptr, pet, nullptr, {}).run();
    std::vector<std::string> left;
    for (const auto& [key, effect] : pet->getBuff()) left.push_back(key);
    // The order is that in which the buff map is walked, not the order in which the buffs were put
    // on.
    EXPECT_EQ(left, (std::vector<std::string>{EffectNode::kDodge, EffectNode::kImproveDamage,
                                              EffectNode::kInvincibleAura, EffectNode::kShield}));
    // Removing the stun must also free the pet to attack, and its icon must go with it, or the row
    // would show a buff that no longer works.
    EXPECT_FALSE(pet->isUnAttackBuf());
    for (const BuffEntry& icon : pet->getNodeInfo()->getBuffEntries()) {
        EXPECT_NE(icon.buffName, EffectNode::kStopAttackWait);
        EXPECT_NE(icon.buffName, EffectNode::kLowerDamage);
    }
}

TEST_F(EffectNodeTest, SkillCarrierTurnsIntoABuffThroughItsLink) {
    PetNode* caster = battlePet(own(0));
    PetNode* pet = battlePet(foe(0));
    SkillType s = skill(EffectNode::kShield, 1, {30}, {3});
    // The carrier itself never becomes the buff. When it acts, the next file in its chain is made
    // into a new node that takes over the skill, its rounds and the caster, and the carrier's
    // chain is used up.
    EffectNode* carrier = EffectNode::create("carrier.ccbi,buff_on.ccbi", caster, &s, {pet});
    carrier->playByIndex(0);
    carrier->addToPetNode(pet, caster);
    ASSERT_TRUE(frames().runUntil([&] { return pet->getBuffByUnkey(EffectNode::kShield) != nullptr; }, 60));
    EffectNode* buff = pet->getBuffByUnkey(EffectNode::kShield);
    EXPECT_NE(buff, carrier);
    EXPECT_EQ(buff->getTotalRounds(), 3);
    EXPECT_EQ(buff->getBuffAttackAPetObj(), own(0));
    EXPECT_TRUE(carrier->getChain().empty());
    EXPECT_EQ(shownText(pet), std::vector<std::string>{"Shield"});

    // An instant kind acts at once and plays its next link on each target, listed in the manager.
    PetNode* other = battlePet(foe(1));
    SkillType heal = skill(EffectNode::kHeal, 0, {0}, {300});
    foe(1)->setNowHp(1000);
    EffectNode* cast = EffectNode::create("carrier.ccbi,link_a.ccbi", caster, &heal, {other});
    // The cast hangs on the scene and not on the target, so it reaches the pet only through its
    // target list.
    scene()->addChild(cast);
    cast->playByIndex(0);
    ASSERT_TRUE(frames().runUntil([&] { return !effectsOn(other, "link_a.ccbi").empty(); }, 60));
    // The heal has already raised the HP from 1000 to 1300 when the link appears.
    EXPECT_EQ(foe(1)->getNowHp(), 1300);
    EXPECT_TRUE(effectsOn(other, "link_a.ccbi").front()->getInFightManager());
}

TEST_F(EffectNodeTest, SkillAndItemLinksHandOverOnShowSingleEffect) {
    PetNode* caster = battlePet(own(0));
    PetNode* pet = battlePet(foe(0));
    foe(0)->setNowHp(1000);
    SkillType heal = skill(EffectNode::kHeal, 0, {0}, {100});
    EffectNode* cast = EffectNode::create("link_a.ccbi,link_c.ccbi", caster, &heal, {pet});
    scene()->addChild(cast);
    cast->playByIndex(0);
    // Between the two moments, so the link is already on the pet while the heal is still to come:
    // a skill's link does not wait for the act.
    frames().runFor(0.15);  // its hand-over at 0.1, its act at 0.2
    ASSERT_EQ(effectsOn(pet, "link_c.ccbi").size(), 1u);
    EXPECT_TRUE(effectsOn(pet, "link_c.ccbi").front()->getInFightManager());
    EXPECT_EQ(foe(0)->getNowHp(), 1000);

    // An item's link is not listed; a heal acts before it hands over.
    SkillType2 item{ItemEffectHeal, 0, 400, 0, {}, 0};
    EffectNode* use = EffectNode::create("carrier.ccbi,link_b.ccbi", &item, {pet});
    use->playByIndex(0);
    use->addToPetNode(pet, nullptr);
    frames().runFor(0.25);
    // A lower bound, because the 100 of the first cast may be added in the same time and bring
    // 1500.
    EXPECT_GE(foe(0)->getNowHp(), 1400);
    ASSERT_EQ(effectsOn(pet, "link_b.ccbi").size(), 1u);
    EXPECT_FALSE(effectsOn(pet, "link_b.ccbi").front()->getInFightManager());
}

// The value means something different for each kind: the shield lasts one round whatever its value
// of 500, while the aura takes its value as the number of rounds. Both need a further file for the
// buff node and a carrier that hangs on a pet. If either is missing no buff appears, even though
// the pet is in the target list.
TEST_F(EffectNodeTest, ItemEffectKinds) {
    const struct {
        const char* what;
        int kind;
        int value;
        const char* names;
        bool onPet;
        const char* key;
        int rounds;
    } cases[] = {
        {"shield for one round", ItemEffectShield, 500, "carrier.ccbi,buff_on.ccbi", true, EffectNode::kShield, 1},
        {"aura for value rounds", ItemEffectAura, 2, "carrier.ccbi,buff_on.ccbi", true, EffectNode::kInvincibleAura, 2},
        {"no following link: no buff", ItemEffectShield, 500, "carrier.ccbi", true, nullptr, 0},
        {"not on a pet: no buff", ItemEffectAura, 2, "carrier.ccbi,buff_on.ccbi", false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PetNode* pet = battlePet(foe(0));
        SkillType2 item{c.kind, 0, c.value, 0, {}, 0};
        EffectNode* carrier = EffectNode::create(c.names, &item, {pet});
        carrier->playByIndex(0);
        if (c.onPet) {
            carrier->addToPetNode(pet, nullptr);
        } else {
            scene()->addChild(carrier);
        }
        frames().runFor(0.6);
        EffectNode* buff = c.key != nullptr ? pet->getBuffByUnkey(c.key) : nullptr;
        if (c.key == nullptr) {
            EXPECT_TRUE(pet->getBuff().empty());
        } else {
            ASSERT_NE(buff, nullptr);
            EXPECT_TRUE(buff->getIsBuffNode());
            EXPECT_EQ(buff->getTotalRounds(), c.rounds);
        }
        pet->removeFromParent();
        frames().step();
    }
}

TEST_F(EffectNodeTest, InstantItemHealAndCleanse) {
    PetNode* pet = battlePet(foe(0));
    foe(0)->setNowHp(1000);
    // Mode 1 takes the value as a percentage of the total: 30 % of 5000 is 1500, so 1000 becomes
    // 2500. This carrier is on the scene and finds the pet through its list.
    SkillType2 heal{ItemEffectHeal, 1, 30, 0, {}, 0};
    EffectNode* carrier = EffectNode::create("carrier.ccbi", &heal, {pet});
    carrier->playByIndex(0);
    scene()->addChild(carrier);
    frames().runFor(0.3);
    EXPECT_EQ(foe(0)->getNowHp(), 2500);

    SkillType stun = skill(EffectNode::kStopAttackWait, 0, {0}, {5000});
    buffOn(pet, &stun);
    SkillType2 cleanse{ItemEffectCleanse, 0, 0, 0, {}, 0};
    // The target list is empty, so the cleansing acts on the pet that the carrier hangs on.
    EffectNode* wash = EffectNode::create("carrier.ccbi", &cleanse, {});
    wash->playByIndex(0);
    wash->addToPetNode(pet, nullptr);
    frames().runFor(0.3);
    EXPECT_TRUE(pet->getBuff().empty());
}

TEST_F(EffectNodeTest, LevelsOutsideTheValueLists) {
    // Stored level 0 gives index -1; stored level 5 with one-element lists gives index 4.
    PetNode* caster = battlePet(own(0));
    const int attack = caster->getPetAttackNoCutBuff();
    // Both indexes lie outside lists of one element, one before the start and one past the end.
    // What is read then depends on the use: value1 falls back to its first element, a timed buff
    // does the same with value2, but the fixed part of a heal becomes 0 and a counted buff gets
    // one round.
    const struct {
        const char* what;
        int levelIndex;
    } levels[] = {{"level 0", -1}, {"level 5", 4}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.what);
        PetNode* pet = battlePet(foe(0));
        foe(0)->setNowHp(5000);
        SkillType hit = skill(EffectNode::kOneTimeDamage, 0, {100}, {}, level.levelIndex);
        PetSkillType7001(caster, pet, &hit, {}).run();
        EXPECT_EQ(foe(0)->getNowHp(), 5000 - attack - 100) << "value1 reads its first element";

        foe(0)->setNowHp(1000);
        SkillType heal = skill(EffectNode::kHeal, 0, {10}, {700}, level.levelIndex);
        PetSkillType7002(caster, pet, &heal, {}).run();
        EXPECT_EQ(foe(0)->getNowHp(), 1000 + attack / 10) << "a heal has no fixed part then";

        // The hit on the empty list has to come before the shield is put on, which would block
        // part of it.
        SkillType empty = skill(EffectNode::kOneTimeDamage, 0, {}, {}, level.levelIndex);
        foe(0)->setNowHp(5000);
        PetSkillType7001(caster, pet, &empty, {}).run();
        EXPECT_EQ(foe(0)->getNowHp(), 5000 - attack) << "an empty list reads 0";

        SkillType shield = skill(EffectNode::kShield, 1, {30}, {4}, level.levelIndex);
        EXPECT_EQ(buffOn(pet, &shield)->getTotalRounds(), 1) << "a counted buff lasts one round";
        // Reads 2000 from the only element in spite of the index, which gives 2 seconds, unlike
        // the shield above, which does not take its 4.
        SkillType stun = skill(EffectNode::kStopAttackWait, 0, {0}, {2000}, level.levelIndex);
        EXPECT_EQ(buffOn(pet, &stun)->getTotalTime(), 2.f) << "a timed buff reads the first element";
        SkillType burn = skill(EffectNode::kContinueDamage2, 0, {10}, {}, level.levelIndex);
        EffectNode* none = buffOn(pet, &burn);
        EXPECT_EQ(none->getTotalTime(), 0.f) << "an empty list gives no time and no clock";
        pet->removeFromParent();
        frames().step();
    }
}

// The cover of the icon is a share of the total rounds, so a total of 0 or less must not reach
// that division. Such buffs can be put on all the same, and they end at the first round that is
// used.
TEST_F(EffectNodeTest, RoundsOfZeroNeverDivide) {
    PetNode* pet = battlePet(foe(0));
    SkillType2 item{ItemEffectAura, 0, 0, 0, {}, 0};
    EffectNode* aura = itemBuffOn(pet, &item);
    EXPECT_EQ(aura->getTotalRounds(), 0);
    // Uses a round directly, as no hit is needed to bring an aura of 0 rounds to its end.
    aura->cutDownRound();
    EXPECT_EQ(running(aura), "disappear");
    SkillType s = skill(EffectNode::kShield, 1, {30}, {-2});
    EffectNode* shield = buffOn(pet, &s);
    // With -2 rounds the first hit is enough to make the shield disappear, through the same call
    // that damage uses.
    pet->check7008TypeBuff(100);
    EXPECT_EQ(running(shield), "disappear");
}

}  // namespace
}  // namespace battle_test
