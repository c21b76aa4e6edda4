// ShopItemButton: the price texts, the price strip and the two status lines with the card colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Net/IOSPayManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/TimeManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGoodsClass.h"
#include "Model/ZQGoodsInfo.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "UI/JigsawSprite.h"
#include "Features/Shop/ShopItemButton.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers of the strip, reference-screen units (scaled where used).
constexpr float kStripHeight = 34.f;
// Whole numbers after scaling, because setRightPrice adds them to text widths that are cut to
// whole numbers as well.
constexpr float kPadding = 8.f;  // truncated after scaling
constexpr float kGap = 4.f;      // truncated after scaling
constexpr float kGemIconSide = 24.f;
constexpr float kMinStripWidth = 150.f;
constexpr float kStripLineY = 17.f;
constexpr float kStrikeY = 16.f;
constexpr float kStrikeThickness = 2.f;
constexpr float kStripRight = 273.f;  // 24 in from the card's right edge
constexpr float kStripBelow = -5.f;
constexpr float kPriceFontSize = 20.f;
const engine::Color3B kOldPriceColour(102, 102, 102);
const engine::Color3B kPriceColour(61, 146, 173);
const engine::Color3B kTooDearColour(173, 51, 51);
const engine::Color3B kStripColour(66, 158, 189);
const engine::Color3B kCoolingStripColour(143, 143, 143);

// Status lines and card colours.
constexpr float kStatusSize = 17.f;
constexpr float kLine1Y = 80.f;
constexpr float kLine2Y = 50.f;
constexpr float kChickenLine1Y = 70.f;
constexpr float kWaitLine1Y = 82.f;
constexpr float kWaitLine2Y = 60.f;
constexpr int kTwoUnits = 1;
const engine::Color3B kDarkText(51, 51, 51);
const engine::Color3B kLightText(170, 249, 255);
const engine::Color3B kFadedText(153, 153, 153);
const engine::Color3B kCardColour(195, 230, 226);
const engine::Color3B kGreyCard(216, 216, 216);
const engine::Color3B kReceiveCard(203, 238, 173);

constexpr const char* kGemFrame = "icon_gems.png";
constexpr const char* kStripLeft = "item_background01_left.png";
constexpr const char* kStripCentre = "item_background01_center.png";
constexpr const char* kStripRightFrame = "item_background01_right.png";

// Cuts towards zero and does not round: 42.6 becomes 42.
float whole(float n) {
    return std::trunc(n);
}

// Width on screen, with the label's own scale included. A label not made yet counts as 0.
float shownWidth(const engine::Label* label) {
    return label != nullptr ? label->getContentSize().width * label->getScaleX() : 0.f;
}

bool isWorkQueueGoods(const ZQUserGoods* goods) {
    return goods->getGoodsid() == UiUtil::getGlobalValue("GLOBAL_GOODS_WORK_QUEUE_ID");
}

bool workQueuesFull() {
    return myAccount != nullptr && myAccount->getWorkqueue() == UiUtil::getGlobalValue("GLOBAL_QUEUE_WORK_MAX");
}

// Holds until the first purchase is counted, and just for ids on the free list.
bool isFirstFree(const ZQUserGoods* goods) {
    return goods->getBuytimes() == 0 && UiUtil::isFreedGoodsId(goods->getGoodsid());
}

/** Today's chicken purchases reached the VIP level's daily limit. */
bool chickenLimitReached() {
    // The limit is found in steps: the function key gives a function id, and that id with the
    // account's VIP level gives the setting. Whatever is missing on the way counts as not reached,
    // so the card stays normal.
    if (myAccount == nullptr) return false;
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    VipSettingManager* vip = myAccount->getPVipSettingManager();
    ZQUserCount* counts = myAccount->getUserCount();
    if (functions == nullptr || vip == nullptr || counts == nullptr) return false;
    const ZQUserGameFunction* function = functions->getUserGameFunctionForUnkey("FUNCTION_SHOP_BUY_CHICKEN");
    if (function == nullptr) return false;
    const ZQVipSetting* setting = vip->getVipSettingForGfid(myAccount->getVip(), function->getGfid());
    // Reaching the value is enough: with a limit of 5, the fifth purchase of the day closes the
    // offer.
    return setting != nullptr && counts->getDailybuychicken() >= setting->getValue();
}

// Takes the end first and the current time second; until 5000 at 1400 leaves 3600 seconds to
// format.
std::string timeLeft(int until, int now) {
    return UiUtil::timeStringFromSecond(until - now, kTwoUnits);
}

std::string fill(std::string text, const char* pattern, const std::string& value) {
    return UiUtil::stringByReplacingOccurrencesOfString(text, pattern, value.c_str());
}

/** Makes the label on first use in `font`, else gives it the text and the font; then the look. */
engine::Label* statusLine(engine::Label* line, engine::Node* face, const std::string& words, const std::string& font,
                          float width, const engine::Color3B& colour, const engine::Vec2& at) {
    // The caller must keep the returned pointer; with null passed again a second label would be
    // added to the face.
    if (line == nullptr) {
        line = UiUtil::createWithBMFont(words, font, kStatusSize, kDarkText, engine::TextHAlignment::CENTER,
                                        static_cast<int>(width));
        face->addChild(line);
    } else {
        line->setString(words);
        // Needed on reuse because the first line switches between the normal and the shadow font
        // from one state to another.
        line->setBMFontFilePath(font);
    }
    line->setColor(colour);
    line->setPosition(at);
    // The y given is the top edge of the text, so lines that wrap grow downwards.
    line->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // An empty text hides the label but keeps it for the next refresh.
    line->setVisible(!words.empty());
    return line;
}

}  // namespace

// Goods without a class count as gem goods, which decides both how prices are read and which pair
// of labels is shown.
bool ShopItemButton::isStoreGoods() const {
    return _goods != nullptr && _goods->getGoodsClass() != nullptr &&
           _goods->getGoodsClass()->getGcid() == kStoreGoodsClass;
}

// Works out the two price texts, lets setRightPrice lay them out, then decides whether the strip
// shows at all. An empty old price means there is nothing to strike through.
void ShopItemButton::updatePrice() {
    const ZQGoodsInfo* row = _goods->getGoodsInfo();
    if (row == nullptr) {
        if (_strip != nullptr) _strip->setVisible(false);
        return;
    }
    std::string price = std::to_string(row->getPrice());
    std::string oldPrice = std::to_string(row->getOldprice());
    if (isStoreGoods()) {
        IOSPayManager* store = IOSPayManager::getInstace();
        if (const IOSProduct* product = store->getIOSProductForProductId(row->getProductid())) {
            price = product->priceText;
            // For store goods the row's old price is a percentage of the store price: 4.99 with
            // 200 gives 9.98. A value of 0 gives no amount and therefore no struck price. For gem
            // goods the same field is the old price itself.
            const float amount = product->price * static_cast<float>(row->getOldprice()) / 100.f;
            oldPrice = amount > 0.0001f ? store->getIpaOldPrice(row->getProductid(), amount) : std::string();
        } else {
            // Without a store product there is no price to show; the row's gem numbers must not
            // appear in its place.
            price.clear();
            oldPrice.clear();
        }
    } else {
        // Zero means no price. The later lines win over the earlier ones: the worker price
        // replaces the row's, and a first free purchase replaces both.
        if (std::atoi(price.c_str()) == 0) price.clear();
        if (std::atoi(oldPrice.c_str()) == 0) oldPrice.clear();
        if (isWorkQueueGoods(_goods) && myAccount != nullptr) price = std::to_string(myAccount->buyWorkerGems());
        if (isFirstFree(_goods)) price = text("TXT_BASE_FREE");
    }
    const int now = TimeManager::getInstance()->getCurrentTime();
    // While a reward is waited for or can be received, the card sells nothing and the strip stays
    // away. If it was never made, it is not made for this either.
    if (!_goods->isEverydayReceive() && now >= _goods->getNextreceive()) {
        setRightPrice(0, price, oldPrice);
        // An earlier record on the same card may have hidden the strip, so it has to be shown
        // again explicitly.
        if (_strip != nullptr) _strip->setVisible(true);
    } else if (_strip != nullptr) {
        _strip->setVisible(false);
    }
    // Comes last to override the line that shows the strip: with all work queues in place there is
    // nothing left to buy.
    if (_strip != nullptr && isWorkQueueGoods(_goods) && workQueuesFull()) _strip->setVisible(false);
}

// Makes the strip with both label pairs, bitmap font for gems and system font for the store, so a
// reused card can change between the two kinds without new nodes. Texts and most positions are
// left to setRightPrice.
void ShopItemButton::makeStripParts(float width) {
    _strip = JigsawSprite::createSpriteImage(engine::Rect(0, 0, width, s(kStripHeight)), kStripColour, false);
    // _strip stays null after a failure, and setRightPrice then gives up for this refresh and
    // tries again on the next.
    if (_strip == nullptr) return;
    _strip->setCascadeOpacityEnabled(true);
    _frontFace->addChild(_strip);

    const std::string& font = ResourceManager::getInstance()->getBMFontFileName();
    _gemOldPriceLabel = UiUtil::createWithBMFont("", font, kPriceFontSize, engine::Color3B::WHITE);
    _gemOldPriceLabel->setColor(kOldPriceColour);
    _gemOldPriceLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    // Starts with no width; setRightPrice stretches it to the old price it crosses out.
    _strikeLine = UiUtil::createLine(kOldPriceColour, engine::Size(0, s(kStrikeThickness)));
    // The anchor set next counts for the position only with this switched off; the line can then
    // start exactly at the left edge of the old price.
    _strikeLine->ignoreAnchorPointForPosition(false);
    _strikeLine->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _gemPriceLabel = UiUtil::createWithBMFont("", font, kPriceFontSize, engine::Color3B::WHITE);
    _gemPriceLabel->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    _storeOldPriceLabel = engine::Label::createWithSystemFont("", font, kPriceFontSize);
    _storeOldPriceLabel->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    _storeOldPriceLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _storeOldPriceLabel->setColor(kOldPriceColour);
    _storePriceLabel = engine::Label::createWithSystemFont("", font, kPriceFontSize);
    _storePriceLabel->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    _storePriceLabel->setColor(kPriceColour);
    _gemIcon = engine::Sprite::createWithSpriteFrameName(kGemFrame);
    // The casts give the braced list one common pointer type, without which the loop would not
    // compile. The gem icon is the part that may be null here.
    for (engine::Node* part :
         {static_cast<engine::Node*>(_gemOldPriceLabel), static_cast<engine::Node*>(_strikeLine),
          static_cast<engine::Node*>(_gemPriceLabel), static_cast<engine::Node*>(_storeOldPriceLabel),
          static_cast<engine::Node*>(_storePriceLabel), static_cast<engine::Node*>(_gemIcon)}) {
        if (part != nullptr) _strip->addChild(part);
    }
    if (_gemIcon != nullptr) ScaleFactor::setScaleNumber(_gemIcon, s(kGemIconSide), s(kGemIconSide));
}

// Fills both label pairs, shows the pair for the kind of goods, measures it and builds the strip
// around it. Needs a current goods record, because the free check and the cooldown read it.
void ShopItemButton::setRightPrice(int /*unused*/, const std::string& price, const std::string& oldPrice) {
    if (_strip == nullptr) makeStripParts(s(kMinStripWidth));
    if (_strip == nullptr) return;
    const bool store = isStoreGoods();
    const bool hasOld = !oldPrice.empty();
    _storeOldPriceLabel->setString(oldPrice);
    _storePriceLabel->setString(price);
    _gemOldPriceLabel->setString(oldPrice);
    _gemPriceLabel->setString(price);

    const int gems = myAccount != nullptr ? myAccount->getGems() : 0;
    // A price text that is no number, such as the one for free goods, reads as 0 and keeps the
    // normal colour. Without an account the gems count as 0, so a positive price gets the too-dear
    // colour.
    _gemPriceLabel->setColor(gems < std::atoi(price.c_str()) ? kTooDearColour : kPriceColour);

    _storeOldPriceLabel->setVisible(store);
    _storePriceLabel->setVisible(store);
    _gemPriceLabel->setVisible(!store);
    _gemOldPriceLabel->setVisible(!store && hasOld);

    const float p = whole(s(kPadding));
    const float g = whole(s(kGap));
    const float icon = s(kGemIconSide);
    // Measured after the texts are set, on the visible pair. The 2 units are slack around the
    // text.
    const float pw = whole(shownWidth(store ? _storePriceLabel : _gemPriceLabel) + 2);
    const float ow = whole(shownWidth(store ? _storeOldPriceLabel : _gemOldPriceLabel) + 2);
    // Three paddings: left, right and between the prices. Unscaled, with text widths of 40.6 and
    // 30, this is 42 + 32 + 24 = 98; gem goods add 4 for the gap and 24 for the icon, making 126,
    // and the minimum lifts that to 150.
    float w = pw + ow + 3 * p;
    if (!store) w = whole(w + g + icon);
    w = std::max(w, s(kMinStripWidth));

    _strikeLine->changeWidthAndHeight(ow, s(kStrikeThickness));
    _strikeLine->setVisible(hasOld);

    const float y = s(kStripLineY);
    if (!hasOld) {
        _gemOldPriceLabel->setPosition((w - pw) / 2, y);
        _gemPriceLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Price and gem are centred together. With a strip of 150 and a price 40 wide, the price
        // centre is at 61 and the icon centre at 97, so the pair runs from 41 to 109 around the
        // middle at 75.
        _gemPriceLabel->setPosition(w / 2 - (g + icon) / 2, y);
        if (_gemIcon != nullptr) {
            _gemIcon->setPosition(_gemPriceLabel->getPosition() +
                                  engine::Vec2(shownWidth(_gemPriceLabel) / 2 + g + icon / 2, 0));
        }
        _storePriceLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _storePriceLabel->setPosition(w / 2, y);
    } else {
        _strikeLine->setPosition(p, s(kStrikeY));
        _gemOldPriceLabel->setPosition(p, y);
        _storeOldPriceLabel->setPosition(_gemOldPriceLabel->getPosition());
        // Set again each time, because the layout without an old price, or a free purchase, may
        // have left the anchor in the middle.
        _gemPriceLabel->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        // The old price starts at the left padding and the gem ends at the right one. In a strip
        // of 150 the price ends at 114 and the icon, centred at 130, ends at 142, which is 8 from
        // the edge.
        _gemPriceLabel->setPosition(w - p - g - icon, y);
        if (_gemIcon != nullptr) _gemIcon->setPosition(_gemPriceLabel->getPosition() + engine::Vec2(g + icon / 2, 0));
        _storePriceLabel->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        _storePriceLabel->setPosition(w - p, y);
    }

    // The background is rebuilt on each call, as its width follows the texts.
    _strip->resetSpriteWithNames(engine::Size(w, s(kStripHeight)), kStripColour, kStripLeft, kStripCentre,
                                 kStripRightFrame, false);

    const bool free = isFirstFree(_goods);
    if (_gemIcon != nullptr) _gemIcon->setVisible(!store && !free);
    // Matters for the layout with an old price; the other one has the middle anchor already. The
    // position stays as set above.
    if (!store && free) _gemPriceLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);

    const int now = TimeManager::getInstance()->getCurrentTime();
    // Must follow the reset, which is given the normal colour, or the cooling colour would not
    // last.
    _strip->setColor(now < _goods->getCooldown() ? kCoolingStripColour : kStripColour);
    // Anchored at the bottom right corner, so a wider strip grows to the left and its right end
    // stays in place.
    _strip->setAnchorPoint(engine::Vec2(1.f, 0.f));
    _strip->setPosition(s(kStripRight), s(kStripBelow));
}

// Starts from default texts, colours and heights, lets one state branch change them, and applies
// everything at the end. Nothing is left over from the previous record, since each value is
// written on every refresh.
void ShopItemButton::createUpdateInfoCoolingLabel() {
    const ZQGoodsInfo* row = _goods->getGoodsInfo();
    const std::string& normalFont = ResourceManager::getInstance()->getBMFontFileName();
    const engine::Size size = getContentSize();
    // The view already shifts the front face right by _margin, so taking off half of it puts the
    // lines under the title's centre.
    const float x = size.width / 2 - _margin / 2;

    std::string line1 = row != nullptr ? text(row->getIntro()) : std::string();
    // Items, coins and food start without an introduction here; the branches below may still give
    // them a line.
    if (_goods->isGoodsHaveGetType(GOODS_TYPE_ITEM) || _goods->isGoodsHaveGetId(RESOURCES_GCOIN) ||
        _goods->isGoodsHaveGetId(RESOURCES_FOOD)) {
        line1.clear();
    }
    std::string line2;
    engine::Color3B colour1 = kDarkText;
    engine::Color3B colour2 = kLightText;
    engine::Color3B card = kCardColour;
    std::string font1 = normalFont;
    float y1 = s(kLine1Y);
    float y2 = s(kLine2Y);
    bool redPoint = false;

    const int now = TimeManager::getInstance()->getCurrentTime();
    // Comes before the time checks, so chicken goods do not reach them. Below the limit they keep
    // the introduction and the normal card colour.
    if (_goods->getGoodsid() == UiUtil::getGlobalValue("GLOBAL_GOODS_CHICKEN_ID")) {
        if (chickenLimitReached()) {
            card = kGreyCard;
            // No null checks needed: chickenLimitReached returns true only when the account and
            // its counts exist.
            const int reset = myAccount->getUserCount()->getLDailytaskendtime();
            line1 = text("TXT_NEXT_BUY") + ": " + timeLeft(reset, now);
            y1 = s(kChickenLine1Y);
        }
    } else if (now < _goods->getNextreceive() && now < _goods->getEndtime()) {
        // Bought and waiting for the next reward. At 1000, with the next reward at 4600 and the
        // end at 90000, the lines count 3600 and 89000 seconds.
        colour1 = kDarkText;
        colour2 = kDarkText;
        line1 = text("TXT_BASE_NEXT_RECEIVE") + ": " + timeLeft(_goods->getNextreceive(), now);
        line2 = text("TXT_BASE_END_TIME") + ": " + timeLeft(_goods->getEndtime(), now);
        card = kGreyCard;
        y1 = s(kWaitLine1Y);
        y2 = s(kWaitLine2Y);
    } else if (now < _goods->getEndtime()) {
        // The waiting time is over but the offer still runs, so today's reward can be collected.
        // Goods without the daily mode keep the defaults.
        if (_goods->isGoodsGetMode(GOODS_GET_EVERY_DAY)) {
            colour1 = kLightText;
            colour2 = kFadedText;
            card = kReceiveCard;
            line1 = text("TXT_BASE_CAN_RECEIVE");
            font1 = ResourceManager::getInstance()->getBMFontFileNameByShadow();
            line2 = text("TXT_BASE_END_TIME") + ":" + timeLeft(_goods->getEndtime(), now);
            // The one state that lights the red point; the others leave it at false and so switch
            // it off.
            redPoint = true;
        }
    } else if (row != nullptr) {
        line2.clear();
        // Not running, so the card advertises its offers. The three checks are not exclusive: a
        // later one overwrites the line of an earlier one, which gives the first purchase reward
        // priority over the daily and the every-purchase text.
        if (_goods->isGoodsGetMode(GOODS_GET_EVERY_PURCHASE)) {
            line1 = text("TXT_BASE_EVERY_PURCHASE_REWARD");
            line1 = fill(line1, "<$1>", std::to_string(_goods->getGoodsGetModeToValue(GOODS_GET_EVERY_PURCHASE)));
            line1 = fill(line1, "<$2>",
                         UiUtil::getResourceNameForId(_goods->getGoodsGetModeToId(GOODS_GET_EVERY_PURCHASE)));
            line1 = fill(line1, "<$3>", UiUtil::getResourceNameForId(row->getGet2id()));
        }
        if (_goods->isGoodsGetMode(GOODS_GET_EVERY_DAY)) {
            colour1 = kDarkText;
            line1 = text("TXT_BASE_PRUCHASE_CONSECUTIVE_REWARD");
            // The placeholders are numbered per text: $1 is the number of days here, but the
            // amount in the two purchase texts.
            line1 = fill(line1, "<$1>", std::to_string(row->getGet2day()));
            line1 = fill(line1, "<$2>", std::to_string(row->getGet2value()));
            line1 = fill(line1, "<$3>", UiUtil::getResourceNameForId(row->getGet2id()));
        }
        // Drops out after the first purchase, and the line of an earlier check, or the
        // introduction, shows instead.
        if (_goods->isGoodsGetMode(GOODS_GET_FIRST_PURCHASE) && _goods->getBuytimes() <= 0) {
            line1 = text("TXT_BASE_FIRST_PURCHASE_REWARD");
            line1 = fill(line1, "<$1>", std::to_string(_goods->getGoodsGetModeToValue(GOODS_GET_FIRST_PURCHASE)));
            line1 = fill(line1, "<$2>",
                         UiUtil::getResourceNameForId(_goods->getGoodsGetModeToId(GOODS_GET_FIRST_PURCHASE)));
        }
    }
    // Placed after the branches so that grey wins over whatever colour they chose; updatePrice
    // hides the strip on the same condition.
    if (isWorkQueueGoods(_goods) && workQueuesFull()) card = kGreyCard;

    if (_redPoint != nullptr) _redPoint->setVisible(redPoint);
    setColor(card);
    // Storing the result back keeps the label made on the first call. Only this line can take the
    // shadow font; the second always has the normal one.
    _statusLine1 = statusLine(_statusLine1, _frontFace, line1, font1, _textWidth, colour1, engine::Vec2(x, y1));
    _statusLine2 = statusLine(_statusLine2, _frontFace, line2, normalFont, _textWidth, colour2, engine::Vec2(x, y2));
}
