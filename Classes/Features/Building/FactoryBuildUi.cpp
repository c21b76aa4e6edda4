// FoodBuild and GcoinBuild: the factories' information window with its stock refresh, and their upgrade window.
#include "Features/Building/FactoryBuildUi.h"

#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"

namespace {

constexpr float kRefresh = 1.0f;
constexpr float kColumnW = 400.f;
constexpr float kViewW = 405.f;
constexpr float kViewH = 320.f;
constexpr float kViewInset = 20.f;
constexpr float kBlockGap = 15.f;
constexpr float kFirstRowInset = 20.f;
constexpr const char* kWorkIcon = "icon_workpet.png";

float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }

OwnedUserBuilding owned(ZQUserBuilding* record) { return OwnedUserBuilding(record); }

}  // namespace

FactoryBuildUi::~FactoryBuildUi() {
    unschedule(ENGINE_SEL_SCHEDULE(FactoryBuildUi::timeUpdate));
    contentNode = nullptr;
    shownStock = 0;
}

int FactoryBuildUi::capacity(const ZQBuilding* row) const { return row != nullptr ? (row->*capacityOf)() : 0; }

bool FactoryBuildUi::buildInfo(ZQUserBuilding* target) {
    building = target;
    if (building == nullptr || building->getBuilding() == nullptr) return false;
    initFather(getWindowTitle());
    initLeftRole();
    initdownTips(building->getBuildingType() != nullptr ? building->getBuildingType()->getIntro() : "");
    if (mainNode == nullptr) return true;
    const ZQBuilding* row = building->getBuilding();
    int working = 0;
    engine::Node* grid = createPetShowNode(working, false);
    engine::Node* work = createUsingNode(text("TXT_WORK_PETS") + ":", kWorkIcon, ProgrTypeOfMax, working, row->getPets(), 0);
    work->setName(kWorkRowName);
    engine::Node* rate = createEachTimeNode(text("TXT_PRODUCTION_RATE") + ":",
                                            static_cast<int>(building->getProductSpeed()), text("TXT_PER_HOUR"),
                                            resourceIcon);
    rate->setName(kRateRowName);
    shownStock = building->getProductResource();
    engine::Node* stock =
        createUsingNode(text("TXT_BASE_CAPACITY") + ":", resourceIcon, ProgrTypeOfMax, shownStock, capacity(row), 0);
    stock->setName(kStockRowName);
    const float gap = s(kBlockGap);
    contentNode = stackColumn({{grid, false, 0.f}, {work, false, gap}, {rate, false, gap}, {stock, false, gap}}, s(kColumnW));
    addColumnView(contentNode, engine::Size(s(kViewW), s(kViewH)), engine::Vec2(s(kViewInset), s(kViewInset)));
    schedule(ENGINE_SEL_SCHEDULE(FactoryBuildUi::timeUpdate), kRefresh);
    return true;
}

void FactoryBuildUi::timeUpdate(float /*dt*/) {
    if (mainNode == nullptr || contentNode == nullptr || building == nullptr) return;
    const int stock = building->getProductResource();
    if (stock == shownStock) return;
    shownStock = stock;
    updateUsingNodeNumber(stock, capacity(building->getBuilding()), contentNode->getChildByName(kStockRowName));
}

bool FactoryBuildUi::buildUpgrade(ZQUserBuilding* target) {
    if (!initMyself(target)) return false;
    BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    if (manager == nullptr) return false;
    OwnedUserBuilding next = owned(manager->getNextLevelUserBuilding(building));
    if (next == nullptr || next->getBuilding() == nullptr) return false;
    initNextLevelButton();
    OwnedUserBuilding top = owned(manager->getMaxLevelUserBuilding(building));
    const ZQBuilding* now = building->getBuilding();
    const ZQBuilding* topRow = top != nullptr ? top->getBuilding() : nullptr;
    const int cap = capacity(now);
    engine::Node* first = createUsingNode(text("TXT_BASE_CAPACITY") + ":", resourceIcon, ProgrTypeIncrease, cap,
                                          capacity(next->getBuilding()) - cap, capacity(topRow));
    addFirstRow(first, kFirstRowInset, kFirstRowInset);
    const int slots = now->getPets();
    engine::Node* second = createUsingNode(text("TXT_WORK_PETS") + ":", kWorkIcon, ProgrTypeIncrease, slots,
                                           next->getBuilding()->getPets() - slots,
                                           topRow != nullptr ? topRow->getPets() : 0);
    if (mainNode != nullptr && second != nullptr) {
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

template <class Window, class Init>
Window* made(Window* window, Init init, ZQUserBuilding* building) {
    window->autorelease();
    return (window->*init)(building) ? window : nullptr;
}

}  // namespace

FoodBuild* FoodBuild::createInfoUi(ZQUserBuilding* building) {
    auto* window = new FoodBuild();
    window->autorelease();
    window->initInfoUiSelf(building);
    return window;
}

FoodBuild* FoodBuild::createUpgradeUi(ZQUserBuilding* building) {
    return made(new FoodBuild(), &FoodBuild::initUpgradeSelf, building);
}

GcoinBuild* GcoinBuild::createInfoUi(ZQUserBuilding* building) {
    auto* window = new GcoinBuild();
    window->autorelease();
    window->initInfoUi(building);
    return window;
}

GcoinBuild* GcoinBuild::createUpgradeUi(ZQUserBuilding* building) {
    return made(new GcoinBuild(), &GcoinBuild::initUpgradeUi, building);
}
