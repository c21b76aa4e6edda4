// BaseLayer: loading the island's map into the camera, placing its buildings, pets and figures, and stepping them each frame.
#include "Scene/Town/BaseLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "App/Bridges/OSHelper.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/Seams.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/FigureTown.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/NPCAndHeroObject.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/PetsOperationLogic.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierFrameManager.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ScrollViewMap.h"
#include "UI/TouchListener.h"
#include "UI/UiShorthands.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Covering.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// This is only the starting room for the layer's lists; they grow past it when an island holds
// more.
constexpr int kArrayCapacity = 7;
// A figure whose getState() gives this value gets no upgrade tip, and showUpgradeBuildTips takes
// down one that is already up.
constexpr int kHeroHouseState = 3;
constexpr int kResearchNpc = 5021;
// The guest book of a visited island answers only when getNewuser() is above this, so at exactly
// 101 a tap still does nothing.
constexpr int kTutorialGuestBookStep = 101;
const engine::Color3B kToastOrange(242, 146, 40);
const engine::Color3B kToastRed(255, 0, 0);

// One row ties a game function to a figure: addNPC looks up `key` and, when that function is open,
// passes `ppid` and `btid` to addNPCAndHero.
struct UnlockedFigure {
    const char* key;
    int ppid;
    int btid;
};
// The 5021 in the first row must stay equal to kResearchNpc, because the research tips find their
// figure by that number.
constexpr UnlockedFigure kUnlockedFigures[] = {
    {"FUNCTION_NPC_SHOW_ELSA", 5021, 2021},
    {"FUNCTION_NPC_SHOW_JACK", 5024, 2022},
    {"FUNCTION_NPC_SHOW_ROME", 5026, 2026},
};

// Buildings of these kinds become plain sprites in _fixedSprites. They never enter _builds, so the
// frame step, the path map and getBuildByBtid do not know them.
bool isFixedSpriteType(int btid) {
    return btid == BaseLayer::kLotteryTree || btid == BaseLayer::kGuestBook || btid == BaseLayer::kVisitorsBoard;
}

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }

}  // namespace

// The order matters: pets and figures lose their link to this layer before the lists give up their
// references, and observers and touches go before the children do.
BaseLayer::~BaseLayer() {
    setCurrentSelectBuild(nullptr);
    if (myAccount != nullptr) {
        myAccount->setCloudsChestCpid(0);
        myAccount->setUnlockChapterCpid(0);
    }
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // A figure may outlive the layer in the autorelease pool; it must no longer ask this layer for its lists.
    for (SoldierDisplayObject* pet : _soldiers) {
        pet->clearFindPath();
        pet->setBaselayer(nullptr);
        if (SoldierSprite* figure = pet->getFigureSprite()) {
            figure->setBaselayer(nullptr);
            figure->removeFromParentAndCleanup(true);
        }
    }
    _soldiers.clear();
    _builds.clear();
    _fixedSprites.clear();
    _clouds.clear();
    _petRecords.clear();
    _figures.clear();
    _digBatches.clear();
    // The logic object and both menus were made with `new` in init, so the layer holds one
    // reference to each and gives it back here.
    if (_petsLogic != nullptr) _petsLogic->release();
    _petsLogic = nullptr;
    if (_buildMenu != nullptr) _buildMenu->release();
    _buildMenu = nullptr;
    if (_petMenu != nullptr) _petMenu->release();
    _petMenu = nullptr;
    if (_scrollView != nullptr) _scrollView->removeFromParentAndCleanup(true);
    // The pointer is cleared before removeTouchAllAtOnce runs, since that method would otherwise
    // call setMoveBuild on a view already taken off the layer.
    _scrollView = nullptr;
    notices()->removeAllObservers(this);
    removeTouchAllAtOnce();
    removeAllChildrenWithCleanup(true);
    for (const std::string& sheet : _loadedSheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    _loadedSheets.clear();
    _touches.clear();
    SoldierFrameManager::shareInstance()->clearAllCache();
}

// When the base class fails, this returns before the helpers exist, so code that can run on such a
// layer has to allow for them being null.
bool BaseLayer::init() {
    if (!engine::Layer::init()) return false;
    if (myAccount != nullptr) {
        myAccount->setCloudsChestCpid(0);
        myAccount->setUnlockChapterCpid(0);
    }
    _builds.reserve(kArrayCapacity);
    _fixedSprites.reserve(kArrayCapacity);
    _soldiers.reserve(kArrayCapacity);
    _clouds.reserve(kArrayCapacity);
    _petRecords.reserve(kArrayCapacity);
    _figures.reserve(kArrayCapacity);
    _petsLogic = new PetsOperationLogic();
    _buildMenu = new OperationBuildMenu();
    _petMenu = new OperationPetMenu();
    addTouchAllAtOnce();

    // The figures ask the layer that holds them for its lists; the answers read whichever layer asks.
    town::FigureTownAccess& access = town::figureTownAccess();
    // The result is a copy of the list, so a figure can walk it while the layer adds or removes
    // buildings. Nothing is captured: a later layer that registers the same functions changes
    // nothing for this one, and a null layer gives an empty list.
    access.buildings = [](BaseLayer* layer) {
        return layer != nullptr ? layer->_builds.data() : std::vector<BuildDisplayObject*>{};
    };
    access.walkingPets = [](BaseLayer* layer) {
        return layer != nullptr ? layer->_soldiers.data() : std::vector<SoldierDisplayObject*>{};
    };

    engine::NotificationCenter* centre = notices();
    // Each handler takes a plain Ref pointer, so those that need a value cast it and ignore an
    // object of the wrong type. All these registrations end with removeAllObservers in the
    // destructor.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::updateNpcSay), "CreateBuildNotice", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::addNewPetsInScene), "new_pet_add_scene", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::updateBuildMenuState), "FarmBuildSeed", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::HelpWaterPartner), "HELP_WATER", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::gusetBookNotice), "GUSET_NEW_AIR", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::changeBuildBDid), "NEW_BUILD_BDID", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::showNpcResearchTips), "NPC_RESEARCH_TIPS", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseLayer::showUpgradeBuildTips), NPCAndHeroObject::kUpgradeTipsNotice,
                        nullptr);
    OSHelper::idleTimerDisabled(true);
    return true;
}

void BaseLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Frame steps start only once the scene transition is over, so nothing walks or updates while
    // the island is still sliding in.
    scheduleUpdate();
}

// Accounts are compared by pointer, not by id. With no current account both this and
// isVisitedIsland are false, so one being false does not prove the other.
bool BaseLayer::isOwnIsland() const { return _currentAccount != nullptr && _currentAccount == myAccount; }
bool BaseLayer::isVisitedIsland() const { return _currentAccount != nullptr && _currentAccount == visitAccount; }

// --- map and camera -----------------------------------------------------------------------

engine::Size BaseLayer::getSourceSizeByPlist(const std::string& base) {
    // Follows frames, then the picture's name, then sourceSize: for "user_map_left" it opens
    // user_map_left.plist and looks for the entry "user_map_left.png". A missing key at any level
    // gives a zero size instead of an error.
    const engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(base + ".plist");
    const auto frames = sheet.find("frames");
    if (frames == sheet.end()) return engine::Size::ZERO;
    const engine::ValueMap& all = frames->second.asValueMap();
    const auto frame = all.find(base + ".png");
    if (frame == all.end()) return engine::Size::ZERO;
    const engine::ValueMap& fields = frame->second.asValueMap();
    const auto size = fields.find("sourceSize");
    if (size == fields.end()) return engine::Size::ZERO;
    return engine::SizeFromString(size->second.asString());
}

// Call this before addBuilds and the figure methods, which need _tileMap as the parent of their
// sprites. If the map file fails to load, _tileMap stays null and createBuildDisplayObject then
// refuses to build anything.
void BaseLayer::addMap() {
    const engine::Size view = engine::Director::getInstance()->getVisibleSize();
    PathInfo::getInstance()->setMaxGid(1000);
    _tileMap = engine::TMXTiledMap::create("user_map.tmx");
    if (_tileMap == nullptr) return;
    // The walk map and the exit points were read once, by the loading scene; this copy is only shown.
    MapManager::getInstance()->computeExitPointForIsland();
    PathInfo::getInstance()->resetTiles();
    FindPathManager::getInstance()->resetData();

    // This default is global to all textures, so it is set just for the two map halves and put
    // back right after them; otherwise later pictures would load with the wrong format.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::PVRTC4);
    engine::Sprite* left = engine::Sprite::create("user_map_left.pvr.ccz");
    engine::Sprite* right = engine::Sprite::create("user_map_right.pvr.ccz");
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::BGRA8888);
    // An empty sprite stands in for a half that did not load, so the layout below needs no null
    // checks.
    if (left == nullptr) left = engine::Sprite::create();
    if (right == nullptr) right = engine::Sprite::create();

    const engine::Size l = getSourceSizeByPlist("user_map_left");
    const engine::Size r = getSourceSizeByPlist("user_map_right");
    // The halves lie side by side, so their widths add up, while the height is taken from the left
    // one alone.
    _mapWidth = l.width + r.width;
    _mapHeight = l.height;
    left->setTextureRect(engine::Rect(0, 0, l.width, l.height));
    right->setTextureRect(engine::Rect(0, 0, r.width, r.height));
    float scale = 1.f;
    // Taking the larger ratio makes the map cover the whole view. A 960x640 view over a 2048x1536
    // map gives max(0.469, 0.417) = 0.469, so the map shows as 960x720 and leaves no empty border.
    // A zero size keeps the scale at 1 and avoids dividing by zero.
    if (_mapWidth > 0.f && _mapHeight > 0.f) scale = std::max(view.width / _mapWidth, view.height / _mapHeight);

    // Sprites are placed by their centre, so the left half covers 0 to l.width and the right half
    // begins exactly where it ends.
    left->setPosition(engine::Vec2(l.width / 2, l.height / 2));
    right->setPosition(engine::Vec2(l.width + r.width / 2, r.height / 2));
    const engine::Size tile = _tileMap->getTileSize();
    // The tile layer is moved by half a tile against the picture; createBuildDisplayObject takes
    // the same half tile off again when it centres the fixed sprites.
    _tileMap->setPosition(_tileMap->getPosition() + engine::Vec2(tile.width / 2, tile.height / 2));
    MapManager::getInstance()->setMapContentHeight(_mapHeight);
    MapManager::getInstance()->setMapContentWidth(_mapWidth);

    _mapContainer = engine::Node::create();
    _mapContainer->setContentSize(engine::Size(_mapWidth, _mapHeight));
    _mapContainer->addChild(left);
    _mapContainer->addChild(right);
    _mapContainer->addChild(_tileMap, kTopZ);
    _mapContainer->setScale(scale);

    _scrollView = ScrollViewMap::create(view, _mapContainer);
    // Both limits are multiples of the covering scale, so even at the smallest zoom the map is one
    // and a half times as large as needed to fill the view.
    _scrollView->setMaxZoomScale(5.f * scale);
    _scrollView->setMinZoomScale(1.5f * scale);
    _scrollView->setBounce(false);
    _scrollView->setZoomScale(_scrollView->getZoomScale() * 1.2f);
    _scrollView->setContentOffset(engine::Vec2(-_mapWidth, 0.f), false);
    _scrollView->setTouchEnabled(true);
    _scrollView->setPosition(engine::Vec2::ZERO);
    addChild(_scrollView);
    // init adds the touch listener before this view exists, so the setMoveBuild(false) in
    // addTouchAllAtOnce had nothing to act on and is made up for here.
    if (_touchListener != nullptr) _scrollView->setMoveBuild(false);

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common.plist");
    MapManager::getInstance()->changeTMX(_tileMap);
}

// The first guess from MapManager is refined by measuring the touch against the centres of nine
// tiles around it and taking the nearest. The guess uses the layer's coordinates, while the
// distances use the tile map's own, which follow its scroll and zoom.
engine::Vec2 BaseLayer::getTileByTouch(const engine::Touch* touch) const {
    const engine::Vec2 gl = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
    const engine::Vec2 g = convertToNodeSpace(gl);
    const engine::Vec2 p = _tileMap != nullptr ? _tileMap->convertToNodeSpace(g) : g;
    MapManager* maps = MapManager::getInstance();
    const engine::Vec2 rough = maps->getTileByLayerPosition(g);
    int tx = static_cast<int>(rough.x);
    // Rows are staggered, so the nine candidates form a diamond with the guess in the middle. A
    // guess of (10,20) starts at (10,18) and tries (10,18), (9,19), (9,20), then (10,19), (10,20),
    // (9,21), then (11,20), (10,21), (10,22).
    int ty = static_cast<int>(rough.y) - 2;
    double best = 2147483648.0;
    engine::Vec2 found = rough;
    for (int row = 0; row < 3; ++row) {
        if (row > 0) {
            ++ty;
            if (ty % 2 == 0) ++tx;
        }
        int x = tx;
        int y = ty;
        for (int col = 0; col < 3; ++col) {
            if (col > 0) {
                ++y;
                // Column steps go down-left: x drops only on entering an odd row. Testing against
                // zero rather than one keeps this right for negative rows too, where the remainder
                // is -1.
                if (y % 2 != 0) --x;
            }
            const engine::Vec2 at = maps->getTilePosition(x, y);
            const double d = std::hypot(static_cast<double>(p.x - at.x), static_cast<double>(p.y - at.y));
            // The strict comparison lets the earlier candidate win when two centres are equally
            // far away.
            if (d < best) {
                best = d;
                found = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
            }
        }
    }
    return found;
}

// --- buildings ----------------------------------------------------------------------------

void BaseLayer::addBuilds() {
    if (_currentAccount == nullptr || _currentAccount->getPBuildManager() == nullptr) return;
    for (ZQUserBuilding* building : _currentAccount->getPBuildManager()->getAllUserBuilds()) createBuildDisplayObject(building);
    // New sprites all start at kTopZ, so the drawing order is settled once, after the last
    // building is in place.
    reoderBuilds();
}

// A null result does not always mean failure: the fixed kinds are created and stored, yet also
// return null because they have no BuildDisplayObject. Callers must not use the result to tell
// whether something was placed.
BuildDisplayObject* BaseLayer::createBuildDisplayObject(ZQUserBuilding* building) {
    if (building == nullptr || _tileMap == nullptr) return nullptr;
    const ZQBuilding* row = building->getBuilding();
    if (row == nullptr) return nullptr;
    const engine::Vec2 t(static_cast<float>(building->getX()), static_cast<float>(building->getY()));
    const engine::Size size(static_cast<float>(row->getWidth()), static_cast<float>(row->getHeight()));
    const int bdid = building->getBdid();
    const int btid = building->getBtid();
    const engine::Size tile = _tileMap->getTileSize();

    if (isFixedSpriteType(btid)) {
        BuildSprite* sprite = BuildSprite::create();
        sprite->initWithParam(row->getRsbase(), bdid, size);
        sprite->setbtid(btid);
        // Fixed sprites sit at the middle of the map whatever tile their record names; the tile
        // only decides their drawing order. The half tile taken off cancels the shift addMap gave
        // the tile map.
        sprite->setPosition(engine::Vec2(_mapWidth / 2 - tile.width / 2, _mapHeight / 2 - tile.height / 2));
        _fixedSprites.pushBack(sprite);
        // One step in y weighs as much as ten in x: tile (3,12) gets order 123 and is drawn above
        // tile (3,11), which gets 113.
        _tileMap->addChild(sprite, static_cast<int>(t.y * 10 + t.x));
        if (btid == kGuestBook) sprite->changeBuildScale(1.f);
        return nullptr;
    }

    BuildSprite* sprite = BuildSprite::create();
    sprite->initWithParam(row->getRsbase(), bdid, size);
    _tileMap->addChild(sprite, kTopZ);
    BuildDisplayObject* object = BuildDisplayObject::create(sprite, nullptr, building);
    object->setBuildDisBdid(bdid);
    object->setLeftTopTile(t);
    object->setMapSize(size);
    object->addColletNoti();
    const std::string turf = row->getTurf();
    if (!turf.empty()) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        // The shared sheet is read only when the frame is not cached yet, so further buildings
        // with turf do not read the file again.
        if (frames->getSpriteFrameByName(turf) == nullptr) frames->addSpriteFramesWithFile("all_building.plist");
        engine::Sprite* turfSprite = engine::Sprite::createWithSpriteFrameName(turf);
        if (turfSprite != nullptr) {
            _tileMap->addChild(turfSprite);
            object->setTurfSprite(turfSprite);
        }
    }
    object->setTilePosition(t);
    _builds.pushBack(object);
    // This enters the building's footprint and lattice in the path data, so it has to use the same
    // tile and size as the display object. Fixed kinds have returned before this point and are not
    // entered.
    PathInfo::getInstance()->placeBuild(t, size, btid, bdid, row->getLattice());
    object->initBuildState(_currentAccount != nullptr && _currentAccount == visitAccount);
    if (object->isUpgradingBuild() && _currentAccount != nullptr) _currentAccount->startUpgradeBuild();
    return object;
}

void BaseLayer::reoderBuilds() {
    for (BuildDisplayObject* b : _builds) b->resetZOrder();
}

// Searches placed display objects only and gives the first match, or null. If an island has
// several buildings of one kind, the one created first wins.
BuildDisplayObject* BaseLayer::getBuildByBtid(int btid) const {
    for (BuildDisplayObject* b : _builds) {
        if (b->btid() == btid) return b;
    }
    return nullptr;
}

// This asks the account's records, not the display objects, so it can be true where getBuildByBtid
// finds nothing, as with the fixed kinds.
bool BaseLayer::hasBuildByBtid(int btid) const {
    if (_currentAccount == nullptr || _currentAccount->getPBuildManager() == nullptr) return false;
    return !_currentAccount->getPBuildManager()->getAllUserBuildByBtid(btid).empty();
}

// The layer holds one reference to the selected building, so the selection survives the building
// leaving _builds. Change _selectBuild only through here, and pass null to let go; the destructor
// does that.
void BaseLayer::setCurrentSelectBuild(BuildDisplayObject* building) {
    if (building == _selectBuild) return;
    if (building != nullptr) building->retain();
    if (_selectBuild != nullptr) _selectBuild->release();
    _selectBuild = building;
}

void BaseLayer::changeBuildBDid(engine::Ref* pair) {
    auto* ids = dynamic_cast<BuildBdidType*>(pair);
    if (ids == nullptr) return;
    for (BuildDisplayObject* b : _builds) {
        // The display id moves from getTimeBdid() to getBdid(). The loop does not stop at the
        // first match, so every object still showing the old id is moved.
        if (b->getBuildDisBdid() == ids->getTimeBdid()) b->setBuildDisBdid(ids->getBdid());
    }
}

void BaseLayer::updateBuildMenuState(engine::Ref* building) {
    // The menu is rebuilt only for the selected building; a notice about another one, or with no
    // object, is dropped. Comparing the pointers makes a cast needless.
    if (building != nullptr && building == _selectBuild) _buildMenu->addOperationButtonsForBuild(_selectBuild, this);
}

// --- figures ------------------------------------------------------------------------------

NPCAndHeroObject* BaseLayer::addNPCAndHero(int ppid, bool isNPC, int btid) {
    if (_currentAccount == nullptr || _currentAccount->getPPeopleInfoManager() == nullptr) return nullptr;
    ZQPeopleInfo* row = _currentAccount->getPPeopleInfoManager()->getPeopleInfoForPpid(ppid);
    if (row == nullptr) return nullptr;
    // There is one figure per ppid, so calling addPerson or addNPC again adds nobody twice. The
    // caller gets null for a duplicate, not the figure that is already there.
    if (getHeroObject(ppid) != nullptr) return nullptr;
    auto* figure = new NPCAndHeroObject(row->getRsbase(), isNPC);
    figure->setPpid(ppid);
    figure->setBtid(btid);
    figure->setSay(row->getPeopleInfoSay().noHouse);
    figure->sethasHouse(hasBuildByBtid(btid));
    figure->createSprite(_tileMap);
    // The home is null when the building is not on display, even if hasBuildByBtid just answered
    // true, because the two look in different places. Buildings must be added before figures for
    // the link to be made.
    figure->setHomeBuild(getBuildByBtid(btid));
    _figures.pushBack(figure);
    // The list took its own reference, so the one from `new` is given back; from here on _figures
    // alone keeps the figure for this layer.
    figure->release();
    if (isOwnIsland()) {
        SoldierSprite* sprite = figure->getFigureSprite();
        if (sprite != nullptr && ppid == kResearchNpc) sprite->showResearchTips();
        // Only the player's own figure gets a building tip, and a building waiting to be put down
        // comes before the upgrade tip, so the two are not asked for together.
        if (sprite != nullptr && ppid == _currentAccount->getPpid() && figure->getState() != kHeroHouseState) {
            ItemManager* items = _currentAccount->getItemManager();
            if (items != nullptr && items->getUserItemForPutdown() != nullptr) {
                sprite->showPutdownBuildTips();
            } else {
                sprite->showUpgradeBuildTips();
            }
        }
    }
    return figure;
}

void BaseLayer::addPerson() {
    if (_currentAccount != nullptr) addNPCAndHero(_currentAccount->getPpid(), false, kPeopleHouse);
}

void BaseLayer::addNPC() {
    if (_currentAccount == nullptr || _currentAccount->getPGameFunctionManager() == nullptr) return;
    GameFunctionManager* functions = _currentAccount->getPGameFunctionManager();
    for (const UnlockedFigure& f : kUnlockedFigures) {
        ZQUserGameFunction* record = functions->getUserGameFunctionForUnkey(f.key);
        if (record != nullptr && record->getState() == ZQUserGameFunction::kOpen) addNPCAndHero(f.ppid, true, f.btid);
    }
}

NPCAndHeroObject* BaseLayer::getHeroObject(int ppid) const {
    for (NPCAndHeroObject* f : _figures) {
        if (f->getPpid() == ppid) return f;
    }
    return nullptr;
}

void BaseLayer::updateNpcSay(engine::Ref* ppid) {
    auto* value = dynamic_cast<engine::Integer*>(ppid);
    if (value == nullptr) return;
    for (NPCAndHeroObject* f : _figures) {
        if (f->getPpid() != value->getValue()) continue;
        // The figure was created with its noHouse line; once the notice names its ppid, that line
        // is emptied and a bubble already on show is stopped.
        f->setSay("");
        if (SoldierSprite* sprite = f->getFigureSprite()) sprite->stopPetSay(0.f);
    }
}

void BaseLayer::showNpcResearchTips(engine::Ref*) {
    if (!isOwnIsland()) return;
    NPCAndHeroObject* npc = getHeroObject(kResearchNpc);
    if (npc != nullptr && npc->getFigureSprite() != nullptr) npc->getFigureSprite()->showResearchTips();
}

void BaseLayer::showUpgradeBuildTips(engine::Ref*) {
    if (!isOwnIsland()) return;
    // _currentAccount needs no null check here, because isOwnIsland() is false without one.
    NPCAndHeroObject* hero = getHeroObject(_currentAccount->getPpid());
    if (hero == nullptr || hero->getFigureSprite() == nullptr) return;
    if (hero->getState() == kHeroHouseState) {
        hero->getFigureSprite()->dismissUpgradeBuildTips();
    } else {
        hero->getFigureSprite()->showUpgradeBuildTips();
    }
}

// --- pets ---------------------------------------------------------------------------------

void BaseLayer::computeSoldierLogic() {
    // Brings the list of walking pets in line with the account's records. It can be called again
    // at any time: records that already have a pet are skipped, so only new ones add to _soldiers.
    if (_currentAccount == nullptr || _currentAccount->getPetsManager() == nullptr) return;
    PetsManager* pets = _currentAccount->getPetsManager();
    // The records are copied first, so the loop does not depend on the manager's list staying
    // unchanged while pets are created.
    const std::vector<ZQMyPetBreedInfo*> records = pets->myPetBreedInfoAllVector;
    for (ZQMyPetBreedInfo* record : records) {
        // The layer keeps its own reference to each record, because pets go on reading their data
        // after the manager may have dropped it.
        if (!_petRecords.contains(record)) _petRecords.pushBack(record);
        bool walking = false;
        for (SoldierDisplayObject* pet : _soldiers) {
            if (pet->getSoldierData() == record) {
                walking = true;
                break;
            }
        }
        if (walking) continue;
        SoldierDisplayObject* pet = SoldierDisplayObject::create(record, this, pets->isHaveMypetPartnerForUpid(record->getUpid()));
        if (pet != nullptr) _soldiers.pushBack(pet);
    }
    if (_soldiers.empty()) return;
    // Every pet goes through the logic before isInMap() is asked below, and a pet gets a sprite
    // only if it is on the map and has none yet.
    _petsLogic->computeLogic(_soldiers.data(), false, _currentAccount);
    std::vector<SoldierDisplayObject*> offMap;
    for (SoldierDisplayObject* pet : _soldiers) {
        if (pet->isInMap()) {
            if (pet->getFigureSprite() == nullptr) pet->createSprite(_tileMap);
        } else {
            offMap.push_back(pet);
        }
        pet->dealFirstEnter();
    }
    // Pets off the map are removed after the loop, as erasing inside it would break the walk over
    // _soldiers. One that already has a figure stays in the list; the frame step removes it once
    // it is marked as released.
    for (SoldierDisplayObject* pet : offMap) {
        if (pet->getFigureSprite() != nullptr) continue;
        operationPetMenuClear(pet);
        _soldiers.eraseObject(pet);
    }
}

void BaseLayer::addNewPetsInScene(engine::Ref*) { computeSoldierLogic(); }

SoldierDisplayObject* BaseLayer::getSoldierPet() const {
    for (SoldierDisplayObject* pet : _soldiers) {
        ZQMyPetBreedInfo* record = pet->getSoldierData();
        if (record != nullptr && record->getPetsClass() != nullptr && record->getPetsClass()->getPcid() == 1) return pet;
    }
    return nullptr;
}

void BaseLayer::operationPetMenuClear(SoldierDisplayObject* pet) {
    // The menu may still point at a pet about to be erased, so callers run this before
    // eraseObject. A menu opened for another pet is left alone.
    if (_petMenu != nullptr && pet != nullptr && _petMenu->getSolderobject() == pet) _petMenu->setSolderobject(nullptr);
}

void BaseLayer::addDigBatch(const engine::Vector<BuildDisplayObject*>& plots) {
    // Batches queue up in order and step() hands out at most one per frame, from the front. While
    // _hasDigBatches is false the plots are dropped, not kept for later.
    if (_hasDigBatches) _digBatches.push_back(plots);
}

// --- the frame step -----------------------------------------------------------------------

namespace {

/** One of the frame step's lists: it holds a reference to each element, as an engine::Vector
 *  would, and gives them back when the step ends, but keeps its room in the layer from frame to
 *  frame. A step started inside another (not done today) uses room of its own. */
template <class T>
class StepList {
public:
    // With `shared` false the list works in _own and leaves the layer's room alone, since the
    // outer step is still walking it.
    StepList(std::vector<T*>& room, bool shared) : _items(shared ? room : _own) { _items.clear(); }
    ~StepList() {
        for (T* e : _items) e->release();
        _items.clear();
    }
    // A copy would release the same elements a second time in its destructor.
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;

    void pushBack(T* object) {
        if (object == nullptr) return;
        object->retain();
        _items.push_back(object);
    }
    void copy(const engine::Vector<T*>& from) {
        _items.reserve(static_cast<size_t>(from.size()));
        for (T* e : from) pushBack(e);
    }
    bool contains(T* object) const { return std::find(_items.begin(), _items.end(), object) != _items.end(); }
    typename std::vector<T*>::const_iterator begin() const { return _items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return _items.end(); }

private:
    std::vector<T*> _own;
    std::vector<T*>& _items;
};

}  // namespace

// Something can cover the island at any level, such as a sibling of the layer or of its scene, so
// each ancestor is tested up to the root. A layer without a parent counts as not covered.
bool BaseLayer::underCover() const {
    for (const engine::Node* n = this; n->getParent() != nullptr; n = n->getParent()) {
        if (engine::coveredBySibling(n)) return true;
    }
    return false;
}

void BaseLayer::bringDisplayUpToDate() {
    if (!_displayStale) return;
    // The flag is dropped first, so the work is done once for each run of covered steps, however
    // many callers ask.
    _displayStale = false;
    // What a seen step does for the eye alone, in its order, on the state the covered steps reached.
    // Its own list: a reader may ask while a step holds the layer's room.
    std::vector<BuildDisplayObject*> villas;
    int villaZ = 0;
    for (BuildDisplayObject* b : _builds) {
        const int z = b->resetZOrder();
        if (b->btid() == kVilla) {
            villas.push_back(b);
            villaZ = z;
        }
        b->refreshStatus();
    }
    for (SoldierDisplayObject* pet : _soldiers) {
        if (!pet->getIsRelease()) pet->resortZOder(villaZ);
    }
    for (BuildDisplayObject* villa : villas) {
        const ZQUserBuilding* home = villa->getUserBuilding();
        const int villaBdid = home != nullptr ? home->getBdid() : villa->getBuildDisBdid();
        for (SoldierDisplayObject* pet : _soldiers) {
            // Villa pets were just sorted by the last villa's order, so each is sorted again by
            // the villa whose bdid its record names.
            ZQMyPetBreedInfo* record = pet->getSoldierData();
            if (pet->getIsRelease() || record == nullptr || !record->isInVilla() || record->getBdid() != villaBdid) continue;
            pet->resortZOder(villa->resetZOrder());
        }
    }
    for (NPCAndHeroObject* f : _figures) f->resetZOrder();
}

void BaseLayer::visitNode(engine::Renderer& renderer) {
    // Covered steps leave the drawn pictures behind; the layer is only visited when seen, and
    // a step may have uncovered it after the island's own step of the frame.
    if (_displayStale && isVisible()) bringDisplayUpToDate();
    visitDefault(renderer);
}

void BaseLayer::update(float dt) {
    // Only the outermost step finds _stepping false and may use the layer's room. A nested one
    // gets `shared` false, and its Done leaves the flag set so that the outer step keeps its
    // claim.
    const bool shared = !_stepping;
    _stepping = true;
    struct Done {
        bool& flag;
        bool shared;
        ~Done() {
            if (shared) flag = false;
        }
    } done{_stepping, shared};
    step(dt, shared);
}

void BaseLayer::step(float dt, bool shared) {
    SoldierFindPathManager::getInstance()->update(dt);
    MapManager::getInstance()->updateFindPathState();

    // The flags gather any number of changes into one recomputation per step, made before the pets
    // are walked so that new arrivals already move in this frame.
    if (_recomputePets || _petsChanged) {
        computeSoldierLogic();
        _recomputePets = false;
        _petsChanged = false;
    }

    engine::Vec2 seedTile(-1.f, -1.f);
    bool searchNearest = false;
    // A distance search needs a target, so it runs only when the first batch holds a plot and no
    // touch is down; the batch's first plot stands for the whole batch.
    if (_hasDigBatches && !_digBatches.empty() && !_touchDown && !_digBatches.front().empty()) {
        seedTile = _digBatches.front().front()->getLeftTopTile();
        searchNearest = true;
    }

    // Under a picture that fills the window (a battle) the island lives on as when seen; only
    // what is there for the eye alone (the status pictures no logic reads, the drawing order)
    // waits for the island to be drawn again, and a seen step redoes all of it anyway.
    const bool shown = !underCover();
    // Set afresh on every step: a covered one leaves the pictures behind, a seen one redoes them
    // all and so clears the debt.
    _displayStale = !shown;

    StepList<BuildDisplayObject> villas(_stepRoom.villas, shared);
    int villaZ = 0;
    for (BuildDisplayObject* b : _builds) {
        const int z = shown ? b->resetZOrder() : 0;
        if (b->btid() == kVilla) {
            villas.pushBack(b);
            villaZ = z;
        }
        b->updateLogic(dt, shown);
    }

    MapManager* maps = MapManager::getInstance();
    const engine::Vec2 seedAt = maps->getTilePosition(seedTile);
    StepList<SoldierDisplayObject> leaving(_stepRoom.leaving, shared);
    StepList<SoldierDisplayObject> villaPets(_stepRoom.villaPets, shared);
    SoldierDisplayObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    // Stepping a pet may change the list (a new pet arriving); walk a copy.
    StepList<SoldierDisplayObject> pets(_stepRoom.pets, shared);
    pets.copy(_soldiers);
    for (SoldierDisplayObject* pet : pets) {
        // A pet already marked before its turn is not updated any more, just collected for
        // removal. One that becomes marked during its own updateLogic goes in the next step.
        if (pet->getIsRelease()) {
            leaving.pushBack(pet);
        } else {
            ZQMyPetBreedInfo* record = pet->getSoldierData();
            const int upid = record != nullptr ? record->getUpid() : -1;
            // Here -1 means no pet is pending, and a pet without a record also has upid -1;
            // without the first test the two would match. The request stays until a pet with that
            // upid turns up.
            if (_upgradedPet != -1 && _upgradedPet == upid) {
                pet->upgradeSoldier();
                _upgradedPet = -1;
            }
            // This only marks the pet. Its updateLogic still runs, and the getIsRelease() check
            // above decides in a later step when it really goes.
            if (_releasedPet != -1 && _releasedPet == upid) pet->setIsNeedRelease(true);
            if (_petsGoHome && pet->hasInHome()) pet->changeTilePoint(PathInfo::getInstance()->getHomePosition(pet->getHomtBdid()));
            if (record != nullptr && record->isInVilla()) {
                if (_villaMoved) pet->moveToNewVilla();
                villaPets.pushBack(pet);
            }
            pet->updateLogic(dt);
            if (shown) pet->resortZOder(villaZ);
        }
        // A pet leaving the map this step would take the batch with it: its plots would never be sown.
        if (searchNearest && !pet->getIsRelease() && pet->canSeed() && pet->getFigureSprite() != nullptr) {
            // Measured after updateLogic, so it uses the pet's tile of this frame, in the same map
            // positions as seedAt.
            const float d = maps->getTilePosition(pet->getFigureSprite()->getLeftTopTile()).distance(seedAt);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = pet;
            }
        }
    }

    if (nearest != nullptr) {
        // The batch is passed on while it is still at the front and popped only afterwards; the
        // other order would hand over the next batch.
        nearest->changeState(SoldierStateSeed, _digBatches.front());
        _digBatches.pop_front();
    } else if (_hasDigBatches && !_digBatches.empty()) {
        // Without a nearest pet the batch goes to a random one. The candidates come from _soldiers
        // rather than the copy, so a pet that arrived during this step counts, while those leaving
        // do not. If nobody stays, the batch waits for a later step.
        std::vector<SoldierDisplayObject*> own;
        std::vector<SoldierDisplayObject*>& staying = shared ? _stepRoom.staying : own;
        staying.clear();
        for (SoldierDisplayObject* pet : _soldiers) {
            if (!leaving.contains(pet)) staying.push_back(pet);
        }
        if (!staying.empty()) {
            // The bounds are indexes: with three pets staying, the pick lies between 0 and 2. The
            // check for an empty list keeps the upper bound from becoming -1.
            const int pick = engine::random::randomInt(0, static_cast<int>(staying.size()) - 1);
            staying[static_cast<size_t>(pick)]->changeState(SoldierStateSeed, _digBatches.front());
            _digBatches.pop_front();
        }
    }

    if (_releasedPet != -1) {
        computeSoldierLogic();
        _releasedPet = -1;
    }

    for (SoldierDisplayObject* pet : leaving) {
        pet->clearFindPath();
        if (SoldierSprite* figure = pet->getFigureSprite()) figure->removeFromParentAndCleanup(true);
        operationPetMenuClear(pet);
        // `leaving` still holds a reference, so the pet lives through the erase and is let go when
        // the step's lists end.
        _soldiers.eraseObject(pet);
    }
    // Both flags are orders for one step. They are cleared only after the whole walk, so each pet
    // has seen them.
    _petsGoHome = false;
    _villaMoved = false;

    for (BuildDisplayObject* villa : villas) {
        const ZQUserBuilding* home = villa->getUserBuilding();
        const int villaBdid = home != nullptr ? home->getBdid() : villa->getBuildDisBdid();
        for (SoldierDisplayObject* pet : villaPets) {
            ZQMyPetBreedInfo* record = pet->getSoldierData();
            if (record == nullptr || record->getBdid() != villaBdid) continue;
            const std::string icon = record->getPetInfo() != nullptr ? record->getPetInfo()->getRsicon() : std::string();
            villa->showPetIcon(icon, pet->getInWork());
            // Earlier each pet was sorted by villaZ, which is the last villa's order. With villas
            // at 50 and 80, a resident of the first was sorted by 80 and is now put right with 50.
            if (shown) pet->resortZOder(villa->resetZOrder());
        }
    }

    StepList<NPCAndHeroObject> figures(_stepRoom.figures, shared);
    // A figure's updateLogic may lead to changes in _figures, so a copy is walked, as with the
    // pets.
    figures.copy(_figures);
    for (NPCAndHeroObject* f : figures) {
        f->updateLogic(dt);
        if (shown) f->resetZOrder();
    }
    if (isOwnIsland()) dealSMtree();
}

// --- touches ------------------------------------------------------------------------------

void BaseLayer::addTouchAllAtOnce() {
    // Removing first means a second call replaces the listener instead of adding one that would
    // report each touch twice.
    removeTouchAllAtOnce();
    _touchListener = TouchListener::listenAll(this, &BaseLayer::onTouchesBegan, &BaseLayer::onTouchesMoved,
                                              &BaseLayer::onTouchesEnded, &BaseLayer::onTouchesCancelled);
    _touchListener->retain();
    if (_scrollView != nullptr) _scrollView->setMoveBuild(false);
}

void BaseLayer::removeTouchAllAtOnce() {
    TouchListener::drop(_touchListener);
    if (_scrollView != nullptr) _scrollView->setMoveBuild(true);
}

void BaseLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isVisible()) {
        _touches.clear();
        return;
    }
    _movingBuild = false;
    _touchDown = true;
    _touchesMoved = false;
    for (engine::Touch* t : touches) _touches.pushBack(t);
    // A second finger ends the chance of watering or a new start point; those belong to a gesture
    // begun with one finger.
    if (_touches.size() > 1) {
        _severalTouches = true;
        return;
    }
    if (_touches.empty()) return;
    _touchStart = convertToNodeSpace(_touches.front()->getLocation());
    _severalTouches = false;
    // Watering starts only as a guest, with getVisitParner() set and no new building selected, and
    // the first building whose sprite accepts the touch takes the whole gesture.
    if (isVisitedIsland() && (_selectBuild == nullptr || !_selectBuild->getIsNew()) && getVisitParner()) {
        for (BuildDisplayObject* b : _builds) {
            if (b->getBuildSprite() != nullptr && b->getBuildSprite()->touchWaterBangen(_touches.front())) {
                _waterBuild = b;
                _watering = true;
                break;
            }
        }
    }
}

void BaseLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isVisible()) return;
    if (_touches.size() == 1) {
        const engine::Vec2 now = convertToNodeSpace(_touches.front()->getLocation());
        // A finger that trembles within this distance still counts as a tap. Once passed, the mark
        // stays until the next touch begins, so moving back does not turn a drag into a tap.
        if (now.distance(_touchStart) > ScaleFactor::getIphoneIpadValue(50.f)) _touchesMoved = true;
    } else {
        // Fingers not named in this event are dropped from the tracked set: with A, B and C
        // tracked and an event for A and B, C goes. With more than one finger tracked, the gesture
        // counts as moved whatever the distance.
        if (_touches.size() > 1 && static_cast<ssize_t>(touches.size()) <= _touches.size()) {
            _touches.eraseIf([&](engine::Touch* t) { return std::find(touches.begin(), touches.end(), t) == touches.end(); });
        }
        _touchesMoved = true;
    }
    if (isVisitedIsland() && _watering && _waterBuild != nullptr && !_touches.empty()) {
        _waterBuild->getBuildSprite()->touchWaterMove(_touches.front());
        if (_scrollView != nullptr) _scrollView->setMoveBuild(false);
    }
}

void BaseLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* t : touches) _touches.eraseObject(t);
    if (!isVisible()) {
        _touches.clear();
        return;
    }
    // Only a single finger lifted on a visited island goes further; on the player's own island
    // this method just keeps _touches up to date.
    if (!isVisitedIsland() || touches.size() != 1 || !_touchDown) return;
    if (_waterBuild != nullptr) {
        _waterBuild->getBuildSprite()->touchWaterEnd(touches.front());
        _waterBuild = nullptr;
    }
    // A watering gesture uses up its touch: it returns here, so letting go above the guest book
    // does not also open it.
    if (_watering) {
        if (_scrollView != nullptr) _scrollView->setMoveBuild(false);
        _watering = false;
        return;
    }
    if (!_touchesMoved) {
        for (engine::Touch* t : touches) touchFixedBuildSprite(t);
    }
}

void BaseLayer::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

// True means a fixed sprite was hit, not that something opened; the first sprite hit ends the
// search.
bool BaseLayer::touchFixedBuildSprite(const engine::Touch* touch) {
    for (BuildSprite* sprite : _fixedSprites) {
        if (!sprite->isTouchArea(touch)) continue;
        if (sprite->getbtid() == kGuestBook && isVisitedIsland() && myAccount != nullptr &&
            myAccount->getNewuser() > kTutorialGuestBookStep) {
            GameFunctionManager* functions = myAccount->getPGameFunctionManager();
            ZQUserGameFunction* record =
                functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_GUESTBOOK") : nullptr;
            // A missing record counts as locked. The toast then names the function's target, or
            // gets an empty key when there is no record to read it from.
            if (record == nullptr || record->getState() != ZQUserGameFunction::kOpen) {
                const std::string target =
                    record != nullptr && record->getGameFunction() != nullptr ? record->getGameFunction()->getTarget() : "";
                toastKey(target, kToastOrange);
            } else if (const auto& open = seams().openGuestBook) {
                open(_currentAccount->getUid());
            }
        }
        return true;
    }
    return false;
}

// --- island effects -----------------------------------------------------------------------

void BaseLayer::dealSMtree() {
    if (_currentAccount == nullptr || _currentAccount->getUserCount() == nullptr) return;
    for (BuildSprite* sprite : _fixedSprites) {
        if (sprite->getbtid() != kLotteryTree) continue;
        // With the free draw due at 1000, a current time of 900 gives "idle", and 1000 already
        // gives "idle_free", because the comparison is strict.
        const bool waiting = _currentAccount->getUserCount()->getLotteryfreetime() > TimeManager::getInstance()->getCurrentTime();
        const std::string wanted = waiting ? "idle" : "idle_free";
        // This runs on every frame of the own island, so the animation is changed only when
        // another one is wanted; starting it each time would hold it at its first picture.
        if (sprite->getRunningTimeline() != wanted) sprite->playerAnimation(wanted);
        return;
    }
}

void BaseLayer::HelpWaterPartner(engine::Ref* value) {
    auto* boxed = dynamic_cast<engine::Integer*>(value);
    if (boxed == nullptr) return;
    const int v = boxed->getValue();
    // The boxed number is either a code or a value: -2 and -1 only show a toast, anything else is
    // passed to the server request as it is.
    if (v == -2) {
        toastKey("TXT_HELP_WATER_RUN_OUT_TIPS", kToastRed);
        return;
    }
    if (v == -1) {
        toastKey("TXT_HELP_WATER_FIELD_PREMISE_TIPS", kToastOrange);
        return;
    }
    if (_currentAccount == nullptr || myAccount == nullptr) return;
    int relation = 0;
    const int guild = _currentAccount->getGuid();
    // The result is 2 for a friend in the same guild, 1 for another member of it and 0 otherwise,
    // so a friend outside the guild also gives 0. The test for zero keeps two players without a
    // guild from counting as members of the same one.
    if (guild != 0 && guild == myAccount->getGuid()) {
        FriendManager* friends = myAccount->getPFriendManager();
        relation = friends != nullptr && friends->isFriend(_currentAccount->getUid()) ? 2 : 1;
    }
    OperationSceneServerLogic::requesthelpWater(relation, _currentAccount->getUid(), v);
}

void BaseLayer::gusetBookNotice(engine::Ref* value) {
    auto* boxed = dynamic_cast<engine::Bool*>(value);
    if (boxed != nullptr) gusetBookState(boxed->getValue());
}

void BaseLayer::gusetBookState(bool value) {
    if (!isOwnIsland() || getVisitParner() || _currentAccount->getUserCount() == nullptr) return;
    for (BuildSprite* sprite : _fixedSprites) {
        if (sprite->getbtid() != kGuestBook) continue;
        // Without new guest book data the sprite is left as it is and the server is not asked, so
        // repeated notices cost no requests.
        if (_currentAccount->getUserCount()->getNewBubbleData("guestbook") == 0) continue;
        sprite->addGusetBookState(value);
        // Turning the sign off also tells the server to forget the news; turning it on is a matter
        // of display alone.
        if (!value) OperationSceneServerLogic::requestRemoveNewAir(kGuestBook, 0);
    }
}
