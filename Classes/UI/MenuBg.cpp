// MenuBg: the bubble's panel and the placing of its pointer.
#include "UI/MenuBg.h"

#include <new>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/GreySprite.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"

namespace {

// Shadow metrics (top, right, bottom, left, offset): unscaled in the blue style, scaled otherwise.
constexpr float kBlueMargin = 12.f;
constexpr float kBlueOffset = 8.f;
constexpr float kMargin = 6.f;
constexpr float kOffset = 4.f;

constexpr const char* kBlueFrame = "background_triangle_icon_blue.png";
constexpr float kBlueWidth = 64.f;   // unscaled
constexpr float kBlueHeight = 36.f;  // unscaled
constexpr float kBlueLift = 2.f;     // scaled, only at screen scale 1

constexpr const char* kSmallFrame = "background_triangle_icon_small.png";
constexpr const char* kBigFrame = "background_triangle_icon_big.png";
const engine::Size kSmallPointer(32.f, 18.f);  // scaled
const engine::Size kBigPointer(54.f, 32.f);    // scaled
constexpr float kOverlap = 6.f;                // scaled

// Scales a sprite to exactly that size; a frame without area keeps scale 1.
void stretch(engine::Node* node, float width, float height) {
    // Content size does not include the scale, so a second call does not compound the first: a 32
    // x 18 frame stretched to 64 x 36 gets scale 2 both times.
    const engine::Size frame = node->getContentSize();
    node->setScale(frame.width > 0 ? width / frame.width : 1.f, frame.height > 0 ? height / frame.height : 1.f);
}

} // namespace

MenuBg* MenuBg::createMenuBg(const engine::Size& size, ArrowsType kind, ArrowDirection side, float offset,
                             const engine::Color3B& color, bool blue) {
    auto* bubble = new (std::nothrow) MenuBg();
    if (bubble == nullptr) return nullptr;
    if (!bubble->init(size, kind, side, offset, color, blue)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool MenuBg::init(const engine::Size& size, ArrowsType kind, ArrowDirection side, float offset,
                  const engine::Color3B& color, bool blue) {
    if (!engine::Node::init()) return false;
    // The fields and the body come before the pointer: addStandardPointer reads kind, side and
    // offset from here, and both pointer methods attach to _body.
    _size = size;
    _arrowsType = kind;
    _arrowDirection = side;
    _offset = offset;
    if (blue) {
        _body = UiUtil::createShadowBg(color, size, ShadowAllCorner, kBlueMargin, kBlueMargin, kBlueMargin,
                                       kBlueMargin, kBlueOffset, true);
    } else {
        _body = UiUtil::createShadowBg(color, size, ShadowAllCorner, s(kMargin), s(kMargin), s(kMargin), s(kMargin),
                                       s(kOffset), true);
    }
    addChild(_body);
    setContentSize(size);
    // The blue style ignores kind and side; only the offset moves its pointer.
    if (blue) {
        addBluePointer();
    } else {
        addStandardPointer();
    }
    return true;
}

void MenuBg::addBluePointer() {
    _arrow = GreySprite::createWithSpriteFrameName(kBlueFrame, false);
    if (_arrow == nullptr) return;
    stretch(_arrow, kBlueWidth, kBlueHeight);
    // This is the frame's own height, which stretch leaves unchanged. A frame 36 high without the
    // lift is centred at y = -18, so its top just meets the panel's lower edge.
    const float h = _arrow->getContentSize().height;
    // The lift was tuned on the reference screen only.
    const float lift = ScaleFactor::getInstance()->scale == 1.f ? s(kBlueLift) : 0.f;
    _arrow->setPosition(_offset, -h / 2 + lift);
    _body->addChild(_arrow);
}

void MenuBg::addStandardPointer() {
    const bool big = _arrowsType == ArrowsBig;
    _arrow = GreySprite::createWithSpriteFrameName(big ? kBigFrame : kSmallFrame, false);
    if (_arrow == nullptr) return;
    const engine::Size base = big ? kBigPointer : kSmallPointer;
    const engine::Size p(s(base.width), s(base.height));
    stretch(_arrow, p.width, p.height);
    const engine::Size body = _body->getContentSize();
    // Each of the four sides sinks the pointer's base 6 scaled into the panel. The offset runs
    // along the chosen side: x from the left for top and bottom, y from the bottom for right and
    // left.
    switch (_arrowDirection) {
    case ArrowTop:
        _arrow->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        _arrow->setPosition(_offset, body.height - s(kOverlap));
        break;
    case ArrowRight:
        _arrow->setRotation(90);
        // After a quarter turn the drawn height runs along x, so half of it leads from the base to
        // the centre. The small pointer's centre lies 18 / 2 - 6 = 3 scaled outside the panel, the
        // big one's 32 / 2 - 6 = 10.
        _arrow->setPosition(body.width + p.height / 2 - s(kOverlap), _offset);
        break;
    case ArrowBottom:
        _arrow->setRotation(180);
        _arrow->setPosition(_offset, s(kOverlap) - p.height / 2);
        break;
    case ArrowLeft:
        _arrow->setRotation(270);
        _arrow->setPosition(s(kOverlap) - p.height / 2, _offset);
        break;
    default:
        break;
    }
    _body->addChild(_arrow);
}

void MenuBg::addTouch() {
    if (_body == nullptr) return;
    // Only the anchor changes, not the position: a 200 x 100 panel then reaches 100 to the left of
    // the bubble's position and 50 below it. Children of the body move along; children of the
    // bubble itself stay.
    _body->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _body->ignoreAnchorPointForPosition(false);
}

MenuBg::~MenuBg() {
    // Observers are dropped by this pointer, which must not stay registered once the bubble is
    // gone. Without a centre there is nothing to drop.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}
