// ShopLayer: settling a card touch, the purchase confirmation, tab changes and the tutorial hand.
#include <map>
#include <string>

#include "Net/IOSPayManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Shop/ShopViewCell.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GoodsManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

const engine::Color3B kRefusal{255, 0, 0};
const engine::Color3B kHint{242, 146, 40};
const engine::Color3B kSuccess{170, 249, 255};
const engine::Color3B kConfirmColor{126, 210, 34};
constexpr float kHandRise = 60.f;
constexpr int kStoreCloseType = 1;
constexpr int kTutorialStage = 101;
constexpr int kTutorialDone = 102;
// Steps of the beginner script, run on a tab change, when the window has finished moving in and
// after the tutorial purchase. The close step further down belongs to the guide script manager
// instead.
constexpr int kTabStep = 1010020;
constexpr int kSlideStep = 1010030;
constexpr int kBoughtStep = 1010040;
constexpr int kCloseGuideStep = 1040010;
// The goods the hand points at when no notification has set _mgoodsId.
constexpr int kTutorialGoods = 1590;

GoodsManager* goodsManager() { return myAccount ? myAccount->getPGoodsManager() : nullptr; }

/** A first-free goods costs nothing until it was bought once. */
bool freeNow(const ZQUserGoods& goods) { return goods.getBuytimes() == 0 && UiUtil::isFreedGoodsId(goods.getGoodsid()); }

}  // namespace

// Runs the checks as one chain in which the first match wins, so their order carries meaning. A
// touch ends in a toast, a reward claim, a store payment or the confirmation dialog, never in two
// of these outcomes at once.
void ShopLayer::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* touched) {
    auto* cell = dynamic_cast<ShopViewCell*>(touched);
    if (cell == nullptr) return;
    ShopItemButton* card = cell->getChooseItemButton();
    // The choice is cleared once it has been read, so a later touch on this cell cannot act on an
    // old one. It must stay below getChooseItemButton.
    cell->setCurrButtonTag(-1);
    if (card == nullptr || card->getGoodsData() == nullptr) return;
    // A card showing its info only turns back; that touch neither buys nor claims.
    if (card->getIsShowInfo()) {
        card->reverseAction();
        return;
    }
    const int goodsid = card->getGoodsData()->getGoodsid();
    // Remembered for DialogBtnClick, which is told which dialog was clicked but not which goods it
    // was about.
    _touchedGoodsId = goodsid;
    GoodsManager* manager = goodsManager();
    ZQUserGoods* goods = manager != nullptr ? manager->getGoodsInfoForGoodsid(goodsid) : nullptr;
    const ZQGoodsInfo* row = goods != nullptr ? goods->getGoodsInfo() : nullptr;
    // The row is non-null only if the account, the manager and the goods were all found, which is
    // why the branches below use them without further checks.
    if (row == nullptr) return;
    const int at = now();
    if (goodsid == global("GLOBAL_GOODS_WORK_QUEUE_ID") && myAccount->getWorkqueue() == global("GLOBAL_QUEUE_WORK_MAX")) {
        toastKey("TXT_WORK_QUEUE_MAX_TIPS", kRefusal);
    } else if (goodsid == global("GLOBAL_GOODS_CHICKEN_ID") && energyAtLimit()) {
        toastKey("TXT_SHOP_CHICKEN_BUY_MAX_TIPS", kRefusal);
    } else if (goods->getNextreceive() > at && goods->getEndtime() > at) {
        // This must precede the claim branch. With now at 1000 and an end time of 5000, a next
        // claim at 1200 is refused here, while one at 900 falls through and can be claimed.
        toastKey("TXT_SHOP_GOODS_RECEIVE_COOLDOWN", kRefusal);
    } else if (!goods->getIsTouch()) {
        toastKey("TXT_SHOP_BUY_GEMS_PENDING", kHint);
    } else if (goods->getEndtime() > at) {
        toastKey("TXT_RECEIVE_SUCCESS", kSuccess);
        // Reached when the goods is still running, its waiting time is over and it accepts
        // touches. The cards and the tab counts are then refreshed, as both depend on the claim
        // state.
        OperationSceneServerLogic::requestEverydayReceive(goodsid);
        updateCell(0);
        updateTableUi();
    } else if (goods->getCooldown() > at) {
        toastKey("TXT_SHOP_GOODS_IS_COOLDOWN", kRefusal);
    } else if (row->getPaymode() == kRealMoneyMode) {
        // Real-money goods go straight to the store and skip the confirmation dialog, so
        // DialogBtnClick plays no part in them.
        IOSPayManager::getInstace()->payItems(row->getProductid(), 1);
        if (closeButton != nullptr) closeButton->setButtonType(kStoreCloseType);
        PluginFlurryManager::getInstance()->logEvent(
            "touchIAPItem", std::map<std::string, std::string>{{"goodsid", std::to_string(goodsid)}});
    } else {
        openConfirm(goods);
    }
}

void ShopLayer::openConfirm(ZQUserGoods* goods) {
    const ZQGoodsInfo* row = goods->getGoodsInfo();
    // The leading :: is required: the local variable is already in scope inside its own
    // initialiser and would hide the function of the same name.
    const std::string text =
        UiUtil::stringByReplacingOccurrencesOfString(::text("TXT_SHOP_BYE_TIPS"), "<$1>", ::text(row->getName()).c_str());
    ButtonType button;
    if (freeNow(*goods)) {
        button.kind = 0;
        button.caption = ::text("TXT_BASE_FREE");
    } else {
        button.kind = 1;
        button.iconName = "icon_gems.png";
        button.caption = UiUtil::IntToSting(row->getPrice());
        // Red is only a hint; the button stays usable, and the balance is checked on the click. At
        // a price of 50, 49 gems show red and 50 show white.
        button.captionColor = myAccount->getGems() < row->getPrice() ? kRefusal : engine::Color3B::WHITE;
    }
    button.buttonColor = kConfirmColor;
    CommonDialog* dialog =
        CommonDialog::Create(DataDef::DialogTitleAndClose, ::text("TXT_BASE_BUY"), text, 1, &button, nullptr);
    if (dialog == nullptr) return;
    dialog->delegate = this;
    // The dialog has two members named delegate. The cast reaches the one in the window base,
    // which reports windowClose, while the line above sets the one that reports button clicks.
    static_cast<BaseWindow*>(dialog)->delegate = this;
    _confirm = dialog;
    dialog->addAtSceneCenter(true, true);
}

// Settles the confirmed purchase. The dialog is removed before any check, so it is gone whichever
// way the method ends. The goods is looked up again by the remembered id, since the record may
// have changed while the dialog was open.
void ShopLayer::DialogBtnClick(CommonDialog* dialog, BaseButton* /*button*/, TouchType /*type*/) {
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    if (dialog != nullptr) dialog->removeWindowFromParent();
    GoodsManager* manager = goodsManager();
    ZQUserGoods* goods = manager != nullptr ? manager->getGoodsInfoForGoodsid(_touchedGoodsId) : nullptr;
    const ZQGoodsInfo* row = goods != nullptr ? goods->getGoodsInfo() : nullptr;
    if (row == nullptr) return;
    const int goodsid = goods->getGoodsid();
    // The work queue goods takes its price from the account instead of its row. The free check has
    // to come after this line, because it overrides either price with 0.
    int price = goodsid == global("GLOBAL_GOODS_WORK_QUEUE_ID") ? myAccount->buyWorkerGems() : row->getPrice();
    if (freeNow(*goods)) price = 0;
    // The balance compared is that of the goods' own pay-mode resource. Having exactly the price
    // is enough; with less, the go-to-shop prompt opens and nothing is requested.
    if (myAccount->getResourceValue(row->getPaymode()) < price) {
        if (GotoShopLayer* prompt = GotoShopLayer::createGotoShopLayer(true)) prompt->addAtSceneCenter(true, true);
        return;
    }
    toastKey("TXT_BUY_SUCCESS", kSuccess);
    OperationSceneServerLogic::requestBuyGoods(goodsid, true);
    PluginFlurryManager::getInstance()->logEvent(
        "BuyItemInShop", std::map<std::string, std::string>{{"goodsid", std::to_string(goodsid)},
                                                            {"gcid", std::to_string(row->getGcid())}});
    // Forced, because a goods with no time running would otherwise be left out of the refresh.
    updateCell(0, true);
    // Moves the tutorial from stage 101 to 102 after the first purchase of a first-free goods. The
    // stage is set before the script step runs, and the check on 101 keeps this from happening
    // twice.
    if (goods->getBuytimes() == 1 && UiUtil::isFreedGoodsId(goodsid) && myAccount->getNewuser() == kTutorialStage) {
        myAccount->setNewuser(kTutorialDone, true, true);
        runTutorialStep(kBoughtStep);
    }
}

// Scrolling is stopped before the goods are replaced, and the list is reloaded only after _goods
// and _cellCount describe the new tab. Called by the tab bar and by setTableIndex.
void ShopLayer::tableIndex(TableUi* bar) {
    if (bar == nullptr) return;
    _tabIndex = bar->getTouchIndex();
    if (_list != nullptr) _list->stopScroll();
    setGoodsData(_tabIndex);
    if (_list != nullptr) _list->reloadData();
    runTutorialStep(kTabStep);
    if (_gemsAndHearts) ArrowsSprite::getInstance()->dismissArrowsSprite();
}

void ShopLayer::closeButtonTouch(engine::Ref* sender) {
    if (GuideScriptManager* guide = myAccount ? myAccount->getPGuideScriptManager() : nullptr;
        guide != nullptr && guide->isRunScript()) {
        // The guide step runs before the base class handles the touch, while this window is still
        // in place.
        guide->runScript(kCloseGuideStep);
    }
    BaseWindow::closeButtonTouch(sender);
}

// Only forgets the confirmation; other windows reporting here are ignored. The pointers are
// compared, not followed.
void ShopLayer::windowClose(BaseWindow* window) {
    if (window != nullptr && window == _confirm) _confirm = nullptr;
}

CommonDialog* ShopLayer::getConfirmDialog() const {
    if (_confirm == nullptr) return nullptr;
    // The stack lists a window until it starts closing, so a listed address is a live dialog;
    // the address alone is compared, as a closed one may be gone.
    const auto* address = static_cast<const void*>(_confirm);
    for (const BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (static_cast<const void*>(window) == address) return _confirm;
    }
    return nullptr;
}

// --- the tutorial hand --------------------------------------------------------------------

void ShopLayer::pointHandAt(engine::Node* target, engine::Node* parent) {
    // The parent is needed because a node's position is expressed in its parent's coordinates.
    if (target == nullptr || parent == nullptr || target->getParent() == nullptr) return;
    const engine::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const engine::Vec2 at = parent->convertToNodeSpace(world);
    // The content size ignores scale, so it is multiplied in: a node 100 wide at scale 0.8 counts
    // as 80.
    const engine::Size size(target->getContentSize().width * target->getScaleX(),
                            target->getContentSize().height * target->getScaleY());
    // The hand sits above the target: for a centre at y 200 and a height of 80, that is 200 + 40
    // plus the scaled rise of 60.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(parent, engine::Vec2(at.x, at.y + size.height / 2 + s(kHandRise)),
                                                       0, false, size, at);
}

void ShopLayer::windowMoveOver() {
    runTutorialStep(kSlideStep);
    const int goodsid = _mgoodsId >= 1 ? _mgoodsId : kTutorialGoods;
    ShopItemButton* card = getShopItemForGoodsId(goodsid);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Leaving here keeps _mgoodsId, so the requested goods is still remembered; it is reset only
    // after the hand has been shown.
    if (card == nullptr || scene == nullptr) return;
    pointHandAt(card, scene);
    // Both removals follow the show call, since they take away parts of the arrow display and
    // leave the hand itself.
    ArrowsSprite::getInstance()->removeArrowShieldNode();
    ArrowsSprite::getInstance()->removeMaskNode();
    _mgoodsId = 0;
}

void ShopLayer::onGemsAndHeartsArrow(engine::Ref* object) {
    // An object that is not a boxed integer keeps the previous id, yet the flag below is still
    // set. That flag makes a tab change and the destructor dismiss the arrow.
    if (auto* boxed = dynamic_cast<engine::Integer*>(object)) _mgoodsId = boxed->getValue();
    _gemsAndHearts = true;
}

void ShopLayer::onGuideClassify(engine::Ref* object) {
    auto* boxed = dynamic_cast<engine::Integer*>(object);
    GoodsManager* manager = goodsManager();
    if (boxed == nullptr || manager == nullptr || _tabs == nullptr) return;
    const int index = manager->getGoodsClassForIndex(boxed->getValue());
    const auto& tabs = _tabs->getTabs();
    // The index comes from the goods manager, so it is checked against the tabs this window really
    // has before one is used.
    if (index >= 0 && index < static_cast<int>(tabs.size())) pointHandAt(tabs[static_cast<size_t>(index)], content);
}

void ShopLayer::onGuideGoods(engine::Ref* object) {
    auto* boxed = dynamic_cast<engine::Integer*>(object);
    ShopItemButton* card = boxed != nullptr ? getShopItemForGoodsId(boxed->getValue()) : nullptr;
    if (card == nullptr) return;
    pointHandAt(card, content);
    // Set after the hand is placed, and the list is then stopped so that the card does not slide
    // away from under it.
    card->setIsDismissArrow(false);
    if (_list != nullptr) _list->stopScroll();
}

void ShopLayer::onGuideConfirm(engine::Ref* /*object*/) {
    // Does nothing when no confirmation is open. The hand is added to the dialog's own content,
    // not to the shop's.
    if (CommonDialog* confirm = getConfirmDialog()) pointHandAt(confirm->getLeftButton(), confirm->getContent());
}

// Serves two names in the observer table, the general window close and the shop close.
void ShopLayer::onGuideClose(engine::Ref* object) { showCloseButtonArrow(object); }
