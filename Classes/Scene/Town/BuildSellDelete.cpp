// BuildSellDelete and CancelUpgrade: their texts and buttons, and the answers they leave in their name or tag.
#include "Scene/Town/BuildSellDelete.h"

#include <new>
#include <vector>

#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ResourceType.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"

namespace {

// Layout numbers, in device units (scaled).
const engine::Size kButton(166.f, 64.f);
constexpr float kButtonGap = 8.f;
constexpr float kButtonBottom = 12.f;
constexpr float kTextBelowTop = 100.f;
constexpr float kTextMargin = 24.f;
constexpr float kTextFontSize = 17.f;
constexpr float kPriceGap = 12.f;
// Tag of the dialog's text label among the children of content, by which it can be found again
// after addText has returned.
constexpr int kTextTag = 1024;

const engine::Color3B kNoColour(90, 170, 197);
const engine::Color3B kYesColour(126, 210, 34);
const engine::Color3B kTextColour(51, 51, 51);
const engine::Color3B kPriceColour(61, 146, 173);
const engine::Color3B kShort(255, 0, 0);

// Gives an empty string when the building or its type row is missing. The dialog then still opens,
// with nothing put in place of the name mark in its text.
std::string typeName(const ZQUserBuilding* building) {
    const ZQBuildingType* type = building != nullptr ? building->getBuildingType() : nullptr;
    return type != nullptr ? text(type->getName()) : std::string();
}

// A missing account counts as holding 0, so any price above zero is then short, while a price of 0
// is still met.
int held(int resource) { return myAccount != nullptr ? myAccount->getResourceValue(resource) : 0; }

/** The dialog text, wrapped at the content width less the margin on screen, its top 100 below the content's. */
LabelEx* addText(engine::Node* content, const std::string& value) {
    // The label is made with no width limit, because the wrap width can be worked out only once
    // the font size has set the label's scale.
    const engine::Size c = content->getContentSize();
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), value,
                                               engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    label->setFontSize(kTextFontSize);
    const float scale = label->getScaleX();
    // The wrap width is wanted in screen terms, but the label takes it before its own scale is
    // applied, so it is divided by that scale. With a content width of 424, a margin of 24 and a
    // scale of 0.5, the 400 on screen becomes 800 in label units. A scale of zero or less skips
    // the division.
    const auto wrap = static_cast<float>(static_cast<int>(c.width - s(kTextMargin)));
    label->setMaxLineWidth(scale > 0 ? wrap / scale : wrap);
    label->setColor(kTextColour);
    // The anchor is the middle of the top edge, so a longer text grows downwards from this point
    // and its top stays where it is.
    label->setPosition(c.width / 2, c.height - s(kTextBelowTop));
    content->addChild(label, 0, kTextTag);
    return label;
}

/** The No button left of the centre. */
BaseButton* addNo(engine::Node* content) {
    // The two buttons mirror each other about the centre. With a content width of 400 and no
    // device scaling, No is centred at 200 - 8 - 83 = 109 and Yes at 200 + 8 + 83 = 291, which
    // leaves 16 between their edges. yesPoint must change together with this. Null means that the
    // button could not be made, and the callers test for it.
    const engine::Size size(s(kButton.width), s(kButton.height));
    ButtonNormal* no = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kNoColour, text("TXT_BASE_NO"), -1);
    if (no == nullptr) return nullptr;
    no->setPosition(content->getContentSize().width / 2 - s(kButtonGap) - size.width / 2,
                    s(kButtonBottom) + size.height / 2);
    content->addChild(no);
    return no;
}

/** The Yes button's place, right of the centre. */
engine::Vec2 yesPoint(const engine::Node* content) {
    return {content->getContentSize().width / 2 + s(kButtonGap) + s(kButton.width) / 2,
            s(kButtonBottom) + s(kButton.height) / 2};
}

} // namespace

// --- BuildSellDelete -----------------------------------------------------------------------

BuildSellDelete* BuildSellDelete::createWindow(BuildSellSaste mode, ZQUserBuilding* building) {
    // The constructor is protected, so a local subclass is used to create the window from inside
    // this static method.
    struct Maker : BuildSellDelete {};
    BuildSellDelete* window = new (std::nothrow) Maker();
    if (window == nullptr) return nullptr;
    // The base init must succeed before the set-up runs. If either fails, release gives up the
    // reference that new made, and the caller gets null instead of a half-built window.
    if (!window->init() || !window->initWithUpgrade(mode, building)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool BuildSellDelete::initWithUpgrade(BuildSellSaste mode, ZQUserBuilding* building) {
    const std::string title = text(mode == BuildSellSasteRemove ? "TXT_BASE_REMOVE" : "TXT_BASE_SELL");
    if (!initWindow(DataDef::normalDialog, title.c_str(), true) || content == nullptr) return false;
    // Both fields must be set before createButton and createContent run, because those read the
    // mode through removing() and the prices through _building.
    _building = building;
    _mode = mode;
    createButton();
    createContent(typeName(building));
    return true;
}

void BuildSellDelete::createContent(const std::string& name) {
    if (content == nullptr) return;
    const std::string body =
        removing() ? UiUtil::stringByReplacingOccurrencesOfString(text("TXT_REMOVEAL_CONTENT"), "<$1>", name.c_str())
                   : text("TXT_SELL_ITEMS_TIPS");
    LabelEx* label = addText(content, body);
    // The removal text is complete at this point, since its price stands on the Yes button.
    // Selling goes on to show what the player receives, as a line of its own.
    if (removing()) return;
    const ZQBuilding* row = _building != nullptr ? _building->getBuilding() : nullptr;
    const int sell = row != nullptr ? row->getSell() : 0;
    LabelEx* price = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                               UiUtil::IntToSting(sell) + UiUtil::getResourceNameForId(RESOURCES_GCOIN),
                                               kTextFontSize, kPriceColour);
    price->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The text hangs from its top edge, so going down by its height and then the gap puts the
    // price below it however many lines the text wraps to.
    price->setPosition(content->getContentSize().width / 2,
                       label->getPositionY() - label->getContentSize().height - s(kPriceGap));
    content->addChild(price);
}

void BuildSellDelete::createButton() {
    if (content == nullptr) return;
    _no = addNo(content);
    if (_no != nullptr) _no->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchCancel(sender); });

    const ZQBuilding* row = _building != nullptr ? _building->getBuilding() : nullptr;
    // A missing catalogue row gives price 0, which leaves nothing to be short of, so the removal
    // can then be confirmed without paying.
    const int paymode = row != nullptr ? row->getPaymode() : 0;
    const int price = row != nullptr ? row->getPrice() : 0;
    ButtonWithResTopright* yes =
        removing() ? ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                                   kYesColour, text("TXT_BASE_YES"), price,
                                                   UiUtil::getResourceIconForId(paymode))
                   : ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                                   kYesColour, text("TXT_BASE_YES"), 0, "");
    if (yes == nullptr) return;
    // The red number only warns. The button stays usable, because touchYes answers a shortage with
    // the purchase dialog.
    if (removing() && held(paymode) < price) yes->setNumberColor(kShort);
    yes->setPosition(yesPoint(content));
    yes->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchYes(sender); });
    content->addChild(yes);
    _yes = yes;
}

// The balance is read again at the tap, as it may have changed since the button was coloured. With
// a price of 500 and 320 held, the purchase dialog asks for 180 and the method returns with the
// window open and its name unchanged. Selling skips the check altogether.
void BuildSellDelete::touchYes(engine::Ref* /*sender*/) {
    if (removing()) {
        const ZQBuilding* row = _building != nullptr ? _building->getBuilding() : nullptr;
        const int paymode = row != nullptr ? row->getPaymode() : 0;
        const int price = row != nullptr ? row->getPrice() : 0;
        const int have = held(paymode);
        if (have < price) {
            BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{paymode},
                                                                             std::vector<int>{price - have});
            if (buy != nullptr) {
                // The dialog reports back through GemsBuyBtnClick and holds this window by plain
                // pointer, so the window has to stay until the dialog is done.
                buy->delegate = this;
                buy->addAtSceneCenter(true, true);
            }
            return;
        }
    }
    // The name is the answer, so it has to be in place before the window is removed.
    setName(removing() ? kDeleteName : kSellName);
    removeWindowFromParent();
}

void BuildSellDelete::touchCancel(engine::Ref* /*sender*/) { removeWindowFromParent(); }

// The purchase dialog is opened from the removal branch alone, so the answer here is the delete
// name without looking at the mode. Once this window has been taken down, only the parameter is
// used and no member is touched.
void BuildSellDelete::GemsBuyBtnClick(CommonDialog* dialog) {
    setName(kDeleteName);
    removeWindowFromParent();
    if (dialog != nullptr) dialog->removeWindowFromParent();
}

// --- CancelUpgrade -------------------------------------------------------------------------

CancelUpgrade* CancelUpgrade::createWindow(ZQUserBuilding* building) {
    struct Maker : CancelUpgrade {};
    CancelUpgrade* window = new (std::nothrow) Maker();
    if (window == nullptr) return nullptr;
    if (!window->init() || !window->initWithUpgrade(building)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool CancelUpgrade::initWithUpgrade(ZQUserBuilding* building) {
    const std::string title = text("TXT_STOP_UPGRADE_TITLE");
    if (!initWindow(DataDef::normalDialog, title.c_str(), true) || content == nullptr) return false;
    // Stored first because touchYes asks this record whether the upgrade is still running.
    _building = building;
    createButton();
    createContent(typeName(building));
    return true;
}

void CancelUpgrade::createContent(const std::string& name) {
    if (content == nullptr) return;
    addText(content, UiUtil::stringByReplacingOccurrencesOfString(text("TXT_STOP_UPGRADE_CONTENT"), "<$1>", name.c_str()));
}

void CancelUpgrade::createButton() {
    if (content == nullptr) return;
    _no = addNo(content);
    if (_no != nullptr) _no->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchCancel(sender); });
    // Stopping an upgrade costs nothing, so this is a plain button without the price corner that
    // the removal dialog uses.
    ButtonNormal* yes = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                             kYesColour, text("TXT_BASE_YES"), -1);
    if (yes == nullptr) return;
    yes->setPosition(yesPoint(content));
    yes->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchYes(sender); });
    content->addChild(yes);
    _yes = yes;
}

void CancelUpgrade::touchYes(engine::Ref* /*sender*/) {
    // An upgrade that ended while the window was open has nothing to stop, and no price to refund.
    if (_building != nullptr && _building->getState() == 1) setTag(kConfirmedTag);
    // Runs whether or not the tag was set. An upgrade that finished in the meantime closes the
    // window just as a refusal does.
    removeWindowFromParent();
}

// Leaves the tag as it was, which the opener can tell apart from kConfirmedTag.
void CancelUpgrade::touchCancel(engine::Ref* /*sender*/) { removeWindowFromParent(); }
