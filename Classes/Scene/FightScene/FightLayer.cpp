// FightLayer: building the battle, the stations, the entry operations, leaving and the tutorial hooks.
#include "Scene/FightScene/FightLayer.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Scene/FightScene/BattleSupport.h"

#include <climits>
#include <cmath>

#include "App/Bridges/PetSoundManager.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/EventInfo.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ResAction.h"
#include "UI/SayDialog.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/effects/Armature.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/files/FileUtils.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

constexpr int kDialogueHoldless = 13915;  // the lost-resources dialogue runs beside the battle
constexpr int kDialogueAcademy = 13720;
constexpr int kDialogueItemGuide = 13664;
constexpr int kNoviceItemStage = 113;
constexpr int kPlayerBattleStartId = 327181;

using battle::account;
// The scale belongs to the director's one scheduler, not to this layer, so a value left behind
// would speed up or slow down everything scheduled after the battle. initCreate therefore starts
// from 1 and the destructor goes back to 1.
void setTimeScale(float scale) { engine::Director::getInstance()->getScheduler()->setTimeScale(scale); }
/** The depth step of a station: the middle one stands in front. */
int depthOf(int station) {
    // Stations 0, 1 and 2 give depths 100, 120 and 110. The index is not checked here, so a caller
    // has to pass 0 to 2, as addPetNodeToMap makes sure of first.
    static constexpr int kSteps[] = {0, 2, 1};
    return 100 + 10 * kSteps[station];
}
// Does nothing without an account or without its script manager, so the dialogue endings can call
// it before they check the account themselves.
void runGuideStep(int step) {
    ZQAccount* a = account();
    if (a != nullptr && a->getPGuideScriptManager() != nullptr) a->getPGuideScriptManager()->runScript(step);
}
void runNoviceStep(int step) {
    ZQAccount* a = account();
    if (a != nullptr && a->getPNoviceScriptManager() != nullptr) a->getPNoviceScriptManager()->runScript(step);
}

} // namespace

// Pairs with the "UISHOW" true that the destructor posts. Because both sit in the constructor and
// destructor, a layer whose building fails still gives the UI back when create deletes it.
FightLayer::FightLayer() {
    engine::NotificationCenter::getInstance()->postNotification("UISHOW", engine::Bool::create(false));
}

// initCreate is not run, so _built stays false and the destructor leaves the manager, the egg
// armature and the time scale alone.
FightLayer* FightLayer::create() {
    auto* layer = new FightLayer();
    layer->autorelease();
    return layer;
}

FightLayer* FightLayer::create(int eventId, const std::string& background, FightType type) {
    auto* layer = new FightLayer();
    // Has to be set before initCreate, because initGame hands the type to the new manager and
    // builds the teams from it.
    layer->_fightType = type;
    if (!layer->initCreate(background)) {
        // The layer has not been given to the autorelease pool yet, so it is deleted directly
        // here.
        delete layer;
        return nullptr;
    }
    layer->setTag(kLayerTag);
    layer->_eventId = eventId;
    layer->autorelease();
    return layer;
}

FightLayer::~FightLayer() {
    // Comes first so that a dialogue callback firing during the teardown looks up the layer
    // through the slot and finds none, instead of calling into a half-destroyed object.
    _liveness.end();
    // An attack under way when the battle goes (an escape, leaving for the academy) never reports.
    abandonRunningAttack();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->postNotification("UISHOW", engine::Bool::create(true));
    centre->postNotification("putDownBuild");
    // The children go while the fields still exist. Left to the base destructor, they would go
    // after the fields, although the bars' callbacks hold a plain pointer to this layer.
    removeAllChildren();
    // A dialogue still open closes with its battle.
    for (const std::shared_ptr<engine::Node>& dialog : _dialogues) {
        // Dialogues are children of the running scene, so removeAllChildren does not reach them.
        // One that was already closed has no parent and is skipped; the shared pointer keeps it
        // valid for the question.
        if (dialog->getParent() != nullptr) dialog->removeFromParent();
    }
    if (_built) {
        if (FightManager* manager = FightManager::peekInstance()) {
            manager->destroyEffectSheet();
            if (manager->getFightScene() == this) manager->setFightScene(nullptr);
        }
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kEggArmature);
    }
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
    }
    centre->removeAllObservers(this);
    if (_built) setTimeScale(1.f);
    unscheduleAllCallbacks();
    // The layer owns the record since setFightData; deleting null is harmless when none was given.
    delete _fightData;
}

// --- building ------------------------------------------------------------------------------

bool FightLayer::initCreate(const std::string& background) {
    if (!engine::Node::init()) return false;
    // Set as soon as the node itself is up, so that the destructor undoes the shared state touched
    // from here on, even if a later step were to fail.
    _built = true;
    const engine::Size win = winSize();
    setContentSize(win);
    // Must stay ahead of initGame: the bottom bar built there drives the same time scale, and a
    // reset after it could wipe out the chosen speed.
    setTimeScale(1.f);
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FightLayer::socketClose), "socket_close", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FightLayer::closeFight), "closeFight", nullptr);

    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    connection->setIsOpenTouch(true);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kEggArmature);
    _noOwnLoss = true;
    connection->addDispatchListener(this);

    _mapNode = engine::Node::create();
    _mapNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _mapNode->ignoreAnchorPointForPosition(false);
    // The battle can be built without the map, but then _battleLayer stays null, getPosByTiledPos
    // answers zero and all pets stand on the map node's origin.
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create(kMapFile)) {
        _mapNode->addChild(map, 0);
        _groundMap = map;
        _tileSize = map->getTileSize();
        _battleLayer = map->getLayer(kMapLayerName);
    }

    const std::string name = background.empty() ? std::string(kDefaultBackground) : background;
    _backgroundSheet = "res/all/" + name;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_backgroundSheet);
    const std::size_t dot = name.rfind('.');
    // The frame name comes from the sheet name without its extension: the default
    // "battle_backgroud1.plist" gives "battle_backgroud1_back.png". A name without a dot just gets
    // the ending appended. The sheet has to be loaded before the frame is looked up.
    const std::string frame = (dot == std::string::npos ? name : name.substr(0, dot)) + "_back.png";
    // Stays at the window size when the frame is missing, which makes the scale below 1.
    engine::Size backSize = win;
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(frame)) {
        back->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        addChild(back);
        _background = back;
        backSize = back->getContentSize();
    }
    _mapNode->setContentSize(backSize);
    _mapNode->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    // A background without a height keeps the map at its own size.
    _mapScale = backSize.height > 0.f ? win.height / backSize.height : 1.f;
    // Map and background share size, centre and scale, so tiles keep their place on the picture.
    // The fit is by height: in a 960 x 640 window an 1200 x 800 background gets scale 0.8 and is
    // 960 wide, which covers the window, while a 1000 x 800 one is only 800 wide and does not.
    _mapNode->setScale(_mapScale);
    if (_background != nullptr) _background->setScale(_mapScale);
    // Only a background that fills the window hides what the battle is laid over.
    setCoversWindow(_background != nullptr && backSize.height > 0.f && backSize.width * _mapScale >= win.width);
    // The background lies at depth 0, the map at 2 and the bars at 3, so the pets are drawn over
    // the picture and under the bars.
    addChild(_mapNode, 2);
    _hudNode = engine::Node::create();
    addChild(_hudNode, 3);

    _mapListener = engine::EventListenerTouchOneByOne::create();
    _mapListener->setSwallowTouches(true);
    _mapListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _mapListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _mapListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // The listener ranks by the map node's place in the scene graph, so touch listeners on the
    // bars, which are drawn above the map, are asked before it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_mapListener, _mapNode);

    // The index is the station. Both lists must be filled before initGame, which already places
    // the pets and reads them without a check of their length.
    _ownTiles = {engine::Vec2(2, 12), engine::Vec2(3, 14), engine::Vec2(1, 15)};
    _enemyTiles = {engine::Vec2(4, 8), engine::Vec2(5, 10), engine::Vec2(5, 7)};
    initGame();

    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    sound->playBGMusic("battle_background", true);

    // These are registered only after initGame, so a tutorial notification posted while the bars
    // and pets are being built does not reach this layer.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FightLayer::noviceDialogue), "NOVICE_FIGHT", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FightLayer::itemShowArrow), "FIGHT_ITEM_USER", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FightLayer::autoFightShowArrow), "GUIDE_FIGHT_AUTO_FIGHT_BUTTON",
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FightLayer::autoFightTouch), "FIGHT_AUTO_USER", nullptr);
    return true;
}

void FightLayer::initGame() {
    // Dropping the old manager first gives this battle a fresh one with nothing carried over. A
    // pointer to the manager kept from before this line must not be used afterwards.
    FightManager::destroy();
    FightManager* manager = FightManager::getInstance();
    manager->noticeClear();
    // The bars read the fight type while they are built, before any caller could set it.
    manager->setkFightType(_fightType);
    // Creates the pet objects that initAddPetNode reads back from the manager at the end of this
    // method, so the order of the two matters.
    manager->initPetObj(_fightType);
    manager->setFightScene(this);
    // Sheets are recorded with the manager so that the destructor can have them dropped together
    // through destroyEffectSheet.
    manager->addEffectSheet(_backgroundSheet);
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"battle_effect.plist", "res/ui/battle-ui.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
        manager->addEffectSheet(std::string(sheet));
    }

    _topBar = FightTopInfoLayer::create();
    if (_topBar != nullptr) {
        _topBar->createLeftInfo();
        _topBar->createCenterInfo();
        _topBar->createRightInfo();
        _hudNode->addChild(_topBar);
        _topBar->setVisibleAll_right(false);
    }
    _bottomBar = FightBottomLayer::create();
    if (_bottomBar != nullptr) {
        _bottomBar->createFightItem();
        // The plain capture of this holds because the bar is a descendant of the layer and is
        // removed in the layer's destructor.
        _bottomBar->propsCallback = [this](engine::Ref* sender) { useProps(sender); };
        _bottomBar->skillCallback = [this](engine::Ref* sender) { useSkill(sender); };
        _hudNode->addChild(_bottomBar, 0, kBottomBarTag);
    }
    initAddPetNode();
}

void FightLayer::initAddPetNode() {
    FightManager* manager = FightManager::getInstance();
    for (PetNodeType side : {PetNodeTypeOwn, PetNodeTypeEnemy}) {
        const std::vector<FightPetObj*> pets = manager->getFightPetObjByPetNodeType(side);
        const std::size_t placed = std::min<std::size_t>(pets.size(), 3);
        for (std::size_t i = 0; i < placed; ++i) {
            // A lone pet takes station 2; two pets take 0 and 1, three take 0, 1 and 2, and
            // further pets of the team get no node.
            addPetNodeToMap(side, pets[i], placed == 1 ? 2 : static_cast<int>(i));
        }
    }
}

PetNode* FightLayer::addPetNodeToMap(PetNodeType side, FightPetObj* pet, int station) {
    if (pet == nullptr || station < 0 || station > 2 || _mapNode == nullptr) return nullptr;
    const std::string id = std::to_string(pet->getPbid());
    const std::string folder = "res/pets/petbreed_" + id + "/petbreed_" + id;
    std::string file = folder + "_battle.ccbi";
    // Prefers the battle version of the animation: breed 12 looks for petbreed_12_battle.ccbi and
    // falls back to petbreed_12.ccbi in the same folder.
    if (!engine::FileUtils::getInstance()->isFileExist(file)) file = folder + ".ccbi";
    PetNode* node = PetNode::create(file, this);
    if (node == nullptr) return nullptr;
    node->setTag(station);
    node->setFightPetObj(pet);
    node->registerNotice();
    // The pet object is changed only once its node exists, so a failed load leaves its state and
    // station as they were.
    pet->setRoleState(RoleStateOnMap);
    pet->setStations(station);
    const bool enemy = side == PetNodeTypeEnemy;
    const engine::Vec2 tile = enemy ? _enemyTiles[station] : _ownTiles[station];
    const engine::Vec2 centre = getPosByTiledPos(tile);
    node->setPosition(centre);
    // The two sides get mirrored offsets from the tile centre: with a centre of (200, 300) an
    // enemy gets (199, 302) and an own pet (201, 298).
    node->setBAttackPos(centre + (enemy ? engine::Vec2(-1, 2) : engine::Vec2(1, -2)));
    node->playByName(enemy ? "idle_rb" : "idle_rt");
    if (enemy) node->setFlip_X(true);
    node->setTiledPos(tile);
    node->setFightDelegate(this);
    const int depth = depthOf(station);
    node->setBaseZOrder(depth);
    _mapNode->addChild(node, depth);
    _petNodes.push_back(node);
    return node;
}

// --- configuration -------------------------------------------------------------------------

void FightLayer::setFightData(FightTypeData* data) {
    // Handing in the record already held must not delete it, or the field would point at freed
    // memory. Null drops the record and keeps the current fight type.
    if (data != _fightData) delete _fightData;
    _fightData = data;
    if (data != nullptr) setFightType(static_cast<FightType>(data->fightType));
}

void FightLayer::setFightType(FightType type) {
    _fightType = type;
    // Turns auto fire on for a player battle but never off for another type. create writes the
    // field directly and does not pass through here.
    if (type == FightTypePlayer) FightManager::getInstance()->setAutoFire(true);
}

void FightLayer::setPvpInfo(int opponentId, const std::string& name, int vip, int /*unused*/, int experience) {
    _opponentId = opponentId;
    if (_topBar != nullptr) _topBar->updateRightUserInfo(name, vip, opponentId, experience);
    // Without a record the battle counts as not launched from a visit, so for one that was,
    // setFightData has to run before this call to hold the message back.
    if (_fightType != FightTypePlayer || (_fightData != nullptr && _fightData->fromVisit != 0)) return;
    auto* message = new CMessage(kPlayerBattleStartId);
    ZQAccount* a = account();
    message->Add(a != nullptr ? a->getUid() : 0);
    message->Add(opponentId);
    DispatchMessageManager::getInstance()->sendMessageNow(message, true);
}

engine::Vec2 FightLayer::getPetNodePos(PetNode* node) const {
    if (node == nullptr || _mapNode == nullptr) return engine::Vec2::ZERO;
    const engine::Vec2 p = node->getPosition();
    const float mapWidth = _mapNode->getContentSize().width * _mapScale;
    // Turns a map position into a window position. The map is centred, so half of its overhang is
    // taken off x: with a map 1200 wide at scale 0.8 in a window 800 wide, the overhang is 160 and
    // x = 500 becomes 400 - 80 = 320. The height is fitted to the window, so y needs only the
    // scale.
    return engine::Vec2(p.x * _mapScale - (mapWidth - winSize().width) / 2, p.y * _mapScale);
}

engine::Vec2 FightLayer::getPosByTiledPos(const engine::Vec2& tile) const {
    if (_battleLayer == nullptr) return engine::Vec2::ZERO;
    // The layer answers with a tile's corner; half a tile moves it to the middle, (32, 16) for
    // tiles of 64 x 32.
    return _battleLayer->getPositionAt(tile) + engine::Vec2(_tileSize.width / 2, _tileSize.height / 2);
}

// Degrees clockwise from straight up: a step of (1, 1) gives about 45 and straight right 90.
// Straight left is 270, but a slanted left comes out negative, (-1, 1) giving about -45, so
// callers must not expect a single 0 to 360 range. Equal points give 0.
float FightLayer::getAngle(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (dy == 0.f) return dx < 0.f ? 270.f : (dx > 0.f ? 90.f : 0.f);
    if (dx == 0.f) return dy > 0.f ? 0.f : 180.f;
    return static_cast<float>(std::atan2(dx, dy) * 180.0 / 3.14159);
}

// --- start, pause, resume ------------------------------------------------------------------

void FightLayer::startGame() {
    FightManager* manager = FightManager::getInstance();
    // With one side already without a living pet the loop is never scheduled and no start notice
    // goes out.
    if (manager->getPetNodeNoDieCountByType(PetNodeTypeOwn) < 1 ||
        manager->getPetNodeNoDieCountByType(PetNodeTypeEnemy) < 1) {
        return;
    }
    // The interval counts in scaled time: at a time scale of 2 the loop comes round about every
    // 0.05 s of real time.
    schedule(ENGINE_SEL_SCHEDULE(FightLayer::updateAttack), 0.1f);
    schedule(ENGINE_SEL_SCHEDULE(FightLayer::updateZorder), 0.1f);
    manager->noticeCenterDo(RegisterTypeStart);
}

// The hard pause: besides the notice it sets the manager's pause flag, which pauseFight leaves
// alone. Once the battle is finished, pausing and resuming do nothing.
void FightLayer::pauseGame() {
    if (_finished) return;
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterDo(RegisterTypePause);
    manager->setPauseGame(true);
}

void FightLayer::resumeGame() {
    // Stands before the finished check so that a tutorial arrow disappears even when the battle
    // has ended.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    if (_finished) return;
    // Lifts the soft pause along with the hard one, whereas resumeFight clears only the soft one.
    // A battle stopped by pauseGame therefore needs this method.
    _softPaused = false;
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterDo(RegisterTypeResume);
    manager->setPauseGame(false);
}

void FightLayer::pauseFight() {
    if (_finished) return;
    _softPaused = true;
    FightManager::getInstance()->noticeCenterDo(RegisterTypePause);
}

void FightLayer::resumeFight() {
    if (_finished) return;
    _softPaused = false;
    FightManager::getInstance()->noticeCenterDo(RegisterTypeResume);
}

void FightLayer::pauseFight_s() {
    pauseGame();
    for (PetNode* node : _petNodes) {
        // The battle stays paused through the manager, but the pets' nodes and animations are set
        // going again, so they keep moving behind a dialogue.
        node->resume();
        if (node->getAnimationManager() != nullptr) node->getAnimationManager()->resume();
    }
}

void FightLayer::resumeFight_s() { resumeGame(); }

void FightLayer::socketClose(engine::Ref* /*sender*/) { pauseGame(); }

// --- leaving -------------------------------------------------------------------------------

void FightLayer::onExitFightLayer() {
    stopAllActions();
    if (_resultCard != nullptr) {
        _resultCard->removeFromParent();
        _resultCard = nullptr;
    }
    _exited = true;
    // Nothing after this line touches the layer's own fields, so the method does not depend on the
    // layer outliving the removal of its scene.
    FightManager::getInstance()->removeFightScene();
    EventInfoManager::getInstance()->goOnMove();
}

void FightLayer::onExitTransitionDidStart() {
    engine::Node::onExitTransitionDidStart();
    // The pointer is cleared only if it still names this layer, so a battle that has registered
    // itself in the meantime keeps its place.
    if (FightManager* manager = FightManager::peekInstance(); manager != nullptr && manager->getFightScene() == this) {
        manager->setFightScene(nullptr);
    }
}

void FightLayer::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    if (_fightType == FightTypePlayer) return;
    const int gfid = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_BATTLE_AUTO_FUNCTION_ID");
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    // The auto fight guide is prepared only in an adventure that has unlocked the function; player
    // battles have already returned above.
    if (adventure == nullptr || !adventure->isUnlockGfidByUserEvent(gfid)) return;
    ZQAccount* a = account();
    if (a == nullptr) return;
    if (a->getPGameFunctionManager() != nullptr) a->getPGameFunctionManager()->setBreakUpGameFunctionForGfid(gfid);
    if (a->getPGuideScriptManager() != nullptr) a->getPGuideScriptManager()->initAutoFightNoveiceVector();
}

void FightLayer::clearPetNode() {
    for (PetNode* node : _petNodes) node->removeFromParent();
    // The list holds plain pointers, so it is emptied as soon as the nodes leave the map;
    // otherwise a later walk such as the one in pauseFight_s could meet released nodes.
    _petNodes.clear();
    if (_topBar != nullptr) _topBar->setVisible(false);
    if (_bottomBar != nullptr) _bottomBar->setVisible(false);
    _finished = true;
}

// --- tutorial hooks ------------------------------------------------------------------------

void FightLayer::noviceDialogue(engine::Ref* idObject) {
    // The notification has to carry a boxed integer with the dialogue's id; anything else, null
    // included, is ignored without pausing.
    auto* boxed = dynamic_cast<engine::Integer*>(idObject);
    if (boxed == nullptr) return;
    const int id = boxed->getValue();
    if (id != kDialogueHoldless) pauseFight_s();
    // Goes through the virtual method, so a tutorial battle can replace the dialogue and still get
    // the pause above.
    createDiglog(id);
}

void FightLayer::createDiglog(int dialogueId) { openDialogue(dialogueId, false); }

void FightLayer::openDialogue(int dialogueId, bool dim) {
    SayDialog* dialog = SayDialog::create(dialogueId, true, dim);
    if (dialog == nullptr) return;
    // The dialogue lies on the running scene: a battle that ends by itself goes first.
    dialog->setCloseCallback([layer = _liveness.slot()](engine::Node* d, int id) {
        if (FightLayer* self = battle::live<FightLayer>(layer)) self->endDig(d, id);
    });
    dialog->setTextCallback([layer = _liveness.slot()](int id, int line, const std::string& text) {
        FightLayer* self = battle::live<FightLayer>(layer);
        // With the battle gone the line is shown as it was written.
        return self != nullptr ? self->sayStringCall(id, line, text) : text;
    });
    // The shared hold keeps the node valid after it has closed, which the destructor relies on
    // when it asks for its parent.
    _dialogues.push_back(battle::hold<engine::Node>(dialog));
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
        // The highest possible depth puts the dialogue over everything else in the scene, the
        // battle included.
        running->addChild(dialog, INT_MAX);
    }
}

void FightLayer::endDig(engine::Ref* /*dialog*/, int dialogueId) {
    ZQAccount* a = account();
    if (dialogueId == kDialogueAcademy) {
        runGuideStep(1031010);
    } else if (dialogueId == kDialogueHoldless) {
        runGuideStep(1080010);
        if (a == nullptr) return;
        const int type = a->getLoseResourceType();
        const int count = a->getLoseResourceCount();
        const engine::Size win = winSize();
        // The flying resources and the value given to the account below use the same type and
        // count, so what the player sees matches what is booked.
        ResAction* fly = ResAction::createAction({{type, count}}, engine::Vec2(win.width / 2, win.height / 2));
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (fly != nullptr && running != nullptr) running->addChild(fly, ResAction::kPopupZ);
        a->setChangeResourceValue(type, count);
    } else if (dialogueId == kDialogueItemGuide) {
        runNoviceStep(200210);
        // Puts the arrow above the button: half the button's height plus half of the scaled 120.
        // With origin y = 50, height 80 and s(120) = 120 that is 50 + 40 + 60 = 150. The rectangle
        // is the one itemShowArrow stored, and is empty before that.
        const engine::Vec2 hand(_guideRect.origin.x, _guideRect.origin.y + _guideRect.size.height * 0.5f + s(120) * 0.5f);
        ArrowsSprite::getInstance()->showArrowsSpritePoint(this, hand, 0, false, _guideRect.size, _guideRect.origin);
        // Adds the soft pause to the hard one noviceDialogue made if it opened this dialogue;
        // resumeGame lifts both.
        pauseFight();
    }
}

std::string FightLayer::sayStringCall(int dialogueId, int lineIndex, const std::string& line) {
    if (dialogueId != kDialogueHoldless || lineIndex != 0) return line;
    ZQAccount* a = account();
    if (a == nullptr) return line;
    // Only the first line of this dialogue carries markers: with 50 lost, "<$1> <$2>" becomes "50"
    // followed by the resource's name. All other lines pass through unchanged.
    std::string out = StringHelper::replaceAll(line, "<$1>", std::to_string(a->getLoseResourceCount()));
    return StringHelper::replaceAll(out, "<$2>", UiUtil::getResourceNameForId(a->getLoseResourceType()));
}

void FightLayer::itemShowArrow(engine::Ref* button) {
    ZQAccount* a = account();
    if (a == nullptr || a->getNewuser() != kNoviceItemStage) return;
    runNoviceStep(200200);
    if (auto* node = dynamic_cast<engine::Node*>(button)) {
        const engine::Size size = node->getContentSize();
        // The origin is the node's position in its parent and the size is the drawn one: a 100 x
        // 80 button at scale 0.5 is stored as 50 x 40. endDig uses it later, when the item
        // dialogue closes.
        _guideRect = engine::Rect(node->getPosition().x, node->getPosition().y, size.width * node->getScaleX(),
                                  size.height * node->getScaleY());
    }
    _itemGuideShown = true;
}

void FightLayer::autoFightShowArrow(engine::Ref* /*sender*/) {
    if (_bottomBar == nullptr || _bottomBar->getAutoButton() == nullptr) return;
    BaseButton* button = _bottomBar->getAutoButton();
    button->setButtonType(1);
    const engine::Vec2 at = button->getPosition();
    const engine::Size size = button->getContentSize();
    // The button's position is given in the bar's coordinates, so the arrow is attached to the bar
    // and not to this layer.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(
        _bottomBar, engine::Vec2(at.x, at.y + 0.5f * size.height + 0.5f * s(120)), 0, false, size, at);
}

void FightLayer::autoFightTouch(engine::Ref* /*sender*/) {
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // Ends in resumeGame, so it lifts the hard pause of a dialogue as well as a soft one.
    resumeFight_s();
}

// --- HP notice and skill fill ----------------------------------------------------------------

void FightLayer::setNotificationHpNum(int n) { FightManager::getInstance()->setNotificationHpNum(n); }

void FightLayer::itemButtonOk(engine::Node* button) {
    // The base battle only tells the observer, if one is set; a tutorial battle overrides this to
    // act on the filled button.
    if (_observer) _observer->itemButtonOk(button);
}
