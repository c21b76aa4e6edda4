// ZQUserBuilding: a building placed on an island, with its production, farm state and pet lists; BuildBdidType.
#pragma once

#include <vector>

#include "Model/ZQBuilding.h"
#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

class ZQMyPetBreedInfo;

#define ZQ_USER_BUILDING_FIELDS(F)                                   \
    F(std::vector<ZQMyPetBreedInfo*>, PetsList, petsList, {})        \
    F(ZQBuilding*, Building, building, nullptr)                      \
    F(ZQBuildingType*, BuildingType, buildingType, nullptr)          \
    F(int, VillaPet, villaPet, 0)                                    \
    F(int, Bdid, bdid, 0)                                            \
    F(int, Uid, uid, 0)                                              \
    F(int, Iid, iid, 0)                                              \
    F(int, Buildingid, buildingid, 0)                                \
    F(int, State, state, 0)                                          \
    F(int, Destroy, destroy, 0)                                      \
    F(int, X, x, 0)                                                  \
    F(int, Y, y, 0)                                                  \
    F(int, Finishtime, finishtime, 0)                                \
    F(int, Collecttime, collecttime, 0)                              \
    F(int, Ripetime, ripetime, 0)                                    \
    F(int, Resources, resources, 0)                                  \
    F(int, Creattime, creattime, 0)                                  \
    F(bool, IsNewCreate, isNewCreate, false)                         \
    F(std::vector<int>, Helps, helps, {})

/**
 * One placed building. `building` and `buildingType` point into the catalogue of the
 * BuildingManager that made the record and are not owned; `petsList` holds pet records it
 * does not own. Times are server seconds (TimeManager). Main thread only; nothing throws.
 */
class ZQUserBuilding : public engine::Ref {
public:
    ZQUserBuilding() = default;
    ~ZQUserBuilding() override = default;

    ZQ_USER_BUILDING_FIELDS(ZQ_RECORD_ACCESSORS)

    /** The btid of the linked catalogue row; 0 without one. */
    int getBtid() const;
    /** Coin (2027) or food (2028) factory. */
    bool isFactory() const;
    /** Farm plot (2029 to 2032). */
    bool isFarmBuild() const;
    /** No crop planted (`ripetime` below 1): a farm plot must be dug and sown. */
    bool isNeedDig() const;
    /** Not isNeedDig and `ripetime` has come: a farm plot's crop is ripe. */
    bool isNeedGain() const;
    /** The gem price of ripening at once; 0 with no crop or a ripe one. */
    int ripeNeedGems() const;

    /** Production per hour: productPet x GLOBAL_PROCESSING_MULTIPLE / 100. */
    float getProductSpeed() const;
    /**
     * The amount produced and stored so far, in whole units. The stored `resources` while the
     * rate, `collecttime` or the processing multiple is 0 or less; 0 within the second of
     * `collecttime`; factories stop at their cap. Large rates and times never overflow: the
     * result is kept within the int range.
     */
    int computeResource() const;
    int getProductResource() const { return computeResource(); }
    /** A factory with a positive cap whose produced amount has reached it. */
    bool isFullForResource() const;
    /** Production restarts now from 0. */
    void collectResource();
    /** Banks what was produced at the current rate and restarts the production time now. */
    void restoreProduct();

    int getProductPet() const { return _productPet; }
    void setProductPet(int rate) { _productPet = rate; }
    void addWorkPetId(int upid) { _workPets.push_back(upid); }
    void addHomePetId(int upid) { _homePets.push_back(upid); }
    std::vector<int> getWorkPets() const { return _workPets; }
    std::vector<int> getHomePets() const { return _homePets; }
    void clearWorkPets() { _workPets.clear(); }
    void clearHomePets() { _homePets.clear(); }
    /** Empties both pet lists and sets the production rate to 0. */
    void clearData();

    /** Sets entry `type` (a PetHelpType) of `helps`; nothing when the list has no such entry. */
    void setHelpForValue(int type, int value);
    /** Entry `type` of `helps`, or 0 when there is none. */
    int getHelpForValue(int type) const;

private:
    ZQ_USER_BUILDING_FIELDS(ZQ_RECORD_MEMBER)
    int _productPet = 0;
    std::vector<int> _workPets;
    std::vector<int> _homePets;
};

/** The pair posted with "NEW_BUILD_BDID": the temporary id (server time of placing) and the server's id. */
class BuildBdidType : public engine::Ref {
public:
    /** A new autoreleased pair. */
    static BuildBdidType* create(int timeBdid, int bdid);

    ZQ_RECORD_ACCESSORS(int, TimeBdid, timeBdid, 0)
    ZQ_RECORD_ACCESSORS(int, Bdid, bdid, 0)

private:
    ZQ_RECORD_MEMBER(int, TimeBdid, timeBdid, 0)
    ZQ_RECORD_MEMBER(int, Bdid, bdid, 0)
};
