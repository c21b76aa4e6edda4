// PetControlSlider: the thumb and its drag.
#include "Scene/FightScene/PetControlSlider.h"

#include <algorithm>

#include "Foundation/ScaleFactor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {
// Builds a progress bar and, on request, a thumb whose touch listener turns horizontal drags into
// a fill share. The touch start stores the finger and thumb positions, each move derives position
// and share from them, and the delegate hears of it afterwards. Both factories end in
// initWithSlider, which needs the bar's size set before the thumb is made. Values set by the
// program go through setSilder and bypass the listener.
const engine::Color3B kColor(90, 170, 197);
const engine::Color3B kHeldColor(64, 123, 144);
}  // namespace

PetControlSlider* PetControlSlider::create(const engine::Size& size, bool withThumb) {
    auto* slider = new PetControlSlider();
    // A failed init is deleted directly, because the slider joins the autorelease pool only after
    // success. The caller gets an unretained object.
    if (!slider->initWithSlider(size, ProgressOriginLeft, kColor, false, withThumb)) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

PetControlSlider* PetControlSlider::create(const engine::Size& size, ProgressOriginType origin,
                                           const engine::Color3B& color, bool flag) {
    auto* slider = new PetControlSlider();
    if (!slider->initWithSlider(size, origin, color, flag, true)) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

PetControlSlider::~PetControlSlider() {
    // The listener exists only with a thumb. Its callbacks capture this, so it must leave the
    // dispatcher before the slider is gone; the release balances the retain in createSilder.
    if (thumbListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(thumbListener);
        thumbListener->release();
    }
}

bool PetControlSlider::initWithSlider(const engine::Size& size, ProgressOriginType origin, const engine::Color3B& color,
                                      bool flag, bool withThumb) {
    if (!initWithRect(engine::Rect(0, 0, size.width, size.height), origin, color, flag)) return false;
    if (withThumb) createSilder();
    return true;
}

void PetControlSlider::createSilder() {
    thumb = engine::Sprite::createWithSpriteFrameName(kThumbFrame);
    // An empty sprite stands in for a missing frame, so the code below can use thumb without null
    // checks.
    if (thumb == nullptr) thumb = engine::Sprite::create();
    thumb->setColor(kColor);
    // Anchoring at the right edge makes the thumb's x the position of its right side.
    thumb->setAnchorPoint(engine::Vec2(1, 0.5f));
    thumb->setPosition(0.5f, getContentSize().height / 2);
    const engine::Size own = thumb->getContentSize();
    const float w = ScaleFactor::getIphoneIpadValue(30);
    const float h = ScaleFactor::getIphoneIpadValue(48);
    // The content size divides here, so a sprite without width or height keeps its scale.
    if (own.width > 0) thumb->setScaleX(w / own.width);
    if (own.height > 0) thumb->setScaleY(h / own.height);
    addChild(thumb, 2);
    // With scaled values of 30 and 6 this gives 24, so at its lowest place the thumb overhangs the
    // bar's left end by 6.
    lowestX = thumb->getContentSize().width * thumb->getScaleX() - ScaleFactor::getIphoneIpadValue(6);

    thumbListener = engine::EventListenerTouchOneByOne::create();
    thumbListener->retain();
    thumbListener->setSwallowTouches(true);
    thumbListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Converting into the thumb's own space undoes its scale, which is why the box is the
        // unscaled content size.
        const engine::Vec2 at = thumb->convertToNodeSpace(touch->getLocation());
        const engine::Size box = thumb->getContentSize();
        if (!engine::Rect(0, 0, box.width, box.height).containsPoint(at)) return false;
        thumb->setColor(kHeldColor);
        touchStartX = touch->getLocation().x;
        thumbStartX = thumb->getPositionX();
        return true;
    };
    thumbListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // Adding the finger's travel to the starting x keeps the grip point under the finger
        // instead of making the thumb jump to it.
        float x = thumbStartX + (touch->getLocation().x - touchStartX);
        const float top = getContentSize().width + 2;
        x = std::min(x, top);
        // The share is taken before x is raised to lowestX, so the fill can still shrink while the
        // thumb rests there. With top 200 and lowestX 24, x = 10 gives share 0.05 and a thumb at
        // 24.
        const float share = x / top;
        x = std::max(x, lowestX);
        // This also catches negative shares. With minPercentage 0.3 and top 200, x = 50 gives
        // 0.25, so the fill becomes 0.3 and the thumb goes to 60.
        if (share <= minPercentage) {
            thumb->setPositionX(std::max(minPercentage * top, lowestX));
            setProgress(minPercentage);
        } else {
            thumb->setPositionX(x);
            setProgress(share);
        }
        if (delegate != nullptr) delegate->sliderUpuata(this);
    };
    thumbListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { thumb->setColor(kColor); };
    // This copies the handler, so it has to follow the assignment of onTouchEnded; a cancelled
    // touch then also restores the colour.
    thumbListener->onTouchCancelled = thumbListener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(thumbListener, thumb);
}

void PetControlSlider::setSilder(float share) {
    // The share is applied as given; minPercentage and lowestX limit the drag alone.
    setProgress(share);
    if (thumb == nullptr) return;
    const float width = getContentSize().width;
    thumb->setPositionX(share >= 1 ? width + 2 : share * width);
}
