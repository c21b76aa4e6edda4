// OperationSceneServerLogic: the requests of the home island's buildings and farm plots and the answers to them.
#include "Net/OperationSceneServerLogic.h"

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/TaskManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"

#include "engine/notification/NotificationCenter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

namespace {

// Carries out the player's building and farm actions locally first, then leaves the server to
// follow through a queued frame. Depending on the action, the local part charges or refunds
// resources, grants experience, bumps counters, plays sounds, logs events or posts notifications;
// moving, selling and a few others only send. An unknown building skips the effects that need its
// record, but the frame still goes out. A new building lives under a temporary id until the
// placing answer supplies the server's id. An upgrade is started by one request and closed by
// either the finishing or the cancelling one.
constexpr int kPlaceBuild = 326673;
constexpr int kUpgradeBuilding = 326674;
constexpr int kMoveBuilding = 326675;
constexpr int kFinishUpgrade = 326677;
constexpr int kCancelUpgrade = 326680;
constexpr int kSellBuild = 326681;
constexpr int kRemoveBuild = 326682;
constexpr int kCollectBuilding = 326685;
constexpr int kSeedFarm = 326686;
constexpr int kGainFarm = 326687;
constexpr int kFinishFarmRipe = 326688;
constexpr int kPetGotoVilla = 326690;
constexpr int kUnlockCloud = 327177;

constexpr int kPlaceBuildAnswer = 391952;
constexpr int kUpgradeBuildingAnswer = 391953;
constexpr int kMoveBuildingAnswer = 391954;

constexpr int kObstacleBtid = 2005;
constexpr int kExperience = 1006;

// Sums and products are computed in 64 bits and pinned here, so 2147483647 plus 1 stays 2147483647
// instead of wrapping to a negative balance or counter.
int clampedInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// A non-null result also proves that myAccount exists; requestRemoveBuild and
// requestSeedFarmBuilding rely on that when they use the account without a test of their own.
ZQUserBuilding* placedBuilding(int bdid) {
    BuildingManager* buildings = myAccount ? myAccount->getPBuildManager() : nullptr;
    return buildings ? buildings->getUserBuildingForBdid(bdid) : nullptr;
}

// Reads one number from the building's table row through a member pointer. A null building or a
// missing row yields 0, so callers then grant no experience and charge no price.
int rowValue(const ZQUserBuilding* building, int (ZQBuilding::*getter)() const) {
    const ZQBuilding* row = building ? building->getBuilding() : nullptr;
    return row ? (row->*getter)() : 0;
}

// Needs an account; both gem-tree functions are called only after their callers have tested it.
void raiseEnergyLimit(int by) { myAccount->setMaxChicken(clampedInt(static_cast<int64_t>(myAccount->getMaxChicken()) + by)); }

void reevaluateChallengeTasks() {
    if (TaskManager* tasks = myAccount ? myAccount->getPTaskManager() : nullptr) tasks->getOtherTask();
}

void playEffect(const char* key) { PetSoundManager::getInstance()->playEffect(key); }

/** Placing the gem tree: the VIP level is its level; the photo function opens and the energy limit grows by the level's bonus. */
void placeGemTree(const ZQUserBuilding* building) {
    // The level must be stored first, because the bonus lookup further down reads it back with
    // getVip().
    myAccount->setVip(rowValue(building, &ZQBuilding::getLevel));
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    if (!functions) return;
    const ZQUserGameFunction* energy = functions->getUserGameFunctionForUnkey("FUNCTION_CHICKEN_MAX_VIP_ADD");
    const ZQUserGameFunction* photo = functions->getUserGameFunctionForUnkey("FUNCTION_UPLOAD_PHOTO");
    // Both functions are required together: if either is missing, the photo function stays as it
    // is and the energy limit does not grow.
    if (!energy || !photo) return;
    functions->setBreakUpGameFunctionForGfid(photo->getGfid());
    VipSettingManager* vip = myAccount->getPVipSettingManager();
    const ZQVipSetting* bonus = vip ? vip->getVipSettingForGfid(myAccount->getVip(), energy->getGfid()) : nullptr;
    // The bonus is added to the present limit, so a limit of 100 with a bonus of 20 becomes 120,
    // and a second call for the same placement would add it again.
    if (bonus) raiseEnergyLimit(bonus->getValue());
}

/** A finished gem-tree upgrade: the new VIP level opens its functions and its energy bonus is added. */
void finishGemTree(const ZQUserBuilding* building) {
    myAccount->setVip(rowValue(building, &ZQBuilding::getLevel));
    const int level = myAccount->getVip();
    VipSettingManager* vip = myAccount->getPVipSettingManager();
    if (vip) vip->setVipSettingForGameFunction(level);
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    const ZQUserGameFunction* energy =
        functions ? functions->getUserGameFunctionForUnkey("FUNCTION_CHICKEN_MAX_VIP_ADD") : nullptr;
    // The condition groups as (energy && vip), so neither pointer is used unless both are set.
    const ZQVipSetting* bonus = energy && vip ? vip->getVipSettingForGfid(level, energy->getGfid()) : nullptr;
    if (bonus) raiseEnergyLimit(bonus->getValue());
}

/** Queues a request of one field after the uid. */
void queueOne(int id, int field) { OperationSceneServerLogic::Request(id).add(field).queue(); }

}  // namespace

// --- requests --------------------------------------------------------------------------------

void OperationSceneServerLogic::requestUserPlaceBuild(int iiid, int bdid, int x, int y) {
    // The frame is filled before any local effect and queued after them; an early return added in
    // between would drop the request unsent.
    Request request(kPlaceBuild);
    request.add(iiid).add(bdid).add(x).add(y);
    if (myAccount) {
        // The item is taken from the bag even when no building is found under `bdid`.
        if (ItemManager* items = myAccount->getItemManager()) items->removeUserItem(iiid, 1);
        // The building must already be in the manager under its temporary id when this is called;
        // otherwise it brings no experience and no gem-tree effects.
        if (ZQUserBuilding* building = placedBuilding(bdid)) {
            myAccount->setChangeResourceValue(kExperience, rowValue(building, &ZQBuilding::getExp));
            if (building->getBtid() == BuildingTypeId::kGemTree) placeGemTree(building);
        }
        // Comes after the experience and VIP changes, so the task check sees the new values.
        reevaluateChallengeTasks();
    }
    // Observers run inside this call, after the item and experience changes but before the frame
    // is queued.
    postNow("airchangenum", 4);
    request.queue();
    postNow("NPC_UPGRADE_BUILD_TIPS");
}

void OperationSceneServerLogic::requestUpgradeBuilding(int bdid, int nextBuildingid) {
    Request request(kUpgradeBuilding);
    request.add(bdid).add(nextBuildingid);
    if (myAccount) {
        // Called before the building is looked up, so it takes effect for an unknown `bdid` too.
        myAccount->startUpgradeBuild();
        BuildingManager* buildings = myAccount->getPBuildManager();
        const ZQUserBuilding* building = placedBuilding(bdid);
        // A new record, ours to release.
        ZQUserBuilding* next = buildings && building ? buildings->getNextLevelUserBuilding(building) : nullptr;
        if (next) {
            const int type = rowValue(next, &ZQBuilding::getPaymode);
            // Stores a computed balance, not a change: 1000 held at a price of 300 is written as
            // 700. The type read from the next level's row decides which resource pays.
            myAccount->setResourceValue(
                type, clampedInt(static_cast<int64_t>(myAccount->getResourceValue(type)) - rowValue(next, &ZQBuilding::getPrice)));
            // Only after the last read of the row's pay mode and price, since this gives up our
            // reference to the record.
            next->release();
        }
    }
    playEffect("building_construct");
    request.queue();
    postNow("NPC_UPGRADE_BUILD_TIPS");
}

// Changes no position in the account; the frame is the whole effect.
void OperationSceneServerLogic::requestMoveBuilding(int bdid, int x, int y) { Request(kMoveBuilding).add(bdid).add(x).add(y).queue(); }

void OperationSceneServerLogic::requestBuildFinishUpgrade(int bdid, int early, int gems) {
    Request request(kFinishUpgrade);
    // `gems` is only reported to the server here; deducting it again in this function would charge
    // the player twice.
    request.add(bdid).add(early).add(gems);
    if (myAccount) {
        myAccount->sttopUpgradeBuild();
        if (ZQUserBuilding* building = placedBuilding(bdid)) {
            // The sound is skipped during a fight, but the finish time and the experience are
            // still updated.
            if (!myAccount->getIsFight()) playEffect("building_finished");
            // The timer is cleared at once, without waiting for the server.
            building->setFinishtime(0);
            myAccount->setChangeResourceValue(kExperience, rowValue(building, &ZQBuilding::getExp));
            if (building->getBtid() == BuildingTypeId::kGemTree) finishGemTree(building);
        }
    }
    request.queue();
    // Runs after the finish time, experience and VIP level are settled, and before the
    // notifications, so observers meet tasks already re-evaluated.
    reevaluateChallengeTasks();
    postNow("airchangenum", 4);
    postNow("airchangenum", 5);
    postNow("NPC_RESEARCH_TIPS");
    postNow("NPC_UPGRADE_BUILD_TIPS");
}

void OperationSceneServerLogic::requestCancelUpgradeBuilding(int bdid) {
    Request request(kCancelUpgrade);
    request.add(bdid);
    if (myAccount) {
        myAccount->sttopUpgradeBuild();
        const int percent = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CANCEL_UPGRADE_BUILDING_RETURN");
        BuildingManager* buildings = myAccount->getPBuildManager();
        const ZQUserBuilding* building = placedBuilding(bdid);
        // Looks up the next level from the building's present row, as requestUpgradeBuilding does,
        // so the refund is based on the price charged there as long as that row has not changed
        // since.
        ZQUserBuilding* next = buildings && building ? buildings->getNextLevelUserBuilding(building) : nullptr;
        if (next) {
            // Multiplies before dividing, and in 64 bits: 33 percent of 250 is 8250 / 100, or 82
            // with the fraction dropped. At 50 percent, a price of 50000000 gives a product too
            // large for an int.
            const int64_t refund = static_cast<int64_t>(percent) * rowValue(next, &ZQBuilding::getPrice) / 100;
            myAccount->setChangeResourceValue(rowValue(next, &ZQBuilding::getPaymode), clampedInt(refund));
            next->release();
        }
    }
    request.queue();
}

void OperationSceneServerLogic::requestSellBuild(int bdid) { queueOne(kSellBuild, bdid); }

void OperationSceneServerLogic::requestRemoveBuild(int bdid) {
    if (ZQUserBuilding* building = placedBuilding(bdid)) {
        // Only obstacles count towards the clearing counter; the experience below is granted for
        // whatever building is removed.
        if (rowValue(building, &ZQBuilding::getBtid) == kObstacleBtid) {
            if (ZQUserCount* counts = myAccount->getUserCount()) {
                counts->setCleanbarrier(clampedInt(static_cast<int64_t>(counts->getCleanbarrier()) + 1));
            }
        }
        myAccount->setChangeResourceValue(kExperience, rowValue(building, &ZQBuilding::getExp));
    }
    queueOne(kRemoveBuild, bdid);
}

void OperationSceneServerLogic::requestCollectBuilding(int bdid) {
    if (const ZQUserBuilding* building = placedBuilding(bdid)) {
        // Serves the event's label alone: anything that is not a coin factory is logged as a food
        // factory. The collected amount is not credited here.
        const bool coins = rowValue(building, &ZQBuilding::getBtid) == BuildingTypeId::kCoinFactory;
        PluginFlurryManager::getInstance()->logEvent(
            "CollectResource", std::map<std::string, std::string>{{"type", coins ? "coinFactory" : "foodFactory"}});
    }
    queueOne(kCollectBuilding, bdid);
}

void OperationSceneServerLogic::requestSeedFarmBuilding(int bdid) {
    if (const ZQUserBuilding* plot = placedBuilding(bdid)) {
        // The daily counter rises when the request is made, not when the server confirms it, and
        // only for a plot the manager knows.
        if (ZQUserCount* counts = myAccount->getUserCount()) {
            counts->setLDailytillfield(clampedInt(static_cast<int64_t>(counts->getLDailytillfield()) + 1));
        }
        // Without its type row the plot has no name to report.
        if (const ZQBuildingType* type = plot->getBuildingType()) {
            PluginFlurryManager::getInstance()->logEvent("CleanFarmland",
                                                         std::map<std::string, std::string>{{"name", type->getName()}});
        }
    }
    queueOne(kSeedFarm, bdid);
}

void OperationSceneServerLogic::requestGainFarmBuilding(int bdid) {
    // The sound and the event need no building record, so they also happen for an unknown `bdid`.
    playEffect("food_collect");
    queueOne(kGainFarm, bdid);
    PluginFlurryManager::getInstance()->logEvent("CollectResource",
                                                 std::map<std::string, std::string>{{"buildingType", "farmland"}});
}

void OperationSceneServerLogic::requestFinishFarmRipe(int bdid) { queueOne(kFinishFarmRipe, bdid); }

void OperationSceneServerLogic::requestPetGotoVilla(int bdid, int upid) { Request(kPetGotoVilla).add(bdid).add(upid).queue(); }

void OperationSceneServerLogic::requestUnlockCloud(int cpid) { queueOne(kUnlockCloud, cpid); }

// --- answers ---------------------------------------------------------------------------------

void OperationSceneServerLogic::addBuildingRoutes(RouteTable& table) {
    table[kPlaceBuildAnswer] = &OperationSceneServerLogic::dealMessageUserPlaceBuild;
    table[kUpgradeBuildingAnswer] = &OperationSceneServerLogic::dealMessageUpgradeBuilding;
    table[kMoveBuildingAnswer] = &OperationSceneServerLogic::dealMessageMoveBuilding;
}

void OperationSceneServerLogic::dealMessageUserPlaceBuild(CMessage* message) {
    // The temporary id comes first, the server's id second. Both reads must precede the
    // past-the-end test, which can only report on reads already made.
    const int timeBdid = message->GetLong();
    const int bdid = message->GetLong();
    // A short answer (a refusal is one word) names no server id: the building keeps its own.
    if (message->hasReadPastEnd()) return;
    // Posted before the manager swaps the ids, so an observer that looks the building up during
    // the call still finds it under `timeBdid`.
    engine::NotificationCenter::getInstance()->postNotification("NEW_BUILD_BDID", BuildBdidType::create(timeBdid, bdid));
    BuildingManager* buildings = myAccount ? myAccount->getPBuildManager() : nullptr;
    if (buildings) buildings->setTmpUserBuildingForBdid(timeBdid, bdid);
}

// Success and refusal are treated alike, so the price taken by requestUpgradeBuilding is not given
// back here.
void OperationSceneServerLogic::dealMessageUpgradeBuilding(CMessage* message) { message->GetLong(); }

void OperationSceneServerLogic::dealMessageMoveBuilding(CMessage* message) { message->GetLong(); }
