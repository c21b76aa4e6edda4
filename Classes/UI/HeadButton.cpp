// HeadButton: building the marker and its touch handling.
#include "UI/HeadButton.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/HeadSprite.h"
#include "UI/TouchListener.h"
#include "UI/UiUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

constexpr int kScaleActionTag = 0x4842;  // the marker's one running scale action

}  // namespace

HeadButton* HeadButton::createHead(const engine::Size& size, int uid, int level) {
    auto* marker = new HeadButton();
    if (!marker->initWithHaed(size, uid, level)) {
        marker->release();
        return nullptr;
    }
    marker->autorelease();
    return marker;
}

HeadButton::~HeadButton() {
    if (touchLock() == 1) touchLock() = 0;
    TouchListener::drop(_touchListener);
}

bool HeadButton::initWithHaed(const engine::Size& size, int uid, int level) {
    if (!init()) return false;
    engine::Node* panel =
        UiUtil::createShadowBg(engine::Color3B{196, 230, 226}, size, 0, s(6), s(6), s(6), s(6), s(4), true);
    if (panel == nullptr) return false;

    if (engine::Sprite* pointer = engine::Sprite::createWithSpriteFrameName("background_triangle_icon_blue.png")) {
        const engine::Size raw = pointer->getContentSize();
        ScaleFactor::setScaleNumber(pointer, size.width / 2 - s(8), size.height / 4);
        // At the screen scale 1 the pointer sits 4 points higher, closer to the panel.
        const float y = ScaleFactor::getInstance()->scale == 1.f ? -raw.height / 2 + s(4) : -raw.height / 2;
        pointer->setPosition(size.width / 2, y);
        panel->addChild(pointer);
    }
    if (HeadSprite* avatar = HeadSprite::createUid(std::to_string(uid), size.height - s(12))) {
        avatar->setPosition(size.width / 2, size.height / 2);
        panel->addChild(avatar);
    }
    engine::Label* label = UiUtil::createWithBMFont(std::to_string(level), 20, engine::Color3B{255, 255, 255});
    label->setAnchorPoint(engine::Vec2(1, 0));
    label->setPosition(size.width - s(8), s(5));
    panel->addChild(label);
    _numberLabel = label;

    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(panel);

    // A cancelled touch ends like a lifted one.
    _touchListener = TouchListener::listen(this, true, &HeadButton::onTouchBegan, &HeadButton::onTouchMoved,
                                           &HeadButton::onTouchEnded, &HeadButton::onTouchEnded);
    _touchListener->retain();
    return true;
}

void HeadButton::setScaleVale(float scale) {
    setScale(scale);
    _markerScale = scale;
}

bool HeadButton::isInside(engine::Touch* touch) const {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool HeadButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A hidden avatar (the world map hides the player's own under its tip) must not take the touch.
    if (!isVisible() || !isInside(touch) || touchLock() == 1) return false;
    touchLock() = 1;
    stopActionByTag(kScaleActionTag);
    auto* down = engine::ScaleTo::create(kPressTime, _markerScale * kPressScale);
    down->setTag(kScaleActionTag);
    runAction(down);
    return true;
}

void HeadButton::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isInside(touch)) scaleBack();
}

void HeadButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (touchLock() == 1) touchLock() = 0;
    scaleBack();
    if (isInside(touch) && _listener) _listener(this, TouchReleased);
}

void HeadButton::scaleBack() {
    stopActionByTag(kScaleActionTag);
    auto* up = engine::ScaleTo::create(kReleaseTime, _markerScale);
    up->setTag(kScaleActionTag);
    runAction(up);
}
