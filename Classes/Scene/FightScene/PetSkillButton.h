// PetSkillButton: a bottom-bar button showing a pet's skill filling up, flashing when ready, and forwarding the click.
#pragma once

#include <functional>
#include <string>

#include "Scene/FightScene/FightPetObj.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class Sprite;
}
class BaseButton;
class GreySprite;

/**
 * Built from "res/all/ccbi/battle_pet_skill_button.ccbi". Answers the notices "a pet enters"
 * (back to its place) and "a pet died" (sinks and turns grey) for its own pet; it removes
 * itself from the battle manager when destroyed. The pet is not owned. Main thread only.
 */
class PetSkillButton : public engine::Node, public engine::SceneMemberAssigner, public engine::SceneNodeLoadedListener {
public:
    using ClickListener = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kButtonFile = "res/all/ccbi/battle_pet_skill_button.ccbi";
    static constexpr const char* kShaderFile = "res/shader/progressbar.fs";
    static constexpr int kIconHolderTag = 10;
    static constexpr int kSkillIconHolderTag = 12;
    static constexpr int kReadyFlashTag = 13;
    static constexpr int kSkillMaskTag = 5656;

    /** The plain node the scene-file loader makes. */
    static PetSkillButton* create();
    /** The button file's root, set up; null when the root is not a PetSkillButton. */
    static PetSkillButton* createButton();

    ~PetSkillButton() override;

    void onEnter() override;
    bool onAssignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node) override;

    /** Registers the notices and binds the click of "skill_back". */
    void initCreate();
    void setClickListener(ClickListener fn) { _clickListener = std::move(fn); }
    void setFightPetObj(FightPetObj* pet);
    FightPetObj* getFightPetObj() const { return _pet; }
    /** -1 without a pet. */
    int getPetId() const;
    /** The fill of the skill fraction 0 to 1; at 1 the ready sprite flashes. */
    void updatePercentage(float fraction);
    void resetTime();
    void onBatte();
    void onDead();

    BaseButton* getSkillBack() const { return _skillBack; }
    GreySprite* getPetIcon() const { return _petIcon; }
    engine::Sprite* getSkillMask() const { return _skillMask; }
    engine::Sprite* getReadyFlash() const { return _readyFlash; }
    RoleState getState() const { return _state; }
    const engine::Vec2& getHomePosition() const { return _homePosition; }

protected:
    PetSkillButton() = default;

private:
    void updateUI();
    void onSkillBackReleased();
    void setPercenty(float value);

    ClickListener _clickListener;
    engine::Vec2 _homePosition;
    BaseButton* _skillBack = nullptr;
    engine::Sprite* _iconHolder = nullptr;
    GreySprite* _petIcon = nullptr;
    engine::Node* _skillIcon = nullptr;
    engine::Sprite* _skillMask = nullptr;
    engine::Sprite* _readyFlash = nullptr;
    RoleState _state = RoleStateOnMap;
    FightPetObj* _pet = nullptr;
};
