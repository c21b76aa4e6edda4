// NoviceGuideOperationScene: set-up, entrance, the airship with the held figures, and the tutorial's own cues.
#include "Guide/NoviceGuideOperationScene.h"

#include <climits>
#include <cstdio>

#include "App/Bridges/PluginFlurryManager.h"
#include "Features/PetCare/PetMypets.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Guide/NoviceGuideChossePetScene.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/NPCAndHeroObject.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"
#include "UI/ScrollViewMap.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Stages 0 to 2 start with the airship on the map; from stage 3 on init leaves it out.
constexpr int kLastAirshipStage = 2;
constexpr float kZoom = 0.81685f;
const engine::Vec2 kStartTile(50, 97);
const engine::Vec2 kAirshipTile(49, 120);
const engine::Vec2 kHeroTile(47, 120);
const engine::Vec2 kPetTile(46, 120);
constexpr float kAirshipScale = 0.5f;

// The flying icon, in reference units and seconds.
const engine::Color3B kGlowColour(255, 201, 38);
constexpr uint8_t kGlowOpacity = 180;
constexpr float kGlowSide = 420.f;
// Equal to kIconWait, so the glow has made one full turn and removed itself by the time the icon
// sets off.
constexpr float kGlowTurn = 2.f;
constexpr float kIconSide = 128.f;
constexpr float kIconLandedSide = 64.f;
constexpr float kIconWait = 2.f;
constexpr float kIconFlight = 1.f;
// Added to the wait and the flight, this puts the landing report 2 + 1 + 0.3 = 3.3 seconds after
// the cue.
constexpr float kAfterLanding = 0.3f;

// Pairs a notification's name with the method that answers it, so that init can register all the
// cues in one loop. A new cue needs one row there and a handler taking an engine::Ref pointer.
struct Cue {
    const char* name;
    engine::SEL_CallFuncO handler;
};

}  // namespace

// The cast yields null both for a null sender and for an object of another type, so either reads
// as 0. Handlers therefore can't tell a missing argument from a boxed 0.
int NoviceGuideOperationScene::argOf(engine::Ref* sender) {
    const auto* boxed = dynamic_cast<engine::Integer*>(sender);
    return boxed != nullptr ? boxed->getValue() : 0;
}

int NoviceGuideOperationScene::stage() { return tutorialStage(); }

bool NoviceGuideOperationScene::init() {
    if (!OperationLayer::init()) return false;
    // The flying icon and its glow are later made by frame name, which works only once their sheet
    // is in the cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/tutorialRes.plist");
    _cloudTarget = 0;
    const Cue cues[] = {
        {"NOVICE_ITEM_ACTION", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::novicePockerAction)},
        {"NOVICE_CHOOSE_PET", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::showChoosePet)},
        {"NOVICE_SHOW_UI_BUTTON", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::showPockerButton)},
        {"NOVICE_OPER_UI_WINDOWS", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::showOperationUiWindows)},
        {"NOVICE_CHANGE_USERNAME_POPUP", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::showChangeUserName)},
        {"NOVICE_CHOOSE_PET_ACTION", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::showPetAction)},
        {"NOVICE_CHOOSE_BUILD", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::mapChooseBuild)},
        {"NOVICE_CANCEL_CHOOSE_BUILD", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::cancelChooseBuild)},
        {"NOVICE_AIRSHIP_ACTION", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::airshipTakeOffAction)},
        {"EventEnd", ENGINE_SEL_CALLFUNC_O(NoviceGuideOperationScene::eventEnd)},
    };
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The null last argument sets no filter on the sending object. The destructor takes all these
    // observers off again.
    for (const Cue& cue : cues) centre->addObserver(this, cue.handler, cue.name, nullptr);

    // Clouds, buildings and map start locked. Later steps open them singly, and the end of
    // dialogue 13529 opens all three.
    _cloudsTouchable = false;
    _buildsMovable = false;
    _mapMovable = false;
    if (ScrollViewMap* map = getScrollView()) {
        map->setMoveBuild(true);
        // The zoom has to be set before scrollToTile below, which multiplies the tile's position
        // by the current zoom; the other order would centre the wrong place.
        map->setZoomScale(s(kZoom), false);
    }
    setCloudsNodeState(false);
    scrollToTile(static_cast<int>(kStartTile.x), static_cast<int>(kStartTile.y));
    if (stage() <= kLastAirshipStage) addAirship();
    return true;
}

// Cuts the links through which other objects could still call this layer. Nulling the shared slot
// comes first: dialogues on the running scene keep copies of it, and from then on their callbacks
// find no layer.
NoviceGuideOperationScene::~NoviceGuideOperationScene() {
    *_self = nullptr;
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    ChangeUserNameDialog::forgetDelegate(this);
    // The airship is held here, so its timeline can be told to call no more before it goes.
    if (_airship != nullptr) {
        if (auto* timeline = dynamic_cast<engine::AnimationManager*>(_airship->getUserObject())) {
            // The callback captures this layer as a bare pointer, and the node may live on in the
            // tile map after the release below.
            timeline->setAnimationCompletedCallback(nullptr);
        }
        _airship->release();
    }
}

// Places the ship and holds the hero and the pet beside it. Both figures stay idle until
// onCompletedEvent sees the end of "fly". Without a tile map nothing is placed or held, and a ship
// that fails to load still leaves the figures held.
void NoviceGuideOperationScene::addAirship() {
    engine::TMXTiledMap* map = getTileMap();
    if (map == nullptr) return;
    _airship = SceneFileFactory::createNode(kAirshipFile);
    if (_airship != nullptr) {
        // This reference is the layer's own, apart from the one the map takes with addChild, and
        // the destructor gives it back.
        _airship->retain();
        _airship->setScale(kAirshipScale);
        _airship->setPosition(MapManager::getInstance()->getTilePosition(kAirshipTile));
        map->addChild(_airship, kTopZ);
        if (auto* timeline = dynamic_cast<engine::AnimationManager*>(_airship->getUserObject())) {
            timeline->setAnimationCompletedCallback(
                [this](engine::Node* root, const std::string& name) { onCompletedEvent(root, name); });
            // Started after the callback is set. The end of "idle" reaches onCompletedEvent too,
            // which ignores that name.
            timeline->runAnimationsForSequenceNamed("idle");
        }
    }
    // Without an account there is no ppid to look the hero up by, so the hero is skipped; the pet
    // below doesn't depend on it.
    if (NPCAndHeroObject* hero = myAccount != nullptr ? getHeroObject(myAccount->getPpid()) : nullptr) {
        hero->setIdle(true);
        if (SoldierSprite* figure = hero->getFigureSprite()) figure->setTilePosition(kHeroTile);
    }
    if (SoldierDisplayObject* pet = getSoldierPet()) {
        pet->setIdle(true);
        if (SoldierSprite* figure = pet->getFigureSprite()) figure->setTilePosition(kPetTile);
    }
}

void NoviceGuideOperationScene::onEnterTransitionDidFinish() {
    OperationLayer::onEnterTransitionDidFinish();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    // Scheduled before the interface layer is checked, so the script starts even when that layer
    // is missing.
    scheduleOnce([this](float dt) { runScript(dt); }, kScriptDelay, "noviceRunScript");
    OperationUILayer* ui = getOperationUILayer();
    if (ui == nullptr) return;
    // Everything is hidden first and uncoverDisplay then brings back what the stage has earned. In
    // the other order its buttons would vanish again.
    ui->setHideButtonAll();
    ui->setTouchAllButton(false);
    if (myAccount != nullptr && myAccount->getState() == kTutorialState) uncoverDisplay(stage());
}

// The thresholds add up, so a player who returns in mid-tutorial gets everything earlier stages
// had opened: stage 12 shows the pocket and pets buttons and the player panel, but not yet the
// buttons of stages 14 and 15. Buttons come back grey. The interface layer must exist, which the
// caller has checked.
void NoviceGuideOperationScene::uncoverDisplay(int s) {
    OperationUILayer* ui = getOperationUILayer();
    auto showGrey = [](ButtonNormal* button) {
        if (button == nullptr) return;
        button->setVisible(true);
        button->setGray(true);
    };
    if (s >= 4) {
        showGrey(ui->getPocketButton());
        showGrey(ui->getMyPetsButton());
        ui->setAllProgressLayer(false);
    }
    if (s >= 7) showGrey(ui->getMyPetsButton());
    if (s >= 12) showPlayerPanel();
    if (s >= 14) showGrey(ui->getAcadmyButton());
    if (s >= 15) showGrey(ui->getTaskButton());
}

void NoviceGuideOperationScene::runScript(float) {
    NoviceScriptManager* novice = myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr;
    // An index other than 0 means the script is already under way; building it again would restart
    // a tutorial in progress, so a layer entered later leaves it alone.
    if (novice == nullptr || novice->getScriptIndex() != 0) return;
    novice->initNoveiceVector();
    novice->executeScript();
}

// The one way from this layer's cues and hooks back to the script: the step number goes to the
// manager's runScript. Without an account or a manager the step is dropped.
void NoviceGuideOperationScene::report(int step) const {
    if (myAccount == nullptr) return;
    if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(step);
}

void NoviceGuideOperationScene::scrollToTile(int x, int y) {
    ScrollViewMap* map = getScrollView();
    if (map == nullptr) return;
    // The map's offset is in zoomed units, so the tile's x is zoomed before it is taken from half
    // the window's width. With a window 960 wide, a tile at 2000 and a zoom of 0.5 the offset is
    // 480 - 1000 = -520. The vertical offset is 0 whatever y is.
    const float tileX = MapManager::getInstance()->getTilePosition(x, y).x * map->getZoomScale();
    map->setContentOffset(engine::Vec2(engine::Director::getInstance()->getWinSize().width / 2 - tileX, 0), false);
}

// Runs at the end of each airship sequence, but acts on "fly" alone: the step is reported, the
// pocket button that iconLanded left disabled is enabled, and the figures held by addAirship or
// showPetAction may move again.
void NoviceGuideOperationScene::onCompletedEvent(engine::Node*, const std::string& name) {
    if (name != "fly") return;
    report(100031);
    if (OperationUILayer* ui = getOperationUILayer()) {
        if (ButtonNormal* pocket = ui->getPocketButton()) pocket->setEnabled(true);
    }
    if (NPCAndHeroObject* hero = myAccount != nullptr ? getHeroObject(myAccount->getPpid()) : nullptr) hero->setIdle(false);
    if (SoldierDisplayObject* pet = getSoldierPet()) pet->setIdle(false);
}

// ---- cues ----

void NoviceGuideOperationScene::novicePockerAction(engine::Ref* sender) {
    const int kind = argOf(sender);
    OperationUILayer* ui = getOperationUILayer();
    // 1 stands for the pocket button and 2 for the pets button. Any other number, including the 0
    // that argOf gives for a missing argument, leaves the display untouched.
    if ((kind != 1 && kind != 2) || ui == nullptr) return;
    ui->setTouchAllButton(false);
    _flyingIconKind = kind;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("icon_back_glow.png")) {
        glow->setColor(kGlowColour);
        glow->setOpacity(kGlowOpacity);
        ScaleFactor::setScaleNumber(glow, s(kGlowSide), s(kGlowSide));
        glow->setPosition(centre);
        // The glow takes itself off after its turn, so no pointer to it needs keeping.
        glow->runAction(engine::Sequence::create(engine::RotateBy::create(kGlowTurn, 360.f), engine::RemoveSelf::create(),
                                                 nullptr));
        ui->addChild(glow);
    }
    ButtonNormal* target = kind == 1 ? ui->getPocketButton() : ui->getMyPetsButton();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kind == 1 ? "icon_my_pocket.png" : "icon_my_pets.png");
    if (icon != nullptr) {
        ScaleFactor::setScaleNumber(icon, s(kIconSide), s(kIconSide));
        icon->setPosition(centre);
        ui->addChild(icon);
        // The current scale fits the picture to 128 units, so multiplying by 64 / 128 halves it
        // whatever the picture's real size: 0.8 becomes 0.4.
        const float landedScale = icon->getScale() * kIconLandedSide / kIconSide;
        // The button's position is in its parent's space while the icon is a child of the
        // interface layer, so it goes through world space. Without a button or a parent the icon
        // shrinks where it stands, at the centre.
        const engine::Vec2 end = target != nullptr && target->getParent() != nullptr
                                     ? ui->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()))
                                     : centre;
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(kIconWait),
            engine::Spawn::create(engine::MoveTo::create(kIconFlight, end), engine::ScaleTo::create(kIconFlight, landedScale),
                                  nullptr),
            engine::Hide::create(), nullptr));
    }
    // The real button stays out of sight while its picture is in flight, and the sequence below
    // shows it after 3 seconds, as the icon hides. Hiding comes after the end point has been
    // worked out.
    if (target != nullptr) target->setVisible(false);
    // The timing runs on the layer, so a missing picture still lands the step.
    runAction(engine::Sequence::create(engine::DelayTime::create(kIconWait + kIconFlight), engine::CallFunc::create([this, kind] {
                                           // The display and its button are looked up again
                                           // instead of being captured, so no pointer to them is
                                           // held across the 3 seconds of waiting.
                                           OperationUILayer* hud = getOperationUILayer();
                                           ButtonNormal* button = hud == nullptr ? nullptr
                                                                  : kind == 1    ? hud->getPocketButton()
                                                                                 : hud->getMyPetsButton();
                                           if (button == nullptr) return;
                                           button->setVisible(true);
                                           // Visible but not yet touchable. For the pets button
                                           // iconLanded lifts this 0.3 seconds later; the pocket
                                           // button stays disabled beyond that.
                                           button->setEnabled(false);
                                       }),
                                       engine::DelayTime::create(kAfterLanding),
                                       engine::CallFunc::create([this, kind] { iconLanded(kind); }), nullptr));
}

// Ends the flight begun in novicePockerAction. The pocket button is disabled again after its
// report and stays so until "fly" ends or createArrowUiButton offers it; the pets button can be
// used at once.
void NoviceGuideOperationScene::iconLanded(int kind) {
    OperationUILayer* ui = getOperationUILayer();
    if (kind == 1) {
        report(100020);
        if (ui != nullptr && ui->getPocketButton() != nullptr) ui->getPocketButton()->setEnabled(false);
        // Stage 3 is past kLastAirshipStage, so a town layer built from now on has no airship. The
        // stage moves after the report, so whatever step 100020 runs directly still finds the old
        // one.
        if (myAccount != nullptr) myAccount->setNewuser(3, true, true);
    } else {
        report(100310);
        if (ui != nullptr && ui->getMyPetsButton() != nullptr) ui->getMyPetsButton()->setEnabled(true);
    }
}

void NoviceGuideOperationScene::showChoosePet(engine::Ref*) {
    if (NoviceGuideChossePetScene* panel = NoviceGuideChossePetScene::createNoviceGuideChossePetScene()) addChild(panel);
}

void NoviceGuideOperationScene::showPockerButton(engine::Ref* sender) {
    OperationUILayer* ui = getOperationUILayer();
    if (ui == nullptr) return;
    // Here only 2 means the pets button. Every other value, a missing argument included, shows the
    // pocket button, unlike novicePockerAction, which refuses unknown numbers.
    ButtonNormal* button = argOf(sender) == 2 ? ui->getMyPetsButton() : ui->getPocketButton();
    if (button != nullptr) button->setVisible(true);
}

void NoviceGuideOperationScene::showOperationUiWindows(engine::Ref* sender) {
    OperationUILayer* ui = getOperationUILayer();
    // Only argument 0 opens the window, and a cue without a boxed integer counts as 0 too.
    if (argOf(sender) != 0 || ui == nullptr) return;
    WinddowDelegate* delegate = ui->getWDelegate();
    if (delegate != nullptr) delegate->windowOpen();
    PetMypets* window = PetMypets::createPets(-1);
    if (window == nullptr) return;
    window->delegate = delegate;
    // Captures nothing, so closing the window never reaches for this layer, which may be gone by
    // then.
    window->closeCallBack = [](BaseWindow*) { OperationUILayer::closePetMyPet(); };
    window->addAtSceneCenter(false, true);
}

// The dialog is given this layer as its delegate, which is why the destructor calls
// forgetDelegate.
void NoviceGuideOperationScene::showChangeUserName(engine::Ref*) { ChangeUserNameDialog::create(this); }

void NoviceGuideOperationScene::showPetAction(engine::Ref*) {
    // Runs before getSoldierPet, so that a pet it puts on the map is found and held beside the
    // airship like the one in addAirship.
    addSoldiers();
    if (SoldierDisplayObject* pet = getSoldierPet()) {
        pet->setIdle(true);
        if (SoldierSprite* figure = pet->getFigureSprite()) figure->setTilePosition(kPetTile);
    }
}

void NoviceGuideOperationScene::mapChooseBuild(engine::Ref* sender) {
    BuildDisplayObject* building = getBuildByBtid(argOf(sender));
    if (building == nullptr) return;
    // A building already picked up is left as it is; taking another in its place would skip
    // putting the first one down. The arrow below still points from the building the cue names.
    if (getCurrentSelectBuild() == nullptr) {
        setCurrentSelectBuild(building);
        pickUpBuild();
    }
    engine::TMXTiledMap* map = getTileMap();
    if (_buildMenu == nullptr || map == nullptr) return;
    // The arrow is drawn on the running scene, not on the map, so the tile's place is turned into
    // world coordinates, which take in the map's present scroll and zoom.
    const engine::Vec2 place =
        map->convertToWorldSpace(MapManager::getInstance()->getTilePosition(building->getLeftTopTile()));
    ArrowsSprite::getInstance()->showArrowsSeed(engine::Director::getInstance()->getRunningScene(),
                                                _buildMenu->getButtonPoint(16), place);
}

void NoviceGuideOperationScene::cancelChooseBuild(engine::Ref*) { putDownBuild(true); }

// Only starts the sequence. What follows the flight is done in onCompletedEvent, through the
// callback set in addAirship; without an airship neither happens.
void NoviceGuideOperationScene::airshipTakeOffAction(engine::Ref*) {
    auto* timeline = _airship != nullptr ? dynamic_cast<engine::AnimationManager*>(_airship->getUserObject()) : nullptr;
    if (timeline != nullptr) timeline->runAnimationsForSequenceNamed("fly");
}

void NoviceGuideOperationScene::eventEnd(engine::Ref* sender) {
    const int s = stage();
    // Only stages 5 and 10 are logged; at other stages the notification passes without effect.
    if (s != 5 && s != 10) return;
    char name[64];
    // Stage 5 with argument 7 gives "Newuser_5_EIID_7". The longest result, stage 10 with the
    // lowest 32-bit integer, has 27 characters, well within the buffer, and snprintf would cut
    // anything longer.
    std::snprintf(name, sizeof name, "Newuser_%d_EIID_%d", s, argOf(sender));
    PluginFlurryManager::getInstance()->logEvent(name);
}
