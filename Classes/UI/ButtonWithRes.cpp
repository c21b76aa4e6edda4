// ButtonWithResCenter and ButtonWithResTopright: labels, pictures, counts and their layout.
#include "UI/ButtonWithRes.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
const engine::Size kSmallButton{138, 47};
// Caption sizes: 17 for the small button and 20 for other sizes, with 16 as the fallback for a
// caption that is too wide.
constexpr float kSmallTextSize = 17.f;
constexpr float kTextSize = 20.f;
constexpr float kLongTextSize = 16.f;
constexpr float kGroupGap = 4.f;
constexpr float kCenterIconWidth = 32.f;
constexpr float kCornerIconWidth = 16.f;
constexpr float kCornerIconRight = 16.f;
constexpr float kCornerIconTop = 8.f;
constexpr float kNumberSize = 16.f;

// Matches the scaled 138 by 47 size and nothing else, so a button smaller than that still gets the
// larger text size.
bool isSmall(const engine::Size& size) { return size == ScaleFactor::getIphoneIpadSize(kSmallButton); }

engine::SpriteFrame* knownFrame(const std::string& name) {
    // An empty name means no icon and never reaches the frame cache. Callers must expect null from
    // here, for an empty name as well as for an unknown one.
    if (name.empty()) return nullptr;
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

engine::Sprite* makeIcon(const std::string& name, float width) {
    engine::SpriteFrame* frame = knownFrame(name);
    if (frame == nullptr) return nullptr;
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrame(frame);
    if (icon == nullptr) return nullptr;
    const float w = icon->getContentSize().width;
    // One factor for both axes keeps the picture's proportions: a picture 64 wide with a target of
    // 32 is drawn at 0.5. A picture without width keeps its own scale, which avoids a division by
    // zero.
    if (w > 0) icon->setScale(s(width) / w);
    return icon;
}

} // namespace

// --- centre ---------------------------------------------------------------------------

ButtonWithResCenter* ButtonWithResCenter::create(DataDef::ButtonShape shape, const engine::Size& size,
                                                 const engine::Color3B& color, const std::string& text,
                                                 const std::string& iconFrame) {
    auto* button = new ButtonWithResCenter();
    return finishButton(button, button->init() && button->initCreate(shape, size, color, text, iconFrame));
}

bool ButtonWithResCenter::initCreate(DataDef::ButtonShape shape, const engine::Size& size,
                                     const engine::Color3B& color, const std::string& text,
                                     const std::string& iconFrame) {
    // The body must come first, as the icon and the label are placed from the content size. Those
    // two could be made in either order: each ends with updateChildPos, which waits until both
    // exist.
    initButton(shape, size);
    createSprite(iconFrame);
    createLabel(text);
    setColor(color);
    return true;
}

void ButtonWithResCenter::createLabel(const std::string& text) {
    if (text.empty()) return;
    _label = engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), text,
                                             engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    if (_label == nullptr) return;
    const engine::Size size = getContentSize();
    // The scale has to be set before updateChildPos runs, because the layout multiplies the
    // label's width by it.
    setTextSize(s(isSmall(size) ? kSmallTextSize : kTextSize));
    _label->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    _label->setPosition(size.width / 2, size.height / 2);
    addChild(_label);
    // One step down to a fixed smaller size, not a search for the size that fits as in
    // ButtonNormal. It comes before updateChildPos so that the layout sees the final scale.
    if (_label->getContentSize().width > size.width) setTextSize(s(kLongTextSize));
    // With an icon present this replaces the anchor and position set above.
    updateChildPos();
}

void ButtonWithResCenter::createSprite(const std::string& frame) {
    // An unknown or empty name leaves _icon null, so a later setIconName comes back here and tries
    // again.
    _icon = makeIcon(frame, kCenterIconWidth);
    if (_icon == nullptr) return;
    _icon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    const engine::Size size = getContentSize();
    _icon->setPosition(size.width / 2, size.height / 2);
    // Order 1 draws the icon above the label, which is added at the default order, even when the
    // label is added later.
    addChild(_icon, 1);
    updateChildPos();
}

void ButtonWithResCenter::updateChildPos() {
    // Called after each part is made; the first call finds the other part missing and leaves the
    // layout alone.
    if (_label == nullptr || _icon == nullptr) return;
    // Half the width of label, gap and icon together, as drawn. With a label of 80, a gap of 4 and
    // an icon of 32 it is 58; on a button 166 wide the label then runs from 25 to 105 and the icon
    // from 109 to 141, centred as one group.
    const float half = (_icon->getContentSize().width * _icon->getScaleX() +
                        _label->getContentSize().width * _label->getScaleX() + s(kGroupGap)) / 2;
    const engine::Size size = getContentSize();
    // The label hangs from its left edge and the icon from its right edge, so each touches one end
    // of the group and the gap is what remains between them.
    _label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _label->setPosition(size.width / 2 - half, size.height / 2);
    _icon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    _icon->setPosition(size.width / 2 + half, size.height / 2);
}

void ButtonWithResCenter::setText(const std::string& text) {
    if (_label == nullptr) {
        createLabel(text);
    } else {
        _label->setString(text);
    }
}

// This overload without arguments is the getter: it changes nothing and gives the empty string
// when there is no label.
std::string ButtonWithResCenter::setText() const { return _label != nullptr ? _label->getString() : std::string(); }

void ButtonWithResCenter::setTextSize(float size) {
    // The size becomes a scale on the bitmap font: 17 gives 0.5 and 34 gives 1. Callers in this
    // class pass sizes that are already scaled for the screen.
    if (_label != nullptr) _label->setScale(size / 34.f);
}

void ButtonWithResCenter::setTextColor(const engine::Color3B& color) {
    if (_label != nullptr) _label->setColor(color);
}

void ButtonWithResCenter::setIconName(const std::string& frame) {
    if (_icon == nullptr) {
        createSprite(frame);
        return;
    }
    // An unknown name keeps the picture that is already showing.
    if (engine::SpriteFrame* known = knownFrame(frame)) _icon->setSpriteFrame(known);
}

// --- top right ------------------------------------------------------------------------

ButtonWithResTopright* ButtonWithResTopright::create(DataDef::ButtonShape shape, const engine::Size& size,
                                                     const engine::Color3B& color, const std::string& text,
                                                     int number, const std::string& iconFrame) {
    auto* button = new ButtonWithResTopright();
    return finishButton(button, button->init() && button->initCreate(shape, size, color, text, number, iconFrame));
}

bool ButtonWithResTopright::initCreate(DataDef::ButtonShape shape, const engine::Size& size,
                                       const engine::Color3B& color, const std::string& text, int number,
                                       const std::string& iconFrame) {
    initButton(shape, size);
    // The icon must exist before createNum, which does nothing without one and takes the number's
    // position from it.
    createSprite(iconFrame);
    createNum(number);
    createLabel(text);
    setColor(color);
    return true;
}

void ButtonWithResTopright::createLabel(const std::string& text) {
    if (text.empty()) return;
    const engine::Size size = getContentSize();
    _label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), text,
                                       isSmall(size) ? kSmallTextSize : kTextSize, engine::Color3B::WHITE);
    if (_label == nullptr) return;
    _label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _label->setPosition(size.width / 2, size.height / 2);
    addChild(_label);
    // The caption drops to one fixed smaller size; its centre anchor keeps it in the middle
    // without placing it again.
    if (_label->getContentSize().width > size.width) _label->setFontSize(kLongTextSize);
}

void ButtonWithResTopright::createSprite(const std::string& frame) {
    _icon = makeIcon(frame, kCornerIconWidth);
    if (_icon == nullptr) return;
    _icon->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = getContentSize();
    // Places the icon's centre, not its edge, since the anchor is in the middle.
    _icon->setPosition(size.width - s(kCornerIconRight), size.height - s(kCornerIconTop));
    addChild(_icon, 1);
}

void ButtonWithResTopright::createNum(int n) {
    // The number is only shown beside an icon, so a button without one gets no number label
    // whatever the count.
    if (_icon == nullptr) return;
    // Counts below 1 hide the parts but do not remove them, so both pointers stay valid. The label
    // may not exist yet, as when the button is created with 0.
    if (n < 1) {
        if (_numberLabel != nullptr) _numberLabel->setVisible(false);
        _icon->setVisible(false);
        return;
    }
    if (_numberLabel == nullptr) {
        _numberLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                 UiUtil::IntToSting(n), kNumberSize, engine::Color3B::WHITE);
        if (_numberLabel == nullptr) return;
        // Anchored at its right edge, the number grows to the left: going from 9 to 10 keeps its
        // distance from the icon, and setNumber can change the text without placing it again.
        _numberLabel->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        addChild(_numberLabel);
    } else {
        _numberLabel->setString(UiUtil::IntToSting(n));
    }
    // The icon's left edge, found from its centre and its drawn width: an icon centred at 150 and
    // drawn 16 wide puts the number's right edge at 142.
    _numberLabel->setPosition(_icon->getPositionX() - _icon->getContentSize().width * _icon->getScaleX() / 2,
                              _icon->getPositionY());
    _numberLabel->setVisible(true);
    // Brings back an icon that an earlier count below 1 has hidden, for example on a button
    // created with 0.
    _icon->setVisible(true);
}

void ButtonWithResTopright::setNumber(int n) {
    // createNum handles the first count, which needs a label made and placed, and the counts that
    // hide the parts.
    if (_numberLabel == nullptr || n < 1) {
        createNum(n);
    } else {
        _numberLabel->setString(UiUtil::IntToSting(n));
    }
    if (_icon != nullptr) _icon->setVisible(n > 0);
}

void ButtonWithResTopright::setNumberColor(const engine::Color3B& color) {
    if (_numberLabel != nullptr) _numberLabel->setColor(color);
}

// Switches visibility alone; the count stays in the label's text.
void ButtonWithResTopright::setNumAndImageVisible(bool visible) {
    if (_numberLabel != nullptr) _numberLabel->setVisible(visible);
    if (_icon != nullptr) _icon->setVisible(visible);
}

void ButtonWithResTopright::setText(const std::string& text) {
    if (_label == nullptr) {
        createLabel(text);
    } else {
        _label->setString(text);
    }
}

// The getter, despite its name; empty when there is no label.
std::string ButtonWithResTopright::setText() const { return _label != nullptr ? _label->getString() : std::string(); }

void ButtonWithResTopright::setTextSize(float size) {
    // Sets the node's scale, while createLabel gives LabelEx a font size; 17 gives a scale of 0.5.
    if (_label != nullptr) _label->setScale(size / 34.f);
}

void ButtonWithResTopright::setTextColor(const engine::Color3B& color) {
    if (_label != nullptr) _label->setColor(color);
}

void ButtonWithResTopright::setIconName(const std::string& frame) {
    // An icon first made here stands alone until setNumber brings a count of 1 or more, because
    // createNum made no label while the icon was missing.
    if (_icon == nullptr) {
        createSprite(frame);
        return;
    }
    if (engine::SpriteFrame* known = knownFrame(frame)) _icon->setSpriteFrame(known);
}
