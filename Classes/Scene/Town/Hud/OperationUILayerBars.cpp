// OperationUILayer: the bar taps, the work-queue purchase and the activity buttons with their countdowns.
#include "Scene/Town/Hud/OperationUILayer.h"

#include <map>

#include "App/Bridges/PluginFlurryManager.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/PetActivityInfo.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/ActivityManager.h"
#include "Model/GoodsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQActivity.h"
#include "Model/ZQGoodsInfo.h"
#include "Model/ZQUserGoods.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/OperationInfoLayer.h"
#include "UI/BaseButton.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/LabelProgressLayer.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Answers taps on the resource bars, sells an extra work-queue place and keeps a row of activity
// buttons with running countdowns. Food, coins and hearts add an info popup to the layer, energy
// and gems open a shop window, and the worker bar builds a dialog whose callback either sends the
// purchase or opens a shop. createActivityButton rebuilds the row and starts a one-second timer.
// refreshActivityTimes then rewrites the texts, finding each activity by its button's tag and each
// label by its name.
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kInfo{170, 249, 255};
const engine::Color3B kGreen{126, 210, 34};
constexpr int kInfoZ = 2;
constexpr float kActivityGap = 8.f;
constexpr float kActivitySide = 64.f;
constexpr float kTimeFontSize = 14.f;

enum Bar { kFood, kCoins, kHearts, kEnergy, kGems, kWork };

// Looked up on each use instead of being kept, so callers need one null test that covers both a
// missing account and a missing manager.
ActivityManager* activities() { return myAccount != nullptr ? myAccount->getPActivityManager() : nullptr; }

// The activity must not be null. An end time of 1000 with now at 940 formats 60 seconds.
std::string remaining(const ZQActivity* activity, int now) {
    return UiUtil::timeStringFromSecond(activity->getEndtime() - now, 1);
}

}  // namespace

// --- bar taps -----------------------------------------------------------------------------------

void OperationUILayer::showInfoPopup(int kind, int helpId, const engine::Vec2& at) {
    OperationInfoLayer* popup = OperationInfoLayer::createOperationInfoLayer(kind);
    if (popup == nullptr) return;
    popup->addForHelpShift(helpId);
    popup->setPosition(at);
    addChild(popup, kInfoZ);
}

void OperationUILayer::touchFoodBar() {
    const HudLayout::Box& food = _layout.food;
    // The popup goes down and to the left of the bar. With a scale of 1, a bar centred at (500,
    // 600) and sized 200 x 60 gives x = 500 - 50 - 100 = 350 and y = 600 - 152 - 30 = 418.
    showInfoPopup(OperationTypeFood, 24,
                  engine::Vec2(food.centre.x - s(50) - food.size.width / 2,
                               food.centre.y - s(152) - food.size.height / 2));
}

void OperationUILayer::touchCoinsBar() {
    const HudLayout::Box& food = _layout.food;
    // Only the x centre comes from the coins box. The half width and the whole y come from the
    // food box, which keeps both popups at the same height.
    showInfoPopup(OperationTypeGcoin, 25,
                  engine::Vec2(_layout.coins.centre.x - s(50) - food.size.width / 2,
                               food.centre.y - s(152) - food.size.height / 2));
}

void OperationUILayer::touchHeartBar() {
    // Does not go through showInfoPopup because the position depends on the popup's own height,
    // known only once it exists.
    OperationInfoLayer* popup = OperationInfoLayer::createOperationInfoLayer(OperationTypeHeart);
    if (popup == nullptr) return;
    popup->addForHelpShift(26);
    const HudLayout::Box& food = _layout.food;
    const float W = engine::Director::getInstance()->getWinSize().width;
    // Height beyond 142 scaled units pushes the popup down by the same amount: at scale 1, a popup
    // 182 high sits 40 lower than one of 142. The x is measured from the right screen edge, not
    // from a bar.
    popup->setPosition(W - s(300), food.centre.y - s(150) - (popup->getContentSize().height - s(142)) -
                                       food.size.height / 2);
    addChild(popup, kInfoZ);
}

void OperationUILayer::touchEnergyBar() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(ShopLayer::createShopLayer(1005, 0, 1, false));
}

void OperationUILayer::touchGemsBar() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(ShopLayer::createShopLayer(1008, 0, 2, false));
}

// --- the work-queue purchase ------------------------------------------------------------------

void OperationUILayer::touchWorkerBar() {
    if (myAccount == nullptr) return;
    const int goodsid = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GOODS_WORK_QUEUE_ID");
    const GoodsManager* goods = myAccount->getPGoodsManager();
    // The offer may be null. The dialog still opens then, with 0 as the pay mode for the icon and
    // 0 as the logged gcid.
    ZQUserGoods* offer = goods != nullptr ? goods->getGoodsInfoProhibitForGoodsid(goodsid) : nullptr;
    // Checked before the delegate hears of a window, since a full queue ends in a toast and opens
    // nothing.
    if (myAccount->getWorkqueue() == UiUtil::getGlobalValue("GLOBAL_QUEUE_WORK_MAX")) {
        toast(text("TXT_WORK_QUEUE_MAX_TIPS"), kRed);
        return;
    }
    if (_delegate != nullptr) _delegate->windowOpen();
    const int price = myAccount->buyWorkerGems();
    const ZQGoodsInfo* info = offer != nullptr ? offer->getGoodsInfo() : nullptr;
    ButtonType button;
    button.kind = 1;
    button.iconName = UiUtil::getResourceIconForId(info != nullptr ? info->getPaymode() : 0);
    button.caption = std::to_string(price);
    button.buttonColor = kGreen;
    button.number = 0;
    // Red only warns; the button still reacts and the callback decides what happens. With a price
    // of 100, 99 gems show red and 100 show white.
    button.captionColor = myAccount->getGems() < price ? kRed : engine::Color3B::WHITE;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BASE_BUY"),
                                                text("TXT_BUY_BUILD_QUEUE"), 1, &button, nullptr);
    if (dialog == nullptr) return;
    // This dialog is not opened through openWindow, so the delegate has to be set by hand here.
    static_cast<BaseWindow*>(dialog)->delegate = _delegate;
    const int gcid = info != nullptr ? info->getGcid() : 0;
    // Price and ids are captured as plain numbers, so the callback needs neither the offer nor its
    // info record later. It does use this layer and the dialog by pointer.
    dialog->btnCallBack = [this, dialog, price, goodsid, gcid](const std::string&, BaseButton*, TouchType) {
        // Gems are compared again at the press because the balance can change while the dialog is
        // open. The price stays the one shown on the button.
        if (myAccount != nullptr && myAccount->getGems() < price) {
            if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) {
                static_cast<BaseWindow*>(shop)->delegate = _delegate;
                shop->addAtSceneCenter(true, true);
            }
        } else {
            // Reported as bought before the server answers: the request changes the account at once.
            toast(text("TXT_BUY_SUCCESS"), kInfo);
            OperationSceneServerLogic::requestBuyGoods(goodsid, true);
            PluginFlurryManager::getInstance()->logEvent(
                "BuyItemInShop", std::map<std::string, std::string>{{"goodsid", std::to_string(goodsid)},
                                                                    {"gcid", std::to_string(gcid)}});
        }
        // Both branches end here, so the dialog closes after a purchase as well as after the move
        // to the shop.
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

// --- activity buttons -------------------------------------------------------------------------

void OperationUILayer::updateActivityButton(engine::Ref* /*ignored*/) { createActivityButton(); }

void OperationUILayer::createActivityButton() {
    // Leaves before anything is torn down, so a call in the tutorial state keeps the present row
    // and timer as they are.
    if (myAccount == nullptr || myAccount->getState() == kTutorialState) return;
    // The timer callback walks _activityButtons, so it is stopped before the buttons go and
    // started again only if the new row has any.
    unschedule(kActivityRefreshKey);
    for (BaseButton* button : _activityButtons) button->removeFromParentAndCleanup(true);
    _activityButtons.clear();
    ActivityManager* manager = activities();
    if (manager == nullptr) return;
    const int now = TimeManager::getInstance()->getCurrentTime();
    const std::vector<ZQActivity*> all = manager->getActivityVector();
    // Both ends count: an activity from 100 to 200 is running at 100 and at 200, but not at 201.
    auto running = [now](const ZQActivity* a) { return a->getStarttime() <= now && now <= a->getEndtime(); };
    std::vector<ZQActivity*> taken;
    for (ZQActivity* a : all) {
        if (a->getShowinoperation() != 1 || a->getIsfirstbuy() != 1 || !running(a)) continue;
        const int paid = myAccount->getHaspaid();
        // With haspaid 0 a running first-buy activity is taken at once, with 1 only if
        // isActivityGoalsReceive agrees, and with other values not at all.
        if (paid == 0 || (paid == 1 && manager->isActivityGoalsReceive(a->getActid()))) taken.push_back(a);
    }
    // The other activities are a fallback: a single first-buy entry in the list keeps them all out
    // of the row.
    if (taken.empty()) {
        for (ZQActivity* a : all) {
            if (a->getShowinoperation() == 1 && a->getIsfirstbuy() == 0 && running(a) &&
                manager->isActivityGoalsReceive(a->getActid())) {
                taken.push_back(a);
            }
        }
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    float x = win.width - _layout.energy.size.width - s(100);
    const float y = win.height - _layout.food.size.height - s(60);
    for (ZQActivity* activity : taken) {
        // An activity whose scene file is missing or is not a button is left out.
        auto* button = dynamic_cast<BaseButton*>(SceneFileFactory::createNode(activity->getCcbires()));
        if (button == nullptr) continue;
        button->setIsScaleTouchTwo(true);
        // The tag carries the activity id. The tap handler and refreshActivityTimes both use it to
        // find the activity again, so no activity pointer is stored.
        button->setTag(activity->getActid());
        button->addTouchEndedListener([](engine::Ref* sender, TouchType t) {
            auto* pressed = dynamic_cast<BaseButton*>(sender);
            if (t != TouchReleased || pressed == nullptr || activities() == nullptr) return;
            if (PetActivityInfo* window =
                    PetActivityInfo::createObject(activities()->getActivityForActid(pressed->getTag()))) {
                window->addAtSceneCenter(true, true);
            }
        });
        button->setPosition(x, y);
        button->setScale(s(1));
        // The row grows leftwards by 8 + 64 = 72 scaled units, for example x = 900, 828, 756.
        // Skipped activities never get here and so leave no gap.
        x -= s(kActivityGap) + s(kActivitySide);
        if (engine::Node* spot = button->getChildByTag(kActivityTimeTag)) {
            engine::Label* time = UiUtil::createWithBMFont(remaining(activity, now),
                                                           ResourceManager::getInstance()->getBMFontFileName(),
                                                           kTimeFontSize / button->getScale(), engine::Color3B::WHITE);
            if (time != nullptr) {
                time->setTag(activity->getActid());
                // refreshActivityTimes finds the label by this name; without it the countdown
                // would stand still.
                time->setName("time");
                time->setPosition(spot->getPosition());
                button->addChild(time);
            }
        }
        _activityButtons.push_back(button);
        addChild(button);
    }
    if (!_activityButtons.empty()) {
        schedule([this](float dt) { refreshActivityTimes(dt); }, 1.0f, kActivityRefreshKey);
    }
}

void OperationUILayer::refreshActivityTimes(float /*dt*/) {
    ActivityManager* manager = activities();
    if (manager == nullptr) return;
    const int now = TimeManager::getInstance()->getCurrentTime();
    for (BaseButton* button : _activityButtons) {
        auto* time = dynamic_cast<engine::Label*>(button->getChildByName("time"));
        const ZQActivity* activity = manager->getActivityForActid(button->getTag());
        // Buttons without a time label are passed over, and an activity that is no longer found
        // keeps its last text.
        if (time != nullptr && activity != nullptr) time->setString(remaining(activity, now));
    }
}
