// PetHouseUi: the residents' grid and population rows of a pet house, and its upgrade window.
#include "Features/Building/PetHouseUi.h"

#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "engine/text/Label.h"

namespace {

// Fills two windows on top of the shared building-info base: one sets the residents against the
// places, the other shows what the next level adds. The info window takes two passes,
// initInfoMyself for the frame and the stored building, then initInfoMainShow for the content,
// which reads that building and so must come second. The upgrade window looks up the next level
// before it builds anything, and its failure reaches the caller as null.
constexpr int kFont = 17;
constexpr const char* kIcon = "icon_workpet.png";
const engine::Color3B kText(92, 64, 38);

}  // namespace

PetHouseUi* PetHouseUi::createPetHouseInfo(ZQUserBuilding* building) {
    auto* window = new PetHouseUi();
    window->autorelease();
    window->initInfoMyself(building);
    window->initInfoMainShow();
    return window;
}

PetHouseUi* PetHouseUi::createPetHouseUpgradeUi(ZQUserBuilding* building) {
    auto* window = new PetHouseUi();
    // Autoreleased before set-up, so a failed window is freed by the pool and the null return
    // needs no release.
    window->autorelease();
    return window->initUpgradeMyself(building) ? window : nullptr;
}

void PetHouseUi::initInfoMyself(ZQUserBuilding* target) {
    building = target;
    initFather(getWindowTitle());
    initLeftRole();
    initdownTips(building != nullptr && building->getBuildingType() != nullptr ? building->getBuildingType()->getIntro()
                                                                                : "");
}

void PetHouseUi::initInfoMainShow() {
    // Leaves the window with its frame only; the factory returns it all the same.
    if (mainNode == nullptr || building == nullptr || building->getBuilding() == nullptr || myAccount == nullptr) return;
    int residents = 0;
    // Also writes the head count into residents, so it must run before the empty-house test and
    // the population row that use it.
    engine::Node* grid = createPetShowNode(residents, true);
    std::vector<Block> blocks;
    if (residents == 0) {
        // This text goes straight onto the panel, centred, and not into blocks, so it takes no
        // part in the column's layout.
        if (engine::Label* none = makeLabel(text("TXT_PETS_HOUSE_NO_PET"), kFont, kText)) {
            const engine::Size panel = mainNode->getContentSize();
            none->setPosition(panel.width / 2, panel.height / 2);
            none->setName(kNoPetName);
            mainNode->addChild(none, 5);
        }
    } else {
        blocks.push_back({grid, false, 0.f});
    }
    engine::Label* heading = makeLabel(titleWithPart(text("TXT_BASE_RESIDENTS"), text("TXT_THIS_HOUSE")), kFont, kText);
    if (heading != nullptr) {
        heading->setAnchorPoint(engine::Vec2(0.f, 0.f));
        heading->setName(kHeadingName);
    }
    blocks.push_back({heading, false, 0.f});
    // With 3 residents in a house whose record gives 5 places, the row gets 3 and 5.
    engine::Node* house = createUsingNode(titleWithPart(text("TXT_BASE_POPULATION"), text("TXT_THIS_HOUSE")), kIcon,
                                          ProgrTypeOfMax, residents, building->getBuilding()->getPets(), 0);
    house->setName(kThisHouseRowName);
    blocks.push_back({house, false, 0.f});
    PetsManager* pets = myAccount->getPetsManager();
    BuildingManager* buildings = myAccount->getPBuildManager();
    // The same row for the whole account; a missing manager counts as 0.
    engine::Node* all = createUsingNode(titleWithPart(text("TXT_BASE_POPULATION"), text("TXT_ALL_PETS_HOUSE")), kIcon,
                                        ProgrTypeOfMax, pets != nullptr ? pets->getAllPetNumber() : 0,
                                        buildings != nullptr ? buildings->getBuildingForPetNumber() : 0, 0);
    all->setName(kAllHousesRowName);
    blocks.push_back({all, false, 0.f});
    addPanelColumn(blocks);
}

bool PetHouseUi::initUpgradeMyself(ZQUserBuilding* target) {
    BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    if (target == nullptr || manager == nullptr || target->getBuilding() == nullptr) return false;
    OwnedUserBuilding next(manager->getNextLevelUserBuilding(target));
    // Tested before initMyself, so a building with no next level fails before any of the window is
    // built.
    if (next == nullptr || next->getBuilding() == nullptr) return false;
    if (!initMyself(target)) return false;
    initNextLevelButton();
    OwnedUserBuilding top(manager->getMaxLevelUserBuilding(target));
    const int slots = building->getBuilding()->getPets();
    // The second number is the gain, not the new total: 4 places now and 6 at the next level pass
    // as 4 and 2. The last is the top level's places, or 0 when that record is missing.
    engine::Node* row = createUsingNode(text("TXT_BASE_POPULATION") + ":", kIcon, ProgrTypeIncrease, slots,
                                        next->getBuilding()->getPets() - slots,
                                        top != nullptr && top->getBuilding() != nullptr ? top->getBuilding()->getPets() : 0);
    addFirstRow(row);
    if (building->getBuildingType() != nullptr) addUpgradeIntro(building->getBuildingType()->getUpgradeintro(), row);
    return true;
}
