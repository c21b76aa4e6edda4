// FoodBuild and GcoinBuild: the factories' information window with its stock refresh, and their upgrade window.
#include "Features/Building/FactoryBuildUi.h"

#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"

namespace {

// Fills a factory's information window or its upgrade window on the base class's panel. The
// information path stores the building, draws the rows and, as its last step, schedules
// timeUpdate, which compares the live stock with shownStock. The upgrade path sets the current
// record against the next-level and top-level ones and draws two increase bars. Both paths read
// the resource through the icon and the member pointer given to the constructor, so neither has to
// know which factory it serves.
constexpr float kRefresh = 1.0f;
constexpr float kBlockGap = 15.f;
constexpr const char* kWorkIcon = "icon_workpet.png";

OwnedUserBuilding owned(ZQUserBuilding* record) { return OwnedUserBuilding(record); }

}  // namespace

// contentNode is only cleared, with no release, because this class takes no reference of its own
// to it.
FactoryBuildUi::~FactoryBuildUi() {
    unschedule(ENGINE_SEL_SCHEDULE(FactoryBuildUi::timeUpdate));
    contentNode = nullptr;
    shownStock = 0;
}

// Calls through the stored member pointer, so a FoodBuild reads getMaxfood and a GcoinBuild
// getMaxgcoin. A null row counts as 0, which lets buildUpgrade pass a missing top level straight
// in.
int FactoryBuildUi::capacity(const ZQBuilding* row) const { return row != nullptr ? (row->*capacityOf)() : 0; }

bool FactoryBuildUi::buildInfo(ZQUserBuilding* target) {
    building = target;
    // The information creators ignore this false and still hand out the window; it then has no
    // rows and no refresh running.
    if (building == nullptr || building->getBuilding() == nullptr) return false;
    initFather(getWindowTitle());
    initLeftRole();
    initdownTips(building->getBuildingType() != nullptr ? building->getBuildingType()->getIntro() : "");
    // Without a panel there is nothing to refresh, so this leaves before the rows are made and
    // before timeUpdate is scheduled.
    if (mainNode == nullptr) return true;
    const ZQBuilding* row = building->getBuilding();
    // working is handed to createPetShowNode before the work row reads it, so the grid has to be
    // made first.
    int working = 0;
    engine::Node* grid = createPetShowNode(working, false);
    engine::Node* work = createUsingNode(text("TXT_WORK_PETS") + ":", kWorkIcon, ProgrTypeOfMax, working, row->getPets(), 0);
    work->setName(kWorkRowName);
    engine::Node* rate = createEachTimeNode(text("TXT_PRODUCTION_RATE") + ":",
                                            static_cast<int>(building->getProductSpeed()), text("TXT_PER_HOUR"),
                                            resourceIcon);
    rate->setName(kRateRowName);
    // The row below is drawn from this same reading, so the first tick compares with what is on
    // screen: after drawing 120, a tick that reads 120 does nothing and one that reads 121
    // rewrites the row.
    shownStock = building->getProductResource();
    engine::Node* stock =
        createUsingNode(text("TXT_BASE_CAPACITY") + ":", resourceIcon, ProgrTypeOfMax, shownStock, capacity(row), 0);
    // timeUpdate finds the row by this name, so the name and the lookup must change together.
    stock->setName(kStockRowName);
    contentNode = addPanelColumn({{grid, false, 0.f}, {work, false, 0.f}, {rate, false, 0.f}, {stock, false, 0.f}});
    // Scheduled last, when contentNode and shownStock already hold what timeUpdate reads.
    schedule(ENGINE_SEL_SCHEDULE(FactoryBuildUi::timeUpdate), kRefresh);
    return true;
}

void FactoryBuildUi::timeUpdate(float /*dt*/) {
    if (mainNode == nullptr || contentNode == nullptr || building == nullptr) return;
    const int stock = building->getProductResource();
    // The capacity is passed on only along with a changed stock; a new capacity alone does not
    // redraw the row.
    if (stock == shownStock) return;
    shownStock = stock;
    updateUsingNodeNumber(stock, capacity(building->getBuilding()), contentNode->getChildByName(kStockRowName));
}

// Returns false as soon as a needed record is absent, which made turns into a null window for the
// caller.
bool FactoryBuildUi::buildUpgrade(ZQUserBuilding* target) {
    if (!initMyself(target)) return false;
    BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    if (manager == nullptr) return false;
    OwnedUserBuilding next = owned(manager->getNextLevelUserBuilding(building));
    // With no next level there is no gain to show, so this is checked before the upgrade button is
    // added.
    if (next == nullptr || next->getBuilding() == nullptr) return false;
    initNextLevelButton();
    OwnedUserBuilding top = owned(manager->getMaxLevelUserBuilding(building));
    const ZQBuilding* now = building->getBuilding();
    // A missing top level is tolerated, unlike a missing next level: both bars then get 0 as their
    // maximum.
    const ZQBuilding* topRow = top != nullptr ? top->getBuilding() : nullptr;
    const int cap = capacity(now);
    // The bar takes the current value, the gain and the top value. With capacities of 500 now, 800
    // at the next level and 2000 at the top it gets 500, 300 and 2000.
    engine::Node* first = createUsingNode(text("TXT_BASE_CAPACITY") + ":", resourceIcon, ProgrTypeIncrease, cap,
                                          capacity(next->getBuilding()) - cap, capacity(topRow));
    addFirstRow(first);
    const int slots = now->getPets();
    engine::Node* second = createUsingNode(text("TXT_WORK_PETS") + ":", kWorkIcon, ProgrTypeIncrease, slots,
                                           next->getBuilding()->getPets() - slots,
                                           topRow != nullptr ? topRow->getPets() : 0);
    if (mainNode != nullptr && second != nullptr) {
        // With a top-left anchor the y set below is the row's upper edge: a first row at y 300 and
        // 40 high, with a scaled gap of 15, puts this one at 245.
        second->setAnchorPoint(engine::Vec2(0.f, 1.f));
        second->setPosition(first->getPositionX(), first->getPositionY() - first->getContentSize().height - s(kBlockGap));
        second->setName(kSecondRowName);
        mainNode->addChild(second, 5);
    }
    if (building->getBuildingType() != nullptr) addUpgradeIntro(building->getBuildingType()->getUpgradeintro(), second);
    return true;
}

FoodBuild::FoodBuild() : FactoryBuildUi("icon_foods.png", &ZQBuilding::getMaxfood) {}

GcoinBuild::GcoinBuild() : FactoryBuildUi("icon_gcoin.png", &ZQBuilding::getMaxgcoin) {}

namespace {

/** An autoreleased window after `init`; null when an upgrade layout fails (`alwaysBuilt` off). */
template <class Window>
Window* made(Window* window, bool (Window::*init)(ZQUserBuilding*), ZQUserBuilding* building, bool alwaysBuilt) {
    // Done before init, so a failed init needs no delete: the pool gives up the window while the
    // caller gets null.
    window->autorelease();
    // init stands on the left of the ||, so it runs in both modes; alwaysBuilt only overrides a
    // false result.
    return (window->*init)(building) || alwaysBuilt ? window : nullptr;
}

}  // namespace

FoodBuild* FoodBuild::createInfoUi(ZQUserBuilding* building) {
    return made(new FoodBuild(), &FoodBuild::initInfoUiSelf, building, true);
}

FoodBuild* FoodBuild::createUpgradeUi(ZQUserBuilding* building) {
    return made(new FoodBuild(), &FoodBuild::initUpgradeSelf, building, false);
}

GcoinBuild* GcoinBuild::createInfoUi(ZQUserBuilding* building) {
    return made(new GcoinBuild(), &GcoinBuild::initInfoUi, building, true);
}

GcoinBuild* GcoinBuild::createUpgradeUi(ZQUserBuilding* building) {
    return made(new GcoinBuild(), &GcoinBuild::initUpgradeUi, building, false);
}
