// BuildInfoFactor: the table from building type to window class and variant.
#include "Features/Building/BuildInfoFactor.h"

#include <memory>

#include "Features/Building/AcademyBuildInfoUi.h"
#include "Features/Building/FactoryBuildUi.h"
#include "Features/Building/PetHouseUi.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"

namespace {

constexpr int kPictureA = 2022;
constexpr int kPictureB = 2023;
constexpr int kPeopleHouse = 2035;

// A building without a type counts as 0 here, so the switches below never dereference a null type.
int typeOf(const ZQUserBuilding* building) {
    return building->getBuildingType() != nullptr ? building->getBuildingType()->getBtid() : 0;
}

// Null passes straight through, so a window that failed to build stays null for the caller and
// only real windows get a name.
BaseWindow* named(BaseWindow* window, const char* name) {
    if (window != nullptr) window->setName(name);
    return window;
}

/** A window from createUi, or null when its variant fails. */
BaseWindow* variant(ZQUserBuilding* building, bool (BuildInfoFatherUi::*init)()) {
    // createUi only stores the building; the init method passed in puts the content together. If
    // it fails, the window is already autoreleased, so dropping the pointer is enough.
    BuildInfoFatherUi* window = BuildInfoFatherUi::createUi(building);
    return (window->*init)() ? window : nullptr;
}

// The next-level record is fetched only to see whether it exists, and its owner frees it on
// return. Without an account or manager the building counts as being at its top level.
bool hasNextLevel(const ZQUserBuilding* building) {
    BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    if (manager == nullptr) return false;
    OwnedUserBuilding next(manager->getNextLevelUserBuilding(building));
    return next != nullptr;
}

BaseWindow* upgradeWindow(ZQUserBuilding* building) {
    switch (typeOf(building)) {
    case BuildingTypeId::kAcademy: return UpgradeBuildInfoUi::createAcademyUpgradeUi(building);
    case kPictureA:
    case kPictureB: return variant(building, &BuildInfoFatherUi::initImageUpgradeUi);
    case BuildingTypeId::kCoinFactory: return GcoinBuild::createUpgradeUi(building);
    case BuildingTypeId::kFoodFactory: return FoodBuild::createUpgradeUi(building);
    case BuildingTypeId::kHeartTree: return variant(building, &BuildInfoFatherUi::initHeartTreeUpgradeUi);
    case BuildingTypeId::kGemTree: return variant(building, &BuildInfoFatherUi::initGemTreeUpgradeui);
    case kPeopleHouse: {
        // createNormalUi has already built the frame and keeper through initMyself, and
        // initPeopleHouseUpgradeUi needs that frame. Unlike createUi it can return null, hence the
        // extra test that variant() does without.
        BuildInfoFatherUi* window = BuildInfoFatherUi::createNormalUi(building);
        return window != nullptr && window->initPeopleHouseUpgradeUi() ? window : nullptr;
    }
    case BuildingTypeId::kPetHouse: return PetHouseUi::createPetHouseUpgradeUi(building);
    default: return nullptr;
    }
}

BaseWindow* infoWindow(ZQUserBuilding* building) {
    switch (typeOf(building)) {
    case BuildingTypeId::kAcademy: return AcademyBuildInfoUi::createUi(building);
    case BuildingTypeId::kCoinFactory: return GcoinBuild::createInfoUi(building);
    case BuildingTypeId::kFoodFactory: return FoodBuild::createInfoUi(building);
    case BuildingTypeId::kHeartTree: return variant(building, &BuildInfoFatherUi::initHeartTreeInfoUi);
    case BuildingTypeId::kGemTree: return variant(building, &BuildInfoFatherUi::initGemTreeInfoUi);
    case kPeopleHouse: return variant(building, &BuildInfoFatherUi::initPeopleHouseInfoUi);
    case BuildingTypeId::kPetHouse: return PetHouseUi::createPetHouseInfo(building);
    case BuildingTypeId::kVilla: return variant(building, &BuildInfoFatherUi::initPetBieshuInfoUi);
    // A type without a case of its own still gets an information window, while upgradeWindow
    // answers null for such a type.
    default: return variant(building, &BuildInfoFatherUi::initImageInfoUi);
    }
}

}  // namespace

// The level test runs before any window is built, so a building at its top level costs no layout
// work.
BaseWindow* BuildInfoFactor::creatUpgradeUi(ZQUserBuilding* building) {
    if (building == nullptr || !hasNextLevel(building)) return nullptr;
    return named(upgradeWindow(building), kUpgradeName);
}

// No next level is asked for, so this also works for a building at its top level.
BaseWindow* BuildInfoFactor::createWithInfoUi(ZQUserBuilding* building) {
    if (building == nullptr) return nullptr;
    return named(infoWindow(building), kInfoName);
}
