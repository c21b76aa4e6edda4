// BuildInfoFactor: the building windows' factory; so far an information window and an upgrade window with only a confirm button.
#pragma once

#include "UI/BaseWindow.h"

class ButtonNormal;
class ZQUserBuilding;

/**
 * The per-type windows with prices, levels and timers come with the buildings' work. Until
 * then the upgrade window has one confirm button whose press posts "build_upgrade" and closes
 * the window, and the information window is empty. Both are named.
 */
class BuildInfoFactor {
public:
    static constexpr const char* kUpgradeName = "BuildUpgradeUi";
    static constexpr const char* kInfoName = "BuildInfoUi";
    static constexpr int kConfirmTag = 1;

    /** A new autoreleased upgrade window for the building, or null. */
    static BaseWindow* creatUpgradeUi(ZQUserBuilding* building);
    /** A new autoreleased information window for the building, or null. */
    static BaseWindow* createWithInfoUi(ZQUserBuilding* building);
};
