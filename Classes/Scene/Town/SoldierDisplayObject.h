// SoldierDisplayObject: a pet walking on the island: its record, house, drawn figure and eleven-state machine.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
}
class BaseLayer;
class BuildDisplayObject;
class SoldierCheerLogic;
class SoldierGohomeLogic;
class SoldierGoVillaLogic;
class SoldierIdleLogic;
class SoldierInVillaLogic;
class SoldierOutFromHomeLogic;
class SoldierOutFromVillaLogic;
class SoldierReleaseLogic;
class SoldierSeedLogic;
class SoldierSprite;
class SoldierWorkLogic;
class ZQMyPetBreedInfo;
class ZQUserBuilding;

/** SoldierState: the states of a walking pet. */
enum SoldierState : int {
    SoldierStateNone = 0,
    SoldierStateIdle = 1,
    SoldierStateWork = 2,
    SoldierStateSeed = 3,
    SoldierStateGoHome = 4,
    SoldierStateInHome = 5,
    SoldierStateOutHome = 6,
    SoldierStateGoVilla = 7,
    SoldierStateOutVilla = 8,
    SoldierStateInVilla = 9,
    SoldierStateRelease = 10,
};

/**
 * One of the player's pets on the town map. It retains its pet record and owns its state
 * logics; the house belongs to the account's BuildingManager and the figure to the tile map
 * (neither retained). The town layer creates it, steps it every frame and drops it once
 * `getIsRelease` holds. Main thread only.
 */
class SoldierDisplayObject : public engine::Ref {
public:
    /** The seeding state: such a pet is never chosen to work. */
    static constexpr int kStateSeeding = SoldierStateSeed;
    static constexpr int kFigureZ = 2147483647;

    /** A new autoreleased walker for the pet (which may be null). */
    static SoldierDisplayObject* create(ZQMyPetBreedInfo* data);
    /** The same, with the town layer and the battle-team flag the town layer gives. */
    static SoldierDisplayObject* create(ZQMyPetBreedInfo* data, BaseLayer* layer, bool inWarQueue);
    ~SoldierDisplayObject() override;

    virtual ZQUserBuilding* getHomeBuild() const { return _homeBuild; }
    virtual void setHomeBuild(ZQUserBuilding* building) { _homeBuild = building; }
    virtual bool getInWarQueue() const { return _inWarQueue; }
    virtual void setInWarQueue(bool on) { _inWarQueue = on; }
    virtual bool getInWork() const { return _inWork; }
    virtual void setInWork(bool v) { _inWork = v; }
    virtual bool getIsRelease() const { return _isRelease; }
    virtual void setIsRelease(bool on) { _isRelease = on; }
    /** The pet is about to be released and takes part in nothing. */
    virtual bool getIsNeedRelease() const { return _isNeedRelease; }
    virtual void setIsNeedRelease(bool v) { _isNeedRelease = v; }
    virtual bool getNeedComputeState() const { return _needComputeState; }
    virtual void setNeedComputeState(bool on) { _needComputeState = on; }
    virtual bool getIsSelect() const { return _isSelect; }
    virtual void setIsSelect(bool on) { _isSelect = on; }
    virtual bool getIsSelectsss() const { return _isSelectsss; }
    virtual void setIsSelectsss(bool on) { _isSelectsss = on; }

    // The state logics; a setter retains the new logic and releases the old one.
    virtual SoldierIdleLogic* getIdleLogic() const { return _idleLogic; }
    virtual void setIdleLogic(SoldierIdleLogic* logic);
    virtual SoldierSeedLogic* getSeedLogic() const { return _seedLogic; }
    virtual void setSeedLogic(SoldierSeedLogic* logic);
    virtual SoldierWorkLogic* getWorkLogic() const { return _workLogic; }
    virtual void setWorkLogic(SoldierWorkLogic* logic);
    virtual SoldierGohomeLogic* getGoHomeLogic() const { return _goHomeLogic; }
    virtual void setGoHomeLogic(SoldierGohomeLogic* logic);
    virtual SoldierOutFromHomeLogic* getHomeOutLogic() const { return _homeOutLogic; }
    virtual void setHomeOutLogic(SoldierOutFromHomeLogic* logic);
    virtual SoldierReleaseLogic* getReleaseLogic() const { return _releaseLogic; }
    virtual void setReleaseLogic(SoldierReleaseLogic* logic);
    virtual SoldierInVillaLogic* getInVillaLogic() const { return _inVillaLogic; }
    virtual void setInVillaLogic(SoldierInVillaLogic* logic);
    virtual SoldierGoVillaLogic* getGoVillaLogic() const { return _goVillaLogic; }
    virtual void setGoVillaLogic(SoldierGoVillaLogic* logic);
    virtual SoldierOutFromVillaLogic* getOutVillaLogic() const { return _outVillaLogic; }
    virtual void setOutVillaLogic(SoldierOutFromVillaLogic* logic);
    virtual SoldierCheerLogic* getCheerLogic() const { return _cheerLogic; }
    virtual void setCheerLogic(SoldierCheerLogic* logic);

    virtual SoldierSprite* getFigureSprite() const { return _figure; }
    virtual void setFigureSprite(SoldierSprite* figure) { _figure = figure; }
    virtual ZQMyPetBreedInfo* getSoldierData() const { return _soldierData; }
    virtual void setSoldierData(ZQMyPetBreedInfo* data);
    virtual BaseLayer* getBaselayer() const { return _baseLayer; }
    virtual void setBaselayer(BaseLayer* layer) { _baseLayer = layer; }

    // --- the state machine ------------------------------------------------------------------
    void dealComputeState();
    void switchState();
    void changeState(int state, const engine::Vector<BuildDisplayObject*>& plots);
    void updateLogic(float dt);
    /** Makes the figure on the tile map (null: no figure). */
    void createSprite(engine::Node* tileMap);
    void removeSprite();
    void dealFirstEnter();
    void upgradeSoldier();
    void clearFindPath();
    void changeTilePoint(const engine::Vec2& tile);
    /** Marks the state for recomputation on the walker's next step. */
    virtual void resetSoldierState() { _needComputeState = true; }
    bool isSoldierStateResetPending() const { return _needComputeState; }
    void setIdle(bool held);

    int getHomtBdid() const;
    virtual int getSoldierState() const { return _state; }
    /** Sets the running state directly (the model's tests use it). */
    virtual void setSoldierState(int state) { _state = state; }
    int getNextState() const { return _nextState; }
    bool canSeed() const { return !_needComputeState && _state != SoldierStateInVilla; }
    bool hasInHome() const { return _figure == nullptr; }
    bool isInMap() const;
    bool isInHome() const;
    void changeSayState();
    void resortZOder(int z);
    int resetZOrder() const;
    void moveToNewVilla() {}
    void resetVillaState() {}
    const engine::Vec2& getHousePoint() const { return _housePoint; }
    const engine::Vector<BuildDisplayObject*>& getDigBatch() const { return _digBatch; }

    /** Ordering by the work value of the pets' forms. */
    bool operator<(const SoldierDisplayObject& other) const;
    bool operator>(const SoldierDisplayObject& other) const;
    /** Sorts the walkers by work value, highest first (a quicksort around the middle element). */
    static void startCompareSoldier(SoldierDisplayObject** pets, int count);
    static void run(SoldierDisplayObject** pets, int low, int high);

protected:
    SoldierDisplayObject() = default;
    bool initWithData(ZQMyPetBreedInfo* data);

private:
    float moveSpeed() const;
    void makeLogicFor(int state);
    void putOn(const engine::Vec2& tile);
    void registerArt();

    engine::Vector<BuildDisplayObject*> _digBatch;
    int _state = SoldierStateNone;
    int _nextState = SoldierStateNone;
    bool _firstEnter = true;
    engine::Vec2 _housePoint{-1.f, -1.f};
    engine::Node* _tileMap = nullptr;
    bool _hadHome = false;
    ZQUserBuilding* _homeBuild = nullptr;
    bool _inWarQueue = false;
    bool _inWork = false;
    bool _isRelease = false;
    bool _isNeedRelease = false;
    bool _needComputeState = true;
    bool _isSelect = false;
    bool _isSelectsss = false;
    SoldierIdleLogic* _idleLogic = nullptr;
    SoldierSeedLogic* _seedLogic = nullptr;
    SoldierWorkLogic* _workLogic = nullptr;
    SoldierGohomeLogic* _goHomeLogic = nullptr;
    SoldierOutFromHomeLogic* _homeOutLogic = nullptr;
    SoldierReleaseLogic* _releaseLogic = nullptr;
    SoldierInVillaLogic* _inVillaLogic = nullptr;
    SoldierGoVillaLogic* _goVillaLogic = nullptr;
    SoldierOutFromVillaLogic* _outVillaLogic = nullptr;
    SoldierCheerLogic* _cheerLogic = nullptr;
    SoldierSprite* _figure = nullptr;
    ZQMyPetBreedInfo* _soldierData = nullptr;
    BaseLayer* _baseLayer = nullptr;
    bool _held = false;
};
