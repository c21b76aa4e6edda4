// PetsOperationLogic: puts the island's best workers into the producing buildings and the pets into houses and villas.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

class SoldierDisplayObject;
class ZQAccount;
class ZQUserBuilding;

/**
 * The working-pet assignment of one island. Each call recomputes everything from the walking
 * pets and the account's placed buildings: a producing building with N pet places is worked by
 * the N pets of highest work, each adding its full work to the building's rate; pet houses take
 * the lowest upids in the order of their bdid; villa pets go home to the villa their record
 * names. Pets without a pet record take no part. Keeps only the account of the last call (not
 * owned). Posts nothing. Main thread only.
 */
class PetsOperationLogic : public engine::Ref {
public:
    PetsOperationLogic() = default;
    ~PetsOperationLogic() override = default;

    virtual ZQAccount* getCurrentAccount() const { return _currentAccount; }
    virtual void setCurrentAccount(ZQAccount* account) { _currentAccount = account; }

    /**
     * Sets the working flags and homes of `pets` and the rates, worker lists, house residents
     * and villa pets of `account`'s buildings. With `restore`, each building first banks what it
     * produced at its old rate. Without a single work candidate no building is touched (the
     * pets' homes are still cleared). A null account clears the pets' flags and homes only.
     */
    void computeLogic(const std::vector<SoldierDisplayObject*>& pets, bool restore, ZQAccount* account);

    /** The pet of highest work not marked for release; the first of equals; null when none. */
    static SoldierDisplayObject* getMaxWorkPet(const std::vector<SoldierDisplayObject*>& pets);
    /** The pet of lowest upid not marked for release; the first of equals; null when none. */
    static SoldierDisplayObject* getMinUpidPet(const std::vector<SoldierDisplayObject*>& pets);
    /** The pet house (2036) of lowest bdid; the first of equals; null when none. */
    static ZQUserBuilding* getMinBdidBuild(const std::vector<ZQUserBuilding*>& buildings);

private:
    ZQAccount* _currentAccount = nullptr;
};
