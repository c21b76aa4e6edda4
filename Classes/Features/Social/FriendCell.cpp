// FriendCell and AddFriendCell: the player part both rows share, the friend row's gift and the application row's answers.
#include "Features/Social/FriendCell.h"

#include <algorithm>
#include <new>

#include "Features/Social/FriendsKit.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/FriendManager.h"
#include "Model/ModelShorthands.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ResAction.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using friends::text;

namespace {

// Both rows: the panel and the player part.
const engine::Color3B kPanelColour(242, 207, 137);
// Lengths here are unscaled and go through s() where they are used. Width and height size both the
// panel and the row's own content size, so the two stay equal.
constexpr float kPanelWidth = 643.f;
constexpr float kPanelHeight = 124.f;
constexpr const char* kHeadName = "leftIcon";
constexpr const char* kLevelName = "leftLevel";
constexpr float kHeadX = 26.f;
constexpr float kHeadY = 23.f;
constexpr float kLevelX = 108.f;
constexpr float kLevelSide = 48.f;
// The first term is the gap above the level badge and the second is the badge's side, so it must
// change together with kLevelSide.
constexpr float kLevelFromTop = 24.f + 48.f;
constexpr float kGap = 6.f;
constexpr float kInfoSide = 24.f;
constexpr int kInfoTag = 1122;
// Out of 255, so the icon is drawn at one third of full opacity.
constexpr uint8_t kInfoOpacity = 85;
constexpr float kVipAboveBottom = 33.f;
constexpr float kMarkSide = 16.f;
constexpr float kMarkInset = 8.f;
// Held unscaled like the other lengths; menuAnchor applies s() to each coordinate when it is
// called.
const engine::Vec2 kMenuAnchor(12.f, 24.f);

// The friend row's gift button and clock.
constexpr float kGiftWidth = 138.f;
constexpr float kGiftHeight = 47.f;
constexpr float kGiftFromRight = 22.f;
constexpr float kGiftAboveBottom = 20.f;
constexpr float kClockSide = 24.f;
constexpr float kClockGap = 6.f;
constexpr float kClockAboveButtonBottom = 12.f;
constexpr float kTimeGap = 4.f;

// The application row's age and answer buttons.
constexpr float kAgeFromRight = 22.f;
constexpr float kAgeAboveBottom = 75.f;
constexpr float kAnswerSide = 40.f;
constexpr float kAnswerIconSide = 24.f;
constexpr float kAnswerFromRight = 22.f;
constexpr float kAnswerAboveBottom = 21.f;
constexpr float kAnswerGap = 13.f;
// twoBtnCallBack compares against this tag alone, so a button with any other tag would count as an
// acceptance.
constexpr int kRefuseTag = 1;
constexpr int kAcceptTag = 2;
const engine::Color3B kRefuseColour(242, 146, 41);

engine::Node* makePanel() {
    return UiUtil::createShadowBg(kPanelColour, engine::Size(s(kPanelWidth), s(kPanelHeight)), 0, 8.f, 10.f, 8.f,
                                  10.f, 4.f, false);
}

/** Name, info icon and VIP badge follow the name's width, so a rebind lays them out again. */
void layoutMiddle(engine::Node* panel) {
    // Everything here hangs off the level badge and the name, so if either is absent nothing is
    // moved. The info icon and the VIP badge are optional.
    engine::Node* level = panel->getChildByName(kLevelName);
    auto* name = dynamic_cast<engine::Label*>(panel->getChildByName(FriendCell::kNameName));
    if (level == nullptr || name == nullptr) return;
    // Half the side is added because the badge's position is taken as its centre. At scale 1 the
    // right edge is 108 + 24 = 132, and the name starts 6 further on, at 138.
    const float levelRight = level->getPositionX() + s(kLevelSide) / 2;
    name->setPosition(levelRight + s(kGap), level->getPositionY());
    // Content size leaves out the node's own scale, hence the multiplication. A name 100 wide at
    // scale 1 ends at 238, which puts the info icon's centre at 238 + 6 + 12 = 256.
    const float nameRight = name->getPositionX() + name->getContentSize().width * name->getScaleX();
    if (engine::Node* info = panel->getChildByName(FriendCell::kInfoName)) {
        info->setPosition(nameRight + s(kGap) + s(kInfoSide) / 2, name->getPositionY());
    }
    // The badge lines up with the name's left edge, so a longer name does not push it sideways.
    if (engine::Node* vip = panel->getChildByTag(145)) vip->setPosition(name->getPositionX(), s(kVipAboveBottom));
}

// Each part that can come back null is skipped by itself, so a missing picture does not stop the
// row from being built. The names given here are how updatePlayerPart, layoutMiddle and menuAnchor
// find the parts later, so they must stay in step.
void buildPlayerPart(engine::Node* panel, const ZQFriend* who) {
    const engine::Size size = panel->getContentSize();
    if (engine::Node* head = UiUtil::createHeadIconNode(who->getFuid(), who->getGender(), true)) {
        head->setName(kHeadName);
        head->setPosition(s(kHeadX), s(kHeadY));
        panel->addChild(head);
    }
    if (engine::Node* level = UiUtil::createLevelNode(who->getUserexp(), true, engine::Color3B(0, 168, 230),
                                                      engine::Color3B(24, 227, 255))) {
        level->setName(kLevelName);
        ScaleFactor::stretchTo(level, s(kLevelSide), s(kLevelSide));
        // Measures down from the top, then back up half a side to reach the centre: for a panel
        // 124 high, 124 - 72 + 24 = 76.
        level->setPosition(s(kLevelX), size.height - s(kLevelFromTop) + s(kLevelSide) / 2);
        panel->addChild(level);
    }
    engine::Label* name = UiUtil::createTTF(who->getUsername(), static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B::WHITE);
    name->setName(FriendCell::kNameName);
    // With the anchor at the left middle, a longer name grows to the right from a fixed start,
    // which the width sum in layoutMiddle relies on.
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    panel->addChild(name);
    if (auto* info = engine::Sprite::createWithSpriteFrameName("icon_user_info.png")) {
        ScaleFactor::stretchTo(info, s(kInfoSide), s(kInfoSide));
        info->setOpacity(kInfoOpacity);
        panel->addChild(info, 0, kInfoTag);
        info->setName(FriendCell::kInfoName);
    }
    if (engine::Node* vip = UiUtil::createVipNode(who->getVipLevel())) {
        vip->setAnchorPoint(engine::Vec2::ZERO);
        panel->addChild(vip);
    }
    // Comes last because it needs the finished name label for its width and the other parts
    // already attached to the panel.
    layoutMiddle(panel);
}

// Changes the existing parts in place instead of rebuilding them. The layout has to follow the new
// name and VIP level, since the icon's place depends on the width of the new text.
void updatePlayerPart(engine::Node* panel, const ZQFriend* who) {
    if (engine::Node* head = panel->getChildByName(kHeadName)) UiUtil::UpdateHeadIconNode(head, who->getFuid(), who->getGender(), "");
    if (engine::Node* level = panel->getChildByName(kLevelName)) UiUtil::UpdateLevelNode(level, who->getUserexp());
    if (auto* name = dynamic_cast<engine::Label*>(panel->getChildByName(FriendCell::kNameName))) name->setString(who->getUsername());
    UiUtil::UpdateVipNode(panel, who->getVipLevel());
    layoutMiddle(panel);
}

/** The new mark at the panel's top right, made on its first show. */
void showNewMark(engine::Node* panel, bool show) {
    engine::Node* mark = panel->getChildByName(FriendCell::kNewMarkName);
    // Asking to hide a mark that was never made creates nothing. Once made, the mark stays on the
    // panel and is only switched on and off.
    if (mark == nullptr && show) {
        mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
        if (mark == nullptr) return;
        ScaleFactor::stretchTo(mark, s(kMarkSide), s(kMarkSide));
        mark->setName(FriendCell::kNewMarkName);
        const engine::Size size = panel->getContentSize();
        mark->setPosition(size.width - s(kMarkInset), size.height - s(kMarkInset));
        // Depth 5 keeps the mark above the row's buttons, which are added at depth 2.
        panel->addChild(mark, 5);
    }
    if (mark != nullptr) mark->setVisible(show);
}

// Adds the icon's place inside the panel to the panel's own place, so the result is in the row's
// coordinates, not the world's. It is the zero point when there is no panel or no icon.
engine::Vec2 menuAnchor(const engine::Node* panel) {
    const engine::Node* info = panel != nullptr ? panel->getChildByName(FriendCell::kInfoName) : nullptr;
    if (info == nullptr) return engine::Vec2::ZERO;
    return panel->getPosition() + info->getPosition() + engine::Vec2(s(kMenuAnchor.x), s(kMenuAnchor.y));
}

}  // namespace

// --- the friend row --------------------------------------------------------------------------

FriendCell* FriendCell::createFDCell(ZQFriend* friendOrNull) {
    // The row joins the autorelease pool only after Init succeeds, so a failed one is still solely
    // owned here and can be deleted directly. The caller must add the returned row to a parent or
    // retain it to keep it alive.
    auto* row = new (std::nothrow) FriendCell();
    if (row == nullptr) return nullptr;
    if (!row->Init(friendOrNull)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool FriendCell::Init(ZQFriend* friendOrNull) {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(s(kPanelWidth), s(kPanelHeight)));
    // Read before the branch on the friend, so a row that starts without one already has its
    // cooldown if Update later gives it a friend.
    _cooldown = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN");
    _friend = friendOrNull;
    if (friendOrNull == nullptr) {
        addFriends(true);
        return true;
    }
    addFriends(false);
    // A cooldown of 0 makes Init fail before any panel is built, and createFDCell then returns
    // null. A row without a friend has returned earlier and does not meet this test.
    return _cooldown != 0 && buildFriendPanel();
}

// Needs _friend to be set already. _panel must be assigned before InitRightBtn runs, because the
// button is placed and attached through that member.
bool FriendCell::buildFriendPanel() {
    _panel = makePanel();
    if (_panel == nullptr) return false;
    addChild(_panel);
    buildPlayerPart(_panel, _friend);
    InitRightBtn(isGiftReady());
    showNewMark(_panel, _friend->getNewflag() != 0);
    return true;
}

// Ready from the exact second the cooldown ends. With a cooldown of 3600 and a last gift at 10000,
// 13599 is too early and 13600 is ready.
bool FriendCell::isGiftReady() const { return _friend != nullptr && now() - _friend->getChickentime() >= _cooldown; }

// Mirrors isGiftReady: in the same example it gives 1 at 13599 and 0 at 13600. It is not clamped
// and goes negative later on, so callers have to test for zero or less.
int FriendCell::secondsLeft() const { return _friend != nullptr ? _cooldown + _friend->getChickentime() - now() : 0; }

// Rebinds the row to another friend or to none. _friend is stored first because the gift helpers
// read it and not the argument. With null the friend panel is hidden but kept, ready for the next
// friend.
void FriendCell::Update(ZQFriend* friendOrNull, bool keepUpNode) {
    _friend = friendOrNull;
    if (friendOrNull == nullptr) {
        addFriends(true);
        return;
    }
    addFriends(false);
    if (_panel == nullptr) {
        // A meet-new-friends row given a friend: the friend part is made now.
        if (!buildFriendPanel()) _panel = nullptr;
        // Nothing is left to refresh, as the new panel was filled from the same friend a moment
        // ago.
        return;
    }
    _panel->setVisible(true);
    updatePlayerPart(_panel, friendOrNull);
    UpdateRightBtn(isGiftReady());
    if (!keepUpNode) {
        // This node is looked up on the row and not on the panel, so refreshing the panel leaves
        // it alone; keepUpNode decides whether it survives the rebind.
        if (engine::Node* up = getChildByName("upNode")) up->removeFromParent();
    }
    showNewMark(_panel, friendOrNull->getNewflag() != 0);
}

// Keeps the two faces of the row exclusive: showing one hides the other. Either may not exist yet,
// as when Init calls this before the friend panel is made, hence the null tests.
void FriendCell::addFriends(bool show) {
    if (show && _meet == nullptr) {
        _meet = friends::createMeetFriendsPanel();
        addChild(_meet);
    }
    if (_meet != nullptr) _meet->setVisible(show);
    if (_panel != nullptr) _panel->setVisible(!show);
}

void FriendCell::InitRightBtn(bool ready) {
    _gift = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kGiftWidth), s(kGiftHeight)),
                                        ready ? friends::kBlue : friends::kGrey, text("TXT_GIFT1"), "icon_energy.png");
    if (_gift == nullptr) return;
    _gift->setName(kGiftName);
    _gift->setSwallowTouchbutton(true);
    const engine::Size panel = _panel->getContentSize();
    const engine::Size size = _gift->getContentSize();
    // Turns edge distances into a centre position. For a 138 by 47 button on a 643-wide panel, x
    // is 643 - 22 - 69 = 552 and y is 20 + 23.5 = 43.5.
    _gift->setPosition(panel.width - s(kGiftFromRight) - size.width / 2, s(kGiftAboveBottom) + size.height / 2);
    // The listener holds a bare pointer to the row. The button is a descendant of that row and
    // must not be kept alive beyond it.
    _gift->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) ChickenBtnCallBack();
    });
    _panel->addChild(_gift, 2);
    // Runs after the button is placed and attached, because the clock and the time label take
    // their positions from it.
    UpdateRightBtn(ready);
}

void FriendCell::UpdateRightBtn(bool ready) {
    if (_gift == nullptr || _panel == nullptr) return;
    _gift->setColor(ready ? friends::kBlue : friends::kGrey);
    auto* clock = _panel->getChildByName(kClockName);
    auto* left = dynamic_cast<engine::Label*>(_panel->getChildByName(kTimeName));
    const int remaining = secondsLeft();
    // Both tests matter. After a tap the caller passes false, but if the friend's stored gift time
    // is still the old one, nothing remains to count and the button stays grey without a clock.
    if (ready || remaining <= 0) {
        if (clock != nullptr) clock->setVisible(false);
        if (left != nullptr) left->setVisible(false);
        return;
    }
    // With the button centred at 552 by 43.5, its left edge is 483 and its bottom 20. The clock's
    // centre is then at 483 - 6 - 12 = 465 by 32, and the label's right edge at 483 - 6 - 24 - 4 =
    // 449.
    const float buttonLeft = _gift->getPositionX() - _gift->getContentSize().width / 2;
    const float buttonBottom = _gift->getPositionY() - _gift->getContentSize().height / 2;
    if (clock == nullptr) {
        clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png");
        if (clock != nullptr) {
            ScaleFactor::stretchTo(clock, s(kClockSide), s(kClockSide));
            clock->setName(kClockName);
            clock->setPosition(buttonLeft - s(kClockGap) - s(kClockSide) / 2, buttonBottom + s(kClockAboveButtonBottom));
            _panel->addChild(clock);
        }
    }
    // Placed from the button and not from the clock sprite, so the time still shows in the right
    // spot if the sprite could not be made. The right-hand anchor lets longer text grow away from
    // the clock.
    if (left == nullptr) {
        left = friends::plainLabel("", 17.f, friends::kMuted);
        left->setName(kTimeName);
        left->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        const float clockLeft = buttonLeft - s(kClockGap) - s(kClockSide);
        left->setPosition(clockLeft - s(kTimeGap), buttonBottom + s(kClockAboveButtonBottom));
        _panel->addChild(left);
    }
    if (clock != nullptr) clock->setVisible(true);
    left->setVisible(true);
    // Writes the time as it stands at this call; the text does not run down by itself, so it
    // changes when the method is called again.
    left->setString(UiUtil::timeStringFromSecond(remaining, 1));
}

// A grey button still receives taps, so readiness is checked again here, and an early tap gets a
// message instead of a request.
void FriendCell::ChickenBtnCallBack() {
    if (_friend == nullptr) return;
    if (!isGiftReady()) {
        friends::toast(text("TXT_FRIEND_SEND_CHICKEN_COOLDOWN_TIPS"), friends::kOrange);
        return;
    }
    OperationSceneServerLogic::requestPresentedChickenForFriend(_friend->getFuid());
    // Must come before UpdateRightBtn(false). That call turns the button grey, and
    // doBtnClickAction returns at once on a grey button, so in the other order the reward
    // animation would not play.
    doBtnClickAction();
    UpdateRightBtn(false);
}

void FriendCell::doBtnClickAction() {
    // The button's colour doubles as its state: grey means already given, which stops the
    // animation from playing twice.
    if (_gift == nullptr || _gift->getColor() == friends::kGrey) return;
    _gift->setColor(friends::kGrey);
    const std::vector<int> reward = UiUtil::getPayRes("GLOBAL_GIFT_CHICKEN_REWARDS");
    // The animation needs the first two numbers as a pair. With fewer the button is already grey,
    // but nothing flies out.
    if (reward.size() < 2) return;
    const engine::Size size = _gift->getContentSize();
    // The point is in the button's own space, measured from its lower left corner: (69, 47) for a
    // 138 by 47 button, the middle of its top edge.
    const engine::Vec2 top = _gift->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    ResAction::createAction({{reward[0], reward[1]}}, top);
}

// Only greys the button: it sends no request, plays no animation and starts no countdown, so the
// gifts themselves have to be requested by the caller.
void FriendCell::giftAll() {
    if (_gift == nullptr && _panel != nullptr && isGiftReady()) {
        _gift = dynamic_cast<ButtonWithResCenter*>(_panel->getChildByName(kGiftName));
    }
    if (_gift != nullptr && _gift->getColor() != friends::kGrey) _gift->setColor(friends::kGrey);
}

engine::Vec2 FriendCell::getSmallImgPos() const { return menuAnchor(_panel); }

// --- the application row ---------------------------------------------------------------------

AddFriendCell* AddFriendCell::createAddFdCell(ZQFriend* application) {
    auto* row = new (std::nothrow) AddFriendCell();
    if (row == nullptr) return nullptr;
    if (!row->initByCell(application)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Unlike FriendCell, this row has no form without a player, so null fails creation. Both _friend
// and _panel are set before initRightBtn, which reads them for the age text.
bool AddFriendCell::initByCell(ZQFriend* application) {
    if (application == nullptr || !engine::Node::init()) return false;
    _friend = application;
    setContentSize(engine::Size(s(kPanelWidth), s(kPanelHeight)));
    _panel = makePanel();
    if (_panel == nullptr) return false;
    addChild(_panel);
    buildPlayerPart(_panel, application);
    initRightBtn();
    showNewMark(_panel, application->getNewflag() != 0);
    return true;
}

// Null is ignored and the row keeps showing its former application. The answer buttons need no
// rebinding, because they report the row itself and not the application they were built with.
void AddFriendCell::updateByCell(ZQFriend* application) {
    if (application == nullptr) return;
    _friend = application;
    updatePlayerPart(_panel, application);
    updateRightTimeLb();
    showNewMark(_panel, application->getNewflag() != 0);
}

void AddFriendCell::initRightBtn() {
    const engine::Size size = _panel->getContentSize();
    engine::Label* age = friends::plainLabel("", 17.f, friends::kDark);
    age->setName(kTimeName);
    age->setAnchorPoint(engine::Vec2(1.f, 0.f));
    age->setPosition(size.width - s(kAgeFromRight), s(kAgeAboveBottom));
    _panel->addChild(age);
    // Has to follow the naming and adding of the label, since the method finds it by name among
    // the panel's children.
    updateRightTimeLb();

    const engine::Size side(s(kAnswerSide), s(kAnswerSide));
    const float y = s(kAnswerAboveBottom) + side.height / 2;
    // On a 643-wide panel the refuse button is centred at 643 - 22 - 20 = 601 and the accept
    // button at 601 - 40 - 13 = 548, which leaves 13 between their edges.
    const float refuseX = size.width - s(kAnswerFromRight) - side.width / 2;
    const struct {
        const char* name;
        const char* icon;
        engine::Color3B colour;
        int tag;
        float x;
    } answers[] = {
        {kNoName, "icon_cross_mark.png", kRefuseColour, kRefuseTag, refuseX},
        {kYesName, "icon_check_mark.png", friends::kGreen, kAcceptTag, refuseX - side.width - s(kAnswerGap)},
    };
    for (const auto& a : answers) {
        ButtonNormal* button = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", side, a.colour, a.icon, true);
        // Positions were worked out beforehand, so a button that cannot be made leaves its place
        // empty and the other one does not shift.
        if (button == nullptr) continue;
        button->setIconSize(engine::Size(s(kAnswerIconSide), s(kAnswerIconSide)));
        button->setName(a.name);
        button->setTag(a.tag);
        button->setPosition(a.x, y);
        // Copied out of the table because the listener outlives it: the answers array ends with
        // this method, and a captured reference to its entry would dangle.
        const int tag = a.tag;
        button->addTouchListener([this, tag](engine::Ref*, TouchType t) {
            if (t == TouchReleased) twoBtnCallBack(tag);
        });
        _panel->addChild(button, 2);
    }
}

void AddFriendCell::updateRightTimeLb() {
    auto* age = _panel != nullptr ? dynamic_cast<engine::Label*>(_panel->getChildByName(kTimeName)) : nullptr;
    if (age == nullptr || _friend == nullptr) return;
    // Shows the time since the application was created, so 300 seconds after creation the text
    // covers 300 seconds. The localised word is appended after the time in every language.
    age->setString(UiUtil::timeStringFromSecond(now() - _friend->getCreattime(), 1) + " " + text("TXT_BASE_AGO"));
}

// The row decides nothing itself: it passes true for accept, false for refuse, and its own pointer
// so the delegate knows which row was tapped. Without a delegate the tap has no effect.
void AddFriendCell::twoBtnCallBack(int tag) {
    if (_delegate != nullptr) _delegate->yesOrNoClick(tag != kRefuseTag, this);
}

engine::Vec2 AddFriendCell::getSmallImgPos() const { return menuAnchor(_panel); }
