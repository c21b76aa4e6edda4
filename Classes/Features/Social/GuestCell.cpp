// GuestCell: building and refilling a guest-book row, its colours, the age text and the private-entry eye.
#include "Features/Social/GuestCell.h"

#include <new>

#include "Features/Social/GuestBookInfoData.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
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
// The mark's centre sits 12 + 7 units past the badge's right edge: 12 is half of the 24-unit mark,
// so 7 units stay free between badge and mark. If kFriendSide changes, the 12 has to change with
// it.
constexpr float kFriendSide = 24.f;
constexpr float kFriendAfterBadge = 12.f + 7.f;
constexpr float kTimeAfterFriend = 8.f;
constexpr float kContentX = 60.f;
constexpr float kContentBelowTop = 56.f;
constexpr float kContentNarrower = 58.f;
constexpr float kWindmillSide = 40.f;
constexpr float kTurnSeconds = 1.7f;
constexpr float kEyeSide = 32.f;
// The eye is anchored at its top right corner, so this is the x of its right edge, counted from
// the row's left and independent of the row's width.
constexpr float kEyeRight = 736.f;
constexpr float kEyeBelowTop = 12.f;
constexpr float kEyePressScale = 0.9f;
constexpr float kEyePressTime = 0.03f;
constexpr float kEyeReleaseTime = 0.1f;
constexpr int kFont = 17;
constexpr int kBadgeZ = 2;
constexpr int kNameZ = 4;
constexpr int kFriendZ = 120;
constexpr int kEyeZ = 12;
constexpr int kWindmillZ = 1000;
constexpr int kVipTag = 145;  // the badge's own tag, by which UiUtil refills it

const engine::Color3B kEven(248, 244, 233);
const engine::Color3B kOdd(217, 232, 217);
const engine::Color3B kHighlight(249, 233, 202);
const engine::Color3B kOwnName(173, 51, 51);
const engine::Color3B kOtherName(90, 170, 197);
const engine::Color3B kTimeColour(153, 153, 153);
const engine::Color3B kContentColour(102, 102, 102);
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";
constexpr const char* kFriendFrame = "icon_my_friend.png";
constexpr const char* kWindmillFrame = "icon_loading_windmill.png";
constexpr const char* kEyeFrame = "icon_guestbook_eye.png";

engine::Label* systemLabel(const std::string& value, const engine::Color3B& colour, const engine::Size& box = engine::Size::ZERO) {
    return UiUtil::createTTF(value, static_cast<float>(UiUtil::getSystemSize(kFont)), colour, box);
}

}  // namespace

// The row comes back autoreleased, so the caller has to add it to a parent or retain it before the
// pool is drained. A failed setup is deleted directly, since it was never handed to the pool.
GuestCell* GuestCell::createGuestCell(int index, GuestBookInfoData* entry, const engine::Size& size) {
    auto* cell = new (std::nothrow) GuestCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initWithCell(index, entry, size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool GuestCell::initWithCell(int index, GuestBookInfoData* entry, const engine::Size& size) {
    if (!init()) return false;
    fill(index, entry, size);
    return true;
}

void GuestCell::updataCell(int index, GuestBookInfoData* entry, const engine::Size& size) { fill(index, entry, size); }

// Shared by new and reused rows. The fields are set first because showLoading and fillEntry lay
// out from _size. With a null entry the old labels keep their last content under the hidden
// background until the next real entry overwrites them. The eye is left alone here; addEyes brings
// it up to date.
void GuestCell::fill(int index, GuestBookInfoData* entry, const engine::Size& size) {
    _index = index;
    _entry = entry;
    _size = size;
    setContentSize(size);
    // Index 4 gives kEven, index 5 kOdd. The colour is remembered so that restoreColor can undo a
    // highlight.
    _ownColour = index % 2 == 0 ? kEven : kOdd;
    if (_background == nullptr) {
        _background = engine::LayerColor::create(engine::Color4B(_ownColour.r, _ownColour.g, _ownColour.b, 255),
                                                 size.width, size.height);
        addChild(_background);
        MaterialUtil::getInstance()->addMaterial(_background, kMaterial);
    } else {
        _background->setContentSize(size);
        // Also clears a highlight the row still carried from its previous use.
        _background->setColor(_ownColour);
    }
    showLoading(entry == nullptr);
    if (entry != nullptr) fillEntry(*entry);
}

void GuestCell::showLoading(bool loading) {
    _background->setVisible(!loading);
    // The windmill is a child of the row, not of the background, or it would vanish along with it.
    // It is made on the first loading pass only, so rows that never load never carry one.
    if (loading && _windmill == nullptr) {
        _windmill = engine::Sprite::createWithSpriteFrameName(kWindmillFrame);
        if (_windmill != nullptr) {
            ScaleFactor::setScaleNumber(_windmill, s(kWindmillSide), s(kWindmillSide));
            addChild(_windmill, kWindmillZ);
        }
    }
    if (_windmill == nullptr) return;
    // Without this, a row filled as loading twice would run two rotations at once and turn at
    // double speed. It also ends the endless action once the row shows an entry.
    _windmill->stopAllActions();
    _windmill->setVisible(loading);
    _windmill->setPosition(_size.width / 2, _size.height / 2);
    if (loading) _windmill->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360.f)));
}

// Each part is looked up, made if missing and refilled otherwise. The order matters: the name's
// width places the badge, the badge holds the friend mark and the age label, and the mark's
// visibility places the age.
void GuestCell::fillEntry(const GuestBookInfoData& entry) {
    _creattime = entry.getCreattime();
    // y grows upwards, so the line is measured down from the top: at scale 1, a row 100 high puts
    // it at y 68. Taller rows keep the same distance to the top.
    const float line = _size.height - s(kLineBelowTop);

    auto* level = _background->getChildByTag(kLevelTag);
    if (level == nullptr) {
        level = UiUtil::createLevelNode(entry.getUserexp(), true, kLevelBase, kLevelFill);
        if (level != nullptr) {
            ScaleFactor::setScaleNumber(level, s(kLevelSide), s(kLevelSide));
            level->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            _background->addChild(level, kBadgeZ, kLevelTag);
        }
    } else {
        UiUtil::UpdateLevelNode(level, entry.getUserexp());
    }
    if (level != nullptr) level->setPosition(s(kLeft), line);

    // Who wrote it is decided by id: a name can be taken by anyone.
    const bool mine = myAccount != nullptr && entry.getPuid() == myAccount->getUid();
    auto* name = dynamic_cast<engine::Label*>(_background->getChildByTag(kNameTag));
    if (name == nullptr) {
        name = systemLabel("", kOtherName);
        name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _background->addChild(name, kNameZ, kNameTag);
    }
    // The text must be set before the badge is placed, as the badge's x is read from the label's
    // new width.
    name->setString(mine ? text("TXT_GUESTBOOK_YOU_WRITE") : entry.getUsername());
    name->setColor(mine ? kOwnName : kOtherName);
    name->setPosition(s(kLeft) + s(kLevelSide) + s(kGap), line);

    // Found by name, which is given to the real badge and to the empty holder alike.
    engine::Node* vip = getVipNode();
    if (vip == nullptr) {
        vip = UiUtil::createVipNode(entry.getViplevel());
        // Without its picture the badge is an empty holder, so the friend mark and the age still show.
        if (vip == nullptr) {
            vip = engine::Node::create();
            vip->setTag(kVipTag);
        }
        vip->setName(kVipName);
        vip->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _background->addChild(vip, kBadgeZ);
    } else {
        UiUtil::UpdateVipNode(_background, entry.getViplevel());
    }
    // At scale 1 the name starts at 6 + 50 + 6 = 62; a name 80 wide puts the badge at 62 + 80 + 6
    // = 148.
    vip->setPosition(name->getPositionX() + name->getBoundingBox().size.width + s(kGap), line);

    engine::Node* mark = vip->getChildByTag(kFriendTag);
    if (mark == nullptr) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kFriendFrame)) {
            ScaleFactor::setScaleNumber(icon, s(kFriendSide), s(kFriendSide));
            vip->addChild(icon, kFriendZ, kFriendTag);
            mark = icon;
        }
    }
    // Without an account or a friend manager nobody counts as a friend, and the mark is hidden
    // rather than removed, ready for the next refill.
    const bool isFriend = myAccount != nullptr && myAccount->getPFriendManager() != nullptr &&
                          myAccount->getPFriendManager()->isFriend(entry.getPuid());
    if (mark != nullptr) {
        mark->setPosition(vip->getContentSize().width + s(kFriendAfterBadge), vip->getContentSize().height / 2);
        mark->setVisible(isFriend);
    }
    if (_timeLabel == nullptr) {
        _timeLabel = systemLabel("", kTimeColour);
        _timeLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        vip->addChild(_timeLabel, kNameZ);
    }
    _timeLabel->setString(ageText());
    // Has to follow the mark's setVisible above, which decides between the two positions.
    placeTimeLabel();

    auto* content = dynamic_cast<engine::Label*>(_background->getChildByTag(kContentTag));
    // The width is fixed and the height 0 leaves the text free to take as many lines as it needs.
    // A reused row gets the width again, since its size may have changed.
    const engine::Size wrap(_size.width - s(kContentNarrower), 0.f);
    if (content == nullptr) {
        content = systemLabel(entry.getContent(), kContentColour, wrap);
        content->setAnchorPoint(engine::Vec2(0.f, 1.f));
        _background->addChild(content, kNameZ, kContentTag);
    } else {
        content->setDimensions(wrap.width, wrap.height);
        content->setString(entry.getContent());
    }
    content->setPosition(s(kContentX), _size.height - s(kContentBelowTop));
}

// The label takes the mark's place when no mark is shown. At scale 1 with a badge 40 wide, centre
// is 59: without a mark the text starts at 59, with one at 59 + 12 + 8 + 12 = 91.
void GuestCell::placeTimeLabel() {
    engine::Node* vip = getVipNode();
    if (vip == nullptr || _timeLabel == nullptr) return;
    const engine::Node* mark = vip->getChildByTag(kFriendTag);
    const float centre = vip->getContentSize().width + s(kFriendAfterBadge);
    const float half = s(kFriendSide) / 2;
    const bool shown = mark != nullptr && mark->isVisible();
    _timeLabel->setPosition(shown ? centre + half + s(kTimeAfterFriend) + half : centre, vip->getContentSize().height / 2);
}

// The age is worked out at each call from the stored creation time: created at 1000 and read at
// 1090, 90 seconds go to the formatter.
std::string GuestCell::ageText() const {
    const int now = TimeManager::getInstance()->getCurrentTime();
    return "(" + UiUtil::timeStringFromSecond(now - _creattime, 1) + " " + text("TXT_BASE_AGO") + ")";
}

// Only the text changes; the label is anchored at its left and nothing is placed after it, so a
// longer age needs no new layout.
void GuestCell::updataTimeLabel() {
    if (_timeLabel == nullptr || !_timeLabel->isVisible()) return;
    _timeLabel->setString(ageText());
}

// --- colours ---------------------------------------------------------------------------------

void GuestCell::changeColor() {
    if (_background != nullptr) _background->setColor(kHighlight);
}

void GuestCell::restoreColor() {
    if (_background != nullptr) _background->setColor(_ownColour);
}

// Flips the stripe without touching _index; the next fill derives the colour from the index again.
void GuestCell::setBGColor() {
    _ownColour = _ownColour == kEven ? kOdd : kEven;
    restoreColor();
}

// Null until a first entry has been filled in, as on a row that has only been loading.
engine::Node* GuestCell::getVipNode() const {
    return _background != nullptr ? _background->getChildByName(kVipName) : nullptr;
}

// --- the eye ---------------------------------------------------------------------------------

void GuestCell::addEyes(bool show) {
    if (_background == nullptr) return;
    if (_eye == nullptr) {
        _eye = engine::Sprite::createWithSpriteFrameName(kEyeFrame);
        if (_eye == nullptr) return;
        ScaleFactor::setScaleNumber(_eye, s(kEyeSide), s(kEyeSide));
        // The fitted scale is rarely 1, so press and release animate relative to it: a fitted 0.5
        // shrinks to 0.45 and returns to 0.5.
        _eyeScale = engine::Vec2(_eye->getScaleX(), _eye->getScaleY());
        _eye->setAnchorPoint(engine::Vec2(1.f, 1.f));
        _background->addChild(_eye, kEyeZ, _index);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // A touch the eye claims goes no further, so it does not also count as a touch on what
        // lies beneath.
        listener->setSwallowTouches(true);
        // The listener lives and dies with the eye, a child of this row.
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            // Hiding a node does not silence its listener, so visibility is checked here, parents
            // included: on a loading row the eye's own flag may still be set while the background
            // is hidden.
            if (_eye == nullptr || !_eye->isVisible() || !UiUtil::hasVisibleParents(_eye)) return false;
            // The bounding box is given in the parent's space, so the touch is converted to that
            // space and not to the eye's own.
            const engine::Vec2 local = _eye->getParent()->convertToNodeSpace(touch->getLocation());
            if (!_eye->getBoundingBox().containsPoint(local)) return false;
            _eye->stopAllActions();
            _eye->runAction(
                engine::ScaleTo::create(kEyePressTime, _eyeScale.x * kEyePressScale, _eyeScale.y * kEyePressScale));
            if (_eyePressed) _eyePressed(this, TouchReleased);
            return true;
        };
        // Runs wherever the finger lifts, even off the eye, so each claimed press gets its release
        // callback.
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            _eye->stopAllActions();
            _eye->runAction(engine::ScaleTo::create(kEyeReleaseTime, _eyeScale.x, _eyeScale.y));
            if (_eyeReleased) _eyeReleased(this, TouchReleased);
        };
        // Copies the handler, so it must come after onTouchEnded is assigned. A cancelled touch
        // then restores the scale and reports the release as well.
        listener->onTouchCancelled = listener->onTouchEnded;
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _eye);
    }
    // Tag and position are renewed on each call, because a reused row may have a new index and
    // height while the eye and its listener stay the same.
    _eye->setTag(_index);
    _eye->setPosition(s(kEyeRight), _size.height - s(kEyeBelowTop));
    _eye->setVisible(show);
}
