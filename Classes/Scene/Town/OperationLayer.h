// OperationLayer: the player's own island in the town scene: protocol logic, set-up order, entry and exit, observers and cloud tips.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "Scene/Town/BaseLayer.h"
#include "UI/BaseWindow.h"
#include "engine/base/Types.h"

class BuildSprite;
class ButtonNormal;
class OperationBuildMenu;
class OperationPetMenu;
class OperationSceneServerLogic;
class OperationUILayer;
class PetTipsWindow;
class ZQUserBuilding;
class ZQUserItem;
namespace engine {
class Array;
class Label;
class Sprite;
class TMXTiledMap;
}  // namespace engine

/**
 * The own-island layer. It owns its protocol logic from set-up until stopTimer or its end, and is
 * the window delegate of the windows it and the heads-up display open. The observers whose
 * handlers are empty here belong to the touch handling, the building actions and the tutorial
 * hooks. Main thread only.
 */
class OperationLayer : public BaseLayer, public WinddowDelegate {
public:
    ENGINE_CREATE_FUNC(OperationLayer)

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    // ---- hooks the tutorial town overrides ----
    /** A story dialogue on the running scene; its end runs endDig. */
    virtual void createDiglog(int id);
    /** What the end of a story dialogue leads to in the tutorial. */
    virtual void endDig(engine::Ref* sender, int id);
    virtual void addCloudArrow(engine::Ref* sender);
    virtual void addExploreArrow(engine::Ref* sender);
    void windowClose(BaseWindow* window) override;
    /** "STORE_BUY_BUILDING" with the inventory item: starts placing its building (newBuildForItem). */
    virtual void newBuild(engine::Ref* sender);
    /** The placing building's confirm button: the place is sent, or the queue-full dialog offers gems. */
    virtual void newBuildConfirmNoti(engine::Ref* sender);
    /** The tip of an unlockable cloud, kept on screen. */
    virtual void addCloudTips(int cpid, const engine::Vec2& position);
    /** A window opened: the action menu's buttons go and the pet menu is dismissed. */
    void windowOpen() override;
    virtual void createArrowUiButton(engine::Ref* sender);
    virtual void createCurosrBuild(engine::Ref* sender);
    virtual int getTouchCpid() const { return _touchCpid; }
    virtual void setTouchCpid(int cpid) { _touchCpid = cpid; }
    virtual int getTouchLastCpid() const { return _touchLastCpid; }
    virtual void setTouchLastCpid(int cpid) { _touchLastCpid = cpid; }
    virtual bool getIsTchouCloud() const { return _isTchouCloud; }
    virtual void setIsTchouCloud(bool on) { _isTchouCloud = on; }
    virtual int getBuildTimeBdid() const { return _buildTimeBdid; }
    virtual void setBuildTimeBdid(int bdid) { _buildTimeBdid = bdid; }

    void setOpenNodeType(int type) { _openNodeType = type; }
    int getOpenNodeType() const { return _openNodeType; }
    /** Stores the display and makes this layer its window delegate. */
    void setOperationUILayer(OperationUILayer* ui);
    OperationUILayer* getOperationUILayer() const { return _uiLayer; }
    /** The first fixed building sprite of that building type, or null. */
    BuildSprite* getBuildSpriteForBtid(int btid) const;
    /** Stops the per-frame step for good and deletes the protocol logic. */
    void stopTimer();
    OperationSceneServerLogic* getServerLogic() const { return _serverLogic; }

    // ---- cloud tips (OperationLayerClouds.cpp) ----
    /** Reads the touch outlines from the map's object group "polygon". */
    void initPolygonPoints();
    static bool pointsInPolygon(const std::vector<engine::Vec2>& points, const engine::Vec2& p);
    /** A tap on the map in tile-map space: true when a cloud took it. */
    bool dealTouchCloud(const engine::Vec2& tile, const engine::Vec2& point);
    void removeCloudTips();
    bool removeCloudState() const { return _touchCpid != _touchLastCpid; }
    /** The cloud's 9999 point in tile-map space, or (-1, -1). */
    engine::Vec2 getCloudTipPosition(int cpid) const { return cloudAnchorInMap(cpid); }
    const std::map<int, std::vector<engine::Vec2>>& getCloudPolygons() const { return _cloudPolygons; }
    PetTipsWindow* getCloudTip() const { return _cloudTip; }
    engine::Node* getHighlightedCloud() const { return _highlightedCloud; }
    engine::Label* getCloudNameLabel() const { return _cloudNameLabel; }

    // ---- observer handlers ----
    /** The placing building's cancel button (boxed bdid): the new building and its record go. */
    void newBuildCancalNoti(engine::Ref* sender);
    void upgradeBuild(engine::Ref* sender);
    void upgradeBuildFinish(engine::Ref* sender);
    void upgradeBuildCancel(engine::Ref* sender);
    void addArrowSpriteToMap(engine::Ref* sender);
    void addArrowSpriteToScene(engine::Ref* /*sender*/) {}
    void addBuildUpgrade(engine::Ref* sender);
    void unlock_Cloud(engine::Ref* sender);
    void petReleaseNoti(engine::Ref* sender);
    void exchangeTouch(engine::Ref* sender);
    void petMenuColse(engine::Ref* sender);
    void petsUpgrade(engine::Ref* sender);
    void noviceDialogue(engine::Ref* sender);
    void guideArrowSpriteToMap(engine::Ref* sender);
    void createArrowChooseBuild(engine::Ref* sender);
    void createArrowChooseBuildMenu(engine::Ref* sender);
    void openHatchWindow(engine::Ref* sender);
    void colseWindownCloudState(engine::Ref* sender);
    void cloudVanish(engine::Ref* sender);
    void overCompleted(engine::Ref* sender);
    void iapBuyNot(engine::Ref* sender);
    void moveMap(engine::Ref* sender);
    void thisShow(engine::Ref* sender);
    void showCollectIcon(engine::Ref* sender);
    void deletePet(engine::Ref* sender);
    void resourceFinish(engine::Ref* sender);
    void addFriendsNotication(engine::Ref* sender);
    void upgradeBuildForBuildID(engine::Ref* sender);
    void mapChooseFarm(engine::Ref* sender);
    void showBuildMenuArrow(engine::Ref* sender);
    void unlockGameFunction(engine::Ref* sender);
    void autoFarm(engine::Ref* sender);
    void putDownBuildObj(engine::Ref* sender);
    void assignSoldierToVilla(engine::Ref* sender);

    // ---- building actions (OperationLayerActions.cpp) ----
    void clickOperationButton(engine::Ref* sender) override;
    /** Finishes the upgrade of that building with gems, or opens the shop when they are short. */
    void FinishBuilding(int bdid);
    /** Seconds left of the soonest running upgrade, 0 without one. */
    static int shortestTimeBuild();
    /** The bdid of the soonest running upgrade, -1 without one. */
    static int shortestTimebdid();
    /** The offer to finish the soonest upgrade with gems when no work queue is free. */
    void showQueueFullDialog(bool retryConfirm);
    void removeBuild();
    void removeBuildAndGetExp();
    void removeBuildAndGetGB();

    // ---- touch handling (OperationLayerTouch.cpp) ----
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    /** The building's own touch area, or else its footprint holds the tile. */
    bool isTouchBuild(const engine::Vec2& tile, const engine::Touch* touch, BuildDisplayObject* building) const;
    /** The first building in list order that the touch hits, or null. */
    BuildDisplayObject* touchBuild(const engine::Vec2& tile, const engine::Touch* touch) const;
    /** The first walking pet under the touch while pets are touchable, or null. */
    SoldierDisplayObject* touchSoldier(const engine::Touch* touch) const;
    NPCAndHeroObject* touchNPC(const engine::Touch* touch) const;
    /** Whether a tap there now goes to a figure's tip, or a pet or figure drawn in front, instead of the building. */
    bool tapTakenInFront(const BuildDisplayObject* building, const engine::Touch* touch) const;
    /** Lights the special building under a finger that is down. */
    void buildingChangeColor(const engine::Vec2& tile, const engine::Touch* touch);
    void buildingChangeColoRevert();
    /** Taps on the lottery tree, the guest book and the visitors' board; true when one was hit. */
    bool touchFixedBuildSprite(const engine::Touch* touch) override;
    /** A tap given to a building (null: a tap beside every building). */
    void dealTouchBuild(BuildDisplayObject* building);
    void pickUpBuild();
    void pickUpSoldier(SoldierDisplayObject* pet);
    void putDownSoldier();
    bool getMovingBuild() const { return _movingBuild; }
    bool getPetSelected() const { return _petSelected; }
    bool getPetTouched() const { return _petTouched; }
    BuildDisplayObject* getTipBuild() const { return _tipBuild; }
    const engine::Vector<BuildSprite*>& getColouredSpecials() const { return _colouredSpecials; }

    // ---- new buildings, the remaining menu operations and the dragged farm icon (OperationLayerBuild.cpp) ----
    /** Places the item's building at a free tile, selected and waiting for confirmation; the new record, or null. */
    ZQUserBuilding* newBuildForItem(ZQUserItem* item);
    /**
     * The tile for that building: the window centre's tile when it fits there, else the fitting
     * tile nearest to it by tile-layer position (the first found on a tie) on the whole map or in
     * the window, else the centre's tile.
     */
    engine::Vec2 positionPutBuild(ZQUserBuilding* building, bool wholeMap) const;
    /** Whether the building fits at the window centre's tile or anywhere on the map. */
    bool isBuildPutDown(ZQUserBuilding* building) const;
    /** The new building on the map, selected and lifted, with its confirm and cancel observers. */
    void newBuildDisplayObject(ZQUserBuilding* building);
    /** While a new building is being placed, cancels it (before another building is tapped); whether one was. */
    bool cancelNewBuild();
    void longClickOperationButton(engine::Ref* sender) override;
    /**
     * The long-pressed seed or harvest icon follows the touches; the plots under them are dug into
     * the drag batch or harvested. False (and nothing done) when no icon drag runs.
     */
    bool moveDragIcon(const std::vector<engine::Touch*>& touches);
    /** The icon drag ends: the icon goes, the menu comes back, and the dug plots form one dig batch. */
    void endIconDrag();
    int getLongPressOperation() const { return _longPressOperation; }
    engine::Sprite* getDragIcon() const { return _dragIcon; }
    bool getBuildsMovable() const { return _buildsMovable; }
    /** Puts the selected building down (the touch handling's; a new building stays). */
    void putDownBuild(bool byPlayer);

    int getReleasedPet() const { return _releasedPet; }
    int getUpgradedPet() const { return _upgradedPet; }
    bool getRecomputePets() const { return _recomputePets; }
    bool getPetsChanged() const { return _petsChanged; }
    bool getPetsTouchable() const { return _petsTouchable; }
    bool getTipTouched() const { return _tipTouched; }
    void setTipTouched(bool on) { _tipTouched = on; }

    // ---- tutorial and guide hooks (OperationLayerGuide.cpp) ----
    /** The login reward, the announcements and the advertising of entering the town, then the tutorial step. */
    void openStartOfTownWindows();
    /** Starts the tutorial script the account's step calls for; nothing while an adventure is under way. */
    void guideRunScript();
    /** Whether guideRunScript would start a tutorial or partner-slot script now. */
    bool isRunScript() const;
    void runGiftLoginUI(float dt);
    void runPetAnnounce(float dt);
    void closeGiftLogin(engine::Ref* sender);
    void closeAnnounce(engine::Ref* sender);
    /** The shop opened from the shop building closed. */
    void closeShopTouch(engine::Ref* sender);
    /** The end of a tutorial camera move: the display, the switches and the camera come back. */
    void schedulmoveMap(float dt);
    bool getGiftLoginPending() const { return _giftLoginPending; }
    bool getAnnouncementPending() const { return _announcementPending; }
    bool getCloudsTouchable() const { return _cloudsTouchable; }
    bool getMapMovable() const { return _mapMovable; }

    /** The names the set-up registers, in order (the map layer's own come first). */
    static const std::vector<const char*>& observedNotifications();

protected:
    OperationLayer() = default;
    ~OperationLayer() override;

    /** The action menu of the selected building again; nothing without one. */
    void rebuildBuildMenu();
    void gameOperationLogicCallback(const std::string& /*line*/) {}
    /** The action menu's feature windows (types 8, 11, 12, 18 to 21); false for any other type. */
    bool openMenuWindow(int type, ZQUserBuilding* building);
    /** What every closed window ends, selected building or not: the villa observer and the lottery tree's guide. */
    void closedWindowHooks(BaseWindow* window);

private:
    engine::Vec2 touchInMap(const engine::Touch* touch) const;
    void reactFigure(NPCAndHeroObject* figure);
    bool tapFigureTips(const engine::Touch* touch);
    void tapFrontMost(const engine::Vec2& tile, const engine::Touch* touch);
    void tap(const std::vector<engine::Touch*>& touches);
    void dragSelectedBuild(const engine::Touch* touch);

private:

    // ---- tutorial and guide hooks (OperationLayerGuide.cpp) ----
    float guideZoom() const;
    void lockCamera(bool locked);
    /** Clouds touchable, buildings movable and map movable together. */
    void setSwitchesOn(bool on);
    BuildDisplayObject* buildForBdid(int bdid) const;
    /** Whether the display's buttons react to touches. */
    void setDisplayButtonsOn(bool on);
    /** The task-not-finished bubble at the display's task button when it is shown. */
    void showTaskBox();
    /** The display's button a guide step names, or null. */
    ButtonNormal* displayButtonForGuide(int id) const;

    bool _announcementPending = false;
    bool _giftLoginPending = false;
    engine::Vec2 _dragTile;
    ZQUserItem* _placedItem = nullptr;
    OperationSceneServerLogic* _serverLogic = nullptr;
    int _longPressOperation = 0;
    engine::Array* _dragBatch = nullptr;
    engine::Sprite* _dragIcon = nullptr;
    engine::Label* _cloudNameLabel = nullptr;
    engine::Vector<BuildSprite*> _colouredSpecials;
    bool _petTouched = false;
    bool _petsTouchable = true;
    PetTipsWindow* _cloudTip = nullptr;
    engine::Node* _highlightedCloud = nullptr;
    int _openNodeType = 0;
    OperationUILayer* _uiLayer = nullptr;
    bool _tipTouched = false;
    std::map<int, std::vector<engine::Vec2>> _cloudPolygons;
    int _touchCpid = 0;
    int _touchLastCpid = 0;
    bool _isTchouCloud = true;
    int _buildTimeBdid = 0;
    bool _dragLockedCamera = false;
    int _placedIiid = 0;
    bool _observingVilla = false;
    bool _observingNewBuild = false;
};
