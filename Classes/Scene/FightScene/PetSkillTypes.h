// SkillTypeBase and PetSkillType7001 to PetSkillType7011: the eleven skill kinds, each applied once by a throw-away object.
#pragma once

#include <vector>

class PetNode;
struct SkillType;

/** Caster, the pet the effect is attached to (or null), the skill and the pets it was made for; none owned. */
class SkillTypeBase {
public:
    SkillTypeBase() = default;
    virtual ~SkillTypeBase() = default;
    virtual void init(PetNode* caster, PetNode* target, SkillType* skill, const std::vector<PetNode*>& targets);
    /** An invincible aura on the pet uses up a round and protects it. */
    static bool isUnAttackBuff(PetNode* pet);

    PetNode* caster = nullptr;
    PetNode* target = nullptr;
    SkillType* skill = nullptr;
    std::vector<PetNode*> targets;

protected:
    /** `target` when set, else every pet of `targets` in order. */
    std::vector<PetNode*> affected() const;
};

/** Single damage from the caster's attack, through aura, shield and element. */
class PetSkillType7001 : public SkillTypeBase {
public:
    PetSkillType7001(PetNode* caster, PetNode* target, SkillType* skill, const std::vector<PetNode*>& targets);
    void run();
    int damage = 0;
};

/** The four members every plain kind holds, and the pets it acts on. */
#define PI_SKILL_KIND_MEMBERS                                                                          \
    PetNode* caster = nullptr;                                                                         \
    PetNode* target = nullptr;                                                                         \
    SkillType* skill = nullptr;                                                                        \
    std::vector<PetNode*> targets;                                                                     \
    std::vector<PetNode*> affected() const { return target != nullptr ? std::vector<PetNode*>{target} : targets; }

/** Heal: from the skill's values, or an item heal of `mode` (0 flat, 1 percent of the total) and `amount`. */
class PetSkillType7002 {
public:
    PetSkillType7002(PetNode* caster, PetNode* target, SkillType* skill, const std::vector<PetNode*>& targets);
    PetSkillType7002(int mode, int amount, PetNode* target, const std::vector<PetNode*>& targets);
    void run();
    PI_SKILL_KIND_MEMBERS
    int mode = 0;
    int amount = 0;
    bool isItem = false;
};

/** One tick of damage over time from the attack the caster had when the buff began. */
class PetSkillType7003 {
public:
    PetSkillType7003(PetNode* caster, PetNode* target, SkillType* skill, const std::vector<PetNode*>& targets);
    void run();
    PI_SKILL_KIND_MEMBERS
};

/** One tick of damage over time from the target's full hit points. */
class PetSkillType7004 {
public:
    PetSkillType7004(PetNode* caster, PetNode* target, SkillType* skill, const std::vector<PetNode*>& targets);
    void run();
    PI_SKILL_KIND_MEMBERS
};

/** The buff kinds act through the pet's queries while stored; running them does nothing. */
#define PI_PASSIVE_SKILL_KIND(Name)                                                                          \
    class Name {                                                                                             \
    public:                                                                                                  \
        Name(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts)                          \
            : caster(c), target(t), skill(s), targets(ts) {}                                                 \
        void run() {}                                                                                        \
        PI_SKILL_KIND_MEMBERS                                                                                \
    };

PI_PASSIVE_SKILL_KIND(PetSkillType7005)  // attack lowered
PI_PASSIVE_SKILL_KIND(PetSkillType7006)  // stun
PI_PASSIVE_SKILL_KIND(PetSkillType7007)  // attack raised
PI_PASSIVE_SKILL_KIND(PetSkillType7008)  // shield
PI_PASSIVE_SKILL_KIND(PetSkillType7009)  // invincible aura
PI_PASSIVE_SKILL_KIND(PetSkillType7010)  // dodge

#undef PI_PASSIVE_SKILL_KIND

/** Cleansing: the damage-over-time, attack-lowering and stun effects leave the pet. */
class PetSkillType7011 {
public:
    PetSkillType7011(PetNode* caster, PetNode* target, SkillType* skill, const std::vector<PetNode*>& targets);
    void run();
    PI_SKILL_KIND_MEMBERS
};

#undef PI_SKILL_KIND_MEMBERS
