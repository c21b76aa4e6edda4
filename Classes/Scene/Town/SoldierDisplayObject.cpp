// SoldierDisplayObject: the walking pet's state decision, its switches between state logics, its figure and its ordering.
#include "Scene/Town/SoldierDisplayObject.h"

#include <string>
#include <utility>

#include "Foundation/ResourceManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/SoldierLogic.h"
#include "Scene/Town/SoldierSprite.h"
#include "engine/scene/Node.h"

namespace {

using town::assignLogic;
using town::endLogic;

// Cuts the last five characters off the breed's rsbase: a name of eight characters keeps its first
// three. A name of five or fewer, or a pet without a breed, gives an empty string.
std::string artBaseOf(const ZQMyPetBreedInfo* pet) {
    const ZQPetsBreed* breed = pet ? pet->getPetsBreed() : nullptr;
    if (!breed) return {};
    const std::string rsbase = breed->getRsbase();
    return rsbase.size() > 5 ? rsbase.substr(0, rsbase.size() - 5) : std::string();
}

Say sayOf(const ZQMyPetBreedInfo* pet) {
    const ZQPetsBreed* breed = pet ? pet->getPetsBreed() : nullptr;
    return breed ? breed->getSay() : Say{};
}

int workOf(const SoldierDisplayObject* walker) {
    const ZQMyPetBreedInfo* pet = walker ? walker->getSoldierData() : nullptr;
    return pet && pet->getPetInfo() ? pet->getPetInfo()->getWork() : 0;
}

}  // namespace

SoldierDisplayObject* SoldierDisplayObject::create(ZQMyPetBreedInfo* data) { return create(data, nullptr, false); }

// The walker comes back autoreleased, so a caller that keeps it must retain it.
SoldierDisplayObject* SoldierDisplayObject::create(ZQMyPetBreedInfo* data, BaseLayer* layer, bool inWarQueue) {
    auto* walker = new SoldierDisplayObject();
    if (!walker->initWithData(data)) {
        return static_cast<SoldierDisplayObject*>(engine::detail::discardFailedObject(walker));
    }
    walker->_baseLayer = layer;
    walker->_inWarQueue = inWarQueue;
    walker->autorelease();
    return walker;
}

SoldierDisplayObject::~SoldierDisplayObject() {
    // The logics end first, while the record and this walker, which the work logic was handed,
    // still exist.
    clearFindPath();
    if (_soldierData) _soldierData->release();
}

bool SoldierDisplayObject::initWithData(ZQMyPetBreedInfo* data) {
    setSoldierData(data);
    return true;
}

void SoldierDisplayObject::setSoldierData(ZQMyPetBreedInfo* data) {
    // Retained before the old one is released: when the same record is set again, its count cannot
    // drop to 0 in between.
    if (data) data->retain();
    if (_soldierData) _soldierData->release();
    _soldierData = data;
}

void SoldierDisplayObject::setIdleLogic(SoldierIdleLogic* logic) { assignLogic(_idleLogic, logic); }
void SoldierDisplayObject::setSeedLogic(SoldierSeedLogic* logic) { assignLogic(_seedLogic, logic); }
void SoldierDisplayObject::setWorkLogic(SoldierWorkLogic* logic) { assignLogic(_workLogic, logic); }
void SoldierDisplayObject::setGoHomeLogic(SoldierGohomeLogic* logic) { assignLogic(_goHomeLogic, logic); }
void SoldierDisplayObject::setHomeOutLogic(SoldierOutFromHomeLogic* logic) { assignLogic(_homeOutLogic, logic); }
void SoldierDisplayObject::setReleaseLogic(SoldierReleaseLogic* logic) { assignLogic(_releaseLogic, logic); }
void SoldierDisplayObject::setInVillaLogic(SoldierInVillaLogic* logic) { assignLogic(_inVillaLogic, logic); }
void SoldierDisplayObject::setGoVillaLogic(SoldierGoVillaLogic* logic) { assignLogic(_goVillaLogic, logic); }
void SoldierDisplayObject::setOutVillaLogic(SoldierOutFromVillaLogic* logic) { assignLogic(_outVillaLogic, logic); }
void SoldierDisplayObject::setCheerLogic(SoldierCheerLogic* logic) { assignLogic(_cheerLogic, logic); }

float SoldierDisplayObject::moveSpeed() const {
    return _soldierData && _soldierData->getPetInfo() ? static_cast<float>(_soldierData->getPetInfo()->getSpeed()) : 0.f;
}

// -1 stands for no home; removeSprite and the go-home logic receive it unchanged in that case.
int SoldierDisplayObject::getHomtBdid() const { return _homeBuild ? _homeBuild->getBdid() : -1; }

// Not the opposite of isInHome: a working pet that has a house answers true to both.
// dealFirstEnter uses this one to decide whether the pet keeps its figure.
bool SoldierDisplayObject::isInMap() const {
    const bool inVilla = _soldierData && _soldierData->isInVilla();
    return inVilla || _inWork || _inWarQueue || !_homeBuild;
}

bool SoldierDisplayObject::isInHome() const {
    const bool inVilla = _soldierData && _soldierData->isInVilla();
    return !inVilla && _homeBuild;
}

// --- decision and switching ------------------------------------------------------------------

void SoldierDisplayObject::dealComputeState() {
    // A decision is made once per request. It only writes _nextState, and switchState carries it
    // out, perhaps frames later. The order of the tests is the priority: release, work, war queue,
    // no home, villa, then house. Branches that match nothing, such as a villa pet already in its
    // villa, leave _nextState as it was.
    if (!_needComputeState) return;
    _needComputeState = false;
    const bool inVilla = _soldierData && _soldierData->isInVilla();
    if (_isNeedRelease) {
        _nextState = SoldierStateRelease;
    } else if (_inWork) {
        _nextState = SoldierStateWork;
    } else if (_inWarQueue) {
        _nextState = inVilla ? SoldierStateGoVilla : SoldierStateIdle;
    } else if (!_homeBuild) {
        _nextState = SoldierStateIdle;
    } else if (inVilla) {
        // The new-villa mark is used up only when the walk there is chosen. A pet still in its
        // house leaves first and keeps the mark: InHome becomes OutHome, and the decision after
        // that logic ends picks GoVilla and clears it.
        if (_soldierData->getIsNewBdid() && _state != SoldierStateInHome) {
            _nextState = SoldierStateGoVilla;
            _soldierData->setIsNewBdid(false);
        } else if (_state == SoldierStateInHome) {
            _nextState = SoldierStateOutHome;
        } else if (_state != SoldierStateInVilla) {
            _nextState = SoldierStateGoVilla;
        }
    } else if (_state == SoldierStateInVilla) {
        _nextState = SoldierStateOutVilla;
    } else if (_state != SoldierStateInHome) {
        _nextState = SoldierStateGoHome;
    }
    if (_homeBuild && _figure) _figure->stopPetSay(0.f);
    // Work to work is no change for switchState, which returns at once, so a home gained or lost
    // meanwhile is passed to the running work logic here.
    if (_nextState == SoldierStateWork && _state == SoldierStateWork && _workLogic) {
        _workLogic->setNoHome(!_homeBuild);
        _workLogic->changeSayState();
    }
}

void SoldierDisplayObject::putOn(const engine::Vec2& tile) {
    if (_figure) _figure->setTilePosition(tile);
}

// Ends the old state's logic, makes sure there is a figure, then builds the new state's logic.
// When it has to wait it returns with _nextState intact, and updateLogic tries again on its next
// call.
void SoldierDisplayObject::switchState() {
    if (_nextState == _state) return;
    // A sowing, a way out of the house or a release still under way keeps everything as it is.
    if (_seedLogic) {
        if (!_seedLogic->hasFinishSeeded()) return;
        endLogic(_seedLogic);
    }
    if (_homeOutLogic) {
        if (!_homeOutLogic->getIsOver()) return;
        endLogic(_homeOutLogic);
    }
    if (_releaseLogic) {
        if (!_releaseLogic->getIsOver()) return;
        _isRelease = true;
        endLogic(_releaseLogic);
    }
    // Unlike the three above, these are cut short without asking whether they are over. They go
    // before a figure is made or the next logic is built.
    endLogic(_goHomeLogic);
    endLogic(_idleLogic);
    endLogic(_workLogic);
    endLogic(_inVillaLogic);
    endLogic(_goVillaLogic);
    endLogic(_outVillaLogic);
    // removeSprite took the figure away when the pet went in, so a new one is made and set on the
    // house point remembered then, replacing createSprite's default tile.
    if (_state == SoldierStateInHome) {
        createSprite(_tileMap);
        putOn(_housePoint);
        resortZOder(-1);
    }
    if (_figure) {
        _figure->showSelf();
    } else {
        createSprite(_tileMap);
        putOn(_housePoint);
    }
    // Leaving a villa or house goes through its way out first, whatever was decided. A pet at home
    // that is chosen for work gets OutHome instead of Work; when that logic is over, updateLogic
    // asks for a new decision, which then yields Work.
    if (_state == SoldierStateInVilla) _nextState = SoldierStateOutVilla;
    if (_state == SoldierStateInHome) _nextState = SoldierStateOutHome;
    if (_figure) {
        _figure->stopPetSay(0.f);
        _figure->removeWorkMaterial();
    }
    makeLogicFor(_nextState);
    _state = _nextState;
    // Updated only after makeLogicFor, which reads the old value: the go-home logic speaks only if
    // the pet had no home at the previous switch.
    _hadHome = _homeBuild != nullptr;
    changeSayState();
}

// Creates the logic of one state and stores it in that state's field. The field is overwritten
// without ending what it held, so the caller ends the old logic first, as switchState and
// dealFirstEnter do. States without a logic, such as InHome, create nothing.
void SoldierDisplayObject::makeLogicFor(int state) {
    const float speed = moveSpeed();
    const Say say = sayOf(_soldierData);
    const int villaBdid = _soldierData ? _soldierData->getBdid() : 0;
    // Read after switchState has placed the figure, so a pet coming out of its house starts from
    // the house point. Without a figure the tile is (-1, -1).
    const engine::Vec2 tile = _figure ? _figure->getLeftTopTile() : engine::Vec2(-1.f, -1.f);
    SoldierBaseLogic* logic = nullptr;
    switch (state) {
        case SoldierStateIdle:
            _idleLogic = new SoldierIdleLogic();
            _idleLogic->setHeld(_held);
            logic = _idleLogic;
            break;
        case SoldierStateWork:
            _workLogic = new SoldierWorkLogic();
            _workLogic->setBaselayer(_baseLayer);
            _workLogic->setSoldierData(this);
            _workLogic->setNoHome(!_homeBuild);
            _workLogic->setInWorkSay(say.homeNoHouse);
            logic = _workLogic;
            break;
        case SoldierStateSeed:
            _seedLogic = new SoldierSeedLogic(_digBatch);
            logic = _seedLogic;
            break;
        case SoldierStateGoHome:
            _goHomeLogic = new SoldierGohomeLogic(getHomtBdid());
            _goHomeLogic->setGoHomeSay(say.homeLiveHouse);
            _goHomeLogic->setIsSay(!_hadHome);
            logic = _goHomeLogic;
            break;
        case SoldierStateOutHome:
            _homeOutLogic = new SoldierOutFromHomeLogic(tile);
            logic = _homeOutLogic;
            break;
        case SoldierStateOutVilla:
            _outVillaLogic = new SoldierOutFromVillaLogic(tile);
            logic = _outVillaLogic;
            break;
        case SoldierStateGoVilla:
            _goVillaLogic = new SoldierGoVillaLogic(villaBdid);
            _goVillaLogic->setBtid(_homeBuild ? _homeBuild->getBtid() : 0);
            logic = _goVillaLogic;
            break;
        case SoldierStateInVilla:
            _inVillaLogic = new SoldierInVillaLogic(villaBdid);
            _inVillaLogic->setBtid(_homeBuild ? _homeBuild->getBtid() : 0);
            logic = _inVillaLogic;
            break;
        case SoldierStateRelease:
            _releaseLogic = new SoldierReleaseLogic();
            _releaseLogic->setReleaseSay(say.homeFreeing);
            logic = _releaseLogic;
            break;
        default:
            break;
    }
    if (!logic) return;
    logic->setMoveSpeed(speed);
    logic->setSoldierDisSprite(_figure);
    // Comes last, once the work logic has its speed and figure.
    if (state == SoldierStateWork) _workLogic->randState();
}

// Requests a state from outside the normal decision and tries the switch at once. Plots given
// while a sowing is unfinished join that sowing; otherwise a non-empty list replaces the batch for
// the next seed logic, and an empty one leaves the earlier batch in place.
void SoldierDisplayObject::changeState(int state, const engine::Vector<BuildDisplayObject*>& plots) {
    if (state != _state) {
        if (_seedLogic && !_seedLogic->hasFinishSeeded()) {
            _seedLogic->addArray(plots);
        } else if (!plots.empty()) {
            _digBatch = plots;
        }
        _nextState = state;
        if (_figure) {
            _figure->removeWorkMaterial();
            _figure->stopPetSay(0.f);
        }
        // An unfinished sowing makes this return without switching; the requested state then waits
        // in _nextState.
        switchState();
    } else if (state == SoldierStateSeed && _seedLogic) {
        // The pet is sowing already, so the plots are added to the running logic instead of
        // starting a new one.
        _seedLogic->addArray(plots);
    }
}

// One frame: decide, switch, then advance the logic of the current state. A logic that is over
// does not switch by itself; it asks for a decision or sets _nextState, which takes effect on the
// next call. Once _isRelease is set, nothing here runs.
void SoldierDisplayObject::updateLogic(float dt) {
    if (_isRelease) return;
    dealComputeState();
    switchState();
    if (!_figure) return;
    // While the pet is selected, the cheer takes the frame and the state's own logic stands still;
    // it resumes where it was when the cheer is over.
    if (_isSelect) {
        if (!_cheerLogic) {
            _cheerLogic = new SoldierCheerLogic();
            _cheerLogic->setSoldierDisSprite(_figure);
        }
        _cheerLogic->updateLogic(dt);
        if (_cheerLogic->getIsOver()) {
            endLogic(_cheerLogic);
            _isSelect = false;
        }
        _figure->updateFrame(dt);
        return;
    }
    _figure->updateFrame(dt);
    switch (_state) {
        case SoldierStateNone:
            // The starting state has no logic of its own; the next call's switchState builds the
            // idle one.
            _nextState = SoldierStateIdle;
            break;
        case SoldierStateIdle:
            if (_idleLogic) _idleLogic->updateLogic(dt);
            break;
        case SoldierStateWork:
            if (_workLogic) _workLogic->updateLogic(dt);
            break;
        case SoldierStateSeed:
            if (_seedLogic) {
                _seedLogic->updateLogic(dt);
                if (_seedLogic->hasFinishSeeded()) _needComputeState = true;
            }
            break;
        case SoldierStateGoHome:
            if (_goHomeLogic) {
                _goHomeLogic->updateLogic(dt);
                // Both fields are set together, so switchState sees no change and does not turn
                // the arrival into a way out. If no new decision comes between, the next call
                // reaches the InHome case, where removeSprite ends this logic and removes the
                // figure.
                if (_goHomeLogic->getIsOver()) _state = _nextState = SoldierStateInHome;
            }
            break;
        case SoldierStateInHome:
            removeSprite();
            break;
        case SoldierStateOutHome:
            if (_homeOutLogic) {
                _homeOutLogic->updateLogic(dt);
                if (_homeOutLogic->getIsOver()) _needComputeState = true;
            }
            break;
        case SoldierStateOutVilla:
            if (_outVillaLogic) {
                _outVillaLogic->updateLogic(dt);
                if (_outVillaLogic->getIsOver()) _needComputeState = true;
            }
            break;
        case SoldierStateGoVilla:
            if (_goVillaLogic) {
                _goVillaLogic->updateLogic(dt);
                // Only the wish is set, unlike the arrival at a house: the next switchState has to
                // end the walk and build the in-villa logic.
                if (_goVillaLogic->getIsOver()) _nextState = SoldierStateInVilla;
            }
            break;
        case SoldierStateInVilla:
            if (_inVillaLogic) _inVillaLogic->updateLogic(dt);
            break;
        case SoldierStateRelease:
            if (_releaseLogic) {
                _releaseLogic->updateLogic(dt);
                if (_releaseLogic->getIsOver()) _isRelease = true;
            }
            break;
        default:
            break;
    }
}

// Ends every logic, the cheer included, without waiting for one to be over. The state fields stay
// as they are, so a caller that goes on using the walker sets them itself, as removeSprite does.
void SoldierDisplayObject::clearFindPath() {
    endLogic(_idleLogic);
    endLogic(_seedLogic);
    endLogic(_workLogic);
    endLogic(_goHomeLogic);
    endLogic(_homeOutLogic);
    // A release that is cut off counts as completed.
    if (_releaseLogic) _isRelease = true;
    endLogic(_releaseLogic);
    endLogic(_inVillaLogic);
    endLogic(_goVillaLogic);
    endLogic(_outVillaLogic);
    endLogic(_cheerLogic);
}

// --- the figure ----------------------------------------------------------------------------

void SoldierDisplayObject::registerArt() {
    const std::string base = artBaseOf(_soldierData);
    ResourceManager::getInstance()->addSearchPath("res/pets/" + base);
    SoldierFrameManager::shareInstance()->addPlistForCache("res/pets/" + base + "/" + base, base);
}

// Replaces the figure if there is one. The map is remembered even when null, in which case the
// walker is left without a figure; switchState later uses the remembered map to make a new one.
void SoldierDisplayObject::createSprite(engine::Node* tileMap) {
    if (_figure) {
        _figure->removeFromParentAndCleanup(true);
        _figure = nullptr;
    }
    _tileMap = tileMap;
    if (!tileMap) return;
    const engine::Vec2 start = PathInfo::getInstance()->getIslandPosition();
    registerArt();
    const std::string base = artBaseOf(_soldierData);
    SoldierSprite* figure = SoldierSprite::create();
    figure->setBaselayer(_baseLayer);
    figure->initWithParam(SoldierFrameManager::shareInstance()->getSoldierFrameObj(base));
    // A default place on the island; callers that know a better tile move the figure afterwards
    // with putOn.
    figure->setTilePosition(start);
    figure->setSoldierData(_soldierData);
    figure->setScale(0.5f);
    const ZQPetInfo* form = _soldierData ? _soldierData->getPetInfo() : nullptr;
    if (form && !form->getChangecolor().empty()) figure->changePetColor(form->getChangecolor());
    figure->setPlist("res/pets/" + base + "/" + base + ".plist");
    tileMap->addChild(figure, kFigureZ);
    _figure = figure;
    _figure->resetChirdPosition();
}

// Changes colour and frames on the existing figure, so its tile and the logics that point at it
// stay valid. A pet without a figure needs nothing here, since createSprite reads the record
// afresh.
void SoldierDisplayObject::upgradeSoldier() {
    if (!_figure) return;
    registerArt();
    const ZQPetInfo* form = _soldierData ? _soldierData->getPetInfo() : nullptr;
    if (form && !form->getChangecolor().empty()) _figure->changePetColor(form->getChangecolor());
    _figure->setFrameObj(SoldierFrameManager::shareInstance()->getSoldierFrameObj(artBaseOf(_soldierData)));
    _figure->resetChirdPosition();
}

void SoldierDisplayObject::removeSprite() {
    if (!_figure) return;
    // The logics still point at the figure: they are ended before it goes.
    clearFindPath();
    _figure->removeFromParentAndCleanup(true);
    _figure = nullptr;
    _state = _nextState = SoldierStateInHome;
    // Taken now, while the home is known, for the figure that switchState makes when the pet comes
    // out again.
    _housePoint = PathInfo::getInstance()->getHomePosition(getHomtBdid());
    // Stops updateLogic at its first test: a pet inside its house has nothing to advance.
    _isRelease = true;
}

// Works once per walker and skips the walking-in states: a pet that belongs indoors loses its
// figure at once, and a villa pet that does not work starts inside the villa.
void SoldierDisplayObject::dealFirstEnter() {
    if (!_firstEnter) return;
    _firstEnter = false;
    if (!isInMap()) {
        removeSprite();
        return;
    }
    changeSayState();
    if (_soldierData && _soldierData->isInVilla() && !_inWork) {
        // Both fields are equal, so the next switchState leaves the logic built below alone unless
        // a new decision differs.
        _state = _nextState = SoldierStateInVilla;
        const PathInfo* walkMap = PathInfo::getInstance();
        putOn(_homeBuild ? walkMap->getVillaPosition(_homeBuild->getBdid()) : walkMap->getVillaPosition());
        endLogic(_inVillaLogic);
        makeLogicFor(SoldierStateInVilla);
    }
}

void SoldierDisplayObject::changeTilePoint(const engine::Vec2& tile) {
    if (_figure) _figure->changeToPoint(tile);
}

// The flag is kept as well as passed on, because an idle logic made later takes it from _held.
// Letting go asks for a new decision.
void SoldierDisplayObject::setIdle(bool held) {
    _held = held;
    if (_idleLogic) _idleLogic->setHeld(held);
    if (!held) _needComputeState = true;
}

// The homeless line is spoken only by a pet with neither a home nor work.
void SoldierDisplayObject::changeSayState() {
    if (!_figure) return;
    if (_homeBuild || _inWork) {
        _figure->stopPetSay(0.f);
    } else {
        _figure->petSay(sayOf(_soldierData).homeNoHouse);
    }
}

void SoldierDisplayObject::resortZOder(int z) {
    if (!_figure) return;
    _figure->resortZOder();
    // In a villa the given order replaces the figure's own: z = 7 puts it at 8. In other states z
    // has no effect, so the -1 from switchState, passed while the state is still InHome, is never
    // applied.
    if (_state == SoldierStateInVilla) _figure->setLocalZOrder(z + 1);
}

// Only reads the figure's order and changes nothing; 0 without a figure.
int SoldierDisplayObject::resetZOrder() const { return _figure ? _figure->zOrder() : 0; }

// --- ordering ------------------------------------------------------------------------------

bool SoldierDisplayObject::operator<(const SoldierDisplayObject& other) const { return workOf(this) < workOf(&other); }

bool SoldierDisplayObject::operator>(const SoldierDisplayObject& other) const { return workOf(this) > workOf(&other); }

// Sorts the array in place by falling work. A null array or fewer than two entries is left alone.
void SoldierDisplayObject::startCompareSoldier(SoldierDisplayObject** pets, int count) {
    if (pets && count > 1) run(pets, 0, count - 1);
}

// Quicksort around the middle pet's work, held as a number so that swaps cannot change it. The
// comparisons are strict, so a pet equal to the pivot stops both scans and keeps them inside the
// range; equals may therefore change places. Works 10, 40, 20: the pivot 40 gives 40, 10, 20, then
// the range from index 1 is sorted to 40, 20, 10.
void SoldierDisplayObject::run(SoldierDisplayObject** pets, int low, int high) {
    int i = low;
    int j = high;
    const int pivot = workOf(pets[(low + high) / 2]);
    while (i <= j) {
        while (workOf(pets[i]) > pivot) ++i;
        while (workOf(pets[j]) < pivot) --j;
        if (i <= j) {
            std::swap(pets[i], pets[j]);
            ++i;
            --j;
        }
    }
    if (low < j) run(pets, low, j);
    if (i < high) run(pets, i, high);
}
