// PetNode: the drawn pet from its scene file; in a battle also its HP bar, cool-down clocks, floating texts, tutorial hand and reserve entry.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class AnimationManager;
class Layer;
class Sprite;
}
class EffectNode;
class FightPetObj;
class FightSceneDelegate;
class PetNodeInfo;

enum PetAnimationType {
    PetAnimationIdle = 0,
    PetAnimationSkill = 1,
    PetAnimationCheer = 2,
    PetAnimationWalk = 3,
    PetAnimationAttack = 4,
    PetAnimationBeattack = 5,  // being hit
};

/** One cool-down clock ("mask"): percentages 0 to 100, times in seconds. */
struct CoolDownMask {
    float fraction = 0.f;    // last percentage / 100
    float percentage = 0.f;  // what others read
    float offset = 0.f;      // points added from outside
    float elapsed = 0.f;
    float duration = 0.f;
};

/**
 * Every animated pet picture of the game. Outside a battle it only plays sequences and shows
 * colour shifts; with a battle pet attached (not owned) it runs both clocks, the HP panel and
 * the text queue, and answers the battle notices, from which it removes itself when destroyed.
 * A member missing from the scene file is logged once and left empty; without "toucharea" the
 * geometry uses an empty rectangle at the origin. Main thread only.
 */
class PetNode : public engine::Node, public engine::SceneMemberAssigner, public engine::SceneNodeLoadedListener {
public:
    using CompletedListener = std::function<void(engine::Node* sender, const std::string& name, int)>;
    using FrameEventListener = std::function<void(engine::Node* sender, const std::string& name)>;

    static constexpr const char* kAppearEffectFile = "res/all/ccbi/pet_battle_appear_effect.ccbi";
    static constexpr int kInfoZ = 678;
    static constexpr int kTextZ = 679;
    static constexpr int kArrowZ = 679;
    static constexpr int kSelectZ = 996;
    static constexpr int kUnflippedChildTag = 997;

    /** The plain node the scene-file loader makes. */
    static PetNode* create();
    /**
     * Reads `fileName` with a fresh reader and `owner`, hands the sheets it loaded to the battle
     * manager, and returns the root; null when the file cannot be read or its root is another class.
     */
    static PetNode* create(const std::string& fileName, engine::Ref* owner);

    ~PetNode() override;

    // --- plain accessors ------------------------------------------------------------------
    virtual bool getIsStopCD() const { return _isStopCD; }
    virtual void setIsStopCD(bool on) { _isStopCD = on; }
    virtual int getAttactId() const { return _attactId; }
    virtual void setAttactId(int id) { _attactId = id; }
    virtual engine::Vec2 getBAttackPos() const { return _bAttackPos; }
    virtual void setBAttackPos(const engine::Vec2& p) { _bAttackPos = p; }
    virtual engine::Vec2 getTiledPos() const { return _tiledPos; }
    virtual void setTiledPos(const engine::Vec2& p) { _tiledPos = p; }
    virtual bool getIsSkilling() const { return _isSkilling; }
    virtual void setIsSkilling(bool on) { _isSkilling = on; }
    virtual bool getSkillOK() const { return _skillOK; }
    virtual void setSkillOK(bool on) { _skillOK = on; }
    virtual bool getIsAutoRemoveListener() const { return _isAutoRemoveListener; }
    virtual void setIsAutoRemoveListener(bool on) { _isAutoRemoveListener = on; }
    virtual bool getFightGuidePet() const { return _fightGuidePet; }
    virtual void setFightGuidePet(bool on) { _fightGuidePet = on; }

    // --- engine overrides ----------------------------------------------------------------
    using engine::Node::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onAssignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name, const engine::Value& value) override;
    void onNodeLoaded(engine::Node* node) override;

    // --- animation ---------------------------------------------------------------------
    /** Runs the sequence, or keeps it for the first entering (a kept name wins over a kept index). */
    void playByName(const std::string& name);
    void playByIndex(int index);
    /** The sequence name of a kind: "_rt" own pet, "_rb" enemy pet. */
    std::string getPlayName(PetAnimationType type) const;
    void play(PetAnimationType type);
    void play(const std::string& name, PetNode* target);
    void playSkillAttack(const std::string& name);
    engine::AnimationManager* getAnimationManager() const { return _animationManager; }
    const std::string& getPendingSequenceName() const { return _pendingSequenceName; }
    int getPendingSequenceIndex() const { return _pendingSequenceIndex; }

    // --- colour --------------------------------------------------------------------------
    /** Empty list: the standard program back on "sprite"; else the colour shifts applied. */
    void setHSV(const std::vector<std::string>& shifts);
    /** The list last given to setHSV. */
    const std::vector<std::string>& getHSV() const { return _hsv; }
    bool isHsvOn() const { return _hsvOn; }
    void updateHSV(float dt);

    // --- geometry ------------------------------------------------------------------------
    engine::Rect rect() const;
    engine::Vec2 touchLayerTopCenter() const;
    engine::Vec2 getBulletPosition() const;
    engine::Vec2 getBBulletPosition() const;
    void addSelect(engine::Node* marker);
    void removeElement_relation();
    void setVisiblePetNodeInfo(bool visible);
    void setFlip_X(bool flip);
    void setFlip_X_Pet(bool flip);

    // --- members --------------------------------------------------------------------------
    /** Either may be null (a file without that member). */
    engine::Sprite* getShadowNode() const { return _shadow; }
    engine::Sprite* getMSprite() const { return _sprite; }
    engine::Layer* getTouchArea() const { return _touchArea; }
    engine::Node* getBulletPositionNode() const { return _bulletPosition; }
    int getMytest() const { return _mytest; }

    // --- battle -------------------------------------------------------------------------
    FightPetObj* getFightPetObj() const { return _pet; }
    FightPetObj* getPetObj() const { return _pet; }
    void setFightPetObj(FightPetObj* pet) { _pet = pet; }
    PetNodeInfo* getNodeInfo() const { return _nodeInfo; }
    void setFightDelegate(FightSceneDelegate* d) { _fightDelegate = d; }
    FightSceneDelegate* getFightDelegate() const { return _fightDelegate; }
    PetNode* getAttackTarget() const { return _attackTarget; }
    void setAttackTarget(PetNode* target) { _attackTarget = target; }
    int getBaseZOrder() const { return _baseZOrder; }
    void setBaseZOrder(int z) { _baseZOrder = z; }
    bool isDead() const { return _dead; }
    void setDead(bool dead) { _dead = dead; }
    bool isPaused() const { return _paused; }
    void setCompletedListener(CompletedListener fn) { _completedListener = std::move(fn); }
    void setFrameEventListener(FrameEventListener fn) { _frameEventListener = std::move(fn); }
    std::map<std::string, EffectNode*>& buffMap() { return _buffMap; }

    // --- damage, healing and buffs ------------------------------------------------------
    /** Applies a hit (x 100) with the element factor of `damageType` (a DamageType); may start the death. */
    void cutDownBlood(int damage, int damageType);
    /** Heals up to the total; any amount but 0 shows "+%d". */
    void addBlood(int amount);
    /** Queues the shown name of a skill kind; kinds without one show nothing. */
    void showSkillText(const std::string& key);
    /** Stores the effect under the key (an earlier one there leaves the scene) and shows its icon. */
    void addBuffEffectNodeToMap(const std::string& key, EffectNode* effect);
    void removeBuffEffectNodeToMap(EffectNode* effect);
    void removeAllBuffEffect();
    void updateBuffEffectNodeToMap(EffectNode* effect, float percent);
    EffectNode* getBuffByUnkey(const std::string& key) const;
    /** The first effect in key order of that BuffType, or null. */
    EffectNode* getBuffByType(int buffType) const;
    void cutDownRound(int buffType);
    /** The first invincible aura or dodge, or null. */
    EffectNode* getUnAttackBuff() const;
    /** Stunned. */
    bool isUnAttackBuf() const;
    /** The part of `attack` the shield blocks (one round used), within [0, attack]; 0 without one. */
    int check7008TypeBuff(int attack);
    /** The attack after its lowering and raising buffs, using a round of each. */
    int getPetAttack();
    int getPetAttackNoCutBuff() const;
    /** A copy of the buff map. */
    std::map<std::string, EffectNode*> getBuff() const { return _buffMap; }

    void registerNotice();
    void noticeStartGame();
    void noticePauseGame();
    void noticeResumeGame();
    void pausePetNode();
    void resumePetNode();
    /** Starts the skill clock (also after each skill). */
    void updatePercentage();
    void setSkillok(bool ok);
    void setSkillReady();
    void setNormalAttackCDPause(bool on) { _normalAttackCDPause = on; }
    void setSkillAttackCDPause(bool on) { _skillAttackCDPause = on; }
    const CoolDownMask& getAttackMask() const { return _attackMask; }
    const CoolDownMask& getSkillMask() const { return _skillMask; }
    /** Changes the skill mask's percentage from outside; the clock continues from there. */
    void setSkillPercentage(float percentage) { _skillMask.percentage = percentage; }

    /** Normal-attack clock step (per frame after the start, every 0.1 s after each attack). */
    void updateAttack(float dt);
    /** Skill clock step, every frame once started. */
    void stepMask(float dt);

    /** Queues a floating text (retained); one starts every 0.2 s. */
    void addShowText(engine::Node* text);
    size_t getTextQueueSize() const { return _textQueue.size(); }
    void updateShowText(float dt);

    /** Brings the side's waiting reserve in with the appear effect, or reports the death at once. */
    void fillAnimation();
    engine::Node* getAppearEffect() const { return _appearEffect; }

    void runArrowsSprite();
    void removeArrowsSprite(float dt = 0.f);
    engine::Sprite* getArrowsSprite() const { return _arrowsSprite; }

    void onCompletedEvent(engine::Node* sender, const std::string& name);
    void onFrameEvent(engine::Node* sender, const std::string& name);

protected:
    PetNode() = default;

private:
    bool isEnemy() const;
    void liftEnginePause();
    void appearEffectDone(engine::Node* effect);
    int attackAfterBuffs(bool useRounds) const;
    void die();

    bool _paused = false;
    bool _isStopCD = false;
    int _attactId = -1;
    bool _flippedX = false;
    std::deque<engine::Node*> _textQueue;
    CompletedListener _completedListener;
    FrameEventListener _frameEventListener;
    engine::Sprite* _shadow = nullptr;
    engine::Sprite* _sprite = nullptr;
    engine::Layer* _touchArea = nullptr;
    engine::Node* _bulletPosition = nullptr;
    PetNodeInfo* _nodeInfo = nullptr;
    engine::Vec2 _bAttackPos;
    engine::Vec2 _tiledPos;
    engine::AnimationManager* _animationManager = nullptr;
    FightSceneDelegate* _fightDelegate = nullptr;
    PetNode* _attackTarget = nullptr;
    engine::Node* _appearEffect = nullptr;
    std::map<std::string, EffectNode*> _buffMap;
    int _mytest = 0;
    bool _normalAttackCDPause = false;
    bool _skillAttackCDPause = false;
    bool _hsvOn = false;
    std::vector<std::string> _hsv;
    bool _entered = false;
    int _pendingSequenceIndex = -1;
    std::string _pendingSequenceName;
    int _baseZOrder = 0;
    bool _isSkilling = false;
    bool _skillOK = false;
    bool _isAutoRemoveListener = false;
    FightPetObj* _pet = nullptr;
    CoolDownMask _attackMask;
    // After an attack the clock moves in steps of 0.1 s of its running time (stopped time is no part of a step).
    double _attackStep = 0.0;        // 0: every frame
    double _attackStepPhase = 0.0;   // running time toward the next step
    double _attackStepPending = 0.0; // running time since the previous step
    CoolDownMask _skillMask;
    bool _dead = false;
    engine::Sprite* _arrowsSprite = nullptr;
    bool _fightGuidePet = false;
};
