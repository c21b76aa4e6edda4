// ButtonNormal: caption fitting, the number badge and its pulse, and the grey states.
#include "UI/ButtonNormal.h"

#include <cstdlib>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// Layout numbers (scaled unless noted).
constexpr float kDialogButtonWidth = 166.f;
// createLabel picks this size for a button exactly kDialogButtonWidth wide (after scaling) and
// kTextSize for any other width.
constexpr int kDialogTextSize = 20;
constexpr int kTextSize = 17;
constexpr float kCaptionMargin = 16.f;
constexpr float kBadgeSide = 26.f;
constexpr float kBadgeRight = 8.f;
constexpr float kBadgeTop = 6.f;
constexpr float kBadgeNumberScale = 0.5f;  // unscaled
constexpr const char* kBadgeFrame = "button_tips.png";
constexpr float kPulseStep = 0.06f;
constexpr float kPulse[] = {1.3f, 1.29f, 1.12f, 1.1f, 1.3f, 1.1f, 1.3f, 1.1f, 1.05f, 1.0f};


} // namespace

ButtonNormal* ButtonNormal::create(DataDef::ButtonShape shape, const engine::Size& size, const engine::Color3B& color,
                                   const std::string& text, int number) {
    auto* button = new ButtonNormal();
    return finishButton(button, button->init() && button->initCreate(shape, size, text, color, number));
}

ButtonNormal* ButtonNormal::createWithFrameName(const std::string& frame, const engine::Size& size,
                                                const engine::Color3B& color, const std::string& icon, bool tint) {
    auto* button = new ButtonNormal();
    return finishButton(button, button->init() && button->initButton(frame, size, color, icon, true, tint));
}

ButtonNormal* ButtonNormal::create(const std::string& frame, const engine::Size& size) {
    auto* button = new ButtonNormal();
    return finishButton(button, button->init() && button->initButton(frame, size));
}

bool ButtonNormal::initCreate(DataDef::ButtonShape shape, const engine::Size& size, const std::string& text,
                              const engine::Color3B& color, int number) {
    // The body comes first because createNumBg and createLabel both place their parts from the
    // button's content size.
    initButton(shape, size);
    // A count of 0 does make a badge here, reading 0, whereas setNumber(0) takes the badge away.
    if (number >= 0) createNumBg(number);
    createLabel(text);
    setColor(color);
    return true;
}

void ButtonNormal::createLabel(const std::string& text) {
    // A button created without text has no label at all; the first setText with some text comes
    // back here to make one.
    if (text.empty()) return;
    _textLabel = engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), text,
                                                 engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    if (_textLabel == nullptr) return;
    _textLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = getContentSize();
    _textLabel->setPosition(size.width / 2, size.height / 2);
    addChild(_textLabel);
    // The comparison is exact, so a wider button also gets 17. The result is kept as the size that
    // later setText calls start from.
    _textSize = size.width == ScaleFactor::getIphoneIpadValue(kDialogButtonWidth) ? kDialogTextSize : kTextSize;
    setTextSize(_textSize);
}

void ButtonNormal::setText(const std::string& text) {
    if (_textLabel == nullptr) {
        createLabel(text);
        return;
    }
    _textLabel->setString(text);
    // Refits from the stored starting size, not from the last fitted one, so a short caption that
    // follows a long one grows back. setTextSize does not store its argument, so a size set
    // through it lasts until the next setText.
    setTextSize(_textSize);
}

std::string ButtonNormal::getText() const { return _textLabel != nullptr ? _textLabel->getString() : std::string(); }

void ButtonNormal::setTextSize(int size) {
    if (_textLabel == nullptr) return;
    // The margin is for both sides together: if scaling leaves the numbers as they are, a button
    // 166 wide has 150 for its caption.
    const float width = getContentSize().width - ScaleFactor::getIphoneIpadValue(kCaptionMargin);
    const int fitted = UiUtil::getWidthFontSize(_textLabel->getString(), size, width);
    ScaleFactor::setBMFontScaleNumber(_textLabel, static_cast<float>(fitted));
}

void ButtonNormal::setTextColor(const engine::Color3B& color) {
    if (_textLabel != nullptr) _textLabel->setColor(color);
}

void ButtonNormal::createNumBg(int n) {
    if (n < 0) return;
    auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBadgeFrame);
    // _numberBg stays null here, and the other badge methods test for that before they use it.
    if (frame == nullptr) return;
    _numberBg = engine::Sprite::createWithSpriteFrame(frame);
    if (_numberBg == nullptr) return;
    const float frameWidth = _numberBg->getContentSize().width;
    // Brings the picture to the badge width whatever its own size: a frame 52 wide with a target
    // of 26 gives 0.5. A frame without width keeps scale 1 rather than dividing by zero. The value
    // is stored because the pulse and bodySpriteNumber both work from it.
    _numberBgScale = frameWidth > 0 ? ScaleFactor::getIphoneIpadValue(kBadgeSide) / frameWidth : 1.f;
    _numberBg->setScale(_numberBgScale);
    const engine::Size size = getContentSize();
    _numberBg->setPosition(size.width - ScaleFactor::getIphoneIpadValue(kBadgeRight),
                           size.height - ScaleFactor::getIphoneIpadValue(kBadgeTop));
    addChild(_numberBg);
    _numberLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), UiUtil::IntToSting(n),
                                             engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    // The badge then stays up without a number, and getNumber answers -1.
    if (_numberLabel == nullptr) return;
    _numberLabel->setScale(kBadgeNumberScale);
    // This is the badge's size before scaling, which is the space its children are placed in.
    const engine::Size badge = _numberBg->getContentSize();
    _numberLabel->setPosition(badge.width / 2 + ScaleFactor::getIphoneIpadValue(1.f),
                              badge.height / 2 + ScaleFactor::getIphoneIpadValue(1.f));
    _numberBg->addChild(_numberLabel);
}

void ButtonNormal::setNumber(int n) {
    _isNumberKept = false;
    if (n > 0) {
        if (_numberBg != nullptr) {
            // Compare before the label is rewritten, since getNumber reads the old count from its
            // text. With 3 showing, setNumber(3) marks it kept and createAction does nothing;
            // setNumber(4) lets the pulse run.
            _isNumberKept = n == getNumber();
            if (_numberLabel != nullptr) _numberLabel->setString(UiUtil::IntToSting(n));
        } else {
            createNumBg(n);
            // A badge that has just appeared counts as kept, so createAction does not pulse it.
            _isNumberKept = true;
        }
        return;
    }
    // The number label is a child of the badge and goes with it, so both pointers must be cleared
    // together or the next call would use a removed node.
    if (_numberBg != nullptr) _numberBg->removeFromParent();
    _numberBg = nullptr;
    _numberLabel = nullptr;
}

int ButtonNormal::getNumber() const {
    if (_numberBg == nullptr || _numberLabel == nullptr) return -1;
    // The count is stored nowhere else; the label's text is the only record of it.
    return std::atoi(_numberLabel->getString().c_str());
}

void ButtonNormal::bodySpriteNumber() {
    if (_numberBg != nullptr) _numberBg->setScale(_numberBgScale);
    if (_numberLabel != nullptr) _numberLabel->setScale(kBadgeNumberScale);
}

void ButtonNormal::createAction() {
    if (_numberBg == nullptr || _isNumberKept) return;
    engine::Vector<engine::FiniteTimeAction*> steps;
    // Starts from the base scales, whatever scale the badge had before.
    steps.pushBack(engine::CallFunc::create([this] { bodySpriteNumber(); }));
    // Each target is absolute, taken from the base scale and not from the previous step: a base of
    // 0.5 goes to 0.65 first and is back at 0.5 after the last step.
    for (const float factor : kPulse) steps.pushBack(engine::ScaleTo::create(kPulseStep, _numberBgScale * factor));
    steps.pushBack(engine::CallFunc::create([this] { bodySpriteNumber(); }));
    _numberBg->runAction(engine::Sequence::create(steps));
}

void ButtonNormal::applyGrey(bool gray) {
    if (_iconSprite != nullptr) _iconSprite->setGray(gray);
    if (_mainSprite != nullptr) {
        if (gray) {
            _mainSprite->setColor(kGreyColor);
        } else if (_isTintBody) {
            _mainSprite->setColor(_initColor);
        }
    } else {
        // setColor keeps initColor when given the grey, so the real colour comes back.
        setColor(gray ? kGreyColor : _initColor);
    }
}

// Differs from setGrayToTouch only in the flag it sets. Both share applyGrey, so the later of two
// calls decides how the button looks.
void ButtonNormal::setGray(bool gray) {
    setIsGray(gray);
    applyGrey(gray);
}

void ButtonNormal::setGrayToTouch(bool gray) {
    setIsGrayTouch(gray);
    applyGrey(gray);
}
