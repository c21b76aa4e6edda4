// WorldLayer: building the map, the cloud outlines, the taps and showing and hiding the map.
#include "Features/WorldMap/WorldLayer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/WorldMap/KingdomGoHomeTip.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Features/WorldMap/WorldQuestUI.h"
#include "Foundation/ScDataManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/BaseLayer.h"
#include "UI/ArrowsSprite.h"
#include "UI/HeadButton.h"
#include "UI/MenuBg.h"
#include "UI/SceneFileFactory.h"
#include "UI/ScrollViewMap.h"
#include "UI/TouchListener.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/base/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"

using worldmap::s;

namespace {

// Assembles the world map layer, turns single-finger taps into windows, tips and bubbles, and
// toggles the whole map on a notification. Setup runs create, init, initWorld: the scroll view and
// scenes are built first, because outlines, clouds, avatar and names all hang on nodes made there.
// A touch start picks a cloud by its outline, or else an island by its box, and stores it in the
// _touched fields. The touch end restores the colour and, unless the gesture became a drag or a
// second finger joined, passes the stored id to openIsland. Most steps do without a node that
// failed to load.
constexpr const char* kOceanLeftSheet = "res/all/world_map_ocean_left.plist";
constexpr const char* kOceanRightSheet = "res/all/world_map_ocean_right.plist";
constexpr float kMaxZoom = 1.5f, kStartZoom = 1.2f;
constexpr float kFirstOffsetX = -600, kFirstOffsetY = -45;
// Subtracted from each outline point in initPolygonPoints, so a change here moves every cloud's
// tap area against its picture.
constexpr float kOutlineShiftX = 33, kOutlineShiftY = 15;
// The distance a finger may stray from where it landed and still count as a tap; onTouchesMoved
// passes it through s first.
constexpr float kMoveLimit = 50;
constexpr float kTipRaise = 32;
constexpr int kGuideIsland = 30002;
// The kingdom island has its own id, 20000, but openIsland decides by this chapter's state whether
// it may be entered.
constexpr int kKingdomChapter = 30012;
// Handed to modifyCloudColor in this order while a finger rests on a node; onTouchesEnded puts all
// four values back to 255.
constexpr float kTint[4] = {219, 236, 255, 255};

// The values of the keys named, taken in one walk over a map: the outline maps hold a few keys
// each, and a tree search per key would first make a text of it, for hundreds of points.
template <std::size_t N>
std::array<const engine::Value*, N> members(const engine::ValueMap& map, const std::array<std::string_view, N>& keys) {
    // Keys the map lacks stay null, so callers must test each pointer. The pointers lead into the
    // map itself and hold only as long as it does.
    std::array<const engine::Value*, N> found{};
    for (const auto& [name, value] : map) {
        for (std::size_t i = 0; i < N; ++i) {
            if (name == keys[i]) {
                found[i] = &value;
                break;  // the keys differ, so no other can match
            }
        }
    }
    return found;
}

// A missing coordinate counts as 0, so an incomplete point still yields an outline corner instead
// of being dropped.
float number(const engine::Value* value) { return value != nullptr ? value->asFloat() : 0.f; }

// An outline's chapter id from its name. The names are short runs of digits, read here directly:
// the general text conversion parses a floating-point number first, at many times the cost.
// Any other name, or a value that is not text, takes the general conversion.
int chapterId(const engine::Value* name) {
    // An object without a name gets id 0.
    if (name == nullptr) return 0;
    if (name->getType() == engine::Value::Type::STRING) {
        const std::string text = name->asString();
        constexpr std::size_t kMaxDigits = 9;  // at most 999,999,999: no overflow of an int
        if (!text.empty() && text.size() <= kMaxDigits &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // Builds the number from the left: "30012" runs through 3, 30, 300, 3001 and 30012.
            // Names that are empty, signed or longer than nine digits have already been left to
            // asInt.
            int id = 0;
            for (const char c : text) id = id * 10 + (c - '0');
            return id;
        }
    }
    return name->asInt();
}

ScriptManager* taskGuide() { return myAccount != nullptr ? myAccount->getPScriptManager() : nullptr; }
GuideScriptManager* featureGuide() { return myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr; }

// Any one of the three states is enough. Without an account every chapter counts as closed, so
// openIsland goes on to its other cases.
bool chapterOpens(int id) {
    return myAccount != nullptr && (myAccount->canExploreChapterByCpid(id) || myAccount->canUnlockChapterByCpid(id) ||
                                    myAccount->isCompleteChapterByCpid(id));
}

// Cascading is switched on even without a highlight, so that a colour or opacity set on the node
// also reaches the pictures below it.
void tint(engine::Node* node, bool highlight) {
    if (node == nullptr) return;
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    if (highlight) BaseLayer::modifyCloudColor(kTint[0], kTint[1], kTint[2], kTint[3], node);
}

}  // namespace

// A failed init deletes the layer directly, which is right only because it has not been
// autoreleased yet. On success the caller must add or retain the layer, or the pool lets it go.
WorldLayer* WorldLayer::create() {
    auto* layer = new (std::nothrow) WorldLayer();
    if (layer == nullptr) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WorldLayer::init() {
    if (!engine::Layer::init()) return false;
    return initWorld();
}

WorldLayer::~WorldLayer() {
    // Goes first: the callbacks hold weak pointers to _life and test them before they touch the
    // layer, so from here on they do nothing.
    _life.reset();
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    if (_touchListener != nullptr) {
        // The listener was retained in initWorld, so the pointer is still valid here; the release
        // gives that reference back.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    dropMemberRequest();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : _markSheets) frames->removeSpriteFramesFromFile(sheet);
    frames->removeSpriteFramesFromFile(kOceanLeftSheet);
    frames->removeSpriteFramesFromFile(kOceanRightSheet);
}

// The order matters. buildMap makes the nodes everything else looks up, and refreshCloud sets
// _centre before centreOn uses it. Zoom and offset are handed to the account only after that, so
// it receives the final view rather than the starting one.
bool WorldLayer::initWorld() {
    _memberBase = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_KINGDOM_MEMBER_NUM");
    // The end is exclusive: a base of 500 would give the tags 500 to 600, which are 101 islands.
    // touchGuid relies on this range.
    _memberEnd = _memberBase + kMemberIslands;
    auto* centre = engine::NotificationCenter::getInstance();
    // Each notification name with its handler. All are registered with this layer as observer,
    // which lets the destructor drop them in one call.
    const std::pair<const char*, engine::SEL_CallFuncO> observers[] = {
        {"switch_layer", ENGINE_SEL_CALLFUNC_O(WorldLayer::thisShow)},
        {"Ref_Guild_Info", ENGINE_SEL_CALLFUNC_O(WorldLayer::refNotiGuild)},
        {"UNLOCK_CLOUD", ENGINE_SEL_CALLFUNC_O(WorldLayer::unlock_Chapter)},
        {"update_exp", ENGINE_SEL_CALLFUNC_O(WorldLayer::updateExp)},
        {"PET_MAP_SHOW", ENGINE_SEL_CALLFUNC_O(WorldLayer::addFindPet)},
        {"ITEM_MAP_SHOW", ENGINE_SEL_CALLFUNC_O(WorldLayer::addFindItem)},
        {"WORLD_DIALOGUE", ENGINE_SEL_CALLFUNC_O(WorldLayer::noviceDialogue)},
        {"GUIDE_BIG_MAP_CLOUD", ENGINE_SEL_CALLFUNC_O(WorldLayer::cloudArrow)},
        {"GUIDE_BIG_MAP_SMALL_ISLAND", ENGINE_SEL_CALLFUNC_O(WorldLayer::smallIslandArrow)},
        {"BIG_MAP_CLOUD_ARROW", ENGINE_SEL_CALLFUNC_O(WorldLayer::exploreCloudArrow)},
        {"BIG_MAP_SMALL_ISLAND_ARROW", ENGINE_SEL_CALLFUNC_O(WorldLayer::exploreSmallIslandArrow)},
    };
    for (const auto& [name, handler] : observers) centre->addObserver(this, handler, name, nullptr);

    buildMap();
    hideGuildMemberIslands();
    initPolygonPoints();
    refreshCloud();
    createHeadTip();
    createKingdomName();
    centreOn(_centre);
    if (myAccount != nullptr && _mapView != nullptr) {
        myAccount->setBigMapScale(_mapView->getZoomScale());
        myAccount->setBigMapPoint(_mapView->getContentOffset());
    }

    // A cancelled touch ends as a lifted one.
    _touchListener = TouchListener::listenAll(this, &WorldLayer::onTouchesBegan, &WorldLayer::onTouchesMoved,
                                              &WorldLayer::onTouchesEnded, &WorldLayer::onTouchesEnded);
    // Keeps the listener alive for the destructor, which needs the pointer to unregister it.
    _touchListener->retain();
    return true;
}

// Lays two sea pictures side by side, puts the tile map over them and the island and cloud scenes
// on the tile map, and wraps it all in a zoomable view. The sea pictures alone decide the map
// size; a missing one counts as zero width.
void WorldLayer::buildMap() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The sheets must be in the frame cache before the sprites are made, since those are looked up
    // by frame name. The destructor takes the sheets out again.
    frames->addSpriteFramesWithFile(kOceanLeftSheet);
    frames->addSpriteFramesWithFile(kOceanRightSheet);
    engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("world_map_ocean_left.png");
    engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("world_map_ocean_right.png");
    const engine::Size leftSize = left != nullptr ? left->getContentSize() : engine::Size::ZERO;
    const engine::Size rightSize = right != nullptr ? right->getContentSize() : engine::Size::ZERO;
    _mapSize = engine::Size(leftSize.width + rightSize.width, leftSize.height);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Sea pictures of no size would divide by zero: the map then keeps scale 1.
    _baseScale = _mapSize.width > 0.f && _mapSize.height > 0.f
                     ? std::max(visible.width / _mapSize.width, visible.height / _mapSize.height)
                     : 1.f;

    _container = engine::Node::create();
    _container->setContentSize(_mapSize);
    for (auto [picture, x] : {std::pair{left, 0.f}, std::pair{right, leftSize.width}}) {
        if (picture == nullptr) continue;
        picture->setAnchorPoint(engine::Vec2::ZERO);
        picture->setPosition(x, 0);
        _container->addChild(picture);
    }
    _tileMap = engine::TMXTiledMap::create(kMapFile);
    _mapRoot = _tileMap != nullptr ? static_cast<engine::Node*>(_tileMap) : engine::Node::create();
    // Overrides the tile map's own size with that of the sea; initPolygonPoints later reads this
    // value as its height.
    _mapRoot->setContentSize(_mapSize);
    _container->addChild(_mapRoot, INT_MAX);
    _container->setScale(_baseScale);

    _mapView = ScrollViewMap::create(visible, _container);
    if (_mapView != nullptr) {
        _mapView->setContentSize(_mapSize);
        // The smallest zoom is the covering scale, so zooming out cannot make the map smaller than
        // the screen.
        _mapView->setMinZoomScale(_baseScale);
        _mapView->setMaxZoomScale(kMaxZoom * _baseScale);
        _mapView->setZoomScale(kStartZoom * _mapView->getZoomScale());
        _scrollPoint = engine::Vec2(s(kFirstOffsetX), s(kFirstOffsetY));
        _mapView->setContentOffset(_scrollPoint, false);
        _mapView->setTouchEnabled(true);
        _mapView->setPosition(0, 0);
        addChild(_mapView);
    }

    // Both scenes stand on the same point, so a position in one also fits the other. createHeadTip
    // uses this to put the avatar for an island into the cloud scene.
    const engine::Vec2 middle(_mapSize.width / 2, _mapSize.height / 2);
    _islands = SceneFileFactory::createNode(kIslandScene);
    if (_islands != nullptr) {
        _islands->setPosition(middle);
        _mapRoot->addChild(_islands, 1);
    }
    _clouds = SceneFileFactory::createNode(kCloudScene);
    if (_clouds != nullptr) {
        _clouds->setPosition(middle);
        _mapRoot->addChild(_clouds, 3);
    }
}

// Turns the objects of the "polygon" group into outlines in _mapRoot's coordinates, keyed by
// chapter id, for onTouchesBegan to test. Without a tile map or group there are no outlines, and
// taps can then only hit islands.
void WorldLayer::initPolygonPoints() {
    engine::TMXObjectGroup* group = _tileMap != nullptr ? _tileMap->getObjectGroup("polygon") : nullptr;
    if (group == nullptr) return;
    const float height = _tileMap->getContentSize().height;
    const int mapHeight = static_cast<int>(_tileMap->getMapSize().height * _tileMap->getTileSize().height);
    for (const engine::Value& entry : group->getObjects()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const auto [name, objectX, objectY, points] =
            members(entry.asValueMap(), std::array<std::string_view, 4>{"name", "x", "y", "points"});
        const int cpid = chapterId(name);
        const float x = number(objectX);
        const float y = number(objectY);
        std::vector<engine::Vec2> outline;
        if (points != nullptr && points->getType() == engine::Value::Type::VECTOR) {
            outline.reserve(points->asValueVector().size());
            for (const engine::Value& point : points->asValueVector()) {
                if (point.getType() != engine::Value::Type::MAP) continue;
                const auto [pointX, pointY] = members(point.asValueMap(), std::array<std::string_view, 2>{"x", "y"});
                // Point offsets are added in x but subtracted in y, as they count downwards while
                // node coordinates count upwards. With height and mapHeight both 1000, an object
                // at (200, 400) and a point (30, 50) give x = 200 + 30 - 33 = 197 and y = 1000 -
                // (1000 - 400 + 15) - 50 = 335.
                outline.emplace_back(x + number(pointX) - kOutlineShiftX,
                                     height - (static_cast<float>(mapHeight) - y + kOutlineShiftY) - number(pointY));
            }
        }
        // A later object with the same id replaces the earlier outline. An object without points
        // leaves an empty outline, which no tap can hit.
        _outlines[cpid] = std::move(outline);
    }
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. For the
// square (0,0), (10,0), (10,10), (0,10) and the point (5,5), only the edge at x = 10 lies to the
// right, so the result is true. With an empty outline the index j wraps round, but the loop never
// runs and the result is false.
bool WorldLayer::pointsInPolygon(const std::vector<engine::Vec2>& outline, const engine::Vec2& p) {
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const engine::Vec2& a = outline[i];
        const engine::Vec2& b = outline[j];
        // Each edge includes its lower end and excludes its upper one, so a corner shared by two
        // edges is not counted twice on the way past. Level edges never qualify, which also keeps
        // the division below from dividing by zero.
        if ((a.y <= p.y && b.y > p.y) || (p.y >= b.y && a.y > p.y)) {
            const float x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

void WorldLayer::centreOn(const engine::Vec2& point) {
    if (_mapView == nullptr) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float zoom = _mapView->getZoomScale();
    // Scales the point to the current zoom and shifts it to the middle of the screen. For (1000,
    // 900) at zoom 0.5 on 800 by 600 the offset is (-500 + 400, -450 + 300) = (-100, -150), which
    // puts the point at (400, 300).
    _mapView->setContentOffset(engine::Vec2(-point.x * zoom + visible.width / 2, -point.y * zoom + visible.height / 2), false);
}

// Null both when the scene failed to load and when no child has the tag, so callers must check.
// The same holds for cloud below.
engine::Node* WorldLayer::island(int tag) const { return _islands != nullptr ? _islands->getChildByTag(tag) : nullptr; }

engine::Node* WorldLayer::cloud(int tag) const { return _clouds != nullptr ? _clouds->getChildByTag(tag) : nullptr; }

// --- touches -------------------------------------------------------------------------------------

void WorldLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    if (!isVisible()) {
        // Touches that end while the map is hidden would otherwise leave ids behind, and the next
        // single finger would pass for a second one.
        _touches.clear();
        return;
    }
    _touchBegan = true;
    _moved = false;
    for (engine::Touch* t : touches) {
        if (std::find(_touches.begin(), _touches.end(), t->getID()) == _touches.end()) _touches.push_back(t->getID());
    }
    if (_touches.size() != 1 || touches.empty()) {
        // A second finger makes a gesture of it, even when it lifts without moving.
        _moved = true;
        // Leaves the node picked by the first finger in place, so that onTouchesEnded can still
        // take its tint away.
        return;
    }
    const engine::Vec2 location = touches.front()->getLocation();
    _touchStart = location;
    _touchedId = -1;
    _touchedCloud = nullptr;
    _touchedIsland = nullptr;
    const engine::Vec2 onMap = _mapRoot->convertToNodeSpace(location);
    // Outlines are tried in ascending chapter id and the first one hit decides. If its cloud is
    // hidden or missing, the search stops and the islands get their turn below.
    for (const auto& [cpid, outline] : _outlines) {
        if (!pointsInPolygon(outline, onMap)) continue;
        _touchedId = cpid;
        engine::Node* node = cloud(cpid);
        if (node == nullptr || !node->isVisible()) {
            _touchedId = -1;
            break;
        }
        _touchedCloud = node;
        // Only a chapter that cannot be explored yet is tinted; for the others just the cascading
        // is switched on.
        tint(node, myAccount == nullptr || !myAccount->canExploreChapterByCpid(cpid));
        break;
    }
    // Clouds lie above the islands, so an island is looked for only when no visible cloud took the
    // touch.
    if (_touchedCloud != nullptr || _islands == nullptr) return;
    const engine::Vec2 onIslands = _islands->convertToNodeSpace(location);
    for (engine::Node* child : _islands->getChildren()) {
        if (!child->isVisible() || !child->getBoundingBox().containsPoint(onIslands)) continue;
        _touchedId = child->getTag();
        _touchedIsland = child;
        tint(child, myAccount == nullptr || !myAccount->canExploreChapterByCpid(_touchedId));
        break;
    }
}

void WorldLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    if (!isVisible()) {
        _touches.clear();
        return;
    }
    if (_touches.size() > 1) {
        _moved = true;
        return;
    }
    for (const engine::Touch* t : touches) {
        if (_touches.size() == 1 && t->getID() == _touches.front() && t->getLocation().distance(_touchStart) > s(kMoveLimit)) {
            _moved = true;
        }
    }
}

void WorldLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    if (!isVisible()) {
        _touches.clear();
        return;
    }
    // The flag stems from an earlier tap that asked for a bubble. It has to be cleared before
    // openIsland runs below, or touchGuid would refuse to open another.
    if (_bubbleFlag) {
        if (_touchedIsland != nullptr) UiUtil::restoreNodeTransparency(_touchedIsland);
        _bubbleFlag = false;
    }
    for (engine::Touch* t : touches) std::erase(_touches, t->getID());
    // With several fingers down, the first one lifted finishes the gesture; the lifts that follow
    // only remove their ids.
    if (!_touchBegan) return;
    _touchBegan = false;
    // A cloud with the kingdom's id swallows the tap, so the kingdom cannot be entered through it.
    if (_touchedCloud != nullptr && _touchedId == kKingdomIsland) _touchedId = -1;
    for (engine::Node* node : {_touchedCloud, _touchedIsland}) {
        if (node != nullptr) BaseLayer::modifyCloudColor(255, 255, 255, 255, node);
    }
    // Comes after the colours are restored, so a drag also leaves no node tinted.
    if (_moved) return;
    // While a bubble is open, a tap anywhere only closes it and opens nothing of its own.
    if (_bubble != nullptr) {
        dissmissMenubg();
        return;
    }
    openIsland(_touchedId);
}

// Handles the home island first, then open chapters, then the kingdom, and last the member and
// duke islands. The id -1 of a tap on nothing comes through here too: it closes the home tip and
// brings the own avatar back.
void WorldLayer::openIsland(int id) {
    if (id == kHomeIsland) {
        engine::Node* home = island(kHomeIsland);
        if (_ownAvatar != nullptr) _ownAvatar->setVisible(false);
        // A second tap on the home island keeps the tip that is already there.
        if (_homeTip != nullptr || home == nullptr) return;
        _homeTip = KingdomGoHomeTip::create();
        if (_homeTip == nullptr) return;
        const engine::Node* anchor = home->getChildByTag(kAnchorTag);
        // Starts at the island's lower left corner, adds the anchor, then moves left by half the
        // tip's drawn width and up by 32. An island of 200 by 100 at (500, 300) with its anchor at
        // (100, 80), a tip 120 wide and screen scale 2 give x = 500 + 100 - 100 - 30 = 470 and y =
        // 300 + 80 - 50 + 32 = 362.
        const engine::Vec2 at = home->getPosition() + (anchor != nullptr ? anchor->getPosition() : engine::Vec2::ZERO) -
                                engine::Vec2(home->getContentSize().width / 2, home->getContentSize().height / 2) +
                                engine::Vec2(-_homeTip->getContentSize().width / 2 / worldmap::screenScale(), kTipRaise);
        _homeTip->setPosition(at);
        _homeTip->setScale(1.f / worldmap::screenScale());
        _islands->addChild(_homeTip);
        return;
    }
    if (_homeTip != nullptr) {
        _homeTip->removeFromParent();
        _homeTip = nullptr;
    }
    if (_ownAvatar != nullptr) _ownAvatar->setVisible(true);
    if (chapterOpens(id)) {
        if (WorldQuestUI* list = WorldQuestUI::createUI(id)) {
            list->setIsOneByOneTouchLister(false);
            list->addAtSceneCenter(true, false);
            list->markReadyToClose();
        }
        // An open chapter ends the handling even when its list could not be created, so the locked
        // message below cannot appear for it.
        return;
    }
    if (id == kKingdomIsland && myAccount != nullptr &&
        (myAccount->canUnlockChapterByCpid(kKingdomChapter) || myAccount->isCompleteChapterByCpid(kKingdomChapter))) {
        dropMemberRequest();
        // Guild members get the kingdom window; anyone else, also when there is no guild manager,
        // gets the guild window.
        GuildInfoManager* guild = myAccount->getPGuildInfoManager();
        if (guild != nullptr && guild->isJoinGuild()) {
            if (KingDomUi* window = KingDomUi::createKingDomUi(guild->getGuildInfo())) window->addAtSceneCenter(true, true);
        } else if (GuildMainUi* window = GuildMainUi::createGuildUi()) {
            window->addAtSceneCenter(true, true);
        }
    }
    touchGuid(id);
    // Ids above the home island that get this far were refused by chapterOpens, hence the message.
    // A running task script is stopped as well.
    if (id > kHomeIsland) {
        toastKey("TXT_KINGDOM_CHAPTER_LOCKED", worldmap::kToastOrange);
        ScriptManager* task = taskGuide();
        if (task != nullptr && task->isRunScript()) task->stopScript();
    }
}

// Members and dukes reach createMenubg differently: a member island passes its own tag and 0, a
// duke island passes the number in its node name and its tag. _bubbleFlag lets one request through
// until the next touch ends.
void WorldLayer::touchGuid(int id) {
    if (id >= _memberBase && id < _memberEnd && !_bubbleFlag) {
        _bubbleFlag = true;
        createMenubg(id, 0);
    }
    if (id >= kFirstDuke && id <= kLastDuke && !_bubbleFlag) {
        _bubbleFlag = true;
        if (engine::Node* duke = island(id)) createMenubg(engine::Value(duke->getName()).asInt(), id);
    }
}

void WorldLayer::windowClose(BaseWindow* /*window*/) {
    // The kingdom windows tell this; the islands follow the next member answer instead.
}

// --- showing and hiding --------------------------------------------------------------------------

void WorldLayer::thisShow(engine::Ref* /*sender*/) {
    if (isVisible()) {
        removePetNode();
        setVisible(false);
        if (_hiddenAvatar != nullptr) {
            _hiddenAvatar->removeFromParent();
            _hiddenAvatar = nullptr;
        }
        dissmissMenubg();
        return;
    }
    setVisible(true);
    if (myAccount != nullptr) {
        GameFunctionManager* functions = myAccount->getPGameFunctionManager();
        const ZQUserGameFunction* guide =
            functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_KINGDOMS_GUIDE1") : nullptr;
        if (guide != nullptr && guide->getState() == -1) {
            if (GuideScriptManager* feature = featureGuide()) feature->initBigMapNoveiceVector();
            centreOn(getIsLandPosByCpid(kGuideIsland));
        }
        ScriptManager* task = taskGuide();
        // Runs after the feature guide above, so if both apply, this centring is the one that
        // stays. An island ready to be unlocked goes before a cloud ready to be explored.
        if (task != nullptr && task->isRunScript() && task->getScriptCount() == 70001) {
            if (const int next = getExploreIslandByCpid(); next != 0) {
                task->setScriptIndex(70003);
                centreOn(getIsLandPosByCpid(next));
            } else if (const int explore = getExploreChapterByCpid(); explore != 0) {
                engine::Node* c = cloud(explore);
                const engine::Node* anchor = c != nullptr ? c->getChildByTag(kAnchorTag) : nullptr;
                centreOn((anchor != nullptr ? anchor->getPosition() : engine::Vec2::ZERO) +
                         (_clouds != nullptr ? _clouds->getPosition() : engine::Vec2::ZERO));
                task->runScript(70001);
            } else {
                centreOn(engine::Vec2::ZERO);
            }
        }
    }
    // A request still outstanding from an earlier showing is kept, so toggling the map quickly
    // does not pile up requests.
    if (_memberRequest == nullptr && isVisible()) createGuildReques();
}
