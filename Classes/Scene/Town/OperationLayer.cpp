// The own-island layer: set-up order, entry and exit, the fixed start view, its observers and the first-purchase grant.
#include "Scene/Town/OperationLayer.h"
#include "App/Bridges/StageReporter.h"

#include "Features/PetCare/PetMypets.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/GoodsManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "UI/ClewFont.h"
#include "UI/ScrollViewMap.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Shorthand for the one shared notification centre. Set-up, exit and the destructor must all talk
// to the same instance, because observers are removed by target from the centre that registered
// them.
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }

// A null sender, or one that is not a boxed integer, reads as 0. Handlers therefore cannot tell a
// missing number from a boxed 0, and iapBuyNot relies on this by treating both as nothing bought.
int intOf(engine::Ref* sender) {
    auto* value = dynamic_cast<engine::Integer*>(sender);
    return value != nullptr ? value->getValue() : 0;
}

// A building of this type already on the island stops the first-purchase grant in iapBuyNot.
constexpr int kGemTreeBtid = 2034;

// One row ties a notification name to the member function that answers it. The name is a bare
// pointer, so it has to outlive the table; the string literals below do.
struct Observer {
    const char* name;
    engine::SEL_CallFuncO handler;
};

// The one list that both init and observedNotifications read, so a new row is registered and
// reported without further changes. It is built on the first call and keeps the order of
// registration. No matching removal list is needed, since removeAllObservers drops everything by
// target.
const std::vector<Observer>& observers() {
    static const std::vector<Observer> table = {
        {"STORE_BUY_BUILDING", ENGINE_SEL_CALLFUNC_O(OperationLayer::newBuild)},
        {"build_upgrade", ENGINE_SEL_CALLFUNC_O(OperationLayer::upgradeBuild)},
        {"Building_Upgrade_Finish", ENGINE_SEL_CALLFUNC_O(OperationLayer::upgradeBuildFinish)},
        {"Building_Upgrade_Cancel", ENGINE_SEL_CALLFUNC_O(OperationLayer::upgradeBuildCancel)},
        {"ADD_MAP_ARROWS", ENGINE_SEL_CALLFUNC_O(OperationLayer::addArrowSpriteToMap)},
        {"ADD_SCENE_ARROWS", ENGINE_SEL_CALLFUNC_O(OperationLayer::addArrowSpriteToScene)},
        {"ADD_BUILD_UPGRADE_ARROWS", ENGINE_SEL_CALLFUNC_O(OperationLayer::addBuildUpgrade)},
        {"UNLOCK_CLOUD", ENGINE_SEL_CALLFUNC_O(OperationLayer::unlock_Cloud)},
        {"relesePet", ENGINE_SEL_CALLFUNC_O(OperationLayer::petReleaseNoti)},
        {"exchange", ENGINE_SEL_CALLFUNC_O(OperationLayer::exchangeTouch)},
        {"PetMenuStr", ENGINE_SEL_CALLFUNC_O(OperationLayer::petMenuColse)},
        {"UPGRADE_PET_NOT", ENGINE_SEL_CALLFUNC_O(OperationLayer::petsUpgrade)},
        {"NOVICE_DIALOGUE", ENGINE_SEL_CALLFUNC_O(OperationLayer::noviceDialogue)},
        {"GUIDE_ARROW_MAP_BUILD", ENGINE_SEL_CALLFUNC_O(OperationLayer::guideArrowSpriteToMap)},
        {"GUIDE_Ui_BUTTON", ENGINE_SEL_CALLFUNC_O(OperationLayer::createArrowUiButton)},
        {"NOVICE_POCKER_CURSOR_MAP_BUILD", ENGINE_SEL_CALLFUNC_O(OperationLayer::createCurosrBuild)},
        {"GUIDE_BUILD_TO_MAP", ENGINE_SEL_CALLFUNC_O(OperationLayer::createArrowChooseBuild)},
        {"GUIDE_BUILD_MENU", ENGINE_SEL_CALLFUNC_O(OperationLayer::createArrowChooseBuildMenu)},
        {"GUIDE_PET_LOVE__HATCH_WINDOW", ENGINE_SEL_CALLFUNC_O(OperationLayer::openHatchWindow)},
        {"change_could_color", ENGINE_SEL_CALLFUNC_O(OperationLayer::colseWindownCloudState)},
        {"CLOUD_VANISH", ENGINE_SEL_CALLFUNC_O(OperationLayer::cloudVanish)},
        {"EXPLORATION_COMPLETED", ENGINE_SEL_CALLFUNC_O(OperationLayer::overCompleted)},
        {"IOSiAP_BUY", ENGINE_SEL_CALLFUNC_O(OperationLayer::iapBuyNot)},
        {"GUIDE_MOVE_MAP", ENGINE_SEL_CALLFUNC_O(OperationLayer::moveMap)},
        {"NOVICE_MYPET_CLOUD", ENGINE_SEL_CALLFUNC_O(OperationLayer::addCloudArrow)},
        {"NOVICE_MYPET_EXPLORE_BUTTON", ENGINE_SEL_CALLFUNC_O(OperationLayer::addExploreArrow)},
        {"switch_layer", ENGINE_SEL_CALLFUNC_O(OperationLayer::thisShow)},
        {"NOVICE_ARROW_COLLECT_ICON", ENGINE_SEL_CALLFUNC_O(OperationLayer::showCollectIcon)},
        {"DELETE_PET", ENGINE_SEL_CALLFUNC_O(OperationLayer::deletePet)},
        {"FinishResearch", ENGINE_SEL_CALLFUNC_O(OperationLayer::resourceFinish)},
        {"ADD_FRIEND_Noti", ENGINE_SEL_CALLFUNC_O(OperationLayer::addFriendsNotication)},
        {"Building_Upgrade_ForBdid", ENGINE_SEL_CALLFUNC_O(OperationLayer::upgradeBuildForBuildID)},
        {"ADD_CHOOSE_FARM_ARROW", ENGINE_SEL_CALLFUNC_O(OperationLayer::mapChooseFarm)},
        {"ADD_BUILD_MENU_ARROW", ENGINE_SEL_CALLFUNC_O(OperationLayer::showBuildMenuArrow)},
        {"account_game_function", ENGINE_SEL_CALLFUNC_O(OperationLayer::unlockGameFunction)},
        {"AUTO_FARM", ENGINE_SEL_CALLFUNC_O(OperationLayer::autoFarm)},
        {"putDownBuild", ENGINE_SEL_CALLFUNC_O(OperationLayer::putDownBuildObj)},
    };
    return table;
}

}  // namespace

// Derived once from the observer table, so the two cannot drift apart. The pointers lead to string
// literals and stay valid for the whole run.
const std::vector<const char*>& OperationLayer::observedNotifications() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const Observer& o : observers()) out.push_back(o.name);
        return out;
    }();
    return names;
}

// The removal notice goes out first, while the layer's members still exist; receivers get the bare
// pointer and must not keep it. Observers go next, so that nothing posted during the remaining
// clean-up calls into a layer that is being taken apart.
OperationLayer::~OperationLayer() {
    notices()->postNotification("BaseWindowRemove", this);
    notices()->removeAllObservers(this);
    // stopTimer may already have released the logic and cleared the pointer. The null test keeps
    // the layer's single reference from being released twice.
    if (_serverLogic != nullptr) _serverLogic->release();
    _serverLogic = nullptr;
    removeCloudTips();
    // The layer holds its own reference to a drag batch, so a drag still open when the layer ends
    // is given back here.
    if (_dragBatch != nullptr) _dragBatch->release();
    _dragBatch = nullptr;
    _cloudPolygons.clear();
    _colouredSpecials.clear();
}

// Plain state is reset first, then the map, the logic, the buildings and the figures are built,
// and observers are registered only after that. If the base set-up fails it returns before
// creating anything; the destructor copes with this because its pointers start out null.
bool OperationLayer::init() {
    if (!BaseLayer::init()) return false;
    _petsTouchable = true;
    _longPressOperation = 0;
    _dragIcon = nullptr;
    _recomputePets = false;
    _mapMovable = false;
    _touchDown = false;
    _petsGoHome = false;
    _villaMoved = false;
    // -1 stands for no released pet until petReleaseNoti stores a number.
    _releasedPet = -1;
    _touchCpid = 0;
    _isTchouCloud = true;
    _movingBuild = false;
    setCurrentSelectBuild(nullptr);
    _placedItem = nullptr;
    _cloudTip = nullptr;
    _tipTouched = false;
    _touchLastCpid = 0;
    _dragBatch = nullptr;
    _highlightedCloud = nullptr;
    _cloudNameLabel = nullptr;
    _tipBuild = nullptr;
    _petTouched = false;

    createDigBatches();
    setCurrentAccount(myAccount);
    addMap();

    // The new object's first reference belongs to this layer until stopTimer or the destructor
    // releases it. The callback captures a bare this, so the logic must not call back once the
    // layer is gone.
    _serverLogic = new OperationSceneServerLogic();
    _serverLogic->init([this](const std::string& line) { gameOperationLogicCallback(line); });

    // The action menus already stand: the map layer's set-up made them.
    dealClouds();
    addBuilds();
    addSoldiers();
    addPerson();
    addNPC();
    gusetBookState(true);

    // Registration comes after the buildings, pets and figures exist, so a notification posted by
    // one of the steps above cannot reach a handler of a half-built layer.
    for (const Observer& o : observers()) notices()->addObserver(this, o.handler, o.name, nullptr);

    if (myAccount != nullptr && myAccount->getPGoodsManager() != nullptr) myAccount->getPGoodsManager()->initQueueGoods();
    initPolygonPoints();
    // One step run by hand, so the per-frame work has been done once before the first frame is
    // drawn.
    update(0.1f);

    if (_scrollView != nullptr && myAccount != nullptr) {
        // A scale of 0 or an offset of zero means that nothing was saved by
        // onExitTransitionDidStart. The fixed start view set below replaces whatever is restored
        // here.
        if (myAccount->getMapScale() != 0.f) _scrollView->setZoomScale(myAccount->getMapScale(), false);
        if (myAccount->getMapPoint() != engine::Vec2::ZERO) _scrollView->setContentOffset(myAccount->getMapPoint(), false);
        const float zoom = ScaleFactor::getIphoneIpadValue(0.81685f);
        // The zoom has to be set before the offset, because the offset is measured in zoomed
        // units.
        _scrollView->setZoomScale(zoom, false);
        const float x = MapManager::getInstance()->getTilePosition(50, 97).x * zoom;
        const float width = engine::Director::getInstance()->getWinSize().width;
        // Puts the chosen tile in the middle of the window's width. With a zoom of 0.8, a tile x
        // of 1000 and a window 1000 wide, x is 800 and the offset is 500 - 800 = -300, so the tile
        // appears at 500.
        _scrollView->setContentOffset(engine::Vec2(width / 2 - x, 0), false);
    }
    return true;
}

// Network reception, the heartbeat and the touch listener wait until the transition is over;
// stopTimer ends them again. The start windows open last, over a town that is already shown and
// receiving.
void OperationLayer::onEnterTransitionDidFinish() {
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    BaseLayer::onEnterTransitionDidFinish();
    if (_serverLogic != nullptr) _serverLogic->startReceiveData();
    DispatchMessageManager::getInstance()->startHeartTest(true);
    DispatchMessageManager::getInstance()->startListenerTouch();
    // Ordinary buildings and fixed building sprites live in separate lists, so the reported number
    // is the sum of both.
    StageReporter::report("town shown, " + std::to_string(getBuildArr().size() + getFixedBuildSprites().size()) +
                          " buildings, " + std::to_string(getSoldiers().size()) + " pets");
    openStartOfTownWindows();
}

// The camera is saved while the scroll view is still in use, before the base class begins its
// exit. Leaving is final for this layer: stopTimer deletes the logic and the observers go, and
// entering again would not bring either back.
void OperationLayer::onExitTransitionDidStart() {
    if (myAccount != nullptr && _scrollView != nullptr) {
        myAccount->setMapScale(_scrollView->getZoomScale());
        myAccount->setMapPoint(_scrollView->getContentOffset());
    }
    BaseLayer::onExitTransitionDidStart();
    stopTimer();
    notices()->removeAllObservers(this);
}

void OperationLayer::update(float dt) {
    // Unscheduling only stops the engine's calls. The flag also stops a direct call, such as the
    // one init makes.
    if (_timerStopped) return;
    BaseLayer::update(dt);
}

// Ends what onEnterTransitionDidFinish started and gives up the protocol logic. A second call
// finds the pointer null and releases nothing, which is why getServerLogic can return null after
// this and callers have to check.
void OperationLayer::stopTimer() {
    _timerStopped = true;
    unscheduleUpdate();
    DispatchMessageManager::getInstance()->stopHeartTest();
    DispatchMessageManager::getInstance()->stopListenerTouch();
    if (_serverLogic != nullptr) _serverLogic->release();
    _serverLogic = nullptr;
}

// Keeps a plain pointer without taking a reference. Null is accepted and only clears the pointer.
void OperationLayer::setOperationUILayer(OperationUILayer* ui) {
    _uiLayer = ui;
    if (ui != nullptr) ui->setWDelegate(this);
}

// Searches the fixed sprites only, not the player's own buildings in the build list. If several
// share a type, the first in the list wins.
BuildSprite* OperationLayer::getBuildSpriteForBtid(int btid) const {
    for (BuildSprite* sprite : _fixedSprites) {
        if (sprite->getbtid() == btid) return sprite;
    }
    return nullptr;
}

// Makes room for a window without dropping the selection, so windowClose can bring back the
// building menu or the pet menu afterwards.
void OperationLayer::windowOpen() {
    if (_buildMenu != nullptr) _buildMenu->removeOperationButtons();
    if (_petMenu != nullptr) _petMenu->dissMissPetMenu();
}

// The common way back to the action buttons after a finished or cancelled upgrade, finished
// research, a farm action or a closed window. It reads the selection at the time of the call, so
// the buttons fit the building's new state.
void OperationLayer::rebuildBuildMenu() {
    if (_buildMenu != nullptr && _selectBuild != nullptr) _buildMenu->addOperationButtonsForBuild(_selectBuild, this);
}

// ---- observer handlers ----

void OperationLayer::upgradeBuildFinish(engine::Ref* /*sender*/) {
    // FinishBuilding also calls this handler directly with a null sender, so it must not come to
    // depend on the sender.
    _petsChanged = true;
    rebuildBuildMenu();
}

void OperationLayer::upgradeBuildCancel(engine::Ref* /*sender*/) { rebuildBuildMenu(); }

void OperationLayer::resourceFinish(engine::Ref* /*sender*/) { rebuildBuildMenu(); }

void OperationLayer::unlock_Cloud(engine::Ref* /*sender*/) { dealClouds(); }

void OperationLayer::petReleaseNoti(engine::Ref* sender) { _releasedPet = intOf(sender); }

void OperationLayer::petsUpgrade(engine::Ref* sender) { _upgradedPet = intOf(sender); }

void OperationLayer::exchangeTouch(engine::Ref* /*sender*/) { _tipTouched = false; }

// This handler is not in the observer table, so init does not register it. It only raises a flag
// and leaves the pet work to whoever reads that flag.
void OperationLayer::assignSoldierToVilla(engine::Ref* /*sender*/) { _recomputePets = true; }

void OperationLayer::petMenuColse(engine::Ref* sender) {
    auto* pet = dynamic_cast<SoldierDisplayObject*>(sender);
    // Both the sender's type and its record are checked, because the window is looked up by the
    // record's upid.
    if (pet == nullptr || pet->getSoldierData() == nullptr) return;
    PetMypets* window = PetMypets::createPets(pet->getSoldierData()->getUpid());
    if (window == nullptr) return;
    window->delegate = this;
    window->addAtSceneCenter(true, true);
}

// While the layer is hidden by thisShow the dialogue request is dropped, not kept for later.
void OperationLayer::noviceDialogue(engine::Ref* sender) {
    if (isVisible()) createDiglog(intOf(sender));
}

void OperationLayer::colseWindownCloudState(engine::Ref* /*sender*/) {
    // 0 is the value init gives, so the next tapped cloud counts as a new one.
    _touchLastCpid = 0;
    removeCloudTips();
}

void OperationLayer::thisShow(engine::Ref* /*sender*/) {
    // This toggles instead of setting a state: two notifications in a row leave the layer as it
    // was. The cloud tip goes either way.
    setVisible(!isVisible());
    _touchLastCpid = 0;
    removeCloudTips();
}

// Clears the pet menu's pointer when its own pet is deleted, so that windowClose does not show the
// menu again for a pet that is gone. Deleting any other pet leaves the menu alone.
void OperationLayer::deletePet(engine::Ref* sender) {
    if (_petMenu == nullptr) return;
    SoldierDisplayObject* pet = _petMenu->getSolderobject();
    if (pet != nullptr && pet->getSoldierData() != nullptr && pet->getSoldierData()->getUpid() == intOf(sender)) {
        _petMenu->setSolderobject(nullptr);
    }
}

void OperationLayer::addFriendsNotication(engine::Ref* /*sender*/) {
    ClewFont::getInstance()->addClewFont(
        ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_ADD_FRIEND_OTHER_SIDE_MAX"),
        engine::Color3B(242, 146, 40), 3.f, 17);
}

// init has already run addNPC once, so that method has to cope with repeated calls.
void OperationLayer::unlockGameFunction(engine::Ref* /*sender*/) { addNPC(); }

// Has two parts: purchasing is switched on again and the shop's cell refreshed after every
// notification, while the gift is reserved for the first paid purchase.
void OperationLayer::iapBuyNot(engine::Ref* sender) {
    if (myAccount == nullptr) return;
    if (GoodsManager* goods = myAccount->getPGoodsManager()) goods->setGoodsForTouch(true);
    auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getWindowByName("ShopLayer"));
    if (shop != nullptr) shop->updateCell(0, true);
    // A sender of 0 stops here, as does any later purchase once the paid mark is 1. Only a
    // positive number on an account with mark 0 goes on.
    if (intOf(sender) <= 0 || myAccount->getHaspaid() != 0) return;
    // The mark is set before ownership is checked, so an account that already has the tree is also
    // marked and gets no grant later.
    myAccount->setHaspaid(1);
    ItemManager* items = myAccount->getItemManager();
    const int gemTreeItem = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_ITEM_ID");
    ZQUserItem* owned = items != nullptr ? items->getUserItemForItemVector(gemTreeItem) : nullptr;
    // A record can exist with a count of 0, which does not count as owning the item.
    const bool hasItem = owned != nullptr && owned->getValue() > 0;
    const bool hasTree = myAccount->getPBuildManager() != nullptr &&
                         myAccount->getPBuildManager()->getAllUserBuildForBtid(kGemTreeBtid) != nullptr;
    // Either the item in the inventory or the tree on the island is enough to withhold a second
    // one.
    if (hasItem || hasTree || items == nullptr) return;
    items->addUserItem(gemTreeItem, 1);
    // The tree's guide is prepared only when the shop window is open; the item itself is granted
    // either way.
    if (shop != nullptr && myAccount->getPGuideScriptManager() != nullptr) {
        myAccount->getPGuideScriptManager()->initGemTreeNoveiceVector();
    }
    if (ResearchManager* research = myAccount->getPResearchManager()) research->removeGemTreeResearchInfoLevel();
}
