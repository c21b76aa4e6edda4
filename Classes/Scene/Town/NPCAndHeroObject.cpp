// NPCAndHeroObject: the people's four-state cycle, their figure, and the stroll, house and select logics.
#include "Scene/Town/NPCAndHeroObject.h"

#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/SoldierFrameManager.h"
#include "Scene/Town/SoldierSprite.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kBubbleScale = 1.25f;

using town::assignLogic;
using town::endLogic;

// Sent when a figure vanishes into the house and again when its stay there ends.
void postUpgradeTips() {
    engine::NotificationCenter::getInstance()->postNotification(NPCAndHeroObject::kUpgradeTipsNotice);
}

}  // namespace

// --- the logics ----------------------------------------------------------------------------

void NPCIdleLogic::updateLogic(float dt) {
    if (strollStart(_phase, _held)) return;
    switch (_phase) {
        case 2:
            if (hasPoints()) {
                walkAnimation();
                walkStep(dt);
            } else if (stepDone(dt)) {
                _phase = 3;
                resetStep(1.f);
                // Values 0 to 30 pass, so the unique pose comes up about 31 times in 100.
                const bool unique = engine::rand48::lrand48() % 100 < 31;
                if (_figure) _figure->startAnimation(unique ? SoldierAnimationUnique : SoldierAnimationIdle);
            }
            break;
        case 3:
            if (stepDone(dt)) {
                _phase = 0;
                resetStep();
                // Values 91 to 99 pass, about 9 in 100. An NPC never gets here, and a hero without
                // a home build keeps strolling.
                if (!_isNPC && engine::rand48::lrand48() % 100 > 90 && _homeBuild) _phase = 4;
            }
            break;
        default:
            break;
    }
}

// removeSprite takes the house point from the same lookup, so the figure comes out where this walk
// leads.
engine::Vec2 NPCGohomeLogic::homeTarget() const { return PathInfo::getInstance()->getHumanHomePosition(_bdid); }

void NPCGohomeLogic::sayAtWalkEnd() {
    if (!_isSay || !_figure) return;
    _figure->petSay(_goHomeSay);
    // A pet keeps the bubble scale it already has.
    if (!_figure->getIsPet() && _figure->getSpeechBubble()) _figure->getSpeechBubble()->setScale(kBubbleScale);
}

// The first call just draws the stay and does not count its dt: a draw of 12 gives 42 seconds.
// Later calls count down, and once over the logic ignores further calls.
void NPCInHomeLogic::updateLogic(float dt) {
    if (_isOver) return;
    if (_phase == 0) {
        _timeLeft = 30.f + static_cast<float>(engine::rand48::lrand48() % 30);
        _phase = 1;
    } else {
        _timeLeft -= dt;
        if (_timeLeft <= 0.f) _isOver = true;
    }
}

// The first call starts the pose and later ones poll for its end. Without a figure it never
// becomes over, so the owner has to check for a missing figure itself.
void NPCCheerLogic::updateLogic(float /*dt*/) {
    if (!_figure || _isOver) return;
    if (_phase == 0) {
        _figure->startSelect();
        _phase = 1;
    } else if (_figure->isCheerOver()) {
        _figure->stopCheer();
        _isOver = true;
    }
}

// --- the figure ---------------------------------------------------------------------------

NPCAndHeroObject::NPCAndHeroObject(const std::string& rsbase, bool isNPC) : _isNPC(isNPC), _rsbase(rsbase) {}

// Ends the logics it owns; the figure is left to the tile map that holds it as a child.
NPCAndHeroObject::~NPCAndHeroObject() {
    endLogic(_strollLogic);
    endLogic(_selectLogic);
    endLogic(_goHomeLogic);
    endLogic(_outHomeLogic);
    endLogic(_inHomeLogic);
}

void NPCAndHeroObject::setCheerLogic(NPCIdleLogic* logic) { assignLogic(_strollLogic, logic); }
void NPCAndHeroObject::setIdleLogic(NPCCheerLogic* logic) { assignLogic(_selectLogic, logic); }
void NPCAndHeroObject::setGoHomeLogic(NPCGohomeLogic* logic) { assignLogic(_goHomeLogic, logic); }
void NPCAndHeroObject::setOutHomeLogic(NPCOutFromHomeLogic* logic) { assignLogic(_outHomeLogic, logic); }
void NPCAndHeroObject::setinHomeLogic(NPCInHomeLogic* logic) { assignLogic(_inHomeLogic, logic); }

// Drops the previous figure first, so there is at most one. The node is remembered because
// switchState uses it to make a new figure when the person leaves the house.
void NPCAndHeroObject::createSprite(engine::Node* tileMap) {
    if (_figure) {
        _figure->removeFromParentAndCleanup(true);
        _figure = nullptr;
    }
    _tileMap = tileMap;
    if (!tileMap) return;
    const engine::Vec2 start = PathInfo::getInstance()->getIslandPosition();
    SoldierFrameManager* frames = SoldierFrameManager::shareInstance();
    // The frames have to be in the cache before getSoldierFrameObj asks for them below.
    frames->addPlistNPCForCache(_rsbase);
    SoldierSprite* figure = SoldierSprite::create();
    figure->initWithParam(frames->getSoldierFrameObj(_rsbase));
    figure->setTilePosition(start);
    figure->setIsPet(false);
    figure->setScale(0.4f);
    if (figure->getSpeechBubble()) figure->getSpeechBubble()->setScale(kBubbleScale);
    // Starts at the largest int as z order, until resetZOrder sorts the figure among the others.
    tileMap->addChild(figure, kFigureZ);
    _figure = figure;
    _figure->resetNPCChirdPosition();
}

// Called on every frame spent in the house. The early return makes the removal, the house point
// and the notice happen once per stay.
void NPCAndHeroObject::removeSprite() {
    if (!_figure) return;
    _figure->removeFromParentAndCleanup(true);
    _figure = nullptr;
    // Both are set so that a removal from outside the cycle also leaves the person in the house
    // state, with no switch pending.
    _state = _nextState = 3;
    _housePoint = PathInfo::getInstance()->getHumanHomePosition(_btid);
    postUpgradeTips();
}

// Leaves the old state first and then enters the new one. The cycle is 1 stroll, 2 go home, 3 in
// the house, 4 come out, and back to 1; the initial 0 has nothing to clean up.
void NPCAndHeroObject::switchState() {
    if (_nextState == _state) return;
    switch (_state) {
        case 1: endLogic(_strollLogic); break;
        case 2: endLogic(_goHomeLogic); break;
        case 3:
            // The figure was removed on entering the house, so it is made again here, before state
            // 4 below reads its tile. createSprite puts it at the island position, hence the move
            // to the house point.
            createSprite(_tileMap);
            if (_figure) _figure->setTilePosition(_housePoint);
            resetZOrder();
            endLogic(_inHomeLogic);
            break;
        case 4: endLogic(_outHomeLogic); break;
        case 5: endLogic(_selectLogic); break;
        default: break;
    }
    BuildSprite* home = _homeBuild ? _homeBuild->getBuildSprite() : nullptr;
    SoldierBaseLogic* logic = nullptr;
    switch (_nextState) {
        case 1:
            _strollLogic = new NPCIdleLogic(_isNPC);
            _strollLogic->setMoveSpeed(_moveSpeed);
            _strollLogic->setSoldierDisSprite(_figure);
            // A new stroll logic starts out not held, so the flag kept in this object is passed on
            // each time.
            _strollLogic->setHeld(_held);
            break;
        case 2:
            _goHomeLogic = new NPCGohomeLogic(_btid);
            _goHomeLogic->setMoveSpeed(_moveSpeed);
            logic = _goHomeLogic;
            break;
        case 3:
            if (home) home->addSleepAnimation();
            _inHomeLogic = new NPCInHomeLogic();
            logic = _inHomeLogic;
            break;
        case 4:
            if (home) home->removeSleepAnimation();
            _outHomeLogic = new NPCOutFromHomeLogic(_figure ? _figure->getLeftTopTile() : engine::Vec2(-1.f, -1.f));
            _outHomeLogic->setMoveSpeed(_moveSpeed);
            logic = _outHomeLogic;
            break;
        case 5: endLogic(_selectLogic); break;
        default: break;
    }
    if (logic) logic->setSoldierDisSprite(_figure);
    _state = _nextState;
}

// Selection suspends the cycle: the state and its logic stay untouched and carry on after the
// pose. Otherwise a _nextState chosen in one frame takes effect in switchState on the next.
void NPCAndHeroObject::updateLogic(float dt) {
    if (_isSelect) {
        if (!_selectLogic) {
            _selectLogic = new NPCCheerLogic();
            _selectLogic->setSoldierDisSprite(_figure);
        }
        _selectLogic->updateLogic(dt);
        // The missing figure is tested too, because the cheer logic would otherwise never finish
        // and the person would stay selected.
        if (_selectLogic->getIsOver() || !_figure) {
            endLogic(_selectLogic);
            _isSelect = false;
        }
        if (_figure) _figure->updateFrame(dt);
        return;
    }
    if (_figure) _figure->updateFrame(dt);
    switchState();
    switch (_state) {
        case 1:
            if (!_strollLogic) break;
            // Set before the update, since the stroll logic needs a home build to decide on sleep
            // and a freshly made one has none.
            _strollLogic->setHomeBuild(_homeBuild);
            _strollLogic->updateLogic(dt);
            if (_strollLogic->needSleep() && !_isNPC && _homeBuild) _nextState = 2;
            if (_isNPC && !_homeBuild && _figure) {
                _figure->petSay(_say);
                if (_figure->getSpeechBubble()) _figure->getSpeechBubble()->setScale(kBubbleScale);
            }
            break;
        case 2:
            if (!_goHomeLogic) break;
            _goHomeLogic->updateLogic(dt);
            if (_goHomeLogic->getIsOver()) _nextState = 3;
            break;
        case 3:
            // Has to come before the stay is checked: removing a figure resets _nextState to 3 and
            // would undo the 4 set below.
            removeSprite();
            if (!_inHomeLogic) break;
            _inHomeLogic->updateLogic(dt);
            if (_inHomeLogic->getIsOver()) {
                _nextState = 4;
                postUpgradeTips();
            }
            break;
        case 4:
            if (!_outHomeLogic) break;
            _outHomeLogic->updateLogic(dt);
            if (_outHomeLogic->getIsOver()) _nextState = 1;
            break;
        default:
            break;
    }
}

int NPCAndHeroObject::resetZOrder() {
    if (!_figure) return 0;
    _figure->resortZOder();
    return _figure->zOrder();
}

// Stored as well as forwarded, so a hold set during another state still applies when the next
// stroll begins.
void NPCAndHeroObject::setIdle(bool held) {
    _held = held;
    if (_strollLogic) _strollLogic->setHeld(held);
}
