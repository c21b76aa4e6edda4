// FightLayer's skills and item: the skill script with its walks, the hit frames and missiles, the lasting effects, the skill button and the battle item.
#include <cmath>

#include "Model/AccountManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "UI/ArrowsSprite.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace {

constexpr float kWalkTime = 0.3f;
// Also the one code that onAttackSkill treats apart: the caster walks to a fixed tile instead of
// up to its first target.
constexpr int kAllEnemies = 7152;
// Target codes below this value count as the caster's own side when skillAddFire places an effect;
// this value and those above it, kAllEnemies included, count as the other side.
constexpr int kFirstOtherSideCode = 7151;
constexpr int kItemScriptStep = 200220;
constexpr int kBuffAttackDown = 6;
constexpr int kBuffAttackUp = 4;
const engine::Vec2 kOwnSideTile(2, 14);
const engine::Vec2 kEnemySideTile(5, 8);
const engine::Vec2 kAllEnemiesTile(3, 11);

using battle::isDead;
bool isEnemy(const PetNode* p) { return p->getFightPetObj()->getPetNodeType() == PetNodeTypeEnemy; }
// Gives 0 when there is no account or no script manager, so the comparison with kItemScriptStep in
// useProps then simply fails.
int scriptValue() {
    AccountManager::getInstance();
    ZQAccount* a = myAccount;
    NoviceScriptManager* script = a != nullptr ? a->getPNoviceScriptManager() : nullptr;
    return script != nullptr ? script->getScriptValue() : 0;
}

} // namespace

// Takes the first name off a comma-separated list and shortens the stored list, so each call moves
// the script on. "a,b" returns "a" and leaves "b"; the next call returns "b" and leaves an empty
// string, which is how onAttackSkill sees that the list is used up. An index outside the lists
// returns an empty name.
std::string FightLayer::splitSkilllocation(int list) {
    if (list < 0 || static_cast<std::size_t>(list) >= _skillSteps.size()) return {};
    std::string& steps = _skillSteps[static_cast<std::size_t>(list)];
    const std::size_t comma = steps.find(',');
    std::string first = steps.substr(0, comma);
    steps = comma == std::string::npos ? std::string() : steps.substr(comma + 1);
    return first;
}

// Runs one step of the skill script: it takes one name from the first list that still has any,
// walks if that list asks for it, and plays the animation. skillAnimationEvent calls it again for
// the next step, until all three lists are empty and the turn is passed on.
void FightLayer::onAttackSkill(PetNode* caster) {
    if (caster == nullptr || caster->getFightPetObj() == nullptr) return;
    FightPetObj* pet = caster->getFightPetObj();
    const engine::Vec2 home = getPosByTiledPos(caster->getTiledPos());
    // When the caster already stands at the destination, the continuation runs inside this call
    // instead of after the 0.3 second move, so callers must not count on a delay.
    auto walk = [caster](const engine::Vec2& to, std::function<void()> then) {
        if (caster->getPosition() == to) {
            then();
            return;
        }
        caster->runAction(engine::Sequence::create(engine::MoveTo::create(kWalkTime, to),
                                                   engine::CallFunc::create(std::move(then))));
    };
    // Lists are used up strictly in order. With an empty list 0, "a,b" in list 1 and "c" in list
    // 2, successive calls find 1, 1, 2 and then 3, which means the script is finished.
    int list = 0;
    while (list < 3 && (static_cast<std::size_t>(list) >= _skillSteps.size() || _skillSteps[list].empty())) ++list;
    if (list == 0) {
        caster->playSkillAttack(splitSkilllocation(0));
        return;
    }
    if (list == 1) {
        const std::string name = splitSkilllocation(1);
        SkillType* record = pet->getSkillTypeByIndex(0);
        const int code = record != nullptr ? record->target : 0;
        if (record != nullptr) record->levelIndex = pet->getPsidLevel();
        const std::vector<PetNode*> targets = getAttackPetNodes(caster, code, "");
        // The stand-off distance is half a tile per skill point: a value of 3 gives 1.5 tile
        // widths and 1.5 tile heights. It is added for an enemy caster and subtracted for the
        // others, so the two sides stop on opposite sides of the target.
        const float halfTiles = 0.5f * static_cast<float>(pet->getSkillpoint());
        const engine::Vec2 o(_tileSize.width * halfTiles, _tileSize.height * halfTiles);
        const bool enemy = isEnemy(caster);
        engine::Vec2 point;
        int depth = 0;
        if (code == kAllEnemies) {
            point = getPosByTiledPos(kAllEnemiesTile) + (enemy ? o : -o);
            // Arrival adds one to this, so the caster ends at order 10000 rather than just above a
            // single target.
            depth = 9999;
        } else if (!targets.empty()) {
            point = getPosByTiledPos(targets.front()->getTiledPos()) +
                    (enemy ? engine::Vec2(1, -2) : engine::Vec2(-1, 2)) + (enemy ? o : -o);
            depth = targets.front()->getLocalZOrder();
        }
        // A further step of list 1 against the same spot needs no walk; it plays at once and keeps
        // the drawing order set on arrival.
        if (caster->getPosition() == point) {
            caster->playSkillAttack(name);
            return;
        }
        // Raised by one for the walk only; on arrival it is replaced by one above the first
        // target's order.
        caster->setLocalZOrder(caster->getLocalZOrder() + 1);
        walk(point, [caster, depth, name] {
            caster->setLocalZOrder(depth + 1);
            caster->playSkillAttack(name);
        });
        return;
    }
    // Reached for list 2 and for the finished script: the order raised by list 1 is dropped before
    // the caster heads home.
    caster->setLocalZOrder(caster->getBaseZOrder());
    if (list == 2) {
        const std::string name = splitSkilllocation(2);
        walk(home, [caster, name] { caster->playSkillAttack(name); });
        return;
    }
    // The flag is set and the turn passed on only once the caster is home. If it is there already,
    // nextAttack runs before this function returns.
    walk(home, [this, caster] {
        _skillMoveDone = true;
        nextAttack(caster);
    });
}

// Ends one animation step. The remembered targets are cleared before the next step starts, so that
// step chooses afresh; with a dead caster the script goes no further from here.
void FightLayer::skillAnimationEvent(PetNode* caster, const std::string& /*sequenceName*/) {
    _stepTargets.clear();
    if (isDead(caster)) return;
    onAttackSkill(caster);
}

// Turns frame events into hits: "fire1" uses record 0, "fire2" and "bullet2" use record 1, and
// "bullet1" launches missiles for record 0. Any event, even an unknown name, clears _firstHit at
// the end.
void FightLayer::skillOnFrameEvent(PetNode* caster, const std::string& event) {
    if (isDead(caster)) return;
    if (event == "fire1") {
        skillAddFire(caster, 0);
    } else if (event == "fire2" || event == "bullet2") {
        skillAddFire(caster, 1);
    } else if (event == "fireall") {
        skillAddFire(caster, 0);
        // Cleared between the two hits so that the second does not cut the caster's buff rounds
        // again.
        _firstHit = false;
        skillAddFire(caster, 1);
    } else if (event == "bullet1") {
        skillAddBullet(caster, 0, event);
    } else if (event == "bulletall") {
        // Must be set before the launch, because a missile without speed lands inside
        // skillAddBullet and reads the flag there.
        _bulletAllPending = true;
        skillAddBullet(caster, 0, event);
    }
    _firstHit = false;
}

// Tells the lasting effects from the one-off ones. For a lasting effect put on a pet, callers run
// skillEndCallback at once instead of adding the effect to the fight manager.
bool FightLayer::getIsBuffByUnkey(const std::string& key) {
    for (const char* lasting : {EffectNode::kContinueDamage1, EffectNode::kContinueDamage2, EffectNode::kLowerDamage,
                                EffectNode::kStopAttackWait, EffectNode::kImproveDamage, EffectNode::kShield,
                                EffectNode::kInvincibleAura, EffectNode::kDodge}) {
        if (key == lasting) return true;
    }
    return false;
}

namespace {

/** Keeps only the targets already hit by this code in this step, or stores them as the step's.
 *  Kept by battle id: several pets may share one record id (the same enemy form twice). */
std::vector<PetNode*> filterByStep(std::map<int, std::vector<int>>& stepTargets, int code,
                                   const std::vector<PetNode*>& targets, const std::vector<PetNode*>& pets) {
    auto it = stepTargets.find(code);
    if (it == stepTargets.end()) {
        // The entry is created even when no target was found, so later hits of the same step with
        // this code also get none.
        std::vector<int>& ids = stepTargets[code];
        for (PetNode* t : targets) ids.push_back(t->getFightPetObj()->getId());
        return targets;
    }
    // The fresh target list is ignored from here on. If ids 11 and 12 were stored and 11 has died
    // since, only 12 is hit; nobody takes the free place. The stored order is kept.
    std::vector<PetNode*> kept;
    for (int id : it->second) {
        for (PetNode* p : pets) {
            if (!isDead(p) && p->getFightPetObj()->getId() == id) {
                kept.push_back(p);
                break;
            }
        }
    }
    return kept;
}

} // namespace

// Applies one record of the skill as a hit. Placement 0 puts a separate effect on each target; any
// other placement makes a single effect on the map that carries all targets.
void FightLayer::skillAddFire(PetNode* caster, int index) {
    FightPetObj* pet = caster->getFightPetObj();
    SkillType* record = pet->getSkillTypeByIndex(index);
    if (record == nullptr) return;
    record->levelIndex = pet->getPsidLevel();
    const std::string key = record->unkey;
    // These two keys search with an empty key, as the missiles do; every other skill hands its key
    // to the target search.
    const bool mayRepeat = key == EffectNode::kInvincibleAura || key == EffectNode::kShield;
    std::vector<PetNode*> targets = getAttackPetNodes(caster, record->target, mayRepeat ? std::string() : key);
    // The same pets take every hit frame of one animation step.
    targets = filterByStep(_stepTargets, record->target, targets, _petNodes);
    const std::vector<std::string> files = pet->getRsskilltargeteffect();
    // There may be fewer files than records; a missing one becomes an empty name, and a null
    // effect is skipped below.
    const std::string file = static_cast<std::size_t>(index) < files.size() ? files[index] : std::string();
    // Only record 0 can be placed on the map; record 1 is always shown on the pets themselves.
    const int placement = index == 0 ? pet->getEffectLocation() : 0;
    // Buff rounds go down on the first hit only, so a skill with several hit frames does not use
    // them up faster.
    if (_firstHit) {
        caster->cutDownRound(kBuffAttackDown);
        caster->cutDownRound(kBuffAttackUp);
    }
    const bool lasting = getIsBuffByUnkey(key);
    if (placement == 0) {
        for (PetNode* target : targets) {
            EffectNode* effect = EffectNode::create(file, caster, record, {target});
            if (effect == nullptr) continue;
            // Done once for each target, so three targets mean three calls.
            if (lasting) {
                skillEndCallback();
            } else {
                effect->addToFightManager();
            }
            effect->playByIndex(0);
            effect->addToPetNode(target, caster);
            target->showSkillText(key);
        }
        return;
    }
    EffectNode* effect = EffectNode::create(file, caster, record, targets);
    if (effect == nullptr) return;
    effect->addToFightManager();
    effect->playByIndex(0);
    effect->addToMapNode(_mapNode, caster);
    if (placement == 1) {
        // The effect goes to the own side's tile when both answers agree. A caster of the own side
        // with code 7152 gives false and true, so the enemy tile; an enemy caster with 7152 gives
        // false and false, so the own tile.
        const bool ownCode = record->target < kFirstOtherSideCode;
        const bool own = !isEnemy(caster);
        effect->setPosition(getPosByTiledPos(ownCode == own ? kOwnSideTile : kEnemySideTile));
    }
}

// Sends one missile per target, always for record 0. The hit effect is created on landing, while
// the buff rounds are already cut at launch.
void FightLayer::skillAddBullet(PetNode* caster, int /*index*/, const std::string& event) {
    FightPetObj* pet = caster->getFightPetObj();
    SkillType* record = pet->getSkillTypeByIndex(0);
    if (record == nullptr) return;
    record->levelIndex = pet->getPsidLevel();
    std::vector<PetNode*> targets = getAttackPetNodes(caster, record->target, "");
    targets = filterByStep(_stepTargets, record->target, targets, _petNodes);
    if (_firstHit) {
        caster->cutDownRound(kBuffAttackDown);
        caster->cutDownRound(kBuffAttackUp);
    }
    const std::vector<std::string> files = pet->getRsskilltargeteffect();
    const std::string hitFile = files.empty() ? std::string() : files.front();
    const std::string key = record->unkey;
    for (PetNode* target : targets) {
        const engine::Vec2 from = caster->getBulletPosition();
        engine::Vec2 to = target->getBBulletPosition();
        EffectNode* missile = EffectNode::create(pet->getRsskillbulleteffect().c_str(), false);
        if (missile == nullptr) continue;
        missile->addToFightManager();
        if (!missile->getNoRotation()) {
            const float angle = getAngle(from, to);
            missile->setRotation(from.x == to.x ? angle : angle - 90.f);
        }
        // Changes only the landing point; the rotation above was worked out from the target's
        // bullet position.
        if (missile->getPositionAtShadow()) to = target->getPosition();
        missile->playByIndex(0);
        _mapNode->addChild(missile, target->getLocalZOrder() + 1);
        missile->setPosition(from);
        // The flight holds caster and target (the caster may die on the way, the battle may be
        // left); a battle left drops the flight, and with it both holds.
        auto land = [layer = _liveness.slot(), heldCaster = battle::hold(caster), heldTarget = battle::hold(target),
                     missile, record, hitFile, key, event] {
            // Null once the layer is gone, so each use of it below is checked.
            FightLayer* self = battle::live<FightLayer>(layer);
            PetNode* shooter = heldCaster.get();
            PetNode* onto = heldTarget.get();
            if (EffectNode* hit = EffectNode::create(hitFile, shooter, record, {})) {
                if (getIsBuffByUnkey(key)) {
                    if (self != nullptr) self->skillEndCallback();
                } else {
                    hit->addToFightManager();
                }
                hit->playByIndex(0);
                hit->addToPetNode(onto, shooter);
                onto->showSkillText(key);
            }
            // The first missile to land clears the flag, so record 1 fires once however many
            // missiles were sent. If the shooter has died by then, that second hit is dropped.
            if (self != nullptr && event == "bulletall" && self->_bulletAllPending) {
                self->_bulletAllPending = false;
                if (!isDead(shooter)) self->skillAddFire(shooter, 1);
            }
            // Last: leaving the map may end the action that holds this very callback.
            missile->removeFromParent();
        };
        // Without a positive speed the missile lands at once, as a normal attack's bullet does.
        if (missile->getSpeed() <= 0) {
            land();
            continue;
        }
        // Flight time follows the distance: 300 units at speed 600 take 0.5 seconds.
        const float time = from.distance(to) / static_cast<float>(missile->getSpeed());
        missile->runAction(engine::Sequence::create(engine::MoveTo::create(time, to), engine::CallFunc::create(land)));
    }
}

// Does not play the skill; it only marks the button's pet as ready, and only when its mask is full
// and auto fire is off.
void FightLayer::useSkill(engine::Ref* sender) {
    if (_fightType == FightTypePlayer) return;
    auto* button = dynamic_cast<PetSkillButton*>(sender);
    if (button == nullptr || button->getFightPetObj() == nullptr) return;
    FightManager* manager = FightManager::getInstance();
    for (PetNode* p : _petNodes) {
        if (p->getFightPetObj() == nullptr || p->getFightPetObj()->getId() != button->getPetId()) continue;
        if (p->getSkillMask().percentage >= 100.f && !manager->getAutoFire()) {
            p->setSkillOK(true);
            manager->resetFightItemButton(button->getPetId());
        }
    }
}

// Uses the battle item. The observer is told first, before any of the checks that may end the
// call.
void FightLayer::useProps(engine::Ref* sender) {
    if (_observer) _observer->useProps(sender);
    if (_fightType == FightTypePlayer) return;
    auto* button = dynamic_cast<PetPropsButton*>(sender);
    if (button == nullptr) return;
    FightManager* manager = FightManager::getInstance();
    const bool scripted = scriptValue() == kItemScriptStep;
    // A paused game refuses the item, except at the script step that waits for it; that step
    // resumes the fight at the end.
    if (manager->getPauseGame() && !scripted) return;
    // The first living pet of the own side serves as the starting point for the target search; the
    // effects themselves get no caster.
    PetNode* user = nullptr;
    for (PetNode* p : _petNodes) {
        if (!isDead(p) && !isEnemy(p)) {
            user = p;
            break;
        }
    }
    SkillType2* first = manager->getSkillType2ByIndex(0);
    if (user != nullptr && first != nullptr) {
        const std::vector<PetNode*> targets = getAttackPetNodes(user, first->battleTarget, "");
        const std::vector<std::string> files = first->rsskilltargeteffect;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Each file goes with the record of the same index, but the targets and the placement
            // come from the first record for all of them.
            SkillType2* record = manager->getSkillType2ByIndex(static_cast<int>(i));
            if (first->effectType == 0) {
                for (PetNode* target : targets) {
                    EffectNode* effect = EffectNode::create(files[i], record, {target});
                    if (effect == nullptr) continue;
                    effect->playByIndex(0);
                    effect->addToPetNode(target, nullptr);
                }
                continue;
            }
            EffectNode* effect = EffectNode::create(files[i], record, targets);
            if (effect == nullptr) continue;
            effect->playByIndex(0);
            effect->addToMapNode(_mapNode, nullptr);
            if (first->effectType == 1) effect->setPosition(getPosByTiledPos(kOwnSideTile));
        }
    }
    // Reached whether or not an effect was made, so the button's time restarts even with no living
    // pet to use the item.
    button->resetTime();
    if (scripted) {
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        resumeFight_s();
    }
}
