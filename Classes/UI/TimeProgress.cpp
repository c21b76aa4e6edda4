// TimeProgress: the layered nine-slices of the countdown bar and the sharing out of its fill.
#include "UI/TimeProgress.h"

#include <cstdint>
#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "engine/effects/LoadingBar.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace {
// Builds a countdown bar from one sprite frame tinted three ways: a faint shadow, a background and
// a loading bar that shows the fill, with the time text on top. createTimeProgress does the whole
// setup; afterwards the owner drives the bar through updateProgress, as nothing here runs a timer.
// An update can rewrite the text, and it turns the two times into a percentage with percentOf, in
// the direction that _isCountDown fixed at creation.
constexpr const char* kFrame = "9sprites_loading_background02.png";
const engine::Color3B kShadowColour(51, 51, 51);
constexpr uint8_t kShadowOpacity = 50;
constexpr float kShadowShift = 2.f;  // scaled, down and left
const engine::Color3B kBackColour(90, 170, 197);
const engine::Color3B kFillColour(126, 210, 34);
constexpr int kTextSize = 16;
constexpr int kTimeType = 1;  // the time-text form of the small bars

engine::Scale9Sprite* panel(const engine::Size& size, const engine::Vec2& at, const engine::Color3B& color) {
    engine::Scale9Sprite* sprite = UiUtil::getScale9SpriteForFrameName(kFrame);
    if (sprite == nullptr) return nullptr;
    sprite->setContentSize(size);
    sprite->setPosition(at);
    sprite->setColor(color);
    return sprite;
}
} // namespace

TimeProgress* TimeProgress::createTimeProgress(const engine::Size& size, int current, int maximum, bool countDown) {
    auto* bar = new (std::nothrow) TimeProgress();
    if (bar == nullptr) return nullptr;
    if (!bar->init() || !bar->initTimeProgress(size, current, maximum, countDown)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool TimeProgress::initTimeProgress(const engine::Size& size, int current, int maximum, bool countDown) {
    setContentSize(size);
    _isCountDown = countDown;
    _currentTime = current;
    _maxTime = maximum;
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    const float shift = ScaleFactor::getIphoneIpadValue(kShadowShift);
    // Children go in from back to front: at equal z order, a later child is drawn over an earlier
    // one.
    if (engine::Scale9Sprite* shadow = panel(size, middle - engine::Vec2(shift, shift), kShadowColour)) {
        shadow->setOpacity(kShadowOpacity);
        addChild(shadow);
    }
    if (engine::Scale9Sprite* back = panel(size, middle, kBackColour)) addChild(back);

    _bar = engine::LoadingBar::create();
    if (_bar->loadTexture(kFrame, engine::TextureResType::PLIST)) {
        _bar->setScale9Enabled(true);
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrame)) {
            const engine::Size f = frame->getOriginalSize();
            // Only a column one unit wide in the middle stretches, so the rounded ends keep their
            // shape: a frame 41 wide gives x = 20.
            _bar->setCapInsets(engine::Rect((f.width - 1) / 2, 0, 1, f.height));
        }
    }
    _bar->setContentSize(size);
    _bar->setPosition(middle);
    _bar->setColor(kFillColour);
    addChild(_bar);

    _timeLabel = UiUtil::createWithBMFont(UiUtil::timeStringFromSecond(current, kTimeType), kTextSize,
                                          engine::Color3B::WHITE);
    if (_timeLabel != nullptr) {
        _timeLabel->setPosition(middle);
        addChild(_timeLabel);
    }
    // Has to come after _isCountDown and _bar are set, since the fill depends on both.
    updateProgress(current, maximum);
    return true;
}

// A count-down fills up as time runs out: 30 left of 120 gives (120 - 30) * 100 / 120 = 75, while
// counting up gives 25. Fractions are cut off, so 1 of 3 shows 33.
int TimeProgress::percentOf(int current, int maximum, bool countDown) {
    if (maximum <= 0) return 0;
    // In 64 bits, so that the times 100 cannot overflow.
    const int64_t part = countDown ? static_cast<int64_t>(maximum) - current : current;
    const int64_t percent = part * 100 / maximum;
    // Reached when a count-down has more time left than its maximum, or when a count-up gets a
    // negative time.
    if (percent < 0) return 0;
    return percent > 100 ? 100 : static_cast<int>(percent);
}

void TimeProgress::updateProgress(int current, int maximum) { updateProgress(current, maximum, true); }

void TimeProgress::updateProgress(int current, int maximum, bool updateText) {
    if (updateText && _timeLabel != nullptr) _timeLabel->setString(UiUtil::timeStringFromSecond(current, kTimeType));
    if (_bar != nullptr) _bar->setPercent(static_cast<float>(percentOf(current, maximum, _isCountDown)));
}
