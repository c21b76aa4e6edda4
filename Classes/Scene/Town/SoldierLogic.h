// SoldierBaseLogic and the pets' walking states: strolling, working, sowing, going home or to the villa, cheering, release.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {
class PointArray;
}
class AStarPathFinder;
class BaseLayer;
class BuildDisplayObject;
class SoldierDisplayObject;
class SoldierSprite;

/**
 * One state of a walking figure: a search to a target tile, its result as a list of points
 * (the next one last) and the walk along it. Advanced once per frame by its owner. Main thread.
 */
class SoldierBaseLogic : public engine::Ref {
public:
    SoldierBaseLogic() = default;
    ~SoldierBaseLogic() override;

    virtual SoldierSprite* getSoldierDisSprite() const { return _figure; }
    virtual void setSoldierDisSprite(SoldierSprite* figure) { _figure = figure; }
    virtual float getMoveSpeed() const { return _moveSpeed; }
    virtual void setMoveSpeed(float speed) { _moveSpeed = speed; }
    virtual void findPath(const engine::Vec2& target);
    virtual void updateLogic(float /*dt*/) {}

    void clearFindPath();
    bool checkFindPath() const;
    void addFindPathPoints(const engine::PointArray* result);

    AStarPathFinder* getFinder() const { return _finder; }
    engine::PointArray* getPathList() const { return _pathList; }
    const engine::Vec2& getStartTile() const { return _startTile; }
    const engine::Vec2& getTargetTile() const { return _targetTile; }
    float getStepDuration() const { return _stepDuration; }
    float getStepElapsed() const { return _stepElapsed; }

protected:
    /** A search was started and its worker is done (or it was never queued). */
    bool finderFinished() const;
    /** Replaces the path list by a new empty one. */
    void newPathList(int capacity = 10);
    void resetStep(float duration = 0.f) {
        _stepDuration = duration;
        _stepElapsed = 0.f;
    }
    bool hasPoints() const;
    /** Idles while the search runs; once its path is taken up, `phase` moves on to 2 (the walk). */
    void awaitPath(int& phase) {
        idle();
        if (takeFoundPath()) phase = 2;
    }
    /** Once the search is done, its result becomes the path list and the step restarts: true then. */
    bool takeFoundPath();
    /**
     * The start of a stroll: idle while `held`; phase 0 searches a path to a round place and 1
     * waits for it, then phase 2 walks it. True when the frame is spent.
     */
    bool strollStart(int& phase, bool held);
    /** Walks the path a step; once it is walked and the step's time is up, idles: true then. */
    bool walkThenIdle(float dt);
    /** Counts `dt` into the step; true once the step's time is up. */
    bool stepDone(float dt) {
        _stepElapsed += dt;
        return _stepElapsed >= _stepDuration;
    }
    /** One walking step; `tileMoves` walks to whole tiles. Returns the point taken, when one was. */
    void walkStep(float dt, bool tileMoves = false, engine::Vec2* taken = nullptr);
    void idle();
    void walkAnimation();

    float _stepDuration = 0.f;
    float _stepElapsed = 0.f;
    AStarPathFinder* _finder = nullptr;
    engine::PointArray* _pathList = nullptr;
    engine::Vec2 _startTile{-1.f, -1.f};
    engine::Vec2 _targetTile{-1.f, -1.f};
    SoldierSprite* _figure = nullptr;
    float _moveSpeed = 0.f;
};

class SoldierIdleLogic : public SoldierBaseLogic {
public:
    void updateLogic(float dt) override;
    void setHeld(bool held) { _held = held; }
    bool getHeld() const { return _held; }
    int getPhase() const { return _phase; }

private:
    int _phase = 0;
    bool _held = false;
};

class SoldierWorkLogic : public SoldierBaseLogic {
public:
    SoldierWorkLogic();
    ~SoldierWorkLogic() override;

    void updateLogic(float dt) override;
    virtual bool getNoHome() const { return _noHome; }
    virtual void setNoHome(bool on) { _noHome = on; }
    virtual const std::string& getInWorkSay() const { return _workSay; }
    virtual void setInWorkSay(const std::string& key) { _workSay = key; }
    virtual SoldierDisplayObject* getSoldierData() const { return _pet; }
    virtual void setSoldierData(SoldierDisplayObject* pet) { _pet = pet; }
    virtual BaseLayer* getBaselayer() const { return _layer; }
    virtual void setBaselayer(BaseLayer* layer) { _layer = layer; }

    void randState();
    void productWalkTimes();
    void changeSayState();
    engine::Vec2 getFindPoint(bool food);
    bool isJiaGongChangFindPoint(const engine::Vec2& point) const;
    int showWajue();
    engine::Vec2 getLeftTopPos() const;
    void buildMove(engine::Ref* sender);

    int getPhase() const { return _phase; }
    void setPhase(int phase) { _phase = phase; }
    int getWalksLeft() const { return _walksLeft; }
    const engine::Vec2& getTarget() const { return _target; }
    BuildDisplayObject* getWorkplace() const { return _workplace; }

private:
    void standAtWorkplace();
    void setWorkplace(BuildDisplayObject* build);

    engine::Vec2 _target{-1.f, -1.f};
    int _phase = 1;
    int _walksLeft = 1;
    bool _noHome = false;
    std::string _workSay;
    SoldierDisplayObject* _pet = nullptr;
    BaseLayer* _layer = nullptr;
    BuildDisplayObject* _workplace = nullptr;
    engine::Vec2 _workplaceTile;
};

class SoldierSeedLogic : public SoldierBaseLogic {
public:
    explicit SoldierSeedLogic(const engine::Vector<BuildDisplayObject*>& plots);
    ~SoldierSeedLogic() override;

    void updateLogic(float dt) override;
    virtual bool getIsOver() const { return _isOver; }
    virtual void setIsOver(bool on) { _isOver = on; }

    void addArray(const engine::Vector<BuildDisplayObject*>& plots);
    bool hasFinishSeeded() const { return _finishSeeded; }
    void buildMove(engine::Ref* sender);
    const engine::Vector<BuildDisplayObject*>& getPlots() const { return _plots; }
    int getPhase() const { return _phase; }

private:
    engine::Vector<BuildDisplayObject*> _plots;
    int _phase = 0;
    bool _finishSeeded = false;
    bool _isOver = false;
    engine::Vec2 _plotTile;
};

class SoldierGohomeLogic : public SoldierBaseLogic {
public:
    explicit SoldierGohomeLogic(int bdid) : _bdid(bdid) {}
    void updateLogic(float dt) override;
    virtual int getBdid() const { return _bdid; }
    virtual void setBdid(int bdid) { _bdid = bdid; }
    virtual bool getIsOver() const { return _isOver; }
    virtual void setIsOver(bool on) { _isOver = on; }
    virtual bool getIsSay() const { return _isSay; }
    virtual void setIsSay(bool on) { _isSay = on; }
    virtual const std::string& getGoHomeSay() const { return _goHomeSay; }
    virtual void setGoHomeSay(const std::string& key) { _goHomeSay = key; }

protected:
    /** Where the walk goes; the villa walk overrides it. */
    virtual engine::Vec2 homeTarget() const;
    /** The speech is removed over 0.5 s at the end: with say set, or always for the villa walk. */
    virtual bool fadesSpeechAtEnd() const { return _isSay; }
    /** A pet says its speech every frame of the walk; people only once the walk ends. */
    virtual void sayOnTheWay();
    virtual void sayAtWalkEnd() {}

    engine::Vec2 _target;
    int _bdid;
    bool _isOver = false;
    bool _isSay = false;
    std::string _goHomeSay;
    int _phase = 0;
};

class SoldierGoVillaLogic : public SoldierGohomeLogic {
public:
    explicit SoldierGoVillaLogic(int bdid) : SoldierGohomeLogic(bdid) {}
    virtual int getBtid() const { return _btid; }
    virtual void setBtid(int btid) { _btid = btid; }

protected:
    engine::Vec2 homeTarget() const override;
    bool fadesSpeechAtEnd() const override { return true; }

private:
    int _btid = 0;
};

class SoldierInVillaLogic : public SoldierBaseLogic {
public:
    explicit SoldierInVillaLogic(int bdid) : _bdid(bdid) {}
    void updateLogic(float dt) override;
    virtual int getBdid() const { return _bdid; }
    virtual void setBdid(int bdid) { _bdid = bdid; }
    virtual const std::string& getInVillaSay() const { return _villaSay; }
    virtual void setInVillaSay(const std::string& key) { _villaSay = key; }
    virtual int getBtid() const { return _btid; }
    virtual void setBtid(int btid) { _btid = btid; }

private:
    engine::Vec2 _target;
    int _bdid;
    std::string _villaSay;
    int _btid = 0;
    int _phase = 1;
};

class SoldierOutFromHomeLogic : public SoldierBaseLogic {
public:
    explicit SoldierOutFromHomeLogic(const engine::Vec2& houseTile) : _houseTile(houseTile) {}
    void updateLogic(float dt) override;
    virtual bool getIsOver() const { return _isOver; }
    virtual void setIsOver(bool on) { _isOver = on; }

protected:
    virtual engine::Vec2 outPoint() const;

    engine::Vec2 _houseTile;
    bool _isOver = false;
    int _phase = 0;
};

class SoldierOutFromVillaLogic : public SoldierOutFromHomeLogic {
public:
    explicit SoldierOutFromVillaLogic(const engine::Vec2& tile) : SoldierOutFromHomeLogic(tile) {}

protected:
    engine::Vec2 outPoint() const override;
};

class SoldierCheerLogic : public SoldierBaseLogic {
public:
    void updateLogic(float dt) override;
    virtual bool getIsOver() const { return _isOver; }
    virtual void setIsOver(bool on) { _isOver = on; }

protected:
    int _phase = 0;
    bool _isOver = false;
};

class SoldierReleaseLogic : public SoldierBaseLogic {
public:
    void updateLogic(float dt) override;
    virtual const std::string& getReleaseSay() const { return _releaseSay; }
    virtual void setReleaseSay(const std::string& key) { _releaseSay = key; }
    virtual bool getIsOver() const { return _isOver; }
    virtual void setIsOver(bool on) { _isOver = on; }

private:
    std::string _releaseSay;
    bool _isOver = false;
    int _phase = 0;
};

namespace town {

/** Ends a logic: its search first, then the logic itself. */
template <class T>
void endLogic(T*& logic) {
    if (!logic) return;
    logic->clearFindPath();
    logic->release();
    logic = nullptr;
}

/** Puts a logic in a slot, ending the one it replaces. */
template <class T>
void assignLogic(T*& slot, T* logic) {
    if (slot == logic) return;
    if (logic) logic->retain();
    endLogic(slot);
    slot = logic;
}

}  // namespace town
