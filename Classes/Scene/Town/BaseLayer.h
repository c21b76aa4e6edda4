// BaseLayer: the engine layer that shows one island: map and camera, buildings, walking pets and figures, the frame step.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "Model/ZQPetBreedInfo.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/NPCAndHeroObject.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "engine/base/Types.h"
#include "engine/events/Touch.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class TMXTiledMap;
}  // namespace engine

class OperationBuildMenu;
class OperationPetMenu;
class PetsOperationLogic;
class ScrollViewMap;
class ZQAccount;
class ZQUserBuilding;

/**
 * One island on screen. A derived layer (the own town, a visit) runs this set-up and then
 * fills the island: addMap, addBuilds, addSoldiers, addPerson, addNPC. The layer owns its
 * object lists, the pets logic and both action menus; the camera, the tile map and the drawn
 * objects are children in the scene graph. Which island it shows is its current account.
 * Main thread only; the path searches its frame step polls run on their own workers.
 */
class BaseLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BaseLayer)
    ~BaseLayer() override;

    virtual int getCloudCpidD() const { return _cloudCpid; }
    virtual void setCloudCpidD(int cpid) { _cloudCpid = cpid; }
    virtual bool getVisitParner() const { return _visitParner; }
    virtual void setVisitParner(bool visited) { _visitParner = visited; }
    virtual ZQAccount* getCurrentAccount() const { return _currentAccount; }
    virtual void setCurrentAccount(ZQAccount* account) { _currentAccount = account; }
    /** A button of the action menu was clicked (the sender's tag is the operation). */
    virtual void clickOperationButton(engine::Ref* /*sender*/) {}
    /** A seed or harvest button of the action menu is being dragged. */
    virtual void longClickOperationButton(engine::Ref* /*sender*/) {}

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // Map and camera.
    void addMap();
    engine::Vec2 getTileByTouch(const engine::Touch* touch) const;
    /** The "sourceSize" of frame "<base>.png" in sheet "<base>.plist"; zero when either is missing. */
    static engine::Size getSourceSizeByPlist(const std::string& base);

    // Buildings.
    void addBuilds();
    BuildDisplayObject* createBuildDisplayObject(ZQUserBuilding* building);
    void reoderBuilds();
    BuildDisplayObject* getBuildByBtid(int btid) const;
    bool hasBuildByBtid(int btid) const;
    const engine::Vector<BuildDisplayObject*>& getBuildArr() const { return _builds; }
    const engine::Vector<BuildSprite*>& getFixedBuildSprites() const { return _fixedSprites; }
    BuildDisplayObject* getCurrentSelectBuild() const { return _selectBuild; }
    void setCurrentSelectBuild(BuildDisplayObject* building);

    // Figures.
    NPCAndHeroObject* addNPCAndHero(int ppid, bool isNPC, int btid);
    void addPerson();
    void addNPC();
    NPCAndHeroObject* getHeroObject(int ppid) const;
    const engine::Vector<NPCAndHeroObject*>& getFigures() const { return _figures; }

    // Pets.
    void computeSoldierLogic();
    void addSoldiers() { computeSoldierLogic(); }
    SoldierDisplayObject* getSoldierPet() const;
    const engine::Vector<SoldierDisplayObject*>& getSoldiers() const { return _soldiers; }
    void operationPetMenuClear(SoldierDisplayObject* pet);
    /** The farm plots dug in one go wait here for a pet to seed them; null until the town makes it. */
    bool hasDigBatches() const { return _hasDigBatches; }
    const std::deque<engine::Vector<BuildDisplayObject*>>& getDigBatches() const { return _digBatches; }
    void createDigBatches() { _hasDigBatches = true; }
    /** Queues a batch (nothing before createDigBatches). */
    void addDigBatch(const engine::Vector<BuildDisplayObject*>& plots);

    // Touches and island effects.
    void addTouchAllAtOnce();
    void removeTouchAllAtOnce();
    virtual bool touchFixedBuildSprite(const engine::Touch* touch);
    void dealSMtree();

    // Notification handlers.
    void updateNpcSay(engine::Ref* ppid);
    void addNewPetsInScene(engine::Ref* upid);
    void updateBuildMenuState(engine::Ref* building);
    void HelpWaterPartner(engine::Ref* value);
    void gusetBookState(bool value);
    /** "GUSET_NEW_AIR" carries a boxed boolean. */
    void gusetBookNotice(engine::Ref* value);
    void changeBuildBDid(engine::Ref* pair);
    void showNpcResearchTips(engine::Ref*);
    void showUpgradeBuildTips(engine::Ref*);

    ScrollViewMap* getScrollView() const { return _scrollView; }
    engine::TMXTiledMap* getTileMap() const { return _tileMap; }
    engine::Node* getMapContainer() const { return _mapContainer; }
    float getMapWidth() const { return _mapWidth; }
    float getMapHeight() const { return _mapHeight; }
    OperationBuildMenu* getBuildMenu() const { return _buildMenu; }
    OperationPetMenu* getPetMenu() const { return _petMenu; }
    bool getTouchesMoved() const { return _touchesMoved; }
    bool getSeveralTouches() const { return _severalTouches; }
    bool getTouchDown() const { return _touchDown; }

    // The step's one-shot requests, set by the town's operations.
    void setPetsGoHome(bool on) { _petsGoHome = on; }
    void setVillaMoved(bool on) { _villaMoved = on; }
    void setRecomputePets(bool on) { _recomputePets = on; }
    void setPetsChanged(bool on) { _petsChanged = on; }
    void setReleasedPet(int upid) { _releasedPet = upid; }
    void setUpgradedPet(int upid) { _upgradedPet = upid; }
    bool getTimerStopped() const { return _timerStopped; }
    void setTimerStopped(bool on) { _timerStopped = on; }
    /** A node drawn after the layer, or after one of its ancestors, fills the window with opaque content. */
    bool underCover() const;
    /** For a reader of the drawn island between steps: what covered steps left undrawn (status
     *  pictures, drawing order) is brought up to the island's state, as a seen step leaves it. */
    void bringDisplayUpToDate();
    /** Brings the display up to date first when covered steps left it behind. */
    void visitNode(engine::Renderer& renderer) override;

    // ---- chapter clouds (BaseLayerClouds.cpp) ----
    /** Rebuilds every cloud, the adventure marker and the gift box. */
    void dealClouds();
    /** The cloud of a chapter on the tile map; null below 102 or without its scene file. */
    engine::Node* addCloud(int cpid);
    void createCloudsSender(engine::Node* cloud, int cpid);
    void createCloudsChest(engine::Node* cloud, int cpid);
    /** Unlocks the chapter's followers, finishes it, tells the server and rebuilds the clouds. */
    virtual void unlockChapter(int cpid);
    bool canUnlockChapter(int cpid) const;
    bool canExploreChapter(int cpid) const;
    void setCloudsNodeState(bool visible);
    /** Colours every sprite under the node; other nodes pass it on to their children. */
    static void modifyCloudColor(float r, float g, float b, float a, engine::Node* node);
    void cloudFadeOver(engine::Ref* sender);
    void onSceneFileCompleted(engine::Node* sender, const std::string& name);
    void onSceneFileFrameEvent(engine::Node* sender, const std::string& event);
    /** The cloud's 9999 point in tile-map space, or (-1, -1). */
    engine::Vec2 cloudAnchorInMap(int cpid) const;
    engine::Node* getCloudForCpid(int cpid) const;
    const engine::Vector<engine::Node*>& getClouds() const { return _clouds; }
    engine::Node* getSenderNode() const { return _senderNode; }
    engine::Node* getSenderLabel() const { return _senderLabel; }
    engine::Node* getGiftBox() const { return _giftBox; }
    int getCurrentChapterId() const { return _currentChapter; }
    // ---- end of chapter clouds ----

    static constexpr int kLotteryTree = 2025;
    static constexpr int kGuestBook = 2038;
    static constexpr int kVisitorsBoard = 2039;
    static constexpr int kPetHouse = 2036;
    static constexpr int kVilla = 2037;
    static constexpr int kPeopleHouse = 2035;
    static constexpr int kTopZ = 2147483647;

protected:
    BaseLayer() = default;
    /** The island's own account rules apply (own-island-only steps). */
    bool isOwnIsland() const;
    bool isVisitedIsland() const;

    bool _touchesMoved = false;
    bool _severalTouches = false;
    engine::TMXTiledMap* _tileMap = nullptr;
    engine::Node* _mapContainer = nullptr;
    float _mapWidth = 0.f;
    float _mapHeight = 0.f;
    ScrollViewMap* _scrollView = nullptr;
    BuildDisplayObject* _selectBuild = nullptr;
    BuildDisplayObject* _tipBuild = nullptr;
    BuildDisplayObject* _waterBuild = nullptr;
    PetsOperationLogic* _petsLogic = nullptr;
    engine::EventListenerTouchAllAtOnce* _touchListener = nullptr;
    bool _watering = false;
    engine::Vector<BuildDisplayObject*> _builds;
    engine::Vector<BuildSprite*> _fixedSprites;
    engine::Vector<ZQMyPetBreedInfo*> _petRecords;
    engine::Vector<NPCAndHeroObject*> _figures;
    engine::Vector<engine::Node*> _clouds;
    bool _touchDown = false;
    bool _movingBuild = false;
    bool _petsGoHome = false;
    bool _villaMoved = false;
    bool _recomputePets = false;
    OperationBuildMenu* _buildMenu = nullptr;
    OperationPetMenu* _petMenu = nullptr;
    int _currentChapter = 0;
    int _releasedPet = -1;
    int _upgradedPet = -1;
    bool _timerStopped = false;
    bool _petsChanged = false;
    bool _cloudsTouchable = true;
    bool _buildsMovable = true;
    bool _mapMovable = true;
    bool _petSelected = false;
    bool _hasDigBatches = false;
    std::deque<engine::Vector<BuildDisplayObject*>> _digBatches;
    int _cloudCpid = 0;
    bool _visitParner = false;
    std::set<std::string> _loadedSheets;
    engine::Vector<engine::Touch*> _touches;
    engine::Vec2 _touchStart;
    engine::Vector<SoldierDisplayObject*> _soldiers;
    // Room for the frame step's lists, kept from frame to frame so a step allocates nothing;
    // each list holds its references only while the step runs.
    struct StepRoom {
        std::vector<BuildDisplayObject*> villas;
        std::vector<SoldierDisplayObject*> pets;
        std::vector<SoldierDisplayObject*> leaving;
        std::vector<SoldierDisplayObject*> villaPets;
        std::vector<SoldierDisplayObject*> staying;
        std::vector<NPCAndHeroObject*> figures;
    };
    StepRoom _stepRoom;
    bool _stepping = false;
    bool _displayStale = false;  // a covered step left the status pictures and drawing order as they were
    /** The frame step itself; `shared` when it may use the layer's room for its lists. */
    void step(float dt, bool shared);
    ZQAccount* _currentAccount = nullptr;
    // ---- chapter clouds: the adventure marker and the gift box, children of the tile map ----
    engine::Node* _senderNode = nullptr;
    engine::Node* _senderLabel = nullptr;
    engine::Node* _senderPet = nullptr;
    engine::Node* _giftBox = nullptr;
    // ---- end of chapter clouds ----
};
