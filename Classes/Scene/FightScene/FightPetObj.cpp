// FightPetObj: filling a battle pet's values from an owned or an enemy pet record.
#include "Scene/FightScene/FightPetObj.h"

#include "Model/ZQPetBreedInfo.h"

// Turns a pet record into the fixed fighting values of one battle and gives access to its two
// skill effects. setMyPetBreedInfo works out the level first, because attack, hit points and
// attack wait are all derived from it. valueAt picks the value for a skill level: from {10, 20,
// 30}, index 1 gives 20, while index 5 or -1 falls back to 10.
int SkillType::valueAt(const std::vector<int>& list, int index) {
    if (list.empty()) return 0;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return list.front();
    return list[static_cast<size_t>(index)];
}

namespace {

// Assigns only the table part of the effect, so levelIndex keeps its value while casterAttack
// starts again at 0.
void copyEffect(const SkillEffect& from, SkillType& to) {
    static_cast<SkillEffect&>(to) = from;
    to.casterAttack = 0;
}

} // namespace

void FightPetObj::setMyPetBreedInfo(ZQMyPetBreedInfo* record) {
    _myPetBreedInfo = record;
    if (record == nullptr) return;
    const ZQPetInfo* p = record->getPetInfo();
    const ZQPetSkill* s = record->getPetSkill();
    if (p != nullptr) {
        _pbid = p->getPbid();
        _piid = p->getPiid();
        _name = p->getName();
        _effectLocation = p->getEffectLocation();
        _psidLevel = p->getPsidLevel();
    }
    const auto* enemy = dynamic_cast<const ZQEnemyPetBreedInfo*>(record);
    // An enemy-side pet whose record is not an enemy record falls back to the ordinary level.
    _level = (_petNodeType == PetNodeTypeEnemy && enemy != nullptr) ? enemy->getEnemyLevel() : record->getLevel();
    _attack = record->getRealAttackByLevel(_level);
    _totalHp = record->getRealHealthByLevel(_level);
    _nowHp = _totalHp;
    _attackCDTime = record->getRealAttackWaitByLevel(_level);
    _nowAttackCDTime = 0;
    if (s != nullptr) _skillIcon = s->getIcon();
    _skillCDTime = record->getSkillCooldown();
    if (p != nullptr) {
        _rshit = p->getRshit();
        _skillpoint = p->getSkillpoint();
        _rsicon = p->getRsicon();
        _trait = p->getTrait();
        _rsskillbulleteffect = p->getRsskillbulleteffect();
        _rsbullet = p->getRsbullet();
        // A pet with no bullet resource fights at close range.
        setAttackType(_rsbullet.empty() ? AttackTypeNear : AttackTypeFar);
        _changeColor = p->getChangecolor();
        _skilllocation = p->getSkilllocation();
        _rsskilltargeteffect = p->getRsskilltargeteffect();
    }
    if (s != nullptr) {
        const std::vector<SkillEffect> effects = s->getSkillEffect();
        // Effects after the second are ignored, and a missing one leaves its slot as it was.
        if (!effects.empty()) copyEffect(effects[0], _skill1);
        if (effects.size() > 1) copyEffect(effects[1], _skill2);
    }
}

SkillType* FightPetObj::getSkillTypeByIndex(int index) {
    if (index == 0) return &_skill1;
    if (index == 1) return &_skill2;
    return nullptr;
}
