// ChatCell: building a chat row by its kind, its colours and its age text.
#include "Features/Social/ChatCell.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kLevelSide = 50.f;
constexpr float kLeft = 6.f;
constexpr float kLineBelowTop = 32.f;
constexpr float kGap = 6.f;
constexpr float kFriendSide = 24.f;
constexpr float kUnderline = 3.f;
constexpr float kTextX = 60.f;
constexpr float kTextBelowTop = 56.f;
constexpr float kBadgeX = 60.f;
constexpr float kBadgeBelowTop = 44.f;
constexpr float kFont = 17.f;
constexpr int kPartZ = 2;

constexpr engine::Color3B kNameColour(61, 146, 173);
constexpr engine::Color3B kPrefixColour(173, 51, 51);
constexpr engine::Color3B kTimeColour(153, 153, 153);
constexpr engine::Color3B kTextColour(102, 102, 102);
constexpr engine::Color3B kLevelBase(0, 168, 230);
constexpr engine::Color3B kLevelFill(24, 227, 255);
constexpr engine::Color3B kWhite(255, 255, 255);
constexpr engine::Color3B kBadgeColour(90, 170, 197);
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";
constexpr const char* kFriendFrame = "icon_my_friend.png";

// Stretches the node to exactly this size, with separate factors for width and height. A node
// without a size is left unscaled, which avoids a division by zero.
void fitTo(engine::Node* node, float width, float height) {
    const engine::Size size = node->getContentSize();
    if (size.width > 0 && size.height > 0) node->setScale(width / size.width, height / size.height);
}

/** Puts the node left-middle at x on the row's line; gives the x right after it plus the gap. */
float place(engine::Node* node, float x, float y) {
    node->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    node->setPosition(x, y);
    // The bounding box includes the scale, so fitTo must come before place: a 48 wide icon scaled
    // by 0.5 takes up 24, not 48.
    return x + node->getBoundingBox().size.width + s(kGap);
}

}  // namespace

ChatCell* ChatCell::create(int index) {
    auto* cell = new (std::nothrow) ChatCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initWithCell(index)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool ChatCell::initWithCell(int index) {
    if (!init()) return false;
    _index = index;
    return true;
}

// The wrapped height is already in screen units, so only the base is scaled. Font and wrap width
// must stay the same as those of _text in build, or the text won't match its row. At scale 1, a
// text 40 high gives a row of 72 + 40 = 112.
float ChatCell::rowHeight(const std::string& text) {
    const engine::Size wrapped =
        UiUtil::getTTFFontSize(text, UiUtil::getSystemSize(kTextFont), static_cast<int>(s(kTextWidth)));
    return s(kBaseHeight) + wrapped.height;
}

// Sets the row's stripe and size. build calls it first, because its positions are measured down
// from the row's height. Index 4 gives kEven, index 3 kOdd.
void ChatCell::createColorbg(int index, const std::string& chattext) {
    _rowColor = index % 2 == 0 ? kEven : kOdd;
    const engine::Size size(s(kWidth), rowHeight(chattext));
    if (_background == nullptr) {
        // Added at the default depth of 0, below the parts at kPartZ.
        _background = engine::LayerColor::create(engine::Color4B(_rowColor.r, _rowColor.g, _rowColor.b, 255), size.width,
                                                 size.height);
        addChild(_background);
        MaterialUtil::getInstance()->addMaterial(_background, kMaterial);
    } else {
        _background->setContentSize(size);
        _background->setColor(_rowColor);
    }
    setContentSize(size);
}

void ChatCell::createCellNode(int userexp, const std::string& username, int viplevel, int sendtime,
                              const std::string& chattext, int uid) {
    // The uid given to a builder is used only for the friend icon; getUid returns what setUid
    // stored, so the caller sets that separately.
    build({Kind::Other, userexp, username, viplevel, sendtime, chattext, uid});
}

void ChatCell::createYouSay(int userexp, int viplevel, int sendtime, const std::string& chattext, int uid) {
    // No name is passed on, so this kind of row has no name label and getNameLabel gives null.
    build({Kind::YouSay, userexp, "", viplevel, sendtime, chattext, uid});
}

void ChatCell::createYouSend(int userexp, const std::string& sendtoname, int viplevel, int sendtime,
                             const std::string& chattext, int uid) {
    build({Kind::YouSend, userexp, sendtoname, viplevel, sendtime, chattext, uid});
}

void ChatCell::createSendMe(int userexp, const std::string& username, int viplevel, int sendtime,
                            const std::string& chattext, int uid) {
    build({Kind::SendMe, userexp, username, viplevel, sendtime, chattext, uid});
}

void ChatCell::createSyatem(int sendtime, const std::string& chattext) {
    build({Kind::System, 0, "", 0, sendtime, chattext, 0});
}

// Lays the first line out from left to right: x is where the next part starts, and a part that is
// left out doesn't move it. The text goes below. Parts are added without removing earlier ones, so
// a second call on the same row would draw over the first.
void ChatCell::build(const Parts& parts) {
    createColorbg(_index, parts.chattext);
    _sendtime = parts.sendtime;
    const float height = getContentSize().height;
    // Node coordinates grow upwards, so a distance from the top is subtracted from the height.
    const float line = height - s(kLineBelowTop);
    float x = s(kLeft);

    if (parts.kind == Kind::System) {
        _systemBadge = UiUtil::createBMFontLabelBg(text("TXT_BASE_SYSTEM"), ResourceManager::getInstance()->getBMFontFileName(),
                                                   kFont, kWhite, kBadgeColour, true);
        _systemBadge->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _systemBadge->setPosition(s(kBadgeX), height - s(kBadgeBelowTop));
        addChild(_systemBadge, kPartZ);
        // The badge sits lower than the line, so place isn't used for it and x is worked out by
        // hand: a badge 40 wide puts the age text at 60 + 40 + 6 = 106 before scaling.
        x = s(kBadgeX) + _systemBadge->getContentSize().width + s(kGap);
    } else {
        if (engine::Node* level = UiUtil::createLevelNode(parts.userexp, true, kLevelBase, kLevelFill)) {
            fitTo(level, s(kLevelSide), s(kLevelSide));
            addChild(level, kPartZ);
            x = place(level, x, line);
        } else {
            // Without a level badge its room is kept, so names still line up: 6 + 50 + 6 = 62, the
            // same x as with the badge.
            x += s(kLevelSide) + s(kGap);
        }
        const std::string prefixKey = parts.kind == Kind::YouSay    ? "TXT_CHAT_YOU_SAY"
                                      : parts.kind == Kind::YouSend ? "TXT_CHAT_YOU_SEND_TO"
                                      : parts.kind == Kind::SendMe  ? "TXT_CHAT_SEND_TO_YOU"
                                                                    : "";
        // The name comes before the prefix when the other player speaks and after it (see below)
        // when the player writes to someone. addName has already placed the label; placing it
        // again at the same spot just yields the next x.
        if (parts.kind == Kind::Other || parts.kind == Kind::SendMe) x = place(addName(parts.name, x, line), x, line);
        if (!prefixKey.empty()) {
            _prefix = UiUtil::createWithBMFont(text(prefixKey) + ":", kFont, kPrefixColour);
            addChild(_prefix, kPartZ);
            x = place(_prefix, x, line);
        }
        if (parts.kind == Kind::YouSend) x = place(addName(parts.name, x, line), x, line);
        if (engine::Node* vip = UiUtil::createVipNode(parts.viplevel)) {
            addChild(vip, kPartZ);
            x = place(vip, x, line);
        }
        FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
        // Without an account there is no friend list to ask, and the row simply has no icon.
        if (friends != nullptr && friends->isFriend(parts.uid)) {
            if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kFriendFrame)) {
                fitTo(icon, s(kFriendSide), s(kFriendSide));
                addChild(icon, kPartZ);
                x = place(icon, x, line);
                _friendIcon = icon;
            }
        }
    }
    _timeLabel = UiUtil::createWithBMFont(ageText(), kFont, kTimeColour);
    addChild(_timeLabel, kPartZ);
    // The age comes last on the line and is anchored at its left, so when updataTimeLabel changes
    // its length no other part has to move.
    place(_timeLabel, x, line);

    _text = UiUtil::createTTF(parts.chattext, static_cast<float>(UiUtil::getSystemSize(kTextFont)), kTextColour,
                              engine::Size(s(kTextWidth), 0.f));
    // Anchored at its top, so further wrapped lines grow downwards into the room rowHeight added.
    // At scale 1 this leaves 72 - 56 = 16 under the text.
    _text->setAnchorPoint(engine::Vec2(0.f, 1.f));
    _text->setPosition(s(kTextX), height - s(kTextBelowTop));
    addChild(_text, kPartZ);
}

// The tag is what getNameLabel searches by. The underline is a child of the label and as wide as
// the name, so it moves with it.
engine::Label* ChatCell::addName(const std::string& name, float x, float y) {
    engine::Label* label = UiUtil::createTTF(name, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kFont))),
                                             kNameColour);
    addChild(label, kPartZ, kNameTag);
    place(label, x, y);
    const engine::Size size = label->getContentSize();
    engine::LayerColor* underline = UiUtil::createLine(kNameColour, engine::Size(size.width, s(kUnderline)));
    label->addChild(underline);
    addTouchName(label);
    return label;
}

void ChatCell::addTouchName(engine::Label* name) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The touch is passed on, so the list below can still scroll when a drag starts on a name.
    listener->setSwallowTouches(false);
    // The listener lives and dies with the label, a child of this row.
    listener->onTouchBegan = [name](engine::Touch* touch, engine::Event*) {
        if (!UiUtil::hasVisibleParents(name) || name->getParent() == nullptr) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space and not to the label's own.
        const engine::Vec2 local = name->getParent()->convertToNodeSpace(touch->getLocation());
        return name->getBoundingBox().containsPoint(local);
    };
    listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
        // _nameListener is read at the time of the tap, so it may be set or replaced after the row
        // is built. Without one the tap does nothing.
        if (_nameListener) _nameListener(name, TouchBegan);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, name);
}

engine::Label* ChatCell::getNameLabel() const { return dynamic_cast<engine::Label*>(getChildByTag(kNameTag)); }

std::string ChatCell::ageText() const {
    const int now = TimeManager::getInstance()->getCurrentTime();
    return "(" + UiUtil::timeStringFromSecond(now - _sendtime, 2) + " " + text("TXT_BASE_AGO") + ")";
}

void ChatCell::updataTimeLabel() {
    if (_timeLabel != nullptr) _timeLabel->setString(ageText());
}

void ChatCell::changeColor() {
    // _rowColor is left as it is, so restoreColor can go back to the stripe. Meanwhile getbgColor
    // reports the highlight.
    if (_background != nullptr) _background->setColor(kHighlight);
}

void ChatCell::restoreColor() {
    if (_background != nullptr) _background->setColor(_rowColor);
}

// Before a builder has run there is no background, and the answer is _rowColor's initial kEven.
engine::Color3B ChatCell::getbgColor() const { return _background != nullptr ? _background->getColor() : _rowColor; }
