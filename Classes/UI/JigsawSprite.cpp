// JigsawSprite: three-slice bars.
#include "UI/JigsawSprite.h"

#include <new>

#include "UI/MaterialUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace {
constexpr const char* kItemLeft = "item_background01_left.png";
constexpr const char* kItemCenter = "item_background01_center.png";
constexpr const char* kItemRight = "item_background01_right.png";
constexpr const char* kStripMaterial = "meterial_button_backgroud_01.png";
const engine::Color3B kStripColour(255, 251, 239);
// The strip leaves this much of the cap's height free above and below it, in frame pixels.
constexpr float kStripMargin = 12.f;

// Guards the divisions by frame sizes, which come from downloaded sheets.
float ratio(float a, float b) { return b > 0.f ? a / b : 0.f; }
} // namespace

// Every creator ends here. The bar is built in two stages because the constructor cannot report a
// failure: init prepares the node, initWithWidth the pieces. Until both succeed nothing else owns
// the bar, so a failure deletes it outright; autorelease comes only once the bar is complete.
JigsawSprite* JigsawSprite::make(const std::string& left, const std::string& center, const std::string& right,
                                 const engine::Rect& rect, const engine::Color3B& color, bool flag, bool mirror,
                                 bool tint, bool material) {
    auto* bar = new (std::nothrow) JigsawSprite();
    if (bar == nullptr) return nullptr;
    if (!bar->init() || !bar->initWithWidth(left, center, right, rect, color, flag, mirror, tint, material)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

JigsawSprite* JigsawSprite::createSpriteImageNames(const std::string& left, const std::string& center,
                                                   const std::string& right, const engine::Rect& rect,
                                                   const engine::Color3B& color, bool flag, bool tint, bool material) {
    return make(left, center, right, rect, color, flag, false, tint, material);
}

JigsawSprite* JigsawSprite::createSpriteImageNames(const std::string& left, const std::string& center,
                                                   const std::string& right, const engine::Size& size,
                                                   const engine::Color3B& color, bool flag, bool tint, bool material) {
    // The Size overloads put the bar at (0, 0) of its parent; a caller that wants it elsewhere
    // moves it afterwards.
    return make(left, center, right, engine::Rect(0, 0, size.width, size.height), color, flag, false, tint, material);
}

JigsawSprite* JigsawSprite::createSpriteImageNames(const std::string& left, const std::string& center,
                                                   const engine::Rect& rect, const engine::Color3B& color, bool flag,
                                                   bool tint, bool material) {
    // The left name is passed for the right cap as well, so _rightName holds the frame really
    // used, and the mirror argument turns that frame round.
    return make(left, center, left, rect, color, flag, true, tint, material);
}

JigsawSprite* JigsawSprite::createSpriteImageNames(const std::string& left, const std::string& center,
                                                   const engine::Size& size, const engine::Color3B& color, bool flag,
                                                   bool tint, bool material) {
    return make(left, center, left, engine::Rect(0, 0, size.width, size.height), color, flag, true, tint, material);
}

JigsawSprite* JigsawSprite::createSpriteImage(const engine::Rect& rect, const engine::Color3B& color, bool flag) {
    // Mirroring is off because this bar has a right cap frame of its own; tint and material are
    // both on.
    return make(kItemLeft, kItemCenter, kItemRight, rect, color, flag, false, true, true);
}

JigsawSprite* JigsawSprite::createSpriteImage(const engine::Size& size, const engine::Color3B& color, bool flag) {
    return createSpriteImage(engine::Rect(0, 0, size.width, size.height), color, flag);
}

// The values are stored first because the later steps read them back: edgeSpriteWithImageName
// tints with _color, and layoutPieces measures getContentSize. With the size set later, the pieces
// would be laid out for the wrong bar.
bool JigsawSprite::initWithWidth(const std::string& left, const std::string& center, const std::string& right,
                                 const engine::Rect& rect, const engine::Color3B& color, bool flag, bool mirror,
                                 bool tint, bool material) {
    setContentSize(rect.size);
    setPosition(rect.origin);
    _color = color;
    _leftName = left;
    _centerName = center;
    _rightName = right;
    return edgeSpriteWithImageName(left, center, right, flag, mirror, tint, material);
}

bool JigsawSprite::edgeSpriteWithImageName(const std::string& left, const std::string& center,
                                           const std::string& right, bool /*flag*/, bool mirror, bool tint,
                                           bool material) {
    engine::Sprite* leftSprite = engine::Sprite::createWithSpriteFrameName(left);
    engine::Sprite* rightSprite = engine::Sprite::createWithSpriteFrameName(mirror ? left : right);
    engine::Sprite* centerSprite = engine::Sprite::createWithSpriteFrameName(center);
    // Tested before a piece is stored or added as a child, so a missing frame leaves the bar
    // without pieces and make deletes it.
    if (leftSprite == nullptr || rightSprite == nullptr || centerSprite == nullptr) return false;
    rightSprite->setFlippedX(mirror);
    if (tint) {
        leftSprite->setColor(_color);
        rightSprite->setColor(_color);
        centerSprite->setColor(_color);
    }
    // Lower-left anchors let layoutPieces give each piece the position of its corner, with no half
    // widths to add. The mirrored cap uses a flip and not a negative scale, so it keeps the same
    // corner.
    for (engine::Sprite* piece : {leftSprite, rightSprite, centerSprite}) piece->setAnchorPoint(engine::Vec2::ZERO);

    // The strip has a fixed colour: neither the tint above nor setColor reaches it.
    _materialLayer = engine::LayerColor::create(engine::Color4B(kStripColour.r, kStripColour.g, kStripColour.b, 255));
    _materialLayer->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _leftSprite = leftSprite;
    _rightSprite = rightSprite;
    _centerSprite = centerSprite;
    // The layout has to come before addMaterial, because the material is made for the size the
    // strip has at that moment.
    layoutPieces();
    MaterialUtil::getInstance()->addMaterial(_materialLayer, kStripMaterial);
    // A bar without material still owns the strip and only hides it, so layoutPieces and
    // resetSpriteWithNames can use it without a null check.
    _materialLayer->setVisible(material);

    addChild(_leftSprite);
    addChild(_rightSprite);
    addChild(_centerSprite);
    // Added after the centre with the same default z order, so the strip is drawn over it.
    addChild(_materialLayer);
    return true;
}

// Starts from the frames' unscaled sizes each time, so it can run again after a change of size or
// frames without adding up old scales. Example: 40 x 80 caps in a 300 x 40 bar become 40 * 40 / 80
// = 20 wide, and the centre gets 300 - 2 * 20 = 260, starting at x = 20.
void JigsawSprite::layoutPieces() {
    const engine::Size bar = getContentSize();
    const engine::Size leftFrame = _leftSprite->getContentSize();
    const engine::Size rightFrame = _rightSprite->getContentSize();
    const engine::Size centreFrame = _centerSprite->getContentSize();

    _capWidth = leftFrame.width * ratio(bar.height, leftFrame.height);
    const float capScaleY = ratio(bar.height, rightFrame.height);
    const float centreWidth = bar.width - 2 * _capWidth;

    _leftSprite->setScale(ratio(_capWidth, leftFrame.width), capScaleY);
    _rightSprite->setScale(ratio(_capWidth, leftFrame.width), capScaleY);
    _leftSprite->setPosition(engine::Vec2::ZERO);
    _rightSprite->setPosition(engine::Vec2(bar.width - _capWidth, 0));

    _centerSprite->setScale(ratio(centreWidth, centreFrame.width), ratio(bar.height, centreFrame.height));
    _centerSprite->setPosition(engine::Vec2(_capWidth, 0));

    // The margin is in frame pixels, so it shrinks with the caps. With 80 high caps in a 40 high
    // bar the factor is 0.5, the margin 12 * 0.5 = 6 and the strip 40 - 2 * 6 = 28 high.
    _materialLayer->changeWidthAndHeight(centreWidth, bar.height - 2 * kStripMargin * capScaleY);
    _materialLayer->setPosition(engine::Vec2(_capWidth, kStripMargin * capScaleY));
}

// Works on the existing sprites instead of making new ones, so pointers obtained from the getters
// stay valid across a reset.
void JigsawSprite::resetSpriteWithNames(const engine::Size& size, const engine::Color3B& color,
                                        const std::string& left, const std::string& center, const std::string& right,
                                        bool mirror) {
    if (_leftSprite == nullptr || _centerSprite == nullptr || _rightSprite == nullptr) return;
    setContentSize(size);
    _color = color;
    _leftName = left;
    _centerName = center;
    _rightName = right;
    // The new frames must be in place before layoutPieces runs, since it measures them.
    _leftSprite->setSpriteFrame(left);
    _centerSprite->setSpriteFrame(center);
    _rightSprite->setSpriteFrame(mirror ? left : right);
    _rightSprite->setFlippedX(mirror);
    setColor(color);
    layoutPieces();
    // The strip's material was cut for the old size.
    MaterialUtil::getInstance()->removeMaterial(_materialLayer);
    MaterialUtil::getInstance()->addMaterial(_materialLayer, kStripMaterial);
}

// The null checks allow a call before the pieces exist; the colour is then only kept in _color.
void JigsawSprite::setColor(const engine::Color3B& color) {
    _color = color;
    for (engine::Sprite* piece : {_leftSprite, _rightSprite, _centerSprite}) {
        if (piece != nullptr) piece->setColor(color);
    }
}
