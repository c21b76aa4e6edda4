// PetsOperationLogic: the work passes, the house filling and the villa homes.
#include "Scene/Town/PetsOperationLogic.h"

#include <algorithm>

#include "Model/BuildingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Scene/Town/SoldierDisplayObject.h"

namespace {

// Gives 0 when the record or its pet info is absent, so such a pet ranks with one of no work. The
// pet pointer itself must not be null, which takesPart checks first in getMaxWorkPet.
int workOf(const SoldierDisplayObject* pet) {
    const ZQMyPetBreedInfo* data = pet->getSoldierData();
    return data && data->getPetInfo() ? data->getPetInfo()->getWork() : 0;
}

// A pet takes part only with a record and without the release mark.
bool takesPart(const SoldierDisplayObject* pet) {
    return pet && pet->getSoldierData() && !pet->getIsNeedRelease();
}

// The linked building type decides when there is one; the building's own btid is only the
// fallback. getMinBdidBuild finds pet houses by this value.
int typeOf(const ZQUserBuilding* b) {
    if (b->getBuildingType()) return b->getBuildingType()->getBtid();
    return b->getBtid();
}

template <class T>
void eraseOne(std::vector<T*>& list, const T* item) {
    // Only the first match goes, and the rest keep their order, which decides between equals in
    // the strict comparisons above.
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

SoldierDisplayObject* PetsOperationLogic::getMaxWorkPet(const std::vector<SoldierDisplayObject*>& pets) {
    SoldierDisplayObject* best = nullptr;
    for (SoldierDisplayObject* pet : pets) {
        if (takesPart(pet) && (!best || workOf(pet) > workOf(best))) best = pet;
    }
    return best;
}

SoldierDisplayObject* PetsOperationLogic::getMinUpidPet(const std::vector<SoldierDisplayObject*>& pets) {
    SoldierDisplayObject* best = nullptr;
    for (SoldierDisplayObject* pet : pets) {
        if (takesPart(pet) && (!best || pet->getSoldierData()->getUpid() < best->getSoldierData()->getUpid())) {
            best = pet;
        }
    }
    return best;
}

ZQUserBuilding* PetsOperationLogic::getMinBdidBuild(const std::vector<ZQUserBuilding*>& buildings) {
    ZQUserBuilding* best = nullptr;
    for (ZQUserBuilding* b : buildings) {
        if (b && typeOf(b) == BuildingTypeId::kPetHouse && (!best || b->getBdid() < best->getBdid())) best = b;
    }
    return best;
}

void PetsOperationLogic::computeLogic(const std::vector<SoldierDisplayObject*>& pets, bool restore,
                                      ZQAccount* account) {
    setCurrentAccount(account);
    std::vector<SoldierDisplayObject*> candidates;
    for (SoldierDisplayObject* pet : pets) {
        // A sowing pet keeps its work flag and state and is no candidate, yet the home assignment
        // further down reads the full pet list and can still give it a home.
        if (!pet || pet->getSoldierState() == SoldierDisplayObject::kStateSeeding) continue;
        pet->setInWork(false);
        pet->resetSoldierState();
        candidates.push_back(pet);
    }

    const BuildingManager* manager = account ? account->getPBuildManager() : nullptr;
    const std::vector<ZQUserBuilding*> buildings = manager ? manager->getAllUserBuilds() : std::vector<ZQUserBuilding*>{};
    std::vector<ZQUserBuilding*> villas;
    std::vector<SoldierDisplayObject*> villaPets;
    std::vector<ZQUserBuilding*> houses;

    // Pass n offers the best remaining pet to each producing building with at least n places, so
    // one pet can work in several. With places 1 and 3 and pets of work 50, 30, 20 and 10, pass 1
    // puts 50 into both, passes 2 and 3 add 30 and 20 to the second, and pass 4 finds no taker:
    // the rates end at 50 and 100.
    for (int pass = 1;; ++pass) {
        SoldierDisplayObject* worker = getMaxWorkPet(candidates);
        if (!worker) break;
        const int work = workOf(worker);
        const int upid = worker->getSoldierData()->getUpid();
        bool taken = false;
        for (ZQUserBuilding* b : buildings) {
            if (pass == 1) {
                // Bank before the rate goes to 0: banking after would store nothing of the old rate.
                if (restore) b->restoreProduct();
                // Done in the first pass only, because later passes add to the rate and the worker
                // list built so far.
                b->clearData();
                // Buildings of every type land here; getMinBdidBuild picks out the pet houses.
                houses.push_back(b);
            }
            const int btid = b->getBtid();
            if (btid == BuildingTypeId::kVilla) {
                if (std::find(villas.begin(), villas.end(), b) == villas.end()) villas.push_back(b);
                continue;
            }
            if (btid == BuildingTypeId::kPetHouse) continue;
            if (b->getBuilding() && b->getBuilding()->getPets() >= pass) {
                b->setProductPet(b->getProductPet() + work);
                b->addWorkPetId(upid);
                taken = true;
            }
        }
        if (taken) worker->setInWork(true);
        eraseOne(candidates, worker);
        // If no building had room for this pet, none has as many places as the pass number, so a
        // higher pass could not place a pet either.
        if (!taken || candidates.empty()) break;
    }

    std::vector<SoldierDisplayObject*> homeless;
    for (SoldierDisplayObject* pet : pets) {
        if (!pet) continue;
        pet->setHomeBuild(nullptr);
        if (pet->getIsNeedRelease()) continue;
        const ZQMyPetBreedInfo* data = pet->getSoldierData();
        if (data && data->isInVilla()) {
            if (std::find(villaPets.begin(), villaPets.end(), pet) == villaPets.end()) villaPets.push_back(pet);
        } else {
            homeless.push_back(pet);
        }
    }

    // Each round uses up one house, even one with 0 places, so the loop ends although pets without
    // a record stay in the list. With house 12 of 2 places and house 30 of 3, pets 5 and 7 go to
    // 12 and pet 9 to 30.
    while (!homeless.empty()) {
        ZQUserBuilding* house = getMinBdidBuild(houses);
        if (!house) break;
        const int places = house->getBuilding() ? house->getBuilding()->getPets() : 0;
        for (int moved = 0; moved < places && !homeless.empty(); ++moved) {
            SoldierDisplayObject* resident = getMinUpidPet(homeless);
            if (!resident) break;
            resident->setHomeBuild(house);
            house->addHomePetId(resident->getSoldierData()->getUpid());
            eraseOne(homeless, resident);
        }
        eraseOne(houses, house);
    }

    for (ZQUserBuilding* villa : villas) {
        for (SoldierDisplayObject* pet : villaPets) {
            const ZQMyPetBreedInfo* data = pet->getSoldierData();
            if (data && data->getBdid() == villa->getBdid()) {
                pet->setHomeBuild(villa);
                villa->setVillaPet(data->getUpid());
            }
        }
    }
}
