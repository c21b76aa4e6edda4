// SnsFriendUI: the friends tab's gift column: the waiting energy gifts with their count request and collection, and the gift to every friend.
#include "Features/Social/SnsFriendUI.h"

#include "Features/Social/FriendsKit.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LoadingSprite.h"
#include "UI/ResAction.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using friends::text;

namespace {

// This id goes out as the second field of the count request and is also the resource id of the
// collect animation, so changing it affects both.
constexpr int kEnergy = 1005;
constexpr int kHearts = 1004;
constexpr int kFunctionAcknowledge = 6000;
// A function record in this state gets the send-all label but no button beneath it; negative
// states mean locked instead.
constexpr int kNoSendAllButton = 2;
constexpr int kNewMarkTag = 1002;
constexpr float kRetryDelay = 0.5f;
constexpr float kColumnTextWidth = 170.f;
constexpr float kHeaderBelowPanel = 24.f;
constexpr float kSpinnerSize = 40.f;
constexpr float kSendAllBelowSpinner = 44.f;
constexpr float kCountBelowHeader = 12.f;
constexpr float kIconSide = 32.f;
constexpr float kColumnButtonWidth = 166.f;
constexpr float kColumnButtonHeight = 64.f;
constexpr float kSendAllBelowReceive = 24.f;
constexpr float kButtonBelowLabel = 12.f;
constexpr float kNewMarkSide = 16.f;
constexpr const char* kSendAllKey = "FUNCTION_SEND_CHICKEN_ALL";
constexpr const char* kHeaderName = "chickenStr";
constexpr const char* kCountRowName = "foodNode";
constexpr const char* kCountLabelName = "foodLabel";
constexpr const char* kSendLabelName = "psendLabel";
constexpr const char* kSendButtonName = "sendAllBtn";

engine::Label* columnLabel(const std::string& value) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), 17.f, friends::kMuted, engine::TextHAlignment::CENTER,
                                    static_cast<int>(s(kColumnTextWidth)));
}

// The point is taken in the node's own unscaled space, where a 166 x 64 button gives (83, 64), and
// then converted to world space, because the reward animation is not started from inside that
// node.
engine::Vec2 topCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
}

// Gives the lower edge in the parent's coordinates for any vertical anchor, which lets the column
// stack items of different kinds. A node 40 high at y 300 and scale 1 ends at 260 with anchor 1
// and at 280 with anchor 0.5.
float bottomOf(const engine::Node* node) {
    return node->getPositionY() - node->getContentSize().height * node->getScaleY() * node->getAnchorPoint().y;
}

}  // namespace

int SnsFriendUI::readGiftCount(CMessage& reply) {
    // The first value is read only to step past it. The end check comes after both reads, so a
    // reply that holds just one value also counts as 0.
    reply.GetLong();
    const int count = reply.GetLong();
    return reply.hasReadPastEnd() || count < 0 ? 0 : count;
}

// Builds the column in its waiting state: header, spinner and send-all part, then the count
// request. A reply goes through finishMessage to initTwoButtonWithMsg, which swaps the spinner for
// the count and the receive button. The header doubles as the mark that the column exists, so a
// second call does nothing and sends no second request.
void SnsFriendUI::initTwoButtonWithOutMsg() {
    if (_giftHeader != nullptr) return;
    engine::Node* panel = friendsCountPanel();
    // Without the count panel the column is centred half a button width in from the tab's right
    // edge, so the buttons still fit inside it.
    const float x = panel != nullptr ? panel->getPositionX() + panel->getContentSize().width / 2
                                     : getContentSize().width - s(kColumnButtonWidth) / 2;
    const float top = panel != nullptr ? panel->getPositionY() - s(kHeaderBelowPanel) : getContentSize().height;
    engine::Label* header = columnLabel(text("TXT_RECEIVED_CHICKEN"));
    header->setName(kHeaderName);
    header->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    header->setPosition(x, top);
    addChild(header);
    _giftHeader = header;
    const float spinnerY = bottomOf(header) - s(kSpinnerSize) / 2;
    _spinner = LoadingSprite::createLoading(static_cast<int>(kSpinnerSize), engine::Vec2(x, spinnerY));
    if (_spinner != nullptr) addChild(_spinner);
    // The point is the top of the send-all label. With the header's bottom at 500 and a scale
    // factor of 1, the spinner sits at 480 and the label starts at 416.
    makeDownBtn(engine::Vec2(x, spinnerY - s(kSpinnerSize) / 2 - s(kSendAllBelowSpinner)));
    sendGetFoodCountMsg();
}

void SnsFriendUI::dropCountRequest() {
    if (_countRequest == nullptr) return;
    // The delegate is cleared before the release because the request may outlive this reference,
    // and it must not call back into a tab that has dropped it.
    _countRequest->setDelegate(nullptr);
    _countRequest->release();
    _countRequest = nullptr;
}

// The float parameter lets the scheduler call this for a retry. The old request is dropped before
// the account check, so with no account _countRequest is left null.
void SnsFriendUI::sendGetFoodCountMsg(float) {
    dropCountRequest();
    if (myAccount == nullptr) return;
    auto* frame = new CMessage(kGiftCountRequest);
    frame->Add(myAccount->getUid());
    frame->Add(kEnergy);
    _countRequest = MessageRequest::sendQueued(this, frame, kGiftCountReply);
}

void SnsFriendUI::finishMessage(MessageRequest* request) {
    // Comparing with _countRequest ignores an answer from a request that has since been replaced.
    if (request == nullptr || request != _countRequest) return;
    const CMessage* received = request->getReceiveMes();
    if (received == nullptr || received->getMsgId() != kGiftCountReply) return;
    // Reading moves the message's read position, so the count is read from a copy and the
    // request's own message stays untouched.
    CMessage reply(*received);
    _waitingGifts = readGiftCount(reply);
    initTwoButtonWithMsg(_waitingGifts);
}

void SnsFriendUI::failMessage(MessageRequest* request) {
    if (request == nullptr || request != _countRequest) return;
    // The failed request stays in _countRequest until the scheduled call replaces it, so it is not
    // released from inside its own callback.
    scheduleOnce(ENGINE_SEL_SCHEDULE(SnsFriendUI::sendGetFoodCountMsg), kRetryDelay);
}

// Creates the count row and the receive button on the first call and reuses them afterwards, so it
// can run for every reply. A count of 0 still shows both, with the button grey.
void SnsFriendUI::initTwoButtonWithMsg(int count) {
    if (_spinner != nullptr) _spinner->removeFromParent();
    _spinner = nullptr;
    if (_giftHeader == nullptr) return;
    const float x = _giftHeader->getPositionX();
    engine::Node* row = getChildByName(kCountRowName);
    if (row == nullptr) {
        row = engine::Node::create();
        row->setName(kCountRowName);
        addChild(row);
        engine::Label* number = friends::plainLabel("", 20.f, friends::kDark);
        number->setName(kCountLabelName);
        // The number is anchored at its right edge and the icon at its left, so the two meet at
        // the row's origin however many digits the count has.
        number->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        row->addChild(number);
        if (auto* icon = engine::Sprite::createWithSpriteFrameName("icon_energy.png")) {
            const engine::Size size = icon->getContentSize();
            // An empty sprite frame would make the scale a division by zero.
            if (size.width > 0.f && size.height > 0.f) {
                icon->setScaleX(s(kIconSide) / size.width);
                icon->setScaleY(s(kIconSide) / size.height);
            }
            icon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            row->addChild(icon);
        }
    }
    row->setTag(count);
    row->setPosition(x, bottomOf(_giftHeader) - s(kCountBelowHeader) - s(kIconSide) / 2);
    if (auto* number = dynamic_cast<engine::Label*>(row->getChildByName(kCountLabelName))) number->setString(std::to_string(count));

    const bool waiting = count > 0;
    if (_receive == nullptr) {
        _receive = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kColumnButtonWidth), s(kColumnButtonHeight)),
                                        friends::kGreen, text("TXT_BASE_RECEIVE"), -1);
        if (_receive == nullptr) return;
        _receive->addTouchListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) receiveBtnCallBack(sender);
        });
        addChild(_receive, 3);
    }
    _receive->setColor(waiting ? friends::kGreen : friends::kGrey);
    // receiveBtnCallBack decides by this tag; the colour is only what the player sees. The two
    // must be changed together.
    _receive->setTag(waiting ? kReceiveTag : kSpentTag);
    const float rowBottom = row->getPositionY() - s(kIconSide) / 2;
    _receive->setPosition(x, rowBottom - s(kCountBelowHeader) - _receive->getContentSize().height / 2);
    // The send-all part was first placed under the spinner and now moves below the receive button,
    // whose lower edge depends on the rows above it.
    makeDownBtn(engine::Vec2(x, bottomOf(_receive) - s(kSendAllBelowReceive)));
}

// Shows the result at once without waiting for an answer: the number becomes 0 and the button
// turns grey. The spent tag, not _waitingGifts, is what sends a second tap to the "nothing to
// receive" toast.
void SnsFriendUI::receiveBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (button == nullptr) return;
    if (button->getTag() != kReceiveTag) {
        friends::toast(text("TXT_SNS_RECEIVE_CHICKEN_NO_TIPS"), friends::kOrange);
        return;
    }
    const int count = _waitingGifts;
    OperationSceneServerLogic::requestReceiveChicken(count);
    if (engine::Node* row = getChildByName(kCountRowName)) {
        if (auto* number = dynamic_cast<engine::Label*>(row->getChildByName(kCountLabelName))) number->setString("0");
    }
    button->setColor(friends::kGrey);
    button->setTag(kSpentTag);
    ResAction::createAction({{kEnergy, count}}, topCentre(button));
}

// The first successful call builds the label and button, and later calls only move them. Both are
// found again by name, so the names set here must match the lookups. The point is the label's top
// centre, and the button hangs below the label's lower edge.
void SnsFriendUI::makeDownBtn(const engine::Vec2& point) {
    engine::Node* label = getChildByName(kSendLabelName);
    engine::Node* button = getChildByName(kSendButtonName);
    if (label != nullptr) {
        label->setPosition(point);
        if (button != nullptr) button->setPosition(point.x, bottomOf(label) - s(kButtonBelowLabel) - button->getContentSize().height / 2);
        return;
    }
    // Without the player's record the column has no send-all part at all.
    const ZQUserGameFunction* record = friends::functionRecord(kSendAllKey);
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    if (record == nullptr || row == nullptr) return;
    engine::Label* sendLabel = columnLabel(text("TXT_SEND_CHICKEN_TO_ALL_FRIENDS"));
    sendLabel->setName(kSendLabelName);
    sendLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    sendLabel->setPosition(point);
    sendLabel->setVisible(row->getShow() != 0);
    addChild(sendLabel);
    // The label is already added here, so later calls find a label without a button and move just
    // that.
    if (record->getState() == kNoSendAllButton) return;
    const bool open = row->getState() >= 0;
    ButtonNormal* sendAll = ButtonNormal::create(DataDef::ButtonShapeRevTrape,
                                                 engine::Size(s(kColumnButtonWidth), s(kColumnButtonHeight)),
                                                 open ? friends::kBlue : friends::kGrey, text("TXT_GIFT_ALL"), -1);
    if (sendAll == nullptr) return;
    sendAll->setName(kSendButtonName);
    sendAll->setTag(open ? kReceiveTag : kSpentTag);
    sendAll->setSwallowTouchbutton(false);
    sendAll->setVisible(row->getShow() != 0);
    sendAll->setPosition(point.x, bottomOf(sendLabel) - s(kButtonBelowLabel) - sendAll->getContentSize().height / 2);
    sendAll->addTouchListener([this](engine::Ref* sender, TouchType t) {
        if (t == TouchReleased) sendAllBtnCallBack(sender);
    });
    if (record->getNew() == 1) {
        if (auto* mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png")) {
            const float w = mark->getContentSize().width;
            // Scales both axes by the width: with a scale factor of 1, a 64 wide mark gets 0.25
            // and ends up 16 wide.
            if (w > 0.f) mark->setScale(s(kNewMarkSide) / w);
            const engine::Size size = sendAll->getContentSize();
            mark->setPosition(size.width, size.height);
            sendAll->addChild(mark, 5, kNewMarkTag);
        }
    }
    addChild(sendAll, 3);
    // Must follow addChild, because the button is looked up among the children by name. It
    // replaces the colour given at creation with one that also depends on the friends' cool-downs.
    setAllGlftButton();
}

// Blue needs both an unlocked record and a friend who can be sent a gift; a missing manager gives
// grey. Only the colour changes: a grey button still takes taps, and sendAllBtnCallBack tests both
// conditions again to choose its toast.
void SnsFriendUI::setAllGlftButton(engine::Ref*) {
    auto* button = dynamic_cast<ButtonNormal*>(getChildByName(kSendButtonName));
    const ZQUserGameFunction* record = friends::functionRecord(kSendAllKey);
    FriendManager* manager = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    if (button == nullptr || record == nullptr) return;
    const bool some = manager != nullptr && manager->isAllGiftChicken();
    button->setColor(record->getState() >= 0 && some ? friends::kBlue : friends::kGrey);
}

int SnsFriendUI::readyFriendCount() const {
    const int cooldown = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN");
    const int now = TimeManager::getInstance()->getCurrentTime();
    FriendManager* manager = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    int ready = 0;
    if (manager == nullptr) return ready;
    // A friend counts from the exact moment the cool-down ends: with a cool-down of 100 and the
    // time at 1000, a last gift at 900 counts and one at 901 does not. Null entries are skipped.
    for (const ZQFriend* f : manager->getFriendVector()) ready += f != nullptr && now - f->getChickentime() >= cooldown ? 1 : 0;
    return ready;
}

void SnsFriendUI::sendAllBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    const ZQUserGameFunction* record = friends::functionRecord(kSendAllKey);
    if (button == nullptr || record == nullptr) return;
    // Runs before the lock check, so tapping a new but locked button still runs the acknowledge
    // script.
    if (record->getNew() == 1) AirBubblesManager::getInstance()->runScript(kFunctionAcknowledge, record->getGfid(), button);
    if (record->getState() < 0) {
        friends::lockedToast(record);
        return;
    }
    FriendManager* manager = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    if (manager == nullptr || !manager->isAllGiftChicken()) {
        friends::toast(text("TXT_GIFT_ALL_FAIL_TIPS"), friends::kOrange);
        return;
    }
    if (_shown == kFriendsList && _table != nullptr) {
        for (ssize_t i = 0; i < _rows.size(); ++i) {
            // Rows without a cell come back null and are skipped. This loop therefore covers just
            // the rows that have cells, while the request at the end is for all friends.
            auto* row = dynamic_cast<FriendCell*>(rowAt(i));
            if (row != nullptr && row->getGiftButton() != nullptr && row->getGiftButton()->getColor() != friends::kGrey) row->giftAll();
        }
        const std::vector<int> reward = UiUtil::getPayRes("GLOBAL_GIFT_CHICKEN_REWARDS");
        // The second reward value is the amount per friend: 5 with three ready friends shows 15
        // hearts.
        if (reward.size() >= 2) ResAction::createAction({{kHearts, reward[1] * readyFriendCount()}}, topCentre(button));
    }
    // Sent last because requests change the model at once, and the ready friends have to be
    // counted for the animation before that. It is also sent when the applications list is
    // showing, where the animations are left out.
    OperationSceneServerLogic::requestPresentedChickenForAllFriend();
}
