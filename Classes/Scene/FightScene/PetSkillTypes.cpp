// The eleven skill kinds: single damage, heals, damage-over-time ticks, the passive buff kinds and cleansing.
#include "Scene/FightScene/PetSkillTypes.h"
#include "Scene/FightScene/BattleSupport.h"

#include <cstdint>

#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNode.h"

namespace {

using battle::percentOf;

// The negative case is tested before the cast, as -1 would turn into a huge unsigned number.
bool inside(const std::vector<int>& list, int index) { return index >= 0 && static_cast<size_t>(index) < list.size(); }

} // namespace

// --- base and single damage ---------------------------------------------------------------------

void SkillTypeBase::init(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts) {
    caster = c;
    target = t;
    skill = s;
    targets = ts;
}

// Not a plain query: each call that finds the aura also uses up one of its rounds, so it must be
// asked once per hit. A null pet counts as having no aura.
bool SkillTypeBase::isUnAttackBuff(PetNode* pet) {
    EffectNode* aura = pet != nullptr ? pet->getBuffByType(BuffTypeInvincibleAura) : nullptr;
    if (aura == nullptr) return false;
    aura->cutDownRound();
    return true;
}

std::vector<PetNode*> SkillTypeBase::affected() const {
    // A single target takes precedence over the list. The result is a copy, so the loop in run is
    // not disturbed if targets changes while pets are being hit.
    return target != nullptr ? std::vector<PetNode*>{target} : targets;
}

PetSkillType7001::PetSkillType7001(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts) {
    init(c, t, s, ts);
}

void PetSkillType7001::run() {
    if (skill == nullptr) return;
    for (PetNode* pet : affected()) {
        if (pet == nullptr) continue;
        // Worked out afresh for each pet, so one pet's reduction does not carry over to the next.
        // Mode 0 adds the value, so attack 200 and value 50 give 250; mode 1 takes a share of the
        // attack; any other mode leaves the attack as it is.
        int d = caster != nullptr ? caster->getPetAttackNoCutBuff() : 0;
        if (skill->mode1 == 0) d = battle::add(d, skill->getValue1());
        if (skill->mode1 == 1) d = percentOf(d, skill->getValue1());
        // Records the hit before aura and reduction, even when the aura then blocks it. After
        // several pets it holds the last one's figure.
        damage = d;
        // Only the aura stops a skill; a dodge does not.
        if (isUnAttackBuff(pet)) continue;
        pet->play(PetAnimationBeattack);
        // The call returns the part to take off, not what remains: if it answers 30 for a hit of
        // 100, the pet loses 70.
        d -= pet->check7008TypeBuff(d);
        pet->cutDownBlood(d, FightManager::getInstance()->getDamageType(caster, pet));
    }
}

// --- heal ----------------------------------------------------------------------------------------

PetSkillType7002::PetSkillType7002(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts)
    : caster(c), target(t), skill(s), targets(ts) {}

// An item heal has neither caster nor skill; isItem keeps run away from both.
PetSkillType7002::PetSkillType7002(int m, int a, PetNode* t, const std::vector<PetNode*>& ts)
    : target(t), targets(ts), mode(m), amount(a), isItem(true) {}

void PetSkillType7002::run() {
    for (PetNode* pet : affected()) {
        if (pet == nullptr) continue;
        int h = 0;
        if (isItem) {
            // Mode 0 heals a fixed amount, and mode 1 a share of the pet's total hit points, not
            // of those it has left. Any other mode, or mode 1 without a pet object, skips the pet.
            if (mode == 0) {
                h = amount;
            } else if (mode == 1 && pet->getFightPetObj() != nullptr) {
                h = percentOf(pet->getFightPetObj()->getTotalHp(), amount);
            } else {
                continue;
            }
        } else {
            if (skill == nullptr) return;
            // The fixed part is optional: a level outside the value2 list counts as 0. A fixed 30
            // plus an attack share of 80 heals 110.
            const int fixed = inside(skill->value2, skill->levelIndex) ? skill->getValue2() : 0;
            const int attack = caster != nullptr ? caster->getPetAttackNoCutBuff() : 0;
            h = battle::add(fixed, percentOf(attack, skill->getValue1()));
        }
        if (h != 0) pet->addBlood(h);
    }
}

// --- damage over time ------------------------------------------------------------------------------

PetSkillType7003::PetSkillType7003(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts)
    : caster(c), target(t), skill(s), targets(ts) {}

void PetSkillType7003::run() {
    if (skill == nullptr) return;
    int d = 0;
    if (skill->mode1 == 0) d = skill->getValue1();
    // The attack comes from the value kept in the skill, so a tick never touches the caster node.
    // The amount is the same for every pet hit, and an unknown mode gives 0 and ends the run.
    if (skill->mode1 == 1) d = percentOf(skill->casterAttack, skill->getValue1());
    if (d == 0) return;
    for (PetNode* pet : affected()) {
        // A tick goes straight to the hit points: unlike the direct hit of 7001, this loop asks
        // for no aura or reduction and plays no animation.
        if (pet != nullptr) pet->cutDownBlood(d, DamageTypePlain);
    }
}

PetSkillType7004::PetSkillType7004(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts)
    : caster(c), target(t), skill(s), targets(ts) {}

void PetSkillType7004::run() {
    if (skill == nullptr) return;
    for (PetNode* pet : affected()) {
        if (pet == nullptr) continue;
        // Computed inside the loop because mode 1 depends on each pet's own total hit points.
        // Unlike 7003, a result of 0 is still passed on.
        int d = 0;
        if (skill->mode1 == 0) d = skill->getValue1();
        if (skill->mode1 == 1 && pet->getFightPetObj() != nullptr) {
            d = percentOf(pet->getFightPetObj()->getTotalHp(), skill->getValue1());
        }
        pet->cutDownBlood(d, DamageTypePlain);
    }
}

// --- cleansing --------------------------------------------------------------------------------------

PetSkillType7011::PetSkillType7011(PetNode* c, PetNode* t, SkillType* s, const std::vector<PetNode*>& ts)
    : caster(c), target(t), skill(s), targets(ts) {}

void PetSkillType7011::run() {
    for (PetNode* pet : affected()) {
        if (pet == nullptr) continue;
        // Held while the walk lasts: one effect may sit under two keys.
        std::vector<EffectNode*> harmful;
        // Effects are collected first and removed afterwards, because a removal can change the map
        // being walked.
        for (const auto& [key, effect] : pet->getBuff()) {
            const SkillType* carried = effect->getSkill();
            if (carried == nullptr) continue;
            const std::string& kind = carried->unkey;
            // The choice depends on the kind in the effect's skill, not on its key in the map.
            // Other kinds, and effects without a skill, stay on the pet.
            if (kind == EffectNode::kContinueDamage1 || kind == EffectNode::kContinueDamage2 ||
                kind == EffectNode::kLowerDamage || kind == EffectNode::kStopAttackWait) {
                effect->retain();
                harmful.push_back(effect);
            }
        }
        for (EffectNode* effect : harmful) {
            // An effect listed twice was also retained twice. If the first round detaches it, the
            // second finds no parent and takes the map route; each round gives back one reference,
            // and only after its last use of the effect.
            if (effect->getParent() != nullptr) {
                effect->removeFromParentAndCleanup(true);
            } else {
                pet->removeBuffEffectNodeToMap(effect);
            }
            effect->release();
        }
    }
}
