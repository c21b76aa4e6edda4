// ShopItemButton: the card's faces and clipping view, title, reward, introduction, info button and the flip.
#include "Features/Shop/ShopItemButton.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/TimeManager.h"
#include "Model/ZQGoodsInfo.h"
#include "Model/ZQUserGoods.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
const engine::Color3B kCardColour(195, 230, 226);
constexpr float kTextInset = 30.f;
constexpr float kIconSide = 64.f;
constexpr float kRedPointSide = 16.f;
constexpr float kRedPointInset = 8.f;
constexpr float kTitleSize = 18.f;
constexpr float kTitleBelowTop = 13.f;
const engine::Color3B kTitleColour(255, 255, 191);
constexpr float kAmountSize = 24.f;
const engine::Color3B kAmountColour(170, 249, 255);
constexpr float kAmountGap = 5.f;
constexpr float kResourceIconY = 120.f;
constexpr float kIntroSize = 17.f;
constexpr float kIntroBelowTop = 65.f;
const engine::Color3B kIntroColour(102, 102, 102);
constexpr float kInfoButtonWidth = 44.f;
constexpr float kInfoButtonHeight = 40.f;
const engine::Color3B kInfoButtonColour(90, 170, 197);
constexpr float kRecommendSize = 17.f;
constexpr float kRecommendX = 10.f;
constexpr float kRecommendY = 10.f;
constexpr uint8_t kUntouchableOpacity = 120;

constexpr const char* kRedPointFrame = "icon_new_add_item.png";
constexpr const char* kInfoButtonFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoIconFrame = "icon_info.png";

// The default amount text, so 5 gives "X 5". Food and coins replace it with the number and the
// resource name.
std::string countText(int n) {
    return "X " + std::to_string(n);
}

}  // namespace

// init must succeed before initShopItemButton runs; the && skips the second step when the first
// fails, and finishButton gets the combined result.
ShopItemButton* ShopItemButton::createShopItemButton(ZQUserGoods* goods) {
    auto* card = new ShopItemButton();
    return finishButton(card, card->init() && card->initShopItemButton(goods));
}

// Builds the fixed node tree once: card, clipping view, layer, then the two faces side by side on
// the layer. The title and the red point hang on the card itself, so they neither slide nor get
// clipped in a flip. The remaining parts are left to the first refresh at the end.
bool ShopItemButton::initShopItemButton(ZQUserGoods* goods) {
    if (!Init(BG_MEDIUM, kCardColour)) return false;
    setCascadeOpacityEnabled(true);
    _goods = goods;
    const engine::Size size = getContentSize();
    // These three measures are taken once, after Init, and no refresh computes them again. Code
    // that changes the card size later would have to renew them too.
    _textWidth = size.width - s(kTextInset);
    _margin = getSkewingPoint().x;
    _iconSize = s(kIconSide);

    engine::Node* layer = engine::Node::create();
    layer->setContentSize(size);
    layer->setCascadeOpacityEnabled(true);
    _view = engine::ScrollView::create(size, layer);
    _view->setTouchEnabled(false);
    _view->setCascadeOpacityEnabled(true);
    // The view sits _margin to the right and _margin down, and both faces are raised by _margin
    // inside it. The vertical shifts cancel, the horizontal one stays: x = 0 on the front face is
    // x = _margin on the card.
    _view->setPosition(_margin, -_margin);
    addChild(_view);

    _frontFace = engine::Node::create();
    _frontFace->setPosition(0, _margin);
    _frontFace->setCascadeOpacityEnabled(true);
    layer->addChild(_frontFace);
    _infoFace = engine::Node::create();
    // The info face waits one card width to the right, transparent, which is where
    // showFaces(false) puts it as well.
    _infoFace->setPosition(size.width, _margin);
    _infoFace->setCascadeOpacityEnabled(true);
    _infoFace->setOpacity(0);
    layer->addChild(_infoFace);

    _redPoint = engine::Sprite::createWithSpriteFrameName(kRedPointFrame);
    // A missing frame leaves the card without a red point; createUpdateInfoCoolingLabel checks for
    // null again before it switches the point.
    if (_redPoint != nullptr) {
        ScaleFactor::setScaleNumber(_redPoint, s(kRedPointSide), s(kRedPointSide));
        _redPoint->setPosition(size.width - s(kRedPointInset), size.height - s(kRedPointInset));
        addChild(_redPoint);
    }
    // Must come last, as the refresh uses the faces, the view and the measures above. With null
    // goods it hides the card, and the setup still counts as successful.
    updateShopItemButton(goods);
    return true;
}

// Puts both faces straight into a resting state, without actions. The values are the end states of
// infoTouch and reverseAction, so a change to either flip has to be repeated here.
void ShopItemButton::showFaces(bool info) {
    const engine::Size size = getContentSize();
    _frontFace->setPosition(info ? -size.width : 0.f, _margin);
    _frontFace->setOpacity(info ? 0 : 255);
    _frontFace->setVisible(!info);
    _infoFace->setPosition(info ? 0.f : size.width, _margin);
    _infoFace->setOpacity(info ? 255 : 0);
    _infoFace->setVisible(info);
    // The view is narrower for the info face: with a width of 300 and a margin of 10 it clips at
    // 280, against 300 for the front.
    _view->setViewSize(engine::Size(info ? size.width - 2 * _margin : size.width, _view->getViewSize().height));
    _isShowInfo = info;
}

void ShopItemButton::updateShopItemButton(ZQUserGoods* goods) {
    // Stored before the null check, so a hidden card also reports null from getGoodsData and
    // ignores flips. The helpers called below read _goods without a check of their own and rely on
    // the return here.
    _goods = goods;
    setVisible(goods != nullptr);
    if (goods == nullptr) return;
    // The face comes from the flag kept in the record, not from what the card showed before, so a
    // cell reused for another record takes over that record's side.
    showFaces(goods->getIsShowInfo());
    createUpdateTitle();
    createUpdateIcon();
    createUpdeteIntro();
    createUpdateInfoButton();
    createUpdateInfoCoolingLabel();
    const int recommend = goods->getGoodsInfo() != nullptr ? goods->getGoodsInfo()->getRecommend() : 0;
    setLeftBottomLabel(ZQUserGoods::getRecommendName(recommend), ZQUserGoods::getRecommendColor(recommend));
    // Only the look changes here: the opacity cascades through the view and layer to the parts.
    // Enabling and disabling is left to the flip callbacks.
    setOpacity(goods->getIsTouch() ? 255 : kUntouchableOpacity);
    updatePrice();
}

void ShopItemButton::createUpdateTitle() {
    const ZQGoodsInfo* row = _goods->getGoodsInfo();
    const std::string title = row != nullptr ? text(row->getName()) : std::string();
    // Position, width and anchor do not depend on the text, so a reused label needs nothing but
    // the new string.
    if (_titleLabel != nullptr) {
        _titleLabel->setString(title);
        return;
    }
    _titleLabel = UiUtil::createWithBMFont(title, kTitleSize, kTitleColour, engine::TextHAlignment::CENTER,
                                           static_cast<int>(_textWidth));
    _titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    const engine::Size size = getContentSize();
    // The extra _margin / 2 lines the title up with the status lines on the front face. With a
    // width of 300 and a margin of 10 the title is at 155; the status lines are at 145 on their
    // face, plus 10 for the view.
    _titleLabel->setPosition(size.width / 2 + _margin / 2, size.height - s(kTitleBelowTop));
    addChild(_titleLabel);
}

// Chooses frame, amount and colour first, then makes or changes the nodes, then places them. The
// later choices override the earlier ones, so their order matters.
void ShopItemButton::createUpdateIcon() {
    const ZQGoodsInfo* row = _goods->getGoodsInfo();
    if (row == nullptr) return;
    std::string frame = row->getIcon();
    std::string amount = countText(row->getGet1value());
    engine::Color3B colour = kAmountColour;
    const bool food = _goods->isGoodsHaveGetId(RESOURCES_FOOD);
    const bool coins = _goods->isGoodsHaveGetId(RESOURCES_GCOIN);
    if (food) {
        amount = std::to_string(row->getGet1value()) + " " + UiUtil::getResourceNameForId(RESOURCES_FOOD);
        colour = engine::Color3B::WHITE;
    }
    if (coins) {
        amount = std::to_string(row->getGet1value()) + " " + UiUtil::getResourceNameForId(RESOURCES_GCOIN);
        colour = engine::Color3B::WHITE;
    }
    const int now = TimeManager::getInstance()->getCurrentTime();
    // While the next reward is still to come and the offer has not ended, the card shows the
    // second reward of the row instead of the first. Goods that can be received daily do the same
    // in the branch below, with a white amount.
    if (now < _goods->getNextreceive() && now < _goods->getEndtime()) {
        frame = UiUtil::getResourceIconForId(row->getGet2id());
        amount = countText(row->getGet2value());
    } else if (_goods->isEverydayReceive()) {
        frame = UiUtil::getResourceIconForId(row->getGet2id());
        amount = countText(row->getGet2value());
        colour = engine::Color3B::WHITE;
    }

    if (_rewardIcon == nullptr) {
        // If the frame cannot be found the pointer stays null, so the next refresh tries again,
        // and the amount is shown without an icon until then.
        _rewardIcon = engine::Sprite::createWithSpriteFrameName(frame);
        if (_rewardIcon != nullptr) _frontFace->addChild(_rewardIcon);
    } else {
        _rewardIcon->setSpriteFrame(frame);
    }
    // Repeated after each frame change, because the scale depends on the size of the frame just
    // set.
    if (_rewardIcon != nullptr) ScaleFactor::setScaleNumber(_rewardIcon, _iconSize);

    if (_amountLabel == nullptr) {
        _amountLabel = UiUtil::createWithBMFont(amount, kAmountSize, engine::Color3B::WHITE);
        _frontFace->addChild(_amountLabel);
    } else {
        _amountLabel->setString(amount);
    }
    // Set on reuse as well, since the previous record may have left the other colour.
    _amountLabel->setColor(colour);

    const engine::Size size = getContentSize();
    engine::Vec2 iconAt;
    // Food and coins put the icon in the middle of the card with the amount standing on its upper
    // edge: for a height of 200 and an icon of 64, the icon centre is at 100 and the foot of the
    // text at 132.
    if (food || coins) {
        iconAt = engine::Vec2(size.width / 2, size.height / 2);
        _amountLabel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        _amountLabel->setPosition(iconAt + engine::Vec2(0, _iconSize / 2));
    } else {
        const bool raised = _goods->isGoodsHaveGetId(RESOURCES_GEMS) || _goods->isGoodsHaveGetId(RESOURCES_HEART) ||
                            _goods->isGoodsHaveGetId(RESOURCES_CHICKEN);
        // The content size is unscaled, so it needs the label's scale to give the width on screen.
        // It is read after setString, as the placing depends on the current text.
        const float amountWidth = _amountLabel->getContentSize().width * _amountLabel->getScaleX();
        const float gap = s(kAmountGap);
        // Icon and amount are centred as a pair. With width 300, amount 40, gap 5 and icon 64, the
        // icon centre is at 127.5 and the text runs from 162 to 202, which leaves 2.5 between
        // them. Gems, hearts and chicken use a fixed height instead of the middle.
        iconAt =
            engine::Vec2(size.width / 2 - amountWidth / 2 - gap / 2, raised ? s(kResourceIconY) : size.height / 2);
        _amountLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _amountLabel->setPosition(iconAt + engine::Vec2(_iconSize / 2 + gap / 2, 0));
    }
    if (_rewardIcon != nullptr) _rewardIcon->setPosition(iconAt);
}

// Fills $1 with the days, $2 with the value and $3 with the resource name of the second reward. A
// text "$2 $3 for $1 days" with 7 and 50 becomes "50", the name, "for 7 days". No goods or no row
// gives an empty text, which in turn hides the info button.
std::string ShopItemButton::introText() const {
    const ZQGoodsInfo* row = _goods != nullptr ? _goods->getGoodsInfo() : nullptr;
    if (row == nullptr) return {};
    std::string intro = text(row->getIntro());
    const std::string day = std::to_string(row->getGet2day());
    const std::string value = std::to_string(row->getGet2value());
    const std::string name = UiUtil::getResourceNameForId(row->getGet2id());
    intro = UiUtil::stringByReplacingOccurrencesOfString(intro, "<$1>", day.c_str());
    intro = UiUtil::stringByReplacingOccurrencesOfString(intro, "<$2>", value.c_str());
    return UiUtil::stringByReplacingOccurrencesOfString(intro, "<$3>", name.c_str());
}

void ShopItemButton::createUpdeteIntro() {
    const std::string intro = introText();
    if (_introLabel != nullptr) {
        _introLabel->setString(intro);
        return;
    }
    _introLabel = UiUtil::createWithBMFont(intro, ResourceManager::getInstance()->getBMFontFileName(), kIntroSize,
                                           kIntroColour, engine::TextHAlignment::CENTER, static_cast<int>(_textWidth));
    // Anchored at its top edge, so a longer introduction grows downwards from the same line.
    _introLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    const engine::Size size = getContentSize();
    _introLabel->setPosition(size.width / 2, size.height - s(kIntroBelowTop));
    _infoFace->addChild(_introLabel);
}

void ShopItemButton::createUpdateInfoButton() {
    if (_infoButton == nullptr) {
        _infoButton = ButtonNormal::createWithFrameName(
            kInfoButtonFrame, ScaleFactor::getIphoneIpadSize(kInfoButtonWidth, kInfoButtonHeight), kInfoButtonColour,
            kInfoIconFrame, true);
        // The member stays null after a failure, so the next refresh tries to make the button
        // again.
        if (_infoButton == nullptr) return;
        const engine::Size size = getContentSize();
        _infoButton->setPosition(size.width - _infoButton->getContentSize().width / 2, size.height / 2);
        _infoButton->setCascadeOpacityEnabled(true);
        _infoButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            // The listener is told the touch type; the flip starts on the release alone.
            if (type == TouchReleased) infoTouch();
        });
        _frontFace->addChild(_infoButton);
    }
    // Decided anew on each refresh, since a reused card may go from a record with an introduction
    // to one without.
    _infoButton->setVisible(!introText().empty());
}

void ShopItemButton::setLeftBottomLabel(const std::string& label, const engine::Color3B& color) {
    // An existing tag takes an empty text too; that is how a reused card loses the tag of its
    // previous record.
    if (_recommendLabel != nullptr) {
        _recommendLabel->setString(label);
        _recommendLabel->setColor(color);
        return;
    }
    if (label.empty()) return;
    _recommendLabel =
        UiUtil::createWithBMFont(label, ResourceManager::getInstance()->getBMFontFileName(), kRecommendSize, color);
    _recommendLabel->setAnchorPoint(engine::Vec2::ZERO);
    _recommendLabel->setPosition(s(kRecommendX), s(kRecommendY));
    _frontFace->addChild(_recommendLabel);
}

// --- the flip ----------------------------------------------------------------------------------

void ShopItemButton::infoTouch() {
    // A running flip blocks this one. _isAction is raised in the start callback, not here, and
    // lowered in the end callback, so both must run for the card to accept the next flip.
    if (_isAction || _goods == nullptr) return;
    // At rest one face is hidden, so both must be shown before they slide.
    _frontFace->setVisible(true);
    _infoFace->setVisible(true);
    // Written to the record at once, not at the end of the slide, so a refresh in between already
    // picks the info face.
    _goods->setIsShowInfo(true);
    _isShowInfo = true;
    _frontFace->stopAllActions();
    _infoFace->stopAllActions();
    const engine::Size size = getContentSize();
    auto start = engine::CallFunc::create([this, size] {
        _isAction = true;
        setEnabled(false);
        // The listener hears of flips to the info face; reverseAction does not call it.
        if (_infoListener) _infoListener(this, 0, true);
        // Narrowed before the slide here, and widened after the slide in reverseAction, so the
        // narrow clip holds for the whole movement in both directions.
        _view->setViewSize(engine::Size(size.width - 2 * _margin, _view->getViewSize().height));
    });
    auto end = engine::CallFunc::create([this] {
        _isAction = false;
        setEnabled(true);
        _frontFace->setVisible(false);
    });
    // The front face carries the callbacks around its slide and fade. Moving to its own current y
    // keeps the _margin offset that cancels the shift of the view.
    _frontFace->runAction(engine::Sequence::create(
        start,
        engine::Spawn::create(
            engine::MoveTo::create(kFlipSeconds, engine::Vec2(-size.width, _frontFace->getPositionY())),
            engine::FadeTo::create(kFlipSeconds, 0)),
        end));
    // Runs beside the sequence without callbacks of its own. It shares kFlipSeconds with the front
    // face, and the end callback relies on both taking the same time.
    _infoFace->runAction(
        engine::Spawn::create(engine::MoveTo::create(kFlipSeconds, engine::Vec2(0, _infoFace->getPositionY())),
                              engine::FadeTo::create(kFlipSeconds, 255)));
}

void ShopItemButton::reverseAction() {
    // The mirror image of infoTouch, with the same guard and the same division of work: the front
    // face runs the callbacks, the info face just slides and fades.
    if (_isAction || _goods == nullptr) return;
    _frontFace->setVisible(true);
    _infoFace->setVisible(true);
    _goods->setIsShowInfo(false);
    _isShowInfo = false;
    _frontFace->stopAllActions();
    _infoFace->stopAllActions();
    const engine::Size size = getContentSize();
    auto start = engine::CallFunc::create([this] {
        _isAction = true;
        setEnabled(false);
    });
    auto end = engine::CallFunc::create([this, size] {
        _isAction = false;
        setEnabled(true);
        // Back to the full width only now that the info face has slid out.
        _view->setViewSize(engine::Size(size.width, _view->getViewSize().height));
        _infoFace->setVisible(false);
    });
    _frontFace->runAction(engine::Sequence::create(
        start,
        engine::Spawn::create(engine::MoveTo::create(kFlipSeconds, engine::Vec2(0, _frontFace->getPositionY())),
                              engine::FadeTo::create(kFlipSeconds, 255)),
        end));
    _infoFace->runAction(
        engine::Spawn::create(engine::MoveTo::create(kFlipSeconds, engine::Vec2(size.width, _infoFace->getPositionY())),
                              engine::FadeTo::create(kFlipSeconds, 0)));
}
