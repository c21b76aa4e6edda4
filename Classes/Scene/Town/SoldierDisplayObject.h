// SoldierDisplayObject: a pet walking on the island; so far the state and data the working-pet assignment reads and sets.
#pragma once

#include "engine/scene/Node.h"

class ZQMyPetBreedInfo;
class ZQUserBuilding;

/**
 * One owned pet walking on the island. The walk, its drawing and its state machine belong to
 * the town's own work; this body keeps the state number, the release mark, the working flag,
 * the home building and the pet record. It retains its pet record; the home building belongs to
 * the account's BuildingManager and is not retained. Main thread only.
 */
class SoldierDisplayObject : public engine::Node {
public:
    /** The seeding state: such a pet is never chosen to work. */
    static constexpr int kStateSeeding = 3;

    /** A new autoreleased walker for the pet (which may be null). */
    static SoldierDisplayObject* create(ZQMyPetBreedInfo* data);
    ~SoldierDisplayObject() override;

    virtual int getSoldierState() const { return _soldierState; }
    virtual void setSoldierState(int state) { _soldierState = state; }
    /** Marks the state for recomputation on the walker's next step. */
    virtual void resetSoldierState() { _stateNeedsReset = true; }
    bool isSoldierStateResetPending() const { return _stateNeedsReset; }

    /** The pet is about to be released and takes part in nothing. */
    virtual bool getIsNeedRelease() const { return _isNeedRelease; }
    virtual void setIsNeedRelease(bool v) { _isNeedRelease = v; }

    virtual bool getInWork() const { return _inWork; }
    virtual void setInWork(bool v) { _inWork = v; }

    /** The house or villa the pet lives in, or null. */
    virtual ZQUserBuilding* getHomeBuild() const { return _homeBuild; }
    virtual void setHomeBuild(ZQUserBuilding* building) { _homeBuild = building; }

    virtual ZQMyPetBreedInfo* getSoldierData() const { return _soldierData; }

protected:
    SoldierDisplayObject() = default;
    bool initWithData(ZQMyPetBreedInfo* data);

private:
    int _soldierState = 0;
    bool _stateNeedsReset = false;
    bool _isNeedRelease = false;
    bool _inWork = false;
    ZQUserBuilding* _homeBuild = nullptr;
    ZQMyPetBreedInfo* _soldierData = nullptr;
};
