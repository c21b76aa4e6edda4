// PetHouseUi: the pet house windows: the residents against the house's places and all houses' places, and the upgrade.
#pragma once

#include "Features/Building/BuildInfoFatherUi.h"

/** Built completely by its factory; the numbers are those of the moment it was built. */
class PetHouseUi : public BuildInfoFatherUi {
public:
    static constexpr const char* kNoPetName = "noPet";
    static constexpr const char* kHeadingName = "residents";
    static constexpr const char* kThisHouseRowName = "thisHouseRow";
    static constexpr const char* kAllHousesRowName = "allHousesRow";

    /** Always built. */
    static PetHouseUi* createPetHouseInfo(ZQUserBuilding* building);
    /** Null without a next level. */
    static PetHouseUi* createPetHouseUpgradeUi(ZQUserBuilding* building);

    void initInfoMyself(ZQUserBuilding* target);
    void initInfoMainShow();
    bool initUpgradeMyself(ZQUserBuilding* target);

protected:
    PetHouseUi() = default;
    ~PetHouseUi() override = default;
};
