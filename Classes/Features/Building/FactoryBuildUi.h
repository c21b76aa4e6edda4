// FoodBuild and GcoinBuild: the food and coin factory windows, whose information window keeps the stock current.
#pragma once

#include "Features/Building/BuildInfoFatherUi.h"

class ZQBuilding;

/**
 * The two factories differ only in their resource. The information window rereads the stock
 * once a second and rewrites its capacity row ("myFoodNode") only when the stock changed; the
 * upgrade window shows what the next level adds to the capacity and the pet slots.
 */
class FactoryBuildUi : public BuildInfoFatherUi {
public:
    static constexpr const char* kStockRowName = "myFoodNode";
    static constexpr const char* kRateRowName = "rateRow";
    static constexpr const char* kWorkRowName = "workRow";
    static constexpr const char* kSecondRowName = "secondRow";

    engine::Node* getContentNode() const { return contentNode; }
    int getShownStock() const { return shownStock; }
    /** The stock refresh. */
    void timeUpdate(float dt);

protected:
    using CapacityOf = int (ZQBuilding::*)() const;
    FactoryBuildUi(const char* icon, CapacityOf capacity) : resourceIcon(icon), capacityOf(capacity) {}
    ~FactoryBuildUi() override;

    bool buildInfo(ZQUserBuilding* target);
    bool buildUpgrade(ZQUserBuilding* target);
    int capacity(const ZQBuilding* row) const;

    engine::Node* contentNode = nullptr;
    int shownStock = 0;

private:
    const char* resourceIcon;
    CapacityOf capacityOf;
};

class FoodBuild : public FactoryBuildUi {
public:
    static FoodBuild* createInfoUi(ZQUserBuilding* building);
    static FoodBuild* createUpgradeUi(ZQUserBuilding* building);
    bool initInfoUiSelf(ZQUserBuilding* target) { return buildInfo(target); }
    bool initUpgradeSelf(ZQUserBuilding* target) { return buildUpgrade(target); }

protected:
    FoodBuild();
};

class GcoinBuild : public FactoryBuildUi {
public:
    static GcoinBuild* createInfoUi(ZQUserBuilding* building);
    static GcoinBuild* createUpgradeUi(ZQUserBuilding* building);
    bool initInfoUi(ZQUserBuilding* target) { return buildInfo(target); }
    bool initUpgradeUi(ZQUserBuilding* target) { return buildUpgrade(target); }

protected:
    GcoinBuild();
};
