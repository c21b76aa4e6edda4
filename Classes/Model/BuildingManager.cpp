// BuildingManager: the catalogue and placed-list queries, the temporary-id swap and the upgrade suggestion.
#include "Model/BuildingManager.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Foundation/ScDataManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/PathInfo.h"

namespace {

// Answers questions about one account's buildings by joining two kinds of data: catalogue and type
// rows loaded once from the tables, and placed records that link to those rows. Type, level, price
// and pet places are read through the link, so a placed record without a row counts as level 0
// with no pet places. New records are made by createUserBuilding; appendUserBuild puts them in the
// placed list, and removeBuildingByBdid takes them out again. List order matters, because lookups
// return the first match and the upgrade suggestion reorders the list.
int levelOf(const ZQUserBuilding* b) { return b && b->getBuilding() ? b->getBuilding()->getLevel() : 0; }

int petPlacesOf(const ZQUserBuilding* b) { return b && b->getBuilding() ? b->getBuilding()->getPets() : 0; }

}  // namespace

BuildingManager::BuildingManager() { initData(); }

// Placed records go before the catalogue and type rows they link to, so the manager never gives up
// a row while it still holds a record pointing at it.
BuildingManager::~BuildingManager() {
    for (ZQUserBuilding* b : _userBuildings) b->release();
    for (ZQBuilding* b : _buildings) b->release();
    for (ZQBuildingType* t : _buildingTypes) t->release();
}

void BuildingManager::initData() {
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& row : data->getBuilding().building) _buildings.push_back(new ZQBuilding(row));
    for (const auto& row : data->getBuildingType().buildingType) _buildingTypes.push_back(new ZQBuildingType(row));
}

// --- catalogue ---------------------------------------------------------------------

ZQBuilding* BuildingManager::getBuildingForBuildingid(int buildingid) const {
    for (ZQBuilding* b : _buildings) {
        if (b->getBuildingid() == buildingid) return b;
    }
    return nullptr;
}

ZQBuildingType* BuildingManager::getBuildingTypeForBtid(int btid) const {
    for (ZQBuildingType* t : _buildingTypes) {
        if (t->getBtid() == btid) return t;
    }
    return nullptr;
}

ZQBuilding* BuildingManager::getNextBuilding(const ZQUserBuilding* building) const {
    if (!building || !building->getBuilding()) return nullptr;
    const ZQBuilding* current = building->getBuilding();
    for (ZQBuilding* b : _buildings) {
        // Only the level exactly one higher counts. If a type had rows for levels 1, 2 and 4, a
        // level 2 building would get null here although getMaxLevelBuildForBtid gives the level 4
        // row.
        if (b->getBtid() == current->getBtid() && b->getLevel() == current->getLevel() + 1) return b;
    }
    return nullptr;
}

ZQBuilding* BuildingManager::getMaxLevelBuildForBtid(int btid) const {
    ZQBuilding* best = nullptr;
    for (ZQBuilding* b : _buildings) {
        if (b->getBtid() == btid && (!best || b->getLevel() > best->getLevel())) best = b;
    }
    return best;
}

bool BuildingManager::judgeShowLevel(int buildingid) const {
    const ZQBuilding* row = getBuildingForBuildingid(buildingid);
    if (!row) return true;
    if (row->getBtid() == 2004 || row->getBtid() == 2005) return true;
    for (const ZQBuilding* b : _buildings) {
        if (b != row && b->getBtid() == row->getBtid()) return false;
    }
    return true;
}

// --- new unplaced records ----------------------------------------------------------

ZQUserBuilding* BuildingManager::createUserBuilding(int buildingid) const {
    ZQBuilding* row = getBuildingForBuildingid(buildingid);
    if (!row) return nullptr;
    ZQBuildingType* type = getBuildingTypeForBtid(row->getBtid());
    // Both rows are found before anything is allocated, so a failed lookup leaves no half-linked
    // record to free. The new record has no bdid set here; appendUserBuild adds the ids.
    if (!type) return nullptr;
    auto* record = new ZQUserBuilding();
    record->setBuilding(row);
    record->setBuildingType(type);
    return record;
}

ZQUserBuilding* BuildingManager::getNextLevelUserBuilding(const ZQUserBuilding* building) const {
    const ZQBuilding* next = getNextBuilding(building);
    return next ? createUserBuilding(next->getBuildingid()) : nullptr;
}

ZQUserBuilding* BuildingManager::getMaxLevelUserBuilding(const ZQUserBuilding* building) const {
    if (!building || !building->getBuilding()) return nullptr;
    const ZQBuilding* top = getMaxLevelBuildForBtid(building->getBuilding()->getBtid());
    return top ? createUserBuilding(top->getBuildingid()) : nullptr;
}

// --- placed buildings --------------------------------------------------------------

ZQUserBuilding* BuildingManager::getUserBuildingForBdid(int bdid) const {
    for (ZQUserBuilding* b : _userBuildings) {
        if (b->getBdid() == bdid) return b;
    }
    return nullptr;
}

std::vector<ZQUserBuilding*> BuildingManager::getAllUserBuildByBtid(int btid) const {
    std::vector<ZQUserBuilding*> out;
    for (ZQUserBuilding* b : _userBuildings) {
        if (b->getBuilding() && b->getBuilding()->getBtid() == btid) out.push_back(b);
    }
    return out;
}

ZQUserBuilding* BuildingManager::getAllUserBuildForBtid(int btid) const {
    for (ZQUserBuilding* b : _userBuildings) {
        if (b->getBuilding() && b->getBuilding()->getBtid() == btid) return b;
    }
    return nullptr;
}

ZQUserBuilding* BuildingManager::getMaxLevelUserBuildForBtid(int btid) const {
    ZQUserBuilding* best = nullptr;
    for (ZQUserBuilding* b : getAllUserBuildByBtid(btid)) {
        if (!best || levelOf(b) > levelOf(best)) best = b;
    }
    return best;
}

bool BuildingManager::isUserBuildingForLevel(int btid, int level) const {
    for (const ZQUserBuilding* b : getAllUserBuildByBtid(btid)) {
        if (!b->getIsNewCreate() && levelOf(b) >= level) return true;
    }
    return false;
}

std::vector<ZQUserBuilding*> BuildingManager::getUserBuildingForUpgrade() const {
    // The :: is needed: inside its own initializer the local variable already hides the function
    // of the same name.
    const int now = ::now();
    std::vector<ZQUserBuilding*> out;
    for (ZQUserBuilding* b : _userBuildings) {
        // The comparison is strict, so a building whose finishtime equals now counts as finished
        // and is left out.
        if (b->getFinishtime() > now) out.push_back(b);
    }
    return out;
}

ZQUserBuilding* BuildingManager::getUserBuildingForRipetime() const {
    const int now = ::now();
    ZQUserBuilding* last = nullptr;
    for (ZQUserBuilding* b : _userBuildings) {
        // With now at 100 and plots ripening at 90, 150 and 130, the first is skipped as ripe and
        // the one at 150 is returned. Equal ripetimes keep the plot nearer the front.
        if (!b->isFarmBuild() || b->getRipetime() <= now) continue;
        if (!last || b->getRipetime() > last->getRipetime()) last = b;
    }
    return last;
}

int BuildingManager::getBuildingForPetNumber() const {
    int sum = 0;
    for (const ZQUserBuilding* b : getAllUserBuildByBtid(BuildingTypeId::kPetHouse)) sum += petPlacesOf(b);
    return sum;
}

int BuildingManager::getAllPetBuildingPetNumber() const {
    int sum = getBuildingForPetNumber();
    for (const ZQUserBuilding* b : getAllUserBuildByBtid(BuildingTypeId::kVilla)) sum += petPlacesOf(b);
    return sum;
}

ZQUserBuilding* BuildingManager::getUserBuildingForUpgradeBuild() {
    const ZQUserBuilding* academy = getAllUserBuildForBtid(BuildingTypeId::kAcademy);

    // The next-level rows carry the prices the order needs; comparing them directly spares
    // making (and freeing) a temporary record per comparison.
    const size_t n = _userBuildings.size();
    // Each pass settles entry i among the entries before it by exchanges, cheapest first.
    // Next-level prices 300, 100, 200 become 100, 300, 200 after i = 1 and 100, 200, 300 after i =
    // 2.
    for (size_t i = 1; i < n; ++i) {
        for (size_t j = 0; j < i; ++j) {
            // These are references to the list's own slots, so the swap reorders the placed list
            // itself. Slot i may hold another building after a swap, which is why both next-level
            // rows are looked up again on each step.
            ZQUserBuilding*& bi = _userBuildings[i];
            ZQUserBuilding*& bj = _userBuildings[j];
            const ZQBuilding* nextI = getNextBuilding(bi);
            const ZQBuilding* nextJ = getNextBuilding(bj);
            bool swap = false;
            if (nextI && nextJ) {
                swap = nextI->getPrice() < nextJ->getPrice();
            } else if (!nextI && !nextJ && bi->getBuilding() && bj->getBuilding()) {
                // Two buildings without a next level are ordered by their current price. A pair
                // where just one has a next level is not compared and keeps its places.
                swap = bi->getBuilding()->getPrice() < bj->getBuilding()->getPrice();
            }
            if (swap) std::swap(bi, bj);
        }
    }

    // This test comes after the sorting, so the placed list is reordered even when the answer is
    // null.
    if (!academy) return nullptr;
    const int academyLevel = levelOf(academy);
    // Only state 0 passes, and the next level must exist, not be a tree, and need an academy level
    // no higher than the placed one. Payment is checked last and on request, which lets both
    // passes share the other rules.
    const auto eligible = [&](const ZQUserBuilding* b, bool needPrice) {
        if (b->getState() != 0) return false;
        const ZQBuilding* next = getNextBuilding(b);
        if (!next) return false;
        if (next->getBtid() == BuildingTypeId::kGemTree || next->getBtid() == BuildingTypeId::kHeartTree) return false;
        if (next->getAcademylevel() > academyLevel) return false;
        // Without myAccount nothing counts as payable, so the first pass finds nothing and the
        // second decides alone.
        if (needPrice && !(myAccount && myAccount->getResourceValue(next->getPaymode()) >= next->getPrice())) {
            return false;
        }
        return true;
    };
    for (ZQUserBuilding* b : _userBuildings) {
        if (eligible(b, true)) return b;
    }
    for (ZQUserBuilding* b : _userBuildings) {
        if (eligible(b, false)) return b;
    }
    return nullptr;
}

// --- changes of the placed list ----------------------------------------------------

ZQUserBuilding* BuildingManager::createUserBuildById(int bdid, int buildingid) {
    if (ZQUserBuilding* placed = getUserBuildingForBdid(bdid)) return placed;
    return appendUserBuild(bdid, buildingid);
}

// Does not look for an existing building of that bdid; both callers do so first, which keeps them
// from adding a second record for the same id.
ZQUserBuilding* BuildingManager::appendUserBuild(int bdid, int buildingid) {
    ZQUserBuilding* record = createUserBuilding(buildingid);
    if (!record) return nullptr;
    record->setBdid(bdid);
    record->setBuildingid(buildingid);
    _userBuildings.push_back(record);
    return record;
}

std::vector<ZQUserBuilding*> BuildingManager::createUserBuildsById(const std::vector<std::pair<int, int>>& ids) {
    // The first placed building of each bdid, as getUserBuildingForBdid finds it.
    std::unordered_map<int, ZQUserBuilding*> placed;
    placed.reserve(_userBuildings.size() + ids.size());
    for (ZQUserBuilding* b : _userBuildings) placed.emplace(b->getBdid(), b);
    std::vector<ZQUserBuilding*> out;
    out.reserve(ids.size());
    for (const auto& [bdid, buildingid] : ids) {
        const auto found = placed.find(bdid);
        if (found != placed.end()) {
            out.push_back(found->second);
            continue;
        }
        ZQUserBuilding* record = appendUserBuild(bdid, buildingid);
        // Indexing the new record makes a repeated bdid in the same batch find it: (7, 100) then
        // (7, 101) gives the same record twice, still of buildingid 100. A failed creation is not
        // indexed, so a later pair with that bdid is tried afresh.
        if (record) placed.emplace(bdid, record);
        // A null is stored too, so that answer i still belongs to ids[i].
        out.push_back(record);
    }
    return out;
}

bool BuildingManager::removeBuildingByBdid(int bdid) {
    std::vector<ZQUserBuilding*> taken;
    // The predicate collects each record as it is removed, because after the erase the list no
    // longer holds the pointers needed for clearing the account's links below.
    std::erase_if(_userBuildings, [&](ZQUserBuilding* b) {
        if (b->getBdid() != bdid) return false;
        taken.push_back(b);
        return true;
    });
    // The accounts' building pointers name records of their own manager: a record handed out
    // here may be released by its caller at once.
    for (ZQAccount* account : {myAccount, visitAccount}) {
        // Bdids belong to one account's list, so an account using another manager is passed over
        // and keeps its pointers.
        if (!account || account->getPBuildManager() != this) continue;
        for (ZQUserBuilding* b : taken) {
            if (account->getPAcademyBuilding() == b) account->setPAcademyBuilding(nullptr);
            if (account->getGemsTreeBuilding() == b) account->setGemsTreeBuilding(nullptr);
            if (account->getHeartTreeBuilding() == b) account->setHeartTreeBuilding(nullptr);
        }
    }
    return !taken.empty();
}

void BuildingManager::setTmpUserBuildingForBdid(int tmpBdid, int bdid) {
    ZQUserBuilding* b = getUserBuildingForBdid(tmpBdid);
    if (!b) return;
    const ZQBuilding* row = b->getBuilding();
    // Without a row there is no footprint size to move on the grid, so just the id changes.
    if (!row) {
        b->setBdid(bdid);
        return;
    }
    const engine::Vec2 tile(static_cast<float>(b->getX()), static_cast<float>(b->getY()));
    const engine::Size size(static_cast<float>(row->getWidth()), static_cast<float>(row->getHeight()));
    PathInfo* grid = PathInfo::getInstance();
    // The footprint is lifted before it is placed again under the new id. Tile, size and btid are
    // the same in both calls, so the building stays where it stands while the grid's id for it
    // changes.
    grid->talkUpBuild(tile, size, row->getBtid());
    b->setBdid(bdid);
    grid->placeBuild(tile, size, row->getBtid(), bdid, row->getLattice());
}
