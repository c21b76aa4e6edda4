// PromptBox: the tip's two text lines, its size from them, and its placement on the running scene.
#include "Features/Profile/PromptBox.h"

#include <algorithm>
#include <climits>
#include <new>

#include "Foundation/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {
// Builds a text bubble that joins the running scene as soon as it is created. Both factories end
// in initBox, which stacks the labels, sizes the node from them and adds it to the scene.
// createOverSlot first turns the slot's corner into a world point, and only after creation, when
// the width is known, checks it against the screen's right edge.
constexpr float kFontSize = 17.f;
constexpr float kPadding = 8.f;
}  // namespace

PromptBox* PromptBox::create(const engine::Vec2& point, const std::string& first, const std::string& second) {
    auto* box = new (std::nothrow) PromptBox();
    if (box == nullptr) return nullptr;
    // Until autorelease is reached the box still has only the reference from new, so a failed
    // setup must release it here.
    if (!box->init() || !box->initBox(point, first, second)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

PromptBox* PromptBox::createOverSlot(const engine::Node* slot, const std::string& first, const std::string& second) {
    if (slot == nullptr) return nullptr;
    const engine::Rect box = slot->getBoundingBox();
    const engine::Vec2 corner(box.getMinX(), box.getMaxY());
    // The bounding box is in the parent's space, so the parent converts the corner; without a
    // parent the corner is used as it is.
    const engine::Vec2 point = slot->getParent() != nullptr ? slot->getParent()->convertToWorldSpace(corner) : corner;
    PromptBox* tip = create(point, first, second);
    if (tip == nullptr) return nullptr;
    tip->setAnchorPoint(engine::Vec2(0, 0));
    const float screenW = engine::Director::getInstance()->getWinSize().width;
    const float w = tip->getContentSize().width;
    // On a screen 640 wide, a tip of 200 at x 500 would reach 700, so it is anchored on its right
    // and covers 300 to 500.
    if (point.x + w > screenW) {
        tip->setAnchorPoint(engine::Vec2(1, 0));
        // A tip wider than the space on its left would now start off screen. With width 600 and x
        // 100, x becomes 600 and the tip covers 0 to 600.
        if (w > point.x) tip->setPositionX(w);
    }
    return tip;
}

bool PromptBox::initBox(const engine::Vec2& point, const std::string& first, const std::string& second) {
    _point = point;
    _first = first;
    _second = second;
    float width = 0.f;
    float height = kPadding;
    // Laid out from the bottom up: the second text comes first and the first text stands above it.
    // An empty text takes no room. Two labels 20 high give 8 + 20 + 8 + 20 + 8 = 64.
    for (const std::string* text : {&_second, &_first}) {
        if (text->empty()) continue;
        engine::Label* label = UiUtil::createWithBMFont(*text, kFontSize, engine::Color3B::WHITE);
        label->setAnchorPoint(engine::Vec2(0.f, 0.f));
        label->setPosition(kPadding, height);
        addChild(label);
        width = std::max(width, label->getContentSize().width * label->getScaleX());
        height += label->getContentSize().height * label->getScaleY() + kPadding;
    }
    setContentSize(engine::Size(width + 2 * kPadding, height));
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(point);
    // The scene's child list is what keeps the tip alive. Without a running scene only the
    // autorelease pool holds it, so a caller that wants it must retain or parent it at once.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(this, INT_MAX - 1);
    return true;
}
