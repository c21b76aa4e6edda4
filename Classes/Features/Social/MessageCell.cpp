// MessageCell: building and renewing a mail's row.
#include "Features/Social/MessageCell.h"

#include <new>

#include "Features/Social/FriendsKit.h"
#include "Model/MessageManager.h"
#include "Model/TimeManager.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using friends::text;

namespace {

// Builds one mail's row and later renews the same nodes in place. createCell runs Init, which lays
// out the fixed nodes first and then lets updateData fill in what depends on the mail. The two
// stages meet through node names such as "showNode" and "timeLabel", so a name changed in a
// builder must change in updateData too. The row keeps the mail and the delegate as plain pointers
// and does not retain them.
const engine::Color3B kRead(143, 143, 143);
const engine::Color3B kUnread(90, 170, 197);
const engine::Color3B kNewTag(242, 146, 41);
constexpr float kFont = 17.f;
constexpr float kDeleteWidth = 44.f;
constexpr float kDeleteHeight = 40.f;
constexpr float kDeleteInset = 14.f;
constexpr float kTagWidth = 75.f;
constexpr float kTagHeight = 25.f;
constexpr float kTagGap = 10.f;
constexpr float kSenderX = 16.f;
// Both the sender tag and the read tag hang from this line, which keeps their tops level.
constexpr float kSenderFromTop = 17.f;
constexpr float kSenderExtra = 30.f;
constexpr float kAgeGap = 15.f;
constexpr float kRewardGap = 13.f;
constexpr float kRewardSide = 24.f;
constexpr float kTitleX = 17.f;
constexpr float kTitleY = 20.f;

// The width arrives already scaled, while the height is scaled here. If the frame is missing, a
// plain node takes its place, so callers can still place the tag and put a label in it.
engine::Node* roundedTag(float width, const engine::Color3B& colour) {
    engine::Node* tag = UiUtil::getScale9SpriteForFrameName("9sprites_rounded_rect_background.png");
    if (tag == nullptr) {
        tag = engine::Node::create();
    }
    tag->setContentSize(engine::Size(width, s(kTagHeight)));
    tag->setColor(colour);
    return tag;
}

engine::Label* plain(const std::string& value, const engine::Color3B& colour) {
    return friends::plainLabel(value, kFont, colour);
}

// Measured against the game's clock at the time of the call, so the text stands still until the
// next updateData.
std::string age(const ZQUserMessage* mail) {
    const int seconds = TimeManager::getInstance()->getCurrentTime() - mail->getCreattime();
    return "(" + UiUtil::timeStringFromSecond(seconds, 1) + " " + text("TXT_BASE_AGO") + ")";
}

}  // namespace

// Slots with counts 5, 0 and 2 give two entries, 5 and 2, provided both have an icon. A null mail
// gives an empty list.
std::vector<countAndImage> MessageCell::getGiftVec(const ZQUserMessage* mail) {
    std::vector<countAndImage> gifts;
    if (mail == nullptr) return gifts;
    const int slots[3][3] = {{mail->getGet1type(), mail->getGet1id(), mail->getGet1value()},
                             {mail->getGet2type(), mail->getGet2id(), mail->getGet2value()},
                             {mail->getGet3type(), mail->getGet3id(), mail->getGet3value()}};
    for (const auto& slot : slots) {
        if (slot[2] == 0) continue;
        std::string image = UiUtil::getIconImageStr(slot[0], slot[1]);
        if (image.empty()) continue;
        gifts.push_back({slot[2], std::move(image)});
    }
    return gifts;
}

MessageCell* MessageCell::createCell(const engine::Size& size, ZQUserMessage* mail) {
    auto* row = new (std::nothrow) MessageCell();
    if (row == nullptr) return nullptr;
    // A failed row is not in the autorelease pool yet, so it has to be deleted by hand.
    if (!row->Init(size, mail)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool MessageCell::Init(const engine::Size& size, ZQUserMessage* mail) {
    if (mail == nullptr || !engine::Node::init()) return false;
    _mail = mail;
    setContentSize(size);
    _panel = UiUtil::createShadowBg(engine::Color3B::WHITE, size, 3, 5.f, 5.f, 5.f, 5.f, 4.f, false);
    if (_panel == nullptr) return false;
    addChild(_panel, 0, kPanelName);
    InitRightBtn();
    InitLeftWords();
    // Null keeps the mail stored above. This must come after both builders, since updateData looks
    // up the nodes they add.
    updateData(nullptr);
    return true;
}

void MessageCell::InitRightBtn() {
    const engine::Size size = getContentSize();
    const engine::Size button(s(kDeleteWidth), s(kDeleteHeight));
    ButtonNormal* remove = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", button, kUnread, "icon_delete.png", false);
    if (remove != nullptr) {
        remove->setPosition(size.width - s(kDeleteInset) - button.width / 2, size.height / 2);
        // The button is this row's child: it cannot outlive the row it names.
        remove->addTouchEndedListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) DeleteCallBack();
        });
        addChild(remove, 1, kDeleteName);
    }
    // The grey is a placeholder; updateData sets the colour and the text.
    engine::Node* tag = roundedTag(s(kTagWidth), kRead);
    tag->setAnchorPoint(engine::Vec2(1.f, 1.f));
    // At scale 1 in a row 600 wide, the button's centre is at 564 and the tag ends at 564 - 22 -
    // 10 = 532. Without a button the tag ends at the row's edge.
    const float right = remove != nullptr ? remove->getPositionX() - button.width / 2 - s(kTagGap) : size.width;
    tag->setPosition(right, size.height - s(kSenderFromTop));
    addChild(tag, 1, "showNode");
    engine::Label* label = plain("", engine::Color3B::WHITE);
    label->setPosition(tag->getContentSize().width / 2, tag->getContentSize().height / 2);
    tag->addChild(label, 0, "showLabel");
}

void MessageCell::InitLeftWords() {
    const engine::Size size = getContentSize();
    engine::Label* sender = plain(text("TXT_SYSTEM_MESSAGE"), engine::Color3B::WHITE);
    // The content size ignores the label's scale, hence the factor. The extra width is split
    // evenly by centring: a text 100 wide gets a tag of 130, with 15 on either side.
    engine::Node* tag = roundedTag(sender->getContentSize().width * sender->getScaleX() + s(kSenderExtra), kUnread);
    // updateData relies on this top left anchor when it works out the tag's right edge and bottom.
    tag->setAnchorPoint(engine::Vec2(0.f, 1.f));
    tag->setPosition(s(kSenderX), size.height - s(kSenderFromTop));
    addChild(tag, 1, "sendBG");
    sender->setPosition(tag->getContentSize().width / 2, tag->getContentSize().height / 2);
    tag->addChild(sender, 0, "sendLB");
    engine::Label* time = plain("", engine::Color3B(102, 102, 102));
    time->setAnchorPoint(engine::Vec2::ZERO);
    addChild(time, 1, "timeLabel");
    engine::Label* title = UiUtil::createTTF("", static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B(51, 51, 51));
    title->setAnchorPoint(engine::Vec2::ZERO);
    title->setPosition(s(kTitleX), s(kTitleY));
    addChild(title, 1, "title");
}

// The row does not remove itself or the mail; without a delegate the release has no effect.
void MessageCell::DeleteCallBack() {
    if (_delegate != nullptr) _delegate->CellDeleteBtnCallBackDelegate(this);
}

// Works from left to right, with x as the right end of what is placed so far. At scale 1, a sender
// tag ending at 146 puts two icons at 159 to 220 and the age at 235; without icons the age starts
// at 161.
void MessageCell::updateData(ZQUserMessage* mail) {
    if (mail != nullptr) _mail = mail;
    if (_mail == nullptr) return;
    const bool read = _mail->getRead() != 0;
    if (auto* body = _panel != nullptr ? _panel->getChildByTag(321) : nullptr) body->setColor(read ? kRead : kUnread);
    if (engine::Node* tag = getChildByName("showNode")) {
        tag->setColor(read ? kRead : kNewTag);
        if (auto* label = tag->getChildByName<engine::Label*>("showLabel")) label->setString(text(read ? "TXT_BASE_READ" : "TXT_BASE_NEW"));
    }
    engine::Node* sender = getChildByName("sendBG");
    float x = sender != nullptr ? sender->getPositionX() + sender->getContentSize().width : 0.f;
    const float bottom = sender != nullptr ? sender->getPositionY() - sender->getContentSize().height : 0.f;
    // The old icons go first, so repeated calls do not stack them and a mail whose rewards were
    // taken loses them.
    if (engine::Node* old = getChildByName(kRewardsName)) old->removeFromParent();
    const std::vector<countAndImage> gifts = getGiftVec(_mail);
    if (!gifts.empty() && _mail->getReceive() == 0) {
        engine::Node* icons = engine::Node::create();
        float at = 0.f;
        for (const countAndImage& gift : gifts) {
            auto* icon = engine::Sprite::createWithSpriteFrameName(gift.image);
            // A missing sprite leaves no hole, because the offset has not moved on yet.
            if (icon == nullptr) continue;
            const engine::Size frame = icon->getContentSize();
            // Width and height are scaled separately to fill a square: a 48 by 32 frame gets 0.5
            // and 0.75 at scale 1. The check avoids dividing by zero.
            if (frame.width > 0.f && frame.height > 0.f) icon->setScale(s(kRewardSide) / frame.width, s(kRewardSide) / frame.height);
            icon->setAnchorPoint(engine::Vec2::ZERO);
            icon->setPosition(at, 0.f);
            icons->addChild(icon);
            at += s(kRewardSide) + s(kRewardGap);
        }
        // Takes off the gap after the last icon; with no icon drawn the width is 0.
        icons->setContentSize(engine::Size(at > 0.f ? at - s(kRewardGap) : 0.f, s(kRewardSide)));
        icons->setPosition(x + s(kRewardGap), bottom);
        addChild(icons, 1, kRewardsName);
        x = icons->getPositionX() + icons->getContentSize().width;
    }
    if (auto* time = getChildByName<engine::Label*>("timeLabel")) {
        time->setString(age(_mail));
        time->setPosition(x + s(kAgeGap), bottom);
    }
    if (auto* title = getChildByName<engine::Label*>("title")) title->setString(text(_mail->getTitle()));
}
