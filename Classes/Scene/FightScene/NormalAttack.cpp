// Normal attacks: the melee walk and strike, the ranged bullet, the hit through aura, dodge, shield and element, and the single report.
#include "Scene/FightScene/NormalAttack.h"

#include <rapidjson/document.h>

#include <cmath>
#include <string_view>
#include <unordered_map>

#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNode.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

namespace {

// Views: the length is compared first, so most names are told apart without reading them.
bool isAttackName(std::string_view name) { return name == "attack_rt" || name == "attack_rb"; }
bool isBeattackName(std::string_view name) { return name == "beattack_rt" || name == "beattack_rb"; }
bool isIdleName(std::string_view name) { return name == "idle_rt" || name == "idle_rb"; }

using battle::live;

/** Step 1 to 2 of both starts: holds, observer, the pets' callbacks and the attack power. */
template <class Attack>
void startAttack(Attack* attack, const std::shared_ptr<AttackBase*>& slot, PetNode* a, PetNode* b) {
    // Pairs with the release in forgetTarget or in the melee destructor, so B's node stays valid
    // for late callbacks even if the scene drops it.
    b->retain();
    // Brings the death notice to petNodeDie. report() takes the observer away again, and the base
    // destructor does so for an attack that ends without reporting.
    engine::NotificationCenter::getInstance()->addObserver(attack, ENGINE_SEL_CALLFUNC_O(Attack::petNodeDie),
                                                           AttackBase::kPetDie, nullptr);
    // The listeners capture the slot and not the attack, because a pet node can outlive it. Once
    // the destructor has emptied the slot, live gives null and a late animation event does
    // nothing.
    a->setCompletedListener([slot](engine::Node* sender, const std::string& name, int) {
        if (Attack* self = live<Attack>(slot)) self->onCompletedEventA(sender, name);
    });
    a->setFrameEventListener([slot](engine::Node* sender, const std::string& name) {
        if (Attack* self = live<Attack>(slot)) self->onFrameEventA(sender, name);
    });
    b->setCompletedListener([slot](engine::Node* sender, const std::string& name, int) {
        if (Attack* self = live<Attack>(slot)) self->onCompletedEventB(sender, name);
    });
    b->setFrameEventListener([slot](engine::Node* sender, const std::string& name) {
        if (Attack* self = live<Attack>(slot)) self->onFrameEventB(sender, name);
    });
    b->setIsAutoRemoveListener(true);
}

/** The hit effect on B, whose frame and end call the attack back. */
template <class Attack>
void hitEffect(const std::shared_ptr<AttackBase*>& slot, PetNode* a, PetNode* b) {
    const FightPetObj* pet = a->getFightPetObj();
    const std::vector<std::string> names = AttackBase::hitEffectNames(pet != nullptr ? pet->getRshit() : "");
    if (names.empty()) return;
    EffectNode* effect = EffectNode::create(names, a, b);
    if (effect == nullptr) return;
    effect->playByIndex(0);
    effect->addToPetNode(b, a);
    // The damage lands on the effect's own frame callback, not on the swing's "damage" frame,
    // which merely starts the effect. The end of the effect is a separate signal that sets
    // effectDone.
    effect->setFrameCallback([slot](engine::Ref* e) {
        if (Attack* self = live<Attack>(slot)) self->showAttack(e);
    });
    effect->setCompletedCallback([slot](engine::Ref* e) {
        if (Attack* self = live<Attack>(slot)) self->attackCompleted(e);
    });
}

/** The protection of B: 1 when an aura or dodge takes the hit (a round used), with `done` once B's part ends. */
template <class Attack>
int protect(const std::shared_ptr<AttackBase*>& slot, PetNode* b, FightLayer* layer, void (*done)(Attack*)) {
    // No protection: 0 tells showAttack to go on with strike.
    EffectNode* buff = b->getUnAttackBuff();
    if (buff == nullptr) return 0;
    // Read before the round is used up, so buff is not touched after cutDownRound.
    const bool dodge = buff->isBuffType(BuffTypeDodge);
    buff->cutDownRound();
    // An aura swallows the hit without a reaction from B. No "beattack" animation will end later
    // to set targetDone, so done has to run here, before the return.
    if (!dodge) {
        if (Attack* self = live<Attack>(slot)) done(self);
        return 1;
    }
    const FightPetObj* pet = b->getFightPetObj();
    const int side = pet != nullptr ? static_cast<int>(pet->getPetNodeType()) : 0;
    const engine::Vec2 place =
        layer != nullptr ? layer->getPosByTiledPos(AttackBase::dodgeTile(side, b->getTag())) : engine::Vec2::ZERO;
    // B's position is read while the sequence is built, before the first move, so the second move
    // leads back to where B stood. With 0.3 s each way, done runs about 0.6 s after the hit.
    b->runAction(engine::Sequence::create(engine::MoveTo::create(AttackBase::kDodgeTime, place),
                                          engine::MoveTo::create(AttackBase::kDodgeTime, b->getPosition()),
                                          engine::CallFunc::create([slot, done] {
                                              if (Attack* self = live<Attack>(slot)) done(self);
                                          })));
    return 1;
}

/** Steps 2 to 5 of the hit: reaction, shield, element and damage. Returns the damage left after the shield. */
int strike(PetNode* a, PetNode* b, int damage) {
    b->play(PetAnimationBeattack);
    // The shield's share comes off first: of 100 damage with 30 taken by the shield, 70 reaches
    // cutDownBlood.
    damage -= b->check7008TypeBuff(damage);
    // A death notice arriving during this call makes the attack drop its hold on B, so b is not
    // used after it.
    b->cutDownBlood(damage, FightManager::getInstance()->getDamageType(a, b));
    return damage;
}

/** The boxed battle pet id of a "PetDie" notice is B's. */
bool diedIsTarget(engine::Ref* boxed, PetNode* target) {
    // A null or differently typed payload fails the cast and counts as no match. So does a target
    // already forgotten, which makes a repeated notice harmless.
    auto* id = dynamic_cast<engine::Integer*>(boxed);
    const FightPetObj* pet = target != nullptr ? target->getFightPetObj() : nullptr;
    return id != nullptr && pet != nullptr && id->getValue() == pet->getId();
}

} // namespace

// --- base -----------------------------------------------------------------------------------------

std::vector<std::string> AttackBase::hitEffectNames(const std::string& rshit) {
    // Every hit asks with its pet's text, and a battle has a few pets: each text is read once
    // (a parse sets up a document and its memory pool). Battles run on the main thread only.
    static std::unordered_map<std::string, std::vector<std::string>> read;
    // Returns a copy, so clearing the cache later cannot disturb a list that a caller still holds.
    if (const auto it = read.find(rshit); it != read.end()) return it->second;
    std::vector<std::string> names;
    rapidjson::Document doc;
    doc.Parse(rshit.c_str(), rshit.size());
    // A text that does not parse, or is not an array, leaves the list empty, and that empty result
    // is cached too. Elements of other types are skipped: ["a", 3, "b"] gives "a" and "b".
    if (!doc.HasParseError() && doc.IsArray()) {
        for (const auto& element : doc.GetArray()) {
            if (element.IsString()) names.emplace_back(element.GetString(), element.GetStringLength());
        }
    }
    constexpr std::size_t kKeptTexts = 64;
    // Bounds the cache: the 65th distinct text empties it and then becomes its single entry.
    // Dropped texts are simply parsed again when next asked for.
    if (read.size() >= kKeptTexts) read.clear();
    read.emplace(rshit, names);
    return names;
}

// Each table is indexed by the slot tag 0 to 2: tag 1 gives (6, 10) for an enemy and (1, 17) for
// the other side. A tag outside that range gives the zero tile instead of reading past the table.
engine::Vec2 AttackBase::dodgeTile(int side, int tag) {
    static const engine::Vec2 kEnemy[] = {{4, 6}, {6, 10}, {5, 5}};
    static const engine::Vec2 kOwn[] = {{1, 12}, {1, 17}, {3, 16}};
    if (tag < 0 || tag > 2) return engine::Vec2::ZERO;
    return side == PetNodeTypeEnemy ? kEnemy[tag] : kOwn[tag];
}

AttackBase::AttackBase() = default;

// Runs after the derived destructor, which has already let go of the target. The slot is emptied
// first, so a callback set off by the clean-up below finds no attack.
AttackBase::~AttackBase() {
    _alive.end();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (attacker != nullptr) {
        attacker->setCompletedListener(nullptr);
        attacker->setFrameEventListener(nullptr);
        attacker->release();
    }
}

void AttackBase::init(PetNode* a, FightLayer* layer) {
    // Released in the destructor, which keeps the attacker valid in every later callback. The
    // layer is stored without a retain, so it must not be destroyed while the attack still uses
    // it.
    a->retain();
    attacker = a;
    fightLayer = layer;
    // Before the attack can end itself, so the layer's watchdog can tell a lost attack from an ended one.
    if (layer != nullptr) layer->trackAttack(_alive.slot());
}

// The layer is told before the release, so it receives a live object. The release gives up the
// attack's own reference and may delete it at once, so callers must not touch members after this
// call.
void AttackBase::report() {
    FightLayer* layer = FightManager::getInstance()->getFightScene();
    if (layer == nullptr) layer = fightLayer;
    if (layer != nullptr) layer->attackEndCallback(this);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    release();
}

// --- melee ----------------------------------------------------------------------------------------

NormalAttackA::NormalAttackA(PetNode* a, PetNode* b, FightLayer* layer) { init(a, b, layer); }

NormalAttackA::~NormalAttackA() {
    // B's callbacks may belong to a later attack on it by now.
    if (target != nullptr) target->release();
    target = nullptr;
}

// Starts the chain that the callbacks carry on: walk to B, attack animation, its "damage" frame,
// hit effect, strike. When the attack animation ends, A walks home. Three flags collect the ends,
// and checkAttackOK reports when the last one is set.
void NormalAttackA::init(PetNode* a, PetNode* b, FightLayer* layer) {
    AttackBase::init(a, layer);
    target = b;
    startAttack(this, alive(), a, b);
    // Fixed at the start, so a change of A's attack power during the walk does not alter this hit.
    damage = a->getPetAttack();
    // Both orders are remembered up front: A is drawn one above B while it strikes (B at 5 puts A
    // at 6) and gets its own order back when the animation ends.
    attackerZOrder = a->getLocalZOrder();
    targetZOrder = b->getLocalZOrder();
    const auto slot = alive();
    a->runAction(engine::Sequence::create(engine::MoveTo::create(kWalkTime, b->getBAttackPos()),
                                          engine::CallFunc::create([slot] {
                                              NormalAttackA* self = live<NormalAttackA>(slot);
                                              if (self == nullptr) return;
                                              // Struck even at a target gone meanwhile: the strike's end walks A home.
                                              self->attacker->play(self->attacker->getPlayName(PetAnimationAttack),
                                                                   self->target);
                                              self->attacker->setLocalZOrder(self->targetZOrder + 1);
                                          })));
}

// Clears the listeners before giving up the reference, since B may be freed by the release. The
// null target then marks B as gone for the other methods, and a second call does nothing.
void NormalAttackA::forgetTarget() {
    if (target == nullptr) return;
    target->setCompletedListener(nullptr);
    target->setFrameEventListener(nullptr);
    target->release();
    target = nullptr;
}

void NormalAttackA::onFrameEventA(engine::Node* /*sender*/, const std::string& name) {
    if (name == "damage") attackEffect();
}

void NormalAttackA::attackEffect() {
    if (target != nullptr) hitEffect<NormalAttackA>(alive(), attacker, target);
}

// The callback has no captures, so it converts to the plain function pointer protect takes. It
// receives the attack after the liveness check, either at once for an aura or at the end of a
// dodge.
int NormalAttackA::checkUnAttackBuff(PetNode* b) {
    return protect<NormalAttackA>(alive(), b, fightLayer, [](NormalAttackA* self) {
        self->targetDone = true;
        self->checkAttackOK();
    });
}

void NormalAttackA::showAttack(engine::Ref* /*effect*/) {
    if (target == nullptr) return;
    // Both the protection path and the strike can lead to checkAttackOK, and through it to report
    // and its release. This extra reference keeps the object alive until damage has been written.
    retain();
    if (checkUnAttackBuff(target) == 0) damage = strike(attacker, target, damage);
    release();
}

void NormalAttackA::attackCompleted(engine::Ref* /*effect*/) {
    effectDone = true;
    checkAttackOK();
}

void NormalAttackA::onCompletedEventA(engine::Node* /*sender*/, const std::string& name) {
    // Other animations of A are ignored, or the end of an idle would start another walk home. The
    // ending carries over to the idle: "attack_rb" leads to "idle_rb", "attack_rt" to "idle_rt".
    if (!isAttackName(name)) return;
    const bool enemy = name.size() >= 2 && name.compare(name.size() - 2, 2, "rb") == 0;
    attacker->playByName(enemy ? "idle_rb" : "idle_rt");
    attacker->setFlip_X_Pet(true);
    attacker->setLocalZOrder(attackerZOrder);
    // Home comes from A's tile, as A now stands beside B. Without a layer A stays in place, but
    // the move still takes its 0.3 s and attackerBack still gets set.
    const engine::Vec2 home =
        fightLayer != nullptr ? fightLayer->getPosByTiledPos(attacker->getTiledPos()) : attacker->getPosition();
    const auto slot = alive();
    attacker->runAction(engine::Sequence::create(engine::MoveTo::create(kWalkTime, home),
                                                 engine::CallFunc::create([slot] {
                                                     NormalAttackA* self = live<NormalAttackA>(slot);
                                                     if (self == nullptr) return;
                                                     self->attackerBack = true;
                                                     self->attacker->setFlip_X_Pet(true);
                                                     self->attacker->play(PetAnimationIdle);
                                                     // Comes last because it may delete the attack.
                                                     self->checkAttackOK();
                                                 })));
}

void NormalAttackA::onCompletedEventB(engine::Node* /*sender*/, const std::string& name) {
    if (target == nullptr) return;
    // B's part is over, so its listeners are given up at once. The node itself stays held until
    // the destructor or a death notice.
    if (isBeattackName(name)) {
        target->setCompletedListener(nullptr);
        target->setFrameEventListener(nullptr);
        targetDone = true;
        checkAttackOK();
    } else if (!isIdleName(name)) {
        target->play(PetAnimationIdle);
    }
}

// B's frame events play no part here. The method exists because startAttack wires the same four
// callbacks for both kinds of attack.
void NormalAttackA::onFrameEventB(engine::Node* /*sender*/, const std::string& /*name*/) {}

// A dead B may never finish its reaction or the effect on it, so both count as done and the attack
// waits just for A to get home.
void NormalAttackA::petNodeDie(engine::Ref* petId) {
    if (!diedIsTarget(petId, target)) return;
    targetDone = true;
    effectDone = true;
    forgetTarget();
    checkAttackOK();
}

// The flags may be set in any order, and each place that sets one calls this. The reported flag
// prevents a second report, which would also release the object twice.
void NormalAttackA::checkAttackOK() {
    if (reported || !attackerBack || !targetDone || !effectDone) return;
    reported = true;
    report();
}

// --- ranged ---------------------------------------------------------------------------------------

NormalAttackB::NormalAttackB(PetNode* a, PetNode* b, FightLayer* layer) { init(a, b, layer); }

NormalAttackB::~NormalAttackB() {
    // Taking the bullet off the map with clean-up stops its flight, so its landing callback does
    // not run.
    dropBullet();
    forgetTarget();
}

// A stays in place, so the attack animation starts at once. Its "damage" frame fires the bullet,
// the landing starts the hit effect, and the effect's frame strikes. attackerDone takes the place
// of the walk home.
void NormalAttackB::init(PetNode* a, PetNode* b, FightLayer* layer) {
    AttackBase::init(a, layer);
    target = b;
    startAttack(this, alive(), a, b);
    damage = a->getPetAttack();
    a->play(a->getPlayName(PetAnimationAttack), b);
}

void NormalAttackB::forgetTarget() {
    if (target == nullptr) return;
    target->setCompletedListener(nullptr);
    target->setFrameEventListener(nullptr);
    target->release();
    target = nullptr;
}

// The field is cleared before the node is removed, so nothing called during the removal can take
// it for the bullet in flight. The release pairs with the retain in fireBullet.
void NormalAttackB::dropBullet() {
    if (bullet == nullptr) return;
    EffectNode* b = bullet;
    bullet = nullptr;
    b->removeFromParentAndCleanup(true);
    b->release();
}

void NormalAttackB::onFrameEventA(engine::Node* /*sender*/, const std::string& name) {
    if (name == "damage" && target != nullptr) fireBullet();
}

void NormalAttackB::fireBullet() {
    const engine::Vec2 start = attacker->getBulletPosition();
    engine::Vec2 end = target->getBBulletPosition();
    float angle = FightLayer::getAngle(start, end);
    if (start.x != end.x) angle -= 90.f;
    const FightPetObj* pet = attacker->getFightPetObj();
    const std::string names = pet != nullptr ? pet->getRsbullet() : std::string();
    EffectNode* shot = names.empty() ? nullptr : EffectNode::create(names.c_str(), false);
    if (shot == nullptr) {
        // Nothing to fly: the hit lands at once.
        attackEffect(nullptr);
        return;
    }
    // Aims at B's own position for such a scene. This has to come before the distance is measured,
    // so that the flight time fits the real path.
    if (shot->getPositionAtShadow()) end = target->getPosition();
    shot->playByIndex(0);
    engine::Node* map = fightLayer != nullptr ? fightLayer->getMapNode() : nullptr;
    if (map == nullptr) map = target->getParent();
    if (map != nullptr) map->addChild(shot, target->getLocalZOrder() + 1);
    shot->setPosition(start);
    if (!shot->getNoRotation()) shot->setRotation(angle);
    // At most one bullet is held: a second "damage" frame during a flight replaces the first
    // bullet, which then lands no hit.
    dropBullet();
    shot->retain();
    bullet = shot;
    // A scene without a positive speed lands at once rather than never.
    const float distance = std::hypot(end.x - start.x, end.y - start.y);
    // Speed is distance per second: from (100, 100) to (400, 500) is 500, which takes 0.5 s at
    // speed 1000.
    const float time = shot->getSpeed() > 0 ? distance / static_cast<float>(shot->getSpeed()) : 0.f;
    const auto slot = alive();
    shot->runAction(engine::Sequence::create(engine::MoveTo::create(time, end), engine::CallFunc::create([slot, shot] {
        if (NormalAttackB* self = live<NormalAttackB>(slot)) {
            // The pointer is just compared with the held bullet, so a shot that has been replaced
            // or dropped does not count as a landing.
            if (self->bullet == shot) self->attackEffect(shot);
        }
    })));
}

void NormalAttackB::attackEffect(EffectNode* landed) {
    retain();
    // With null, the case of no bullet scene, there is nothing to remove. If B died during the
    // flight the bullet still goes, but no effect starts.
    if (landed != nullptr && landed == bullet) dropBullet();
    if (target != nullptr) hitEffect<NormalAttackB>(alive(), attacker, target);
    release();
}

int NormalAttackB::checkUnAttackBuff(PetNode* b) {
    return protect<NormalAttackB>(alive(), b, fightLayer, [](NormalAttackB* self) {
        self->targetDone = true;
        self->checkAttackOK();
    });
}

void NormalAttackB::showAttack(engine::Ref* /*effect*/) {
    if (target == nullptr) return;
    // Holds the attack through the strike, as in the melee case: a death notice on the way may
    // give up its own reference.
    retain();
    if (checkUnAttackBuff(target) == 0) damage = strike(attacker, target, damage);
    release();
}

void NormalAttackB::attackCompleted(engine::Ref* /*effect*/) {
    effectDone = true;
    checkAttackOK();
}

void NormalAttackB::onCompletedEventA(engine::Node* /*sender*/, const std::string& name) {
    if (!isAttackName(name)) return;
    // Can come before or after the bullet lands, so the report may wait for B and the effect, or
    // they for this.
    attackerDone = true;
    attacker->play(PetAnimationIdle);
    checkAttackOK();
}

void NormalAttackB::onCompletedEventB(engine::Node* /*sender*/, const std::string& name) {
    if (target == nullptr) return;
    if (isBeattackName(name)) {
        targetDone = true;
        checkAttackOK();
    } else if (!isIdleName(name)) {
        target->play(PetAnimationIdle);
    }
}

void NormalAttackB::onFrameEventB(engine::Node* /*sender*/, const std::string& /*name*/) {}

void NormalAttackB::petNodeDie(engine::Ref* petId) {
    if (!diedIsTarget(petId, target)) return;
    targetDone = true;
    effectDone = true;
    forgetTarget();
    const FightPetObj* a = attacker->getFightPetObj();
    if (a != nullptr && a->getNowHp() < 1) {
        // The attacker is gone too: nobody waits for this attack, so it ends unreported.
        reported = true;
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        release();
        return;
    }
    checkAttackOK();
}

// Same single-report rule as melee, with attackerDone in place of attackerBack. If B dies in
// flight the report can come before the landing, and the destructor then removes the bullet.
void NormalAttackB::checkAttackOK() {
    if (reported || !attackerDone || !targetDone || !effectDone) return;
    reported = true;
    report();
}
