// ShowEitdBox: the tip's layout, its timed fade and its tap-to-dismiss.
#include "UI/ShowEitdBox.h"

#include "Foundation/NineSlicePanel.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// The tip's layout numbers, in reference-screen units.
constexpr float kPadding = 20.f;
// Used for the bitmap font only; the system font gets its size from UiUtil::getSystemSize.
constexpr float kFontSize = 17.f;
constexpr float kWrapWidth = 340.f;
constexpr float kFixedWidth = 356.f;
constexpr float kTailX = 1.f;
constexpr float kTailRotation = 90.f;
constexpr float kBubbleTuck = 2.f;
constexpr float kTextLeft = 10.f;
constexpr int kBodyZ = 1;
// Far above kBodyZ, so the tail is drawn over the bubble's edge where the two overlap.
constexpr int kTailZ = 123;
constexpr float kFadeSeconds = 0.5f;
constexpr const char* kBubbleFrame = "9sprites_character_talk_background.png";
constexpr const char* kTailFrame = "character_talk_background_triangle.png";
constexpr engine::Color3B kTextColor{102, 102, 102};

}  // namespace

// The box is returned autoreleased, so a caller that wants to keep it must add it to a parent or
// retain it. When set-up fails, the reference from new is released and null comes back.
ShowEitdBox* ShowEitdBox::createBox(const std::string& text, bool fitToText, bool bitmapFont) {
    auto* box = new ShowEitdBox();
    if (!box->initWithBox(text, fitToText, bitmapFont)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool ShowEitdBox::initWithBox(const std::string& text, bool fitToText, bool bitmapFont) {
    if (!Node::init()) return false;
    setCascadeColorEnabled(true);
    // FadeOut runs on the box alone; without the cascade its tail, bubble and text would stay
    // opaque until removal.
    setCascadeOpacityEnabled(true);
    const float pad = s(kPadding);

    engine::Label* label =
        bitmapFont ? UiUtil::createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileName(), kFontSize,
                                              engine::Color3B::WHITE, engine::TextHAlignment::LEFT, 0)
                   : engine::Label::createWithSystemFont(text, "Arial-BoldMT",
                                                         static_cast<float>(UiUtil::getSystemSize(17)));
    // Wrapping has to come before the measuring below, because it changes the label's width and
    // height and the bubble is sized from them.
    if (label->getContentSize().width >= s(kWrapWidth)) {
        label->setDimensions(s(kWrapWidth), label->getDimensions().height);
    }
    label->setColor(kTextColor);
    const float labelWidth = label->getContentSize().width * label->getScaleX();
    const float labelHeight = label->getContentSize().height * label->getScaleY();
    // With s(1) = 1, a label of 100 by 20 gives a box of 120 by 40 when fitted to the text, and
    // 356 by 40 otherwise.
    const engine::Size box(fitToText ? labelWidth + pad : s(kFixedWidth), labelHeight + pad);

    float tailHeight = 0.f;
    // A missing frame leaves tailHeight at 0, and the box is built without a tail.
    if (engine::Sprite* tail = ResourceManager::getInstance()->getFrame(kTailFrame)) {
        tail->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        tail->setScale(s(1.f));
        tail->setPosition(engine::Vec2(s(kTailX), tail->getContentSize().width * 0.5f * tail->getScale()));
        tail->setRotation(kTailRotation);
        addChild(tail, kTailZ);
        // After the quarter turn the sprite's height runs horizontally, which is why the bubble's
        // x is worked out from it.
        tailHeight = tail->getContentSize().height * tail->getScale();
    }

    if (engine::Scale9Sprite* bubble = makeHalfScalePanel(kBubbleFrame, box)) {
        bubble->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // Half the tail's height less the tuck: a scaled height of 16 puts the bubble's left edge
        // at 8 - 2 = 6, under the tail.
        bubble->setPosition(engine::Vec2(tailHeight * 0.5f - s(kBubbleTuck), 0.f));
        addChild(bubble, kBodyZ);
    }
    // Set even when the bubble could not be made, since addTouchDelete takes its tap area from
    // this size.
    setContentSize(engine::Size(box.width, box.height + tailHeight));

    // Half the scaled label width is added to the left margin: a label 100 wide gets x = 10 + 50 =
    // 60. The label is added after the bubble at the same z, so the text lies on top.
    label->setPosition(engine::Vec2(s(kTextLeft) + labelWidth / 2.f, 0.f));
    addChild(label, kBodyZ);
    return true;
}

void ShowEitdBox::deletebox(float delay) {
    // The delay comes before the fade: deletebox(2) removes the box after about 2.5 seconds.
    scheduleOnce(ENGINE_SEL_SCHEDULE(ShowEitdBox::dissmissBox), delay);
}

void ShowEitdBox::dissmissBox(float /*time*/) {
    // The sequence holds back the removal until the fade has finished.
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { deleteCallBack(this); })));
}

void ShowEitdBox::deleteCallBack(engine::Ref* /*sender*/) {
    // A tap during the fade has already removed the box, so the timed removal must not repeat it.
    if (!_removedByTouch) removeFromParent();
}

void ShowEitdBox::addTouchDelete() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A press that dismisses the box is claimed and goes no further; one declined below still
    // reaches other listeners.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = convertTouchToNodeSpace(touch);
        const engine::Size& size = getContentSize();
        const engine::Rect area(-size.width / 2.f, -size.height / 2.f, size.width, size.height);
        engine::Node* parent = getParent();
        if (!area.containsPoint(p) || !isVisible() || !parent || !parent->isVisible()) return false;
        // Set before the removal, so that deleteCallBack already finds it true. Dismissal happens
        // on the press, not on the release.
        _removedByTouch = true;
        // The parent may hold the last reference; keep the box alive until this handler returns.
        retain();
        removeFromParent();
        // Balances the retain above, but only when the pool drains, after the handler has
        // returned.
        autorelease();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
