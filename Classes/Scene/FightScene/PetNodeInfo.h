// PetNodeInfo: the panel above a battle pet: its HP bar, element badge with level and cool-down ring, and buff icons.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class ProgressTimer;
class Sprite;
}
class FightPetObj;

/** One buff icon shown, with the picture rectangle of its full cover. */
struct BuffEntry {
    std::string buffName;
    engine::Sprite* buffIcon = nullptr;
    float coverHeight = 0.f;
    float coverTop = 0.f;
};

/**
 * Built from "res/all/ccbi/battle_pet_info_layout.ccbi"; set up when it first enters the
 * scene. A member missing from the file is logged and the parts that need it are left out.
 * The pet is not owned. Main thread only.
 */
class PetNodeInfo : public engine::Node, public engine::SceneMemberAssigner, public engine::SceneNodeLoadedListener {
public:
    static constexpr const char* kLayoutFile = "res/all/ccbi/battle_pet_info_layout.ccbi";
    static constexpr int kCoverTag = 100;
    static constexpr int kSlotCount = 6;

    /** The plain node the scene-file loader makes. */
    static PetNodeInfo* create();
    /** The layout file's root with the pet stored; null when the root is not a PetNodeInfo. */
    static PetNodeInfo* create(FightPetObj* pet);

    ~PetNodeInfo() override;

    void onEnter() override;
    bool onAssignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node) override;

    /** Bar := hit points share, ring := the pet's attack cool-down; frozen once the pet is dead. */
    void updateHp(float dt = 0.f);
    void setProgressVisible(bool visible);
    /** Nothing for a name already shown or an empty icon frame name. */
    void addBuff(const std::string& name, const std::string& iconFrameName);
    void removeBuff(const std::string& name);
    /** The cover darkens the lower `percent` share of the icon. */
    void updateBuffUI(const std::string& name, float percent);

    FightPetObj* getFightPetObj() const { return _pet; }
    engine::ProgressTimer* getHpBar() const { return _hpBar; }
    engine::ProgressTimer* getAttackRing() const { return _attackRing; }
    engine::Sprite* getElementTop() const { return _elementTop; }
    const std::vector<BuffEntry>& getBuffEntries() const { return _buffs; }
    float getSlotSpacing() const { return _slotSpacing; }
    const engine::Vec2& getSlotPosition(int i) const { return _slotPositions[static_cast<size_t>(i)]; }

    /** The badge frame and ring colour of an element; anything unknown is "none". */
    static const char* elementFrame(int trait);
    static engine::Color3B elementColor(int trait);

protected:
    PetNodeInfo() = default;

private:
    void initCreate();

    FightPetObj* _pet = nullptr;
    std::vector<BuffEntry> _buffs;
    engine::Sprite* _healthBack = nullptr;
    engine::Sprite* _elementTop = nullptr;
    engine::Sprite* _levelBack = nullptr;
    engine::Sprite* _elementCenter = nullptr;
    std::array<engine::Sprite*, kSlotCount> _slots{};
    std::array<engine::Vec2, kSlotCount> _slotPositions{};
    float _slotSpacing = 0.f;
    engine::ProgressTimer* _hpBar = nullptr;
    engine::ProgressTimer* _attackRing = nullptr;
    bool _created = false;
};
