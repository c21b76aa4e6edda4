// OperationLayer: the building actions: upgrades and finishing them with gems, the action menu's buttons, closed windows and automatic farming.
#include "Scene/Town/OperationLayer.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "Features/Building/BuildInfoFactor.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSellDelete.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/render/Sprite.h"

namespace {

// Resource numbers: the first two go to collectResource for button types 4 and 5, and the third
// marks the floating amount in showExperience.
constexpr int kCoins = 1002;
constexpr int kFood = 1003;
constexpr int kExperience = 1006;
constexpr int kGreyOpacity = 70;
constexpr const char* kFinishNowName = "finishNow";
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreen(126, 210, 34);

// Folds the account check into the manager check: a non-null result also proves that myAccount is
// set, which upgradeBuild relies on.
BuildingManager* buildingManager() { return myAccount != nullptr ? myAccount->getPBuildManager() : nullptr; }

/** Which shortage turns a gem button's caption red. */
enum class RedCaption {
    AtPrice,    // the queue-full dialog: red already when the gems just cover the price
    BelowPrice  // finishing now: red only when the gems do not reach the price
};

/** A gem-priced button for the seconds left. */
ButtonType gemButton(int seconds, const engine::Color3B& colour, RedCaption red) {
    ButtonType button;
    button.kind = 1;
    button.iconName = "icon_gems.png";
    // The price belongs to the seconds passed in. FinishBuilding works it out again when the
    // player answers, so the amount charged follows the time left then.
    const int price = UiUtil::getGemsForTime(seconds);
    button.caption = std::to_string(price);
    button.buttonColor = colour;
    button.countdown = seconds;
    if (myAccount != nullptr) {
        const int gems = myAccount->getGems();
        // With 5 gems and a price of 5, AtPrice colours the caption red and BelowPrice does not.
        // The colour is only a hint: FinishBuilding accepts exactly 5.
        if (red == RedCaption::AtPrice ? price >= gems : gems < price) button.captionColor = kRed;
    }
    return button;
}

/**
 * After the amounts were read: the manager hands its record over and it is freed; the leaving
 * building (still floating its amount) no longer points at it.
 */
void forgetRecord(BuildDisplayObject* leaving, BuildingManager* manager, ZQUserBuilding* user) {
    // The pointer is cleared before the record can be freed, since the building stays on screen
    // for a while and could still read it.
    leaving->setUserBuilding(nullptr);
    // The record is released only if the manager really gave it up; otherwise the manager still
    // owns it.
    if (manager != nullptr && manager->removeBuildingByBdid(user->getBdid())) user->release();
}

// Reads the amount from the building's record, so it has to run while that record is still
// attached. Without a sprite, record or data row nothing is shown.
void showExperience(BuildDisplayObject* building) {
    const ZQUserBuilding* user = building->getUserBuilding();
    BuildSprite* sprite = building->getBuildSprite();
    if (sprite == nullptr || user == nullptr || user->getBuilding() == nullptr) return;
    sprite->addCollectFont(user->getBuilding()->getExp(), kExperience, true, nullptr);
}

}  // namespace

// The result can be negative when the finish time has passed but the building has not been
// finished yet: a finish time of 1000 gives 60 at 940 and -10 at 1010. The queue-full dialog
// therefore clamps it to 0 before pricing.
int OperationLayer::shortestTimeBuild() {
    const int bdid = shortestTimebdid();
    const BuildingManager* manager = buildingManager();
    const ZQUserBuilding* building = bdid != -1 && manager != nullptr ? manager->getUserBuildingForBdid(bdid) : nullptr;
    return building != nullptr ? building->getFinishtime() - now() : 0;
}

// A finish time of 0 means no upgrade is running. The comparison is strict, so equal times keep
// the earlier entry: times of 0, 500, 300 and 300 yield the third building.
int OperationLayer::shortestTimebdid() {
    const BuildingManager* manager = buildingManager();
    if (manager == nullptr) return -1;
    int best = -1;
    int soonest = INT_MAX;
    for (const ZQUserBuilding* b : manager->getAllUserBuilds()) {
        if (b->getFinishtime() > 0 && b->getFinishtime() < soonest) {
            soonest = b->getFinishtime();
            best = b->getBdid();
        }
    }
    return best;
}

void OperationLayer::showQueueFullDialog(bool retryConfirm) {
    ButtonType button = gemButton(std::max(0, shortestTimeBuild()), engine::Color3B(90, 170, 197), RedCaption::AtPrice);
    button.setBtnColorBlue();
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BUILDING_QUEUE_FULL"),
                                                text("TXT_WHETHER_FINISH_A_BUILDING_NOW"), 1, &button, nullptr);
    if (dialog == nullptr) return;
    // The cast picks the delegate member of BaseWindow, through which windowClose reaches this
    // layer.
    static_cast<BaseWindow*>(dialog)->delegate = this;
    // The building priced here, not whichever ends first when the player answers.
    const int bdid = shortestTimebdid();
    dialog->btnCallBack = [this, dialog, retryConfirm, bdid](const std::string&, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        // With no running upgrade the captured bdid is -1 and FinishBuilding returns at once.
        FinishBuilding(bdid);
        // Repeats the confirmation of the building being placed, which was held up by the full
        // queue. It runs after the finish attempt, so a queue freed by it is already counted.
        if (retryConfirm) newBuildConfirmNoti(nullptr);
    };
    dialog->addAtSceneCenter(true, true);
}

// Works on the selected building and applies the change locally right after sending the request,
// without waiting for an answer. A full queue leads to the gem offer instead.
void OperationLayer::upgradeBuild(engine::Ref* /*sender*/) {
    BuildDisplayObject* selected = _selectBuild;
    ZQUserBuilding* user = selected != nullptr ? selected->getUserBuilding() : nullptr;
    BuildingManager* manager = buildingManager();
    if (user == nullptr || manager == nullptr) return;
    if (!myAccount->canUpgradeBuild()) {
        showQueueFullDialog(false);
        return;
    }
    // The next level is a new record the caller owns; the top level has none.
    ZQUserBuilding* next = manager->getNextLevelUserBuilding(user);
    if (next == nullptr) return;
    // Everything needed is copied out before next is released, because the row is reached through
    // that record.
    const ZQBuilding* row = next->getBuilding();
    const int nextId = row != nullptr ? row->getBuildingid() : 0;
    const int buildTime = row != nullptr ? row->getBuildtime() : 0;
    next->release();
    if (nextId == 0) return;
    const int bdid = user->getBdid();
    OperationSceneServerLogic::requestUpgradeBuilding(bdid, nextId);
    // A build time of 60 sets the finish time 60 seconds ahead and starts the countdown. A build
    // time of 0 completes the level at once and sends the finish request straight after the
    // upgrade request.
    if (buildTime > 0) {
        user->setFinishtime(now() + buildTime);
        selected->upgradeBuild(static_cast<float>(buildTime));
    } else {
        selected->finishUpgrade();
        // The two zeros report a finish without gems; FinishBuilding sends 1 and the price paid
        // instead.
        OperationSceneServerLogic::requestBuildFinishUpgrade(bdid, 0, 0);
        showExperience(selected);
    }
}

// Gives an upgrade by bdid the same path as one from the menu by selecting the building first, so
// the selection changes as a side effect. An unknown bdid leaves the selection untouched.
void OperationLayer::upgradeBuildForBuildID(engine::Ref* sender) {
    auto* boxed = dynamic_cast<engine::Integer*>(sender);
    // The cast is checked here instead of using a default of 0, so a wrong sender never turns into
    // a search for building 0.
    if (boxed == nullptr) return;
    const int bdid = boxed->getValue();
    const auto it = std::find_if(_builds.begin(), _builds.end(),
                                 [bdid](const BuildDisplayObject* b) { return b->getBuildDisBdid() == bdid; });
    if (it == _builds.end()) return;
    setCurrentSelectBuild(*it);
    upgradeBuild(nullptr);
}

// Shared by the queue-full dialog and the finish-now dialog. It takes a bdid and searches the list
// afresh, because the building may have been removed or finished while the dialog was open.
void OperationLayer::FinishBuilding(int bdid) {
    if (myAccount == nullptr || bdid == -1) return;
    const auto it = std::find_if(_builds.begin(), _builds.end(),
                                 [bdid](const BuildDisplayObject* b) { return b->getBuildDisBdid() == bdid; });
    if (it == _builds.end()) return;
    BuildDisplayObject* building = *it;
    // Finished on its own while a dialog was open: a second finish would lift it a further level.
    if (!building->isUpgrading()) return;
    // Priced before finishUpgrade, while the remaining seconds can still be read.
    const int price = UiUtil::getGemsForTime(building->getUpgradeNeedSec());
    // Too few gems opens the way to the shop and changes nothing else: the upgrade keeps running
    // and no gems are taken.
    if (myAccount->getGems() < price) {
        if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) {
            static_cast<BaseWindow*>(shop)->delegate = this;
            shop->addAtSceneCenter(true, true);
        }
        return;
    }
    myAccount->setGems(myAccount->getGems() - price);
    building->finishUpgrade();
    showExperience(building);
    OperationSceneServerLogic::requestBuildFinishUpgrade(bdid, 1, price);
    // Called directly with null to refresh the action menu and mark the pets as changed, as the
    // notification would.
    upgradeBuildFinish(nullptr);
}

// The button's tag selects the operation. Cases that only need a window store it in the local
// variable and share the code after the switch that sets the delegate and shows it; the other
// cases act at once or show their own dialog.
void OperationLayer::clickOperationButton(engine::Ref* sender) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // Happens before the checks below, so a click on a grey button also makes buildings movable
    // again.
    if (_selectBuild != nullptr) _buildsMovable = true;
    ZQUserBuilding* user = _selectBuild != nullptr ? _selectBuild->getUserBuilding() : nullptr;
    if (button == nullptr || user == nullptr || button->getIsGray() || myAccount == nullptr) return;
    const int type = button->getTag();
    // The collect buttons, types 4 and 5, stay because they are greyed in place. For the other
    // types the buttons go now and come back through windowClose or rebuildBuildMenu.
    if (type != 4 && type != 5 && _buildMenu != nullptr) _buildMenu->removeOperationButtons();
    BaseWindow* window = nullptr;
    switch (type) {
    case 1: window = BuildInfoFactor::createWithInfoUi(user); break;
    case 2:
        if (myAccount->canUpgradeBuild()) {
            window = BuildInfoFactor::creatUpgradeUi(user);
        } else {
            showQueueFullDialog(false);
        }
        break;
    case 3: window = CancelUpgrade::createWindow(user); break;
    case 4:
    case 5: {
        if (auto* normal = dynamic_cast<ButtonNormal*>(button)) {
            // Greying the button blocks a second collection, since the check on getIsGray at the
            // top turns the next click away.
            normal->setGray(true);
            normal->setNumber(0);
        }
        button->setOpacity(kGreyOpacity);
        _selectBuild->collectResource(type == 4 ? kCoins : kFood);
        break;
    }
    case 6: {
        ButtonType gems = gemButton(_selectBuild->getUpgradeNeedSec(), kGreen, RedCaption::BelowPrice);
        CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BASE_FINISH_NOW"),
                                                    text("TXT_ARE_YOU_SURE_FINISH_NOW"), 1, &gems, nullptr);
        if (dialog == nullptr) break;
        dialog->setName(kFinishNowName);
        static_cast<BaseWindow*>(dialog)->delegate = this;
        // The bdid is captured, not the building, because the selection can change or the building
        // can vanish before the player answers.
        const int bdid = _selectBuild->getBuildDisBdid();
        dialog->btnCallBack = [this, dialog, bdid](const std::string&, BaseButton*, TouchType) {
            dialog->removeWindowFromParent();
            FinishBuilding(bdid);
        };
        dialog->addAtSceneCenter(true, true);
        break;
    }
    case 7: {
        // Ripening at once is charged without a confirming dialog. With 3 gems and a price of 4
        // the shop window is chosen and nothing is deducted; with 4 gems the plot ripens and 0
        // remain.
        const int price = user->ripeNeedGems();
        if (myAccount->getGems() < price) {
            window = GotoShopLayer::createGotoShopLayer(false);
            break;
        }
        myAccount->setGems(myAccount->getGems() - price);
        OperationSceneServerLogic::requestFinishFarmRipe(user->getBdid());
        _selectBuild->finishRipe();
        rebuildBuildMenu();
        // The guide moves on only if one of its scripts is already running; otherwise ripening has
        // no effect on it.
        if (ScriptManager* guide = myAccount->getPScriptManager(); guide != nullptr && guide->isRunScript()) {
            guide->runScript(92003);
        }
        break;
    }
    case 14:
        // Clearing an object away is held back by the same check as an upgrade, whereas selling in
        // type 15 is not.
        if (myAccount->canUpgradeBuild()) {
            window = BuildSellDelete::createWindow(BuildSellSasteRemove, user);
        } else {
            showQueueFullDialog(false);
        }
        break;
    case 15: window = BuildSellDelete::createWindow(BuildSellSasteSell, user); break;
    case 16: {
        BuildDisplayObject* plot = _selectBuild;
        plot->digFarm();
        // A single plot still travels as a batch, so digging from the menu, by dragging and by
        // autoFarm all end in dig batches.
        engine::Vector<BuildDisplayObject*> batch;
        batch.pushBack(plot);
        addDigBatch(batch);
        _touchDown = false;
        // A click can arrive while a dragged icon exists. It is taken off the scene and the
        // pointer cleared together, so no later drag code uses a removed sprite.
        if (_dragIcon != nullptr) {
            _dragIcon->removeFromParent();
            _dragIcon = nullptr;
        }
        rebuildBuildMenu();
        if (myAccount->getNewuser() == 15) {
            if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(101510);
        }
        break;
    }
    case 17:
        _selectBuild->gainFarm();
        // Same clean-up as for digging: the icon has to be gone before the menu is rebuilt.
        if (_dragIcon != nullptr) {
            _dragIcon->removeFromParent();
            _dragIcon = nullptr;
        }
        rebuildBuildMenu();
        if (ScriptManager* guide = myAccount->getPScriptManager(); guide != nullptr && guide->isRunScript()) {
            guide->runScript(92001);
        }
        break;
    // openMenuWindow shows its window itself, so the local variable stays null and the shared code
    // below is skipped.
    default: openMenuWindow(type, user); break;
    }
    // Null means that the case needed no window or that none could be created; in both cases there
    // is nothing to show.
    if (window != nullptr) {
        window->delegate = this;
        window->addAtSceneCenter(true, true);
    }
}

// Every window this layer opened reports here. The window's class, name and tag tell whether the
// player confirmed something, and the selected building is the one it applies to, so the selection
// has to survive while the window is open.
void OperationLayer::windowClose(BaseWindow* window) {
    if (window == nullptr) return;
    // Runs before the early returns, because these hooks are due even with no building selected.
    closedWindowHooks(window);
    BuildDisplayObject* selected = _selectBuild;
    auto* sellDelete = dynamic_cast<BuildSellDelete*>(window);
    // A building still being placed has its own confirm and cancel buttons, so the action menu is
    // not rebuilt for it. The pet menu returns only if a pet is selected.
    if (selected == nullptr || selected->getIsNew()) {
        if (_petMenu != nullptr && getSoldierPet() != nullptr) _petMenu->onceAgainShow();
        return;
    }
    // A confirmed delete is about to take the building away, so its buttons are not brought back
    // first.
    if (sellDelete == nullptr || window->getName() != BuildSellDelete::kDeleteName) rebuildBuildMenu();
    ScriptManager* guide = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr;
    ZQUserBuilding* user = selected->getUserBuilding();
    if (user == nullptr || myAccount == nullptr) return;
    const int bdid = user->getBdid();
    if (guide != nullptr && guide->getBdid() == bdid) guide->setScriptIndex(20002);
    // The tag tells a confirmed cancellation from a window that was merely closed; without it the
    // upgrade goes on.
    if (dynamic_cast<CancelUpgrade*>(window) != nullptr && window->getTag() == CancelUpgrade::kConfirmedTag) {
        OperationSceneServerLogic::requestCancelUpgradeBuilding(bdid);
        selected->cancelUpgradeBuild();
        return;
    }
    if (sellDelete == nullptr || user->getBuilding() == nullptr) return;
    BuildingManager* manager = buildingManager();
    // The window's name carries the answer. A sell or delete window closed under any other name
    // changes nothing.
    if (window->getName() == BuildSellDelete::kSellName) {
        // The order matters: the sale value is read and credited, the request sent and the
        // building taken off the map, and only then is the record freed. With 1000 coins and a
        // sale value of 150 the account holds 1150.
        myAccount->setGcoin(myAccount->getGcoin() + user->getBuilding()->getSell());
        OperationSceneServerLogic::requestSellBuild(bdid);
        removeBuildAndGetGB();
        forgetRecord(selected, manager, user);
    } else if (window->getName() == BuildSellDelete::kDeleteName) {
        // Clearing costs the building's price in its own pay mode, hence the minus sign: a price
        // of 200 is booked as -200.
        myAccount->setChangeResourceValue(user->getBuilding()->getPaymode(), -user->getBuilding()->getPrice());
        OperationSceneServerLogic::requestRemoveBuild(bdid);
        removeBuildAndGetExp();
        // The local pointer is needed here, because the removal has already cleared the layer's
        // selection.
        forgetRecord(selected, manager, user);
    }
}

namespace {

enum class Removal { Plain, Experience, Coins };

}  // namespace

// Common part of the three removals. The menu and the building list are passed in because a free
// function cannot reach the layer's protected members. Without a selection it does nothing.
static void takeSelectedAway(OperationLayer* layer, OperationBuildMenu* menu, engine::Vector<BuildDisplayObject*>& builds,
                             Removal how) {
    BuildDisplayObject* selected = layer->getCurrentSelectBuild();
    if (selected == nullptr) return;
    if (menu != nullptr) menu->removeOperationButtonsMust();
    // The removal releases one reference of its own; the array's goes with erasing.
    selected->retain();
    // Erasing drops the list's reference; the one taken just above keeps the building alive
    // through its removal animation call below.
    builds.eraseObject(selected);
    // The selection is cleared before the removal starts, so nothing called from there finds the
    // leaving building still selected.
    layer->setCurrentSelectBuild(nullptr);
    switch (how) {
    case Removal::Plain: selected->removeBuild(); break;
    case Removal::Experience: selected->removeBuildAndGetExp(); break;
    case Removal::Coins: selected->removeBuildAndGetGB(); break;
    }
}

void OperationLayer::removeBuild() { takeSelectedAway(this, _buildMenu, _builds, Removal::Plain); }
void OperationLayer::removeBuildAndGetExp() { takeSelectedAway(this, _buildMenu, _builds, Removal::Experience); }
void OperationLayer::removeBuildAndGetGB() { takeSelectedAway(this, _buildMenu, _builds, Removal::Coins); }

// Works in three passes: harvest, dig, then collect. Harvesting first lets a plot that was just
// emptied be dug again in the same run. The passes walk the live building list, so the calls
// inside them must not add or remove buildings.
void OperationLayer::autoFarm(engine::Ref* /*sender*/) {
    if (myAccount == nullptr || !myAccount->getIsauto()) return;
    // Only farm plots: every other building also reads as "to be dug" (it has no ripe time).
    for (BuildDisplayObject* b : _builds) {
        if (b->isFarmBuild() && b->getUserBuilding()->isNeedGain()) b->gainFarm();
    }
    engine::Vector<BuildDisplayObject*> batch;
    for (BuildDisplayObject* b : _builds) {
        // The farm test comes first, since isNeedDig alone would also pick ordinary buildings.
        if (b->isFarmBuild() && b->getUserBuilding()->isNeedDig()) {
            b->digFarm();
            batch.pushBack(b);
        }
    }
    // All dug plots go in as one batch, not one batch per plot. The call is made even when no plot
    // was dug, so addDigBatch has to accept an empty list.
    addDigBatch(batch);
    for (BuildDisplayObject* b : _builds) {
        // A building still waiting for confirmation is not yet part of the island and yields
        // nothing.
        if (b->getIsNew()) continue;
        // 0 means that there is nothing to collect; any other value is the resource number handed
        // on to collectResource.
        if (const int resource = b->collectableResource()) b->collectResource(resource);
    }
}
