// FightLayer's loop: one action at a time, the release and its watchdog, the map's depths, the targets, the player's target choice and the target hint.
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Features/WorldMap/EventInfoManager.h"
#include "Model/AccountManager.h"
#include "Model/EventInfo.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/NormalAttack.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ArrowsSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtilPanels.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Seconds that one action may hold the loop before updateAttack() releases it by force. Time spent
// in a pause is not counted.
constexpr float kWatchdog = 5.f;
constexpr int kStationCount = 9;  // the smallest-station search starts above every station
// Far above the figures, whose depth in updateZorder() is at most 100.
constexpr int kEffectDepth = 9999;
constexpr int kHintChapterLimit = 307;
constexpr int kTutorialAccountState = 9;
constexpr const char* kElementFile = "res/all/ccbi/element_relation.ccbi";
constexpr const char* kConfirmFile = "selected_target_confirm.ccbi";
constexpr const char* kDotFrame = "selected_target_indicator.png";

bool alive(const PetNode* p) { return !battle::isDead(p); }
// This helper and idOf() read the fight object without a check, so callers test alive() or
// getFightPetObj() first.
PetNodeType sideOf(const PetNode* p) { return p->getFightPetObj()->getPetNodeType(); }
int idOf(const PetNode* p) { return p->getFightPetObj()->getId(); }
/** The share of hit points left in whole percent; 0 for a total of 0 or less. */
int hpShare(const PetNode* p) {
    // The product is taken as long long because hit points times 100 can pass the range of an int:
    // 30000000 * 100 does. With 30000000 of 40000000 left the share is 75.
    const FightPetObj* o = p->getFightPetObj();
    return o->getTotalHp() > 0 ? static_cast<int>(static_cast<long long>(o->getNowHp()) * 100 / o->getTotalHp()) : 0;
}
using battle::account;

} // namespace

// --- the loop ---------------------------------------------------------------------------------

bool FightLayer::isAttack(PetNode* pet) { return alive(pet) && !pet->isUnAttackBuf(); }

// One tick of the loop. It first watches for an action that does not end, then, if nothing is
// running, starts at most one action. Skills come before normal attacks, and the clocks stand
// still until the action reports its end.
void FightLayer::updateAttack(float dt) {
    if (_observer) _observer->updateAttack();
    FightManager* manager = FightManager::getInstance();
    const bool paused = manager->getPauseGame();
    _stuckTime += dt;
    // Reached only when an action has held the loop for more than 5 seconds of unpaused time,
    // since an idle tick sets the counter back to 0 further down. The release clears both skill
    // flags, so a skill that was half done cannot affect the next one.
    if (_stuckTime > kWatchdog) {
        if (paused) {
            _stuckTime = 0.f;
        } else if (_isAttacking) {
            // A lost end must not leave the clocks frozen for good: the full release.
            abandonRunningAttack();
            _currentActor = nullptr;
            _skillMoveDone = false;
            _skillEffectsDone = false;
            setIsAttackingTrue();
        }
    } else if (paused || _softPaused) {
        _stuckTime = 0.f;
    }
    // One action at a time: while one runs, while the game is paused or after the end, the tick
    // starts nothing.
    if (_isAttacking || paused || manager->getGameOver()) return;
    _stuckTime = 0.f;

    // A skill without its three step lists can never run: it is dropped and passed over, so the
    // turn goes on to the next pet. Ending the tick on it would let a pet whose full clock raises
    // it again every frame (auto fight, a cool-down of 0) take every tick.
    auto takesSkillTurn = [manager](PetNode* p) {
        // A pet that is dead or held by a buff is passed over but keeps its ready skill, so it can
        // cast once it is able to act.
        if (!isAttack(p) || !p->getSkillOK()) return false;
        if (p->getFightPetObj()->getSkilllocation().size() == 3) return true;
        p->setSkillOK(false);
        manager->removePetNodeToSkillAttackQueue(p);
        return false;
    };
    PetNode* caster = nullptr;
    // An adventure goes through the pets in map order, while other battles follow the order of the
    // skill queue. Both loops walk a copy, because takesSkillTurn() takes pets out of the queue on
    // the way.
    if (_fightType == FightTypeAdventure) {
        const std::vector<PetNode*> order = _petNodes;
        for (PetNode* p : order) {
            if (takesSkillTurn(p)) {
                caster = p;
                break;
            }
        }
    } else {
        const std::list<PetNode*> queue = manager->getSkillAttackQueue();
        for (PetNode* p : queue) {
            if (takesSkillTurn(p)) {
                caster = p;
                break;
            }
        }
    }
    if (caster != nullptr) {
        // Both halves of the skill start as open. nextAttack() ends the turn only when the
        // movement and the effects are both marked as done.
        _skillMoveDone = false;
        _skillEffectsDone = false;
        _attackKind = 2;
        _skillSteps = caster->getFightPetObj()->getSkilllocation();
        // Set before the skill starts, because skillEndCallback() hands this pet to nextAttack().
        _currentActor = caster;
        setIsAttack();
        pausePetNodeAttackCD();
        _firstHit = true;
        onAttack_Skill(caster);
        manager->removePetNodeToSkillAttackQueue(caster);
        return;
    }

    const std::list<PetNode*> queue = manager->getAttackQueue();
    for (PetNode* p : queue) {
        // A pet that cannot act now is skipped without leaving the queue, so it keeps its place
        // for a later tick.
        if (!isAttack(p)) continue;
        _currentActor = p;
        setIsAttack();
        // Without a target, or with a skill still ready, no attack starts. The two fields are then
        // put back by hand and the next pet is tried. The clocks need no release, since they are
        // stopped only after a successful start.
        if (!onAttack(p)) {
            _currentActor = nullptr;
            _isAttacking = false;
            continue;
        }
        manager->removePetNodeToAttackQueue(p);
        pausePetNodeAttackCD();
        // The attacker's clock starts again from 0, so the pet has to wait its full time before
        // the next normal attack.
        p->getFightPetObj()->setNowAttackCDTime(0);
        return;
    }
}

// Ends the current attack without waiting for its report. The slot may already hold null, and then
// there is nothing to end. It is let go before abandon(), so a call that comes back here during it
// finds no attack.
void FightLayer::abandonRunningAttack() {
    if (!_runningAttack) return;
    AttackBase* lost = *_runningAttack;
    _runningAttack.reset();
    if (lost != nullptr) lost->abandon();
}

// Starts a normal attack and tells whether it did. The pet's own attack type picks the class: near
// attackers get NormalAttackA, others NormalAttackB. The caller must not record the turn as used
// when this returns false.
bool FightLayer::onAttack(PetNode* attacker) {
    if (attacker == nullptr || attacker->getSkillOK()) return false;
    PetNode* target = getAttackPetNode(attacker);
    if (target == nullptr) return false;
    _attackKind = attacker->getFightPetObj()->getAttackType();
    // The attack owns itself and releases itself when it reports its end.
    if (_attackKind == AttackTypeNear) {
        new NormalAttackA(attacker, target, this);
    } else {
        new NormalAttackB(attacker, target, this);
    }
    return true;
}

// Stops the clocks of the pets on the map, so nobody gains time while another pet acts.
// setIsAttackingTrue() is the counterpart that starts them again.
void FightLayer::pausePetNodeAttackCD() {
    for (PetNode* p : _petNodes) p->setIsStopCD(true);
}

// Against its name, this sets _isAttacking to false: it gives the turn back, restarts the clocks
// and resets the watchdog. Once the battle is finished it does nothing, which keeps the pets
// frozen through the closing scene.
void FightLayer::setIsAttackingTrue() {
    if (_finished) return;
    _isAttacking = false;
    _stuckTime = 0.f;
    for (PetNode* p : _petNodes) p->setIsStopCD(false);
    _firstHit = true;
}

// Called by a normal attack at its end. The animation listeners are taken off the pets before the
// loop is released, so a late animation event of this attack cannot fall into the next one.
void FightLayer::attackEndCallback(AttackBase* attack) {
    if (_observer) _observer->attackEnded(attack);
    for (PetNode* p : _petNodes) {
        p->setCompletedListener(nullptr);
        p->setFrameEventListener(nullptr);
    }
    _currentActor = nullptr;
    setIsAttackingTrue();
}

// Ends a skill's turn once both halves are done. A call that comes while either flag is still
// false changes nothing, so the half that finishes last is the one that releases the loop.
void FightLayer::nextAttack(PetNode* actor) {
    if (!_skillMoveDone || !_skillEffectsDone) return;
    FightManager::getInstance()->noticeCenterDo(RegisterTypeBuffResume);
    _skillMoveDone = false;
    _skillEffectsDone = false;
    // The actor may be null if it died during its own skill, as petNodeDead() clears
    // _currentActor. The turn still has to be released then.
    if (actor != nullptr) actor->updatePercentage();
    _currentActor = nullptr;
    setIsAttackingTrue();
}

// Marks only the effects as done. If the movement is still under way, nextAttack() returns and the
// turn stays held.
void FightLayer::skillEndCallback() {
    if (_observer) _observer->skillEnded();
    _skillEffectsDone = true;
    nextAttack(_currentActor);
}

void FightLayer::checkDeadIsAttackAPet(PetNode* node) {
    if (_observer) _observer->checkDead(node);
    // Only the pet that holds the turn may give it back. For another node the running action goes
    // on undisturbed.
    if (node == nullptr || node != _currentActor) return;
    _currentActor = nullptr;
    setIsAttackingTrue();
}

// Orders what stands on the map by height, so that a figure lower on the screen covers one behind
// it. It rests during a pause, which leaves the depths of an open target choice alone.
void FightLayer::updateZorder(float /*dt*/) {
    FightManager* manager = FightManager::peekInstance();
    if (_mapNode == nullptr || (manager != nullptr && manager->getPauseGame()) || _tameBusy) return;
    for (engine::Node* child : _mapNode->getChildren()) {
        // The ground and the choice's dark layer stay beneath everything standing on the map.
        if (child == _groundMap || child == _targetOverlay) continue;
        // EffectNode is final: its type alone tells, without the cast's walk of the figures' bases.
        if (typeid(*child) == typeid(EffectNode)) {
            // Effects marked as below the character keep the depth they already have; the others
            // go to the top.
            if (!static_cast<EffectNode*>(child)->getBelowCharacter()) child->setLocalZOrder(kEffectDepth);
            continue;
        }
        // Each 15 points of height put a figure one step further back: y = 40 gives step 2 and
        // depth 98. A negative y counts as step 0, so 100 is the highest depth.
        const int step = std::max(0, static_cast<int>(std::floor(child->getPositionY() / 15.f)));
        child->setLocalZOrder(100 - step);
    }
}

// --- targets ----------------------------------------------------------------------------------

PetNode* FightLayer::getAttackPetNode(PetNode* attacker) const {
    // Picks a target in three steps: the enemy chosen by the player if it still lives, then the
    // one standing opposite at the same station, then the one with the smallest station. Null
    // means that no living opponent is left.
    if (attacker == nullptr || attacker->getFightPetObj() == nullptr) return nullptr;
    const PetNodeType side = sideOf(attacker);
    for (PetNode* p : _petNodes) {
        if (alive(p) && sideOf(p) != side && idOf(p) == attacker->getAttactId()) return p;
    }
    // A pet at station 2 skips the search for its opposite and goes straight to the smallest
    // station.
    if (attacker->getTag() != 2) {
        if (PetNode* p = getPosSameHeroNode(attacker->getTag(), side)) return p;
    }
    return getSmallNumHeroNode(side);
}

// The side passed in is the attacker's own, and the search looks at the other one.
// getSmallNumHeroNode() uses its argument in the same way.
PetNode* FightLayer::getPosSameHeroNode(int station, PetNodeType side) const {
    for (PetNode* p : _petNodes) {
        if (alive(p) && sideOf(p) != side && p->getTag() == station) return p;
    }
    return nullptr;
}

PetNode* FightLayer::getSmallNumHeroNode(PetNodeType side) const {
    PetNode* best = nullptr;
    int station = kStationCount;
    for (PetNode* p : _petNodes) {
        // The strict comparison keeps the first pet found if two share a station. A station of
        // kStationCount or more would not be picked.
        if (alive(p) && sideOf(p) != side && p->getTag() < station) {
            station = p->getTag();
            best = p;
        }
    }
    return best;
}

// Finds the first enemy that is not the attacker's automatic target, or null if there is no other
// one.
PetNode* FightLayer::getUnAttackPetNode(PetNode* attacker) const {
    PetNode* target = getAttackPetNode(attacker);
    for (PetNode* p : _petNodes) {
        if (p->getFightPetObj() != nullptr && sideOf(p) == PetNodeTypeEnemy && p != target) return p;
    }
    return nullptr;
}

// Compares shares, not points: 60 of 200 is 30 percent and ranks below 50 of 100. Shares are whole
// percents, so close values can count as equal.
bool FightLayer::lessHp(PetNode* a, PetNode* b) { return hpShare(a) < hpShare(b); }
bool FightLayer::lessTotalHp(PetNode* a, PetNode* b) {
    return a->getFightPetObj()->getTotalHp() < b->getFightPetObj()->getTotalHp();
}
// Ranking by attack only looks: the attack itself is what spends a buff's round.
bool FightLayer::lessAttack(PetNode* a, PetNode* b) { return a->getPetAttackNoCutBuff() < b->getPetAttackNoCutBuff(); }
bool FightLayer::lessAttackSpeed(PetNode* a, PetNode* b) {
    return a->getFightPetObj()->getAttackCDTime() < b->getFightPetObj()->getAttackCDTime();
}

// Finds the living pet of one side with the lowest value, where the code says which value. The
// result holds one pet, or none if the side is empty.
std::vector<PetNode*> FightLayer::getAttackPetNodesMin(int targetCode, PetNodeType side,
                                                       const std::string& buffKey) const {
    std::vector<PetNode*> pets;
    for (PetNode* p : _petNodes) {
        if (alive(p) && sideOf(p) == side) pets.push_back(p);
    }
    if (pets.empty()) return {};
    // Codes from 7151 on mean the same rule for the other side, 50 higher. 7157 becomes 7107 here
    // and ranks by attack time; the side itself comes in as a parameter.
    const int code = targetCode >= 7151 ? targetCode - 50 : targetCode;
    bool (*less)(PetNode*, PetNode*) = &FightLayer::lessHp;
    if (code == 7105) less = &FightLayer::lessAttack;
    if (code == 7107) less = &FightLayer::lessAttackSpeed;
    if (code == 7109) less = &FightLayer::lessTotalHp;
    // The sort is stable, so pets with equal values stay in map order and the choice does not
    // change from call to call.
    std::stable_sort(pets.begin(), pets.end(), less);
    // With a buff key, 7103 takes the weakest pet that does not carry that buff yet. If each of
    // them has it, the choice falls back to the weakest of all.
    if (code == 7103 && !buffKey.empty()) {
        for (PetNode* p : pets) {
            if (p->getBuffByUnkey(buffKey) == nullptr) return {p};
        }
    }
    return {pets.front()};
}

// Counterpart of getAttackPetNodesMin() for the highest value, with the same folding of the codes:
// 7160 becomes 7110 and compares total hit points.
std::vector<PetNode*> FightLayer::getAttackPetNodesMax(int targetCode, PetNodeType side) const {
    const int code = targetCode >= 7151 ? targetCode - 50 : targetCode;
    PetNode* best = nullptr;
    long long bestValue = 0;
    for (PetNode* p : _petNodes) {
        if (!alive(p) || sideOf(p) != side) continue;
        const FightPetObj* o = p->getFightPetObj();
        long long v = 0;
        switch (code) {
        case 7104: v = o->getNowHp(); break;
        case 7108: v = o->getAttackCDTime(); break;
        case 7110: v = o->getTotalHp(); break;
        default: v = p->getPetAttackNoCutBuff(); break;  // 7106, 7112
        }
        // The null test lets the first pet in whatever its value, even 0. After that only a
        // strictly greater value wins, so the earlier pet is kept on a tie.
        if (best == nullptr || v > bestValue) {
            best = p;
            bestValue = v;
        }
    }
    if (best == nullptr) return {};
    return {best};
}

// Turns a skill's target code into pets. Codes in the 7100s up to 7113 pick from the caster's own
// side, those from 7151 on from the other side. An unknown code or a caster without a fight object
// gives an empty list, so callers must be ready for no target.
std::vector<PetNode*> FightLayer::getAttackPetNodes(PetNode* caster, int code, const std::string& buffKey) const {
    if (caster == nullptr || caster->getFightPetObj() == nullptr) return {};
    const PetNodeType own = sideOf(caster);
    const PetNodeType other = own == PetNodeTypeOwn ? PetNodeTypeEnemy : PetNodeTypeOwn;
    auto all = [this](PetNodeType side) {
        std::vector<PetNode*> out;
        for (PetNode* p : _petNodes) {
            if (alive(p) && sideOf(p) == side) out.push_back(p);
        }
        return out;
    };
    switch (code) {
    case 7101: return {caster};
    case 7102: return all(own);
    case 7152: return all(other);
    case 7103: case 7105: case 7107: case 7109: return getAttackPetNodesMin(code, own, buffKey);
    case 7153: case 7155: case 7157: case 7159: return getAttackPetNodesMin(code, other, buffKey);
    case 7104: case 7106: case 7108: case 7110: case 7112: return getAttackPetNodesMax(code, own);
    case 7154: case 7156: case 7158: case 7160: case 7162: return getAttackPetNodesMax(code, other);
    // One living pet of the caster's side at random. The empty check has to come first, because
    // the modulo would otherwise divide by 0.
    case 7111: {
        const std::vector<PetNode*> pets = all(own);
        if (pets.empty()) return {};
        return {pets[static_cast<std::size_t>(engine::rand48::lrand48() % static_cast<long>(pets.size()))]};
    }
    // A random own pet among those that carry at least one of the four listed buffs. The break
    // puts a pet with several of them in the list only once, so it gets no higher chance.
    case 7113: {
        std::vector<PetNode*> debuffed;
        for (PetNode* p : all(own)) {
            for (const char* key : {EffectNode::kContinueDamage1, EffectNode::kContinueDamage2, EffectNode::kLowerDamage,
                                    EffectNode::kStopAttackWait}) {
                if (p->getBuffByUnkey(key) != nullptr) {
                    debuffed.push_back(p);
                    break;
                }
            }
        }
        if (debuffed.empty()) return {};
        const int at = engine::random::randomInt(0, static_cast<int>(debuffed.size()) - 1);
        return {debuffed[static_cast<std::size_t>(at)]};
    }
    case 7151: {
        if (PetNode* p = getAttackPetNode(caster)) return {p};
        return {};
    }
    // Aims at the opponent due to act next: the first living one in the attack queue or, if none
    // waits there, the one whose attack clock has the highest value. On equal clocks the later pet
    // in the list is taken because of the >=.
    case 7161: {
        for (PetNode* p : FightManager::getInstance()->getAttackQueue()) {
            if (alive(p) && sideOf(p) == other) return {p};
        }
        PetNode* best = nullptr;
        for (PetNode* p : all(other)) {
            if (best == nullptr ||
                p->getFightPetObj()->getNowAttackCDTime() >= best->getFightPetObj()->getNowAttackCDTime()) {
                best = p;
            }
        }
        if (best == nullptr) return {};
        return {best};
    }
    default: return {};
    }
}

// --- the player's target choice -----------------------------------------------------------------

bool FightLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // When the result card is up and the egg is shown, a touch anywhere leaves the battle. _exited
    // keeps a second touch from doing so again.
    if (_resultCard != nullptr && _eggShown && !_exited) {
        onExitFightLayer();
        return false;
    }
    if (_tameBusy || _finished || _fightType == FightTypePlayer) return false;
    if (!_touchEnabled && !UiUtilPanels::hasVisibleParents(this)) return false;
    if (PetNode* pet = getItemForTouch(touch)) {
        _touchedPet = pet;
        return true;
    }
    _touchedPet = nullptr;
    // While a choice is open a touch on empty ground is claimed as well, so that onTouchEnded()
    // can close the choice. With no choice open the touch only clears the hint arrows and is let
    // through.
    if (_targetOverlay != nullptr) return true;
    for (PetNode* p : _petNodes) {
        p->removeArrowsSprite();
        p->setFightGuidePet(false);
    }
    return false;
}

void FightLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!_touchEnabled) return;
    PetNode* pet = getItemForTouch(touch);
    // Counts as a tap when the finger lifts on the pet it came down on, or on no pet at all.
    // Sliding from one pet to another does nothing, while sliding off into empty ground is handled
    // like a tap there.
    if (pet == _touchedPet || pet == nullptr) {
        // Ends the target hint for this battle: checkFightGuide() returns early once it is set.
        _targetChosen = true;
        petNodeTouchBegan(pet);
    }
}

void FightLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

PetNode* FightLayer::getItemForTouch(engine::Touch* touch) const {
    if (touch == nullptr) return nullptr;
    for (PetNode* p : _petNodes) {
        if (!p->isVisible()) continue;
        // The touch is turned into the pet's own coordinates before the test. Where two pets
        // overlap, the first in the list gets it.
        if (p->rect().containsPoint(p->convertToNodeSpace(touch->getLocation()))) return p;
    }
    return nullptr;
}

// Handles a tap during the target choice. A tap on an own pet pauses the game and opens the
// choice, the next tap on an enemy stores it as the target, and a second tap on the same pet or
// one on empty ground cancels. Each way of closing resumes the game.
void FightLayer::petNodeTouchBegan(PetNode* pet) {
    if (_hudNode != nullptr) _hudNode->setLocalZOrder(3);
    if (_mapNode != nullptr) _mapNode->setLocalZOrder(2);
    auto closeChoice = [this] {
        if (_targetOverlay != nullptr) {
            _targetOverlay->removeFromParent();
            _targetOverlay = nullptr;
        }
        for (PetNode* p : _petNodes) {
            p->removeElement_relation();
            p->removeArrowsSprite();
            p->setFightGuidePet(false);
        }
        // -1 marks that no pet is choosing, so the next tap on the same pet opens the choice again
        // instead of cancelling it.
        _choosingPetId = -1;
    };
    auto confirmOn = [](PetNode* enemy) {
        EffectNode* confirm = EffectNode::create(kConfirmFile, true);
        if (confirm == nullptr) return;
        confirm->playByIndex(0);
        enemy->addSelect(confirm);
    };
    if (pet == nullptr || pet->getFightPetObj() == nullptr) {
        // While a guide target is set, a tap on empty ground does not close the choice.
        if (_targetOverlay != nullptr && _guideTarget == nullptr) {
            closeChoice();
            resumeGame();
        }
        return;
    }
    if (idOf(pet) == _choosingPetId) {
        closeChoice();
        resumeGame();
        return;
    }
    if (sideOf(pet) == PetNodeTypeEnemy) {
        for (PetNode* p : _petNodes) {
            p->removeArrowsSprite();
            p->setFightGuidePet(false);
        }
        // Without an open choice a tap on an enemy only clears the arrows; there is no pet to give
        // the target to.
        if (_targetOverlay == nullptr) return;
        PetNode* chooser = nullptr;
        for (PetNode* p : _petNodes) {
            if (p->getFightPetObj() != nullptr && idOf(p) == _choosingPetId) chooser = p;
        }
        // A guided choice accepts only the given enemy. Other enemies are ignored and the choice
        // stays open.
        if (_guideTarget != nullptr && pet != _guideTarget) return;
        if (_guideTarget != nullptr) {
            engine::NotificationCenter::getInstance()->postNotification("CHOOSE_ATTACK_TRAGET_NOTIFICATION", pet);
            _guideTarget = nullptr;
        }
        // Stores the target on the choosing pet. getAttackPetNode() prefers this id for as long as
        // that enemy lives, then goes back to the automatic choice.
        if (chooser != nullptr) chooser->setAttactId(idOf(pet));
        confirmOn(pet);
        closeChoice();
        resumeGame();
        return;
    }

    // Changing from one own pet to another replaces the overlay without pausing again. The game
    // was already stopped by the first choice and is resumed once, when the choice closes.
    _choosingPetId = idOf(pet);
    if (_targetOverlay != nullptr) {
        _targetOverlay->removeFromParent();
        _targetOverlay = nullptr;
    } else {
        pauseGame();
    }
    FightManager* manager = FightManager::getInstance();
    for (PetNode* enemy : _petNodes) {
        if (enemy->getFightPetObj() == nullptr || sideOf(enemy) != PetNodeTypeEnemy) continue;
        const DamageType relation = manager->getDamageType(pet, enemy);
        enemy->removeElement_relation();
        if (engine::Node* marker = SceneFileFactory::createNode(kElementFile)) {
            marker->setName("trait");
            if (auto* timeline = dynamic_cast<engine::AnimationManager*>(marker->getUserObject())) {
                // The damage relation serves directly as the number of the animation sequence, so
                // the order of DamageType and of the sequences in the scene file must stay in
                // step.
                timeline->runAnimationsForSequenceIdTweenDuration(static_cast<int>(relation), 0.f);
            }
            enemy->addSelect(marker);
        }
        // The hint moves from the pet to the enemy. The guide flag is cleared at the first enemy
        // with this relation, so only that one gets an arrow.
        if (relation == DamageTypeSuppress && pet->getFightGuidePet()) {
            enemy->runArrowsSprite();
            pet->setFightGuidePet(false);
            pet->removeArrowsSprite();
        }
    }
    PetNode* target = nullptr;
    for (PetNode* p : _petNodes) {
        if (alive(p) && sideOf(p) == PetNodeTypeEnemy && idOf(p) == pet->getAttactId()) target = p;
    }
    // With no living chosen target, the line leads to the enemy the pet would attack by itself.
    if (target == nullptr) target = getAttackPetNode(pet);
    if (target != nullptr && _mapNode != nullptr) {
        engine::Node* overlay = engine::Node::create();
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), win.width * 10, win.height * 10);
        if (dark != nullptr) {
            // The layer is ten screens wide and high and is shifted back by half of that, so it is
            // centred on the map's origin. A screen 960 wide gives 9600, from -4800 to 4800, which
            // still covers the view when the map is moved.
            dark->setPosition(-win.width * 5, -win.height * 5);
            overlay->addChild(dark);
        }
        engine::Node* row = engine::Node::create();
        row->setPosition(pet->getPosition());
        row->setRotation(getAngle(target->getPosition(), pet->getPosition()) + 90.f);
        overlay->addChild(row);
        if (engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName(kDotFrame)) {
            // The first sprite only serves to measure the dot. A width of 0 is left out because
            // the distance is divided by it.
            const float w = probe->getContentSize().width;
            if (w > 0.f) {
                const float distance = pet->getPosition().distance(target->getPosition());
                // At least one dot is drawn, even at distance 0. A distance of 100 with dots 30
                // wide gives floor(4.33) = 4 dots, at 0, 30, 60 and 90.
                const int n = static_cast<int>(std::floor(distance / w + 1.f));
                for (int j = 0; j < n; ++j) {
                    engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName(kDotFrame);
                    dot->setAnchorPoint(engine::Vec2(0.f, 0.5f));
                    dot->setPosition(static_cast<float>(j) * w, 0.f);
                    dot->setOpacity(0);
                    // The fade takes 0.3 seconds longer with each dot, so the line seems to grow
                    // from the pet towards the target.
                    dot->runAction(engine::FadeIn::create(static_cast<float>(j) * 0.3f));
                    row->addChild(dot);
                }
            }
        }
        _mapNode->addChild(overlay, 1);
        _targetOverlay = overlay;
    }
    engine::NotificationCenter::getInstance()->postNotification("CHOOSE_MYPET_NOTIFICATION", pet);
    // The map is raised above the hud node for the choice, so its dark layer covers the hud too.
    // The next tap starts by putting the old order back.
    if (_hudNode != nullptr) _hudNode->setLocalZOrder(2);
    if (_mapNode != nullptr) _mapNode->setLocalZOrder(3);
}

// --- the target hint ------------------------------------------------------------------------------

void FightLayer::checkFightGuide() {
    // Marks at most one own pet with an arrow to show the player that a better target can be
    // chosen. It gives up in battles against players, after the player's first tap and once the
    // item guide has been shown.
    if (_observer) _observer->checkFightGuide();
    if (_fightType == FightTypePlayer || _targetChosen || _itemGuideShown) return;
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    EventInfo* event = adventure != nullptr ? adventure->getCurrentEvent() : nullptr;
    if (event == nullptr || event->getCpid() >= kHintChapterLimit) return;
    ZQAccount* a = account();
    if (a != nullptr && a->getState() == kTutorialAccountState) return;
    _guidePets.clear();
    int enemies = 0;
    for (PetNode* p : _petNodes) {
        if (alive(p) && sideOf(p) == PetNodeTypeEnemy) ++enemies;
    }
    // With a single enemy there is nothing to choose between.
    if (enemies == 1) return;
    FightManager* manager = FightManager::getInstance();
    PetNode* taken = nullptr;
    for (PetNode* own : _petNodes) {
        if (!alive(own) || sideOf(own) != PetNodeTypeOwn) continue;
        PetNode* automatic = getAttackPetNode(own);
        for (PetNode* enemy : _petNodes) {
            // Looks first for an own pet that suppresses an enemy it would not attack by itself,
            // since that is where a choice by hand changes something.
            if (alive(enemy) && sideOf(enemy) == PetNodeTypeEnemy && enemy != automatic &&
                manager->getDamageType(own, enemy) == DamageTypeSuppress) {
                taken = own;
                break;
            }
        }
        if (taken != nullptr) break;
    }
    // If no such pet exists, the hint falls to the first own pet whose automatic target is already
    // one it suppresses.
    if (taken == nullptr) {
        for (PetNode* own : _petNodes) {
            if (!alive(own) || sideOf(own) != PetNodeTypeOwn) continue;
            PetNode* automatic = getAttackPetNode(own);
            if (automatic != nullptr && manager->getDamageType(own, automatic) == DamageTypeSuppress) {
                taken = own;
                break;
            }
        }
    }
    if (taken == nullptr) return;
    _guidePets.push_back(taken);
    // The flag is what petNodeTouchBegan() reads when this pet is tapped, to pass the arrow on to
    // the suppressed enemy.
    taken->setFightGuidePet(true);
    taken->runArrowsSprite();
}
