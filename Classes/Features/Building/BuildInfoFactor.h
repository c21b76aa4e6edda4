// BuildInfoFactor: picks a building's information or upgrade window by its building type.
#pragma once

#include "UI/BaseWindow.h"

class ZQUserBuilding;

/** No state; only the two static operations. The windows come back named, autoreleased and
 *  not yet shown; the caller shows them. */
class BuildInfoFactor {
public:
    static constexpr const char* kUpgradeName = "BuildUpgradeUi";
    static constexpr const char* kInfoName = "BuildInfoUi";

    /** The upgrade window; null for a null building, one at its top level, a type without an
     *  upgrade window, and a people house whose window cannot be built. */
    static BaseWindow* creatUpgradeUi(ZQUserBuilding* building);
    /** The information window; null for a null building. */
    static BaseWindow* createWithInfoUi(ZQUserBuilding* building);
};
