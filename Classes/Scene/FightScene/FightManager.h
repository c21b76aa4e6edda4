// FightManager: the process-wide record of the running battle: sides, queues, flags, item, buttons, effects, sheets and the notice centre.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Scene/FightScene/FightPetObj.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
}
class EffectNode;
class FightLayer;
class PetNode;
class PetSkillButton;

enum FightType {
    FightTypeAdventure = 0,
    FightTypePlayer = 1,  // arena or visit
};

/** The battle notices. 3 is not used. */
enum RegisterType {
    RegisterTypeStart = 0,
    RegisterTypePause = 1,
    RegisterTypeResume = 2,
    RegisterTypePetEnter = 4,  // with the battle pet id
    RegisterTypePetDead = 5,   // with the battle pet id
    RegisterTypeBuffPause = 6,
    RegisterTypeBuffResume = 7,
};

/** The element relation of an attack. */
enum DamageType {
    DamageTypeSuppress = 0,     // the attacker suppresses the target
    DamageTypeBeSuppressed = 1, // the target suppresses the attacker
    DamageTypePlain = 2,
};

/** One registration of the notice centre; the node is not owned. */
struct CenterStruct {
    engine::Node* node = nullptr;
    engine::SEL_CallFunc selector = nullptr;
};

/** One effect of the battle item, copied from its catalogue and item-effect rows. */
struct SkillType2 {
    int valueMode = 0;  // 7401 to 7404
    int valueType = 0;  // 0 flat, 1 percentage
    int value = 0;
    int effectType = 0;
    std::vector<std::string> rsskilltargeteffect;
    int battleTarget = 0;
};

/**
 * Made on first use and replaced by each battle's set-up (destroy, then getInstance). Owns
 * the battle pet records; the scene, nodes, buttons and effects it lists are not owned, so
 * every node that registers or is listed takes itself out when it is destroyed. Main thread only.
 */
class FightManager {
public:
    static FightManager* getInstance();
    /** The instance, or null when none exists (for destructors, which must not make one). */
    static FightManager* peekInstance();
    /** Deletes the instance with every battle pet record; the next getInstance makes a fresh one. */
    static void destroy();

    FightManager();
    virtual ~FightManager();
    FightManager(const FightManager&) = delete;
    FightManager& operator=(const FightManager&) = delete;

    virtual bool getAutoFire() const { return _autoFire; }
    virtual void setAutoFire(bool on) { _autoFire = on; }
    virtual bool getGameOver() const { return _gameOver; }
    virtual void setGameOver(bool on) { _gameOver = on; }
    virtual bool getPauseGame() const { return _pauseGame; }
    virtual void setPauseGame(bool on) { _pauseGame = on; }
    virtual FightLayer* getFightScene() const { return _fightScene; }
    virtual void setFightScene(FightLayer* layer) { _fightScene = layer; }
    virtual int getFightSpeed() const { return _fightSpeed; }
    virtual void setFightSpeed(int speed) { _fightSpeed = speed; }
    virtual FightType getkFightType() const { return _kFightType; }
    virtual void setkFightType(FightType type) { _kFightType = type; }
    virtual int getItemId() const { return _itemId; }
    virtual void setItemId(int id) { _itemId = id; }
    virtual int getItemNum() const { return _itemNum; }
    virtual void setItemNum(int n) { _itemNum = n; }
    /** The HP at which the tutorial's battle warns the player; 0 when none was set. */
    virtual int getNotificationHpNum() const { return _notificationHpNum; }
    virtual void setNotificationHpNum(int n) { _notificationHpNum = n; }

    // --- queues -----------------------------------------------------------------------
    /** Appends (null ignored; no duplicate test). */
    void addPetNodeToAttackQueue(PetNode* node);
    void removePetNodeToAttackQueue(PetNode* node);
    /** Appends only in a player battle. */
    void addPetNodeToSkillAttackQueue(PetNode* node);
    void removePetNodeToSkillAttackQueue(PetNode* node);
    const std::list<PetNode*>& getAttackQueue() const { return _attackQueue; }
    std::list<PetNode*>& attackQueue() { return _attackQueue; }
    const std::list<PetNode*>& getSkillAttackQueue() const { return _skillAttackQueue; }
    std::list<PetNode*>& skillAttackQueue() { return _skillAttackQueue; }

    // --- notice centre ----------------------------------------------------------------
    /** A pair already registered for the notice is not added again. */
    void noticeCenterRegister(RegisterType type, engine::Node* node, engine::SEL_CallFunc selector);
    /** Every registration of the node, from every notice. */
    void noticeCenterRemove(engine::Node* node);
    /**
     * Calls the notice's receivers in registration order over a copy taken first; one
     * unregistered meanwhile is skipped (it may be gone), one registered meanwhile waits for
     * the next notice. Each receiver is kept alive for its call.
     */
    void noticeCenterDo(RegisterType type);
    /** The same, reaching only the skill buttons of that battle pet id. */
    void noticeCenterDo(RegisterType type, int petId);
    void noticeClear();

    // --- battle pets ------------------------------------------------------------------
    /** Builds both sides and the item effects from the player's teams and the prepared enemies. */
    void initPetObj(FightType type);
    std::vector<FightPetObj*> getFightPetObjByPetNodeType(PetNodeType type) const;
    FightPetObj* getUnBatteObjBy(PetNodeType type) const;
    FightPetObj* getBatteingObjByType(PetNodeType type) const;
    int getPetNodeNoDieCountByType(PetNodeType type) const;
    FightPetObj* getEnemyFightPetObjByPiid(int piid) const;
    /** Drawn uniformly with the engine's generator, dead pets included; null for an empty side. */
    FightPetObj* getRandomFightPetObjByType(PetNodeType type) const;
    /** True, and gameOver set, when a side has no pet left alive. */
    bool checkGameOver();
    DamageType getDamageType(PetNode* attacker, PetNode* target) const;
    /** The relation of two elements (0 none, 1 water, 2 fire, 3 soil; anything else plain). */
    static DamageType damageTypeForTraits(int attacker, int target);

    // --- battle item and bottom-bar buttons -------------------------------------------
    SkillType2* getSkillType2ByIndex(int index);
    void addFightItemButtonToMap(int petId, PetSkillButton* button);
    /** Gives the button of `oldId` the newcomer and files it under the newcomer's id. */
    void updateFightItemButton(int oldId, FightPetObj* pet);
    void updateFightItemButtonPercent(int petId, float fraction);
    void resetFightItemButton(int petId);
    /** Forgets every entry holding the button (a button being destroyed). */
    void removeFightItemButton(PetSkillButton* button);
    PetSkillButton* getFightItemButton(int petId) const;

    // --- effects and sheets -----------------------------------------------------------
    void addEffectNode(EffectNode* node);
    /** Removing the last listed effect, not quietly, tells the battle layer the skill ended. */
    void removeEffectNode(EffectNode* node, bool quiet);
    /** Empties the list with no callback (the escape). */
    void clearEffectNodes() { _effectNodes.clear(); }
    const std::vector<EffectNode*>& getEffectNodes() const { return _effectNodes; }
    void addEffectSheet(const std::string& sheet);
    void addEffectSheet(const std::set<std::string>& sheets);
    const std::set<std::string>& getEffectSheets() const { return _effectSheets; }
    /** Unloads every listed sheet, empties the list and sets the fight type to 0. */
    void destroyEffectSheet();
    /** Removes the battle scene node (the layer's parent) from its parent. */
    void removeFightScene();

    bool getEscaping() const { return _escaping; }
    void setEscaping(bool on) { _escaping = on; }

private:
    std::vector<FightPetObj*> sideOf(PetNodeType type) const;

    std::map<RegisterType, std::vector<CenterStruct>> _noticeCenter;
    std::list<PetNode*> _attackQueue;
    std::list<PetNode*> _skillAttackQueue;
    bool _autoFire = false;
    bool _gameOver = false;
    bool _pauseGame = false;
    FightLayer* _fightScene = nullptr;
    int _fightSpeed = 0;
    FightType _kFightType = FightTypeAdventure;
    bool _escaping = false;
    std::vector<std::unique_ptr<FightPetObj>> _userFightPetObjs;
    std::vector<std::unique_ptr<FightPetObj>> _enemyFightPetObjs;
    int _itemId = 0;
    int _itemNum = 0;
    int _notificationHpNum = 0;
    std::vector<SkillType2> _itemSkills;
    std::map<int, PetSkillButton*> _itemButtons;
    std::vector<EffectNode*> _effectNodes;
    std::set<std::string> _effectSheets;
};
