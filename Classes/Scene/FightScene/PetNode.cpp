// PetNode: creation from scene files, members, sequences, colour shifts, geometry and mirroring.
#include "Scene/FightScene/PetNode.h"

#include <cmath>

#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"

namespace {
// Creates pet nodes from scene files and manages their animation, colour, geometry and mirroring.
// Loading fills the member pointers through onAssignMember, and onNodeLoaded logs required ones
// that stayed null. The first onEnter that finds an animation manager connects its callbacks;
// until then playByName and playByIndex only store their request. The battle extras start in
// onEnter only if a battle pet was attached beforehand. A negative x scale is the shared sign of
// mirroring, read by the bullet positions and by addChild.
constexpr const char* kSourceName = "Classes/Scene/FightScene/PetNode";
}

PetNode* PetNode::create() {
    auto* node = new PetNode();
    node->autorelease();
    return node;
}

PetNode* PetNode::create(const std::string& fileName, engine::Ref* owner) {
    engine::SceneReader* reader = SceneFileFactory::newReader(fileName);
    engine::Node* root = reader->readNodeGraphFromFile(fileName, owner);
    // The sheets must be fetched while the reader still exists, so this comes before its release.
    FightManager::getInstance()->addEffectSheet(reader->getLoadedSpriteSheets());
    reader->release();
    // The cast yields null both for a failed read and for a root of another class.
    return dynamic_cast<PetNode*>(root);
}

PetNode::~PetNode() {
    // The manager's lists hold plain pointers: none may outlive this node.
    if (FightManager* manager = FightManager::peekInstance()) {
        manager->noticeCenterRemove(this);
        manager->removePetNodeToAttackQueue(this);
        manager->removePetNodeToSkillAttackQueue(this);
    }
    if (_appearEffect != nullptr) {
        // The effect may still be running; without its callback it cannot call into this node
        // after destruction.
        if (auto* m = dynamic_cast<engine::AnimationManager*>(_appearEffect->getUserObject())) {
            m->setAnimationCompletedCallback(nullptr);
        }
    }
    // Texts still waiting hold the reference taken when they were queued, which is given back
    // here.
    for (engine::Node* text : _textQueue) text->release();
    _textQueue.clear();
}

// --- scene-file members -------------------------------------------------------------------

bool PetNode::onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    // Returning true claims the name. A node of the wrong class is refused and the pointer stays
    // null. The stored pointers are not retained and rely on the scene tree to keep the members
    // alive.
    if (name == "shadow" || name == "sprite") {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr) return false;
        (name == "shadow" ? _shadow : _sprite) = sprite;
        return true;
    }
    if (name == "toucharea") {
        auto* layer = dynamic_cast<engine::Layer*>(node);
        if (layer == nullptr) return false;
        _touchArea = layer;
        return true;
    }
    if (name == "bulletPosition") {
        _bulletPosition = node;
        return true;
    }
    return false;
}

bool PetNode::onAssignCustomProperty(engine::Ref* /*target*/, const std::string& name, const engine::Value& value) {
    if (name != "mytest") return false;
    _mytest = value.asInt();
    return true;
}

void PetNode::onNodeLoaded(engine::Node* /*node*/) {
    // "bulletPosition" is optional: pets that fight at close range have none.
    const std::pair<const char*, const void*> members[] = {
        {"shadow", _shadow}, {"sprite", _sprite}, {"toucharea", _touchArea}};
    // A gap is only logged and loading goes on, so code using these members has to accept null.
    for (const auto& [name, member] : members) {
        if (member == nullptr) engine::log("%s:%d: scene-file member \"%s\" missing", kSourceName, __LINE__, name);
    }
}

// --- entering and leaving -------------------------------------------------------------------

void PetNode::onEnter() {
    engine::Node::onEnter();
    // Later entries skip this block, so the callbacks are set once.
    if (_animationManager == nullptr) {
        if (auto* manager = dynamic_cast<engine::AnimationManager*>(getUserObject())) {
            _animationManager = manager;
            manager->setFrameEventCallback(
                [this](engine::Node* sender, const std::string& name) { onFrameEvent(sender, name); });
            manager->setAnimationCompletedCallback(
                [this](engine::Node* sender, const std::string& name) { onCompletedEvent(sender, name); });
        }
    }
    if (_animationManager != nullptr) {
        // A stored name wins over a stored index. Both are cleared afterwards, so entering again
        // does not replay them; without a manager they stay stored.
        if (!_pendingSequenceName.empty()) {
            _animationManager->runAnimationsForSequenceNamed(_pendingSequenceName);
        } else if (_pendingSequenceIndex != -1) {
            _animationManager->runAnimationsForSequenceIdTweenDuration(_pendingSequenceIndex, 0.f);
        }
        _pendingSequenceName.clear();
        _pendingSequenceIndex = -1;
    }
    _entered = true;
    // Nodes without a battle pet stop here, with no info panel, frame update or text timer.
    if (_pet == nullptr) return;
    // The pet's own list replaces any colour shifts set before entering.
    setHSV(_pet->getChangeColor());
    // The panel is made once and survives leaving and entering again. A touch area at (-50, 0)
    // sized 100 by 120 puts it at (0, 120), the top centre.
    if (_nodeInfo == nullptr) {
        _nodeInfo = PetNodeInfo::create(_pet);
        if (_nodeInfo != nullptr) {
            const engine::Rect r = rect();
            _nodeInfo->setPosition(r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height);
            addChild(_nodeInfo, kInfoZ);
        }
    }
    scheduleUpdate();
    schedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::updateShowText), 0.2f);
}

void PetNode::onExit() {
    _entered = false;
    engine::Node::onExit();
}

// --- animation -----------------------------------------------------------------------------

void PetNode::playByName(const std::string& name) {
    if (_animationManager != nullptr) {
        _animationManager->runAnimationsForSequenceNamed(name);
    } else {
        _pendingSequenceName = name;
    }
}

void PetNode::playByIndex(int index) {
    if (_animationManager != nullptr) {
        _animationManager->runAnimationsForSequenceIdTweenDuration(index, 0.f);
    } else {
        _pendingSequenceIndex = index;
    }
}

bool PetNode::isEnemy() const { return _pet != nullptr && _pet->getPetNodeType() == PetNodeTypeEnemy; }

std::string PetNode::getPlayName(PetAnimationType type) const {
    static constexpr const char* kNames[] = {"idle", "skill", "cheer", "walk", "attack", "beattack"};
    // Names are looked up by enum value, so a new kind needs its name at the same place in the
    // table; this check catches a differing count, not a wrong order.
    static_assert(std::size(kNames) == PetAnimationBeattack + 1);
    const int i = static_cast<int>(type);
    // Values outside the table fall back to idle. PetAnimationAttack is 4, giving "attack_rb" for
    // an enemy and "attack_rt" otherwise, also when no pet is attached.
    const std::string base = (i >= 0 && i <= PetAnimationBeattack) ? kNames[i] : kNames[0];
    return base + (isEnemy() ? "_rb" : "_rt");
}

void PetNode::play(PetAnimationType type) { playByName(getPlayName(type)); }

void PetNode::play(const std::string& name, PetNode* target) {
    // The target is replaced even when the name is empty, so a call can change the target without
    // touching the animation, and null clears it.
    _attackTarget = target;
    if (!name.empty()) playByName(name);
}

// --- colour ----------------------------------------------------------------------------------

void PetNode::setHSV(const std::vector<std::string>& shifts) {
    _hsv = shifts;
    if (shifts.empty()) {
        _hsvOn = false;
        unschedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::updateHSV));
        if (_sprite != nullptr) {
            // Putting the standard program back is what removes the shift; clearing the list and
            // flag alone would leave the sprite coloured.
            _sprite->setGLProgram(engine::GLProgramCache::getInstance()->getGLProgram(
                engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        }
        return;
    }
    if (_sprite != nullptr) UiUtil::changeColor(_sprite, shifts);
    // The update runs each frame because the opacity can change at any time, for instance during a
    // fade.
    schedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::updateHSV));
    _hsvOn = true;
}

void PetNode::updateHSV(float /*dt*/) {
    if (!_hsvOn || _sprite == nullptr) return;
    if (engine::GLProgramState* state = _sprite->getGLProgramState()) {
        // The opacity is this node's, not the sprite's, mapped from 0-255 to 0-1; 128 becomes
        // about 0.5.
        state->setUniformFloat("ualpha", static_cast<float>(getOpacity()) / 255.f);
    }
}

// --- geometry ------------------------------------------------------------------------------

engine::Rect PetNode::rect() const {
    // The result is in this node's own space. Without a touch area it is empty at the origin,
    // which the functions built on it accept.
    if (_touchArea == nullptr) return {};
    return {_touchArea->getPosition(), _touchArea->getContentSize()};
}

engine::Vec2 PetNode::touchLayerTopCenter() const {
    const engine::Rect r = rect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}

engine::Vec2 PetNode::getBulletPosition() const {
    if (_bulletPosition == nullptr) return getPosition();
    // The offset is local while the result is in the parent's space, so a mirrored node needs its
    // x negated. At (300, 100) with offset (40, 60) the result is (340, 160), or (260, 160) when
    // mirrored.
    engine::Vec2 offset = _bulletPosition->getPosition();
    if (getScaleX() < 0) offset.x = -offset.x;
    return {getPosition().x + offset.x, getPosition().y + offset.y};
}

engine::Vec2 PetNode::getBBulletPosition() const {
    const engine::Rect r = rect();
    // Without a touch area the centre is the origin, so the result is the node's own position.
    engine::Vec2 centre(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    if (getScaleX() < 0) centre.x = -centre.x;
    return {getPosition().x + centre.x, getPosition().y + centre.y};
}

void PetNode::addSelect(engine::Node* marker) {
    // The panel exists only after entering with a battle pet; before that the marker is not added.
    if (_nodeInfo == nullptr || marker == nullptr) return;
    const engine::Size size = _nodeInfo->getContentSize();
    marker->setPosition(size.width * 0.5f, size.height * _nodeInfo->getScaleY());
    _nodeInfo->addChild(marker, kSelectZ);
}

void PetNode::removeElement_relation() {
    if (_nodeInfo != nullptr && _nodeInfo->getChildByName("trait") != nullptr) _nodeInfo->removeChildByName("trait");
}

void PetNode::setVisiblePetNodeInfo(bool visible) {
    if (_nodeInfo == nullptr) return;
    _nodeInfo->setProgressVisible(visible);
    _nodeInfo->setVisible(visible);
}

void PetNode::setFlip_X(bool flip) {
    // Repeating the current state must change nothing, since negating the scale twice would undo
    // the flip. A scale of 0.8 becomes -0.8 and returns to 0.8.
    if (flip == _flippedX) return;
    _flippedX = flip;
    setScaleX(flip ? -getScaleX() : std::fabs(getScaleX()));
    // The panel's negative scale multiplies with the node's to a positive one, so its contents are
    // not drawn mirrored.
    if (_nodeInfo != nullptr) _nodeInfo->setScaleX(getScaleX());
}

void PetNode::setFlip_X_Pet(bool flip) {
    // Unlike setFlip_X, no state is kept: each true call turns the node round again, two restore
    // it, and false does nothing. _flippedX is left alone.
    if (!flip) return;
    setScaleX(-getScaleX());
    if (_nodeInfo != nullptr) _nodeInfo->setScaleX(getScaleX());
    // The tagged child is turned back in the same way as the panel.
    if (engine::Node* child = getChildByTag(kUnflippedChildTag)) child->setScaleX(getScaleX());
}

void PetNode::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::Node::addChild(child, localZOrder, tag);
    // A child added to a mirrored node gets its own x scale negated, so 1 becomes -1 and the
    // product is positive. This happens only when it is added; later flips adjust just the panel
    // and, in setFlip_X_Pet, the tagged child.
    if (child != nullptr && getScaleX() < 0) child->setScaleX(-child->getScaleX());
}

void PetNode::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::Node::addChild(child, localZOrder, name);
    // The overload with a name needs the same correction, or children added through it would
    // appear mirrored.
    if (child != nullptr && getScaleX() < 0) child->setScaleX(-child->getScaleX());
}
