// OperationLayer: placing a bought building, confirming or cancelling it, the feature windows of the action menu, the dragged farm icon and putting the selected building down.
#include "Scene/Town/OperationLayer.h"

#include <cmath>
#include <map>
#include <string>

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Features/Arena/ArenaLayer.h"
#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/AssignWindow.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Fusion/FousionSelect.h"
#include "Features/Shop/GemTreeUI.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Shop/MysteriousTree.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/PathInfo.h"
#include "UI/ArrowsSprite.h"
#include "UI/BaseButton.h"
#include "UI/ScrollViewMap.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Account state in which a new building is searched for and scrolled to over the whole map, and in
// which putting a building down leaves a running task script alone.
constexpr int kTutorialState = 9;
constexpr int kAcademy = 2021;
constexpr int kLoveHouse = 2022;
constexpr int kHeartTree = 2033;
constexpr int kGemTree = 2034;
// These are the tags of the menu buttons. The same number sits in _longPressOperation while an
// icon is dragged, and 0 there means no drag is going on.
constexpr int kSeed = 16;
constexpr int kHarvest = 17;
// The observers for confirm and cancel are added and removed as a pair, with _observingNewBuild
// telling whether they are registered. The villa notice has its own flag, _observingVilla.
constexpr const char* kConfirmNotice = "BuildSpriteNewBuildConfirmNoti";
constexpr const char* kCancelNotice = "BuildSpriteNewBuildCancelNoti";
constexpr const char* kVillaNotice = "AssignPetToVillaNotiKey";

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
// The three getters below give null while there is no account, so callers test the result before
// using it.
BuildingManager* buildingManager() { return myAccount != nullptr ? myAccount->getPBuildManager() : nullptr; }
GuideScriptManager* guide() { return myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr; }
ScriptManager* taskGuide() { return myAccount != nullptr ? myAccount->getPScriptManager() : nullptr; }
/** The feature guide when its script runs, else null. */
GuideScriptManager* runningGuide() {
    GuideScriptManager* g = guide();
    return g != nullptr && g->isRunScript() ? g : nullptr;
}

// Size in tiles, taken from the building's table row. A missing record or row gives a zero size
// instead of a crash.
engine::Size footprint(const ZQUserBuilding* building) {
    const ZQBuilding* row = building != nullptr ? building->getBuilding() : nullptr;
    if (row == nullptr) return engine::Size::ZERO;
    return engine::Size(static_cast<float>(row->getWidth()), static_cast<float>(row->getHeight()));
}

engine::Vec2 windowTile(float x, float y) { return MapManager::getInstance()->getTileByLayerPosition(engine::Vec2(x, y)); }

/** The tutorial's own placements, each with the step it belongs to. */
bool isTutorialPlacement(int iiid, int step) {
    // Item and step must both match: 3108 counts at step 104 but not at step 107, where it gets no
    // tutorial script of its own.
    return (iiid == 3102 && step == 107) || (iiid == 3108 && step == 104) || (iiid == 3113 && step == 113);
}

}  // namespace

// ---- placing a bought building ----

void OperationLayer::newBuild(engine::Ref* sender) { newBuildForItem(dynamic_cast<ZQUserItem*>(sender)); }

// Creates the record, finds it a tile, shows it as the selected building and leaves it waiting for
// the confirm or cancel notice. Returns null when the item leads to no building or no record can
// be made. Until confirmed, the returned record can still be removed by a cancel.
ZQUserBuilding* OperationLayer::newBuildForItem(ZQUserItem* item) {
    BuildingManager* manager = buildingManager();
    if (item == nullptr || item->getItemInfo() == nullptr || manager == nullptr) return nullptr;
    // Stored in a member because confirming happens later and newBuildConfirmNoti ignores its
    // sender. The place request reads the item id from here.
    _placedIiid = item->getIiid();
    const int buildingId = item->getItemInfo()->getBuildingid();
    if (buildingId == 0) return nullptr;

    // Both calls are needed: putDownBuild leaves an unconfirmed building alone, and cancelNewBuild
    // touches nothing else. Together they clear the selection before the next building takes it.
    putDownBuild(true);
    cancelNewBuild();

    // The server time is the temporary bdid until the server names the building; a second
    // building bought within the same second would otherwise be handed the first one's record.
    int bdid = now();
    while (manager->getUserBuildingForBdid(bdid) != nullptr) ++bdid;
    // Example: at server second 1000, with records 1000 and 1001 already present, the loop above
    // ends at 1002 and the record is created under that id.
    ZQUserBuilding* building = manager->createUserBuildById(bdid, buildingId);
    if (building == nullptr) return nullptr;
    building->setIsNewCreate(true);
    switch (building->getBtid()) {
    case kAcademy: myAccount->setPAcademyBuilding(building); break;
    case kGemTree: myAccount->setGemsTreeBuilding(building); break;
    case kHeartTree: myAccount->setHeartTreeBuilding(building); break;
    default: break;
    }

    const int iiid = _placedIiid;
    const int step = tutorialStage();
    // The whole map is searched when the player has to get a place, even one outside the window.
    // Otherwise the search stays within the visible part. Example: item 3116 gets the wide search
    // only while a guide script runs or the account is in the tutorial state.
    const bool wholeMap = myAccount->getState() == kTutorialState || isTutorialPlacement(iiid, step) ||
                          (runningGuide() != nullptr && (iiid == 3116 || iiid == 3114));
    const engine::Vec2 tile = positionPutBuild(building, wholeMap);
    // The tile must be in the record before newBuildDisplayObject runs, since that method reads x
    // and y from the record to position the sprite.
    building->setX(static_cast<int>(tile.x));
    building->setY(static_cast<int>(tile.y));

    putDownBuild(true);
    newBuildDisplayObject(building);
    _movingBuild = true;

    // A whole-map search can return a tile outside the window, so the map scrolls to bring the
    // building into view. A search within the window needs no scrolling.
    if (wholeMap && _scrollView != nullptr) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const engine::Vec2 at = MapManager::getInstance()->getTilePosition(tile);
        const float zoom = _scrollView->getZoomScale();
        // Centres the tile but stops at the right edge of the map. With a window 960 wide, a map
        // 3000 wide, zoom 1 and the tile at 2800, centring asks for -2320, and the limit 960 -
        // 3000 = -2040 wins.
        const float x = std::max(win.width / 2 - at.x * zoom, win.width - _scrollView->getContentSize().width * zoom);
        // The same for the bottom edge, where the offset may not exceed 0. With a window 640 high
        // and the tile at 200, centring asks for 120 and the result is 0.
        const float y = std::min(win.height / 2 - at.y * zoom, 0.f);
        _scrollView->setContentOffsetInDuration(engine::Vec2(x, y), 0.15f);
    }

    if (isTutorialPlacement(iiid, step)) {
        // The buttons are locked for this placement until newBuildConfirmNoti or
        // newBuildCancalNoti reaches its end and unlocks them.
        if (iiid == 3113 && _uiLayer != nullptr) _uiLayer->setTouchAllButton(false);
        if (NoviceScriptManager* novice = tutorial()) novice->runScript(iiid == 3102 ? 101720 : iiid == 3108 ? 102090 : 200320);
        // positionPutBuild hands back the window centre even when nothing fits, so a second check
        // is needed to notice a full map. The event carries the building id, not the item id.
        if (!isBuildPutDown(building)) {
            PluginFlurryManager::getInstance()->logEvent(
                "NoSpaceForToturialBuilding", std::map<std::string, std::string>{{"buildingID", std::to_string(buildingId)}});
        }
    } else if (GuideScriptManager* g = runningGuide()) {
        if (iiid == 3116) g->runScript(1020080);
        if (iiid == 3114) g->runScript(1040030);
    }
    return building;
}

// Returns the tile at the window centre if the building fits there, otherwise the nearest fitting
// tile in the searched area. When none fits, the centre comes back although it is occupied, so a
// caller that needs a free place must test the result with canPlaceBuild.
engine::Vec2 OperationLayer::positionPutBuild(ZQUserBuilding* building, bool wholeMap) const {
    const engine::Size size = footprint(building);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre = windowTile(win.width / 2, win.height / 2);
    const PathInfo* grid = PathInfo::getInstance();
    if (grid->canPlaceBuild(centre, size)) return centre;

    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
    if (wholeMap) {
        const engine::Size tiles = _tileMap != nullptr ? _tileMap->getMapSize() : engine::Size::ZERO;
        // The last two columns and rows are not tried. A map 40 tiles wide gives 38 columns, so x
        // runs from 0 to 37. Without a tile map the count is negative, the loops do not run and
        // the centre is returned.
        columns = static_cast<int>(tiles.width) - 2;
        rows = static_cast<int>(tiles.height) - 2;
    } else {
        // The window's corners become the bounds of the search, again two short. With corners at
        // tiles (10, 5) and (30, 25) there are 18 columns and 18 rows, so x runs from 10 to 27 and
        // y from 5 to 22.
        const engine::Vec2 topLeft = windowTile(0.f, win.height);
        const engine::Vec2 bottomRight = windowTile(win.width, 0.f);
        x0 = static_cast<int>(topLeft.x);
        y0 = static_cast<int>(topLeft.y);
        columns = static_cast<int>(std::abs(topLeft.x - bottomRight.x)) - 2;
        rows = static_cast<int>(std::abs(topLeft.y - bottomRight.y)) - 2;
    }
    engine::TMXLayer* layer = _tileMap != nullptr ? _tileMap->getLayer("layer") : nullptr;
    // Distances are measured between positions on the map, not between tile indices, so "nearest"
    // means nearest as the player sees it. Both ends must go through this same function, or the
    // two points could lie in different coordinate spaces.
    auto positionOf = [layer](const engine::Vec2& tile) {
        return layer != nullptr ? layer->getPositionAt(tile) : MapManager::getInstance()->getTilePosition(tile);
    };
    const engine::Vec2 from = positionOf(centre);
    engine::Vec2 best = centre;
    float nearest = 100000000.f;
    for (int x = x0; x < x0 + columns; ++x) {
        for (int y = y0; y < y0 + rows; ++y) {
            const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
            if (!grid->canPlaceBuild(tile, size)) continue;
            const float distance = positionOf(tile).distance(from);
            // The strict comparison keeps the first of several equally near tiles, which is the
            // one with the lowest x and then the lowest y.
            if (distance < nearest) {
                nearest = distance;
                best = tile;
            }
        }
    }
    return best;
}

// Tells whether the map has room for a building of this size. It repeats the whole-map search and
// tests the tile found; the x and y stored in the building play no part.
bool OperationLayer::isBuildPutDown(ZQUserBuilding* building) const {
    const engine::Vec2 tile = positionPutBuild(building, true);
    return PathInfo::getInstance()->canPlaceBuild(tile, footprint(building));
}

// Builds the sprite, the display object and the optional turf for a record, then makes the object
// the current selection. It does nothing without a table row or a tile map.
void OperationLayer::newBuildDisplayObject(ZQUserBuilding* building) {
    if (building == nullptr || building->getBuilding() == nullptr || _tileMap == nullptr) return;
    const ZQBuilding* row = building->getBuilding();
    const engine::Size size = footprint(building);
    const engine::Vec2 tile(static_cast<float>(building->getX()), static_cast<float>(building->getY()));
    const int bdid = building->getBdid();

    BuildSprite* sprite = BuildSprite::create();
    sprite->initWithParam(row->getRsbase(), bdid, size);
    _tileMap->addChild(sprite, kTopZ);
    BuildDisplayObject* object = BuildDisplayObject::create(sprite, nullptr, building);
    object->setBuildDisBdid(bdid);
    object->setLeftTopTile(tile);
    object->setMapSize(size);
    building->setState(0);
    // The turf as the map layer makes it, before the first positioning so that it follows.
    const std::string turf = row->getTurf();
    if (!turf.empty()) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        // The sheet is loaded only if the frame is not cached yet. If the frame is still not
        // found, the building simply stays without turf.
        if (frames->getSpriteFrameByName(turf) == nullptr) frames->addSpriteFramesWithFile("all_building.plist");
        if (engine::Sprite* turfSprite = engine::Sprite::createWithSpriteFrameName(turf)) {
            _tileMap->addChild(turfSprite);
            object->setTurfSprite(turfSprite);
        }
    }
    object->setTilePosition(tile);
    // Marks the building as unconfirmed. While this is set, putDownBuild refuses to deselect it,
    // and both notice handlers require it before they act on the selection.
    object->setIsNew(true);
    object->setMoved(true);
    object->newBuildPlayTimeLine();
    if (object->isFarmBuild()) object->changeBuildTimeline(BuildTimeLineNeedRipping);
    object->addColletNoti();
    _builds.pushBack(object);
    setCurrentSelectBuild(object);
    object->pickup();
    object->addNormalSelectTurf(_tileMap);
    object->moveTurf(engine::Vec2(-1.f, -1.f));
    object->resetZOrder();

    // The pair may still be registered from an earlier building. Each handler clears the flag when
    // it removes the observers, so the next new building registers them again.
    if (!_observingNewBuild) {
        notices()->addObserver(this, ENGINE_SEL_CALLFUNC_O(OperationLayer::newBuildConfirmNoti), kConfirmNotice, nullptr);
        notices()->addObserver(this, ENGINE_SEL_CALLFUNC_O(OperationLayer::newBuildCancalNoti), kCancelNotice, nullptr);
        _observingNewBuild = true;
    }
}

// Turns the building being placed into an ordinary selected one and asks the server to place it. A
// full queue or an unsuitable tile ends the call early with the observers still registered and the
// building still new, so the player can confirm again.
void OperationLayer::newBuildConfirmNoti(engine::Ref* /*sender*/) {
    BuildDisplayObject* selected = _selectBuild;
    // The queue-full dialog retries later: by then the building may be gone or confirmed.
    if (selected == nullptr || !selected->getIsNew() || selected->getUserBuilding() == nullptr || myAccount == nullptr) return;
    ZQUserBuilding* building = selected->getUserBuilding();
    BuildSprite* sprite = selected->getBuildSprite();
    const int btid = building->getBtid();
    NoviceScriptManager* novice = tutorial();
    // A full build queue normally blocks the placement, but the tutorial can let a building type
    // through by way of isBuildQueue.
    if (!myAccount->canUpgradeBuild() && (novice == nullptr || !novice->isBuildQueue(btid))) {
        showQueueFullDialog(true);
        if (sprite != nullptr) sprite->setConfirmSent(false);
        return;
    }
    // The tile comes from the display object, which is what the player sees and moves, not from
    // the x and y written to the record at creation.
    const engine::Vec2 tile = selected->getLeftTopTile();
    if (!PathInfo::getInstance()->canPlaceBuild(tile, selected->getMapSize())) {
        // Still placing: the confirm button is to work again once the place fits.
        if (sprite != nullptr) sprite->setConfirmSent(false);
        return;
    }
    const int bdid = building->getBdid();
    if (BuildingManager* manager = buildingManager()) {
        if (ZQUserBuilding* record = manager->getUserBuildingForBdid(bdid)) record->setIsNewCreate(false);
    }
    notices()->removeObserver(this, kConfirmNotice);
    notices()->removeObserver(this, kCancelNotice);
    _observingNewBuild = false;
    // From here on the placement counts as confirmed on this side. The request carries the
    // temporary bdid along with the item id remembered by newBuildForItem.
    OperationSceneServerLogic::requestUserPlaceBuild(_placedIiid, bdid, static_cast<int>(tile.x), static_cast<int>(tile.y));
    const ZQBuilding* row = building->getBuilding();
    notices()->postNotification("CreateBuildNotice", engine::Integer::create(row != nullptr ? row->getPpid() : 0));

    selected->removeNewBuildMenu();
    selected->newBuildPlayTimeLine();
    // Putting down and picking up again settles the building on its tile yet leaves it selected;
    // _selectBuild is not changed in between.
    selected->putDown();
    selected->pickup();
    selected->removeSelectTurf();
    // Must come before the tutorial branches below: their putDownBuild calls return early for a
    // building that is still new, which would leave it selected.
    selected->setIsNew(false);
    if (row != nullptr && !row->getSound().place.empty()) PetSoundManager::getInstance()->playEffect(row->getSound().place);
    selected->addNormalSelectTurf(_tileMap);
    if (_buildMenu != nullptr) _buildMenu->addOperationButtonsForBuild(selected, this);

    if (_mapMovable && _scrollView != nullptr) _scrollView->setMoveBuild(false);
    _movingBuild = false;
    _petsChanged = true;
    ArrowsSprite::getInstance()->dismissArrowsSprite();

    const int step = tutorialStage();
    if (step == 107 && btid == kLoveHouse) {
        // Moves the tutorial from step 107 to 108. Opening window type 12 at step 108 then puts
        // the building down once more.
        myAccount->setNewuser(108, true, true);
        putDownBuild(true);
        _buildsMovable = true;
        if (novice != nullptr) novice->setScriptIndex(101800);
    } else if (step == 104) {
        myAccount->setNewuser(105, true, true);
        if (BuildingManager* manager = buildingManager()) {
            // All food factories of the player get the configured starting resources, not just the
            // building confirmed here.
            for (ZQUserBuilding* b : manager->getAllUserBuilds()) {
                if (b->getBtid() == BuildingTypeId::kFoodFactory) {
                    b->setResources(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_NEWUSER_BUILD_FOOD_RESOURCES"));
                }
            }
        }
        putDownBuild(true);
        if (novice != nullptr) novice->runScript(102100);
    } else if (step == 113 && btid == kHeartTree) {
        myAccount->setNewuser(114, true, true);
        _buildsMovable = false;
        if (novice != nullptr) novice->runScript(200330);
    } else if (runningGuide() != nullptr && runningGuide()->getScriptCount() == 1020090) {
        putDownBuild(true);
        // Falls back to the second chapter value when the first is below 1: with 0 and 3, the
        // script for chapter 3 is started.
        int chapter = myAccount->getUnlockChapterCpid();
        if (chapter < 1) chapter = myAccount->getCloudsChestCpid();
        if (ScriptManager* task = taskGuide()) task->chapterScript(chapter);
    }
    if (_uiLayer != nullptr) _uiLayer->setTouchAllButton(true);
    _isTchouCloud = true;
}

// Expects the bdid boxed as an Integer. The observers go first, even if the rest does not apply.
// After that, a wrong sender, an empty selection or an already confirmed building ends the call
// with nothing removed.
void OperationLayer::newBuildCancalNoti(engine::Ref* sender) {
    notices()->removeObserver(this, kConfirmNotice);
    notices()->removeObserver(this, kCancelNotice);
    _observingNewBuild = false;
    auto* boxed = dynamic_cast<engine::Integer*>(sender);
    BuildDisplayObject* selected = _selectBuild;
    if (boxed == nullptr || selected == nullptr || !selected->getIsNew()) return;
    BuildingManager* manager = buildingManager();
    ZQUserBuilding* record = manager != nullptr ? manager->getUserBuildingForBdid(boxed->getValue()) : nullptr;
    // The manager hands the record over; the leaving building forgets it before it is freed.
    const bool taken = record != nullptr && manager->removeBuildingByBdid(boxed->getValue());
    // Cleared only if the selected object really holds this record; a different record stays
    // attached.
    if (taken && selected->getUserBuilding() == record) selected->setUserBuilding(nullptr);
    removeBuild();
    // The reference was handed over only if the removal succeeded, so only then is it given back,
    // and only after removeBuild has finished with the display object.
    if (taken) record->release();
    if (_mapMovable && _scrollView != nullptr) _scrollView->setMoveBuild(false);
    _movingBuild = false;
    if (_uiLayer != nullptr) _uiLayer->setTouchAllButton(true);
    _isTchouCloud = true;
}

// Calls the handler directly instead of posting the notice, so the building is gone by the time
// this returns. The result is false when the selection is empty or already confirmed.
bool OperationLayer::cancelNewBuild() {
    if (_selectBuild == nullptr || !_selectBuild->getIsNew()) return false;
    newBuildCancalNoti(engine::Integer::create(_selectBuild->getBuildDisBdid()));
    return true;
}

// ---- putting the selected building down ----

void OperationLayer::putDownBuild(bool byPlayer) {
    // Both menus close in any case, even when nothing is selected or the selected building is
    // still new and the method returns below.
    if (_buildMenu != nullptr) _buildMenu->removeOperationButtons();
    if (_petMenu != nullptr) _petMenu->dissMissPetMenu();
    BuildDisplayObject* selected = _selectBuild;
    // An unconfirmed building cannot be put down this way; it leaves the placing mode through
    // confirm or cancel.
    if (selected == nullptr || !selected->getSelected() || selected->getIsNew()) return;
    if (byPlayer && myAccount != nullptr && myAccount->getState() != kTutorialState) {
        if (ScriptManager* task = taskGuide(); task != nullptr && task->isRunScript()) task->stopScript();
    }
    // Merely selecting a building and putting it down again raises neither flag; it must have been
    // moved.
    if (selected->isMoveBuild()) {
        if (selected->btid() == kPetHouse) _petsGoHome = true;
        if (selected->btid() == kVilla) _villaMoved = true;
    }
    selected->putDown();
    selected->removeSelectTurf();
    setCurrentSelectBuild(nullptr);
}

// ---- the feature windows of the action menu ----

bool OperationLayer::openMenuWindow(int type, ZQUserBuilding* building) {
    // The result tells whether the type is known here, not whether a window opened: a known type
    // returns true even if creating its window gave null.
    BaseWindow* window = nullptr;
    switch (type) {
    case 8: {
        // The account's pointer is filled only when empty, so an academy already registered is not
        // replaced.
        if (myAccount->getPAcademyBuilding() == nullptr) myAccount->setPAcademyBuilding(building);
        if (AcadmyMainUI* academy = AcadmyMainUI::create(0)) {
            // Shown here rather than by the common code at the end, because this window passes
            // different arguments to addAtSceneCenter.
            academy->delegate = this;
            academy->addAtSceneCenter(false, false);
        }
        return true;
    }
    case 11: window = FousionSelect::createFousion(nullptr); break;
    case 12: {
        PetsManager* pets = myAccount->getPetsManager();
        // Three cases: upid 5 with a finish time opens page 3, upid 5 with finish time 0 shows the
        // GetPetUi, and upid 0 or no pets manager opens page 1 for this building.
        const bool breeding = pets != nullptr && pets->getUpid() > 0;
        if (breeding && pets->getFinishtime() != 0) {
            window = LoveMainUi::createLoveUiByPage(3, nullptr);
        } else if (breeding) {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            GetPetUi* hatching = scene != nullptr ? GetPetUi::createGetUi() : nullptr;
            // This view is added straight to the running scene and window stays null, so the
            // delegate step below is skipped for it.
            if (hatching != nullptr) scene->addChild(hatching);
        } else {
            window = LoveMainUi::createLoveUiByPage(1, building);
        }
        if (window != nullptr) {
            window->delegate = this;
            window->addAtSceneCenter(true, true);
        }
        if (tutorialStage() == 108) putDownBuild(true);
        return true;
    }
    case 18: window = HeartTreeUI::createHeartTreeUI(building); break;
    case 19: window = GemTreeUI::createGemTreeUI(building); break;
    case 20: window = ArenaLayer::createArenaLayer(); break;
    case 21:
        window = AssignWindow::createAssign(building);
        // Listening starts only once the window exists, and the flag prevents a second
        // registration. closedWindowHooks ends it when a window closes.
        if (window != nullptr && !_observingVilla) {
            notices()->addObserver(this, ENGINE_SEL_CALLFUNC_O(OperationLayer::assignSoldierToVilla), kVillaNotice, nullptr);
            _observingVilla = true;
        }
        break;
    default: return false;
    }
    if (window != nullptr) {
        window->delegate = this;
        window->addAtSceneCenter(true, true);
    }
    return true;
}

void OperationLayer::closedWindowHooks(BaseWindow* window) {
    // Runs for whichever window closes, not just the assign window; the flag makes it harmless
    // when nothing was registered.
    if (_observingVilla) {
        notices()->removeObserver(this, kVillaNotice);
        _observingVilla = false;
    }
    // The lottery tree is a fixed sprite: no building is selected when its window closes.
    if (dynamic_cast<MysteriousTree*>(window) != nullptr && window->getName() == "MysteriousTree" && myAccount != nullptr &&
        myAccount->getIsBigMapArrow() && myAccount->getIsShowMapButton()) {
        // Clearing the flag makes this a single event: closing the tree again does nothing here
        // until the flag is set anew.
        myAccount->setIsShowMapButton(false);
        if (GuideScriptManager* g = guide()) g->initBigMapArrowNoveiceVector();
    }
}

// ---- the dragged seed or harvest icon ----

void OperationLayer::longClickOperationButton(engine::Ref* sender) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // A second long press is ignored while an icon is already being dragged.
    if (button == nullptr || _dragIcon != nullptr || _tileMap == nullptr) return;
    const int type = button->getTag();
    // Only seeding and harvesting have an icon to drag.
    if (type != kSeed && type != kHarvest) return;
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(type == kSeed ? "icon_ripping.png" : "icon_reap.png");
    if (icon == nullptr) return;
    // Set only after the icon was created, so a failed creation does not leave moveDragIcon
    // working on a drag that has no icon.
    _longPressOperation = type;
    const engine::Size size = button->getContentSize();
    // The button's centre goes through world space into map space, so the icon appears exactly
    // over the button. This has to happen before the menu buttons are removed further down.
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    icon->setPosition(_tileMap->convertToNodeSpace(centre));
    icon->setScale(1.f);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
    _tileMap->addChild(icon, kTopZ);
    _dragIcon = icon;
    if (_buildMenu != nullptr) _buildMenu->removeOperationButtonsMust();
    if (_scrollView != nullptr) _scrollView->setMoveBuild(true);
    ArrowsSprite::getInstance()->dismissArrowsSprite();
}

// Moves the icon with the finger and works on the farm plots it passes. Returns false when no drag
// is active, and true during a drag even if no plot was touched.
bool OperationLayer::moveDragIcon(const std::vector<engine::Touch*>& touches) {
    if (_longPressOperation != kSeed && _longPressOperation != kHarvest) return false;
    for (engine::Touch* touch : touches) {
        if (touch == nullptr || _tileMap == nullptr) continue;
        const engine::Vec2 tile = getTileByTouch(touch);
        const engine::Vec2 point = _tileMap->convertToNodeSpace(touch->getLocation());
        if (_dragIcon != nullptr) {
            // Lifts the icon clear of the finger. For an icon 80 high and a touch at y 100, the
            // position is 140; with the anchor at 0.1 the lower edge lies at 132.
            _dragIcon->setPosition(point.x, point.y + _dragIcon->getContentSize().height / 2);
        }
        BuildDisplayObject* plot = touchBuild(tile, touch);
        ZQUserBuilding* user = plot != nullptr ? plot->getUserBuilding() : nullptr;
        // Every other building also reads as "to be dug" (it has no ripe time): only farm plots count.
        if (user == nullptr || !plot->isFarmBuild()) continue;
        if (_longPressOperation == kSeed && user->isNeedDig()) {
            plot->digFarm();
            if (plot != _selectBuild && plot->getBuildSprite() != nullptr) plot->getBuildSprite()->dissMissFrom();
            if (_dragBatch == nullptr) {
                _dragBatch = engine::Array::create();
                // Array::create returns an autoreleased object, but the batch must outlive this
                // call and last for the whole drag. endIconDrag releases it.
                _dragBatch->retain();
            }
            _dragBatch->addObject(plot);
            if (tutorialStage() == 15) {
                if (NoviceScriptManager* novice = tutorial()) novice->runScript(101510);
            }
        } else if (_longPressOperation == kHarvest && user->isNeedGain()) {
            // Harvesting is handled plot by plot and is not collected; only seeded plots go into
            // the batch.
            plot->gainFarm();
        }
    }
    return true;
}

void OperationLayer::endIconDrag() {
    // Reset before the check for an icon, so that moveDragIcon stops reacting in any case.
    _longPressOperation = 0;
    if (_dragIcon == nullptr) return;
    _dragIcon->removeFromParent();
    _dragIcon = nullptr;
    // Brings back the menu that longClickOperationButton removed when the drag began.
    rebuildBuildMenu();
    if (tutorialStage() == 15) {
        if (NoviceScriptManager* novice = tutorial()) novice->setScriptIndex(101510);
    }
    if (_dragBatch == nullptr) return;
    // The plots are copied into a typed list, which holds its own references, so the array can be
    // released right after the hand-over.
    engine::Vector<BuildDisplayObject*> batch;
    for (ssize_t i = 0; i < _dragBatch->count(); ++i) {
        if (auto* plot = dynamic_cast<BuildDisplayObject*>(_dragBatch->getObjectAtIndex(i))) batch.pushBack(plot);
    }
    // All plots seeded in one drag are passed on together in a single call; a drag that seeded
    // nothing makes no call.
    if (!batch.empty()) addDigBatch(batch);
    _dragBatch->release();
    // Null tells moveDragIcon to start a fresh batch on the next drag.
    _dragBatch = nullptr;
}
