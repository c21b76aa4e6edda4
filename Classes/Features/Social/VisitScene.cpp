// VisitScene: building the visited island, the leaving handlers, the travel count and the visit tutorial's camera, dialogues and hand.
#include "Features/Social/VisitScene.h"

#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Features/Social/VisitGohomeLoadingScene.h"
#include "Features/Social/VisitLoadingScene.h"
#include "Features/Social/VisitUI.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQGuildInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/SayDialog.h"
#include "UI/ScrollViewMap.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Builds the visited player's town from visitAccount, runs it during the visit and hands over to
// the next screen. init() registers the observers, then builds the map and its contents, and adds
// the UI last. After that, notifications drive the layer: three leave the town through stopTimer()
// and leaveFor(), four serve the tutorial's dialogues, hands and input lock. leaveFor() empties
// the running scene and destroys the notification centre, so the leaving handlers retain the layer
// around it.
constexpr int kUiZ = 12;
constexpr int kTutorialVisitStage = 101;
constexpr float kGuideZoom = 0.85f;
constexpr int kGuideTileX = 42;
constexpr int kGuideTileY = 105;
constexpr float kHandLift = 120.f;
constexpr int kWateringHandKind = 1;
constexpr int kArrivalStep = 1070030;
constexpr int kFirstDialogue = 13913;
constexpr int kFirstDialogueStep = 1070040;
constexpr int kSecondDialogue = 13914;
constexpr int kSecondDialogueStep = 1070080;
constexpr int kFeedButtonCue = 1;
constexpr int kGuideButtonType = 1;
constexpr int kFromTravelList = 1;

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }

// Notifications carry their number as a boxed Integer. A null object or one of another type gives
// the fallback.
int intOf(engine::Ref* boxed, int fallback) {
    auto* value = dynamic_cast<engine::Integer*>(boxed);
    return value != nullptr ? value->getValue() : fallback;
}

GuideScriptManager* featureGuide() { return myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr; }
bool featureGuideRuns() { return featureGuide() != nullptr && featureGuide()->isRunScript(); }

// 0 stands for no guild, so a caller comparing two results must rule it out first, as addUI()
// does; otherwise two players without a guild would count as members of the same one.
int guildOf(const ZQAccount* account) {
    if (account == nullptr || account->getPGuildInfoManager() == nullptr) return 0;
    const GuildInfoManager* guilds = account->getPGuildInfoManager();
    if (!guilds->isJoinGuild() || guilds->getGuildInfo() == nullptr) return 0;
    return guilds->getGuildInfo()->getGuid();
}

// The test for 0 keeps a missing account, whose uid is taken as 0, from matching a global value
// that is 0 too.
bool isNewUserVisit(int uid) { return uid != 0 && uid == UiUtil::getGlobalValue("GLOBAL_NEWUSER_VISIT_UID"); }

struct Observer {
    const char* name;
    engine::SEL_CallFuncO handler;
};
// init() registers each row and the destructor removes all observers of this layer at once, so a
// new notification needs a row here and a handler taking one engine::Ref*.
const Observer kObservers[] = {
    {"Visit_Parnert_Home", ENGINE_SEL_CALLFUNC_O(VisitScene::visitPartnerHome)},
    {"VISITPARTNER_ACTIVITY", ENGINE_SEL_CALLFUNC_O(VisitScene::visitPartnerHomeActivity)},
    {"Visit_go_Home", ENGINE_SEL_CALLFUNC_O(VisitScene::gotoOperationScene)},
    {"NOVICE_DIALOGUE", ENGINE_SEL_CALLFUNC_O(VisitScene::noviceDialogue)},
    {"GUIDE_Ui_BUTTON", ENGINE_SEL_CALLFUNC_O(VisitScene::createArrowUiButton)},
    {"GUIDE_FRIEND_WATERING", ENGINE_SEL_CALLFUNC_O(VisitScene::addArrowWateringMap)},
    {"GUIDE_INIT_VISIT", ENGINE_SEL_CALLFUNC_O(VisitScene::setInitTouch)},
};

}  // namespace

engine::Scene* VisitScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    if (VisitScene* layer = create()) scene->addChild(layer);
    return scene;
}

VisitScene::~VisitScene() {
    *_alive = nullptr;
    // leaveFor() may have destroyed the centre before this layer dies, so it is only peeked at and
    // may be null.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

bool VisitScene::init() {
    if (!BaseLayer::init()) return false;
    _ui = nullptr;
    setVisitParner(true);
    const int visitedUid = visitAccount != nullptr ? visitAccount->getUid() : 0;
    _visitedIsFriend = myAccount != nullptr && myAccount->getPFriendManager() != nullptr &&
                       myAccount->getPFriendManager()->isFriend(visitedUid);
    setCurrentAccount(visitAccount);
    for (const Observer& o : kObservers) notices()->addObserver(this, o.handler, o.name, nullptr);

    addMap();
    dealClouds();
    addBuilds();
    addSoldiers();
    addPerson();
    addNPC();

    if (isNewUserVisit(visitedUid)) PluginFlurryManager::getInstance()->logEvent("Newuser_VisitUser_Enter");
    if (featureGuideRuns() && _scrollView != nullptr) {
        const float zoom = s(kGuideZoom);
        _scrollView->setZoomScale(zoom, false);
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        const engine::Vec2 tile = MapManager::getInstance()->getTilePosition(kGuideTileX, kGuideTileY);
        // Centres the guide tile: half the window minus the tile's position at the current zoom.
        // With a window 960 wide, a tile at x 1000 and a zoom of 0.85, the x offset is 480 - 850 =
        // -370. The tile position must be multiplied by the same zoom that was set above.
        _scrollView->setContentOffset(engine::Vec2(window.width / 2 - tile.x * zoom, window.height / 2 - tile.y * zoom),
                                      false);
    }
    setTag(kTag);
    addUI();
    return true;
}

void VisitScene::addUI() {
    // One UI per layer: init() clears the pointer before building, and a later call leaves the
    // existing UI alone.
    if (_ui != nullptr) return;
    const int own = guildOf(myAccount);
    _sameKingdom = own != 0 && own == guildOf(visitAccount);
    _ui = VisitUI::createUI(visitAccount, _visitedIsFriend, _sameKingdom);
    if (_ui == nullptr) return;
    if (myAccount != nullptr && myAccount->getNewuser() == kTutorialVisitStage) _ui->setNoviceButtonVisit();
    addChild(_ui, kUiZ);
}

void VisitScene::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    DispatchMessageManager::getInstance()->startHeartTest(true);
    DispatchMessageManager::getInstance()->startListenerTouch();
    if (featureGuideRuns()) featureGuide()->runScript(kArrivalStep);
    // A travel is counted when the town is on screen and not when it is requested. The id was
    // stored in myAccount by VisitLoadingScene::scene(): 1 from the travel list counts, 0 for a
    // plain visit does not.
    if (myAccount != nullptr && myAccount->getIsActivePlayer() == kFromTravelList && myAccount->getUserCount() != nullptr) {
        ZQUserCount* counts = myAccount->getUserCount();
        counts->setLDailytraveltime(counts->getLDailytraveltime() + 1);
    }
}

void VisitScene::update(float dt) {
    if (_timerStopped) return;
    BaseLayer::update(dt);
}

// --- leaving --------------------------------------------------------------------------------------

void VisitScene::stopTimer() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) {
        centre->removeObserver(this, "Visit_Parnert_Home");
        centre->removeObserver(this, "Visit_go_Home");
    }
    // Undoes the two starts made in onEnterTransitionDidFinish(), before the town is taken down.
    DispatchMessageManager::getInstance()->stopHeartTest();
    DispatchMessageManager::getInstance()->stopListenerTouch();
    unscheduleUpdate();
}

// The order matters. The scene is emptied while the notification centre still exists, so nodes can
// remove their observers from it as they go. The caller has already built next by then, so next
// must not register observers while being created: they would be lost with the centre. A null next
// leaves out only the replacement.
void VisitScene::leaveFor(engine::Scene* next) {
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
    engine::NotificationCenter::destroyInstance();
    if (next != nullptr) WindowManager::getInstance()->replaceScene(next);
}

void VisitScene::visitAgain(engine::Ref* uid, int activityId) {
    auto* boxed = dynamic_cast<engine::Integer*>(uid);
    // A notification without a boxed uid is ignored before anything is stopped, so the current
    // town keeps running.
    if (boxed == nullptr) return;
    const int target = boxed->getValue();
    // Emptying the running scene drops this layer; it stays alive until the hand-over is done.
    retain();
    stopTimer();
    leaveFor(VisitLoadingScene::scene(target, activityId));
    release();
}

void VisitScene::visitPartnerHome(engine::Ref* uid) { visitAgain(uid, 0); }

void VisitScene::visitPartnerHomeActivity(engine::Ref* uid) { visitAgain(uid, kFromTravelList); }

void VisitScene::gotoOperationScene(engine::Ref* /*sender*/) {
    // Keeps the layer alive while leaveFor() empties the scene that holds it; the release() at the
    // end balances this.
    retain();
    stopTimer();
    StageReporter::report("visit of player " + std::to_string(visitAccount != nullptr ? visitAccount->getUid() : 0) +
                          " left for home");
    leaveFor(VisitGohomeLoadingScene::createScene());
    // The visited account lives until the go-home screen enters the stage.
    if (visitAccount != nullptr && isNewUserVisit(visitAccount->getUid())) {
        PluginFlurryManager::getInstance()->logEvent("Newuser_VisitUser_Return");
    }
    release();
}

// --- the visit tutorial ---------------------------------------------------------------------------

void VisitScene::noviceDialogue(engine::Ref* sayId) {
    // While the town is hidden the request is dropped, and no dialogue is queued for later.
    if (!isVisible()) return;
    SayDialog* dialog = SayDialog::create(intOf(sayId, 0), true, false);
    if (dialog == nullptr) return;
    std::shared_ptr<VisitScene*> alive = _alive;
    // The dialogue hangs on the running scene and not on this layer, so its closing goes through
    // the slot; if the layer is gone, the script is not advanced from here.
    dialog->setCloseCallback([alive](engine::Node* d, int id) {
        if (*alive != nullptr) (*alive)->endDig(d, id);
    });
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(dialog);
}

// A closed dialogue moves the guide script on: 13913 runs step 1070040 and 13914 runs step
// 1070080. Other ids change nothing.
void VisitScene::endDig(engine::Ref* /*sender*/, int sayId) {
    GuideScriptManager* guide = featureGuide();
    if (guide == nullptr) return;
    if (sayId == kFirstDialogue) guide->runScript(kFirstDialogueStep);
    if (sayId == kSecondDialogue) guide->runScript(kSecondDialogueStep);
}

void VisitScene::createArrowUiButton(engine::Ref* number) {
    // Only cue 1 points at the feeding button. A missing number reads as 0 and is ignored.
    if (intOf(number, 0) != kFeedButtonCue || _ui == nullptr) return;
    BaseButton* feed = _ui->getFeedingButton();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (feed == nullptr || scene == nullptr) return;
    if (featureGuideRuns()) feed->setButtonType(kGuideButtonType);
    const engine::Size size = feed->getContentSize();
    const engine::Vec2 centre = feed->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The hand sits above the button's centre by half the button's height plus half the scaled
    // lift: with a height of 80 and a scaled lift of 120 that is (80 + 120) / 2 = 100. World
    // coordinates are used because the hand is shown on the scene and not on the button's parent.
    const engine::Vec2 hand(centre.x, centre.y + (size.height + s(kHandLift)) / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene, hand, 0, false, size, centre);
}

// Locks the map and the UI buttons, then points a hand at a building of the given type that can be
// watered. Here setMoveBuild(true) goes with the locked map and false with the free one. The lock
// lasts until setInitTouch() lifts it.
void VisitScene::addArrowWateringMap(engine::Ref* btid) {
    _mapMovable = false;
    if (_scrollView != nullptr) _scrollView->setMoveBuild(true);
    if (_ui != nullptr) _ui->setButtonTouch(false);
    if (_tileMap == nullptr) return;
    // The fallback is -1 and not 0, so a missing id is not taken for type 0.
    const int type = intOf(btid, -1);
    for (BuildDisplayObject* b : _builds) {
        ZQUserBuilding* record = b->getUserBuilding();
        if (record == nullptr || record->getBuilding() == nullptr || record->getBuilding()->getBtid() != type) continue;
        GreySprite* water = b->getBuildSprite() != nullptr ? b->getBuildSprite()->getWaterSprite() : nullptr;
        // Buildings without a visible water sprite are passed over. The first match gets the hand
        // and ends the search, so one hand is shown even if several buildings qualify.
        if (water == nullptr || !water->isVisible()) continue;
        const engine::Size size = water->getContentSize();
        // The sprite's centre goes through world space into the tile map's own space, because the
        // hand is placed on the map.
        const engine::Vec2 p = _tileMap->convertToNodeSpace(water->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        // The lift shrinks as the scale factor grows, then half the sprite's height is added: with
        // a scaled lift of 120, a scale of 1 and a height of 60 it is 120 / 3 + 30 = 70.
        const float lift = s(kHandLift) / (ScaleFactor::getInstance()->scale + 2) + size.height / 2;
        ArrowsSprite::getInstance()->showArrowsSpritePoint(_tileMap, p + engine::Vec2(0, lift), kWateringHandKind, true,
                                                           engine::Size(size.width / 2, size.height / 2), p);
        return;
    }
}

// Reverses the three switches set by addArrowWateringMap(); a further lock added there needs its
// counterpart here.
void VisitScene::setInitTouch(engine::Ref* /*sender*/) {
    _mapMovable = true;
    if (_scrollView != nullptr) _scrollView->setMoveBuild(false);
    if (_ui != nullptr) _ui->setButtonTouch(true);
}
