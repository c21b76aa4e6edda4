// AttackBase, NormalAttackA and NormalAttackB: one pet's normal attack on another, melee or ranged, run from engine callbacks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scene/FightScene/BattleSupport.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}
class EffectNode;
class FightLayer;
class PetNode;

/**
 * Holds the attacker for the attack's life. The object owns itself: it starts on construction
 * and deletes itself once every part has ended, after reporting to the battle layer once.
 * Every callback it hands out checks that the attack still lives. Main thread only.
 */
class AttackBase : public engine::Ref {
public:
    static constexpr const char* kPetDie = "PetDie";
    static constexpr float kWalkTime = 0.3f;
    static constexpr float kDodgeTime = 0.3f;

    /** The effect chain a pet's "rshit" names: the string elements of a JSON array; anything else none. */
    static std::vector<std::string> hitEffectNames(const std::string& rshit);
    /** The tile a dodging pet moves to, by its side and slot tag. */
    static engine::Vec2 dodgeTile(int side, int tag);

    ~AttackBase() override;
    virtual void init(PetNode* attacker, FightLayer* layer);

    PetNode* getAttacker() const { return attacker; }
    FightLayer* getFightLayer() const { return fightLayer; }
    /** Ends an attack that will never report (the battle gave up waiting); its late callbacks find nothing. */
    void abandon() { release(); }

protected:
    AttackBase();
    /** Reports to the manager's battle layer (or this attack's own) and ends the attack. */
    void report();
    /** A callback slot that the destructor empties, so late engine calls find nothing. */
    std::shared_ptr<AttackBase*> alive() const { return _alive.slot(); }

    PetNode* attacker = nullptr;
    FightLayer* fightLayer = nullptr;

private:
    battle::Liveness<AttackBase> _alive{this};
};

/** Melee: the attacker walks up, strikes and walks back. */
class NormalAttackA : public AttackBase {
public:
    NormalAttackA(PetNode* attacker, PetNode* target, FightLayer* layer);
    ~NormalAttackA() override;
    using AttackBase::init;
    void init(PetNode* attacker, PetNode* target, FightLayer* layer);

    void showAttack(engine::Ref* effect);
    void attackCompleted(engine::Ref* effect);
    int checkUnAttackBuff(PetNode* target);
    void checkAttackOK();
    void petNodeDie(engine::Ref* petId);
    void onCompletedEventA(engine::Node* sender, const std::string& name);
    void onFrameEventA(engine::Node* sender, const std::string& name);
    void onCompletedEventB(engine::Node* sender, const std::string& name);
    void onFrameEventB(engine::Node* sender, const std::string& name);
    void attackEffect();

    PetNode* getTarget() const { return target; }
    int getDamage() const { return damage; }
    bool getAttackerBack() const { return attackerBack; }
    bool getTargetDone() const { return targetDone; }
    bool getEffectDone() const { return effectDone; }

private:
    void forgetTarget();

    PetNode* target = nullptr;
    int damage = 0;
    int attackerZOrder = 0;
    int targetZOrder = 0;
    bool attackerBack = false;
    bool targetDone = false;
    bool effectDone = false;
    bool reported = false;
};

/** Ranged: the attacker stays and fires a bullet that flies to the target. */
class NormalAttackB : public AttackBase {
public:
    NormalAttackB(PetNode* attacker, PetNode* target, FightLayer* layer);
    ~NormalAttackB() override;
    using AttackBase::init;
    void init(PetNode* attacker, PetNode* target, FightLayer* layer);

    void showAttack(engine::Ref* effect);
    void attackCompleted(engine::Ref* effect);
    int checkUnAttackBuff(PetNode* target);
    void checkAttackOK();
    void petNodeDie(engine::Ref* petId);
    void onCompletedEventA(engine::Node* sender, const std::string& name);
    void onFrameEventA(engine::Node* sender, const std::string& name);
    void onCompletedEventB(engine::Node* sender, const std::string& name);
    void onFrameEventB(engine::Node* sender, const std::string& name);
    /** The bullet (removed first, when given) has landed: the hit effect on the target. */
    void attackEffect(EffectNode* bullet);

    PetNode* getTarget() const { return target; }
    int getDamage() const { return damage; }
    EffectNode* getBullet() const { return bullet; }
    bool getAttackerDone() const { return attackerDone; }
    bool getTargetDone() const { return targetDone; }
    bool getEffectDone() const { return effectDone; }

private:
    void fireBullet();
    void forgetTarget();
    void dropBullet();

    PetNode* target = nullptr;
    int damage = 0;
    bool attackerDone = false;
    bool targetDone = false;
    bool effectDone = false;
    bool reported = false;
    EffectNode* bullet = nullptr;  // retained while in flight
};
