// TimerLabel: the countdown text, its icon placement and the owner callbacks.
#include "UI/TimerLabel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "engine/base/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Shows the time left until _endTime, a moment on the device clock, and tells an owner about each
// step and the end. Setting a time only stores that moment; startCountdown schedules
// updateTimeDisplay, which works out the remainder from the clock afresh, so late or skipped steps
// do not add up to an error. Text passes through formatTime and showTime, and the icon is placed
// again only when the text really changed. Owner callbacks are queued through callLater and need
// both a target and a selector.
constexpr const char* kPlaceholder = "--";
constexpr float kBMFontSize = 34.f;  // the bitmap fonts' own size
constexpr float kStepInterval = 1.0f;
constexpr const char* kNoneKey = "TXT_BASE_NONE";

struct TimeUnit {
    int seconds;
    const char* key;
};
// Must stay in descending order, because formatTime hands the remainder of each unit on to the
// next; the last entry of 1 second uses up what is left.
constexpr std::array<TimeUnit, 4> kUnits{{{86400, "TXT_BASE_TIME_DAY1"},
                                          {3600, "TXT_BASE_TIME_HOUR1"},
                                          {60, "TXT_BASE_TIME_MINUTES1"},
                                          {1, "TXT_BASE_TIME_SECONDS1"}}};
constexpr int kShownUnits = 2;

int deviceNow() {
    return static_cast<int>(engine::clock::time());
}

}  // namespace

TimerLabel* TimerLabel::createWithBMFont(int seconds, const std::string& fontFile, float fontSize,
                                         const engine::Color3B& color, engine::Sprite* icon) {
    auto* label = new (std::nothrow) TimerLabel();
    if (label == nullptr) return nullptr;
    if (!label->init() || !label->initLabelBMFont(fontFile, fontSize, color)) {
        label->release();
        return nullptr;
    }
    // The time goes in before the icon, so that the icon is placed against the real text and not
    // the placeholder.
    label->setTimes(seconds);
    if (icon != nullptr) label->setIconSprite(icon);
    label->autorelease();
    return label;
}

TimerLabel* TimerLabel::createTimer(int seconds, const std::string& fontName, float fontSize, engine::Ref* target,
                                    engine::SEL_CallFuncN selector) {
    auto* label = new (std::nothrow) TimerLabel();
    if (label == nullptr) return nullptr;
    if (!label->init() || !label->initLabelTTF(fontName, fontSize)) {
        label->release();
        return nullptr;
    }
    // The countdown is not running yet; the owner has to call startCountdown.
    label->setTimes(seconds);
    label->setSelectorTarget(target);
    label->setSelector(selector);
    label->autorelease();
    return label;
}

TimerLabel* TimerLabel::create() {
    return createTimer(0, "Helvetica", 12.f, nullptr, nullptr);
}

TimerLabel::~TimerLabel() {
    // Unschedules the step, so that no timer call stays due on a destroyed label.
    stopCountdown();
}

bool TimerLabel::initLabelBMFont(const std::string& fontFile, float fontSize, const engine::Color3B& color) {
    _label = engine::Label::createWithBMFont(fontFile, kPlaceholder, engine::TextHAlignment::LEFT, 0);
    if (_label == nullptr) return false;
    _label->setScale(ScaleFactor::getInstance()->scale * fontSize / kBMFontSize);
    _label->setColor(color);
    // Lower-left corner at the node's origin: the label is anchored at its centre.
    const engine::Size size = _label->getContentSize();
    _label->setPosition(size.width * _label->getScaleX() / 2, size.height * _label->getScaleY() / 2);
    addChild(_label);
    return true;
}

bool TimerLabel::initLabelTTF(const std::string& fontName, float fontSize) {
    _label = engine::Label::createWithSystemFont(kPlaceholder, fontName, fontSize, engine::Size::ZERO,
                                                 engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (_label == nullptr) return false;
    const engine::Size size = _label->getContentSize();
    _label->setPosition(size.width / 2, size.height / 2);
    addChild(_label);
    return true;
}

// Zero units are skipped and do not count towards the two shown: 3605 gives 1 hour and 5 seconds,
// while 90061 gives 1 day and 1 hour and drops the minute and second.
std::string TimerLabel::formatTime(int seconds) {
    std::string text;
    int rest = std::max(seconds, 0);
    int written = 0;
    for (const TimeUnit& unit : kUnits) {
        const int n = rest / unit.seconds;
        rest %= unit.seconds;
        if (n == 0 || written == kShownUnits) continue;
        // The text is still empty at the first unit written, so no space leads it.
        if (text.size() > 1) text += ' ';
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", n);
        text += buffer;
        text += ResourceManager::getInstance()->getLocalizedStringWithKey(unit.key);
        ++written;
    }
    if (written == 0) return ResourceManager::getInstance()->getLocalizedStringWithKey(kNoneKey);
    return text;
}

// A running countdown goes on with the new end time; a stopped one stays stopped.
void TimerLabel::setTimes(int seconds) {
    _endTime = deviceNow() + std::max(seconds, 0);
    // The clock is read again and may have moved on a second since the line above, hence the
    // second clamp to 0.
    if (showTime(std::max(_endTime - deviceNow(), 0))) updateIconSpritePos();
}

// The bool only selects this overload and its value is not read. A running countdown shows the new
// time at its next step.
void TimerLabel::setTimes(int absolute, bool /*isAbsolute*/) {
    _endTime = std::max(absolute, 0);
}

int TimerLabel::getTimes() const {
    return _endTime - deviceNow();
}

void TimerLabel::startCountdown() {
    // Keeps a single timer per label and restarts the one-second interval.
    stopCountdown();
    schedule(ENGINE_SEL_SCHEDULE(TimerLabel::updateTimeDisplay), kStepInterval);
}

void TimerLabel::stopCountdown() {
    unschedule(ENGINE_SEL_SCHEDULE(TimerLabel::updateTimeDisplay));
}

void TimerLabel::updateTimeDisplay(float /*dt*/) {
    const int remaining = _endTime - deviceNow();
    if (showTime(std::max(remaining, 0))) updateIconSpritePos();
    // Stopping comes before the end callback is queued, so a handler that calls startCountdown
    // again is not undone. The last step queues both callbacks, the end one first.
    if (remaining < 1) {
        stopCountdown();
        callLater(_selector);
    }
    callLater(_selectorStep);
}

// The result tells callers whether the text's width may have changed. While days and hours are
// shown, most steps change nothing and leave the label alone.
bool TimerLabel::showTime(int seconds) {
    if (_label == nullptr) return false;
    const std::string text = formatTime(seconds);
    if (text == _label->getString()) return false;
    _label->setString(text);
    return true;
}

void TimerLabel::callLater(engine::SEL_CallFuncN selector) {
    if (_target == nullptr || selector == nullptr) return;
    runAction(engine::CallFuncN::create(_target, selector));
}

void TimerLabel::setFontSize(float size) {
    // With a screen scale of 2, size 17 gives 2 * 17 / 34 = 1, the font's own size.
    if (_label != nullptr) _label->setScale(ScaleFactor::getInstance()->scale * size / kBMFontSize);
}

void TimerLabel::setIconSprite(engine::Sprite* icon) {
    _icon = icon;
    if (_icon == nullptr || _label == nullptr) return;
    // An icon that already has a parent stays under it.
    if (_icon->getParent() == nullptr) addChild(_icon);
    _label->setPositionX(_label->getPositionX() - _icon->getContentSize().width * _icon->getScaleX());
    updateIconSpritePos();
}

void TimerLabel::updateIconSpritePos() {
    if (_icon == nullptr || _label == nullptr) return;
    const float labelWidth = _label->getContentSize().width * _label->getScaleX();
    const float iconWidth = _icon->getContentSize().width * _icon->getScaleX();
    const float iconHeight = _icon->getContentSize().height * _icon->getScaleY();
    // Both nodes are placed by their centres, so half of each width is added: a label 40 wide at x
    // = 30 and an icon 20 wide give 30 + 20 + 10 = 60.
    _icon->setPosition(_label->getPositionX() + labelWidth / 2 + iconWidth / 2, iconHeight / 2);
}

engine::Size TimerLabel::getContentSize() const {
    if (_label == nullptr) return engine::Node::getContentSize();
    const engine::Size labelSize = _label->getContentSize();
    engine::Size size(labelSize.width * _label->getScaleX(), labelSize.height * _label->getScaleY());
    // Only the width grows; the height is the label's even beside a taller icon.
    if (_icon != nullptr) size.width += _icon->getContentSize().width * _icon->getScaleX();
    return size;
}
