// DonateGemUi: the layout, the amount rules, donating with its expected result, the answer and the keyboard.
#include "Features/Kingdom/DonateGemUi.h"

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

using kingdom::text;

namespace {
constexpr float kWindowW = 700, kWindowH = 525;
// The left column, centred on one x, top to bottom (reference units).
constexpr float kColumnX = 205, kAskBelowTop = 74, kAskFont = 16, kBoxBelowAsk = 27, kBoxW = 210, kBoxH = 44, kBoxFont = 22;
constexpr float kStepW = 44, kStepH = 40, kStepGap = 13, kReceiveBelowBox = 28, kLineFont = 17, kFigureGap = 14, kHeartGap = 10;
constexpr float kIconSide = 24, kDonateBelow = 27, kDonateW = 166, kDonateH = 64, kTipBelow = 20;
// The right panel.
constexpr float kPanelW = 236, kPanelH = 362, kPanelRight = 12, kPanelBottom = 63, kPanelTitleTop = 30, kPanelLineGap = 14;
constexpr float kPanelGroupGap = 36, kCountIconGap = 9;
constexpr float kInfoRight = 14, kInfoBottom = 10, kHandAbove = 60;
constexpr int kInfoZ = 20, kSpinnerSize = 40;
constexpr int kGems = 1001, kHearts = 1004;
// Limits what the box accepts, and tells readAmount from which length on a number needs no
// parsing.
constexpr int kMaxDigits = 10;
const char* const kFaq = "34";
// This colour is state as well as look: the handlers of plus, minus and donate refuse a tap while
// their button has exactly this colour. Changing a button's colour therefore also enables or
// disables it.
const engine::Color3B kOff(143, 143, 143);
const engine::Color3B kFigure(61, 146, 173);
const engine::Color3B kFaint(153, 153, 153);

// Without an account the count is 0, which makes every amount of 1 or more too large.
int gems() { return myAccount ? myAccount->getGems() : 0; }

engine::Label* centred(engine::Node* parent, const std::string& shown, float size, const engine::Color3B& color, float x, float y) {
    engine::Label* label = kingdom::bmLabel(shown, size, color);
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

ButtonNormal* stepButton(const char* icon, const engine::Color3B& color, int tag) {
    ButtonNormal* button = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", ScaleFactor::getIphoneIpadSize(kStepW, kStepH),
                                                             color, icon, true);
    button->setTag(tag);
    return button;
}
}  // namespace

// Returns false for any character other than a digit and then leaves `amount` untouched. Accepted
// text is clamped to 0 through gemCount: with 50 gems, "007" gives 7, "80" gives 50, and an empty
// text gives 0.
bool DonateGemUi::readAmount(const std::string& typed, int gemCount, int& amount) {
    static const std::regex digits("^[0-9]*$");
    if (!std::regex_match(typed, digits)) return false;
    // Read wide and clamped, so ten digits never overflow the amount.
    const std::size_t first = std::min(typed.find_first_not_of('0'), typed.size());
    // Leading zeros are dropped so that the length reflects the number's size. For an empty or
    // all-zero text `first` equals the size, which leaves an empty string that reads as 0.
    const std::string significant = typed.substr(first);
    // Twelve or more significant digits exceed any int, so the result would be gemCount anyway;
    // shorter text fits a long long.
    long long n = significant.size() > static_cast<std::size_t>(kMaxDigits + 1) ? gemCount : std::atoll(significant.c_str());
    if (n >= gemCount) n = gemCount;
    // The lower bound covers a negative gemCount, which the clamp above would otherwise pass on.
    amount = static_cast<int>(std::max(0LL, n));
    return true;
}

DonateGemUi* DonateGemUi::createGemUi(GUILD::mViewGuildInfo* kingdom) {
    auto* window = new DonateGemUi();
    if (!window->initGemUi(kingdom)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

DonateGemUi::~DonateGemUi() {
    // The box is held so that it can be told to forget this window, whatever went first.
    if (_box) {
        _box->setDelegate(nullptr);
        _box->release();
    }
    kingdom::releaseRequest(_request);
    // The hand is attached to the running scene rather than to this window, so it would not go
    // away together with the window.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
}

// The hearts returned for one gem. The setting is text, and one that does not begin with a number
// reads as 0.
int DonateGemUi::hearts() const {
    return std::atoi(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_KINGDOM_DONATE_RETURN_HEARTS").c_str());
}

// The player's own donated total from the members' data, or 0 while there is no record for the
// player.
int DonateGemUi::donatedNow() const {
    GuildMemberData* record = GuildMembersData::getInstce()->getSelfData(kingdom::ownUid());
    return record ? record->getdonated() : 0;
}

bool DonateGemUi::initGemUi(GUILD::mViewGuildInfo* /*kingdom*/) {
    if (!initWindow(ScaleFactor::getIphoneIpadSize(kWindowW, kWindowH), false, text("TXT_KINGDOM_DONATE_GEMS_TITLE").c_str(), true,
                    engine::Vec2::ZERO, true)) {
        return false;
    }
    setName("DonateGemUi");
    _maxAmount = gems();
    // Starts at 1 when there is a gem to give, otherwise at 0, which hides the receive line and
    // greys the donate button.
    _amount = _maxAmount > 0 ? 1 : 0;
    _lastText = std::to_string(_amount);
    initLeft();
    initRight();
    // Comes last because it fills and colours the nodes that the two init calls create.
    amountChanged();
    return true;
}

// Builds the column from top to bottom. `y` is a running cursor: each block first moves it down by
// its gap and half its own height, so the order of the blocks decides the layout.
void DonateGemUi::initLeft() {
    engine::Node* content = getContent();
    const float x = s(kColumnX);
    float y = getWindowContentSize().height - s(kAskBelowTop);
    engine::Label* ask = UiUtil::createWithBMFont(text("TXT_KINGDOM_DONATE_GEMS_HOW_MANY"), kAskFont, engine::Color3B::WHITE);
    ask->setPosition(x, y);
    content->addChild(ask);

    const engine::Size box = ScaleFactor::getIphoneIpadSize(kBoxW, kBoxH);
    y -= s(kBoxBelowAsk) + box.height / 2;
    _box = engine::EditBox::create(box, engine::Scale9Sprite::createWithSpriteFrameName("9sprites_editbox01_background.png"));
    if (_box) {
        _box->setName("amountBox");
        _box->setPosition(x, y);
        _box->setFont("Arial-BoldMT", s(kBoxFont));
        _box->setFontColor(kingdom::kDarkText);
        _box->setMaxLength(kMaxDigits);
        _box->setInputMode(engine::EditBox::InputMode::PHONE_NUMBER);
        _box->setDelegate(this);
        content->addChild(_box);
        // This hold is the one the destructor releases, so the box outlives its removal from the
        // content and its delegate can still be cleared.
        _box->retain();
    }
    // Distance from the column's centre to a step button's centre. At scale 1 it is 105 + 13 + 22
    // = 140, which puts the buttons at x 65 and 345.
    const float stepX = box.width / 2 + s(kStepGap) + s(kStepW) / 2;
    _minus = stepButton("icon_minus.png", kOff, kMinusTag);
    _minus->setPosition(x - stepX, y);
    _minus->addTouchEndedListener([this](engine::Ref*, TouchType) { rightDownBtnCallBack(); });
    content->addChild(_minus);
    _plus = stepButton("icon_add.png", kingdom::kBlue, kPlusTag);
    _plus->setPosition(x + stepX, y);
    _plus->addTouchEndedListener([this](engine::Ref*, TouchType) { leftAndRightBtnCallBack(); });
    content->addChild(_plus);

    y -= box.height / 2 + s(kReceiveBelowBox);
    // Groups the caption, figure and heart so that amountChanged can hide them with one call when
    // the amount is 0.
    _receiveLine = engine::Node::create();
    _receiveLine->setName("receiveLine");
    _receiveLine->setPosition(0, y);
    content->addChild(_receiveLine);
    engine::Label* receive = kingdom::bmLabel(text("TXT_YOU_WILL_RECEIVE"), kLineFont, kingdom::kDarkText);
    receive->setAnchorPoint(engine::Vec2(1, 0.5f));
    receive->setPosition(x, 0);
    _receiveLine->addChild(receive);
    // Left empty here: amountChanged writes the figure and then places the heart behind it, since
    // the heart's x depends on the figure's width.
    _receiveFigure = kingdom::bmLabel("", kLineFont, kFigure);
    _receiveFigure->setAnchorPoint(engine::Vec2(0, 0.5f));
    _receiveFigure->setPosition(x + s(kFigureGap), 0);
    _receiveLine->addChild(_receiveFigure);
    _receiveHeart = engine::Sprite::createWithSpriteFrameName("icon_heart.png");
    if (_receiveHeart) {
        ScaleFactor::setScaleNumber(_receiveHeart, kIconSide);
        _receiveHeart->setAnchorPoint(engine::Vec2(0, 0.5f));
        _receiveLine->addChild(_receiveHeart);
    }

    const engine::Size donate = ScaleFactor::getIphoneIpadSize(kDonateW, kDonateH);
    y -= s(kDonateBelow) + donate.height / 2;
    _donate = ButtonNormal::create(DataDef::ButtonShapeRevTrape, donate, kingdom::kBlue, text("TXT_BASE_DONATE"), -1);
    _donate->setName("donateBtn");
    _donate->setPosition(x, y);
    _donate->addTouchEndedListener([this](engine::Ref*, TouchType) { donateBtnCallBack(); });
    content->addChild(_donate);
    _successTip = centred(content, text("TXT_KINGDOM_DONATE_SUCCESS_TIPS"), kLineFont, kFigure, x,
                          y - donate.height / 2 - s(kTipBelow));
    _successTip->setVisible(false);

    ButtonNormal* info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", ScaleFactor::getIphoneIpadSize(kStepW, kStepH),
                                                           kingdom::kBlue, "icon_info.png", true);
    info->setName("infoBtn");
    info->setSwallowTouchbutton(true);
    const engine::Size c = getWindowContentSize();
    info->setPosition(c.width - s(kInfoRight) - info->getContentSize().width / 2, s(kInfoBottom) + info->getContentSize().height / 2);
    info->addTouchEndedListener([this](engine::Ref*, TouchType) { infoBtnCallBack(); });
    content->addChild(info, kInfoZ);
}

// Needs an existing _panel. The tag identifies the line for setCount and countText later.
engine::Node* DonateGemUi::countNode(int tag, long long count, const char* icon) {
    engine::Node* node = engine::Node::create();
    node->setTag(tag);
    engine::Label* figure = kingdom::bmLabel("", kLineFont, kFigure);
    figure->setTag(kFigureTag);
    figure->setAnchorPoint(engine::Vec2(0, 0.5f));
    node->addChild(figure);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon)) {
        picture->setTag(kIconTag);
        ScaleFactor::setScaleNumber(picture, kIconSide);
        picture->setAnchorPoint(engine::Vec2(0, 0.5f));
        node->addChild(picture);
    }
    _panel->addChild(node);
    // Must follow the addChild above, because setCount looks the node up in the panel by its tag.
    setCount(tag, count);
    return node;
}

// Does nothing if the panel or the line does not exist. The layout is redone on each call, because
// the width of the figure changes with its digits.
void DonateGemUi::setCount(int tag, long long count) {
    engine::Node* node = _panel ? _panel->getChildByTag(tag) : nullptr;
    auto* figure = node ? dynamic_cast<engine::Label*>(node->getChildByTag(kFigureTag)) : nullptr;
    if (!figure) return;
    figure->setString(std::to_string(count));
    const float w = figure->getBoundingBox().size.width;
    float iconW = 0;
    if (engine::Node* picture = node->getChildByTag(kIconTag)) {
        picture->setPosition(w + s(kCountIconGap), 0);
        iconW = picture->getBoundingBox().size.width;
    }
    // Centred in the panel as one line.
    figure->setPosition(-(w + s(kCountIconGap) + iconW) / 2, 0);
    // The icon follows the figure's final place. At scale 1, a figure 40 wide with an icon 24 wide
    // takes 73: the figure starts at -36.5 and the icon at 12.5.
    if (engine::Node* picture = node->getChildByTag(kIconTag)) picture->setPosition(figure->getPositionX() + w + s(kCountIconGap), 0);
}

// The figure as shown, or an empty string when the panel or the line does not exist.
std::string DonateGemUi::countText(int tag) const {
    engine::Node* node = _panel ? _panel->getChildByTag(tag) : nullptr;
    auto* figure = node ? dynamic_cast<engine::Label*>(node->getChildByTag(kFigureTag)) : nullptr;
    return figure ? figure->getString() : std::string();
}

void DonateGemUi::initRight() {
    const engine::Size panel = ScaleFactor::getIphoneIpadSize(kPanelW, kPanelH);
    _panel = UiUtil::createShadowBg(kingdom::kPanel, panel, 1, 0, 0, 0, 0, s(3), false);
    // The window works without this panel, since setCount and countText check for it.
    if (!_panel) return;
    _panel->setContentSize(panel);
    _panel->setName("totals");
    _panel->setPosition(getWindowContentSize().width - s(kPanelRight) - panel.width, s(kPanelBottom));
    getContent()->addChild(_panel);
    const float x = panel.width / 2;
    // At scale 1 a step is 17 + 14 = 31, and the lines sit at y 332, 301 and 270, then after the
    // wider group gap at 203, 172 and 141.
    const float step = s(kLineFont) + s(kPanelLineGap);
    float y = panel.height - s(kPanelTitleTop);
    const std::string kingdomText = "(" + text("TXT_THIS_KINGDOM") + ")";
    const long long total = donatedNow();
    centred(_panel, text("TXT_KINGDOM_TOTAL_DONATIONS"), kLineFont, kingdom::kPaleText, x, y);
    centred(_panel, kingdomText, kLineFont, kFaint, x, y -= step);
    countNode(kTotalTag, total, "icon_gems.png")->setPosition(x, y -= step);
    centred(_panel, text("TXT_HAS_RECEIVED"), kLineFont, kingdom::kPaleText, x, y -= s(kPanelGroupGap) + step);
    centred(_panel, kingdomText, kLineFont, kFaint, x, y -= step);
    // The received hearts are not stored anywhere here: they are the donated total times the
    // current rate, so a changed rate changes this figure too.
    countNode(kReceivedTag, total * hearts(), "icon_heart.png")->setPosition(x, y - step);
}

// Brings the box, the receive line and the button colours in line with _amount. Code that changes
// _amount calls this afterwards.
void DonateGemUi::amountChanged() {
    if (_box) _box->setText(std::to_string(_amount));
    if (_receiveFigure) {
        // Widened before multiplying, so a large amount times the rate does not overflow an int.
        _receiveFigure->setString(std::to_string(static_cast<long long>(_amount) * hearts()));
        if (_receiveHeart) {
            _receiveHeart->setPosition(_receiveFigure->getPositionX() + _receiveFigure->getBoundingBox().size.width + s(kHeartGap), 0);
        }
    }
    if (_receiveLine) _receiveLine->setVisible(_amount != 0);
    // While a donation is in flight the buttons stay grey until its answer.
    if (_request) return;
    updataButtonColor();
    changeDonateColor();
}

// The later blocks override the earlier ones. With 1 of 5, plus is blue and minus grey; with 5 of
// 5 it is the reverse; with 1 of 1 the second block's extra test leaves both grey.
void DonateGemUi::updataButtonColor() {
    if (!_plus || !_minus) return;
    if (_amount <= 1) {
        _plus->setColor(kingdom::kBlue);
        _minus->setColor(kOff);
    }
    if (_amount >= _maxAmount) {
        _minus->setColor(kingdom::kBlue);
        _plus->setColor(kOff);
        if (_amount == 1) _minus->setColor(kOff);
    }
    if (_amount > 1 && _amount < _maxAmount) {
        _plus->setColor(kingdom::kBlue);
        _minus->setColor(kingdom::kBlue);
    }
}

// Compares with the gems held now, whereas the step buttons use _maxAmount. An amount above the
// gems leaves the colour as it was.
void DonateGemUi::changeDonateColor() {
    if (!_donate) return;
    if (_amount == 0) _donate->setColor(kOff);
    if (_amount >= 1 && _amount <= gems()) _donate->setColor(kingdom::kBlue);
}

// The plus button's handler. The colour test also blocks it while a donation is in flight.
void DonateGemUi::leftAndRightBtnCallBack() {
    if (!_plus || _plus->getColor() == kOff) return;
    _amount = std::min(_amount + 1, _maxAmount);
    amountChanged();
}

// The minus button's handler. It stops at 1; an amount of 0 arises from typing or from having no
// gems.
void DonateGemUi::rightDownBtnCallBack() {
    if (!_minus || _minus->getColor() == kOff) return;
    if (_amount > 1) --_amount;
    amountChanged();
}

void DonateGemUi::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    int read = 0;
    if (readAmount(typed, gems(), read)) {
        // Keeps the text as typed, even if the amount was clamped; reading it again clamps it
        // again.
        _lastText = typed;
        _amount = read;
    } else if (box) {
        // Refused text is replaced by the last accepted one: typing a letter after "12" brings
        // back "12" and the amount 12.
        box->setText(_lastText);
        readAmount(_lastText, gems(), _amount);
    }
    // Writes the clamped number back into the box, so with 50 gems "80" turns into 50 and an
    // emptied box shows 0.
    amountChanged();
}

// Sends the amount, then books the expected result locally without waiting for the answer.
// finishMessage later refreshes the figures and releases the buttons.
void DonateGemUi::donateBtnCallBack() {
    if (!_donate || _donate->getColor() == kOff || _request) return;
    // Checked again because the button's colour may be older than the gem count. Passing it also
    // proves that myAccount is set, since gems() is 0 without an account.
    if (_amount < 1 || _amount > gems()) return;
    GuildMemberData* record = GuildMembersData::getInstce()->getSelfData(kingdom::ownUid());
    // Checked before sending, because the donated total is booked on this record.
    if (!record) return;
    _spinner = LoadingSprite::createLoading(kSpinnerSize, _donate->getPosition() + engine::Vec2(_donate->getContentSize().width, 0));
    if (_spinner) getContent()->addChild(_spinner, 1);
    _request = kingdom::sendRequest(this, kRequest, kReply, {_amount});
    if (_successTip) _successTip->setVisible(false);
    // Set by hand, as amountChanged leaves the colours alone while _request is set.
    _plus->setColor(kOff);
    _minus->setColor(kOff);
    _donate->setColor(kOff);
    const int given = _amount;
    // The total, the gems, the hearts and the guild experience move together. At a rate of 10,
    // giving 5 gems adds 5 to the total, takes 5 gems, and adds 50 hearts and 5 experience.
    record->setdonated(record->getdonated() + given);
    myAccount->removeResourceValue(kGems, given);
    myAccount->addResourceValue(kHearts, given * hearts());
    if (GuildInfoManager* manager = myAccount->getPGuildInfoManager()) manager->setGuildExp(manager->getGuildExp() + given);
    _amount = 1;
    _lastText = "1";
    amountChanged();
}

void DonateGemUi::finishMessage(MessageRequest* request) {
    // Another message's answer must not end the wait for this donation.
    if (kingdom::replyOf(request).getMsgId() != kReply) return;
    kingdom::dropRequest(_request);
    if (_spinner) _spinner->removeFromParent();
    // Cleared because the content may have held the last reference to the spinner, and a later
    // answer would otherwise touch a freed node.
    _spinner = nullptr;
    // The donation has already lowered the gem count, so the step limit is renewed before the
    // buttons are coloured by it.
    _maxAmount = gems();
    updataButtonColor();
    const long long donated = donatedNow();
    // The panel's totals change only now, although the record was raised when the request was
    // sent.
    setCount(kTotalTag, donated);
    setCount(kReceivedTag, donated * hearts());
    if (_successTip) _successTip->setVisible(true);
    if (_donate) _donate->setColor(kingdom::kBlue);
}

void DonateGemUi::infoBtnCallBack() { HelpshiftBridge::showSingleFAQ(kFaq); }

void DonateGemUi::addArrowSprite() {
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // Done before the checks, so an earlier hand disappears even when no new one can be shown.
    hand->dismissArrowsSprite();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!_donate || !scene) return;
    const engine::Size button = ScaleFactor::getIphoneIpadSize(kDonateW, kDonateH);
    // The hand lives in the scene, so the button's lower left corner is converted to world space.
    // At scale 1, a corner at (100, 50) puts the hand at (183, 174) and its target, the button's
    // centre, at (183, 82).
    const engine::Vec2 corner = _donate->convertToWorldSpace(engine::Vec2::ZERO);
    hand->showArrowsSpritePoint(scene, engine::Vec2(corner.x + button.width / 2, corner.y + button.height + s(kHandAbove)), 0, false,
                                button, engine::Vec2(corner.x + button.width / 2, corner.y + button.height / 2));
}

void DonateGemUi::editBoxEditingDidBegin(engine::EditBox* box) {
    if (!isVisible()) return;
    // Remembers the text to return to if the first thing typed is refused.
    _lastText = box->getText();
    // The window is lifted only if the box reports a keyboard height.
    if (box->getKeyboardHight() != 0) KeyboardShield::centreWindow(this, kLift);
    _shield.raise();
}

void DonateGemUi::editBoxEditingDidEnd(engine::EditBox* box) {
    if (!isVisible()) return;
    _lastText = box->getText();
    KeyboardShield::centreWindow(this, 0);
    // Resets the height, so the next edit does not lift the window because of an old value.
    box->setKeyboardHight(0);
    _shield.lower();
}
