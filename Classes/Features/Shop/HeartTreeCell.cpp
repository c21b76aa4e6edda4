// HeartTreeCell: one friend's row of the heart tree window, with its heart gift button and cool-down clock.
#include "Features/Shop/HeartTreeUI.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/FriendManager.h"
#include "Model/TimeManager.h"
#include "UI/ButtonWithRes.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Layout, in reference units.
constexpr float kHeadX = 25.f;
constexpr float kHeadY = 25.f;
constexpr float kLevelX = 114.f;
constexpr float kLevelFromTop = 22.f;
constexpr float kNameGap = 9.f;
// The gap of 10 plus half the icon's side of 24, because layoutName places the icon by its centre.
constexpr float kInfoGap = 10.f + 12.f;
constexpr float kInfoSide = 24.f;
constexpr int kInfoTag = 1122;
constexpr uint8_t kInfoOpacity = 85;
constexpr int kNameZ = 5;
constexpr int kInfoZ = 4;
constexpr float kVipY = 30.f;
constexpr float kGiftW = 138.f;
constexpr float kGiftH = 47.f;
constexpr float kGiftFromRight = 23.f;
constexpr float kGiftAboveBottom = 21.f;
constexpr float kClockSide = 24.f;
constexpr float kClockGap = 9.f;
constexpr float kTimeGap = 7.f;
constexpr int kFont = 17;
constexpr float kTick = 1.f;
constexpr engine::Color3B kPanelColour{242, 207, 137};
constexpr engine::Color3B kLevelBase{0, 168, 230};
constexpr engine::Color3B kLevelFill{24, 227, 255};
constexpr engine::Color3B kTextColour{102, 102, 102};
constexpr const char* kHeadName = "leftIcon";
constexpr const char* kLevelName = "levelNode";
constexpr const char* kVipName = "vipNodeMy";

// Content size leaves out a node's own scale, so it is multiplied in to get the size seen in the
// parent.
float shownWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float shownHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

HeartTreeCell* HeartTreeCell::createCell(const engine::Size& size, ZQFriend* who) {
    auto* row = new (std::nothrow) HeartTreeCell();
    if (row == nullptr) return nullptr;
    if (!row->Init(size, who)) {
        // Init fails only before it reaches Update, so no friend has been retained at this point.
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

HeartTreeCell::~HeartTreeCell() {
    unscheduleAllCallbacks();
    if (_friend != nullptr) _friend->release();
}

bool HeartTreeCell::Init(const engine::Size& size, ZQFriend* who) {
    if (who == nullptr || !engine::Node::init()) return false;
    setContentSize(size);
    // Read once per row and needed before Update, whose last step works out the remaining
    // cool-down from it.
    _cooldown = UiUtil::getGlobalValue("GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN");
    _panel = UiUtil::createShadowBg(kPanelColour, size, 0, 0, 0, 0, 0, 0, false);
    if (_panel == nullptr) return false;
    addChild(_panel);
    Update(who);
    return true;
}

// Serves both the first fill and a change of friend: parts found by name are refreshed, missing
// ones are made. A null friend leaves the row as it was.
void HeartTreeCell::Update(ZQFriend* who) {
    if (who == nullptr || _panel == nullptr) return;
    // The new friend is retained before the old one is released, as both may be the same object
    // and the release could otherwise destroy it.
    who->retain();
    if (_friend != nullptr) _friend->release();
    _friend = who;
    const engine::Size size = _panel->getContentSize();

    if (engine::Node* head = _panel->getChildByName(kHeadName)) {
        UiUtil::UpdateHeadIconNode(head, who->getFuid(), 0, "");
    } else if ((head = UiUtil::createHeadIconNode(who->getFuid(), 0, true)) != nullptr) {
        head->setName(kHeadName);
        head->setPosition(s(kHeadX), s(kHeadY));
        _panel->addChild(head);
    }

    if (engine::Node* level = _panel->getChildByName(kLevelName)) {
        UiUtil::UpdateLevelNode(level, who->getUserexp());
    } else if ((level = UiUtil::createLevelNode(who->getUserexp(), true, kLevelBase, kLevelFill)) != nullptr) {
        level->setPosition(s(kLevelX), size.height - s(kLevelFromTop) - shownHeight(level));
        _panel->addChild(level);
    }

    auto* name = dynamic_cast<engine::Label*>(_panel->getChildByName(kNameName));
    engine::Node* info = _panel->getChildByName(kInfoName);
    if (name != nullptr && info != nullptr) {
        name->setString(who->getUsername());
    } else if (name == nullptr && info == nullptr) {
        name = UiUtil::createWithTTF(who->getUsername(), static_cast<float>(UiUtil::getSystemSize(kFont)),
                                     engine::Color3B::WHITE);
        name->setName(kNameName);
        name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        const engine::Node* level = _panel->getChildByName(kLevelName);
        if (level != nullptr) {
            // The name starts to the right of the level node and is centred on its height, which
            // is why the level part is handled first.
            name->setPosition(level->getPositionX() + shownWidth(level) + s(kNameGap),
                              level->getPositionY() + shownHeight(level) / 2);
        }
        _panel->addChild(name, kNameZ);
        if (auto* icon = engine::Sprite::createWithSpriteFrameName("icon_user_info.png")) {
            ScaleFactor::stretchTo(icon, s(kInfoSide), s(kInfoSide));
            icon->setOpacity(kInfoOpacity);
            icon->setName(kInfoName);
            _panel->addChild(icon, kInfoZ, kInfoTag);
        }
    }
    // Needed on each update, since another name has another width and the icon follows its end.
    layoutName();

    if (engine::Node* vip = _panel->getChildByName(kVipName)) {
        (void)vip;
        UiUtil::UpdateVipNode(_panel, who->getVipLevel());
    } else if ((vip = UiUtil::createVipNode(who->getVipLevel())) != nullptr) {
        const engine::Node* shownName = _panel->getChildByName(kNameName);
        // Lines up with the left edge of the name, so the name must have been placed before.
        vip->setPosition(shownName != nullptr ? shownName->getPositionX() : 0.f, s(kVipY));
        _panel->addChild(vip);
    }

    refreshGift();
}

void HeartTreeCell::layoutName() {
    const engine::Node* name = _panel->getChildByName(kNameName);
    engine::Node* info = _panel->getChildByName(kInfoName);
    if (name == nullptr || info == nullptr) return;
    // The name is anchored at its left edge. At x 200 with a width of 100 the icon's centre goes
    // to 322 in unscaled units, and its left edge to 310.
    info->setPosition(name->getPositionX() + shownWidth(name) + s(kInfoGap), name->getPositionY());
}

// Worked out anew from the friend's heart time and the current time, not counted down, so late or
// missed ticks add no error. Without a friend the answer is 0, which counts as ready.
int HeartTreeCell::secondsLeft() const {
    if (_friend == nullptr) return 0;
    return HeartTreeUI::secondsUntilReady(_cooldown, _friend->getHeartstime(), TimeManager::getInstance()->getCurrentTime());
}

void HeartTreeCell::refreshGift() {
    const int remaining = secondsLeft();
    CreateRightBtn(remaining <= 0, remaining);
}

// Makes the button on the first call and only recolours it later. The listener is added once and
// stays through the cool-down, so a tap reaches onGift in either state. The clock and its text
// follow the same flag.
void HeartTreeCell::CreateRightBtn(bool ready, int remaining) {
    if (_panel == nullptr) return;
    const engine::Color3B colour = ready ? kReady : kCooling;
    if (_gift != nullptr) {
        _gift->setColor(colour);
    } else {
        _gift = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kGiftW), s(kGiftH)), colour,
                                            text("TXT_GIFT1"), "icon_heart.png");
        if (_gift == nullptr) return;
        _gift->setName(kGiftName);
        const engine::Size panel = _panel->getContentSize();
        const engine::Size button = _gift->getContentSize();
        // Placed by its centre. In a panel 600 wide, a button of 138 by 47 gets x = 600 - 23 - 69
        // = 508 and y = 21 + 23.5 = 44.5, before scaling.
        _gift->setPosition(panel.width - s(kGiftFromRight) - button.width / 2, s(kGiftAboveBottom) + button.height / 2);
        _gift->addTouchEndedListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) onGift();
        });
        _panel->addChild(_gift);
    }

    engine::Node* clock = _panel->getChildByName(kClockName);
    auto* left = dynamic_cast<engine::Label*>(_panel->getChildByName(kTimeName));
    // Clock and text are made at the first cool-down, so a row that has always been ready never
    // has them. Afterwards they are only shown or hidden.
    if (clock == nullptr && left == nullptr && !ready) {
        const engine::Size button = _gift->getContentSize();
        const float buttonLeft = _gift->getPositionX() - button.width / 2;
        const float buttonBottom = _gift->getPositionY() - button.height / 2;
        if ((clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png")) != nullptr) {
            ScaleFactor::stretchTo(clock, s(kClockSide), s(kClockSide));
            clock->setName(kClockName);
            clock->setPosition(buttonLeft - s(kClockGap) - s(kClockSide) / 2, buttonBottom + s(kClockSide) / 2);
            _panel->addChild(clock);
        }
        left = UiUtil::createWithBMFont("", ResourceManager::getInstance()->getBMFontFileName(), kFont, kTextColour);
        left->setName(kTimeName);
        left->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        const engine::Vec2 at = clock != nullptr ? clock->getPosition()
                                                 : engine::Vec2(buttonLeft - s(kClockGap) - s(kClockSide) / 2,
                                                                buttonBottom + s(kClockSide) / 2);
        // Anchored on the right, so a longer time grows away from the clock. With the button's
        // left edge at 439, the clock's centre is at 439 - 9 - 12 = 418 and the text ends at 418 -
        // 12 - 7 = 399.
        left->setPosition(at.x - s(kClockSide) / 2 - s(kTimeGap), at.y);
        _panel->addChild(left);
    }
    if (clock != nullptr) clock->setVisible(!ready);
    if (left != nullptr) {
        left->setVisible(!ready);
        if (!ready) left->setString(UiUtil::timeStringFromSecond(remaining, 1));
    }

    // Stopped first in every case: a row that changes from a cooling friend to a ready one must
    // not go on ticking, and a cooling one starts a fresh interval.
    unschedule(ENGINE_SEL_SCHEDULE(HeartTreeCell::updateTimeLabel));
    if (!ready && remaining > 0) schedule(ENGINE_SEL_SCHEDULE(HeartTreeCell::updateTimeLabel), kTick);
}

// Runs once a second during the cool-down. At less than one second left it switches the row to
// ready, which recolours the button and hides clock and text.
void HeartTreeCell::updateTimeLabel(float /*dt*/) {
    const int remaining = secondsLeft();
    auto* left = dynamic_cast<engine::Label*>(_panel->getChildByName(kTimeName));
    if (left != nullptr && left->isVisible()) left->setString(UiUtil::timeStringFromSecond(remaining, 1));
    if (remaining < 1) CreateRightBtn(true, 0);  // stops this callback too
}

// The position is in the panel's coordinates. Zero stands for a row without the icon.
engine::Vec2 HeartTreeCell::getImagePos() const {
    const engine::Node* info = _panel != nullptr ? _panel->getChildByName(kInfoName) : nullptr;
    return info != nullptr ? info->getPosition() : engine::Vec2::ZERO;
}

void HeartTreeCell::onGift() {
    // The window is found at the time of the tap, so the row keeps no pointer to it.
    for (engine::Node* up = getParent(); up != nullptr; up = up->getParent()) {
        // The nearest HeartTreeUI above the row gets the tap together with the row itself. In a
        // row outside such a window the tap does nothing.
        if (auto* window = dynamic_cast<HeartTreeUI*>(up)) {
            window->BtnEnableCallBack(this);
            return;
        }
    }
}
