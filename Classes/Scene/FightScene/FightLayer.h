// FightLayer: the battle controller: its map and stations, both teams and bars, start, pause, leaving and tutorial hooks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Net/MessageRequest.h"
#include "Net/MsgManagerListener.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightSceneDelegate.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
enum class MovementEventType;
class Event;
class EventListenerTouchOneByOne;
class TMXLayer;
class Touch;
}
class AttackBase;
class FightBottomLayer;
class FightPetObj;
class FightTopInfoLayer;
class PetNode;
class ZQMyPetBreedInfo;
struct FightLayerTameState;

/**
 * Told of the layer's calls by whoever watches a battle from outside (a test, a benchmark);
 * every hook does nothing unless overridden. Hooks run before the call acts.
 */
class FightLayerObserver {
public:
    virtual ~FightLayerObserver() = default;
    virtual void petNodeDead(PetNode* /*node*/, int /*kind*/) {}
    /** The attack is still alive here; it may be gone right after. */
    virtual void attackEnded(AttackBase* /*attack*/) {}
    virtual void checkDead(PetNode* /*node*/) {}
    virtual void skillEnded() {}
    virtual void itemButtonOk(engine::Node* /*button*/) {}
    virtual void gameOver(int /*result*/) {}
    virtual void checkFightGuide() {}
    virtual void useProps(engine::Ref* /*button*/) {}
    virtual void updateAttack() {}
};

/** The record a player battle's caller hands to the layer, which owns it from setFightData on. */
struct FightTypeData {
    int fightType = 0;  // a FightType
    int oldRank = 0;
    int newRank = 0;
    int fromVisit = 0;  // 1: an attack launched from a visited island
};

/**
 * One per battle, made by FightScene::createScene. Building it replaces the battle manager
 * with a fresh one; destroying it hands the town its UI back. It runs the loop (one action at a
 * time), the targets, the skills and the item, and the battle's end with its report; an observer
 * may watch the calls of the pets' and bars' callbacks.
 * Main thread only.
 */
class FightLayer : public engine::Node,
                   public FightSceneDelegate,
                   public DispatchMessageListener,
                   public MessageRequestDelegate {
public:
    static constexpr int kLayerTag = 2569;
    static constexpr int kBottomBarTag = 2;
    static constexpr const char* kMapFile = "res/all/battle_map.tmx";
    static constexpr const char* kMapLayerName = "battle_layer";
    static constexpr const char* kDefaultBackground = "battle_backgroud1.plist";
    static constexpr const char* kEggArmature = "res/all/ccbi/pet_egg_effect.ExportJson";

    /** The battle of that adventure event and background sheet (empty: the default); null on failure. */
    static FightLayer* create(int eventId, const std::string& background, FightType type);
    /** A layer with nothing built (no map, manager or teams), for the battle's nodes to report to. */
    static FightLayer* create();

    ~FightLayer() override;

    // --- tutorial hooks (a tutorial battle replaces them) ------------------------------
    virtual void noviceDialogue(engine::Ref* idObject);
    virtual void createDiglog(int dialogueId);
    virtual void endDig(engine::Ref* dialog, int dialogueId);
    virtual std::string sayStringCall(int dialogueId, int lineIndex, const std::string& line);
    virtual bool initCreate(const std::string& background);
    /** A skill button filled up (a tutorial battle acts on it). */
    virtual void itemButtonOk(engine::Node* button);
    /** The player fires a pet's skill through its button. */
    virtual void useSkill(engine::Ref* button);
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;
    void sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) override {}
    void dispatchMsg(CMessage* message) override;
    virtual bool getTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool on) { _touchEnabled = on; }
    virtual void setNotificationHpNum(int n);
    virtual void tameEnd(bool refused);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // --- configuration -----------------------------------------------------------------
    /** Takes ownership; a record's fight type becomes the layer's. */
    void setFightData(FightTypeData* data);
    FightTypeData* getFightData() const { return _fightData; }
    void setFightType(FightType type);
    FightType getFightType() const { return _fightType; }
    void setPvpInfo(int opponentId, const std::string& name, int vip, int unused, int experience);
    int getOpponentId() const { return _opponentId; }
    int getEventId() const { return _eventId; }

    engine::Vec2 getPetNodePos(PetNode* node) const;
    engine::Vec2 getPosByTiledPos(const engine::Vec2& tile) const;
    static float getAngle(const engine::Vec2& a, const engine::Vec2& b);

    // --- start, pause, resume, leave ---------------------------------------------------
    void startGame();
    void pauseGame();
    void resumeGame();
    void pauseFight();
    void resumeFight();
    void pauseFight_s();
    void resumeFight_s();
    void socketClose(engine::Ref* sender);
    void onExitFightLayer();
    /** The escape: every pet leaves the map, both bars hide and the battle counts as finished. */
    void clearPetNode();

    void itemShowArrow(engine::Ref* button);
    void autoFightShowArrow(engine::Ref* sender);
    void autoFightTouch(engine::Ref* sender);

    // --- the loop -----------------------------------------------------------------------
    /** Every 0.1 s: the watchdog, then at most one action (skills first). */
    void updateAttack(float dt);
    void updateZorder(float dt);
    bool onAttack(PetNode* attacker);
    void setIsAttack() { _isAttacking = true; }
    void pausePetNodeAttackCD();
    /** The release: the loop may start the next action and every frozen clock runs again. */
    void setIsAttackingTrue();
    /** A normal attack ended. */
    virtual void attackEndCallback(AttackBase* attack);
    /** The running normal attack's liveness slot (emptied when it ends), for the watchdog to end a lost one. */
    void trackAttack(std::shared_ptr<AttackBase*> slot) { _runningAttack = std::move(slot); }
    /** Ends the running normal attack that can no longer report (lost, or its battle over); its late callbacks find nothing. */
    void abandonRunningAttack();
    /** The end of a skill, once the caster is home and its effects are over. */
    void nextAttack(PetNode* actor);
    /** The effects half of a skill ended. */
    virtual void skillEndCallback();
    virtual void checkDeadIsAttackAPet(PetNode* node);
    static bool isAttack(PetNode* pet);

    // --- targets -----------------------------------------------------------------------
    PetNode* getAttackPetNode(PetNode* attacker) const;
    PetNode* getPosSameHeroNode(int station, PetNodeType side) const;
    PetNode* getSmallNumHeroNode(PetNodeType side) const;
    PetNode* getUnAttackPetNode(PetNode* attacker) const;
    /** The targets of a skill or item effect by its target code; none for an unknown code. */
    std::vector<PetNode*> getAttackPetNodes(PetNode* caster, int targetCode, const std::string& buffKey) const;
    std::vector<PetNode*> getAttackPetNodesMin(int targetCode, PetNodeType side, const std::string& buffKey) const;
    std::vector<PetNode*> getAttackPetNodesMax(int targetCode, PetNodeType side) const;
    static bool lessHp(PetNode* a, PetNode* b);
    static bool lessTotalHp(PetNode* a, PetNode* b);
    static bool lessAttack(PetNode* a, PetNode* b);
    static bool lessAttackSpeed(PetNode* a, PetNode* b);

    // --- touch and the target hint -----------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    PetNode* getItemForTouch(engine::Touch* touch) const;
    void petNodeTouchBegan(PetNode* pet);
    virtual void checkFightGuide();

    // --- skills and the item -----------------------------------------------------------
    void onAttack_Skill(PetNode* caster) { onAttackSkill(caster); }
    void onAttackSkill(PetNode* caster);
    std::string splitSkilllocation(int list);
    void skillAnimationEvent(PetNode* caster, const std::string& sequenceName) override;
    void skillOnFrameEvent(PetNode* caster, const std::string& eventName) override;
    void skillAddFire(PetNode* caster, int index);
    void skillAddBullet(PetNode* caster, int index, const std::string& event);
    static bool getIsBuffByUnkey(const std::string& key);
    /** The item button was clicked. */
    void useProps(engine::Ref* button);

    // --- the end -----------------------------------------------------------------------
    /** The closing scene, once: 1 lost, 2 won. */
    virtual void gameOver(int result);
    virtual void petNodeDead(PetNode* node, int kind);
    void openBattleResult(int result);
    void openFailureUI();
    void npcFightVictoryUI();
    void openPVPUI(int result);
    void onExitFihgtLayerOpenPvpUI();
    void schedulerExit(float dt);
    void closeFight(engine::Ref* sender);
    /** The taming window's payment: asks the server and plays the candy scene at once. */
    void victoryLayerTameButtonCallback(int heartCost, int piid, int upid);

    // --- taming ------------------------------------------------------------------------
    /** The candy scene: a random own pet carries a candy to the chosen enemy, which eats it. */
    void tameAction();
    /** The outcome may show only once both the reply and the scene are in. */
    bool tameResult() const;
    /** The reply 392456: the tamed pet's record, or a refusal. */
    void recWarendcapture(CMessage* message);
    /** The egg's movements, each started when the one before completes. */
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    /** The new pet is announced to the town and shown on its card. */
    void tameSuccesUI();
    int getTamePiid() const;
    bool getTameBusy() const { return _tameBusy; }
    bool getTameReplied() const;
    bool getTameShown() const;
    bool getTameSucceeded() const;
    bool getEggShown() const { return _eggShown; }
    ZQMyPetBreedInfo* getTamedPet() const;
    engine::Node* getResultCard() const { return _resultCard; }
    /** The tame request while it waits for its reply, else null. */
    MessageRequest* getTameRequest() const;
    /** The outcome step, run by the eaten candy and again by a later reply; shows once. */
    void tameOutcomeStep();
    /** The dark layer and the egg, 0.8 s after the hearts. */
    void tameEggScene();

    /** The watcher of the layer's calls (null: none); kept for the layer's life. */
    void setObserver(std::shared_ptr<FightLayerObserver> observer) { _observer = std::move(observer); }
    FightLayerObserver* getObserver() const { return _observer.get(); }

    // --- state -------------------------------------------------------------------------
    float getMapScale() const { return _mapScale; }
    void setMapScale(float scale) { _mapScale = scale; }
    const std::vector<PetNode*>& getPetNodes() const { return _petNodes; }
    FightBottomLayer* getBottomBar() const { return _bottomBar; }
    FightTopInfoLayer* getTopBar() const { return _topBar; }
    engine::Node* getMapNode() const { return _mapNode; }
    engine::Node* getHudNode() const { return _hudNode; }
    engine::Node* getBackground() const { return _background; }
    engine::TMXLayer* getBattleLayer() const { return _battleLayer; }
    const std::string& getBackgroundSheet() const { return _backgroundSheet; }
    const std::vector<engine::Vec2>& getOwnTiles() const { return _ownTiles; }
    const std::vector<engine::Vec2>& getEnemyTiles() const { return _enemyTiles; }
    const engine::Rect& getGuideRect() const { return _guideRect; }
    bool getItemGuideShown() const { return _itemGuideShown; }
    bool isFinished() const { return _finished; }
    bool isSoftPaused() const { return _softPaused; }
    bool isExited() const { return _exited; }
    bool getNoOwnLoss() const { return _noOwnLoss; }
    bool getIsAttacking() const { return _isAttacking; }
    int getAttackKind() const { return _attackKind; }
    PetNode* getCurrentActor() const { return _currentActor; }
    float getStuckTime() const { return _stuckTime; }
    bool getFirstHit() const { return _firstHit; }
    const std::vector<std::string>& getSkillSteps() const { return _skillSteps; }
    int getChoosingPetId() const { return _choosingPetId; }
    engine::Node* getTargetOverlay() const { return _targetOverlay; }
    bool getTargetChosen() const { return _targetChosen; }
    PetNode* getGuideTarget() const { return _guideTarget; }
    void setGuideTarget(PetNode* target) { _guideTarget = target; }
    bool getOverHandled() const { return _overHandled; }
    bool getResultOpened() const { return _resultOpened; }
    int getExitItemId() const { return _exitItemId; }

protected:
    FightLayer();
    /** Fresh manager, both bars and the pets on their stations. */
    void initGame();
    void initAddPetNode();
    /** A story dialogue over the running scene, its end and text callbacks this layer's while it lives. */
    void openDialogue(int dialogueId, bool dim);
    PetNode* addPetNodeToMap(PetNodeType side, FightPetObj* pet, int station);

    FightBottomLayer* _bottomBar = nullptr;
    FightTopInfoLayer* _topBar = nullptr;
    std::vector<PetNode*> _petNodes;
    engine::Rect _guideRect;
    std::string _backgroundSheet;
    engine::TMXLayer* _battleLayer = nullptr;
    engine::Node* _mapNode = nullptr;
    engine::Node* _background = nullptr;
    engine::Size _tileSize;
    engine::Node* _hudNode = nullptr;
    float _mapScale = 1.f;
    std::vector<engine::Vec2> _ownTiles;
    std::vector<engine::Vec2> _enemyTiles;
    bool _noOwnLoss = false;
    bool _touchEnabled = true;
    bool _exited = false;
    FightType _fightType = FightTypeAdventure;
    int _opponentId = 0;
    FightTypeData* _fightData = nullptr;
    bool _softPaused = false;
    bool _finished = false;
    engine::Node* _resultCard = nullptr;
    int _eventId = 0;
    bool _itemGuideShown = false;
    bool _isAttacking = false;
    int _attackKind = 0;
    PetNode* _currentActor = nullptr;
    float _stuckTime = 0.f;
    std::shared_ptr<AttackBase*> _runningAttack;
    bool _firstHit = true;
    std::vector<std::string> _skillSteps;
    bool _skillMoveDone = false;
    bool _skillEffectsDone = false;
    bool _bulletAllPending = false;
    std::map<int, std::vector<int>> _stepTargets;  // target code -> upids hit in this animation step
    PetNode* _touchedPet = nullptr;
    engine::Node* _targetOverlay = nullptr;
    engine::Node* _groundMap = nullptr;  // the tile map under everything on the map node
    int _choosingPetId = -1;
    PetNode* _guideTarget = nullptr;
    bool _targetChosen = false;
    std::vector<PetNode*> _guidePets;
    bool _overHandled = false;
    bool _resultOpened = false;
    int _exitItemId = 0;
    bool _tameBusy = false;
    bool _eggShown = false;

private:
    bool _built = false;
    battle::Liveness<FightLayer> _liveness{this};
    std::vector<std::shared_ptr<engine::Node>> _dialogues;  // the story dialogues it opened
    engine::EventListenerTouchOneByOne* _mapListener = nullptr;
    std::shared_ptr<FightLayerObserver> _observer;
    // Held through a shared pointer so that its type stays private to the taming code.
    std::shared_ptr<FightLayerTameState> _tame;
};
