// BuyResourceLayer: pricing the missing amounts, the icon row with its bubble and item tiles, the message, the button and buying.
#include "Features/Shop/BuyResourceLayer.h"

#include <algorithm>
#include <new>

#include "Features/Building/ItemShowView.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "Net/ProtocolFamilyHelpers.h"
#include "UI/BaseButton.h"
#include "UI/ButtonType.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout, in reference units (scaled where used).
constexpr float kIconSide = 40.f;
constexpr float kIconGap = 24.f;
constexpr float kCountHeight = 22.f;
constexpr float kIconRaise = 4.f;  // not scaled
constexpr float kFontSize = 17.f;
constexpr float kMessageWidthShare = 0.8f;
constexpr float kMessageRaise = 2.5f + 34.f;
constexpr float kRowDrop = 15.f;
constexpr float kTileLeft = -80.f;
constexpr float kTileRise = 50.f;
constexpr float kTilePointer = 96.f;
constexpr float kPressScale = 0.93f;
constexpr float kPressSeconds = 0.1f;
constexpr int kFirstItemId = 3000;
const engine::Color3B kCountColor{173, 51, 51};
const engine::Color3B kMessageColor{51, 51, 51};
const engine::Color3B kButtonColor{126, 210, 34};
const engine::Color3B kShortColor{255, 0, 0};
const engine::Color3B kHintColor{242, 146, 40};

// Null while no account is loaded, which itemRow passes on as a missing row.
ItemManager* items() { return myAccount ? myAccount->getItemManager() : nullptr; }
const ZQItemInfo* itemRow(int id) {
    ItemManager* manager = items();
    return manager != nullptr ? manager->getItemInfoForIiid(id) : nullptr;
}

// Only a record that exists and is not open counts as locked; a missing account, manager or record
// gives false, so addTouchButton then goes on to the map.
bool kingdomLocked() {
    GameFunctionManager* functions = myAccount ? myAccount->getPGameFunctionManager() : nullptr;
    const ZQUserGameFunction* kingdom =
        functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_KINGDOM") : nullptr;
    return kingdom != nullptr && !kingdom->isOpen();
}

/** The gem price of one entry; a resource also marks `resource`, a known item `item`. */
int priceOf(int id, int count, bool& resource, bool& item) {
    if (id < kFirstItemId) {
        resource = true;
        // The work-queue goods id rides on the resource list, priced as a queue.
        if (id == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GOODS_WORK_QUEUE_ID") && myAccount) {
            // The count plays no part in this price; the account alone sets it.
            return myAccount->buyWorkerGems();
        }
        return OperationSceneServerLogic::CalcGemsByResources(id, count);
    }
    const ZQItemInfo* row = itemRow(id);
    // A missing catalogue row prices the entry at nothing and marks neither kind.
    if (row == nullptr) return 0;
    item = true;
    // Unit price times amount: a row priced at 5 with 3 missing costs 15.
    return protocol_family::mul(row->getBuyprice(), count);
}

// The last text also serves when neither flag is set, as for a single item without a catalogue
// row.
const char* messageKey(bool item, bool resource) {
    if (item && !resource) return "TXT_BUY_MISSING_ITEMS";
    if (resource && !item) return "TXT_BUY_MISSING_RESOURCES";
    return "TXT_BUY_MISSING_ITEMS_RESOURCES";
}

void showGoToShop() {
    if (GotoShopLayer* prompt = GotoShopLayer::createGotoShopLayer(false)) prompt->addAtSceneCenter(true, true);
}

}  // namespace

bool BuyResourceLayer::holdsGems(const std::vector<int>& ids) {
    // One gems entry among others is enough, so a mixed shortfall is turned away as a whole.
    return std::find(ids.begin(), ids.end(), kGemsId) != ids.end();
}

BuyResourceLayer* BuyResourceLayer::createBuyResourceLayer(const std::vector<int>& ids, const std::vector<int>& counts) {
    // Gems priced in gems would buy themselves at a discount and grow the balance.
    if (holdsGems(ids)) {
        showGoToShop();
        return nullptr;
    }
    auto* dialog = new (std::nothrow) BuyResourceLayer();
    if (dialog == nullptr) return nullptr;
    // On failure the reference from new is dropped here; only a finished dialog is handed to the
    // autorelease pool, so the caller must retain or show it to keep it.
    if (!dialog->init(ids, counts)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

BuyResourceLayer* BuyResourceLayer::createBuyResourceLayer(int id, int count) {
    return createBuyResourceLayer(std::vector<int>{id}, std::vector<int>{count});
}

// The bubble is not a child of this dialog, so it would stay on screen if the dialog went while a
// box was held.
BuyResourceLayer::~BuyResourceLayer() { removeTooltip(); }

bool BuyResourceLayer::init(const std::vector<int>& idList, const std::vector<int>& countList) {
    // Equal lengths are a rule for the whole class: addIconBox, pressBox and the purchase index
    // `counts` by a position in `ids` without a further check.
    if (idList.empty() || idList.size() != countList.size() || holdsGems(idList)) return false;
    if (!CommonDialog::init()) return false;
    if (!initWindow(DataDef::normalDialog, text("TXT_BASE_BUY").c_str(), true) || content == nullptr) return false;
    ids = idList;
    counts = countList;
    const engine::Size c = content->getContentSize();

    const auto n = static_cast<float>(ids.size());
    iconRow = engine::Node::create();
    // One gap fewer than icons: three entries give 3 * 40 + 2 * 24 = 168 units in width, and the
    // height is 40 + 22 = 62.
    iconRow->setContentSize(engine::Size(s(kIconSide) * n + s(kIconGap) * (n - 1), s(kIconSide) + s(kCountHeight)));
    // Anchored at the top middle, so the position set below is the row's top edge and the row
    // hangs down from it.
    iconRow->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    content->addChild(iconRow);
    totalPrice = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // priceOf also sets hasResource and hasItem as it goes, so the message key can only be
        // chosen after this loop. The flags are never cleared in between: one item among resources
        // is enough for the combined text.
        totalPrice = protocol_family::add(totalPrice, priceOf(ids[i], counts[i], hasResource, hasItem));
        addIconBox(i, iconRow->getContentSize().height);
    }

    engine::Label* message = UiUtil::createWithBMFont(
        text(messageKey(hasItem, hasResource)), ResourceManager::getInstance()->getBMFontFileName(), kFontSize,
        kMessageColor, engine::TextHAlignment::CENTER, static_cast<int>(c.width * kMessageWidthShare));
    // The message sits 36.5 units above the middle of the content, and the icon row is placed from
    // the same height.
    const float messageY = c.height / 2 + s(kMessageRaise);
    message->setPosition(c.width / 2, messageY);
    content->addChild(message);
    textLabel = message;
    // Half the message's drawn height and 15 units more: a message 40 high puts the row's top 35
    // below messageY at a scale of 1. A longer, wrapped message therefore pushes the row down.
    iconRow->setPosition(c.width / 2, messageY - message->getContentSize().height * message->getScaleY() / 2 - s(kRowDrop));

    ButtonType pay;
    pay.kind = 1;
    pay.iconName = "icon_gems.png";
    pay.caption = UiUtil::IntToSting(totalPrice);
    pay.buttonColor = kButtonColor;
    pay.captionColor = engine::Color3B::WHITE;
    if (!InitButton(1, &pay, nullptr)) return false;
    // The red price is only a hint. The button stays usable, and btnCallBackFunction compares the
    // balance again: with 100 gems and a price of 120, a tap leads to the go-to-shop prompt.
    if (myAccount && myAccount->getGems() < totalPrice && leftButton != nullptr) leftButton->setTextColor(kShortColor);
    return true;
}

void BuyResourceLayer::addIconBox(size_t index, float rowHeight) {
    const int id = ids[index];
    engine::Node* box = engine::Node::create();
    box->setContentSize(engine::Size(s(kIconSide), s(kIconSide) + s(kCountHeight)));
    box->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);

    engine::Label* count = UiUtil::createWithBMFont(UiUtil::IntToSting(counts[index]),
                                                    ResourceManager::getInstance()->getBMFontFileName(), kFontSize,
                                                    kCountColor, engine::TextHAlignment::CENTER);
    count->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    count->setPosition(box->getContentSize().width / 2, 0);
    box->addChild(count);

    // Stays the width for spacing when no sprite can be made for the id; the box then shows its
    // count alone.
    float iconWidth = s(kIconSide);
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(UiUtil::getResourceIconName(id))) {
        ScaleFactor::setScaleNumber(icon, s(kIconSide));
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        // The icon stands on top of the count, so its height depends on the label's drawn height
        // and the label has to exist first.
        icon->setPosition(box->getContentSize().width / 2, count->getContentSize().height * count->getScaleY() + kIconRaise);
        box->addChild(icon);
        iconWidth = icon->getContentSize().width * icon->getScaleX();
    }
    const auto i = static_cast<float>(index);
    // Position i is half an icon plus i steps of icon and gap. With icons 40 wide the centres lie
    // at 20, 84 and 148, and the last one ends at 168, the row's width for three entries.
    box->setPosition(iconWidth / 2 + i * (iconWidth + s(kIconGap)), rowHeight / 2);
    iconRow->addChild(box);
    // Filled in list order, so a box has the same index here as its id and count.
    boxes.push_back(box);

    // The box lives inside this dialog, and its listener goes with the box.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, box, index](engine::Touch* t, engine::Event*) { return pressBox(box, index, t); };
    listener->onTouchEnded = [this, box](engine::Touch*, engine::Event*) { releaseBox(box); };
    listener->onTouchCancelled = [this, box](engine::Touch*, engine::Event*) { releaseBox(box); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, box);
}

bool BuyResourceLayer::pressBox(engine::Node* box, size_t index, const engine::Touch* touch) {
    // The bounding box is in the coordinates of the box's parent, so the touch has to be converted
    // into the row's space, not the box's own.
    const engine::Vec2 p = iconRow->convertToNodeSpace(touch->getLocation());
    // Returning false leaves the touch unclaimed, so it stays open to the other boxes' listeners
    // and releaseBox is not called for it.
    if (!box->getBoundingBox().containsPoint(p)) return false;
    // A scaling still running from the last release would otherwise work against the new one.
    box->stopAllActions();
    box->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale));
    const int id = ids[index];
    if (id >= kFirstItemId) {
        // The tile's callback holds a copy of the name and not `this`, so it does not depend on
        // the dialog still being there.
        const std::string notification = notiName;
        ItemShowView* tile = ItemShowView::createItemShowView(
            id, counts[index],
            [notification](engine::Ref* sender, TouchType) {
                // A sender that is no ItemShowView becomes null here, and addTouchButton returns
                // at once on null.
                addTouchButton(dynamic_cast<ItemShowView*>(sender), notification);
            },
            s(kTilePointer));
        if (tile != nullptr) {
            tile->setItemIID(id);
            tile->setPosition(box->getPosition() + engine::Vec2(s(kTileLeft), s(kTileRise)) -
                              engine::Vec2(iconRow->getContentSize().width / 2, 0));
            iconRow->addChild(tile);
        }
    } else {
        createTouchBaen(id, box);
    }
    return true;
}

// Serves both the end and the cancelling of a touch, so a box cannot stay shrunk when the touch is
// taken away. An item tile is left standing, since its own button is tapped after this release;
// addTouchButton takes it down.
void BuyResourceLayer::releaseBox(engine::Node* box) {
    box->stopAllActions();
    box->runAction(engine::ScaleTo::create(kPressSeconds, 1.f));
    removeTooltip();
}

void BuyResourceLayer::createTouchBaen(int id, engine::Node* box) {
    // There is one pointer for the bubble. With a second finger on another box, the first bubble
    // would be lost on screen if it were not removed here.
    removeTooltip();
    std::string title;
    std::string body;
    if (const ZQItemInfo* row = id >= kFirstItemId ? itemRow(id) : nullptr) {
        title = ResourceManager::getInstance()->getLocalizedStringWithKey(row->getName());
        body = ResourceManager::getInstance()->getLocalizedStringWithKey(row->getIntro());
    } else {
        title = UiUtil::getResourceNameForId(id);
    }
    // Held by the scene, not by this dialog: the dialog only removes it.
    tooltip = PromptBox::createOverSlot(box, body, title);
    // Our own reference keeps the pointer valid even if the scene drops the bubble first;
    // removeTooltip gives it back.
    if (tooltip != nullptr) tooltip->retain();
}

void BuyResourceLayer::removeTooltip() {
    if (tooltip == nullptr) return;
    // Our reference keeps the bubble alive through the removal, so the release must come second.
    // Clearing the pointer makes repeated calls harmless, as when a release is followed by the
    // destructor.
    tooltip->removeFromParent();
    tooltip->release();
    tooltip = nullptr;
}

void BuyResourceLayer::addTouchButton(ItemShowView* tile, const std::string& notification) {
    if (tile == nullptr) return;
    // Read before the tile is removed, because the removal may destroy it.
    const int iiid = tile->getItemIID();
    tile->removeFromParent();
    ItemManager* manager = items();
    const ZQItemInfo* item = manager != nullptr ? manager->getItemInfoForIiid(iiid) : nullptr;
    // A found item implies a manager, so the second test can use it unchecked. Materials are
    // decided first and never reach the research branch.
    if (item != nullptr && manager->isMaterialForItie(item->getItid())) {
        if (kingdomLocked()) {
            toastKey("TXT_FUNCTION_KINGDOM_LOCKED", kHintColor);
        } else {
            engine::NotificationCenter::getInstance()->postNotification("ITEM_MAP_SHOW", engine::Integer::create(iiid));
        }
    } else if (UiUtil::unlockReserchItem(iiid)) {
        if (!notification.empty()) {
            engine::NotificationCenter::getInstance()->postNotification(notification, engine::Integer::create(iiid));
        } else {
            // The open windows are closed before the academy is opened; the other way round, the
            // new window would be closed along with them.
            WindowManager::getInstance()->closeAllWindow();
            UiUtil::gotoAcademyWindowByIid(iiid);
        }
    } else {
        toastKey("TXT_LOCKED_RESEARCH_ITEM", kHintColor);
    }
}

void BuyResourceLayer::btnCallBackFunction(engine::Ref* sender, TouchType type) {
    // Other touch phases and taps made before isMoveOver is set are dropped, so they neither buy
    // nor close.
    if (type != TouchReleased || !isMoveOver) return;
    // The delegate or the callback may take this dialog off the scene. This reference keeps `this`
    // valid until the last line, where it is given back.
    retain();
    // The balance is read again at the tap, since it may have changed after the price was
    // coloured; the price is still the one from init.
    if (!myAccount || myAccount->getGems() < totalPrice) {
        showGoToShop();
    } else {
        // One request goes out per entry, resources and items by different calls, and all of them
        // before the delegate hears of it.
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] >= kFirstItemId) {
                OperationSceneServerLogic::requestGemsBuyItem(ids[i], counts[i]);
            } else {
                OperationSceneServerLogic::requestGemsBuyResource(ids[i], counts[i]);
            }
        }
        if (auto* button = dynamic_cast<BaseButton*>(sender)) {
            // Held across both calls, since the delegate may already remove the window that the
            // button belongs to, and the callback still needs its name.
            button->retain();
            if (delegate != nullptr) delegate->GemsBuyBtnClick(this);
            if (btnCallBack) btnCallBack(button->getName(), button, TouchReleased);
            button->release();
        }
    }
    // Reached after a purchase and after the shop prompt alike.
    removeWindowFromParent();
    release();
}
