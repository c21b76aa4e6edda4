// EffectNode: every animated battle effect (pictures, chained links, instant skills) and every buff carried by a pet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class AnimationManager;
}
class FightPetObj;
class PetNode;
struct SkillType;
struct SkillType2;

/** The skill kinds numbered for queries (EffectNode::isBuffType). */
enum BuffType {
    BuffTypeRecovery = 0,
    BuffTypeDodge = 1,
    BuffTypeInvincibleAura = 2,
    BuffTypeShield = 3,
    BuffTypeImproveDamage = 4,
    BuffTypeStopAttackWait = 5,
    BuffTypeLowerDamage = 6,
    BuffTypeContinueDamage2 = 7,
    BuffTypeContinueDamage1 = 8,
    BuffTypeHeal = 9,
    BuffTypeOneTimeDamage = 10,
};

/** The battle item's effect kinds. */
enum ItemEffectKind {
    ItemEffectHeal = 7401,
    ItemEffectShield = 7402,
    ItemEffectAura = 7403,
    ItemEffectCleanse = 7404,
};

/**
 * Built from a scene file whose timeline events drive it: "effect" acts, "showSingleEffect"
 * hands over to the next link, "create" turns the node into a buff on its pet. Links are made
 * lazily from `chain`. Registered with the battle manager's notices from construction until
 * destruction; caster and targets are retained. Main thread only.
 */
class EffectNode final : public engine::Node, public engine::SceneMemberAssigner {
public:
    using Callback = std::function<void(engine::Ref* effect)>;

    static constexpr const char* kOneTimeDamage = "PETS_SKILL_TYPE_ONE_TIME_DAMAGE";
    static constexpr const char* kHeal = "PETS_SKILL_TYPE_HEAL";
    static constexpr const char* kContinueDamage1 = "PETS_SKILL_TYPE_CONTINUE_DAMAGE1";
    static constexpr const char* kContinueDamage2 = "PETS_SKILL_TYPE_CONTINUE_DAMAGE2";
    static constexpr const char* kLowerDamage = "PETS_SKILL_TYPE_LOWER_DAMAGE";
    static constexpr const char* kStopAttackWait = "PETS_SKILL_TYPE_STOP_ATTACKWAIT";
    static constexpr const char* kImproveDamage = "PETS_SKILL_TYPE_IMPROVE_DAMAGE";
    static constexpr const char* kShield = "PETS_SKILL_TYPE_SHIELD";
    static constexpr const char* kInvincibleAura = "PETS_SKILL_TYPE_INVINCIBLE_AURA";
    static constexpr const char* kDodge = "PETS_SKILL_TYPE_DODGE";
    static constexpr const char* kRecovery = "PETS_SKILL_TYPE_RECOVERY";
    static constexpr const char* kFolder = "res/all/ccbi/";
    static constexpr float kDefaultTickInterval = 3.f;

    /** The key of a BuffType; empty for other numbers. */
    static std::string keyOfType(int buffType);

    /** The plain node the scene-file loader makes. */
    static EffectNode* create();
    /** "file,link,link...": the first name under kFolder, the others the chain. Null when the file gives no effect node. */
    static EffectNode* create(const char* names, bool autoRemove);
    static EffectNode* create(const std::string& names, PetNode* caster, SkillType* skill,
                              const std::vector<PetNode*>& targets);
    static EffectNode* create(const std::string& names, SkillType2* itemSkill, const std::vector<PetNode*>& targets);
    static EffectNode* create(const std::vector<std::string>& names);
    static EffectNode* create(const std::vector<std::string>& names, PetNode* caster, PetNode* target);

    ~EffectNode() override;

    // --- placing and playing ---------------------------------------------------------
    void addToPetNode(PetNode* pet, PetNode* caster);
    void addToMapNode(engine::Node* mapNode, PetNode* caster);
    void addToFightManager();
    void playByName(const std::string& name);
    void playByIndex(int index);

    // --- buffs -----------------------------------------------------------------------
    void cutDownRound();
    bool isBuffType(int buffType) const;
    bool getIsBuff(const std::string& key);
    bool isItemBuff(int kind);
    const std::string& getBuffName() const { return _buffName; }
    void setBuffAttackAPetObj(FightPetObj* pet) { _buffAttackAPetObj = pet; }
    FightPetObj* getBuffAttackAPetObj() const { return _buffAttackAPetObj; }
    /** The strength of the effect: a skill's mode1 and level value, or the item effect's type and value. */
    int getMode() const;
    int getValue() const;

    void runSkillType(const std::string& key, bool isBuff);
    void skillTest(int kind, int mode, int value);
    void startBuff();
    void cutDownEffectTime(float dt);

    void noticePauseGame();
    void noticeResumeGame();
    void noticePauseBuffCD();
    void noticeResumeBuffCD();

    // --- engine overrides ------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name, const engine::Value& value) override;

    // --- members ---------------------------------------------------------------------
    void setCompletedCallback(Callback fn) { _completedCallback = std::move(fn); }
    void setFrameCallback(Callback fn) { _frameCallback = std::move(fn); }
    bool hasCompletedCallback() const { return static_cast<bool>(_completedCallback); }
    bool hasFrameCallback() const { return static_cast<bool>(_frameCallback); }
    bool getBelowCharacter() const { return _belowCharacter; }
    int getSpeed() const { return _speed; }
    bool getPositionAtShadow() const { return _positionAtShadow; }
    bool getPositionAtHead() const { return _positionAtHead; }
    bool getPositionAtCaster() const { return _positionAtCaster; }
    bool getNoRotation() const { return _noRotation; }
    bool getHasDirection() const { return _hasDirection; }
    engine::Vec2 getCasterOffset() const { return _casterOffset; }
    const std::string& getFileName() const { return _fileName; }
    bool getInFightManager() const { return _inFightManager; }
    PetNode* getCaster() const { return _caster; }
    const std::vector<PetNode*>& getTargets() const { return _targets; }
    SkillType* getSkill() const { return _skill; }
    SkillType2* getItemSkill() const { return _itemSkill; }
    float getTickInterval() const { return _tickInterval; }
    float getTotalTime() const { return _totalTime; }
    float getTimeLeft() const { return _timeLeft; }
    int getTotalRounds() const { return _totalRounds; }
    int getRoundsLeft() const { return _roundsLeft; }
    const std::vector<std::string>& getChain() const { return _chain; }
    bool getIsBuffNode() const { return _isBuffNode; }
    bool getAutoRemove() const { return _autoRemove; }
    bool getBuffClockPaused() const { return _buffClockPaused; }
    bool getFlipped() const { return _flipped; }
    const std::string& getUnkey() const { return _unkey; }
    engine::AnimationManager* getAnimationManager() const { return _animationManager; }

    void effectFrame();
    void showSingleEffectFrame();
    void createFrame();

protected:
    EffectNode();

private:
    bool initWithFile(const std::string& name);
    /** Reads the file and sets up a fresh node; null when it gives none. */
    static EffectNode* read(const std::string& name);
    static EffectNode* fromNames(const std::string& names, bool autoRemove);
    void setCaster(PetNode* caster);
    void addTarget(PetNode* target);
    PetNode* parentPet() const;
    /** The link made from the first chain element for the same caster, skill or item effect and targets. */
    EffectNode* nextLink() const;
    /** Plays the next link's first sequence on the pet, or one link per target when not on a pet. */
    void handOver(bool listInManager, bool showName);
    void onFrameEvent(const std::string& name);
    void onCompleted(const std::string& name);

    Callback _completedCallback;
    Callback _frameCallback;
    bool _belowCharacter = false;
    int _speed = 0;
    bool _positionAtShadow = false;
    bool _positionAtHead = false;
    bool _positionAtCaster = false;
    bool _noRotation = false;
    bool _hasDirection = false;
    engine::Vec2 _casterOffset;
    std::string _fileName;
    bool _inFightManager = false;
    FightPetObj* _buffAttackAPetObj = nullptr;
    PetNode* _caster = nullptr;
    std::vector<PetNode*> _targets;
    SkillType* _skill = nullptr;
    SkillType2* _itemSkill = nullptr;
    float _tickInterval = kDefaultTickInterval;
    float _totalTime = 0.f;
    float _timeLeft = 0.f;
    int _totalRounds = 0;
    int _roundsLeft = 0;
    std::vector<std::string> _chain;
    bool _isBuffNode = false;
    std::string _buffName;
    bool _autoRemove = true;
    bool _entered = false;
    int _pendingIndex = -1;
    std::string _pendingName;
    bool _buffClockPaused = false;
    bool _flipped = false;
    engine::AnimationManager* _animationManager = nullptr;
    std::string _unkey;
};
