// BuildingManager: one account's building catalogue, building types and placed buildings, with their queries.
#pragma once

#include <utility>
#include <vector>

#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. Holds the catalogue rows and the type rows in table
 * order (built once, when made) and the placed buildings in list order; it owns all three kinds
 * of record. Lookups scan from the front and return the first match, or null / 0 / an empty
 * list. Records returned by createUserBuilding, getNextLevelUserBuilding and
 * getMaxLevelUserBuilding are new, not held by the manager and owned by the caller (count 1,
 * not autoreleased). Server time comes from TimeManager. Main thread only; nothing throws.
 */
class BuildingManager : public engine::Ref {
public:
    BuildingManager();
    ~BuildingManager() override;
    BuildingManager(const BuildingManager&) = delete;
    BuildingManager& operator=(const BuildingManager&) = delete;

    // --- catalogue -----------------------------------------------------------------
    ZQBuilding* getBuildingForBuildingid(int buildingid) const;
    ZQBuildingType* getBuildingTypeForBtid(int btid) const;
    /** The row of the same btid and one level higher; null at the top level or without a row. */
    ZQBuilding* getNextBuilding(const ZQUserBuilding* building) const;
    /** The row of that type with the highest level (the first of equals). */
    ZQBuilding* getMaxLevelBuildForBtid(int btid) const;
    /**
     * True when no other row shares this row's btid, or that btid is 2004 or 2005 (the town
     * then shows the name alone). An unknown buildingid also gives true.
     */
    bool judgeShowLevel(int buildingid) const;

    // --- new unplaced records (owned by the caller) ------------------------------------
    /** Linked to that row and its type; null when either is missing. */
    ZQUserBuilding* createUserBuilding(int buildingid) const;
    /** Linked to the next level's row; null at the top level. */
    ZQUserBuilding* getNextLevelUserBuilding(const ZQUserBuilding* building) const;
    /** Linked to the highest-level row of its type; null when it has no row. */
    ZQUserBuilding* getMaxLevelUserBuilding(const ZQUserBuilding* building) const;

    // --- placed buildings --------------------------------------------------------------
    ZQUserBuilding* getUserBuildingForBdid(int bdid) const;
    /** A copy of the placed list; the records stay owned by the manager. */
    std::vector<ZQUserBuilding*> getAllUserBuilds() const { return _userBuildings; }
    std::vector<ZQUserBuilding*> getAllUserBuildByBtid(int btid) const;
    ZQUserBuilding* getAllUserBuildForBtid(int btid) const;
    /** The placed building of that type with the highest level (the first of equals). */
    ZQUserBuilding* getMaxLevelUserBuildForBtid(int btid) const;
    /** A placed building of that type, not just created, has at least that level. */
    bool isUserBuildingForLevel(int btid, int level) const;
    /** The placed buildings whose construction or upgrade ends after the server time. */
    std::vector<ZQUserBuilding*> getUserBuildingForUpgrade() const;
    /** The farm plot still ripening that ripens last; null when none ripens. */
    ZQUserBuilding* getUserBuildingForRipetime() const;
    /** The pet places of the placed pet houses. */
    int getBuildingForPetNumber() const;
    /** The pet places of the placed pet houses and villas. */
    int getAllPetBuildingPetNumber() const;
    /**
     * The building the town's upgrade tip points at, for the player's own account (myAccount
     * pays): reorders the placed list by next-level price first (the order stays), then picks
     * the first idle building whose next level is neither a tree nor beyond the academy, one
     * the account can pay for before any other. Null without an academy.
     */
    ZQUserBuilding* getUserBuildingForUpgradeBuild();

    // --- changes of the placed list ----------------------------------------------------
    /**
     * The placed building of that bdid when there is one (whatever its buildingid); otherwise
     * a new record with bdid and buildingid set, appended and owned by the manager. Null when
     * the row or its type is missing.
     */
    ZQUserBuilding* createUserBuildById(int bdid, int buildingid);
    /** createUserBuildById for each (bdid, buildingid) in turn, its answers in the same order:
     *  a whole account's list, each bdid looked up in an index rather than the placed list. */
    std::vector<ZQUserBuilding*> createUserBuildsById(const std::vector<std::pair<int, int>>& ids);
    /**
     * Takes every placed building of that bdid out of the list. The manager no longer owns or
     * releases them: its reference passes to the caller, who fetches the record first
     * (getUserBuildingForBdid) and releases it when done with it. The building pointers of the
     * account that owns this manager (myAccount or visitAccount) that named one of them are
     * cleared. Whether one was found.
     */
    bool removeBuildingByBdid(int bdid);
    /**
     * Gives the placed building of the temporary id the server's id, moving its footprint on
     * the town's placement grid (PathInfo) from the old id to the new. Nothing without one.
     */
    void setTmpUserBuildingForBdid(int tmpBdid, int bdid);

private:
    void initData();
    /** A new record of bdid and buildingid appended to the placed list; null as createUserBuilding gives it. */
    ZQUserBuilding* appendUserBuild(int bdid, int buildingid);

    std::vector<ZQBuilding*> _buildings;
    std::vector<ZQBuildingType*> _buildingTypes;
    std::vector<ZQUserBuilding*> _userBuildings;
};
