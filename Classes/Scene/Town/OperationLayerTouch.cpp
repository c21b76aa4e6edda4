// OperationLayer: touches on the own island: taps resolved by drawing order, building and icon drags, tip presses, selection and the special buildings.
#include "Scene/Town/OperationLayer.h"

#include "App/Bridges/PetSoundManager.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Shop/MysteriousTree.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Features/Social/MyGuestBook.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/NPCAndHeroObject.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/ScrollViewMap.h"
#include "UI/UiShorthands.h"
#include "UI/WindowManager.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Building types in this group are compared with btid(); the step constant is compared with
// tutorialStage() and the chapter one with _currentChapter.
constexpr int kLoveHouse = 2022;
constexpr int kShop = 2024;
constexpr int kObstacle = 2005;
// At this tutorial stage onTouchesBegan skips the presses on building tips, and pickUpBuild lifts
// no ordinary building but the love house.
constexpr int kLoveHouseStep = 108;
// The lottery tree and the guest book open above this chapter: at 203 a tap on them counts as a
// hit but shows nothing, at 204 it goes on.
constexpr int kSpecialsChapter = 203;
const engine::Color3B kToastOrange(242, 146, 40);

// Null while there is no account, so callers test the result before they use a guide.
ScriptManager* taskGuide() { return myAccount != nullptr ? myAccount->getPScriptManager() : nullptr; }
GuideScriptManager* featureGuide() { return myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr; }

bool anyWindowOpen() { return WindowManager::getInstance()->getOpenWindowCount() > 0; }

// A function without a record counts as closed, so the building that depends on it does not light
// up.
bool functionOpen(const char* key) {
    const ZQUserGameFunction* record = GameFunctionManager::gameFunction(key);
    return record != nullptr && record->isOpen();
}

// The record must not be null; the callers have checked it. The message key is the target of the
// function, or an empty key when the record has no function data.
void lockedToast(const ZQUserGameFunction* record) {
    const std::string key = record->getGameFunction() != nullptr ? record->getGameFunction()->getTarget() : "";
    toastKey(key, kToastOrange);
}

void stopRunningTaskGuide() {
    if (ScriptManager* guide = taskGuide(); guide != nullptr && guide->isRunScript()) guide->stopScript();
}

// An empty key is skipped, so reactFigure can hand over the music of a people row without testing
// it.
void playSound(const std::string& key) {
    if (!key.empty()) PetSoundManager::getInstance()->playEffect(key);
}

/** A window of the town at the scene centre with the layer as its delegate. */
void showWindow(BaseWindow* window, WinddowDelegate* delegate, bool slide, bool dim) {
    // Takes the result of a create call as it is: a window that could not be made is dropped here,
    // before the delegate is set.
    if (window == nullptr) return;
    window->delegate = delegate;
    window->addAtSceneCenter(slide, dim);
}

/** What a tap collects from a placed factory, unless the factory is showing a progress bar; 0 for nothing. */
int tapCollects(BuildDisplayObject* b) {
    // A result of 0 lets dealTouchBuild go on to selecting. A building still being placed gives 0,
    // so a tap on it works on the placement instead of collecting.
    if (b->getIsNew()) return 0;
    if (b->getBuildSprite() != nullptr && b->getBuildSprite()->getProgressBar() != nullptr) return 0;
    return b->collectableResource();
}

}  // namespace

// ---- hit tests ----

bool OperationLayer::isTouchBuild(const engine::Vec2& tile, const engine::Touch* touch, BuildDisplayObject* building) const {
    // Either test is enough: the touch on the building's area, or its tile among the tiles the
    // building answers for.
    if (building == nullptr) return false;
    return building->isTouchArea(touch) || building->isSelectBuild(tile);
}

// The first hit in the order of _builds wins. No drawing orders are compared between buildings
// here, so where two overlap, the order of the list decides which one a tap gets.
BuildDisplayObject* OperationLayer::touchBuild(const engine::Vec2& tile, const engine::Touch* touch) const {
    for (BuildDisplayObject* b : _builds) {
        if (isTouchBuild(tile, touch, b)) return b;
    }
    return nullptr;
}

SoldierDisplayObject* OperationLayer::touchSoldier(const engine::Touch* touch) const {
    // With _petsTouchable off, pets are left out of taps and of tapTakenInFront alike. pickUpBuild
    // switches it on again, even when nothing is selected.
    if (!_petsTouchable) return nullptr;
    for (SoldierDisplayObject* pet : _soldiers) {
        if (pet->getFigureSprite() != nullptr && pet->getFigureSprite()->isTouchArea(touch)) return pet;
    }
    return nullptr;
}

NPCAndHeroObject* OperationLayer::touchNPC(const engine::Touch* touch) const {
    for (NPCAndHeroObject* figure : _figures) {
        if (figure->getFigureSprite() != nullptr && figure->getFigureSprite()->isTouchArea(touch)) return figure;
    }
    return nullptr;
}

// Tells whether a tap on this building would go to something in front of it. The tips of the
// figures come first, as in tap, and count whatever the drawing orders are. The building must not
// be null.
bool OperationLayer::tapTakenInFront(const BuildDisplayObject* building, const engine::Touch* touch) const {
    for (NPCAndHeroObject* figure : _figures) {
        const SoldierSprite* sprite = figure->getFigureSprite();
        if (sprite != nullptr && (sprite->researchTouchBangen(touch) || sprite->upgradeBuildTouchBangen(touch) ||
                                  sprite->pudownBuildTouchBangen(touch))) {
            return true;
        }
    }
    // The drawing orders as tapFrontMost compares them: a pet takes a tie, a figure does not.
    const int zb = building->zOrder();
    const SoldierDisplayObject* pet = touchSoldier(touch);
    const NPCAndHeroObject* figure = touchNPC(touch);
    // With the building at 5, a pet at 5 takes the tap, while a figure at 5 leaves it to the
    // building and needs at least 6.
    return (pet != nullptr && zb <= pet->resetZOrder()) ||
           (figure != nullptr && figure->getFigureSprite() != nullptr && zb < figure->getFigureSprite()->zOrder());
}

engine::Vec2 OperationLayer::touchInMap(const engine::Touch* touch) const {
    // Positions are in the map's own space, so they keep their meaning when the map is scrolled or
    // zoomed. Without a map the plain touch location is returned.
    return _tileMap != nullptr ? _tileMap->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

// ---- special buildings ----

void OperationLayer::buildingChangeColor(const engine::Vec2& tile, const engine::Touch* touch) {
    for (BuildSprite* sprite : _fixedSprites) {
        if (!sprite->isTouchArea(touch)) continue;
        const int type = sprite->getbtid();
        const bool lit = (type == kLotteryTree && functionOpen("FUNCTION_LOTTERY_TREE")) ||
                         (type == kGuestBook && functionOpen("FUNCTION_GUESTBOOK")) || type == kVisitorsBoard;
        if (lit) {
            sprite->pickupSpecialBuild();
            _colouredSpecials.pushBack(sprite);
        }
        // The first fixed sprite hit ends the search even when its function is closed and it stays
        // unlit, so a shop behind it does not light up in its place.
        return;
    }
    // The shop stands among the ordinary buildings, not the fixed sprites, so it is looked up
    // separately, and lights up when it is the building touchBuild finds.
    BuildDisplayObject* b = touchBuild(tile, touch);
    if (b != nullptr && b->btid() == kShop && b->getBuildSprite() != nullptr && functionOpen("FUNCTION_SHOP")) {
        b->getBuildSprite()->pickupSpecialBuild();
        _colouredSpecials.pushBack(b->getBuildSprite());
    }
}

void OperationLayer::buildingChangeColoRevert() {
    for (BuildSprite* sprite : _colouredSpecials) sprite->putdownSpecialBuild();
    // Emptying the list makes a second call harmless: a sprite is put down once for each time it
    // was lit.
    _colouredSpecials.clear();
}

// Returns true for a touched fixed sprite even when it is closed or has no case below. tap relies
// on this to keep the touch from reaching a building behind the sprite.
bool OperationLayer::touchFixedBuildSprite(const engine::Touch* touch) {
    bool hit = false;
    // A window opened here goes on the stack, so the copy keeps the walk safe.
    const engine::Vector<BuildSprite*> sprites = _fixedSprites;
    for (BuildSprite* sprite : sprites) {
        // The walk goes on after a hit, so overlapping fixed sprites each react to the same touch.
        if (!sprite->isTouchArea(touch)) continue;
        hit = true;
        switch (sprite->getbtid()) {
        case kLotteryTree: {
            if (_currentChapter <= kSpecialsChapter) break;
            if (GuideScriptManager* guide = featureGuide()) guide->stopScript();
            playSound("button_click");
            if (MysteriousTree* tree = MysteriousTree::createWindow()) {
                tree->setName("MysteriousTree");
                showWindow(tree, this, false, true);
            }
            // With this set, the next press and release unlock the camera whoever locked it.
            _mapMovable = true;
            break;
        }
        case kGuestBook: {
            if (_currentChapter <= kSpecialsChapter) break;
            // The running feature guide is stopped on the own island and left alone elsewhere.
            if (GuideScriptManager* guide = featureGuide(); guide != nullptr && isOwnIsland()) guide->stopScript();
            const ZQUserGameFunction* record = GameFunctionManager::gameFunction("FUNCTION_GUESTBOOK");
            if (record == nullptr) break;
            // A closed function answers with its toast instead of the window; without a record
            // there is no answer at all.
            if (!record->isOpen()) {
                lockedToast(record);
            } else {
                showWindow(MyGuestBook::CreateMyGuest(), this, true, true);
            }
            break;
        }
        case kVisitorsBoard: {
            const ZQUserGameFunction* record = GameFunctionManager::gameFunction("FUNCTION_VISIT_TOWN");
            if (record == nullptr) break;
            if (record->isOpen()) {
                showWindow(ActiveUserLayer::createActiveUserLayer(), this, true, true);
            } else {
                lockedToast(record);
            }
            break;
        }
        default: break;
        }
    }
    return hit;
}

// ---- selection ----

void OperationLayer::dealTouchBuild(BuildDisplayObject* building) {
    // Collecting comes before selecting and ends the tap: the current selection and a running task
    // guide stay as they are.
    if (const int resource = building != nullptr ? tapCollects(building) : 0) {
        building->collectResource(resource);
        return;
    }
    if (building != nullptr && _selectBuild == nullptr) {
        // pickUpBuild works on _selectBuild, so the selection has to be set before it is called.
        setCurrentSelectBuild(building);
        pickUpBuild();
        return;
    }
    // A second tap on the selected building puts it down again.
    if (building != nullptr && building == _selectBuild) {
        putDownBuild(true);
    } else if (building != nullptr) {
        // Moving the selection from one building to another: a building still being placed is
        // cancelled and the old one put down while _selectBuild still points to it, and only then
        // does the selection change.
        cancelNewBuild();
        putDownBuild(true);
        setCurrentSelectBuild(building);
        pickUpBuild();
    } else if (_selectBuild != nullptr) {
        putDownBuild(true);
    }
    // Collecting and a first pick have returned above, so a guide started by upgradeBuildScript
    // during a first pick keeps running.
    stopRunningTaskGuide();
}

// Carries out the pick of _selectBuild. Shop and hatching house open a window and give the
// selection up again; other buildings are lifted and get their turf and buttons.
void OperationLayer::pickUpBuild() {
    _petsTouchable = true;
    BuildDisplayObject* selected = _selectBuild;
    if (selected == nullptr) return;
    const int type = selected->btid();
    if (type == kShop) {
        const ZQUserGameFunction* record = GameFunctionManager::gameFunction("FUNCTION_SHOP");
        if (record == nullptr) return;
        const bool shown = record->getGameFunction() != nullptr && record->getGameFunction()->getShow() == 1;
        // A shop that is shown but not open passes this test: no window opens, yet the selection
        // is cleared below.
        if (!record->isOpen() && !shown) return;
        if (record->isOpen()) {
            // Without a record of chapter 103 the shop opens as for a seen chapter.
            const ZQUserChapter* chapter = myAccount->getChapterByCpid(103);
            // A chapter 103 still marked new keeps the shop window shut; the tap then just clears
            // the selection.
            if (chapter == nullptr || chapter->getNew() != 1) {
                if (GuideScriptManager* guide = featureGuide()) guide->stopScript();
                playSound("button_click");
                // The third argument is 0 at tutorial stage 101 and 4 at other stages.
                if (ShopLayer* shop = ShopLayer::createShopLayer(0, 0, tutorialStage() == 101 ? 0 : 4, false)) {
                    shop->setName(ShopLayer::kName);
                    shop->closeCallBack = [this](BaseWindow* window) { closeShopTouch(window); };
                    showWindow(shop, this, true, true);
                }
            }
        }
        // The shop does not stay selected: a selection left here would make the next tap on it a
        // put-down instead of a new opening.
        setCurrentSelectBuild(nullptr);
        _movingBuild = false;
        _mapMovable = true;
        return;
    }
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    // A love house with an upid set and a finish time of 0 shows the GetPetUi node instead of
    // being lifted. While the finish time is not 0 it is picked up like other buildings.
    if (type == kLoveHouse && pets != nullptr && pets->getUpid() != 0 && pets->getFinishtime() == 0) {
        if (GetPetUi* hatch = GetPetUi::createGetUi()) {
            if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(hatch);
        }
        setCurrentSelectBuild(nullptr);
        _movingBuild = false;
        return;
    }
    if (tutorialStage() == kLoveHouseStep && type != kLoveHouse) return;
    removeCloudTips();
    selected->pickup();
    selected->addNormalSelectTurf(_tileMap);
    if (_buildMenu != nullptr) _buildMenu->addOperationButtonsForBuild(selected, this);
    if (ScriptManager* guide = taskGuide()) guide->upgradeBuildScript(selected->getBuildDisBdid());
    // At this stage the test above has let nothing but the love house through, so the script
    // starts when that house is picked up.
    if (tutorialStage() == kLoveHouseStep) {
        if (NoviceScriptManager* novice = tutorial()) novice->runScript(101810);
    }
}

void OperationLayer::putDownBuildObj(engine::Ref* /*sender*/) { putDownBuild(false); }

void OperationLayer::pickUpSoldier(SoldierDisplayObject* pet) {
    if (_petMenu == nullptr || pet == nullptr) return;
    // The old row is dismissed first so that it slides out. addPetMenu also clears the row, but at
    // once; by then it finds the list empty and does not cut the slide short.
    _petMenu->dissMissPetMenu();
    pet->setIsSelect(true);
    _petMenu->addPetMenu(pet, this);
}

void OperationLayer::putDownSoldier() {
    if (_petMenu != nullptr) _petMenu->dissMissPetMenu();
    _petSelected = false;
}

// ---- a tap ----

void OperationLayer::reactFigure(NPCAndHeroObject* figure) {
    // The sound plays on the change to selected, not on repeated taps, so the flag is tested
    // before it is set at the end.
    if (!figure->getIsSelect() && myAccount != nullptr && myAccount->getPPeopleInfoManager() != nullptr) {
        if (const ZQPeopleInfo* row = myAccount->getPPeopleInfoManager()->getPeopleInfoForPpid(figure->getPpid())) {
            playSound(row->getPeopleInfoSay().selectMusic);
        }
    }
    figure->setIsSelect(true);
}

// Handles a tap on a tip above a figure. True means the tap is used up, even when there is no
// guide to tell, and tap then skips clouds, fixed sprites and buildings.
bool OperationLayer::tapFigureTips(const engine::Touch* touch) {
    for (NPCAndHeroObject* figure : _figures) {
        SoldierSprite* sprite = figure->getFigureSprite();
        if (sprite == nullptr) continue;
        ScriptManager* guide = taskGuide();
        if (sprite->researchTouchBangen(touch)) {
            if (guide != nullptr) guide->researchFinish(sprite->getRiid());
            return true;
        }
        if (sprite->upgradeBuildTouchBangen(touch) || sprite->pudownBuildTouchBangen(touch)) {
            ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
            // One tip serves two purposes: an item waiting to be put down goes first, and without
            // one the tip leads to the upgrade.
            if (guide != nullptr && items != nullptr && items->getUserItemForPutdown() != nullptr) {
                guide->pocketItem(sprite->getPutDownItemid());
            } else if (guide != nullptr) {
                guide->npcUpgradeBuild(sprite->getUpgradeBdid());
            }
            return true;
        }
    }
    return false;
}

// Finds at most one building, pet and figure under the finger, decides by drawing order who
// reacts, and acts afterwards. A building and a figure may both react to one tap.
void OperationLayer::tapFrontMost(const engine::Vec2& tile, const engine::Touch* touch) {
    BuildDisplayObject* building = touchBuild(tile, touch);
    SoldierDisplayObject* pet = touchSoldier(touch);
    NPCAndHeroObject* figure = touchNPC(touch);
    // The 0 for a missing candidate is a filler: the branches below test the pointers before they
    // compare the numbers.
    const int zb = building != nullptr ? building->resetZOrder() : 0;
    const int zp = pet != nullptr ? pet->resetZOrder() : 0;
    const int zn = figure != nullptr ? figure->resetZOrder() : 0;
    // Keep leaves the pet menu and _petSelected untouched, Pick opens the menu for the pet hit,
    // PutDown dismisses it.
    enum class Pet { Keep, Pick, PutDown };
    Pet petAction = Pet::Keep;
    bool react = false;
    BuildDisplayObject* given = nullptr;

    if (pet == nullptr && figure == nullptr) {
        petAction = Pet::PutDown;
        // With no building either, given stays null, so a tap on empty ground puts down both the
        // selected building and the pet.
        given = building;
    } else if (pet == nullptr) {
        // The figure reacts even behind a building. With the building at 7 and the figure at 7
        // both react; with the building at 6 the figure reacts alone.
        react = true;
        if (building != nullptr && zb >= zn) given = building;
    } else if (figure == nullptr) {
        // Pet against building: one of them gets the tap, and the pet wins a tie. Building 5 and
        // pet 5 pick the pet, building 6 and pet 5 the building.
        if (building == nullptr || zb <= zp) {
            petAction = Pet::Pick;
        } else {
            petAction = Pet::PutDown;
            given = building;
        }
    } else if (zp < zn) {
        react = true;
        if (building != nullptr && zb >= zn) given = building;
    } else if (zn < zp) {
        if (building == nullptr || zb < zp) {
            petAction = Pet::Pick;
        } else {
            react = true;
            if (zb > zp) given = building;
        }
    } else {
        // Pet and figure on the same order: the figure reacts, and the building has to lie
        // strictly in front of both to be handled as well.
        react = true;
        if (building != nullptr && zb > zp) given = building;
    }

    // The building first: putting a selected one down dismisses the pet menu, which would take
    // the menu of a pet picked by this very tap with it.
    dealTouchBuild(given);
    if (petAction == Pet::Pick) {
        pickUpSoldier(pet);
        _petSelected = true;
    } else if (petAction == Pet::PutDown) {
        putDownSoldier();
    }
    // The flag is set just in branches where a figure was hit, so the pointer needs no test here.
    if (react) reactFigure(figure);
}

// Runs for a touch that ended without dragging a building. Tests go from the top down: figure
// tips, clouds, fixed sprites, then pets, figures and buildings together.
void OperationLayer::tap(const std::vector<engine::Touch*>& touches) {
    // Tips are tested for a single finger; with several touches in the event each one goes
    // straight to the loop.
    if (touches.size() == 1 && tapFigureTips(touches.front())) return;
    for (engine::Touch* touch : touches) {
        const engine::Vec2 tile = getTileByTouch(touch);
        const int gid = PathInfo::getInstance()->getGid(static_cast<int>(tile.x), static_cast<int>(tile.y));
        const engine::Vec2 point = touchInMap(touch);
        // A handled cloud ends the whole tap, including touches not yet looked at, and clears both
        // selections.
        if (_cloudsTouchable && _isTchouCloud && dealTouchCloud(tile, point)) {
            putDownBuild(true);
            putDownSoldier();
            return;
        }
        _touchLastCpid = 0;
        removeCloudTips();
        // Tested before _buildsMovable, so the special buildings answer even while the ordinary
        // ones are locked.
        const bool special = touchFixedBuildSprite(touch);
        if (!_buildsMovable) continue;
        // Ground with a gid above the current chapter is not reached yet: with chapter 205, a tile
        // of 206 puts the selection down and a tile of 205 goes on to tapFrontMost.
        if (_currentChapter < gid || special) {
            if (_selectBuild != nullptr) {
                putDownBuild(true);
                stopRunningTaskGuide();
            }
            continue;
        }
        tapFrontMost(tile, touch);
    }
}

// ---- the touch handlers ----

void OperationLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!isVisible() || anyWindowOpen() || ScaleFactor::getInstance()->touchLock != 0) return;
    BaseLayer::onTouchesBegan(touches, event);
    _movingBuild = false;
    _touchDown = true;
    // dragSelectedBuild sets this once the building changes tile; until then onTouchesEnded may
    // still treat the touch as a tap.
    _touchesMoved = false;
    // A finger joining one already down makes a multi-touch as much as two fingers in one event.
    if (touches.size() > 1 || _touches.size() > 1) {
        _severalTouches = true;
        // Two fingers pan and zoom: a drag that locked the camera gives it back.
        if (_dragLockedCamera && _scrollView != nullptr) _scrollView->setMoveBuild(false);
        _dragLockedCamera = false;
        return;
    }
    _severalTouches = false;
    if (_mapMovable && _scrollView != nullptr) _scrollView->setMoveBuild(false);
    if (touches.size() != 1) return;
    engine::Touch* touch = touches.front();

    // While a new building is being placed the tips are ignored, so that a press near one can
    // still start the drag of the new building.
    const bool placing = _selectBuild != nullptr && _selectBuild->getIsNew();
    if (!placing && tutorialStage() != kLoveHouseStep) {
        for (BuildDisplayObject* b : _builds) {
            BuildSprite* sprite = b->getBuildSprite();
            if (sprite == nullptr || !sprite->isTouchTipsBengen(touch)) continue;
            _tipTouched = true;
            // The press is used up either way, but later moves and the release are passed on just
            // for a sprite whose deal logic is not set yet.
            if (!sprite->getDealLogic()) _tipBuild = b;
            return;
        }
    }
    for (SoldierDisplayObject* pet : _soldiers) {
        if (pet->getFigureSprite() != nullptr && pet->getFigureSprite()->TouchBangen(touch)) {
            // Makes onTouchesEnded stop early, so a press on the pet's tip does not become a tap
            // as well.
            _petTouched = true;
            return;
        }
    }

    const engine::Vec2 tile = getTileByTouch(touch);
    buildingChangeColor(tile, touch);
    // A drag needs a building selected by an earlier tap and a press on that same building.
    // Obstacles can be selected but not dragged.
    if (_selectBuild != nullptr && _selectBuild->btid() != kObstacle && _buildsMovable && isTouchBuild(tile, touch, _selectBuild)) {
        _movingBuild = true;
        if (_scrollView != nullptr) {
            // Remembers whether this drag is the one that locks the camera. If it was locked
            // before, the flag stays false and the release does not count the lock as its own.
            _dragLockedCamera = !_scrollView->getMoveBuild();
            _scrollView->setMoveBuild(true);
        }
        if (_buildMenu != nullptr) _buildMenu->removeOperationButtons();
        _selectBuild->talkUpBuild();
        _selectBuild->setTouchBeginPoint(touchInMap(touch));
        _selectBuild->setTouchBeginTilePoint(tile);
        // The start of the first step: dragSelectedBuild measures each move from here and then
        // advances it.
        _dragTile = tile;
    }
}

// Passes a move on to the first taker: the pressed tip, then the dragged icon, then the selected
// building.
void OperationLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!isVisible() || anyWindowOpen() || touches.empty()) return;
    if (_tipTouched && _tipBuild != nullptr && _tipBuild->getBuildSprite() != nullptr) {
        _tipBuild->getBuildSprite()->isTouchTipsMove(touches.front());
        if (_scrollView != nullptr) _scrollView->setMoveBuild(true);
    }
    BaseLayer::onTouchesMoved(touches, event);
    _touchLastCpid = 0;
    // Asked before removeCloudTips runs, as the test needs the tip that is still on show.
    if (ScriptManager* guide = taskGuide(); _cloudTip != nullptr && guide != nullptr && guide->getScriptCount() > 0) {
        guide->stopScript();
    }
    removeCloudTips();

    // A dragged icon takes the move for itself, so the building under the finger stays where it
    // is.
    if (moveDragIcon(touches)) return;
    // Only one finger drags: a second one down makes it a multi-touch even when it does not move.
    if (!_touchDown || !_movingBuild || !_buildsMovable || _selectBuild == nullptr || touches.size() != 1 ||
        _severalTouches || _touches.size() > 1) {
        return;
    }
    dragSelectedBuild(touches.front());
}

// Moves the selected building by as much as the finger has moved since the last tile, so it keeps
// its offset from the finger instead of jumping under it.
void OperationLayer::dragSelectedBuild(const engine::Touch* touch) {
    const engine::Vec2 tile = getTileByTouch(touch);
    const engine::Vec2 point = touchInMap(touch);
    engine::TMXLayer* layer = _tileMap != nullptr ? _tileMap->getLayer("layer") : nullptr;
    // Nothing moves until the finger reaches another tile.
    if (!(tile == _dragTile) && layer != nullptr) {
        const engine::Size cell = layer->getMapTileSize();
        const engine::Vec2 from = _selectBuild->getLeftTopTile();
        // The step is taken in map points, not in tile numbers: rows are half a cell high and
        // shifted against each other, so the same tile difference can mean different distances.
        const engine::Vec2 delta = layer->getPositionAt(tile) - layer->getPositionAt(_dragTile);
        const engine::Vec2 q = layer->getPositionAt(from) + delta;
        if (cell.width > 0 && cell.height > 0) {
            const engine::Vec2 to(static_cast<float>(static_cast<int>(q.x / cell.width)),
                                  static_cast<float>(static_cast<int>(layer->getLayerSize().height - 1 - 2 * q.y / cell.height)));
            // changeBuildByTile is given the difference, not the target: from (3, 20) to (3, 19)
            // it gets (0, -1).
            _selectBuild->changeBuildByTile(to - from);
            _selectBuild->moveTurf(engine::Vec2(-1, -1));
        }
        _dragTile = tile;
        _touchesMoved = true;
    }
    _selectBuild->setTouchBeginPoint(point);
}

void OperationLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // Done before the early returns below, as a finger left in _touches would turn the next single
    // touch into a multi-touch.
    for (engine::Touch* t : touches) _touches.eraseObject(t);
    if (!isVisible() || anyWindowOpen()) {
        // Only the base's bookkeeping: a finger lifted over a window leaves nothing behind.
        BaseLayer::onTouchesEnded(touches, event);
        return;
    }
    // A press on a tip ends with the finger too; left down, it would hold the dig batches back.
    if (_petTouched) {
        _petTouched = false;
        _touchDown = false;
        return;
    }
    buildingChangeColoRevert();
    if (_tipBuild != nullptr) {
        if (BuildSprite* sprite = _tipBuild->getBuildSprite(); sprite != nullptr && !touches.empty()) {
            // The release goes to the sprite first, as its deal logic is read right after.
            sprite->isTouchTipsEnd(touches.front());
            if (sprite->getDealLogic()) _touchDown = false;
        }
        _tipBuild = nullptr;
        if (_scrollView != nullptr) _scrollView->setMoveBuild(false);
    }
    if (_tipTouched) {
        if (_scrollView != nullptr) _scrollView->setMoveBuild(false);
        _tipTouched = false;
        _touchDown = false;
        // The press on the tip ends here; going on would treat it as a tap on the building too.
        return;
    }
    BaseLayer::onTouchesEnded(touches, event);

    const bool placing = _selectBuild != nullptr && _selectBuild->getIsNew();
    if (!placing) {
        // The long press locked the camera for its icon.
        if (_dragIcon != nullptr) _dragLockedCamera = true;
        endIconDrag();
    }
    // The drag gives back the camera it locked itself; a lock held by someone else stays.
    if ((_mapMovable || _dragLockedCamera) && _scrollView != nullptr) _scrollView->setMoveBuild(false);
    _dragLockedCamera = false;
    // After a multi-touch, or when a cancel or a tip has already closed the gesture, lifting a
    // finger neither taps nor drops a building.
    if (_severalTouches || !_touchDown) return;
    _touchDown = false;
    if (!_touchesMoved) {
        tap(touches);
        return;
    }
    BuildDisplayObject* selected = _selectBuild;
    if (selected == nullptr) return;
    // The drop is accepted: the building is placed locally, observers are told, and the request is
    // sent last. Nothing here waits for the server's answer.
    if (selected->canRequestMoveBuild()) {
        if (_buildMenu != nullptr) _buildMenu->addOperationButtonsForBuild(selected, this);
        selected->stopMoveTurf();
        // The tile is read before placeBuild runs, and the request carries this value.
        const engine::Vec2 at = selected->getLeftTopTile();
        selected->setMoved(false);
        selected->placeBuild();
        engine::NotificationCenter::getInstance()->postNotification("Build_move", selected);
        OperationSceneServerLogic::requestMoveBuilding(selected->getBuildDisBdid(), static_cast<int>(at.x), static_cast<int>(at.y));
    } else {
        // A drop that cannot be requested ends the move without placing the building, and nothing
        // is sent to the server.
        selected->endMove();
    }
    // Both start points are reset after either outcome, so no point of this drag is left for the
    // next one.
    selected->setTouchBeginPoint(engine::Vec2(-1, -1));
    selected->setTouchBeginTilePoint(engine::Vec2(-1, -1));
}

void OperationLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!isVisible()) return;
    BaseLayer::onTouchesCancelled(touches, event);
    // A cancelled finger is gone: left tracked, it would make every later touch a multi-touch.
    for (engine::Touch* t : touches) _touches.eraseObject(t);
    // A cancelled gesture does not end as a tap or a drop, as onTouchesEnded asks for this flag
    // before both.
    _touchDown = false;
    if (_dragLockedCamera && _scrollView != nullptr) _scrollView->setMoveBuild(false);
    _dragLockedCamera = false;
}
