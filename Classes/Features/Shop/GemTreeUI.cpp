// GemTreeUI: the tree's layout, the gift count and the collection, the connect tip, and the friend list with its gifts to all.
#include "Features/Shop/GemTreeUI.h"

#include "App/Bridges/FacebookMgr.h"
#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/StageReporter.h"
#include "Features/Profile/PetInfoManegers.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/ResAction.h"
#include "UI/TimerLabel.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>
#include <cstdint>

namespace {

// The gift panel and the result column under it (reference units).
constexpr float kPanelW = 208, kPanelH = 96, kPanelRight = 13, kPanelTop = 58, kPanelTitleTop = 18, kPanelFigureY = 30;
// Distances named "Below" and "Gap" stack the result column downwards from the gift panel: badge,
// caption, amount or countdown, collect button, then the block for all.
constexpr float kIcon = 32, kIconGap = 6, kBadgeBelow = 26, kCaptionBelow = 15, kSpinnerBelow = 35, kSpinnerSize = 40;
constexpr float kSendAllBelow = 55, kSendAllGap = 24, kAmountW = 150, kAmountH = 24, kClock = 24, kGap = 15;
constexpr float kButtonW = 166, kButtonH = 64;
// The connect tip, the invite row and the friend list.
constexpr float kTipShiftX = 100, kTipShiftY = 70, kTipWidth = 600, kTipGap = 28;
constexpr float kRowW = 645, kRowH = 100, kRowLeft = 13, kInviteTextX = 18, kInviteW = 138, kInviteH = 47, kInviteRight = 25;
constexpr float kListSpinnerX = 350, kListSpinnerY = 250, kNoteX = 330, kNoteY = 260, kNoteWidth = 500;
// kTableBelow is taken off the window's height, not used as a position; the table's lower left
// corner is at kTableX, kTableY.
constexpr float kTableX = 7, kTableY = 12, kTableExtraW = 5, kTableBelow = 188, kFirstRowExtra = 4, kRowExtra = 18, kCellX = 6, kCellY = 4;
constexpr float kSendTipWidth = 150;
constexpr int kPanelFont = 17, kFigureFont = 20;

const engine::Color3B kPanel(195, 230, 226);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kGrey(143, 143, 143);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kInviteText(61, 146, 173);
const engine::Color3B kNote(173, 51, 51);
const engine::Color3B kHint(242, 146, 40);

constexpr const char* kSendAllFunction = "FUNCTION_SEND_GEMS_ALL";

bool signedIn() { return FacebookMgr::GetInstance()->IsLogin(); }

engine::Label* plainLabel(const std::string& shown, float size, const engine::Color3B& color,
                          engine::TextHAlignment align = engine::TextHAlignment::LEFT, int width = 0) {
    return UiUtil::createWithBMFont(shown, ResourceManager::getInstance()->getBMFontFileName(), size, color, align, width);
}

engine::Size boxOf(const engine::Node* node) { return node != nullptr ? node->getBoundingBox().size : engine::Size::ZERO; }

// The name lets InitRightUp find an icon it added earlier instead of adding another. Null when the
// sprite frame is missing, which the callers check.
engine::Sprite* gemIcon() {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(UiUtil::getResourceIconForId(GemTreeUI::kGems));
    if (icon != nullptr) {
        icon->setName("gemSp");
        ScaleFactor::setScaleNumber(icon, s(kIcon), s(kIcon));
    }
    return icon;
}

/** The level row of the tree, or null. */
ZQBuilding* levelRow(ZQUserBuilding* building) { return building != nullptr ? building->getBuilding() : nullptr; }

}  // namespace

// A window that fails to set up is destroyed by release() and must not reach autorelease(), which
// would release it a second time.
GemTreeUI* GemTreeUI::createGemTreeUI(ZQUserBuilding* building) {
    auto* window = new GemTreeUI();
    if (!window->initTree(building)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Requests are dropped first because their callbacks capture this window. The count request loses
// its delegate before it is released, so that it cannot report here should something else still
// hold it.
GemTreeUI::~GemTreeUI() {
    HttpRequestManager::getInstance()->removeHttpRequest(this);
    clearFriends();
    if (_countRequest != nullptr) {
        _countRequest->setDelegate(nullptr);
        _countRequest->release();
    }
}

// The reply holds two numbers and the count is the second, so the first must be read even though
// it is not used. A reply that is too short, or a negative count, gives 0.
int GemTreeUI::readGiftCount(CMessage& reply) {
    reply.GetLong();
    const int count = reply.GetLong();
    return reply.hasReadPastEnd() || count < 0 ? 0 : count;
}

// Shows the two sources separately when both count: 5 and 3 give "5+3", 5 and 0 give "5", 0 and 3
// give "3", and 0 and 0 give "0". The sum is made in 64 bits so that large inputs cannot overflow.
std::string GemTreeUI::amountText(int count, int yield) {
    if (count + static_cast<long long>(yield) == 0) return "0";
    if (count == 0) return std::to_string(yield);
    if (yield == 0) return std::to_string(count);
    return std::to_string(count) + "+" + std::to_string(yield);
}

// The building may be null: the title then has just the VIP part, and later steps treat the tree
// as ripe with no yield of its own.
bool GemTreeUI::initTree(ZQUserBuilding* building) {
    _building = building;
    std::string title;
    if (building != nullptr && building->getBuildingType() != nullptr) title = text(building->getBuildingType()->getName());
    title += " (" + text("TXT_BASE_VIP") + " " + std::to_string(myAccount != nullptr ? myAccount->getVip() : 0) + ")";
    // The steps below add to the window's content, so initWindow has to succeed before them.
    if (!initWindow(DataDef::bigNormalWindow, title.c_str(), true)) return false;
    setName(kName);
    // The order matters, as each part is placed from the one before: the panel, then the badge and
    // caption under it, then the spinner and the block for all under the caption. The count is
    // requested after these, so its reply finds them in place.
    InitRightUp(-1);
    initVipAndStr();
    initRightMiddleWithOutMsg();
    sendMsgToGetGemsCount();
    // The friend list needs a social login. Without one the window offers to connect, and neither
    // the invite row nor the fetch is started.
    if (!signedIn()) {
        InitMiddle();
    } else {
        initUpInviteCell();
        reqFacebookFriends();
    }
    return true;
}

// ---- the gift panel, the caption and the result area ------------------------------------------

void GemTreeUI::InitRightUp(int n) {
    // With -1 this builds the panel with a "-" for a count not known yet; with a number it updates
    // the existing figure. If the panel is missing, a number builds it too, but without the gem
    // icon.
    engine::Node* content = getContent();
    engine::Node* panel = content->getChildByName("bgNode");
    if (n == -1 || panel == nullptr) {
        const engine::Size size = ScaleFactor::getIphoneIpadSize(kPanelW, kPanelH);
        panel = UiUtil::createShadowBg(kPanel, size, 0, 0, 0, 0, 0, s(3), false);
        if (panel == nullptr) return;
        panel->setContentSize(size);
        panel->setAnchorPoint(engine::Vec2::ZERO);
        engine::Label* title = UiUtil::createWithBMFont(text("TXT_FRIENDS_GIFT") + ":", kPanelFont, engine::Color3B::WHITE,
                                                        engine::TextHAlignment::CENTER);
        title->setAnchorPoint(engine::Vec2(0.5f, 1));
        title->setPosition(size.width / 2, size.height - s(kPanelTitleTop));
        panel->addChild(title);
        auto* figureNode = engine::Node::create();
        figureNode->setName("numberImageNode");
        engine::Label* figure = plainLabel(n == -1 ? "-" : std::to_string(n), kFigureFont, kDark, engine::TextHAlignment::RIGHT);
        figure->setName("numText");
        figure->setAnchorPoint(engine::Vec2(1, 0.5f));
        const engine::Size f = boxOf(figure);
        // The node is at least as high as the icon, so the figure keeps its place when the icon
        // joins it later.
        figureNode->setContentSize(engine::Size(f.width, std::max(f.height, s(kIcon))));
        // The label is anchored at its right middle, so x = f.width makes it fill the node from 0
        // to f.width.
        figure->setPosition(f.width, f.height / 2);
        figureNode->addChild(figure);
        figureNode->setPosition((size.width - figureNode->getContentSize().width) / 2, s(kPanelFigureY));
        panel->addChild(figureNode);
        panel->setName("bgNode");
        const engine::Size c = getWindowContentSize();
        // The panel's origin is its lower left corner, hence its own size is subtracted along with
        // the margins from the right and top edges.
        panel->setPosition(c.width - size.width - s(kPanelRight), c.height - size.height - s(kPanelTop));
        content->addChild(panel);
        return;
    }
    engine::Node* figureNode = panel->getChildByName("numberImageNode");
    auto* figure = figureNode != nullptr ? dynamic_cast<engine::Label*>(figureNode->getChildByName("numText")) : nullptr;
    if (figure == nullptr) return;
    figure->setString(std::to_string(n));
    // The icon comes with the first real number. The check keeps later updates from stacking more
    // icons.
    if (figureNode->getChildByName("gemSp") == nullptr) {
        if (engine::Sprite* icon = gemIcon()) figureNode->addChild(icon);
    }
    const engine::Size f = boxOf(figure);
    // Figure, gap and icon side by side: with a figure 20 wide the node is 20 + 32 + 6 = 58 wide
    // and the icon's centre lies at 20 + 6 + 16 = 42.
    figureNode->setContentSize(engine::Size(f.width + s(kIcon) + s(kIconGap), std::max(f.height, s(kIcon))));
    figure->setPosition(f.width, f.height / 2);
    if (engine::Node* icon = figureNode->getChildByName("gemSp")) icon->setPosition(f.width + s(kIconGap) + s(kIcon) / 2, figure->getPositionY());
    // The width changes with the digits, so the node is centred again after each update.
    figureNode->setPosition((panel->getContentSize().width - figureNode->getContentSize().width) / 2, s(kPanelFigureY));
}

// Places the badge and the caption relative to the gift panel, and without that panel adds
// neither.
void GemTreeUI::initVipAndStr() {
    engine::Node* panel = getContent()->getChildByName("bgNode");
    if (panel == nullptr) return;
    const float x = panel->getPositionX() + panel->getContentSize().width / 2;
    // The caption's starting height if no badge can be made; otherwise the badge's lower edge
    // replaces it below.
    float captionY = panel->getPositionY() - s(kBadgeBelow);
    if (engine::Node* badge = UiUtil::createVipNode(myAccount != nullptr ? myAccount->getVip() : 0)) {
        badge->setAnchorPoint(engine::Vec2(0.5f, 0));
        // The badge is anchored at its bottom centre, so its height is subtracted to leave its top
        // edge kBadgeBelow under the panel.
        badge->setPosition(x, panel->getPositionY() - s(kBadgeBelow) - boxOf(badge).height);
        getContent()->addChild(badge);
        captionY = badge->getPositionY();
    }
    engine::Label* caption = plainLabel(text("TXT_YOU_CAN_GET") + ":", kPanelFont, kGreyText, engine::TextHAlignment::CENTER);
    caption->setName("youCanGet");
    caption->setAnchorPoint(engine::Vec2(0.5f, 1));
    caption->setPosition(x, captionY - s(kCaptionBelow));
    getContent()->addChild(caption);
}

// The caption is anchored at its top, so its lower edge is y minus its height. The result area,
// the spinner and the first place of the block for all are measured from this point; it is zero
// when there is no caption.
engine::Vec2 GemTreeUI::captionBottom() const {
    const engine::Node* caption = getContent()->getChildByName("youCanGet");
    if (caption == nullptr) return engine::Vec2::ZERO;
    return engine::Vec2(caption->getPositionX(), caption->getPositionY() - boxOf(caption).height);
}

// The state before the first count: a spinner where the amount will be, and the block for all
// below it. The reply removes the spinner and moves the block under the collect button.
void GemTreeUI::initRightMiddleWithOutMsg() {
    const engine::Vec2 p = captionBottom();
    if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSize)), engine::Vec2(p.x, p.y - s(kSpinnerBelow)))) {
        spinner->setName("useLoading");
        getContent()->addChild(spinner);
    }
    initRightDownBtnByPos(engine::Vec2(p.x, p.y - s(kSendAllBelow) - s(kSendAllGap)));
}

void GemTreeUI::sendMsgToGetGemsCount() {
    // One count request at a time: the previous one is cut off before it is replaced, so an
    // outdated reply cannot overwrite a newer count.
    if (_countRequest != nullptr) {
        _countRequest->setDelegate(nullptr);
        _countRequest->release();
    }
    auto* message = new CMessage(kCountRequest);
    // The reply handler and the server rely on field order: first the user's uid, 0 without an
    // account, then the resource id.
    message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    message->Add(kGems);
    _countRequest = MessageRequest::sendQueued(this, message, kCountReply);
}

void GemTreeUI::finishMessage(MessageRequest* request) {
    const CMessage* received = request != nullptr ? request->getReceiveMes() : nullptr;
    // A request without a received message, or one with another id, is ignored, and the spinner or
    // the earlier result stays.
    if (received == nullptr || received->getMsgId() != kCountReply) return;
    // Reading numbers moves the message's read position, and the received message is const, so a
    // copy is read.
    CMessage reply(*received);
    _giftCount = readGiftCount(reply);
    const ZQBuilding* row = levelRow(_building);
    // The yield comes from the tree's level row on this side, not from the reply, and is 0 without
    // one.
    _yield = row != nullptr ? row->getYield() : 0;
    countMessageBack();
}

void GemTreeUI::countMessageBack() {
    InitRightUp(_giftCount);
    initRightMiddleWithMsg(_giftCount, _yield);
}

// Rebuilds the result area and the collect button for the current moment. It runs after each count
// reply and after a collection, so it first removes what an earlier run left. Whether the tree is
// ripe is judged from its ripe time; count and yield affect just the text shown.
void GemTreeUI::initRightMiddleWithMsg(int count, int yield) {
    engine::Node* content = getContent();
    const engine::Vec2 p = captionBottom();
    if (engine::Node* spinner = content->getChildByName("useLoading")) spinner->removeFromParent();
    if (engine::Node* old = content->getChildByTag(kResultTag)) old->removeFromParent();
    if (_collectButton != nullptr) _collectButton->removeFromParent();
    // Cleared at once because the removed button may already be destroyed, and creating the new
    // one can fail.
    _collectButton = nullptr;

    auto* area = engine::Node::create();
    area->setTag(kResultTag);
    auto* caption = dynamic_cast<engine::Label*>(content->getChildByName("youCanGet"));
    // A missing building gives 0, which is not later than now, so the tree then counts as ripe.
    const int ripeAt = _building != nullptr ? _building->getRipetime() : 0;
    const bool ripe = now() >= ripeAt;
    if (!ripe) {
        if (caption != nullptr) caption->setString(text("TXT_GEMS_NOT_YET_RIPE"));
        // Without its level row the tree has no period to count down.
        if (levelRow(_building) != nullptr) {
            engine::Sprite* clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png");
            if (clock != nullptr) ScaleFactor::setScaleNumber(clock, s(kClock), s(kClock));
            // The label wants the remaining seconds, so the present time is taken off the ripe
            // time.
            TimerLabel* countdown = TimerLabel::createWithBMFont(ripeAt - now(), ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                                 kPanelFont, engine::Color3B::WHITE, clock);
            if (countdown != nullptr) {
                countdown->setName("timeLB");
                countdown->setSelectorTarget(this);
                countdown->setSelector(ENGINE_SEL_CALLFUNC_N(GemTreeUI::timeEndCall));
                // This `s` is the label's size and hides the scaling function s() until the block
                // ends; a scaled length needed here has to be computed outside it.
                const engine::Size s = countdown->getContentSize();
                area->setContentSize(s);
                countdown->setPosition(s.width / 2, s.height / 2);
                area->addChild(countdown);
                countdown->startCountdown();
            }
        }
    } else {
        // The caption may still hold the "not yet ripe" text from an earlier run, so it is set
        // back.
        if (caption != nullptr) caption->setString(text("TXT_YOU_CAN_GET") + ":");
        // Only a ripe area gets this name. collectOverSet looks for it and stops when it is
        // absent.
        area->setName("myShowGemNode");
        area->setContentSize(ScaleFactor::getIphoneIpadSize(kAmountW, kAmountH));
        engine::Label* amount = plainLabel(amountText(count, yield), kFigureFont, kDark);
        amount->setName("countLabel");
        amount->setAnchorPoint(engine::Vec2(0, 0.5f));
        const engine::Size a = boxOf(amount);
        // The first size was provisional; the width now follows the text. A text higher than the
        // icon sets the height, otherwise it is kAmountH.
        area->setContentSize(engine::Size(a.width + s(kIcon) + s(kIconGap), a.height > s(kIcon) ? a.height : s(kAmountH)));
        amount->setPosition(0, area->getContentSize().height / 2);
        area->addChild(amount);
        if (engine::Sprite* icon = gemIcon()) {
            icon->setPosition(a.width + s(kIconGap) + s(kIcon) / 2, area->getContentSize().height / 2);
            area->addChild(icon);
        }
    }
    const engine::Size areaSize = area->getContentSize();
    // The area's origin is its lower left corner, so half its width centres it under the caption,
    // and its full height below the gap gives y.
    area->setPosition(p.x - areaSize.width / 2, p.y - s(kGap) - areaSize.height);
    content->addChild(area);

    const engine::Size button = ScaleFactor::getIphoneIpadSize(kButtonW, kButtonH);
    _collectButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, ripe ? kGreen : kGrey, "", -1);
    if (_collectButton == nullptr) return;
    _collectButton->setText(text("TXT_BASE_COLLECT"));
    // collectBtnCallBack decides by this tag, not by the colour or the time, so it must match the
    // ripeness found above.
    _collectButton->setTag(ripe ? kRipeTag : kGreyTag);
    _collectButton->setName("collectBtn");
    _collectButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { collectBtnCallBack(sender); });
    _collectButton->setPosition(p.x, area->getPositionY() - s(kGap) - button.height / 2);
    content->addChild(_collectButton);
    // Moves the block for all under the new button. Its nodes are kept from the first call and
    // just get a new position.
    initRightDownBtnByPos(engine::Vec2(p.x, _collectButton->getPositionY() - button.height / 2 - s(kSendAllGap)));
}

int GemTreeUI::collectable() const {
    // The count comes from the server: the sum must not wrap round.
    return static_cast<int>(std::min<long long>(static_cast<long long>(_giftCount) + _yield, INT32_MAX));
}

// Asks for a new count instead of declaring the tree ripe here; the reply rebuilds the area, and
// the ripe time is checked again then.
void GemTreeUI::timeEndCall(engine::Node* /*sender*/) { sendMsgToGetGemsCount(); }

void GemTreeUI::collectBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (button == nullptr) return;
    // A grey button still takes taps and answers with the reason.
    if (button->getTag() != kRipeTag) {
        toast(text("TXT_GEMS_NOT_YET_RIPE_TIPS"), kHint);
        return;
    }
    const engine::Size size = button->getContentSize();
    // The report and the flight read collectable() now, because collectOverSet sets both of its
    // parts to 0.
    StageReporter::report("gem tree harvested, " + std::to_string(collectable()) + " gems");
    ResAction::createAction({{kGems, collectable()}}, button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height)));
    button->setTag(kGreyTag);
    button->setColor(kGrey);
    // Has to stay the last step: it rebuilds the area and removes the very button this listener
    // belongs to, so `button` must not be used afterwards.
    collectOverSet();
}

// Carries out the collection: it tells the server, credits the gems locally without waiting for a
// reply, and starts the next ripening period.
void GemTreeUI::collectOverSet() {
    InitRightUp(0);
    engine::Node* shown = getContent()->getChildByName("myShowGemNode");
    // The named area exists only while a ripe amount is shown, so without it nothing is sent or
    // credited.
    if (shown == nullptr) return;
    shown->removeAllChildren();
    auto* message = new CMessage(kCollectRequest);
    message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    DispatchMessageManager::getInstance()->sendMessageNow(message, true);
    // Must come before the two fields are cleared, since collectable() is their sum.
    if (myAccount != nullptr) myAccount->setChangeResourceValue(kGems, collectable());
    // What was collected is gone from the tree: a second tap before the next count adds nothing.
    _giftCount = 0;
    _yield = 0;
    const ZQBuilding* row = levelRow(_building);
    // The building's ripe time is a moment, the level row's is a duration. At time 1000 with a
    // period of 3600 the tree is ripe again at 4600. Without a level row the new time is now, and
    // the tree counts as ripe at once.
    if (_building != nullptr) _building->setRipetime(now() + (row != nullptr ? row->getRipetime() : 0));
    // Follows setRipetime, because the rebuild reads the new time to choose between countdown and
    // amount. The collect button is recreated grey with it.
    initRightMiddleWithMsg(0, 0);
}

// ---- signed out: the connect tip; signed in: the invite row -----------------------------------

void GemTreeUI::InitMiddle() {
    // The tip is moved left of the window's centre to keep clear of the gift column on the right.
    const engine::Size c = getWindowContentSize();
    engine::Label* tip = plainLabel(text("TXT_TREE_GEMS_FACEBOOK_TIPS"), kFigureFont, kDark, engine::TextHAlignment::CENTER,
                                    static_cast<int>(s(kTipWidth)));
    tip->setName("connectTip");
    tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tip->setPosition(c.width / 2 - s(kTipShiftX), c.height / 2 + s(kTipShiftY));
    getContent()->addChild(tip);
    ButtonNormal* connect = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(kButtonW, kButtonH), kBlue,
                                                 text("TXT_BASE_CONNECTION"), -1);
    // If the button cannot be made, the tip stays as plain information.
    if (connect == nullptr) return;
    connect->setName("connectBtn");
    connect->setPosition(tip->getPositionX(), tip->getPositionY() - boxOf(tip).height - s(kTipGap));
    connect->addTouchEndedListener([this](engine::Ref*, TouchType) { mainBtnCallBack(); });
    getContent()->addChild(connect);
}

void GemTreeUI::mainBtnCallBack() {
    // The window may go with its own removal: keep it until the profile is open.
    retain();
    removeWindowFromParent();
    if (PetInfoManegers* profile = PetInfoManegers::createInfo()) {
        profile->addAtSceneCenter(true, true);
        profile->switchTo(PetInfoManegers::kAccountTab);
    }
    // Balances the retain() above and may destroy the window, so no member may be used after it.
    release();
}

void GemTreeUI::initUpInviteCell() {
    engine::Node* content = getContent();
    // Removing the earlier row first makes a repeated call replace it instead of stacking a second
    // one.
    if (engine::Node* old = content->getChildByName("upCellNode")) old->removeFromParent();
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kRowW, kRowH);
    engine::Node* row = UiUtil::createShadowBg(kBlue, size, 0, 0, 0, 0, 0, s(3), false);
    if (row == nullptr) return;
    row->setContentSize(size);
    row->setName("upCellNode");
    // Uses the same top margin as the gift panel, so the tops of both line up.
    row->setPosition(s(kRowLeft), getWindowContentSize().height - s(kPanelTop) - size.height);
    engine::Label* tip = plainLabel(text("TXT_GEMS_TREE_INVITE_TIPS"), kPanelFont, kInviteText);
    tip->setAnchorPoint(engine::Vec2(0, 0.5f));
    tip->setPosition(s(kInviteTextX), size.height / 2);
    row->addChild(tip);
    const engine::Size button = ScaleFactor::getIphoneIpadSize(kInviteW, kInviteH);
    if (ButtonNormal* invite = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kBlue, text("TXT_BASE_INVITE"), -1)) {
        invite->setName("inviteBtn");
        invite->setPosition(size.width - s(kInviteRight) - button.width / 2, size.height / 2);
        invite->addTouchEndedListener([this](engine::Ref*, TouchType) { inviteBtnCallBack(); });
        row->addChild(invite);
    }
    content->addChild(row);
}

void GemTreeUI::inviteBtnCallBack() { FacebookMgr::GetInstance()->inviteFriend(); }

// ---- the friend list ---------------------------------------------------------------------------

void GemTreeUI::clearFriends() {
    // The window owns these records, while the rows hold plain pointers to them. Code that refills
    // the list therefore calls dropTable first.
    for (GemTreeCellSt* record : _friends) delete record;
    _friends.clear();
}

// Found by name, so it gives null after the table was removed instead of a stale pointer.
TableViewPet* GemTreeUI::getTable() const { return dynamic_cast<TableViewPet*>(getContent()->getChildByName("tableView")); }

void GemTreeUI::reqFacebookFriends() {
    // A spinner that is still running is reused, so overlapping fetches do not add a second one.
    if (_listSpinner == nullptr) {
        _listSpinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSize)), engine::Vec2(s(kListSpinnerX), s(kListSpinnerY)));
        if (_listSpinner != nullptr) {
            _listSpinner->setName("listLoading");
            getContent()->addChild(_listSpinner);
        }
    }
    // The request is registered under this window, which lets the destructor drop it before the
    // captured pointer goes stale.
    HttpRequestManager::getInstance()->httpRequest_POST(this, gem_tree::serviceAddress("GLOBAL_USER_ACCOUNT_URL", true),
                                                        gem_tree::serviceBody("").c_str(),
                                                        [this](const std::string& answer, int status) { recFacebookFriends(answer, status); });
}

// Shows a text in the list's place. With `retry` a tap on it starts the fetch again and takes the
// note away; otherwise it is just a text under another name.
void GemTreeUI::showListNote(const std::string& key, bool retry) {
    engine::Label* note = plainLabel(text(key), kPanelFont, kNote, engine::TextHAlignment::CENTER, static_cast<int>(s(kNoteWidth)));
    note->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    note->setPosition(s(kNoteX), s(kNoteY));
    getContent()->addChild(note);
    if (!retry) {
        note->setName("noFriends");
        return;
    }
    note->setName("mylabel");
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so what lies under or around the note still receives them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, note](engine::Touch* touch, engine::Event*) {
        // The bounding box is in the parent's coordinates, so the touch must be converted to those
        // and not to the note's own.
        const engine::Vec2 at = note->getParent()->convertTouchToNodeSpace(touch);
        if (!note->getBoundingBox().containsPoint(at)) return false;
        reqFacebookFriends();
        // Comes after the request because the removal can destroy the listener along with the
        // captured `this` and `note`. Nothing captured is used after it.
        note->removeFromParent();
        // False on both paths: the tap is handled at its start, and no move or end events are
        // wanted.
        return false;
    };
    // Bound to the note in the scene graph, so the listener goes away with the note.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, note);
}

// Sorts the answer into four cases: empty text changes neither list nor validity, state 0 clears
// the list, state 1 replaces it, and other states keep the old friends but mark the list as not
// valid. The button for all and the table are refreshed in each case.
void GemTreeUI::recFacebookFriends(const std::string& answer, int /*status*/) {
    if (_listSpinner != nullptr) _listSpinner->removeFromParent();
    // Reset so that the next fetch creates a new spinner.
    _listSpinner = nullptr;
    if (!answer.empty()) {
        gem_tree::FriendsAnswer read = gem_tree::readFriends(answer, gem_tree::cooldown());
        if (read.state == 0) {
            _listValid = false;
            // The rows point at the records, so the table goes before they are deleted; state 1
            // below follows the same order.
            dropTable();
            clearFriends();
            showListNote("TXT_GEMS_TREE_NO_FACEBOOK_FRIENDS_TIPS", false);
        } else if (read.state == 1) {
            dropTable();
            clearFriends();
            // Records are allocated singly because rows and pending gift answers identify them by
            // address, which must not change when the vector grows.
            for (GemTreeCellSt& record : read.friends) _friends.push_back(new GemTreeCellSt(std::move(record)));
            _listValid = true;
            // A zero position means "keep the place": the block was already laid out under the
            // result column.
            initRightDownBtnByPos(engine::Vec2::ZERO);
        } else {
            // This blocks the gift to all, while the earlier friends stay in the list and are
            // shown again by the rebuild below.
            _listValid = false;
            showListNote("TXT_GET_DATA_FAILED", true);
        }
    }
    // Runs after the list and its validity are settled, since both decide the button's colour and
    // visibility.
    setSendAllBtnColor();
    InitMainScrollView();
}

void GemTreeUI::dropTable() {
    // The rows go first, so none outlives the records it shows.
    if (TableViewPet* table = getTable()) table->removeFromParent();
}

void GemTreeUI::InitMainScrollView() {
    engine::Node* content = getContent();
    // The old table is removed with its rows, so the new one starts without cells that show
    // earlier data.
    if (engine::Node* old = content->getChildByName("tableView")) old->removeFromParent();
    // In reference units the table is 645 + 5 = 650 wide; its height is what the window leaves
    // after kTableBelow.
    const engine::Size size(s(kRowW) + s(kTableExtraW), getWindowContentSize().height - s(kTableBelow));
    TableViewPet* table = TableViewPet::create(this, size, ScrollViewPet::kDirectionVertical);
    if (table == nullptr) return;
    table->setName("tableView");
    table->setPosition(s(kTableX), s(kTableY));
    content->addChild(table);
}

ssize_t GemTreeUI::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_friends.size()); }

engine::Size GemTreeUI::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    // The spacing is part of the cell: 104 units high for index 0 and 118 for the others, with a
    // row of 100 in it.
    return engine::Size(s(kRowW), s(kRowH) + s(index == 0 ? kFirstRowExtra : kRowExtra));
}

// Supplies the cell for one friend. A recycled cell keeps its row and is given the new record; a
// new cell, or a recycled one without a row, gets a row made here.
engine::TableViewCell* GemTreeUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // The index is signed, so the negative case is tested before the cast, which would turn -1
    // into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= _friends.size()) return nullptr;
    GemTreeCellSt* record = _friends[static_cast<std::size_t>(index)];
    engine::TableViewCell* cell = table != nullptr ? table->dequeueCell() : nullptr;
    if (cell != nullptr) {
        if (auto* row = dynamic_cast<GemTreeCell*>(cell->getChildByName("Innode"))) {
            // The owner was set when the row was made and stays the same, so the record is all
            // that changes.
            row->UpdateByData(record);
            return cell;
        }
    } else {
        cell = engine::TableViewCell::create();
        if (cell == nullptr) return nullptr;
    }
    GemTreeCell* row = GemTreeCell::createTreeCell(ScaleFactor::getIphoneIpadSize(kRowW, kRowH), record);
    // If the row cannot be made, the cell is returned empty, and the table still gets one for this
    // index.
    if (row != nullptr) {
        row->setName("Innode");
        row->setTag(kRowTag);
        row->setPosition(s(kCellX), s(kCellY));
        // Without an owner the row could neither refresh the button for all nor report a refused
        // gift.
        row->setOwner(this);
        cell->addChild(row);
    }
    return cell;
}

// Takes back the cooldown of a gift the service did not confirm. A time of 0 lies before now, so
// the friend is ready again.
void GemTreeUI::giftRefused(const GemTreeCellSt* record) {
    // Compares addresses without reading the record, so an answer for a friend who is no longer in
    // the list ends here.
    const auto it = std::find(_friends.begin(), _friends.end(), record);
    if (it == _friends.end()) return;
    (*it)->gemstime = 0;
    TableViewPet* table = getTable();
    // A friend without a cell at the moment has just the record changed; the row gets its state
    // from it when the cell is next filled.
    engine::TableViewCell* cell = table != nullptr ? table->cellAtIndex(it - _friends.begin()) : nullptr;
    if (auto* row = cell != nullptr ? dynamic_cast<GemTreeCell*>(cell->getChildByName("Innode")) : nullptr) row->UpdateRight();
}

// ---- the send-to-all block ---------------------------------------------------------------------

bool GemTreeUI::sendAllUnlocked() const {
    // Unlocked means that the user's function record exists and its state is 0. A missing account,
    // manager or record counts as locked.
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* f = functions != nullptr ? functions->getUserGameFunctionForUnkey(kSendAllFunction) : nullptr;
    return f != nullptr && f->getState() == 0;
}

// Creates the tip and the button for all on the first call and moves them on later ones. The
// button hangs from the tip, so a new position has to be given to the tip first.
void GemTreeUI::initRightDownBtnByPos(const engine::Vec2& p) {
    // Signed out there is no friend list, so neither node is created.
    if (!signedIn()) return;
    engine::Node* content = getContent();
    engine::Node* tip = content->getChildByName("showTip");
    engine::Node* button = content->getChildByName("sendBtn");
    if (tip == nullptr) {
        tip = plainLabel(text("TXT_SEND_GEMS_TO_ALL_FRIENDS"), kPanelFont, kGreyText, engine::TextHAlignment::CENTER,
                         static_cast<int>(s(kSendTipWidth)));
        tip->setName("showTip");
        tip->setAnchorPoint(engine::Vec2(0.5f, 1));
        content->addChild(tip);
    }
    // Zero leaves the tip where it is, which recFacebookFriends uses after a new list.
    if (p != engine::Vec2::ZERO) tip->setPosition(p);
    if (button == nullptr) {
        const bool open = sendAllUnlocked();
        ButtonNormal* made = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(kButtonW, kButtonH),
                                                  open ? kGreen : kGrey, text("TXT_GIFT_ALL"), -1);
        if (made == nullptr) return;
        made->setName("sendBtn");
        made->setTag(open ? kRipeTag : kGreyTag);
        made->addTouchEndedListener([this](engine::Ref* sender, TouchType) { sendAllBtnCallBack(sender); });
        content->addChild(made);
        button = made;
    }
    const float h = ScaleFactor::getIphoneIpadValue(kButtonH);
    // The tip is anchored at its top and the button at its centre. With the tip's top at 200 and a
    // height of 20, the button's centre is at 200 - 20 - 15 - 32 = 133.
    button->setPosition(tip->getPositionX(), tip->getPositionY() - boxOf(tip).height - s(kGap) - h / 2);
    // The colour given at creation knows only about the unlock; this call adds the list's validity
    // and the cooldowns.
    setSendAllBtnColor();
}

// Works out the button's state anew from the unlock, the list and the time, so it is called after
// each of the row gifts and after a fetch. It does nothing until both nodes exist.
void GemTreeUI::setSendAllBtnColor() {
    engine::Node* content = getContent();
    engine::Node* tip = content->getChildByName("showTip");
    auto* button = dynamic_cast<ButtonNormal*>(content->getChildByName("sendBtn"));
    if (tip == nullptr || button == nullptr) return;
    // A valid but empty list offers no one to send to, so the block is hidden. While the list is
    // not valid the block stays visible and grey.
    if (_friends.empty() && _listValid) {
        tip->setVisible(false);
        button->setVisible(false);
        return;
    }
    tip->setVisible(true);
    button->setVisible(true);
    const int t = now();
    const bool anyReady = std::any_of(_friends.begin(), _friends.end(), [t](const GemTreeCellSt* f) { return f->gemstime < t; });
    // All three are needed: the function unlocked, a list from a successful fetch, and at least
    // one friend whose cooldown is over.
    const bool open = sendAllUnlocked() && _listValid && anyReady;
    button->setColor(open ? kGreen : kGrey);
    button->setTag(open ? kRipeTag : kGreyTag);
}

// A ripe button sends to all and credits the rewards at once; a locked function shows the text
// named by its target instead. Grey because of cooldowns alone, the tap gives no message.
void GemTreeUI::sendAllBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (!_listValid || button == nullptr) return;
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* function = functions != nullptr ? functions->getUserGameFunctionForUnkey(kSendAllFunction) : nullptr;
    if (function != nullptr && function->getNew() == 1) AirBubblesManager::getInstance()->runScript(6000, function->getGfid(), button);
    TableViewPet* table = getTable();
    if (button->getTag() == kRipeTag && table != nullptr) {
        // Time, cooldown and reward are read once before the loop, so the gifts of one tap share
        // the same cooldown end and the same reward.
        const int t = now();
        const int c = gem_tree::cooldown();
        const gem_tree::Reward reward = gem_tree::reward();
        for (std::size_t i = 0; i < _friends.size(); ++i) {
            GemTreeCellSt* record = _friends[i];
            if (record->gemstime > t) continue;
            // Stored before the row is refreshed, because sendGemBtnCallBack1 draws the row from
            // it. The sum is made in 64 bits and capped like the single gift's.
            record->gemstime = static_cast<int>(std::min<long long>(static_cast<long long>(t) + c - 1, INT32_MAX));
            engine::TableViewCell* cell = table->cellAtIndex(static_cast<ssize_t>(i));
            // Friends without a visible cell miss just the animation; their cooldown and reward
            // are handled outside this block.
            if (auto* row = cell != nullptr ? dynamic_cast<GemTreeCell*>(cell->getChildByName("Innode")) : nullptr) {
                row->sendGemBtnCallBack1(button);
            }
            // Credited once for each friend served, as the row's callback flies the reward without
            // granting it. Twelve friends at an amount of 5 add 60 in total.
            if (reward.valid && myAccount != nullptr) myAccount->setChangeResourceValue(reward.type, reward.amount);
        }
        // One request covers the whole tap, sent after the loop instead of once per friend.
        reqAllGems();
        // The friends served are now cooling, so the button is closed at once instead of waiting
        // for the answer.
        button->setTag(kGreyTag);
        button->setColor(kGrey);
        return;
    }
    if (!sendAllUnlocked() && function != nullptr && function->getGameFunction() != nullptr) {
        // The target is a text key, looked up before it is shown.
        toast(text(function->getGameFunction()->getTarget()), kHint);
    }
}

void GemTreeUI::reqAllGems() {
    // Uses the same service as a single gift; "0" in place of a friend's uid marks the gift to
    // all. It is registered under the window, so the destructor drops it with the others.
    HttpRequestManager::getInstance()->httpRequest_POST(this, gem_tree::serviceAddress("GLOBAL_GMES_TREE_GIFT_API", false),
                                                        gem_tree::serviceBody("0").c_str(),
                                                        [this](const std::string& answer, int status) { recAllGems(answer, status); });
}
