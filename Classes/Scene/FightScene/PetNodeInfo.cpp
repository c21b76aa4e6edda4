// PetNodeInfo: set-up from the layout file, the per-frame bars and the buff icon row.
#include "Scene/FightScene/PetNodeInfo.h"

#include <algorithm>
#include <cstdio>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Scene/FightScene/FightPetObj.h"
#include "UI/LabelEx.h"
#include "UI/SceneFileFactory.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/render/Sprite.h"

namespace {

constexpr const char* kSourceName = "Classes/Scene/FightScene/PetNodeInfo";
// Negative, so the bar is drawn behind the children with the default order, such as the buff
// icons.
constexpr int kHpBarZ = -1;
constexpr float kLevelFontSize = 24.f;
constexpr engine::Color3B kLevelColor{255, 255, 191};
constexpr const char* kCoverFrame = "skill_icon_small_cover.png";
constexpr uint8_t kCoverOpacity = 150;
constexpr float kBuffMoveTime = 0.2f;
// The position in this list is the slot index used in _slots and _slotPositions.
constexpr const char* kSlotNames[PetNodeInfo::kSlotCount] = {"buff1", "buff2", "buff3", "buff4", "buff5", "buff6"};

/** Takes `sprite` out of its parent into a new progress timer; the caller places the timer. */
engine::ProgressTimer* wrap(engine::Sprite* sprite) {
    // Leaving the parent could free the sprite before the timer holds it, hence the extra
    // reference. Position, parent and order have to be read before this call, since the sprite
    // loses its place in the tree. Without cleanup its running actions are kept.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    engine::ProgressTimer* timer = engine::ProgressTimer::create(sprite);
    sprite->release();
    return timer;
}

} // namespace

PetNodeInfo* PetNodeInfo::create() {
    auto* info = new PetNodeInfo();
    info->autorelease();
    return info;
}

PetNodeInfo* PetNodeInfo::create(FightPetObj* pet) {
    // The cast also covers a failed load: a null node or a root of another class both end in
    // nullptr.
    auto* info = dynamic_cast<PetNodeInfo*>(SceneFileFactory::createNode(kLayoutFile));
    if (info == nullptr) return nullptr;
    // Set before the node enters a scene, because initCreate reads trait and level from the pet at
    // that moment.
    info->_pet = pet;
    return info;
}

// No scheduled updateHp may reach the object after it is gone.
PetNodeInfo::~PetNodeInfo() { unscheduleAllCallbacks(); }

bool PetNodeInfo::onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    // False tells the caller that the node was not taken, either because it is no sprite or
    // because its name is unknown.
    if (sprite == nullptr) return false;
    if (name == "health_back") {
        _healthBack = sprite;
    } else if (name == "element_top") {
        _elementTop = sprite;
    } else if (name == "level_back") {
        _levelBack = sprite;
    } else if (name == "element_center") {
        _elementCenter = sprite;
    } else {
        for (int i = 0; i < kSlotCount; ++i) {
            if (name == kSlotNames[i]) {
                _slots[static_cast<size_t>(i)] = sprite;
                return true;
            }
        }
        return false;
    }
    return true;
}

void PetNodeInfo::onNodeLoaded(engine::Node* /*node*/) {
    // Missing members are only logged. The node stays usable, as the code below checks each sprite
    // before it is used.
    const std::pair<const char*, engine::Sprite*> members[] = {
        {"health_back", _healthBack}, {"element_top", _elementTop}, {"level_back", _levelBack},
        {"element_center", _elementCenter}};
    for (const auto& [name, member] : members) {
        if (member == nullptr) engine::log("%s:%d: scene-file member \"%s\" missing", kSourceName, __LINE__, name);
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (_slots[static_cast<size_t>(i)] == nullptr) {
            engine::log("%s:%d: scene-file member \"%s\" missing", kSourceName, __LINE__, kSlotNames[i]);
        }
    }
}

// The trait numbers must keep the same meaning here and in elementColor, or plate and ring would
// show different elements. Unknown traits, and the 0 used without a pet, get the neutral look.
const char* PetNodeInfo::elementFrame(int trait) {
    switch (trait) {
    case 1: return "battle_pet_info_element_top_water.png";
    case 2: return "battle_pet_info_element_top_fire.png";
    case 3: return "battle_pet_info_element_top_soil.png";
    default: return "battle_pet_info_element_top_none.png";
    }
}

engine::Color3B PetNodeInfo::elementColor(int trait) {
    switch (trait) {
    case 1: return {57, 180, 184};
    case 2: return {220, 121, 14};
    case 3: return {69, 169, 74};
    default: return {160, 160, 160};
    }
}

void PetNodeInfo::onEnter() {
    engine::Node::onEnter();
    // A node can enter a scene more than once. Building again would add a second level label and
    // wrap sprites that already belong to a timer.
    if (!_created) {
        _created = true;
        initCreate();
    }
}

void PetNodeInfo::initCreate() {
    for (engine::Sprite* s : {_healthBack, _elementTop, _elementCenter}) {
        if (s == nullptr) continue;
        s->setCascadeColorEnabled(true);
        s->setCascadeOpacityEnabled(true);
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] == nullptr) continue;
        // The slots from the layout stay hidden and serve as a pattern for position and scale; the
        // icons themselves are made in addBuff.
        _slots[i]->setVisible(false);
        _slotPositions[i] = _slots[i]->getPosition();
    }
    // The row is laid out from the first two slots alone: with x at 10 and 34 the spacing is 24,
    // and the third icon stands at 58.
    if (_slots[0] != nullptr && _slots[1] != nullptr) _slotSpacing = _slotPositions[1].x - _slotPositions[0].x;

    const int trait = _pet != nullptr ? _pet->getTrait() : 0;
    const engine::Color3B color = elementColor(trait);
    if (_elementTop != nullptr) {
        _elementTop->setSpriteFrame(elementFrame(trait));
        // Enough for any int: at most eleven characters and the closing zero.
        char text[16];
        std::snprintf(text, sizeof text, "%d", _pet != nullptr ? _pet->getLevel() : 0);
        LabelEx* level = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text,
                                                   kLevelFontSize / ScaleFactor::getInstance()->scale, kLevelColor);
        level->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = _elementTop->getContentSize();
        level->setPosition(size.width / 2, size.height / 2);
        _elementTop->addChild(level);
    }
    if (_healthBack != nullptr) {
        const engine::Vec2 position = _healthBack->getPosition();
        _hpBar = wrap(_healthBack);
        _hpBar->setType(engine::ProgressTimer::Type::BAR);
        // Midpoint at the left edge and change along x only: the bar loses its right end first and
        // keeps its full height.
        _hpBar->setMidpoint({0.f, 0.f});
        _hpBar->setBarChangeRate({1.f, 0.f});
        _hpBar->setPercentage(100.f);
        _hpBar->setPosition(position);
        addChild(_hpBar, kHpBarZ);
    }
    if (_elementCenter != nullptr && _elementCenter->getParent() != nullptr) {
        // Unlike the health bar, the ring goes back to the sprite's own parent with the same
        // order, so it keeps its place among its neighbours.
        engine::Node* parent = _elementCenter->getParent();
        const engine::Vec2 position = _elementCenter->getPosition();
        const int z = _elementCenter->getLocalZOrder();
        _elementCenter->setColor(color);
        _attackRing = wrap(_elementCenter);
        _attackRing->setType(engine::ProgressTimer::Type::RADIAL);
        _attackRing->setColor(color);
        _attackRing->setPercentage(0.f);
        _attackRing->setPosition(position);
        parent->addChild(_attackRing, z);
    }
    schedule(static_cast<engine::SEL_SCHEDULE>(&PetNodeInfo::updateHp));
}

void PetNodeInfo::updateHp(float /*dt*/) {
    if (_pet == nullptr || _pet->getRoleState() == RoleStateDead) return;
    // A total of 0 or less shows an empty bar rather than dividing by it.
    const int total = _pet->getTotalHp();
    // Converted before dividing, as whole numbers would give 0 for anything below full: 300 of
    // 1200 becomes 25.
    const float share = total > 0 ? static_cast<float>(_pet->getNowHp()) / static_cast<float>(total) * 100.f : 0.f;
    if (_hpBar != nullptr) _hpBar->setPercentage(share);
    // The pet stores this as a percentage, written by PetNode::updateAttack, so it needs no
    // conversion.
    if (_attackRing != nullptr) _attackRing->setPercentage(static_cast<float>(_pet->getNowAttackCDTime()));
}

void PetNodeInfo::setProgressVisible(bool visible) {
    // The bars are made in initCreate, so a call before the first onEnter has no effect.
    if (_hpBar != nullptr) _hpBar->setVisible(visible);
    if (_attackRing != nullptr) _attackRing->setVisible(visible);
}

void PetNodeInfo::addBuff(const std::string& name, const std::string& iconFrameName) {
    // A buff without an icon gets no entry; removeBuff and updateBuffUI then find nothing and do
    // nothing.
    if (iconFrameName.empty()) return;
    for (const BuffEntry& e : _buffs) {
        if (e.buffName == name) return;
    }
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrameName);
    if (icon == nullptr) return;
    // The next free place follows from the number of icons already in the row, so the entry is
    // added to _buffs only afterwards.
    icon->setPosition(_slotPositions[0].x + static_cast<float>(_buffs.size()) * _slotSpacing, _slotPositions[0].y);
    if (_slots[0] != nullptr) {
        icon->setScaleX(_slots[0]->getScaleX());
        icon->setScaleY(_slots[0]->getScaleY());
    }
    BuffEntry entry{name, icon, 0.f, 0.f};
    if (engine::Sprite* cover = engine::Sprite::createWithSpriteFrameName(kCoverFrame)) {
        cover->setAnchorPoint({0.f, 0.f});
        cover->setOpacity(kCoverOpacity);
        // Hidden until the first updateBuffUI, so a buff that never reports a percentage shows a
        // plain icon.
        cover->setVisible(false);
        icon->addChild(cover, 0, kCoverTag);
        // The full height and top are remembered because updateBuffUI overwrites the cover's
        // rectangle; computing from the current one would shrink it further with each call.
        entry.coverHeight = cover->getTextureRect().size.height;
        entry.coverTop = cover->getTextureRect().origin.y;
    }
    addChild(icon);
    _buffs.push_back(entry);
}

void PetNodeInfo::removeBuff(const std::string& name) {
    auto it = std::find_if(_buffs.begin(), _buffs.end(), [&](const BuffEntry& e) { return e.buffName == name; });
    if (it == _buffs.end()) return;
    // The entry holds a plain pointer, so it is erased right after the icon has left the tree.
    it->buffIcon->removeFromParent();
    _buffs.erase(it);
    // The remaining icons slide to the places of their new indexes, which closes the gap and keeps
    // the rule addBuff uses to place the next icon.
    for (size_t i = 0; i < _buffs.size(); ++i) {
        const engine::Vec2 target(_slotPositions[0].x + static_cast<float>(i) * _slotSpacing, _slotPositions[0].y);
        _buffs[i].buffIcon->runAction(engine::MoveTo::create(kBuffMoveTime, target));
    }
}

void PetNodeInfo::updateBuffUI(const std::string& name, float percent) {
    for (const BuffEntry& e : _buffs) {
        if (e.buffName != name) continue;
        auto* cover = dynamic_cast<engine::Sprite*>(e.buffIcon->getChildByTag(kCoverTag));
        if (cover == nullptr) continue;
        cover->setVisible(true);
        engine::Rect rect = cover->getTextureRect();
        // Texture y runs downwards, so moving the top by the height lost keeps the lower edge
        // fixed. With height 40, top 100 and 25 percent the rectangle starts at 130 with height 10
        // and still ends at 140. Anchored at the bottom of the icon, the cover sinks from above.
        rect.size.height = e.coverHeight * percent / 100.f;
        rect.origin.y = e.coverTop + e.coverHeight * (1.f - percent / 100.f);
        cover->setTextureRect(rect);
    }
}
