// BuildDisplayObject and FarmlandBuildLogic: one building's logic on the town lattice: placement, drag, timers, collection and farm plots.
#include "Scene/Town/BuildDisplayObject.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/FootprintWalk.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "UI/ArrowsSprite.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kObstacle = 2005;
constexpr int kAcademy = 2021;
constexpr int kLoveHouse = 2022;
constexpr int kShop = 2024;
constexpr int kLotteryTree = 2025;
constexpr int kCoinFactory = 2027;
constexpr int kFoodFactory = 2028;
constexpr int kVisitorsBoard = 2039;
constexpr int kVilla = 2037;
constexpr int kFood = 1003;
constexpr int kCoins = 1002;
constexpr int kExperience = 1006;
constexpr int kTutorialCollectStage = 105;
constexpr int kHarvestIcons = 10;
constexpr int kSelectTurfOrder = 10;
constexpr float kTurfScale = 0.5f;
constexpr float kBounceScale = 1.15f;
constexpr float kBounceHeight = 6.f;
// Shared by addObserver and removeObserver. The spelling is part of the key, so a notice posted
// under a different string does not reach collectSender.
constexpr const char* kCollectNotice = "collectResouce";

// Null before an account exists, so callers test the result before using it.
BuildingManager* buildings() {
    return myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
}

void playEffect(const std::string& key) {
    if (!key.empty()) PetSoundManager::getInstance()->playEffect(key);
}

// Builds the frame name from the row's building id: id 7 gives "building_7_farmland_normal.png". A
// null row falls back to id 0.
std::string farmTurfFrame(const ZQBuilding* row, bool needRipping) {
    char name[96];
    std::snprintf(name, sizeof name, needRipping ? "building_%d_farmland_need_ripping.png" : "building_%d_farmland_normal.png",
                  row != nullptr ? row->getBuildingid() : 0);
    return name;
}

/** The number of flying icons for n collected units. */
int iconCount(int n) {
    // Counts up to 25 give one icon. Beyond that there is one more for each full 25: 26 gives 2,
    // 50 gives 3. The result stops growing at 20, which is first reached at 475.
    return n < 26 ? 1 : std::min(n / 25 + 1, 20);
}

}  // namespace

// --- FarmlandBuildLogic ------------------------------------------------------------------

void FarmlandBuildLogic::initData() {
    const ZQUserBuilding* building = _buildDisplay != nullptr ? _buildDisplay->getUserBuilding() : nullptr;
    // Caches the row's full ripening time, so this has to run again after the building's data
    // changes. A missing building or row leaves 0, which updataLogic treats as ripe.
    _ripeSeconds = building != nullptr && building->getBuilding() != nullptr
                       ? static_cast<float>(building->getBuilding()->getRipetime())
                       : 0.f;
}

// Moves a crop on by at most one stage per call, so a plot in Crop1 whose time has long passed
// needs three calls to become ripe. Progress comes from the stored ripe time and the clock, not
// from the frame delta, so skipped frames lose nothing. With a total of 100 and 70 seconds left, x
// is 0.3 and Crop1 becomes Crop2.
void FarmlandBuildLogic::updataLogic(float) {
    if (_buildDisplay == nullptr || _buildDisplay->getUserBuilding() == nullptr) return;
    const float remaining = static_cast<float>(_buildDisplay->getUserBuilding()->getRipetime() - now());
    // A row without a ripening time counts as ripe rather than dividing by zero.
    const float x = _ripeSeconds > 0.f ? (_ripeSeconds - remaining) / _ripeSeconds : 1.f;
    switch (_buildDisplay->getCurrentTimeLine()) {
    case BuildTimeLineCrop1:
        if (x > 0.2f) _buildDisplay->changeBuildTimeline(BuildTimeLineCrop2);
        break;
    case BuildTimeLineCrop2:
        if (x > 0.6f) _buildDisplay->changeBuildTimeline(BuildTimeLineCrop3);
        break;
    case BuildTimeLineCrop3:
        if (x >= 1.f) _buildDisplay->changeBuildTimeline(BuildTimeLineRipe);
        break;
    // Seeding, ripe and need-ripping plots are left alone here; other calls change those
    // timelines.
    default:
        break;
    }
}

// --- BuildDisplayObject --------------------------------------------------------------------

BuildDisplayObject* BuildDisplayObject::create(BuildSprite* sprite, engine::Sprite* turf, ZQUserBuilding* building) {
    // The object comes back autoreleased. Whoever keeps it must retain it, because removeBuild
    // later gives up one reference.
    auto* object = new BuildDisplayObject();
    object->_buildSprite = sprite;
    object->_turfSprite = turf;
    object->_building = building;
    // Without a building the id and the footprint size keep their defaults.
    if (building != nullptr) {
        object->_buildDisBdid = building->getBdid();
        if (const ZQBuilding* row = building->getBuilding()) {
            object->_mapSize = engine::Size(static_cast<float>(row->getWidth()), static_cast<float>(row->getHeight()));
        }
    }
    object->autorelease();
    return object;
}

const char* BuildDisplayObject::timelineName(int line) {
    // The position in this table is the timeline's numeric value, so the order must match the
    // BuildTimeLine constants. Indexes 3 and 11 share "destroy".
    static const char* const names[] = {"idle",         "produce",      "building",     "destroy",
                                        "update",       "need_ripping", "seeding",      "cropstatus_1",
                                        "cropstatus_2", "cropstatus_3", "cropstatus_4", "destroy"};
    // The bound 11 is the table's last index and must grow with it. A value outside the range
    // plays "idle".
    return line >= 0 && line <= 11 ? names[line] : "idle";
}

BuildDisplayObject::BuildDisplayObject() = default;

BuildDisplayObject::~BuildDisplayObject() {
    // The centre was given a plain this pointer, so the registration has to go before the object
    // does. At shutdown the centre may already be gone, hence the null test.
    if (_observing) {
        if (auto* center = engine::NotificationCenter::peekInstance()) center->removeObserver(this, kCollectNotice);
    }
    if (_farmLogic != nullptr) _farmLogic->release();
    _selectTurfs.clear();
}

int BuildDisplayObject::btid() const {
    // 0 stands for "no building" and matches none of the type constants above, so type tests
    // simply fail.
    return _building != nullptr ? _building->getBtid() : 0;
}

bool BuildDisplayObject::isFarmBuild() const {
    return _building != nullptr && _building->isFarmBuild();
}

bool BuildDisplayObject::farmIsSeeded() const {
    // Looks at the dig flag alone and does not check that the building is a farm. Callers test
    // isFarmBuild first.
    return _building != nullptr && !_building->isNeedDig();
}

bool BuildDisplayObject::needGemsForFarm() const {
    // Relies on Crop1, Crop2 and Crop3 being consecutive values. Seeding and ripe plots lie
    // outside the range.
    return _currentTimeLine >= BuildTimeLineCrop1 && _currentTimeLine <= BuildTimeLineCrop3;
}

bool BuildDisplayObject::isFullForResource() const {
    return _building != nullptr && _building->isFullForResource();
}

// --- placement and drawing order -------------------------------------------------------------

void BuildDisplayObject::setTilePosition(const engine::Vec2& tile) {
    if (_buildSprite == nullptr) return;
    // (-1, -1) means "not placed yet", so the first placement does not count as a move. Once set,
    // the flag stays on until putDown clears it, even if the building is dragged back to where it
    // started.
    if (!(_leftTopTile == engine::Vec2(-1.f, -1.f)) && !(_leftTopTile == tile)) _moved = true;
    // The model follows the sprite during the drag as well, so a refused drop has to write the old
    // tile back through this same method.
    if (_building != nullptr) {
        _building->setX(static_cast<int>(tile.x));
        _building->setY(static_cast<int>(tile.y));
    }
    _leftTopTile = tile;
    const int x0 = static_cast<int>(tile.x);
    const int y0 = static_cast<int>(tile.y);
    const int w = static_cast<int>(_mapSize.width);
    MapManager* map = MapManager::getInstance();
    // The sprite is anchored halfway between the starting tile and the tile 2 * (w - 1) rows
    // further on in the same column. For width 3 that is row y0 + 4; for width 1 both tiles are
    // the same and the anchor is that tile.
    const engine::Vec2 a = map->getTilePosition(x0, y0);
    const engine::Vec2 b = map->getTilePosition(x0, y0 + 2 * (w - 1));
    const engine::Vec2 position((a.x + b.x) / 2, (a.y + b.y) / 2);
    _buildSprite->setPosition(position);
    if (_turfSprite != nullptr) _turfSprite->setPosition(position);
    _buildSprite->addBuildData(_building);
    _mapPosition = position;
}

void BuildDisplayObject::changeBuildByTile(const engine::Vec2& delta) {
    setTilePosition(engine::Vec2(_leftTopTile.x + delta.x, _leftTopTile.y + delta.y));
}

// The last row of the footprint weighs ten times as much as the column, so buildings further down
// are drawn in front. For tile (5, 10) and height 3 the rows are 10 to 12, two of them even, which
// gives 5 - 2 + 120 = 123.
int BuildDisplayObject::zOrder() const {
    const int x0 = static_cast<int>(_leftTopTile.x);
    const int y0 = static_cast<int>(_leftTopTile.y);
    const int h = static_cast<int>(_mapSize.height);
    int evenRows = 0;
    int last = y0;
    for (int r = y0; r < y0 + h; ++r) {
        if (r % 2 == 0) ++evenRows;
        last = r;
    }
    return x0 - evenRows + 10 * last;
}

int BuildDisplayObject::resetZOrder() {
    if (_buildSprite == nullptr) return 0;
    // A dragged building keeps fixed orders instead of sorting by tile, and its turf gets its own.
    // This branch applies until _moved is cleared.
    if (_moved) {
        _buildSprite->setLocalZOrder(kMovedOrder);
        if (_turfSprite != nullptr) _turfSprite->setLocalZOrder(kMovedTurfOrder);
        return kMovedOrder;
    }
    const int order = zOrder();
    _buildSprite->setLocalZOrder(order);
    if (_turfSprite != nullptr) _turfSprite->setLocalZOrder(0);
    return order;
}

bool BuildDisplayObject::isSelectBuild(const engine::Vec2& tile) const {
    // A selected building answers on a footprint one larger in both directions, which makes it
    // easier to grab again for dragging.
    const int extra = _selected ? 1 : 0;
    const int tx = static_cast<int>(tile.x);
    const int ty = static_cast<int>(tile.y);
    bool hit = false;
    town::footprintWalk(static_cast<int>(_leftTopTile.x), static_cast<int>(_leftTopTile.y),
                        static_cast<int>(_mapSize.width) + extra, static_cast<int>(_mapSize.height) + extra,
                        [&](int x, int y, int, int) {
                            hit = x == tx && y == ty;
                            // Stopping at the first match matters: hit is overwritten for each
                            // tile visited, so walking on would reset it to false.
                            return !hit;
                        });
    return hit;
}

bool BuildDisplayObject::isTouchArea(const engine::Touch* touch) const {
    const int type = btid();
    // For these three types the sprite's own touch area is tested. The rest answer false here and
    // can be found by tile through isSelectBuild.
    if (_buildSprite == nullptr || (type != kShop && type != kLotteryTree && type != kVisitorsBoard)) return false;
    return _buildSprite->isTouchArea(touch);
}

bool BuildDisplayObject::needDisplayTurf() const {
    // True leads to the turf being hidden: stopMoveTurf and putDown pass the negated result to
    // setVisible.
    return btid() == kVilla && !isFarmBuild();
}

void BuildDisplayObject::talkUpBuild() {
    // On a refused spot the tiles under the building are not its own, so they must not be freed.
    if (_isNormalTurf) PathInfo::getInstance()->talkUpBuild(_leftTopTile, _mapSize, btid());
}

// Claims the tiles at the current _leftTopTile, so the final tile must be set beforehand. It is
// the counterpart of the talkUpBuild call in pickup, which frees them.
void BuildDisplayObject::occupyFootprint() {
    const std::string lattice = _building != nullptr && _building->getBuilding() != nullptr ? _building->getBuilding()->getLattice() : "";
    PathInfo::getInstance()->placeBuild(_leftTopTile, _mapSize, btid(), _buildDisBdid, lattice);
}

// --- pick-up, drag and put-down ----------------------------------------------------------------

void BuildDisplayObject::pickup() {
    _touchBeginPoint = engine::Vec2(-1.f, -1.f);
    if (_buildSprite == nullptr) return;
    const ZQBuilding* row = _building != nullptr ? _building->getBuilding() : nullptr;
    if (!_isNew && row != nullptr) playEffect(row->getSound().pickup);
    // Kept so that putDown can bring the building back if it is dropped on a refused spot.
    _restoreTile = _leftTopTile;
    _isNormalTurf = true;
    setSelected(true);
    _buildSprite->setSelected(true);
    if (!_isNew) {
        // Frees the building's own tiles first; otherwise canPlaceBuild would find the building in
        // its own way during the drag. A new building has not claimed tiles yet, so it skips this.
        PathInfo::getInstance()->talkUpBuild(_leftTopTile, _mapSize, btid());
        if (engine::Node* label = _buildSprite->getStateLabel()) {
            label->setVisible(false);
            _buildSprite->showNameandLevel(true);
        } else {
            _buildSprite->showNameandLevel(true);
            if (engine::Node* tip = _buildSprite->getTips()) tip->setVisible(false);
        }
    } else if (engine::Node* tip = _buildSprite->getTips()) {
        tip->setVisible(false);
    }
    _buildSprite->pickup();
    if (btid() != kObstacle) _buildSprite->addArrow();
    // The flag blocks a second bounce while one is running, as two would fight over the same
    // position and scale.
    if (isFarmBuild() && _turfSprite != nullptr && _turfBounceReady) {
        _turfBounceReady = false;
        const float s = _buildSprite->getBuildScale();
        const engine::Vec2 at = _mapPosition;
        _turfSprite->setPosition(at);
        _turfSprite->setScale(s);
        // Captured separately because removeturfMap can null the member while the action is still
        // running.
        engine::Sprite* turf = _turfSprite;
        // The closing callback uses this object, so a reference is held until it has run; the
        // matching release is at its end.
        retain();
        _turfSprite->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.12f, s * kBounceScale),
                                  engine::MoveTo::create(0.12f, engine::Vec2(at.x, at.y + ScaleFactor::getIphoneIpadValue(kBounceHeight)))),
            engine::Spawn::create(engine::ScaleTo::create(0.05f, s), engine::MoveTo::create(0.05f, at)),
            engine::CallFunc::create([this, turf, at, s] {
                // Sets the exact resting values at the end, so no drift builds up over repeated
                // pick-ups.
                turf->setPosition(at);
                turf->setScale(s);
                _turfBounceReady = true;
                // Has to be the last statement, since it may drop the final reference and destroy
                // the object.
                release();
            })));
    }
    // Comes after setSelected, because touchFrom does nothing for an unselected building.
    touchFrom();
}

// Creates one hidden marker per footprint tile, in the order of footprintWalk. moveTurf walks the
// same way and pairs marker and tile by index, so both must keep the same walk and size.
void BuildDisplayObject::addNormalSelectTurf(engine::Node* tileMap) {
    removeSelectTurf();
    if (tileMap == nullptr) return;
    town::footprintWalk(static_cast<int>(_leftTopTile.x), static_cast<int>(_leftTopTile.y), static_cast<int>(_mapSize.width),
                        static_cast<int>(_mapSize.height), [&](int x, int y, int, int) {
                            addTurf(tileMap, engine::Vec2(static_cast<float>(x), static_cast<float>(y)), "turf_yes.png");
                            return true;
                        });
    // Must agree with the "turf_yes.png" frames just added, because moveTurf swaps frames only
    // when the validity changes.
    _isNormalTurf = true;
}

void BuildDisplayObject::addTurf(engine::Node* tileMap, const engine::Vec2& tile, const std::string& frame) {
    if (tileMap == nullptr || _buildSprite == nullptr) return;
    resetZOrder();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // A missing frame adds no marker, so the list can be shorter than the footprint. moveTurf
    // allows for that.
    if (sprite == nullptr) return;
    sprite->setPosition(MapManager::getInstance()->getTilePosition(static_cast<int>(tile.x), static_cast<int>(tile.y)));
    // Shown, and ordered under the building, once the drag moves them.
    sprite->setVisible(false);
    tileMap->addChild(sprite, kSelectTurfOrder);
    _selectTurfs.pushBack(sprite);
}

void BuildDisplayObject::removeSelectTurf() {
    for (ssize_t i = 0; i < _selectTurfs.size(); ++i) _selectTurfs.at(i)->removeFromParentAndCleanup(true);
    _selectTurfs.clear();
}

void BuildDisplayObject::addNewBuildMenu() {
    // The argument is true while the spot is refused. moveTurf calls this after each step, so the
    // menu follows the validity of the current tile.
    if (_isNew && _buildSprite != nullptr) _buildSprite->addNewBuildMenu(!_isNormalTurf);
}

void BuildDisplayObject::removeNewBuildMenu() {
    if (_buildSprite != nullptr) _buildSprite->removeNewBuildMenu();
}

// Judges and paints the spot at _leftTopTile, so setTilePosition or changeBuildByTile has to run
// first.
void BuildDisplayObject::moveTurf(const engine::Vec2&) {
    _moving = true;
    const bool valid = PathInfo::getInstance()->canPlaceBuild(_leftTopTile, _mapSize);
    // Farmland keeps its turf in view while dragged; other buildings hide theirs and show just the
    // markers.
    if (_turfSprite != nullptr) _turfSprite->setVisible(isFarmBuild());
    // Two below the building's own order, so the markers are drawn underneath it.
    const int order = _buildSprite != nullptr ? _buildSprite->getLocalZOrder() - 2 : 0;
    ssize_t j = 0;
    town::footprintWalk(static_cast<int>(_leftTopTile.x), static_cast<int>(_leftTopTile.y), static_cast<int>(_mapSize.width),
                        static_cast<int>(_mapSize.height), [&](int x, int y, int, int) {
                            // Ends the walk when there are fewer markers than tiles instead of
                            // reading past the list.
                            if (j >= _selectTurfs.size()) return false;
                            engine::Sprite* sprite = _selectTurfs.at(j++);
                            sprite->setPosition(MapManager::getInstance()->getTilePosition(x, y));
                            sprite->setVisible(true);
                            // _isNormalTurf still holds the previous step's result here, so the
                            // frame is swapped only when the spot turns from good to bad or back.
                            if (valid != _isNormalTurf) sprite->setSpriteFrame(valid ? "turf_yes.png" : "turf_no.png");
                            sprite->setLocalZOrder(order);
                            return true;
                        });
    // Updated after the walk, which compares against the old value, and before addNewBuildMenu,
    // which reads the new one.
    _isNormalTurf = valid;
    if (_buildSprite != nullptr) _buildSprite->moveTurf(valid);
    addNewBuildMenu();
    playEffect("building_move");
}

void BuildDisplayObject::stopMoveTurf() {
    _moving = false;
    // On a refused spot the red markers and the raised order stay, so the player still sees that
    // the building cannot stand there.
    if (_buildSprite == nullptr || !_isNormalTurf) return;
    if (_turfSprite != nullptr) _turfSprite->setVisible(!needDisplayTurf());
    resetZOrder();
    for (ssize_t i = 0; i < _selectTurfs.size(); ++i) _selectTurfs.at(i)->setVisible(false);
}

// Plays the sound for the end of a drag and leaves the building where it is. On a valid spot
// _moving stays set until stopMoveTurf or putDown clears it.
void BuildDisplayObject::endMove() {
    if (!_moving) return;
    if (PathInfo::getInstance()->canPlaceBuild(_leftTopTile, _mapSize)) {
        if (_building != nullptr && _building->getBuilding() != nullptr) playEffect(_building->getBuilding()->getSound().place);
    } else {
        playEffect("building_cannot_place");
        _moving = false;
    }
}

// Ends the selection, returns a building from a refused spot, restores its drawing order and
// claims its tiles. The tile has to be settled before the order is computed and the footprint
// taken.
void BuildDisplayObject::putDown() {
    _moving = false;
    if (_buildSprite == nullptr) return;
    _touchBeginPoint = engine::Vec2(-1.f, -1.f);
    _buildSprite->putdown();
    _buildSprite->setSelected(false);
    _buildSprite->showNameandLevel(false);
    _buildSprite->dissMissFrom();
    // The state label stays hidden while a progress bar is shown.
    if (engine::Node* label = _buildSprite->getStateLabel()) label->setVisible(_buildSprite->getProgressBar() == nullptr);
    if (engine::Node* tip = _buildSprite->getTips()) tip->setVisible(true);
    if (!_isNormalTurf) {
        // A red place: back to where the building was lifted from.
        _leftTopTile = _restoreTile;
        // _leftTopTile already equals the target, so this does not count as another move. The call
        // is still needed to bring the sprite, the turf and the model's x and y back.
        setTilePosition(_restoreTile);
        _leftTopTile = _restoreTile;
    }
    _buildSprite->removeArrowMust();
    setTilePosition(_leftTopTile);
    setSelected(false);
    // Cleared before resetZOrder, which would otherwise keep the building at its raised drag
    // order.
    _moved = false;
    resetZOrder();
    if (_turfSprite != nullptr) _turfSprite->setVisible(!needDisplayTurf());
    removeSelectTurf();
    // A building not yet confirmed claims no tiles, so nothing has to be freed if it is abandoned.
    if (!_isNew) occupyFootprint();
}

void BuildDisplayObject::placeBuild() {
    if (_buildSprite == nullptr || !_isNormalTurf || _isNew) return;
    if (_building != nullptr && _building->getBuilding() != nullptr) playEffect(_building->getBuilding()->getSound().place);
    occupyFootprint();
    // The new tile becomes the reference point, so isMoveBuild answers false until the building is
    // moved again.
    _restoreTile = _leftTopTile;
}

bool BuildDisplayObject::isMoveBuild() const {
    // Compares start and end tiles: lifted at (4, 10) and now at (5, 12) on valid ground is a
    // move, while being dragged back to (4, 10) is not.
    return _isNormalTurf && !(_restoreTile == _leftTopTile);
}

bool BuildDisplayObject::canRequestMoveBuild() const {
    // Depends on the moved flag, so it has to be asked before putDown clears it.
    return !_isNew && _buildSprite != nullptr && getMoved() && _isNormalTurf;
}

// --- timelines -------------------------------------------------------------------------------

void BuildDisplayObject::changeBuildTimeline(int line) {
    if (_buildSprite == nullptr) return;
    _currentTimeLine = line;
    if (line == BuildTimeLineIdle && !_isNew && _building != nullptr && _building->getBuilding() != nullptr) {
        const ZQBuilding* row = _building->getBuilding();
        const int type = btid();
        const int produced = _building->getProductResource();
        // A coin factory holding 40 of 100 goes to produce; at 100 of 100 it stays idle. The
        // nested call passes a line other than idle, so it does not come back here.
        if ((type == kFoodFactory && produced < row->getMaxfood()) || (type == kCoinFactory && produced < row->getMaxgcoin())) {
            changeBuildTimeline(BuildTimeLineProduce);
            return;
        }
    }
    _buildSprite->changeBuildState(timelineName(line));
    if (isFarmBuild() && _turfSprite != nullptr) {
        _turfSprite->setScale(kTurfScale);
        _turfSprite->setSpriteFrame(farmTurfFrame(_building->getBuilding(), line == BuildTimeLineNeedRipping));
    }
}

int BuildDisplayObject::remainingRipe() const {
    // Turns negative once the ripe time has passed, so callers compare with <= 0 or work with the
    // fraction.
    return _building != nullptr ? _building->getRipetime() - now() : 0;
}

// Finds the stage directly from the clock, unlike updataLogic, which steps through them one by
// one. Both use the limits 0.2 and 0.6 and have to change together. With a total of 100, 50
// seconds left gives 0.5 and Crop2; 30 left gives 0.7 and Crop3.
int BuildDisplayObject::growthStage() const {
    const int remaining = remainingRipe();
    const int total = _building != nullptr && _building->getBuilding() != nullptr ? _building->getBuilding()->getRipetime() : 0;
    // Also keeps a total of 0 away from the division below.
    if (remaining <= 0 || total <= 0) return BuildTimeLineRipe;
    const float x = static_cast<float>(total - remaining) / static_cast<float>(total);
    if (x > 0.6f) return BuildTimeLineCrop3;
    if (x > 0.2f) return BuildTimeLineCrop2;
    return BuildTimeLineCrop1;
}

void BuildDisplayObject::newBuildPlayTimeLine() {
    if (_buildSprite == nullptr) return;
    if (isFarmBuild()) {
        if (_turfSprite != nullptr) _turfSprite->setVisible(true);
        // A sown plot resumes at the stage it has reached by now; an unsown one waits to be dug.
        changeBuildTimeline(farmIsSeeded() ? growthStage() : BuildTimeLineNeedRipping);
        return;
    }
    changeBuildTimeline(BuildTimeLineIdle);
}

void BuildDisplayObject::finishNewBuildTimeLine() {
    // A finished farm starts as unsown land without looking at its ripe time, unlike
    // newBuildPlayTimeLine.
    changeBuildTimeline(isFarmBuild() ? BuildTimeLineNeedRipping : BuildTimeLineIdle);
}

void BuildDisplayObject::initBuildState(bool visiting) {
    _visiting = visiting;
    if (_building == nullptr) return;
    if (isFarmBuild()) {
        if (_turfSprite != nullptr) {
            _turfSprite->setSpriteFrame(farmTurfFrame(_building->getBuilding(), false));
            _turfSprite->setScale(kTurfScale);
        }
        // Set before the state is examined, so the upgrade or destroy timeline below can replace
        // it.
        changeBuildTimeline(farmIsSeeded() ? growthStage() : BuildTimeLineNeedRipping);
    }
    switch (_building->getState()) {
    case 1:
        // On a visit an upgrading building plays its ordinary timeline, and no progress bar or
        // countdown is started.
        if (visiting) {
            newBuildPlayTimeLine();
        } else {
            _upgradeTotalSeconds = 0;
            if (BuildingManager* manager = buildings()) {
                if (ZQUserBuilding* next = manager->getNextLevelUserBuilding(_building)) {
                    if (next->getBuilding() != nullptr) _upgradeTotalSeconds = next->getBuilding()->getBuildtime();
                    // getNextLevelUserBuilding hands over a reference, so it is given back as soon
                    // as the build time has been read.
                    next->release();
                }
            }
            // The upgrade resumes from its stored finish time: finishing at 1000 with the clock at
            // 940 leaves 60 seconds. If the time passed in the meantime, the upgrade is completed
            // at once.
            const int f = _building->getFinishtime() - now();
            if (f <= 0) {
                finishUpgrade();
            } else {
                upgradeBuild(static_cast<float>(f));
            }
        }
        break;
    case 5:
        changeBuildTimeline(BuildTimeLineDestroy);
        break;
    case 0:
        newBuildPlayTimeLine();
        break;
    // Other states keep whatever timeline is already set.
    default:
        break;
    }
}

// --- upgrade ---------------------------------------------------------------------------------

void BuildDisplayObject::upgradeBuild(float remaining) {
    if (_buildSprite == nullptr || _building == nullptr) return;
    _upgradeTotalSeconds = 0;
    if (BuildingManager* manager = buildings()) {
        if (ZQUserBuilding* next = manager->getNextLevelUserBuilding(_building)) {
            if (next->getBuilding() != nullptr) _upgradeTotalSeconds = next->getBuilding()->getBuildtime();
            next->release();
        }
    }
    changeBuildTimeline(BuildTimeLineUpdate);
    _building->setState(1);
    const float total = static_cast<float>(_upgradeTotalSeconds);
    // A negative remaining time counts as fully elapsed. With a total of 300 and 60 remaining, 240
    // have elapsed and the bar starts at 0.8.
    _upgradeElapsedSeconds = remaining < 0.f ? total : total - remaining;
    _upgrading = true;
    _secondAccumulator = 0.f;
    const float fraction = total > 0.f ? _upgradeElapsedSeconds / total : 1.f;
    // A fresh upgrade would start at 0, so the bar is given at least 0.01 to show.
    _buildSprite->addProgress(std::max(fraction, 0.01f), total - _upgradeElapsedSeconds);
}

// Clears the countdown, the bar and the upgrade state. finishUpgrade uses it as its teardown too,
// so listeners to "Building_Upgrade_Cancel" also hear it on completion, ahead of
// "Building_Upgrade_Finish".
void BuildDisplayObject::cancelUpgradeBuild() {
    if (_buildSprite == nullptr) return;
    _upgradeTotalSeconds = 0;
    _upgradeElapsedSeconds = 0.f;
    _secondAccumulator = 0.f;
    _upgrading = false;
    _buildSprite->removeProgress();
    changeBuildTimeline(BuildTimeLineIdle);
    if (_building != nullptr) _building->setState(0);
    engine::NotificationCenter::getInstance()->postNotification("Building_Upgrade_Cancel");
}

void BuildDisplayObject::finishUpgrade() {
    if (_buildSprite == nullptr) return;
    cancelUpgradeBuild();
    setIsNew(false);
    if (BuildingManager* manager = buildings(); manager != nullptr && _building != nullptr) {
        // The row is switched before the sprite is rebuilt below, which takes its picture base and
        // size from the new level. Without a next row the current one stays.
        if (ZQBuilding* next = manager->getNextBuilding(_building)) _building->setBuilding(next);
    }
    _upgradeTotalSeconds = 0;
    _upgradeElapsedSeconds = 0.f;
    _secondAccumulator = 0.f;
    finishNewBuildTimeLine();
    if (_building != nullptr && _building->getBuilding() != nullptr) {
        const ZQBuilding* row = _building->getBuilding();
        _buildSprite->initWithParam(row->getRsbase(), _buildDisBdid,
                                    engine::Size(static_cast<float>(row->getWidth()), static_cast<float>(row->getHeight())));
    }
    _buildSprite->upuataLevel();
    // Requested again after the sprite has been rebuilt. For a factory with room left this ends in
    // produce.
    changeBuildTimeline(BuildTimeLineIdle);
    engine::NotificationCenter::getInstance()->postNotification("Building_Upgrade_Finish");
}

bool BuildDisplayObject::isUpgradingBuild() const {
    // Reads the model's state, not _upgrading. On a visit the state can be 1 with no countdown
    // running.
    return _building != nullptr && _building->getState() == 1;
}

int BuildDisplayObject::getUpgradeNeedSec() const {
    // updateLogic refreshes the elapsed time about once a second, so this value moves in steps of
    // about a second rather than per frame.
    return static_cast<int>(static_cast<float>(_upgradeTotalSeconds) - _upgradeElapsedSeconds);
}

// --- per frame -------------------------------------------------------------------------------

void BuildDisplayObject::refreshStatus() {
    if (_buildSprite == nullptr || _isNew) return;
    if (!_visiting) {
        _buildSprite->timeUpdata();
    } else if (_farmLogic != nullptr && _currentTimeLine != BuildTimeLineNeedRipping && _currentTimeLine != BuildTimeLineRipe) {
        _buildSprite->visitFrame();
    }
}

// Returns true in the frame an upgrade finishes or a pending seed is taken up, otherwise false.
// While an upgrade is running it returns early, so the factory and farm steps below wait.
bool BuildDisplayObject::updateLogic(float dt, bool shown) {
    if (_buildSprite == nullptr) return false;
    const int type = btid();
    // The love house's timeline follows its breeding picture, and a visited island's water can
    // is what touches and the watering hand look for: those pictures feed the game, so they
    // are kept up to date unseen too.
    if (shown || type == kLoveHouse || _visiting) refreshStatus();
    if (type == kAcademy) {
        const ZQResearchInfoLevel* research =
            myAccount != nullptr && myAccount->getPResearchManager() != nullptr
                ? myAccount->getPResearchManager()->getCurrentResearchInfoLevelTime()
                : nullptr;
        if (research != nullptr && research->getFinishtime() > now()) {
            // The timeline is changed on a transition alone; setting it each frame would start the
            // animation over again and again.
            if (_currentTimeLine != BuildTimeLineProduce) changeBuildTimeline(BuildTimeLineProduce);
        } else if (_currentTimeLine == BuildTimeLineProduce) {
            changeBuildTimeline(BuildTimeLineIdle);
        }
    } else if (type == kLoveHouse) {
        if (_buildSprite->hasBreedingEffect()) {
            if (_currentTimeLine != BuildTimeLineProduce) changeBuildTimeline(BuildTimeLineProduce);
        } else if (_currentTimeLine == BuildTimeLineProduce) {
            changeBuildTimeline(BuildTimeLineIdle);
        }
    }
    if (_upgrading) {
        _secondAccumulator += dt;
        if (_secondAccumulator < 1.f) return false;
        // Subtracting 1 keeps the remainder: three frames of 0.4 add up to 1.2, trigger one tick
        // and leave 0.2.
        _secondAccumulator -= 1.f;
        const float total = static_cast<float>(_upgradeTotalSeconds);
        // Elapsed time is recomputed from the finish time, so errors in dt do not add up. With a
        // total of 300, a finish at 1000 and the clock at 940, it is 300 - 60 = 240.
        const float elapsed = total + static_cast<float>(now() - (_building != nullptr ? _building->getFinishtime() : 0));
        _upgradeElapsedSeconds = elapsed;
        const float f = total > 0.f ? elapsed / total : 1.f;
        if (f > 0.001f) _buildSprite->changeProgress(f, total - elapsed);
        if (total <= elapsed) {
            // Runs before the experience text below, which therefore shows the value from the new
            // level's row.
            finishUpgrade();
            OperationSceneServerLogic::requestBuildFinishUpgrade(_buildDisBdid, 0, 0);
            if (_buildSprite != nullptr && _building != nullptr && _building->getBuilding() != nullptr) {
                _buildSprite->addCollectFont(_building->getBuilding()->getExp(), kExperience, true, nullptr);
            }
            return true;
        }
        return false;
    }
    // The type read once above answers both questions: only a factory can be full, only a plot is farmland.
    const bool factory = type == kCoinFactory || type == kFoodFactory;
    // Stops the produce animation once the store is full. The timeline test avoids setting idle
    // again in each frame.
    if (factory && isFullForResource() && _currentTimeLine != BuildTimeLineIdle) changeBuildTimeline(BuildTimeLineIdle);
    if (type >= BuildingTypeId::kFarmFirst && type <= BuildingTypeId::kFarmLast && !_isNew) {
        if (_farmLogic == nullptr) initFarm();
        // Keeps the countdown of a selected plot current; touchFrom ignores unselected ones.
        if (needGemsForFarm()) touchFrom();
        // The flag is used up here, so the caller gets true once per seeding. Growth is not
        // advanced in that call.
        if (_buildSprite->getHasSeed()) {
            _buildSprite->setHasSeed(false);
            return true;
        }
        _farmLogic->updataLogic(dt);
    }
    return false;
}

// --- collection --------------------------------------------------------------------------------

void BuildDisplayObject::addColletNoti() {
    const int type = btid();
    // A second registration would make one notice collect twice, hence the test of _observing.
    if ((type != kCoinFactory && type != kFoodFactory) || _observing) return;
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(BuildDisplayObject::collectSender),
                                                         kCollectNotice, nullptr);
    _observing = true;
}

void BuildDisplayObject::collectSender(engine::Ref* sender) {
    auto* boxed = dynamic_cast<engine::Integer*>(sender);
    // The notice reaches all registered factories. It carries a building id, and those with a
    // different id ignore it.
    if (boxed == nullptr || boxed->getValue() != _buildDisBdid) return;
    BuildingManager* manager = buildings();
    ZQUserBuilding* fresh = manager != nullptr ? manager->getUserBuildingForBdid(_buildDisBdid) : nullptr;
    if (fresh == nullptr) return;
    // Takes the manager's current record, since the one held here may have been replaced.
    _building = fresh;
    if (const int resource = collectableResource()) collectResource(resource);
}

// Returns the resource code to collect, or 0 for nothing. With a minimum of 10, a store of 9 gives
// 0 and a store of 10 gives the code for coins or food.
int BuildDisplayObject::collectableResource() const {
    const int type = btid();
    if (type != kCoinFactory && type != kFoodFactory) return 0;
    if (_building == nullptr || _building->getBuilding() == nullptr) return 0;
    if (_building->getProductResource() < _building->getBuilding()->getCancollect()) return 0;
    return type == kCoinFactory ? kCoins : kFood;
}

void BuildDisplayObject::collectResource(int resource) {
    if (_building == nullptr) return;
    if (myAccount != nullptr && myAccount->getNewuser() == kTutorialCollectStage) ArrowsSprite::getInstance()->dismissArrowsSprite();
    // Read before finishCollect resets the production; the icons, the text, the account and the
    // report all use this one amount.
    const int n = _building->getProductResource();
    const int icons = iconCount(n);
    CollectAnimation* burst = _buildSprite != nullptr ? _buildSprite->getCollectAnimation() : nullptr;
    const engine::Vec2 from = _buildSprite != nullptr ? _buildSprite->getInfoPoint() : engine::Vec2::ZERO;
    // Any code other than food is shown as coins.
    if (resource == kFood) {
        if (burst != nullptr) burst->addCollectFoodAnimation(icons, from);
        playEffect("food_collect");
    } else {
        if (burst != nullptr) burst->addCollectCoinAnimation(icons, from);
        playEffect("gcoin_collect");
    }
    if (_buildSprite != nullptr) _buildSprite->addCollectFont(n, resource, true, nullptr);
    if (myAccount != nullptr) myAccount->addResourceValue(resource, n);
    StageReporter::report("collected " + std::to_string(n) + (resource == kFood ? " food" : " gcoin") + " from building " +
                          std::to_string(_buildDisBdid));
    finishCollect();
    OperationSceneServerLogic::requestCollectBuilding(_buildDisBdid);
    if (_buildSprite != nullptr) _buildSprite->dismissTips();
}

void BuildDisplayObject::finishCollect() {
    if (_building != nullptr) _building->collectResource();
    // Goes straight to produce, since collecting has just made room.
    changeBuildTimeline(BuildTimeLineProduce);
}

// --- farmland ----------------------------------------------------------------------------------

void BuildDisplayObject::initFarm() {
    if (_farmLogic == nullptr) {
        _farmLogic = new FarmlandBuildLogic();
        _farmLogic->setBuildDisplay(this);
    }
    _farmLogic->initData();
}

void BuildDisplayObject::digFarm() {
    if (_buildSprite == nullptr || _building == nullptr || !isFarmBuild() || !_building->isNeedDig()) return;
    changeBuildTimeline(BuildTimeLineSeeding);
    const int ripe = _building->getBuilding() != nullptr ? _building->getBuilding()->getRipetime() : 0;
    // Stored as a point in time, not a duration: a clock of 5000 and a ripening time of 600 give
    // 5600. Without a row the crop is due at once.
    _building->setRipetime(now() + ripe);
    initFarm();
    _buildSprite->digFarm();
    OperationSceneServerLogic::requestSeedFarmBuilding(_buildDisBdid);
}

void BuildDisplayObject::finishRipe() {
    if (_buildSprite == nullptr || _building == nullptr) return;
    // Moves the ripe time to the present, so remainingRipe is 0 and growthStage agrees with the
    // ripe timeline.
    _building->setRipetime(now());
    changeBuildTimeline(BuildTimeLineRipe);
    // Must follow the change of timeline: with the crop stages left behind, touchFrom now removes
    // the countdown.
    touchFrom();
    // Rebuilds a shown label; a hidden one stays hidden.
    _buildSprite->showNameandLevel(true);
    _buildSprite->showNameandLevel(true);
}

void BuildDisplayObject::gainFarm() {
    if (_buildSprite == nullptr || _building == nullptr || !isFarmBuild() || !_building->isNeedGain()) return;
    changeBuildTimeline(BuildTimeLineNeedRipping);
    const int yield = _building->getBuilding() != nullptr ? _building->getBuilding()->getYield() : 0;
    _buildSprite->addCollectFont(yield, kFood, true, nullptr);
    // Drops the old ripe time once the isNeedGain test has passed, so the harvest is not taken
    // twice.
    _building->setRipetime(0);
    initFarm();
    if (CollectAnimation* burst = _buildSprite->getCollectAnimation()) burst->addCollectFoodAnimation(kHarvestIcons, _buildSprite->getInfoPoint());
    int amount = yield;
    // The first slot decides whether there was help, and then all three are cleared, so the bonus
    // counts for a single harvest.
    if (_building->getHelpForValue(0) > 0) {
        for (int i = 0; i < 3; ++i) _building->setHelpForValue(i, 0);
        // Multiplying before dividing keeps the percentage in whole numbers: a yield of 15 with a
        // bonus of 10 gives 1650 / 100 = 16.
        amount = yield * (100 + UiUtil::getGlobalValue("GLOBAL_HELP_WATER_INCREASE_PERCENTAGE")) / 100;
    }
    if (myAccount != nullptr) myAccount->addResourceValue(kFood, amount);
    OperationSceneServerLogic::requestGainFarmBuilding(_buildDisBdid);
}

// Shows, updates or removes the countdown of a selected plot. It is called on pick-up, when the
// crop is made ripe and in each frame of growth, so it has to cope with being repeated.
void BuildDisplayObject::touchFrom() {
    if (_buildSprite == nullptr || !isFarmBuild() || !_selected) return;
    if (!needGemsForFarm()) {
        _buildSprite->dissMissFrom();
        return;
    }
    const int remaining = remainingRipe();
    const int total = _building->getBuilding() != nullptr ? _building->getBuilding()->getRipetime() : 0;
    const float x = total > 0 ? static_cast<float>(total - remaining) / static_cast<float>(total) : 1.f;
    // The time can run out before updataLogic has moved the timeline to ripe, so the end is
    // detected here as well.
    if (x >= 1.f) {
        _buildSprite->dissMissFrom();
        engine::NotificationCenter::getInstance()->postNotification("FinishResearch");
        return;
    }
    // Passes the seconds left and the fraction done: with a total of 600 and 150 left, that is 150
    // and 0.75.
    _buildSprite->changeFromPro(static_cast<float>(remaining), x);
}

// --- removal -----------------------------------------------------------------------------------

void BuildDisplayObject::removeturfMap() {
    if (_turfSprite == nullptr) return;
    _turfSprite->removeFromParentAndCleanup(true);
    // Nulled so that a second call, as when removeBuild follows floatAndRemove, does nothing.
    _turfSprite = nullptr;
}

void BuildDisplayObject::removeBuild() {
    removeturfMap();
    removeSelectTurf();
    if (_buildSprite != nullptr) {
        _buildSprite->removeFromParentAndCleanup(true);
        // The other methods test this pointer and return early, should the object outlive its
        // sprite.
        _buildSprite = nullptr;
    }
    // Stays last: it can destroy the object, so no member may be touched afterwards.
    release();
}

void BuildDisplayObject::floatAndRemove(int amount, int resource) {
    removeturfMap();
    removeSelectTurf();
    // With no sprite there is nothing to float the text from, so the building goes at once.
    if (_buildSprite == nullptr) {
        removeBuild();
        return;
    }
    _buildSprite->removeArrowMust();
    // The text's end removes the building; a text dropped with its scene before it ends still lets the
    // object go, which owns itself from here on.
    struct Pending {
        // Holds the duty to release the building exactly once, whether the text finishes or is
        // dropped. Copying is disabled because a second copy would release it again.
        explicit Pending(BuildDisplayObject* object) : self(object) {}
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        ~Pending() {
            // The text was dropped before its end, so just the reference is given up; the sprites
            // are left to the scene that owns them.
            if (!done) self->release();
        }
        BuildDisplayObject* self;
        bool done = false;
    };
    // Shared, so copies of the callback refer to one Pending, whose destructor runs when the last
    // copy is gone.
    auto pending = std::make_shared<Pending>(this);
    _buildSprite->addCollectFont(amount, resource, false, [pending] {
        // Set before removeBuild, which releases the object and removes the sprite that runs this
        // callback. Otherwise the destructor would release a second time.
        pending->done = true;
        pending->self->removeBuild();
    });
}

void BuildDisplayObject::removeBuildAndGetExp() {
    // Without a row the text shows 0, and the building is removed all the same.
    floatAndRemove(_building != nullptr && _building->getBuilding() != nullptr ? _building->getBuilding()->getExp() : 0, kExperience);
}

void BuildDisplayObject::removeBuildAndGetGB() {
    // Uses the row's selling price and shows it as coins. The account is not changed here.
    floatAndRemove(_building != nullptr && _building->getBuilding() != nullptr ? _building->getBuilding()->getSell() : 0, kCoins);
}

void BuildDisplayObject::showPetIcon(const std::string& frame, bool show) {
    // Repeating the current request does nothing, so callers may ask often without the tip being
    // rebuilt. A different frame counts as a change even if the icon stays shown.
    if (show == _petIconShown && frame == _petIconText) return;
    _petIconShown = show;
    _petIconText = frame;
    if (_buildSprite == nullptr) return;
    if (show) {
        _buildSprite->showTips(frame, true, false);
    } else {
        _buildSprite->dismissTips();
    }
}
