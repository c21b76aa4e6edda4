// SnsMessageOutUi: building the opened mail and claiming its rewards.
#include "Features/Social/SnsMessageOutUi.h"

#include <algorithm>
#include <map>
#include <new>

#include "Features/Social/FriendsKit.h"
#include "Features/Social/MessageCell.h"
#include "Foundation/StringHelper.h"
#include "Model/MessageManager.h"
#include "Model/TimeManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ResAction.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

using friends::text;

namespace {

// Shows one opened mail: title, read or new tag, age, body text, rewards and the delete and
// receive buttons. Init keeps a reference to the mail, builds the parts and tells the server when
// an unread mail has been opened. The body, rewards and buttons are children of _panel and are
// laid out from its size, so InitDownBg has to run before InitTWoBtn and InitMiddleStrScrollView.
// Touches go to LeftBtnCallBack, which leaves the deletion to the delegate, and RightBtnCallBack,
// which sends the claim itself and then informs the delegate.
const engine::Color3B kGrey(102, 102, 102);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kCount(61, 146, 173);
constexpr float kFont = 17.f;
constexpr float kButtonWidth = 138.f;
constexpr float kButtonHeight = 47.f;
constexpr float kSide = 22.f;
constexpr float kButtonBottom = 13.f;
constexpr float kRewardsBottom = 75.f;
constexpr float kReceivedY = 29.f;

engine::Label* plain(const std::string& value, const engine::Color3B& colour) { return friends::plainLabel(value, kFont, colour); }

}  // namespace

SnsMessageOutUi* SnsMessageOutUi::m_myInstance = nullptr;

SnsMessageOutUi::SnsMessageOutUi() { m_myInstance = this; }

SnsMessageOutUi::~SnsMessageOutUi() {
    // Balances the retain in Init; the pointer is still null when Init failed before taking the
    // mail.
    if (_mail != nullptr) _mail->release();
    if (m_myInstance == this) m_myInstance = nullptr;
}

SnsMessageOutUi* SnsMessageOutUi::createMSGWindow(ZQUserMessage* mail) {
    if (mail == nullptr) return nullptr;
    auto* window = new (std::nothrow) SnsMessageOutUi();
    if (window == nullptr) return nullptr;
    if (!window->Init(mail)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The age is the current time minus the mail's creation time, in seconds. A null mail counts from
// 0, and the finished line is cut to kSendTimeMaxBytes.
std::string SnsMessageOutUi::sendTimeLine(const ZQUserMessage* mail) {
    // Concatenated, never used as a format: the texts come from a downloaded language pack.
    const int seconds = TimeManager::getInstance()->getCurrentTime() - (mail != nullptr ? mail->getCreattime() : 0);
    const std::string line = text("TXT_SEND_TIME") + " " + UiUtil::timeStringFromSecond(seconds, 1) + " " + text("TXT_BASE_AGO");
    return StringHelper::truncateUtf8(line, kSendTimeMaxBytes);
}

bool SnsMessageOutUi::Init(ZQUserMessage* mail) {
    // The builders below use content without checking it, so a window without one is refused here.
    if (!initWindow(DataDef::smallNormalWindow, true) || content == nullptr) return false;
    setName(kName);
    _mail = mail;
    // The window reads the mail again when a button is touched, so it holds its own reference in
    // case the mail's other holders let go first.
    _mail->retain();
    InitUpText();
    InitDownBg();
    InitTWoBtn();
    // The mail's content is passed through text() as a key, not shown directly.
    InitMiddleStrScrollView(text(mail->getContent()));
    // Comes after InitUpText has built the tag from the same read value, so a mail opened for the
    // first time is still marked as new in this window.
    if (mail->getRead() == 0) OperationSceneServerLogic::requestReadMessage(mail->getUmid());
    return true;
}

void SnsMessageOutUi::InitUpText() {
    const engine::Size size = content->getContentSize();
    engine::Label* title = UiUtil::createWithBMFont(text("TXT_SYSTEM_MESSAGE"), 24.f, engine::Color3B::WHITE);
    title->setAnchorPoint(engine::Vec2(0.f, 1.f));
    title->setPosition(s(14.f), size.height - s(15.f));
    content->addChild(title, 1, "titleLB");
    const bool read = _mail->getRead() != 0;
    engine::Node* tag = UiUtil::getScale9SpriteForFrameName("9sprites_rounded_rect_background.png");
    // A plain node stands in for a missing frame, so the size, position and label below need no
    // null checks.
    if (tag == nullptr) tag = engine::Node::create();
    tag->setContentSize(engine::Size(s(75.f), s(25.f)));
    tag->setColor(read ? engine::Color3B(143, 143, 143) : engine::Color3B(242, 146, 41));
    tag->setAnchorPoint(engine::Vec2(0.f, 1.f));
    // The title is anchored at its left edge, so its scaled width gives the right edge. If s()
    // leaves values unchanged, a title 100 wide at x 14 puts the tag at 14 + 100 + 15 = 129.
    tag->setPosition(title->getPositionX() + title->getContentSize().width * title->getScaleX() + s(15.f), title->getPositionY());
    content->addChild(tag, 1, "showNode");
    engine::Label* state = plain(text(read ? "TXT_BASE_READ" : "TXT_BASE_NEW"), engine::Color3B::WHITE);
    state->setPosition(tag->getContentSize().width / 2, tag->getContentSize().height / 2);
    tag->addChild(state, 0, "showLabel");
    engine::Label* sent = plain(sendTimeLine(_mail), kGrey);
    sent->setAnchorPoint(engine::Vec2(0.f, 1.f));
    sent->setPosition(s(15.f), title->getPositionY() - title->getContentSize().height * title->getScaleY() - s(12.f));
    content->addChild(sent, 1, "sendTime");
}

void SnsMessageOutUi::InitDownBg() {
    const engine::Size size = content->getContentSize();
    // The panel is 34 narrower than the content and starts at 17, which leaves equal side margins.
    // It sits on the bottom edge, so the 85 taken from the height stay free above it for the title
    // and the time line.
    const engine::Size panel(size.width - s(34.f), size.height - s(85.f));
    _panel = UiUtil::createShadowBg(engine::Color3B(242, 207, 137), panel, 0, 8.f, 10.f, 8.f, 10.f, 4.f, false);
    if (_panel == nullptr) _panel = engine::Node::create();
    // Needed for the plain node used as a fallback, which has no size of its own; the later
    // builders compute their positions from this size.
    _panel->setContentSize(panel);
    _panel->setPosition(s(17.f), 0.f);
    content->addChild(_panel, 0, "panel");
}

void SnsMessageOutUi::InitMiddleStrScrollView(const std::string& body) {
    const engine::Size panel = _panel->getContentSize();
    const float width = panel.width - s(40.f);
    // The label gets a fixed width and a height of 0; the height it ends up with is read back
    // below to size the scrolled area.
    engine::Label* label = UiUtil::createTTF(body, static_cast<float>(UiUtil::getSystemSize(18)), kDark, engine::Size(width, 0.f));
    const engine::Size view(width, panel.height - s(140.f));
    const float textHeight = label->getContentSize().height * label->getScaleY();
    engine::Node* holder = engine::Node::create();
    // At least as tall as the view, so that a short text, anchored at the top of the holder,
    // starts at the top of the view and not at its bottom.
    holder->setContentSize(engine::Size(width, std::max(textHeight, view.height)));
    label->setAnchorPoint(engine::Vec2(0.f, 1.f));
    label->setPosition(0.f, holder->getContentSize().height);
    holder->addChild(label, 0, "contentLB");
    _textView = engine::ScrollView::create(view, holder);
    _textView->setDirection(engine::ScrollView::Direction::VERTICAL);
    _textView->setPosition(s(22.f), s(116.f));
    // Scrolls to the beginning of the text. A holder 500 high in a view 300 high gets the offset
    // -200, which lines up the two top edges; a short text gets 0.
    _textView->setContentOffset(engine::Vec2(0.f, view.height - holder->getContentSize().height));
    _textView->setTouchEnabled(textHeight >= panel.height - s(100.f));
    _panel->addChild(_textView, 1, "textView");
}

void SnsMessageOutUi::InitTWoBtn() {
    const engine::Size panel = _panel->getContentSize();
    const engine::Size button(s(kButtonWidth), s(kButtonHeight));
    ButtonNormal* remove = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, friends::kBlue, text("TXT_BASE_DELETE"), -1);
    if (remove != nullptr) {
        // Half the button's size is added to the margins, so the position is its middle: 22 + 138
        // / 2 = 91 and 13 + 47 / 2 = 36.5 before scaling.
        remove->setPosition(s(kSide) + button.width / 2, s(kButtonBottom) + button.height / 2);
        // The button is this window's child: it cannot outlive the window it names.
        remove->addTouchEndedListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) LeftBtnCallBack();
        });
        _panel->addChild(remove, 2, "deleteBtn");
    }
    bool any = false;
    for (int value : {_mail->getGet1value(), _mail->getGet2value(), _mail->getGet3value()}) any = any || value != 0;
    // A mail whose three values are all 0 gets neither a rewards row nor a receive button, just
    // the delete button.
    if (!any) return;
    engine::Node* rewards = engine::Node::create();
    // Running left edge of the next item. Without scaling, counts 20 and 30 wide with their icons
    // give 20 + 7 + 24 + 12 = 63, then 63 + 30 + 7 + 24 + 12 = 136; the last gap of 12 is taken
    // off below, so the row is 124 wide.
    float x = 0.f;
    for (const countAndImage& gift : MessageCell::getGiftVec(_mail)) {
        engine::Label* count = plain(UiUtil::IntToSting(gift.count), kCount);
        count->setAnchorPoint(engine::Vec2::ZERO);
        count->setPosition(x, 0.f);
        rewards->addChild(count);
        x += count->getContentSize().width * count->getScaleX() + s(7.f);
        // When the sprite cannot be created, the count stays in the row without an icon.
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(gift.image)) {
            const engine::Size frame = icon->getContentSize();
            // Each axis has its own factor, so a frame that is not square is still fitted to 24 by
            // 24; the check avoids dividing by zero.
            if (frame.width > 0.f && frame.height > 0.f) icon->setScale(s(24.f) / frame.width, s(24.f) / frame.height);
            icon->setAnchorPoint(engine::Vec2::ZERO);
            icon->setPosition(x, 0.f);
            rewards->addChild(icon);
            x += s(24.f);
        }
        x += s(12.f);
    }
    rewards->setContentSize(engine::Size(x > 0.f ? x - s(12.f) : 0.f, s(24.f)));
    // Placed by its left edge, so the full row width must be known first to make it end at the
    // right margin.
    rewards->setPosition(panel.width - s(kSide) - rewards->getContentSize().width, s(kRewardsBottom));
    _panel->addChild(rewards, 2, "rewards");
    // A mail claimed earlier shows the received text where the button would be.
    if (_mail->getReceive() != 0) {
        showReceived();
        return;
    }
    _receive = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, friends::kGreen, text("TXT_BASE_RECEIVE"), -1);
    if (_receive == nullptr) return;
    _receive->setPosition(panel.width - s(kSide) - button.width / 2, s(kButtonBottom) + button.height / 2);
    _receive->addTouchEndedListener([this](engine::Ref* sender, TouchType t) {
        if (t == TouchReleased) RightBtnCallBack(dynamic_cast<engine::Node*>(sender));
    });
    _panel->addChild(_receive, 2, "receiveBtn");
}

void SnsMessageOutUi::showReceived() {
    // The child's name marks that the text is already there, so a second call adds nothing.
    if (_panel->getChildByName("receivedLB") != nullptr) return;
    engine::Label* done = plain(text("TXT_YOU_HAVE_RECEIVED_REWARDS"), kDark);
    done->setAnchorPoint(engine::Vec2(1.f, 0.f));
    done->setPosition(_panel->getContentSize().width - s(kSide), s(kReceivedY));
    _panel->addChild(done, 2, "receivedLB");
}

void SnsMessageOutUi::LeftBtnCallBack() {
    if (_delegate != nullptr) _delegate->MessageOutUiDeleteBtnCallBackDelegate(this, _row);
}

void SnsMessageOutUi::RightBtnCallBack(engine::Node* button) {
    // Hidden before anything else, so the same button cannot be touched for a second claim.
    if (button != nullptr) button->setVisible(false);
    if (_mail->getReceive() != 0) return;
    // Slots with the value 0 are left out: (5, 10), (5, 20) and (7, 0) give just 5 with 10.
    std::map<int, int> rewards;
    const int slots[3][2] = {{_mail->getGet1id(), _mail->getGet1value()},
                             {_mail->getGet2id(), _mail->getGet2value()},
                             {_mail->getGet3id(), _mail->getGet3value()}};
    // emplace keeps the first amount of a repeated id.
    for (const auto& slot : slots) {
        if (slot[1] != 0) rewards.emplace(slot[0], slot[1]);
    }
    engine::Vec2 from = engine::Vec2::ZERO;
    if (button != nullptr) {
        const engine::Size size = button->getContentSize();
        // The top middle of the button in world coordinates; without a button the start point
        // stays at zero.
        from = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    }
    // The collected amounts are used for this effect alone; the request below carries just the
    // mail's id.
    ResAction::createAction(rewards, from);
    OperationSceneServerLogic::requestReceiveMessage(_mail->getUmid());
    // Shown right after sending, without waiting for a reply.
    showReceived();
    // Called last, so no member of the window is used after the delegate has run.
    if (_delegate != nullptr) _delegate->MessageOutUiReceiveBtnCallBackDelegate(this, _row);
}
