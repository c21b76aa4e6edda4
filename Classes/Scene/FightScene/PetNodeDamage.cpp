// PetNode in a battle: damage with the element factor, death, healing, the shown effect names, the buff map, attack power and the shield.
#include <algorithm>
#include <cstdint>

#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/text/Label.h"

namespace {

// Size before the division by the global scale in fontSize(); at a scale of 2 the font is
// requested at 12.
constexpr float kTextSize = 24.f;
constexpr float kPrefixRise = 24.f;
constexpr float kDeathWait = 0.3f;
constexpr float kBlinkTime = 0.4f;
constexpr int kBlinks = 5;
constexpr float kFadeTime = 0.4f;
const engine::Color3B kDamageColor(255, 0, 0);
const engine::Color3B kHealColor(0, 255, 0);
const engine::Color3B kSkillTextColor(255, 75, 255);

using battle::percentOf;

float fontSize() {
    const float scale = ScaleFactor::getInstance()->scale;
    return scale > 0.f ? kTextSize / scale : kTextSize;
}

/** The node the text queue shows: its children take its colour and opacity. */
engine::Node* textContainer(const engine::Vec2& at) {
    engine::Node* box = engine::Node::create();
    box->setCascadeColorEnabled(true);
    box->setCascadeOpacityEnabled(true);
    box->setPosition(at);
    return box;
}

} // namespace

// --- damage and death -------------------------------------------------------------------------

void PetNode::cutDownBlood(int damage, int damageType) {
    // Negative hits come only from data faults; they must never heal.
    if (damage <= 0 || _pet == nullptr || _dead) return;
    FightManager* manager = FightManager::getInstance();
    // A pet that is already beaten takes no further hits, so die() runs once, and late hits after
    // the end of the battle show no text.
    if (manager->checkGameOver() || _pet->getNowHp() < 1 || _pet->getRoleState() == RoleStateDead) return;

    std::string prefix;
    // The element factor is applied before the subtraction, so the hit points and the floating
    // number both use the scaled damage.
    if (damageType == DamageTypeSuppress) {
        damage = percentOf(damage, UiUtil::getGlobalValue("GLOBAL_BATTLE_SUPPRESS_DAMAGE"));
        prefix = text("TXT_STRONG_ATTACK");
    } else if (damageType == DamageTypeBeSuppressed) {
        damage = percentOf(damage, UiUtil::getGlobalValue("GLOBAL_BATTLE_BESUPPRESS_DAMAGE"));
        prefix = text("TXT_WEAK_ATTACK");
    }
    // Hit points stop at 0, and the inner limit keeps a negative result of the scaling from
    // healing.
    const int hp = std::max(0, _pet->getNowHp() - std::max(0, damage));
    _pet->setNowHp(hp);

    engine::Node* box = textContainer(touchLayerTopCenter());
    if (!prefix.empty()) {
        engine::Label* label = UiUtil::createWithBMFont(prefix, fontSize(), kDamageColor);
        label->setPosition(0.f, kPrefixRise);
        box->addChild(label);
    }
    // The shown number is a hundredth of the internal one, cut to a whole: 1250 appears as -12. It
    // is the full hit, even if the pet had fewer hit points left.
    box->addChild(UiUtil::createWithBMFont("-" + std::to_string(damage / 100), fontSize(), kDamageColor));
    addShowText(box);

    // Comes last so that the text of the deadly hit is already queued.
    if (hp < 1) die();
}

void PetNode::die() {
    FightManager* manager = FightManager::getInstance();
    // Set before anyone is told, so a hit caused by one of the calls below is turned away by
    // cutDownBlood.
    _dead = true;
    // Leaving the notice centre first means this node does not receive its own death notice.
    manager->noticeCenterRemove(this);
    _attackTarget = nullptr;
    // This state stops both clocks and the bar updates, as each of them checks it in its step.
    _pet->setRoleState(RoleStateDead);
    // An attack or skill that was already waiting must not be carried out by a dead pet.
    manager->removePetNodeToAttackQueue(this);
    manager->removePetNodeToSkillAttackQueue(this);
    manager->noticeCenterDo(RegisterTypePetDead, _pet->getId());
    if (manager->checkGameOver()) manager->setGameOver(true);
    if (FightLayer* layer = manager->getFightScene()) layer->checkDeadIsAttackAPet(this);
    // The bars no longer follow a dead pet and would stay at their last values, so they are
    // hidden.
    if (_nodeInfo != nullptr) _nodeInfo->setProgressVisible(false);
    // After 0.3 s of waiting, 0.4 s of blinking and 0.4 s of fading, 1.1 s in all, fillAnimation
    // looks for a reserve.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDeathWait), engine::Blink::create(kBlinkTime, kBlinks),
                                       engine::FadeOut::create(kFadeTime),
                                       engine::CallFunc::create([this] { fillAnimation(); })));
}

// --- healing and effect names -----------------------------------------------------------------

void PetNode::addBlood(int amount) {
    // Like a negative hit, a negative heal is a data fault and changes nothing.
    if (amount <= 0 || _pet == nullptr) return;
    // Healing stops at the total, but the text shows the whole amount: 900 of 1000 healed by 500
    // gives 1000 and the text +5.
    _pet->setNowHp(std::min(_pet->getTotalHp(), battle::add(_pet->getNowHp(), amount)));
    engine::Node* box = textContainer(touchLayerTopCenter());
    box->addChild(UiUtil::createWithBMFont("+" + std::to_string(amount / 100), fontSize(), kHealColor));
    addShowText(box);
}

void PetNode::showSkillText(const std::string& key) {
    // Built once, at the first call. It holds text keys, not finished texts, so the wording is
    // looked up each time one is shown.
    static const std::map<std::string, const char*> kTexts = {
        {EffectNode::kRecovery, "TXT_BASE_REMOVE_DEBUFF"},
        {EffectNode::kInvincibleAura, "TXT_BASE_INVINCIBLE_AURA"},
        {EffectNode::kShield, "TXT_BASE_SHIELD"},
        {EffectNode::kImproveDamage, "TXT_BASE_INCREASE_ATK"},
        {EffectNode::kStopAttackWait, "TXT_BASE_STUN"},
        {EffectNode::kLowerDamage, "TXT_BASE_DECREASE_ATK"},
        {EffectNode::kContinueDamage1, "TXT_BASE_CONTINUOUS_DAMAGE"},
        {EffectNode::kContinueDamage2, "TXT_BASE_CONTINUOUS_DAMAGE"},
    };
    auto it = kTexts.find(key);
    // Effects without an entry show no name.
    if (it == kTexts.end()) return;
    engine::Node* box = textContainer(touchLayerTopCenter());
    box->addChild(UiUtil::createWithBMFont(text(it->second), fontSize(), kSkillTextColor));
    addShowText(box);
}

// --- the buff map ------------------------------------------------------------------------------

void PetNode::addBuffEffectNodeToMap(const std::string& key, EffectNode* effect) {
    if (effect == nullptr) return;
    auto it = _buffMap.find(key);
    // One effect is kept per key. The old one has to go before the new one is stored: icons are
    // removed by name, so a later removal would take the new icon, and addBuff ignores a name that
    // is still in the row. Adding the same effect again removes nothing.
    if (it != _buffMap.end() && it->second != effect) {
        // Leaving the scene takes it out of the map (and its icon off the bar).
        EffectNode* old = it->second;
        if (old->getParent() != nullptr) {
            old->removeFromParentAndCleanup(true);
        } else {
            // An effect without a parent has no scene to leave, so its entry is taken out
            // directly.
            removeBuffEffectNodeToMap(old);
        }
    }
    _buffMap[key] = effect;
    if (_nodeInfo != nullptr) _nodeInfo->addBuff(key, ScDataManager::getInstance()->getPetsSkillIconByUnkey(key));
    // Looks at the whole map, so the pause is also set again when another buff arrives during a
    // stun.
    if (isUnAttackBuf()) {
        setNormalAttackCDPause(true);
        setSkillAttackCDPause(true);
    }
}

void PetNode::removeBuffEffectNodeToMap(EffectNode* effect) {
    const size_t before = _buffMap.size();
    // Searched by pointer, not by key: an effect that has already been replaced cannot take out
    // its successor. If nothing was erased the method ends, so a second call for the same effect
    // changes nothing.
    std::erase_if(_buffMap, [effect](const auto& entry) { return entry.second == effect; });
    if (_buffMap.size() == before) return;
    if (_nodeInfo != nullptr) _nodeInfo->removeBuff(effect->getBuffName());
    // The cool-downs go on only when no stun is left in the map.
    if (!isUnAttackBuf()) {
        setNormalAttackCDPause(false);
        setSkillAttackCDPause(false);
    }
}

void PetNode::removeAllBuffEffect() {
    // Emptied first: each effect leaving the scene looks itself up in the map again.
    const std::map<std::string, EffectNode*> all = std::move(_buffMap);
    // A moved-from map is valid, but its content is not specified; clear() makes it surely empty.
    _buffMap.clear();
    for (const auto& [key, effect] : all) {
        // Done here because removeBuffEffectNodeToMap finds the map empty and returns before it
        // reaches the icon.
        if (_nodeInfo != nullptr) _nodeInfo->removeBuff(key);
        effect->removeFromParentAndCleanup(true);
    }
}

void PetNode::updateBuffEffectNodeToMap(EffectNode* effect, float percent) {
    if (_nodeInfo == nullptr) return;
    for (const auto& [key, stored] : _buffMap) {
        if (stored == effect) _nodeInfo->updateBuffUI(key, percent);
    }
}

EffectNode* PetNode::getBuffByUnkey(const std::string& key) const {
    auto it = _buffMap.find(key);
    return it != _buffMap.end() ? it->second : nullptr;
}

EffectNode* PetNode::getBuffByType(int buffType) const {
    // The map is sorted by key, so if several effects share the type, the one with the smallest
    // key is returned.
    for (const auto& [key, effect] : _buffMap) {
        if (effect->isBuffType(buffType)) return effect;
    }
    return nullptr;
}

void PetNode::cutDownRound(int buffType) {
    // A copy: the last round may take the effect out of the map.
    const std::map<std::string, EffectNode*> all = _buffMap;
    for (const auto& [key, effect] : all) {
        if (effect->isBuffType(buffType)) effect->cutDownRound();
    }
}

// Finds invincibility or dodge, effects on the side of the one being attacked. isUnAttackBuf,
// despite the similar name, asks whether this pet is stunned.
EffectNode* PetNode::getUnAttackBuff() const {
    for (const auto& [key, effect] : _buffMap) {
        if (effect->isBuffType(BuffTypeInvincibleAura) || effect->isBuffType(BuffTypeDodge)) return effect;
    }
    return nullptr;
}

bool PetNode::isUnAttackBuf() const {
    return std::any_of(_buffMap.begin(), _buffMap.end(),
                       [](const auto& entry) { return entry.second->getUnkey() == EffectNode::kStopAttackWait; });
}

// Returns the part of the attack the shield takes, not what is left of it, and uses up one round
// per call.
int PetNode::check7008TypeBuff(int attack) {
    EffectNode* shield = getBuffByType(BuffTypeShield);
    if (shield == nullptr) return 0;
    // Mode 0 blocks a fixed amount, mode 1 a percentage, and any other mode the whole attack.
    int blocked = attack;
    if (shield->getMode() == 0) {
        blocked = shield->getValue();
    } else if (shield->getMode() == 1) {
        blocked = percentOf(attack, shield->getValue());
    }
    // A shield of 500 against an attack of 300 blocks 300, so the caller's remainder cannot fall
    // below zero.
    blocked = std::clamp(blocked, 0, std::max(0, attack));
    // Called after the value has been read, because the last round may remove the shield.
    shield->cutDownRound();
    return blocked;
}

// --- attack power -------------------------------------------------------------------------------

int PetNode::attackAfterBuffs(bool useRounds) const {
    if (_pet == nullptr) return 0;
    const int a = _pet->getAttack();
    int lowered = 0;
    // In a mode other than 0 or 1 the effect changes nothing, but its round is still used when
    // useRounds is set.
    if (EffectNode* low = getBuffByType(BuffTypeLowerDamage)) {
        if (low->getMode() == 0) lowered = low->getValue();
        if (low->getMode() == 1) lowered = percentOf(a, low->getValue());
        if (useRounds) low->cutDownRound();
    }
    int raised = 0;
    if (EffectNode* high = getBuffByType(BuffTypeImproveDamage)) {
        if (high->getMode() == 0) raised = high->getValue();
        // The percentage is taken from the lowered attack: with 1000 lowered by 200 it applies to
        // 800. A fixed bonus of 300 would give 1000 + 300 - 200 = 1100.
        if (high->getMode() == 1) raised = percentOf(battle::add(a, -lowered), high->getValue());
        if (useRounds) high->cutDownRound();
    }
    // Summed in 64 bits so that large values cannot overflow before they are brought back into the
    // int range.
    return battle::saturate(static_cast<int64_t>(a) + raised - lowered);
}

// Each call uses up a round of both attack buffs, so it should be called once per attack;
// getPetAttackNoCutBuff gives the same figure without that cost.
int PetNode::getPetAttack() { return attackAfterBuffs(true); }

int PetNode::getPetAttackNoCutBuff() const { return attackAfterBuffs(false); }
