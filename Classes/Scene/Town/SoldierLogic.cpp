// SoldierBaseLogic and the pets' walking states: the search, the walk along its points, and each state's phases.
#include "Scene/Town/SoldierLogic.h"

#include <algorithm>
#include <cmath>

#include "Foundation/ScDataManager.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/FigureTown.h"
#include "Scene/Town/FootprintWalk.h"
#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierSprite.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"

namespace {

// Runs a pet's behaviour on the town map as small phase machines, one class per state, each
// stepped by updateLogic(dt). A walking state picks a target, hands a path search to
// FindPathManager, waits in a phase of its own until the search is finished, then feeds the points
// one at a time to the figure and waits out each step. The base class holds what they share: the
// finder, the point list, which is consumed from its end, and the step timer. One-off states
// report their end through a flag, while the idle, villa and work states loop. The seeding and
// work states also listen for buildings being moved.
constexpr const char* kBuildMove = "Build_move";
constexpr const char* kFarmBuildSeed = "FarmBuildSeed";

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Gives an empty string when the building, its record or the record's definition is missing, so
// callers need no checks of their own.
std::string latticeOf(const BuildDisplayObject* build) {
    const ZQUserBuilding* record = build ? build->getUserBuilding() : nullptr;
    return record && record->getBuilding() ? record->getBuilding()->getLattice() : std::string();
}

// Worked out from the building's present tile on each call, so the places follow a building that
// has been moved. The points are copied out, and no places at all gives an empty list.
std::vector<engine::Vec2> standPlaces(const BuildDisplayObject* build) {
    if (!build) return {};
    const engine::PointArray* places = PathInfo::getInstance()->getBuildExitPoints2(build->getLeftTopTile(), latticeOf(build));
    return places ? places->points() : std::vector<engine::Vec2>{};
}

// Picks one place at random; with three places the index is 0, 1 or 2. (0, 0) stands for "no
// place", and the work state tests for exactly that value, so it can't serve as a real target.
engine::Vec2 drawPlace(const std::vector<engine::Vec2>& places) {
    if (places.empty()) return {0.f, 0.f};
    return places[static_cast<size_t>(engine::random::randomInt(0, static_cast<int>(places.size()) - 1))];
}

// Cancels before destroying, because the manager may still have the finder queued. The pointer is
// passed by reference so that the caller's field ends up null.
void dropFinder(AStarPathFinder*& finder) {
    if (!finder) return;
    FindPathManager::getInstance()->cancelOperaion(finder);
    finder->destroy();
    finder = nullptr;
}

}  // namespace

// --- SoldierBaseLogic ----------------------------------------------------------------------

SoldierBaseLogic::~SoldierBaseLogic() {
    dropFinder(_finder);
    if (_pathList) _pathList->release();
}

// Starts a new search and drops the previous one, so a logic has at most one finder. It only
// queues the work: the points are collected later, once the finder reports that it is finished.
void SoldierBaseLogic::findPath(const engine::Vec2& target) {
    dropFinder(_finder);
    PathInfo* walkMap = PathInfo::getInstance();
    _finder = new AStarPathFinder(walkMap);
    _finder->setNeedSectionPath(true);

    engine::Vec2 start = _figure ? _figure->getLeftTopTile() : engine::Vec2(-1.f, -1.f);
    if (_figure && !walkMap->isWalkable(start)) {
        // A figure left on a building or the water steps first onto the nearest walkable tile around it.
        const engine::Vec2 at = _figure->getPosition();
        // Starts above any distance on the map, so the first walkable tile is accepted. If none is
        // found, chosen is still the original start and the figure keeps its tile.
        double best = 2147483648.0;
        engine::Vec2 chosen = start;
        town::footprintWalk(static_cast<int>(start.x), static_cast<int>(start.y) - 2, 3, 3, [&](int x, int y, int, int) {
            const engine::Vec2 t(static_cast<float>(x), static_cast<float>(y));
            if (walkMap->isWalkable(t)) {
                const double d = distance(MapManager::getInstance()->getTilePosition(t), at);
                if (d < best) {
                    best = d;
                    chosen = t;
                }
            }
            return true;
        });
        // The figure is given the new tile before the search is prepared, so the path begins where
        // the figure is taken to stand.
        _figure->setLeftTopTile(chosen);
        start = chosen;
    }
    _finder->prepareFindPath(start, target);
    // Kept for addFindPathPoints, which needs the start to tell which end of the result comes
    // first.
    _startTile = start;
    _targetTile = target;
    if (walkMap->isWalkable(target)) {
        FindPathManager::getInstance()->addOperation(_finder);
    } else {
        // An unwalkable target is never queued. Marking the finder finished lets a state that
        // waits for it move on instead of waiting for a search that won't run.
        _finder->markAsFinished();
    }
}

// Breaks off the walk and forgets both the search and the remaining points. The work state copes
// with the missing finder or list by returning to the phase that asks for a path.
void SoldierBaseLogic::clearFindPath() {
    if (_finder) {
        FindPathManager::getInstance()->cancelOperaion(_finder);
        // A finder that is still in progress is handed to SoldierFindPathManager instead of being
        // destroyed here; either way this logic gives up its pointer.
        if (_finder->getInProgress()) {
            SoldierFindPathManager::getInstance()->addPath(_finder);
        } else {
            _finder->destroy();
        }
        _finder = nullptr;
    }
    if (_pathList) {
        _pathList->release();
        _pathList = nullptr;
    }
}

bool SoldierBaseLogic::checkFindPath() const { return _finder && _finder->getHasFailFind(); }

bool SoldierBaseLogic::finderFinished() const { return _finder && _finder->isFinished(); }

void SoldierBaseLogic::newPathList(int capacity) {
    if (_pathList) _pathList->release();
    _pathList = new engine::PointArray();
    _pathList->initWithCapacity(capacity);
}

bool SoldierBaseLogic::hasPoints() const { return _pathList && _pathList->count() > 0; }

// Shared opening of a stroll: phase 0 asks for a path to a random place, phase 1 waits for it.
// True means the frame is used up and the caller should return; false leaves the later phases to
// the caller. While held, the phase is left alone, so the stroll carries on from the same point
// afterwards.
bool SoldierBaseLogic::strollStart(int& phase, bool held) {
    if (held) {
        idle();
        return true;
    }
    if (phase == 0) {
        findPath(PathInfo::getInstance()->getRoundPosition());
        phase = 1;
        idle();
        return true;
    }
    if (phase != 1) return false;
    awaitPath(phase);
    return true;
}

// Returns true only once the list is empty and the last step's time has run out. The wait matters
// because a point leaves the list when its step begins, not when the figure arrives.
bool SoldierBaseLogic::walkThenIdle(float dt) {
    if (hasPoints()) {
        walkStep(dt);
        return false;
    }
    if (!stepDone(dt)) return false;
    idle();
    return true;
}

// Returns false while the search is still running. Afterwards there is a list even if the search
// gave no points, so callers can tell "no points" from "no path asked for", where the list is
// null.
bool SoldierBaseLogic::takeFoundPath() {
    if (!finderFinished()) return false;
    checkFindPath();
    newPathList();
    addFindPathPoints(_finder->getResultPoints());
    resetStep();
    return true;
}

void SoldierBaseLogic::addFindPathPoints(const engine::PointArray* result) {
    if (!result || result->count() == 0) return;
    if (!_pathList) newPathList();
    const MapManager* map = MapManager::getInstance();
    const engine::Vec2 s = map->getTilePosition(_startTile);
    const std::vector<engine::Vec2>& points = result->points();
    const float dFirst = distance(s, map->getTileMiniPosition(points.front()));
    const float dLast = distance(s, map->getTileMiniPosition(points.back()));
    // The point nearest the start goes last: it is walked first.
    if (dFirst < dLast) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) _pathList->addControlPoint(*it);
    } else {
        for (const engine::Vec2& p : points) _pathList->addControlPoint(p);
    }
}

// Takes at most one point when the current step's time is up, and uses the figure's answer as the
// length of the next step. If taken is given, it receives the point that was handed out.
void SoldierBaseLogic::walkStep(float dt, bool tileMoves, engine::Vec2* taken) {
    _stepElapsed += dt;
    if (_stepElapsed < _stepDuration) return;
    // The surplus is carried over instead of being reset: with a step of 0.30 and 0.32 elapsed,
    // 0.02 counts towards the next one, so walking speed doesn't depend on the frame rate.
    _stepElapsed -= _stepDuration;
    if (!hasPoints() || !_figure) return;
    const engine::Vec2 point = _pathList->getControlPointAtIndex(_pathList->count() - 1);
    if (taken) *taken = point;
    const float answer = tileMoves ? _figure->moveToTilePoint(point, _moveSpeed) : _figure->moveToPoint(point, _moveSpeed);
    _stepDuration = answer;
    // Must happen before the updateLogic call below, which would otherwise be given the same point
    // again.
    _pathList->removeControlPointAtIndex(_pathList->count() - 1);
    // A negative answer ends the walk: the remaining points are dropped, and the state goes on as
    // it does after a finished path.
    if (answer < 0.f) {
        newPathList();
    } else if (answer == 0.f) {
        // A step that takes no time is followed at once by the next, through the state's own
        // updateLogic, so the figure doesn't lose a frame; the zero dt adds no time twice.
        updateLogic(0.f);
    }
}

void SoldierBaseLogic::idle() {
    if (_figure) _figure->startAnimation(SoldierAnimationIdle);
}

void SoldierBaseLogic::walkAnimation() {
    if (_figure) _figure->startAnimation(SoldierAnimationWalk);
}

// --- SoldierIdleLogic ------------------------------------------------------------------------

void SoldierIdleLogic::updateLogic(float dt) {
    if (strollStart(_phase, _held)) return;
    switch (_phase) {
        case 2:
            if (walkThenIdle(dt)) {
                _phase = 3;
                resetStep(1.f);
            }
            break;
        case 3:
            idle();
            if (stepDone(dt)) _phase = 0;
            break;
        default:
            break;
    }
}

// --- SoldierGohomeLogic and SoldierGoVillaLogic ----------------------------------------------

engine::Vec2 SoldierGohomeLogic::homeTarget() const { return PathInfo::getInstance()->getHomePosition(_bdid); }

void SoldierGohomeLogic::sayOnTheWay() {
    if (_isSay && _figure) _figure->petSay(_goHomeSay);
}

engine::Vec2 SoldierGoVillaLogic::homeTarget() const { return PathInfo::getInstance()->getVillaPosition(_bdid); }

// Phase 0 asks homeTarget() for the destination, for which SoldierGoVillaLogic has its own
// version, phase 1 waits for the path, phase 2 walks and phase 3 pauses before _isOver is set.
void SoldierGohomeLogic::updateLogic(float dt) {
    switch (_phase) {
        case 0:
            if (_figure) _figure->setVisible(true);
            idle();
            _target = homeTarget();
            findPath(_target);
            _phase = 1;
            break;
        case 1:
            awaitPath(_phase);
            break;
        case 2:
            sayOnTheWay();
            // Also true at once if the search gave no points, so a pet without a path still goes
            // through the closing pause and ends the state.
            if (!hasPoints()) {
                sayAtWalkEnd();
                idle();
                resetStep(2.f);
                _phase = 3;
            } else {
                walkStep(dt);
            }
            break;
        case 3:
            // The _isOver test keeps the speech from being faded again if the state is stepped
            // after its end.
            if (stepDone(dt) && !_isOver) {
                if (fadesSpeechAtEnd() && _figure) _figure->stopPetSay(0.5f);
                _isOver = true;
            }
            break;
        default:
            break;
    }
}

// --- SoldierInVillaLogic -----------------------------------------------------------------------

void SoldierInVillaLogic::updateLogic(float dt) {
    if (_phase == 1) {
        idle();
        if (stepDone(dt)) {
            newPathList(1);
            const engine::Vec2 from = _figure ? _figure->getLeftTopTile() : engine::Vec2(-1.f, -1.f);
            _target = PathInfo::getInstance()->getGardenInHomePosition(_bdid, from);
            _pathList->addControlPoint(_target);
            _phase = 0;
            resetStep();
        }
    } else if (_phase == 0) {
        if (hasPoints()) {
            walkAnimation();
            walkStep(dt);
        } else if (stepDone(dt)) {
            idle();
            // Entered only after the last step's time is over, so the rest of 1 begins when the
            // figure has arrived.
            _phase = 1;
            resetStep(1.f);
        }
    }
}

// --- SoldierOutFromHomeLogic and SoldierOutFromVillaLogic --------------------------------------

engine::Vec2 SoldierOutFromHomeLogic::outPoint() const { return PathInfo::getInstance()->getHomeOutPosition(_houseTile); }

engine::Vec2 SoldierOutFromVillaLogic::outPoint() const {
    const PathInfo* walkMap = PathInfo::getInstance();
    return walkMap->getHomeOutPosition(walkMap->getVillaPosition());
}

// Walks to a single point outside the door without a search, which is why the phase goes from 0
// straight to 2. The step uses moveToTilePoint instead of moveToPoint.
void SoldierOutFromHomeLogic::updateLogic(float dt) {
    if (_isOver) return;
    if (_phase == 0) {
        newPathList(1);
        _pathList->addControlPoint(outPoint());
        _phase = 2;
        resetStep();
    } else if (_phase == 2) {
        if (hasPoints()) {
            walkStep(dt, true);
        } else if (stepDone(dt)) {
            _isOver = true;
        }
    }
}

// --- SoldierCheerLogic and SoldierReleaseLogic -------------------------------------------------

void SoldierCheerLogic::updateLogic(float /*dt*/) {
    if (!_figure || _isOver) return;
    if (_phase == 0) {
        _figure->startCheer();
        _phase = 1;
    } else if (_figure->isCheerOver()) {
        _figure->stopCheer();
        _isOver = true;
    }
}

void SoldierReleaseLogic::updateLogic(float dt) {
    switch (_phase) {
        case 0:
            idle();
            if (_figure) _figure->petSay(_releaseSay);
            _phase = 1;
            resetStep(1.f);
            break;
        case 1:
            if (stepDone(dt)) {
                _stepElapsed = 0.f;
                _stepDuration = 0.5f;
                // The figure gets the same 0.5 that this logic then waits, so _isOver is set only
                // after the time given for the removal has passed.
                if (_figure) _figure->removeSelf(0.5f);
                _phase = 2;
            }
            break;
        case 2:
            if (stepDone(dt)) _isOver = true;
            break;
        default:
            break;
    }
}

// --- SoldierSeedLogic ----------------------------------------------------------------------------

SoldierSeedLogic::SoldierSeedLogic(const engine::Vector<BuildDisplayObject*>& plots) : _plots(plots) {
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(SoldierSeedLogic::buildMove),
                                                           kBuildMove, nullptr);
}

SoldierSeedLogic::~SoldierSeedLogic() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

// Appends without looking for duplicates, so a plot given twice is visited twice. Phase 0 takes
// the first plot each round, which lets plots join while the pet is already seeding, as long as
// _finishSeeded isn't set.
void SoldierSeedLogic::addArray(const engine::Vector<BuildDisplayObject*>& plots) {
    for (BuildDisplayObject* p : plots) _plots.pushBack(p);
}

// Only the plot being worked on, the first in the list, matters. If it was recorded at (10, 12)
// and now lies at (14, 12), phase 0 plans a new path; if it was put back on its old tile, only its
// timeline is set again.
void SoldierSeedLogic::buildMove(engine::Ref* sender) {
    if (_plots.empty() || sender != _plots.at(0)) return;
    BuildDisplayObject* plot = _plots.at(0);
    if (plot->getLeftTopTile() != _plotTile) {
        _phase = 0;
        resetStep();
    } else {
        plot->changeBuildTimeline(BuildTimeLineCrop1);
    }
}

// One round per plot: find a path, walk there, rest for a step of 1, announce the seeding, remove
// the plot and start over. The list is looked at afresh in phase 0, which ends the state when
// nothing is left.
void SoldierSeedLogic::updateLogic(float dt) {
    if (_finishSeeded) return;
    switch (_phase) {
        case 0:
            idle();
            if (_plots.empty()) {
                _finishSeeded = true;
                if (_figure) _figure->removeWorkMaterial();
                break;
            }
            if (_figure) _figure->addWorkMaterial("icon_material_seed.png");
            {
                BuildDisplayObject* plot = _plots.at(0);
                const int bdid = plot->getUserBuilding() ? plot->getUserBuilding()->getBdid() : plot->getBuildDisBdid();
                const engine::Vec2 target = PathInfo::getInstance()->getSeedPositionByBuildingId(bdid);
                // Remembered so that buildMove and the arrival in phase 2 can tell whether the
                // plot has been moved since this path was planned.
                _plotTile = plot->getLeftTopTile();
                findPath(target);
            }
            _phase = 1;
            break;
        case 1:
            awaitPath(_phase);
            break;
        case 2:
            if (!walkThenIdle(dt)) break;
            _phase = 3;
            resetStep(1.f);
            if (!_plots.empty()) {
                BuildDisplayObject* plot = _plots.at(0);
                // Checked again on arrival: a plot that has left its recorded tile sends the pet
                // back to phase 0 instead of being seeded from the wrong spot.
                if (plot->getLeftTopTile() == _plotTile) {
                    plot->changeBuildTimeline(BuildTimeLineCrop1);
                } else {
                    _phase = 0;
                    resetStep();
                }
            }
            break;
        case 3:
            idle();
            if (stepDone(dt)) {
                if (!_plots.empty()) {
                    BuildDisplayObject* plot = _plots.at(0);
                    // Keeps the plot alive while the observers run and while the list lets go of
                    // it; the matching release comes last.
                    plot->retain();
                    engine::NotificationCenter::getInstance()->postNotification(kFarmBuildSeed, plot);
                    // Removed by object, not by index, so the right plot goes even if an observer
                    // changed the list meanwhile.
                    _plots.eraseObject(plot);
                    plot->release();
                }
                _phase = 0;
                resetStep();
            }
            break;
        default:
            break;
    }
}

// --- SoldierWorkLogic ----------------------------------------------------------------------------

SoldierWorkLogic::SoldierWorkLogic() {
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(SoldierWorkLogic::buildMove),
                                                           kBuildMove, nullptr);
}

SoldierWorkLogic::~SoldierWorkLogic() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Gives back the reference held on the workplace.
    setWorkplace(nullptr);
}

void SoldierWorkLogic::setWorkplace(BuildDisplayObject* build) {
    // Retained: a factory taken away while the pet walks to it stays readable until the next choice.
    if (build) build->retain();
    // The old building is released only after the new one is retained, so setting the same
    // building again can't drop its last reference.
    if (_workplace) _workplace->release();
    _workplace = build;
}

// Starts the pet at a random point of its work loop, phases 1 to 11; a drawn 0 becomes 1 because
// updateLogic has no phase 0. It may land in a phase that expects a finder or a point list, and
// phases 3, 4, 8 and 9 handle their absence for that reason.
void SoldierWorkLogic::randState() {
    engine::rand48::srand48(static_cast<long>(engine::clock::time()));
    _phase = static_cast<int>(engine::rand48::lrand48() % 12);
    if (_phase == 0) _phase = 1;
}

// Draws 1 to 5, the number of times phase 6 sends the pet out again before it carries something to
// a building.
void SoldierWorkLogic::productWalkTimes() {
    engine::rand48::srand48(static_cast<long>(engine::clock::time()));
    _walksLeft = 1 + static_cast<int>(engine::rand48::lrand48() % 5);
}

void SoldierWorkLogic::changeSayState() {
    if (!_noHome && _figure) _figure->stopPetSay(0.f);
}

engine::Vec2 SoldierWorkLogic::getLeftTopPos() const {
    return _workplace ? _workplace->getLeftTopTile() : engine::Vec2(-1.f, -1.f);
}

// Tells whether the point is a stand place of any town building, not just of the current
// workplace. The places are computed afresh, so a point chosen before its building moved may no
// longer match.
bool SoldierWorkLogic::isJiaGongChangFindPoint(const engine::Vec2& point) const {
    for (BuildDisplayObject* build : town::townBuildings(_layer)) {
        for (const engine::Vec2& p : standPlaces(build)) {
            if (p == point) return true;
        }
    }
    return false;
}

// Finds the nearest building of the wanted type that lists this pet among its workers, makes it
// the workplace and returns a random stand place there. (0, 0) means that there is no such
// building or that it has no stand place; in the second case the workplace is set all the same.
engine::Vec2 SoldierWorkLogic::getFindPoint(bool food) {
    const int wanted = food ? 2028 : 2027;
    const int upid = _pet && _pet->getSoldierData() ? _pet->getSoldierData()->getUpid() : 0;
    const MapManager* map = MapManager::getInstance();
    const engine::Vec2 from = map->getTilePosition(_figure ? _figure->getLeftTopTile() : engine::Vec2(-1.f, -1.f));
    BuildDisplayObject* best = nullptr;
    long long bestDistance = 1410065407LL;
    for (BuildDisplayObject* build : town::townBuildings(_layer)) {
        const ZQUserBuilding* record = build ? build->getUserBuilding() : nullptr;
        if (!record || record->getBtid() != wanted) continue;
        const std::vector<int> workers = record->getWorkPets();
        if (std::find(workers.begin(), workers.end(), upid) == workers.end()) continue;
        // Fractions are cut off, so 120.9 and 120.2 both count as 120, and the building that comes
        // first in the list is kept.
        const long long d = static_cast<long long>(distance(map->getTilePosition(build->getLeftTopTile()), from));
        if (d < bestDistance) {
            bestDistance = d;
            best = build;
        }
    }
    if (!best) return {0.f, 0.f};
    setWorkplace(best);
    return drawPlace(standPlaces(best));
}

// Draws a new number of walks, then one of the materials listed for the ground under the figure.
// -1 means no material: there is no figure, or the tile has none.
int SoldierWorkLogic::showWajue() {
    productWalkTimes();
    int answer = -1;
    if (_figure) {
        const engine::Vec2 t = _figure->getLeftTopTile();
        const int gid = PathInfo::getInstance()->getGid(static_cast<int>(t.x), static_cast<int>(t.y));
        const std::vector<int> materials = ScDataManager::getInstance()->getMaterialsTitleById(gid);
        if (!materials.empty()) {
            answer = materials[static_cast<size_t>(engine::random::randomInt(0, static_cast<int>(materials.size()) - 1))];
        }
    }
    if (_noHome && _figure) _figure->stopPetSay(0.f);
    return answer;
}

// Plans a path to the workplace at its present position. With no stand place it goes to phase 10
// and leaves the recorded tile as it was, so phase 10 tries again if the building's tile differs
// from it.
void SoldierWorkLogic::standAtWorkplace() {
    _target = drawPlace(standPlaces(_workplace));
    if (_target == engine::Vec2(0.f, 0.f)) {
        _phase = 10;
        return;
    }
    findPath(_target);
    _phase = 8;
    _workplaceTile = getLeftTopPos();
}

// The workplace stays set until phase 7 clears it, so a move is answered in any phase up to then:
// the pet breaks off what it is doing and walks to the building's new place.
void SoldierWorkLogic::buildMove(engine::Ref* sender) {
    if (!_workplace || sender != _workplace) return;
    standAtWorkplace();
}

// Phases 2 to 6 are the digging walks with their rests, 7 to 9 choose a material and carry it to a
// building, 10 and 11 stand there, and 1 begins the next round. The methods above also set _phase,
// so its numbers must stay in step with theirs.
void SoldierWorkLogic::updateLogic(float dt) {
    if (_figure) _figure->showSelf();
    switch (_phase) {
        case 1:
            if (_figure) _figure->removeWorkMaterial();
            idle();
            _phase = 2;
            // A pet standing at a building sets off at once in phase 2; any other first rests for
            // a step of 3 in phase 5.
            if (isJiaGongChangFindPoint(_target)) break;
            idle();
            _phase = 5;
            resetStep(3.f);
            break;
        case 2:
            if (_noHome && _figure) _figure->petSay(_workSay);
            idle();
            _target = PathInfo::getInstance()->getWaJiuePosition();
            findPath(_target);
            _phase = 3;
            break;
        case 3:
        case 8:
            idle();
            // Without a finder there is nothing to wait for, so the pet returns to the phase that
            // requests one: 3 goes back to 2, 8 back to 7.
            if (!_finder) {
                _phase = _phase == 3 ? 2 : 7;
                resetStep();
            } else if (takeFoundPath()) {
                _phase = _phase == 3 ? 4 : 9;
            }
            break;
        case 4:
            if (hasPoints()) {
                walkStep(dt);
                break;
            }
            // A null list means that no walk was begun, so there is no last step to wait for.
            if (_pathList && !stepDone(dt)) break;
            idle();
            _phase = 5;
            resetStep(1.f);
            break;
        case 5:
            idle();
            if (stepDone(dt)) {
                resetStep();
                _phase = 6;
            }
            break;
        case 6:
            idle();
            if (stepDone(dt)) {
                // With _walksLeft at 2 on the first arrival here, the pet goes out twice more,
                // leaving 1 and then 0, and the third arrival leads to phase 7.
                if (_walksLeft < 1) {
                    _phase = 7;
                } else {
                    --_walksLeft;
                    _phase = 2;
                }
            }
            break;
        case 7: {
            // Cleared first so that a workplace from the previous round can't be taken for the new
            // choice when no building is found.
            setWorkplace(nullptr);
            _target = {0.f, 0.f};
            const int m = showWajue();
            if (m >= 0) {
                // Material 10 asks for a building of type 2028, material 11 for one of type 2027.
                _target = getFindPoint(m < 11);
                if (_target != engine::Vec2(0.f, 0.f) && _figure) {
                    _figure->addWorkMaterial(ScDataManager::getInstance()->getMaterialsIconById(m));
                }
            }
            // With no material or no place to take it, the pet skips the delivery and begins a new
            // round; showWajue has already drawn its number of walks.
            if (_target == engine::Vec2(0.f, 0.f)) {
                _phase = 1;
                break;
            }
            idle();
            findPath(_target);
            // Recorded after getFindPoint has set the workplace; phase 10 compares against it to
            // notice a building that moved while the pet was on its way.
            _workplaceTile = getLeftTopPos();
            _phase = 8;
            break;
        }
        case 9:
            if (!_pathList) {
                idle();
                _phase = 7;
                resetStep();
            } else if (walkThenIdle(dt)) {
                _phase = 10;
                resetStep(3.f);
            }
            break;
        case 10:
            idle();
            // Catches a move that happened during the walk, so the pet follows the building before
            // it starts its last rest.
            if (_workplace && getLeftTopPos() != _workplaceTile) {
                standAtWorkplace();
            } else {
                _stepElapsed = 0.f;
                _stepDuration = 1.f;
                _phase = 11;
            }
            break;
        case 11:
            idle();
            if (stepDone(dt)) {
                _phase = 1;
                resetStep();
            }
            break;
        default:
            break;
    }
}
