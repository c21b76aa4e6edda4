// HeartTreeUI: the heart tree window's harvest, requests and replies, friend table and gifts.
#include "Features/Shop/HeartTreeUI.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <new>

#include "App/Bridges/HelpshiftBridge.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LoadingSprite.h"
#include "UI/ResAction.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout, in reference units.
constexpr float kHelpW = 44.f;
constexpr float kHelpH = 40.f;
constexpr float kHelpInset = 12.f;
constexpr float kPanelW = 214.f;
constexpr float kPanelH = 92.f;
constexpr float kPanelFromRight = 13.f;
constexpr float kPanelFromTop = 60.f;
constexpr float kPanelTitleFromTop = 22.f;
constexpr float kPlaceholderY = 24.f;
constexpr float kCaptionBelowPanel = 28.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
constexpr float kCollectBelowPanel = 60.f;
constexpr float kTipBelowButton = 30.f;
constexpr float kTipWidth = 155.f;
constexpr float kSendBelowTip = 15.f;
constexpr float kBadgeSide = 16.f;
constexpr float kBadgeInset = 2.f;
constexpr int kBadgeZ = 5;
constexpr float kSpinnerSide = 40.f;
constexpr float kListSpinnerX = 320.f;
constexpr float kIconSide = 32.f;
constexpr float kIconGap = 12.f;
constexpr float kCountLabelDrop = 12.f;
constexpr float kCountNodeMinH = 24.f;
constexpr float kCountNodeY = 30.f;
constexpr float kAmountIconExtra = 6.f;
// Measured down from the top edge of the caption, which itself hangs kCaptionBelowPanel under the
// panel. The top of the amount is therefore 28 + 31 = 59 units below the panel's bottom edge.
constexpr float kAmountBelowCaption = 17.f + 14.f;
constexpr float kCountdownFromRight = 118.f;
constexpr float kCountdownFromTop = 220.f;
constexpr float kClockSide = 24.f;
constexpr float kClockGap = 2.f;
constexpr float kNoFriendsLeft = 110.f;
constexpr float kNoFriendsWidth = 600.f;
constexpr int kNoFriendsZ = 100;
// Row width plus the left inset of kRowInset, so a row shifted right by 5 still ends at the
// table's edge: 5 + 643 = 648.
constexpr float kTableW = 643.f + 5.f;
constexpr float kTableBelowTop = 72.f;
constexpr float kTableX = 7.f;
constexpr float kTableY = 12.f;
constexpr float kRowW = 643.f;
constexpr float kRowH = 120.f;
constexpr float kRowInset = 5.f;
// Height a cell has beyond its row. A row sits kRowInset above the cell's bottom, so the first
// cell (126) leaves 1 unit above its row and the others (138) leave 13, which makes the gap
// between rows.
constexpr float kFirstRowExtra = 6.f;
constexpr float kRowExtra = 18.f;
constexpr int kFont = 17;
constexpr int kBigFont = 20;
// One second, because updataTime takes exactly one off the remaining seconds per call. Changing
// this alone would make the countdown run at the wrong speed.
constexpr float kTick = 1.f;
constexpr int kAirBubbleKind = 6000;
constexpr engine::Color3B kPanelColour{195, 230, 226};
constexpr engine::Color3B kDark{51, 51, 51};
constexpr engine::Color3B kTextColour{102, 102, 102};

constexpr const char* kSendAllFunction = "FUNCTION_SEND_HEARTS_ALL";

const std::string& normalFont() { return ResourceManager::getInstance()->getBMFontFileName(); }
const std::string& shadowFont() { return ResourceManager::getInstance()->getBMFontFileNameByShadow(); }

// Null when there is no account, no function manager or no record for the key, so callers test a
// single pointer.
ZQUserGameFunction* function(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

/** The catalogue row's localized target text of a locked function. */
void toastTarget(const ZQUserGameFunction* record) {
    // Without a catalogue row the toast is still raised, with an empty string.
    const ZQGameFunction* row = record->getGameFunction();
    toast(row != nullptr ? text(row->getTarget()) : std::string(), HeartTreeUI::kOrange);
}

FriendManager* friendManager() { return myAccount != nullptr ? myAccount->getPFriendManager() : nullptr; }

int cooldown() { return UiUtil::getGlobalValue("GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN"); }

/** The world point at the top centre of a node anchored at its centre. */
engine::Vec2 topCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
}

/** A reward key's [type, amount] flown from `from`; a key of the wrong form flies nothing. */
void flyReward(const char* key, int times, const engine::Vec2& from) {
    // The amount is multiplied by `times` and flown as one reward: a key holding [type, 5] with
    // `times` 3 flies 15 of that type.
    const std::vector<int> reward = UiUtil::getPayRes(key);
    if (reward.size() < 2) return;
    ResAction::createAction({{reward[0], reward[1] * times}}, from);
}

/** A text followed by the heart icon, the icon's centre `gap` after the text. */
engine::Node* textWithHeart(const std::string& line, float gap, float labelY, int labelTag) {
    // Two arguments use negative values as switches: a negative labelY centres the label at half
    // its own height, and a negative labelTag leaves the label without a tag.
    auto* node = engine::Node::create();
    engine::Label* label = UiUtil::createWithBMFont(line, normalFont(), kBigFont, kDark);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    if (labelTag >= 0) label->setTag(labelTag);
    // The label's content size does not include its scale, so it is multiplied in here. Otherwise
    // the icon would be placed by the unscaled text width.
    const engine::Size size = label->getContentSize() * label->getScale();
    label->setPosition(0.f, labelY < 0.f ? size.height / 2 : labelY);
    node->addChild(label);
    if (auto* heart = engine::Sprite::createWithSpriteFrameName(UiUtil::getResourceIconForId(HeartTreeUI::kHearts))) {
        ScaleFactor::stretchTo(heart, s(kIconSide), s(kIconSide));
        heart->setPosition(size.width + gap, label->getPositionY());
        node->addChild(heart);
    }
    // kCountNodeMinH serves twice: as the width allowed for the icon after the text, and as the
    // least height of the node. Callers centre the node by this size, so it decides where text and
    // icon land.
    node->setContentSize(engine::Size(size.width + s(kCountNodeMinH), std::max(size.height, s(kCountNodeMinH))));
    return node;
}

}  // namespace

// --- making ----------------------------------------------------------------------------------

int HeartTreeUI::secondsUntilReady(int cooldown, int heartsTime, int now) {
    // The sum is made in 64 bits because cooldown + heartsTime can pass the int range, and the
    // result is clamped back to int. With cooldown 3600, heartsTime 1000 and now 1600 it gives
    // 3000. Zero means the moment has just been reached, and a negative value tells how long ago
    // it passed.
    const int64_t left = static_cast<int64_t>(cooldown) + heartsTime - now;
    return static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

HeartTreeUI* HeartTreeUI::createHeartTreeUI(ZQUserBuilding* building) {
    auto* window = new (std::nothrow) HeartTreeUI();
    if (window == nullptr) return nullptr;
    // On failure the reference from `new` is dropped here, which runs the destructor on a partly
    // set up window. On success autorelease hands that reference to the pool, so the caller must
    // add the window to a parent or retain it.
    if (!window->Init(building)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool HeartTreeUI::Init(ZQUserBuilding* building) {
    _building = building;
    // A missing building or catalogue row still opens the window, with level 0 in the title.
    const ZQBuilding* row = building != nullptr ? building->getBuilding() : nullptr;
    const std::string title = text("TXT_BASE_HEARTS_TREE") + " (" + text("TXT_BASE_LEVEL") + " " +
                              std::to_string(row != nullptr ? row->getLevel() : 0) + ")";
    if (!initWindow(DataDef::bigNormalWindow, title.c_str(), true)) return false;
    setName(kName);
    // Observers are added after initWindow has succeeded. They hold a plain pointer to this
    // window, so the destructor has to remove them.
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(HeartTreeUI::addCollectArrow), "GUIDE_LOVE_TREE_COLLECT", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(HeartTreeUI::setAllGlftButton), "UPDATE_ALL_GIFT_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(HeartTreeUI::donateLoveArrow), "LOVE_TREE_DONATE", nullptr);
    return true;
}

HeartTreeUI::~HeartTreeUI() {
    unscheduleAllCallbacks();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // The menu outlives this body as a child; it must not call back into a window being destroyed.
    if (_menu != nullptr) _menu->setMenuListDelegate(nullptr);
    // The requests are held from send() until here. The delegate is cleared before the release
    // because a request may live on elsewhere, and a late reply would then call finishMessage on a
    // destroyed window.
    for (MessageRequest* request : {_listRequest, _countRequest}) {
        if (request == nullptr) continue;
        request->setDelegate(nullptr);
        request->release();
    }
    releaseFriends();
}

void HeartTreeUI::onEnterTransitionDidFinish() {
    BaseWindow::onEnterTransitionDidFinish();
    // This callback can come again when the window re-enters the scene. The flag stops a second
    // set of controls and requests, and a missing content node leaves it unset so that a later
    // entry can still build.
    if (_started || content == nullptr) return;
    _started = true;
    InitRightLastBtn();
    // Must come before startGetRankInfo: the reply to the count request fills the panel,
    // placeholder and collect button made here, and finishMessage drops that reply if there is no
    // placeholder.
    InitRightUp();
    startGetRankInfo();
    ScriptManager* task = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr;
    if (task != nullptr && task->isRunScript()) task->runScript(kTaskStep);
}

void HeartTreeUI::InitRightLastBtn() {
    _help = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(kHelpW), s(kHelpH)), kBlue,
                                              "icon_info.png", true);
    if (_help == nullptr) return;
    const engine::Size area = content->getContentSize();
    const engine::Size size = _help->getContentSize();
    _help->setPosition(area.width - size.width / 2 - s(kHelpInset), size.height / 2 + s(kHelpInset));
    // The listener captures nothing, so it does not depend on this window. It acts on the release
    // of the touch and ignores the other touch phases.
    _help->addTouchEndedListener([](engine::Ref*, TouchType t) {
        if (t == TouchReleased) HelpshiftBridge::showSingleFAQ(kHelpFaq);
    });
    content->addChild(_help);
}

// --- the harvest area ------------------------------------------------------------------------

int HeartTreeUI::ripeIn() const {
    // With a cool-down of 0 the shared formula becomes ripe time minus now: ripe at 5000 and now
    // 4940 gives 60. Values below 1 mean the harvest is ripe.
    return _building != nullptr ? secondsUntilReady(0, _building->getRipetime(), now()) : 0;
}

int HeartTreeUI::yield() const {
    const ZQBuilding* row = _building != nullptr ? _building->getBuilding() : nullptr;
    return row != nullptr ? row->getYield() : 0;
}

void HeartTreeUI::InitRightUp() {
    const engine::Size area = content->getContentSize();
    _panel = UiUtil::createShadowBg(kPanelColour, engine::Size(s(kPanelW), s(kPanelH)), 0, 0, 0, 0, 0, 0, false);
    // Everything below hangs from the panel's position. If it can't be made nothing else is built,
    // and the later methods check _panel or the control they need before using it.
    if (_panel == nullptr) return;
    _panel->setAnchorPoint(engine::Vec2::ZERO);
    _panel->setName(kPanelName);
    const engine::Size panel = _panel->getContentSize();
    _panel->setPosition(area.width - panel.width - s(kPanelFromRight), area.height - panel.height - s(kPanelFromTop));
    content->addChild(_panel);

    engine::Label* title = UiUtil::createWithBMFont(text("TXT_FRIENDS_GIFT"), shadowFont(), kFont, engine::Color3B::WHITE,
                                                    engine::TextHAlignment::CENTER);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    title->setPosition(panel.width / 2, panel.height - s(kPanelTitleFromTop));
    _panel->addChild(title);
    // Stands in for the gift count until the count reply arrives; finishMessage then hides it and
    // shows the count with its heart icon.
    _placeholder = UiUtil::createWithBMFont("-", normalFont(), kBigFont, kDark, engine::TextHAlignment::CENTER);
    _placeholder->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    _placeholder->setPosition(panel.width / 2, s(kPlaceholderY));
    _panel->addChild(_placeholder);

    const engine::Vec2 origin = _panel->getPosition();
    // A ripe time equal to now counts as ripe, which agrees with finishMessage, where a remaining
    // time of 0 also shows the harvest.
    const bool ripe = _building != nullptr && _building->getRipetime() <= now();
    engine::Label* caption = UiUtil::createWithBMFont(text(ripe ? "TXT_YOU_CAN_GET" : "TXT_HEARTS_NOT_YET_RIPE") + ":",
                                                      normalFont(), kFont, kTextColour, engine::TextHAlignment::CENTER);
    caption->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // The caption is not kept in a field. becomeRipe and ReceiveBtnCallBack find it by this tag to
    // change its text.
    caption->setTag(kCaptionTag);
    caption->setPosition(origin.x + panel.width / 2, origin.y - s(kCaptionBelowPanel));
    content->addChild(caption);

    const engine::Size buttonSize(s(kButtonW), s(kButtonH));
    // The point is shared by the collect button and its spinner, so the button appears where the
    // spinner was. The tip and the send button below are placed from it too.
    const engine::Vec2 at(origin.x + panel.width / 2, origin.y - s(kCollectBelowPanel) - buttonSize.height);
    // The colour is also the button's state: ReceiveBtnCallBack collects if it finds kGreen and
    // otherwise shows the "not yet ripe" toast. Recolouring the button changes what a tap does.
    _collect = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, ripe ? kGreen : kGrey,
                                    text("TXT_BASE_COLLECT"), -1);
    if (_collect != nullptr) {
        _collect->setPosition(at);
        // Hidden until the count reply arrives, because the collected total includes _giftCount,
        // which is not known before then.
        _collect->setVisible(false);
        _collect->addTouchEndedListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) ReceiveBtnCallBack(sender);
        });
        content->addChild(_collect);
    }
    _collectSpinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSide)), at);
    if (_collectSpinner != nullptr) content->addChild(_collectSpinner);

    engine::Label* tip = UiUtil::createWithBMFont(text("TXT_SEND_HEARTS_TO_ALL_FRIENS"), normalFont(), kFont, kTextColour,
                                                  engine::TextHAlignment::CENTER, static_cast<int>(s(kTipWidth)));
    tip->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    tip->setPosition(at.x, at.y - buttonSize.height / 2 - s(kTipBelowButton));
    content->addChild(tip);
    // The tip wraps at kTipWidth, so its height varies with the language. The send button is
    // placed from the measured, scaled height and not from a fixed offset.
    const float tipHeight = tip->getContentSize().height * tip->getScaleY();

    _sendAll = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, kBlue, text("TXT_GIFT_ALL"), -1);
    if (_sendAll == nullptr) return;
    _sendAll->setPosition(at.x, tip->getPositionY() - tipHeight - s(kSendBelowTip) - buttonSize.height / 2);
    content->addChild(_sendAll);

    const ZQUserGameFunction* record = function(kSendAllFunction);
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    // The button is hidden if the record is missing, or if its state is negative and the catalogue
    // does not ask for it to be shown. State -1 with show 1 keeps it visible but grey, and a tap
    // then toasts the target; state 0 shows it whatever the catalogue says.
    if (record == nullptr || ((row == nullptr || row->getShow() != 1) && record->getState() < 0)) {
        _sendAll->setVisible(false);
        return;
    }
    if (record->getNew() == 1) {
        if (auto* badge = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png")) {
            ScaleFactor::stretchTo(badge, s(kBadgeSide), s(kBadgeSide));
            badge->setPosition(buttonSize.width - s(kBadgeInset), buttonSize.height - s(kBadgeInset));
            _sendAll->addChild(badge, kBadgeZ, kNewBadgeTag);
        }
    }
    // A state other than 0 means a tap will give the target toast, so the button is grey. At state
    // 0 its colour depends on whether there is anyone to send to, which setAllGlftButton works
    // out.
    if (record->getState() != 0) {
        _sendAll->setColor(kGrey);
    } else {
        setAllGlftButton();
    }
    _sendAll->addTouchEndedListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) onSendAllTouched();
    });
}

void HeartTreeUI::createShowHearts(int n) {
    if (_panel == nullptr) return;
    // The old node is taken out first, so repeated calls replace the number and do not stack a
    // second one over it.
    if (_countNode != nullptr) _countNode->removeFromParent();
    char line[32];
    std::snprintf(line, sizeof line, "%d ", n);
    // This label is made for measuring and is not added to any parent. Its scaled height gives the
    // y position of the real label before textWithHeart builds it.
    engine::Label* probe = UiUtil::createWithBMFont(line, normalFont(), kBigFont, kDark);
    const float labelHeight = probe->getContentSize().height * probe->getScaleY();
    _countNode = textWithHeart(line, s(kIconGap), labelHeight / 2 - s(kCountLabelDrop), -1);
    const engine::Size panel = _panel->getContentSize();
    _countNode->setPosition(panel.width / 2 - _countNode->getContentSize().width / 2, s(kCountNodeY));
    _panel->addChild(_countNode);
}

void HeartTreeUI::InitRightMiddle(int count) {
    if (_panel == nullptr) return;
    // Also clears the empty node that a collection leaves behind, since ReceiveBtnCallBack removes
    // that node's children but not the node itself.
    if (engine::Node* old = content->getChildByName(kAmountName)) old->removeFromParent();
    const int harvest = yield();
    // Gifts are shown apart from the tree's own yield: a yield of 120 with 8 gifts reads "120 +
    // 8", and with no gifts just "120".
    const std::string line = count != 0 ? std::to_string(harvest) + " + " + std::to_string(count) : std::to_string(harvest);
    engine::Node* node = textWithHeart(line, s(kIconGap) + s(kAmountIconExtra), -1.f, kAmountTag);
    node->setAnchorPoint(engine::Vec2::ZERO);
    node->setName(kAmountName);
    const engine::Vec2 origin = _panel->getPosition();
    const engine::Size panel = _panel->getContentSize();
    const float top = origin.y - s(kCaptionBelowPanel) - s(kAmountBelowCaption);
    node->setPosition(origin.x + panel.width / 2 - node->getContentSize().width / 2, top - node->getContentSize().height);
    content->addChild(node);
}

void HeartTreeUI::InitRightDownBtn(int seconds) {
    // Stops a running tick before starting over, so that a restart after a collection works from
    // the new value with one timer.
    unschedule(ENGINE_SEL_SCHEDULE(HeartTreeUI::updataTime));
    if (_countdown != nullptr) _countdown->removeFromParent();
    _remaining = seconds;
    const engine::Size area = content->getContentSize();
    _countdown = engine::Node::create();
    _countdown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _countdown->setPosition(area.width - s(kCountdownFromRight), area.height - s(kCountdownFromTop));
    _countdownLabel = UiUtil::createWithBMFont(UiUtil::timeStringFromSecond(_remaining, 1) + " ", shadowFont(), kFont,
                                               engine::Color3B::WHITE);
    _countdownLabel->setAnchorPoint(engine::Vec2::ZERO);
    _countdown->addChild(_countdownLabel);
    if (auto* clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png")) {
        clock->setAnchorPoint(engine::Vec2::ZERO);
        ScaleFactor::stretchTo(clock, s(kClockSide), s(kClockSide));
        // layoutCountdown finds the icon by this name to move it when the text width changes.
        clock->setName("clock");
        _countdown->addChild(clock);
    }
    layoutCountdown();
    content->addChild(_countdown);
    // With zero or fewer seconds the clock is drawn but no tick is started.
    if (seconds > 0) schedule(ENGINE_SEL_SCHEDULE(HeartTreeUI::updataTime), kTick);
}

void HeartTreeUI::layoutCountdown() {
    if (_countdown == nullptr || _countdownLabel == nullptr) return;
    const float width = _countdownLabel->getContentSize().width * _countdownLabel->getScaleX();
    // The icon follows the measured text, because the time string changes width as it counts down.
    // The node is then resized to keep text and icon centred together on its anchor.
    if (engine::Node* clock = _countdown->getChildByName("clock")) clock->setPosition(width + s(kClockGap), 0.f);
    _countdown->setContentSize(engine::Size(width + s(kClockSide), s(kClockSide)));
}

void HeartTreeUI::updataTime(float /*dt*/) {
    // Counts its own seconds and does not read the clock again. Started with 2, it shows 1 on the
    // first tick, then reaches 0 on the second and calls becomeRipe.
    --_remaining;
    if (_countdownLabel != nullptr) _countdownLabel->setString(UiUtil::timeStringFromSecond(_remaining, 1) + " ");
    layoutCountdown();
    if (_remaining <= 0) becomeRipe();
}

void HeartTreeUI::becomeRipe() {
    // Without this the clock would run on below zero and the tree could only be collected after reopening.
    unschedule(ENGINE_SEL_SCHEDULE(HeartTreeUI::updataTime));
    if (_countdown != nullptr) {
        _countdown->removeFromParent();
        // Both pointers are cleared because removing the node can destroy it and its label, while
        // updataTime, layoutCountdown and InitRightDownBtn still test them.
        _countdown = nullptr;
        _countdownLabel = nullptr;
    }
    if (auto* caption = dynamic_cast<engine::Label*>(content->getChildByTag(kCaptionTag))) {
        caption->setString(text("TXT_YOU_CAN_GET") + ":");
    }
    // Green is what lets the next tap through in ReceiveBtnCallBack.
    if (_collect != nullptr) _collect->setColor(kGreen);
    InitRightMiddle(_giftCount);
}

void HeartTreeUI::ReceiveBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (button == nullptr) return;
    if (button->getColor() != kGreen) {
        toast(text("TXT_HEARTS_NOT_YET_RIPE_TIPS"), HeartTreeUI::kOrange);
        return;
    }
    if (auto* caption = dynamic_cast<engine::Label*>(content->getChildByTag(kCaptionTag))) {
        caption->setString(text("TXT_HEARTS_NOT_YET_RIPE") + ":");
    }
    // Taken before _giftCount is reset, since both the request and the flying hearts use it: a
    // yield of 120 with 8 gifts makes 128.
    const int total = yield() + _giftCount;
    OperationSceneServerLogic::requestReceiveFriendSheart(total);
    _giftCount = 0;  // collected: a later ripening must not hand the same gifts out again
    createShowHearts(0);
    // Grey makes a second tap end in the toast, so the same harvest is not requested twice.
    // becomeRipe turns it green again.
    button->setColor(kGrey);
    if (engine::Node* amount = content->getChildByName(kAmountName)) amount->removeAllChildren();
    // Reads the building's ripe time again after the request has been issued, so the countdown
    // uses whatever value the building holds at this point.
    InitRightDownBtn(ripeIn());
    ResAction::createAction({{kHearts, total}}, topCentre(button));
}

// --- requests and replies --------------------------------------------------------------------

MessageRequest* HeartTreeUI::send(int requestId, int replyId, const std::vector<int>& fields) {
    auto* frame = new CMessage(requestId);
    // The account's id comes first in every frame, 0 without an account, followed by the caller's
    // fields in order. The list request carries just the id, the count request the id and kHearts.
    // The window is the delegate, so replies come back through finishMessage.
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    for (int field : fields) frame->Add(field);
    auto* request = MessageRequest::sendQueued(this, frame, replyId);
    return request;
}

void HeartTreeUI::startGetRankInfo() {
    copyFriends();
    // Friends the manager already holds are shown at once, without a request. The server is asked
    // for the list just when the copy is empty.
    if (!_friends.empty()) {
        IswaitDataok();
    } else if (_listRequest == nullptr) {
        const engine::Size area = content->getContentSize();
        _listSpinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSide)),
                                                    engine::Vec2(s(kListSpinnerX), area.height / 2));
        if (_listSpinner != nullptr) content->addChild(_listSpinner);
        _listRequest = send(kListRequest, kListReply, {});
    }
    // Both request pointers stay set after their replies, until the destructor, so each request is
    // sent at most once per window.
    if (_countRequest == nullptr) _countRequest = send(kCountRequest, kCountReply, {kHearts});
}

void HeartTreeUI::removeListSpinner() {
    if (_listSpinner == nullptr) return;
    _listSpinner->removeFromParent();
    _listSpinner = nullptr;
}

void HeartTreeUI::finishMessage(MessageRequest* request) {
    removeListSpinner();
    CMessage* reply = request != nullptr ? request->getReceiveMes() : nullptr;
    if (reply == nullptr) return;
    // The sender and the reply type must both match, so a reply of another type on the same
    // request is ignored.
    if (request == _countRequest && request->getReceiveMesType() == kCountReply) {
        if (_placeholder == nullptr) return;
        // Reads past the first value of the body; the gift count is the second, so the order of
        // these two reads matters.
        reply->GetLong();
        _giftCount = reply->GetLong();  // 0 when the body is short
        if (_collectSpinner != nullptr) {
            _collectSpinner->removeFromParent();
            _collectSpinner = nullptr;
        }
        createShowHearts(_giftCount);
        _placeholder->setVisible(false);
        if (_collect != nullptr) _collect->setVisible(true);
        const int remaining = ripeIn();
        // Below 1 the harvest amount is shown straight away. Otherwise the countdown runs first
        // and becomeRipe shows the amount when it ends.
        if (remaining < 1) {
            InitRightMiddle(_giftCount);
        } else {
            InitRightDownBtn(remaining);
        }
    } else if (request == _listRequest && request->getReceiveMesType() == kListReply) {
        readFriendList(reply);
    }
}

void HeartTreeUI::readFriendList(CMessage* reply) {
    if (reply == nullptr || myAccount == nullptr || content == nullptr) return;
    // The account must take in the reply before copyFriends, which reads the manager's list, and
    // the table is rebuilt last from that copy.
    myAccount->dealMessageUserFriendList(reply);
    copyFriends();
    IswaitDataok();
}

// --- the friend list -------------------------------------------------------------------------

void HeartTreeUI::copyFriends() {
    // Retained: a later refill of the manager releases its old records while rows still show them.
    std::vector<ZQFriend*> list;
    if (FriendManager* manager = friendManager()) list = manager->getFriendVector();
    // The new records are retained before the old ones are released. A friend in both lists could
    // otherwise drop to zero references in between and be destroyed while still needed.
    for (ZQFriend* f : list) f->retain();
    releaseFriends();
    _friends = std::move(list);
}

void HeartTreeUI::releaseFriends() {
    for (ZQFriend* f : _friends) f->release();
    _friends.clear();
}

void HeartTreeUI::IswaitDataok() {
    // Clears what an earlier call left, so this can run again for each new list. The menu's
    // delegate is cut before its removal, so it can't call back while it goes away.
    if (_noFriends != nullptr) {
        _noFriends->removeFromParent();
        _noFriends = nullptr;
    }
    if (_menu != nullptr) {
        _menu->setMenuListDelegate(nullptr);
        _menu->removeFromParent();
        _menu = nullptr;
    }
    resetSelection();
    if (_table != nullptr) {
        _table->removeFromParent();
        _table = nullptr;
    }
    const engine::Size area = content->getContentSize();
    if (_friends.empty()) {
        _noFriends = UiUtil::createWithBMFont(text("TXT_NO_FRIENDS_TIPS"), normalFont(), kBigFont, kTextColour,
                                              engine::TextHAlignment::CENTER, static_cast<int>(s(kNoFriendsWidth)));
        _noFriends->setPosition(area.width / 2 - s(kNoFriendsLeft), area.height / 2);
        content->addChild(_noFriends, kNoFriendsZ);
    } else {
        _table = TableViewPet::create(this, engine::Size(s(kTableW), area.height - s(kTableBelowTop)),
                                      ScrollViewPet::kDirectionVertical);
        if (_table != nullptr) {
            _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
            _table->setTableDelegate(this);
            _table->setPosition(s(kTableX), s(kTableY));
            _table->setName(kTableName);
            content->addChild(_table);
        }
    }
    // Runs after the table or the empty notice is in place, so the tutorial step starts with the
    // list area already built.
    if (myAccount != nullptr && myAccount->getNewuser() == kTutorialStage) {
        if (NoviceScriptManager* tutorial = myAccount->getPNoviceScriptManager()) tutorial->runScript(kTutorialStep);
    }
}

engine::Size HeartTreeUI::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    // Depends on the index alone, with the first cell at 126 units and the rest at 138, so sizes
    // need no cell or friend to exist.
    return engine::Size(s(kRowW), s(kRowH) + s(index == 0 ? kFirstRowExtra : kRowExtra));
}

ssize_t HeartTreeUI::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_friends.size()); }

engine::TableViewCell* HeartTreeUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(_friends.size())) return nullptr;
    ZQFriend* who = _friends[static_cast<size_t>(index)];
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        // A recycled cell keeps its row, which is simply pointed at the new friend. A recycled
        // cell without a row falls through and gets a new one below.
        if (auto* row = dynamic_cast<HeartTreeCell*>(cell->getChildByName(kRowName))) {
            row->Update(who);
            return cell;
        }
    } else {
        cell = engine::TableViewCell::create();
    }
    if (HeartTreeCell* row = HeartTreeCell::createCell(engine::Size(s(kRowW), s(kRowH)), who)) {
        row->setPosition(s(kRowInset), s(kRowInset));
        row->setName(kRowName);
        row->setTag(kRowTag);
        cell->addChild(row);
    }
    return cell;
}

HeartTreeCell* HeartTreeUI::rowAt(ssize_t index) const {
    // Null when the table has no cell for the index or the cell has no row, so callers must check
    // the result.
    engine::TableViewCell* cell = _table != nullptr ? _table->cellAtIndex(index) : nullptr;
    return cell != nullptr ? dynamic_cast<HeartTreeCell*>(cell->getChildByName(kRowName)) : nullptr;
}

// --- gifts -----------------------------------------------------------------------------------

void HeartTreeUI::BtnEnableCallBack(HeartTreeCell* row) {
    ButtonWithResCenter* button = row != nullptr ? row->getGiftButton() : nullptr;
    if (button == nullptr || row->getFriend() == nullptr) return;
    // As with the collect button, the colour holds the state: any colour but kReady means this
    // friend is still cooling down.
    if (button->getColor() != HeartTreeCell::kReady) {
        toast(text("TXT_FRIEND_SEND_HEARTS_COOLDOWN_TIPS"), HeartTreeUI::kOrange);
        return;
    }
    // The row's own friend: the manager's list may have been reordered since the table was filled.
    OperationSceneServerLogic::requestGiveFriendSheart(row->getFriend()->getFuid());
    row->refreshGift();
    // Set after refreshGift so that the button ends up grey whatever that call does to it, and a
    // second tap meets the cool-down toast.
    button->setColor(kGrey);
    flyReward("GLOBAL_GIFT_HEARTS_REWARDS", 1, topCentre(button));
}

void HeartTreeUI::onSendAllTouched() {
    // The record is looked up again on each tap, so a function unlocked while the window is open
    // works without rebuilding the button.
    ZQUserGameFunction* record = function(kSendAllFunction);
    if (record == nullptr || _sendAll == nullptr) return;
    if (record->getState() != 0) {
        toastTarget(record);
        return;
    }
    // The bubble does not replace the action: the gifts are still sent right after it.
    if (record->getNew() == 1) {
        AirBubblesManager::getInstance()->runScript(kAirBubbleKind, record->getGfid(), _sendAll);
    }
    SendBtnCallBack();
}

void HeartTreeUI::SendBtnCallBack() {
    FriendManager* manager = friendManager();
    if (manager == nullptr || !manager->isAllGiftHeart()) {
        toast(text("TXT_GIFT_ALL_FAIL_TIPS"), HeartTreeUI::kOrange);
        return;
    }
    const int c = cooldown();
    const int t = now();
    int ready = 0;
    // Strictly below zero, so a friend exactly at the cool-down is not counted. With a cool-down
    // of 100 and a last gift at 1000, the friend counts from 1101 on, not at 1100. The count is
    // made before the request goes out.
    for (const ZQFriend* f : _friends) ready += secondsUntilReady(c, f->getHeartstime(), t) < 0 ? 1 : 0;
    // One flight carries the whole reward: 4 ready friends at 5 each fly 20, and with none ready
    // nothing is flown.
    if (ready > 0 && _sendAll != nullptr) flyReward("GLOBAL_GIFT_CHICKEN_REWARDS", ready, topCentre(_sendAll));
    OperationSceneServerLogic::requestGiveFriendSheartForAllFriend();
    // Each blue row is recomputed from its friend: the request skips a friend exactly at the
    // cool-down, whose row must stay ready rather than look gifted.
    for (ssize_t i = 0; i < static_cast<ssize_t>(_friends.size()); ++i) {
        HeartTreeCell* row = rowAt(i);
        // Friends without a cell in the table have no row to recolour and are skipped.
        if (row == nullptr || row->getGiftButton() == nullptr) continue;
        if (row->getGiftButton()->getColor() != HeartTreeCell::kReady) continue;
        row->refreshGift();
        if (row->secondsLeft() > 0) row->getGiftButton()->setColor(kGrey);
    }
}

void HeartTreeUI::setAllGlftButton(engine::Ref* /*ignored*/) {
    if (_sendAll == nullptr) return;
    // Grey is the default, and green needs a record with a non-negative state and a manager that
    // reports someone to send to. The colour is just a hint here: onSendAllTouched and
    // SendBtnCallBack check the record and the manager themselves.
    _sendAll->setColor(kGrey);
    const ZQUserGameFunction* record = function(kSendAllFunction);
    const FriendManager* manager = friendManager();
    if (record != nullptr && record->getState() >= 0 && manager != nullptr && manager->isAllGiftHeart()) {
        _sendAll->setColor(kGreen);
    }
}
