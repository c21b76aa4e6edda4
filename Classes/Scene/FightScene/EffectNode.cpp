// EffectNode: reading effects, their frame events and chain links, instant skills and item effects, and counted or timed buffs.
#include "Scene/FightScene/EffectNode.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetSkillTypes.h"
#include "UI/SceneFileFactory.h"
#include "engine/base/Value.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"

namespace {

// Plays battle effects read from scene files and turns their timeline events into skill results,
// follow-up effects and lasting buffs. A name list gives the effect to load and the chain of links
// after it. onEnter() hooks up the animation manager, whose frame events reach effectFrame(),
// showSingleEffectFrame() or createFrame(); these run the skill, place the next link, or make the
// node a buff. A buff runs down by rounds in cutDownRound() or by time in cutDownEffectTime(), and
// both finish with the "disappear" timeline.
constexpr int kBelowCharacterZ = -1;
constexpr int kAboveCharacterZ = 1;
constexpr int kMapBelowZ = 0;
constexpr int kMapAboveZ = 9999;
constexpr const char* kSheetSuffix = "battle.plist";

// Keeps empty pieces and returns at least one: "a,,b" gives "a", "", "b", and an empty text gives
// one empty piece. fromNames() relies on this when it takes the front without a check.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

/** Sheets named "..._battle.plist" are the effects' own and go after the battle. */
bool isBattleSheet(const std::string& sheet) {
    // Compares what follows the last underscore: "fire_battle.plist" leaves "battle.plist" and
    // matches, and so does a sheet named just "battle.plist".
    const size_t cut = sheet.rfind('_');
    return (cut == std::string::npos ? sheet : sheet.substr(cut + 1)) == kSheetSuffix;
}

// Converts a pointer to an EffectNode method into the engine's general callback type. Such a
// pointer may only be called on an EffectNode, which holds here because it is registered together
// with this.
template <class F>
engine::SEL_CallFunc notice(F f) {
    return static_cast<engine::SEL_CallFunc>(f);
}

} // namespace

// The table's order is the numbering of the buff types, so 0 is kRecovery and 3 is kShield; a type
// added or moved elsewhere must be moved here too. Numbers outside the table give an empty key,
// which isBuffType() treats as no match.
std::string EffectNode::keyOfType(int buffType) {
    static constexpr const char* kKeys[] = {kRecovery,        kDodge,          kInvincibleAura, kShield,
                                            kImproveDamage,   kStopAttackWait, kLowerDamage,    kContinueDamage2,
                                            kContinueDamage1, kHeal,           kOneTimeDamage};
    if (buffType < 0 || static_cast<size_t>(buffType) >= std::size(kKeys)) return {};
    return kKeys[buffType];
}

// --- creation ----------------------------------------------------------------------------------

EffectNode::EffectNode() {
    // Every node listens for the pause notices from its construction on; the destructor takes the
    // registrations back.
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterRegister(RegisterTypePause, this, notice(&EffectNode::noticePauseGame));
    manager->noticeCenterRegister(RegisterTypeResume, this, notice(&EffectNode::noticeResumeGame));
    manager->noticeCenterRegister(RegisterTypeBuffPause, this, notice(&EffectNode::noticePauseBuffCD));
    manager->noticeCenterRegister(RegisterTypeBuffResume, this, notice(&EffectNode::noticeResumeBuffCD));
}

EffectNode* EffectNode::create() {
    auto* node = new EffectNode();
    node->autorelease();
    return node;
}

EffectNode* EffectNode::read(const std::string& name) {
    const std::string path = std::string(kFolder) + name;
    engine::SceneReader* reader = SceneFileFactory::newReader(path);
    engine::Node* root = reader->readNodeGraphFromFile(path, nullptr);
    // The battle's own sheets are reported to the fight manager even when the root turns out not
    // to be an EffectNode, as they have been loaded by then.
    for (const std::string& sheet : reader->getLoadedSpriteSheets()) {
        if (isBattleSheet(sheet)) FightManager::getInstance()->addEffectSheet(sheet);
    }
    reader->release();
    // A file whose root is another kind of node gives null, and the factories pass that on to
    // their callers.
    auto* effect = dynamic_cast<EffectNode*>(root);
    if (effect != nullptr) effect->_fileName = path;
    return effect;
}

// Only the first name is loaded now; "a,b,c" makes effect a with the chain {b, c}.
EffectNode* EffectNode::fromNames(const std::string& names, bool autoRemove) {
    std::vector<std::string> parts = split(names);
    EffectNode* effect = read(parts.front());
    if (effect == nullptr) return nullptr;
    effect->_chain.assign(parts.begin() + 1, parts.end());
    effect->_autoRemove = autoRemove;
    return effect;
}

EffectNode* EffectNode::create(const char* names, bool autoRemove) {
    return fromNames(names != nullptr ? names : "", autoRemove);
}

EffectNode* EffectNode::create(const std::string& names, PetNode* caster, SkillType* skill,
                               const std::vector<PetNode*>& targets) {
    EffectNode* effect = fromNames(names, true);
    if (effect == nullptr) return nullptr;
    // The caster and the targets are retained through setCaster() and addTarget(), whereas the
    // skill is merely assigned.
    effect->setCaster(caster);
    effect->_skill = skill;
    for (PetNode* t : targets) effect->addTarget(t);
    return effect;
}

EffectNode* EffectNode::create(const std::string& names, SkillType2* itemSkill, const std::vector<PetNode*>& targets) {
    EffectNode* effect = fromNames(names, true);
    if (effect == nullptr) return nullptr;
    effect->_itemSkill = itemSkill;
    for (PetNode* t : targets) effect->addTarget(t);
    return effect;
}

// Unlike fromNames(), this leaves _autoRemove at the member's initial value.
EffectNode* EffectNode::create(const std::vector<std::string>& names) {
    if (names.empty()) return nullptr;
    EffectNode* effect = read(names.front());
    if (effect == nullptr) return nullptr;
    effect->_chain.assign(names.begin() + 1, names.end());
    return effect;
}

EffectNode* EffectNode::create(const std::vector<std::string>& names, PetNode* caster, PetNode* target) {
    EffectNode* effect = create(names);
    if (effect == nullptr) return nullptr;
    effect->setCaster(caster);
    effect->addTarget(target);
    return effect;
}

EffectNode::~EffectNode() {
    // Both callbacks capture this node, so they are cut off before it goes, in case the animation
    // manager lives longer.
    if (_animationManager != nullptr) {
        _animationManager->setFrameEventCallback(nullptr);
        _animationManager->setAnimationCompletedCallback(nullptr);
    }
    for (PetNode* t : _targets) t->release();
    _targets.clear();
    if (_caster != nullptr) _caster->release();
    _caster = nullptr;
    // Peeks at the manager instead of asking for the instance, and does nothing when there is
    // none, so a node may be destroyed after the fight manager.
    if (FightManager* manager = FightManager::peekInstance()) {
        if (_inFightManager) manager->removeEffectNode(this, _isBuffNode);
        manager->noticeCenterRemove(this);
    }
}

void EffectNode::setCaster(PetNode* caster) {
    // Retained before the old caster is released, so setting the same caster again cannot destroy
    // it.
    if (caster != nullptr) caster->retain();
    if (_caster != nullptr) _caster->release();
    _caster = caster;
}

void EffectNode::addTarget(PetNode* target) {
    if (target == nullptr) return;
    target->retain();
    _targets.push_back(target);
}

PetNode* EffectNode::parentPet() const { return dynamic_cast<PetNode*>(getParent()); }

// Loads only the front name, so the link itself has an empty chain and its own "effect" frame
// applies the skill instead of passing it on. This node's chain is not shortened here;
// effectFrame() does that where several links follow each other. Caster, skill and targets are
// carried over.
EffectNode* EffectNode::nextLink() const {
    if (_chain.empty()) return nullptr;
    EffectNode* link = fromNames(_chain.front(), true);
    if (link == nullptr) return nullptr;
    link->setCaster(_caster);
    link->_skill = _skill;
    link->_itemSkill = _itemSkill;
    for (PetNode* t : _targets) link->addTarget(t);
    return link;
}

// --- placing and playing -------------------------------------------------------------------------

void EffectNode::addToPetNode(PetNode* pet, PetNode* caster) {
    if (pet == nullptr) return;
    // The offset has to be ready before addChild(), which can run onEnter() at once, where it is
    // used. Multiplying by the pet's scale undoes mirroring: with the pet at 500, the caster at
    // 300 and a scale of -1, the offset -200 becomes 200, which the mirrored pet draws at 300
    // again.
    if (_positionAtCaster && caster != nullptr) {
        _casterOffset = caster->getPosition() - pet->getPosition();
        _casterOffset.x *= pet->getScaleX();
    }
    pet->addChild(this, _belowCharacter ? kBelowCharacterZ : kAboveCharacterZ);
}

void EffectNode::addToMapNode(engine::Node* mapNode, PetNode* /*caster*/) {
    if (mapNode != nullptr) mapNode->addChild(this, _belowCharacter ? kMapBelowZ : kMapAboveZ);
}

void EffectNode::addToFightManager() {
    FightManager::getInstance()->addEffectNode(this);
    // Tells the destructor that the manager's list must be cleared of this node.
    _inFightManager = true;
}

void EffectNode::playByName(const std::string& name) {
    if (_animationManager != nullptr) {
        _animationManager->runAnimationsForSequenceNamed(name);
    } else {
        // Without an animation manager the request waits, and onEnter() plays it once the manager
        // is found.
        _pendingName = name;
    }
}

void EffectNode::playByIndex(int index) {
    // With a caster, a directional effect ignores the index and picks its timeline by side.
    // _flipped is applied in onEnter(), so this must be called before the node is added to a
    // running pet, as handOver() does.
    if (_caster != nullptr && _hasDirection) {
        const FightPetObj* pet = _caster->getFightPetObj();
        if (pet != nullptr && pet->getPetNodeType() == PetNodeTypeEnemy) {
            _flipped = true;
            playByName("idle_rb");
        } else {
            playByName("idle_rt");
        }
        return;
    }
    if (_animationManager != nullptr) {
        _animationManager->runAnimationsForSequenceIdTweenDuration(index, 0.f);
    } else {
        _pendingIndex = index;
    }
}

void EffectNode::onEnter() {
    engine::Node::onEnter();
    // The manager arrives as the node's user object and is looked up only until found, so entering
    // again does not hook the callbacks a second time.
    if (_animationManager == nullptr) {
        if (auto* manager = dynamic_cast<engine::AnimationManager*>(getUserObject())) {
            _animationManager = manager;
            manager->setFrameEventCallback([this](engine::Node*, const std::string& name) { onFrameEvent(name); });
            manager->setAnimationCompletedCallback(
                [this](engine::Node*, const std::string& name) { onCompleted(name); });
        }
    }
    if (_animationManager != nullptr) {
        // A waiting name wins over a waiting index; both are then cleared so that entering again
        // does not replay them.
        if (!_pendingName.empty()) {
            _animationManager->runAnimationsForSequenceNamed(_pendingName);
        } else if (_pendingIndex != -1) {
            _animationManager->runAnimationsForSequenceIdTweenDuration(_pendingIndex, 0.f);
        }
        _pendingName.clear();
        _pendingIndex = -1;
    }
    if (PetNode* pet = parentPet()) {
        // The middle of the pet's body is the default place. If several flags are set, the
        // caster's position wins over the shadow, and the shadow over the head.
        const engine::Rect body = pet->rect();
        setPosition(body.origin.x + body.size.width / 2, body.origin.y + body.size.height / 2);
        if (_positionAtCaster) {
            setPosition(_casterOffset);
        } else if (_positionAtShadow) {
            setPosition(engine::Vec2::ZERO);
        } else if (_positionAtHead) {
            setPosition(pet->touchLayerTopCenter());
        }
        if (_flipped) setScaleX(-getScaleX());
    }
    _entered = true;
}

void EffectNode::onExit() {
    _entered = false;
    // Done while the parent can still be found, so the pet's buff map does not keep a node that
    // has left it.
    if (_isBuffNode) {
        if (PetNode* pet = parentPet()) pet->removeBuffEffectNodeToMap(this);
    }
    engine::Node::onExit();
}

bool EffectNode::onAssignCustomProperty(engine::Ref* /*target*/, const std::string& name, const engine::Value& value) {
    // Maps the file's property names to the members they set. True reports a property as taken; a
    // name known neither here nor as "speed" returns false.
    const std::pair<const char*, bool*> flags[] = {
        {"belowCharacter", &_belowCharacter}, {"positionAtShadow", &_positionAtShadow},
        {"positionAtHead", &_positionAtHead}, {"positionAtCaster", &_positionAtCaster},
        {"noRotation", &_noRotation},         {"hasDirection", &_hasDirection}};
    for (const auto& [key, member] : flags) {
        if (name == key) {
            *member = value.asBool();
            return true;
        }
    }
    if (name == "speed") {
        _speed = value.asInt();
        return true;
    }
    return false;
}

// --- timeline events -----------------------------------------------------------------------------

void EffectNode::onFrameEvent(const std::string& name) {
    // The handlers may take this node off its parent, which could drop the last reference; the
    // extra one keeps it alive until the event is done.
    retain();
    const std::string_view event = name;
    if (event == "effect") {
        effectFrame();
    } else if (event == "showSingleEffect") {
        showSingleEffectFrame();
    } else if (event == "create") {
        createFrame();
    }
    release();
}

void EffectNode::onCompleted(const std::string& name) {
    retain();
    if (_completedCallback) {
        // Called through a copy, because the callback may replace or clear the member while it is
        // running.
        const Callback callback = _completedCallback;
        callback(this);
    }
    const std::string_view ended = name;
    // The end of "create" or "retain" leaves the node in place even with _autoRemove set. A buff
    // goes when "disappear" ends, since its countdown sets _autoRemove just before playing that.
    if (ended != "create" && ended != "retain" && _autoRemove) removeFromParentAndCleanup(true);
    release();
}

// Gives the next link to the pet this node sits on or, for a node on no pet, one separate link to
// each target. The timeline is chosen before the link is added, so that its direction is known
// when it enters.
void EffectNode::handOver(bool listInManager, bool showName) {
    auto place = [&](PetNode* pet) {
        EffectNode* next = nextLink();
        if (next == nullptr) return;
        next->playByIndex(0);
        if (listInManager) next->addToFightManager();
        next->addToPetNode(pet, _caster);
        if (showName) pet->showSkillText(_unkey);
    };
    if (PetNode* pet = parentPet()) {
        place(pet);
        return;
    }
    for (PetNode* t : _targets) place(t);
}

// Applies the effect at the moment the timeline marks. An item skill comes before a skill, and the
// frame callback serves only effects with neither. With an empty chain the result is applied here;
// otherwise a link is placed, and for skills and items that are no buff the result is applied
// first.
void EffectNode::effectFrame() {
    PetNode* pet = parentPet();
    if (_itemSkill != nullptr) {
        const int kind = _itemSkill->valueMode;
        if (_chain.empty()) {
            skillTest(kind, _itemSkill->valueType, _itemSkill->value);
        } else if (isItemBuff(kind)) {
            if (pet == nullptr) return;
            EffectNode* next = nextLink();
            if (next == nullptr) return;
            if (_caster != nullptr) next->setBuffAttackAPetObj(_caster->getFightPetObj());
            // Registered under the key that isItemBuff() has just stored in _unkey. The rounds are
            // filled in when the link's own "create" frame event reaches createFrame().
            pet->addBuffEffectNodeToMap(_unkey, next);
            next->playByName("create");
            next->addToPetNode(pet, _caster);
        } else {
            skillTest(kind, _itemSkill->valueType, _itemSkill->value);
            handOver(false, false);
        }
        return;
    }
    if (_skill != nullptr) {
        _unkey = _skill->unkey;
        const bool buff = getIsBuff(_unkey);
        if (_chain.empty()) {
            runSkillType(_unkey, buff);
        } else if (buff && pet != nullptr) {
            if (EffectNode* next = nextLink()) {
                next->playByName("create");
                next->addToPetNode(pet, _caster);
            }
            pet->showSkillText(_unkey);
            // Shortens the chain so that each further "effect" event places the next buff: with
            // {b, c} the first places b and the second c. A third finds the chain empty, and
            // runSkillType() does nothing for a buff.
            _chain.erase(_chain.begin());
        } else {
            runSkillType(_unkey, buff);
            handOver(true, true);
        }
        return;
    }
    if (_chain.empty() && _frameCallback) {
        const Callback callback = _frameCallback;
        callback(this);
    }
}

void EffectNode::showSingleEffectFrame() {
    if (_itemSkill != nullptr) {
        handOver(false, false);
        return;
    }
    if (_skill != nullptr) {
        _unkey = _skill->unkey;
        handOver(true, true);
        return;
    }
    if (_chain.empty() || _targets.empty()) return;
    // Passes on the whole chain, so the new effect carries the remaining names and can continue in
    // the same way, on the first target only.
    EffectNode* next = create(_chain, _caster, _targets.front());
    if (next == nullptr) return;
    next->playByIndex(0);
    next->addToPetNode(_targets.front(), _caster);
    next->_completedCallback = _completedCallback;
    // The completion callback moves to the new effect and is cleared here, so it runs when that
    // one ends, not twice. The frame callback can stay in both, because effectFrame() calls it
    // only where the chain is empty.
    next->_frameCallback = _frameCallback;
    _completedCallback = nullptr;
}

// Turns the node into a buff: sets its rounds or time, registers it with the pet, starts its clock
// and marks it. Until the mark is set, onExit() would not take it out of the pet's map.
void EffectNode::createFrame() {
    if (_itemSkill != nullptr) {
        if (_itemSkill->valueMode == ItemEffectShield) {
            _totalRounds = _roundsLeft = 1;
            _unkey = kShield;
        } else if (_itemSkill->valueMode == ItemEffectAura) {
            _totalRounds = _roundsLeft = _itemSkill->value;
            _unkey = kInvincibleAura;
        }
    } else if (_skill != nullptr) {
        _unkey = _skill->unkey;
        if (_skill->mode2 == 0) {
            const int level = _skill->levelIndex;
            const bool inside = level >= 0 && static_cast<size_t>(level) < _skill->value2.size();
            if (_unkey == kContinueDamage2 || _unkey == kContinueDamage1) {
                // This value is taken as it is, while the one for kStopAttackWait is divided by
                // 1000: 2500 becomes 2.5. The clock subtracts 1 a tick, so 2.5 lasts three ticks:
                // 1.5, 0.5, -0.5.
                _totalTime = _timeLeft = static_cast<float>(_skill->getValue2());
                if (_unkey == kContinueDamage1 && _caster != nullptr) {
                    // Records the caster's attack in the skill as the buff begins.
                    _skill->casterAttack = _caster->getPetAttackNoCutBuff();
                }
            } else if (_unkey == kStopAttackWait) {
                _totalTime = _timeLeft = static_cast<float>(_skill->getValue2()) / 1000.f;
                _tickInterval = 1.f;
            } else {
                // A level outside the value list gives one round: with three values, levels 0 to 2
                // read their value and level 3 gets 1.
                _totalRounds = _roundsLeft = inside ? _skill->getValue2() : 1;
            }
        }
    }
    // A buff has to outlast its own timelines; with the flag set, the end of "beattack" would
    // already remove it.
    _autoRemove = false;
    // Called for what it stores: a buff key is copied to _buffName. The answer is not needed here.
    getIsBuff(_unkey);
    if (_caster != nullptr) _buffAttackAPetObj = _caster->getFightPetObj();
    PetNode* pet = parentPet();
    if (pet != nullptr) pet->addBuffEffectNodeToMap(_unkey, this);
    startBuff();
    if (pet != nullptr) FightManager::getInstance()->removeEffectNode(this, true);
    _isBuffNode = true;
}

// --- buffs ------------------------------------------------------------------------------------------

bool EffectNode::isBuffType(int buffType) const {
    const std::string key = keyOfType(buffType);
    return !key.empty() && _unkey == key;
}

// Tests the key and, on a match, also stores it in _buffName; other keys leave the old name.
// Healing, recovery and one-time damage are not buffs, so their skills run directly.
bool EffectNode::getIsBuff(const std::string& key) {
    // Shared by every node: effects are made many times a second in battle.
    static constexpr std::string_view kBuffKinds[] = {kContinueDamage1, kContinueDamage2, kLowerDamage,     kStopAttackWait,
                                                      kImproveDamage,   kShield,          kInvincibleAura, kDodge};
    if (std::find(std::begin(kBuffKinds), std::end(kBuffKinds), std::string_view(key)) == std::end(kBuffKinds)) return false;
    _buffName = key;
    return true;
}

// Also sets _unkey on a match, which effectFrame() needs right afterwards to register the buff.
bool EffectNode::isItemBuff(int kind) {
    if (kind == ItemEffectShield) {
        _unkey = kShield;
        return true;
    }
    if (kind == ItemEffectAura) {
        _unkey = kInvincibleAura;
        return true;
    }
    return false;
}

int EffectNode::getMode() const {
    if (_skill != nullptr) return _skill->mode1;
    if (_itemSkill != nullptr) return _itemSkill->valueType;
    return 0;
}

int EffectNode::getValue() const {
    if (_skill != nullptr) return _skill->getValue1();
    if (_itemSkill != nullptr) return _itemSkill->value;
    return 0;
}

void EffectNode::cutDownRound() {
    // Uses up one round and shows the used share: of 3 rounds, 2 left gives 100 - 200 / 3 = 34,
    // with the division in whole numbers, and 0 left gives 100. A node with no rounds left skips
    // this and goes straight to "disappear".
    if (_roundsLeft > 0) {
        --_roundsLeft;
        // A total of 0 or less never divides: the cover then shows nothing used.
        const float cover =
            _roundsLeft >= _totalRounds ? 0.f : 100.f - static_cast<float>(static_cast<int64_t>(_roundsLeft) * 100 / _totalRounds);
        if (PetNode* pet = parentPet()) pet->updateBuffEffectNodeToMap(this, cover);
        if (isBuffType(BuffTypeShield) || isBuffType(BuffTypeInvincibleAura)) playByName("beattack");
        // After the last round the code falls through, so "disappear" is started right after
        // "beattack".
        if (_roundsLeft > 0) return;
    }
    _autoRemove = true;
    playByName("disappear");
}

void EffectNode::runSkillType(const std::string& key, bool isBuff) {
    // Placing a buff does not apply its skill. Timed buffs come here from their clock with isBuff
    // false, and so do run on every tick.
    if (isBuff) return;
    PetNode* pet = parentPet();
    if (key == kOneTimeDamage) {
        PetSkillType7001(_caster, pet, _skill, _targets).run();
    } else if (key == kHeal) {
        PetSkillType7002(_caster, pet, _skill, _targets).run();
    } else if (key == kContinueDamage1) {
        PetSkillType7003(_caster, pet, _skill, _targets).run();
    } else if (key == kContinueDamage2) {
        PetSkillType7004(_caster, pet, _skill, _targets).run();
    } else if (key == kLowerDamage) {
        PetSkillType7005(_caster, pet, _skill, _targets).run();
    } else if (key == kStopAttackWait) {
        PetSkillType7006(_caster, pet, _skill, _targets).run();
    } else if (key == kImproveDamage) {
        PetSkillType7007(_caster, pet, _skill, _targets).run();
    } else if (key == kShield) {
        PetSkillType7008(_caster, pet, _skill, _targets).run();
    } else if (key == kInvincibleAura) {
        PetSkillType7009(_caster, pet, _skill, _targets).run();
    } else if (key == kDodge) {
        PetSkillType7010(_caster, pet, _skill, _targets).run();
    } else if (key == kRecovery) {
        PetSkillType7011(_caster, pet, _skill, _targets).run();
    }
}

// Only healing and cleansing act at once. A shield or aura item falls through without effect, as
// effectFrame() places those as buffs; cleansing runs without a skill, so it passes null.
void EffectNode::skillTest(int kind, int mode, int value) {
    PetNode* pet = parentPet();
    if (kind == ItemEffectHeal) {
        PetSkillType7002(mode, value, pet, _targets).run();
    } else if (kind == ItemEffectCleanse) {
        PetSkillType7011(_caster, pet, nullptr, _targets).run();
    }
}

void EffectNode::startBuff() {
    // Buffs counted in rounds need no clock. The test also keeps the division by _totalTime in
    // cutDownEffectTime() away from zero.
    if (_totalTime > 0.f) {
        schedule(static_cast<engine::SEL_SCHEDULE>(&EffectNode::cutDownEffectTime), _tickInterval);
    }
}

void EffectNode::cutDownEffectTime(float /*dt*/) {
    // A paused tick is skipped whole: no time passes and the skill does not run, so a pause does
    // not cost the buff any ticks.
    if (_buffClockPaused || FightManager::getInstance()->getPauseGame()) return;
    // Running the skill may lead to this node's removal, and the lines after it still use its
    // members.
    retain();
    _timeLeft -= 1.f;
    if (_timeLeft <= 0.f) {
        _autoRemove = true;
        playByName("disappear");
        unschedule(static_cast<engine::SEL_SCHEDULE>(&EffectNode::cutDownEffectTime));
    }
    // Runs on the last tick too, after the time has reached zero: a total of 3 gives three runs.
    if (_skill != nullptr) runSkillType(_skill->unkey, false);
    if (PetNode* pet = parentPet()) {
        // Shows the used share of the time: 2 left of 3 gives about 33. The cap matters when a
        // fraction overshoots, as 2.5 ends at -0.5 and would give 120.
        pet->updateBuffEffectNodeToMap(this, std::min(100.f, 100.f - _timeLeft * 100.f / _totalTime));
    }
    release();
}

// --- notices ------------------------------------------------------------------------------------------

void EffectNode::noticePauseGame() {
    engine::Node::pause();
    // The animation manager is paused separately, so the timeline stops along with the node's own
    // schedule and actions.
    if (_animationManager != nullptr) _animationManager->pause();
}

void EffectNode::noticeResumeGame() {
    engine::Node::resume();
    if (_animationManager != nullptr) _animationManager->resume();
}

// Stops only the countdown: cutDownEffectTime() reads the flag on each tick, while the animation
// keeps playing.
void EffectNode::noticePauseBuffCD() { _buffClockPaused = true; }

void EffectNode::noticeResumeBuffCD() { _buffClockPaused = false; }
