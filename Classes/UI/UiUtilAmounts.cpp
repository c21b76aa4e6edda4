// UiUtil's amount and icon nodes: an amount with its icon, a count beside an icon, a number and a picture, an item
// icon.
#include "UI/UiUtil.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/SceneFileFactory.h"

#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Size as the parent sees it. getContentSize() ignores the node's own scale, so every width or
// height used for layout here goes through these two after the scale is set.
float shownWidth(const engine::Node* n) {
    return n->getContentSize().width * n->getScale();
}
float shownHeight(const engine::Node* n) {
    return n->getContentSize().height * n->getScale();
}

constexpr int kAmountTag = 10;
constexpr int kNumberTag = 123;
constexpr int kCountTag = 101;
constexpr int kCountZ = 4;
constexpr const char* kExpIcon = "icon_exp.png";
const engine::Color3B kAmountText{51, 51, 51};
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kExpBlue{0, 168, 230};
const engine::Color3B kExpFill{24, 227, 255};
const engine::Color3B kCountColor{170, 249, 255};

// The extension keeps its dot and starts at the last one: "a.b.png" gives ".png", and a name
// without a dot gives an empty string. Case is kept, so ".PNG" does not match the test in
// createGemsLable.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

// Lays amount and icon out from the right edge of the root, both centred vertically on y 0. The
// result is never null: an empty icon name gives an empty node, without even the amount.
engine::Node* UiUtil::createGemsLable(const std::string& icon, int amount, bool withPlus) {
    engine::Node* root = engine::Node::create();
    root->setCascadeColorEnabled(true);
    if (icon.empty()) return root;

    const std::string text = withPlus ? "+ " + IntToSting(amount) : IntToSting(amount);
    engine::Label* label = engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text,
                                                           engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    ScaleFactor::setBMFontScaleNumber(label, 17);
    label->setColor(kAmountText);
    label->setTag(kAmountTag);

    const std::string extension = extensionOf(icon);
    // Without a picture extension only the amount is shown. The root has no width at this point,
    // so the text ends s(6) left of the root's origin and grows leftwards.
    if (extension != ".png" && extension != ".jpg") {
        label->setAnchorPoint(engine::Vec2(1, 0.5f));
        label->setPosition(root->getContentSize().width - s(6), 0);
        root->addChild(label);
        return root;
    }
    // The experience icon is drawn as a level gauge instead of a plain sprite. Passing false for
    // the number also turns off the gauge's fill, so only the base colour shows.
    engine::Node* picture = icon == kExpIcon ? createLevelNode(0, false, kExpBlue, kExpFill)
                                             : engine::Sprite::createWithSpriteFrameName(icon);
    if (picture == nullptr) {
        root->addChild(label);
        return root;
    }
    picture->ignoreAnchorPointForPosition(false);
    picture->setAnchorPoint(engine::Vec2(1, 0.5f));
    ScaleFactor::setScaleNumber(picture, s(24));
    // Both scales must be set before this, as the shown widths depend on them. With a label 40
    // wide, a picture 24 and a gap of 6, the root is 70: the picture ends at 70, the label ends at
    // 40 and starts at 0.
    root->setContentSize(engine::Size(shownWidth(label) + shownWidth(picture) + s(6), s(24)));
    picture->setPosition(root->getContentSize().width, 0);
    label->setAnchorPoint(engine::Vec2(1, 0.5f));
    label->setPosition(picture->getPositionX() - s(6) - shownWidth(picture), 0);
    root->addChild(picture);
    root->addChild(label);
    return root;
}

engine::Node* UiUtil::createImageNum(const std::string& picture, int count) {
    engine::Node* root = engine::Node::create();
    root->setCascadeOpacityEnabled(true);
    root->ignoreAnchorPointForPosition(false);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(picture);
    // Height of the count when the icon's frame is missing; with an icon both share the line
    // computed below.
    float y = s(30);
    float iconWidth = 0;
    if (icon != nullptr) {
        ScaleFactor::setScaleNumber(icon, s(40));
        y = shownHeight(icon) + s(30);
        icon->setPosition(0, y);
        if (picture == kExpIcon) icon->setColor(kExpBlue);
        root->addChild(icon);
        iconWidth = shownWidth(icon);
    }
    char text[32];
    std::snprintf(text, sizeof text, "x%d", count);
    engine::Label* label = createWithBMFont(text, 24, kWhite);
    // Puts the label's left edge s(4) past the icon's right edge, the icon being centred on x 0.
    // For an icon 40 wide and a label 30 wide the centre is 20 + 15 + 4 = 39.
    label->setPosition(iconWidth / 2 + shownWidth(label) / 2 + s(4), y);
    root->addChild(label);
    root->setContentSize(engine::Size(s(40) + 24, s(40)));
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return root;
}

// The number starts at x 0 and the icon follows it. iconSize is handed on without s(), so the
// caller gives it in final units.
engine::Node* UiUtil::createLabelAndImage(int number, const std::string& picture, int iconSize) {
    engine::Node* root = engine::Node::create();
    engine::Label* label =
        createWithBMFont(IntToSting(number), ResourceManager::getInstance()->getBMFontFileName(), 17, kWhite);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setColor(kAmountText);
    label->setTag(kNumberTag);
    label->setPosition(engine::Vec2::ZERO);
    root->addChild(label);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(picture);
    // A missing frame still yields a usable node, sized to the number alone.
    if (icon == nullptr) {
        root->setContentSize(engine::Size(shownWidth(label), shownHeight(label)));
        return root;
    }
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    ScaleFactor::setScaleNumber(icon, static_cast<float>(iconSize));
    icon->setPosition(shownWidth(label) + s(4), 0);
    root->addChild(icon);
    root->setContentSize(engine::Size(shownWidth(icon) + shownWidth(label), shownHeight(icon)));
    return root;
}

// Takes either a picture name or a scene file name, the latter optionally with a sequence:
// "chest,idle" loads "chest" and plays "idle". Returns null when nothing could be loaded, so
// callers must check.
engine::Node* UiUtil::createIconNode(const std::string& iconText, int count) {
    engine::Node* icon = nullptr;
    if (isPngImageUrl(iconText)) {
        icon = engine::Sprite::createWithSpriteFrameName(iconText);
        if (icon != nullptr) ScaleFactor::setScaleNumber(icon, s(48), s(48));
    } else {
        const std::vector<std::string> parts = strSplit(iconText, ',');
        const bool withSequence = iconText.find(',') != std::string::npos;
        if (withSequence && parts.size() < 2) return nullptr;  // a comma without a sequence name
        icon = SceneFileFactory::createNode(withSequence ? parts[0] : iconText);
        if (icon != nullptr) {
            if (withSequence) {
                // The animation manager travels as the scene node's user object; a node without
                // one is shown unanimated.
                if (auto* timeline = dynamic_cast<engine::AnimationManager*>(icon->getUserObject())) {
                    timeline->runAnimationsForSequenceNamed(parts[1]);
                }
            }
            icon->setScale(0.5f * ScaleFactor::getInstance()->scale);
        }
    }
    if (icon == nullptr) return nullptr;
    if (count > 0) {
        engine::Label* label = createWithBMFont("x" + IntToSting(count), 18, kWhite);
        label->setColor(kCountColor);
        label->setAnchorPoint(engine::Vec2::ZERO);
        label->setPosition(s(16), s(17));
        // As a child of the icon the count inherits its scale, so its font size and offsets are in
        // the icon's own space.
        icon->addChild(label, kCountZ, kCountTag);
    }
    return icon;
}
